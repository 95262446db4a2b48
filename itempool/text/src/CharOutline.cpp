#include <itempool/FontMetricCollect.h>
#include <itempool/OwnFont.h>

#include "CharFamily.h"
#include "TextSettings.h"
#include "ItemPoolRes.h"

#include <classlib/Gdi.h>
#include <classlib/MessageBox.h>
#include <geomath/GeoConst.h>
#include <geomstore/GlyphDesign.h>
#include <geomstore/GlyphOutline.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace charoutline {

// Glyph indices of shaped glyphs are kept apart from byte codes in the cache.
const int kGlyphKeyBase = 0x10000;
// Result of an own-font extraction that falls back to table font 0.
const int kFallBack = -2;

// The codes kept without their lead's top bit: leads 0xDA to 0xFE with
// trails 0x40 to 0x9E (0x7F, never a trail, has a slot all the same).
const unsigned int kKeptLeadFirst = 0xDA, kKeptLeadLast = 0xFE, kKeptTrailFirst = 0x40, kKeptTrailLast = 0x9E;
const int kKeptTrails = kKeptTrailLast - kKeptTrailFirst + 1;
const int kKeptCodes = (kKeptLeadLast - kKeptLeadFirst + 1) * kKeptTrails;
const BYTE kNotAsked = 0, kHeld = 1, kNotHeld = 2;

// The place of a GBK code in a face's record of kept codes; -1 for any other code.
int KeptSlot(unsigned int gbkCode)
{
    const unsigned int lead = gbkCode >> 8, trail = gbkCode & 0xFF;
    if (lead < kKeptLeadFirst || lead > kKeptLeadLast || trail < kKeptTrailFirst || trail > kKeptTrailLast)
        return -1;
    return static_cast<int>((lead - kKeptLeadFirst) * kKeptTrails + (trail - kKeptTrailFirst));
}

CMatric Translation(double dx, double dy)
{
    CMatric m;
    m.SetData(2, 0, dx);
    m.SetData(2, 1, dy);
    return m;
}

CMatric Scaling(double sx, double sy)
{
    CMatric m;
    m.SetData(0, 0, sx);
    m.SetData(1, 1, sy);
    return m;
}

// Quarter turns come out exact, as the point rotation gives them.
CMatric Rotation(double dAngle)
{
    const CDPoint xAxis = CDPoint(1, 0).GetRotate(dAngle);
    const CDPoint yAxis = CDPoint(0, 1).GetRotate(dAngle);
    CMatric m;
    m.SetData(0, 0, xAxis.x);
    m.SetData(0, 1, xAxis.y);
    m.SetData(1, 0, yAxis.x);
    m.SetData(1, 1, yAxis.y);
    return m;
}

// Each point (x, y) to (r.x - y, r.y + x): the quarter turn of vertical text.
CMatric Turn(const CDPoint& r)
{
    CMatric m;
    m.SetData(0, 0, 0.0);
    m.SetData(0, 1, 1.0);
    m.SetData(1, 0, -1.0);
    m.SetData(1, 1, 0.0);
    m.SetData(2, 0, r.x);
    m.SetData(2, 1, r.y);
    return m;
}

CString FontFilePath(const CString& folder, const char* file)
{
    return textsettings::JoinPath(folder, file);
}

} // namespace charoutline

int CFontMetricCollect::EnglishRingFont(EDITINFO* pInfo)
{
    int index = pInfo->nFontIndex[1] >= 0 ? pInfo->nFontIndex[1] : std::max(pInfo->nFontIndex[0], 0);
    const tagFontMetric& record = ElementAt(index);
    if (record.nFontKind > 0 && record.nAttribute == 1)
        index = 0;
    return index;
}

int CFontMetricCollect::ChineseRingFont(EDITINFO* pInfo, unsigned int code)
{
    if (pInfo->nFontIndex[0] == -1)
        pInfo->nFontIndex[0] = 0;
    const int first = std::max(pInfo->nFontIndex[0], 0);
    int index = ThirdFontStandsIn(first, code) ? std::max(pInfo->nFontIndex[2], 0) : first;
    const tagFontMetric& record = ElementAt(index);
    if (record.nFontKind > 0 && record.nAttribute == 2)
        index = 0;
    return index;
}

