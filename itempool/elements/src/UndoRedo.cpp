#include <itempool/UndoRedo.h>

#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/Table.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>

namespace undoredo {

const int kUndo = 1;
const int kRedo = 2;
const DWORD kOutOfDocument = static_cast<DWORD>(-1);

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

CDRect Stretched(const CDRect& rect, const CDPoint& fixed, double sx, double sy)
{
    return CDRect(fixed.x + (rect.left - fixed.x) * sx, fixed.y + (rect.top - fixed.y) * sy,
                  fixed.x + (rect.right - fixed.x) * sx, fixed.y + (rect.bottom - fixed.y) * sy);
}

} // namespace undoredo

CUndoRedo::CUndoRedo()
    : m_pItemPool(nullptr), m_dViewScale(1.0), m_nRingSize(8), m_nCurrStep(-1), m_nOldestStep(-1),
      m_nNewestStep(-1), m_nDirection(0), m_bStepOpen(0), m_nSerial(0), m_bOldestMoved(0)
{
    m_StepIndex.Initialize(128);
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
    info.nToken = -1;
    info.place.nPartnerToken = -1;
    return info;
}

int CUndoRedo::AddRecord(tagUNDOINFO& info)
{
    info.nSerial = m_nSerial++;
    const int record = m_Records.Add(info);
    if (record >= 0)
        m_StepIndex.AddAnKey(info.nStep, record);
    return record;
}

// The token of an element in the document, a new one when the store has
// not met the element yet.
int CUndoRedo::TokenOf(int nID)
{
    const auto found = m_IDTokens.find(nID);
    return found != m_IDTokens.end() ? found->second : NewToken(nID);
}

// An element just added is a new one even when its id was another's before.
int CUndoRedo::NewToken(int nID)
{
    const int token = static_cast<int>(m_TokenIDs.Add(static_cast<DWORD>(nID)));
    m_TokenEntries.Add(0);
    m_IDTokens[nID] = token;
    return token;
}

void CUndoRedo::Leave(int nToken)
{
    const int id = static_cast<int>(m_TokenIDs[nToken]);
    const auto found = m_IDTokens.find(id);
    if (found != m_IDTokens.end() && found->second == nToken)
        m_IDTokens.erase(found);
    m_TokenIDs[nToken] = undoredo::kOutOfDocument;
}

void CUndoRedo::ForgetElement(int nID)
{
    const auto found = m_IDTokens.find(nID);
    if (found != m_IDTokens.end())
        Leave(found->second);
}

void CUndoRedo::Enter(int nToken, int nID)
{
    m_TokenIDs[nToken] = static_cast<DWORD>(nID);
    ++m_TokenEntries[nToken];
    m_IDTokens[nID] = nToken;
}

// The record's element as it is now named; the record keeps the id too.
int CUndoRedo::EleOf(tagUNDOINFO& info)
{
    if (info.nToken >= 0)
        info.nEleID = static_cast<int>(m_TokenIDs[info.nToken]);
    return info.nEleID;
}

// A character record's text: the index it was taken with, or the text of
// its element when the element has come back as a copy since.
int CUndoRedo::TextOf(tagUNDOINFO& info)
{
    const int id = EleOf(info);
    if (id < 0 || info.nToken < 0 || static_cast<int>(m_TokenEntries[info.nToken]) == info.nTextEntries)
        return info.nTextIndex;
    info.nTextIndex = m_pItemPool->GetRelTextID(id);
    info.nTextEntries = static_cast<int>(m_TokenEntries[info.nToken]);
    return info.nTextIndex;
}

