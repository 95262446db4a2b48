#pragma once
// The engraving records of a document's elements: one record per element and
// tool, filed under the element's id, and the table of the distinct tools the
// records name with a use count each. Embedded in every element set.
#include <itempool/GraveRecords.h>
#include <itempool/ItemPoolApi.h>

#include <geomstore/CorrespondingCollect.h>

#include <classlib/Array.h>
#include <classlib/Object.h>
#include <geomath/DPoint.h>

class CItemPool;

class ITEMPOOL_API CGraveManager {
public:
    CGraveManager();
    ~CGraveManager();
    CGraveManager(const CGraveManager&) = delete;
    CGraveManager& operator=(const CGraveManager&) = delete;

    void ClearAll();
    // Takes ownership of the record and files it under the element; returns its id.
    int AddAnGraveData(int nEleID, tagGRAVEDATA* pData);
    // Appends the element's records (still owned here); 1 when there was one.
    int GetGraveData(int nEleID, CObArray& records);
    int IsGraveHasData(int nEleID);
    int RemoveGraveData(int nEleID);

    // Returns the index of an equal tool (its use count raised) or of the
    // newly added copy, whose use count starts at 1.
    int AddKnife(tagGRAVEKNIFEPARA& knife);
    void RemoveKnife(int nKnife);
    void GetKnifePara(tagGRAVEKNIFEPARA& knife, int nKnife);
    // One record per listed index (max(1, count) records of room); the id
    // field of each copy holds its index.
    void GetKnifeParas(tagGRAVEKNIFEPARA* pKnives, CWordArray& knifeIndexes);
    // The distinct tools of the engraving (not laser) records of the elements.
    int GetKnifeNumbers(CWordArray& knifeIndexes, CWordArray& eleIDs);

    // Readies a new record for a preparation with the style: empty paths, the
    // style's mode, kind and passes, and its depth plus the extra depth (a
    // laser style's depth field is copied as it is).
    void InitSetGraveData(tagGRAVEDATA* pData, tagGRAVEKNIFESTYLE& style, double dExtraDepth);

    void MoveEle(int nEleID, CDPoint& offset);
    void MoveGravePath(tagGRAVEDATA* pData, CDPoint& offset);
    double GetEleMaxHeight(int nEleID);

    void SetItemPool(CItemPool* pItemPool) { m_pItemPool = pItemPool; }
    CItemPool* GetItemPool() const { return m_pItemPool; }
    int GetKnifeCount() const { return static_cast<int>(m_Knives.GetSize()); }

    CCorrespondingCollect m_EleRecords;
    CObArray m_Records;
    // Oldest first; held 32 bits wide, since a document can hold more than 65535 records.
    CDWordArray m_FreeIDs;
    CArray<tagGRAVEKNIFEPARA, const tagGRAVEKNIFEPARA&> m_Knives;
    int m_nFileCount;
    CItemPool* m_pItemPool;

private:
    tagGRAVEDATA* FindRecord(int nRecordID, int& nAt) const;
    int NewRecordID();
};
