// The point-by-point check of offsets.
#include "OffsetCheck.h"

#include "../../shapes/src/FigureGrid.h"
#include "../../shapes/src/RegionLocator.h"

#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>

#include <classlib/Array.h>
#include <classlib/ThreadScratch.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace offsetcheck {

namespace {

// The check's width is this many of the offset's coincidence width: the
// fits, simplifications and the scaling of the work keep the outline well
// within one; samples stand half as far again off the distance.
const double kCheckWidths = 2.0;
const double kSampleWidths = 1.5;
// The region's outline is sampled no closer apart than this many widths
// nor this many distances.
const double kSampleSpacingWidths = 40.0;
const double kSampleSpacingDistances = 4.0;
// The region is flattened within this share of the width to measure
// distances from it, a result within the width to tell points' sides.
const double kRegionFlatShare = 0.5;
// The region's and the result's outlines are kept in cells a quarter as
// many as a locator takes by default: the check asks each for few points
// and distances, and building and walking finer cells costs more than the
// more pieces each cell holds.
const double kCheckCellsPerPiece = CRegionLocator::kCellsPerPiece / 4;
// Pieces shorter than this are not sampled.
const double kShortestPiece = 1e-9;
// Where the mitres of a closed outline may reach from the end of a side's
// offset: the join of two offsets is taken no farther than twice the
// distance from the end of the first.
const double kMitreReach = 2.0;
// The points off the offset a breach reports, the first found.
const size_t kBreachPoints = 8;

// A point that a sound result holds (bInside) or leaves out.
struct tagPROBE {
    CDPoint pt;
    bool bInside;
};

using Wedge = std::array<CDPoint, 4>;

double Cross(const CDPoint& a, const CDPoint& b) { return a.x * b.y - a.y * b.x; }

// Whether the point lies in the convex quadrilateral or within tol of it.
bool NearWedge(const Wedge& w, const CDPoint& pt, double tol)
{
    int left = 0;
    int right = 0;
    double nearest = 1e300;
    for (int i = 0; i < 4; ++i) {
        const CDPoint a = w[i];
        const CDPoint b = w[(i + 1) % 4];
        const double side = Cross(b - a, pt - a);
        ++(side >= 0 ? left : right);
        const CDPoint d = b - a;
        const double len2 = d.x * d.x + d.y * d.y;
        const double t = len2 > 0 ? std::clamp(((pt.x - a.x) * d.x + (pt.y - a.y) * d.y) / len2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, (pt - (a + d * t)).GetLength());
    }
    return left == 4 || right == 4 || nearest <= tol;
}

// Whether the line runs straight back along the line before it.
bool TurnsStraightBack(const tagFIGURE& before, const tagFIGURE& line)
{
    if (before.nType != FIGURE_LINE || line.nType != FIGURE_LINE)
        return false;
    const CDPoint u = before.p3 - before.p0;
    const CDPoint v = line.p3 - line.p0;
    return std::fabs(Cross(u, v)) < 1e-12 * u.GetLength() * v.GetLength() && u.x * v.x + u.y * v.y < 0;
}

// The ring's sides without its hairs, lines that run out and straight back
// along themselves and bound nothing: a line and the line back along it
// are the one line from the first's start to the second's end. False when
// the ring has none.
bool FoldHairs(const std::vector<tagFIGURE>& ring, std::vector<tagFIGURE>& folded)
{
    folded.clear();
    bool bFolded = false;
    for (const tagFIGURE& fig : ring) {
        if (folded.empty() || !TurnsStraightBack(folded.back(), fig)) {
            folded.push_back(fig);
            continue;
        }
        bFolded = true;
        folded.back().p3 = fig.p3;
        if (folded.back().p0 == folded.back().p3)
            folded.pop_back();
    }
    return bFolded;
}

// The lists of a check, kept by the thread from one check to the next: an
// offset in many steps, as a contour fill, checks every step.
struct Lists {
    std::vector<tagPROBE> probes;
    std::vector<Wedge> wedges;
    std::vector<CDRect> wedgeBoxes;
    CFigureGrid wedgeGrid;
    std::vector<int> found;
    CFigureArray ring;
    std::vector<tagFIGURE> sides;
    std::vector<tagFIGURE> folded;
};

} // namespace

