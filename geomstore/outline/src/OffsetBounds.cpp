// The bounds check at the offsets' exits.
#include "OffsetBounds.h"

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace offsetbounds {

namespace {

// The offsets fit and simplify their outlines to about this at their work
// size of 50 units: larger sets are worked scaled down and keep it in
// proportion.
const double kOffsetWidth = 0.01;
const double kOffsetWorkSize = 50.0;
// The region is moved this far (times the width) at these odd angles
// (degrees) to make a broken result again.
const double kMoveWidths[] = {0.37, 1.9, 7.3};
const double kMoveAngles[] = {37.0, 161.0, 263.0};
const int kMoves = 3;

thread_local int g_nOffsetRuns = 0;

// The piece a rounded corner's side ends in is at most this many widths
// long, and bends off the side by this share of the width.
const double kCornerPieceWidths = 1.0;
const double kCornerPieceBend = 0.01;

// The side as it runs up to the corner at its end, its last piece a curve
// that bends off it by a hair: the spacing joins a curve to its neighbour
// round, and the piece keeps the outline where it was. A curve flat along
// an axis would be read as a line.
void AppendSideEndingInCurve(CFigureArray& out, const tagFIGURE& side, double dWidth)
{
    const CDPoint along = side.p3 - side.p0;
    const double length = along.GetLength();
    const CDPoint start = side.p3 - along * std::min(0.5, kCornerPieceWidths * dWidth / length);
    tagFIGURE head = side;
    head.p3 = start;
    out.Add(head);
    const CDPoint third = (side.p3 - start) / 3.0;
    const CDPoint bend = CDPoint(-along.y, along.x) * (kCornerPieceBend * dWidth / length);
    out.Add(MakeBezierFigure(start, start + third + bend, side.p3 - third + bend, side.p3));
}

// The region with round joins wherever one of the corners given stands
// between two lines; its rings read as the spacing and the check read
// them, without degenerate figures and a curve flat along an axis a line.
void RoundCornersAt(CRingArray& out, const CRingArray& region, const std::vector<CDPoint>& corners, double dWidth)
{
    CFigureArray ring;
    CFigureArray rounded;
    for (int r = 0; r < region.GetRingNumbers(); ++r) {
        region.GetNoPointRing(ring, r);
        rounded.RemoveAll();
        const int n = ring.GetSizes();
        for (int k = 0; k < n; ++k) {
            const tagFIGURE side = ring.GetAt(k);
            const tagFIGURE next = ring.GetAt((k + 1) % n);
            const bool bCorner = std::find(corners.begin(), corners.end(), side.p3) != corners.end();
            if (bCorner && side.nType == FIGURE_LINE && next.nType == FIGURE_LINE)
                AppendSideEndingInCurve(rounded, side, dWidth);
            else
                rounded.Add(side);
        }
        out.AddNewRing(rounded);
        out.SetRingAttr(out.GetRingNumbers() - 1, region.GetRingAttr(r));
    }
}

class COffsetGuard : public CBoundsGuard {
public:
    COffsetGuard(const char* pszName, int nOperation, double dWidth, CRingArray& source,
                 const offsetcheck::tagOFFSETSPEC& spec, const std::function<void(CRingArray&, CRingArray&)>& make)
        : CBoundsGuard(pszName, nOperation, dWidth), m_dWidth(dWidth), m_bMitred(spec.nCornerMode == 0),
          m_Source(source), m_Make(make),
          m_pPoints(COffsetRun::IsNested() ? nullptr : new offsetcheck::COffsetPointCheck(source, spec, dWidth))
    {
    }

    // The attempts of the guard: a mitred offset whose breach the moves
    // cannot clear is made again with round joins at the corners whose
    // mitres could have broken it, which any user takes over a mitre that
    // reaches into a neighbour.
    int Attempts() const { return m_pPoints && m_bMitred ? kMoves + 1 : kMoves; }

protected:
    void Make(CRingArray& candidate, int nAttempt) override
    {
        if (nAttempt > kMoves) {
            MakeRounded(candidate);
            return;
        }
        const double angle = kMoveAngles[nAttempt - 1] * std::acos(-1.0) / 180.0;
        const double dx = kMoveWidths[nAttempt - 1] * m_dWidth * std::cos(angle);
        const double dy = kMoveWidths[nAttempt - 1] * m_dWidth * std::sin(angle);
        CRingArray moved;
        moved.Add(m_Source);
        moved.MoveGraph(dx, dy, 0);
        m_Make(candidate, moved);
        candidate.MoveGraph(-dx, -dy, 0);
    }

    // The region itself is nearer a grow than nothing.
    void Keep(CRingArray& candidate) override { candidate.Add(m_Source); }

    double JudgeBreach(const CRingArray& rings, int nFirst, std::string& figures) override
    {
        if (!m_pPoints)
            return 0.0;
        char text[512] = {};
        const double breach = m_pPoints->Breach(rings, nFirst, text, sizeof text, &m_BreachPoints);
        figures += text;
        return breach;
    }

    std::string DescribeAttempt(int nAttempt) const override
    {
        if (nAttempt <= kMoves || m_Rounded.empty())
            return std::string();
        char text[128];
        std::snprintf(text, sizeof text, "round joins at %d corner%s, the first at (%.4f, %.4f)",
                      static_cast<int>(m_Rounded.size()), m_Rounded.size() > 1 ? "s" : "", m_Rounded[0].x,
                      m_Rounded[0].y);
        return text;
    }

private:
    // From the region with round joins at the corners near every point any
    // attempt was found off the offset at.
    void MakeRounded(CRingArray& candidate)
    {
        m_Rounded.clear();
        for (const CDPoint& pt : m_BreachPoints)
            m_pPoints->AppendMitreCornersNear(pt, m_Rounded);
        CRingArray rounded;
        RoundCornersAt(rounded, m_Source, m_Rounded, m_dWidth);
        m_Make(candidate, rounded);
    }

    double m_dWidth;
    bool m_bMitred;
    CRingArray& m_Source;
    const std::function<void(CRingArray&, CRingArray&)>& m_Make;
    std::unique_ptr<offsetcheck::COffsetPointCheck> m_pPoints;
    std::vector<CDPoint> m_BreachPoints;
    std::vector<CDPoint> m_Rounded;
};

} // namespace

COffsetRun::COffsetRun() { ++g_nOffsetRuns; }

COffsetRun::~COffsetRun() { --g_nOffsetRuns; }

bool COffsetRun::IsNested() { return g_nOffsetRuns > 1; }

void GuardOffset(const char* pszName, int nOperation, CRingArray& result, int nFirst, CRingArray& source,
                 const offsetcheck::tagOFFSETSPEC& spec, const std::function<void(CRingArray&, CRingArray&)>& make)
{
    if (source.GetRingNumbers() == 0 || !source.IsClose())
        return;
    CDRect box = source.GetOutRect();
    box.NormalizeRect();
    const double side = std::max(box.Width(), box.Height());
    // A set with no extent has nothing to grow.
    if (side < GEO_EPS)
        return;
    const double width = kOffsetWidth * std::max(1.0, side / kOffsetWorkSize);
    const tagREGIONMEASURE region = MeasureRegion(source, 0, true, width);
    if (region.dLength < GEO_EPS)
        return;
    COffsetGuard guard(pszName, nOperation, width, source, spec, make);
    guard.SetInputs(region, tagREGIONMEASURE(), &source, nullptr);
    // An offset in steps starts its result anew.
    guard.Check(result, std::min(nFirst, result.GetRingNumbers()), guard.Attempts());
}

} // namespace offsetbounds
