/*
 * Reads and writes single values of the settings file, asking for the file's path again at each
 * write and turning numbers into decimal text first.
 */
#include "ShellSettings.h"

#include <itempool/SettingsFile.h>

#include <windows.h>

#include <cstdio>

CString SettingsPath()
{
    CString path;
    GetINIFileName(path);
    return path;
}

int SettingValue(const char* pszSection, const char* pszKey)
{
    CString section(pszSection);
    CString key(pszKey);
    return GetINIValue(section, key);
}

void WriteSettingValue(const char* pszSection, const char* pszKey, int nValue)
{
    // Holds the longest int, -2147483648, which takes 11 characters and the terminator.
    char text[32];
    std::snprintf(text, sizeof(text), "%d", nValue);
    WriteSettingText(pszSection, pszKey, text);
}

void WriteSettingText(const char* pszSection, const char* pszKey, const char* pszText)
{
    WritePrivateProfileStringA(pszSection, pszKey, pszText, SettingsPath());
}
