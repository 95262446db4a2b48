#include "JobSending.h"
#include "PlotfeedDlg.h"

#include <testkit/CutJobFiles.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/PtyLine.h>

#include <gtest/gtest.h>

#include <string>

using testkit::HpglHead;
using testkit::JobBytes;
using testkit::JobFile;
using testkit::StepLine;

namespace {

tagCOMMPARA SerialPort(WORD nBaud, BYTE nFlow = 0)
{
    tagCOMMPARA port = {};
    port.nPort = 0;
    port.nDataBits = 8;
    port.nFlowControl = nFlow;
    port.nBaudRate = nBaud;
    return port;
}

std::string Text(const testkit::Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A job of many short polylines: about 100 bytes of commands each.
std::vector<StepLine> ManyPolylines(int nCount)
{
    std::vector<StepLine> lines;
    for (int i = 0; i < nCount; ++i)
        lines.push_back({{i, 0}, {i + 1000, 0}, {i + 1000, 1000}, {i, 1000}, {i, 0}});
    return lines;
}

} // namespace

// A pseudo-terminal keeps 8 data bits without parity whatever it is told,
// Linux knows no 14400 or 56000 baud (Wine sets 38400 with a divisor that
// only a real UART takes), and Wine has no DTR/DSR flow control: what the
// far end of this line can show is the baud rate, the stop bits, the
// CTS and XON/XOFF flow control and the time-outs.
TEST(PortAccess, SerialPortTakesTheRecordsSettingsAndTimeOuts)
{
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    const struct {
        WORD nBaud;
        BYTE nStopBits, nFlow;
        DWORD nMultiplier;
        BOOL bCts, bXon;
    } cases[] = {
        {110, 0, 0, 174, FALSE, FALSE},   {9600, 2, 2, 2, TRUE, FALSE}, {19200, 0, 4, 1, FALSE, TRUE},
        {38400, 2, 6, 0, TRUE, TRUE},     {56000, 0, 0, 0, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        CPlotfeedDlg dlg;
        tagCOMMPARA port = SerialPort(c.nBaud, c.nFlow);
        port.nStopBits = c.nStopBits;
        ASSERT_EQ(dlg.OpenPort(port), 1) << c.nBaud;
        COMMTIMEOUTS timeouts = {};
        ASSERT_TRUE(GetCommTimeouts(dlg.m_hPort, &timeouts));
        EXPECT_EQ(timeouts.ReadIntervalTimeout, MAXDWORD);
        EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, 0u);
        EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, c.nMultiplier) << c.nBaud;
        DCB dcb = {};
        dcb.DCBlength = sizeof dcb;
        ASSERT_TRUE(GetCommState(dlg.m_hPort, &dcb));
        if (c.nBaud != 56000) {
            EXPECT_EQ(dcb.BaudRate, c.nBaud);
        }
        EXPECT_EQ(dcb.StopBits, c.nStopBits) << c.nBaud;
        EXPECT_EQ(dcb.fOutxCtsFlow, static_cast<DWORD>(c.bCts)) << c.nBaud;
        EXPECT_EQ(dcb.fOutX, static_cast<DWORD>(c.bXon)) << c.nBaud;
        EXPECT_EQ(dcb.fInX, static_cast<DWORD>(c.bXon)) << c.nBaud;
        EXPECT_EQ(dcb.XonChar, 17);
        EXPECT_EQ(dcb.XoffChar, 19);
        EXPECT_NE(dlg.m_Reader.hThread.load(), nullptr);
        dlg.ClosePort();
        EXPECT_EQ(dlg.m_Reader.hThread.load(), nullptr);
        EXPECT_EQ(dlg.m_Reader.dwThreadID.load(), 0u);
    }
}

TEST(PortAccess, AJobArrivesAtTheFarEndOfTheSerialLine)
{
    testkit::PtyLine line("com1");
    ASSERT_TRUE(line.Ready());
    JobFile job(JobBytes(HpglHead(), {{{0, 0}, {100, 0}, {100, 100}}}));
    CPlotfeedDlg dlg;
    plotfeedtest::SendJobFile(dlg, job.Path());
    dlg.ClosePort();
    const std::string expected = "IN;PA;PU0,0;PD100,0,100,100;PU0,100;!PG100;;";
    line.WaitForBytes(expected.size(), 5000);
    EXPECT_EQ(Text(line.Received()), expected);
    EXPECT_EQ(dlg.m_dwBytesSent, expected.size());
}

