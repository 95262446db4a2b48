#include <itempool/ItemPool.h>

#include "ItemPoolRes.h"

#include <itempool/GraphSet.h>
#include <itempool/ImageSet.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>

#include <classlib/Archive.h>
#include <classlib/MessageBox.h>

#include <algorithm>
#include <cstring>
#include <map>

// An element record's head is 64 bytes, 44 of them the exclusion block.
static_assert(sizeof(tagFORBIDPARA) == 44, "exclusion block");

namespace docstream {

enum {
    CHUNK_END = 0,
    CHUNK_VERSION = 1,
    CHUNK_PAGE = 2,
    CHUNK_COLORS = 3,
    CHUNK_FONTS = 4,
    CHUNK_KNIVES = 5,
    CHUNK_MOREPAGE = 6,
    CHUNK_BORDER = 7,
    CHUNK_CENTRE = 9,
    CHUNK_HATCHES = 10
};

const int kWrittenVersion = 114;
const int kFrameSize = 12;
const int kDataMark = 256;
const int kMorePageMark = 84;
const int kVersionBlockBytes = 256;
const int kColorNameBytes = 32;
const int kEndOfPage = -1;
const int kNoGroup = -1;
// A page number beyond this is taken for damage: each page up to the highest
// would otherwise be written back as a chunk of its own.
const int kHighestPage = 65535;

// Version rules of the element records.
const int kGraveDataVersion = 101;
const int kFlagsVersion = 105;
const int kLockKeptVersion = 107;
const int kBorderFlagVersion = 105;
const int kForbidVersion = 109;

// Records are read in the form of the last stream read; an element set that
// has read none reads them in the form its own writer gives them.
int RecordVersion(int nVersion)
{
    return nVersion > 0 ? nVersion : kWrittenVersion;
}

// A payload of this many bytes or fewer is a kind set's "stored nothing" mark.
const DWORD kMarkerBytes = 4;

void WriteFrame(CArchive& ar, int nKind, int nSecond, int nThird)
{
    ar << nKind << nSecond << nThird;
}

// A text keeps its own page beside its element's: one that names another
// page would flow on from there and have every empty page up to it saved.
bool TextOnItsPage(CTextSet* pTexts, int nKind, int nBlock, int nPage)
{
    return nKind != SETTYPE_TEXT || nPage < 0 || pTexts->GetBlock(nBlock).nPage == nPage;
}

} // namespace docstream

struct CItemPool::StreamRecordHead {
    int nKind;
    int nFlags;
    int nLayer;
    int nPage;
    tagFORBIDPARA forbid;
    int nGroup;
};

void CItemPool::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        LoadFromFile(ar);
    else
        WriteToFile(ar);
}

void CItemPool::WriteToFile(CArchive& ar)
{
    using namespace docstream;
    WriteFrame(ar, CHUNK_VERSION, kFrameSize, kDataMark);
    char block[kVersionBlockBytes] = {};
    const int version = kWrittenVersion;
    std::memcpy(block, &version, sizeof(version));
    ar.Write(block, sizeof(block));
    WriteFrame(ar, CHUNK_COLORS, kFrameSize, kDataMark);
    WriteColorIndex(ar);
    WriteFrame(ar, CHUNK_HATCHES, kFrameSize, kDataMark);
    WriteHatchStyleIndex(ar);
    WriteFrame(ar, CHUNK_FONTS, kFrameSize, kDataMark);
    GetTextSet()->GetFontmetric()->WriteToFile(ar);
    WriteFrame(ar, CHUNK_KNIVES, kFrameSize, kDataMark);
    m_GraveManager.WriteKnifeToFile(ar);
    WriteFrame(ar, CHUNK_CENTRE, kFrameSize, kDataMark);
    WriteCenterRect(ar);
    WriteFrame(ar, CHUNK_BORDER, kFrameSize, kDataMark);
    WriteBorderPara(ar);
    WriteFrame(ar, CHUNK_MOREPAGE, m_bMorePage ? 1 : 0, kMorePageMark);
    const int highest = std::max(0, HighestPage());
    for (int page = 0; page <= highest; ++page) {
        WriteFrame(ar, CHUNK_PAGE, kFrameSize, kDataMark);
        WritePage(ar, page);
    }
    WriteFrame(ar, CHUNK_END, kFrameSize, 0);
}

// What reading a stream changes beside its elements, kept so that a refused
// stream leaves the document as it was.
struct CItemPool::StreamState {
    CArray<COLORREF, COLORREF> colors;
    CStringArray names;
    CArray<tagCHATCHSTYLE, const tagCHATCHSTYLE&> hatches;
    CDRect centre;
    tagBORDERPARA border;
    int nBorderID;
    int nVersion;
    int bMorePage;
    INT_PTR nKnives;
    CFontMetricCollect::StreamMark fonts;
};

