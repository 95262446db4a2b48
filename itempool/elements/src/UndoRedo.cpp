#include <itempool/UndoRedo.h>

#include <itempool/BaseSet.h>
#include <itempool/TextSet.h>

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace undoredo {

const int kUndo = 1;
const int kRedo = 2;

// A factor that was never a real scale (0 / 0 from a source without extent)
// leaves its axis alone, as the stretch itself did.
double InverseFactor(double f)
{
    if (!std::isfinite(f) || std::fabs(f) < GEO_EPS)
        return 1.0;
    return 1.0 / f;
}

bool CollapsesAxis(double f)
{
    return std::isfinite(f) && std::fabs(f) < GEO_EPS;
}

} // namespace undoredo

CUndoRedo::CUndoRedo()
    : m_pItemPool(nullptr), m_dViewScale(1.0), m_nRingSize(8), m_nCurrStep(-1), m_nOldestStep(-1),
      m_nNewestStep(-1), m_nDirection(0), m_bStepOpen(0), m_nSerial(0), m_bOldestMoved(0)
{
    m_StepIndex.Initialize(128);
    m_EleRecords.Initialize(128);
}

CUndoRedo::~CUndoRedo() = default;

int CUndoRedo::NextStep(int nStep) const
{
    return (nStep + 1) % m_nRingSize;
}

int CUndoRedo::PrevStep(int nStep) const
{
    if (nStep > 0)
        return nStep - 1;
    return Wrapped() ? m_nRingSize - 1 : -1;
}

int CUndoRedo::StepRecords(int nStep, CDWordArray& records) const
{
    records.RemoveAll();
    return m_StepIndex.GetRelativeKeys(nStep, records);
}

// Steps that were undone and not redone can never be redone once a new step
// opens; they are freed, so that no later undo can reach them.
void CUndoRedo::DropRedoHistory(int nNewStep)
{
    if (m_nNewestStep < 0 || m_nNewestStep == m_nCurrStep)
        return;
    for (int step = nNewStep, n = 0; n < m_nRingSize; step = NextStep(step), ++n) {
        ClearUndoInfo(step);
        if (step == m_nNewestStep)
            break;
    }
    m_nNewestStep = m_nCurrStep;
}

void CUndoRedo::StartANewUndo(CDPoint& viewOrg, double dScale)
{
    const int step = m_nCurrStep < 0 ? 0 : NextStep(m_nCurrStep);
    DropRedoHistory(step);
    m_bOldestMoved = 0;
    if (Wrapped() ? step == m_nOldestStep : m_nCurrStep == m_nRingSize - 1) {
        // The step takes the place of the oldest one; the step after it now
        // marks where undo stops.
        m_nOldestStep = NextStep(step);
        m_bOldestMoved = 1;
    }
    ClearUndoInfo(step);
    m_nCurrStep = step;
    m_ViewOrg = viewOrg;
    m_dViewScale = dScale;
    m_nDirection = 0;
    m_bStepOpen = 1;
}

void CUndoRedo::EndANewUndo()
{
    m_bStepOpen = 0;
    if (m_nCurrStep < 0)
        return;
    CDWordArray records;
    if (StepRecords(m_nCurrStep, records) == 0) {
        const int given = m_nCurrStep;
        m_nCurrStep = PrevStep(given);
        // The empty step marks the stop again in place of the step it displaced.
        if (m_bOldestMoved)
            m_nOldestStep = given;
    }
    m_bOldestMoved = 0;
    m_nNewestStep = m_nCurrStep;
}

tagUNDOINFO CUndoRedo::NewInfo(int nType, int nID, int nPage) const
{
    tagUNDOINFO info = {};
    info.nType = nType;
    info.nEleID = nID;
    info.nCopyID = -1;
    info.nTextIndex = -1;
    info.nCopyTextIndex = -1;
    info.nPage = nPage;
    info.nPayload = -1;
    info.nPayload2 = -1;
    info.nStep = m_nCurrStep;
    info.ptViewOrg = m_ViewOrg;
    info.dViewScale = m_dViewScale;
    return info;
}

