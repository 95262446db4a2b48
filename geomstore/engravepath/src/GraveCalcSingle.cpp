// Single-line mode: the centre-line segments deeper than the width are linked
// at their shared ends, chained into paths, rid of the steep branches that run
// into the outline's corners, and joined where they continue one another most
// straightly.
#include <geomstore/GraveCalc3D.h>

#include "GraveProgress.h"

#include <geomstore/CorrespondingCollect.h>
#include <geomstore/FigureMeasure.h>

#include <geomath/GeoConst.h>
#include <geomath/LineRelation.h>
#include <geomath/Hypot.h>

#include <cmath>
#include <vector>

namespace {

const int SINGLE_SLICES = 100;

// Compares in plan only, by the sum of the x and y differences, so ends at different depths still
// meet.
bool SingleMeets(const CDPoint& a, const CDPoint& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < GEO_EPS;
}

CDPoint SinglePlan(const C3DDPoint& p) { return CDPoint(p.x, p.y); }

// Cuts the longer side of the plan box into strips, so an end point is compared only with those
// filed under its own strip. extent must be above zero, since Slice divides by it.
struct SingleSlicing {
    bool alongX;
    double origin;
    double extent;

    double Coord(const C3DDPoint& p) const { return alongX ? p.x : p.y; }
    int Slice(double v) const
    {
        // With origin 0 and extent 50, v = 12.3 gives 24.6 and so slice 24. The clamp below keeps
        // v at the far border, which gives 100, in slice 99.
        const int k = static_cast<int>((v - origin) * SINGLE_SLICES / extent);
        return k < 0 ? 0 : (k >= SINGLE_SLICES ? SINGLE_SLICES - 1 : k);
    }
};

// Files a point under its slice, and under the neighbouring slice when it
// lies on their border.
void SingleFilePoint(CCorrespondingCollect& index, const SingleSlicing& slicing, const C3DDPoint& p, int value)
{
    const double v = slicing.Coord(p);
    const int k = slicing.Slice(v);
    index.AddAnKey(k, value);
    if (k < 1)
        return;
    const double width = slicing.extent / SINGLE_SLICES;
    // A lookup reads a single slice, so a point on a border has to be found from both sides. With
    // slices 0.5 wide from 0, a point at 12.0 falls in slice 24 and is filed under 23 too.
    if (std::fabs(v - (slicing.origin + width * k)) < GEO_EPS)
        index.AddAnKey(k - 1, value);
    if (k + 1 < SINGLE_SLICES && std::fabs(v - (slicing.origin + width * (k + 1))) < GEO_EPS)
        index.AddAnKey(k + 1, value);
}

// End 0 is ptStart and end 1 is ptEnd. The link is a segment index, -2 while the end is not yet
// settled, or -1 when it has no single partner.
int& SingleLinkOf(tagAXISSEGMENT& s, int end) { return end == 0 ? s.nLinkStart : s.nLinkEnd; }
// Tells which end of the linked segment touches this one; it has meaning only where the link is 0
// or more.
int& SingleEndOf(tagAXISSEGMENT& s, int end) { return end == 0 ? s.nEndOfLinkStart : s.nEndOfLinkEnd; }
const C3DDPoint& SinglePointOf(const tagAXISSEGMENT& s, int end) { return end == 0 ? s.ptStart : s.ptEnd; }

bool PathsMeet(const tagAXISPATH& p, const tagAXISPATH& q)
{
    return SingleMeets(q.ptStart, p.ptStart) || SingleMeets(q.ptEnd, p.ptStart) || SingleMeets(q.ptStart, p.ptEnd) ||
           SingleMeets(q.ptEnd, p.ptEnd);
}

// Finds the representative of a path's piece; a root is its own parent. Each step also points k at
// its grandparent, which keeps later searches short.
int PieceRoot(std::vector<int>& parent, int k)
{
    while (parent[k] != k)
        k = parent[k] = parent[parent[k]];
    return k;
}

bool MeetsCorner(const tagAXISPATH& p, const CArray<tagAXISSEGMENT>& corners)
{
    for (INT_PTR i = 0; i < corners.GetSize(); ++i) {
        for (int end = 0; end < 2; ++end) {
            const CDPoint at = SinglePlan(SinglePointOf(corners[i], end));
            if (SingleMeets(at, p.ptStart) || SingleMeets(at, p.ptEnd))
                return true;
        }
    }
    return false;
}

// A spur goes only where a path of its piece (the paths joined to it end to
// end) stays. Where every path of a piece is a spur and they branch, from
// each other or from the lines into the corners (a square's lines from one
// point into its corners; a shape's one line, steep where it runs into a
// corner a short side splits), they all stay, or the piece would get no
// line at all.
void KeepPiecesOfSpursOnly(CArray<tagAXISPATH>& paths, const CArray<tagAXISSEGMENT>& corners)
{
    // On entry nDone is 1 for a spur and 0 for a path that stays; clearing it is what saves a spur
    // from being dropped.
    const int n = static_cast<int>(paths.GetSize());
    std::vector<int> parent(n);
    for (int k = 0; k < n; ++k)
        parent[k] = k;
    std::vector<char> bBranched(n, 0);
    for (int k = 0; k < n; ++k) {
        for (int j = k + 1; j < n; ++j) {
            if (PathsMeet(paths[k], paths[j])) {
                bBranched[k] = bBranched[j] = 1;
                // Joining the roots, not the paths themselves, merges the two whole pieces even
                // when both already hold several paths.
                parent[PieceRoot(parent, j)] = PieceRoot(parent, k);
            }
        }
        // A path that meets no other path still counts as branched when it touches a line into a
        // corner.
        bBranched[k] = bBranched[k] || MeetsCorner(paths[k], corners);
    }
    std::vector<char> bStays(n, 0), bPieceBranched(n, 0);
    for (int k = 0; k < n; ++k) {
        const int root = PieceRoot(parent, k);
        // Flags are gathered at the root, so one path that stays settles it for the whole piece.
        bStays[root] = bStays[root] || paths[k].nDone == 0;
        bPieceBranched[root] = bPieceBranched[root] || bBranched[k];
    }
    for (int k = 0; k < n; ++k) {
        const int root = PieceRoot(parent, k);
        // A lone spur that touches neither another path nor a corner line keeps nDone at 1 and is
        // dropped.
        if (!bStays[root] && bPieceBranched[root])
            paths[k].nDone = 0;
    }
}

} // namespace

