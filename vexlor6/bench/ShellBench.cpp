// The main program's start-up to an idle main window, and the open and save of a document of
// 10,000 elements through the program's own document commands beside the document stream alone;
// beside the open, what an empty document's open costs (the document window itself) and a full
// redraw of the opened window, which together make up what the open takes beyond the stream.
#include "../tests/ProgramRun.h"
#include "../tests/ShellHost.h"

#include <classlib/Archive.h>
#include <classlib/File.h>
#include <itempool/GraphSet.h>
#include <panelkit/ViewMessages.h>
#include <testkit/Installation.h>
#include <testkit/WindowPixels.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// FillDocument sets 100 elements to a row, so 10,000 of them make 100 rows: x runs from 5 to 203
// and y from 5 to 282.2.
const int kElements = 10000;
// Start-ups and rounds are odd in number, so Median has a true middle value to pick: index 2 of 5.
const int kStarts = 5;
const int kRounds = 5;

// Runs the step once on the calling thread and gives its wall time with fractions of a
// millisecond. The steady clock is never set back, so a change of the system time cannot bend a
// result. What the step returns is lost; a caller that needs it must keep it through a capture.
double Milliseconds(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's samples in the order they were taken. The list must
// not be empty, as the index would then lie outside it; an even count would give the upper of the
// two middle values.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Called by EnumWindows for each top-level window. The pair behind lParam carries the process id
// in and the window found out; returning FALSE ends the enumeration at the first match, and
// without a match the window stays null.
BOOL CALLBACK FindOwnedMain(HWND hWnd, LPARAM lParam)
{
    auto* pRequest = reinterpret_cast<std::pair<DWORD, HWND>*>(lParam);
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hWnd, &nProcess);
    // The process id alone is not enough, since one process can own several top-level windows; the
    // window property tells the main window from the others.
    if (nProcess != pRequest->first || GetPropA(hWnd, "Vexlor6") == nullptr)
        return TRUE;
    pRequest->second = hWnd;
    return FALSE;
}