struct COffsetPointCheck::Impl {
    // The distances are measured from the region's outline; the mitres
    // stand at the corners of the rings given.
    Impl(const CRingArray& region, const CRingArray& cornered, const tagOFFSETSPEC& s, double dWidth)
        : spec(s), h(s.dDistance), width(dWidth), tol(kCheckWidths * dWidth),
          shortestCutter(std::sqrt(8 * s.dDistance * kCheckWidths * dWidth)),
          source(region, 0, kRegionFlatShare * dWidth, s.dDistance + kCheckWidths * dWidth, kCheckCellsPerPiece),
          lists(*lease), probes(lists.probes), wedges(lists.wedges),
          wedgeGrid(lists.wedgeGrid), found(lists.found)
    {
        probes.clear();
        wedges.clear();
        if (spec.nCornerMode == 0)
            AddWedges(cornered);
        AddProbes(region.m_FigureArray.GetSizes());
    }

    // Beyond each corner where two straight sides meet, on either side,
    // the quadrilateral from the corner through the ends of the sides'
    // offsets to where the offsets cross, when the crossing lies within the
    // reach of a mitre. The rings are read as the spacing reads them:
    // without degenerate figures, and a Bezier flat along an axis a line;
    // a ring with hairs is read with them and without them, as the spacing
    // spaces the region of a ring that crosses itself.
    void AddWedges(const CRingArray& region)
    {
        std::vector<CDRect>& boxes = lists.wedgeBoxes;
        boxes.clear();
        CFigureArray& ring = lists.ring;
        std::vector<tagFIGURE>& sides = lists.sides;
        std::vector<tagFIGURE>& folded = lists.folded;
        for (int r = 0; r < region.GetRingNumbers(); ++r) {
            region.GetNoPointRing(ring, r);
            sides.clear();
            for (int k = 0; k < ring.GetSizes(); ++k)
                sides.push_back(ring.GetAt(k));
            AddRingWedges(sides);
            if (FoldHairs(sides, folded))
                AddRingWedges(folded);
        }
        wedgeGrid.Build(boxes, tol);
    }

    void AddRingWedges(const std::vector<tagFIGURE>& ring)
    {
        std::vector<CDRect>& boxes = lists.wedgeBoxes;
        const size_t n = ring.size();
        for (size_t k = 0; k < n; ++k) {
            const tagFIGURE& in = ring[k];
            const tagFIGURE& out = ring[(k + 1) % n];
            if (in.nType != FIGURE_LINE || out.nType != FIGURE_LINE)
                continue;
            const CDPoint u = in.p3 - in.p0;
            const CDPoint v = out.p3 - out.p0;
            const double lu = u.GetLength();
            const double lv = v.GetLength();
            const double cross = Cross(u, v);
            if (std::fabs(cross) < 1e-12 * lu * lv)
                continue;
            for (double side : {1.0, -1.0}) {
                const CDPoint a = in.p3 + CDPoint(-u.y, u.x) * (side * h / lu);
                const CDPoint b = out.p0 + CDPoint(-v.y, v.x) * (side * h / lv);
                const CDPoint tip = a + u * (Cross(b - a, v) / cross);
                if ((tip - a).GetLength() > kMitreReach * h + tol)
                    continue;
                const Wedge w = {in.p3, a, tip, b};
                CDRect box(w[0], w[0]);
                for (const CDPoint& p : w)
                    box |= CDRect(p, p);
                box.NormalizeRect();
                wedges.push_back(w);
                boxes.push_back(box);
            }
        }
    }

    bool InMitre(const CDPoint& pt)
    {
        if (wedges.empty())
            return false;
        wedgeGrid.Query(CDRect(pt.x - tol, pt.y - tol, pt.x + tol, pt.y + tol), found);
        for (int i : found)
            if (NearWedge(wedges[i], pt, tol))
                return true;
        return false;
    }

