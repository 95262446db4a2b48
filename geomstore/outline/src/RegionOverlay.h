#pragma once
// The region of a set of flattened rings by a weighted winding, worked out
// exactly on a grid: the rings' points are whole grid steps, every crossing
// of two sides is rounded to the grid, and every side is bent through the
// grid points that lie within half a step of it (snap rounding: after it,
// sides meet only at their ends or lie on one another, so every question
// below is answered by whole-number arithmetic, whatever the input).
//
// A point lies in the region where the sum over the rings of the ring's
// weight times its winding round the point is not nil. Which rings cross
// another or themselves, or share a stretch of side, is read from the grid.
// The boundary comes back as loops that keep the region on their left,
// cross nothing and touch each other at most at points, each side with the
// piece of input ring it lies on.
#include <geomath/DPoint.h>

#include <cstdint>
#include <vector>

namespace regionoverlay {

struct tagGRIDPOINT {
    int64_t x;
    int64_t y;
    bool operator==(const tagGRIDPOINT& o) const { return x == o.x && y == o.y; }
    bool operator!=(const tagGRIDPOINT& o) const { return !(*this == o); }
    bool operator<(const tagGRIDPOINT& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// Where a side of a flattened ring comes from: figure nFigure of its ring,
// from parameter t0 at its first point to t1 at its second.
struct tagSIDETRACE {
    int nFigure;
    double t0;
    double t1;
};

// A side of a boundary loop from its vertex to the next one, and the piece
// of input ring it lies on: ring nRing, figure nFigure, from t0 to t1. The
// vertex is also given where it lies off the grid: the input point, or the
// crossing of the input sides, the grid point stands for.
struct tagLOOPSIDE {
    tagGRIDPOINT from;
    CDPoint at;
    int nRing;
    int nFigure;
    double t0;
    double t1;
};

class CRegionOverlay {
public:
    CRegionOverlay();
    ~CRegionOverlay();
    CRegionOverlay(const CRegionOverlay&) = delete;
    CRegionOverlay& operator=(const CRegionOverlay&) = delete;

    // Starts a new set, keeping the room the lists grew to.
    void Clear();
    // Adds a closed ring: its points on the grid (the last not repeating the
    // first) and as they were, and the trace of the side from each point to
    // the next.
    void AddRing(const std::vector<tagGRIDPOINT>& points, const std::vector<CDPoint>& real,
                 const std::vector<tagSIDETRACE>& traces);
    // Cuts every side at the grid points of every crossing and every point
    // of the set within half a grid step of it.
    void Node();

    int GetRingCount() const;
    // Whether the ring crosses another ring or itself, or runs along a
    // stretch of side of another ring or of its own, on the grid.
    bool IsTangled(int nRing) const;

    // Works out the region of the weights (one per ring). Whether each ring
    // bounds it everywhere (its two sides lie one in the region, one out).
    void Classify(const std::vector<int>& weights);
    bool IsBoundaryRing(int nRing) const;
    // The boundary loops made of the sides of the tangled rings (the rings
    // that cross nothing bound the region or not as a whole). False where a
    // loop could not be closed.
    bool TraceLoops(std::vector<std::vector<tagLOOPSIDE>>& loops);

private:
    struct Impl;
    Impl* m_pImpl;
};

} // namespace regionoverlay
