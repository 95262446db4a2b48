/*
 * Matches face names held as GBK bytes, possibly cut to a fixed size, with the faces the font
 * engine has installed. Enumeration gathers for each family its engine name and the GBK names it
 * goes by, reading the font's own name table where the engine name does not fit a record.
 * FitFaceName goes from a stored name to a face: it asks the engine first and enumerates only if
 * another face was stood in. ListedName goes the other way, from an installed face to a name short
 * enough to store that still leads back to it.
 */
#include <itempool/FaceNames.h>

#include <cstring>
#include <string>

namespace facenames {

const UINT kGbk = 936;
const UINT kMacRoman = 10000;
// GetFontData takes a tag with its first letter in the lowest byte, so 'n' (0x6E) comes last in
// the constant.
const DWORD kNameTable = 0x656D616E; // "name"
const unsigned kFamilyName = 1;
const unsigned kEnglish = 0x0409;
const int kMeasureHeight = 512;

// The GBK form of a wide name; false where GBK cannot write it.
bool ToGbk(const WCHAR* wide, int nChars, CString& out)
{
    if (nChars <= 0)
        return false;
    char gbk[4 * LF_FACESIZE * 2] = {};
    BOOL bLost = FALSE;
    // Without the no-best-fit flag a lookalike character could replace one GBK lacks and bLost
    // would stay false. A name too long for the buffer returns 0 and is refused as well; on
    // refusal out keeps its former value.
    const int nBytes =
        ::WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide, nChars, gbk, sizeof(gbk) - 1, nullptr, &bLost);
    if (nBytes <= 0 || bLost)
        return false;
    out = CString(gbk, nBytes);
    return true;
}

bool ToGbk(const WCHAR* wide, CString& out)
{
    return ToGbk(wide, ::lstrlenW(wide), out);
}

// The wide form of a GBK name as the font engine takes it; false where the
// bytes are not GBK or the engine's name would not hold it.
bool ToWide(const char* name, WCHAR (&out)[LF_FACESIZE])
{
    std::memset(out, 0, sizeof(out));
    if (!*name)
        return true;
    // The length -1 converts the terminator too, so at most LF_FACESIZE - 1 characters fit beside
    // it; a longer name fails.
    return ::MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, name, -1, out, LF_FACESIZE) > 0;
}

// The face the font engine makes for a name, selected into a memory context
// while the object lives.
class MadeFace {
public:
    MadeFace(const WCHAR* name, int nCharSet) : m_hDC(::CreateCompatibleDC(nullptr))
    {
        LOGFONTW lf = {};
        lf.lfHeight = kMeasureHeight;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = static_cast<BYTE>(nCharSet);
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfQuality = PROOF_QUALITY;
        ::lstrcpynW(lf.lfFaceName, name, LF_FACESIZE);
        m_hFont = ::CreateFontIndirectW(&lf);
        // m_hOld is set only when context, font and selection all succeeded, which is why the
        // other methods test it alone.
        if (m_hDC && m_hFont)
            m_hOld = ::SelectObject(m_hDC, m_hFont);
    }
    ~MadeFace()
    {
        // The former font goes back first, since a font still selected into a context must not be
        // deleted.
        if (m_hOld)
            ::SelectObject(m_hDC, m_hOld);
        if (m_hFont)
            ::DeleteObject(m_hFont);
        if (m_hDC)
            ::DeleteDC(m_hDC);
    }
    MadeFace(const MadeFace&) = delete;
    MadeFace& operator=(const MadeFace&) = delete;

    std::wstring Name() const
    {
        WCHAR made[LF_FACESIZE] = {};
        if (!m_hOld || ::GetTextFaceW(m_hDC, LF_FACESIZE, made) <= 0)
            return std::wstring();
        return made;
    }

    // Whether the engine made the face of that name, not one it stands in.
    bool IsNamed(const WCHAR* name) const
    {
        const std::wstring made = Name();
        return !made.empty() && ::lstrcmpiW(made.c_str(), name) == 0;
    }

