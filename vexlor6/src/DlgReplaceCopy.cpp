/*
 * Collects the replacement texts in a grid, one row per copy, together with the gaps and counts of
 * the layout. The caller fills the grid's header texts before running the dialog, because they
 * define the columns and also supply the first row. OK first validates the fields, then writes the
 * grid to a temporary file, and closes the dialog only if both succeed. The file belongs to this
 * object, so its path must be used before the dialog object is destroyed.
 */
#include "DlgReplaceCopy.h"

#include "ShellDialogItems.h"

#include "Vexlor6Res.h"

#include <panelkit/ValueExchange.h>

#include <climits>
#include <cstdio>

using valueexchange::DDX_Hundredths;

namespace {

const DWORD TEMP_FOLDER_CHARS = 128;

} // namespace

BEGIN_MESSAGE_MAP(CDlgReplaceCopy, CValueDialog)
    ON_BN_CLICKED(IDC_REPLACE_ADD, OnAddRow)
    ON_BN_CLICKED(IDC_REPLACE_DELETE, OnDeleteRows)
    ON_BN_CLICKED(IDC_REPLACE_BY_ROWS, OnArrange)
    ON_BN_CLICKED(IDC_REPLACE_BY_COLS, OnArrange)
END_MESSAGE_MAP()

CDlgReplaceCopy::CDlgReplaceCopy(CWnd* pParent)
    : CValueDialog(IDD_REPLACE_COPY, pParent), m_dHGap(0.0), m_dVGap(0.0), m_nCols(3), m_nRows(3),
      m_nArrange(REPLACE_BY_COLUMNS)
{
    BindSpin(IDC_REPLACE_HGAP_SPIN, m_dHGap);
    BindSpin(IDC_REPLACE_VGAP_SPIN, m_dVGap);
    BindSpin(IDC_REPLACE_COLS_SPIN, m_nCols);
    BindSpin(IDC_REPLACE_ROWS_SPIN, m_nRows);
}

// The users' texts do not outlive the dialog that the command reads them through.
CDlgReplaceCopy::~CDlgReplaceCopy()
{
    if (!m_strDataPath.IsEmpty())
        DeleteFileA(m_strDataPath);
}

// A count of nothing would lay the copies out in no row or column.
void CDlgReplaceCopy::DoDataExchange(CDataExchange* pDX)
{
    CValueDialog::DoDataExchange(pDX);
    DDX_Hundredths(pDX, IDC_REPLACE_HGAP, m_dHGap);
    DDX_Hundredths(pDX, IDC_REPLACE_VGAP, m_dVGap);
    DDX_Text(pDX, IDC_REPLACE_COLS, m_nCols);
    DDV_MinMaxUInt(pDX, m_nCols, 1, UINT_MAX);
    DDX_Text(pDX, IDC_REPLACE_ROWS, m_nRows);
    DDV_MinMaxUInt(pDX, m_nRows, 1, UINT_MAX);
    DDX_Radio(pDX, IDC_REPLACE_BY_ROWS, m_nArrange);
}

BOOL CDlgReplaceCopy::OnInitDialog()
{
    CValueDialog::OnInitDialog();
    m_Grid.SubclassDlgItem(IDC_REPLACE_GRID, this);
    m_Grid.m_ReadOnly.SetSize(m_Grid.m_HeaderTexts.GetSize());
    m_Grid.SetExtStyle();
    m_Grid.SetColumns();
    // Needs the columns in place; on the empty grid it inserts the header texts as row 0.
    OnAddRow();
    EnableCounts();
    return TRUE;
}

void CDlgReplaceCopy::EnableCounts()
{
    EnableDialogItems(*this, {IDC_REPLACE_ROWS, IDC_REPLACE_ROWS_SPIN}, m_nArrange == REPLACE_BY_ROWS);
    EnableDialogItems(*this, {IDC_REPLACE_COLS, IDC_REPLACE_COLS_SPIN}, m_nArrange == REPLACE_BY_COLUMNS);
}

void CDlgReplaceCopy::OnArrange()
{
    // The arrangement is exchanged last, so a count that fails validation leaves it and the
    // enabled fields as they were.
    if (UpdateData(TRUE))
        EnableCounts();
}

void CDlgReplaceCopy::KeepSpinValueInRange(UINT)
{
    if (m_nCols < 1)
        m_nCols = 1;
    if (m_nRows < 1)
        m_nRows = 1;
}

// The first row is the texts as they are; a further one copies the chosen row (the last when
// none is chosen) right after it.
void CDlgReplaceCopy::OnAddRow()
{
    const int nRows = m_Grid.GetItemCount();
    if (nRows == 0) {
        m_Grid.FormatInsert(0, m_Grid.m_HeaderTexts);
        return;
    }
    int nSource = m_Grid.GetNextItem(-1, LVNI_SELECTED);
    if (nSource < 0)
        nSource = nRows - 1;
    CStringArray cells;
    for (INT_PTR nColumn = 0; nColumn < m_Grid.m_HeaderTexts.GetSize(); ++nColumn)
        cells.Add(m_Grid.GetItemText(nSource, static_cast<int>(nColumn)));
    // With three rows and row 0 selected the copy becomes row 1; with none selected, row 2 is
    // copied to row 3.
    m_Grid.FormatInsert(nSource + 1, cells);
}

void CDlgReplaceCopy::OnDeleteRows()
{
    // Runs from the last row up, since deleting a row shifts the ones below it.
    for (int nRow = m_Grid.GetItemCount() - 1; nRow >= 0; --nRow) {
        if (m_Grid.GetItemState(nRow, LVIS_SELECTED) & LVIS_SELECTED)
            m_Grid.DeleteItem(nRow);
    }
}

// The number of rows, then each row's texts column by column, one a line.
BOOL CDlgReplaceCopy::WriteDataFile()
{
    char folder[TEMP_FOLDER_CHARS] = {};
    char path[MAX_PATH] = {};
    const DWORD nFolder = GetTempPathA(TEMP_FOLDER_CHARS, folder);
    // A result of 128 or more is the size needed, not a path written. GetTempFileNameA with 0
    // creates the file itself to reserve the name.
    if (nFolder == 0 || nFolder >= TEMP_FOLDER_CHARS || GetTempFileNameA(folder, "dat", 0, path) == 0)
        return FALSE;
    // Removes the file of an earlier attempt before its path is lost.
    if (!m_strDataPath.IsEmpty())
        DeleteFileA(m_strDataPath);
    // Stored before the file is opened, so the destructor deletes it even if opening or writing
    // fails.
    m_strDataPath = path;
    FILE* pFile = std::fopen(path, "wb");
    if (pFile == nullptr)
        return FALSE;
    const int nRows = m_Grid.GetItemCount();
    // Two rows of three columns give "2" and six lines; the column count is not written, so the
    // reader has to know it.
    std::fprintf(pFile, "%d\n", nRows);
    for (int nRow = 0; nRow < nRows; ++nRow) {
        for (INT_PTR nColumn = 0; nColumn < m_Grid.m_HeaderTexts.GetSize(); ++nColumn)
            std::fprintf(pFile, "%s\n", static_cast<LPCSTR>(m_Grid.GetItemText(nRow, static_cast<int>(nColumn))));
    }
    // Buffered text may be written only on closing, so a failure there counts as a failed write.
    return std::fclose(pFile) == 0;
}

void CDlgReplaceCopy::OnOK()
{
    if (!UpdateData(TRUE) || !WriteDataFile())
        return;
    EndDialog(IDOK);
}
