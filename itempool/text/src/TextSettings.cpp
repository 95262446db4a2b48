/*
 * Adapts the settings-file helpers to constant arguments and returned values, handing them local
 * copies and buffers where they work on their arguments.
 */
#include "TextSettings.h"

#include <itempool/SettingsFile.h>

namespace textsettings {

CString ProgramFolder()
{
    return GetProgramFolder();
}

void ReadList(const char* section, CStringArray& values, CStringArray& keys)
{
    GetININameString(section, values, keys);
}

CString ReadValue(const char* section, const char* key)
{
    CString sectionName(section);
    CString keyName(key);
    // Zeroed so that the result is an empty string if the helper writes nothing.
    char value[127] = {};
    GetINIString(sectionName, keyName.GetBuffer(keyName.GetLength()), value);
    return CString(value);
}

CString Field(const CString& text, int n)
{
    CString copy = text;
    return GetStringString(copy, n);
}

CString JoinPath(const CString& folder, const char* name)
{
    CString result;
    CString copy = folder;
    CombinePathFileName(result, copy, name);
    return result;
}

} // namespace textsettings