// An element leaving the document closes up its layer when it is alone on
// it and hands its group on (DetachFromGroup): what it takes to undo both.
tagUNDOPLACE CUndoRedo::PlaceOf(int nID)
{
    const tagCombineEle record = m_pItemPool->GetEleRecord(nID);
    tagUNDOPLACE place = {};
    place.nLayer = record.nLayer;
    place.nFlags = record.nFlags;
    place.forbid = record.forbid;
    place.nPartnerToken = -1;
    place.bAloneOnLayer = 1;
    CDWordArray ids;
    m_pItemPool->m_PageRelation.GetRelativeKeys(record.nPage, ids);
    for (INT_PTR i = 0; i < ids.GetSize() && place.bAloneOnLayer; ++i) {
        const int other = static_cast<int>(ids[i]);
        place.bAloneOnLayer = other == nID || m_pItemPool->m_EleCollect[other].nLayer != record.nLayer;
    }
    if (record.nGroupHead < 0)
        return place;
    CWordArray members;
    m_pItemPool->GetSonEleArray(record.nGroupHead, members);
    for (INT_PTR i = 0; i < members.GetSize() && place.nPartnerToken < 0; ++i) {
        if (members[i] != nID)
            place.nPartnerToken = TokenOf(record.nGroupHead == nID ? members[i] : record.nGroupHead);
    }
    place.bHead = record.nGroupHead == nID;
    return place;
}

void CUndoRedo::RaiseLayers(int nPage, int nFrom, int nExcept)
{
    CDWordArray ids;
    m_pItemPool->m_PageRelation.GetRelativeKeys(nPage, ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        tagCombineEle& record = m_pItemPool->m_EleCollect[id];
        if (id != nExcept && record.nLayer >= nFrom && !m_pItemPool->IsMadeAgainByLayout(id))
            ++record.nLayer;
    }
}

// The element back in the group it left: with a partner left alone since (a
// group of two broken up) the two make the group again.
void CUndoRedo::JoinPartner(int nID, const tagUNDOPLACE& place)
{
    if (place.nPartnerToken < 0)
        return;
    CItemPool& pool = *m_pItemPool;
    const int partner = static_cast<int>(m_TokenIDs[place.nPartnerToken]);
    if (partner < 0)
        return;
    const int head = pool.m_EleCollect[partner].nGroupHead;
    CWordArray members;
    if (head >= 0) {
        pool.GetSonEleArray(head, members);
        pool.m_GroupRelation.RemoveAnKey(head);
    } else {
        members.Add(static_cast<WORD>(partner));
    }
    CWordArray group;
    if (place.bHead)
        group.Add(static_cast<WORD>(nID));
    group.Append(members);
    if (!place.bHead)
        group.Add(static_cast<WORD>(nID));
    pool.ChangeNewParentID(group, group[0]);
}

void CUndoRedo::PutBack(int nID, const tagUNDOPLACE& place)
{
    tagCombineEle& record = m_pItemPool->m_EleCollect[nID];
    record.nFlags = place.nFlags;
    record.forbid = place.forbid;
    if (place.bAloneOnLayer)
        RaiseLayers(record.nPage, place.nLayer, nID);
    record.nLayer = place.nLayer;
    JoinPartner(nID, place);
}

// The elements of the blocks a text flows on into on later pages, in the
// order of its chain: of the element's own text, or of the texts its cells hold.
void CUndoRedo::FlowOnIDs(int nID, std::vector<int>& ids)
{
    CItemPool& pool = *m_pItemPool;
    CTextSet* pTexts = pool.GetTextSet();
    CWordArray heads;
    const int index = pool.GetEleRecord(nID).nIndexInSet;
    if (pool.GetRelTextSet(nID) != nullptr)
        heads.Add(static_cast<WORD>(nID));
    else if (CTableSet* pTables = pool.GetRelTableSet(nID))
        pTables->GetTable(index)->GetAllSonEle(heads);
    for (INT_PTR h = 0; h < heads.GetSize(); ++h) {
        if (pool.GetRelTextSet(heads[h]) == nullptr)
            continue;
        int block = pool.GetEleRecord(heads[h]).nIndexInSet;
        while (!(pTexts->GetBlock(block).nFlags & TEXTBLOCK_CURVE)) {
            const int next = pTexts->GetBlock(block).nNextBlock;
            if (!pTexts->IsBlock(next) || pTexts->GetBlock(next).nID != next)
                break;
            const int id = pool.GetTextRelEleID(next);
            if (id >= 0)
                ids.push_back(id);
            block = next;
        }
    }
}

