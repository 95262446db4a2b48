/*
 * Holds engraving results as heap records owned by one manager, together with the table of tools
 * they were cut with. A record is found in two steps: a map leads from the element number to
 * record ids, and a linear search leads from an id to the record. Records name their tool by its
 * position in the table, and the table counts uses, so dropping a tool renumbers the records
 * behind it. A caller gets the tool index from AddKnife, stores it in the record and then hands
 * the record over; RemoveGraveData gives both back.
 */
#include <itempool/GraveManager.h>

#include <cstring>

namespace gravemanager {

// Tools are the same when their shapes are: type and the five size fields
// exactly equal; name, number and colour play no part.
bool SameKnifeShape(const tagGRAVEKNIFEPARA& a, const tagGRAVEKNIFEPARA& b)
{
    return a.nType == b.nType && a.dA == b.dA && a.dW1 == b.dW1 && a.dW2 == b.dW2 && a.dH2 == b.dH2 &&
           a.dFifth == b.dFifth;
}

// The cast is unchecked, so arrays passed here must hold nothing but tagGRAVEDATA objects.
tagGRAVEDATA* RecordAt(const CObArray& records, INT_PTR i)
{
    return static_cast<tagGRAVEDATA*>(records[i]);
}

} // namespace gravemanager

// The element number stays -1 until AddAnGraveData files the record under an element.
tagGRAVEDATA::tagGRAVEDATA()
    : nRecordID(0), nKnife(0), nEleID(-1), nPartFill(0), nMode(0), nReserved(0), Style(), hPicture(nullptr),
      dTotalDepth(0.0), nKind(0), bLayered(0), dPassDepth(0.0)
{
}

// The record owns its picture memory, so a handle stored in it must not be freed or shared
// elsewhere.
tagGRAVEDATA::~tagGRAVEDATA()
{
    if (hPicture != nullptr)
        GlobalFree(hPicture);
}

// Path points take precedence over rings, and a null record gives a default rectangle. Top is the
// smaller y: points (5,5) and (8,2) give left 5, right 8, top 2, bottom 5.
CDRect GetOutRect(tagGRAVEDATA* pData)
{
    if (pData == nullptr)
        return CDRect();
    if (pData->PathPoints.GetSize() == 0)
        return pData->Rings.GetOutRect();
    const C3DDPoint& first = pData->PathPoints[0];
    CDRect rect;
    // Starting from the first point rather than from zero keeps the origin out of the box when the
    // path lies away from it.
    rect.left = rect.right = first.x;
    rect.top = rect.bottom = first.y;
    for (INT_PTR i = 1; i < pData->PathPoints.GetSize(); ++i) {
        const C3DDPoint& p = pData->PathPoints[i];
        if (p.x < rect.left)
            rect.left = p.x;
        if (p.x > rect.right)
            rect.right = p.x;
        if (p.y < rect.top)
            rect.top = p.y;
        if (p.y > rect.bottom)
            rect.bottom = p.y;
    }
    return rect;
}

// Copies the engraving content only: record id, element number and tool index of the destination
// stay as they are. The destination should be a fresh record, because its picture handle is
// overwritten without being freed and the rings are added to those it has.
void CopyGraveData(tagGRAVEDATA* pDest, tagGRAVEDATA* pSource)
{
    pDest->nPartFill = pSource->nPartFill;
    pDest->nMode = pSource->nMode;
    pDest->nReserved = pSource->nReserved;
    pDest->Style = pSource->Style;
    // Each record frees its own picture on destruction, so two records must not end up with the
    // same handle.
    pDest->hPicture = CopyHandle(pSource->hPicture);
    pDest->rcPicture = pSource->rcPicture;
    pDest->PathPoints.Copy(pSource->PathPoints);
    pDest->PathCounts.Copy(pSource->PathCounts);
    pDest->Rings.Add(pSource->Rings);
    pDest->RingDepths.Copy(pSource->RingDepths);
    pDest->RegionNumbers.Copy(pSource->RegionNumbers);
    pDest->Surfaces.Copy(pSource->Surfaces);
    pDest->SecondPoints.Copy(pSource->SecondPoints);
    pDest->dTotalDepth = pSource->dTotalDepth;
    pDest->nKind = pSource->nKind;
    pDest->bLayered = pSource->bLayered;
    pDest->dPassDepth = pSource->dPassDepth;
}

CGraveManager::CGraveManager()
    : m_nFileCount(0), m_nStreamKnifeBase(0), m_nStreamKnifeCount(0), m_pItemPool(nullptr)
{
    m_EleRecords.Initialize(128);
    m_Records.SetSize(0, 16);
    m_FreeIDs.SetSize(0, 16);
    m_Knives.SetSize(0, 16);
}

CGraveManager::~CGraveManager()
{
    ClearAll();
}

