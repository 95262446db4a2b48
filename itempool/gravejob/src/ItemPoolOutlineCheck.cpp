// The element set's outline checks: the repairing ones replace every element
// with findings by a graph element of its repaired rings, with undo records.
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/OutlineCheck.h>
#include <itempool/UndoRedo.h>

#include <geomstore/CrossingLoops.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include <cmath>
#include <vector>

namespace itempooloutlinecheck {

const double OUTLINE_CLOSE_TOLERANCE = 1e-5;

void WriteReportLine(CFile& report, CString& lineFormat, double a, double b, double c, double d)
{
    CString line;
    line.Format(lineFormat, a, b, c, d);
    report.Write(static_cast<LPCSTR>(line), static_cast<UINT>(line.GetLength()));
}

bool IsLineThereAndBack(const CFigureArray& ring)
{
    if (ring.GetSizes() != 2)
        return false;
    const tagFIGURE there = ring[0];
    const tagFIGURE back = ring[1];
    return there.nType == FIGURE_LINE && back.nType == FIGURE_LINE && there.p0 == back.p3 && there.p3 == back.p0;
}

bool IsOpen(const CDPoint& end, const CDPoint& start)
{
    return std::fabs(end.x - start.x) > OUTLINE_CLOSE_TOLERANCE
        || std::fabs(end.y - start.y) > OUTLINE_CLOSE_TOLERANCE;
}

int CheckUnclosedForRepair(CRingArray& out, CRingArray& in, CFile& report, CString& lineFormat, int)
{
    return CheckRingsUnclosed(out, in, report, lineFormat);
}

} // namespace itempooloutlinecheck

int CheckRingsUnclosed(CRingArray& out, CRingArray& in, CFile& report, CString& lineFormat)
{
    using namespace itempooloutlinecheck;
    int findings = 0;
    CFigureArray ring;
    for (int i = 0; i < in.GetRingNumbers(); ++i) {
        in.GetRing(ring, i);
        const int n = ring.GetSizes();
        if (n == 0)
            continue;
        if (IsLineThereAndBack(ring)) {
            ++findings;
            continue;
        }
        const CDPoint end = ring[n - 1].p3;
        const CDPoint start = ring[0].p0;
        if (IsOpen(end, start)) {
            ring.Add(MakeLineFigure(end, start));
            WriteReportLine(report, lineFormat, end.x, end.y, start.x, start.y);
            ++findings;
        }
        out.AddNewRing(ring);
    }
    return findings;
}

int CheckRingArrayIntersect(CRingArray& out, CRingArray& in, CFile& report, CString& lineFormat, int bKeepLargeOnly)
{
    int crossings = 0;
    CFigureArray path;
    for (int i = 0; i < in.GetRingNumbers(); ++i) {
        in.GetNoPointRing(path, i);
        crossings += CheckFigArrayIntersect(out, path, report, lineFormat, bKeepLargeOnly);
    }
    return crossings;
}

int CheckFiguresCross(CFigureArray& first, CFigureArray& second)
{
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> points;
    for (int i = 0; i < first.GetSizes(); ++i) {
        tagFIGURE& a = first[i];
        const CDRect boxA = GetOutRect(a);
        for (int j = 0; j < second.GetSizes(); ++j) {
            tagFIGURE& b = second[j];
            CDRect meet;
            if (!meet.IntersectRect(boxA, GetOutRect(b)))
                continue;
            points.RemoveAll();
            GetFigureInsectPoints(a, b, points);
            for (INT_PTR k = 0; k < points.GetSize(); ++k) {
                if ((points[k].flag & 3) == 3)
                    return 1;
            }
        }
    }
    return 0;
}

int CheckRingsCrossing(CRingArray& rings, CFile& report, CString& lineFormat)
{
    const int n = rings.GetRingNumbers();
    std::vector<CFigureArray> runs(static_cast<size_t>(n));
    std::vector<CDRect> boxes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        rings.GetRing(runs[i], i);
        boxes[i] = runs[i].GetOutRect();
    }
    int pairs = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            CDRect meet;
            if (!meet.IntersectRect(boxes[i], boxes[j]) || !CheckFiguresCross(runs[i], runs[j]))
                continue;
            CDRect both = boxes[i];
            both |= boxes[j];
            itempooloutlinecheck::WriteReportLine(report, lineFormat, both.left, both.top, both.right, both.bottom);
            ++pairs;
        }
    }
    return pairs;
}

