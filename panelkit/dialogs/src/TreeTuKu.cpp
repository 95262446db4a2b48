/*
 * Shows a clip-art library as a tree of groups and items and lets the user add, replace, rename,
 * delete and pack entries. The record table m_TukuArray and the handles in m_RecordItems run in
 * parallel: entry n of one belongs to entry n of the other, and the item's data holds the same n.
 * BuildTree makes all of this anew from the file, while the editing methods hand the table to the
 * library functions and then bring the tree into line. A change in the order of the records must
 * therefore be followed by a rebuild or by ResetAllItemID.
 */
#include <panelkit/TreeTuKu.h>

#include "PanelkitRes.h"

#include <classlib/MessageBox.h>
#include <geomstore/RingArray.h>

#include <cstring>

namespace {

const int TREE_INDENT = 6;
const int TREE_IMAGE_SIZE = 16;
// Read back as an int this is -1, so the root's data cannot pass for a record index.
const DWORD_PTR TREE_ROOT_DATA = static_cast<DWORD_PTR>(-1);

// Images come in pairs, the plain one and the selected one behind it: a group uses 0 and 1, an
// item 2 and 3.
int ImageOf(const tagTUKUMANAGE& record)
{
    return record.nGroup ? 0 : 2;
}

} // namespace

BEGIN_MESSAGE_MAP(CTreeTuKu, CTreeCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITA, OnEndLabelEdit)
END_MESSAGE_MAP()

CTreeTuKu::CTreeTuKu() : m_Head(), m_hRoot(nullptr), m_bDeleting(0) {}

int CTreeTuKu::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A path set before the window existed was only stored by SetInitData, so its tree is built
    // now.
    if (!m_strPath.IsEmpty())
        BuildTree();
    return 0;
}

void CTreeTuKu::SetInitData(CString& strTitle, CString& strPath)
{
    m_strTitle = strTitle;
    m_strPath = strPath;
    if (m_hWnd != nullptr)
        BuildTree();
}

HTREEITEM CTreeTuKu::GetRecordItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_RecordItems.GetSize() ? m_RecordItems[nIndex] : nullptr;
}

// The handles of the records before nIndex must already be in m_RecordItems. Record 3 with parent
// 1 goes under handle 1; with parent 3, 7 or -1 it goes under the root.
HTREEITEM CTreeTuKu::InsertRecordItem(int nIndex, HTREEITEM hAfter)
{
    const tagTUKUMANAGE& record = m_TukuArray[nIndex];
    // A parent that does not come before its member is damage: the member goes to the root.
    const int nParent = record.nParentIndex;
    HTREEITEM hParent = nParent >= 0 && nParent < nIndex ? GetRecordItem(nParent) : m_hRoot;
    // The name may fill its field without a closing zero, so its length is bounded by the field.
    CString name(record.szName, static_cast<int>(strnlen(record.szName, sizeof(record.szName))));
    const int nImage = ImageOf(record);
    HTREEITEM hItem = InsertItem(name, nImage, nImage + 1, hParent != nullptr ? hParent : m_hRoot, hAfter);
    SetItemData(hItem, static_cast<DWORD_PTR>(nIndex));
    return hItem;
}

void CTreeTuKu::BuildTree()
{
    SendMessage(TVM_SETINDENT, TREE_INDENT);
    m_bDeleting = 1;
    DeleteAllItems();
    m_bDeleting = 0;
    m_hRoot = InsertItem(m_strTitle, 0, 1);
    SetItemData(m_hRoot, TREE_ROOT_DATA);
    // Emptied before the read, so that a library that cannot be opened shows just the root and no
    // old records.
    m_TukuArray.RemoveAll();
    m_TukuArray.SetSize(0, 8);
    m_RecordItems.RemoveAll();
    // The tree is rebuilt after each deletion, but the image list is made once and kept.
    if (m_ImageList.GetSafeHandle() == nullptr)
        m_ImageList.Create(IDB_LIBRARY_TREE, TREE_IMAGE_SIZE, 1, RGB(255, 255, 255));
    SetImageList(&m_ImageList, TVSIL_NORMAL);
    ReadTukuManage(m_TukuArray, m_Head, m_strPath);
    // Ascending order matters: a member looks up its parent's handle, which must have been added
    // by then.
    for (int j = 0; j < m_TukuArray.GetSize(); ++j)
        m_RecordItems.Add(InsertRecordItem(j, TVI_LAST));
    Expand(m_hRoot, TVE_EXPAND);
}

// Gives -1 for no selection, for the root and for an index past the table, so callers need just
// one test.
int CTreeTuKu::SelectedRecord() const
{
    HTREEITEM hItem = GetSelectedItem();
    if (hItem == nullptr || hItem == m_hRoot)
        return -1;
    const int nIndex = static_cast<int>(GetItemData(hItem));
    return nIndex < m_TukuArray.GetSize() ? nIndex : -1;
}

void CTreeTuKu::ResetAllItemID()
{
    for (int j = 0; j < m_RecordItems.GetSize(); ++j)
        SetItemData(m_RecordItems[j], static_cast<DWORD_PTR>(j));
}