// From the start of the process to its main window waiting for input, with a new document.
double StartUp(const std::string& program)
{
    // The program's path is passed on its own below, so this text is not used to find the program;
    // it only becomes the command line that the new process sees.
    std::string commandLine = "Vexlor6.exe";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1.0;
    std::pair<DWORD, HWND> request(process.dwProcessId, nullptr);
    // Waiting 5 ms on the process handle serves as the pause between two searches and also ends
    // the loop if the process exits early, since the wait then no longer times out. The moment of
    // discovery is therefore coarse by about 5 ms.
    while (request.second == nullptr && WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT)
        EnumWindows(FindOwnedMain, reinterpret_cast<LPARAM>(&request));
    WaitForInputIdle(process.hProcess, 20000);
    // The clock is read before the dialog is answered and the program closed, so neither counts as
    // start-up.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The start asks for the new document's page; the main window under that dialog would not
    // close, and the next start would only hand over to this one.
    HWND hWelcome = programrun::WaitForWindow(process.dwProcessId, programrun::IsWelcome);
    if (hWelcome != nullptr) {
        // SendMessage returns only once the other process has handled the click, whereas the close
        // further down is posted and returns at once, which is why the process handle is waited on
        // after it.
        SendMessageA(GetDlgItem(hWelcome, IDOK), BM_CLICK, 0, 0);
        programrun::WaitForWindowGone(hWelcome);
    }
    PostMessageA(request.second, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 20000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ms;
}

// Lays the elements out on a grid of cells 2.0 wide and 2.8 high, rectangles at even indexes and
// ellipses at odd ones. Element 250 is in column 50 of row 2, so x is 105 and y is 10.6, and its
// rectangle runs to (106.5, 11.6), clear of the next cell.
void FillDocument(CItemPool& pool)
{
    CGraphSet* graphs = pool.GetGraphSet();
    const int set = pool.GetGraphSetIndex();
    tagELEATTRIBUTE attribute = {0, 0, 0.0};
    for (int i = 0; i < kElements; ++i) {
        const double x = 5 + (i % 100) * 2.0;
        const double y = 5 + (i / 100) * 2.8;
        CDPoint a(x, y);
        CDPoint b(x + 1.5, y + 1.0);
        CDPoint centre(x + 0.7, y + 0.5);
        // An element takes two steps: the graph set stores the shape and gives back its index,
        // then the pool gets an element that refers to the shape by set and index.
        const int index = i % 2 == 0 ? graphs->AddRectangle(0, a, b, 0.0, &attribute)
                                     : graphs->AddEllipse(0, centre, 0.7, 0.4, 0.3, &attribute);
        pool.AddAnEle(set, index, 0);
    }
}

// The time covers opening the file, writing the pool and closing the archive. The file object
// lives inside the step, so its destruction is timed as well.
double StreamStore(CItemPool& pool, const std::string& path)
{
    return Milliseconds([&] {
        CFile file;
        file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        pool.Serialize(ar);
        ar.Close();
    });
}

// The pool is made before the clock starts and destroyed after it stops, so only the reading is
// timed, and each call loads into a new pool.
double StreamLoad(const std::string& path)
{
    CItemPool pool;
    return Milliseconds([&] {
        CFile file;
        file.Open(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        pool.LoadFromFile(ar);
        ar.Close();
    });
}

} // namespace

int main()
{
    // Every start from the same fresh installation: the first start's settings are the next's.
    const testkit::Installation installation;
    if (!installation.Ready()) {
        std::fprintf(stderr, "no fresh installation in %s\n", installation.Folder().c_str());
        return 1;
    }
    const std::string program = installation.Path("Vexlor6.exe");
    const std::string settings = installation.Path("vexlor6.ini");
    // Without a full path the profile functions would use the Windows folder, so the settings file
    // is named by its path in the installation.
    WritePrivateProfileStringA("FACE", "DIALOG", "1", settings.c_str());
    WritePrivateProfileStringA("FACE", "NAME", "", settings.c_str());
    std::vector<double> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.push_back(StartUp(program));
    std::printf("%-52s %9.1f ms (median of %d, fastest %.1f)\n", "start-up to an idle main window", Median(starts),
                kStarts, *std::min_element(starts.begin(), starts.end()));

    const std::string document = testkit::TestOutputPath("bench10000.vx6");
    const std::string stream = testkit::TestOutputPath("bench10000.stream");
    const std::string empty = testkit::TestOutputPath("bench0.vx6");
    std::vector<double> saves, opens, streamSaves, streamLoads, emptyOpens, redraws;
    {
        // The host is given no elements before this save, which makes the file the baseline for
        // the empty opens further down.
        shellhost::ShellHost host;
        host.Doc()->OnSaveDocument(empty.c_str());
    }
    {
        shellhost::ShellHost host;
        // Filling is left out of the timing. Both kinds of save then write the same pool in turn,
        // so a passing load on the machine falls on both alike.
        FillDocument(host.Pool());
        for (int i = 0; i < kRounds; ++i) {
            saves.push_back(Milliseconds([&] { host.Doc()->OnSaveDocument(document.c_str()); }));
            streamSaves.push_back(StreamStore(host.Pool(), stream));
        }
    }
    {
        // This block reads the three files written by the two blocks above and must come after
        // them.
        shellhost::ShellHost host(false);
        for (int i = 0; i < kRounds; ++i) {
            opens.push_back(Milliseconds([&] { host.OpenDocument(document); }));
            // The redraw needs the document still open, so it stands between the open and the
            // close. The close itself is not timed.
            redraws.push_back(Milliseconds([&] { host.View()->OnUpdate(nullptr, HINT_REDRAW, nullptr); }));
            host.CloseDocument();
            emptyOpens.push_back(Milliseconds([&] { host.OpenDocument(empty); }));
            host.CloseDocument();
            streamLoads.push_back(StreamLoad(stream));
        }
    }
    std::printf("%d elements, medians of %d rounds\n", kElements, kRounds);
    std::printf("%-52s %9.1f ms\n", "save through the document's save command", Median(saves));
    std::printf("%-52s %9.1f ms\n", "  the element stream alone", Median(streamSaves));
    std::printf("%-52s %9.1f ms\n", "open into a new document window (drawn)", Median(opens));
    std::printf("%-52s %9.1f ms\n", "  the element stream alone", Median(streamLoads));
    // This is the difference of two medians, not the median of the differences: 120.0 and 80.0
    // would print 40.0. The two parts printed below are medians of their own and need not add up
    // to it exactly.
    std::printf("%-52s %9.1f ms\n", "open beyond the stream", Median(opens) - Median(streamLoads));
    std::printf("%-52s %9.1f ms\n", "  open of an empty document", Median(emptyOpens));
    std::printf("%-52s %9.1f ms\n", "  full redraw of the opened window", Median(redraws));
    return 0;
}
