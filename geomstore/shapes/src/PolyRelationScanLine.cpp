// A second way of giving the edges of the edge table their region codes:
// scan lines through both work sets, read by the crossing counts along them.
#include <geomstore/CalcPolyRelation.h>

#include <geomath/LineRelation.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

const int SIDE_A = 0;
const int SIDE_B = 1;
const double CHORD_EPS = 5e-6;
const double NEAR_DIST = 0.001;
const double CROSS_EPS = 1e-5;

CRingArray& WorkSet(CCalcPolyRelation& rel, int nSide)
{
    return nSide == SIDE_A ? rel.m_RingA : rel.m_RingB;
}

// A whole ring without crossings has no crossing points to measure from.
bool HasCrossings(const tagEDGEINFO& e)
{
    return e.nStart > 0 && e.nEnd > 0;
}

void SetDecided(tagEDGEINFO& e, int nCode1, int nCode2)
{
    e.nCode1 = nCode1;
    e.nCode2 = nCode2;
    e.nUndecided = 0;
}

// Codes from the status of an edge's point against the other set: 1 inside,
// -1 outside, 0 on a stretch shared with the other set.
void ApplyLineStatus(tagEDGEINFO& e, int nStatus)
{
    if (nStatus == 0) {
        e.nUndecided = 1;
        if (e.nSide == SIDE_B)
            e.nRemove = 1;
        return;
    }
    const int own = e.nSide == SIDE_A ? 1 : 2;
    const int other = e.nSide == SIDE_A ? 2 : 1;
    if (nStatus > 0)
        SetDecided(e, other, 3);
    else
        SetDecided(e, 0, own);
}

// The crossing of one scan line as a point, for a line along x (vertical)
// or along y (horizontal).
CDPoint LinePoint(bool bVertical, double dLine, double dPos)
{
    return bVertical ? CDPoint(dLine, dPos) : CDPoint(dPos, dLine);
}

} // namespace

// Only the chord of each figure is met. A chord is taken from just below its
// lower end to just below its upper end, so a line through a joint of two
// chords meets only one of them.
static void LineCrossings(CArray<tagINSECTPTIO, tagINSECTPTIO>& out, CRingArray& rings, bool bVertical,
                          double dLine)
{
    out.RemoveAll();
    out.SetSize(0, 8);
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = rings.GetFigure(r, f);
            // across: the coordinate the line is fixed in; along: the one recorded.
            double loA = bVertical ? fig.p0.x : fig.p0.y;
            double loB = bVertical ? fig.p0.y : fig.p0.x;
            double hiA = bVertical ? fig.p3.x : fig.p3.y;
            double hiB = bVertical ? fig.p3.y : fig.p3.x;
            if (loA > hiA) {
                std::swap(loA, hiA);
                std::swap(loB, hiB);
            }
            if (hiA - loA < CHORD_EPS)
                continue;
            if (dLine < loA - CHORD_EPS || dLine > hiA - CHORD_EPS)
                continue;
            tagINSECTPTIO rec{r, f, loB + (hiB - loB) * (dLine - loA) / (hiA - loA)};
            out.Add(rec);
        }
    }
}

void CCalcPolyRelation::GetRingLineVertIntersect(CArray<tagINSECTPTIO, tagINSECTPTIO>& out, CRingArray& rings,
                                                 double x)
{
    LineCrossings(out, rings, true, x);
}

void CCalcPolyRelation::GetRingLineHorzIntersect(CArray<tagINSECTPTIO, tagINSECTPTIO>& out, CRingArray& rings,
                                                 double y)
{
    LineCrossings(out, rings, false, y);
}

void CCalcPolyRelation::QSort(CArray<tagINSECTPTIO, tagINSECTPTIO>& list)
{
    const int n = static_cast<int>(list.GetSize());
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (list[j].dPos < list[i].dPos) {
                const tagINSECTPTIO t = list[i];
                list[i] = list[j];
                list[j] = t;
            }
        }
    }
}

