#include <itempool/GraveManager.h>

#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>

#include <classlib/Archive.h>

namespace gravestream {

// Stream versions from which a field of an engraving record is stored.
const int kPassVersion = 103;
const int kKindVersion = 104;
const int kToolListVersion = 106;
const int kStyleVersion = 111;
const int kLeadVersion = 113;
const int kPictureVersion = 114;

template <class ITEM, class ARRAY>
DWORD WriteList(CArchive& ar, const ARRAY& items)
{
    const int count = static_cast<int>(items.GetSize());
    ar << count;
    if (count > 0)
        ar.Write(items.GetData(), static_cast<UINT>(count * sizeof(ITEM)));
    return 4 + static_cast<DWORD>(count) * static_cast<DWORD>(sizeof(ITEM));
}

// Counts are checked against the bytes still there before anything is sized.
template <class ITEM, class ARRAY>
DWORD ReadList(CArchive& ar, ARRAY& items)
{
    int count = 0;
    ar >> count;
    if (ar.IsFailed() || count < 0 || !ar.CheckCount(static_cast<DWORD>(count), sizeof(ITEM))) {
        ar.SetFailed();
        return 0;
    }
    items.SetSize(count);
    if (count > 0)
        ar.Read(items.GetData(), static_cast<UINT>(count * sizeof(ITEM)));
    return 4 + static_cast<DWORD>(count) * static_cast<DWORD>(sizeof(ITEM));
}

DWORD WriteFigures(CArchive& ar, const CFigureArray& figures)
{
    const int count = figures.GetSizes();
    ar << count;
    for (int i = 0; i < count; ++i) {
        const tagFIGURE figure = figures.GetAt(i);
        ar.Write(&figure, sizeof(figure));
    }
    return 4 + static_cast<DWORD>(count) * static_cast<DWORD>(sizeof(tagFIGURE));
}

DWORD ReadFigures(CArchive& ar, CFigureArray& figures)
{
    int count = 0;
    ar >> count;
    if (ar.IsFailed() || count < 0 || !ar.CheckCount(static_cast<DWORD>(count), sizeof(tagFIGURE))) {
        ar.SetFailed();
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        tagFIGURE figure;
        ar.Read(&figure, sizeof(figure));
        figures.Add(figure);
    }
    return 4 + static_cast<DWORD>(count) * static_cast<DWORD>(sizeof(tagFIGURE));
}

DWORD WriteRecord(CArchive& ar, const tagGRAVEDATA& data, int nStoredID)
{
    ar << nStoredID << data.nKnife << data.nMode << static_cast<short>(data.nReserved);
    ar << data.bLayered << data.dPassDepth << data.nKind;
    ar.Write(&data.Style, sizeof(data.Style));
    DWORD bytes = 4 + 4 + 4 + 4 + 8 + 4 + sizeof(data.Style);
    bytes += WriteList<C3DDPoint>(ar, data.PathPoints);
    bytes += WriteList<WORD>(ar, data.PathCounts);
    bytes += WriteList<WORD>(ar, data.RegionNumbers);
    bytes += data.Rings.WriteToFile(ar);
    bytes += WriteList<WORD>(ar, data.RingDepths);
    bytes += WriteFigures(ar, data.LeadIn);
    bytes += WriteFigures(ar, data.LeadOut);
    ar << data.dTotalDepth << (data.hPicture != nullptr ? 1 : 0);
    return bytes + 8 + 4;
}

// The 3D paths are runs of the point list: their counts may not ask for
// more points than the list holds.
bool PathsFitPoints(const tagGRAVEDATA& data)
{
    INT_PTR used = 0;
    for (INT_PTR i = 0; i < data.PathCounts.GetSize(); ++i)
        used += data.PathCounts[i];
    return used <= data.PathPoints.GetSize();
}

// bPicture tells whether the record held a screened picture when it was written.
DWORD ReadRecord(CArchive& ar, tagGRAVEDATA& data, int nVersion, int& bPicture)
{
    bPicture = 0;
    short reserved = 0;
    ar >> data.nRecordID >> data.nKnife >> data.nMode >> reserved;
    data.nReserved = reserved;
    DWORD bytes = 12;
    if (nVersion >= kPassVersion) {
        ar >> data.bLayered >> data.dPassDepth;
        bytes += 12;
    }
    if (nVersion >= kKindVersion) {
        ar >> data.nKind;
        bytes += 4;
    }
    if (nVersion >= kStyleVersion) {
        ar.Read(&data.Style, sizeof(data.Style));
        bytes += sizeof(data.Style);
    }
    bytes += ReadList<C3DDPoint>(ar, data.PathPoints);
    bytes += ReadList<WORD>(ar, data.PathCounts);
    if (nVersion >= kToolListVersion)
        bytes += ReadList<WORD>(ar, data.RegionNumbers);
    bytes += data.Rings.ReadFromFile(ar);
    bytes += ReadList<WORD>(ar, data.RingDepths);
    if (nVersion >= kLeadVersion) {
        bytes += ReadFigures(ar, data.LeadIn);
        bytes += ReadFigures(ar, data.LeadOut);
    }
    ar >> data.dTotalDepth;
    bytes += 8;
    if (nVersion >= kPictureVersion) {
        ar >> bPicture;
        bytes += 4;
    }
    if (nVersion < kToolListVersion) {
        data.RegionNumbers.SetSize(0);
        for (INT_PTR i = 0; i < data.PathCounts.GetSize() + data.RingDepths.GetSize(); ++i)
            data.RegionNumbers.Add(1);
    }
    if (!PathsFitPoints(data))
        ar.SetFailed();
    return bytes;
}

} // namespace gravestream

