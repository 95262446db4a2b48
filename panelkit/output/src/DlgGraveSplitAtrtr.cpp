#include <panelkit/DlgGraveSplitAtrtr.h>

#include <panelkit/DlgKnifeSet.h>
#include <panelkit/KnifeFile.h>
#include <panelkit/StringInputKnifeName.h>

#include "../../dialogs/src/DialogValues.h"
#include "GraveOutDrawing.h"
#include "KnifeRecord.h"
#include "PanelkitRes.h"

#include <classlib/MessageBox.h>

#include <cmath>
#include <cstring>

namespace dlggravesplitatrtr {

const double SPLIT_STEP = 0.1;
const double SPLIT_SMALLEST = 0.01;
const int SPLIT_SHAPES = 4;
const int SPLIT_MODE_OUTER_CONTOUR = 8;
const double SPLIT_PASS_STEP = 0.1;

// The style the tool file starts with.
tagGRAVEKNIFESTYLE DefaultStyle()
{
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    style.depth = 3.0;
    style.female = 1;
    style.mainMode = 6;
    style.secondMode = 0;
    style.mainStep = 0.2;
    style.toolCompensation = 0;
    return style;
}

struct ShapeTitles {
    UINT nFirst;
    UINT nSecond;
    UINT nThird;  // 0: unchanged
    BOOL bW2;
    BOOL bH2;
};

const ShapeTitles SHAPE_TITLES[SPLIT_SHAPES] = {
    {IDS_LABEL_ANGLE_A, IDS_LABEL_EDGE_W1, 0, FALSE, FALSE},
    {IDS_LABEL_ANGLE_A, IDS_LABEL_EDGE_W1, 0, TRUE, FALSE},
    {IDS_LABEL_HEIGHT_H1, IDS_LABEL_EDGE_W1, IDS_LABEL_EDGE_W2, FALSE, FALSE},
    {IDS_LABEL_BALL_H1, IDS_LABEL_BALL_W1, IDS_LABEL_BALL_W2, TRUE, TRUE},
};

} // namespace dlggravesplitatrtr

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

BOOL CDlgGraveSplitAtrtr::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < dlggravesplitatrtr::SPLIT_SHAPES; ++i)
        m_cmbShape.AddString(barcontrols::LoadText(IDS_KNIFE_SHAPE_FIRST + static_cast<UINT>(i)));
    SetInitKnifeParas();
    UpdateData(FALSE);
    ResetKnifeTitle();
    return FALSE;
}

void CDlgGraveSplitAtrtr::SetInitKnifeParas()
{
    tagGRAVEKNIFESTYLE style = dlggravesplitatrtr::DefaultStyle();
    if (!GetGraveKnifeStyle(style))
        SetGraveKnifeStyle(style);
    m_dDepth = style.depth;
    m_nCompensate = style.toolCompensation;

    CStringArray names;
    CWordArray ids;
    GetAllKnifeName(names, ids);
    tagGRAVEKNIFEPARA active;
    std::memset(&active, 0, sizeof active);
    active.nID = -1;
    GetActiveGraveKnifePara(active);
    m_cmbKnife.ResetContent();
    for (INT_PTR i = 0; i < names.GetSize() && i < ids.GetSize(); ++i) {
        const int nItem = m_cmbKnife.AddString(names[i]);
        m_cmbKnife.SetItemData(nItem, ids[i]);
        if (static_cast<int>(ids[i]) == active.nID)
            m_cmbKnife.SetCurSel(nItem);
    }
    m_nShape = active.nType < 0 ? 0 : active.nType;
    m_dAorH1 = active.dA;
    m_dW1 = active.dW1;
    m_dW2 = active.dW2;
    m_dH2 = active.dH2;
}

void CDlgGraveSplitAtrtr::ResetKnifeTitle()
{
    using dlggravesplitatrtr::SHAPE_TITLES;
    const int nShape = m_nShape < 0 ? 0 : (m_nShape > 3 ? 3 : m_nShape);
    const dlggravesplitatrtr::ShapeTitles& titles = SHAPE_TITLES[nShape];
    SetDlgItemText(IDC_SPLITATTR_A_LABEL, barcontrols::LoadText(titles.nFirst));
    SetDlgItemText(IDC_SPLITATTR_W1_LABEL, barcontrols::LoadText(titles.nSecond));
    if (titles.nThird != 0)
        SetDlgItemText(IDC_SPLITATTR_W2_LABEL, barcontrols::LoadText(titles.nThird));
    barcontrols::EnableItems(*this, {IDC_SPLITATTR_W2, IDC_SPLITATTR_W2_SPIN}, titles.bW2);
    barcontrols::EnableItems(*this, {IDC_SPLITATTR_H2, IDC_SPLITATTR_H2_SPIN}, titles.bH2);
    RedrawPicture();
}

void CDlgGraveSplitAtrtr::GetKnifePara(tagGRAVEKNIFEPARA& tool)
{
    std::memset(&tool, 0, sizeof tool);
    tool.nType = m_nShape;
    tool.dA = m_dAorH1;
    tool.dW1 = m_dW1;
    tool.dW2 = m_dW2;
    tool.dH2 = m_dH2;
}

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
    return ::GetMaxHeight(tool);
}

