// The port a job goes to: a serial port with overlapped output and a reader
// thread that drains what the device sends back, a parallel port, or a
// further parallel port reached as a file.
#include "PlotfeedDlg.h"

#include "PlotfeedRes.h"

#include <cstring>

namespace {

const DWORD PORT_IN_QUEUE = 4096;
const DWORD PORT_OUT_QUEUE = 2048;
const DWORD PORT_READ_CHUNK = 80;
const DWORD PORT_READER_END_WAIT_MS = 5000;
const DWORD PORT_POLL_MS = 10;
// The longest a pending write waits before it looks at the window again.
const DWORD PORT_PUMP_INTERVAL_MS = 50;
// Showing the count after every short write would cost more than the write.
const DWORD PORT_STATUS_INTERVAL_MS = 100;
// Gathered device texts go out once they reach this many bytes.
const size_t PORT_WRITE_CHUNK = 4096;
const BYTE PORT_FLOW_DSR = 1;
const BYTE PORT_FLOW_CTS = 2;
const BYTE PORT_FLOW_XON = 4;

CString PortName(const tagCOMMPARA& port)
{
    CString prefix;
    prefix.LoadString(port.nPort < 2 ? IDS_PORT_COM : IDS_PORT_LPT);
    CString name;
    name.Format("%s%d", static_cast<const char*>(prefix), port.nPort < 2 ? port.nPort + 1 : port.nPort - 1);
    return name;
}

void ClearPortError(HANDLE hPort, DWORD* pErrors = nullptr, COMSTAT* pStat = nullptr)
{
    DWORD errors = 0;
    COMSTAT stat = {};
    ClearCommError(hPort, &errors, &stat);
    if (pErrors)
        *pErrors = errors;
    if (pStat)
        *pStat = stat;
}

// Marks a wait cursor for its life, putting back the cursor shown before.
class CPortWaitCursor {
public:
    CPortWaitCursor() : m_hOld(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~CPortWaitCursor() { SetCursor(m_hOld); }
    CPortWaitCursor(const CPortWaitCursor&) = delete;
    CPortWaitCursor& operator=(const CPortWaitCursor&) = delete;

private:
    HCURSOR m_hOld;
};

} // namespace

BOOL CPlotfeedDlg::IsSerialPort() const
{
    return m_bConnected && m_CommPara.nPort < 2;
}

BOOL CPlotfeedDlg::IsFilePort() const
{
    return m_FilePort.IsOpen();
}

int CPlotfeedDlg::OpenPort(tagCOMMPARA& port)
{
    ClosePort();
    m_osWrite = OVERLAPPED();
    m_osRead = OVERLAPPED();
    m_osWrite.hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_osRead.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CPortWaitCursor wait;
    m_CommPara = port;
    m_hPort = CreateFileA(PortName(port), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (m_hPort == INVALID_HANDLE_VALUE) {
        ClosePort();
        return 0;
    }
    const BOOL bSerial = port.nPort < 2;
    if (bSerial) {
        SetCommMask(m_hPort, EV_RXCHAR);
        SetupComm(m_hPort, PORT_IN_QUEUE, PORT_OUT_QUEUE);
        PurgeComm(m_hPort, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
        COMMTIMEOUTS timeouts = {};
        timeouts.ReadIntervalTimeout = MAXDWORD;
        // A baud rate of 0 configures nothing; it gets no time-out either.
        timeouts.WriteTotalTimeoutMultiplier = port.nBaudRate ? 19200 / port.nBaudRate : 0;
        if (!SetCommTimeouts(m_hPort, &timeouts)) {
            CString text;
            text.Format("%d", static_cast<int>(GetLastError()));
            MessageBox(text);
        }
        if (!SetupPort(port)) {
            ClosePort();
            return 0;
        }
    }
    m_bConnected = TRUE;
    m_Reader.hPort = m_hPort;
    m_Reader.bRun = TRUE;
    if (bSerial) {
        // Started once its record holds its id, which it clears when it ends.
        DWORD dwThreadID = 0;
        HANDLE hThread = CreateThread(nullptr, 0, PortReadThread, &m_Reader, CREATE_SUSPENDED, &dwThreadID);
        if (!hThread) {
            ClosePort();
            return 0;
        }
        m_Reader.dwThreadID = dwThreadID;
        m_Reader.hThread = hThread;
        ResumeThread(hThread);
        EscapeCommFunction(m_hPort, SETDTR);
    }
    return 1;
}

int CPlotfeedDlg::SetupPort(tagCOMMPARA& port)
{
    DCB dcb = {};
    dcb.DCBlength = sizeof dcb;
    GetCommState(m_hPort, &dcb);
    dcb.BaudRate = port.nBaudRate;
    dcb.ByteSize = port.nDataBits;
    dcb.Parity = port.nParity;
    dcb.StopBits = port.nStopBits;
    const BOOL bDsr = (port.nFlowControl & PORT_FLOW_DSR) != 0;
    dcb.fOutxDsrFlow = bDsr;
    dcb.fDtrControl = bDsr ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_ENABLE;
    const BOOL bCts = (port.nFlowControl & PORT_FLOW_CTS) != 0;
    dcb.fOutxCtsFlow = bCts;
    dcb.fRtsControl = bCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    const BOOL bXon = (port.nFlowControl & PORT_FLOW_XON) != 0;
    dcb.fInX = bXon;
    dcb.fOutX = bXon;
    dcb.fAbortOnError = FALSE;
    dcb.XonLim = 100;
    dcb.XoffLim = 100;
    dcb.XonChar = 17;
    dcb.XoffChar = 19;
    const BOOL bApplied = SetCommState(m_hPort, &dcb);
    if (!bApplied) {
        const int nError = static_cast<int>(GetLastError());
        CString format;
        format.LoadString(IDS_PORT_STATE_FAILED);
        CString text;
        text.Format(format, nError);
        MessageBox(text);
    }
    return bApplied;
}

int CPlotfeedDlg::OpenFilePort(tagCOMMPARA& port)
{
    ClosePort();
    m_CommPara = port;
    m_bConnected = m_FilePort.Open(PortName(port), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    return m_bConnected;
}

int CPlotfeedDlg::WritePort(const char* pszText)
{
    const DWORD nLength = static_cast<DWORD>(std::strlen(pszText));
    if (m_nDelay > 0)
        return SendBytes(pszText, nLength);
    // A write to a serial port costs far more than the few bytes of one
    // command: gathered, the commands keep the line busy.
    m_PortBuffer.insert(m_PortBuffer.end(), pszText, pszText + nLength);
    return m_PortBuffer.size() < PORT_WRITE_CHUNK ? 1 : FlushPort();
}

int CPlotfeedDlg::FlushPort()
{
    const int bSent =
        m_PortBuffer.empty() ? 1 : SendBytes(m_PortBuffer.data(), static_cast<DWORD>(m_PortBuffer.size()));
    m_PortBuffer.clear();
    return bSent;
}

int CPlotfeedDlg::SendBytes(const char* pBytes, DWORD nLength)
{
    DWORD nSent = 0;
    while (nSent < nLength) {
        if (m_nDelay > 0)
            Sleep(static_cast<DWORD>(m_nDelay));
        if (!WriteRest(pBytes, nLength, nSent))
            return 0;
    }
    m_dwBytesSent += nLength;
    ShowBytesSent(FALSE);
    return 1;
}

// One attempt at the unsent rest. Write errors never end the output by
// themselves: the window is served and the rest tried again, until it is
// written or the user stops the output. 0 when the output is to stop.
int CPlotfeedDlg::WriteRest(const char* pszText, DWORD nLength, DWORD& nSent)
{
    DWORD nWritten = 0;
    BOOL bDone;
    if (IsFilePort()) {
        bDone = WriteFile(m_FilePort.m_hFile, pszText + nSent, nLength - nSent, &nWritten, nullptr);
    } else {
        bDone = WriteFile(m_hPort, pszText + nSent, nLength - nSent, &nWritten, &m_osWrite);
        if (!bDone && GetLastError() == ERROR_IO_PENDING)
            bDone = WaitForPendingWrite(nWritten);
    }
    nSent += nWritten;
    if (!bDone && !IsFilePort())
        ClearPortError(m_hPort);
    if (bDone && nSent == nLength)
        return 1;
    PumpWaitingMessages();
    return m_bAbort ? 0 : 1;
}

// Serves the window while the write is pending. FALSE when the write ended
// in an error or the user stopped the output (the write is then cancelled).
int CPlotfeedDlg::WaitForPendingWrite(DWORD& nWritten)
{
    for (;;) {
        if (GetOverlappedResult(m_hPort, &m_osWrite, &nWritten, FALSE))
            return TRUE;
        const DWORD dwError = GetLastError();
        if (dwError != ERROR_IO_INCOMPLETE) {
            DWORD errors = 0;
            ClearPortError(m_hPort, &errors);
            if (errors) {
                CString text;
                text.Format("<CE-%u>", static_cast<unsigned>(errors));
                SetStatus(text);
            }
            return FALSE;
        }
        MsgWaitForMultipleObjects(1, &m_osWrite.hEvent, FALSE, PORT_PUMP_INTERVAL_MS, QS_ALLINPUT);
        PumpWaitingMessages();
        if (m_bAbort) {
            CancelIo(m_hPort);
            GetOverlappedResult(m_hPort, &m_osWrite, &nWritten, TRUE);
            return FALSE;
        }
    }
}

void CPlotfeedDlg::ShowBytesSent(BOOL bNow)
{
    if (!m_hWnd || IsIconic())
        return;
    const DWORD dwTick = GetTickCount();
    if (!bNow && dwTick - m_dwLastStatusTick < PORT_STATUS_INTERVAL_MS)
        return;
    m_dwLastStatusTick = dwTick;
    CString text;
    CString format;
    format.LoadString(IDS_BYTES_SENT);
    text.Format(format, static_cast<int>(m_dwBytesSent));
    SetStatus(text);
}

void CPlotfeedDlg::PumpWaitingMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            m_bAbort = TRUE;
            return;
        }
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void CPlotfeedDlg::ClosePort()
{
    if (m_bConnected)
        FlushPort();
    m_PortBuffer.clear();
    m_bConnected = FALSE;
    if (m_FilePort.IsOpen())
        m_FilePort.Close();
    m_Reader.bRun = FALSE;
    if (m_hPort != INVALID_HANDLE_VALUE) {
        SetCommMask(m_hPort, 0);
        HANDLE hThread = m_Reader.hThread.exchange(nullptr);
        // A reader that has not ended by then still uses the handle and its
        // record: its I/O is cancelled and it is waited for before anything
        // it holds is closed.
        if (hThread && WaitForSingleObject(hThread, PORT_READER_END_WAIT_MS) == WAIT_TIMEOUT) {
            CancelIoEx(m_hPort, nullptr);
            WaitForSingleObject(hThread, INFINITE);
        }
        if (hThread)
            CloseHandle(hThread);
        EscapeCommFunction(m_hPort, CLRDTR);
        // A finished write may still wait in the driver's output queue (a USB
        // adapter's, or the terminal's under Wine): what the job wrote goes out
        // unless the output was stopped.
        const DWORD dwPurge = m_bAbort ? PURGE_TXABORT | PURGE_TXCLEAR : 0;
        PurgeComm(m_hPort, dwPurge | PURGE_RXABORT | PURGE_RXCLEAR);
        CloseHandle(m_hPort);
        m_hPort = INVALID_HANDLE_VALUE;
    }
    m_Reader.hPort = INVALID_HANDLE_VALUE;
    m_Reader.dwThreadID = 0;
    for (HANDLE* pEvent : {&m_osWrite.hEvent, &m_osRead.hEvent}) {
        if (*pEvent) {
            CloseHandle(*pEvent);
            *pEvent = nullptr;
        }
    }
}

namespace {

// The next event of the port's mask; FALSE when the wait failed or ended
// without one.
BOOL WaitForPortEvent(HANDLE hPort, OVERLAPPED& os, DWORD& dwEvent)
{
    if (WaitCommEvent(hPort, &dwEvent, &os))
        return TRUE;
    DWORD dwDone = 0;
    return GetLastError() == ERROR_IO_PENDING && GetOverlappedResult(hPort, &os, &dwDone, TRUE) && dwEvent != 0;
}

} // namespace

DWORD WINAPI PortReadThread(LPVOID pParam)
{
    tagPORTREADER* pRecord = static_cast<tagPORTREADER*>(pParam);
    OVERLAPPED os = {};
    os.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!os.hEvent) {
        CString text;
        CString caption;
        text.LoadString(IDS_EVENT_FAILED);
        caption.LoadString(IDS_EVENT_FAILED_CAPTION);
        MessageBoxA(nullptr, text, caption, MB_ICONEXCLAMATION | MB_OK);
        return 0;
    }
    if (!SetCommMask(pRecord->hPort, EV_RXCHAR)) {
        CloseHandle(os.hEvent);
        pRecord->dwThreadID = 0;
        return 0;
    }
    BYTE buffer[PORT_READ_CHUNK];
    while (pRecord->bRun) {
        DWORD dwEvent = 0;
        if (!WaitForPortEvent(pRecord->hPort, os, dwEvent)) {
            // Where the port gives no events (Wine on a pseudo-terminal ends
            // every wait at once), the reader looks for bytes now and then.
            Sleep(PORT_POLL_MS);
            dwEvent = EV_RXCHAR;
        }
        if (dwEvent & EV_RXCHAR) {
            while (ReadPortData(pRecord, buffer, sizeof buffer) > 0) {
            }
        }
    }
    CloseHandle(os.hEvent);
    pRecord->dwThreadID = 0;
    return 1;
}

DWORD ReadPortData(tagPORTREADER* pRecord, BYTE* pBuffer, DWORD nMax)
{
    COMSTAT stat = {};
    ClearPortError(pRecord->hPort, nullptr, &stat);
    const DWORD nToRead = stat.cbInQue < nMax ? stat.cbInQue : nMax;
    if (nToRead == 0)
        return 0;
    DWORD nRead = 0;
    if (ReadFile(pRecord->hPort, pBuffer, nToRead, &nRead, pRecord->pRead))
        return nRead;
    if (GetLastError() != ERROR_IO_PENDING) {
        ClearPortError(pRecord->hPort);
        return 0;
    }
    while (!GetOverlappedResult(pRecord->hPort, pRecord->pRead, &nRead, TRUE)) {
        if (GetLastError() != ERROR_IO_INCOMPLETE) {
            ClearPortError(pRecord->hPort);
            return nRead;
        }
    }
    return nRead;
}