DWORD CGraveManager::WriteKnifeToFile(CArchive& ar)
{
    return gravestream::WriteList<tagGRAVEKNIFEPARA>(ar, m_Knives);
}

// Use counts are counted again from the records read, so that removing
// those records later keeps the table in step whatever the file said.
DWORD CGraveManager::LoadKnifeFromFile(CArchive& ar)
{
    CArray<tagGRAVEKNIFEPARA, const tagGRAVEKNIFEPARA&> knives;
    const DWORD bytes = gravestream::ReadList<tagGRAVEKNIFEPARA>(ar, knives);
    if (ar.IsFailed())
        return bytes;
    m_nStreamKnifeBase = static_cast<int>(m_Knives.GetSize());
    m_nStreamKnifeCount = static_cast<int>(knives.GetSize());
    for (INT_PTR i = 0; i < knives.GetSize(); ++i) {
        knives[i].nUseCount = 0;
        m_Knives.Add(knives[i]);
    }
    return bytes;
}

DWORD CGraveManager::WriteGraveDataToFile(CArchive& ar, int nEleID)
{
    CObArray records;
    GetGraveData(nEleID, records);
    const int count = static_cast<int>(records.GetSize());
    ar << count;
    DWORD bytes = 4;
    // Records go under their ordinals within the element, from 1: reading
    // gives every record an id of its own, so the id it had is not kept.
    for (int i = 0; i < count; ++i)
        bytes += gravestream::WriteRecord(ar, *static_cast<tagGRAVEDATA*>(records[i]), i + 1);
    return bytes;
}

DWORD CGraveManager::ReadGraveDataFromFile(CArchive& ar, int nEleID, int nVersion)
{
    int count = 0;
    ar >> count;
    DWORD bytes = 4;
    // Every record takes at least its ids and five empty lists.
    if (ar.IsFailed() || count < 0 || !ar.CheckCount(static_cast<DWORD>(count), 32)) {
        ar.SetFailed();
        return bytes;
    }
    for (int i = 0; i < count; ++i) {
        tagGRAVEDATA* pData = new tagGRAVEDATA;
        int bPicture = 0;
        bytes += gravestream::ReadRecord(ar, *pData, nVersion, bPicture);
        if (pData->nKnife < 0 || pData->nKnife >= m_nStreamKnifeCount)
            ar.SetFailed();
        if (ar.IsFailed() || nEleID < 0) {
            delete pData;
            if (ar.IsFailed())
                return bytes;
            continue;
        }
        if (bPicture == 1)
            pData->hPicture = ScreenStoredPicture(nEleID, pData->Style);
        pData->nKnife += m_nStreamKnifeBase;
        ++m_Knives[pData->nKnife].nUseCount;
        AddAnGraveData(nEleID, pData);
    }
    return bytes;
}

// The picture's screened version is not stored: it is made again from the
// picture element with the settings of the record's style, and the record
// keeps its own copy (the picture set replaces its screen at the next one).
HDIB CGraveManager::ScreenStoredPicture(int nEleID, const tagGRAVEKNIFESTYLE& style)
{
    return CopyHandle(ScreenPicture(nEleID, style));
}

HDIB CGraveManager::ScreenPicture(int nEleID, const tagGRAVEKNIFESTYLE& style)
{
    CImageSet* pImages = m_pItemPool != nullptr ? m_pItemPool->GetRelImageSet(nEleID) : nullptr;
    if (pImages == nullptr)
        return nullptr;
    return pImages->PrepareBWImage(m_pItemPool->GetEleRecord(nEleID).nIndexInSet, style.keepSharpCorners,
                                   style.laserResolution, style.idleTravelLimit.option, style.extraOption,
                                   style.female == 0 ? 1 : 0);
}
