/*
 * Merges colours of an indexed bitmap by hand: the user selects rows of a colour list, gives them
 * one group, and OK rewrites the bitmap. A row's position is the common key to its list entry,
 * m_UsedIndex and m_Class, so the three must keep the same length and order. The merge button
 * changes only the list and m_Class; the bitmap is touched in OnOK alone.
 */
#include <panelkit/DlghandCongress.h>

#include <rastview/DibColor.h>

#include "PanelkitRes.h"

#include <vector>

namespace {

const int CONGRESS_ITEM_HEIGHT = 12;
const int CONGRESS_ITEM_WIDTH = 48;
const int CONGRESS_MAP_SIZE = 256;

// Groups are numbered from 0 inside and shown from 1.
CString GroupNumber(int nRepresentative)
{
    CString text;
    text.Format("%d", nRepresentative + 1);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlghandCongress, CDialog)
    ON_WM_MEASUREITEM()
    ON_BN_CLICKED(IDC_CONGRESS_MERGE, OnBttncongress)
END_MESSAGE_MAP()

CDlghandCongress::CDlghandCongress(CWnd* pParent) : CDialog(IDD_HAND_CONGRESS, pParent), m_hDIB(nullptr) {}

void CDlghandCongress::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONGRESS_LIST, m_ColorList);
}

void CDlghandCongress::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (nIDCtl != IDC_CONGRESS_LIST) {
        CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
        return;
    }
    lpMeasureItemStruct->itemHeight = CONGRESS_ITEM_HEIGHT;
    lpMeasureItemStruct->itemWidth = CONGRESS_ITEM_WIDTH;
}

BOOL CDlghandCongress::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ColorList.SetColumnWidth(CONGRESS_ITEM_WIDTH);
    CDWordArray colours;
    CDWordArray counts;
    CWordArray indices;
    m_UsedIndex.RemoveAll();
    m_Class.RemoveAll();
    if (m_hDIB != nullptr)
        GetTrueColorIndex(&colours, &counts, &indices, m_hDIB);
    // The loop ends at the shorter array, and without a bitmap no rows are added. At first each
    // colour is a group of its own.
    for (int i = 0; i < colours.GetSize() && i < indices.GetSize(); ++i) {
        const int nItem = m_ColorList.AddString(GroupNumber(i));
        m_ColorList.SetItemData(nItem, colours[i]);
        m_UsedIndex.Add(indices[i]);
        m_Class.Add(static_cast<WORD>(i));
    }
    return TRUE;
}

void CDlghandCongress::OnBttncongress()
{
    if (!UpdateData(TRUE))
        return;
    int nFirst = -1;
    for (int i = 0; i < m_ColorList.GetCount(); ++i) {
        // GetSel gives a negative value on error, so only values above 0 count as selected.
        if (m_ColorList.GetSel(i) <= 0)
            continue;
        if (nFirst < 0)
            nFirst = i;
        const DWORD_PTR colour = m_ColorList.GetItemData(i);
        // The first selected row stands for the whole group: with rows 2, 5 and 7 selected, all
        // three get class 2 and show "3". Rows not selected keep their class.
        m_Class[i] = static_cast<WORD>(nFirst);
        // A list box cannot change the text of a row, so the row is replaced at the same position.
        // That loses its item data, which is why the colour is saved before and set again after.
        m_ColorList.DeleteString(static_cast<UINT>(i));
        m_ColorList.InsertString(i, GroupNumber(nFirst));
        m_ColorList.SetItemData(i, colour);
    }
}

void CDlghandCongress::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int nCount = m_ColorList.GetCount();
    if (m_hDIB != nullptr && nCount > 0) {
        std::vector<RGBQUAD> table(static_cast<size_t>(nCount));
        std::vector<int> map(CONGRESS_MAP_SIZE, 0);
        for (int i = 0; i < nCount; ++i) {
            const COLORREF colour = static_cast<COLORREF>(m_ColorList.GetItemData(i));
            // RGBQUAD is ordered blue, green, red, the reverse of the RGB macro's arguments.
            table[i] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
            // Maps the palette index a row stood for to the row of its group's representative.
            // Indices that no row uses stay at 0, and the remainder keeps the subscript within the
            // 256 entries.
            map[m_UsedIndex[i] % CONGRESS_MAP_SIZE] = m_Class[i];
        }
        RewriteIndexColor(m_hDIB, table.data(), map.data(), nCount);
    }
    EndDialog(IDOK);
}
