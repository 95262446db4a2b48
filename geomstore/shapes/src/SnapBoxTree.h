#pragma once
// Boxes on the grid of the robust overlay held in a tree of boxes, each
// node's box holding its items', split at the median along the longer side:
// the items near a segment are found without looking at all of them, also
// where small features crowd one corner of a long panel or a long side
// crosses the whole set. Built in the room its lists already have.
#include "SnapExact.h"

#include <vector>

struct tagSNAPBOX {
    SnapInt x0;
    SnapInt y0;
    SnapInt x1;
    SnapInt y1;
};

inline tagSNAPBOX BoxOf(const tagSNAPPT& a, const tagSNAPPT& b)
{
    return tagSNAPBOX{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

inline bool BoxesMeet(const tagSNAPBOX& a, const tagSNAPBOX& b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

class CSnapBoxTree {
public:
    // The boxes are read where they lie until the next Build.
    void Build(const std::vector<tagSNAPBOX>& boxes);

    // Calls visit(i) for every item i whose box meets the query box, passing
    // over the nodes whose box keep(box) refuses.
    template <class KEEP, class VISIT>
    void Query(const tagSNAPBOX& query, KEEP keep, VISIT visit) const
    {
        if (m_Nodes.empty())
            return;
        int stack[kMaxStack];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node& node = m_Nodes[stack[--top]];
            if (!BoxesMeet(node.box, query) || !keep(node.box))
                continue;
            if (node.nLeft >= 0) {
                stack[top++] = node.nLeft;
                stack[top++] = node.nLeft + 1;
                continue;
            }
            for (int k = node.nLo; k < node.nHi; ++k) {
                const int item = m_Order[k];
                if (BoxesMeet((*m_pBoxes)[item], query))
                    visit(item);
            }
        }
    }

private:
    // A node halves its items until no more than this many are left.
    static const int kLeafItems = 32;
    // Halving at the median keeps the tree no deeper than 32 levels for any
    // count an int holds, and a walk keeps at most one node a level waiting.
    static const int kMaxStack = 80;

    struct Node {
        tagSNAPBOX box;
        int nLo;
        int nHi;
        // The first of the two children, which lie side by side; -1 for a leaf.
        int nLeft;
    };

    tagSNAPBOX BoxOfItems(int lo, int hi) const;

    const std::vector<tagSNAPBOX>* m_pBoxes = nullptr;
    std::vector<Node> m_Nodes;
    std::vector<int> m_Order;
};