    // The face's table of names; empty when it has none.
    std::vector<BYTE> NameTable() const
    {
        // The call without a buffer asks for the size; GDI_ERROR means the font has no such table.
        const DWORD nBytes = m_hOld ? ::GetFontData(m_hDC, kNameTable, 0, nullptr, 0) : GDI_ERROR;
        std::vector<BYTE> table(nBytes == GDI_ERROR ? 0 : nBytes);
        if (!table.empty() && ::GetFontData(m_hDC, kNameTable, 0, table.data(), nBytes) != nBytes)
            table.clear();
        return table;
    }

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld = nullptr;
};

// Font tables store numbers high byte first: 01 02 reads as 258. The caller makes sure that at + 1
// is inside the table.
unsigned Word(const std::vector<BYTE>& bytes, size_t at)
{
    return static_cast<unsigned>(bytes[at] << 8 | bytes[at + 1]);
}

// A name of the table as wide characters: UTF-16 on the Unicode and Windows
// platforms, Macintosh Roman bytes on the Macintosh platform; false for
// other encodings.
bool TableName(const std::vector<BYTE>& table, unsigned platform, unsigned encoding, size_t offset, size_t length,
               std::wstring& wide)
{
    wide.clear();
    if (platform == 0 || platform == 3) {
        // An odd last byte is dropped: a length of 5 gives two characters. The range itself is
        // checked by FamilyNames before the call.
        for (size_t at = offset; at + 1 < offset + length; at += 2)
            wide.push_back(static_cast<WCHAR>(Word(table, at)));
        return true;
    }
    if (platform != 1 || encoding != 0)
        return false;
    wide.resize(length);
    const int nChars = ::MultiByteToWideChar(kMacRoman, 0, reinterpret_cast<const char*>(table.data() + offset),
                                             static_cast<int>(length), &wide[0], static_cast<int>(length));
    wide.resize(nChars > 0 ? static_cast<size_t>(nChars) : 0);
    return nChars > 0;
}

// The family names of a name table that GBK writes, the Windows English ones
// first; names the table's counts and offsets do not hold are left out.
std::vector<CString> FamilyNames(const std::vector<BYTE>& table)
{
    std::vector<CString> english, others;
    if (table.size() < 6)
        return english;
    const size_t count = Word(table, 2), strings = Word(table, 4);
    // A 6-byte header is followed by 12-byte records, and the walk ends at the first record the
    // table cannot hold whole. With 40 bytes, records end at 18 and 30, and the third would need
    // 42.
    for (size_t n = 0; n < count && 6 + 12 * (n + 1) <= table.size(); ++n) {
        const size_t record = 6 + 12 * n;
        const unsigned platform = Word(table, record), encoding = Word(table, record + 2);
        const unsigned language = Word(table, record + 4);
        const size_t length = Word(table, record + 8), offset = strings + Word(table, record + 10);
        std::wstring wide;
        CString gbk;
        // The order matters: the bounds test must pass before TableName reads the bytes.
        if (Word(table, record + 6) != kFamilyName || length == 0 || offset + length > table.size() ||
            !TableName(table, platform, encoding, offset, length, wide) ||
            !ToGbk(wide.c_str(), static_cast<int>(wide.size()), gbk))
            continue;
        (platform == 3 && language == kEnglish ? english : others).push_back(gbk);
    }
    english.insert(english.end(), others.begin(), others.end());
    return english;
}

// Order of arrival is kept, because ShownName takes the first name.
void AddName(std::vector<CString>& names, const CString& name)
{
    for (const CString& known : names) {
        if (known == name)
            return;
    }
    names.push_back(name);
}

bool FitsRecord(const CString& name)
{
    // Strictly less, leaving one byte for the terminator.
    return name.GetLength() < FACE_RECORD_BYTES;
}

// Whether a record of the given bytes cut the name to the cut given.
bool CutsTo(const CString& name, int nBytes, const char* cut)
{
    // A name that fits whole was not cut, so it cannot explain a cut one. nBytes may not exceed
    // FACE_CHUNK_BYTES, the size of the buffer below.
    if (name.GetLength() < nBytes)
        return false;
    char kept[FACE_CHUNK_BYTES] = {};
    CutFaceName(kept, nBytes, name);
    return std::strcmp(kept, cut) == 0;
}