// Most traditional characters are kept without their lead's top bit, the
// same codes the third font was meant for; the text's face draws them
// whenever it holds them, and the third font only stands in where it cannot.
bool CFontMetricCollect::ThirdFontStandsIn(int nFace, unsigned int code)
{
    if ((code & 0x8000) || ElementAt(nFace).nCharSet > 1)
        return false;
    return !FaceHolds(nFace, GetWordGbkCode(code));
}

// Asked of the face once per code: layout and drawing ask for every
// character again and again.
bool CFontMetricCollect::FaceHolds(int nFont, unsigned int gbkCode)
{
    const int slot = charoutline::KeptSlot(gbkCode);
    if (slot < 0)
        return AskFaceHolds(nFont, gbkCode);
    if (static_cast<int>(m_HeldCodes.size()) <= nFont)
        m_HeldCodes.resize(static_cast<size_t>(nFont) + 1);
    std::vector<BYTE>& held = m_HeldCodes[static_cast<size_t>(nFont)];
    if (held.empty())
        held.assign(charoutline::kKeptCodes, charoutline::kNotAsked);
    if (held[static_cast<size_t>(slot)] == charoutline::kNotAsked)
        held[static_cast<size_t>(slot)] = AskFaceHolds(nFont, gbkCode) ? charoutline::kHeld : charoutline::kNotHeld;
    return held[static_cast<size_t>(slot)] == charoutline::kHeld;
}

bool CFontMetricCollect::AskFaceHolds(int nFont, unsigned int gbkCode)
{
    const tagFontMetric& record = ElementAt(nFont);
    if (record.nFontKind == 0)
        return TrueTypeFaceHolds(record, gbkCode);
    return record.nFontKind > 0 && OwnChineseGlyph(nFont, gbkCode) >= 0;
}

// Whether the face maps the character to a glyph of its own, not to its
// missing-glyph box. A face whose character map cannot be read letters
// nothing, these characters too: the font engine would fail inside the
// platform if asked.
bool CFontMetricCollect::TrueTypeFaceHolds(const tagFontMetric& record, unsigned int gbkCode)
{
    if (!SelectCachedFont(record, charfamily::FAMILY_CHINESE))
        return false;
    CDC memoryDC;
    memoryDC.CreateCompatibleDC(nullptr);
    HFONT hOld = memoryDC.SelectObject(m_hCachedFont);
    const UINT code = gbkCode;
    tagGLYPHCHECK check;
    const bool maps = CheckDesignGlyphs(&memoryDC, &code, 1, 0, &check) != 0;
    memoryDC.SelectObject(hOld);
    return !maps || check.nGlyph != 0;
}

// Font indices are given anew once fonts go, and with them what is known of
// their glyphs.
void CFontMetricCollect::ForgetGlyphs()
{
    m_GlyphCache.RemoveAll();
    m_HeldCodes.clear();
}

// The TrueType font for outlines, made again only when the face or the
// character set changes.
bool CFontMetricCollect::SelectCachedFont(const tagFontMetric& record, int nFamily)
{
    const std::wstring engineFace = charfamily::EngineFaceOf(record);
    if (m_hCachedFont && m_CachedEngineFace == engineFace && m_nCachedCharSet == record.nCharSet)
        return true;
    if (m_hCachedFont)
        ::DeleteObject(m_hCachedFont);
    m_CachedEngineFace = engineFace;
    m_nCachedCharSet = record.nCharSet;
    if (nFamily == charfamily::FAMILY_CHINESE) {
        const bool language = record.nLangID != 0;
        LOGFONTW lf = charfamily::EngineLogFont(engineFace.c_str(), record.nCharSet, CLIP_TT_ALWAYS);
        lf.lfHeight = language ? record.nGlyphHeight : FONT_CELL_HEIGHT;
        lf.lfWidth = language ? record.nGlyphWidth : 0;
        m_hCachedFont = ::CreateFontIndirectW(&lf);
        return m_hCachedFont != nullptr;
    }
    const LOGFONTW lf = charfamily::EngineLogFont(engineFace.c_str(), record.nCharSet, 0);
    m_hCachedFont = ::CreateFontIndirectW(&lf);
    if (!m_hCachedFont)
        AfxMessageBox(IDS_POOL_FONT_FAIL, MB_OK);
    return m_hCachedFont != nullptr;
}

