// The cut output dialog's job: its parameters from the controls, the material against the
// cutter, the rotation, the material one copy uses, the copies that fit, and the regions of a
// page between its split lines.
#include <panelkit/DlgCutOut.h>

#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <itempool/CutGraphSet.h>
#include <itempool/GraphSet.h>

#include <geomstore/RingArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace cutoutlayout {

// Lengths of the job and the material are compared within this.
const double LAYOUT_TOLERANCE = 0.00001;
// The text paths of a job go to the cutter character by character.
const int TEXT_GROUP_PER_CHARACTER = 2;

// A job extent in whole millimetres, any part of a millimetre counted.
int WholeMillimetresUp(double dExtent)
{
    // 10.2 gives 11.19999 and so 11, while 10.0 gives 10.99999 and stays 10. Taking the tolerance
    // off keeps rounding noise such as 10.000001 from costing a whole millimetre.
    return static_cast<int>(dExtent + 1 - LAYOUT_TOLERANCE);
}

// Divides rounding up: an extent of 1200 on material of 500 is (1200 + 499) / 500 = 3 pieces. A
// material size below 1 counts as one piece, which also keeps zero out of the divisor.
int PiecesAlong(int nExtent, int nMaterial)
{
    if (nMaterial < 1 || nExtent <= nMaterial)
        return 1;
    return (nExtent + nMaterial - 1) / nMaterial;
}

// How many pieces of size, each after the first one gap further on, fit into the length.
long long FitCount(double dLength, double dSize, double dGap)
{
    // Without a size or gap there is nothing to divide by, so one piece is assumed.
    if (dSize + dGap <= LAYOUT_TOLERANCE)
        return 1;
    // The last piece needs no gap after it, so one gap is added to the length. With length 1000,
    // size 300 and gap 10 this is 1010 / 310, rounded down to 3, which take 3 * 300 + 2 * 10 =
    // 920.
    const double dCount = std::floor((dLength + dGap + LAYOUT_TOLERANCE) / (dSize + dGap));
    // At least one piece is reported even when none fits. The cap of 1e9 lets a count go into an
    // int and lets GetCopyHorzVertNumber multiply two counts within a long long.
    return dCount < 1 ? 1 : static_cast<long long>(std::min(dCount, 1e9));
}

// Replaces the array's contents with the page's splits of one kind. The first call, with no
// buffer, gives the count that sizes the buffer for the second.
void ReadSplits(CGraphSet& graphs, int nPage, int nKind, CArray<double, double>& splits)
{
    const int nCount = graphs.GetSplitPos(nPage, nKind, nullptr);
    std::vector<double> positions(static_cast<size_t>(nCount > 0 ? nCount : 0));
    if (nCount > 0)
        graphs.GetSplitPos(nPage, nKind, positions.data());
    // BandEdges takes neighbouring entries as the two sides of a band, so the positions must be in
    // rising order.
    std::sort(positions.begin(), positions.end());
    splits.RemoveAll();
    for (double dPosition : positions)
        splits.Add(dPosition);
}

// The edges of one band between the splits: the page's edge outside the first and last split.
void BandEdges(const CArray<double, double>& splits, int nBand, double dSeam, double dLow, double dHigh,
               double& dFrom, double& dTo)
{
    // n splits make n + 1 bands, and nBand must lie in 0 to n. With splits 100 and 200, a seam of
    // 5 and a page from 0 to 300 the bands are 0-105, 95-205 and 195-300, so neighbours overlap by
    // twice the seam.
    const int nLast = static_cast<int>(splits.GetSize());
    dFrom = nBand == 0 ? dLow : splits[nBand - 1] - dSeam;
    dTo = nBand == nLast ? dHigh : splits[nBand] + dSeam;
}

} // namespace cutoutlayout

using namespace cutoutlayout;

