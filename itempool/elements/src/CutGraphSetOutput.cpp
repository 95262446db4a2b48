// Writing a cut job: its extent tiled into panels of the cutter's media, one
// job file per panel (port record, device record, cut parameters, then the
// panel's polylines and start-point table), and the preview of that tiling.
#include <itempool/CutGraphSet.h>

#include "ItemPoolRes.h"

#include <itempool/SortRegion.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/JobHandOver.h>
#include <geomstore/JobSpool.h>

#include <classlib/Gdi.h>
#include <classlib/MessageBox.h>
#include <classlib/Wnd.h>

#include <algorithm>
#include <vector>

namespace cutgraphsetoutput {

// Panels are widened by this on every side so that an outline lying on a
// panel edge is kept whole in the panel it belongs to.
const double JOB_PANEL_MARGIN = 0.0005;
// The preview's own margin: DrawCut widens each panel by it, so an outline on a panel edge falls
// inside the clipping rectangle.
const double PREVIEW_PANEL_MARGIN = 0.0002;
const COLORREF PREVIEW_FRAME_COLOR = RGB(255, 0, 0);

// A null sender is allowed and simply gets no progress. SendMessage returns only after the window
// has handled the message, so a slow handler holds up the job.
void TellSender(CWnd* pSender, UINT message, int nValue)
{
    if (pSender)
        pSender->SendMessage(message, static_cast<WPARAM>(nValue), 0);
}

// Whole millimetres of an extent: the job rounds to the nearest, the
// preview up.
int WholeMillimetres(double dExtent, BOOL bPreview)
{
    // An extent of 100.4 gives 100 for the job and 101 for the preview. The 0.00001 keeps an exact
    // 100 at 100 in the preview: 100.99999 is cut down to 100.
    return static_cast<int>(bPreview ? dExtent + 1 - 0.00001 : dExtent + 0.5);
}

// At least 1, even for an empty extent. A length of 250 on a size of 100 gives 2 full panels and 1
// for the remainder. The size must be above 0, which both callers of TilePanels check first.
int PanelCount(double dExtent, int nSize, BOOL bPreview)
{
    const int nLength = WholeMillimetres(dExtent, bPreview);
    if (nSize >= nLength)
        return 1;
    return nLength / nSize + (nLength % nSize != 0 ? 1 : 0);
}

// The point turned by a quarter within the panel whose corner is (left, top)
// and whose side along y before turning is dSide.
CDPoint TurnInPanel(const CDPoint& pt, const CDRect& panel, double dSide)
{
    // With the corner at (0, 0) and a side of 50, the point (10, 20) goes to (30, 10), and the
    // corner itself to (50, 0).
    return CDPoint(panel.left + dSide - (pt.y - panel.top), panel.top + (pt.x - panel.left));
}

void TurnRings(CRingArray& rings, const CDRect& panel, double dSide)
{
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            tagFIGURE fig = rings.GetFigure(r, f);
            fig.p0 = TurnInPanel(fig.p0, panel, dSide);
            fig.p3 = TurnInPanel(fig.p3, panel, dSide);
            // A line uses its two end points alone; other figures also have p1 and p2, which must
            // turn with them to keep the shape.
            if (fig.nType != FIGURE_LINE) {
                fig.p1 = TurnInPanel(fig.p1, panel, dSide);
                fig.p2 = TurnInPanel(fig.p2, panel, dSide);
            }
            rings.SetFigure(r, f, fig);
        }
    }
}

CDRect TurnRect(const CDRect& rect, const CDRect& panel, double dSide)
{
    CDRect turned(TurnInPanel(CDPoint(rect.left, rect.top), panel, dSide),
                  TurnInPanel(CDPoint(rect.right, rect.bottom), panel, dSide));
    // The turn makes the top-left corner the top-right one, so left and right come out exchanged:
    // (10, 20)-(30, 40) with a side of 50 gives x from 30 to 10 until normalized.
    turned.NormalizeRect();
    return turned;
}

// Entries before nFirst belong to earlier work of the caller and stay, both on disk and in the
// list.
void DeleteJobFiles(CStringArray& files, INT_PTR nFirst)
{
    for (INT_PTR i = nFirst; i < files.GetSize(); ++i)
        ::DeleteFileA(files[i]);
    files.SetSize(nFirst);
}

