#include <itempool/GraphSet.h>

#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>

#include <classlib/Archive.h>
#include <classlib/File.h>

namespace graphstream {

const int kEndOfTexts = -1;
const int kHeadBytes = 28;
const short kOldEndMark = 17;
// Page numbers beyond this are taken for damage, as in the element records.
const int kHighestPage = 65535;

// The largest border the border dialog makes, in millimetres, and so the
// largest page a document is given. A
// width or figure beyond it is damage, not a design: the stroke outline and
// the arc flattening work to fixed tolerances and would take minutes and
// gigabytes to follow it.
const double kLargestExtent = 100000.0;

bool IsStoredWidth(double dWidth)
{
    return dWidth >= 0.0 && dWidth <= kLargestExtent;
}

bool IsWithinPages(const CDRect& rect)
{
    return rect.left >= -kLargestExtent && rect.right <= kLargestExtent && rect.top >= -kLargestExtent &&
           rect.bottom <= kLargestExtent;
}

bool IsStoredKind(int nKind)
{
    return nKind >= GRAPH_LINE && nKind <= GRAPH_OLDFORMAT16;
}

// A companion is never stored; any other single flag value, or none, is.
bool IsStoredFlags(int nFlags)
{
    return nFlags == 0 || nFlags == GRAPHFLAG_PLAIN || nFlags == GRAPHFLAG_GUIDE || nFlags == GRAPHFLAG_CUTLINE;
}

bool IsStoredPage(int nPage)
{
    return nPage >= 0 && nPage <= kHighestPage;
}

} // namespace graphstream

DWORD CGraphSet::WriteEle(CArchive& ar, int nIndex)
{
    const tagGRAPH& graph = m_GraphCollect[nIndex];
    if (graph.nFlags == GRAPHFLAG_COMPANION)
        return 0;
    const tagELEATTRIBUTE attr = m_AttrCollect[graph.nAttribute];
    ar << graph.nKind << graph.nPage << graph.nFlags << attr.nColorIndex << attr.nSecondWord << attr.dLineWidth;
    DWORD bytes = graphstream::kHeadBytes;
    if (graph.pRings != nullptr) {
        bytes += graph.pRings->WriteToFile(ar);
    } else {
        CRingArray none;
        bytes += none.WriteToFile(ar);
    }
    CDWordArray texts;
    FittedTexts(nIndex, texts);
    CTextSet* pTexts = texts.GetSize() > 0 ? TextSetOfOwner() : nullptr;
    // Each text goes under its ordinal: the reader wants any value but -1,
    // and its own text index would come back renumbered.
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        ar << static_cast<int>(i);
        bytes += 4 + pTexts->WriteEle(ar, static_cast<int>(texts[i]));
    }
    ar << graphstream::kEndOfTexts;
    return bytes + 4;
}

DWORD CGraphSet::ReadEle(CArchive& ar, int& nIndex)
{
    using namespace graphstream;
    nIndex = -1;
    int kind = 0, page = 0, flags = 0;
    tagELEATTRIBUTE attr = {};
    ar >> kind >> page >> flags >> attr.nColorIndex >> attr.nSecondWord >> attr.dLineWidth;
    if (ar.IsFailed())
        return 0;
    if (!IsStoredKind(kind) || !IsStoredFlags(flags) || !IsStoredPage(page) || !IsStoredWidth(attr.dLineWidth)) {
        ar.SetFailed();
        return kHeadBytes;
    }
    CRingArray rings;
    DWORD bytes = kHeadBytes + rings.ReadFromFile(ar);
    if (ar.IsFailed())
        return bytes;
    CDRect rect = rings.GetOutRect();
    if (!IsWithinPages(rect)) {
        ar.SetFailed();
        return bytes;
    }
    const int index = AddRingArray(page, rings, rect, &attr, flags);
    if (index < 0) {
        ar.SetFailed();
        return bytes;
    }
    m_GraphCollect[index].nKind = kind;
    bytes += ReadFittedTexts(ar, index);
    if (ar.IsFailed()) {
        RemoveEle(index);
        return bytes;
    }
    nIndex = index;
    return bytes;
}

DWORD CGraphSet::ReadFittedTexts(CArchive& ar, int nIndex)
{
    DWORD bytes = 0;
    for (;;) {
        int stored = 0;
        ar >> stored;
        if (ar.IsFailed())
            return bytes;
        bytes += 4;
        if (stored == graphstream::kEndOfTexts)
            return bytes;
        int text = -1;
        bytes += TextSetOfOwner()->ReadEle(ar, text, nIndex);
        if (ar.IsFailed())
            return bytes;
        if (text < 0)
            continue;
        AddAnGraphWordRel(nIndex, text);
        // A fitted text lies on its graph's page; one naming another would
        // land there once it leaves the path.
        if (TextSetOfOwner()->GetBlock(text).nPage != m_GraphCollect[nIndex].nPage) {
            ar.SetFailed();
            return bytes;
        }
    }
}

// One record after its type: id, page, flags, colour, second word (16-bit
// each), the width and the rings. 1 when it was read whole.
int CGraphSet::ReadOldGraphRecord(CFile& file, short nType, CDWordArray& ids)
{
    short head[5] = {};
    double width = 0.0;
    if (file.Read(head, sizeof(head)) != sizeof(head) || file.Read(&width, sizeof(width)) != sizeof(width))
        return 0;
    const short oldID = head[0], page = head[1], flags = head[2];
    if (page < 0 || !graphstream::IsStoredFlags(flags) || !graphstream::IsStoredWidth(width))
        return 0;
    CRingArray rings;
    rings.LoadFromOld(file);
    // The ring reader stops quietly where the data ends; the block's end
    // mark must still follow.
    if (file.GetPosition() >= file.GetLength())
        return 0;
    tagELEATTRIBUTE attr = {head[3], head[4], width};
    CDRect rect = rings.GetOutRect();
    if (!graphstream::IsWithinPages(rect))
        return 0;
    const int index = AddRingArray(page, rings, rect, &attr, flags);
    if (index < 0)
        return 0;
    SetIndexRelID(oldID, index);
    SetGraphType(index, nType);
    const int id = m_pItemPool->AddAnEle(m_pItemPool->GetGraphSetIndex(), index, page);
    if (id < 0) {
        RemoveEle(index);
        return 0;
    }
    ids.Add(static_cast<DWORD>(id));
    return 1;
}

int CGraphSet::ReadVX5Graph(CFile& file)
{
    m_OldIDRelation.Initialize(128);
    CDWordArray ids;
    for (;;) {
        short type = 0;
        if (file.Read(&type, sizeof(type)) != sizeof(type))
            break;
        if (type == graphstream::kOldEndMark)
            return 1;
        if (type < 1 || type > graphstream::kOldEndMark || !ReadOldGraphRecord(file, type, ids))
            break;
    }
    for (INT_PTR i = ids.GetSize() - 1; i >= 0; --i)
        m_pItemPool->RemoveSingleEle(static_cast<int>(ids[i]));
    m_OldIDRelation.Initialize(128);
    return 0;
}