// Links the segments, walks them into paths until no unused segment is left, then hands the paths
// on for joining. Ring k of pathRings holds the figures of paths[k], so the two must always be
// added to together.
void C3DGraveCalc::TraceCentreLines(CRingArray& out)
{
    // Where no two nodes are linked (a square, whose centre lines meet in
    // one point), the lines from the corners are the centre lines.
    if (m_Links.GetSize() == 0)
        m_Links.Copy(m_CornerLinks);
    // Must come before the walk: it clears nUsed and sets the links that FindStartSegment and
    // NextSegment read.
    LinkCentreSegments();
    // Serves only to scale the progress messages.
    int freeEnds = 0;
    for (INT_PTR i = 0; i < m_Links.GetSize(); ++i)
        freeEnds += (m_Links[i].nLinkStart == -1 ? 1 : 0) + (m_Links[i].nLinkEnd == -1 ? 1 : 0);
    CArray<tagAXISPATH> paths;
    paths.SetSize(0, 8);
    CRingArray pathRings;
    CFigureArray figures;
    tagFIGURE fig;
    tagAXISPATH path;
    int direction = 0;
    while (FindStartSegment(fig, path, direction)) {
        figures.RemoveAll();
        figures.Add(fig);
        // nDirect carries the index of the segment in m_Links, which is how the walk recognises
        // its first segment again.
        const int first = fig.nDirect;
        path.dLength = Hypot(fig.p3.x - fig.p0.x, fig.p3.y - fig.p0.y);
        // NextSegment does not look at nUsed, so a closed loop is ended by coming back to the
        // first segment, and the step count bounds the walk in any case.
        for (INT_PTR steps = 0; steps < m_Links.GetSize() && NextSegment(fig, path, direction); ++steps) {
            if (fig.nDirect == first)
                break;
            figures.Add(fig);
            path.dLength += Hypot(fig.p3.x - fig.p0.x, fig.p3.y - fig.p0.y);
        }
        path.nDone = 0;
        const INT_PTR made = paths.GetSize();
        // Above 100 free ends the divisor is at least 1, so the remainder is defined; 350 free
        // ends give a message on every third path.
        if (freeEnds > 100 && made % (freeEnds / 100) == 0 && m_pProgressWnd)
            m_pProgressWnd->SendMessage(WM_DIBPROGRESS, 2, static_cast<LPARAM>(100 * made / freeEnds));
        paths.Add(path);
        pathRings.AddNewRing(figures);
    }
    JoinCentrePaths(out, pathRings, paths);
}