// The records are written as raw memory, so a change to one of these structs changes the job
// file's format. The first failing write stops the rest.
BOOL WriteJobHead(CFile& file, const tagCOMMPARA& port, const tagCUTTERPARA& cutter, const tagCUTOUTPARA& para)
{
    return file.Write(&port, sizeof port) && file.Write(&cutter, sizeof cutter) && file.Write(&para, sizeof para);
}

} // namespace cutgraphsetoutput

// The first size runs along x, or along y when the axes are swapped. Panels are stored row after
// row, panel (i, j) at i * nColumns + j; DrawCut relies on this to get i and j back.
void CCutGraphSet::TilePanels(int nFirstSize, int nSecondSize, int bAxisSwap, BOOL bPreview,
                              CArray<CDRect, CDRect>& panels, int& nColumns)
{
    using namespace cutgraphsetoutput;
    CDRect extent = GetAllEleRect(0);
    extent.NormalizeRect();
    const double dFirstExtent = bAxisSwap ? extent.Height() : extent.Width();
    const double dSecondExtent = bAxisSwap ? extent.Width() : extent.Height();
    const int nRows = PanelCount(dFirstExtent, nFirstSize, bPreview);
    nColumns = PanelCount(dSecondExtent, nSecondSize, bPreview);
    const double dFirstNear = bAxisSwap ? extent.top : extent.left;
    const double dFirstFar = bAxisSwap ? extent.bottom : extent.right;
    const double dSecondNear = bAxisSwap ? extent.left : extent.top;
    const double dSecondFar = bAxisSwap ? extent.right : extent.bottom;
    panels.RemoveAll();
    for (int i = 0; i < nRows; ++i) {
        const double dFrom1 = dFirstNear + static_cast<double>(i) * nFirstSize;
        // The last panel ends at the extent itself, not at a multiple of the size. A job extent of
        // 200.4 on a size of 100 counts as 200 and gives two panels, the second reaching from 100
        // to 200.4, so the rounding loses nothing.
        const double dTo1 = i == nRows - 1 ? dFirstFar : dFirstNear + static_cast<double>(i + 1) * nFirstSize;
        for (int j = 0; j < nColumns; ++j) {
            const double dFrom2 = dSecondNear + static_cast<double>(j) * nSecondSize;
            const double dTo2 =
                j == nColumns - 1 ? dSecondFar : dSecondNear + static_cast<double>(j + 1) * nSecondSize;
            panels.Add(bAxisSwap ? CDRect(dFrom2, dFrom1, dTo2, dTo1) : CDRect(dFrom1, dFrom2, dTo1, dTo2));
        }
    }
}

// All or nothing: returns 1 with one path per panel appended to files, or 0 after removing the
// files this call had written.
int CCutGraphSet::CutOut(CWnd* pSender, CStringArray& files, int nFirstSize, int nSecondSize, tagCUTOUTPARA& para,
                         tagCUTTERPARA& cutter, tagCOMMPARA& port)
{
    using namespace cutgraphsetoutput;
    // Must come before the tiling, which divides by these sizes.
    if (nFirstSize <= 0 || nSecondSize <= 0) {
        AfxMessageBox(IDS_POOL_MEDIA_TOO_SMALL);
        return 0;
    }
    CArray<CDRect, CDRect> panels;
    int nColumns = 1;
    TilePanels(nFirstSize, nSecondSize, para.nAxisSwap, FALSE, panels, nColumns);

    // The job works on a copy, as its extent flag is changed along the way and the caller's
    // parameters are to stay as they are.
    tagCUTOUTPARA job = para;
    job.nExtentValid = 0;
    CDrawOutput output;
    output.SetDrawStatus(DRAW_CUTTER);
    output.SetCutOutPara(&job);
    output.SetCutterResolutionDPI(cutter.nResolutionX, cutter.nResolutionY);
    output.SetCutterCloseAddDist(std::max(cutter.nCloseComp, 0));
    output.SetCutterAngleAddDist(std::max(cutter.nCornerComp, 0));
    const CString folder = GetJobSpoolFolder();

    const INT_PTR nFirstFile = files.GetSize();
    for (INT_PTR k = 0; k < panels.GetSize(); ++k) {
        CString path;
        if (folder.IsEmpty()
            || !WritePanel(pSender, output, panels[k], static_cast<int>(k) + 1, folder, job, cutter, port, path)) {
            DeleteJobFiles(files, nFirstFile);
            AfxMessageBox(IDS_POOL_JOB_NOT_WRITTEN);
            return 0;
        }
        files.Add(path);
    }
    return 1;
}