void CItemPool::KeepStreamState(StreamState& state)
{
    state.colors.Copy(m_RGBColors);
    state.names.Copy(m_ColorNames);
    state.hatches.Copy(m_HatchStyles);
    state.centre = m_CenterRect;
    state.border = m_BorderPara;
    state.nBorderID = m_nBorderID;
    state.nVersion = m_nVersion;
    state.bMorePage = m_bMorePage;
    state.nKnives = m_GraveManager.m_Knives.GetSize();
    GetTextSet()->GetFontmetric()->KeepStreamMark(state.fonts);
}

// The stream's knives are the last ones; those its records used went with
// the records.
void CItemPool::RestoreStreamState(const StreamState& state)
{
    m_RGBColors.Copy(state.colors);
    m_ColorNames.Copy(state.names);
    m_HatchStyles.Copy(state.hatches);
    m_CenterRect = state.centre;
    m_BorderPara = state.border;
    m_nBorderID = state.nBorderID;
    m_nVersion = state.nVersion;
    m_bMorePage = state.bMorePage;
    GetTextSet()->GetFontmetric()->RestoreStreamMark(state.fonts);
    CArray<tagGRAVEKNIFEPARA, const tagGRAVEKNIFEPARA&>& knives = m_GraveManager.m_Knives;
    if (knives.GetSize() > state.nKnives)
        knives.RemoveAt(state.nKnives, knives.GetSize() - state.nKnives);
}

// Last registered first. An element may already have gone with one
// registered after it (a table takes its cells along).
void CItemPool::TakeOutStreamElements()
{
    for (INT_PTR i = m_StreamIDs.GetSize() - 1; i >= 0; --i) {
        const int id = static_cast<int>(m_StreamIDs[i]);
        if (!IsLiveRecord(id))
            continue;
        if (IsEleExist(id, m_EleCollect[id].nPage))
            RemoveSingleEle(id);
        else
            RemoveMainEle(id);
    }
    m_StreamIDs.RemoveAll();
}

// Runs a reader as one stream: when it refuses, whatever it made is taken
// back and the pool's colours, fonts, knives and settings are as before.
int CItemPool::ReadAsOneStream(const std::function<int()>& read)
{
    StreamState before;
    KeepStreamState(before);
    m_StreamIDs.RemoveAll();
    m_bStreamOutOfIDs = 0;
    m_bReadingStream = 1;
    const int bRead = read();
    m_bReadingStream = 0;
    if (!bRead) {
        TakeOutStreamElements();
        RestoreStreamState(before);
    }
    m_StreamIDs.RemoveAll();
    return bRead;
}

int CItemPool::LoadFromFile(CArchive& ar)
{
    m_GraveManager.m_nStreamKnifeCount = 0;
    if (ReadAsOneStream([&] { return ReadChunks(ar); }))
        return 1;
    // A stream that ran out of element ids is sound: say so, once.
    if (m_bStreamOutOfIDs)
        AfxMessageBox(IDS_POOL_TOO_MANY_ELEMENTS);
    else
        AfxMessageBox(IDS_POOL_DOCUMENT_DAMAGED, MB_OK | MB_ICONERROR);
    return 0;
}

// The older readers take back what they made when they refuse a block, but
// not the blocks read before it.
int CItemPool::ReadOldBlocks(const std::function<int()>& read)
{
    if (ReadAsOneStream(read))
        return 1;
    if (m_bStreamOutOfIDs)
        AfxMessageBox(IDS_POOL_TOO_MANY_ELEMENTS);
    return 0;
}

