/*
 * Shows the tools of one type from the tool file, lets the user add, change and delete them, and
 * on OK leaves the chosen tool's id in m_nKnifeID. The type selects which entries are listed,
 * which fields are enabled and what the record's dA means. Loading runs from GetKnifeTypeFromLib
 * through LoadChosenEntry into the members and on to the controls; storing runs back through
 * ReadShownTool and GetKnifePara to the file functions. The list keeps each tool's id as item
 * data, since its positions say nothing about ids. A second small dialog asks whether an edited
 * tool replaces the stored one or becomes a new one.
 */
#include <panelkit/DlgKnifeSet.h>

#include <panelkit/KnifeFile.h>
#include <panelkit/StringInputKnifeName.h>

#include "../../dialogs/src/DialogValues.h"
#include "ConfigFileState.h"
#include "GraveOutDrawing.h"
#include "KnifeRecord.h"
#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <classlib/CommonDialogs.h>
#include <classlib/MessageBox.h>

#include <cmath>
#include <cstring>

namespace dlgknifeset {

using kniferecord::ConeDepth;
using kniferecord::KNIFE_TINY;

const double KNIFE_SIZE_STEP = 0.1;
const double KNIFE_ANGLE_STEP = 1.0;

// Values read back from the fields are rounded doubles, so equality is tested with a tolerance.
bool Differs(double a, double b)
{
    return std::fabs(a - b) > KNIFE_TINY;
}

// The depth a cone shows as its height H1.
double ShownConeHeight(int nType, double dW1, double dW2, double dAngle)
{
    // A flat-pointed cone narrows from W1 to W2 and not to a point, so W1 = 3 and W2 = 1 give the
    // depth for a width of 2.
    return valueexchange::RoundHundredths(ConeDepth(nType == KNIFE_FLAT_POINTED ? dW1 - dW2 : dW1, dAngle));
}

// Keeps the type within the four known ones, since it later serves as radio index and as offset to
// a string id. An unknown type becomes KNIFE_POINTED.
int ClampType(int nType)
{
    return nType >= KNIFE_POINTED && nType <= KNIFE_BALL ? nType : KNIFE_POINTED;
}

} // namespace dlgknifeset

BEGIN_MESSAGE_MAP(CDlgKnifeSet, CDialog)
    ON_BN_CLICKED(IDC_KNIFE_POINTED, OnRadioType)
    ON_BN_CLICKED(IDC_KNIFE_FLAT, OnRadioType)
    ON_BN_CLICKED(IDC_KNIFE_STRAIGHT, OnRadioType)
    ON_BN_CLICKED(IDC_KNIFE_BALL, OnRadioType)
    ON_LBN_SELCHANGE(IDC_KNIFE_LIST, OnSelchangeKnifeList)
    ON_WM_DRAWITEM()
    ON_BN_CLICKED(IDC_KNIFE_CHOOSE_COLOR, OnBttnChooseColor)
    ON_BN_CLICKED(IDC_KNIFE_PREVIEW, OnBttnPreview)
    ON_BN_CLICKED(IDC_KNIFE_ADD, OnBttnAdd)
    ON_BN_CLICKED(IDC_KNIFE_DELETE, OnBttnDelete)
    ON_BN_CLICKED(IDC_KNIFE_MODIFY, OnBttnModify)
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_KNIFE_A_SPIN, IDC_KNIFE_W2_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgKnifeSet::CDlgKnifeSet(CWnd* pParent)
    : CDialog(IDD_KNIFE_SET, pParent), m_nType(KNIFE_POINTED), m_dA(0.0), m_dH1(0.0), m_dH2(0.0), m_dW1(0.0),
      m_dW2(0.0), m_Color(RGB(255, 0, 0)), m_nKnifeID(-1), m_nFirstID(-1)
{
}

// Seeds the dialog with the caller's tool. The record's dA goes to the angle for cones and to H1
// for the others; the id is kept so that the first filling of the list can choose this tool.
void CDlgKnifeSet::SetKnifePara(tagGRAVEKNIFEPARA& tool)
{
    m_nType = dlgknifeset::ClampType(tool.nType);
    if (kniferecord::IsConeType(m_nType))
        m_dA = tool.dA;
    else
        m_dH1 = tool.dA;
    m_dW1 = tool.dW1;
    m_dW2 = tool.dW2;
    m_dH2 = tool.dH2;
    m_strName = kniferecord::KnifeName(tool);
    m_nFirstID = tool.nID;
}