void CTreeTuKu::AddNewgroup(CRingArray& rings, int bGroup)
{
    HTREEITEM hSelected = GetSelectedItem();
    if (hSelected == nullptr)
        return;
    int nParent = -1;
    const int nSelected = SelectedRecord();
    // A new entry goes into the selected group or beside the selected item. With group 4 selected
    // the parent is 4; with item 6 selected, whose parent is 4, it is 4 as well; with the root
    // selected it stays -1.
    if (nSelected >= 0)
        nParent = m_TukuArray[nSelected].nGroup ? nSelected : m_TukuArray[nSelected].nParentIndex;
    tagTUKUMANAGE record = {};
    CString name;
    name.LoadString(IDS_LIBRARY_NEWGROUP);
    // The record starts out zeroed, so leaving out the last byte keeps the name closed by a zero.
    std::strncpy(record.szName, name, sizeof(record.szName) - 1);
    const CDRect box = rings.GetOutRect();
    record.dWidth = box.Width();
    record.dHeight = box.Height();
    record.nGroup = bGroup;
    record.nParentIndex = nParent;
    // The file is changed first; when that fails the tree is left as it is.
    if (!InsertNewTuku(m_TukuArray, record, m_Head, m_strPath, rings))
        return;
    // nParent is a number from before the insertion, so its handle is fetched before InsertAt
    // shifts the later ones.
    HTREEITEM hParent = nParent >= 0 ? GetRecordItem(nParent) : m_hRoot;
    const int nImage = ImageOf(record);
    HTREEITEM hItem = InsertItem(record.szName, nImage, nImage + 1, hParent, TVI_LAST);
    m_RecordItems.InsertAt(record.nOwnIndex, hItem);
    Expand(hParent, TVE_EXPAND);
    // After an insertion at 3 the old item 3 is record 4. The numbers must be right before the
    // label edit starts, because OnEndLabelEdit finds the record through them.
    ResetAllItemID();
    SelectItem(hItem);
    EditLabel(hItem);
}

void CTreeTuKu::Changetuku(CRingArray& rings)
{
    const int nIndex = SelectedRecord();
    if (nIndex < 0)
        return;
    // A copy, because ChangeTuku sets the new data position in its record before the table is
    // written; a failure there must not alter the table's entry.
    tagTUKUMANAGE record = m_TukuArray[nIndex];
    ChangeTuku(m_TukuArray, record, m_strPath, rings, nIndex);
    EditLabel(GetRecordItem(nIndex));
}

// A cancelled edit and an empty name keep the record's name.
void CTreeTuKu::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const TVITEMA& item = reinterpret_cast<NMTVDISPINFOA*>(pNMHDR)->item;
    const int nIndex = static_cast<int>(GetItemData(item.hItem));
    if (item.hItem == m_hRoot || nIndex < 0 || nIndex >= m_TukuArray.GetSize())
        return;
    tagTUKUMANAGE& record = m_TukuArray[nIndex];
    // The text is null when the edit was cancelled.
    if (item.pszText == nullptr || item.pszText[0] == '\0') {
        SetItemText(item.hItem, record.szName);
        return;
    }
    std::strncpy(record.szName, item.pszText, sizeof(record.szName) - 1);
    // strncpy adds no zero to a text that fills the field.
    record.szName[sizeof(record.szName) - 1] = '\0';
    CutLibraryText(record.szName, sizeof(record.szName));
    // With a result of 0 the control drops the typed text, so the name as stored is set here.
    SetItemText(item.hItem, record.szName);
    WriteTukuManage(m_TukuArray, m_Head, m_strPath);
}

void CTreeTuKu::DeleteSel()
{
    const int nIndex = SelectedRecord();
    if (nIndex < 0)
        return;
    // For a group, Yes deletes it with its contents, No deletes the group alone and Cancel leaves
    // everything. An item is deleted without a question.
    int bWithContents = 0;
    if (m_TukuArray[nIndex].nGroup) {
        const int nAnswer = AfxMessageBox(IDS_LIBRARY_DELETEGROUP, MB_ICONQUESTION | MB_YESNOCANCEL);
        if (nAnswer == IDCANCEL)
            return;
        bWithContents = nAnswer == IDYES;
    }
    // Read before the record is gone. A parent stands before its members, so its number survives
    // the deletion: removing record 5 leaves its parent 2 at 2.
    const int nParent = m_TukuArray[nIndex].nParentIndex;
    DeleteTuku(m_TukuArray, m_Head, nIndex, m_strPath, bWithContents);
    // Several records may have gone and later ones have new numbers, so the tree is built again.
    // That leaves the groups closed, hence the parent is opened afterwards.
    BuildTree();
    HTREEITEM hParent = GetRecordItem(nParent);
    if (hParent != nullptr)
        Expand(hParent, TVE_EXPAND);
}

// Packing moves the drawings within the file but keeps the order of the records, so the tree's
// item numbers stay valid.
int CTreeTuKu::PackTuKu()
{
    return PackTukuFile(m_TukuArray, m_Head, m_strPath);
}