int CDlgGraveSplitAtrtr::ChosenID() const
{
    const int nItem = m_cmbKnife.GetCurSel();
    return nItem < 0 ? -1 : static_cast<int>(m_cmbKnife.GetItemData(nItem));
}

void CDlgGraveSplitAtrtr::RedrawPicture()
{
    if (CWnd* pPicture = GetDlgItem(IDC_SPLITATTR_PICTURE))
        pPicture->Invalidate();
}

BOOL CDlgGraveSplitAtrtr::ReadShownTool()
{
    return UpdateData(TRUE) && kniferecord::ConfirmConeAngle(*this, m_nShape, m_dAorH1, IDC_SPLITATTR_A);
}

BOOL CDlgGraveSplitAtrtr::PromptedTool(tagGRAVEKNIFEPARA& tool)
{
    CStringInputKnifeName prompt(this);
    if (prompt.DoModal() != IDOK || !ReadShownTool())
        return FALSE;
    GetKnifePara(tool);
    tool.nID = -1;
    kniferecord::PutKnifeName(tool, prompt.m_strKnifeName);
    return TRUE;
}

void CDlgGraveSplitAtrtr::OnSelchangeShape()
{
    if (!UpdateData(TRUE))
        return;
    ResetKnifeTitle();
    UpdateData(FALSE);
}

void CDlgGraveSplitAtrtr::OnSelchangeKnife()
{
    const int nID = ChosenID();
    if (nID < 0 || !UpdateData(TRUE))
        return;
    tagGRAVEKNIFEPARA tool;
    std::memset(&tool, 0, sizeof tool);
    GetGraveKnifePara(nID, tool);
    m_nShape = tool.nType < 0 ? 0 : tool.nType;
    m_dAorH1 = tool.dA;
    m_dW1 = tool.dW1;
    m_dW2 = tool.dW2;
    m_dH2 = tool.dH2;
    UpdateData(FALSE);
    ResetKnifeTitle();
}

void CDlgGraveSplitAtrtr::OnBttnModify()
{
    tagGRAVEKNIFEPARA tool;
    const int nItem = m_cmbKnife.GetCurSel();
    if (nItem < 0 || !PromptedTool(tool))
        return;
    const int nID = ChosenID();
    SetGraveKnifePara(nID, tool);
    m_cmbKnife.DeleteString(static_cast<UINT>(nItem));
    m_cmbKnife.InsertString(nItem, kniferecord::KnifeName(tool));
    m_cmbKnife.SetItemData(nItem, static_cast<DWORD_PTR>(nID));
    m_cmbKnife.SetCurSel(nItem);
}

void CDlgGraveSplitAtrtr::OnBttnAdd()
{
    tagGRAVEKNIFEPARA tool;
    if (!PromptedTool(tool))
        return;
    const int nID = AddGraveKnifePara(tool);
    if (nID < 0)
        return;
    const int nItem = m_cmbKnife.AddString(kniferecord::KnifeName(tool));
    m_cmbKnife.SetItemData(nItem, static_cast<DWORD_PTR>(nID));
    m_cmbKnife.SetCurSel(nItem);
}

void CDlgGraveSplitAtrtr::OnBttnDelete()
{
    const int nID = ChosenID();
    if (nID < 0 || AfxMessageBox(barcontrols::LoadText(IDS_KNIFE_DELETE_ASK), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    DeleteGraveKnifePara(nID);
    SetInitKnifeParas();
    UpdateData(FALSE);
    ResetKnifeTitle();
}

void CDlgGraveSplitAtrtr::OnBttnRedraw()
{
    if (UpdateData(TRUE))
        RedrawPicture();
}

void CDlgGraveSplitAtrtr::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    graveoutdrawing::DrawRaisedFrame(dc, lpDrawItemStruct->rcItem);
    if (nIDCtl == IDC_SPLITATTR_PICTURE)
        DrawKnifeShape(&dc, lpDrawItemStruct->rcItem, m_nShape, m_dW1, m_dAorH1, m_dW2, m_dH2, FALSE);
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
    if (nID != IDC_SPLITATTR_DEPTH_SPIN)
        RedrawPicture();
}

void CDlgGraveSplitAtrtr::OnOK()
{
    if (!ReadShownTool())
        return;
    GetKnifePara(m_Knife1);
    GetKnifePara(m_Knife2);
    const double dMaxDepth = GetMaxHeight(m_Knife1);
    if (dMaxDepth < m_dDepth) {
        // Cut, not rounded: a rounded depth could lie below what the tool reaches.
        m_dDepth = std::trunc(dMaxDepth * 100) / 100;
        UpdateData(FALSE);
        return;
    }
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    GetGraveStyle(style);
    SetGraveKnifeStyle(style);
    tagGRAVEKNIFEPARA active;
    GetKnifePara(active);
    active.nID = -1;
    const int nItem = m_cmbKnife.GetCurSel();
    if (nItem >= 0) {
        tagGRAVEKNIFEPARA stored;
        std::memset(&stored, 0, sizeof stored);
        active.nID = ChosenID();
        GetGraveKnifePara(active.nID, stored);
        std::memcpy(active.szName, stored.szName, sizeof active.szName);
    }
    SetActiveGraveKnifePara(active);
    EndDialog(IDOK);
}
