#pragma once
// The main program's settings in the program folder's settings file.
#include <classlib/String.h>

CString SettingsPath();
// The key's value as a number; 1000 when the key or the file is missing.
int SettingValue(const char* pszSection, const char* pszKey);
void WriteSettingValue(const char* pszSection, const char* pszKey, int nValue);
void WriteSettingText(const char* pszSection, const char* pszKey, const char* pszText);
