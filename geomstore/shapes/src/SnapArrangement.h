#pragma once
// The arrangement of the robust overlay: segments on the integer grid,
// noded by snap rounding, merged into edges that carry the winding they add,
// and the faces between them with the winding numbers of the sets there.
//
// Noding: every segment end and every point where two segments cross,
// rounded to the grid, marks a hot cell; each segment is bent through the
// centres of the hot cells it meets, in their order along it. Segments bent
// so cross nowhere but at those centres, and pieces that run along each
// other have the same ends and become one edge. No tolerance is taken:
// every test is exact.
//
// Winding: a segment of a region set adds its ring's weight to that set's
// winding number on its left (y up), and 1 to the set's count of rings,
// whose parity the even-odd fill reads. Segments of open paths add nothing;
// they are noded with the rest so that each of their pieces lies in one face
// or along an edge.
#include "SnapBoxTree.h"
#include "SnapExact.h"
#include "SnapOverlay.h"

#include <classlib/ThreadScratch.h>

#include <vector>

// The sets a segment may belong to.
enum { SNAP_SET_A = 0, SNAP_SET_B = 1, SNAP_SET_PATH = 2 };

// Per set A and B: the weighted winding and the count of rings, for each
// face and the change across each edge.
const int SNAP_WINDINGS = 4;

// Takes the rings and runs the arrangement traces, as grid points.
class CSnapSink {
public:
    virtual void Add(const tagSNAPPT* pPoints, int n) = 0;

protected:
    ~CSnapSink() = default;
};

class CSnapArrangement {
public:
    CSnapArrangement();
    CSnapArrangement(const CSnapArrangement&) = delete;
    CSnapArrangement& operator=(const CSnapArrangement&) = delete;

    // Segments of zero length are left out. Those of a path come in the
    // path's order, path after path, numbered from 0 up.
    void AddSegment(const tagSNAPPT& a, const tagSNAPPT& b, int nSet, int nWeight, int nPath);
    // Nodes the segments and gives every face its winding numbers.
    void Build();

    // Hands the sink every ring bounding the region where A's fill (bit 0)
    // and B's (bit 1) make rule[bits] true: the region lies on each ring's
    // left; no ring crosses another or touches itself, rings may touch at a
    // vertex.
    void TraceRegion(const bool rule[4], const SNAPFILL fill[2], CSnapSink& sink);
    // Hands the sink every run of the paths' pieces inside A's region (along
    // its outline counts as inside), or outside it, in the paths' order.
    void TracePieces(bool bInside, SNAPFILL nFill, CSnapSink& sink);

private:
    struct Segment {
        tagSNAPPT a;
        tagSNAPPT b;
        int nSet;
        int nWeight;
        int nPath;
    };
    // From vertex nFrom to vertex nTo (nFrom < nTo), what the windings
    // gain from its right to its left.
    struct Edge {
        int nFrom;
        int nTo;
        int delta[SNAP_WINDINGS];
        int bPath;
    };
    struct Tables {
        std::vector<Segment> segments;
        std::vector<tagSNAPBOX> boxes;
        CSnapBoxTree tree;
        // The hot cells' centres, in the points' order.
        std::vector<tagSNAPPT> vertices;
        // The cells a segment meets, by their distance along it.
        std::vector<std::pair<SnapWide, int>> along;
        std::vector<Edge> edges;
        // The vertices each path passes, paths[p] .. paths[p + 1] of pathVertices.
        std::vector<int> pathVertices;
        std::vector<int> paths;
        // Half edge 2k runs edge k's way, 2k + 1 back: outgoing[start[v] ..
        // start[v + 1]) leave vertex v anticlockwise.
        std::vector<int> start;
        std::vector<int> outgoing;
        std::vector<int> position;
        std::vector<int> next;
        std::vector<int> face;
        std::vector<int> faceFirst;
        std::vector<int> winding;
        std::vector<char> known;
        std::vector<int> queue;
        std::vector<int> component;
        std::vector<char> material;
        std::vector<char> done;
        std::vector<int> ring;
        std::vector<int> seenAt;
        std::vector<tagSNAPPT> points;
    };

    // Noding.
    void FindHotCells();
    void SnapSegments();
    void MergeEdges();
    void AddEdge(int nFrom, int nTo, const Segment& s);
    void AddPathVertex(int nPath, int v);
    // Faces.
    void LinkHalfEdges();
    void FindFaces();
    void WindFaces();
    void WindComponent(int v);
    int LowestEdgeBelow(int v) const;
    int OuterHalfEdge(int v) const;
    const int* Winding(int face) const { return &m_T.winding[static_cast<size_t>(face) * SNAP_WINDINGS]; }
    int Origin(int h) const { return (h & 1) ? m_T.edges[h >> 1].nTo : m_T.edges[h >> 1].nFrom; }
    int Target(int h) const { return Origin(h ^ 1); }
    int FindRoot(int v);
    // Rings.
    bool IsBoundary(int h) const { return m_T.material[m_T.face[h]] && !m_T.material[m_T.face[h ^ 1]]; }
    int NextBoundary(int h) const;
    void MarkMaterial(const bool rule[4], const SNAPFILL fill[2]);
    void EmitLoops(CSnapSink& sink);
    void EmitRing(const int* pVertices, int n, CSnapSink& sink);
    void EmitRun(const int* pVertices, int n, CSnapSink& sink);
    bool IsFilled(int face, int nSet, SNAPFILL nFill) const;
    int FindEdge(int u, int v) const;

    CScratchLease<Tables> m_Lease;
    Tables& m_T;
    int m_nPaths = 0;
};