// The blocks a text flowed on into leave with it: records naming them must
// not follow whatever takes their ids, and they come back where they stood.
void CUndoRedo::LeaveFlows(int nToken, int nID)
{
    std::vector<int> ids;
    FlowOnIDs(nID, ids);
    std::vector<tagUNDOFLOW>& flows = m_Flows[nToken];
    flows.clear();
    for (int id : ids) {
        const auto known = m_IDTokens.find(id);
        tagUNDOFLOW flow = {};
        flow.nToken = known != m_IDTokens.end() ? known->second : -1;
        m_pItemPool->GetTextSet()->GetBlockPlace(m_pItemPool->GetEleRecord(id).nIndexInSet, flow.base, flow.matrix,
                                                 flow.bMatrix);
        flow.place = PlaceOf(id);
        flows.push_back(flow);
        if (flow.nToken >= 0)
            Leave(flow.nToken);
    }
}

// The text laid out again made its continuations anew: they take the
// tokens and places of those that left.
void CUndoRedo::EnterFlows(int nToken, int nID)
{
    const auto found = m_Flows.find(nToken);
    if (found == m_Flows.end())
        return;
    std::vector<int> ids;
    FlowOnIDs(nID, ids);
    const std::vector<tagUNDOFLOW> flows = found->second;
    m_Flows.erase(found);
    for (size_t k = 0; k < flows.size() && k < ids.size(); ++k) {
        m_pItemPool->GetTextSet()->PutBlockPlace(m_pItemPool->GetEleRecord(ids[k]).nIndexInSet, flows[k].base,
                                                 flows[k].bMatrix ? &flows[k].matrix : nullptr);
        PutBack(ids[k], flows[k].place);
        if (flows[k].nToken >= 0)
            Enter(flows[k].nToken, ids[k]);
    }
}

int CUndoRedo::KeepCopy(int nID, int nPage, int& nCopyTextIndex)
{
    const int copy = m_pItemPool->CopyEleToDest(&m_ShadowPool, nID, nPage, 1);
    nCopyTextIndex = copy >= 0 ? m_ShadowPool.GetRelTextID(copy) : -1;
    return copy;
}

// The caller removes a removed element right after recording it.
void CUndoRedo::AddUndo(int nType, int, int nID, int nPage)
{
    if (!m_bStepOpen || m_pItemPool == nullptr || (nType != UNDO_ADDED && nType != UNDO_REMOVED))
        return;
    tagUNDOINFO info = NewInfo(nType, nID, nPage);
    info.nTextIndex = m_pItemPool->GetRelTextID(nID);
    if (nType == UNDO_ADDED) {
        info.nToken = NewToken(nID);
        AddRecord(info);
        return;
    }
    info.nToken = TokenOf(nID);
    info.nCopyID = KeepCopy(nID, nPage, info.nCopyTextIndex);
    info.place = PlaceOf(nID);
    LeaveFlows(info.nToken, nID);
    Leave(info.nToken);
    AddRecord(info);
}

// A block a text flows on into is edited through the element that owns its
// chain (the element set does the same), so the record names that element.
void CUndoRedo::AddMoveUndo(int nID, double dx, double dy)
{
    if (!m_bStepOpen || m_pItemPool == nullptr)
        return;
    nID = m_pItemPool->ChainOwner(nID);
    tagUNDOINFO info = NewInfo(UNDO_MOVED, nID, 0);
    info.nToken = TokenOf(nID);
    const tagUNDOMOVE move = {dx, dy};
    info.nPayload = m_MovePayloads.Add(move);
    AddRecord(info);
}

// The element's group stretches with it: every member is recorded on its
// own, so that each gets its own shape back.
void CUndoRedo::AddStretchUndo(int nID, CDPoint fixed, double sx, double sy, int nScaleText)
{
    if (!m_bStepOpen || m_pItemPool == nullptr)
        return;
    nID = m_pItemPool->ChainOwner(nID);
    CWordArray members;
    const int head = m_pItemPool->GetEleRecord(nID).nGroupHead;
    if (head < 0 || m_pItemPool->GetSonEleArray(head, members) == 0)
        members.Add(static_cast<WORD>(nID));
    const tagUNDOSTRETCH stretch = {fixed, sx, sy, nScaleText < 0 ? -1 : (nScaleText != 0 ? 1 : 0)};
    for (INT_PTR i = 0; i < members.GetSize(); ++i)
        AddMemberStretch(members[i], stretch);
}

