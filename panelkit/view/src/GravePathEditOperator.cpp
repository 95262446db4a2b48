// The engraving path editor: picking a group, the path commands and the write-back into the
// engraving record.
#include <panelkit/GravePathEditOperator.h>

#include <panelkit/DlgPathOrder.h>
#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include <geomath/Distance.h>
#include <geomath/LineRelation.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/GraveRingArray.h>
#include <geomstore/LinePointArray.h>
#include <itempool/GraveOutput.h>
#include <itempool/GraveRecords.h>

#include "KnotShared.h"
#include "PanelkitRes.h"
#include "RubberPen.h"

#include <cfloat>
#include <cmath>
#include <cstring>

using namespace knotshared;

namespace {

// Passed to SetSize as the grow-by value, these affect how often the arrays reallocate, not what
// they hold.
const int RECORD_LIST_GROW = 8;
const int RING_GROUP_GROW = 32;
const int PATH_COUNT_GROW = 32;
const int PATH_GROUP_GROW = 64;
const int POINT_LIST_GROW = 1024;
// Precision for turning edited figures back into points when a path with depths is written back.
const double FLATTEN_PRECISION = 0.001;
// A point of an edited path this near a loaded path takes its depth there.
const double DEPTH_MATCH_DISTANCE = 0.001;
// Distances closer together than this count as equal in DepthAt, which then goes by position along
// the path.
const double DEPTH_TIE = 1e-9;

// Open rings are drawn in PATH_OPEN. Closed ones show their direction: PATH_ADVANCE where
// GetAdvDirection gives 1, else PATH_RETREAT.
const COLORREF PATH_OPEN = RGB(0, 0, 0);
const COLORREF PATH_ADVANCE = RGB(255, 0, 0);
const COLORREF PATH_RETREAT = RGB(0, 0, 255);

// A record with path counts is handled through its points with depth, any other through its flat
// rings. Loading, picking and writing back all choose by this test.
int HasPaths3D(const tagGRAVEDATA* pData)
{
    return pData->PathCounts.GetSize() > 0 ? 1 : 0;
}

// Compares ring by ring in order and each figure byte by byte. Reversing or reordering paths
// therefore counts as a change, although the drawn shape stays the same.
bool SameFigures(CRingArray& a, CRingArray& b)
{
    if (a.GetRingNumbers() != b.GetRingNumbers())
        return false;
    for (int r = 0; r < a.GetRingNumbers(); ++r) {
        const int n = a.GetRingFigureNumber(r);
        if (n != b.GetRingFigureNumber(r))
            return false;
        for (int f = 0; f < n; ++f) {
            const tagFIGURE fa = a.GetFigure(r, f);
            const tagFIGURE fb = b.GetFigure(r, f);
            if (std::memcmp(&fa, &fb, sizeof(tagFIGURE)) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

CGravePathEditOperator::CGravePathEditOperator() : CGravePathEditOperator(nullptr, nullptr, 0) {}

// An index of -1 means that no record is picked, for which CurrentRecord gives null.
CGravePathEditOperator::CGravePathEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator)
    : CKnotEditOperator(pView, pDoc, nOperator), m_nCurrRecord(-1), m_nCurrGroup(-1)
{
}

// Drops the pointers only; the records they point to are not deleted here.
CGravePathEditOperator::~CGravePathEditOperator()
{
    m_GraveDatas.RemoveAll();
}

// Copies pointers, not records. Write-backs go straight into the caller's records, which must stay
// alive while this operator uses them.
void CGravePathEditOperator::SetInitGravePathData(CObArray& records)
{
    m_GraveDatas.RemoveAll();
    m_GraveDatas.SetSize(0, RECORD_LIST_GROW);
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        m_GraveDatas.Add(records[i]);
}

// Gives null both for -1 and for an index past the end of the list, so callers need only one test.
tagGRAVEDATA* CGravePathEditOperator::CurrentRecord() const
{
    if (m_nCurrRecord < 0 || m_nCurrRecord >= m_GraveDatas.GetSize())
        return nullptr;
    return static_cast<tagGRAVEDATA*>(m_GraveDatas[m_nCurrRecord]);
}

// The selected knots refer to rings that have just been replaced, so the selection is emptied
// before the refresh.
void CGravePathEditOperator::ResetAfterChange()
{
    EmptySelection();
    currOperatorID = 0;
    SendRefresh(1);
}

// The mouse edits only while a group's paths are in the editor.
void CGravePathEditOperator::OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point)
{
    if (IsEditing())
        CKnotEditOperator::OnLButtonDown(pView, nFlags, point);
}

void CGravePathEditOperator::OnMouseMove(CShowView* pView, UINT nFlags, CDPoint point)
{
    if (IsEditing())
        CKnotEditOperator::OnMouseMove(pView, nFlags, point);
}

// With a group open, the release goes to the knot editor. Otherwise it is a pick: the nearest path
// over all the records is found, and its group is opened if it lies within the handle size.
void CGravePathEditOperator::OnLButtonUp(CShowView* pView, UINT nFlags, CDPoint point)
{
    if (IsEditing()) {
        CKnotEditOperator::OnLButtonUp(pView, nFlags, point);
        return;
    }
    if (m_pView == nullptr)
        m_pView = pView;
    if (m_pView != nullptr && ::GetCapture() == m_pView->m_hWnd)
        ::ReleaseCapture();
    double dNearest = DBL_MAX;
    int nRecord = -1;
    int nGroup = -1;
    for (INT_PTR i = 0; i < m_GraveDatas.GetSize(); ++i) {
        int nFound = -1;
        const double d = GetNearGravePath(point, static_cast<tagGRAVEDATA*>(m_GraveDatas[i]), nFound);
        // The first record is taken at whatever distance, so nRecord can be set while dNearest is
        // still DBL_MAX. The handle size test below turns that case down.
        if (i == 0 || d < dNearest) {
            dNearest = d;
            nRecord = static_cast<int>(i);
            nGroup = nFound;
        }
    }
    if (nRecord < 0 || m_pView == nullptr || !(m_pView->GetHandleSize() > dNearest))
        return;
    // A group whose paths were all cut away is still written back before another is taken.
    WriteBackChanges();
    SetCurrPathEdit(nRecord, nGroup);
}

// Measures in plan, leaving depth out. nGroup is written only when a path is found; a null or
// unsound record returns DBL_MAX and leaves nGroup alone.
double CGravePathEditOperator::GetNearGravePath(CDPoint point, tagGRAVEDATA* pData, int& nGroup)
{
    double dNearest = DBL_MAX;
    if (pData == nullptr || !IsGraveRecordSound(pData))
        return dNearest;
    CDPoint nearest;
    if (HasPaths3D(pData)) {
        INT_PTR at = 0;
        // at moves on by the count of path k before k is raised, so it stays on the first point of
        // the current path: counts 3 and 4 give starts 0 and 3.
        for (INT_PTR k = 0; k < pData->PathCounts.GetSize(); at += pData->PathCounts[k], ++k) {
            for (INT_PTR i = at + 1; i < at + pData->PathCounts[k]; ++i) {
                const C3DDPoint& a = pData->PathPoints[i - 1];
                const C3DDPoint& b = pData->PathPoints[i];
                const double d = GetDistPtToDefineLine(point, CDPoint(a.x, a.y), CDPoint(b.x, b.y), nearest);
                if (d < dNearest) {
                    dNearest = d;
                    nGroup = pData->RegionNumbers[k];
                }
            }
        }
        return dNearest;
    }
    for (int r = 0; r < pData->Rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < pData->Rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = pData->Rings.GetFigure(r, f);
            // Figures other than lines and Beziers keep DBL_MAX and so cannot be picked. Lead-ins
            // and lead-outs are not measured either.
            double d = DBL_MAX;
            if (fig.nType == FIGURE_LINE) {
                d = GetDistPtToDefineLine(point, fig.p0, fig.p3, nearest);
            } else if (fig.nType == FIGURE_BEZIER) {
                CDPoint ctrl[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
                d = GetDistPtToSpline(point, ctrl, nearest);
            }
            if (d < dNearest) {
                dNearest = d;
                nGroup = pData->RegionNumbers[r];
            }
        }
    }
    return dNearest;
}

// Loads one group as rings for the knot editor. For a record with depths it also keeps the
// original points and counts, from which DepthAt later reads the depths, and the numbers of the
// paths taken. An index of -1 or an unsound record leaves the editor empty.
void CGravePathEditOperator::SetCurrPathEdit(int nRecord, int nGroup)
{
    m_nCurrRecord = nRecord;
    m_nCurrGroup = nGroup;
    m_RingArray.RemoveAll();
    m_GroupPoints.RemoveAll();
    m_GroupCounts.RemoveAll();
    m_LoadedPaths.RemoveAll();
    tagGRAVEDATA* pData = CurrentRecord();
    if (pData != nullptr && IsGraveRecordSound(pData)) {
        CFigureArray figs;
        if (HasPaths3D(pData)) {
            CArray<CDPoint, CDPoint> plan;
            INT_PTR at = 0;
            for (INT_PTR k = 0; k < pData->PathCounts.GetSize(); at += pData->PathCounts[k], ++k) {
                const int n = pData->PathCounts[k];
                // Fewer than two points make no segment. A path skipped here is not entered in
                // m_LoadedPaths, so ResetPathData keeps it.
                if (n < 2 || pData->RegionNumbers[k] != nGroup)
                    continue;
                plan.RemoveAll();
                for (INT_PTR i = at; i < at + n; ++i)
                    plan.Add(CDPoint(pData->PathPoints[i].x, pData->PathPoints[i].y));
                figs.RemoveAll();
                LinesThrough(figs, plan);
                // A path that only goes up or down has no plan to edit: it stays as it is.
                if (figs.GetSizes() == 0)
                    continue;
                m_RingArray.AddNewRing(figs);
                // Path numbers are added in rising order, which lets ResetPathData match them in a
                // single pass.
                m_LoadedPaths.Add(static_cast<DWORD>(k));
                for (INT_PTR i = at; i < at + n; ++i)
                    m_GroupPoints.Add(pData->PathPoints[i]);
                m_GroupCounts.Add(static_cast<WORD>(n));
            }
        } else {
            for (int r = 0; r < pData->Rings.GetRingNumbers(); ++r) {
                if (pData->RegionNumbers[r] != nGroup)
                    continue;
                figs.RemoveAll();
                // The lead-in and lead-out become the first and last figures of the ring, so they
                // are edited along with it. The index test covers lead lists shorter than the ring
                // list.
                if (r < pData->LeadIn.GetSizes())
                    figs.Add(pData->LeadIn[r]);
                for (int f = 0; f < pData->Rings.GetRingFigureNumber(r); ++f)
                    figs.Add(pData->Rings.GetFigure(r, f));
                if (r < pData->LeadOut.GetSizes())
                    figs.Add(pData->LeadOut[r]);
                m_RingArray.AddNewRing(figs);
            }
        }
    }
    // WriteBackChanges compares against this copy, so a group that was opened but not altered is
    // not written.
    m_LoadedRings.RemoveAll();
    m_LoadedRings.Add(m_RingArray);
    // Undo stays within the group: an older group's paths never come back into this one.
    undoRing.Reset();
    ResetAfterChange();
}

void CGravePathEditOperator::SelectPath()
{
    ShowPrompt(IDS_PATH_SELECT_PROMPT);
}

// Makes the selected knot the start of its ring and copies the other rings unchanged in their
// places. It does nothing unless exactly one knot is selected, its kind is at most KNOT_END, it is
// still valid and its ring is closed, since an open path cannot start elsewhere without being cut.
void CGravePathEditOperator::DefineStart()
{
    if (slctKnots.GetSizes() != 1)
        return;
    tagKNOTPOINT knot = slctKnots[0];
    if (knot.kind > KNOT_END || !IsValidRecord(knot) || !IsRingClosed(knot.ring))
        return;
    CFigureArray figs;
    m_RingArray.GetRing(figs, knot.ring);
    tagFIGURE seg = figs.GetAt(knot.fig);
    CFigureArray started;
    // The knot's point is first turned into a parameter on its figure, because the ring is
    // restarted from a position within that figure.
    RingFromPoint(started, figs, knot.fig, GetFigurePara(seg, knot.pt));
    CRingArray result;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        m_RingArray.GetRing(figs, r);
        result.AddNewRing(r == knot.ring ? started : figs);
    }
    ReplaceRings(result);
    ResetAfterChange();
}

// Reverses the rings for which GetRingRecords returns entries. The others are copied as they are,
// so the order of the rings stays the same.
void CGravePathEditOperator::Reverse()
{
    CRingArray result;
    CFigureArray figs;
    CDWordArray records;
    int bAny = 0;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        m_RingArray.GetRing(figs, r);
        GetRingRecords(r, records);
        if (records.GetSize() > 0) {
            ReverseFigureArray(figs);
            bAny = 1;
        }
        result.AddNewRing(figs);
    }
    // Leaves before ReplaceRings, so with nothing reversed both rings and selection stay
    // untouched.
    if (!bAny)
        return;
    ReplaceRings(result);
    ResetAfterChange();
}

void CGravePathEditOperator::SplitPath(double dLength)
{
    CRingArray result;
    CFigureArray figs;
    // Called for each piece CutRingPieces produces. A piece loses half of dLength at either end,
    // which leaves about dLength between neighbours, and one that is used up altogether is
    // dropped. Rings that CutRingPieces reports as uncut are copied whole below.
    const auto take = [&result, dLength](CFigureArray& piece) {
        MinusLength(piece, dLength);
        if (piece.GetSizes() > 0)
            result.AddNewRing(piece);
    };
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        if (CutRingPieces(r, take))
            continue;
        m_RingArray.GetRing(figs, r);
        result.AddNewRing(figs);
    }
    ReplaceRings(result);
    ResetAfterChange();
    SetDocModified();
}

