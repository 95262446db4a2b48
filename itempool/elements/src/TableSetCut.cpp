// A table's part of a cut job.
#include <itempool/TableSet.h>

#include <itempool/CutGraphSet.h>
#include <itempool/ItemPool.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

// Adds the table's lines, clipped to the cut rectangle, and then lets each cell element add its
// own part through its set.
void CTableSet::PrepareCutData(CWnd* pProgress, int nIndex, CCutGraphSet* pCutSet, tagCUTOUTPARA& para)
{
    if (!IsValidIndex(nIndex))
        return;
    tagTableEle& record = m_TableCollect.ElementAt(nIndex);
    // A job colour of -1 takes lines of every colour.
    if (para.nColor == -1 || para.nColor == record.pTable->GetTableLineColor()) {
        CRingArray rings;
        record.pTable->GetRealLinePureGraphRing(rings, record.origin, MatrixOf(record));
        CRingArray clipped;
        GetCutRing(clipped, pCutSet->m_CutRect, rings, 1);
        if (clipped.GetRingNumbers() > 0)
            pCutSet->AddRingArray(pProgress, 0, clipped, para, GRAPHFLAG_PLAIN);
    }
    // Cell contents test the job's colour themselves.
    CWordArray ids;
    // Runs even when the lines were skipped for their colour, as a cell's content may have another
    // one.
    record.pTable->GetAllSonEle(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        // Elements wholly outside the cut rectangle add nothing and are passed over.
        if (!m_pItemPool->GetEleRectOut(ids[i]).IsIntersect(pCutSet->m_CutRect))
            continue;
        const tagCombineEle element = m_pItemPool->GetEleRecord(ids[i]);
        m_pItemPool->GetBaseSet(element.nSetIndex)->PrepareCutData(pProgress, element.nIndexInSet, pCutSet, para);
    }
}
