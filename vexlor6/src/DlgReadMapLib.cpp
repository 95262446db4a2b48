/*
 * Browses libraries of shapes: a combo box picks the library file, a tree lists its contents, and
 * an owner-drawn button previews the chosen item. Choosing a library refills the tree; choosing an
 * item in the tree loads its outline into m_Rings and invalidates the button, and DrawPreview
 * scales the outline to fit. m_bFilling mutes selection messages while the tree is being filled or
 * a branch is opening or closing. m_bNothing stays set until a first item has been loaded.
 */
#include "DlgReadMapLib.h"

#include "Vexlor6Res.h"

#include <algorithm>

namespace {

const double READMAPLIB_TINY = 1e-5;
const double READMAPLIB_MARGIN = 2.0;

} // namespace

BEGIN_MESSAGE_MAP(CDlgReadMapLib, CDialog)
    ON_CBN_SELCHANGE(IDC_READMAPLIB_LIBRARY, OnSelchangeLibrary)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_READMAPLIB_TREE, OnSelchangedTree)
    ON_NOTIFY(TVN_ITEMEXPANDINGA, IDC_READMAPLIB_TREE, OnItemExpanding)
    ON_NOTIFY(TVN_ITEMEXPANDEDA, IDC_READMAPLIB_TREE, OnItemExpanded)
    ON_BN_CLICKED(IDC_READMAPLIB_SHOWPREVIEW, OnShowPreview)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgReadMapLib::CDlgReadMapLib(CWnd* pParent)
    : CDialog(IDD_READ_MAPLIB, pParent), m_bPreview(1), m_bNothing(1), m_bFilling(0)
{
}

BOOL CDlgReadMapLib::OnInitDialog()
{
    m_LibCmb.SubclassDlgItem(IDC_READMAPLIB_LIBRARY, this);
    m_Tree.SubclassDlgItem(IDC_READMAPLIB_TREE, this);
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_READMAPLIB_SHOWPREVIEW, m_bPreview ? BST_CHECKED : BST_UNCHECKED);
    GetTuKuTitlePathName(m_Titles, m_FileNames, m_strFolder);
    for (INT_PTR i = 0; i < m_Titles.GetSize(); ++i)
        m_LibCmb.AddString(m_Titles[i]);
    m_LibCmb.SetCurSel(0);
    // SetCurSel sends no CBN_SELCHANGE, so the first library is loaded by calling the handler
    // directly.
    OnSelchangeLibrary();
    return TRUE;
}

void CDlgReadMapLib::OnSelchangeLibrary()
{
    const int nSel = m_LibCmb.GetCurSel();
    if (nSel < 0 || nSel >= m_Titles.GetSize())
        return;
    // The preview is switched off while the tree is refilled, and the user's choice is put back
    // afterwards.
    const int bPreview = m_bPreview;
    m_bPreview = 0;
    CString title = m_Titles[nSel];
    CString path = m_strFolder;
    // The folder may come with or without its closing backslash; the file name needs exactly one
    // before it.
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += "\\";
    path += m_FileNames[nSel];
    // Filling the tree can move its selection, and the flag makes OnSelchangedTree ignore that.
    m_bFilling = 1;
    m_Tree.SetInitData(title, path);
    m_bFilling = 0;
    m_bPreview = bPreview;
}

// Choosing a group keeps the item shown before.
void CDlgReadMapLib::OnSelchangedTree(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_bFilling)
        return;
    HTREEITEM hItem = m_Tree.GetSelectedItem();
    if (hItem == nullptr)
        return;
    const int nIndex = static_cast<int>(m_Tree.GetItemData(hItem));
    // The item data is an index into m_TukuArray; an entry with a non-zero nGroup is a group and
    // has nothing to load.
    if (nIndex < 0 || nIndex >= m_Tree.m_TukuArray.GetSize() || m_Tree.m_TukuArray[nIndex].nGroup != 0)
        return;
    m_Rings.RemoveAll();
    GetTukuData(m_Rings, m_Tree.m_TukuArray[nIndex], m_Tree.m_strPath);
    // Only entries with nGroup 0 get this far, so this clears m_bNothing and the outline replaces
    // the cross.
    m_bNothing = m_Tree.m_TukuArray[nIndex].nGroup;
    // The outline is loaded even with the preview off, so switching it on only needs a repaint.
    if (m_bPreview)
        RepaintPreview();
}

void CDlgReadMapLib::OnItemExpanding(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Selection changes are ignored from here until OnItemExpanded clears the flag.
    m_bFilling = 1;
}

void CDlgReadMapLib::OnItemExpanded(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    m_bFilling = 0;
}

void CDlgReadMapLib::OnShowPreview()
{
    m_bPreview = IsDlgButtonChecked(IDC_READMAPLIB_SHOWPREVIEW) == BST_CHECKED;
    if (m_bPreview)
        RepaintPreview();
}

void CDlgReadMapLib::RepaintPreview()
{
    // The background need not be erased, because DrawPreview first fills the whole rectangle with
    // white.
    GetDlgItem(IDC_READMAPLIB_PREVIEW)->Invalidate(FALSE);
}

void CDlgReadMapLib::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_READMAPLIB_PREVIEW) {
        CDC dc;
        dc.Attach(lpDrawItemStruct->hDC);
        DrawPreview(dc, CRect(lpDrawItemStruct->rcItem));
        dc.Detach();
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CDlgReadMapLib::DrawPreview(CDC& dc, const CRect& rect)
{
    HGDIOBJ hOldBrush = dc.SelectStockObject(WHITE_BRUSH);
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    if (!m_bPreview || m_bNothing) {
        dc.MoveTo(rect.left, rect.top);
        dc.LineTo(rect.right, rect.bottom);
        dc.MoveTo(rect.right, rect.top);
        dc.LineTo(rect.left, rect.bottom);
    } else {
        const CDRect box = m_Rings.GetOutRect();
        // An outline with almost no width or height is not drawn, since the scale divides by both.
        if (box.Width() > READMAPLIB_TINY && box.Height() > READMAPLIB_TINY) {
            // The smaller ratio fits both ways: an outline of 200 by 100 in a button of 102 by 52
            // gets scale 0.5, is drawn 100 by 50, and the corner below lies 1 pixel in from each
            // edge.
            const double dScale = std::min((rect.Width() - READMAPLIB_MARGIN) / box.Width(),
                                           (rect.Height() - READMAPLIB_MARGIN) / box.Height());
            const CPoint corner(rect.left + static_cast<int>((rect.Width() - box.Width() * dScale) / 2),
                                rect.top + static_cast<int>((rect.Height() - box.Height() * dScale) / 2));
            m_Rings.Draw(&dc, corner, CDPoint(box.left, box.top), dScale, dScale);
        }
    }
    dc.SelectObject(hOldBrush);
}
