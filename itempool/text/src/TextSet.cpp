#include <itempool/TextSet.h>

CTextSet::CTextSet(CItemPool* pOwner) : CBaseSet(pOwner), m_bSelected(0), m_bActive(0) {}

CTextSet::~CTextSet() = default;

int CTextSet::GetSetType()
{
    return SETTYPE_TEXT;
}

void CTextSet::ClearMyself()
{
    m_bActive = 0;
    m_bSelected = 0;
    CBaseSet::ClearMyself();
}

void CTextSet::OnChar(CView*, CDrawOutput*, char*, int, int) {}