BOOL CCutGraphSet::WritePanel(CWnd* pSender, CDrawOutput& output, CDRect panel, int nPanel, LPCSTR pszFolder,
                              tagCUTOUTPARA& job, tagCUTTERPARA& cutter, tagCOMMPARA& port, CString& path)
{
    using namespace cutgraphsetoutput;
    // The origin is set back from the panel's corner by the job's offset: a left edge of 200 with
    // an offset of 5 gives 195. It is taken before the panel is widened, so the margin does not
    // shift the output.
    output.SetClientOrg(CDPoint(panel.left - job.dOriginOffsetX, panel.top - job.dOriginOffsetY));
    output.ClearSPIndex();
    output.SetCutterResolutionDPI(cutter.nResolutionX, cutter.nResolutionY);
    char szPath[MAX_PATH] = {};
    // With 0 as its number the call also creates the file to reserve the name, which is why a
    // failed open still has to delete it.
    if (::GetTempFileNameA(pszFolder, "vx6", 0, szPath) == 0)
        return FALSE;
    path = szPath;
    CFile file;
    if (!file.Open(szPath, CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary)) {
        ::DeleteFileA(szPath);
        return FALSE;
    }
    // One job record serves all panels, so the flag is cleared again before this panel's head is
    // written.
    job.nExtentValid = 0;
    output.SetCutOutPara(&job);
    BOOL bWritten = WriteJobHead(file, port, cutter, job);
    if (bWritten) {
        TellSender(pSender, WM_JOB_PARTSTART, nPanel);
        panel.InflateRect(JOB_PANEL_MARGIN, JOB_PANEL_MARGIN);
        bWritten = CutPage(pSender, file, &output, panel, 0, job.nAxisSwap == 0, cutter.nPrecision);
        TellSender(pSender, WM_JOB_PARTDONE, nPanel);
    }
    // CutFinish reports success as 0 and is skipped once a write has failed.
    bWritten = bWritten && output.CutFinish(file) == 0;
    // Closed before the delete, since Windows refuses to delete a file that is open without delete
    // sharing.
    file.Close();
    if (!bWritten)
        ::DeleteFileA(szPath);
    return bWritten;
}

// Cuts the page's elements in sorted order, each clipped to the panel. Returns 0 at the first ring
// that cannot be written, leaving a partial file that WritePanel deletes.
int CCutGraphSet::CutPage(CWnd* pSender, CFile& file, CDrawOutput* pOutput, CDRect& panel, int nPage, int bStraight,
                          int nPrecision)
{
    using namespace cutgraphsetoutput;
    CDWordArray keys;
    m_PageRelation.GetRelativeKeys(nPage, keys);
    const int n = static_cast<int>(keys.GetSize());
    CWordArray order;
    std::vector<CDRect> rects(static_cast<size_t>(n));
    CRingArray rings;
    for (int k = 0; k < n; ++k) {
        order.Add(static_cast<WORD>(keys[k]));
        GetRealPureGraphRing(rings, static_cast<int>(keys[k]));
        rects[static_cast<size_t>(k)] = rings.GetOutRect();
        // The sort has to see the elements where they will lie in the output, so their rectangles
        // are turned as the rings are later.
        if (!bStraight)
            rects[static_cast<size_t>(k)] = TurnRect(rects[static_cast<size_t>(k)], panel, panel.Height());
        rings.RemoveAll();
    }
    if (n > 0)
        SortRegion(order, rects.data());
    CRingArray clipped;
    for (int k = 0; k < n; ++k) {
        // Sent before the element is cut: with 4 elements the third reports 75, and 100 comes
        // while the last is still to be done.
        TellSender(pSender, WM_JOB_PARTPERCENT, (k + 1) * 100 / n);
        rings.RemoveAll();
        GetRealPureGraphRing(rings, order[k]);
        clipped.RemoveAll();
        // Clipping comes before turning, because the panel is given in page coordinates.
        GetCutRing(clipped, panel, rings, 1);
        if (clipped.GetRingNumbers() == 0)
            continue;
        if (!bStraight)
            TurnRings(clipped, panel, panel.Height());
        if (pOutput->CutRing(file, clipped, nPrecision) != 0)
            return 0;
    }
    return 1;
}