// The native outline of a TrueType glyph, from the glyph cache, the face's
// own design or GDI, parsed into the glyph rings with the top of the em
// (double-byte characters) or of the cell at 0. Returns the font index, or -1
// when there is no outline.
int CFontMetricCollect::TrueTypeGlyph(CDC* pDC, int nFont, unsigned int code, int nFamily)
{
    const tagFontMetric& record = ElementAt(nFont);
    const int key = static_cast<int>(code) + (nFamily == charfamily::FAMILY_ARAB ? charoutline::kGlyphKeyBase : 0);
    m_GlyphRings.RemoveAll();
    int size = 0;
    const int found = m_GlyphCache.Find(nFont, key);
    if (found >= 0) {
        const tagGLYPHENTRY entry = m_GlyphCache.Get(found);
        EnsureGlyphBuffer(static_cast<unsigned int>(entry.nLength));
        m_GlyphCache.Fetch(entry, m_pGlyphBuffer);
        size = entry.nLength;
    } else {
        const LCID previous = ::GetThreadLocale();
        if (record.nLangID != 0)
            ::SetThreadLocale(static_cast<LCID>(record.nLangID | 0x0400));
        CDC memoryDC;
        CDC* pTarget = pDC;
        if (nFamily == charfamily::FAMILY_CHINESE || !pTarget) {
            memoryDC.CreateCompatibleDC(nullptr);
            pTarget = &memoryDC;
        }
        if (SelectCachedFont(record, nFamily)) {
            HFONT hOld = pTarget->SelectObject(m_hCachedFont);
            const unsigned char text[2] = {static_cast<unsigned char>((code >> 8) | 0x80),
                                           static_cast<unsigned char>(code)};
            const char byte = static_cast<char>(code);
            const bool design = record.nEmUnits > 0;
            const UINT designCode = nFamily == charfamily::FAMILY_CHINESE ? (text[0] << 8 | text[1]) : code;
            const UINT designFormat = nFamily == charfamily::FAMILY_ARAB ? GGO_GLYPH_INDEX : 0;
            const auto fetch = [&](char* pBuffer, unsigned long bytes) {
                if (design)
                    return GetDesignTextBorder(pBuffer, bytes, pTarget, designCode, designFormat);
                if (nFamily == charfamily::FAMILY_CHINESE)
                    return GetTTFTextBorder(pBuffer, bytes, pTarget, text, 2);
                if (nFamily == charfamily::FAMILY_ARAB)
                    return GetArabTTFTextBorder(pBuffer, bytes, pTarget, code, 1);
                return GetEnglishTTFTextBorder(pBuffer, bytes, pTarget, &byte, 1);
            };
            const int needed = std::abs(fetch(nullptr, 0));
            if (needed > 0) {
                EnsureGlyphBuffer(static_cast<unsigned int>(needed));
                if (fetch(reinterpret_cast<char*>(m_pGlyphBuffer), m_nGlyphBufferSize) > 0) {
                    size = needed;
                    m_GlyphCache.Store(nFont, key, m_pGlyphBuffer, static_cast<unsigned int>(size));
                }
            }
            pTarget->SelectObject(hOld);
        }
        ::SetThreadLocale(previous);
    }
    if (size <= 0)
        return -1;
    GetTrueType(m_GlyphRings, POINT{0, 0}, static_cast<unsigned long>(size), reinterpret_cast<char*>(m_pGlyphBuffer));
    const double baseline = nFamily == charfamily::FAMILY_CHINESE ? charfamily::EmBox(record).dAscent
                                                                   : charfamily::GlyphCell(record).dAscent;
    m_GlyphRings.MoveGraph(0.0, baseline, 0);
    return nFont;
}

int CFontMetricCollect::DecodeOwnFormat(int nLength)
{
    return ReadPS6Word(m_GlyphRings, reinterpret_cast<char*>(m_pGlyphBuffer), nLength);
}

