#pragma once
// The document of one element set: the element set and its undo store side by side, linked
// both ways, a few additions made in one step, and the reader of the older document format.
#include <panelkit/BaseDoc.h>

#include <itempool/ItemPool.h>
#include <itempool/UndoRedo.h>
#include <rastview/Dib.h>

class CRingArray;
struct tagELEATTRIBUTE;

class PANELKIT_API CSingleEleDoc : public CBaseDoc {
    DECLARE_DYNCREATE(CSingleEleDoc)
public:
    CSingleEleDoc();
    ~CSingleEleDoc() override;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    // Empties the element set, its undo steps and the guide lines.
    void DeleteContents() override;
    CDRect GetAllOutRect(int nPage) override;
    int GetMaxPageNumber() override;
    void WriteGraveFile(CFile& file, CMatric* pMatrix, tagCUTTERPARA& device, int n1, int n2, int n3, int n4,
                        int n5) override;
    void ResetFirstSel(int nID) override;

    // Each marks the document modified, registers the element, refreshes every view and
    // returns the element id; none records an undo step.
    int AddImage(HDIB hDIB, CDRect& rect, int nPage);
    int AddResultRing(CRingArray& rings, tagELEATTRIBUTE& attribute, int nPage);
    // The selection cut by the rings in one undo step; 0 with nothing selected.
    int SplitSlctEle(CRingArray& rings, CDPoint& clientOrg, double dScale, int nPage);
    // A new table in one undo step.
    void AddNewTable(CDPoint& position, CDSize& size, int nRows, int nCols, double dLineWidth, CDPoint clientOrg,
                     double dScale, int nPage);

    // The older format: 1 when the file starts with its signature (the position is left after it).
    int IsVX5File(CFile& file);
    // The rest of an older file from the current position, its page set-up and its elements
    // on top of those held: 1 when it was read whole, 0 when the file ended early, a block
    // was refused or the elements found too few ids free (said once); the document then
    // stays as it was.
    int ReadOldVx5(CFile& file);

    CItemPool m_ItemPool;
    CUndoRedo m_UndoRedo;

protected:
    DECLARE_MESSAGE_MAP()
};
