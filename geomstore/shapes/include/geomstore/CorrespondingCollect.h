#pragma once
// One-to-many index from int keys to chains of int values. Keys are kept
// sorted for binary search; each key's values form a linked chain of nodes
// in two parallel arrays, in the order they were added. Freed nodes and
// freed key ids are handed out again. Back links, chain tails and a hash of
// the (key, value) pairs make appending, the duplicate test and removing a
// value take constant time however long a chain grows.
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>

class CChainPairIndex;

class GEOMSTORE_API CCorrespondingCollect {
public:
    CCorrespondingCollect();
    ~CCorrespondingCollect();
    // Two objects must never share one set of arrays.
    CCorrespondingCollect(const CCorrespondingCollect&) = delete;
    CCorrespondingCollect& operator=(const CCorrespondingCollect&) = delete;

    void Reset(int nGrowBy);
    void Initialize(int nGrowBy);

    // 1 and the key's position when present, else 0 and its insertion position.
    int GetKeyIDPos(int nKey, int& nPos) const;
    // Returns the node holding the value; an existing pair is not added twice.
    int AddAnKey(int nKey, int nValue);
    // Returns the last node made, 0 when the list is empty.
    int AddKeys(int nKey, const CDWordArray& values);
    // -1 key absent, -2 value not under the key, else the node that now
    // follows the removed one (0 when none).
    int RemoveAnKey(int nKey, int nValue);
    // -1 key absent, else 1.
    int RemoveAnKey(int nKey);

    int GetFirstKeyPos(int nKey) const;
    // The first node of the key's chain holding the value, 0 when none.
    int GetKeyValuePos(int nKey, int nValue) const;
    int GetNextKey(int nNode) const;
    int GetNextKeyPos(int nNode) const;
    // Both append to out and return its size.
    int GetRelativeKeys(int nKey, CDWordArray& out) const;
    int GetRelativeKeyPoss(int nKey, CDWordArray& out) const;
    int GetRelativeKeyNumbers(int nKey) const;

    int GetFreeKeyID();
    int GetMaxKeyID() const;

private:
    void PutSentinels();
    int HeadOf(int nKey) const;
    bool IsNode(DWORD nNode) const;
    int TakeNode(int nValue);
    void FreeNode(int nNode);
    void LinkAtEnd(int nKey, int nPos, int nNode);
    int Unlink(int nPos, int nNode);
    void ForgetPair(int nKey, int nNode, int nNext);
    int InsertKey(int nKey, int nPos);
    void DropKey(int nPos);

    CDWordArray* m_pValues;
    CDWordArray* m_pNext;
    CDWordArray* m_pFreeNodes;
    CDWordArray* m_pKeys;
    CDWordArray* m_pHeads;
    CDWordArray* m_pFreeKeys;
    // Parallel to the node arrays: the previous node of the same chain, 0 at the head.
    CDWordArray* m_pPrev;
    // Parallel to the key arrays: the last node of each key's chain.
    CDWordArray* m_pTails;
    CChainPairIndex* m_pPairs;
};