// Takes half the gap off each end, measured along the figures. For three lines of length 10 and a
// gap of 24, left starts at 12: the first line is used up, s is 1, left is 2 and ps is 0.2. From
// the back e is 1 and pe is 0.8, so the middle line from 0.2 to 0.8 remains, which is 6, or 30
// less 24.
void CGravePathEditOperator::MinusLength(CFigureArray& path, double dGap)
{
    const int n = path.GetSizes();
    double left = dGap / 2;
    int s = 0;
    // The strict comparison also steps over a figure that is used up exactly or has no length.
    // With a gap of 0 or more, the figure it stops at is longer than 0, so the division below is
    // defined.
    while (s < n && !(GetLineLength(path.GetAt(s)) > left))
        left -= GetLineLength(path.GetAt(s++));
    const double ps = s < n ? left / GetLineLength(path.GetAt(s)) : 0.0;
    left = dGap / 2;
    int e = n - 1;
    while (e >= 0 && !(GetLineLength(path.GetAt(e)) > left))
        left -= GetLineLength(path.GetAt(e--));
    const double pe = e >= 0 ? (GetLineLength(path.GetAt(e)) - left) / GetLineLength(path.GetAt(e)) : 0.0;
    CFigureArray trimmed;
    // When the two cuts pass each other, nothing remains and the path comes back empty. A single
    // line of 10 with a gap of 12 gives ps 0.6 and pe 0.4.
    if (s < n && e >= 0 && (e > s || (e == s && pe >= ps))) {
        if (e == s) {
            trimmed.Add(PartOf(path.GetAt(s), ps, pe));
        } else {
            trimmed.Add(PartOf(path.GetAt(s), ps, 1.0));
            AppendRange(trimmed, path, s + 1, e);
            trimmed.Add(PartOf(path.GetAt(e), 0.0, pe));
        }
    }
    path.RemoveAll();
    for (int i = 0; i < trimmed.GetSizes(); ++i)
        path.Add(trimmed.ElementAt(i));
}