void CDlgCutOut::SetCutOutPara(tagCUTOUTPARA& para)
{
    // The members have to take up what the controls show before they are copied. Without a window
    // they are used as they stand.
    if (m_hWnd)
        UpdateData(TRUE);
    std::memset(static_cast<void*>(&para), 0, sizeof para);
    // The dialog counts pages from 1, the parameters from 0.
    para.nPage = m_nPageNumber - 1;
    para.nMediaSize1 = m_nMaterialWidth;
    para.nMediaSize2 = m_nMaterialLength;
    para.rcRegion = m_RegionRect;
    para.nSortOutput = m_bSequential;
    para.nAddPageFrame = m_bPageFrame;
    para.nCharFrame = m_bLetterFrame;
    para.nBlockFrame = m_bBlockFrame;
    para.nMirror = m_bMirror;
    para.dScale = m_nRatio / 100.0;
    // m_nRotate is 0 when the job is turned by a quarter, so the swap flag is its opposite.
    para.nAxisSwap = m_nRotate == 0 ? 1 : 0;
    para.nColor = m_bAllColors ? -1 : m_nColorIndex;
    para.nOriginMode = m_nSavePaper;
    para.nTextGroup = TEXT_GROUP_PER_CHARACTER;
    para.dOriginOffsetX = m_dStartX;
    para.dOriginOffsetY = m_dStartY;
    para.nHatchFill = static_cast<short>(m_bFill ? 1 : 0);
    para.nCopyMode = static_cast<short>(static_cast<WORD>(std::min(std::max(m_nCopies, 0), CUTOUT_MAX_COPIES)));
    para.dCopyGapX = m_nHorzGap;
    para.dCopyGapY = m_nVertGap;
    // These are the counts held so far; PrepareCutData replaces them once the new cut set can be
    // measured.
    para.nCopiesX = m_nCopiesAcross;
    para.nCopiesY = m_nCopiesDown;
}

// Rebuilds the cut set from the current parameters and then counts the copies. The parameters come
// first because everything after them, the start offsets included, uses the values just read from
// the controls.
void CDlgCutOut::PrepareCutData()
{
    if (!m_pDoc)
        return;
    SetCutOutPara(m_CutOutPara);
    outputdialogs::WaitCursor(1);
    const double dScale = CutPreviewScale();
    // The preview shows the material lying on its side, so the start along its length (Y) becomes
    // the horizontal offset and the start across it (X) the vertical one.
    m_nOffsetAlong = LPtoDP(dScale * m_dStartY);
    m_nOffsetAcross = LPtoDP(dScale * m_dStartX);
    if (!m_pCutSet)
        m_pCutSet = new CCutGraphSet(&m_pDoc->m_ItemPool);
    else
        m_pCutSet->ClearMyself();
    if (m_bPageFrame) {
        CRingArray page;
        CDRect pageRect = m_PageRect;
        page.Add(pageRect, nullptr);
        CRingArray clipped;
        CDRect region = m_RegionRect;
        GetCutRing(clipped, region, page, 1);
        // The frame gets its own copy of the parameters, so that switching the hatch off here
        // leaves the job's fill setting alone.
        tagCUTOUTPARA frame = m_CutOutPara;
        frame.nHatchFill = 0;
        if (clipped.GetRingNumbers() > 0)
            m_pCutSet->AddRingArray(nullptr, 0, clipped, frame, 1);
    }
    m_pCutSet->m_nRegionFlag = m_nSavePaper;
    m_pCutSet->m_CutRect = m_RegionRect;
    m_pCutSet->PrepareCutData(nullptr, m_CutOutPara);
    // Must follow the preparation, since the copies are counted from the extent of the finished
    // cut set.
    GetCopyHorzVertNumber(m_CutOutPara.nCopiesX, m_CutOutPara.nCopiesY);
    m_nCopiesAcross = m_CutOutPara.nCopiesX;
    m_nCopiesDown = m_CutOutPara.nCopiesY;
    outputdialogs::WaitCursor(-1);
}

