#include "FontGroups.h"

#include <itempool/FontMetricCollect.h>
#include <itempool/SettingsFile.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace fontgroups {

namespace {

const char FONT_TYPE_SECTION[] = "FONT TYPE";
// The longest face name a font description holds, its last byte the zero.
const size_t MAX_FACE_NAME = sizeof(FONTSTRUCT().szFaceName) - 1;
const DWORD NAME_TABLE = 0x656D616E; // "name"
const UINT GBK_CODE_PAGE = 936;
const WORD FAMILY_NAME = 1;
const WORD ENGLISH = 0x0409;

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

// The face a logical font makes, selected into a memory context while the object lives.
class SelectedFace {
public:
    explicit SelectedFace(const LOGFONTA& logFont)
        : m_hDC(CreateCompatibleDC(nullptr)), m_hFont(CreateFontIndirectA(&logFont))
    {
        if (m_hDC && m_hFont)
            m_hOld = SelectObject(m_hDC, m_hFont);
    }
    ~SelectedFace()
    {
        if (m_hOld)
            SelectObject(m_hDC, m_hOld);
        if (m_hFont)
            DeleteObject(m_hFont);
        if (m_hDC)
            DeleteDC(m_hDC);
    }
    SelectedFace(const SelectedFace&) = delete;
    SelectedFace& operator=(const SelectedFace&) = delete;

    // Whether the platform made the font of the face named, not of a face it takes in its place.
    bool IsNamed(const char* pszName) const
    {
        char selected[LF_FACESIZE] = {};
        return m_hOld && GetTextFaceA(m_hDC, LF_FACESIZE, selected) > 0 && std::strcmp(selected, pszName) == 0;
    }

    // The face's table of names; empty when it has none.
    std::vector<BYTE> NameTable() const
    {
        const DWORD nBytes = m_hOld ? GetFontData(m_hDC, NAME_TABLE, 0, nullptr, 0) : GDI_ERROR;
        std::vector<BYTE> table(nBytes == GDI_ERROR ? 0 : nBytes);
        if (!table.empty() && GetFontData(m_hDC, NAME_TABLE, 0, table.data(), nBytes) != nBytes)
            table.clear();
        return table;
    }

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld = nullptr;
};

unsigned Word(const std::vector<BYTE>& bytes, size_t at)
{
    return static_cast<unsigned>(bytes[at] << 8 | bytes[at + 1]);
}

// The family names of a name table in GBK, the English ones first; names
// the table's counts and offsets do not hold, and names GBK cannot write,
// are left out.
std::vector<CString> FamilyNames(const std::vector<BYTE>& table)
{
    std::vector<CString> english, others;
    if (table.size() < 6)
        return english;
    const size_t count = Word(table, 2), strings = Word(table, 4);
    for (size_t n = 0; n < count && 6 + 12 * (n + 1) <= table.size(); ++n) {
        const size_t record = 6 + 12 * n;
        const unsigned platform = Word(table, record), language = Word(table, record + 4);
        const size_t length = Word(table, record + 8), offset = strings + Word(table, record + 10);
        if (Word(table, record + 6) != FAMILY_NAME || (platform != 0 && platform != 3) || length == 0 ||
            offset + length > table.size())
            continue;
        std::vector<WCHAR> wide;
        for (size_t at = offset; at + 1 < offset + length; at += 2)
            wide.push_back(static_cast<WCHAR>(Word(table, at)));
        char gbk[4 * LF_FACESIZE] = {};
        BOOL bLost = FALSE;
        const int nBytes = WideCharToMultiByte(GBK_CODE_PAGE, WC_NO_BEST_FIT_CHARS, wide.data(),
                                               static_cast<int>(wide.size()), gbk, sizeof(gbk) - 1, nullptr, &bLost);
        if (nBytes <= 0 || bLost)
            continue;
        (platform == 3 && language == ENGLISH ? english : others).push_back(CString(gbk, nBytes));
    }
    english.insert(english.end(), others.begin(), others.end());
    return english;
}

// The name to list the face under. A name longer than a font description
// holds is cut there, and the cut name makes a font of another face: such a
// face is listed under another of its family names that fits and makes a
// font of this same face, or not at all (empty).
CString ListedName(const LOGFONTA& logFont)
{
    if (std::strlen(logFont.lfFaceName) <= MAX_FACE_NAME)
        return logFont.lfFaceName;
    const SelectedFace face(logFont);
    const std::vector<BYTE> names = face.NameTable();
    if (!face.IsNamed(logFont.lfFaceName) || names.empty())
        return CString();
    for (const CString& name : FamilyNames(names)) {
        if (static_cast<size_t>(name.GetLength()) > MAX_FACE_NAME)
            continue;
        LOGFONTA other = logFont;
        std::strcpy(other.lfFaceName, name);
        const SelectedFace candidate(other);
        if (candidate.IsNamed(name) && candidate.NameTable() == names)
            return name;
    }
    return CString();
}

// A family comes once for every character set it has; the lists show it once.
int CALLBACK AddSystemFace(const LOGFONTA* pLogFont, const TEXTMETRICA*, DWORD nFontType, LPARAM lParam)
{
    const auto* pFilter = reinterpret_cast<const FaceFilter*>(lParam);
    if (pLogFont->lfFaceName[0] == '@')
        return 1;
    LOGFONTA listed = *pLogFont;
    const CString name = ListedName(*pLogFont);
    std::strcpy(listed.lfFaceName, name);
    if (name.IsEmpty() || !NameFits(pFilter->names, listed) || Listed(*pFilter->pFaces, name) ||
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
