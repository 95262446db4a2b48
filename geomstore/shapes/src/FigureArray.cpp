/*
 * Defines the destructor out of line, with no clean-up beyond the members' and bases' own.
 */
#include <geomstore/FigureArray.h>

CFigureArray::~CFigureArray() = default;
