/*
 * Shows a list of colours and edits it, passing each choice, addition and change on to the main
 * frame. The list's item data, m_HatchStyles and the indexes given to the frame share one
 * numbering, so entry n means the same colour everywhere. SetColorList and SetHatchStyles load the
 * two halves separately. Adding and changing both start from PresetFromItem, run the sheet in
 * EditColor and, after OK, update the list before telling the frame.
 */
#include "DlgPalette.h"

#include "MainFrame.h"

#include "Vexlor6Res.h"

#include <classlib/PropertySheet.h>
#include <panelkit/DlgSlctColor.h>
#include <panelkit/LineFillPages.h>

BEGIN_MESSAGE_MAP(CDlgPalette, CDialog)
    ON_LBN_SELCHANGE(IDC_PALETTE_LIST, OnSelectColor)
    ON_BN_CLICKED(IDC_PALETTE_ADD, OnAddColor)
    ON_BN_CLICKED(IDC_PALETTE_CHANGE, OnChangeColor)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CDlgPalette::CDlgPalette() : CDialog(IDD_PALETTE, nullptr), m_nCurIndex(0) {}

BOOL CDlgPalette::OnInitDialog()
{
    m_ColorList.SubclassDlgItem(IDC_PALETTE_LIST, this);
    CDialog::OnInitDialog();
    m_ColorList.CreateTopTipCtrl();
    return TRUE;
}

void CDlgPalette::SetColorList(CDWordArray& colours, CStringArray& names)
{
    m_ColorList.ResetContent();
    for (INT_PTR i = 0; i < colours.GetSize(); ++i) {
        // A colour without a name still gets an entry, with an empty text, so the numbering stays
        // that of the colour array.
        const int nItem = m_ColorList.AddString(i < names.GetSize() ? names[i] : CString());
        m_ColorList.SetItemData(nItem, colours[i]);
    }
    // Selecting from code sends no LBN_SELCHANGE, so loading colours does not reach OnSelectColor.
    // m_nCurIndex keeps its old value, which GetCurColor brings into the new list when asked.
    m_ColorList.SetCurSel(0);
}

int CDlgPalette::SetHatchStyles(CArray<tagCHATCHSTYLE, tagCHATCHSTYLE&>& styles)
{
    m_HatchStyles.RemoveAll();
    for (INT_PTR i = 0; i < styles.GetSize(); ++i)
        m_HatchStyles.Add(styles[i]);
    return static_cast<int>(m_HatchStyles.GetSize());
}

int CDlgPalette::ClampIndex(int n) const
{
    // With five entries, 9 becomes 4 and -2 becomes 0. An empty list has nLast -1, so the result
    // may be -1 or 0 and names no entry; GetColor therefore checks it again.
    const int nLast = m_ColorList.GetCount() - 1;
    return n > nLast ? nLast : (n < 0 ? 0 : n);
}

COLORREF CDlgPalette::GetCurColor()
{
    // The stored index itself is corrected, not just the one used for this lookup.
    m_nCurIndex = ClampIndex(m_nCurIndex);
    return GetColor(m_nCurIndex);
}

// An empty list has no colour: black.
COLORREF CDlgPalette::GetColor(int n)
{
    const int nItem = ClampIndex(n);
    return nItem >= 0 && nItem < m_ColorList.GetCount() ? static_cast<COLORREF>(m_ColorList.GetItemData(nItem))
                                                         : RGB(0, 0, 0);
}

int CDlgPalette::SetCurIndex(int n)
{
    // An index outside the list leaves the current one alone, yet n is returned either way, so the
    // result does not tell whether it was taken. The selection in the list does not move.
    if (n >= 0 && n < m_ColorList.GetCount())
        m_nCurIndex = n;
    return n;
}

void CDlgPalette::OnSelectColor()
{
    const int nItem = m_ColorList.GetCurSel();
    if (nItem < 0)
        return;
    // The index is updated before the frame is called, so GetCurIndex already gives the new entry
    // during that call.
    m_nCurIndex = nItem;
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->OnPaletteSelect(nItem);
}