void CUndoRedo::AddMemberStretch(int nID, const tagUNDOSTRETCH& stretch)
{
    if (undoredo::CollapsesAxis(stretch.sx) || undoredo::CollapsesAxis(stretch.sy)) {
        AddTextArrangeChangeUndo(nID, m_pItemPool->GetEleRecord(nID).nPage);
        return;
    }
    tagUNDOINFO info = NewInfo(UNDO_STRETCHED, nID, 0);
    info.nToken = TokenOf(nID);
    info.nPayload2 = KeepShape(nID);
    info.nPayload = m_StretchPayloads.Add(stretch);
    AddRecord(info);
}

// Recorded before the element is transformed. A graph's shape is kept as
// well (see KeepShape).
void CUndoRedo::AddTrans2dUndo(int nID, CMatric& matrix, int nPage)
{
    if (!m_bStepOpen || m_pItemPool == nullptr)
        return;
    const int owner = m_pItemPool->ChainOwner(nID);
    if (owner != nID) {
        nID = owner;
        nPage = m_pItemPool->GetEleRecord(owner).nPage;
    }
    tagUNDOINFO info = NewInfo(UNDO_MATRIX, nID, nPage);
    info.nToken = TokenOf(nID);
    info.nPayload = m_Matrices.Add(matrix);
    info.nPayload2 = KeepShape(nID);
    AddRecord(info);
}

// A copy of the graph's shape in the shadow pool's graph set, -1 for another
// kind. A stretched or transformed graph is given back its shape as it was:
// transforming turns it into a ring set of lines and Beziers, which the
// inverse cannot make an ellipse or a rectangle again, and stretching and
// stretching back may start an ellipse elsewhere on it; the texts along it
// come back exactly by the inverse.
int CUndoRedo::KeepShape(int nID)
{
    CGraphSet* pGraphs = m_pItemPool->GetRelGraphSet(nID);
    if (pGraphs == nullptr)
        return -1;
    return pGraphs->CopyGraphTo(m_ShadowPool.GetGraphSet(), m_pItemPool->GetEleRecord(nID).nIndexInSet, 0);
}

// The record's place as an element record undo keeps it: the group head by its token, so that
// it is found again after it has left the document and come back.
tagUNDOPLACE CUndoRedo::RecordPlaceOf(const tagCombineEle& record)
{
    tagUNDOPLACE place = {};
    place.nLayer = record.nLayer;
    place.nFlags = record.nFlags;
    place.forbid = record.forbid;
    place.nPartnerToken = record.nGroupHead >= 0 ? TokenOf(record.nGroupHead) : -1;
    return place;
}

void CUndoRedo::AddEleRecordUndo(int nID)
{
    if (!m_bStepOpen || m_pItemPool == nullptr || nID < 0)
        return;
    const tagCombineEle record = m_pItemPool->GetEleRecord(nID);
    tagUNDOINFO info = NewInfo(UNDO_ELERECORD, nID, record.nPage);
    info.nToken = TokenOf(nID);
    info.place = RecordPlaceOf(record);
    AddRecord(info);
}

// The element and the kept record exchange layer, group, flags and exclusion block; a group
// head that is out of the document leaves the element in no group.
void CUndoRedo::ProcessEleRecord(tagUNDOINFO& info)
{
    const int id = EleOf(info);
    if (id < 0)
        return;
    tagCombineEle& record = m_pItemPool->m_EleCollect[id];
    const tagUNDOPLACE now = RecordPlaceOf(record);
    const int head = info.place.nPartnerToken >= 0 ? static_cast<int>(m_TokenIDs[info.place.nPartnerToken]) : -1;
    if (record.nGroupHead != head) {
        if (record.nGroupHead >= 0)
            m_pItemPool->m_GroupRelation.RemoveAnKey(record.nGroupHead, id);
        if (head >= 0)
            m_pItemPool->m_GroupRelation.AddAnKey(head, id);
        record.nGroupHead = head;
    }
    record.nLayer = info.place.nLayer;
    record.nFlags = info.place.nFlags;
    record.forbid = info.place.forbid;
    info.place = now;
}

