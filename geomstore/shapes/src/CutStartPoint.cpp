/*
 * Keeps cut start records in a collection and threads them into a chain through nNext, from
 * m_nHead to a record whose nNext is -1. Add stores a record and then links it, either at the end
 * or in cutting order within its batch, as m_bSort says. Storage order therefore stays the order
 * of adding, and the chain alone gives the output order. WriteToTempFile follows the chain and
 * appends the records to a file in that order.
 */
#include <geomstore/CutStartPoint.h>

#include <classlib/File.h>

#include <new>

namespace {

bool SameBatch(const tagCUTSTARTPOINT& a, const tagCUTSTARTPOINT& b)
{
    return a.nBatchX == b.nBatchX && a.nBatchY == b.nBatchY;
}

// Within a batch the cutter works band by band of 1000 steps in y, then by x.
bool Precedes(const tagCUTSTARTPOINT& a, const tagCUTSTARTPOINT& b)
{
    // With y 1999 the band is 1 and with y 2000 it is 2, so a record at y 1999 goes first whatever
    // its x. Within one band y plays no further part.
    int bandA = a.nFirstY / 1000;
    int bandB = b.nFirstY / 1000;
    if (bandA != bandB)
        return bandA < bandB;
    return a.nFirstX < b.nFirstX;
}

bool GoesBefore(const tagCUTSTARTPOINT& record, const tagCUTSTARTPOINT& other)
{
    return SameBatch(record, other) && Precedes(record, other);
}

} // namespace

CCutStartPointCollect::CCutStartPointCollect()
    : m_nHead(-1)
    , m_bSort(1)
{
}

CCutStartPointCollect::CCutStartPointCollect(int nBlockBytes)
    : CTypedCollect<tagCUTSTARTPOINT>(nBlockBytes)
    , m_nHead(-1)
    , m_bSort(1)
{
}

void CCutStartPointCollect::RemoveAll()
{
    // A head left over from before would send the next Add walking from an index into an emptied
    // collection.
    m_nHead = -1;
    CStructCollect::RemoveAll();
}

int CCutStartPointCollect::SetOutputSort(int bSort)
{
    // Only later calls of Add are affected; records already linked keep their places.
    m_bSort = bSort;
    return m_bSort;
}

// The record is stored first, so that a failed allocation leaves the chain as it was.
int CCutStartPointCollect::Add(tagCUTSTARTPOINT& record)
{
    int nIndex = CTypedCollect<tagCUTSTARTPOINT>::Add(record);
    if (nIndex < 0)
        return -1;
    if (m_nHead < 0) {
        record.nNext = -1;
        m_nHead = nIndex;
    } else if (m_bSort) {
        LinkSorted(record, nIndex);
    } else {
        LinkAtEnd(record, nIndex);
    }
    // The stored record was taken before linking set nNext, so the link is copied into it here.
    // The caller's record carries the same value.
    ElementAt(nIndex).nNext = record.nNext;
    return nIndex;
}

void CCutStartPointCollect::LinkAtEnd(tagCUTSTARTPOINT& record, int nNewIndex)
{
    int nLast = m_nHead;
    while (ElementAt(nLast).nNext != -1)
        nLast = ElementAt(nLast).nNext;
    ElementAt(nLast).nNext = nNewIndex;
    record.nNext = -1;
}

// Records of other batches are passed over, so each batch stays ordered and
// a record with a key equal to an earlier one goes after it.
void CCutStartPointCollect::LinkSorted(tagCUTSTARTPOINT& record, int nNewIndex)
{
    if (GoesBefore(record, ElementAt(m_nHead))) {
        record.nNext = m_nHead;
        m_nHead = nNewIndex;
        return;
    }
    // The new record is already stored but not yet reachable from the head, so the walk cannot
    // meet it.
    tagCUTSTARTPOINT* pPrev = &ElementAt(m_nHead);
    while (pPrev->nNext != -1) {
        tagCUTSTARTPOINT& next = ElementAt(pPrev->nNext);
        if (GoesBefore(record, next)) {
            record.nNext = pPrev->nNext;
            pPrev->nNext = nNewIndex;
            return;
        }
        pPrev = &next;
    }
    // With no later record of its own batch in the chain, the record goes to the very end, behind
    // other batches too.
    pPrev->nNext = nNewIndex;
    record.nNext = -1;
}

int CCutStartPointCollect::ChainLength() const
{
    int nLength = 0;
    // The bound by GetSizes ends the count even if the links should form a loop.
    for (int n = m_nHead; n != -1 && nLength < GetSizes(); n = GetAt(n).nNext)
        ++nLength;
    return nLength;
}

BOOL CCutStartPointCollect::WriteToTempFile(CFile& file)
{
    if (file.Seek(0, CFile::end) < 0)
        return FALSE;
    int nLength = ChainLength();
    // An empty chain counts as success and nothing is written.
    if (nLength == 0)
        return TRUE;
    tagCUTSTARTPOINT* pTable = new (std::nothrow) tagCUTSTARTPOINT[nLength];
    if (!pTable)
        return FALSE;
    int n = m_nHead;
    for (int i = 0; i < nLength; ++i) {
        // nNext is written as it stands, so in the file it is still an index into the collection
        // and not a position in the table.
        pTable[i] = GetAt(n);
        n = pTable[i].nNext;
    }
    BOOL bWritten = file.Write(pTable, static_cast<UINT>(nLength * sizeof(tagCUTSTARTPOINT)));
    delete[] pTable;
    return bWritten;
}
