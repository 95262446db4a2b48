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
// whose parity the even-odd fill reads. A set read by signed fills has
// each ring resolved to its own fill first: the ring's segments add, in
// place of its weight times its winding, its weight where its own winding
// is not nil. Segments of open paths add nothing; they are noded with the
// rest so that each of their pieces lies in one face or along an edge.
//
// Rings and paths are chains, numbered in the order they come; a chain's
// segments come one after another in its order. A segment may carry the
// caller's number for it, which the traced rings hand back side by side
// with where along it each side starts and ends.
#include "BoxPairs.h"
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

// A side of a traced ring: the caller's number of the segment it lies on,
// or -1, and the shares of that segment's length, from its first point, at
// which the side starts and ends.
struct tagSNAPSIDE {
    int nSource;
    double f0;
    double f1;
};

// Takes the rings and runs the arrangement traces, as grid points; sides
// (null where no segment carries a number) gives the side from each point
// to the next.
class CSnapSink {
public:
    virtual void Add(const tagSNAPPT* pPoints, const tagSNAPSIDE* pSides, int n) = 0;

protected:
    ~CSnapSink() = default;
};

class CSnapArrangement {
public:
    CSnapArrangement();
    CSnapArrangement(const CSnapArrangement&) = delete;
    CSnapArrangement& operator=(const CSnapArrangement&) = delete;

    // Segments of zero length are left out. nChain is the segment's ring
    // or path; nSource the caller's number for it, or -1.
    void AddSegment(const tagSNAPPT& a, const tagSNAPPT& b, int nSet, int nWeight, int nChain, int nSource = -1);
    // Nodes the segments and gives every face its winding numbers, each set
    // by its fill (signed fills resolve each of the set's rings to its own
    // fill): Node, then Wind.
    void Build(const SNAPFILL fill[2]);
    // Nodes the segments, keeping the vertices each ring passes where
    // bRings (as signed fills need), and telling which rings are tangled
    // where bTangles.
    void Node(bool bRings, bool bTangles);
    // Whether the ring crosses another ring or itself, passes a vertex of
    // its own twice, or runs along another ring, on the grid (Node with
    // bTangles).
    bool IsTangled(int nChain) const { return m_T.tangled[nChain] != 0; }
    // The ring's weight in place of the one its segments came with.
    void SetWeight(int nChain, int nWeight);
    // Gives every face its winding numbers, each set by its fill.
    void Wind(const SNAPFILL fill[2]);
    // Adds base(point) to the winding of set nSet in every face of each
    // component of the arrangement, the point being a vertex of the
    // component: the fill of rings left out of the arrangement that hold
    // the component whole or not at all.
    template <class BASE>
    void AddComponentWindings(int nSet, BASE base);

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
        int nChain;
        int nSource;
    };
    // From vertex nFrom to vertex nTo (nFrom < nTo), what the windings
    // gain from its right to its left; the chain of its first piece, and
    // +1 where that piece runs from nFrom to nTo, -1 the other way; the
    // segment it lies on and the shares of that segment at its two ends.
    struct Edge {
        int nFrom;
        int nTo;
        int delta[SNAP_WINDINGS];
        int bPath;
        int nChain;
        int nSense;
        int nSource;
        double f0;
        double f1;
    };
    struct Tables {
        std::vector<Segment> segments;
        std::vector<tagSNAPBOX> boxes;
        tagBOXCELLS cells;
        CSnapBoxTree tree;
        // The hot cells' centres, in the points' order; the crossings'; and
        // the hot cells each segment meets but its ends', by segment.
        std::vector<tagSNAPPT> vertices;
        std::vector<tagSNAPPT> crossings;
        std::vector<std::pair<int, tagSNAPPT>> hits;
        // The cells a segment meets, by their distance along it.
        std::vector<std::pair<SnapWide, int>> along;
        std::vector<Edge> edges;
        // The vertices each chain passes, chainVertices[chains[c] ..
        // chains[c + 1]); its pieces, edges[chainEdges[c] .. chainEdges[c +
        // 1]) before they are merged; its set and weight.
        std::vector<int> chainVertices;
        std::vector<int> chains;
        std::vector<int> chainEdges;
        std::vector<int> chainSet;
        std::vector<int> chainWeight;
        std::vector<char> simple;
        std::vector<char> tangled;
        // Per vertex: a chain that passed it, or -1; and the local number
        // of a vertex in a ring's own graph.
        std::vector<int> mark;
        std::vector<int> local;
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
        // A ring as it is emitted: its points and the vertices they are.
        std::vector<tagSNAPPT> points;
        std::vector<int> pointVertices;
        std::vector<tagSNAPSIDE> sides;
        std::vector<int> passes;
    };

    // Noding.
    void FindHotCells();
    int VertexAt(const tagSNAPPT& p) const;
    void SnapSegments();
    void MergeEdges();
    void FindSharedEdges();
    void MarkSharedEdge(const int* pEdges, int n);
    void AddEdge(int nFrom, int nTo, const Segment& s, SnapWide atFrom, SnapWide atTo, SnapWide length2);
    void AddChainVertex(int nChain, int v);
    void CloseChains();
    // Rings: visit(ring, its vertices without its end, their number).
    template <class VISIT>
    void ForRings(VISIT visit) const;
    void FindSimpleChains();
    void ResolveOwnFills(const SNAPFILL fill[2]);
    void ResolveOwnFill(int nChain, CSnapArrangement& own);
    SnapWide ChainArea(int nChain) const;
    void FindCrossingPasses();
    bool PassesCross(int i, int j) const;
    // Faces.
    void WindGraph();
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
    bool IsBoundaryJunction(int v) const;
    bool IsSpare(const tagSNAPPT& before, size_t k, const tagSNAPPT& after) const;
    void EmitRing(const int* pHalfEdges, int n, CSnapSink& sink);
    void EmitRun(const int* pVertices, int n, CSnapSink& sink);
    bool IsFilled(int face, int nSet, SNAPFILL nFill) const;
    int FindEdge(int u, int v) const;

    CScratchLease<Tables> m_Lease;
    Tables& m_T;
    int m_nChains = 0;
    bool m_bChains = false;
    bool m_bSources = false;
};

template <class BASE>
void CSnapArrangement::AddComponentWindings(int nSet, BASE base)
{
    Tables& t = m_T;
    // Each component's root holds its base, worked out once.
    t.queue.assign(t.vertices.size(), 0);
    t.known.assign(t.vertices.size(), 0);
    for (size_t f = 0; f < t.faceFirst.size(); ++f) {
        const int root = FindRoot(Origin(t.faceFirst[f]));
        if (!t.known[root]) {
            t.queue[root] = base(t.vertices[root]);
            t.known[root] = 1;
        }
        t.winding[f * SNAP_WINDINGS + 2 * nSet] += t.queue[root];
    }
}