// A cutter that does not tell its size sets no limit.
int CDlgCutOut::CheckPaperSize()
{
    int bFits = 1;
    if (m_CutterPara.nMaxWidth > 0 && m_nMaterialWidth > m_CutterPara.nMaxWidth) {
        m_nMaterialWidth = m_CutterPara.nMaxWidth;
        bFits = 0;
    }
    if (m_CutterPara.nMaxLength > 0 && m_nMaterialLength > m_CutterPara.nMaxLength) {
        m_nMaterialLength = m_CutterPara.nMaxLength;
        bFits = 0;
    }
    return bFits;
}

// Picks the rotation from the job's extent. On material 600 wide and 1000 long, a job of 500 by
// 800 stays upright (m_nRotate 1) and one of 800 by 500 is turned (m_nRotate 0). A job whose
// longer side fits the shorter material side fits either way, so the user's choice stays.
int CDlgCutOut::CanbeRotate()
{
    // The size was cut down to the cutter's limits, so the controls have to show the new values.
    if (!CheckPaperSize() && m_hWnd)
        UpdateData(FALSE);
    if (!m_pCutSet)
        return 1;
    CDRect job = m_pCutSet->GetAllEleRect(0);
    job.NormalizeRect();
    const double w = job.Width();
    const double h = job.Height();
    const double dLonger = std::max(w, h);
    const double dShorter = std::min(m_nMaterialWidth, m_nMaterialLength);
    if (dLonger <= dShorter + LAYOUT_TOLERANCE)
        return 1;
    if (w <= m_nMaterialWidth + LAYOUT_TOLERANCE && h <= m_nMaterialLength + LAYOUT_TOLERANCE) {
        m_nRotate = 1;
        return 0;
    }
    if (w >= m_nMaterialLength - LAYOUT_TOLERANCE)
        return 1;
    if (h <= m_nMaterialWidth + LAYOUT_TOLERANCE)
        m_nRotate = 0;
    return 1;
}

// Gives the material one copy takes up, across and along. A job wider than the material is cut in
// strips laid one after another: 1200 by 800 on material 500 wide and 1000 long needs 3 strips, so
// 500 by 2400. If the strips are themselves longer than the material, each counts in whole
// material lengths.
CDRect CDlgCutOut::GetRealOutPageSize()
{
    CDRect job;
    if (m_pCutSet)
        job = m_pCutSet->GetAllEleRect(0);
    job.NormalizeRect();
    const BOOL bRotated = m_nRotate == 0;
    const int a = WholeMillimetresUp(bRotated ? job.Height() : job.Width());
    const int c = WholeMillimetresUp(bRotated ? job.Width() : job.Height());
    const int d = PiecesAlong(a, m_nMaterialWidth);
    const int f = PiecesAlong(c, m_nMaterialLength);
    const double dWidth = d == 1 ? a : m_nMaterialWidth;
    double dLength = static_cast<double>(c);
    if (d != 1)
        dLength = f == 1 ? static_cast<double>(c) * d : static_cast<double>(f) * m_nMaterialLength * d;
    return CDRect(0.0, 0.0, dWidth, dLength);
}

void CDlgCutOut::GetCopyHorzVertNumber(int& nAcross, int& nDown)
{
    const CDRect size = GetRealOutPageSize();
    if (size.Width() < LAYOUT_TOLERANCE || size.Height() < LAYOUT_TOLERANCE) {
        nAcross = nDown = 1;
        return;
    }
    const long long nFitAcross = FitCount(m_nMaterialWidth - m_dStartX, size.Width(), m_nHorzGap);
    const long long nFitDown = FitCount(m_nMaterialLength - m_dStartY, size.Height(), m_nVertGap);
    nAcross = static_cast<int>(nFitAcross);
    nDown = static_cast<int>(nFitDown);
    // More copies than fit are cut back to what fits, and the copies box is corrected on its own,
    // without writing the other controls.
    if (nFitAcross * nFitDown < m_nCopies) {
        m_nCopies = static_cast<int>(nFitAcross * nFitDown);
        if (m_hWnd)
            ::SetDlgItemInt(m_hWnd, IDC_CUTOUT_COPIES, static_cast<UINT>(m_nCopies), FALSE);
    }
}