// The reverse of SetKnifePara, except that nID stays 0: code that adds a tool sets it to -1
// afterwards, and code that replaces one passes the id separately.
void CDlgKnifeSet::GetKnifePara(tagGRAVEKNIFEPARA& tool)
{
    std::memset(&tool, 0, sizeof tool);
    tool.nType = m_nType;
    tool.dA = kniferecord::IsConeType(m_nType) ? m_dA : m_dH1;
    tool.nColor = static_cast<int>(m_Color);
    tool.dW1 = m_dW1;
    tool.dW2 = m_dW2;
    tool.dH2 = m_dH2;
    kniferecord::PutKnifeName(tool, m_strName);
}

int CDlgKnifeSet::IsKnifeParaChange(tagGRAVEKNIFEPARA& tool)
{
    using dlgknifeset::Differs;
    // The type is compared first because dA means an angle in one type and a height in another.
    // Name and colour do not count as a change.
    if (tool.nType != m_nType)
        return 1;
    const double dShown = kniferecord::IsConeType(m_nType) ? m_dA : m_dH1;
    return Differs(tool.dA, dShown) || Differs(tool.dW1, m_dW1) || Differs(tool.dW2, m_dW2)
                   || Differs(tool.dH2, m_dH2)
               ? 1
               : 0;
}

CString CDlgKnifeSet::GetKnifeName()
{
    // The name formats are consecutive strings in type order. Each must take its doubles in the
    // order passed below, so format strings and cases have to change together.
    const CString format = AfxLoadString(IDS_KNIFE_NAME_FIRST + static_cast<UINT>(m_nType));
    CString name;
    switch (m_nType) {
    case KNIFE_POINTED:
        name.Format(format, m_dW1, m_dA);
        break;
    case KNIFE_FLAT_POINTED:
        name.Format(format, m_dW1, m_dA, m_dW2);
        break;
    case KNIFE_STRAIGHT:
        name.Format(format, m_dW1, m_dH1);
        break;
    default:
        name.Format(format, m_dW1, m_dH2, m_dW2, m_dH1);
        break;
    }
    return name;
}

void CDlgKnifeSet::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KNIFE_LIST, m_KnifeList);
    DDX_Radio(pDX, IDC_KNIFE_POINTED, m_nType);
    DDX_Hundredths(pDX, IDC_KNIFE_W1, m_dW1);
    DDX_Hundredths(pDX, IDC_KNIFE_W2, m_dW2);
    DDX_Hundredths(pDX, IDC_KNIFE_H1, m_dH1);
    DDX_Hundredths(pDX, IDC_KNIFE_H2, m_dH2);
    DDX_Hundredths(pDX, IDC_KNIFE_A, m_dA);
}

// A missing tool file is no fault here: the first tool added makes it.
BOOL CDlgKnifeSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetKnifeTypeFromLib();
    UpdateData(FALSE);
    // Asked after the list is filled; a damaged file is reported, and the dialog still opens.
    if (configfilestate::KnifeFileState() == configfile::CONFIGFILE_DAMAGED) {
        CString path;
        GetKnifeConfigFile(path);
        outputdialogs::TellAboutFile(IDS_KNIFE_FILE_DAMAGED, path);
    }
    return TRUE;
}

int CDlgKnifeSet::ChosenID() const
{
    const int nItem = m_KnifeList.GetCurSel();
    return nItem < 0 ? -1 : static_cast<int>(m_KnifeList.GetItemData(nItem));
}

