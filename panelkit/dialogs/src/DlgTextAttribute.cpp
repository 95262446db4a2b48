/*
 * Holds the small dialogs that edit text attributes such as spacing, angles, size, borders and
 * underline. Each constructor sets the defaults and binds every spin button to a member, and
 * DoDataExchange ties the same member to its edit field, so a spin and its field must name the
 * same member. The detail dialog also sends each change to the main window at once, while the
 * others only keep their values in members. Dialogs with check boxes grey out the fields that a
 * cleared box makes meaningless.
 */
#include <panelkit/DlgTextAttribute.h>

#include <panelkit/BarMessages.h>

#include "BarControls.h"
#include "TextGraphRes.h"
#include "ValueExchange.h"

#include <classlib/Controls.h>

#include <itempool/SettingsFile.h>
#include <itempool/TextRecords.h>

#include <algorithm>

using valueexchange::DDX_Hundredths;

namespace {

// The fields show degrees, while the format records carry radians: 90 degrees is sent as about
// 1.5708.
const double DEGREES_TO_RADIANS = 3.14159265 / 180;
// Bounds the value on both sides, for typed input as well as for spin steps.
const float CHAR_BORDER_LIMIT = 1000.0f;
const double UNDERLINE_STEP = 0.1;

} // namespace

BEGIN_MESSAGE_MAP(CDlgFontDtail, CValueDialog)
    ON_CBN_SELCHANGE(IDC_FONTDTL_ALIGN, OnSelchangeAlign)
END_MESSAGE_MAP()

CDlgFontDtail::CDlgFontDtail(CWnd* pParent)
    : CValueDialog(IDD_FONT_DETAIL, pParent), m_nAlign(0), m_dWordSpace(2.0), m_dRotate(0.0), m_dRowSpace(2.0),
      m_dSlant(0.0), m_dBaseOffset(0.0)
{
    // The spin identifiers bound here are the ones OnSpinStepped tells apart, so a new spin needs
    // a case there too.
    BindSpin(IDC_FONTDTL_WORDSPACESPIN, m_dWordSpace);
    BindSpin(IDC_FONTDTL_ROTATESPIN, m_dRotate);
    BindSpin(IDC_FONTDTL_ROWSPACESPIN, m_dRowSpace);
    BindSpin(IDC_FONTDTL_SLANTSPIN, m_dSlant);
    BindSpin(IDC_FONTDTL_BASESPIN, m_dBaseOffset);
}

void CDlgFontDtail::DoDataExchange(CDataExchange* pDX)
{
    // The alignment is exchanged as a position in the combo box, so the order of the strings in
    // the settings file gives m_nAlign its meaning.
    DDX_CBIndex(pDX, IDC_FONTDTL_ALIGN, m_nAlign);
    DDX_Hundredths(pDX, IDC_FONTDTL_WORDSPACE, m_dWordSpace);
    DDX_Hundredths(pDX, IDC_FONTDTL_ROTATE, m_dRotate);
    DDX_Hundredths(pDX, IDC_FONTDTL_ROWSPACE, m_dRowSpace);
    DDX_Hundredths(pDX, IDC_FONTDTL_SLANT, m_dSlant);
    DDX_Hundredths(pDX, IDC_FONTDTL_BASE, m_dBaseOffset);
}

BOOL CDlgFontDtail::OnInitDialog()
{
    CStringArray alignments;
    GetDialogININameString("TEXTALIGN", alignments);
    // The strings go in before the base class initialises the dialog, because DDX_CBIndex can
    // select m_nAlign only among entries that already exist. The box has no control member here,
    // hence the plain messages.
    for (int i = 0; i < alignments.GetSize(); ++i)
        SendDlgItemMessage(IDC_FONTDTL_ALIGN, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCSTR(alignments[i])));
    return CValueDialog::OnInitDialog();
}

void CDlgFontDtail::OnSelchangeAlign()
{
    // The position is read straight from the control, so half-typed text in one of the number
    // fields cannot hold up the change of alignment.
    m_nAlign = static_cast<int>(SendDlgItemMessage(IDC_FONTDTL_ALIGN, CB_GETCURSEL));
    // Position 0, or -1 for no selection, gives no bits; each later position sets one bit of its
    // own. Positions 1, 2, 3 and 4 give 1, 2, 4 and 8.
    const WPARAM bits = m_nAlign <= 0 ? 0 : static_cast<WPARAM>(1) << (m_nAlign - 1);
    barcontrols::SendToMainWnd(MM_SETALIGNBITS, bits, 0);
}

