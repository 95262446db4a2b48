#include "TextSettings.h"

#include <windows.h>

#include <vector>

namespace textsettings {

namespace {

const DWORD kKeyListBytes = 8192;
const DWORD kListValueBytes = 80;
const DWORD kValueBytes = 127;

CString SettingsFileName()
{
    return JoinPath(ProgramFolder(), "vexlor6.ini");
}

} // namespace

CString ProgramFolder()
{
    char path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path, n < MAX_PATH ? static_cast<int>(n) : 0);
    const int slash = folder.ReverseFind('\\');
    return slash < 0 ? CString() : folder.Left(slash);
}

void ReadList(const char* section, CStringArray& values, CStringArray& keys)
{
    values.RemoveAll();
    keys.RemoveAll();
    const CString file = SettingsFileName();
    std::vector<char> names(kKeyListBytes);
    const DWORD n = ::GetPrivateProfileStringA(section, nullptr, "", names.data(), kKeyListBytes, file);
    char value[kListValueBytes];
    for (DWORD at = 0; at < n;) {
        const char* key = names.data() + at;
        const DWORD length = static_cast<DWORD>(lstrlenA(key));
        if (length == 0)
            break;
        ::GetPrivateProfileStringA(section, key, "", value, kListValueBytes, file);
        values.Add(CString(value));
        keys.Add(CString(key));
        at += length + 1;
    }
}

CString ReadValue(const char* section, const char* key)
{
    char value[kValueBytes];
    ::GetPrivateProfileStringA(section, key, "", value, kValueBytes, SettingsFileName());
    return CString(value);
}

CString Field(const CString& text, int n)
{
    CString rest = text;
    for (int k = 0;; ++k) {
        const int comma = rest.Find(',');
        if (comma < 0)
            return rest;
        if (k == n)
            return rest.Left(comma);
        rest = rest.Mid(comma + 1);
    }
}

CString JoinPath(const CString& folder, const char* name)
{
    if (folder.IsEmpty())
        return CString(name);
    if (folder[folder.GetLength() - 1] == '\\')
        return folder + name;
    return folder + "\\" + name;
}

} // namespace textsettings
