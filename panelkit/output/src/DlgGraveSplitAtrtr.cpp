/*
 * Lets the user choose or edit a tool and a depth, and on OK stores the engraving style and the
 * active tool. The members stand between the controls and the tool records: UpdateData moves
 * values between controls and members, and GetKnifePara builds a record from the members. The
 * picture is drawn from the members too, so the fields must be read before a redraw can show an
 * edit. Work on the tool list goes through the knifeform helpers, which the handlers here call
 * with the combo or the dialog.
 */
#include <panelkit/DlgGraveSplitAtrtr.h>

#include <panelkit/DlgKnifeSet.h>
#include <panelkit/KnifeFile.h>

#include "../../dialogs/src/DialogValues.h"
#include "EngraveStyleCommon.h"
#include "KnifeForm.h"
#include "KnifeRecord.h"
#include "PanelkitRes.h"

#include <cstring>

namespace dlggravesplitatrtr {

const double SPLIT_STEP = 0.1;
const double SPLIT_SMALLEST = 0.01;
const int SPLIT_MODE_OUTER_CONTOUR = 8;
const double SPLIT_PASS_STEP = 0.1;

} // namespace dlggravesplitatrtr

// The spin range works only while the five spin ids lie between IDC_SPLITATTR_W1_SPIN and
// IDC_SPLITATTR_H2_SPIN; an id in the range that OnSpin does not know is ignored there.
BEGIN_MESSAGE_MAP(CDlgGraveSplitAtrtr, CDialog)
    ON_CBN_SELCHANGE(IDC_SPLITATTR_SHAPE, OnSelchangeShape)
    ON_CBN_SELCHANGE(IDC_SPLITATTR_TOOL, OnSelchangeKnife)
    ON_BN_CLICKED(IDC_SPLITATTR_MODIFY, OnBttnModify)
    ON_BN_CLICKED(IDC_SPLITATTR_ADD, OnBttnAdd)
    ON_BN_CLICKED(IDC_SPLITATTR_DELETE, OnBttnDelete)
    ON_BN_CLICKED(IDC_SPLITATTR_REDRAW, OnBttnRedraw)
    ON_WM_DRAWITEM()
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_SPLITATTR_W1_SPIN, IDC_SPLITATTR_H2_SPIN, OnSpin)
END_MESSAGE_MAP()

CDlgGraveSplitAtrtr::CDlgGraveSplitAtrtr(CWnd* pParent)
    : CDialog(IDD_GRAVE_SPLIT_ATTR, pParent), m_dW2(0.0), m_dDepth(0.0), m_dAorH1(0.0), m_dH2(0.0), m_dW1(0.0),
      m_nShape(-1), m_nCompensate(1)
{
    std::memset(&m_Knife1, 0, sizeof m_Knife1);
    std::memset(&m_Knife2, 0, sizeof m_Knife2);
}

void CDlgGraveSplitAtrtr::DoDataExchange(CDataExchange* pDX)
{
    using valueexchange::DDX_Hundredths;
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPLITATTR_TOOL, m_cmbKnife);
    DDX_Control(pDX, IDC_SPLITATTR_SHAPE, m_cmbShape);
    DDX_Hundredths(pDX, IDC_SPLITATTR_W2, m_dW2);
    DDX_Hundredths(pDX, IDC_SPLITATTR_DEPTH, m_dDepth);
    DDX_Hundredths(pDX, IDC_SPLITATTR_A, m_dAorH1);
    DDX_Hundredths(pDX, IDC_SPLITATTR_H2, m_dH2);
    DDX_Hundredths(pDX, IDC_SPLITATTR_W1, m_dW1);
    DDX_CBIndex(pDX, IDC_SPLITATTR_SHAPE, m_nShape);
    DDX_Check(pDX, IDC_SPLITATTR_COMPENSATE, m_nCompensate);
}

// The order matters: the base call attaches the combos through DoDataExchange, the shape combo
// needs its entries before an index can be selected in it, and UpdateData(FALSE) then shows what
// SetInitKnifeParas loaded.
BOOL CDlgGraveSplitAtrtr::OnInitDialog()
{
    CDialog::OnInitDialog();
    knifeform::FillShapes(m_cmbShape);
    SetInitKnifeParas();
    UpdateData(FALSE);
    ResetKnifeTitle();
    // FALSE tells Windows not to set the default focus.
    return FALSE;
}

void CDlgGraveSplitAtrtr::SetInitKnifeParas()
{
    const tagGRAVEKNIFESTYLE style = knifeform::StoredStyle();
    m_dDepth = style.depth;
    m_nCompensate = style.toolCompensation;
    knifeform::TakeTool(*this, knifeform::ListKnives(m_cmbKnife));
}

void CDlgGraveSplitAtrtr::ResetKnifeTitle()
{
    knifeform::ShowShapeFields(*this, m_nShape);
}

// Clears the record first, so what is not set here, such as nID and nColor, is zero. dA carries an
// angle or the height H1, depending on the shape.
void CDlgGraveSplitAtrtr::GetKnifePara(tagGRAVEKNIFEPARA& tool)
{
    std::memset(&tool, 0, sizeof tool);
    tool.nType = m_nShape;
    tool.dA = m_dAorH1;
    tool.dW1 = m_dW1;
    tool.dW2 = m_dW2;
    tool.dH2 = m_dH2;
}