// Rebuilds the list for m_nType and picks an entry: the caller's tool by id the first time, then
// one named m_strName, else the first. With no entry of this type the members keep their values.
void CDlgKnifeSet::GetKnifeTypeFromLib()
{
    CStringArray names;
    CWordArray ids;
    GetAllKnifeName(names, ids);
    m_KnifeList.ResetContent();
    for (INT_PTR i = 0; i < names.GetSize() && i < ids.GetSize(); ++i) {
        tagGRAVEKNIFEPARA tool = {};
        // No type has the value -1, so an entry whose record is not filled in matches nothing and
        // is skipped.
        tool.nType = -1;
        GetGraveKnifePara(ids[i], tool);
        if (tool.nType != m_nType)
            continue;
        // The id is attached at the index AddString returns, because a sorted list box may put the
        // entry elsewhere than at the end.
        const int nItem = m_KnifeList.AddString(names[i]);
        m_KnifeList.SetItemData(nItem, ids[i]);
    }
    int nChosen = -1;
    for (int i = 0; i < m_KnifeList.GetCount() && nChosen < 0; ++i) {
        if (static_cast<int>(m_KnifeList.GetItemData(i)) == m_nFirstID)
            nChosen = i;
    }
    // The caller's own tool is chosen once; a type chosen later lists by name.
    m_nFirstID = -1;
    for (int i = 0; i < m_KnifeList.GetCount() && nChosen < 0; ++i) {
        CString name;
        m_KnifeList.GetText(i, name);
        if (name == m_strName)
            nChosen = i;
    }
    if (nChosen < 0 && m_KnifeList.GetCount() > 0)
        nChosen = 0;
    if (nChosen >= 0) {
        m_KnifeList.SetCurSel(nChosen);
        LoadChosenEntry();
    }
    EnableFields();
}

void CDlgKnifeSet::LoadChosenEntry()
{
    const int nID = ChosenID();
    if (nID < 0)
        return;
    tagGRAVEKNIFEPARA tool = {};
    GetGraveKnifePara(nID, tool);
    m_strName = kniferecord::KnifeName(tool);
    m_Color = static_cast<COLORREF>(tool.nColor);
    m_dW1 = tool.dW1;
    // Sorts the record's values into the fields of the type. For cones and straight tools the
    // unused sizes are zeroed, so that those of the tool shown before do not end up in a stored
    // record.
    switch (m_nType) {
    case KNIFE_POINTED:
    case KNIFE_FLAT_POINTED:
        m_dA = tool.dA;
        m_dW2 = m_nType == KNIFE_FLAT_POINTED ? tool.dW2 : 0.0;
        m_dH2 = 0.0;
        // Comes last because it needs W1, W2 and the angle already loaded; the height of a cone is
        // derived and not stored.
        m_dH1 = dlgknifeset::ShownConeHeight(m_nType, m_dW1, m_dW2, m_dA);
        break;
    case KNIFE_STRAIGHT:
        m_dH1 = tool.dA;
        m_dA = m_dW2 = m_dH2 = 0.0;
        break;
    default:
        m_dH1 = tool.dA;
        m_dW2 = tool.dW2;
        m_dH2 = tool.dH2;
        break;
    }
    RedrawPictures();
    UpdateData(FALSE);
}

void CDlgKnifeSet::EnableFields()
{
    using barcontrols::EnableItems;
    EnableItems(*this, {IDC_KNIFE_A, IDC_KNIFE_A_SPIN}, kniferecord::IsConeType(m_nType));
    EnableItems(*this, {IDC_KNIFE_W2, IDC_KNIFE_W2_SPIN}, m_nType == KNIFE_FLAT_POINTED || m_nType == KNIFE_BALL);
    // H1 is closed for cones, where it follows from the angle, and open for the other types, where
    // it is stored in dA.
    EnableItems(*this, {IDC_KNIFE_H1, IDC_KNIFE_H1_SPIN}, !kniferecord::IsConeType(m_nType));
    EnableItems(*this, {IDC_KNIFE_H2, IDC_KNIFE_H2_SPIN}, m_nType == KNIFE_BALL);
}

void CDlgKnifeSet::RedrawPictures()
{
    for (int nID : {IDC_KNIFE_PICTURE, IDC_KNIFE_COLOR}) {
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->Invalidate();
    }
}

// The gate before storing: FALSE means a field could not be read or the cone angle was not
// accepted, and the callers then leave the file alone.
BOOL CDlgKnifeSet::ReadShownTool()
{
    return UpdateData(TRUE) && kniferecord::ConfirmConeAngle(*this, m_nType, m_dA, IDC_KNIFE_A);
}

void CDlgKnifeSet::OnRadioType()
{
    const int nType = GetCheckedRadioButton(IDC_KNIFE_FLAT, IDC_KNIFE_BALL);
    // The button ids start with the flat-pointed one, while the type values start with
    // KNIFE_POINTED; this table translates between the two orders and must follow the ids.
    const int nTypes[] = {KNIFE_FLAT_POINTED, KNIFE_POINTED, KNIFE_STRAIGHT, KNIFE_BALL};
    // GetCheckedRadioButton gives 0 when none is checked, so the lower bound is tested before the
    // table is indexed. A click on the type already shown leaves the edited fields as they are.
    if (nType < IDC_KNIFE_FLAT || nTypes[nType - IDC_KNIFE_FLAT] == m_nType)
        return;
    m_nType = nTypes[nType - IDC_KNIFE_FLAT];
    GetKnifeTypeFromLib();
    RedrawPictures();
}

