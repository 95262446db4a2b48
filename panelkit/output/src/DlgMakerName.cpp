/*
 * Lets the user choose or type a maker and a name belonging to it. The makers are listed once at
 * the start, while the names are listed again for each maker selected. Both lists come from the
 * same source, which m_nKind and m_strPath decide, so these must be set before the dialog opens.
 */
#include <panelkit/DlgMakerName.h>

#include <panelkit/DeviceConfig.h>
#include <panelkit/GraveFileConfig.h>

#include "OutputDialogs.h"
#include "PanelkitRes.h"

namespace dlgmakername {

// Selects the entry of the same bytes as the text; without one the text stands in the combo's
// edit.
void SelectOrType(CWnd& dialog, int nID, const CString& text)
{
    // Entries are compared whole and with case, unlike a CB_FINDSTRING search, which would take
    // "ab" for "ABC".
    const int nCount = static_cast<int>(dialog.SendDlgItemMessage(nID, CB_GETCOUNT));
    for (int i = 0; i < nCount; ++i) {
        if (outputdialogs::ComboEntry(dialog, nID, i) == text) {
            dialog.SendDlgItemMessage(nID, CB_SETCURSEL, static_cast<WPARAM>(i));
            return;
        }
    }
    // Clearing the selection also clears the combo's edit, so the text has to be set after it.
    dialog.SendDlgItemMessage(nID, CB_SETCURSEL, static_cast<WPARAM>(-1));
    dialog.SetDlgItemText(nID, text);
}

} // namespace dlgmakername

BEGIN_MESSAGE_MAP(CDlgMakerName, CDialog)
    ON_CBN_SELCHANGE(IDC_MAKERNAME_MAKER, OnSelchangeMaker)
END_MESSAGE_MAP()

CDlgMakerName::CDlgMakerName(CWnd* pParent) : CDialog(IDD_MAKER_NAME, pParent), m_nKind(0) {}

BOOL CDlgMakerName::OnInitDialog()
{
    CDialog::OnInitDialog();
    CStringArray makers;
    // Kind 1 goes before the path; FillNames must test in the same order.
    if (m_nKind == 1)
        GetAllCfgMakerName(makers);
    else if (!m_strPath.IsEmpty())
        GetAllGraveMakerName(makers, m_strPath);
    else
        GetAllMakerName(makers);
    outputdialogs::FillList(*this, IDC_MAKERNAME_MAKER, makers);
    dlgmakername::SelectOrType(*this, IDC_MAKERNAME_MAKER, m_strMaker);
    FillNames(m_strMaker);
    return TRUE;
}

void CDlgMakerName::FillNames(const CString& maker)
{
    CString chosen = maker;
    CStringArray names;
    CWordArray ids;
    if (m_nKind == 1)
        GetPartConfigName(chosen, names, ids);
    else if (!m_strPath.IsEmpty())
        GetPartGraveName(chosen, names, ids, m_strPath);
    else
        GetPartCutterName(chosen, names, ids);
    outputdialogs::FillList(*this, IDC_MAKERNAME_NAME, names);
    dlgmakername::SelectOrType(*this, IDC_MAKERNAME_NAME, m_strName);
}

// While the selection changes the combo's edit still shows the old text: the chosen entry is
// the maker.
void CDlgMakerName::OnSelchangeMaker()
{
    const int nChosen = static_cast<int>(SendDlgItemMessage(IDC_MAKERNAME_MAKER, CB_GETCURSEL));
    CString maker;
    if (nChosen >= 0)
        maker = outputdialogs::ComboEntry(*this, IDC_MAKERNAME_MAKER, nChosen);
    else
        GetDlgItemText(IDC_MAKERNAME_MAKER, maker);
    FillNames(maker);
}

void CDlgMakerName::OnOK()
{
    // Read from the edits, so a text that is in neither list is accepted as typed.
    GetDlgItemText(IDC_MAKERNAME_MAKER, m_strMaker);
    GetDlgItemText(IDC_MAKERNAME_NAME, m_strName);
    EndDialog(IDOK);
}
