#pragma once
// Picks one piece of artwork from the clip-art libraries of the index: the chosen library's
// groups and items in a tree, the chosen item previewed. The rings of the item last chosen
// are left for the caller after OK.
#include <panelkit/TreeTuKu.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <geomstore/RingArray.h>

class CDlgReadMapLib : public CDialog {
public:
    explicit CDlgReadMapLib(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CComboBox m_LibCmb;
    CTreeTuKu m_Tree;
    int m_bPreview;
    // 1 until an item has been read.
    int m_bNothing;
    CStringArray m_Titles;
    CStringArray m_FileNames;
    CString m_strFolder;
    CRingArray m_Rings;
    // Set while the tree is filled or a branch opens: its selection changes then mean nothing.
    int m_bFilling;

protected:
    afx_msg void OnSelchangeLibrary();
    afx_msg void OnSelchangedTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShowPreview();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void DrawPreview(CDC& dc, const CRect& rect);
    void RepaintPreview();
};