// A glyph of the own glyph format through the file kept open.
int CFontMetricCollect::OwnFormatGlyph(int nFont, unsigned int code)
{
    m_GlyphRings.RemoveAll();
    const int found = m_GlyphCache.Find(nFont, static_cast<int>(code));
    if (found >= 0) {
        const tagGLYPHENTRY entry = m_GlyphCache.Get(found);
        EnsureGlyphBuffer(static_cast<unsigned int>(entry.nLength));
        m_GlyphCache.Fetch(entry, m_pGlyphBuffer);
        return DecodeOwnFormat(entry.nLength) ? nFont : charoutline::kFallBack;
    }
    const tagFontMetric& record = ElementAt(nFont);
    CString path = charoutline::FontFilePath(GetFontPath(record.nFontKind), record.szFileName);
    if (m_bFileOpen && m_strOpenFile != path)
        CloseFontFile();
    if (!m_bFileOpen) {
        if (!OpenVX6FontFile(path, m_OpenFile, m_nFileKey))
            return charoutline::kFallBack;
        m_bFileOpen = 1;
        m_strOpenFile = path;
    }
    const unsigned short glyphCode = static_cast<unsigned short>(code);
    int size = static_cast<int>(m_nGlyphBufferSize);
    int read = ReadVX6Font(reinterpret_cast<char*>(m_pGlyphBuffer), size, m_OpenFile, m_nFileKey, glyphCode);
    if (!read && size > 0) {
        EnsureGlyphBuffer(static_cast<unsigned int>(size));
        size = static_cast<int>(m_nGlyphBufferSize);
        read = ReadVX6Font(reinterpret_cast<char*>(m_pGlyphBuffer), size, m_OpenFile, m_nFileKey, glyphCode);
    }
    if (!read)
        return charoutline::kFallBack;
    m_GlyphCache.Store(nFont, static_cast<int>(code), m_pGlyphBuffer, static_cast<unsigned int>(size));
    return DecodeOwnFormat(size) ? nFont : charoutline::kFallBack;
}

// Single-byte characters of an own font. Sequence-file glyphs stand upright:
// they are turned over and moved down by the grid height less the font's
// double-byte width.
int CFontMetricCollect::OwnEnglishGlyph(int nFont, unsigned char c)
{
    const tagFontMetric& record = ElementAt(nFont);
    if (record.nAttribute == 3 || record.nAttribute == 4)
        return OwnFormatGlyph(nFont, c);
    if (record.nAttribute != 2)
        return -1;
    m_GlyphRings.RemoveAll();
    CString path = charoutline::FontFilePath(GetFontPath(record.nFontKind), record.szFileName);
    unsigned short w = 0, h = 0;
    if (GetQZPSWord(m_GlyphRings, path, c, w, h) <= 0)
        return charoutline::kFallBack;
    CMatric flip = charoutline::Scaling(1.0, -1.0);
    flip *= charoutline::Translation(0.0, static_cast<double>(h) - record.nCWidth);
    m_GlyphRings.Change2Dimision(&flip);
    return nFont;
}

int CFontMetricCollect::PunctuationGlyph(const tagFontMetric& record, unsigned int code)
{
    CString name(record.szPuncName);
    tagLANGUAGEINFO lang = {};
    const int punctuation = GetFontIndex(name, -1, lang);
    if (punctuation <= 0)
        return charoutline::kFallBack;
    const unsigned int row = code >> 8, trail = code & 0xFF;
    const unsigned int symbol = trail - 0xA1 + (row == 0xA3 ? 94 : 0);
    CString path = charoutline::FontFilePath(m_strPuncPath, ElementAt(punctuation).szFileName);
    m_GlyphRings.RemoveAll();
    unsigned short w = 0, h = 0;
    return GetQZPSSymbol(m_GlyphRings, path, symbol, 1, w, h) > 0 ? punctuation : charoutline::kFallBack;
}

// Double-byte characters of an own font, the code's lead byte restored.
int CFontMetricCollect::OwnChineseGlyph(int nFont, unsigned int code)
{
    const tagFontMetric& record = ElementAt(nFont);
    CString path = charoutline::FontFilePath(GetFontPath(record.nFontKind), record.szFileName);
    unsigned short w = 0, h = 0;
    switch (record.nAttribute) {
    case 1: {
        const unsigned int row = code >> 8;
        if (row == 0xA1 || row == 0xA3) {
            if (IsForbidHead(code) || IsForbidTail(code))
                return charoutline::kFallBack;
            return PunctuationGlyph(record, code);
        }
        m_GlyphRings.RemoveAll();
        if (GetQZPSWord(m_GlyphRings, path, static_cast<unsigned short>(code), w, h) <= 0)
            return charoutline::kFallBack;
        return nFont;
    }
    case 3:
        return OwnFormatGlyph(nFont, code);
    case 4:
        m_GlyphRings.RemoveAll();
        if (GetQZKRWord(m_GlyphRings, path, static_cast<unsigned short>(code), w, h) <= 0)
            return charoutline::kFallBack;
        return nFont;
    default:
        return -1;
    }
}