void CUndoRedo::AddTextArrangeChangeUndo(int nID, int nPage)
{
    if (!m_bStepOpen || m_pItemPool == nullptr)
        return;
    tagUNDOINFO info = NewInfo(UNDO_TEXT_ARRANGED, nID, nPage);
    info.nToken = TokenOf(nID);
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
    if (info.nEleID >= 0) {
        info.nToken = TokenOf(info.nEleID);
        info.nTextEntries = static_cast<int>(m_TokenEntries[info.nToken]);
    }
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
            // An element out of the document can no longer come back.
            if (info.nType == UNDO_REMOVED)
                m_Flows.erase(info.nToken);
            break;
        case UNDO_MOVED:
            m_MovePayloads.RemoveAt(info.nPayload);
            break;
        case UNDO_STRETCHED:
            m_StretchPayloads.RemoveAt(info.nPayload);
            DropShape(info.nPayload2);
            break;
        case UNDO_MATRIX:
            m_Matrices.RemoveAt(info.nPayload);
            DropShape(info.nPayload2);
            break;
        case UNDO_TEXT_INSERTED:
        case UNDO_TEXT_DELETED:
            m_TextPayloads.RemoveAt(info.nPayload);
            DropKeptCharacters(info.nPayload2);
            break;
        default:
            break;
        }
        m_Records.RemoveAt(r);
    }
    m_StepIndex.RemoveAnKey(nStep);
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
    m_nDirection = undoredo::kUndo;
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
    m_nDirection = undoredo::kRedo;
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
        ProcessRemoved(info);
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
        ProcessExchange(info);
        break;
    case UNDO_TEXT_INSERTED:
        ProcessInserted(info);
        break;
    case UNDO_TEXT_DELETED:
        ProcessDeleted(info);
        break;
    case UNDO_ELERECORD:
        ProcessEleRecord(info);
        break;
    default:
        break;
    }
}

// Only the recorded element leaves: the rest of a group it joined later stays,
// and nothing is recorded while undoing.
void CUndoRedo::ProcessAdded(tagUNDOINFO& info)
{
    const int id = EleOf(info);
    if (id < 0)
        return;
    info.nCopyID = KeepCopy(id, info.nPage, info.nCopyTextIndex);
    info.place = PlaceOf(id);
    LeaveFlows(info.nToken, id);
    m_pItemPool->RemoveSingleEle(id);
    Leave(info.nToken);
    info.nType = UNDO_REMOVED;
}

int CUndoRedo::RestoreCopy(int nCopyID, int nPage)
{
    const int id = m_ShadowPool.CopyEleToDest(m_pItemPool, nCopyID, nPage, 1);
    m_ShadowPool.RemoveSingleEle(nCopyID);
    return id;
}

// The element comes back under a new id, where it stood before: layer,
// group, flags and exclusion block.
void CUndoRedo::ProcessRemoved(tagUNDOINFO& info)
{
    const int id = RestoreCopy(info.nCopyID, info.nPage);
    info.nCopyID = -1;
    if (id < 0)
        return;
    PutBack(id, info.place);
    Enter(info.nToken, id);
    EnterFlows(info.nToken, id);
    info.nEleID = id;
    info.nTextIndex = m_pItemPool->GetRelTextID(id);
    info.nType = UNDO_ADDED;
}

void CUndoRedo::ProcessMoved(tagUNDOINFO& info)
{
    const int id = EleOf(info);
    tagUNDOMOVE& move = m_MovePayloads[info.nPayload];
    if (id >= 0)
        m_pItemPool->MoveEle(id, CDPoint(-move.dx, -move.dy));
    move.dx = -move.dx;
    move.dy = -move.dy;
}