int CALLBACK AddFamily(const LOGFONTW* pLogFont, const TEXTMETRICW*, DWORD, LPARAM lParam)
{
    auto* pFaces = reinterpret_cast<std::vector<tagINSTALLEDFACE>*>(lParam);
    if (pLogFont->lfFaceName[0] == L'@')
        return 1;
    // With the default character set the engine reports a family once for each character set it
    // supports; only the first report is kept. Returning 1 continues the enumeration.
    for (const tagINSTALLEDFACE& known : *pFaces) {
        if (::lstrcmpiW(known.szEngineName, pLogFont->lfFaceName) == 0)
            return 1;
    }
    tagINSTALLEDFACE face;
    ::lstrcpynW(face.szEngineName, pLogFont->lfFaceName, LF_FACESIZE);
    CString name;
    const bool bOwnFits = ToGbk(face.szEngineName, name) && FitsRecord(name);
    // The name may be too long for a record and still be worth keeping; it is empty only if GBK
    // cannot write it.
    if (!name.IsEmpty())
        AddName(face.names, name);
    if (ToGbk(reinterpret_cast<const ENUMLOGFONTEXW*>(pLogFont)->elfFullName, name))
        AddName(face.names, name);
    if (!bOwnFits) {
        const MadeFace made(face.szEngineName, DEFAULT_CHARSET);
        for (const CString& family : FamilyNames(made.NameTable()))
            AddName(face.names, family);
    }
    pFaces->push_back(face);
    return 1;
}

// The name a message gives a face by.
CString ShownName(const tagINSTALLEDFACE& face)
{
    if (!face.names.empty())
        return face.names.front();
    char lossy[4 * LF_FACESIZE] = {};
    ::WideCharToMultiByte(kGbk, 0, face.szEngineName, -1, lossy, sizeof(lossy) - 1, nullptr, nullptr);
    return lossy;
}

} // namespace facenames

void CutFaceName(char* out, int nSize, const char* in)
{
    // nSize counts the terminator, and a two-byte character is never split. With nSize 6 and three
    // two-byte characters, n stops at 4, since 6 bytes would pass the limit of 5. The rest of out
    // is filled with zeros.
    int n = 0;
    while (in[n] && n < nSize - 1) {
        const bool lead = GbkIsLeadByte(static_cast<BYTE>(in[n]));
        if (lead && (n + 2 > nSize - 1 || !in[n + 1]))
            break;
        n += lead ? 2 : 1;
    }
    std::memset(out, 0, static_cast<size_t>(nSize));
    std::memcpy(out, in, static_cast<size_t>(n));
}

// A name GBK can write is handed back even when it is too long and the result is false.
bool RecordHoldsFaceName(const WCHAR* pszEngineName, CString& name)
{
    return facenames::ToGbk(pszEngineName, name) && facenames::FitsRecord(name);
}

CInstalledFaces::CInstalledFaces()
{
    LOGFONTW query = {};
    query.lfCharSet = DEFAULT_CHARSET;
    const HDC hDC = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(hDC, &query, reinterpret_cast<FONTENUMPROCW>(facenames::AddFamily),
                          reinterpret_cast<LPARAM>(&m_faces), 0);
    ::ReleaseDC(nullptr, hDC);
}

int CInstalledFaces::Find(const WCHAR* pszEngineName) const
{
    for (size_t n = 0; n < m_faces.size(); ++n) {
        if (::lstrcmpiW(m_faces[n].szEngineName, pszEngineName) == 0)
            return static_cast<int>(n);
    }
    return -1;
}

std::vector<int> CInstalledFaces::CutFrom(const char* pszName) const
{
    std::vector<int> found;
    const int nLength = static_cast<int>(std::strlen(pszName));
    for (size_t n = 0; n < m_faces.size(); ++n) {
        for (const CString& name : m_faces[n].names) {
            // The stored name may have been cut at either size, so both are tried. The break below
            // lists a face once however many of its names match.
            if (name.GetLength() > nLength && (facenames::CutsTo(name, FACE_RECORD_BYTES, pszName) ||
                                               facenames::CutsTo(name, FACE_CHUNK_BYTES, pszName))) {
                found.push_back(static_cast<int>(n));
                break;
            }
        }
    }
    return found;
}