// Only the element itself is replaced: the other members of its group stay.
// An element whose rings all went is removed without a replacement.
int CItemPool::RepairEleOutlines(CWordArray& ids, CFile& report, CString& lineFormat, int nFlag,
                                 OutlineRepair repair, CWordArray& unchanged, CWordArray& added)
{
    int findings = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = ids[i];
        CRingArray rings;
        GetRealPureGraphRing(rings, id);
        CRingArray repaired;
        const int found = repair(repaired, rings, report, lineFormat, nFlag);
        if (found == 0) {
            unchanged.Add(static_cast<WORD>(id));
            continue;
        }
        findings += found;
        const int page = m_EleCollect[id].nPage;
        if (m_pUndoRedo != nullptr)
            m_pUndoRedo->AddUndo(UNDO_REMOVED, 0, id, page);
        RemoveSingleEle(id);
        if (repaired.GetRingNumbers() == 0)
            continue;
        CDRect rect = repaired.GetOutRect();
        const int newID = AddAnEle(GetGraphSetIndex(), GetGraphSet()->AddRingArray(page, repaired, rect, nullptr, 1),
                                   page);
        if (m_pUndoRedo != nullptr)
            m_pUndoRedo->AddUndo(UNDO_ADDED, 0, newID, page);
        added.Add(static_cast<WORD>(newID));
    }
    return findings;
}

void CItemPool::GetPageEleIDs(CWordArray& ids, int nPage)
{
    CDWordArray pageIDs;
    PageIDs(nPage, pageIDs);
    for (INT_PTR i = 0; i < pageIDs.GetSize(); ++i)
        ids.Add(static_cast<WORD>(pageIDs[i]));
}

int CItemPool::CheckAllUnCloseErr(CFile& report, CString& lineFormat, int nPage)
{
    CWordArray ids, unchanged, added;
    GetPageEleIDs(ids, nPage);
    return RepairEleOutlines(ids, report, lineFormat, 0, itempooloutlinecheck::CheckUnclosedForRepair, unchanged,
                             added);
}

int CItemPool::CheckSelUnCloseErr(CFile& report, CString& lineFormat)
{
    CWordArray ids, unchanged, added;
    GetRealSelEleArray(ids);
    const int findings = RepairEleOutlines(ids, report, lineFormat, 0, itempooloutlinecheck::CheckUnclosedForRepair,
                                           unchanged, added);
    for (INT_PTR i = 0; i < added.GetSize(); ++i)
        AppendNewSelEleID(added[i]);
    return findings;
}

int CItemPool::CheckAllSelfIntersectErr(CFile& report, CString& lineFormat, int nPage, int bKeepLargeOnly)
{
    CWordArray ids, unchanged, added;
    GetPageEleIDs(ids, nPage);
    return RepairEleOutlines(ids, report, lineFormat, bKeepLargeOnly, CheckRingArrayIntersect, unchanged, added);
}

int CItemPool::CheckSelSelfIntersectErr(CFile& report, CString& lineFormat, int bKeepLargeOnly)
{
    CWordArray ids, unchanged, added;
    GetRealSelEleArray(ids);
    const int findings =
        RepairEleOutlines(ids, report, lineFormat, bKeepLargeOnly, CheckRingArrayIntersect, unchanged, added);
    // In this order, unlike AppendNewSelEleID, which puts each new one first.
    ClearSelElements();
    unchanged.Append(added);
    for (INT_PTR i = 0; i < unchanged.GetSize(); ++i) {
        const int head = HeadOf(unchanged[i]);
        if (SelectedAt(head) < 0)
            m_SlctArray.Add(static_cast<WORD>(head));
    }
    return findings;
}

int CItemPool::CheckRingsCrossingOf(CWordArray& ids, CFile& report, CString& lineFormat)
{
    CRingArray all;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray rings;
        GetRealPureGraphRing(rings, ids[i]);
        all.Add(rings);
    }
    return CheckRingsCrossing(all, report, lineFormat);
}

int CItemPool::CheckAllMutualIntersectErr(CFile& report, CString& lineFormat, int nPage)
{
    CWordArray ids;
    GetPageEleIDs(ids, nPage);
    return CheckRingsCrossingOf(ids, report, lineFormat);
}

int CItemPool::CheckSelMutualIntersectErr(CFile& report, CString& lineFormat)
{
    CWordArray ids;
    GetRealSelEleArray(ids);
    return CheckRingsCrossingOf(ids, report, lineFormat);
}
