#include <itempool/FontMetricCollect.h>
#include <itempool/OwnFont.h>

#include "CharFamily.h"
#include "CodeList.h"
#include "TextSettings.h"
#include "ItemPoolRes.h"

#include <classlib/Gdi.h>
#include <classlib/MessageBox.h>
#include <geomstore/GlyphDesign.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace fonttable {

const int kFaceBytes = FACE_RECORD_BYTES;
const int kFileBytes = 13;
const unsigned int kSampleWord = 0xB7B1; // "繁"
const unsigned int kDoubleByteSample = 0xB0A1; // "啊", whose advance is a double-byte character's
const char kDefaultFace[] = "Arial";

bool Contains(const CStringArray& names, const CString& name)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (names[i] == name)
            return true;
    }
    return false;
}

bool FileExists(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The value of the face's key in the section of own font kind n, empty when
// "FONT TYPE" has fewer kinds.
CString KindValue(const CString& face, int nKind)
{
    CStringArray values, keys;
    textsettings::ReadList("FONT TYPE", values, keys);
    if (nKind < 1 || nKind > values.GetSize())
        return CString();
    const CString section = textsettings::Field(values[nKind - 1], 0);
    return textsettings::ReadValue(section, face);
}

void InitRecord(tagFontMetric& record, const tagLANGUAGEINFO& lang)
{
    std::memset(&record, 0, sizeof(record));
    record.nCharSet = lang.nCharSet;
    record.nLangID = lang.nLangID;
    record.nCoding = lang.nCoding;
    std::memcpy(record.szLangName, lang.szName, sizeof(record.szLangName));
    record.nGlyphHeight = lang.nGlyphHeight;
    record.nGlyphWidth = lang.nGlyphWidth;
}

void AllocateShapedArrays(tagFontMetric& record, int nCapacity)
{
    record.pShapedCode = new WORD[nCapacity];
    record.pShapedWidth = new WORD[nCapacity];
    record.nShapedCapacity = nCapacity;
    record.nShapedCount = 0;
}

// A measure in design units at the cell height, where the cell has the given units.
WORD AtCellHeight(int units, int cellUnits)
{
    const long value = std::lround(static_cast<double>(units) * CFontMetricCollect::FONT_CELL_HEIGHT / cellUnits);
    return static_cast<WORD>(std::clamp(value, 0L, 0xFFFFL));
}

// The characters whose advances a record keeps: 啊's, the advance of every
// double-byte character, then the bytes 32 to 255.
const int kMeasuredCodes = 1 + 224;

WORD& MeasuredAdvance(tagFontMetric& record, int n)
{
    return n == 0 ? record.nCWidth : record.nWidth[n - 1];
}

// What the reader makes of the measured characters' glyphs; false where the
// font engine may not be asked about the face at all: its character map
// cannot be read, or its composites take the engine past the reader's bounds.
bool CheckMeasuredCodes(CDC& dc, tagGLYPHCHECK* checks)
{
    UINT codes[kMeasuredCodes];
    codes[0] = kDoubleByteSample;
    for (int n = 1; n < kMeasuredCodes; ++n)
        codes[n] = static_cast<UINT>(31 + n);
    return CheckDesignGlyphs(&dc, codes, kMeasuredCodes, 0, checks) && checks[0].bAskable;
}

// The font engine's extent of a character is its advance where the engine
// may be asked for the glyph and the face's metrics hold the advance: past
// the end of metrics cut short the engine takes none, and the letter would
// be pushed back over the letters before it.
bool EngineMeasures(const tagGLYPHCHECK& check)
{
    return check.bAskable && check.bHeldAdvance;
}

// The advances at the cell height from the face's own metrics: all of them
// where the font engine letters the face in another cell than the one its
// outlines are read in (the face's metrics are damaged), for the engine's
// text measures would space the letters by another size than they are drawn;
// elsewhere those the engine does not measure.
void MeasureOwnAdvances(tagFontMetric& record, const tagGLYPHCHECK* checks, bool bAll)
{
    if (bAll) {
        record.nHeight = CFontMetricCollect::FONT_CELL_HEIGHT;
        record.nAscent = AtCellHeight(record.nCellAscent, record.nCellUnits);
        record.nDescent = record.nHeight - record.nAscent;
    }
    for (int n = 0; n < kMeasuredCodes; ++n) {
        if (bAll || !EngineMeasures(checks[n]))
            MeasuredAdvance(record, n) = AtCellHeight(checks[n].nAdvance, record.nCellUnits);
    }
}

// The em square and the cell in the face's design units. The em sits on the
// base line as the face's typographic ascender and descender say where the
// two span it; otherwise it is cut as the cell is, by the ascent and descent.
void MeasureDesign(CDC* pDC, tagFontMetric& record, const tagGLYPHCHECK* checks)
{
    tagFACEDESIGN design;
    if (!GetFaceDesign(pDC, design))
        return;
    const int em = design.nUnitsPerEm;
    record.nEmUnits = em;
    record.nCellUnits = design.nWinAscent + design.nWinDescent;
    record.nCellAscent = design.nWinAscent;
    if (design.nTypoAscender - design.nTypoDescender == em)
        record.dEmAscent = design.nTypoAscender;
    else
        record.dEmAscent = static_cast<double>(em) * record.nCellAscent / record.nCellUnits;
    MeasureOwnAdvances(record, checks, !design.bEngineCell);
}

// The cell and the advances as the font engine letters the face at the cell
// height; no advances where the engine may not be asked about the face. The
// double-byte sample is measured as the character it is, whatever the face's
// own code page.
void MeasureText(CDC& dc, tagFontMetric& record, const tagGLYPHCHECK* checks, bool bEngine)
{
    const HDC hDC = dc.GetSafeHdc();
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    record.nAscent = tm.tmAscent;
    record.nDescent = tm.tmDescent;
    record.nHeight = tm.tmHeight;
    if (!bEngine)
        return;
    for (int n = 0; n < kMeasuredCodes; ++n) {
        if (!EngineMeasures(checks[n]))
            continue;
        const char byte = static_cast<char>(31 + n);
        SIZE extent = {};
        if (n == 0)
            ::GetTextExtentPoint32W(hDC, L"啊", 1, &extent);
        else
            ::GetTextExtentPoint32A(hDC, &byte, 1, &extent);
        MeasuredAdvance(record, n) = static_cast<WORD>(extent.cx);
    }
    record.nLangFlags = ::GetFontLanguageInfo(hDC);
    if (record.nLangFlags & GCP_GLYPHSHAPE)
        AllocateShapedArrays(record, CFontMetricCollect::SHAPED_STEP);
}

} // namespace fonttable