int CGravePathEditOperator::AskPathOrder(int nPaths, CWordArray& order)
{
    CDlgPathOrder dialog;
    dialog.SetPathNumber(nPaths);
    if (dialog.DoModal() != IDOK)
        return 0;
    dialog.GetPathOrder(order);
    return 1;
}

// The order lists ring indexes counted from 0. The result holds just the rings listed, and an
// index beyond the last ring is skipped. Cancelling the dialog changes nothing.
void CGravePathEditOperator::SortPath()
{
    const int n = m_RingArray.GetRingNumbers();
    CWordArray order;
    if (!AskPathOrder(n, order))
        return;
    CRingArray result;
    CFigureArray figs;
    for (INT_PTR i = 0; i < order.GetSize(); ++i) {
        if (order[i] >= n)
            continue;
        m_RingArray.GetRing(figs, order[i]);
        result.AddNewRing(figs);
    }
    ReplaceRings(result);
    ResetAfterChange();
    SetDocModified();
}

void CGravePathEditOperator::SavePath()
{
    if (!IsEditing() || CurrentRecord() == nullptr)
        return;
    // Has to come first, because it needs the rings, the loaded copy and the record index that are
    // cleared below.
    WriteBackChanges();
    m_RingArray.RemoveAll();
    m_LoadedRings.RemoveAll();
    undoRing.Reset();
    m_nCurrRecord = -1;
    m_nCurrGroup = -1;
    ResetAfterChange();
}