void CDlgKnifeSet::OnSelchangeKnifeList()
{
    LoadChosenEntry();
    EnableFields();
}

void CDlgKnifeSet::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_KNIFE_PICTURE) {
        DrawKnifeShape(lpDrawItemStruct, m_nType, m_dW1, kniferecord::IsConeType(m_nType) ? m_dA : m_dH1, m_dW2, m_dH2);
        return;
    }
    if (nIDCtl == IDC_KNIFE_COLOR) {
        graveoutdrawing::ItemDC dc(lpDrawItemStruct);
        dc.FillSolidRect(&lpDrawItemStruct->rcItem, m_Color);
        return;
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CDlgKnifeSet::OnBttnChooseColor()
{
    CColorDialog dialog(m_Color, CC_FULLOPEN, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_Color = dialog.GetColor();
    RedrawPictures();
    const int nID = ChosenID();
    // Without a chosen entry, or with refused fields, the colour stays in m_Color for a later add
    // or store. Otherwise it is stored at once, together with the other values shown.
    if (nID < 0 || !ReadShownTool())
        return;
    // The listed name is used, so storing a colour does not rename the tool.
    CString name;
    m_KnifeList.GetText(m_KnifeList.GetCurSel(), name);
    StoreShownTool(nID, name);
}

void CDlgKnifeSet::OnBttnPreview()
{
    if (UpdateData(TRUE))
        RedrawPictures();
}

// Asks for a name, adds the shown tool to the file and selects it in the list. Returns FALSE if
// the fields are refused, the prompt is cancelled or the file does not take the tool.
BOOL CDlgKnifeSet::AddShownTool()
{
    if (!ReadShownTool())
        return FALSE;
    CStringInputKnifeName prompt(this);
    prompt.m_strKnifeName = GetKnifeName();
    if (prompt.DoModal() != IDOK)
        return FALSE;
    // GetKnifePara takes the name from m_strName, so the new name goes in before the write and the
    // old one comes back if the write fails.
    const CString saved = m_strName;
    m_strName = prompt.m_strKnifeName;
    tagGRAVEKNIFEPARA tool;
    GetKnifePara(tool);
    tool.nID = -1;
    const int nID = AddGraveKnifePara(tool);
    if (nID < 0) {
        m_strName = saved;
        kniferecord::TellKnifeNotWritten();
        return FALSE;
    }
    m_strName = kniferecord::KnifeName(tool);
    const int nItem = m_KnifeList.AddString(m_strName);
    m_KnifeList.SetItemData(nItem, static_cast<DWORD_PTR>(nID));
    // OnOK reads ChosenID right after a successful add and depends on this selection.
    m_KnifeList.SetCurSel(nItem);
    return TRUE;
}

// Sets m_strName first because GetKnifePara copies it into the record. A failed write is told to
// the user here, not to the caller.
void CDlgKnifeSet::StoreShownTool(int nID, const CString& name)
{
    m_strName = name;
    tagGRAVEKNIFEPARA tool;
    GetKnifePara(tool);
    if (!SetGraveKnifePara(nID, tool))
        kniferecord::TellKnifeNotWritten();
}

void CDlgKnifeSet::OnBttnAdd()
{
    AddShownTool();
}

void CDlgKnifeSet::OnBttnDelete()
{
    const int nID = ChosenID();
    if (nID < 0 || AfxMessageBox(AfxLoadString(IDS_KNIFE_DELETE_ASK), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    DeleteGraveKnifePara(nID);
    // If no remaining entry bears the deleted tool's name, the first one becomes the chosen tool.
    GetKnifeTypeFromLib();
}

void CDlgKnifeSet::OnBttnModify()
{
    const int nItem = m_KnifeList.GetCurSel();
    if (!ReadShownTool() || nItem < 0 || ChosenID() < 0)
        return;
    CString name;
    m_KnifeList.GetText(nItem, name);
    StoreShownTool(ChosenID(), name);
}

BOOL CDlgKnifeSet::StepConeAngle(const NMHDR* pNMHDR)
{
    if (!UpdateData(TRUE))
        return FALSE;
    // A step never reaches 0 or 90 degrees, where a cone has no depth.
    const double dNext = m_dA - SpinDelta(pNMHDR) * dlgknifeset::KNIFE_ANGLE_STEP;
    // The delta is subtracted, so -1 takes 30 degrees to 31. A step to an invalid angle is
    // dropped, but the method still returns TRUE and the height is worked out again.
    if (kniferecord::IsValidConeAngle(dNext))
        m_dA = dNext;
    if (kniferecord::IsConeType(m_nType))
        m_dH1 = dlgknifeset::ShownConeHeight(m_nType, m_dW1, m_dW2, m_dA);
    return TRUE;
}

void CDlgKnifeSet::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    BOOL bRead = FALSE;
    switch (nID) {
    case IDC_KNIFE_A_SPIN:
        bRead = StepConeAngle(pNMHDR);
        break;
    case IDC_KNIFE_W1_SPIN:
        bRead = StepSpinValue(*this, pNMHDR, m_dW1, dlgknifeset::KNIFE_SIZE_STEP, NoLimit);
        break;
    case IDC_KNIFE_W2_SPIN:
        bRead = StepSpinValue(*this, pNMHDR, m_dW2, dlgknifeset::KNIFE_SIZE_STEP, NoLimit);
        break;
    case IDC_KNIFE_H1_SPIN:
        bRead = StepSpinValue(*this, pNMHDR, m_dH1, dlgknifeset::KNIFE_SIZE_STEP, NoLimit);
        break;
    case IDC_KNIFE_H2_SPIN:
        bRead = StepSpinValue(*this, pNMHDR, m_dH2, dlgknifeset::KNIFE_SIZE_STEP, NoLimit);
        break;
    default:
        return;
    }
    // FALSE means nothing was read, so writing the members back would overwrite what the user
    // typed.
    if (!bRead)
        return;
    UpdateData(FALSE);
    RedrawPictures();
}

void CDlgKnifeSet::OnOK()
{
    if (!ReadShownTool())
        return;
    const int nItem = m_KnifeList.GetCurSel();
    // With nothing chosen, OK adds the shown tool; if that is cancelled or fails, the dialog stays
    // open.
    if (nItem < 0) {
        if (AddShownTool() && ChosenID() >= 0) {
            m_nKnifeID = ChosenID();
            EndDialog(IDOK);
        }
        return;
    }
    CString name;
    m_KnifeList.GetText(nItem, name);
    int nResult = ChosenID();
    tagGRAVEKNIFEPARA stored = {};
    GetGraveKnifePara(nResult, stored);
    // The fields are compared with the record as the file has it now. Without a difference the
    // stored id and the listed name are the result, and nothing is written.
    if (IsKnifeParaChange(stored)) {
        CDlgKnifeChange ask(this);
        ask.m_strName = GetKnifeName();
        if (ask.DoModal() != IDOK)
            return;
        m_strName = ask.m_strName;
        tagGRAVEKNIFEPARA tool;
        GetKnifePara(tool);
        // A tool the file did not take is no result: the dialog stays, the user told.
        if (ask.m_nChoice == CDlgKnifeChange::REPLACE_TOOL) {
            if (!SetGraveKnifePara(nResult, tool)) {
                kniferecord::TellKnifeNotWritten();
                return;
            }
        } else {
            tool.nID = -1;
            // The new tool's id replaces the chosen one as the result.
            nResult = AddGraveKnifePara(tool);
            if (nResult < 0) {
                kniferecord::TellKnifeNotWritten();
                return;
            }
        }
        name = kniferecord::KnifeName(tool);
    }
    m_strName = name;
    m_nKnifeID = nResult;
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------

CDlgKnifeChange::CDlgKnifeChange(CWnd* pParent) : CDialog(IDD_KNIFE_CHANGE, pParent), m_nChoice(NEW_TOOL) {}

void CDlgKnifeChange::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The radio index is stored directly, so the buttons must stand in the order of the choice
    // constants, beginning with NEW_TOOL.
    DDX_Radio(pDX, IDC_KNIFECHANGE_NEW, m_nChoice);
    DDX_Text(pDX, IDC_KNIFECHANGE_NAME, m_strName);
}
