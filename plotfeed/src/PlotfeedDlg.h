#pragma once
// The cutter sender's one window: the list of job files handed over by the
// main program, the current job's size, copies and port, the progress of the
// job being prepared or sent, and the port the current job is written to.
#include "CutJobFile.h"

#include <classlib/Array.h>
#include <classlib/Dialog.h>
#include <classlib/File.h>
#include <classlib/String.h>

#include <windows.h>

#include <atomic>
#include <vector>

// Shared by the window's thread and the port's reader thread. The words the
// two exchange are atomic.
struct tagPORTREADER {
    HANDLE hPort;
    std::atomic<BOOL> bRun;
    std::atomic<DWORD> dwThreadID;
    std::atomic<HANDLE> hThread;
    OVERLAPPED* pRead;
};

// The reader thread of an open serial port: reads and drops what the device
// sends until the run flag is cleared and the port's event mask emptied.
DWORD WINAPI PortReadThread(LPVOID pRecord);
// Reads at most nMax waiting bytes; returns how many were read.
DWORD ReadPortData(tagPORTREADER* pRecord, BYTE* pBuffer, DWORD nMax);

// A point on its way to the device: 64-bit, so that offsets, copies and the
// knife margin never overflow whatever the job file holds.
struct tagSTEPPOINT {
    long long x;
    long long y;
};

class CPlotfeedDlg : public CDialog {
public:
    explicit CPlotfeedDlg(CWnd* pParent = nullptr);
    ~CPlotfeedDlg() override;

    // Appends the job files a job list names (the main program's hand-over
    // text, or the command line) and sets the start-at-once flag.
    void ParseJobList(const CString& text);
    // Shows the size, copies and port of job nIndex (from 0).
    void LoadJobHeader(int nIndex);

    // Ports: 0 to 3 COM1, COM2, LPT1, LPT2; 4 and above further parallel
    // ports reached as files.
    int OpenPort(tagCOMMPARA& port);
    int SetupPort(tagCOMMPARA& port);
    int OpenFilePort(tagCOMMPARA& port);
    // 1 when the whole text went out, 0 when the output is to stop. Without
    // a device delay the texts are gathered and go out in chunks: FlushPort
    // writes what is gathered.
    int WritePort(const char* pszText);
    int FlushPort();
    void ClosePort();

    // The device commands of one job; the job file is open and its head read.
    int OutputJob(CFile& file, tagCUTTERPARA& cutter, tagCUTOUTPARA& cut);
    int SendPolylines(CFile& file, tagCUTTERPARA& cutter, tagCUTOUTPARA& cut, long long dx, long long dy);
    int OutputRing(POINT* pPoints, int nCount, tagCUTTERPARA& cutter, tagCUTOUTPARA& cut, long long dx,
                   long long dy);
    void TransformPoint(tagSTEPPOINT& point, long long nWidth, long long nHeight, int nOrientation);

    // The job list, in the order received; numbered from 1 on the screen.
    CStringArray m_JobList;
    // Jobs found damaged at Start: not sent, and their files are kept.
    CByteArray m_JobRefused;
    int m_nTotalJobs;
    int m_nCurrentJob;
    int m_nJobWidth;
    int m_nJobLength;
    int m_nCopies;
    CString m_strStatus;
    BOOL m_bStartAtOnce;
    BOOL m_bAbort;
    BOOL m_bRunning;
    DWORD m_dwBytesSent;
    // Device texts gathered for the next write to the port.
    std::vector<char> m_PortBuffer;
    tagCOMMPARA m_CommPara;

    // Port state.
    HANDLE m_hPort;
    BOOL m_bConnected;
    OVERLAPPED m_osWrite;
    OVERLAPPED m_osRead;
    tagPORTREADER m_Reader;
    CFile m_FilePort;
    int m_nDelay;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg LRESULT OnMsgLoadJobs(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPartStart(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPartPercent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPartDone(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDeltaposJobSpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAbortOutput();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()

private:
    // Dialog state.
    void ReadCurrentJob();
    void ShowValues();
    void SetStatus(const CString& text);
    void SetProgress(int nPercent);
    // A part's status text, the progress back at 0.
    void ShowPartStatus(UINT nFormatID, int nPart);
    void EnableOutputButtons(BOOL bOutputRunning);
    int AskToCancel();
    void RefuseJob(int nIndex, int nFault);
    void DeleteJobFiles();
    void EndSender();
    // Dispatches the messages that wait, without waiting for one, so that the
    // window, Abort, Cancel and the main program's messages are served while a
    // job is written. WM_QUIT stops the output.
    void PumpWaitingMessages();
    BOOL IsSerialPort() const;
    BOOL IsFilePort() const;
    void ShowBytesSent(BOOL bNow);
    int SendBytes(const char* pBytes, DWORD nLength);
    int WriteRest(const char* pszText, DWORD nLength, DWORD& nSent);
    int OutputCommands(CFile& file, tagCUTTERPARA& cutter, tagCUTOUTPARA& cut);
    int WaitForPendingWrite(DWORD& nWritten);
    int SendText(const char* pszFormat, ...);
    void AddCornerPoints(char* pszPiece, size_t nRoom, const tagSTEPPOINT& q, const tagSTEPPOINT& prev,
                         const tagSTEPPOINT& o, long long k);
    void PrepareCommands(const tagCUTTERPARA& cutter);

    HICON m_hIcon;
    BOOL m_bCancelPending;
    DWORD m_dwLastStatusTick;

    // Output state: the job's command strings, each cut to its field, the
    // knife vector carried from one cut to the next, and the buffers.
    char m_szPenUp[7];
    char m_szPenDown[7];
    char m_szSeparator[7];
    char m_szTerminator[7];
    char m_szInit[27];
    char m_szFeed[11];
    char m_szEnd[11];
    char m_szPressCmd[7];
    char m_szSpeedCmd[7];
    tagSTEPPOINT m_KnifeVector;
    long long m_nMediaW;
    long long m_nMediaH;
    std::vector<POINT> m_Points;
    std::vector<tagSTEPPOINT> m_StepPoints;
    char m_szCommand[1024];
};
