#pragma once
// The fill of a ring set as the region operations and their checks read it.
//
// The set rule. Each closed ring r has a sign s(r), +1 or -1, and counts
// s(r) over its own fill: the points it winds round at all (its own winding
// number there is not nil), so that a ring that crosses itself (a bow tie, a
// figure eight, a hook loop, a spiral wrapped twice) counts once over each
// of its loops, whichever way the loop turns. A point lies in the region
// where the sum over the rings whose own fill holds it is not nil.
//
// The signs. A set is oriented where two of its rings run opposite ways (by
// the sign of each ring's net area; a ring whose net area is nil within the
// width, such as a symmetric bow tie, takes no part in that): fonts, files
// that orient their holes, letters with counters. There every ring's sign is
// its net direction (anticlockwise with y up +1), a nil-area ring's +1: the
// nonzero fill of the rings as they run. Otherwise the set is drawn (every
// ring runs one way, as the drawing tools make them): a ring that crosses
// another ring of the set or itself, or shares a stretch of side with
// another (sides drawn over each other), takes +1, and so does one no point
// of which keeps an eighth of the width clear of the others (a copy moved by
// a hair); a ring that crosses and shares nothing (it may touch others at
// points) bounds what its nesting says: -1 where the rings round it already
// hold material at it (a hole), +1 where they hold none (an island). So a
// user's shape whose hole runs the same way as its outline keeps its hole,
// as the display's even-odd fill shows it. A ring that is not closed bounds
// nothing and has the sign 0.
//
// Overlap removal, the region made simple, engraving and their checks all
// read a set by this rule, with the same width, so that they agree.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <string>
#include <vector>

// The width every module passes: sides nearer than this to each other are
// taken as one stretch.
const double SET_FILL_WIDTH = 2e-3;

// weights gets the sign of every ring of the set from nFirst on (+1, -1, or 0
// for an open ring), worked out from the rings alone: the crossings and
// shared stretches are looked for through one index of the outline
// flattened within half the width, and the nesting by points located
// through it.
GEOMSTORE_API void GetSetFillWeights(const CRingArray& rings, int nFirst, double dWidth, std::vector<int>& weights);

class CRegionLocator;

// What a judge found: how many points it judged, how many of them the result
// put on the wrong side (or, for pieces of paths, how long a stretch it got
// wrong), and where the first wrong one lies, in the result's coordinates.
struct tagJUDGEMENT {
    int nJudged = 0;
    int nWrong = 0;
    double dWrongLength = 0;
    CDPoint firstWrong;
    bool IsRight() const { return nWrong == 0 && dWrongLength <= 0; }
};

// How a set is read.
enum { JUDGE_EVEN_ODD = 0, JUDGE_SET_RULE = 1 };

// The judge of region results and of pieces of paths, by their inputs alone.
// Each input set's fill is located through one index of its outline, and
// the result's through one of its own: a point is located by the crossings
// of the middle line of its row of cells on its left and those of the short
// way from there to it. A result is read by the even-odd rule and judged at
// points on both sides of every side of it, inside every ring of the inputs
// and of the result (in each loop of one that crosses itself), and in every
// corner round the places where sides of the inputs meet. A point nearer
// than the width to an input's outline tells nothing and is not judged;
// near a figure smaller than sixteen widths the width shrinks to a
// sixteenth of the figure, so that a tiny feature on a long side is judged
// too. Set up again, a judge keeps the room its lists grew to.
class GEOMSTORE_API CResultJudge {
public:
    CResultJudge();
    ~CResultJudge();
    CResultJudge(const CResultJudge&) = delete;
    CResultJudge& operator=(const CResultJudge&) = delete;

    // A relation's two sets, each read by the even-odd rule. Results are in
    // the sets' coordinates moved by offset.
    void SetRelation(const CRingArray& a, const CRingArray& b, double dWidth, const CDPoint& offset = CDPoint(0, 0));
    // One set, its rings from nFirst on, read by the fill given.
    void SetRegion(const CRingArray& rings, int nFirst, int nFill, double dWidth);
    // The set's reading by SetRegion with JUDGE_SET_RULE: the signs of its
    // rings from nFirst on (GetSetFillWeights), and the index of its outline
    // they were weighed through. An operation that reads the same rings by
    // the same rule takes them here rather than reading the set again; they
    // hold until the judge is set up anew.
    const std::vector<int>& SetWeights() const;
    const CRegionLocator& SetIndex() const;
    // Open paths cut by the region of b (even-odd); pieces are in the sets'
    // coordinates moved by offset.
    void SetClip(const CRingArray& paths, const CRingArray& b, double dWidth, const CDPoint& offset = CDPoint(0, 0));

    // The result's rings from nFirst on against the region of the code: of
    // a relation 0 the union, 3 the intersection, 1 A - B, 2 B - A; of one
    // set its region, whatever the code.
    tagJUDGEMENT Judge(int nCode, const CRingArray& result, int nFirst);
    // The pieces from nFirst on against the paths' parts inside (bInside)
    // or outside the region: each on a path, none on the other side, and
    // every part of every run of the paths on the side asked for there.
    tagJUDGEMENT JudgeClip(const CRingArray& pieces, int nFirst, bool bInside);

private:
    struct Impl;
    Impl* m_pImpl;
};

// How far a judgement puts a result out of its bounds, for a guard (zero
// where it is right): each wrong point weighs a square of the width. The
// account of the wrong points is appended to figures.
GEOMSTORE_API double GetJudgedBreach(const tagJUDGEMENT& judgement, double dWidth, std::string& figures);
