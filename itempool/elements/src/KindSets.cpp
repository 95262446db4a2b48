/*
 * Builds, identifies and clears the table set, whose active flag starts at zero.
 */
#include <itempool/TableSet.h>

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
