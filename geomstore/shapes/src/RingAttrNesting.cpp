/*
 * Copies out the rings with a given attribute together with the rings directly inside them, and
 * sets the attribute of the innermost rings around a point. Both rest on a table giving each ring
 * its parent. The copying keeps that table in m_pRingParent between calls: a first call builds it,
 * later ones read it, and a last or single call frees it.
 */
#include <geomstore/RingArray.h>
#include <geomstore/RingNesting.h>

#include <algorithm>
#include <vector>

namespace {

enum {
    PHASE_FIRST = 0,
    PHASE_LAST = 2,
    PHASE_SINGLE = 3
};

void ComputeRingParents(CRingArray& rings, int* parents)
{
    CWordArray depths;
    GetPropInOut(rings, depths, parents);
}

std::vector<int> RemoveLaterDuplicates(const std::vector<int>& list, int rings)
{
    std::vector<char> seen(rings, 0);
    std::vector<int> unique;
    for (int r : list) {
        if (seen[r])
            continue;
        seen[r] = 1;
        unique.push_back(r);
    }
    return unique;
}

bool RingHoldsPoint(CFigureArray& ring, const CDPoint& point)
{
    if (!ring.GetOutRect().PtInRect(point))
        return false;
    CRingArray single;
    single.AddNewRing(ring);
    // The ring is tested in a set of its own, so that other rings have no say; results other than
    // 1 count as outside.
    return single.IsPointInIt(point) == 1;
}

} // namespace

void CRingArray::GetAttrAllRing(CRingArray& out, int nValue, int, int nPhase)
{
    const int n = GetRingNumbers();
    const bool release = nPhase == PHASE_LAST || nPhase == PHASE_SINGLE;
    if (IsClose()) {
        // A middle or last call without a first one has no table to read:
        // compute it then instead of reading a missing one.
        if (nPhase == PHASE_FIRST || nPhase == PHASE_SINGLE || !m_pRingParent) {
            delete[] m_pRingParent;
            m_pRingParent = new int[n > 0 ? n : 1];
            ComputeRingParents(*this, m_pRingParent);
        }
        std::vector<int> list;
        for (int i = 0; i < n; ++i)
            if (GetRingAttr(i) == static_cast<WORD>(nValue))
                list.push_back(i);
        const size_t selected = list.size();
        for (size_t k = 0; k < selected; ++k) {
            const int r = list[k];
            const int parent = m_pRingParent[r];
            // A ring whose parent is selected too stays in the list but does not bring its own
            // children.
            if (parent >= 0 && GetRingAttr(parent) == static_cast<WORD>(nValue))
                continue;
            for (int j = 0; j < n; ++j)
                if (m_pRingParent[j] == r)
                    list.push_back(j);
        }
        CFigureArray figures;
        for (int r : RemoveLaterDuplicates(list, n)) {
            GetRing(figures, r);
            out.AddNewRing(figures);
        }
    }
    // The table is freed even when an open ring kept anything from being copied.
    if (release) {
        delete[] m_pRingParent;
        m_pRingParent = nullptr;
    }
}

int CRingArray::SetRingAttr(int nValue, CDPoint& point)
{
    std::vector<int> hits;
    CRingArray hitRings;
    CFigureArray figures;
    for (int i = 0; i < GetRingNumbers(); ++i) {
        GetRing(figures, i);
        if (!RingHoldsPoint(figures, point))
            continue;
        hits.push_back(i);
        // Entry k of hits and ring k of hitRings must stay the same ring, as the parents below are
        // indices into hitRings.
        hitRings.AddNewRing(figures);
    }
    if (hits.empty())
        return 0;
    const int count = static_cast<int>(hits.size());
    std::vector<int> parents(count, -1);
    if (count > 1)
        ComputeRingParents(hitRings, parents.data());
    for (int k = 0; k < count; ++k) {
        // With hits 2, 5, 7 and parents -1, 0, 1 only k = 2 is nobody's parent, so ring 7 alone is
        // set.
        const bool isParent = std::find(parents.begin(), parents.end(), k) != parents.end();
        if (!isParent)
            SetRingAttr(hits[k], nValue);
    }
    return 1;
}