// Without an item the sheet starts from no name, black and no hatching.
void CDlgPalette::PresetFromItem(int nItem, CString& name, COLORREF& colour, tagCHATCHSTYLE& style)
{
    name.Empty();
    colour = RGB(0, 0, 0);
    style = tagCHATCHSTYLE();
    if (nItem < 0)
        return;
    m_ColorList.GetText(nItem, name);
    colour = static_cast<COLORREF>(m_ColorList.GetItemData(nItem));
    // An entry beyond the end of the style array keeps the empty style set above.
    if (nItem < m_HatchStyles.GetSize())
        style = m_HatchStyles[nItem];
}

// The colour on the first page, its hatch style on the line fill page beside it.
BOOL CDlgPalette::EditColor(CString& name, COLORREF& colour, tagCHATCHSTYLE& style)
{
    CString caption;
    caption.LoadString(IDS_COLOR_SHEET);
    CPropertySheet sheet(caption, this);
    CDlgSlctColor colourPage;
    colourPage.m_strName = name;
    colourPage.m_nRed = GetRValue(colour);
    colourPage.m_nGreen = GetGValue(colour);
    colourPage.m_nBlue = GetBValue(colour);
    CPageLineFill fillPage;
    fillPage.SetHatchStyle(style);
    // The sheet keeps pointers to the pages, so both must live until DoModal has returned and
    // their values are read.
    sheet.AddPage(&colourPage);
    sheet.AddPage(&fillPage);
    // Cancel leaves before the references are written, so the caller's name, colour and style stay
    // as they were.
    if (sheet.DoModal() != IDOK)
        return FALSE;
    name = colourPage.m_strName;
    colour = RGB(colourPage.m_nRed, colourPage.m_nGreen, colourPage.m_nBlue);
    fillPage.GetHatchStyle(style);
    return TRUE;
}

void CDlgPalette::OnAddColor()
{
    CString name;
    COLORREF colour = 0;
    tagCHATCHSTYLE style;
    PresetFromItem(m_ColorList.GetCurSel(), name, colour, style);
    if (!EditColor(name, colour, style))
        return;
    const int nItem = m_ColorList.AddString(name);
    m_ColorList.SetItemData(nItem, colour);
    m_nCurIndex = nItem;
    m_ColorList.SetCurSel(nItem);
    // The style is appended, so it lands at nItem only while every earlier entry has a style of
    // its own.
    m_HatchStyles.Add(style);
    if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->AddPaletteColor(nItem, colour, name);
        pFrame->AddPaletteHatchStyle(nItem, style);
    }
}

void CDlgPalette::OnChangeColor()
{
    const int nItem = m_ColorList.GetCurSel();
    if (nItem < 0)
        return;
    CString name;
    COLORREF colour = 0;
    tagCHATCHSTYLE style;
    PresetFromItem(nItem, name, colour, style);
    if (!EditColor(name, colour, style))
        return;
    // A list box cannot change an item's text in place, so the new entry goes in front of the old
    // one, which is then deleted: for entry 2, the new one sits at 2 and the old one, moved to 3,
    // goes.
    m_ColorList.InsertString(nItem, name);
    m_ColorList.SetItemData(nItem, colour);
    m_ColorList.DeleteString(nItem + 1);
    m_nCurIndex = nItem;
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame != nullptr)
        pFrame->ChangePaletteColor(nItem, colour, name);
    // An entry without a stored style gets its colour and name changed, but no style is kept or
    // sent.
    if (nItem < m_HatchStyles.GetSize()) {
        m_HatchStyles[nItem] = style;
        if (pFrame != nullptr)
            pFrame->SetPaletteHatchStyle(nItem, style);
    }
    // Deleting the old entry took the selection with it, so the replacement is selected again.
    m_ColorList.SetCurSel(nItem);
}

// The list is measured while the dialog is made, before it is subclassed.
void CDlgPalette::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (nIDCtl == IDC_PALETTE_LIST) {
        m_ColorList.MeasureItem(lpMeasureItemStruct);
        return;
    }
    CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void CDlgPalette::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_PALETTE_LIST) {
        m_ColorList.DrawItem(lpDrawItemStruct);
        return;
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
