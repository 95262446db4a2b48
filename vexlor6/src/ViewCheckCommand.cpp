// The outline check: open rings, rings that cross themselves and rings that cross each other,
// of the selected elements or of the page. The first two are repaired in one undo step; every
// finding goes into a text report that opens in the system's text viewer.
#include "Vexlor6View.h"

#include "Vexlor6Doc.h"
#include "Vexlor6Res.h"

#include <classlib/File.h>
#include <classlib/MessageBox.h>
#include <panelkit/TableDialogs.h>

#include <algorithm>

namespace {

void WriteText(CFile& report, const CString& text)
{
    report.Write(static_cast<LPCSTR>(text), static_cast<UINT>(text.GetLength()));
}

void WriteString(CFile& report, UINT nID)
{
    CString text;
    text.LoadString(nID);
    WriteText(report, text);
}

void WriteSummary(CFile& report, int nFound, UINT nFoundID, UINT nNoneID)
{
    if (nFound <= 0) {
        WriteString(report, nNoneID);
        return;
    }
    CString format;
    format.LoadString(nFoundID);
    CString text;
    text.Format(format, nFound);
    WriteText(report, text);
}

// The system's own text viewer, by its full path, with the report as its one argument.
void ShowReport(const CString& path)
{
    char folder[MAX_PATH] = {};
    const UINT nLength = GetSystemDirectoryA(folder, sizeof folder);
    if (nLength == 0 || nLength >= sizeof folder)
        return;
    const CString viewer = CString(folder) + "\\notepad.exe";
    CString commandLine = "\"" + viewer + "\" \"" + path + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(viewer, commandLine.GetBuffer(commandLine.GetLength()), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process))
        return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

} // namespace

// The extension of the document's file name gives way to "err.txt"; a name whose only dot
// starts it keeps it whole. Dots in the folders are not the name's.
CString CVexlor6View::CheckReportPath(const CString& documentPath)
{
    if (documentPath.IsEmpty()) {
        char folder[MAX_PATH] = {};
        GetCurrentDirectoryA(sizeof folder, folder);
        return CString(folder) + "\\Untlterr.txt";
    }
    const int nName = std::max(documentPath.ReverseFind('\\'), documentPath.ReverseFind('/')) + 1;
    const int nDot = documentPath.ReverseFind('.');
    const CString stem = nDot > nName ? documentPath.Left(nDot) : documentPath;
    return stem + "err.txt";
}

void CVexlor6View::OnCheckErrors()
{
    CDlgCheckErr dialog;
    if (dialog.DoModal() == IDCANCEL)
        return;
    CheckErrors(dialog.m_nRemoveRings);
}

// A report that cannot be written does not keep the repairs from being made; it is only not
// shown.
int CVexlor6View::CheckErrors(int bSplit)
{
    const int bAll = !HasSelection();
    if (bAll && AfxMessageBox(IDS_CHECK_ALL_QUESTION, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return 0;
    const CString path = CheckReportPath(GetDocument()->GetPathName());
    CFile file;
    CMemFile unwritten;
    const BOOL bWritten = file.Open(path, CFile::modeCreate | CFile::modeWrite);
    CFile& report = bWritten ? file : unwritten;
    CItemPool& pool = Pool();
    WriteString(report, IDS_CHECK_UNCLOSED_START);
    const int nBefore = StartUndoStep();
    CString line = AfxLoadString(IDS_CHECK_UNCLOSED_LINE);
    int nFound = bAll ? pool.CheckAllUnCloseErr(report, line, m_nCurrPage) : pool.CheckSelUnCloseErr(report, line);
    WriteSummary(report, nFound, IDS_CHECK_UNCLOSED_FOUND, IDS_CHECK_UNCLOSED_NONE);
    WriteString(report, IDS_CHECK_SELFCROSS_START);
    line = AfxLoadString(IDS_CHECK_SELFCROSS_LINE);
    nFound = bAll ? pool.CheckAllSelfIntersectErr(report, line, m_nCurrPage, bSplit)
                  : pool.CheckSelSelfIntersectErr(report, line, bSplit);
    WriteSummary(report, nFound, IDS_CHECK_SELFCROSS_FOUND, IDS_CHECK_SELFCROSS_NONE);
    line = AfxLoadString(IDS_CHECK_CROSSING_LINE);
    nFound = bAll ? pool.CheckAllMutualIntersectErr(report, line, m_nCurrPage)
                  : pool.CheckSelMutualIntersectErr(report, line);
    WriteSummary(report, nFound, IDS_CHECK_CROSSING_FOUND, IDS_CHECK_CROSSING_NONE);
    if (bWritten)
        file.Close();
    EndUndoStep(nBefore);
    Refresh(2);
    if (bWritten)
        ShowReport(path);
    return 1;
}