// Links two segment ends only where exactly these two meet. Free ends and junctions of three or
// more get -1, so paths stop there and the choice of continuation is left to JoinCentrePaths.
void C3DGraveCalc::LinkCentreSegments()
{
    const int n = static_cast<int>(m_Links.GetSize());
    for (int i = 0; i < n; ++i) {
        tagAXISSEGMENT& s = m_Links[i];
        s.nLinkStart = s.nLinkEnd = s.nEndOfLinkEnd = s.nEndOfLinkStart = -2;
        s.nUsed = 0;
    }
    if (n == 0)
        return;
    // Starts from a real point; a box starting at zero would stretch to the origin.
    CDRect box(m_Links[0].ptStart.x, m_Links[0].ptStart.y, m_Links[0].ptStart.x, m_Links[0].ptStart.y);
    for (int i = 0; i < n; ++i) {
        for (int end = 0; end < 2; ++end) {
            const C3DDPoint& p = SinglePointOf(m_Links[i], end);
            box.left = std::fmin(box.left, p.x);
            box.right = std::fmax(box.right, p.x);
            box.top = std::fmin(box.top, p.y);
            box.bottom = std::fmax(box.bottom, p.y);
        }
    }
    // Keeps the extent above zero even when all the points coincide.
    box.InflateRect(0.1, 0.1);
    SingleSlicing slicing;
    slicing.alongX = box.Width() > box.Height();
    slicing.origin = slicing.alongX ? box.left : box.top;
    slicing.extent = slicing.alongX ? box.Width() : box.Height();
    // End points are filed too, so ends that meet are found whichever way
    // round their segments run.
    CCorrespondingCollect index;
    index.Initialize(256);
    for (int i = 0; i < n; ++i) {
        SingleFilePoint(index, slicing, m_Links[i].ptStart, i);
        SingleFilePoint(index, slicing, m_Links[i].ptEnd, i);
    }
    CDWordArray candidates;
    CDWordArray matchSeg, matchEnd;
    for (int i = 0; i < n; ++i) {
        for (int end = 0; end < 2; ++end) {
            // Already settled from the other side by an earlier segment.
            if (SingleLinkOf(m_Links[i], end) != -2)
                continue;
            const C3DDPoint pt = SinglePointOf(m_Links[i], end);
            candidates.RemoveAll();
            index.GetRelativeKeys(slicing.Slice(slicing.Coord(pt)), candidates);
            matchSeg.RemoveAll();
            matchEnd.RemoveAll();
            for (INT_PTR c = 0; c < candidates.GetSize(); ++c) {
                const int j = static_cast<int>(candidates[c]);
                // Ends of earlier segments are all settled by now, and a segment is not to be
                // linked to itself.
                if (j <= i)
                    continue;
                for (int e = 0; e < 2; ++e) {
                    if (SingleLinkOf(m_Links[j], e) != -2 ||
                        !SingleMeets(SinglePlan(SinglePointOf(m_Links[j], e)), SinglePlan(pt)))
                        continue;
                    matchSeg.Add(j);
                    matchEnd.Add(e);
                }
            }
            // Both sides are written at once, so a link can be followed either way.
            if (matchSeg.GetSize() == 1) {
                const int j = static_cast<int>(matchSeg[0]), e = static_cast<int>(matchEnd[0]);
                SingleLinkOf(m_Links[i], end) = j;
                SingleEndOf(m_Links[i], end) = e;
                SingleLinkOf(m_Links[j], e) = i;
                SingleEndOf(m_Links[j], e) = end;
                continue;
            }
            // No match or several. Where three ends meet, the first one finds two matches and all
            // three become -1, so none of them is later linked to another as if the junction were
            // a plain joint.
            SingleLinkOf(m_Links[i], end) = -1;
            for (INT_PTR k = 0; k < matchSeg.GetSize(); ++k)
                SingleLinkOf(m_Links[matchSeg[k]], static_cast<int>(matchEnd[k])) = -1;
        }
        if (n > 100 && i % (n / 100) == 0 && m_pProgressWnd)
            m_pProgressWnd->SendMessage(WM_DIBPROGRESS, 2, static_cast<LPARAM>(100 * i / n));
    }
}