CFontMetricCollect::CFontMetricCollect()
{
    Initialize(1);
}

CFontMetricCollect::CFontMetricCollect(int nBlockBytes) : CTypedCollect<tagFontMetric>(nBlockBytes)
{
    Initialize(0);
}

void CFontMetricCollect::Initialize(int bReadRotate)
{
    m_pGlyphBuffer = new BYTE[GLYPH_BUFFER_SIZE];
    m_nGlyphBufferSize = GLYPH_BUFFER_SIZE;
    m_nCachedCharSet = 1;
    m_hCachedFont = nullptr;
    m_bFileOpen = 0;
    m_nFileKey = 0;
    m_bPuncLoaded = 0;
    m_pItemPool = nullptr;
    m_KeyTable.Initialize(128);
    AddDefaultFont();
    SetFontPathName();
    codelist::ReadList("FORBID HEAD", m_ForbidHead);
    codelist::ReadList("FORBID TAIL", m_ForbidTail);
    if (bReadRotate)
        codelist::ReadList("VERT ROTATE", m_VertRotate);
}

CFontMetricCollect::~CFontMetricCollect()
{
    if (m_hCachedFont)
        ::DeleteObject(m_hCachedFont);
    CloseFontFile();
    delete[] m_pGlyphBuffer;
    FreeShapedArrays();
}

void CFontMetricCollect::FreeShapedArrays()
{
    for (int i = 0; i < GetSizes(); ++i) {
        tagFontMetric& record = CTypedCollect<tagFontMetric>::ElementAt(i);
        delete[] record.pShapedCode;
        delete[] record.pShapedWidth;
        record.pShapedCode = record.pShapedWidth = nullptr;
        record.nShapedCapacity = record.nShapedCount = 0;
    }
}

// Font indices name other fonts after the table starts again, so the glyphs
// kept under them go too.
void CFontMetricCollect::RemoveAll()
{
    if (m_hCachedFont)
        ::DeleteObject(m_hCachedFont);
    m_hCachedFont = nullptr;
    m_CachedEngineFace.clear();
    m_nCachedCharSet = 1;
    CloseFontFile();
    FreeShapedArrays();
    CTypedCollect<tagFontMetric>::RemoveAll();
    ForgetGlyphs();
    m_bPuncLoaded = 0;
    AddDefaultFont();
}