    // What a sound result does with the point: 1 holds it, -1 leaves it
    // out, 0 either (within the width of where the offset puts its outline).
    int Expected(const CDPoint& pt)
    {
        const bool bNear = source.IsWithin(pt, h - tol);
        if (spec.nKind == CHECK_BAND)
            return bNear ? 1 : (IsBeyond(pt) ? -1 : 0);
        if (spec.nKind == CHECK_SHRINK) {
            if (bNear || source.Locate(pt, width) <= 0)
                return -1;
            return IsBeyond(pt) ? 1 : 0;
        }
        if (bNear)
            return 1;
        const int side = source.Locate(pt, width);
        if (side > 0)
            return 1;
        return !spec.bHolesFilled && side < 0 && IsBeyond(pt) ? -1 : 0;
    }

    // Farther than the distance and the width from the outline, where no
    // mitre reaches.
    bool IsBeyond(const CDPoint& pt) { return !source.IsWithin(pt, h + tol) && !InMitre(pt); }

    // The probes of one sample q of the outline, n its normal out of the
    // region: within the distance of the outline, which a sound result puts
    // on the offset's side unless another stretch of the outline lies near
    // (asked only of a probe the result puts elsewhere), and beyond it where
    // nothing of the outline, nor a mitre, comes as near. Outside the region
    // the probes beyond the distance mostly lie beyond it, and are asked
    // only when the result holds them; inside, where strokes are often
    // narrower than twice the distance, they are asked first. A shrink
    // leaves out what lies within the distance: its hole round a hole of the
    // region is lost as a whole, so the first sample of each ring tells.
    void AddSampleProbes(const CDPoint& q, const CDPoint& n, bool bFirstOfRing)
    {
        const double inner = h > 2 * kSampleWidths * tol ? h - kSampleWidths * tol : h / 2;
        const CDPoint beyondOut = q + n * (h + kSampleWidths * tol);
        const CDPoint beyondIn = q - n * (h + kSampleWidths * tol);
        switch (spec.nKind) {
        case CHECK_GROW:
            probes.push_back({q + n * inner, true});
            if (!spec.bHolesFilled)
                probes.push_back({beyondOut, false});
            break;
        case CHECK_SHRINK:
            if (bFirstOfRing)
                probes.push_back({q - n * inner, false});
            probes.push_back({beyondIn, true});
            break;
        default:
            probes.push_back({q + n * inner, true});
            probes.push_back({q - n * inner, true});
            probes.push_back({beyondOut, false});
            probes.push_back({beyondIn, false});
            break;
        }
    }

    // Samples along each ring of the region's flattened outline, the
    // spacing apart, and at least one a ring; on the whole no more than one
    // a figure of the region.
    void AddProbes(int nFigures)
    {
        const std::vector<CRegionLocator::Piece>& pieces = source.Pieces();
        double length = 0;
        for (const CRegionLocator::Piece& piece : pieces)
            length += (piece.b - piece.a).GetLength();
        const double spacing =
            std::max({kSampleSpacingDistances * h, kSampleSpacingWidths * width, length / std::max(nFigures, 1)});
        size_t first = 0;
        while (first < pieces.size()) {
            size_t end = first;
            while (end < pieces.size() && pieces[end].nRing == pieces[first].nRing)
                ++end;
            const double inside = InsideSideOfRing(pieces, first, end);
            if (inside != 0)
                AddRingProbes(pieces, first, end, spacing, inside);
            first = end;
        }
    }

    // 1 when the region lies left of the ring's pieces, -1 right, 0 when no
    // piece tells.
    double InsideSideOfRing(const std::vector<CRegionLocator::Piece>& pieces, size_t first, size_t end)
    {
        for (size_t i = first; i < end; ++i) {
            const CDPoint d = pieces[i].b - pieces[i].a;
            const double len = d.GetLength();
            if (len < 2 * tol)
                continue;
            const CDPoint left(-d.y / len, d.x / len);
            const int side = source.Locate((pieces[i].a + pieces[i].b) / 2 + left * tol, width);
            if (side != 0)
                return side;
        }
        return 0;
    }