void CDlgCutOut::ResetPageInfo(int nPage)
{
    if (!m_pDoc)
        return;
    m_pDoc->GetPageRect(&m_PageRect);
    CGraphSet& graphs = *m_pDoc->m_ItemPool.GetGraphSet();
    ReadSplits(graphs, nPage, 1, m_SplitY);
    ReadSplits(graphs, nPage, 0, m_SplitX);
    const INT_PTR nRegions = (m_SplitX.GetSize() + 1) * (m_SplitY.GetSize() + 1);
    SendDlgItemMessage(IDC_CUTOUT_REGION, CB_RESETCONTENT);
    // The list shows regions from 1, while its selection index and m_nRegion start at 0.
    for (INT_PTR i = 1; i <= nRegions; ++i) {
        CString number;
        number.Format("%d", static_cast<int>(i));
        SendDlgItemMessage(IDC_CUTOUT_REGION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(number)));
    }
    SendDlgItemMessage(IDC_CUTOUT_REGION, CB_SETCURSEL, 0);
    m_nRegion = 0;
    ResetRegionInfo();
}

// Regions are numbered row by row. With two X splits there are 3 columns, so region 4 is column 4
// % 3 = 1 in row 4 / 3 = 1. A number out of range falls back to region 0.
CDRect CDlgCutOut::GetRegionInfo(int nRegion)
{
    const int nColumns = static_cast<int>(m_SplitX.GetSize()) + 1;
    const int nRows = static_cast<int>(m_SplitY.GetSize()) + 1;
    if (nRegion < 0 || nRegion >= nColumns * nRows)
        nRegion = 0;
    CDRect page = m_PageRect;
    page.NormalizeRect();
    CDRect region;
    BandEdges(m_SplitX, nRegion % nColumns, m_nSeam, page.left, page.right, region.left, region.right);
    BandEdges(m_SplitY, nRegion / nColumns, m_nSeam, page.top, page.bottom, region.top, region.bottom);
    return region;
}

void CDlgCutOut::ResetRegionInfo()
{
    m_RegionRect = GetRegionInfo(m_nRegion);
    // Adding a half rounds to the nearest whole: a width of 101 at 50 percent is 50.5 and shows as
    // 51.
    m_nShowWidth = static_cast<int>(m_RegionRect.Width() * m_nRatio / 100 + 0.5);
    m_nShowHeight = static_cast<int>(m_RegionRect.Height() * m_nRatio / 100 + 0.5);
    if (!m_hWnd)
        return;
    ::SetDlgItemInt(m_hWnd, IDC_CUTOUT_REALWIDTH, static_cast<UINT>(m_nShowWidth), TRUE);
    ::SetDlgItemInt(m_hWnd, IDC_CUTOUT_REALHEIGHT, static_cast<UINT>(m_nShowHeight), TRUE);
    GetDlgItem(IDC_CUTOUT_PAGEPREVIEW)->Invalidate();
}

// The rotation the job needs goes into its parameters before the preview shows them.
void CDlgCutOut::PrepareAgain()
{
    // The order matters: CanbeRotate measures the cut set built here, and SetInitOutBmp draws with
    // the swap flag that follows from its choice.
    PrepareCutData();
    CanbeRotate();
    m_CutOutPara.nAxisSwap = m_nRotate == 0 ? 1 : 0;
    SetInitOutBmp();
    if (m_hWnd) {
        ShowMaterialPreset();
        GetDlgItem(IDC_CUTOUT_CUTPREVIEW)->Invalidate();
        GetDlgItem(IDC_CUTOUT_ROTATE)->Invalidate();
    }
}
