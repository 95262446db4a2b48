#include <panelkit/JobHandOver.h>

#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <geomstore/JobHandOver.h>

#include <classlib/File.h>
#include <classlib/MessageBox.h>

#include <vector>

namespace {

const DWORD HANDOVER_LOOK_INTERVAL_MS = 50;

const tagSENDERINFO HANDOVER_SENDERS[SENDER_KINDS] = {
    {IDS_SENDER_CUTTER, "Plotfeed.exe", "CutterJob.txt"},   {IDS_SENDER_HALFCUT, "Semitrim.exe", "CutterJob.txt"},
    {IDS_SENDER_ENGRAVER, "Carvefeed.exe", "GraveJob.txt"}, {IDS_SENDER_LASER, "Beamfeed.exe", "LaserJob.txt"},
    {IDS_SENDER_SAWER, "Jigfeed.exe", "SawerJob.txt"},
};

CString SenderTitle(const tagSENDERINFO& sender)
{
    CString title;
    title.LoadString(sender.nTitleID);
    return title;
}

HWND FindSender(const CString& title)
{
    return FindWindowA(nullptr, title);
}

// Top-most at the rectangle it has, repainted, and centred on the work area.
void BringSenderForward(HWND hSender)
{
    RECT rect;
    GetWindowRect(hSender, &rect);
    const int cx = rect.right - rect.left;
    const int cy = rect.bottom - rect.top;
    SetWindowPos(hSender, HWND_TOPMOST, rect.left, rect.top, cx, cy, SWP_SHOWWINDOW);
    MoveWindow(hSender, rect.left, rect.top, cx, cy, TRUE);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(hSender, nullptr, work.left + (work.right - work.left - cx) / 2,
                 work.top + (work.bottom - work.top - cy) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Starts the sender with the command line; the process handle, when asked
// for, lets the caller see it end.
BOOL StartSender(const CString& program, const CString& commandLine, HANDLE* phProcess)
{
    SECURITY_ATTRIBUTES security = {};
    security.nLength = sizeof security;
    security.bInheritHandle = TRUE;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWDEFAULT;
    std::vector<char> line(commandLine.operator LPCSTR(), commandLine.operator LPCSTR() + commandLine.GetLength() + 1);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program, line.data(), &security, &security, TRUE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &process))
        return FALSE;
    CloseHandle(process.hThread);
    if (phProcess)
        *phProcess = process.hProcess;
    else
        CloseHandle(process.hProcess);
    return TRUE;
}

// Looks for the window until it is there, the sender has ended or the time
// is up; the thread sleeps between two looks.
HWND WaitForSender(const CString& title, HANDLE hProcess)
{
    const DWORD dwStart = GetTickCount();
    for (;;) {
        if (HWND hSender = FindSender(title))
            return hSender;
        if (GetTickCount() - dwStart > SENDER_START_WAIT_MS
            || (hProcess && WaitForSingleObject(hProcess, HANDOVER_LOOK_INTERVAL_MS) == WAIT_OBJECT_0))
            return nullptr;
        if (!hProcess)
            Sleep(HANDOVER_LOOK_INTERVAL_MS);
    }
}

struct SenderAnswer {
    bool bArrived = false;
};

void CALLBACK SenderAnswered(HWND, UINT, ULONG_PTR dwData, LRESULT)
{
    reinterpret_cast<SenderAnswer*>(dwData)->bArrived = true;
}

// A sender told to start at once cuts before it answers. Meanwhile the output dialog and the
// windows under the sender's go on painting; the user's input waits for the answer.
void TellSenderKeepPainting(HWND hSender, WPARAM nFiles)
{
    SenderAnswer answer;
    if (!SendMessageCallbackA(hSender, WM_JOB_LOADLIST, nFiles, 0, SenderAnswered,
                              reinterpret_cast<ULONG_PTR>(&answer)))
        return;
    while (!answer.bArrived && IsWindow(hSender)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, HANDOVER_LOOK_INTERVAL_MS, QS_PAINT | QS_SENDMESSAGE);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            DispatchMessageA(&msg);
        // Looking is what delivers the answer.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD);
    }
}

BOOL WriteJobList(const CString& path, const CString& text)
{
    CFile file;
    return file.Open(path, CFile::modeCreate | CFile::modeWrite) &&
           file.Write(static_cast<const char*>(text), static_cast<UINT>(text.GetLength()));
}

} // namespace

const tagSENDERINFO& GetSenderInfo(int nKind)
{
    return HANDOVER_SENDERS[nKind >= 0 && nKind < SENDER_KINDS ? nKind : SENDER_CUT];
}

CString FormatJobList(const CStringArray& files, BOOL bStartAtOnce)
{
    CString text;
    if (bStartAtOnce)
        text = "T";
    else
        text.Format("%d", static_cast<int>(files.GetSize()));
    // A name with a blank in it would fall apart at the sender: it goes in quotes.
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        text += files[i].Find(' ') < 0 ? CString(" ") + files[i] : CString(" \"") + files[i] + "\"";
    return text;
}

int HandOverJob(const CString& folder, int nKind, const char* pszFirstCommandLine, BOOL bStartAtOnce,
                const PrepareJobFiles& prepare)
{
    const tagSENDERINFO& sender = GetSenderInfo(nKind);
    const CString title = SenderTitle(sender);
    const CString program = folder + "\\" + sender.pszProgram;
    const CString listPath = folder + "\\" + sender.pszJobList;

    HWND hSender = FindSender(title);
    if (hSender) {
        BringSenderForward(hSender);
    } else {
        HANDLE hProcess = nullptr;
        if (StartSender(program, pszFirstCommandLine ? pszFirstCommandLine : "", &hProcess)) {
            hSender = WaitForSender(title, hProcess);
            CloseHandle(hProcess);
        }
        if (!hSender) {
            outputdialogs::TellAboutFile(IDS_SENDER_NOT_STARTED, program);
            return 0;
        }
    }

    CStringArray files;
    if (!prepare(CWnd::FromHandle(hSender), files))
        return 0;
    const CString list = FormatJobList(files, bStartAtOnce);
    if (!WriteJobList(listPath, list)) {
        outputdialogs::TellAboutFile(IDS_JOBLIST_NOT_WRITTEN, listPath);
        return 0;
    }
    hSender = FindSender(title);
    if (hSender) {
        BringSenderForward(hSender);
        TellSenderKeepPainting(hSender, static_cast<WPARAM>(files.GetSize()));
        return 1;
    }
    // The sender went away meanwhile: the list goes with it as it starts.
    if (StartSender(program, list, nullptr))
        return 1;
    outputdialogs::TellAboutFile(IDS_SENDER_NOT_STARTED, program);
    return 0;
}