void CGraveManager::ClearAll()
{
    for (INT_PTR i = 0; i < m_Records.GetSize(); ++i)
        delete gravemanager::RecordAt(m_Records, i);
    m_Records.RemoveAll();
    m_EleRecords.Initialize(128);
    m_FreeIDs.RemoveAll();
    m_Knives.RemoveAll();
}

// Freed ids are used again, oldest first, before a new one is made from the record count. With
// records 1, 2 and 3, removing 2 makes the next record 2 and the one after it 4.
int CGraveManager::NewRecordID()
{
    if (m_FreeIDs.GetSize() == 0)
        return static_cast<int>(m_Records.GetSize()) + 1;
    const int id = static_cast<int>(m_FreeIDs[0]);
    m_FreeIDs.RemoveAt(0);
    return id;
}

// Takes ownership: the record must come from new, and must not be added twice, since removal
// deletes it. The tool's use count is not touched here.
int CGraveManager::AddAnGraveData(int nEleID, tagGRAVEDATA* pData)
{
    const int id = NewRecordID();
    pData->nRecordID = id;
    pData->nEleID = nEleID;
    m_EleRecords.AddAnKey(nEleID, id);
    m_Records.Add(pData);
    return id;
}

// The position returned in nAt holds only until a record is removed; on a miss it is -1.
tagGRAVEDATA* CGraveManager::FindRecord(int nRecordID, int& nAt) const
{
    for (INT_PTR i = 0; i < m_Records.GetSize(); ++i) {
        tagGRAVEDATA* pData = gravemanager::RecordAt(m_Records, i);
        if (pData->nRecordID == nRecordID) {
            nAt = static_cast<int>(i);
            return pData;
        }
    }
    nAt = -1;
    return nullptr;
}

// Appends to the caller's array without clearing it. The pointers still belong to the manager and
// die with RemoveGraveData or ClearAll.
int CGraveManager::GetGraveData(int nEleID, CObArray& records)
{
    int found = 0;
    for (int pos = m_EleRecords.GetFirstKeyPos(nEleID); pos != 0; pos = m_EleRecords.GetNextKeyPos(pos)) {
        int at = 0;
        tagGRAVEDATA* pData = FindRecord(m_EleRecords.GetNextKey(pos), at);
        // An id in the map without a record behind it is skipped, not treated as an end.
        if (pData == nullptr)
            continue;
        records.Add(pData);
        found = 1;
    }
    return found;
}

int CGraveManager::IsGraveHasData(int nEleID)
{
    CObArray records;
    return GetGraveData(nEleID, records);
}

int CGraveManager::RemoveGraveData(int nEleID)
{
    CDWordArray ids;
    if (m_EleRecords.GetRelativeKeys(nEleID, ids) == 0)
        return 0;
    int removed = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        int at = 0;
        tagGRAVEDATA* pData = FindRecord(id, at);
        if (pData == nullptr)
            continue;
        // Searches again after each deletion, so that every record carrying this id goes before
        // the id is offered for reuse.
        for (; pData != nullptr; pData = FindRecord(id, at)) {
            m_Records.RemoveAt(at);
            // The record has already left the list but is not yet deleted: its tool index can
            // still be read, and the renumbering in RemoveKnife passes it by.
            RemoveKnife(pData->nKnife);
            delete pData;
        }
        m_FreeIDs.Add(ids[i]);
        removed = 1;
    }
    m_EleRecords.RemoveAnKey(nEleID);
    return removed;
}

// Returns the tool's index in the table. A tool of known shape only raises the use count, and the
// entry keeps its earlier name, number and colour; a new one also sets the count in the caller's
// structure to 1.
int CGraveManager::AddKnife(tagGRAVEKNIFEPARA& knife)
{
    for (INT_PTR i = 0; i < m_Knives.GetSize(); ++i) {
        if (gravemanager::SameKnifeShape(m_Knives[i], knife)) {
            ++m_Knives[i].nUseCount;
            return static_cast<int>(i);
        }
    }
    knife.nUseCount = 1;
    return static_cast<int>(m_Knives.Add(knife));
}

void CGraveManager::RemoveKnife(int nKnife)
{
    if (nKnife < 0 || nKnife >= m_Knives.GetSize())
        return;
    if (m_Knives[nKnife].nUseCount > 1) {
        --m_Knives[nKnife].nUseCount;
        return;
    }
    m_Knives.RemoveAt(nKnife);
    // The tools behind the removed one have moved down a place: when tool 1 of 0, 1 and 2 goes,
    // records on tool 2 must now say 1. Indexes kept outside the records are not corrected.
    for (INT_PTR i = 0; i < m_Records.GetSize(); ++i) {
        tagGRAVEDATA* pData = gravemanager::RecordAt(m_Records, i);
        if (pData->nKnife > nKnife)
            --pData->nKnife;
    }
}

