/*
 * Bends a set of outline rings around a cylinder, frustum, ball or ring, with the source and a
 * live preview side by side. CDlgTransCyliner holds the common work: it exchanges three values,
 * steps them with the spins, transforms a copy of m_SrcRings into m_DstRings and draws both. The
 * derived dialogs add their kind of envelope and, for the frustum and the ring, a fourth value.
 * The caller must fill m_SrcRings before there is anything to show.
 */
#include <panelkit/EnvelopeDialogs.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

#include <cmath>

namespace {

// Bounds narrower or lower than this are not drawn, which keeps the scale from being a division by
// almost nothing.
const double ENVELOPE_TINY = 1e-5;
// A first, second or third value stepped below 0 becomes 1.
const BelowBecomes ENVELOPE_VALUE_LIMIT = {0.0, 1.0};

// The rectangle around both ring sets, leaving out a set with no rings.
BOOL CommonBounds(const CRingArray& a, const CRingArray& b, CDRect& bounds)
{
    // An empty set is kept out of the union, because its rectangle says nothing about where the
    // drawing lies.
    const BOOL bA = a.GetRingNumbers() > 0;
    const BOOL bB = b.GetRingNumbers() > 0;
    if (!bA && !bB)
        return FALSE;
    bounds = bA ? a.GetOutRect() : b.GetOutRect();
    if (bA && bB)
        bounds |= b.GetOutRect();
    return TRUE;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgTransCyliner, CDialog)
    ON_BN_CLICKED(IDC_ENVELOPE_TEST, OnBttntest)
    ON_WM_VSCROLL()
    ON_NOTIFY_RANGE(UDN_DELTAPOS, IDC_ENVELOPE_SECOND_SPIN, IDC_ENVELOPE_FOURTH_SPIN, OnSpin)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgTransCyliner::CDlgTransCyliner(CWnd* pParent) : CDlgTransCyliner(IDD_TRANS_CYLINDER, pParent) {}

// m_pFourth stays null for dialogs without a fourth value, and OnSpin then ignores that spin.
CDlgTransCyliner::CDlgTransCyliner(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nKeepSource(0), m_dThird(0.0), m_dSecond(0.0), m_dFirst(0.0),
      m_pFourth(nullptr)
{
}

void CDlgTransCyliner::GetDstTransComplexPara(tagTRANSCOMPLEXPARA& para)
{
    para.nKind = ENVELOPE_CYLINDER;
    para.dValue1 = m_dFirst;
    para.dValue2 = m_dSecond;
    para.dValue3 = m_dThird;
}

void CDlgTransCyliner::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The members are prepared before DDX_Text shows them. When the fields are being read, the
    // typed text replaces them anyway.
    RoundForShow({&m_dThird, &m_dSecond, &m_dFirst});
    DDX_Check(pDX, IDC_KEEP_SOURCE, m_nKeepSource);
    DDX_Text(pDX, IDC_ENVELOPE_THIRD, m_dThird);
    DDX_Text(pDX, IDC_ENVELOPE_SECOND, m_dSecond);
    DDX_Text(pDX, IDC_ENVELOPE_FIRST, m_dFirst);
}

void CDlgTransCyliner::OnBttntest()
{
    // Text that is not a number stops here and leaves the last preview standing.
    if (!UpdateData(TRUE))
        return;
    // Each test starts again from the source rings; otherwise the transformation would be applied
    // on top of the previous one.
    m_DstRings.RemoveAll();
    // Zeroed first, so a kind that sets no fourth value passes 0.
    tagTRANSCOMPLEXPARA para = {};
    GetDstTransComplexPara(para);
    m_DstRings.Add(m_SrcRings);
    m_DstRings.ChangeComplex(&para);
    // No erasing is needed, since OnDrawItem fills the whole item with a rectangle first.
    GetDlgItem(IDC_ENVELOPE_PREVIEW)->Invalidate(FALSE);
}

// The spins send a vertical scroll after each step: the preview follows every step.
void CDlgTransCyliner::OnVScroll(UINT, UINT, CScrollBar*)
{
    // An up-down control sends UDN_DELTAPOS before its scroll message, so OnSpin has already put
    // the new value in the field that OnBttntest reads.
    OnBttntest();
}

void CDlgTransCyliner::OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    BOOL bRead = FALSE;
    if (nID == IDC_ENVELOPE_FIRST_SPIN)
        bRead = StepSpinValue(*this, pNMHDR, m_dFirst, 1.0, ENVELOPE_VALUE_LIMIT);
    else if (nID == IDC_ENVELOPE_SECOND_SPIN)
        bRead = StepSpinValue(*this, pNMHDR, m_dSecond, 1.0, ENVELOPE_VALUE_LIMIT);
    else if (nID == IDC_ENVELOPE_THIRD_SPIN)
        bRead = StepSpinValue(*this, pNMHDR, m_dThird, 1.0, ENVELOPE_VALUE_LIMIT);
    else if (nID == IDC_ENVELOPE_FOURTH_SPIN && m_pFourth != nullptr)
        bRead = StepSpinValue(*this, pNMHDR, *m_pFourth, 1.0, NoLimit);
    // The fields are rewritten only after a successful step, so otherwise the typed text stays as
    // it is.
    if (bRead)
        UpdateData(FALSE);
}

