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

#include <testkit/CutJobFiles.h>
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
    testkit::CutJobHead head = testkit::HpglHead();
    head.comm.nBaudRate = nBaud;
    head.cut.nMediaSize2 = 5000;
    const int nPoints = 48;
    const size_t nPolylineBytes = (nPoints + 1) * sizeof(POINT) + sizeof(tagCUTSTARTPOINT);
    std::vector<testkit::StepLine> lines(2 * 1024 * 1024 / nPolylineBytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const double cx = 2000 + (i % 40) * 500.0, cy = 2000 + (i / 40) * 500.0, r = 200 + (i % 7) * 20.0;
        for (int k = 0; k <= nPoints; ++k) {
            const double a = 2 * 3.14159265 * (k % nPoints) / nPoints;
            lines[i].push_back({static_cast<LONG>(cx + r * std::cos(a)), static_cast<LONG>(cy + r * std::sin(a))});
        }
    }
    return testkit::JobBytes(head, lines);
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
    const testkit::JobFile jobFile(job);
    const char* path = jobFile.Path().c_str();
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
