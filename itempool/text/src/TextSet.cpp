/*
 * Sets up, resets and frees the text set, and answers queries about its type and its rows. The
 * constructor allocates the typing buffer that the destructor deletes. ClearMyself drops the input
 * and selection state but keeps that buffer for further typing.
 */
#include <itempool/TextSet.h>

namespace textset {

const int kInputBufferBytes = 1024;

} // namespace textset

CTextBlockCollect::~CTextBlockCollect() = default;

CRowInfoCollect::~CRowInfoCollect() = default;

CTextSet::CTextSet(CItemPool* pOwner)
    : CBaseSet(pOwner), m_bCaretShown(0), m_nUnread(10), m_bSelected(0), m_bActive(0),
      m_pInputBuffer(new char[textset::kInputBufferBytes]), m_bLeadPending(0), m_byPendingLead(0), m_nBuffered(0),
      m_nBufferSize(textset::kInputBufferBytes), m_nInputMode(0), m_bButtonDown(0), m_bNewBlockPending(0),
      m_bOverflowStays(0), m_nHeldIDs(0)
{
    m_CaretInfo.nStoreIndex = 1;
    m_WordInfo.SetRelativeClass(pOwner);
}

CTextSet::~CTextSet()
{
    delete[] m_pInputBuffer;
}

int CTextSet::GetSetType()
{
    return SETTYPE_TEXT;
}

void CTextSet::ClearMyself()
{
    m_bActive = 0;
    m_nBuffered = 0;
    m_bLeadPending = 0;
    m_bNewBlockPending = 0;
    m_bSelected = 0;
    m_bButtonDown = 0;
    m_WordInfo.SetRelativeClass(m_pItemPool);
    CBaseSet::ClearMyself();
}

// Row n counts from 0 through the sub-blocks in order: with 3 rows in the first and 2 in the
// second, n = 4 is the second's last row. An n outside the rows gives 0.0.
double CTextSet::GetRowBasePos(int nBlock, int n)
{
    int row = 0;
    for (int sub = m_SonBlocks.GetFirstKeyPos(nBlock); sub != 0; sub = m_SonBlocks.GetNextKeyPos(sub)) {
        const int subBlock = m_SonBlocks.GetNextKey(sub);
        for (int pos = m_BlockRows.GetFirstKeyPos(subBlock); pos != 0; pos = m_BlockRows.GetNextKeyPos(pos)) {
            if (row++ == n)
                return m_RowCollect[m_BlockRows.GetNextKey(pos)].dBaseLine;
        }
    }
    return 0.0;
}
