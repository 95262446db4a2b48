/*
 * Runs the sheet on which the user browses and edits the template libraries. RunTemplateSheet
 * gives each page its kind, page size and document elements; when a page opens, its tree reads the
 * library and keeps the directory in memory. Choosing an item makes the page read that entry's
 * info and elements into its members, and the owner-drawn preview paints from those. Tree and
 * directory are tied by index: an item's data is its entry's place in m_TemplateArray, so whatever
 * shifts entries must renumber the items or reload the tree.
 */
#include "TemplateManage.h"

#include "Vexlor6Res.h"

#include <classlib/MessageBox.h>
#include <geomstore/DrawOutput.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

const int TEMPLATE_TREE_INDENT = 6;
const int TEMPLATE_IMAGE_SIZE = 16;
// Taken off the button's whole width and height; as the page is centred, half of it stays free on
// each side.
const double TEMPLATE_PREVIEW_MARGIN = 2.0;
const double TEMPLATE_TINY = 1e-5;
const DWORD_PTR TEMPLATE_ROOT_DATA = static_cast<DWORD_PTR>(-1);

// The images come in pairs, normal and selected: 0 and 1 for a group, 2 and 3 for a template. The
// callers pass this number and the next.
int ImageOfEntry(const tagTEMPLATEENTRY& entry)
{
    return entry.nGroup ? 0 : 2;
}

// A time that localtime cannot convert gives an empty text.
CString FormatEntryTime(int nTime)
{
    CString format;
    format.LoadString(IDS_TEMPLATE_TIME);
    const time_t t = static_cast<time_t>(nTime);
    const tm* pLocal = localtime(&t);
    char text[128] = {};
    if (pLocal != nullptr)
        strftime(text, sizeof(text), format, pLocal);
    return text;
}

void CopyCreator(tagTEMPLATEENTRY& entry, const CString& creator)
{
    std::strncpy(entry.szCreator, creator, sizeof(entry.szCreator) - 1);
    // strncpy sets no terminator when the text fills its room, so the last of the 13 bytes is set
    // here and 12 are left for text.
    entry.szCreator[sizeof(entry.szCreator) - 1] = '\0';
    CutLibraryText(entry.szCreator, sizeof(entry.szCreator));
}

} // namespace

// ---------------------------------------------------------------------------------------
// The tree of one library.

BEGIN_MESSAGE_MAP(CTemplateTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITA, OnEndLabelEdit)
END_MESSAGE_MAP()

CTemplateTree::CTemplateTree() : m_Head(), m_nKind(TEMPLATE_SEAL), m_hRoot(nullptr) {}

void CTemplateTree::LoadTemplateTree(int nKind)
{
    m_nKind = nKind;
    SendMessage(TVM_SETINDENT, TEMPLATE_TREE_INDENT);
    DeleteAllItems();
    CString root;
    root.LoadString(GetTemplateKindName(nKind));
    m_hRoot = InsertItem(root, 0, 1);
    SetItemData(m_hRoot, TEMPLATE_ROOT_DATA);
    CreateTemplateFiles(nKind, m_strPath);
    // ReadTemplateList appends, so without this a reload would show the entries twice.
    m_TemplateArray.RemoveAll();
    m_EntryItems.RemoveAll();
    if (m_ImageList.GetSafeHandle() == nullptr)
        m_ImageList.Create(IDB_TEMPLATE_TREE, TEMPLATE_IMAGE_SIZE, 1, RGB(255, 255, 255));
    SetImageList(&m_ImageList, TVSIL_NORMAL);
    ReadTemplateList(m_TemplateArray, m_Head, m_strPath);
    for (int i = 0; i < m_TemplateArray.GetSize(); ++i) {
        const tagTEMPLATEENTRY& entry = m_TemplateArray[i];
        // A parent that does not come before its entry is damage: the entry goes to the root.
        const int nParent = entry.nParentIndex;
        // The parent's item exists already, because items are added in directory order: entry 3
        // with parent 1 goes under m_EntryItems[1], while parent 3 or 5 would have no item yet.
        HTREEITEM hParent = nParent >= 0 && nParent < i ? m_EntryItems[nParent] : m_hRoot;
        // The name comes from the file and may fill its field without a terminator, so its length
        // is bounded by the field.
        CString name(entry.szName, static_cast<int>(strnlen(entry.szName, sizeof(entry.szName))));
        const int nImage = ImageOfEntry(entry);
        HTREEITEM hItem = InsertItem(name, nImage, nImage + 1, hParent);
        SetItemData(hItem, static_cast<DWORD_PTR>(i));
        m_EntryItems.Add(hItem);
    }
    Expand(m_hRoot, TVE_EXPAND);
}

