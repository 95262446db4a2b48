/*
 * Turns character codes into byte strings and looks them up in lists read from a settings section.
 */
#include "CodeList.h"

#include "TextSettings.h"

namespace codelist {

CString CodeString(unsigned int code)
{
    if (code & 0x8000) {
        // High byte first: 0xB0A1 gives B0, A1. The array has no terminator, so the length goes
        // along.
        const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        return CString(bytes, 2);
    }
    if ((code >> 8) == 1)
        return CString(static_cast<char>(code & 0xFF));
    return CString();
}

int Contains(const CStringArray& list, unsigned int code)
{
    const CString text = CodeString(code);
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i] == text)
            return 1;
    }
    return 0;
}

void ReadList(const char* section, CStringArray& list)
{
    CStringArray keys;
    textsettings::ReadList(section, list, keys);
}

} // namespace codelist
