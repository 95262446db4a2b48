/*
 * Lets the user pick a font by first picking a group, and draws a sample of the selected face. The
 * position in the group box decides where the list comes from: positions 0 and 1 show installed
 * system faces, later positions the fonts of one section in the settings file. A change of group
 * refills the list, and a change of face repaints the sample through WM_DRAWITEM. The chosen group
 * and face stay in members that can still be read once the window is gone.
 */
#include <panelkit/DlgSlctFont.h>

#include "BarControls.h"
#include "FontGroups.h"
#include "FontSampleDraw.h"
#include "TextGraphRes.h"

#include <itempool/SettingsFile.h>

#include <vector>

namespace {

// Columns of short names keep this width; a longer name widens them.
const int FONT_COLUMN_WIDTH = 80;

} // namespace

BEGIN_MESSAGE_MAP(CDlgSlctFont, CDialog)
    ON_CBN_SELCHANGE(IDC_SLCTFONT_GROUP, OnSelchangeCmbfonttye)
    ON_LBN_SELCHANGE(IDC_SLCTFONT_LIST, OnSelchangeListfontname)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgSlctFont::CDlgSlctFont(CWnd* pParent) : CDialog(IDD_SELECT_FONT, pParent), m_nGroupIndex(0), m_nGroupKind(0) {}

void CDlgSlctFont::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_SLCTFONT_GROUP, m_cmbGroup);
    DDX_Control(pDX, IDC_SLCTFONT_LIST, m_lstFonts);
}

BOOL CDlgSlctFont::OnInitDialog()
{
    CDialog::OnInitDialog();
    CComboBox& groups = m_cmbGroup;
    CStringArray systemGroups;
    GetDialogININameString("SYSTEM FONT", systemGroups);
    for (int i = 0; i < systemGroups.GetSize(); ++i) {
        const int nEntry = groups.AddString(systemGroups[i]);
        // The first two entries carry their own position as their kind, further ones 0. Groups
        // from the settings file carry the second field of their value instead.
        groups.SetItemData(nEntry, i < 2 ? static_cast<DWORD_PTR>(i) : 0);
    }
    CStringArray names;
    CArray<int, int> kinds;
    fontgroups::ReadGroups(names, kinds);
    for (int i = 0; i < names.GetSize(); ++i)
        groups.SetItemData(groups.AddString(names[i]), static_cast<DWORD_PTR>(kinds[i]));
    groups.SetCurSel(m_nGroupIndex);
    // SetCurSel sends no CBN_SELCHANGE, so the list has to be filled by a direct call.
    ResetListBox(m_nGroupIndex);
    return TRUE;
}

void CDlgSlctFont::ResetListBox(int nGroup)
{
    CListBox& fonts = m_lstFonts;
    fonts.ResetContent();
    // A group of -1, meaning no selection, passes both branches and leaves the list empty.
    if (nGroup >= 2) {
        CString groupName;
        if (nGroup < m_cmbGroup.GetCount())
            m_cmbGroup.GetLBText(nGroup, groupName);
        CArray<fontgroups::OwnFont, const fontgroups::OwnFont&> own;
        fontgroups::ReadFonts(fontgroups::SectionOfGroup(groupName), own);
        for (int i = 0; i < own.GetSize(); ++i) {
            // Fonts whose use flag is 0 or less are not listed.
            if (own[i].nUse > 0)
                fonts.SetItemData(fonts.AddString(own[i].name), static_cast<DWORD_PTR>(own[i].nUse));
        }
    } else if (nGroup >= 0) {
        std::vector<fontgroups::SystemFace> faces;
        // The -1 asks for faces of every character set; the group only decides which names are
        // taken.
        fontgroups::ListSystemFaces(-1, nGroup == 0 ? fontgroups::DOUBLE_BYTE_FACE_NAME
                                                   : fontgroups::SINGLE_BYTE_FACE_NAME,
                                    faces);
        for (const fontgroups::SystemFace& face : faces)
            fonts.AddString(face.name);
    }
    // Every name reads whole and apart from its neighbours, whichever faces the machine has.
    barcontrols::FitColumns(fonts, FONT_COLUMN_WIDTH);
    fonts.SetCurSel(0);
}