int CUndoRedo::AddRecord(tagUNDOINFO& info)
{
    info.nSerial = m_nSerial++;
    const int record = m_Records.Add(info);
    if (record < 0)
        return record;
    m_StepIndex.AddAnKey(info.nStep, record);
    m_EleRecords.AddAnKey(info.nEleID, record);
    return record;
}

void CUndoRedo::SetRecordEle(int nRecord, int nID)
{
    tagUNDOINFO& info = m_Records[nRecord];
    m_EleRecords.RemoveAnKey(info.nEleID, nRecord);
    info.nEleID = nID;
    m_EleRecords.AddAnKey(nID, nRecord);
}

int CUndoRedo::KeepCopy(int nID, int nPage, int& nCopyTextIndex)
{
    const int copy = m_pItemPool->CopyEleToDest(&m_ShadowPool, nID, nPage, 1);
    nCopyTextIndex = copy >= 0 ? m_ShadowPool.GetRelTextID(copy) : -1;
    return copy;
}

void CUndoRedo::AddUndo(int nType, int, int nID, int nPage)
{
    if (!m_bStepOpen || m_pItemPool == nullptr || (nType != UNDO_ADDED && nType != UNDO_REMOVED))
        return;
    tagUNDOINFO info = NewInfo(nType, nID, nPage);
    info.nTextIndex = m_pItemPool->GetRelTextID(nID);
    if (nType == UNDO_REMOVED)
        info.nCopyID = KeepCopy(nID, nPage, info.nCopyTextIndex);
    AddRecord(info);
}

void CUndoRedo::AddMoveUndo(int nID, double dx, double dy)
{
    if (!m_bStepOpen || m_pItemPool == nullptr)
        return;
    tagUNDOINFO info = NewInfo(UNDO_MOVED, nID, 0);
    const tagUNDOMOVE move = {dx, dy};
    info.nPayload = m_MovePayloads.Add(move);
    AddRecord(info);
}

void CUndoRedo::AddStretchUndo(int nID, CDPoint fixed, double sx, double sy)
{
    if (!m_bStepOpen || m_pItemPool == nullptr)
        return;
    if (undoredo::CollapsesAxis(sx) || undoredo::CollapsesAxis(sy)) {
        AddTextArrangeChangeUndo(nID, m_pItemPool->GetEleRecord(nID).nPage);
        return;
    }
    tagUNDOINFO info = NewInfo(UNDO_STRETCHED, nID, 0);
    tagUNDOSTRETCH stretch;
    stretch.ptFixed = fixed;
    stretch.sx = sx;
    stretch.sy = sy;
    info.nPayload = m_StretchPayloads.Add(stretch);
    AddRecord(info);
}

void CUndoRedo::AddTrans2dUndo(int nID, CMatric& matrix, int nPage)
{
    if (!m_bStepOpen || m_pItemPool == nullptr)
        return;
    tagUNDOINFO info = NewInfo(UNDO_MATRIX, nID, nPage);
    info.nPayload = m_Matrices.Add(matrix);
    AddRecord(info);
}

void CUndoRedo::AddTextArrangeChangeUndo(int nID, int nPage)
{
    if (!m_bStepOpen || m_pItemPool == nullptr)
        return;
    tagUNDOINFO info = NewInfo(UNDO_TEXT_ARRANGED, nID, nPage);
    info.nTextIndex = m_pItemPool->GetRelTextID(nID);
    info.nCopyID = KeepCopy(nID, nPage, info.nCopyTextIndex);
    AddRecord(info);
}

