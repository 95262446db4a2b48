// The sender's window: the job list it was handed, the current job, Start,
// Abort and Cancel, and the progress messages of the main program.
#include "PlotfeedDlg.h"

#include "JobList.h"
#include "PlotfeedRes.h"

#include <geomstore/JobHandOver.h>

#include <classlib/Menu.h>
#include <classlib/WinApp.h>
#include <classlib/Wnd.h>

#include <commctrl.h>

namespace {

// The last job is done: the sender shows the finished state this long
// before it ends.
const DWORD PLOTFEED_END_PAUSE_MS = 1000;

// The order is that of the port number in the job head, which is used directly as the list's
// selection: 0 is COM1 and 3 is LPT2.
const char* const PLOTFEED_PORT_NAMES[] = {"COM1", "COM2", "LPT1", "LPT2"};

UINT FaultStringID(int nFault)
{
    switch (nFault) {
    case CUTJOB_SHORT:
        return IDS_FAULT_SHORT;
    case CUTJOB_TABLE:
        return IDS_FAULT_TABLE;
    case CUTJOB_POLYLINE:
        return IDS_FAULT_POLYLINE;
    case CUTJOB_RESOLUTION:
        return IDS_FAULT_RESOLUTION;
    default:
        return IDS_FAULT_SIZES;
    }
}

// Whole millimetres of a span of device steps.
int StepsToMillimetres(long long nSteps, int nResolution)
{
    // LoadJobHeader passes values from a head that has only been read, not checked, so a
    // resolution of zero can arrive here. Otherwise the fraction is dropped: 1000 steps at 1000
    // per inch show as 25.
    if (nResolution < 1)
        return 0;
    return static_cast<int>(static_cast<double>(nSteps) * 25.4 / nResolution);
}

} // namespace

BEGIN_MESSAGE_MAP(CPlotfeedDlg, CDialog)
    ON_MESSAGE(WM_JOB_LOADLIST, OnMsgLoadJobs)
    ON_MESSAGE(WM_JOB_PARTSTART, OnPartStart)
    ON_MESSAGE(WM_JOB_PARTPERCENT, OnPartPercent)
    ON_MESSAGE(WM_JOB_PARTDONE, OnPartDone)
    ON_NOTIFY(UDN_DELTAPOS, IDC_JOB_SPIN, OnDeltaposJobSpin)
    ON_BN_CLICKED(IDC_ABORT_OUTPUT, OnAbortOutput)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CPlotfeedDlg::CPlotfeedDlg(CWnd* pParent)
    : CDialog(IDD_PLOTFEED_DIALOG, pParent),
      m_nTotalJobs(0),
      m_nCurrentJob(0),
      m_nJobWidth(0),
      m_nJobLength(0),
      m_nCopies(0),
      m_bStartAtOnce(FALSE),
      m_bAbort(FALSE),
      m_bRunning(FALSE),
      m_dwBytesSent(0),
      m_CommPara(),
      m_hPort(INVALID_HANDLE_VALUE),
      m_bConnected(FALSE),
      m_osWrite(),
      m_osRead(),
      m_nDelay(0),
      m_hIcon(AfxLoadIcon(MAKEINTRESOURCEA(IDR_MAINFRAME))),
      m_bCancelPending(FALSE),
      m_dwLastStatusTick(0),
      m_KnifeVector(),
      m_nMediaW(0),
      m_nMediaH(0)
{
    m_Reader.hPort = INVALID_HANDLE_VALUE;
    m_Reader.bRun = FALSE;
    m_Reader.dwThreadID = 0;
    m_Reader.hThread = nullptr;
    // The record points into this dialog, so it must not be used after the dialog is gone.
    m_Reader.pRead = &m_osRead;
    m_szPenUp[0] = m_szPenDown[0] = m_szSeparator[0] = m_szTerminator[0] = '\0';
    m_szInit[0] = m_szFeed[0] = m_szEnd[0] = m_szPressCmd[0] = m_szSpeedCmd[0] = '\0';
    m_szCommand[0] = '\0';
    m_Points.reserve(4096);
    m_StepPoints.reserve(4096);
}

CPlotfeedDlg::~CPlotfeedDlg()
{
    ClosePort();
}

