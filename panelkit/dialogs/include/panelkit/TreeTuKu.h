#pragma once
// The tree of one clip-art library: a root with the library's title, groups as folders and
// items as leaves, each tree item's data the position of its record in the table. The
// editing operations write the library file at once.
#include <panelkit/TukuFile.h>

#include <classlib/Controls.h>

class PANELKIT_API CTreeTuKu : public CTreeCtrl {
public:
    CTreeTuKu();

    // (Re)builds the tree from the library file; a tree whose window does not exist yet is
    // built when it is created.
    void SetInitData(CString& strTitle, CString& strPath);
    // Stores the rings as a new item (or group) beside or inside the selected item and starts
    // editing its name.
    void AddNewgroup(CRingArray& rings, int bGroup);
    // Replaces the selected item's artwork.
    void Changetuku(CRingArray& rings);
    void DeleteSel();
    int PackTuKu();
    void ResetAllItemID();
    // The tree item of a record.
    HTREEITEM GetRecordItem(int nIndex) const;

    CString m_strTitle;
    CString m_strPath;
    CTukuManageArray m_TukuArray;
    tagTUKUHEAD m_Head;
    HTREEITEM m_hRoot;
    CImageList m_ImageList;
    int m_bDeleting;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void BuildTree();
    HTREEITEM InsertRecordItem(int nIndex, HTREEITEM hAfter);
    int SelectedRecord() const;

    // The tree item of each record, in table order.
    CArray<HTREEITEM, HTREEITEM> m_RecordItems;
};