int CFontMetricCollect::FallBackToDefault(CDC* pDC, unsigned int code, int nFamily)
{
    return TrueTypeGlyph(pDC, 0, code, nFamily);
}

// The glyph rings (font units, y down, the top of the em or the cell at 0)
// placed on the page:
// kept inside the advance, framed, slanted, scaled, turned, put at base and
// mapped by the matrix, all in one affine map applied while the rings are
// copied out.
CDRect CFontMetricCollect::PlaceGlyph(CRingArray& rings, EDITINFO* pInfo, const tagFontMetric& record, int nFamily,
                                      unsigned int code, double dAdvance, CDPoint& base, int horizontal,
                                      CMatric* pMatrix)
{
    double sx, sy, cellHeight;
    if (nFamily == charfamily::FAMILY_CHINESE) {
        const charfamily::tagEMBOX em = charfamily::EmBox(record);
        sx = em.dWidth >= 1 && em.dHeight >= 1 ? pInfo->dWidth / em.dWidth : 0.1;
        sy = em.dHeight >= 1 ? pInfo->dHeight / em.dHeight : 0.1;
        cellHeight = em.dAscent + em.dDescent;
    } else {
        cellHeight = charfamily::GlyphCell(record).dHeight;
        sx = cellHeight > 0 ? pInfo->dWidth / cellHeight : 0.2;
        sy = cellHeight > 0 ? pInfo->dHeight / cellHeight : 0.2;
    }
    CMatric place = GlyphShift(nFamily, code, dAdvance, horizontal);
    if (pInfo->dFrame > -9999.99999) {
        m_GlyphRings.Change2Dimision(&place);
        place = CMatric();
        const double margin = pInfo->dFrame / std::max(sx, sy);
        CDRect frame(0.0, 0.0, dAdvance, cellHeight);
        frame.InflateRect(margin, margin);
        m_GlyphRings.Add(frame, nullptr);
    }
    if (std::fabs(pInfo->dSlant) > GEO_EPS) {
        CMatric slant;
        slant.SetData(1, 0, std::tan(pInfo->dSlant));
        place *= slant;
    }
    place *= charoutline::Scaling(sx, sy);
    EDITINFO upright = *pInfo;
    upright.dRotate = 0.0;
    CDPoint origin;
    const unsigned char boxChar = nFamily == charfamily::FAMILY_ARAB ? 'W' : static_cast<unsigned char>(code);
    const bool chinese = nFamily == charfamily::FAMILY_CHINESE;
    const CDRect flat = chinese ? GetChineseOutRect(&upright, code, origin, nullptr)
                                : GetEnglishOutRect(&upright, boxChar, origin, nullptr);
    if (std::fabs(pInfo->dRotate) > GEO_EPS) {
        const double cx = (flat.left + flat.right) / 2, cy = (flat.top + flat.bottom) / 2;
        place *= charoutline::Translation(-cx, -cy);
        place *= charoutline::Rotation(pInfo->dRotate);
        place *= charoutline::Translation(cx, cy);
    }
    const CDRect turned = chinese ? GetChineseOutRect(pInfo, code, origin, nullptr)
                                  : GetEnglishOutRect(pInfo, boxChar, origin, nullptr);
    const bool turn = !horizontal && (!chinese || IsNeedRotate(code));
    CDPoint reference(base.x - turned.left + (turn ? pInfo->dHeight : 0.0), base.y - turned.top);
    place *= turn ? charoutline::Turn(reference) : charoutline::Translation(reference.x, reference.y);
    if (pMatrix)
        place *= *pMatrix;
    AppendGlyph(rings, place);
    return rings.GetOutRect();
}

// Single-byte glyphs reaching past their advance move back inside it; in
// vertical text a mark of the GBK punctuation rows that is not turned moves
// across its cell. The glyph's exact box is worked out only when needed.
CMatric CFontMetricCollect::GlyphShift(int nFamily, unsigned int code, double dAdvance, int horizontal)
{
    if (nFamily != charfamily::FAMILY_CHINESE) {
        if (m_GlyphRings.GetQuickOutRect().right - dAdvance <= GEO_EPS)
            return CMatric();
        const double right = m_GlyphRings.GetOutRect().right;
        return right - dAdvance > GEO_EPS ? charoutline::Translation(dAdvance - right, 0.0) : CMatric();
    }
    const unsigned int row = code >> 8;
    if (horizontal || (row != 0xA1 && row != 0xA3) || IsNeedRotate(code))
        return CMatric();
    const CDRect box = m_GlyphRings.GetOutRect();
    return charoutline::Translation(dAdvance - box.left - box.right, 0.0);
}

