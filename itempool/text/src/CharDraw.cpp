/*
 * Turns one character into outline rings in page coordinates and hands them to an output, either
 * as the shape itself or as its knots. The entry points differ only in the character family they
 * pass on; that family decides how OutlineCharacter picks the font, reads the glyph and measures
 * its cell. Shapes go through one ring set kept in the table, so each call overwrites the outline
 * of the one before.
 */
#include <itempool/FontMetricCollect.h>

#include "CharFamily.h"

#include <geomstore/DrawOutput.h>

// The outline in the table's scratch rings, then written to the export file
// or drawn: unclipped when it lies wholly inside the clip rectangle. A cut
// job of one colour leaves out characters of the others.
int CFontMetricCollect::DrawRings(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned int code,
                                  int nFamily, CDPoint& base, int horizontal, CMatric* pMatrix)
{
    const int mode = pOutput->GetDrawStatus();
    if (mode == DRAW_CUTTER) {
        tagCUTOUTPARA para;
        pOutput->GetCutOutPara(&para);
        // A negative para.nColor lets every colour through. With para.nColor 3, a character of
        // colour 5 returns 0 here, before any outline is made.
        if (para.nColor >= 0 && para.nColor != pInfo->nColorIndex)
            return 0;
    }
    // OutlineCharacter appends to the set it is given, so rings left from the previous character
    // would be output again with this one.
    m_ScratchRings.RemoveAll();
    const CDRect box = OutlineCharacter(pDC, m_ScratchRings, pInfo, code, nFamily, base, horizontal, pMatrix);
    // Both export branches ignore the clip rectangle and the ring count; only drawing tests them.
    if (mode == DRAW_EPS)
        m_ScratchRings.WriteEps(pOutput->GetOutFile());
    else if (mode == DRAW_HPGL)
        m_ScratchRings.WritePlt(pOutput->GetOutFile());
    else if (m_ScratchRings.GetRingNumbers() > 0 && box.IsInside(&clip))
        pOutput->DrawQuickRing(pDC, m_ScratchRings);
    else if (m_ScratchRings.GetRingNumbers() > 0 && box.IsIntersect(clip))
        pOutput->DrawRing(pDC, clip, m_ScratchRings);
    // 1 means the character was not left out by colour, even if it had no outline or lay outside
    // the clip rectangle.
    return 1;
}

int CFontMetricCollect::DrawKnots(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned int code,
                                  int nFamily, CDPoint& base, int horizontal, CMatric* pMatrix)
{
    // A local set starts empty and leaves the scratch rings untouched.
    CRingArray rings;
    OutlineCharacter(pDC, rings, pInfo, code, nFamily, base, horizontal, pMatrix);
    rings.DrawKnotRing(pDC, pOutput, clip);
    return 1;
}

int CFontMetricCollect::DrawChinese(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned int code,
                                    CDPoint& base, int horizontal, CMatric* pMatrix)
{
    // The code goes in as the text stores it; OutlineCharacter converts it with GetWordGbkCode.
    return DrawRings(pDC, pOutput, clip, pInfo, code, charfamily::FAMILY_CHINESE, base, horizontal, pMatrix);
}

int CFontMetricCollect::DrawEnglish(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned char c,
                                    CDPoint& base, int horizontal, CMatric* pMatrix)
{
    return DrawRings(pDC, pOutput, clip, pInfo, c, charfamily::FAMILY_ENGLISH, base, horizontal, pMatrix);
}

int CFontMetricCollect::DrawArab(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo, unsigned int glyph,
                                 CDPoint& base, int horizontal, CMatric* pMatrix)
{
    // The value is a glyph index, cached from 0x10000 up: glyph 65 has key 65601, apart from byte
    // 65.
    return DrawRings(pDC, pOutput, clip, pInfo, glyph, charfamily::FAMILY_ARAB, base, horizontal, pMatrix);
}

int CFontMetricCollect::DrawKnotChinese(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo,
                                        unsigned int code, CDPoint& base, int horizontal, CMatric* pMatrix)
{
    return DrawKnots(pDC, pOutput, clip, pInfo, code, charfamily::FAMILY_CHINESE, base, horizontal, pMatrix);
}

int CFontMetricCollect::DrawKnotEnglish(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo,
                                        unsigned char c, CDPoint& base, int horizontal, CMatric* pMatrix)
{
    // Codes 1 to 31 are outlined as a space, and 0 gives no rings.
    return DrawKnots(pDC, pOutput, clip, pInfo, c, charfamily::FAMILY_ENGLISH, base, horizontal, pMatrix);
}

int CFontMetricCollect::DrawKnotArab(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInfo,
                                     unsigned int glyph, CDPoint& base, int horizontal, CMatric* pMatrix)
{
    return DrawKnots(pDC, pOutput, clip, pInfo, glyph, charfamily::FAMILY_ARAB, base, horizontal, pMatrix);
}
