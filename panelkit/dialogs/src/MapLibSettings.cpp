// The libraries the settings file lists: a type's section holds "PATH", the folder, and one
// key per library with the value "file name,symbol count,kind".
#include <panelkit/MapLibPicker.h>

#include <itempool/SettingsFile.h>

int ReadMapLibSection(const char* pszSection, CString& folder, CArray<tagMAPLIBENTRY, tagMAPLIBENTRY&>& entries)
{
    CStringArray values;
    CStringArray keys;
    GetININameString(pszSection, values, keys);
    folder.Empty();
    entries.RemoveAll();
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        CString value = values[i];
        if (keys[i].CompareNoCase("PATH") == 0) {
            folder = GetProgramPath(value);
            continue;
        }
        tagMAPLIBENTRY entry;
        entry.strName = keys[i];
        entry.strFile = GetStringString(value, 0);
        entry.nCount = GetStringValue(value, 1);
        entry.nKind = GetStringValue(value, 2);
        entries.Add(entry);
    }
    return entries.GetSize() > 0 ? 1 : 0;
}

void WriteUserLibEntry(const char* pszSection, const CString& name, const CString& file, int nCount)
{
    CString path;
    GetINIFileName(path);
    CString value;
    value.Format("%s,%d,%d", static_cast<LPCSTR>(file), nCount, MAPLIB_KIND_USER);
    WritePrivateProfileStringA(pszSection, name, value, path);
}