void CUndoRedo::DropShape(int nShape)
{
    if (nShape >= 0)
        m_ShadowPool.GetGraphSet()->RemoveEle(nShape);
}

// The graph takes the shape kept for it after the inverse edit; its shape
// before goes into the record for the other way.
void CUndoRedo::TakeKeptShape(tagUNDOINFO& info, int nShapeBefore)
{
    if (info.nPayload2 < 0)
        return;
    const int id = EleOf(info);
    m_pItemPool->GetGraphSet()->TakeShapeOf(m_pItemPool->GetEleRecord(id).nIndexInSet, m_ShadowPool.GetGraphSet(),
                                            info.nPayload2);
    DropShape(info.nPayload2);
    info.nPayload2 = nShapeBefore;
}

void CUndoRedo::ProcessStretched(tagUNDOINFO& info)
{
    const int id = EleOf(info);
    tagUNDOSTRETCH& stretch = m_StretchPayloads[info.nPayload];
    const double sx = undoredo::InverseFactor(stretch.sx);
    const double sy = undoredo::InverseFactor(stretch.sy);
    stretch.sx = sx;
    stretch.sy = sy;
    if (id < 0)
        return;
    const int shape = info.nPayload2 >= 0 ? KeepShape(id) : -1;
    const tagCombineEle record = m_pItemPool->GetEleRecord(id);
    m_pItemPool->GetGraveManager()->RemoveGraveData(id);
    CBaseSet* pSet = m_pItemPool->GetBaseSet(record.nSetIndex);
    if (stretch.nScaleText < 0) {
        pSet->StretchEle(record.nIndexInSet, stretch.ptFixed, sx, sy);
    } else {
        // The same mapping about the point, with the flag the stretch had.
        CDRect from = pSet->GetEleRectOut(record.nIndexInSet);
        CDRect to = undoredo::Stretched(from, stretch.ptFixed, sx, sy);
        pSet->StretchEle(record.nIndexInSet, from, to, stretch.nScaleText);
    }
    TakeKeptShape(info, shape);
}

// A matrix that cannot be inverted leaves the element as it is.
void CUndoRedo::ProcessMatrix(tagUNDOINFO& info)
{
    const int id = EleOf(info);
    CMatric& matrix = m_Matrices[info.nPayload];
    CMatric inverse = matrix;
    if (id < 0 || !inverse.Reverse())
        return;
    matrix = inverse;
    const tagCombineEle record = m_pItemPool->GetEleRecord(id);
    CBaseSet* pSet = m_pItemPool->GetBaseSet(record.nSetIndex);
    const int shape = info.nPayload2 >= 0 ? KeepShape(id) : -1;
    const int index = pSet->Trans2DimSelected(record.nIndexInSet, &matrix);
    m_pItemPool->ChangeAnEle(id, record.nSetIndex, index, info.nPage);
    TakeKeptShape(info, shape);
}

// The character store of the record's text, null when no element holds the
// text any more (the record then changes nothing).
CWordInfoCollect* CUndoRedo::TextStoreOf(tagUNDOINFO& info)
{
    if (m_pItemPool->GetTextRelEleID(TextOf(info)) < 0)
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

// The element in the document and its kept copy change places, the copy
// taking the element's place on its page.
void CUndoRedo::ProcessExchange(tagUNDOINFO& info)
{
    const int id = EleOf(info);
    if (id < 0)
        return;
    const int page = info.nPage;
    int copyText = -1;
    const int newCopy = KeepCopy(id, page, copyText);
    const tagUNDOPLACE place = PlaceOf(id);
    m_pItemPool->RemoveSingleEle(id);
    Leave(info.nToken);
    const int newID = RestoreCopy(info.nCopyID, page);
    info.nCopyID = newCopy;
    info.nCopyTextIndex = copyText;
    if (newID < 0)
        return;
    PutBack(newID, place);
    Enter(info.nToken, newID);
    info.nEleID = newID;
    info.nTextIndex = m_pItemPool->GetRelTextID(newID);
}
