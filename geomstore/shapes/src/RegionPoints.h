#pragma once
// Points by which a result is judged against the sets it was made from, as
// the overlay validators of computational geometry judge theirs: where a
// point lies against a ring set, told only where it keeps clear of the
// set's outline by a fuzzy width, so that no rounding of a sound result can
// put it on the wrong side; points deep inside rings; and probe lines across
// the sets, along which every span between the outlines' crossings lies
// wholly inside or outside each set, so that many points are told by one
// pass over the figures.
#include "RingRayIndex.h"

#include <geomstore/RingArray.h>

#include <vector>

// Where a point lies against a ring set by the even-odd rule.
enum { POINT_OUTSIDE = -1, POINT_ON_OUTLINE = 0, POINT_INSIDE = 1 };

class CFuzzyPointLocator {
public:
    // Over an index of the set, which must outlive the locator.
    CFuzzyPointLocator(CRingRayIndex& index, double dWidth);

    // POINT_INSIDE or POINT_OUTSIDE, POINT_ON_OUTLINE where no ray across
    // the point can tell. Told only where the point is not near: within the
    // width of the outline a ray's tolerance may tell it wrong.
    int Locate(const CDPoint& pt);
    bool IsNear(const CDPoint& pt) { return m_Index.IsNearRing(pt, m_dWidth); }

private:
    CRingRayIndex& m_Index;
    double m_dWidth;
};

// The middle of the figure and its direction of travel there; a direction
// of no length where it has none.
void GetFigureMiddle(const tagFIGURE& fig, CDPoint& mid, CDPoint& dir);

// A point deep inside a ring of a set.
struct tagSAMPLEPOINT {
    CDPoint pt;
    int nRing;
};

// A probe line: level (y = dAt) or upright (x = dAt). Positions along it are
// x on a level line and y on an upright one.
struct tagPROBELINE {
    double dAt;
    bool bUpright;
};

// Where the line crosses the figure, as positions along the line, written
// to out (room for 4); returns their number. A crossing is a passage from at
// or below the line (left of an upright one) to above it, or back; a figure
// that ends on the line counts there as the even-odd ray test counts a
// polygon's vertex, so that a ring's crossings pair up.
int GetFigureLineCrossings(const tagFIGURE& fig, const tagPROBELINE& line, double* out);

// An elliptic figure as the line crossings take it: centre, radii, the
// cosine and sine of its axis, and the parametric angles it sweeps from p0
// (a negative sweep runs clockwise).
struct CArcFrame {
    CDPoint centre;
    double ra = 0;
    double rb = 0;
    double cs = 1;
    double sn = 0;
    double start = 0;
    double sweep = 0;
    // Across upright lines (x, axis 0) and level ones (y, axis 1) the arc's
    // value is c0 + r cos(a - d) in the parametric angle a; it turns at the
    // shares of the sweep in turn, where it takes the values in turnValue.
    struct Axis {
        double c0 = 0;
        double r = 0;
        double d = 0;
        int nTurns = 0;
        double turn[3] = {};
        double turnValue[3] = {};
    } axis[2];

    static CArcFrame Of(const tagFIGURE& fig);
};

// A crossing of a probe line with an outline: the line's index in the list
// of lines and the position along it.
struct tagLINECROSSING {
    int nLine;
    double dAt;
};

// The crossings of many probe lines with the figures of a ring set.
class CLineCrossings {
public:
    CLineCrossings() = default;
    // The rings from nFirst on; the set must not change while this is used.
    explicit CLineCrossings(const CRingArray& rings, int nFirst = 0) { Assign(rings, nFirst); }
    // Takes another set, keeping the room the last one needed.
    void Assign(const CRingArray& rings, int nFirst = 0);

    int Count() const { return static_cast<int>(m_Figures.size()); }
    const tagFIGURE& Figure(int i) const { return *m_Figures[i]; }
    // A box that holds the figure, normalised.
    CDRect Box(int i) const
    {
        return CDRect(m_Extents[4 * i + 2], m_Extents[4 * i], m_Extents[4 * i + 3], m_Extents[4 * i + 1]);
    }
    // The middle of the figure and its direction of travel there, as
    // GetFigureMiddle gives them.
    void Middle(int i, CDPoint& mid, CDPoint& dir) const;

    // Appends the crossings of the lines with the set's outline to out,
    // which is emptied first, sorted by line and by position.
    void Cross(const std::vector<tagPROBELINE>& lines, std::vector<tagLINECROSSING>& out) const;

    // The rings read, counted from the first; a box that holds ring r; and
    // the positions where the line crosses it, appended to out unsorted.
    int RingCount() const { return static_cast<int>(m_RingStart.size()) - 1; }
    CDRect RingBox(int r) const;
    void CrossRing(int r, const tagPROBELINE& line, std::vector<double>& out) const;

    // Appends, for each ring in turn until out holds nMost points, the middle
    // of the widest span that a level line across its box has inside that
    // ring alone, where that span is wider than dMinSpan: a point of the
    // ring's own region far from its outline.
    void SampleInside(double dMinSpan, std::vector<tagSAMPLEPOINT>& out, size_t nMost) const;

private:
    int FigureCrossings(int i, const tagPROBELINE& line, double* out) const;

    std::vector<const tagFIGURE*> m_Figures;
    // Where each ring's figures start, and their end after the last; the
    // first ring's index in the set.
    std::vector<int> m_RingStart;
    int m_nFirstRing = 0;
    // The frames of the arcs among them, worked out once, and each figure's
    // frame (-1 for a figure that is no arc).
    std::vector<CArcFrame> m_Arcs;
    std::vector<int> m_ArcOf;
    // Each figure's extent across level lines (y) and across upright ones
    // (x): lo, hi, lo, hi.
    std::vector<double> m_Extents;
    // Room for the work of Cross and SampleInside.
    mutable std::vector<std::pair<double, int>> m_Order;
    mutable std::vector<tagLINECROSSING> m_Found;
    mutable std::vector<int> m_LineStart;
    mutable std::vector<double> m_Xs;
};

// A span of a probe line between two crossings of any of several sets'
// outlines, with one bit for each set it lies inside (bit k for set k).
struct tagLINESPAN {
    double dFrom;
    double dTo;
    int nInside;
};

// The spans of line nLine between the crossings of nSets sets (crossings[k]
// those of set k, as Cross gives them; at most LINE_SPAN_SETS sets), from the
// first crossing to the last; out is emptied first. cursors[k] is where set
// k's crossings of this line start, and is moved past them: lines asked in
// order read each list once.
const int LINE_SPAN_SETS = 4;
void GetLineSpans(int nLine, const std::vector<tagLINECROSSING>* const* crossings, int nSets, size_t* cursors,
                  std::vector<tagLINESPAN>& out);