BOOL CPlotfeedDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CString about = AfxLoadString(IDS_ABOUTBOX);
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu && !about.IsEmpty()) {
        pSysMenu->AppendMenu(MF_SEPARATOR);
        pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    for (const char* name : PLOTFEED_PORT_NAMES)
        ::SendDlgItemMessageA(m_hWnd, IDC_PORT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    ::SendDlgItemMessageA(m_hWnd, IDC_PROGRESS, PBM_SETRANGE32, 0, 100);
    // Jobs from the command line were parsed before the window existed; only now can the first one
    // be shown.
    if (m_JobList.GetSize() > 0) {
        m_nCurrentJob = 1;
        LoadJobHeader(0);
    } else {
        m_nCurrentJob = 0;
    }
    ShowValues();
    EnableOutputButtons(FALSE);
    if (m_bStartAtOnce) {
        // Cleared before the start is posted, so one request starts one job and later jobs wait
        // for the user.
        m_bStartAtOnce = FALSE;
        // Started on a job that starts at once: the window is shown first.
        ::PostMessageA(m_hWnd, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

// Adds to the list, so a second hand-over extends the first. m_JobList and m_JobRefused must grow
// together, because RefuseJob and DeleteJobFiles use one index for both. A refused name is neither
// added nor counted.
void CPlotfeedDlg::ParseJobList(const CString& text)
{
    CStringArray names;
    SplitJobList(text, names, m_bStartAtOnce);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (!IsHandedJobFile(names[i])) {
            CString refused;
            refused.Format(AfxLoadString(IDS_JOB_REFUSED), static_cast<const char*>(names[i]));
            SetStatus(refused);
            continue;
        }
        m_JobList.Add(names[i]);
        m_JobRefused.Add(0);
    }
    m_nTotalJobs = static_cast<int>(m_JobList.GetSize());
}

void CPlotfeedDlg::LoadJobHeader(int nIndex)
{
    // OnOK calls this with the index after the last job, and the spin handler with -1 when the
    // list is empty. Both end here and leave the values shown before.
    if (nIndex < 0 || nIndex >= m_JobList.GetSize())
        return;
    CFile file;
    tagCUTJOBHEAD head;
    if (!file.Open(m_JobList[nIndex], CFile::modeRead | CFile::shareDenyNone) || !ReadCutJobHead(file, head))
        return;
    const tagCUTOUTPARA& cut = head.cut;
    if (cut.nExtentValid) {
        // The head is not checked here, so the extents may be any two ints; the 64-bit difference
        // cannot overflow.
        m_nJobWidth = StepsToMillimetres(static_cast<long long>(cut.nMaxX) - cut.nMinX, head.cutter.nResolutionX);
        m_nJobLength = StepsToMillimetres(static_cast<long long>(cut.nMaxY) - cut.nMinY, head.cutter.nResolutionY);
    } else {
        m_nJobWidth = 0;
        m_nJobLength = 0;
    }
    m_nCopies = cut.nCopyMode;
    if (m_hWnd) {
        ::SendDlgItemMessageA(m_hWnd, IDC_PORT, CB_SETCURSEL, head.comm.nPort, 0);
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_PORT), FALSE);
    }
    ShowValues();
}

LRESULT CPlotfeedDlg::OnMsgLoadJobs(WPARAM, LPARAM)
{
    RECT rect;
    CenterWindow();
    GetWindowRect(&rect);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, SWP_SHOWWINDOW);
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    SetFocus();

    CString text;
    if (ReadJobListFile(GetSenderFolder(), text))
        ParseJobList(text);
    else
        SetStatus(AfxLoadString(IDS_LIST_TOO_LONG));
    // The first job is selected only when none was current, so a list that arrives later does not
    // move the user's selection.
    if (m_nCurrentJob == 0 && m_nTotalJobs > 0) {
        m_nCurrentJob = 1;
        LoadJobHeader(0);
    }
    ShowValues();
    if (m_bStartAtOnce) {
        m_bStartAtOnce = FALSE;
        OnOK();
    }
    return 1;
}

LRESULT CPlotfeedDlg::OnPartStart(WPARAM wParam, LPARAM)
{
    ShowPartStatus(IDS_PART_START, static_cast<int>(wParam));
    return 1;
}

LRESULT CPlotfeedDlg::OnPartPercent(WPARAM wParam, LPARAM)
{
    SetProgress(static_cast<int>(wParam));
    return 1;
}

LRESULT CPlotfeedDlg::OnPartDone(WPARAM wParam, LPARAM)
{
    ShowPartStatus(IDS_PART_DONE, static_cast<int>(wParam));
    return 1;
}

void CPlotfeedDlg::OnDeltaposJobSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMUPDOWN* pUpDown = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // A positive step goes to a lower job number: from job 2, a delta of 1 leads to job 1. The
    // lower limit is applied before the upper one, so an empty list ends at 0 and not at 1.
    int nJob = m_nCurrentJob - pUpDown->iDelta;
    if (nJob < 1)
        nJob = 1;
    if (nJob > m_nTotalJobs)
        nJob = m_nTotalJobs;
    m_nCurrentJob = nJob;
    LoadJobHeader(m_nCurrentJob - 1);
    ShowValues();
    *pResult = 0;
}

