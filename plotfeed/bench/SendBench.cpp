// Sends a cut job of about 2 MB through the sender's serial port to the far
// end of a pseudo-terminal and prints how fast the commands go out against
// the rate of the line the port is set to: a line is kept busy when the
// sender gives it at least as many bytes per second as it carries. The
// pseudo-terminal itself takes bytes at any rate; a last row has the far end
// take them no faster than a 115,200 baud line would, and prints how busy
// that line was kept.
//   plotfeed_bench [seconds of the paced row, default 10]
#include "CutJobFile.h"
#include "PlotfeedDlg.h"
#include "PlotfeedRes.h"

#include <testkit/GoldenBytes.h>
#include <testkit/ProcessTime.h>
#include <testkit/PtyLine.h>

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Letter-like outlines: closed polylines of 48 points on circles, laid out in
// rows, until the job file reaches about 2 MB.
testkit::Bytes TwoMegabyteJob(WORD nBaud)
{
    tagCUTJOBHEAD head;
    std::memset(&head, 0, sizeof head);
    head.comm.nDataBits = 8;
    head.comm.nBaudRate = nBaud;
    tagCUTTERPARA& c = head.cutter;
    c.nResolutionX = c.nResolutionY = 1016;
    c.nOrientation = 1;
    std::strcpy(c.szPenUp, "PU");
    std::strcpy(c.szPenDown, "PD");
    std::strcpy(c.szSeparator, ",");
    std::strcpy(c.szTerminator, ";");
    std::strcpy(c.szInit, "IN;PA");
    std::strcpy(c.szPageEnd, "!PG");
    head.cut.nMediaSize1 = 600;
    head.cut.nMediaSize2 = 5000;
    head.cut.nCopyMode = 1;
    head.cut.nCopiesX = head.cut.nCopiesY = 1;

    const int nPoints = 48;
    const size_t nTarget = 2 * 1024 * 1024;
    testkit::Bytes body;
    std::vector<tagCUTSTARTPOINT> table;
    body.reserve(nTarget + 4096);
    for (int i = 0; 450 + body.size() + table.size() * sizeof(tagCUTSTARTPOINT) < nTarget; ++i) {
        const double cx = 2000 + (i % 40) * 500, cy = 2000 + (i / 40) * 500, r = 200 + (i % 7) * 20;
        tagCUTSTARTPOINT record = {};
        record.nNext = static_cast<int>(table.size()) + 1;
        record.nFilePos = static_cast<int>(450 + body.size());
        record.nPointNum = nPoints + 1;
        for (int k = 0; k <= nPoints; ++k) {
            const double a = 2 * 3.14159265 * (k % nPoints) / nPoints;
            const POINT p = {static_cast<LONG>(cx + r * std::cos(a)), static_cast<LONG>(cy + r * std::sin(a))};
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&p);
            body.insert(body.end(), bytes, bytes + sizeof p);
        }
        table.push_back(record);
    }
    table.back().nNext = -1;
    head.cut.nExtentValid = 1;
    head.cut.nMaxX = 22000;
    head.cut.nMaxY = 2000 + static_cast<int>(table.size() / 40 + 1) * 500;
    head.cut.nStartTablePos = static_cast<int>(450 + body.size());
    const size_t nTable = table.size() * sizeof(tagCUTSTARTPOINT);
    testkit::Bytes job(sizeof head + body.size() + nTable);
    std::memcpy(job.data(), &head, sizeof head);
    std::memcpy(job.data() + sizeof head, body.data(), body.size());
    std::memcpy(job.data() + sizeof head + body.size(), table.data(), nTable);
    return job;
}

CPlotfeedDlg* g_pPaced = nullptr;

// Stops the paced row as the user's abort would.
void CALLBACK StopPacedOutput(HWND, UINT, UINT_PTR, DWORD)
{
    g_pPaced->m_bAbort = TRUE;
}

struct SendFigures {
    DWORD nBytes;
    double dWall;
    double dCpu;
};

// The whole job through COM1, the sender's window open but hidden.
SendFigures SendJob(const testkit::Bytes& job, const testkit::PtyLineOptions& options, DWORD nStopAfterMs)
{
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "vx6", 0, path);
    testkit::WriteFileBytes(path, job);
    testkit::PtyLine line("com1", options);
    SendFigures figures = {0, 0, 0};
    CPlotfeedDlg dlg;
    CFile file;
    tagCUTJOBHEAD head;
    if (!line.Ready() || !dlg.Create(IDD_PLOTFEED_DIALOG) || !file.Open(path, CFile::modeRead)
        || CheckCutJobFile(file, head) != CUTJOB_SOUND || !dlg.OpenPort(head.comm)) {
        std::printf("set-up failed\n");
        return figures;
    }
    g_pPaced = &dlg;
    const UINT_PTR timer = nStopAfterMs ? SetTimer(nullptr, 0, nStopAfterMs, StopPacedOutput) : 0;
    const double dCpu = ProcessSeconds();
    const DWORD dwStart = GetTickCount();
    dlg.OutputJob(file, head.cutter, head.cut);
    figures.dWall = (GetTickCount() - dwStart) / 1000.0;
    figures.dCpu = ProcessSeconds() - dCpu;
    figures.nBytes = static_cast<DWORD>(line.Received().size());
    if (timer)
        KillTimer(nullptr, timer);
    dlg.ClosePort();
    file.Close();
    dlg.DestroyWindow();
    DeleteFileA(path);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    const double dPacedSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const testkit::Bytes job = TwoMegabyteJob(9600);
    std::printf("job file %zu bytes\n", job.size());
    for (WORD nBaud : {9600, 56000}) {
        const SendFigures f = SendJob(TwoMegabyteJob(nBaud), {}, 0);
        const double dRate = f.nBytes / f.dWall;
        std::printf("port at %5u baud: %lu command bytes in %.2f s wall, %.2f s processor: %.0f bytes/s; "
                    "line rates %u baud %.0f bytes/s (x%.1f), 115200 baud 11520 bytes/s (x%.1f)\n",
                    nBaud, static_cast<unsigned long>(f.nBytes), f.dWall, f.dCpu, dRate, nBaud, nBaud / 10.0,
                    dRate / (nBaud / 10.0), dRate / 11520.0);
    }
    testkit::PtyLineOptions paced;
    paced.lineRate = 11520;
    const SendFigures f = SendJob(TwoMegabyteJob(56000), paced, static_cast<DWORD>(dPacedSeconds * 1000));
    std::printf("far end at 115200 baud (11520 bytes/s): %lu bytes in %.2f s wall, %.2f s processor: line %.1f%% busy\n",
                static_cast<unsigned long>(f.nBytes), f.dWall, f.dCpu, 100.0 * f.nBytes / (11520.0 * f.dWall));
    return 0;
}
