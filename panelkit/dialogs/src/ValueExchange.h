#pragma once
#include <panelkit/ValueExchange.h>
