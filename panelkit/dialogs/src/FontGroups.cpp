#include "FontGroups.h"

#include <itempool/FaceNames.h>
#include <itempool/FontMetricCollect.h>
#include <itempool/SettingsFile.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace fontgroups {

namespace {

const char FONT_TYPE_SECTION[] = "FONT TYPE";

struct FaceFilter {
    FaceNames names;
    std::vector<SystemFace>* pFaces;
    // Every installed face with its names, gathered at the first face whose
    // own name does not fit a font description.
    std::unique_ptr<CInstalledFaces> pInstalled;
};

// Whether the font engine hands over a glyph's outline in the face: bitmap faces have none,
// OpenType faces with PostScript outlines have them though they are not TrueType.
bool GivesOutlines(const LOGFONTW& logFont)
{
    HFONT hFont = CreateFontIndirectW(&logFont);
    if (!hFont)
        return false;
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, hFont);
    MAT2 identity = {};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    GLYPHMETRICS metrics;
    const DWORD nBytes = GetGlyphOutlineW(hDC, L'O', GGO_NATIVE, &metrics, 0, nullptr, &identity);
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    DeleteObject(hFont);
    return nBytes != GDI_ERROR;
}

bool CanOutline(const LOGFONTW& logFont, DWORD nFontType)
{
    if (nFontType & TRUETYPE_FONTTYPE)
        return true;
    return !(nFontType & RASTER_FONTTYPE) && GivesOutlines(logFont);
}

// The double-byte lists take the faces named in double-byte characters and the faces that
// letter Chinese under a Latin name; the single-byte lists the faces with a Latin name.
bool NameFits(FaceNames names, const CString& name, BYTE nCharSet)
{
    const bool bDoubleByteName = static_cast<BYTE>(name[0]) >= 0x80;
    switch (names) {
    case DOUBLE_BYTE_FACE_NAME:
        return bDoubleByteName || nCharSet == GB2312_CHARSET;
    case SINGLE_BYTE_FACE_NAME:
        return !bDoubleByteName;
    default:
        return true;
    }
}

bool Listed(const std::vector<SystemFace>& faces, const CString& name)
{
    for (const SystemFace& face : faces) {
        if (face.name == name)
            return true;
    }
    return false;
}

// The name a face is listed under: its own where a font description holds it whole and GBK
// writes it, else one the face's other names give (empty: the face is left out). Chosen under
// its own name cut short, or under the name GBK writes in place of the letters it cannot, the
// face was lettered in another.
CString ListedName(const LOGFONTW& logFont, FaceFilter& filter)
{
    CString name;
    if (RecordHoldsFaceName(logFont.lfFaceName, name))
        return name;
    if (!filter.pInstalled)
        filter.pInstalled = std::make_unique<CInstalledFaces>();
    const int nFace = filter.pInstalled->Find(logFont.lfFaceName);
    return nFace < 0 ? CString() : filter.pInstalled->ListedName(nFace);
}

// A family comes once for every character set it has; the lists show it once.
int CALLBACK AddSystemFace(const LOGFONTW* pLogFont, const TEXTMETRICW*, DWORD nFontType, LPARAM lParam)
{
    auto* pFilter = reinterpret_cast<FaceFilter*>(lParam);
    if (pLogFont->lfFaceName[0] == L'@')
        return 1;
    const CString name = ListedName(*pLogFont, *pFilter);
    if (name.IsEmpty() || !NameFits(pFilter->names, name, pLogFont->lfCharSet) || Listed(*pFilter->pFaces, name) ||
        !CanOutline(*pLogFont, nFontType))
        return 1;
    const DWORD dwSize = (static_cast<DWORD>(pLogFont->lfWidth & 0xFFFF) << 16) |
                         static_cast<DWORD>(pLogFont->lfHeight & 0xFFFF);
    pFilter->pFaces->push_back({name, dwSize});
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
    FaceFilter filter = {names, &faces, nullptr};
    LOGFONTW logFont = {};
    logFont.lfCharSet = static_cast<BYTE>(nCharSet < 0 ? DEFAULT_CHARSET : nCharSet);
    HDC hDC = GetDC(nullptr);
    EnumFontFamiliesExW(hDC, &logFont, reinterpret_cast<FONTENUMPROCW>(AddSystemFace),
                        reinterpret_cast<LPARAM>(&filter), 0);
    ReleaseDC(nullptr, hDC);
}

CString ListedNameOf(const CString& name)
{
    const tagFACEFIT fit = FitFaceName(name);
    if (fit.nFit != FACE_NAMED && fit.nFit != FACE_CUT)
        return name;
    const CInstalledFaces faces;
    const int nFace = faces.Find(fit.szEngineName);
    const CString listed = nFace < 0 ? CString() : faces.ListedName(nFace);
    return listed.IsEmpty() ? name : listed;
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
