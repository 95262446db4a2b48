/*
 * Measures glyph ink in two ways that a test can compare. UnicodeInk asks GDI for a face's own
 * outline and gives its size as a fraction of the em; Row sorts outlines read from a drawing into
 * character cells and keeps the extremes of each. A cell's size divided by the letter size should
 * then match the face's fraction.
 */
#include "FaceGlyphs.h"

#include <classlib/Gdi.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/RingArray.h>

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace faceglyphs {

namespace {

// Selects the face at one pixel a design unit into the context; its em in design units. The
// caller puts the context's own font back.
int SelectAtDesignUnits(CDC& dc, CFont& font, const char* pszFace)
{
    CFont probe;
    // The em square is known only once the face is selected, so a probe of arbitrary height reads
    // it first. A negative height sets the em height, not the cell height.
    probe.CreateFont(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, pszFace);
    SelectObject(dc.m_hDC, probe.m_hObject);
    OUTLINETEXTMETRICA metrics = {};
    metrics.otmSize = sizeof(metrics);
    GetOutlineTextMetricsA(dc.m_hDC, sizeof(metrics), &metrics);
    const int em = static_cast<int>(metrics.otmEMSquare);
    font.CreateFont(-em, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, pszFace);
    SelectObject(dc.m_hDC, font.m_hObject);
    return em;
}

} // namespace

CDSize UnicodeInk(const char* pszFace, const char* gbk)
{
    WCHAR wide = 0;
    MultiByteToWideChar(936, 0, gbk, 2, &wide, 1);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = GetCurrentObject(dc.m_hDC, OBJ_FONT);
    CFont font;
    const int em = SelectAtDesignUnits(dc, font, pszFace);
    // FIXED holds the fraction before the whole part, so {0, 1} is 1.0.
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS glyph = {};
    // The first call, without a buffer, only asks for the size; an error or an empty outline
    // leaves the buffer empty.
    const DWORD bytes = GetGlyphOutlineW(dc.m_hDC, wide, GGO_NATIVE | GGO_UNHINTED, &glyph, 0, nullptr, &identity);
    std::vector<char> buffer(bytes == GDI_ERROR ? 0 : bytes);
    if (!buffer.empty())
        GetGlyphOutlineW(dc.m_hDC, wide, GGO_NATIVE | GGO_UNHINTED, &glyph, bytes, buffer.data(), &identity);
    // The font must be out of the context before its destructor deletes it.
    SelectObject(dc.m_hDC, old);
    CRingArray rings;
    GetTrueType(rings, POINT{0, 0}, static_cast<unsigned long>(buffer.size()), buffer.data());
    const CDRect ink = rings.GetOutRect();
    return CDSize(ink.Width() / em, ink.Height() / em);
}

void Ink::Add(double x, double y)
{
    // The extremes start inverted, so the first point sets all four.
    left = std::min(left, x);
    right = std::max(right, x);
    low = std::min(low, y);
    high = std::max(high, y);
}

Row::Row(double dLeft, double dEm, int nCharacters)
    : m_dLeft(dLeft), m_dEm(dEm), m_characters(static_cast<size_t>(nCharacters))
{
}

void Row::Add(const Ink& outline)
{
    // With the row at 15 and an em of 15, an outline from 31 to 43 has its middle at 37 and falls
    // in cell 1. Rounding down, not toward zero, keeps outlines just left of the row out of cell
    // 0.
    const int cell = static_cast<int>(std::floor(((outline.left + outline.right) / 2 - m_dLeft) / m_dEm));
    if (cell < 0 || cell >= static_cast<int>(m_characters.size()))
        return;
    m_characters[static_cast<size_t>(cell)].Add(outline.left, outline.low);
    m_characters[static_cast<size_t>(cell)].Add(outline.right, outline.high);
}

void Row::Add(CRingArray& rings)
{
    CFigureArray figures;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(figures, r);
        // Each ring is measured in an array of its own, since the whole array's box would span
        // every character.
        CRingArray ring;
        ring.AddNewRing(figures);
        const CDRect box = ring.GetOutRect();
        Ink outline;
        outline.Add(box.left, box.top);
        outline.Add(box.right, box.bottom);
        Add(outline);
    }
}

} // namespace faceglyphs
