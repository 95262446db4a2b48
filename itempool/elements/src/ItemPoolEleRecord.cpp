/*
 * Writes one element to an archive and reads it back: a fixed head, the payload of the element's
 * kind set and, behind longer payloads, an engraving count. WriteEle and ReadEle must keep the
 * same field order, and both return the bytes they account for. ReadEle registers the element only
 * after its whole record has been read.
 */
#include <itempool/BaseSet.h>
#include <itempool/ItemPool.h>

#include <classlib/Archive.h>

namespace itempoolelerecord {

// Kind, flags, layer, page, exclusion block and group number.
const DWORD ELEMENT_HEAD = 64;
// A payload this long or longer is followed by the element's engraving data.
const DWORD ENGRAVED_PAYLOAD = 5;

} // namespace itempoolelerecord

// Four ints, this block and the group number make the head: 16 + 44 + 4 = 64. The block is stored
// as raw memory, so another size would break ELEMENT_HEAD and the record layout.
static_assert(sizeof(tagFORBIDPARA) == 44, "exclusion block");

int CItemPool::SetIndexOfKind(int nKind)
{
    switch (nKind) {
    case SETTYPE_GRAPH:
        return GetGraphSetIndex();
    case SETTYPE_TEXT:
        return GetTextSetIndex();
    case SETTYPE_IMAGE:
        return GetImageSetIndex();
    case SETTYPE_TABLE:
        return GetTableSetIndex();
    default:
        return -1;
    }
}

// A payload of 20 bytes returns 64 + 20 + 4 = 88; one of 4 bytes has no count behind it and
// returns 68.
DWORD CItemPool::WriteEle(CArchive& ar, int nID, int nGroup)
{
    const tagCombineEle record = m_EleCollect[nID];
    CBaseSet* pSet = GetBaseSet(record.nSetIndex);
    ar << pSet->GetSetType() << record.nFlags << record.nLayer << record.nPage;
    ar.Write(&record.forbid, sizeof(record.forbid));
    ar << nGroup;
    const DWORD payload = pSet->WriteEle(ar, record.nIndexInSet);
    if (payload < itempoolelerecord::ENGRAVED_PAYLOAD)
        return itempoolelerecord::ELEMENT_HEAD + payload;
    ar << 0;
    return itempoolelerecord::ELEMENT_HEAD + payload + 4;
}

// 0 means the record could not be read; a byte count with nID left at -1 means it was read but
// gave no element.
DWORD CItemPool::ReadEle(CArchive& ar, int& nID)
{
    nID = -1;
    int kind = 0, flags = 0, layer = 0, page = 0, group = 0;
    tagFORBIDPARA forbid;
    ar >> kind >> flags >> layer >> page;
    ar.Read(&forbid, sizeof(forbid));
    ar >> group;
    if (ar.IsFailed())
        return 0;
    if (kind == -1)
        return itempoolelerecord::ELEMENT_HEAD;
    const int setIndex = SetIndexOfKind(kind);
    if (setIndex < 0)
        return 0;
    CBaseSet* pSet = GetBaseSet(setIndex);
    int index = -1;
    const DWORD payload = pSet->ReadEle(ar, index);
    if (ar.IsFailed() || payload == 0)
        return 0;
    DWORD bytes = itempoolelerecord::ELEMENT_HEAD + payload;
    if (payload >= itempoolelerecord::ENGRAVED_PAYLOAD) {
        int engravings = -1;
        ar >> engravings;
        // Only a count of 0 is accepted. The kind's data is taken out again because no element
        // refers to it yet.
        if (engravings != 0) {
            if (index >= 0)
                pSet->RemoveEle(index);
            return 0;
        }
        bytes += 4;
    }
    if (index < 0)
        return bytes;
    nID = AddAnSingleEle(setIndex, index);
    if (nID < 0)
        return bytes;
    tagCombineEle& record = m_EleCollect[nID];
    record.nFlags = flags;
    record.nLayer = layer;
    record.forbid = forbid;
    return bytes;
}
