// Picture engraving: a black-and-white picture kept for line-by-line
// engraving, and the grey levels of a picture cut as a relief of smooth scan
// lines, with an optional frame around it.
#include <itempool/GraveKnifeWidth.h>
#include <itempool/GraveManager.h>
#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>

#include "GravePathAppend.h"

#include <geomstore/GraveRingArray.h>
#include <geomstore/LinePointArray.h>
#include <geomstore/PolylineSmooth.h>
#include <geomstore/RingNesting.h>

#include <classlib/Wnd.h>
#include <rastview/DibColor.h>

#include <vector>

namespace gravepicture {

const int RELIEF_MODE = 0;
const int FRAME_MODE = 8;
const double RELIEF_TOLERANCE = 0.01;
const int RELIEF_GROWTH_SHARE = 30;
const int GREY_LEVELS = 256;

// The settings of a relief: a relief style keeps them in fields named for
// outline engraving.
struct CReliefStyle {
    int bColumns;       // lines along columns, else along rows
    double dSpacing;
    double dLight;      // depth of the lightest grey
    double dDark;       // depth of the darkest grey
    int bFrame;
    double dFrameDepth;
    double dFramePass;  // depth per pass of the frame
    int bFrameLayered;
};

CReliefStyle ReadReliefStyle(const tagGRAVEKNIFESTYLE& style)
{
    CReliefStyle relief;
    relief.bColumns = style.thirdMode != 0;
    relief.dSpacing = style.secondStep;
    relief.dLight = style.mainStep;
    relief.dDark = style.thirdStep;
    relief.bFrame = style.inlay != 0;
    relief.dFrameDepth = style.extraValue;
    relief.dFramePass = style.cornerDistance;
    relief.bFrameLayered = style.extraOption;
    return relief;
}

// The number of spacings that fit the length, at least one; 0 when the
// spacing is refused or the length would take too many.
int ReliefSteps(double dLength, double dSpacing)
{
    if (!IsGraveStepValid(dSpacing) || dLength / dSpacing > GRAVE_MAX_SCAN_LINES)
        return 0;
    const int n = static_cast<int>(dLength / dSpacing);
    return n > 0 ? n : 1;
}

// The darkest level gets the dark depth and the brightest the light one. A
// picture of a single level has no range of its own and is read on the whole
// scale, so that black is cut dark and white light.
double GreyToDepth(int nBright, int nDark, double dLight, double dDark, int g)
{
    if (nBright <= nDark) {
        nBright = GREY_LEVELS - 1;
        nDark = 0;
    }
    return dDark + (dLight - dDark) * (g - nDark) / (nBright - nDark);
}

// The bilinear mix of the four pixels around the position in a bottom-up
// 8-bit picture. The last column mixes only rows and the last row only
// columns; a position on the picture's far edge reads the last column or row
// rather than the pixels beyond it.
int SampleGreyImage(const BYTE* pBits, double x, double y, int nWidth, int nHeight)
{
    const int nRowBytes = (nWidth + 3) & ~3;
    int x0 = static_cast<int>(x);
    int y0 = static_cast<int>(y);
    x0 = x0 < 0 ? 0 : (x0 > nWidth - 1 ? nWidth - 1 : x0);
    y0 = y0 < 0 ? 0 : (y0 > nHeight - 1 ? nHeight - 1 : y0);
    const double fx = x0 < nWidth - 1 && x > x0 ? x - x0 : 0.0;
    const double fy = y0 < nHeight - 1 && y > y0 ? y - y0 : 0.0;
    const int x1 = x0 < nWidth - 1 ? x0 + 1 : x0;
    const BYTE* pRow0 = pBits + static_cast<size_t>(y0) * nRowBytes;
    const BYTE* pRow1 = y0 < nHeight - 1 ? pRow0 + nRowBytes : pRow0;
    const double dLow = (1.0 - fx) * pRow0[x0] + fx * pRow0[x1];
    const double dHigh = (1.0 - fx) * pRow1[x0] + fx * pRow1[x1];
    return static_cast<int>((1.0 - fy) * dLow + fy * dHigh + 0.5);
}

// An 8-bit grey copy of the picture, bottom-up; null when it cannot be read.
HDIB MakeGreyCopy(HDIB hSource)
{
    if (hSource == nullptr)
        return nullptr;
    LPSTR lpbi = static_cast<LPSTR>(GlobalLock(hSource));
    const int bTable = DIBNumColors(lpbi) != 0;
    const int nWidth = DIBWidth(lpbi);
    GlobalUnlock(hSource);
    HDIB hGrey = bTable ? ChangeColrIndextoGray(0, hSource) : ChangeRGBto256(0, hSource, nWidth, 0);
    if (hGrey != nullptr && !DIBIsWhole(hGrey, 8)) {
        GlobalFree(hGrey);
        return nullptr;
    }
    return hGrey;
}

// How the scan lines cross the placement: n + 1 lines `across` apart, each of
// m + 1 samples `along` apart.
struct CReliefGrid {
    int bColumns;
    int n;
    int m;
    double across;
    double along;
};

int MakeReliefGrid(CReliefGrid& grid, const CDRect& rect, const CReliefStyle& relief)
{
    grid.bColumns = relief.bColumns;
    const double dAcross = grid.bColumns ? rect.Width() : rect.Height();
    const double dAlong = grid.bColumns ? rect.Height() : rect.Width();
    grid.n = ReliefSteps(dAcross, relief.dSpacing);
    grid.m = ReliefSteps(dAlong, relief.dSpacing);
    if (grid.n == 0 || grid.m == 0 || dAcross <= 0.0 || dAlong <= 0.0)
        return 0;
    grid.across = dAcross / grid.n;
    grid.along = dAlong / grid.m;
    return 1;
}

// Everything one relief needs from the picture and the style.
struct CReliefSource {
    const BYTE* pBits;
    int nWidth;
    int nHeight;
    int nBright;
    int nDark;
    double dLight;
    double dDark;
};

// The grey profile of line i: (position along the line, depth) per sample,
// joined by straight figures.
void MakeReliefProfile(CFigureArray& profile, const CReliefSource& src, const CReliefGrid& grid, const CDRect& rect,
                       int i)
{
    const double W = rect.Width();
    const double H = rect.Height();
    CDPoint previous;
    for (int j = 0; j <= grid.m; ++j) {
        const double u = j * grid.along;
        const double x = grid.bColumns ? i * grid.across : u;
        const double y = grid.bColumns ? u : i * grid.across;
        const int g = SampleGreyImage(src.pBits, x * src.nWidth / W, y * src.nHeight / H, src.nWidth, src.nHeight);
        const CDPoint point(u, GreyToDepth(src.nBright, src.nDark, src.dLight, src.dDark, g));
        if (j > 0)
            profile.Add(MakeLineFigure(previous, point));
        previous = point;
    }
}

// The relief's 3D paths, one per scan line from the placement's bottom (rows)
// or left edge (columns), every second one run backwards.
void MakeImageRelief(CWnd* pWnd, const CReliefSource& src, tagGRAVEDATA* pData, const CDRect& rect,
                     const CReliefGrid& grid)
{
    pData->PathPoints.RemoveAll();
    pData->PathCounts.RemoveAll();
    pData->RegionNumbers.RemoveAll();
    const INT_PTR nGrowth = static_cast<INT_PTR>(grid.n + 1) * (grid.m + 1) / RELIEF_GROWTH_SHARE;
    pData->PathPoints.SetSize(0, nGrowth > 0 ? nGrowth : 1);
    CFigureArray profile;
    CFigureArray smooth;
    CArray<CDPoint, CDPoint> flat;
    flat.SetSize(0, grid.m + 2);
    int bForward = 1;
    for (int i = 0; i <= grid.n; ++i) {
        profile.RemoveAll();
        smooth.RemoveAll();
        flat.RemoveAll();
        MakeReliefProfile(profile, src, grid, rect, i);
        Get3DCurveFromLine(pWnd, smooth, profile, 0, RELIEF_TOLERANCE);
        GetLinePointArray(flat, smooth, RELIEF_TOLERANCE, 1);
        const INT_PTR nStart = pData->PathPoints.GetSize();
        const INT_PTR nFlat = flat.GetSize();
        for (INT_PTR k = 0; k < nFlat; ++k) {
            const CDPoint& p = flat[bForward ? k : nFlat - 1 - k];
            if (grid.bColumns)
                pData->PathPoints.Add(C3DDPoint(rect.left + i * grid.across, rect.top + rect.Height() - p.x, p.y));
            else
                pData->PathPoints.Add(C3DDPoint(rect.left + p.x, rect.top + (grid.n - i) * grid.across, p.y));
        }
        const INT_PTR nPaths = pData->PathCounts.GetSize();
        EndGravePath(pData->PathPoints, pData->PathCounts, nStart);
        AppendGraveRegion(pData->RegionNumbers, pData->PathCounts.GetSize() - nPaths, 1);
        bForward = !bForward;
        if (pWnd != nullptr)
            pWnd->SendMessage(WM_DIBPROGRESS, 0, 100 * i / grid.n);
    }
}

// The placement grown by the style's margins and by half the cut the frame
// tool makes at the frame depth, as the record's one ring.
void SetImageFrameRing(tagGRAVEDATA* pData, const CDRect& rect, const CDRect& margins, tagGRAVEKNIFEPARA& knife,
                       double dDepth)
{
    const double b = GetTopWidthByHeight(knife, dDepth);
    CDRect frame(rect.left - margins.left - b, rect.top - margins.top - b, rect.right + margins.right + b,
                 rect.bottom + margins.bottom + b);
    CRingArray rings;
    rings.Add(frame, nullptr);
    const int n = rings.GetRingNumbers();
    std::vector<int> parents(static_cast<size_t>(n), -1);
    CWordArray depths;
    GetPropInOut(rings, depths, parents.data());
    CWordArray marks;
    SortRingIntoOut(pData->Rings, rings, marks, 0, depths, parents.data());
    AppendGraveRegion(pData->RegionNumbers, pData->Rings.GetRingNumbers(), 1);
    pData->RingDepths.Append(depths);
}

} // namespace gravepicture