// Starts at the unused segment end with the smallest x + y and runs away from it: for ends (1, 2)
// and (5, 0) the keys are 3 and 5, so it starts at (1, 2). A chain whose lowest point lies inside
// it thus yields two paths. Returns 0 when every segment is used.
int C3DGraveCalc::FindStartSegment(tagFIGURE& first, tagAXISPATH& path, int& direction)
{
    int best = -1;
    int bestEnd = 0;
    double bestKey = 0;
    for (int i = 0; i < static_cast<int>(m_Links.GetSize()); ++i) {
        const tagAXISSEGMENT& s = m_Links[i];
        if (s.nUsed == 1)
            continue;
        const double ks = s.ptStart.x + s.ptStart.y;
        const double ke = s.ptEnd.x + s.ptEnd.y;
        const int end = ks < ke ? 0 : 1;
        const double key = end == 0 ? ks : ke;
        if (best < 0 || key < bestKey) {
            best = i;
            bestEnd = end;
            bestKey = key;
        }
    }
    if (best < 0)
        return 0;
    tagAXISSEGMENT& s = m_Links[best];
    const C3DDPoint& from = SinglePointOf(s, bestEnd);
    const C3DDPoint& to = SinglePointOf(s, 1 - bestEnd);
    first = MakeLineFigure(SinglePlan(from), SinglePlan(to), best);
    s.nUsed = 1;
    path.ptStart = SinglePlan(from);
    path.ptEnd = SinglePlan(to);
    path.dStartZ = from.z;
    path.dEndZ = to.z;
    // The end started from doubles as the direction: 0 runs from ptStart to ptEnd, 1 the other
    // way.
    direction = bestEnd;
    return 1;
}

// Leaves the current segment by its far end and enters the linked one at the end that touches.
// With direction 0, nLinkEnd 7 and nEndOfLinkEnd 1, segment 7 is run from ptEnd to ptStart and
// direction becomes 1. Where there is no link it returns 0 and changes nothing.
int C3DGraveCalc::NextSegment(tagFIGURE& figure, tagAXISPATH& path, int& direction)
{
    tagAXISSEGMENT& cur = m_Links[figure.nDirect];
    const int next = direction == 1 ? cur.nLinkStart : cur.nLinkEnd;
    const int met = direction == 1 ? cur.nEndOfLinkStart : cur.nEndOfLinkEnd;
    if (next < 0 || met < 0)
        return 0;
    tagAXISSEGMENT& s = m_Links[next];
    const C3DDPoint& from = SinglePointOf(s, met);
    const C3DDPoint& to = SinglePointOf(s, 1 - met);
    figure = MakeLineFigure(SinglePlan(from), SinglePlan(to), next);
    direction = met == 1 ? 1 : 0;
    path.ptEnd = SinglePlan(to);
    path.dEndZ = to.z;
    s.nUsed = 1;
    return 1;
}

// Grows a chain from each open path, first at its back and then at its front, and writes it out as
// one ring. nDone is 1 for a path that is dropped or already in a chain.
void C3DGraveCalc::JoinCentrePaths(CRingArray& out, CRingArray& pathRings, CArray<tagAXISPATH>& paths)
{
    const int n = static_cast<int>(paths.GetSize());
    for (int k = 0; k < n; ++k)
        paths[k].nDone = IsSpurPath(paths, k);
    // Has to run once every path is flagged and before any chain is built, because chaining sets
    // nDone to 1 as well.
    KeepPiecesOfSpursOnly(paths, m_CornerLinks);
    CDWordArray chain, backward;
    chain.SetSize(0, 512);
    backward.SetSize(0, 512);
    CFigureArray joined, part;
    for (int i = 0; i < n; ++i) {
        if (paths[i].nDone == 1)
            continue;
        chain.RemoveAll();
        backward.RemoveAll();
        chain.Add(i);
        backward.Add(0);
        // Marked before the chain grows, so the path cannot be picked again as its own
        // continuation.
        paths[i].nDone = 1;
        int k = i, dir = 0;
        while (ExtendChainForward(paths, k, dir)) {
            chain.Add(k);
            backward.Add(dir);
            paths[k].nDone = 1;
        }
        // Back to the first path, taken forward, to grow from its other end.
        k = i;
        dir = 0;
        while (ExtendChainBackward(paths, k, dir)) {
            chain.InsertAt(0, k);
            backward.InsertAt(0, dir);
            paths[k].nDone = 1;
        }
        joined.RemoveAll();
        for (INT_PTR c = 0; c < chain.GetSize(); ++c) {
            part.RemoveAll();
            pathRings.GetRing(part, static_cast<int>(chain[c]));
            // Reversing the figures makes a path taken backward start where the one before it
            // ends.
            if (backward[c])
                ReverseFigureArray(part);
            for (int f = 0; f < part.GetSizes(); ++f)
                joined.Add(part[f]);
        }
        out.AddNewRing(joined);
    }
}