void CGraveManager::GetKnifePara(tagGRAVEKNIFEPARA& knife, int nKnife)
{
    if (nKnife < 0 || nKnife >= m_Knives.GetSize()) {
        memset(&knife, 0, sizeof(knife));
        return;
    }
    knife = m_Knives[nKnife];
}

void CGraveManager::GetKnifeParas(tagGRAVEKNIFEPARA* pKnives, CWordArray& knifeIndexes)
{
    // An empty list still writes one entry, so pKnives needs room for at least one tool, otherwise
    // for as many as there are indexes.
    if (knifeIndexes.GetSize() == 0) {
        memset(pKnives, 0, sizeof(tagGRAVEKNIFEPARA));
        pKnives->dA = 6.0;
        return;
    }
    for (INT_PTR i = 0; i < knifeIndexes.GetSize(); ++i) {
        const int index = knifeIndexes[i];
        GetKnifePara(pKnives[i], index);
        // An index beyond the table leaves its entry all zero, id included.
        if (index < m_Knives.GetSize())
            pKnives[i].nID = index;
    }
}

// Lists each tool once, in the order first met, and looks only at records of kind 1.
int CGraveManager::GetKnifeNumbers(CWordArray& knifeIndexes, CWordArray& eleIDs)
{
    knifeIndexes.RemoveAll();
    knifeIndexes.SetSize(0, 8);
    for (INT_PTR e = 0; e < eleIDs.GetSize(); ++e) {
        CObArray records;
        GetGraveData(eleIDs[e], records);
        for (INT_PTR r = 0; r < records.GetSize(); ++r) {
            const tagGRAVEDATA* pData = gravemanager::RecordAt(records, r);
            if (pData->nKind != 1)
                continue;
            bool listed = false;
            for (INT_PTR k = 0; k < knifeIndexes.GetSize() && !listed; ++k)
                listed = knifeIndexes[k] == pData->nKnife;
            if (!listed)
                knifeIndexes.Add(static_cast<WORD>(pData->nKnife));
        }
    }
    return static_cast<int>(knifeIndexes.GetSize());
}

void CGraveManager::InitSetGraveData(tagGRAVEDATA* pData, tagGRAVEKNIFESTYLE& style, double dExtraDepth)
{
    pData->PathPoints.RemoveAll();
    pData->PathPoints.SetSize(0, 1024);
    pData->SecondPoints.RemoveAll();
    pData->SecondPoints.SetSize(0, 1024);
    pData->Surfaces.RemoveAll();
    pData->Surfaces.SetSize(0, 1024);
    pData->Style = style;
    pData->nReserved = 0;
    pData->nPartFill = 0;
    pData->nMode = static_cast<short>(style.mainMode);
    if (pData->hPicture != nullptr)
        GlobalFree(pData->hPicture);
    pData->hPicture = nullptr;
    pData->nKind = style.kind;
    pData->bLayered = style.layered;
    // Byte copies: a laser style keeps int32 values in these double fields.
    memcpy(&pData->dPassDepth, &style.passDepth, sizeof(pData->dPassDepth));
    pData->LeadIn.RemoveAll();
    pData->LeadOut.RemoveAll();
    // Only kind 1 holds a real depth that can be added to. For other kinds the field carries
    // integer bytes, which arithmetic on doubles would spoil, so they are copied and the extra
    // depth is ignored.
    if (style.kind == 1)
        pData->dTotalDepth = style.depth + dExtraDepth;
    else
        memcpy(&pData->dTotalDepth, &style.depth, sizeof(pData->dTotalDepth));
}

void CGraveManager::MoveEle(int nEleID, CDPoint& offset)
{
    CObArray records;
    GetGraveData(nEleID, records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        MoveGravePath(gravemanager::RecordAt(records, i), offset);
}

void CGraveManager::MoveGravePath(tagGRAVEDATA* pData, CDPoint& offset)
{
    INT_PTR covered = 0;
    for (INT_PTR i = 0; i < pData->PathCounts.GetSize(); ++i)
        covered += pData->PathCounts[i];
    // Counts may add up to more points than are stored: counts of 3 and 4 over 5 points move 5,
    // and the loop stays inside the array.
    if (covered > pData->PathPoints.GetSize())
        covered = pData->PathPoints.GetSize();
    for (INT_PTR i = 0; i < covered; ++i) {
        pData->PathPoints[i].x += offset.x;
        pData->PathPoints[i].y += offset.y;
    }
    pData->Rings.MoveGraph(offset.x, offset.y, 0);
    pData->LeadIn.MoveGraph(offset.x, offset.y);
    pData->LeadOut.MoveGraph(offset.x, offset.y);
}

double CGraveManager::GetEleMaxHeight(int nEleID)
{
    CObArray records;
    GetGraveData(nEleID, records);
    // Starting at zero means an element without records, or with negative depths only, gives 0.
    double highest = 0.0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const double depth = gravemanager::RecordAt(records, i)->dTotalDepth;
        if (depth > highest)
            highest = depth;
    }
    return highest;
}