int CCalcPolyRelation::GetPointStatus(double v, CArray<tagINSECTPTIO, tagINSECTPTIO>& list, int& nNearest,
                                      double& dDistance)
{
    const int n = static_cast<int>(list.GetSize());
    if (n == 0) {
        nNearest = -1;
        dDistance = 1000.0;
        return -1;
    }
    int i = 0;
    while (i < n && list[i].dPos <= v)
        ++i;
    if (i == 0 || i == n) {
        nNearest = i == 0 ? 0 : n - 1;
        dDistance = std::fabs(list[nNearest].dPos - v);
        return -1;
    }
    const double below = v - list[i - 1].dPos;
    const double above = list[i].dPos - v;
    nNearest = below < above ? i - 1 : i;
    dDistance = below < above ? below : above;
    return (i % 2 == 1) ? 1 : -1;
}

int CCalcPolyRelation::GetEdgeIndex(int nSide, int nRing, int nFigure, CDPoint& pt)
{
    for (int i = 0; i < static_cast<int>(m_EdgeInfo.GetSize()); ++i) {
        const tagEDGEINFO& e = m_EdgeInfo[i];
        if (e.nSide != nSide || e.nRing != nRing)
            continue;
        if (e.nStart == e.nEnd)
            return i;
        if (!HasCrossings(e))
            continue;
        tagRINGINSECT from = m_Insects.GetAt(e.nStart);
        tagRINGINSECT to = m_Insects.GetAt(e.nEnd);
        if (GetDistPtToPt(pt, from.pt) < NEAR_DIST || GetDistPtToPt(pt, to.pt) < NEAR_DIST)
            continue;
        if (IsInThisEdge(from, to, nSide, nRing, nFigure, pt))
            return i;
    }
    return -1;
}

int CCalcPolyRelation::IsInThisEdge(tagRINGINSECT& from, tagRINGINSECT& to, int nSide, int nRing, int nFigure,
                                    CDPoint& pt)
{
    const int b = from.nFigure[nSide];
    const int c = to.nFigure[nSide];
    // Two crossings on one figure bound either the stretch between them or,
    // when the edge leaves by the later one, the rest of the whole ring.
    const bool wraps = b == c && from.dPara[nSide] > to.dPara[nSide];
    if (b == c && !wraps)
        return nFigure == b && IsPtOnLine(pt, from.pt, to.pt) ? 1 : 0;

    CRingArray& rings = WorkSet(*this, nSide);
    const int n = rings.GetRingFigureNumber(nRing);
    if (n <= 0)
        return 0;
    const int toFigure = ((nFigure - b) % n + n) % n;
    const int toEnd = wraps ? n : ((c - b) % n + n) % n;
    if (toFigure > 0 && toFigure < toEnd)
        return 1;
    if (wraps && nFigure == b) {
        const tagFIGURE fig = rings.GetFigure(nRing, b);
        return IsPtOnLine(pt, from.pt, fig.p3) || IsPtOnLine(pt, fig.p0, to.pt) ? 1 : 0;
    }
    if (nFigure == b)
        return IsPtOnLine(pt, from.pt, rings.GetFigure(nRing, nFigure).p3) ? 1 : 0;
    if (nFigure == c)
        return IsPtOnLine(pt, rings.GetFigure(nRing, nFigure).p0, to.pt) ? 1 : 0;
    return 0;
}

int CCalcPolyRelation::IsRealIntersect(tagEDGEINFO& edge, CDPoint& pt)
{
    if (!HasCrossings(edge))
        return 0;
    const CDPoint s = m_Insects.GetAt(edge.nStart).pt;
    const CDPoint e = m_Insects.GetAt(edge.nEnd).pt;
    return GetDistPtToPt(pt, s) < CROSS_EPS || GetDistPtToPt(pt, e) < CROSS_EPS ? 1 : 0;
}

