#pragma once
// The template libraries as a sheet of four pages, one per kind: each shows its library as a
// tree (a root for the kind, groups as folders, templates as leaves), previews the chosen
// template, and adds the current document as a template, adds groups, changes an entry's
// creator and text, renames and deletes entries. Every change is written at once.
#include "TemplateFile.h"

#include <classlib/Controls.h>
#include <classlib/PropertySheet.h>
#include <geomath/DRect.h>
#include <itempool/ItemPool.h>

class CTemplateTree : public CTreeCtrl {
public:
    CTemplateTree();

    void LoadTemplateTree(int nKind);
    // The directory index of the selected item; -1 for none or the root.
    int GetSelectedEntry() const;
    HTREEITEM GetEntryItem(int nIndex) const;
    // Inserts the item of entry nIndex under its parent's item and renumbers every item.
    HTREEITEM InsertNewEntryItem(int nIndex);

    CString m_strPath;
    CTemplateArray m_TemplateArray;
    tagTEMPLATEHEAD m_Head;
    int m_nKind;
    HTREEITEM m_hRoot;
    CImageList m_ImageList;

protected:
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The tree item of each entry, in directory order.
    CArray<HTREEITEM, HTREEITEM> m_EntryItems;
};

class CPageTmplManage : public CPropertyPage {
public:
    CPageTmplManage();

    void SetTemplateKind(int nKind) { m_nKind = nKind; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // OK (or Enter) with the tree focused names its entry, with another control focused
    // moves on; only the OK button itself closes.
    BOOL OnApply() override;

    CTemplateTree m_Tree;
    int m_nKind;
    // What a new template takes, given by the caller.
    CDRect m_PageRect;
    CItemPool* m_pItemPool;
    // The shown entry.
    CString m_strCreator;
    CString m_strInfo;
    CString m_strTime;
    double m_dWidth;
    double m_dHeight;
    int m_bPreview;
    int m_nShown;
    int m_bShownGroup;
    CItemPool m_PreviewPool;

protected:
    afx_msg void OnSelchangedTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShowPreview();
    afx_msg void OnAddTemplate();
    afx_msg void OnAddGroup();
    afx_msg void OnChange();
    afx_msg void OnDelete();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void ShowSelected();
    void AddEntry(int bGroup);
    void DrawPreview(CDC& dc, const CRect& rect);
};

class CSheetTempManage : public CPropertySheet {
public:
    CSheetTempManage(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    // Names the tabs after the kinds.
    BOOL OnInitDialog() override;
};

// The four pages of the kinds on one sheet over the document's page and elements, run modally.
INT_PTR RunTemplateSheet(CWnd* pParent, CItemPool& pool, const CDRect& page);