// Record 0 exists whatever GDI answers.
void CFontMetricCollect::AddDefaultFont()
{
    CString face(fonttable::kDefaultFace);
    tagLANGUAGEINFO lang = {};
    if (GetFontIndex(face, 0, lang) >= 0)
        return;
    tagFontMetric record;
    fonttable::InitRecord(record, lang);
    record.nHeight = FONT_CELL_HEIGHT;
    CutFaceName(record.szFaceName, fonttable::kFaceBytes, face);
    Add(record);
}

tagFontMetric CFontMetricCollect::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSizes())
        nIndex = 0;
    return CTypedCollect<tagFontMetric>::GetAt(nIndex);
}

tagFontMetric& CFontMetricCollect::ElementAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSizes())
        nIndex = 0;
    return CTypedCollect<tagFontMetric>::ElementAt(nIndex);
}

int CFontMetricCollect::FindFont(const char* face, int nKind, int nCharSet, const WCHAR* pszEngineFace) const
{
    char name[fonttable::kFaceBytes];
    CutFaceName(name, sizeof(name), face);
    for (int i = 0; i < GetSizes(); ++i) {
        const tagFontMetric& record = *static_cast<const tagFontMetric*>(CStructCollect::GetAt(i));
        if (record.nFontKind == nKind && record.nCharSet == nCharSet && std::strcmp(record.szFaceName, name) == 0 &&
            (!pszEngineFace || ::lstrcmpiW(charfamily::EngineFaceOf(record).c_str(), pszEngineFace) == 0))
            return i;
    }
    return -1;
}

int CFontMetricCollect::GetFontIndex(CString& face, int nKind, tagLANGUAGEINFO& lang)
{
    if (!m_bPuncLoaded && nKind > 0)
        EnsurePunctuation();
    if (lang.nLangID == 0)
        lang.nCharSet = 1;
    if (nKind == 0 && face.GetLength() >= fonttable::kFaceBytes)
        return GetLongNameIndex(face, lang);
    const int found = FindFont(face, nKind < 0 ? -1 : nKind, nKind < 0 ? 1 : lang.nCharSet);
    if (found >= 0)
        return found;
    if (nKind < 0)
        return AddPunctation(face);
    tagFontMetric record;
    fonttable::InitRecord(record, lang);
    if (nKind > 0)
        return AddOwnFont(face, nKind, record);
    return AddTrueTypeFont(face, lang, FitFaceName(face), record);
}

// Names of two faces that a record cuts alike (a document's chunk holds 31
// bytes) keep a record each, told apart by the face each letters in.
int CFontMetricCollect::GetLongNameIndex(const CString& face, const tagLANGUAGEINFO& lang)
{
    const tagFACEFIT fit = FitFaceName(face);
    const int found = FindFont(face, 0, lang.nCharSet, fit.szEngineName);
    if (found >= 0)
        return found;
    tagFontMetric record;
    fonttable::InitRecord(record, lang);
    return AddTrueTypeFont(face, lang, fit, record);
}

// The font is made by the name of the face the name fits: a name a record
// cut is lettered in the face it was cut from, not in the one the font
// engine would stand in for it.
int CFontMetricCollect::AddTrueTypeFont(const CString& face, const tagLANGUAGEINFO& lang, const tagFACEFIT& fit,
                                        tagFontMetric& record)
{
    TellFaceFit(face, fit);
    const LOGFONTW lf = charfamily::EngineLogFont(fit.szEngineName, lang.nCharSet, CLIP_TT_ALWAYS);
    HFONT hFont = ::CreateFontIndirectW(&lf);
    if (!hFont) {
        AfxMessageBox(IDS_POOL_FONT_FAIL, MB_OK);
        return -1;
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const HDC hDC = dc.GetSafeHdc();
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    tagGLYPHCHECK checks[fonttable::kMeasuredCodes];
    fonttable::MeasureText(dc, record, checks, fonttable::CheckMeasuredCodes(dc, checks));
    CutFaceName(record.szFaceName, fonttable::kFaceBytes, face);
    ::lstrcpynW(record.szEngineFace, fit.szEngineName, LF_FACESIZE);
    record.nFontKind = 0;
    fonttable::MeasureDesign(&dc, record, checks);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hFont);
    const int index = Add(record);
    ElementAt(index).nIndex = index;
    return index;
}