int CTemplateTree::GetSelectedEntry() const
{
    HTREEITEM hItem = GetSelectedItem();
    if (hItem == nullptr || hItem == m_hRoot)
        return -1;
    // The root's data is -1, so it would also fail the range test below.
    const int nIndex = static_cast<int>(GetItemData(hItem));
    return nIndex >= 0 && nIndex < m_TemplateArray.GetSize() ? nIndex : -1;
}

HTREEITEM CTemplateTree::GetEntryItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_EntryItems.GetSize() ? m_EntryItems[nIndex] : nullptr;
}

// The entry must already stand in m_TemplateArray at nIndex. Putting its item into m_EntryItems at
// the same place moves the later ones up, so the item data is set again: a new entry 2 among four
// makes the old 2 and 3 into 3 and 4.
HTREEITEM CTemplateTree::InsertNewEntryItem(int nIndex)
{
    const tagTEMPLATEENTRY& entry = m_TemplateArray[nIndex];
    HTREEITEM hParent = entry.nParentIndex >= 0 ? GetEntryItem(entry.nParentIndex) : m_hRoot;
    const int nImage = ImageOfEntry(entry);
    HTREEITEM hItem = InsertItem(entry.szName, nImage, nImage + 1, hParent != nullptr ? hParent : m_hRoot);
    m_EntryItems.InsertAt(nIndex, hItem);
    for (int i = 0; i < m_EntryItems.GetSize(); ++i)
        SetItemData(m_EntryItems[i], static_cast<DWORD_PTR>(i));
    Expand(hParent != nullptr ? hParent : m_hRoot, TVE_EXPAND);
    return hItem;
}

// A cancelled edit brings no text and changes nothing.
void CTemplateTree::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const TVITEMA& item = reinterpret_cast<NMTVDISPINFOA*>(pNMHDR)->item;
    const int nIndex = static_cast<int>(GetItemData(item.hItem));
    if (item.pszText == nullptr || item.hItem == m_hRoot || nIndex < 0 || nIndex >= m_TemplateArray.GetSize())
        return;
    tagTEMPLATEENTRY& entry = m_TemplateArray[nIndex];
    std::strncpy(entry.szName, item.pszText, sizeof(entry.szName) - 1);
    entry.szName[sizeof(entry.szName) - 1] = '\0';
    CutLibraryText(entry.szName, sizeof(entry.szName));
    // The result of 0 tells the control not to take the typed text, so the item gets the name
    // here, as cut to its field.
    SetItemText(item.hItem, entry.szName);
    WriteTemplateList(m_TemplateArray, m_Head, m_strPath);
}

// ---------------------------------------------------------------------------------------
// The management page of one kind.

