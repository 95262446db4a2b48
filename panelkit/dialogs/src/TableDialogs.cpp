/*
 * Backs four small dialogs: creating a table, splitting into rows and columns, changing a table
 * line, and choosing whether an error check removes rings. The constructors set the starting
 * values and, for the three table dialogs, tie spin buttons to the members with a step and a
 * limit. DoDataExchange then moves the members to the controls and back, so a value set before the
 * dialog opens is what the user sees first, apart from the line position, which is chosen on
 * opening.
 */
#include <panelkit/TableDialogs.h>

#include <itempool/SettingsFile.h>

#include "DialogValues.h"
#include "PanelkitRes.h"

namespace {

const double TABLE_TINY = 0.00001;
const BelowBecomes TABLE_COUNT_LIMIT = {1.0, 1.0};
const BelowBecomes TABLE_CELL_LIMIT = {2.0, 2.0};
// A line width stepped to 0.00001 or less becomes 1.
double TableLineLimit(double dValue)
{
    // The small threshold, rather than 0, also catches the remainder that repeated floating-point
    // steps can leave. So 0.0, 0.000001 and -2.0 all give 1.0, while 0.5 stays 0.5.
    return dValue <= TABLE_TINY ? 1.0 : dValue;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgTableCreate, CValueDialog)
    ON_BN_CLICKED(IDC_TABLE_PREDEFINED, OnCheckPredefined)
END_MESSAGE_MAP()

CDlgTableCreate::CDlgTableCreate(CWnd* pParent)
    : CValueDialog(IDD_TABLE_CREATE, pParent), m_nPredefined(0), m_dCellHeight(20.0), m_dCellWidth(20.0),
      m_dLineWidth(10.0), m_nRows(6), m_nColumns(6)
{
    BindSpin(IDC_TABLE_CELLHEIGHT_SPIN, m_dCellHeight, 1.0, TABLE_CELL_LIMIT);
    BindSpin(IDC_TABLE_CELLWIDTH_SPIN, m_dCellWidth, 1.0, TABLE_CELL_LIMIT);
    BindSpin(IDC_TABLE_LINEWIDTH_SPIN, m_dLineWidth, 1.0, TableLineLimit);
    BindSpin(IDC_TABLE_ROWS_SPIN, m_nRows, 1.0, TABLE_COUNT_LIMIT);
    BindSpin(IDC_TABLE_COLUMNS_SPIN, m_nColumns, 1.0, TABLE_COUNT_LIMIT);
}

void CDlgTableCreate::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Rounding comes before the DDX_Text calls so that the boxes get the rounded numbers. On the
    // way back those calls replace the members with what was typed.
    RoundForShow({&m_dCellHeight, &m_dCellWidth, &m_dLineWidth});
    DDX_Check(pDX, IDC_TABLE_PREDEFINED, m_nPredefined);
    DDX_Text(pDX, IDC_TABLE_CELLHEIGHT, m_dCellHeight);
    DDX_Text(pDX, IDC_TABLE_CELLWIDTH, m_dCellWidth);
    DDX_Text(pDX, IDC_TABLE_LINEWIDTH, m_dLineWidth);
    DDX_Text(pDX, IDC_TABLE_ROWS, m_nRows);
    DDX_Text(pDX, IDC_TABLE_COLUMNS, m_nColumns);
}

BOOL CDlgTableCreate::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Needs the check box already set from m_nPredefined, which the base call above does.
    EnableCellSize();
    return TRUE;
}

void CDlgTableCreate::EnableCellSize()
{
    // The button is asked directly, so no UpdateData is needed and m_nPredefined keeps its old
    // value until the next exchange. The cell size can be edited while the box is checked.
    barcontrols::EnableItems(*this,
                   {IDC_TABLE_CELLHEIGHT, IDC_TABLE_CELLHEIGHT_SPIN, IDC_TABLE_CELLWIDTH, IDC_TABLE_CELLWIDTH_SPIN},
                   IsDlgButtonChecked(IDC_TABLE_PREDEFINED) == BST_CHECKED);
}

void CDlgTableCreate::OnCheckPredefined()
{
    EnableCellSize();
}

// ---------------------------------------------------------------------------------------

CDlgTableSplit::CDlgTableSplit(CWnd* pParent) : CValueDialog(IDD_TABLE_SPLIT, pParent), m_nRows(2), m_nColumns(2)
{
    BindSpin(IDC_TABLE_ROWS_SPIN, m_nRows, 1.0, TABLE_COUNT_LIMIT);
    BindSpin(IDC_TABLE_COLUMNS_SPIN, m_nColumns, 1.0, TABLE_COUNT_LIMIT);
}

void CDlgTableSplit::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TABLE_ROWS, m_nRows);
    DDX_Text(pDX, IDC_TABLE_COLUMNS, m_nColumns);
}

// ---------------------------------------------------------------------------------------

CDlgChangeTableLine::CDlgChangeTableLine(CWnd* pParent)
    : CValueDialog(IDD_CHANGE_TABLE_LINE, pParent), m_nPosition(0), m_dLineWidth(10.0)
{
    BindSpin(IDC_TABLE_LINEWIDTH_SPIN, m_dLineWidth, 1.0, TableLineLimit);
}

void CDlgChangeTableLine::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    RoundForShow({&m_dLineWidth});
    DDX_CBIndex(pDX, IDC_TABLE_LINEPOS, m_nPosition);
    DDX_Text(pDX, IDC_TABLE_LINEWIDTH, m_dLineWidth);
}

BOOL CDlgChangeTableLine::OnInitDialog()
{
    // The strings have to be in the combo box before CDialog::OnInitDialog runs, because its
    // exchange selects the entry numbered m_nPosition.
    CStringArray positions;
    GetDialogININameString("TABLELINEPOS", positions);
    for (int i = 0; i < positions.GetSize(); ++i)
        SendDlgItemMessage(IDC_TABLE_LINEPOS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(positions[i])));
    // Replaces whatever the caller put in m_nPosition; -1 selects nothing when there are no names.
    m_nPosition = positions.GetSize() > 0 ? 0 : -1;
    CDialog::OnInitDialog();
    return TRUE;
}

// ---------------------------------------------------------------------------------------

CDlgCheckErr::CDlgCheckErr(CWnd* pParent) : CDialog(IDD_CHECK_ERR, pParent), m_nRemoveRings(1) {}

// The constructor sets m_nRemoveRings to 1, so the box starts checked unless the caller clears it.
void CDlgCheckErr::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CHECKERR_REMOVE, m_nRemoveRings);
}