// Copies the glyph rings into the caller's set, every point through the map.
void CFontMetricCollect::AppendGlyph(CRingArray& rings, const CMatric& map)
{
    for (int r = 0; r < m_GlyphRings.GetRingNumbers(); ++r) {
        m_GlyphRings.GetRing(m_GlyphFigures, r);
        for (int f = 0; f < m_GlyphFigures.GetSizes(); ++f) {
            tagFIGURE& figure = m_GlyphFigures.ElementAt(f);
            figure.p0 = figure.p0 * map;
            figure.p3 = figure.p3 * map;
            if (figure.nType == FIGURE_BEZIER) {
                figure.p1 = figure.p1 * map;
                figure.p2 = figure.p2 * map;
            }
        }
        rings.AddNewRing(m_GlyphFigures);
    }
}

CDRect CFontMetricCollect::OutlineCharacter(CDC* pDC, CRingArray& rings, EDITINFO* pInfo, unsigned int code,
                                            int nFamily, CDPoint& base, int horizontal, CMatric* pMatrix)
{
    if (code == 0 && nFamily != charfamily::FAMILY_CHINESE)
        return CDRect();
    const int index = nFamily == charfamily::FAMILY_CHINESE ? ChineseRingFont(pInfo, code) : EnglishRingFont(pInfo);
    const tagFontMetric& record = ElementAt(index);
    const unsigned int glyphCode = nFamily == charfamily::FAMILY_CHINESE ? GetWordGbkCode(code) : code;
    unsigned char byte = static_cast<unsigned char>(code);
    int used = -1;
    if (record.nFontKind == 0)
        used = TrueTypeGlyph(pDC, index, glyphCode, nFamily);
    else if (nFamily == charfamily::FAMILY_ENGLISH)
        used = OwnEnglishGlyph(index, byte < 32 ? ' ' : byte);
    else if (nFamily == charfamily::FAMILY_CHINESE)
        used = OwnChineseGlyph(index, glyphCode);
    if (used == charoutline::kFallBack)
        used = FallBackToDefault(pDC, glyphCode, nFamily);
    if (used < 0)
        return rings.GetOutRect();
    const tagFontMetric& source = ElementAt(used);
    double advance = charfamily::EmBox(source).dWidth;
    if (nFamily != charfamily::FAMILY_CHINESE) {
        const int letter = nFamily == charfamily::FAMILY_ENGLISH ? std::max<int>(byte, 32) : 'W';
        const double units = source.nHeight > 0 ? charfamily::GlyphCell(source).dHeight / source.nHeight : 1.0;
        advance = source.nWidth[letter - 32] * units;
    }
    if (nFamily == charfamily::FAMILY_ENGLISH && byte < 32)
        byte = ' ';
    return PlaceGlyph(rings, pInfo, source, nFamily, nFamily == charfamily::FAMILY_ENGLISH ? byte : code, advance, base,
                      horizontal, pMatrix);
}

CDRect CFontMetricCollect::GetChineseRing(CDC* pDC, CRingArray& rings, EDITINFO* pInfo, unsigned int code,
                                          CDPoint& base, int horizontal, CMatric* pMatrix)
{
    rings.RemoveAll();
    return OutlineCharacter(pDC, rings, pInfo, code, charfamily::FAMILY_CHINESE, base, horizontal, pMatrix);
}

CDRect CFontMetricCollect::GetEnglishRing(CDC* pDC, CRingArray& rings, EDITINFO* pInfo, unsigned char c,
                                          CDPoint& base, int horizontal, CMatric* pMatrix)
{
    return OutlineCharacter(pDC, rings, pInfo, c, charfamily::FAMILY_ENGLISH, base, horizontal, pMatrix);
}

CDRect CFontMetricCollect::GetArabRing(CDC* pDC, CRingArray& rings, EDITINFO* pInfo, unsigned int glyph,
                                       CDPoint& base, int horizontal, CMatric* pMatrix)
{
    return OutlineCharacter(pDC, rings, pInfo, glyph, charfamily::FAMILY_ARAB, base, horizontal, pMatrix);
}