// The stepped value goes to the view as one format record.
void CDlgFontDtail::OnSpinStepped(UINT nSpinID)
{
    // The record starts zeroed, so fields not set below reach the receiver as 0.
    tagWORDINFO record = {};
    switch (nSpinID) {
    case IDC_FONTDTL_WORDSPACESPIN:
        record.nCode = WORD_WORDSPACE;
        record.dValue = m_dWordSpace;
        break;
    case IDC_FONTDTL_ROWSPACESPIN:
        record.nCode = WORD_ROWSPACE;
        record.dValue = m_dRowSpace;
        break;
    case IDC_FONTDTL_SLANTSPIN:
        record.nCode = WORD_SLANT;
        // Slant and rotation are the two angles among the five values, so only they are converted;
        // spacings and base offset go out as they are shown.
        record.dValue = m_dSlant * DEGREES_TO_RADIANS;
        break;
    case IDC_FONTDTL_ROTATESPIN:
        record.nCode = WORD_ROTATE;
        record.dValue = m_dRotate * DEGREES_TO_RADIANS;
        break;
    // Of the five bound spins only IDC_FONTDTL_BASESPIN is left for this branch. Any spin bound
    // later without its own case would be sent as a base offset.
    default:
        record.nCode = WORD_BASEOFFSET;
        record.dValue = m_dBaseOffset;
        break;
    }
    // The record lies on the stack, so the receiver may use the pointer only until this call
    // returns.
    barcontrols::SendToMainWnd(MM_SETTEXTFORMAT, 1, reinterpret_cast<LPARAM>(&record));
}

CDlgFontRotate::CDlgFontRotate(CWnd* pParent) : CValueDialog(IDD_FONT_ROTATE, pParent), m_dAngle(0.0)
{
    // The angle stays in degrees in m_dAngle; unlike the detail dialog, nothing is converted here.
    BindSpin(IDC_ROTATE_ANGLESPIN, m_dAngle);
}

void CDlgFontRotate::DoDataExchange(CDataExchange* pDX)
{
    DDX_Hundredths(pDX, IDC_ROTATE_ANGLE, m_dAngle);
}

CDLgSetSlop::CDLgSetSlop(CWnd* pParent) : CValueDialog(IDD_SET_SLOPE, pParent), m_dSlop(0.0)
{
    BindSpin(IDC_SLOPE_ANGLESPIN, m_dSlop);
}

void CDLgSetSlop::DoDataExchange(CDataExchange* pDX)
{
    DDX_Hundredths(pDX, IDC_SLOPE_ANGLE, m_dSlop);
}

CDlgSetFontSize::CDlgSetFontSize(CWnd* pParent)
    : CValueDialog(IDD_SET_FONTSIZE, pParent), m_dHeight(0.0), m_dWidth(0.0), m_nSizeMode(0)
{
    BindSpin(IDC_FONTSIZE_HEIGHTSPIN, m_dHeight);
    BindSpin(IDC_FONTSIZE_WIDTHSPIN, m_dWidth);
}

void CDlgSetFontSize::DoDataExchange(CDataExchange* pDX)
{
    DDX_Hundredths(pDX, IDC_FONTSIZE_HEIGHT, m_dHeight);
    DDX_Hundredths(pDX, IDC_FONTSIZE_WIDTH, m_dWidth);
    // DDX_Radio stores the zero-based position of the checked button within the group that starts
    // at IDC_FONTSIZE_KEEP. The buttons' order in the dialog template therefore defines the values
    // of m_nSizeMode.
    DDX_Radio(pDX, IDC_FONTSIZE_KEEP, m_nSizeMode);
}

CDlgSetBasePos::CDlgSetBasePos(CWnd* pParent) : CValueDialog(IDD_SET_BASEPOS, pParent), m_dBasePos(0.0)
{
    BindSpin(IDC_BASEPOS_SPIN, m_dBasePos);
}

void CDlgSetBasePos::DoDataExchange(CDataExchange* pDX)
{
    DDX_Hundredths(pDX, IDC_BASEPOS_VALUE, m_dBasePos);
}

CDlgFontDist::CDlgFontDist(CWnd* pParent) : CValueDialog(IDD_FONT_DIST, pParent), m_dRowSpace(0.0), m_dWordSpace(0.0)
{
    // Row and word spacing start at 0 here, not at 2 as in the detail dialog.
    BindSpin(IDC_FONTDIST_ROWSPIN, m_dRowSpace);
    BindSpin(IDC_FONTDIST_WORDSPIN, m_dWordSpace);
}

void CDlgFontDist::DoDataExchange(CDataExchange* pDX)
{
    DDX_Hundredths(pDX, IDC_FONTDIST_ROW, m_dRowSpace);
    DDX_Hundredths(pDX, IDC_FONTDIST_WORD, m_dWordSpace);
}

BEGIN_MESSAGE_MAP(CDlgFontAddBorder, CValueDialog)
    ON_BN_CLICKED(IDC_CHARBORDER_ON, OnAddBorder)
END_MESSAGE_MAP()

CDlgFontAddBorder::CDlgFontAddBorder(CWnd* pParent)
    : CValueDialog(IDD_FONT_ADDBORDER, pParent), m_nAddBorder(1), m_fAdjust(0.0f)
{
    BindSpin(IDC_CHARBORDER_SIZESPIN, m_fAdjust);
}

void CDlgFontAddBorder::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_CHARBORDER_ON, m_nAddBorder);
    DDX_Text(pDX, IDC_CHARBORDER_SIZE, m_fAdjust);
    // This must directly follow the DDX_Text of the same field: on failure MFC puts the focus back
    // on the control exchanged last.
    DDV_MinMaxFloat(pDX, m_fAdjust, -CHAR_BORDER_LIMIT, CHAR_BORDER_LIMIT);
}