// The deleted records go into a chain of their own; the payload that names it
// holds the chain's first block and the offsets of its first and last record.
int CUndoRedo::KeepCharacters(CWordInfoCollect* pStore, const tagUNDOTEXT& range)
{
    const int chain = m_WordStore.AddNewTextBlock();
    if (chain < 0)
        return -1;
    int b1 = 0, i1 = 0, b2 = 0, i2 = 0;
    pStore->GetWordStartPos(range.nBlock1, range.nIndex1, b1, i1);
    pStore->GetWordStartPos(range.nBlock2, range.nIndex2, b2, i2);
    int block = chain;
    int index = 1;
    pStore->CopyTo(&m_WordStore, block, index, b1, i1, b2, i2);
    const tagUNDOTEXT kept = {chain, 0, chain, range.nIndex2 - range.nIndex1};
    return m_TextPayloads.Add(kept);
}

void CUndoRedo::DropKeptCharacters(int nPayload)
{
    if (nPayload < 0)
        return;
    m_WordStore.RemoveTextBlock(m_TextPayloads[nPayload].nBlock1);
    m_TextPayloads.RemoveAt(nPayload);
}

void CUndoRedo::AddWordChangeUndo(int nType, int nTextIndex, CWordInfoCollect* pStore, int nBlock1, int nIndex1,
                                  int nBlock2, int nIndex2, int nExtra)
{
    if (!m_bStepOpen || m_pItemPool == nullptr || (nType != UNDO_TEXT_INSERTED && nType != UNDO_TEXT_DELETED))
        return;
    tagUNDOINFO info = NewInfo(nType, m_pItemPool->GetTextRelEleID(nTextIndex), 0);
    info.nTextIndex = nTextIndex;
    info.nCharArg = nExtra;
    const tagUNDOTEXT range = {nBlock1, nIndex1 < nIndex2 ? nIndex1 : nIndex2, nBlock2,
                               nIndex1 < nIndex2 ? nIndex2 : nIndex1};
    info.nPayload = m_TextPayloads.Add(range);
    if (nType == UNDO_TEXT_DELETED)
        info.nPayload2 = KeepCharacters(pStore, range);
    AddRecord(info);
}

void CUndoRedo::ClearUndoInfo()
{
    if (m_nCurrStep >= 0)
        ClearUndoInfo(m_nCurrStep);
}

void CUndoRedo::ClearUndoInfo(int nStep)
{
    CDWordArray records;
    StepRecords(nStep, records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const int r = static_cast<int>(records[i]);
        const tagUNDOINFO& info = m_Records[r];
        switch (info.nType) {
        case UNDO_REMOVED:
        case UNDO_TEXT_ARRANGED:
            if (info.nCopyID >= 0)
                m_ShadowPool.RemoveSingleEle(info.nCopyID);
            break;
        case UNDO_MOVED:
            m_MovePayloads.RemoveAt(info.nPayload);
            break;
        case UNDO_STRETCHED:
            m_StretchPayloads.RemoveAt(info.nPayload);
            break;
        case UNDO_MATRIX:
            m_Matrices.RemoveAt(info.nPayload);
            break;
        case UNDO_TEXT_INSERTED:
        case UNDO_TEXT_DELETED:
            m_TextPayloads.RemoveAt(info.nPayload);
            DropKeptCharacters(info.nPayload2);
            break;
        default:
            break;
        }
        m_EleRecords.RemoveAnKey(info.nEleID, r);
        m_Records.RemoveAt(r);
    }
    m_StepIndex.RemoveAnKey(nStep);
}

void CUndoRedo::ClearRenumbered()
{
    CDWordArray records;
    for (int step = 0; step < m_nRingSize; ++step) {
        StepRecords(step, records);
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            m_Records[static_cast<int>(records[i])].bRenumbered = 0;
    }
}

int CUndoRedo::CanBeUndo() const
{
    return m_nCurrStep != -1 && m_nCurrStep != m_nOldestStep ? 1 : 0;
}

int CUndoRedo::CanBeRedo() const
{
    return m_nNewestStep != -1 && m_nNewestStep != m_nCurrStep ? 1 : 0;
}