// Returns 1 only if the rings differ from the loaded copy. The copy is then brought up to date, so
// a further call without another edit writes nothing.
int CGravePathEditOperator::WriteBackChanges()
{
    tagGRAVEDATA* pData = CurrentRecord();
    if (pData == nullptr || SameFigures(m_RingArray, m_LoadedRings))
        return 0;
    ResetGraveData(pData);
    m_LoadedRings.RemoveAll();
    m_LoadedRings.Add(m_RingArray);
    SetDocModified();
    return 1;
}

// Switching tools keeps the edits.
void CGravePathEditOperator::EndOperator(int)
{
    if (m_bFinished)
        return;
    // From here on OnPaint draws nothing, and a repeated call returns at once.
    m_bFinished = 1;
    if (CurrentRecord() == nullptr)
        return;
    WriteBackChanges();
    SendRefresh(2);
}

int CGravePathEditOperator::CanbeSlctPath()
{
    return IsEditing() ? 0 : 1;
}

// Tests the number of knots alone. DefineStart checks more, such as a closed ring, and may still
// do nothing.
int CGravePathEditOperator::CanbeDefineStart()
{
    return slctKnots.GetSizes() == 1 ? 1 : 0;
}

int CGravePathEditOperator::CanbeGravePathEdit()
{
    return IsEditing();
}