void CFontMetricCollect::KeepToldFaces(const CFontMetricCollect& source)
{
    for (INT_PTR i = 0; i < source.m_ToldFaces.GetSize(); ++i) {
        if (!fonttable::Contains(m_ToldFaces, source.m_ToldFaces[i]))
            m_ToldFaces.Add(source.m_ToldFaces[i]);
    }
}

void CFontMetricCollect::TellFaceFit(const CString& face, const tagFACEFIT& fit)
{
    if (fit.nFit != FACE_MISSING && fit.nFit != FACE_SEVERAL)
        return;
    if (fonttable::Contains(m_ToldFaces, face))
        return;
    m_ToldFaces.Add(face);
    CString format, text;
    if (fit.nFit == FACE_MISSING) {
        format.LoadString(IDS_POOL_FACE_MISSING);
        text.Format(format, static_cast<LPCSTR>(face), static_cast<LPCSTR>(fit.strLettered));
    } else {
        CString faces;
        for (const CString& one : fit.fitting)
            faces += (faces.IsEmpty() ? "“" : "、“") + one + "”";
        format.LoadString(IDS_POOL_FACE_SEVERAL);
        text.Format(format, static_cast<LPCSTR>(face), static_cast<LPCSTR>(faces),
                    static_cast<LPCSTR>(fit.strLettered));
    }
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

int CFontMetricCollect::AddOwnFont(const CString& face, int nKind, tagFontMetric& record)
{
    CString faceName = face;
    char file[fonttable::kFileBytes] = {};
    GetFontFileName(file, faceName, nKind);
    if (nKind > m_FontPaths.GetSize() || !file[0])
        return 0;
    const CString path = textsettings::JoinPath(m_FontPaths[nKind - 1], file);
    if (!fonttable::FileExists(path))
        return 0;
    record.nAttribute = GetFontAttribute(faceName, nKind);
    MeasureOwnFont(path, record);
    if (record.nAttribute == 1 || record.nAttribute == 4)
        CutFaceName(record.szPuncName, fonttable::kFaceBytes, GetFontPuncName(faceName, nKind));
    CutFaceName(record.szFaceName, fonttable::kFaceBytes, face);
    std::memcpy(record.szFileName, file, sizeof(record.szFileName));
    record.nFontKind = nKind;
    const int index = Add(record);
    ElementAt(index).nIndex = index;
    return index;
}

// Own fonts of double-byte characters take the sample character's grid; the
// single-byte widths are those of font 0 scaled to it. A QZKR font is read
// with its own reader.
int CFontMetricCollect::MeasureOwnFont(const CString& path, tagFontMetric& record)
{
    CString file = path;
    CRingArray rings;
    unsigned short w = 0, h = 0;
    switch (record.nAttribute) {
    case 1:
    case 4: {
        if (record.nAttribute == 4)
            GetQZKRWord(rings, file, fonttable::kSampleWord, w, h);
        else
            GetQZPSWord(rings, file, fonttable::kSampleWord, w, h);
        record.nHeight = record.nAscent = h;
        record.nDescent = 0;
        record.nCWidth = w;
        const tagFontMetric base = GetAt(0);
        for (int c = 32; c < 128 && base.nHeight != 0; ++c)
            record.nWidth[c - 32] = static_cast<WORD>(base.nWidth[c - 32] * h / base.nHeight);
        return 1;
    }
    case 2: {
        double top = 0.0, bottom = 0.0, topE = 0.0;
        for (unsigned short c = 32; c < 128; ++c) {
            rings.RemoveAll();
            GetQZPSWord(rings, file, c, w, h);
            record.nWidth[c - 32] = w;
            const CDRect box = rings.GetOutRect();
            top = std::min(top, box.top);
            bottom = std::max(bottom, std::fabs(box.bottom));
            if (c == 'E')
                topE = box.top;
        }
        record.nHeight = static_cast<int>(bottom);
        record.nAscent = static_cast<int>(bottom - topE);
        record.nDescent = static_cast<int>(topE - top);
        record.nCWidth = static_cast<WORD>(std::fabs(topE));
        return 1;
    }
    case 3: {
        TEXTMETRICA tm = {};
        if (!ReadFontHead(file, tm))
            return 0;
        record.nHeight = tm.tmHeight;
        record.nAscent = tm.tmAscent;
        record.nDescent = tm.tmDescent;
        record.nCWidth = static_cast<WORD>(tm.tmMaxCharWidth);
        for (unsigned short c = 32; c < 127; ++c) {
            rings.RemoveAll();
            ReadPS6Word(rings, file, c);
            record.nWidth[c - 32] = static_cast<WORD>(std::fabs(rings.GetOutRect().right) + 0.5);
        }
        return 1;
    }
    default:
        return 0;
    }
}

void CFontMetricCollect::EnsurePunctuation()
{
    m_bPuncLoaded = 1;
    m_strPuncPath = textsettings::ReadValue(" BIAO DIAN", "PATH");
    CStringArray values, keys;
    textsettings::ReadList("BIAO DIAN", values, keys);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        if (keys[i] != "PATH")
            AddPunctation(keys[i]);
    }
}