    void AddRingProbes(const std::vector<CRegionLocator::Piece>& pieces, size_t first, size_t end, double spacing,
                       double inside)
    {
        double run = spacing;
        bool bFirst = true;
        for (size_t i = first; i < end; ++i) {
            const CDPoint a = pieces[i].a;
            const CDPoint d = pieces[i].b - a;
            const double len = d.GetLength();
            run += len;
            if (len < kShortestPiece || run < spacing)
                continue;
            const CDPoint out = CDPoint(d.y / len, -d.x / len) * inside;
            const int count = static_cast<int>(std::ceil(len / spacing));
            for (int k = 0; k < count; ++k)
                AddSampleProbes(a + d * ((k + 0.5) / count), out, bFirst && k == 0);
            bFirst = false;
            run = 0;
        }
    }

    // The last point of an outline whose distance from the region was
    // measured, and that distance.
    struct tagMEASURED {
        CDPoint pt;
        double d = -1;
    };

    // The corners of the mitres within the farthest any mitre the spacing
    // takes reaches from its corner of the point. The nearest is not always
    // the one: a mitre made of sides the path was read with wrongly stands
    // off the corners of the sides it has.
    void AppendCornersNear(const CDPoint& pt, std::vector<CDPoint>& corners) const
    {
        const double reach = h * std::sqrt(1 + kMitreReach * kMitreReach) + tol;
        for (const Wedge& w : wedges) {
            const bool bKnown = std::find(corners.begin(), corners.end(), w[0]) != corners.end();
            if ((pt - w[0]).GetLength() <= reach && !bKnown)
                corners.push_back(w[0]);
        }
    }

    // The points of the result's outline: each figure's start, and the
    // middle of each arc (the joins the offsets add, which no fit checks);
    // and each ring's side of the region by its start. The first points
    // found off the offset go to pAt.
    int CheckOutline(const CRingArray& result, int nFirst, CDPoint& firstAt, double& excess,
                     std::vector<CDPoint>* pAt)
    {
        int broken = 0;
        const auto count = [&](const CDPoint& pt, double off) {
            if (off <= 0)
                return;
            if (broken++ == 0)
                firstAt = pt;
            if (pAt != nullptr && broken <= static_cast<int>(kBreachPoints))
                pAt->push_back(pt);
            excess += off;
        };
        for (int r = nFirst; r < result.GetRingNumbers(); ++r) {
            tagMEASURED last;
            for (int f = 0; f < result.GetRingFigureNumber(r); ++f) {
                tagFIGURE fig = result.GetFigure(r, f);
                count(fig.p0, DistanceExcess(fig.p0, last));
                if (fig.nType == FIGURE_ARC) {
                    const CDPoint mid = GetMiddlePoint(fig);
                    count(mid, DistanceExcess(mid, last));
                }
                if (fig.nType == FIGURE_LINE && (fig.p3 - fig.p0).GetLength() > shortestCutter) {
                    const CDPoint mid = (fig.p0 + fig.p3) * 0.5;
                    count(mid, NearerExcess(mid, last));
                }
                if (f == 0)
                    count(fig.p0, SideExcess(fig.p0));
            }
        }
        return broken;
    }

    // How far the outline's point lies off the distance from the region. A
    // distance changes no more than the point moves: a point as near to the
    // last one measured as that one lies inside the band of sound distances
    // keeps the distance too, and is not measured.
    double DistanceExcess(const CDPoint& pt, tagMEASURED& last)
    {
        const double moved = (pt - last.pt).GetLength();
        if (last.d - moved >= h - tol && last.d + moved < h + tol)
            return 0;
        const double d = source.Distance(pt, h + tol);
        last.pt = pt;
        last.d = d;
        if (d < h - tol)
            return h - tol - d;
        if (d >= h + tol && !(spec.nCornerMode == 0 && InMitre(pt)))
            return tol;
        return 0;
    }