// 1 when the stream was read to its end chunk.
int CItemPool::ReadChunks(CArchive& ar)
{
    using namespace docstream;
    bool versionRead = false;
    bool ended = false;
    bool laidOutOnOnePage = false;
    while (!ended && !ar.IsFailed()) {
        int frame[3] = {};
        if (ar.Read(frame, sizeof(frame)) != sizeof(frame))
            break;
        // Everything but the version block depends on the version, so a
        // stream must start with it.
        if (!versionRead && frame[0] != CHUNK_VERSION) {
            ar.SetFailed();
            break;
        }
        switch (frame[0]) {
        case CHUNK_END:
            ended = true;
            break;
        case CHUNK_VERSION: {
            char block[kVersionBlockBytes] = {};
            ar.Read(block, sizeof(block));
            int version = 0;
            std::memcpy(&version, block, sizeof(version));
            if (version <= 0 || version > kWrittenVersion)
                ar.SetFailed();
            m_nVersion = version;
            versionRead = true;
            break;
        }
        case CHUNK_PAGE:
            laidOutOnOnePage = laidOutOnOnePage || !HasPages();
            ReadPage(ar);
            break;
        case CHUNK_COLORS:
            ReadColorIndex(ar);
            break;
        case CHUNK_FONTS:
            GetTextSet()->GetFontmetric()->ReadFromFile(ar, m_nVersion);
            break;
        case CHUNK_KNIVES:
            m_GraveManager.LoadKnifeFromFile(ar);
            break;
        case CHUNK_MOREPAGE:
            m_bMorePage = frame[1] == 1 ? 1 : 0;
            break;
        case CHUNK_BORDER:
            ReadBorderPara(ar);
            break;
        case CHUNK_CENTRE:
            ReadCenterRect(ar);
            break;
        case CHUNK_HATCHES:
            ReadHatchStyleIndex(ar);
            break;
        default:
            break;
        }
    }
    if (!ended || ar.IsFailed())
        return 0;
    // Texts read while the document still had one page ran on below their
    // frames; a later page makes it a document of pages, where they flow on
    // as they will when it is read again.
    if (laidOutOnOnePage && HasPages())
        FlowTextsOnOverPages();
    return 1;
}

DWORD CItemPool::WriteColorIndex(CArchive& ar)
{
    const int count = GetRGBColorNumbers();
    ar << count;
    for (int i = 0; i < count; ++i) {
        char name[docstream::kColorNameBytes] = {};
        const CString text = GetRGBName(i);
        std::memcpy(name, static_cast<const char*>(text),
                    std::min<size_t>(static_cast<size_t>(text.GetLength()), sizeof(name) - 1));
        ar.Write(name, sizeof(name));
        ar << static_cast<DWORD>(m_RGBColors[i]);
    }
    return 4 + static_cast<DWORD>(count) * (docstream::kColorNameBytes + 4);
}

DWORD CItemPool::ReadColorIndex(CArchive& ar)
{
    int count = 0;
    ar >> count;
    if (ar.IsFailed() || count < 0 || !ar.CheckCount(static_cast<DWORD>(count), docstream::kColorNameBytes + 4)) {
        ar.SetFailed();
        return 4;
    }
    m_RGBColors.RemoveAll();
    m_ColorNames.RemoveAll();
    for (int i = 0; i < count; ++i) {
        char name[docstream::kColorNameBytes] = {};
        DWORD color = 0;
        ar.Read(name, sizeof(name));
        ar >> color;
        name[sizeof(name) - 1] = 0;
        m_ColorNames.Add(CString(name));
        m_RGBColors.Add(color);
    }
    tagCHATCHSTYLE none;
    std::memset(&none, 0, sizeof(none));
    m_HatchStyles.RemoveAll();
    for (int i = 0; i < count; ++i)
        m_HatchStyles.Add(none);
    return 4 + static_cast<DWORD>(count) * (docstream::kColorNameBytes + 4);
}

DWORD CItemPool::WriteHatchStyleIndex(CArchive& ar)
{
    const int count = static_cast<int>(m_HatchStyles.GetSize());
    ar << count;
    if (count > 0)
        ar.Write(m_HatchStyles.GetData(), static_cast<UINT>(count * sizeof(tagCHATCHSTYLE)));
    return 4 + static_cast<DWORD>(count) * sizeof(tagCHATCHSTYLE);
}

DWORD CItemPool::ReadHatchStyleIndex(CArchive& ar)
{
    int count = 0;
    ar >> count;
    if (ar.IsFailed())
        return 4;
    if (count <= 0)
        return 4;
    if (!ar.CheckCount(static_cast<DWORD>(count), sizeof(tagCHATCHSTYLE)))
        return 4;
    m_HatchStyles.SetSize(count);
    ar.Read(m_HatchStyles.GetData(), static_cast<UINT>(count * sizeof(tagCHATCHSTYLE)));
    return 4 + static_cast<DWORD>(count) * sizeof(tagCHATCHSTYLE);
}

DWORD CItemPool::WriteBorderPara(CArchive& ar)
{
    ar.Write(&m_BorderPara, sizeof(m_BorderPara));
    return sizeof(m_BorderPara);
}

DWORD CItemPool::ReadBorderPara(CArchive& ar)
{
    tagBORDERPARA para;
    if (ar.Read(&para, sizeof(para)) != sizeof(para))
        return 0;
    if (para.dMaterialWidth < para.dWidth)
        para.dMaterialWidth = para.dWidth;
    if (para.dMaterialHeight < para.dHeight)
        para.dMaterialHeight = para.dHeight;
    m_BorderPara = para;
    return sizeof(para);
}