BEGIN_MESSAGE_MAP(CPageTmplManage, CPropertyPage)
    ON_NOTIFY(TVN_SELCHANGEDA, IDC_TEMPLATE_TREE, OnSelchangedTree)
    ON_BN_CLICKED(IDC_TEMPLATE_SHOWPREVIEW, OnShowPreview)
    ON_BN_CLICKED(IDC_TEMPLATE_ADD, OnAddTemplate)
    ON_BN_CLICKED(IDC_TEMPLATE_ADDGROUP, OnAddGroup)
    ON_BN_CLICKED(IDC_TEMPLATE_CHANGE, OnChange)
    ON_BN_CLICKED(IDC_TEMPLATE_DELETE, OnDelete)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CPageTmplManage::CPageTmplManage()
    : CPropertyPage(IDD_TEMPLATE_MANAGE), m_nKind(TEMPLATE_SEAL), m_pItemPool(nullptr), m_dWidth(0.0),
      m_dHeight(0.0), m_bPreview(1), m_nShown(-1), m_bShownGroup(0)
{
}

void CPageTmplManage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TEMPLATE_CREATOR, m_strCreator);
    DDX_Text(pDX, IDC_TEMPLATE_INFO, m_strInfo);
    DDX_Text(pDX, IDC_TEMPLATE_TIMETEXT, m_strTime);
    DDX_Text(pDX, IDC_TEMPLATE_WIDTH, m_dWidth);
    DDX_Text(pDX, IDC_TEMPLATE_HEIGHT, m_dHeight);
    DDX_Check(pDX, IDC_TEMPLATE_SHOWPREVIEW, m_bPreview);
}

BOOL CPageTmplManage::OnInitDialog()
{
    m_Tree.SubclassDlgItem(IDC_TEMPLATE_TREE, this);
    CPropertyPage::OnInitDialog();
    // Needs the tree control attached above and the kind set before the sheet runs.
    m_Tree.LoadTemplateTree(m_nKind);
    return TRUE;
}

void CPageTmplManage::ShowSelected()
{
    const int nIndex = m_Tree.GetSelectedEntry();
    m_nShown = nIndex;
    // This only asks for a repaint, which comes after the members and the pool below are filled.
    // No erasing is needed, as DrawPreview fills the whole rectangle.
    GetDlgItem(IDC_TEMPLATE_PREVIEW)->Invalidate(FALSE);
    // With no entry chosen the fields keep their last texts; only the preview changes, to a cross.
    if (nIndex < 0)
        return;
    tagTEMPLATEENTRY& entry = m_Tree.m_TemplateArray[nIndex];
    m_strCreator = CString(entry.szCreator, static_cast<int>(strnlen(entry.szCreator, sizeof(entry.szCreator))));
    m_dWidth = entry.dWidth;
    m_dHeight = entry.dHeight;
    m_strTime = FormatEntryTime(entry.nTime);
    ReadTemplateInfo(m_strInfo, entry, m_Tree.m_strPath);
    m_bShownGroup = entry.nGroup;
    UpdateData(FALSE);
    if (m_bPreview && !entry.nGroup) {
        // Cleared first, so that a template that cannot be read does not appear with the elements
        // of the one shown before.
        m_PreviewPool.ClearMyself();
        ReadTemplate(&m_PreviewPool, entry, m_Tree.m_strPath);
    }
}

void CPageTmplManage::OnSelchangedTree(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ShowSelected();
}

void CPageTmplManage::OnShowPreview()
{
    m_bPreview = IsDlgButtonChecked(IDC_TEMPLATE_SHOWPREVIEW) == BST_CHECKED;
    // The pool is loaded only while the preview is on, so switching it on has to read the entry
    // again.
    ShowSelected();
}