int CFontMetricCollect::AddPunctation(CString& face)
{
    const CString file = textsettings::Field(textsettings::ReadValue("BIAO DIAN", face), 0);
    CString path = textsettings::JoinPath(m_strPuncPath, file);
    if (file.IsEmpty() || !fonttable::FileExists(path))
        return 0;
    CRingArray rings;
    unsigned short w = 0, h = 0;
    GetQZPSSymbol(rings, path, 0, 1, w, h);
    tagFontMetric record;
    std::memset(&record, 0, sizeof(record));
    record.nAscent = record.nHeight = h;
    for (int c = 32; c < 128; ++c)
        record.nWidth[c - 32] = h;
    record.nCWidth = h;
    CutFaceName(record.szFaceName, fonttable::kFaceBytes, face);
    CutFaceName(record.szFileName, fonttable::kFileBytes, file);
    record.nFontKind = -1;
    record.nAttribute = 3;
    record.nCharSet = 1;
    const int index = Add(record);
    ElementAt(index).nIndex = index;
    return index;
}

void CFontMetricCollect::SetFontPathName()
{
    CStringArray values, keys;
    textsettings::ReadList("FONT TYPE", values, keys);
    for (INT_PTR i = 0; i < values.GetSize(); ++i)
        m_FontPaths.Add(textsettings::ReadValue(textsettings::Field(values[i], 0), "PATH"));
}

CString CFontMetricCollect::GetFontPath(int nKind) const
{
    return nKind >= 1 && nKind <= m_FontPaths.GetSize() ? m_FontPaths[nKind - 1] : CString();
}

int CFontMetricCollect::IsForbidHead(unsigned int code) const
{
    return codelist::Contains(m_ForbidHead, code);
}

int CFontMetricCollect::IsForbidTail(unsigned int code) const
{
    return codelist::Contains(m_ForbidTail, code);
}

int CFontMetricCollect::IsNeedRotate(unsigned int code) const
{
    return codelist::Contains(m_VertRotate, code);
}

void CFontMetricCollect::ResetFlags(CStringArray& head, CStringArray& tail, CStringArray& rotate)
{
    m_ForbidHead.Copy(head);
    m_ForbidTail.Copy(tail);
    m_VertRotate.Copy(rotate);
}

void CFontMetricCollect::CloseFontFile()
{
    if (m_bFileOpen)
        m_OpenFile.Close();
    m_bFileOpen = 0;
    m_strOpenFile.Empty();
}

void CFontMetricCollect::EnsureGlyphBuffer(unsigned int nBytes)
{
    if (nBytes <= m_nGlyphBufferSize)
        return;
    delete[] m_pGlyphBuffer;
    m_pGlyphBuffer = new BYTE[nBytes];
    m_nGlyphBufferSize = nBytes;
}

int GetFontAttribute(CString& face, int nKind)
{
    return std::atoi(textsettings::Field(fonttable::KindValue(face, nKind), 2));
}

void GetFontFileName(char* out, CString& face, int nKind)
{
    CutFaceName(out, fonttable::kFileBytes, textsettings::Field(fonttable::KindValue(face, nKind), 0));
}

CString GetFontPuncName(CString& face, int nKind)
{
    return textsettings::Field(fonttable::KindValue(face, nKind), 3);
}

int GetWordLength(CString& text)
{
    int count = 0;
    for (int i = 0; i < text.GetLength(); ++i, ++count) {
        if (static_cast<BYTE>(text[i]) >= 0x80)
            ++i;
    }
    return count;
}
