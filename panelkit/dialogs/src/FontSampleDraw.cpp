#include "FontSampleDraw.h"

#include "BarControls.h"
#include "FontGroups.h"
#include "TextGraphRes.h"

#include <panelkit/BarMessages.h>

#include <geomstore/GlyphDesign.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/RingArray.h>
#include <itempool/FaceNames.h>
#include <itempool/FontMetricCollect.h>
#include <itempool/OwnFont.h>

#include <algorithm>
#include <cstring>

namespace fontsample {

namespace {

const COLORREF SAMPLE_BACK = RGB(255, 255, 0);
const COLORREF SAMPLE_INK = RGB(255, 0, 0);
const COLORREF SAMPLE_FILL = RGB(192, 192, 192);
// Own fonts of attribute 2 hold single-byte characters; attribute 3 fonts are of the own glyph
// format and read with their own reader.
const int ATTRIBUTE_LATIN = 2;
const int ATTRIBUTE_GLYPHFORMAT = 3;

bool FileExists(const CString& path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The characters of a GBK text: a byte of 0x80 or more leads a double-byte code.
template <class Visit>
void ForEachCode(const CString& text, Visit visit)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto lead = static_cast<BYTE>(text[i]);
        if (lead >= 0x80 && i + 1 < text.GetLength())
            visit(static_cast<unsigned short>(lead * 256 + static_cast<BYTE>(text[++i])));
        else
            visit(static_cast<unsigned short>(lead));
    }
}

// Glyphs of an own font file laid side by side; characters without a glyph add nothing.
void BuildOwnSample(const CString& path, int nAttribute, const CString& text, CRingArray& sample)
{
    CString file = path;
    TEXTMETRICA head = {};
    if (nAttribute == ATTRIBUTE_GLYPHFORMAT)
        ReadFontHead(file, head);
    const bool bLatinText = !text.IsEmpty() && static_cast<BYTE>(text[0]) < 0x80;
    int nAdvanceSum = 0;
    CRingArray glyph;
    ForEachCode(text, [&](unsigned short code) {
        glyph.RemoveAll();
        unsigned short nWidth = 0;
        unsigned short nHeight = 0;
        int nAdvance = 0;
        bool bRead;
        if (nAttribute == ATTRIBUTE_GLYPHFORMAT) {
            bRead = ReadPS6Word(glyph, file, code) > 0;
            nAdvance = head.tmHeight;
        } else {
            bRead = GetQZPSWord(glyph, file, code, nWidth, nHeight) > 0;
            nAdvance = nWidth;
        }
        glyph.MoveGraph(nAdvanceSum, 0, 0);
        if (!bRead)
            return;
        if (nAttribute == ATTRIBUTE_GLYPHFORMAT) {
            if (bLatinText)
                nAdvance = static_cast<int>(glyph.GetOutRect().Width());
        } else {
            // These files hold their glyphs upside down.
            glyph.Stretch(CDPoint(0, 0), 1, -1);
            glyph.MoveGraph(0, nHeight, 0);
        }
        sample.Add(glyph);
        nAdvanceSum += nAdvance & 0xFFFF;
    });
}

void BuildTrueTypeSample(CDC* pDC, const CString& face, const CString& text, CRingArray& sample)
{
    // A name the lists show cut short is drawn in the face it was cut from, as lettering draws it.
    const tagFACEFIT fit = FitFaceName(face);
    LOGFONTW logFont = {};
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_TT_PRECIS;
    logFont.lfClipPrecision = CLIP_TT_ALWAYS;
    logFont.lfQuality = PROOF_QUALITY;
    std::memcpy(logFont.lfFaceName, fit.szEngineName, sizeof(logFont.lfFaceName));
    CFont font;
    font.Attach(CreateFontIndirectW(&logFont));
    HFONT hOld = pDC->SelectObject(&font);
    // The face's own outlines where its file holds them, as lettering takes them.
    if (!GetDesignStringBorder(sample, pDC, text)) {
        const POINT origin = {0, 0};
        GetTTFTextBorder(sample, pDC, origin, reinterpret_cast<const unsigned char*>(LPCSTR(text)), text.GetLength());
    }
    pDC->SelectObject(hOld);
}

void DrawFitted(CDC* pDC, const CRect& rect, const CRingArray& sample, const SampleLook& look)
{
    CPen ink;
    ink.CreatePen(PS_SOLID, 0, SAMPLE_INK);
    CBrush back(SAMPLE_BACK);
    CBrush fill(SAMPLE_FILL);
    HPEN hOldPen = nullptr;
    HBRUSH hOldBrush = pDC->SelectObject(look.bWindowLook ? &back : &fill);
    if (look.bWindowLook) {
        pDC->Rectangle(rect);
        pDC->SelectStockObject(NULL_BRUSH);
        hOldPen = pDC->SelectObject(&ink);
    }
    const CDRect extent = sample.GetOutRect();
    // A sample without extent (no glyph could be read) has nothing to scale.
    if (extent.Width() > 0 && extent.Height() > 0) {
        const double dScale = std::min(rect.Width() / extent.Width(), rect.Height() / extent.Height());
        const CPoint offset(rect.left + static_cast<int>((rect.Width() - extent.Width() * dScale) / 2),
                            rect.top + static_cast<int>((rect.Height() - extent.Height() * dScale) / 2));
        sample.Draw(pDC, offset, CDPoint(extent.left, extent.top), dScale, dScale);
    }
    if (hOldPen)
        pDC->SelectObject(hOldPen);
    pDC->SelectObject(hOldBrush);
}

} // namespace

void DrawSample(CDC* pDC, const CRect& rect, const CString& face, int nGroupKind, int nGroupIndex,
                const SampleLook& look)
{
    CString text = AfxLoadString(nGroupKind == 1 ? IDS_SAMPLE_LATIN : IDS_SAMPLE_CHINESE);
    CRingArray sample;
    if (nGroupIndex >= 2) {
        const CString path = fontgroups::OwnFontPath(face, nGroupIndex - 1);
        if (look.bTellMainWnd)
            barcontrols::SendToMainWnd(MM_CLOSEFONTFILE, 0, 0);
        if (!FileExists(path)) {
            pDC->TextOut(10, 10, AfxLoadString(IDS_FONTFILE_MISSING));
            return;
        }
        CString name = face;
        const int nAttribute = GetFontAttribute(name, nGroupIndex - 1);
        if (nAttribute == ATTRIBUTE_LATIN)
            text = AfxLoadString(IDS_SAMPLE_LATIN);
        BuildOwnSample(path, nAttribute, text, sample);
    } else {
        BuildTrueTypeSample(pDC, face, text, sample);
    }
    DrawFitted(pDC, rect, sample, look);
}

} // namespace fontsample