DWORD CItemPool::WriteCenterRect(CArchive& ar)
{
    ar << m_CenterRect.left << m_CenterRect.right << m_CenterRect.top << m_CenterRect.bottom;
    return 32;
}

DWORD CItemPool::ReadCenterRect(CArchive& ar)
{
    CDRect rect;
    ar >> rect.left >> rect.right >> rect.top >> rect.bottom;
    if (ar.IsFailed())
        return 0;
    m_CenterRect = rect;
    return 32;
}

// A text block that continues its chain from an earlier page is stored as
// a bare marker that reading passes over: the layout makes it again. It is
// left out, so that a document read back saves the same bytes whatever
// blocks its layout made and wherever they stand on their pages.
bool CItemPool::IsMadeAgainByLayout(int nID)
{
    CTextSet* pTexts = GetRelTextSet(nID);
    if (pTexts == nullptr)
        return false;
    const int block = m_EleCollect[nID].nIndexInSet;
    return !pTexts->IsCurveBlock(block) && pTexts->GetChainHead(block) != block;
}

// Group members are written together, where the first of them stands in the
// page's order, numbered by the groups written so far on the page. Only the
// members on the page are written: every page's chunk is read onto its own
// page, so a member written with another page's would come back twice, and
// a group spanning pages comes back as one group on each page.
DWORD CItemPool::WritePage(CArchive& ar, int nPage)
{
    ar << nPage;
    DWORD bytes = 4;
    CDWordArray ids;
    PageIDs(nPage, ids);
    CDWordArray headsMet;
    int groups = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = static_cast<int>(ids[i]);
        const int head = m_EleCollect[id].nGroupHead;
        if (IsMadeAgainByLayout(id))
            continue;
        if (head < 0) {
            bytes += WriteEle(ar, id, docstream::kNoGroup);
            continue;
        }
        bool met = false;
        for (INT_PTR h = 0; h < headsMet.GetSize() && !met; ++h)
            met = static_cast<int>(headsMet[h]) == head;
        if (met)
            continue;
        headsMet.Add(static_cast<DWORD>(head));
        CWordArray members;
        GetSonEleArray(head, members);
        bool numbered = false;
        for (INT_PTR m = 0; m < members.GetSize(); ++m) {
            if (m_EleCollect[members[m]].nPage != nPage || IsMadeAgainByLayout(members[m]))
                continue;
            if (!numbered)
                ++groups;
            numbered = true;
            bytes += WriteEle(ar, members[m], groups);
        }
    }
    ar << docstream::kEndOfPage;
    return bytes + 4;
}

DWORD CItemPool::WriteEle(CArchive& ar, int nID, int nGroup)
{
    const tagCombineEle& record = m_EleCollect[nID];
    CBaseSet* pSet = GetBaseSet(record.nSetIndex);
    ar << pSet->GetSetType() << record.nFlags << record.nLayer << record.nPage;
    ar.Write(&record.forbid, sizeof(record.forbid));
    ar << nGroup;
    const DWORD payload = pSet->WriteEle(ar, record.nIndexInSet);
    DWORD bytes = 64 + payload;
    if (payload > docstream::kMarkerBytes)
        bytes += m_GraveManager.WriteGraveDataToFile(ar, nID);
    return bytes;
}

// 1 for a head read, 0 for the end of the page, -1 when the stream is damaged
// or ends inside the head.
int CItemPool::ReadRecordHead(CArchive& ar, StreamRecordHead& head, DWORD& nBytes)
{
    using namespace docstream;
    const int version = RecordVersion(m_nVersion);
    head = StreamRecordHead();
    ar >> head.nKind;
    if (ar.IsFailed())
        return -1;
    nBytes += 4;
    if (head.nKind == kEndOfPage)
        return 0;
    ar >> head.nFlags >> head.nLayer >> head.nPage;
    if (version >= kForbidVersion)
        ar.Read(&head.forbid, sizeof(head.forbid));
    else
        head.forbid.bNoForbid = 1;
    ar >> head.nGroup;
    if (ar.IsFailed())
        return -1;
    nBytes += 60;
    if (head.nKind < SETTYPE_GRAPH || head.nKind > SETTYPE_TABLE || head.nLayer < 0 || head.nPage < 0 ||
        head.nPage > kHighestPage) {
        ar.SetFailed();
        return -1;
    }
    if (version < kFlagsVersion)
        head.nFlags = 0;
    else if (version < kLockKeptVersion)
        head.nFlags &= ~ELEFLAG_LOCKED;
    return 1;
}