void CPageTmplManage::AddEntry(int bGroup)
{
    UpdateData(TRUE);
    HTREEITEM hSelected = m_Tree.GetSelectedItem();
    // The root counts as a selection and leads to a top-level entry; with nothing selected,
    // nothing is added.
    if (hSelected == nullptr)
        return;
    int nParent = -1;
    const int nSelected = m_Tree.GetSelectedEntry();
    if (nSelected >= 0) {
        const tagTEMPLATEENTRY& selected = m_Tree.m_TemplateArray[nSelected];
        // A chosen group takes the new entry in, a chosen template gets it as a sibling: with
        // group 4 chosen the parent is 4, with a template under group 2 it is 2.
        nParent = selected.nGroup ? nSelected : selected.nParentIndex;
    }
    tagTEMPLATEENTRY entry = {};
    CString name;
    name.LoadString(IDS_TEMPLATE_NEWNAME);
    std::strncpy(entry.szName, name, sizeof(entry.szName) - 1);
    CopyCreator(entry, m_strCreator);
    entry.dWidth = m_PageRect.Width();
    entry.dHeight = m_PageRect.Height();
    entry.nTime = static_cast<int>(time(nullptr));
    entry.nGroup = bGroup;
    entry.nParentIndex = nParent;
    if (!WriteTemplate(m_Tree.m_TemplateArray, entry, m_Tree.m_Head, m_Tree.m_strPath, m_strInfo,
                       bGroup ? nullptr : m_pItemPool))
        return;
    // WriteTemplate has filled in nOwnIndex, so the item can be placed only after it succeeds.
    HTREEITEM hItem = m_Tree.InsertNewEntryItem(entry.nOwnIndex);
    m_Tree.SetFocus();
    m_Tree.SelectItem(hItem);
    // The entry is already stored under the default name; ending the edit writes the directory
    // again with the typed one, and cancelling keeps the default.
    m_Tree.EditLabel(hItem);
}

void CPageTmplManage::OnAddTemplate()
{
    AddEntry(0);
}

void CPageTmplManage::OnAddGroup()
{
    AddEntry(1);
}

void CPageTmplManage::OnChange()
{
    const int nIndex = m_Tree.GetSelectedEntry();
    if (nIndex < 0 || !UpdateData(TRUE))
        return;
    tagTEMPLATEENTRY& entry = m_Tree.m_TemplateArray[nIndex];
    CopyCreator(entry, m_strCreator);
    entry.nTime = static_cast<int>(time(nullptr));
    if (!WriteTemplateInfo(m_Tree.m_TemplateArray, nIndex, m_Tree.m_Head, m_Tree.m_strPath, m_strInfo)) {
        // The entry was changed in place before the write, so after a failure the tree is read
        // again to match the file.
        m_Tree.LoadTemplateTree(m_nKind);
        return;
    }
    m_Tree.SetFocus();
    m_Tree.EditLabel(m_Tree.GetEntryItem(nIndex));
}

