/*
 * Fills an owner-drawn combo box with the known knives and runs the dialog that picks one. Each
 * entry carries its knife ID as item data, and both selecting and drawing work from that ID, so
 * the position in the list has no meaning outside the box.
 */
#include <panelkit/KnifeControls.h>

#include <panelkit/ColorControls.h>
#include <panelkit/DlgKnifeSet.h>
#include <panelkit/KnifeFile.h>

#include "OwnerDrawItems.h"

IMPLEMENT_DYNCREATE(CCmbKnifeSet, CComboBox)

CCmbKnifeSet::CCmbKnifeSet() = default;
CCmbKnifeSet::~CCmbKnifeSet() = default;

void CCmbKnifeSet::SetInitData()
{
    // Clearing first lets the list be loaded again without doubling its entries.
    ResetContent();
    CStringArray names;
    CWordArray ids;
    GetAllKnifeName(names, ids);
    for (INT_PTR i = 0; i < names.GetSize() && i < ids.GetSize(); ++i) {
        const int nItem = AddString(names[i]);
        SetItemData(nItem, ids[i]);
    }
    SetCurSel(0);
}

// Returns FALSE and leaves the selection as it was when no entry has this ID.
BOOL CCmbKnifeSet::SelectKnife(int nKnifeID)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (static_cast<int>(GetItemData(i)) == nKnifeID) {
            SetCurSel(i);
            return TRUE;
        }
    }
    return FALSE;
}

void CCmbKnifeSet::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    MeasureComboItem(lpMeasureItemStruct);
}

void CCmbKnifeSet::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An empty box asks for item 0xFFFFFFFF, which becomes -1 here.
    const int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    if (nItem < 0)
        return;
    tagGRAVEKNIFEPARA tool = {};
    GetGraveKnifePara(static_cast<int>(lpDrawItemStruct->itemData), tool);
    CString name;
    GetLBText(nItem, name);
    DrawColorComboItem(lpDrawItemStruct, static_cast<COLORREF>(tool.nColor), name);
}

// Opens the dialog on the given knife and returns the ID chosen, or -1 when the dialog is not
// confirmed.
int DoSlctGraveKnife(int nKnifeID)
{
    tagGRAVEKNIFEPARA tool = {};
    GetGraveKnifePara(nKnifeID, tool);
    CDlgKnifeSet dialog;
    dialog.SetKnifePara(tool);
    if (dialog.DoModal() != IDOK)
        return -1;
    return dialog.m_nKnifeID;
}