void CUndoRedo::DoUndo()
{
    if (!CanBeUndo() || m_pItemPool == nullptr)
        return;
    if (m_nDirection != undoredo::kUndo) {
        ClearRenumbered();
        m_nDirection = undoredo::kUndo;
    }
    CDWordArray records;
    StepRecords(m_nCurrStep, records);
    for (INT_PTR i = records.GetSize() - 1; i >= 0; --i)
        ProcessRecord(static_cast<int>(records[i]));
    if (records.GetSize() > 0) {
        m_ViewOrg = m_Records[static_cast<int>(records[0])].ptViewOrg;
        m_dViewScale = m_Records[static_cast<int>(records[0])].dViewScale;
    }
    m_nCurrStep = PrevStep(m_nCurrStep);
}

void CUndoRedo::DoRedo()
{
    if (!CanBeRedo() || m_pItemPool == nullptr)
        return;
    m_nCurrStep = m_nCurrStep < 0 ? 0 : NextStep(m_nCurrStep);
    if (m_nDirection != undoredo::kRedo) {
        ClearRenumbered();
        m_nDirection = undoredo::kRedo;
    }
    CDWordArray records;
    StepRecords(m_nCurrStep, records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        ProcessRecord(static_cast<int>(records[i]));
    if (records.GetSize() > 0) {
        m_ViewOrg = m_Records[static_cast<int>(records[0])].ptViewOrg;
        m_dViewScale = m_Records[static_cast<int>(records[0])].dViewScale;
    }
}

void CUndoRedo::ProcessRecord(int nRecord)
{
    tagUNDOINFO& info = m_Records[nRecord];
    switch (info.nType) {
    case UNDO_ADDED:
        ProcessAdded(info);
        break;
    case UNDO_REMOVED:
        ProcessRemoved(info, nRecord);
        break;
    case UNDO_MOVED:
        ProcessMoved(info);
        break;
    case UNDO_STRETCHED:
        ProcessStretched(info);
        break;
    case UNDO_MATRIX:
        ProcessMatrix(info);
        break;
    case UNDO_TEXT_ARRANGED:
        ProcessExchange(info, nRecord);
        break;
    case UNDO_TEXT_INSERTED:
        ProcessInserted(info);
        break;
    case UNDO_TEXT_DELETED:
        ProcessDeleted(info);
        break;
    default:
        break;
    }
}

// Only the recorded element leaves: the rest of a group it joined later stays,
// and nothing is recorded while undoing.
void CUndoRedo::ProcessAdded(tagUNDOINFO& info)
{
    info.nCopyID = KeepCopy(info.nEleID, info.nPage, info.nCopyTextIndex);
    m_pItemPool->RemoveSingleEle(info.nEleID);
    info.nType = UNDO_REMOVED;
    info.bRenumbered = 1;
}

int CUndoRedo::RestoreCopy(int nCopyID, int nPage)
{
    const int id = m_ShadowPool.CopyEleToDest(m_pItemPool, nCopyID, nPage, 1);
    m_ShadowPool.RemoveSingleEle(nCopyID);
    return id;
}

void CUndoRedo::ProcessRemoved(tagUNDOINFO& info, int nRecord)
{
    const int oldID = info.nEleID;
    const int step = info.nStep;
    const int newID = RestoreCopy(info.nCopyID, info.nPage);
    const int textIndex = newID >= 0 ? m_pItemPool->GetRelTextID(newID) : -1;
    SetRecordEle(nRecord, newID);
    tagUNDOINFO& record = m_Records[nRecord];
    record.nType = UNDO_ADDED;
    record.nCopyID = -1;
    record.nTextIndex = textIndex;
    record.bRenumbered = 1;
    ChangeUndoEleStatus(1, oldID, textIndex, newID, step, m_nDirection, nRecord);
}

void CUndoRedo::ProcessMoved(tagUNDOINFO& info)
{
    tagUNDOMOVE& move = m_MovePayloads[info.nPayload];
    m_pItemPool->MoveEle(info.nEleID, CDPoint(-move.dx, -move.dy));
    move.dx = -move.dx;
    move.dy = -move.dy;
}

void CUndoRedo::ProcessStretched(tagUNDOINFO& info)
{
    tagUNDOSTRETCH& stretch = m_StretchPayloads[info.nPayload];
    const double sx = undoredo::InverseFactor(stretch.sx);
    const double sy = undoredo::InverseFactor(stretch.sy);
    m_pItemPool->StretchEle(info.nEleID, stretch.ptFixed, sx, sy);
    stretch.sx = sx;
    stretch.sy = sy;
}

// A matrix that cannot be inverted leaves the element as it is.
void CUndoRedo::ProcessMatrix(tagUNDOINFO& info)
{
    CMatric& matrix = m_Matrices[info.nPayload];
    CMatric inverse = matrix;
    if (!inverse.Reverse())
        return;
    matrix = inverse;
    const tagCombineEle record = m_pItemPool->GetEleRecord(info.nEleID);
    CBaseSet* pSet = m_pItemPool->GetBaseSet(record.nSetIndex);
    const int index = pSet->Trans2DimSelected(record.nIndexInSet, &matrix);
    m_pItemPool->ChangeAnEle(info.nEleID, record.nSetIndex, index, info.nPage);
}

// The character store of the record's text, null when no element holds the
// text any more (the record then changes nothing).
CWordInfoCollect* CUndoRedo::TextStoreOf(const tagUNDOINFO& info)
{
    if (m_pItemPool->GetTextRelEleID(info.nTextIndex) < 0)
        return nullptr;
    return m_pItemPool->GetTextSet()->GetWordInfoCollect();
}

// The text changed under the undo store: its block chain is laid out again
// and no selection is left on it.
void CUndoRedo::RelayText(int nTextIndex)
{
    CTextSet* pTexts = m_pItemPool->GetTextSet();
    pTexts->SetSelected(0);
    pTexts->SetBlockDirty(nTextIndex);
    pTexts->RecalcBlock(nTextIndex);
}

void CUndoRedo::ProcessInserted(tagUNDOINFO& info)
{
    CWordInfoCollect* pStore = TextStoreOf(info);
    if (pStore == nullptr)
        return;
    const tagUNDOTEXT range = m_TextPayloads[info.nPayload];
    info.nPayload2 = KeepCharacters(pStore, range);
    int block = 0, index = 0;
    pStore->GetWordStartPos(range.nBlock1, range.nIndex1, block, index);
    pStore->RemoveWordInfo(block, index, range.nIndex2 - range.nIndex1 + 1);
    RelayText(info.nTextIndex);
    info.nType = UNDO_TEXT_DELETED;
}

void CUndoRedo::ProcessDeleted(tagUNDOINFO& info)
{
    CWordInfoCollect* pStore = TextStoreOf(info);
    if (pStore == nullptr || info.nPayload2 < 0)
        return;
    const tagUNDOTEXT range = m_TextPayloads[info.nPayload];
    const tagUNDOTEXT kept = m_TextPayloads[info.nPayload2];
    int block = 0, index = 0;
    pStore->GetWordStartPos(range.nBlock1, range.nIndex1, block, index);
    int b1 = 0, i1 = 0, b2 = 0, i2 = 0;
    m_WordStore.GetWordStartPos(kept.nBlock1, kept.nIndex1, b1, i1);
    m_WordStore.GetWordStartPos(kept.nBlock2, kept.nIndex2, b2, i2);
    m_WordStore.CopyTo(pStore, block, index, b1, i1, b2, i2);
    DropKeptCharacters(info.nPayload2);
    info.nPayload2 = -1;
    RelayText(info.nTextIndex);
    info.nType = UNDO_TEXT_INSERTED;
}

// The element in the document and its kept copy change places; records of
// other steps that name the element follow it to its new id.
void CUndoRedo::ProcessExchange(tagUNDOINFO& info, int nRecord)
{
    const int oldID = info.nEleID;
    const int step = info.nStep;
    const int oldCopy = info.nCopyID;
    const int page = info.nPage;
    int copyText = -1;
    const int newCopy = KeepCopy(oldID, page, copyText);
    m_pItemPool->RemoveSingleEle(oldID);
    const int newID = RestoreCopy(oldCopy, page);
    const int textIndex = newID >= 0 ? m_pItemPool->GetRelTextID(newID) : -1;
    SetRecordEle(nRecord, newID);
    tagUNDOINFO& record = m_Records[nRecord];
    record.nCopyID = newCopy;
    record.nTextIndex = textIndex;
    record.nCopyTextIndex = copyText;
    if (newID != oldID)
        ChangeUndoEleStatus(1, oldID, textIndex, newID, step, m_nDirection, nRecord);
}

// The records that name the id, in the order of the walk: undoing goes from
// the open step towards older steps and stops at the oldest one, never into
// steps undone before (their ids may belong to other elements by now);
// redoing goes towards newer steps up to the newest. Within a step undoing
// takes the records last to first, redoing first to last.
int CUndoRedo::RenumberCandidates(int nOldID, int bUndoing, CDWordArray& records)
{
    int order[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int step = m_nCurrStep;
    for (int k = 0; k < m_nRingSize; ++k) {
        order[step] = k;
        if (bUndoing) {
            step = PrevStep(step);
            if (step < 0 || step == m_nOldestStep)
                break;
        } else {
            if (step == m_nNewestStep)
                break;
            step = NextStep(step);
        }
        if (step == m_nCurrStep)
            break;
    }
    CDWordArray named;
    m_EleRecords.GetRelativeKeys(nOldID, named);
    records.RemoveAll();
    for (INT_PTR i = 0; i < named.GetSize(); ++i) {
        if (order[m_Records[static_cast<int>(named[i])].nStep] >= 0)
            records.Add(named[i]);
    }
    const auto key = [&](DWORD r) {
        const tagUNDOINFO& info = m_Records[static_cast<int>(r)];
        return std::make_pair(order[info.nStep], bUndoing ? -info.nSerial : info.nSerial);
    };
    std::sort(records.GetData(), records.GetData() + records.GetSize(),
              [&](DWORD a, DWORD b) { return key(a) < key(b); });
    return static_cast<int>(records.GetSize());
}

// Records that still name an element by the id it had before it came back
// follow it to its new id. A record of its addition ends the walk: records
// beyond it concern an earlier element that had the same id.
void CUndoRedo::ChangeUndoEleStatus(int nFlag, int nOldID, int nTextIndex, int nNewID, int nStep, int nDirection,
                                    int nSkipRecord)
{
    if (m_nCurrStep == -1 || m_nCurrStep == m_nOldestStep)
        return;
    const bool undoing = nDirection != undoredo::kRedo;
    CDWordArray records;
    RenumberCandidates(nOldID, undoing, records);
    for (INT_PTR k = 0; k < records.GetSize(); ++k) {
        const int r = static_cast<int>(records[k]);
        tagUNDOINFO& info = m_Records[r];
        if (r == nSkipRecord || info.bRenumbered || info.nType == UNDO_TEXT_ARRANGED)
            continue;
        if (info.nStep == nStep && (info.nType == UNDO_ADDED || info.nType == UNDO_REMOVED))
            continue;
        if (nFlag == 1) {
            if (info.nType != UNDO_REMOVED) {
                SetRecordEle(r, nNewID);
                m_Records[r].nTextIndex = nTextIndex;
            }
        } else if (!(info.nType == UNDO_REMOVED && undoing)) {
            info.nCopyID = nNewID;
            info.nCopyTextIndex = m_ShadowPool.GetRelTextID(nNewID);
        }
        m_Records[r].bRenumbered = 1;
        if (m_Records[r].nType == UNDO_ADDED)
            return;
    }
}