// Whole rings without crossings join no crossings, so two of them never
// count as the same stretch.
int CCalcPolyRelation::IsColInsideEdge(tagEDGEINFO& e1, tagEDGEINFO& e2)
{
    if (!HasCrossings(e1) || !HasCrossings(e2))
        return 0;
    const bool same = e1.nStart == e2.nStart && e1.nEnd == e2.nEnd;
    const bool reversed = e1.nStart == e2.nEnd && e1.nEnd == e2.nStart;
    return same || reversed ? 1 : 0;
}

CDRect CCalcPolyRelation::GetIntersectRect(tagEDGEINFO edge)
{
    if (edge.nStart == edge.nEnd || !HasCrossings(edge)) {
        CFigureArray figs;
        WorkSet(*this, edge.nSide).GetNoPointRing(figs, edge.nRing);
        return figs.GetOutRect();
    }
    CDRect box(m_Insects.GetAt(edge.nStart).pt, m_Insects.GetAt(edge.nEnd).pt);
    box.NormalizeRect();
    return box;
}

double CCalcPolyRelation::GetFarPoint(tagEDGEINFO& edge, CDPoint& pt)
{
    tagFIGURE fig{};
    if (HasCrossings(edge)) {
        tagRINGINSECT start = m_Insects.GetAt(edge.nStart);
        fig = GetNextMaxFigure(start, edge.nSide);
    } else {
        CRingArray& rings = WorkSet(*this, edge.nSide);
        if (rings.GetRingFigureNumber(edge.nRing) <= 0) {
            pt = CDPoint();
            return 0.0;
        }
        fig = rings.GetFigure(edge.nRing, 0);
    }
    const CDPoint candidates[3] = {fig.p0, CDPoint((fig.p0.x + fig.p3.x) / 2, (fig.p0.y + fig.p3.y) / 2), fig.p3};
    double best = -1.0;
    for (const CDPoint& c : candidates) {
        double score = 1000.0;
        if (HasCrossings(edge)) {
            const double ds = GetDistPtToPt(c, m_Insects.GetAt(edge.nStart).pt);
            const double de = GetDistPtToPt(c, m_Insects.GetAt(edge.nEnd).pt);
            score = ds < de ? ds : de;
        }
        if (score > best) {
            best = score;
            pt = c;
        }
    }
    return best;
}

// One scan line, vertical at x (bVertical) or horizontal at y: every
// crossing of one set is classified by the crossing counts of the other.
static void ClassifyAlongLine(CCalcPolyRelation& rel, int* pDone, bool bVertical, double dLine)
{
    CArray<tagINSECTPTIO, tagINSECTPTIO> lists[2];
    for (int side = SIDE_A; side <= SIDE_B; ++side) {
        if (bVertical)
            rel.GetRingLineVertIntersect(lists[side], WorkSet(rel, side), dLine);
        else
            rel.GetRingLineHorzIntersect(lists[side], WorkSet(rel, side), dLine);
        rel.QSort(lists[side]);
    }

    for (int side = SIDE_A; side <= SIDE_B; ++side) {
        CArray<tagINSECTPTIO, tagINSECTPTIO>& own = lists[side];
        CArray<tagINSECTPTIO, tagINSECTPTIO>& other = lists[1 - side];
        for (int k = 0; k < static_cast<int>(own.GetSize()); ++k) {
            const tagINSECTPTIO rec = own[k];
            int nearest = -1;
            double distance = 0.0;
            int status = rel.GetPointStatus(rec.dPos, other, nearest, distance);
            CDPoint pt = LinePoint(bVertical, dLine, rec.dPos);
            const int h = rel.GetEdgeIndex(side, rec.nRing, rec.nFigure, pt);
            if (h < 0 || rel.IsRealIntersect(rel.m_EdgeInfo[h], pt))
                continue;
            if (distance < NEAR_DIST) {
                const tagINSECTPTIO closest = other[nearest];
                CDPoint npt = LinePoint(bVertical, dLine, closest.dPos);
                const int u = rel.GetEdgeIndex(1 - side, closest.nRing, closest.nFigure, npt);
                if (u < 0)
                    continue;
                if (rel.IsColInsideEdge(rel.m_EdgeInfo[h], rel.m_EdgeInfo[u]))
                    status = 0;
            }
            pDone[h] = 1;
            ApplyLineStatus(rel.m_EdgeInfo[h], status);
        }
    }
}