void CGraveManager::PrepareImageGraveData(CWnd*, HDIB hDIB, int nEleID, tagGRAVEKNIFESTYLE& style,
                                          tagGRAVEKNIFEPARA& knife)
{
    HDIB hCopy = CopyHandle(hDIB);
    if (hCopy == nullptr)
        return;
    RemoveGraveData(nEleID);
    tagGRAVEDATA* pData = NewPreparedRecord(style, style.mainMode, knife, 0.0);
    pData->hPicture = hCopy;
    if (m_pItemPool != nullptr)
        pData->rcPicture = m_pItemPool->GetEleRectOut(nEleID);
    pData->RegionNumbers.Add(1);
    AddAnGraveData(nEleID, pData);
}

void CGraveManager::PrepareImageMachineData(CWnd* pWnd, int nEleID, tagGRAVEKNIFESTYLE& style,
                                            tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife)
{
    using namespace gravepicture;
    CImageSet* pImages = m_pItemPool != nullptr ? m_pItemPool->GetRelImageSet(nEleID) : nullptr;
    if (pImages == nullptr)
        return;
    const CDRect rect = m_pItemPool->GetEleRectOut(nEleID);
    const CReliefStyle relief = ReadReliefStyle(style);
    CReliefGrid grid;
    if (!MakeReliefGrid(grid, rect, relief))
        return;
    // The picture as added: a screen made for laser lines would leave only two levels.
    HDIB hGrey = MakeGreyCopy(pImages->GetSourceHDIB(m_pItemPool->GetEleTypeID(nEleID)));
    if (hGrey == nullptr)
        return;
    RemoveGraveData(nEleID);
    tagGRAVEDATA* pData = NewPreparedRecord(style, RELIEF_MODE, firstKnife, 0.0);
    LPSTR lpbi = static_cast<LPSTR>(GlobalLock(hGrey));
    CReliefSource src = {reinterpret_cast<const BYTE*>(FindDIBBits(lpbi)),
                         DIBWidth(lpbi),
                         DIBHeight(lpbi),
                         GREY_LEVELS - 1,
                         0,
                         relief.dLight,
                         relief.dDark};
    DIBBrightDim(lpbi, &src.nBright, &src.nDark);
    MakeImageRelief(pWnd, src, pData, rect, grid);
    GlobalUnlock(hGrey);
    GlobalFree(hGrey);
    AddAnGraveData(nEleID, pData);
    if (!relief.bFrame)
        return;
    tagGRAVEDATA* pFrame = NewPreparedRecord(style, FRAME_MODE, secondKnife, 0.0);
    pFrame->dTotalDepth = relief.dFrameDepth;
    pFrame->bLayered = relief.bFrameLayered;
    pFrame->dPassDepth = relief.dFramePass;
    SetImageFrameRing(pFrame, rect, style.borderMargins, secondKnife, relief.dFrameDepth);
    AddAnGraveData(nEleID, pFrame);
}
