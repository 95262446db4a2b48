#include <itempool/ImageSet.h>
#include <itempool/TableSet.h>

CImageSet::CImageSet(CItemPool* pOwner) : CBaseSet(pOwner) {}

CImageSet::~CImageSet() = default;

int CImageSet::GetSetType()
{
    return SETTYPE_IMAGE;
}

void CImageSet::ClearMyself()
{
    CBaseSet::ClearMyself();
}

CTableSet::CTableSet(CItemPool* pOwner) : CBaseSet(pOwner), m_bActive(0) {}

CTableSet::~CTableSet() = default;

int CTableSet::GetSetType()
{
    return SETTYPE_TABLE;
}

void CTableSet::ClearMyself()
{
    CBaseSet::ClearMyself();
    m_bActive = 0;
}