// Sets just these fields and leaves the others as the caller had them, so the caller must pass an
// initialised style.
void CDlgGraveSplitAtrtr::GetGraveStyle(tagGRAVEKNIFESTYLE& style)
{
    style.depth = m_dDepth;
    style.female = 1;
    style.mainMode = dlggravesplitatrtr::SPLIT_MODE_OUTER_CONTOUR;
    style.secondMode = -1;
    style.mainStep = dlggravesplitatrtr::SPLIT_PASS_STEP;
    style.toolCompensation = m_nCompensate;
}

double CDlgGraveSplitAtrtr::GetMaxHeight(tagGRAVEKNIFEPARA& tool)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::GetMaxHeight(tool);
}

void CDlgGraveSplitAtrtr::RedrawPicture()
{
    if (CWnd* pPicture = GetDlgItem(IDC_SPLITATTR_PICTURE))
        pPicture->Invalidate();
}

// A field that cannot be read stops here before the angle is checked, so callers may use the
// members only after TRUE.
BOOL CDlgGraveSplitAtrtr::ReadShownTool()
{
    return UpdateData(TRUE) && kniferecord::ConfirmConeAngle(*this, m_nShape, m_dAorH1, IDC_SPLITATTR_A);
}

BOOL CDlgGraveSplitAtrtr::PromptedTool(tagGRAVEKNIFEPARA& tool)
{
    // The callback lets the helper fetch the shown tool when it needs it; FALSE from it means the
    // fields were refused and no record was filled.
    return knifeform::PromptedTool(*this, [this](tagGRAVEKNIFEPARA& shown) {
        if (!ReadShownTool())
            return FALSE;
        GetKnifePara(shown);
        return TRUE;
    }, tool);
}

void CDlgGraveSplitAtrtr::OnSelchangeShape()
{
    if (!UpdateData(TRUE))
        return;
    // Uses the m_nShape that UpdateData has just read from the combo; called earlier, it would set
    // up the fields for the former shape.
    ResetKnifeTitle();
    UpdateData(FALSE);
}

void CDlgGraveSplitAtrtr::OnSelchangeKnife()
{
    knifeform::ShowChosenTool(*this, m_cmbKnife);
}

void CDlgGraveSplitAtrtr::OnBttnModify()
{
    tagGRAVEKNIFEPARA tool;
    // The selection is tested first, so without a chosen entry the user is not prompted at all.
    if (m_cmbKnife.GetCurSel() >= 0 && PromptedTool(tool))
        knifeform::ReplaceChosen(m_cmbKnife, tool);
}

void CDlgGraveSplitAtrtr::OnBttnAdd()
{
    tagGRAVEKNIFEPARA tool;
    if (PromptedTool(tool))
        knifeform::AddAndChoose(m_cmbKnife, tool);
}

void CDlgGraveSplitAtrtr::OnBttnDelete()
{
    knifeform::DeleteChosenAndReload(*this, m_cmbKnife);
}

void CDlgGraveSplitAtrtr::OnBttnRedraw()
{
    if (UpdateData(TRUE))
        RedrawPicture();
}

void CDlgGraveSplitAtrtr::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != IDC_SPLITATTR_PICTURE) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    tagGRAVEKNIFEPARA shown;
    GetKnifePara(shown);
    knifeform::DrawShapePicture(lpDrawItemStruct, shown, FALSE);
}

void CDlgGraveSplitAtrtr::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    double* pValue = nullptr;
    switch (nID) {
    case IDC_SPLITATTR_W2_SPIN:
        pValue = &m_dW2;
        break;
    case IDC_SPLITATTR_DEPTH_SPIN:
        pValue = &m_dDepth;
        break;
    case IDC_SPLITATTR_A_SPIN:
        pValue = &m_dAorH1;
        break;
    case IDC_SPLITATTR_H2_SPIN:
        pValue = &m_dH2;
        break;
    case IDC_SPLITATTR_W1_SPIN:
        pValue = &m_dW1;
        break;
    default:
        return;
    }
    const BelowBecomes smallest = {dlggravesplitatrtr::SPLIT_SMALLEST, dlggravesplitatrtr::SPLIT_SMALLEST};
    if (!StepSpinValue(*this, pNMHDR, *pValue, dlggravesplitatrtr::SPLIT_STEP, smallest))
        return;
    UpdateData(FALSE);
    // The depth is not part of the tool record the picture is drawn from, so stepping it needs no
    // redraw.
    if (nID != IDC_SPLITATTR_DEPTH_SPIN)
        RedrawPicture();
}

void CDlgGraveSplitAtrtr::OnOK()
{
    if (!ReadShownTool())
        return;
    // Both result records get the same shown tool.
    GetKnifePara(m_Knife1);
    GetKnifePara(m_Knife2);
    // On refusal the depth field is refreshed from m_dDepth and the dialog stays open, with
    // neither style nor active tool stored.
    if (!engravestyle::KeepDepthWithinTool(m_Knife1, m_dDepth)) {
        UpdateData(FALSE);
        return;
    }
    // Value-initialised because GetGraveStyle fills only part of the style; the rest is then zero.
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    GetGraveStyle(style);
    SetGraveKnifeStyle(style);
    tagGRAVEKNIFEPARA shown;
    GetKnifePara(shown);
    knifeform::StoreActive(m_cmbKnife, shown);
    EndDialog(IDOK);
}