void CPageTmplManage::OnDelete()
{
    const int nIndex = m_Tree.GetSelectedEntry();
    if (nIndex < 0)
        return;
    const tagTEMPLATEENTRY& entry = m_Tree.m_TemplateArray[nIndex];
    if (entry.nGroup && AfxMessageBox(IDS_TEMPLATE_DELETEGROUP, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Copied out because the reload below refills the array that entry refers to.
    const int nParent = entry.nParentIndex;
    DeleteTemplateEntry(m_Tree.m_TemplateArray, m_Tree.m_Head, nIndex, m_Tree.m_strPath, 0);
    m_Tree.LoadTemplateTree(m_nKind);
    // A parent stands before its entries, so its index outlives the removal: deleting entry 5
    // under group 2 leaves the group at 2. A top-level entry has -1, which gives no item.
    HTREEITEM hParent = m_Tree.GetEntryItem(nParent);
    if (hParent != nullptr)
        m_Tree.Expand(hParent, TVE_EXPAND);
    ShowSelected();
}

BOOL CPageTmplManage::OnApply()
{
    CPropertySheet* pSheet = GetSheet();
    if (pSheet == nullptr || pSheet->GetActivePage() != this)
        return CPropertyPage::OnApply();
    CWnd* pFocus = GetFocus();
    const HWND hFocus = pFocus != nullptr ? pFocus->m_hWnd : nullptr;
    if (hFocus == m_Tree.m_hWnd) {
        HTREEITEM hItem = m_Tree.GetSelectedItem();
        if (hItem != nullptr && hItem != m_Tree.m_hRoot) {
            m_Tree.EditLabel(hItem);
            // FALSE keeps the sheet open while the name is edited. With the root selected there is
            // no name to edit, and the focus moves on below.
            return FALSE;
        }
    }
    if (hFocus == ::GetDlgItem(pSheet->m_hWnd, IDOK))
        return CPropertyPage::OnApply();
    NextDlgCtrl();
    return FALSE;
}

void CPageTmplManage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != IDC_TEMPLATE_PREVIEW) {
        CPropertyPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    DrawPreview(dc, CRect(lpDrawItemStruct->rcItem));
    // The device context is only lent for this message, so it is let go before dc is destroyed.
    dc.Detach();
}

void CPageTmplManage::DrawPreview(CDC& dc, const CRect& rect)
{
    dc.FillSolidRect(&rect, RGB(255, 255, 255));
    const bool bTemplate = m_bPreview && m_nShown >= 0 && !m_bShownGroup;
    if (!bTemplate) {
        dc.MoveTo(rect.left, rect.top);
        dc.LineTo(rect.right, rect.bottom);
        dc.MoveTo(rect.right, rect.top);
        dc.LineTo(rect.left, rect.bottom);
        return;
    }
    // Both sizes are divisors below.
    if (m_dWidth <= TEMPLATE_TINY || m_dHeight <= TEMPLATE_TINY)
        return;
    CDrawOutput output;
    const double dButtonWidth = output.DPtoLP(rect.Width());
    const double dButtonHeight = output.DPtoLP(rect.Height());
    // The smaller ratio lets the whole page fit. A button of 62 by 42 units and a page of 90 by 54
    // give 60/90 = 0.667 and 40/54 = 0.741, so 0.667 is used.
    const double dScale = std::min((dButtonWidth - TEMPLATE_PREVIEW_MARGIN) / m_dWidth,
                                   (dButtonHeight - TEMPLATE_PREVIEW_MARGIN) / m_dHeight);
    output.SetShowScale(dScale);
    // Puts the page's middle in the button's middle. In the same example the left origin is 45 -
    // 31/0.667 = -1.5, which at that scale leaves 1 unit before the page.
    output.SetClientOrg(CDPoint(m_dWidth / 2 - dButtonWidth / 2 / dScale, m_dHeight / 2 - dButtonHeight / 2 / dScale));
    CDRect page(0.0, 0.0, m_dWidth, m_dHeight);
    m_PreviewPool.DrawPage(&dc, &output, page, 0, 1);
}

// ---------------------------------------------------------------------------------------
// The sheet.

CSheetTempManage::CSheetTempManage(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

BOOL CSheetTempManage::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    CWnd* pTabs = GetTabControl();
    // The tabs exist only after the base call. A tab's index is taken as its kind, which holds
    // because RunTemplateSheet adds the pages in kind order.
    for (int nKind = 0; pTabs != nullptr && nKind < TEMPLATE_KINDS && nKind < GetPageCount(); ++nKind) {
        CString name;
        name.LoadString(GetTemplateKindName(nKind));
        TCITEMA tab = {};
        tab.mask = TCIF_TEXT;
        tab.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(name));
        pTabs->SendMessage(TCM_SETITEMA, static_cast<WPARAM>(nKind), reinterpret_cast<LPARAM>(&tab));
    }
    return bResult;
}

INT_PTR RunTemplateSheet(CWnd* pParent, CItemPool& pool, const CDRect& page)
{
    CSheetTempManage sheet(IDS_TEMPLATE_SHEET, pParent);
    CPageTmplManage pages[TEMPLATE_KINDS];
    // Kind, page size and pool must be set before DoModal, as the pages load their trees on
    // opening. The pages share the caller's pool by pointer, so it has to outlive the sheet.
    for (int nKind = 0; nKind < TEMPLATE_KINDS; ++nKind) {
        pages[nKind].SetTemplateKind(nKind);
        pages[nKind].m_PageRect = page;
        pages[nKind].m_pItemPool = &pool;
        sheet.AddPage(&pages[nKind]);
    }
    return sheet.DoModal();
}
