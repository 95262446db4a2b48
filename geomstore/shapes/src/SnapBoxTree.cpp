/*
 * Builds the tree by reordering item numbers in one list, so that each node owns an unbroken run
 * of it and children divide their parent's run.
 */
#include "SnapBoxTree.h"

#include <algorithm>
#include <numeric>

// Needs lo < hi, as the first item's box seeds the union.
tagSNAPBOX CSnapBoxTree::BoxOfItems(int lo, int hi) const
{
    tagSNAPBOX box = (*m_pBoxes)[m_Order[lo]];
    for (int k = lo + 1; k < hi; ++k) {
        const tagSNAPBOX& b = (*m_pBoxes)[m_Order[k]];
        box.x0 = std::min(box.x0, b.x0);
        box.y0 = std::min(box.y0, b.y0);
        box.x1 = std::max(box.x1, b.x1);
        box.y1 = std::max(box.y1, b.y1);
    }
    return box;
}

// Breadth first: the nodes list grows behind the one being split.
void CSnapBoxTree::Build(const std::vector<tagSNAPBOX>& boxes)
{
    m_pBoxes = &boxes;
    const int n = static_cast<int>(boxes.size());
    m_Order.resize(boxes.size());
    std::iota(m_Order.begin(), m_Order.end(), 0);
    m_Nodes.clear();
    if (n == 0)
        return;
    m_Nodes.push_back(Node{BoxOfItems(0, n), 0, n, -1});
    for (size_t k = 0; k < m_Nodes.size(); ++k) {
        // A copy, since the push_backs below may move the list's storage.
        const Node node = m_Nodes[k];
        if (node.nHi - node.nLo <= kLeafItems)
            continue;
        const bool bAlongX = node.box.x1 - node.box.x0 >= node.box.y1 - node.box.y0;
        // The split is by count, so identical boxes still divide: 33 items give runs of 16 and 17.
        const int mid = node.nLo + (node.nHi - node.nLo) / 2;
        std::nth_element(m_Order.begin() + node.nLo, m_Order.begin() + mid, m_Order.begin() + node.nHi,
                         [&boxes, bAlongX](int i, int j) {
                             // Comparing x0 + x1 orders boxes by centre without halving.
                             const tagSNAPBOX& a = boxes[i];
                             const tagSNAPBOX& b = boxes[j];
                             return bAlongX ? a.x0 + a.x1 < b.x0 + b.x1 : a.y0 + a.y1 < b.y0 + b.y1;
                         });
        // Taken before the pushes, so it is the left child's index; Query finds the right one at
        // nLeft + 1.
        m_Nodes[k].nLeft = static_cast<int>(m_Nodes.size());
        m_Nodes.push_back(Node{BoxOfItems(node.nLo, mid), node.nLo, mid, -1});
        m_Nodes.push_back(Node{BoxOfItems(mid, node.nHi), mid, node.nHi, -1});
    }
}