int CGravePathEditOperator::CanbeSave()
{
    return IsEditing();
}

void CGravePathEditOperator::ResetGraveData(tagGRAVEDATA* pData)
{
    if (pData == nullptr || !IsGraveRecordSound(pData))
        return;
    if (HasPaths3D(pData))
        ResetPathData(pData);
    else
        ResetRingData(pData);
}

// Copies the lists, empties the record and rebuilds it: first the other groups in their old order,
// then the edited group at the end. If the rings have groups 1, 2, 1 and group 1 is now three
// rings, the new numbers are 2, 1, 1, 1.
void CGravePathEditOperator::ResetRingData(tagGRAVEDATA* pData)
{
    CWordArray groups;
    groups.Copy(pData->RegionNumbers);
    CRingArray rings;
    rings.Add(pData->Rings);
    CFigureArray leadIns;
    CFigureArray leadOuts;
    for (int i = 0; i < pData->LeadIn.GetSizes(); ++i)
        leadIns.Add(pData->LeadIn[i]);
    for (int i = 0; i < pData->LeadOut.GetSizes(); ++i)
        leadOuts.Add(pData->LeadOut[i]);
    pData->RegionNumbers.SetSize(0, RING_GROUP_GROW);
    pData->Rings.RemoveAll();
    pData->LeadIn.RemoveAll();
    pData->LeadOut.RemoveAll();
    CFigureArray figs;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        if (groups[r] == m_nCurrGroup)
            continue;
        rings.GetRing(figs, r);
        pData->Rings.AddNewRing(figs);
        // AddNewRing is given figures only, so the attribute is carried over to the ring just
        // added.
        pData->Rings.SetRingAttr(pData->Rings.GetRingNumbers() - 1, rings.GetRingAttr(r));
        pData->RegionNumbers.Add(groups[r]);
        if (r < leadIns.GetSizes())
            pData->LeadIn.Add(leadIns[r]);
        if (r < leadOuts.GetSizes())
            pData->LeadOut.Add(leadOuts[r]);
    }
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        m_RingArray.GetRing(figs, r);
        pData->Rings.AddNewRing(figs);
        pData->RegionNumbers.Add(static_cast<WORD>(m_nCurrGroup));
        const CDPoint first = figs.GetAt(0).p0;
        const CDPoint last = figs.GetAt(figs.GetSizes() - 1).p3;
        // The old leads are already part of the edited ring as its first and last figures.
        // Zero-length lines at its two ends stand in for them, so that a lead list in use still
        // gets an entry for each edited ring.
        if (leadIns.GetSizes() > 0)
            pData->LeadIn.Add(MakeLineFigure(first, first));
        if (leadOuts.GetSizes() > 0)
            pData->LeadOut.Add(MakeLineFigure(last, last));
    }
}