CBaseSet* CItemPool::SetOfKind(int nKind)
{
    switch (nKind) {
    case SETTYPE_GRAPH:
        return GetGraphSet();
    case SETTYPE_TEXT:
        return GetTextSet();
    case SETTYPE_IMAGE:
        return GetImageSet();
    default:
        return GetTableSet();
    }
}

// Reads the payload and the engraving data of one record and registers the
// element: on the page when nPage is 0 or above, else as an element of no
// page. Returns the new id, or -1 when the kind set stored nothing or the
// stream is damaged.
int CItemPool::ReadRecordBody(CArchive& ar, StreamRecordHead& head, int nPage, int nGroupHead, DWORD& nBytes)
{
    using namespace docstream;
    const int version = RecordVersion(m_nVersion);
    CBaseSet* pSet = SetOfKind(head.nKind);
    int index = -1;
    const DWORD payload = pSet->ReadEle(ar, index);
    nBytes += payload;
    if (ar.IsFailed())
        return -1;
    const bool graveData = version >= kGraveDataVersion && payload > kMarkerBytes;
    if (index < 0) {
        // The writer put engraving data behind every payload of more than
        // the marker, whether or not the kind set makes an element of it.
        if (graveData)
            nBytes += m_GraveManager.ReadGraveDataFromFile(ar, -1, version);
        return -1;
    }
    if (!TextOnItsPage(GetTextSet(), head.nKind, index, nPage)) {
        pSet->RemoveEle(index);
        ar.SetFailed();
        return -1;
    }
    // A new index in set cannot be registered yet: no search for it is needed.
    const int id = NewRecord(FindSetIndex(head.nKind), index, nPage >= 0 ? nPage : 0);
    if (id >= 0 && nPage >= 0)
        m_PageRelation.AddAnKey(nPage, id);
    if (id < 0) {
        pSet->RemoveEle(index);
        ar.SetFailed();
        return -1;
    }
    tagCombineEle& record = m_EleCollect[id];
    record.nFlags = head.nFlags;
    record.nLayer = head.nLayer;
    record.forbid = head.forbid;
    record.nGroupHead = nGroupHead < 0 ? (head.nGroup >= 0 ? id : -1) : nGroupHead;
    if (record.nGroupHead >= 0)
        m_GroupRelation.AddAnKey(record.nGroupHead, id);
    if (graveData)
        nBytes += m_GraveManager.ReadGraveDataFromFile(ar, id, version);
    if (version >= kBorderFlagVersion && (head.nFlags & ELEFLAG_BORDER))
        m_nBorderID = id;
    return id;
}

DWORD CItemPool::ReadPage(CArchive& ar)
{
    using namespace docstream;
    int page = 0;
    ar >> page;
    if (ar.IsFailed())
        return 0;
    if (page < 0 || page > kHighestPage) {
        ar.SetFailed();
        return 4;
    }
    DWORD bytes = 4;
    int previousGroup = kNoGroup;
    int groupHead = -1;
    for (;;) {
        StreamRecordHead head;
        if (ReadRecordHead(ar, head, bytes) <= 0)
            break;
        const bool joins = head.nGroup >= 0 && head.nGroup == previousGroup && groupHead >= 0;
        const int id = ReadRecordBody(ar, head, page, joins ? groupHead : -1, bytes);
        if (ar.IsFailed())
            break;
        if (id < 0)
            continue;
        if (!joins)
            groupHead = head.nGroup >= 0 ? id : -1;
        previousGroup = head.nGroup;
    }
    CompactLayers(page);
    return bytes;
}

DWORD CItemPool::ReadEle(CArchive& ar, int& nID)
{
    nID = -1;
    DWORD bytes = 0;
    StreamRecordHead head;
    if (ReadRecordHead(ar, head, bytes) <= 0)
        return bytes;
    nID = ReadRecordBody(ar, head, -1, -1, bytes);
    return bytes;
}

// Layers read from a stream are renumbered densely from 0 in their order,
// as every layer operation expects them.
void CItemPool::CompactLayers(int nPage)
{
    std::map<int, int> dense;
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos))
        dense[m_EleCollect[m_PageRelation.GetNextKey(pos)].nLayer] = 0;
    int next = 0;
    for (auto& entry : dense)
        entry.second = next++;
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        tagCombineEle& record = m_EleCollect[m_PageRelation.GetNextKey(pos)];
        record.nLayer = dense[record.nLayer];
    }
}
