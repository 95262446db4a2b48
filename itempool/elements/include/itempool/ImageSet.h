#pragma once
// The kind set of pictures (kind 3).
#include <itempool/BaseSet.h>

class ITEMPOOL_API CImageSet : public CBaseSet {
public:
    explicit CImageSet(CItemPool* pOwner);
    ~CImageSet() override;

    int GetSetType() override;
    void ClearMyself() override;
};
