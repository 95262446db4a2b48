#pragma once
// Character lists of the settings (line-break rules, vertical rotation): one
// character per entry, compared byte by byte with a character code.
#include <classlib/String.h>

namespace codelist {

// A code with bit 15 set gives its two bytes, a single-byte character (high
// byte 1) its byte, any other code the empty string.
CString CodeString(unsigned int code);
int Contains(const CStringArray& list, unsigned int code);
// The values of a settings section, one character each.
void ReadList(const char* section, CStringArray& list);

} // namespace codelist