    // How much nearer than the distance the middle of a line of the outline
    // lies: a line drawn across a corner in place of its join cuts the
    // corner off, though both its ends lie at the distance. A line may lie
    // farther where it joins offsets across a gap. A chord of the join's
    // circle cuts no deeper than the width unless it is longer than
    // shortestCutter.
    double NearerExcess(const CDPoint& pt, tagMEASURED& last)
    {
        const double moved = (pt - last.pt).GetLength();
        if (last.d - moved >= h - tol)
            return 0;
        const double d = source.Distance(pt, h + tol);
        last.pt = pt;
        last.d = d;
        return d < h - tol ? h - tol - d : 0.0;
    }

    // A grow's outline lies outside the region, a shrink's inside.
    double SideExcess(const CDPoint& pt)
    {
        if (spec.nKind == CHECK_BAND)
            return 0;
        const int side = source.Locate(pt, width);
        const bool bWrongSide = spec.nKind == CHECK_GROW ? side > 0 : side < 0;
        return bWrongSide ? tol : 0.0;
    }

    tagOFFSETSPEC spec;
    double h;
    double width;
    double tol;
    double shortestCutter;
    CRegionLocator source;
    CScratchLease<Lists> lease;
    Lists& lists;
    std::vector<tagPROBE>& probes;
    std::vector<Wedge>& wedges;
    CFigureGrid& wedgeGrid;
    std::vector<int>& found;
};

// A grow whose holes are filled is the grow of the region with its holes
// filled, but where the grow closes a bay: it is held to the rings inside
// no other, so that a hole of the region kept in it, or one of its own
// left inside the region, lies off the distance. The mitres of the holes'
// corners, grown on their own, may stand out of it.
COffsetPointCheck::COffsetPointCheck(const CRingArray& region, const tagOFFSETSPEC& spec, double dWidth)
{
    if (!spec.bHolesFilled) {
        m_pImpl.reset(new Impl(region, region, spec, dWidth));
        return;
    }
    CRingArray outer;
    region.GetOutRing(outer);
    m_pImpl.reset(new Impl(outer, region, spec, dWidth));
}

COffsetPointCheck::~COffsetPointCheck() = default;

void COffsetPointCheck::AppendMitreCornersNear(const CDPoint& pt, std::vector<CDPoint>& corners) const
{
    m_pImpl->AppendCornersNear(pt, corners);
}

double COffsetPointCheck::Breach(const CRingArray& result, int nFirst, char* pszFigures, int nSize,
                                 std::vector<CDPoint>* pAt)
{
    Impl& c = *m_pImpl;
    CRegionLocator located(result, nFirst, c.width, 0.0, kCheckCellsPerPiece);
    int wrong = 0;
    CDPoint wrongAt;
    for (const tagPROBE& probe : c.probes) {
        const int side = located.Locate(probe.pt, 0.0);
        if ((side > 0) == probe.bInside)
            continue;
        const int expected = c.Expected(probe.pt);
        if (expected == 0 || expected == side)
            continue;
        if (wrong++ == 0)
            wrongAt = probe.pt;
        if (pAt != nullptr && wrong <= static_cast<int>(kBreachPoints))
            pAt->push_back(probe.pt);
    }
    CDPoint offAt;
    double excess = 0;
    const int off = c.CheckOutline(result, nFirst, offAt, excess, pAt);
    if (wrong == 0 && off == 0)
        return 0;
    if (pszFigures != nullptr && nSize > 0)
        std::snprintf(pszFigures, nSize,
                      "; by points (distance %.6f, width %.6f): %d of %d probes on the wrong side, first at "
                      "(%.4f, %.4f); %d outline points off the distance by %.4f in all, first at (%.4f, %.4f)",
                      c.h, c.tol, wrong, static_cast<int>(c.probes.size()), wrongAt.x, wrongAt.y, off, excess,
                      offAt.x, offAt.y);
    return (wrong * c.tol + excess) * c.tol;
}

} // namespace offsetcheck
