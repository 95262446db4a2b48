#pragma once
// Scanning: the file name of the TWAIN source manager.
#define IDS_TWAIN_MANAGER 24