TEST(PortAccess, ADeviceThatAnswersAllTheTimeDoesNotHoldTheOutputUp)
{
    testkit::PtyLineOptions options;
    options.answerRate = 300000;
    testkit::PtyLine line("com1", options);
    ASSERT_TRUE(line.Ready());
    JobFile job(JobBytes(HpglHead(), ManyPolylines(200)));
    CPlotfeedDlg dlg;
    plotfeedtest::SendJobFile(dlg, job.Path());
    // Open long enough that a busy machine's relay still answers several
    // times what the line's buffers hold.
    Sleep(3000);
    dlg.ClosePort();
    ASSERT_TRUE(line.WaitForBytes(dlg.m_dwBytesSent, 10000));
    // Far more than the line's buffers hold was taken from it and dropped.
    EXPECT_GT(line.Stop(), 256 * 1024);
}

TEST(PortAccess, ParallelPortsGetNoSerialSetUp)
{
    testkit::PtyLine line("lpt2");
    ASSERT_TRUE(line.Ready());
    CPlotfeedDlg dlg;
    tagCOMMPARA port = SerialPort(0);
    port.nPort = 3;
    ASSERT_EQ(dlg.OpenPort(port), 1);
    EXPECT_EQ(dlg.m_Reader.hThread.load(), nullptr);
    EXPECT_EQ(dlg.WritePort("IN;"), 1);
    dlg.ClosePort();
    EXPECT_TRUE(line.WaitForBytes(3, 5000));
    EXPECT_EQ(Text(line.Received()), "IN;");
}

// The driver may still hold what a finished job wrote when the port is
// closed (a slow line here): it reaches the device all the same. Only a
// stopped job's queued bytes are dropped.
TEST(PortAccess, BytesQueuedAtTheEndOfAJobReachTheDeviceUnlessTheOutputWasStopped)
{
    const struct {
        BYTE nPort;
        const char* device;
        BOOL bStopped;
        size_t nBytes;
        double lineRate;
    } cases[] = {
        {0, "com1", FALSE, 8000, 10000},
        {3, "lpt2", FALSE, 8000, 10000},
        // Six seconds of line: the far end cannot have taken it all before the purge.
        {3, "lpt2", TRUE, 6000, 1000},
    };
    for (const auto& c : cases) {
        testkit::PtyLineOptions slow;
        slow.lineRate = c.lineRate;
        testkit::PtyLine line(c.device, slow);
        ASSERT_TRUE(line.Ready());
        CPlotfeedDlg dlg;
        tagCOMMPARA port = SerialPort(9600);
        port.nPort = c.nPort;
        ASSERT_EQ(dlg.OpenPort(port), 1) << c.device;
        const std::string text(c.nBytes, 'x');
        ASSERT_EQ(dlg.WritePort(text.c_str()), 1);
        ASSERT_EQ(dlg.FlushPort(), 1);
        dlg.m_bAbort = c.bStopped;
        dlg.ClosePort();
        if (c.bStopped) {
            line.Stop();
            EXPECT_LT(line.Received().size(), text.size()) << c.device;
        } else {
            line.WaitForBytes(text.size(), 10000);
            EXPECT_EQ(line.Received().size(), text.size()) << c.device;
        }
    }
}

// Wine lets a second handle open a serial device, so the port in use by
// another program cannot be shown here; a port that is not there can.
TEST(PortAccess, AMissingPortIsNotOpenedAndNothingIsShown)
{
    testkit::MessageBoxRecorder boxes;
    CPlotfeedDlg dlg;
    tagCOMMPARA port = SerialPort(9600);
    port.nPort = 2;
    EXPECT_EQ(dlg.OpenPort(port), 0);
    EXPECT_EQ(dlg.m_hPort, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(boxes.Boxes().empty());
}