// Paths of the group that never became rings go back as they were; each edited ring goes back
// with the depths the loaded paths had at its points.
void CGravePathEditOperator::ResetPathData(tagGRAVEDATA* pData)
{
    CArray<C3DDPoint, const C3DDPoint&> points;
    points.Append(pData->PathPoints);
    CWordArray counts;
    counts.Copy(pData->PathCounts);
    CWordArray groups;
    groups.Copy(pData->RegionNumbers);
    // Emptied only after the points, counts and groups were copied, since the loop below reads
    // those copies while it refills the record.
    pData->PathPoints.SetSize(0, POINT_LIST_GROW);
    pData->PathCounts.SetSize(0, PATH_COUNT_GROW);
    pData->RegionNumbers.SetSize(0, PATH_GROUP_GROW);
    INT_PTR nLoaded = 0;
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < counts.GetSize(); at += counts[k], ++k) {
        // Both sequences rise, so one index into m_LoadedPaths is enough. With paths 1 and 3
        // loaded out of five, 0, 2 and 4 are copied back and the other two are replaced by the
        // edited rings.
        if (nLoaded < m_LoadedPaths.GetSize() && m_LoadedPaths[nLoaded] == static_cast<DWORD>(k)) {
            ++nLoaded;
            continue;
        }
        for (INT_PTR i = at; i < at + counts[k]; ++i)
            pData->PathPoints.Add(points[i]);
        pData->PathCounts.Add(counts[k]);
        pData->RegionNumbers.Add(groups[k]);
    }
    CFigureArray figs;
    CArray<CDPoint, CDPoint> plan;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        m_RingArray.GetRing(figs, r);
        plan.RemoveAll();
        GetLinePointArray(plan, figs, FLATTEN_PRECISION, 0);
        const INT_PTR nStart = pData->PathPoints.GetSize();
        // Begins anew for each ring and then carries the last matched segment from point to point,
        // which DepthAt uses to settle ties.
        INT_PTR nNear = -1;
        for (INT_PTR i = 0; i < plan.GetSize(); ++i)
            pData->PathPoints.Add(C3DDPoint(plan[i].x, plan[i].y, DepthAt(plan[i], pData->dTotalDepth, nNear)));
        // A path longer than a count can hold goes back in pieces, each of the group.
        EndGravePath(pData->PathPoints, pData->PathCounts, nStart);
        while (pData->RegionNumbers.GetSize() < pData->PathCounts.GetSize())
            pData->RegionNumbers.Add(static_cast<WORD>(m_nCurrGroup));
    }
}