BOOL CDlgFontAddBorder::OnInitDialog()
{
    // The base class has to run first, since it moves m_nAddBorder into the check box that
    // EnableAdjust then reads.
    const BOOL bFocus = CValueDialog::OnInitDialog();
    EnableAdjust();
    return bFocus;
}

void CDlgFontAddBorder::KeepSpinValueInRange(UINT)
{
    // A step past the limit is pulled back to it, so 1000.5 becomes 1000 and the range check in
    // DoDataExchange never meets a stepped value it would refuse.
    m_fAdjust = std::clamp(m_fAdjust, -CHAR_BORDER_LIMIT, CHAR_BORDER_LIMIT);
}

void CDlgFontAddBorder::OnAddBorder()
{
    EnableAdjust();
}

void CDlgFontAddBorder::EnableAdjust()
{
    // The control is asked rather than m_nAddBorder, because a click changes the box at once and
    // the member only at the next data exchange.
    barcontrols::EnableItems(*this, {IDC_CHARBORDER_SIZE, IDC_CHARBORDER_SIZESPIN}, IsDlgButtonChecked(IDC_CHARBORDER_ON));
}

BEGIN_MESSAGE_MAP(CDlgTextGradual, CValueDialog)
    ON_BN_CLICKED(IDC_GRADUAL_VERT, OnVertical)
    ON_BN_CLICKED(IDC_GRADUAL_HORZ, OnHorizontal)
END_MESSAGE_MAP()

CDlgTextGradual::CDlgTextGradual(CWnd* pParent)
    : CValueDialog(IDD_TEXT_GRADUAL, pParent), m_nVertical(1), m_nHorizontal(1), m_nEndHeight(100), m_nEndWidth(100),
      m_nStartHeight(40), m_nStartWidth(40)
{
    BindSpin(IDC_GRADUAL_ENDHEIGHTSPIN, m_nEndHeight);
    BindSpin(IDC_GRADUAL_ENDWIDTHSPIN, m_nEndWidth);
    BindSpin(IDC_GRADUAL_STARTHEIGHTSPIN, m_nStartHeight);
    BindSpin(IDC_GRADUAL_STARTWIDTHSPIN, m_nStartWidth);
}

void CDlgTextGradual::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_GRADUAL_VERT, m_nVertical);
    DDX_Check(pDX, IDC_GRADUAL_HORZ, m_nHorizontal);
    DDX_Text(pDX, IDC_GRADUAL_ENDHEIGHT, m_nEndHeight);
    DDX_Text(pDX, IDC_GRADUAL_ENDWIDTH, m_nEndWidth);
    DDX_Text(pDX, IDC_GRADUAL_STARTHEIGHT, m_nStartHeight);
    DDX_Text(pDX, IDC_GRADUAL_STARTWIDTH, m_nStartWidth);
}

BOOL CDlgTextGradual::OnInitDialog()
{
    // The check boxes must hold the members' values before EnableFields reads them.
    const BOOL bFocus = CValueDialog::OnInitDialog();
    EnableFields();
    return bFocus;
}

void CDlgTextGradual::OnVertical()
{
    EnableFields();
}

void CDlgTextGradual::OnHorizontal()
{
    EnableFields();
}

void CDlgTextGradual::EnableFields()
{
    // Each direction switches its start and end fields together with their spins, so a greyed
    // field cannot still be stepped. The two directions are independent, and both may be off.
    barcontrols::EnableItems(*this,
                {IDC_GRADUAL_STARTHEIGHT, IDC_GRADUAL_STARTHEIGHTSPIN, IDC_GRADUAL_ENDHEIGHT,
                 IDC_GRADUAL_ENDHEIGHTSPIN},
                IsDlgButtonChecked(IDC_GRADUAL_VERT));
    barcontrols::EnableItems(*this,
                {IDC_GRADUAL_STARTWIDTH, IDC_GRADUAL_STARTWIDTHSPIN, IDC_GRADUAL_ENDWIDTH, IDC_GRADUAL_ENDWIDTHSPIN},
                IsDlgButtonChecked(IDC_GRADUAL_HORZ));
}

CDlgTextAddBttmLine::CDlgTextAddBttmLine(CWnd* pParent)
    : CValueDialog(IDD_TEXT_UNDERLINE, pParent), m_dDistance(0.0), m_dWidth(0.0)
{
    // Both underline values move by 0.1 a step, as they are given a step of their own instead of
    // the default of BindSpin.
    BindSpin(IDC_UNDERLINE_DISTSPIN, m_dDistance, UNDERLINE_STEP);
    BindSpin(IDC_UNDERLINE_WIDTHSPIN, m_dWidth, UNDERLINE_STEP);
}

void CDlgTextAddBttmLine::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_UNDERLINE_DIST, m_dDistance);
    DDX_Text(pDX, IDC_UNDERLINE_WIDTH, m_dWidth);
}