CString CInstalledFaces::ListedName(int nFace) const
{
    const tagINSTALLEDFACE& face = GetAt(nFace);
    CString own;
    // Three choices in turn: the engine's own name, another full name of the same face, then a cut
    // name that points to this face alone.
    if (RecordHoldsFaceName(face.szEngineName, own))
        return own;
    const facenames::MadeFace made(face.szEngineName, DEFAULT_CHARSET);
    const std::vector<BYTE> table = made.NameTable();
    for (const CString& name : face.names) {
        WCHAR wide[LF_FACESIZE];
        if (!facenames::FitsRecord(name) || table.empty() || !facenames::ToWide(name, wide))
            continue;
        const facenames::MadeFace other(wide, DEFAULT_CHARSET);
        // A matching name could still belong to a different font, so the name tables must be equal
        // byte for byte. A face without a table cannot be compared and is passed over above.
        if (other.IsNamed(wide) && other.NameTable() == table)
            return name;
    }
    for (const CString& name : face.names) {
        if (facenames::FitsRecord(name))
            continue;
        char cut[FACE_RECORD_BYTES];
        CutFaceName(cut, sizeof(cut), name);
        WCHAR wide[LF_FACESIZE];
        // FitFaceName accepts a name the engine knows before it looks at cut names, so such a cut
        // would lead to the wrong face.
        if (facenames::ToWide(cut, wide) && facenames::MadeFace(wide, DEFAULT_CHARSET).IsNamed(wide))
            continue; // the name of another face
        // The cut must fit this face and no other, or reading it back would give FACE_SEVERAL.
        if (CutFrom(cut) == std::vector<int>{nFace})
            return cut;
    }
    return CString();
}

// The engine is asked first, in no character set of its own: a name it
// makes a face of is that face's. Only a name it stands another face in for
// is looked for among the faces' longer names.
tagFACEFIT FitFaceName(const char* pszName)
{
    tagFACEFIT fit;
    fit.nFit = FACE_NAMED;
    char name[FACE_CHUNK_BYTES];
    CutFaceName(name, sizeof(name), pszName);
    fit.strLettered = name;
    const bool bWide = facenames::ToWide(name, fit.szEngineName);
    // Bytes that are not GBK are converted loosely here, just to give the engine something to ask
    // for; bWide stays false, so the result is not taken as an exact match.
    if (!bWide)
        ::MultiByteToWideChar(facenames::kGbk, 0, name, -1, fit.szEngineName, LF_FACESIZE);
    // An empty name counts as named, and the engine is not asked.
    if (!name[0])
        return fit;
    const facenames::MadeFace made(fit.szEngineName, DEFAULT_CHARSET);
    if (bWide && made.IsNamed(fit.szEngineName))
        return fit;
    const CInstalledFaces faces;
    const std::vector<int> found = faces.CutFrom(name);
    if (found.empty()) {
        fit.nFit = FACE_MISSING;
        // For a missing face szEngineName keeps the name asked for, while strLettered tells which
        // face the engine used in its place.
        tagINSTALLEDFACE standIn = {};
        ::lstrcpynW(standIn.szEngineName, made.Name().c_str(), LF_FACESIZE);
        CString shown;
        if (facenames::ToGbk(standIn.szEngineName, shown))
            standIn.names.push_back(shown);
        fit.strLettered = facenames::ShownName(standIn);
        return fit;
    }
    // With several candidates the first in enumeration order is used, and fitting lists them all,
    // that one included.
    fit.nFit = found.size() == 1 ? FACE_CUT : FACE_SEVERAL;
    ::lstrcpynW(fit.szEngineName, faces.GetAt(found.front()).szEngineName, LF_FACESIZE);
    fit.strLettered = facenames::ShownName(faces.GetAt(found.front()));
    if (fit.nFit == FACE_SEVERAL) {
        for (int n : found)
            fit.fitting.push_back(facenames::ShownName(faces.GetAt(n)));
    }
    return fit;
}