void CDlgTransCyliner::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl == IDC_ENVELOPE_SOURCE || nIDCtl == IDC_ENVELOPE_PREVIEW) {
        const BOOL bSource = nIDCtl == IDC_ENVELOPE_SOURCE;
        CDC dc;
        dc.Attach(lpDrawItemStruct->hDC);
        CPen pen(PS_SOLID, 1, bSource ? RGB(0, 0, 0) : RGB(0, 0, 255));
        HPEN hOldPen = dc.SelectObject(&pen);
        const CRect item(lpDrawItemStruct->rcItem);
        dc.Rectangle(item.left, item.top, item.right, item.bottom);
        // Both pictures share one scale, so the preview compares with the source.
        CDRect bounds;
        if (CommonBounds(m_SrcRings, m_DstRings, bounds) && bounds.Width() > ENVELOPE_TINY
            && bounds.Height() > ENVELOPE_TINY) {
            // The smaller scale is used for both directions, so the shape keeps its proportions
            // and fits. An item of 200 by 100 with bounds of 50 by 50 gives 4 and 2, hence 2; the
            // drawing is 100 by 100 and starts 50 from the left and 0 from the top.
            const double sx = std::fabs(item.Width() / bounds.Width());
            const double sy = std::fabs(item.Height() / bounds.Height());
            const double s = sx < sy ? sx : sy;
            const CPoint origin(item.left + static_cast<int>((item.Width() - bounds.Width() * s) / 2),
                                item.top + static_cast<int>((item.Height() - bounds.Height() * s) / 2));
            (bSource ? m_SrcRings : m_DstRings).Draw(&dc, origin, CDPoint(bounds.left, bounds.top), s, s);
        }
        // The pen must be out of the device context before it is destroyed at the end of the
        // block, and Detach keeps the CDC destructor from deleting the context.
        dc.SelectObject(hOldPen);
        dc.Detach();
    }
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

CDlgTransYT::CDlgTransYT(CWnd* pParent) : CDlgTransCyliner(IDD_TRANS_FRUSTUM, pParent), m_dFourth(0.0)
{
    // Hands the fourth value to the base class, whose OnSpin steps it through this pointer without
    // a limit.
    m_pFourth = &m_dFourth;
}

void CDlgTransYT::GetDstTransComplexPara(tagTRANSCOMPLEXPARA& para)
{
    CDlgTransCyliner::GetDstTransComplexPara(para);
    // Set after the base call, which has just written the cylinder kind.
    para.nKind = ENVELOPE_FRUSTUM;
    para.dValue4 = m_dFourth;
}

void CDlgTransYT::DoDataExchange(CDataExchange* pDX)
{
    CDlgTransCyliner::DoDataExchange(pDX);
    RoundForShow({&m_dFourth});
    DDX_Text(pDX, IDC_ENVELOPE_FOURTH, m_dFourth);
}

CDlgTransBall::CDlgTransBall(CWnd* pParent) : CDlgTransCyliner(IDD_TRANS_BALL, pParent) {}

void CDlgTransBall::GetDstTransComplexPara(tagTRANSCOMPLEXPARA& para)
{
    CDlgTransCyliner::GetDstTransComplexPara(para);
    para.nKind = ENVELOPE_SPHERE;
}

CDlgTransRing::CDlgTransRing(CWnd* pParent)
    : CDlgTransCyliner(IDD_TRANS_RING, pParent), m_dFourth(0.0), m_nCounterClock(0)
{
    m_pFourth = &m_dFourth;
}

void CDlgTransRing::GetDstTransComplexPara(tagTRANSCOMPLEXPARA& para)
{
    CDlgTransCyliner::GetDstTransComplexPara(para);
    para.nKind = ENVELOPE_RING;
    para.dValue4 = m_dFourth;
    // Counter-clockwise swaps the first two values in the parameters only: 30 and 90 go out as 90
    // and 30, while the fields keep showing them as typed.
    if (m_nCounterClock) {
        para.dValue1 = m_dSecond;
        para.dValue2 = m_dFirst;
    }
}

void CDlgTransRing::DoDataExchange(CDataExchange* pDX)
{
    CDlgTransCyliner::DoDataExchange(pDX);
    RoundForShow({&m_dFourth});
    DDX_Text(pDX, IDC_ENVELOPE_FOURTH, m_dFourth);
    DDX_Check(pDX, IDC_ENVELOPE_CCW, m_nCounterClock);
}