// Start: one job per press.
void CPlotfeedDlg::OnOK()
{
    // A job on its way holds the port; Start is not re-entered, and a Start
    // pressed meanwhile leaves a requested stop in force.
    if (m_bRunning)
        return;
    m_bAbort = FALSE;
    // The typed number must be read before the range test, which is what catches a number outside
    // the list.
    ReadCurrentJob();
    if (m_nCurrentJob < 1 || m_nCurrentJob > m_nTotalJobs)
        return;
    const int nIndex = m_nCurrentJob - 1;
    CFile file;
    // Writers are kept out while the job is open, because the output reads the file again for each
    // copy and relies on the check made below.
    if (!file.Open(m_JobList[nIndex], CFile::modeRead | CFile::shareDenyWrite)) {
        CString text;
        text.Format(AfxLoadString(IDS_JOB_NOT_OPEN), static_cast<const char*>(m_JobList[nIndex]));
        SetStatus(text);
        return;
    }
    tagCUTJOBHEAD head;
    // The whole file is walked before the port is opened, so a damaged job sends no command at
    // all.
    const int nFault = CheckCutJobFile(file, head);
    if (nFault != CUTJOB_SOUND) {
        file.Close();
        RefuseJob(nIndex, nFault);
    } else {
        const BOOL bOpen = head.comm.nPort < 4 ? OpenPort(head.comm) : OpenFilePort(head.comm);
        if (!bOpen) {
            CString name;
            // Port numbers 0 and 1 become COM1 and COM2, 2 and 3 become LPT1 and LPT2. The return
            // below leaves the job current, so Start can be pressed again once the port is free.
            name.Format("%s%d", static_cast<const char*>(AfxLoadString(head.comm.nPort < 2 ? IDS_PORT_COM : IDS_PORT_LPT)),
                        head.comm.nPort < 2 ? head.comm.nPort + 1 : head.comm.nPort - 1);
            CString text;
            text.Format(AfxLoadString(IDS_PORT_NOT_OPEN), static_cast<const char*>(name));
            SetStatus(text);
            return;
        }
        m_CommPara = head.comm;
        m_dwBytesSent = 0;
        EnableOutputButtons(TRUE);
        // This call handles window messages while it sends, so the Abort and Cancel handlers can
        // run inside it. They only set flags; the file and the port are closed here after it
        // returns.
        OutputJob(file, head.cutter, head.cut);
        file.Close();
        ClosePort();
        ShowBytesSent(TRUE);
    }
    // Sent, stopped and refused jobs all come through here and count as done, so the next Start
    // takes the job after them.
    EnableOutputButtons(FALSE);
    ++m_nCurrentJob;
    m_bAbort = FALSE;
    m_bRunning = FALSE;
    LoadJobHeader(m_nCurrentJob - 1);
    ShowValues();
    // A Cancel given during output is carried out only now, when the file and the port are closed
    // and the dialog's members are no longer in use by OutputJob.
    if (m_bCancelPending) {
        EndSender();
        return;
    }
    // The job files stay until the last job has been handled, so an earlier job can still be
    // chosen and sent again. With 3 jobs this is reached when the current number becomes 4.
    if (m_nCurrentJob > m_nTotalJobs) {
        DeleteJobFiles();
        Sleep(PLOTFEED_END_PAUSE_MS);
        EndDialog(IDCANCEL);
    }
}

void CPlotfeedDlg::OnAbortOutput()
{
    // Outside a job there is nothing to stop, and a flag left set would have no output to act on.
    if (!m_bRunning)
        return;
    if (AskToCancel() != IDYES) {
        m_bAbort = FALSE;
        return;
    }
    // The output stops at its next write; Start then finishes the job.
    m_bAbort = TRUE;
    // Greys Abort so the stop is not asked for twice, and frees Cancel although the job may still
    // be winding down. OnCancel therefore has to deal with a running job.
    EnableOutputButtons(FALSE);
}

void CPlotfeedDlg::OnCancel()
{
    const int nAnswer = AskToCancel();
    if (m_bRunning) {
        if (nAnswer != IDYES) {
            m_bAbort = FALSE;
            return;
        }
        // The dialog must not end while OutputJob is still on the stack. The first flag stops the
        // output, the second tells OnOK to end the sender afterwards.
        m_bAbort = TRUE;
        m_bCancelPending = TRUE;
        EnableOutputButtons(FALSE);
        return;
    }
    if (nAnswer == IDYES)
        EndSender();
}

void CPlotfeedDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of a system command itself, so they are masked off before the
    // comparison.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CDialog about(IDD_ABOUTBOX, this);
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void CPlotfeedDlg::OnPaint()
{
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT rect;
    GetClientRect(&rect);
    // Centres the icon in the client area: a width of 36 with a 32-pixel icon gives x = 2.
    const int x = (rect.right - rect.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.bottom - rect.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

HCURSOR CPlotfeedDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

// The user may have typed another job number.
void CPlotfeedDlg::ReadCurrentJob()
{
    if (!m_hWnd)
        return;
    BOOL bNumber = FALSE;
    const UINT nJob = GetDlgItemInt(IDC_CURRENT_JOB, &bNumber, FALSE);
    // Text that is not a number leaves the current job as it was. The range is not tested here;
    // OnOK does that.
    if (bNumber)
        m_nCurrentJob = static_cast<int>(nJob);
}

void CPlotfeedDlg::ShowValues()
{
    // Job lists can be parsed before the window exists. The members hold the values until
    // OnInitDialog calls this again.
    if (!m_hWnd)
        return;
    SetDlgItemInt(IDC_TOTAL_JOBS, static_cast<UINT>(m_nTotalJobs));
    SetDlgItemInt(IDC_CURRENT_JOB, static_cast<UINT>(m_nCurrentJob));
    SetDlgItemInt(IDC_JOB_WIDTH, static_cast<UINT>(m_nJobWidth));
    SetDlgItemInt(IDC_JOB_LENGTH, static_cast<UINT>(m_nJobLength));
    SetDlgItemInt(IDC_COPIES, static_cast<UINT>(m_nCopies));
    SetDlgItemText(IDC_STATUS, m_strStatus);
}

void CPlotfeedDlg::SetStatus(const CString& text)
{
    // Kept in the member as well, since ShowValues writes the status line anew each time and would
    // otherwise lose the text.
    m_strStatus = text;
    if (m_hWnd)
        SetDlgItemText(IDC_STATUS, m_strStatus);
}

void CPlotfeedDlg::ShowPartStatus(UINT nFormatID, int nPart)
{
    CString text;
    text.Format(AfxLoadString(nFormatID), nPart);
    SetStatus(text);
    SetProgress(0);
}

void CPlotfeedDlg::SetProgress(int nPercent)
{
    if (m_hWnd)
        ::SendDlgItemMessageA(m_hWnd, IDC_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(nPercent), 0);
}

// Abort and Cancel are enabled in turn, never both by this method: Abort during output, Cancel
// otherwise.
void CPlotfeedDlg::EnableOutputButtons(BOOL bOutputRunning)
{
    if (!m_hWnd)
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_ABORT_OUTPUT), bOutputRunning);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), !bOutputRunning);
}

int CPlotfeedDlg::AskToCancel()
{
    return MessageBox(AfxLoadString(IDS_CANCEL_QUESTION), AfxLoadString(IDS_CANCEL_CAPTION), MB_YESNO | MB_ICONQUESTION);
}

// A damaged job is not sent and its file is kept for a look; it counts as
// done, so the jobs after it can go.
void CPlotfeedDlg::RefuseJob(int nIndex, int nFault)
{
    // The mark makes DeleteJobFiles pass over this file.
    m_JobRefused[nIndex] = 1;
    CString text;
    text.Format(AfxLoadString(IDS_JOB_DAMAGED), static_cast<const char*>(m_JobList[nIndex]),
                static_cast<const char*>(AfxLoadString(FaultStringID(nFault))));
    // The short reason stays in the status line after the message box, which also names the file,
    // has been closed.
    SetStatus(AfxLoadString(FaultStringID(nFault)));
    MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void CPlotfeedDlg::DeleteJobFiles()
{
    for (INT_PTR i = 0; i < m_JobList.GetSize(); ++i) {
        if (!m_JobRefused[i])
            DeleteFileA(m_JobList[i]);
    }
    // Both lists are emptied together to keep their indexes matched, and the total follows them.
    m_JobList.RemoveAll();
    m_JobRefused.RemoveAll();
    m_nTotalJobs = 0;
}

// Deletes the files of jobs not yet sent too, except refused ones. Call it only when no job is
// running, since OnOK holds the current file open during output.
void CPlotfeedDlg::EndSender()
{
    DeleteJobFiles();
    EndDialog(IDCANCEL);
}