// Finds the loaded segment nearest to the point in plan and interpolates its depth at the foot of
// the perpendicular or the nearer end. A segment from depth 2 to 4 met a quarter of the way along
// gives 2.5. dBest starts at DEPTH_MATCH_DISTANCE, so a point farther than that from all the
// segments gets dDefault, as a newly drawn part of a path does.
double CGravePathEditOperator::DepthAt(const CDPoint& point, double dDefault, INT_PTR& nNear) const
{
    double dBest = DEPTH_MATCH_DISTANCE;
    INT_PTR nBest = -1;
    double dDepth = dDefault;
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < m_GroupCounts.GetSize(); at += m_GroupCounts[k], ++k) {
        for (INT_PTR i = at + 1; i < at + m_GroupCounts[k]; ++i) {
            const C3DDPoint& a = m_GroupPoints[i - 1];
            const C3DDPoint& b = m_GroupPoints[i];
            const CDPoint pa(a.x, a.y);
            const CDPoint d = CDPoint(b.x, b.y) - pa;
            const double len2 = d.x * d.x + d.y * d.y;
            // A purely vertical move has no length in plan, and u below would divide by 0.
            if (len2 < GEO_EPS * GEO_EPS)
                continue;
            CDPoint foot;
            const double dist = GetDistPtToDefineLine(point, pa, CDPoint(b.x, b.y), foot);
            // Where a path crosses or retraces itself, several segments are equally near and only
            // the position along the path tells them apart. If the last match was 7 and segments 3
            // and 8 tie, 8 wins with a difference of 1 against 4. An equal difference keeps the
            // one found first, and a tie with the starting distance is accepted while nBest is
            // still -1.
            const bool bTie = std::fabs(dist - dBest) <= DEPTH_TIE;
            if (dist > dBest + DEPTH_TIE || (bTie && nBest >= 0 && std::llabs(i - nNear) >= std::llabs(nBest - nNear)))
                continue;
            const double u = ((foot.x - pa.x) * d.x + (foot.y - pa.y) * d.y) / len2;
            dBest = dist;
            nBest = i;
            dDepth = a.z + u * (b.z - a.z);
        }
    }
    // Kept when nothing matched, so a point off the loaded paths does not lose the place reached
    // so far.
    if (nBest >= 0)
        nNear = nBest;
    return dDepth;
}

void CGravePathEditOperator::OnPaint(CDC* pDC, CDRect clip)
{
    if (m_bFinished || m_pView == nullptr)
        return;
    CDrawOutput* pOutput = m_pView->GetDrawOutput();
    CFigureArray figs;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        m_RingArray.GetRing(figs, r);
        COLORREF colour = PATH_OPEN;
        if (IsRingClosed(r))
            colour = figs.GetAdvDirection() == 1 ? PATH_ADVANCE : PATH_RETREAT;
        CSelectedPen pen(pDC, PS_SOLID, colour);
        // DrawStartPt and DrawArrowOut are not given a ring, so each ring is drawn on its own and
        // they follow directly after it. The start is numbered from 1, in the order of the rings.
        CRingArray single;
        single.AddNewRing(figs);
        pOutput->DrawRing(pDC, clip, single);
        pOutput->DrawStartPt(pDC, r + 1);
        pOutput->DrawArrowOut(pDC);
    }
    // Comes last so that the knots lie over the paths.
    DrawKnotPoint(pDC, clip);
}
