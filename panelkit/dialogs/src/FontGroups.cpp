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

// Whether the font engine hands over a glyph's outline in the face: bitmap faces have none,
// OpenType faces with PostScript outlines have them though they are not TrueType.
bool GivesOutlines(const LOGFONTA& logFont)
{
    HFONT hFont = CreateFontIndirectA(&logFont);
    if (!hFont)
        return false;
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, hFont);
    MAT2 identity = {};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    GLYPHMETRICS metrics;
    const DWORD nBytes = GetGlyphOutlineA(hDC, 'O', GGO_NATIVE, &metrics, 0, nullptr, &identity);
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    DeleteObject(hFont);
    return nBytes != GDI_ERROR;
}

bool CanOutline(const LOGFONTA& logFont, DWORD nFontType)
{
    if (nFontType & TRUETYPE_FONTTYPE)
        return true;
    return !(nFontType & RASTER_FONTTYPE) && GivesOutlines(logFont);
}

// The double-byte lists take the faces named in double-byte characters and the faces that
// letter Chinese under a Latin name; the single-byte lists the faces with a Latin name.
bool NameFits(FaceNames names, const LOGFONTA& logFont)
{
    const bool bDoubleByteName = static_cast<BYTE>(logFont.lfFaceName[0]) >= 0x80;
    switch (names) {
    case DOUBLE_BYTE_FACE_NAME:
        return bDoubleByteName || logFont.lfCharSet == GB2312_CHARSET;
    case SINGLE_BYTE_FACE_NAME:
        return !bDoubleByteName;
    default:
        return true;
    }
}

bool Listed(const std::vector<SystemFace>& faces, const char* pszName)
{
    for (const SystemFace& face : faces) {
        if (face.name == pszName)
            return true;
    }
    return false;
}

// A family comes once for every character set it has; the lists show it once.
int CALLBACK AddSystemFace(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD nFontType, LPARAM lParam)
{
    const auto* pFilter = reinterpret_cast<const FaceFilter*>(lParam);
    if (pLogFont->lfFaceName[0] == '@' || !NameFits(pFilter->names, *pLogFont) ||
        Listed(*pFilter->pFaces, pLogFont->lfFaceName) || !CanOutline(*pLogFont, nFontType))
        return 1;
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
    LOGFONTA logFont = {};
    logFont.lfCharSet = static_cast<BYTE>(nCharSet < 0 ? DEFAULT_CHARSET : nCharSet);
    HDC hDC = GetDC(nullptr);
    EnumFontFamiliesExA(hDC, &logFont, reinterpret_cast<FONTENUMPROCA>(AddSystemFace),
                        reinterpret_cast<LPARAM>(&filter), 0);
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