// A path with other paths at both ends is a connection and never a spur. Otherwise it is one when
// its depth changes by at least half its plan length: from depth 1 to 4 over length 5, 6 >= 5
// makes a spur, while over length 8 the path stays.
int C3DGraveCalc::IsSpurPath(CArray<tagAXISPATH>& paths, int k)
{
    const tagAXISPATH& p = paths[k];
    int atStart = 0, atEnd = 0;
    for (int j = 0; j < static_cast<int>(paths.GetSize()); ++j) {
        if (j == k)
            continue;
        const tagAXISPATH& q = paths[j];
        if (SingleMeets(q.ptStart, p.ptStart) || SingleMeets(q.ptEnd, p.ptStart))
            ++atStart;
        if (SingleMeets(q.ptStart, p.ptEnd) || SingleMeets(q.ptEnd, p.ptEnd))
            ++atEnd;
    }
    if (atStart > 0 && atEnd > 0)
        return 0;
    return std::fabs(p.dStartZ - p.dEndZ) * 2 >= p.dLength ? 1 : 0;
}

// The open path that continues the chain at end e of path k (the farPt end s
// gives the line it should continue) most straightly. direction is 1 for a
// path taken backward.
namespace {

int SingleExtendChain(CArray<tagAXISPATH>& paths, int& k, int& direction, bool atFront)
{
    const tagAXISPATH& cur = paths[k];
    // Picks the open end of the chain. At the back that is ptEnd of a path taken forward; at the
    // front it is ptEnd of one taken backward.
    const bool endIsPtEnd = atFront ? direction == 1 : direction == 0;
    const CDPoint e = endIsPtEnd ? cur.ptEnd : cur.ptStart;
    const CDPoint s = endIsPtEnd ? cur.ptStart : cur.ptEnd;
    int best = -1, bestDir = 0;
    double bestDev = 0;
    for (int j = 0; j < static_cast<int>(paths.GetSize()); ++j) {
        // Skips dropped spurs and paths already in a chain.
        if (j == k || paths[j].nDone != 0)
            continue;
        const tagAXISPATH& q = paths[j];
        // Appended at the back a path starting at e runs forward; put at the
        // front, one ending at e does.
        const CDPoint& nearFirst = atFront ? q.ptEnd : q.ptStart;
        const CDPoint& nearSecond = atFront ? q.ptStart : q.ptEnd;
        int dir;
        CDPoint farPt;
        if (SingleMeets(nearFirst, e)) {
            dir = 0;
            farPt = nearSecond;
        } else if (SingleMeets(nearSecond, e)) {
            dir = 1;
            farPt = nearFirst;
        } else {
            continue;
        }
        CDPoint foot;
        // Straightness is the distance of the candidate's far end from the line through the
        // current path's two ends, not an angle, so at equal angles the shorter path wins. On a
        // tie the first one found is kept.
        const double dev = GetDistPtToInfineLine(farPt, s, e, foot);
        if (best < 0 || dev < bestDev) {
            best = j;
            bestDir = dir;
            bestDev = dev;
        }
    }
    if (best < 0)
        return 0;
    // k and direction change only on success, and become the input of the next call.
    k = best;
    direction = bestDir;
    return 1;
}

} // namespace

// Expects k to be the chain's last path and direction the way it was taken.
int C3DGraveCalc::ExtendChainForward(CArray<tagAXISPATH>& paths, int& k, int& direction)
{
    return SingleExtendChain(paths, k, direction, false);
}

// Expects k to be the chain's first path; the caller puts the result in front of it.
int C3DGraveCalc::ExtendChainBackward(CArray<tagAXISPATH>& paths, int& k, int& direction)
{
    return SingleExtendChain(paths, k, direction, true);
}