void CCalcPolyRelation::SetEdgeAttrByY(int* pDone, double x, int nCount)
{
    if (nCount > 0)
        ClassifyAlongLine(*this, pDone, true, x);
}

void CCalcPolyRelation::SetEdgeAttrByX(int* pDone, double y, int nCount)
{
    if (nCount > 0)
        ClassifyAlongLine(*this, pDone, false, y);
}

// Classifies the edges no scan line has reached by a horizontal line through
// their far point against the other set.
static void ClassifyByFarPoint(CCalcPolyRelation& rel, int* pDone, bool bNeedFar)
{
    CArray<tagINSECTPTIO, tagINSECTPTIO> list;
    for (int i = 0; i < static_cast<int>(rel.m_EdgeInfo.GetSize()); ++i) {
        if (pDone[i])
            continue;
        tagEDGEINFO& e = rel.m_EdgeInfo[i];
        CDPoint pt;
        if (rel.GetFarPoint(e, pt) <= NEAR_DIST && bNeedFar)
            continue;
        rel.GetRingLineHorzIntersect(list, WorkSet(rel, 1 - e.nSide), pt.y);
        rel.QSort(list);
        int nearest = -1;
        double distance = 0.0;
        const bool inside = rel.GetPointStatus(pt.x, list, nearest, distance) > 0;
        const int own = e.nSide == SIDE_A ? 1 : 2;
        if (inside)
            SetDecided(e, 3, 3 - own);
        else
            SetDecided(e, 0, own);
        pDone[i] = 1;
    }
}

void CCalcPolyRelation::ProcessDetail(int* pDone)
{
    ClassifyByFarPoint(*this, pDone, true);

    const int n = static_cast<int>(m_EdgeInfo.GetSize());
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n && !pDone[i]; ++j) {
            tagEDGEINFO& a = m_EdgeInfo[i];
            tagEDGEINFO& b = m_EdgeInfo[j];
            if (pDone[j] || a.nSide == b.nSide || !IsColInsideEdge(a, b))
                continue;
            a.nUndecided = 1;
            b.nUndecided = 1;
            (a.nSide == SIDE_B ? a : b).nRemove = 1;
            pDone[i] = 1;
            pDone[j] = 1;
        }
    }

    ClassifyByFarPoint(*this, pDone, false);
}

int CCalcPolyRelation::SetEdgeInnerOuter()
{
    const int n = static_cast<int>(m_EdgeInfo.GetSize());
    if (n == 0)
        return 1;
    std::vector<int> done(n, 0);
    std::vector<CDRect> boxes(n);
    for (int i = 0; i < n; ++i)
        boxes[i] = GetIntersectRect(m_EdgeInfo[i]);

    // Each edge casts at most one line, so the sweep ends even when a line
    // misses the edge it was cast for; those are left to the far points.
    for (int i = 0; i < n; ++i) {
        if (done[i])
            continue;
        const CDRect& box = boxes[i];
        if (box.Height() >= box.Width())
            SetEdgeAttrByX(done.data(), (box.top + box.bottom) / 2, n);
        else
            SetEdgeAttrByY(done.data(), (box.left + box.right) / 2, n);
    }
    ProcessDetail(done.data());

    for (int i = n - 1; i >= 0; --i) {
        if (m_EdgeInfo[i].nRemove == 1)
            m_EdgeInfo.RemoveAt(i);
    }
    return 1;
}
