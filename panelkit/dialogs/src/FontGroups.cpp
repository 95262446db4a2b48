#include "FontGroups.h"

#include <itempool/FontMetricCollect.h>
#include <itempool/SettingsFile.h>

#include <cstdlib>

namespace fontgroups {

namespace {

const char FONT_TYPE_SECTION[] = "FONT TYPE";

struct FaceFilter {
    FaceNames names;
    std::vector<SystemFace>* pFaces;
};

int CALLBACK AddSystemFace(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD nFontType, LPARAM lParam)
{
    const auto* pFilter = reinterpret_cast<const FaceFilter*>(lParam);
    const auto first = static_cast<BYTE>(pLogFont->lfFaceName[0]);
    if (!(nFontType & TRUETYPE_FONTTYPE) || first == '@')
        return 1;
    if ((pFilter->names == DOUBLE_BYTE_FACE_NAME && first < 0x80) ||
        (pFilter->names == SINGLE_BYTE_FACE_NAME && first >= 0x80))
        return 1;
    // A family comes once for every character set it has; the lists show it once.
    for (const SystemFace& face : *pFilter->pFaces) {
        if (face.name == pLogFont->lfFaceName)
            return 1;
    }
    const DWORD dwSize = (static_cast<DWORD>(pLogFont->lfWidth & 0xFFFF) << 16) |
                         static_cast<DWORD>(pLogFont->lfHeight & 0xFFFF);
    pFilter->pFaces->push_back({pLogFont->lfFaceName, dwSize});
    return 1;
}

} // namespace

CString FieldOf(const CString& value, int n)
{
    int nStart = 0;
    for (int i = 0; i < n; ++i) {
        const int nComma = value.Find(',', nStart);
        if (nComma < 0)
            return CString();
        nStart = nComma + 1;
    }
    const int nEnd = value.Find(',', nStart);
    return nEnd < 0 ? value.Mid(nStart) : value.Mid(nStart, nEnd - nStart);
}

void ReadGroups(CStringArray& names, CArray<int, int>& kinds)
{
    CStringArray values;
    GetININameString(FONT_TYPE_SECTION, values, names);
    kinds.RemoveAll();
    for (int i = 0; i < values.GetSize(); ++i)
        kinds.Add(std::atoi(FieldOf(values[i], 1)));
}

CString SectionOfGroup(const CString& groupName)
{
    CStringArray values, keys;
    GetININameString(FONT_TYPE_SECTION, values, keys);
    for (int i = 0; i < keys.GetSize(); ++i) {
        if (keys[i] == groupName)
            return FieldOf(values[i], 0);
    }
    return CString();
}

CString SectionOfGroupAt(int n)
{
    CStringArray values, keys;
    GetININameString(FONT_TYPE_SECTION, values, keys);
    return n >= 0 && n < values.GetSize() ? FieldOf(values[n], 0) : CString();
}

void ReadFonts(const CString& section, CArray<OwnFont, const OwnFont&>& fonts)
{
    fonts.RemoveAll();
    if (section.IsEmpty())
        return;
    CStringArray values, keys;
    GetININameString(section, values, keys);
    for (int i = 0; i < keys.GetSize(); ++i) {
        if (keys[i].CompareNoCase("PATH") == 0)
            continue;
        const CString& value = values[i];
        fonts.Add({keys[i], FieldOf(value, 0), std::atoi(FieldOf(value, 1)), std::atoi(FieldOf(value, 2)),
                   FieldOf(value, 3)});
    }
}

void ListSystemFaces(int nCharSet, FaceNames names, std::vector<SystemFace>& faces)
{
    faces.clear();
    FaceFilter filter = {names, &faces};
    HDC hDC = GetDC(nullptr);
    if (nCharSet < 0) {
        EnumFontFamiliesA(hDC, nullptr, reinterpret_cast<FONTENUMPROCA>(AddSystemFace),
                          reinterpret_cast<LPARAM>(&filter));
    } else {
        LOGFONTA logFont = {};
        logFont.lfCharSet = static_cast<BYTE>(nCharSet);
        EnumFontFamiliesExA(hDC, &logFont, reinterpret_cast<FONTENUMPROCA>(AddSystemFace),
                            reinterpret_cast<LPARAM>(&filter), 0);
    }
    ReleaseDC(nullptr, hDC);
}

CString OwnFontPath(const CString& face, int nGroup)
{
    CString section = SectionOfGroupAt(nGroup - 1);
    char folder[128] = {};
    GetINIString(section, const_cast<char*>("PATH"), folder);
    char file[16] = {};
    CString name = face;
    GetFontFileName(file, name, nGroup);
    CString path;
    CString folderText = folder;
    CombinePathFileName(path, folderText, file);
    return path;
}

} // namespace fontgroups