void CCutGraphSet::DrawCut(CDC* pDC, CDrawOutput* pOutput, CDRect& scratch, int /*nUnused*/, int nFirstSize,
                           int nSecondSize, tagCUTOUTPARA& para)
{
    using namespace cutgraphsetoutput;
    if (nFirstSize <= 0 || nSecondSize <= 0)
        return;
    CArray<CDRect, CDRect> panels;
    int nColumns = 1;
    TilePanels(nFirstSize, nSecondSize, para.nAxisSwap, TRUE, panels, nColumns);
    CDRect extent = GetAllEleRect(0);
    extent.NormalizeRect();
    const double dAcross = para.nAxisSwap ? extent.Width() : extent.Height();
    for (INT_PTR k = 0; k < panels.GetSize(); ++k) {
        // Undoes the row by row order of TilePanels: with 2 columns, panel 5 is row 2, column 1.
        const int i = static_cast<int>(k) / nColumns;
        const int j = static_cast<int>(k) % nColumns;
        scratch = panels[k];
        // Sets the panels side by side along x: each row starts one full extent after the row
        // before, each column one second size further. With 150 across and a size of 100, row 1,
        // column 1 is set 250 along. The origin is taken before the widening below.
        pOutput->SetClientOrg(CDPoint(scratch.left - dAcross * i - static_cast<double>(j) * nSecondSize, scratch.top));
        scratch.InflateRect(PREVIEW_PANEL_MARGIN, PREVIEW_PANEL_MARGIN);
        // The test passed here as bTurn is the one WritePanel passes as bStraight, so the preview
        // stands a quarter turn from the job file's coordinates.
        DrawPage(pDC, pOutput, scratch, static_cast<int>(k) + 1, para.nAxisSwap == 0);
    }
}

// Turned, the panel takes its height along x, as the job files lay it and as the preview places
// the next panel after it: turned about its width it would land beside the picture.
void CCutGraphSet::DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect& panel, int nPanel, int bTurn)
{
    using namespace cutgraphsetoutput;
    // Where the panel lands on screen: 100 by 50 becomes 50 by 100 at the same top-left corner.
    // Clipping below still uses the unturned panel, drawing uses this frame.
    const CDRect frame = bTurn ? TurnRect(panel, panel, panel.Height()) : panel;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, PREVIEW_FRAME_COLOR);
    HPEN hOldPen = pDC->SelectObject(&pen);
    // The first corner is repeated because Polyline does not close the outline.
    const POINT corners[5] = {pOutput->PPtoCP(CDPoint(frame.left, frame.top)),
                              pOutput->PPtoCP(CDPoint(frame.right, frame.top)),
                              pOutput->PPtoCP(CDPoint(frame.right, frame.bottom)),
                              pOutput->PPtoCP(CDPoint(frame.left, frame.bottom)),
                              pOutput->PPtoCP(CDPoint(frame.left, frame.top))};
    pDC->Polyline(corners, 5);
    RECT box = {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    CString number;
    number.Format("%d", nPanel);
    // DT_VCENTER works only together with DT_SINGLELINE; DT_NOCLIP keeps the number whole on a
    // panel smaller than its text.
    pDC->DrawText(number, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    pDC->SelectObject(hOldPen);

    CDWordArray keys;
    m_PageRelation.GetRelativeKeys(0, keys);
    CRingArray rings;
    CRingArray clipped;
    for (INT_PTR k = 0; k < keys.GetSize(); ++k) {
        rings.RemoveAll();
        GetRealPureGraphRing(rings, static_cast<int>(keys[k]));
        clipped.RemoveAll();
        GetCutRing(clipped, panel, rings, 1);
        if (clipped.GetRingNumbers() == 0)
            continue;
        if (bTurn)
            TurnRings(clipped, panel, panel.Height());
        pOutput->DrawRing(pDC, frame, clipped);
    }
    pOutput->DrawOut(pDC);
}