void CDlgSlctFont::OnSelchangeCmbfonttye()
{
    m_nGroupIndex = m_cmbGroup.GetCurSel();
    ResetListBox(m_nGroupIndex);
    m_lstFonts.SetCurSel(0);
    // SetCurSel sends no LBN_SELCHANGE either, so the handler is called directly to take over the
    // face name and repaint the sample.
    OnSelchangeListfontname();
}

void CDlgSlctFont::OnSelchangeListfontname()
{
    CListBox& fonts = m_lstFonts;
    const int nEntry = fonts.GetCurSel();
    if (nEntry >= 0)
        fonts.GetText(nEntry, m_strFontName);
    GetDlgItem(IDC_SLCTFONT_SAMPLE)->Invalidate();
}

void CDlgSlctFont::DrawFontSample(CDC* pDC, const CRect& rect)
{
    CListBox& fonts = m_lstFonts;
    const int nEntry = fonts.GetCurSel();
    if (nEntry < 0)
        return;
    CString face;
    fonts.GetText(nEntry, face);
    CComboBox& groups = m_cmbGroup;
    const int nGroup = groups.GetCurSel();
    const fontsample::SampleLook look = {false, false};
    fontsample::DrawSample(pDC, rect, face, static_cast<int>(groups.GetItemData(nGroup)), nGroup, look);
}

void CDlgSlctFont::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_SLCTFONT_SAMPLE) {
        CDC dc;
        dc.Attach(lpDrawItemStruct->hDC);
        DrawFontSample(&dc, CRect(lpDrawItemStruct->rcItem));
        // Without Detach the CDC destructor would delete a device context that this dialog does
        // not own.
        dc.Detach();
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CDlgSlctFont::OnOK()
{
    CComboBox& groups = m_cmbGroup;
    const int nGroup = groups.GetCurSel();
    // The kind lives in the combo box's item data, so it is copied to the member while the window
    // still exists.
    m_nGroupKind = nGroup >= 0 ? static_cast<int>(groups.GetItemData(nGroup)) : 0;
    EndDialog(IDOK);
}

void CDlgSlctFont::OnBttnnouse()
{
    SetUseFlag(fontgroups::FONT_SET_ASIDE);
}

void CDlgSlctFont::OnBttnsetuse()
{
    SetUseFlag(fontgroups::FONT_OFFERED);
}

void CDlgSlctFont::SetUseFlag(int nUse)
{
    CListBox& fonts = m_lstFonts;
    const int nEntry = fonts.GetCurSel();
    const int nGroup = m_cmbGroup.GetCurSel();
    // Groups 0 and 1 list system faces, which have no entry in the settings file to change.
    if (nEntry < 0 || nGroup < 2)
        return;
    fonts.SetItemData(nEntry, static_cast<DWORD_PTR>(nUse));
    CString face;
    fonts.GetText(nEntry, face);
    CString groupName;
    m_cmbGroup.GetLBText(nGroup, groupName);
    const CString section = fontgroups::SectionOfGroup(groupName);
    CArray<fontgroups::OwnFont, const fontgroups::OwnFont&> own;
    fontgroups::ReadFonts(section, own);
    for (int i = 0; i < own.GetSize(); ++i) {
        if (own[i].name != face)
            continue;
        CString value;
        // The entry is written back whole, so the other three fields come from the record just
        // read. With nUse 0, "a.fnt,1,3,x" becomes "a.fnt,0,3,x".
        value.Format("%s,%d,%d,%s", LPCSTR(own[i].file), nUse, own[i].nAttribute, LPCSTR(own[i].punctuation));
        CString path;
        GetINIFileName(path);
        WritePrivateProfileStringA(section, face, value, path);
        return;
    }
}
