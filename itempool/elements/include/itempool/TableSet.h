#pragma once
// The kind set of tables (kind 4).
#include <itempool/BaseSet.h>

class ITEMPOOL_API CTableSet : public CBaseSet {
public:
    explicit CTableSet(CItemPool* pOwner);
    ~CTableSet() override;

    int GetSetType() override;
    void ClearMyself() override;

    int IsActive() const { return m_bActive; }
    // A table is being edited in place.
    void SetActive(int bActive) { m_bActive = bActive; }

    int m_bActive;
};
