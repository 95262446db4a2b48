// Unions that hand the polygon relation only the rings that may meet: a page
// of grown glyphs is united in rounds of ever larger sets that touch along a
// narrow seam.
#include "NearUnion.h"

#include <algorithm>
#include <vector>

namespace nearunion {

// Touching boxes count as meeting, with room for the relation's tolerances.
const double NEAR_MARGIN = 0.01;

struct tagSETRING {
    CDRect box;
    int nSet;
    int nRing;
};

void AppendRingBoxes(std::vector<tagSETRING>& boxes, const CRingArray& rings, int nSet)
{
    CFigureArray ring;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(ring, r);
        CDRect box = ring.GetOutRect();
        box.NormalizeRect();
        box.InflateRect(NEAR_MARGIN, NEAR_MARGIN);
        boxes.push_back(tagSETRING{box, nSet, r});
    }
}

// meets[0] and meets[1] get, per ring of a and of b, whether its box meets a
// ring box of the other set: a sweep over the boxes by their left sides.
void MarkNearRings(std::vector<char> meets[2], const CRingArray& a, const CRingArray& b)
{
    std::vector<tagSETRING> boxes;
    boxes.reserve(a.GetRingNumbers() + b.GetRingNumbers());
    AppendRingBoxes(boxes, a, 0);
    AppendRingBoxes(boxes, b, 1);
    meets[0].assign(a.GetRingNumbers(), 0);
    meets[1].assign(b.GetRingNumbers(), 0);
    std::sort(boxes.begin(), boxes.end(),
              [](const tagSETRING& p, const tagSETRING& q) { return p.box.left < q.box.left; });
    for (size_t i = 0; i < boxes.size(); ++i) {
        const tagSETRING& p = boxes[i];
        for (size_t j = i + 1; j < boxes.size() && boxes[j].box.left <= p.box.right; ++j) {
            const tagSETRING& q = boxes[j];
            if (p.nSet == q.nSet || q.box.top > p.box.bottom || p.box.top > q.box.bottom)
                continue;
            meets[p.nSet][p.nRing] = 1;
            meets[q.nSet][q.nRing] = 1;
        }
    }
}

bool AllMeet(const std::vector<char>& meets)
{
    return std::find(meets.begin(), meets.end(), 0) == meets.end();
}

// The rings of the set marked (or not marked) meets, in their order.
void CopyRings(CRingArray& out, const CRingArray& rings, const std::vector<char>& meets, char bMeets)
{
    CFigureArray ring;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        if (meets[r] != bMeets)
            continue;
        rings.GetRing(ring, r);
        out.AddNewRing(ring);
    }
}

// A step of an offset, whose result is checked where it leaves the library.
void UniteWhole(CCalcPolyRelation& relation, CRingArray& out, CRingArray& a, CRingArray& b)
{
    relation.SetResultCheck(0);
    relation.SetInitPolygon(a, b);
    relation.PrepareData();
    CRingArray united;
    relation.GetCombineRing(united);
    out.Add(united);
}

void UniteNearRings(CCalcPolyRelation& relation, CRingArray& out, CRingArray& a, CRingArray& b)
{
    std::vector<char> meets[2];
    MarkNearRings(meets, a, b);
    if (AllMeet(meets[0]) && AllMeet(meets[1])) {
        UniteWhole(relation, out, a, b);
        return;
    }
    CRingArray meetsA;
    CRingArray meetsB;
    CopyRings(meetsA, a, meets[0], 1);
    CopyRings(meetsB, b, meets[1], 1);
    if (meetsA.GetRingNumbers() > 0)
        UniteWhole(relation, out, meetsA, meetsB);
    CopyRings(out, a, meets[0], 0);
    CopyRings(out, b, meets[1], 0);
}

} // namespace nearunion
