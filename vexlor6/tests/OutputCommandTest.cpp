// The output commands: the cut, engraving and laser output dialogs as the commands open them,
// each handing its jobs to its sender; machine files written as the machine-file dialog writes
// them, with its last settings kept beside the program; prepared paths removed.
#include "CommandDocument.h"

#include <geomstore/JobHandOver.h>
#include <itempool/GraveManager.h>
#include <panelkit/DeviceConfig.h>
#include <panelkit/DlgGraveFilePara.h>
#include <panelkit/GraveFileConfig.h>
#include <panelkit/KnifeFile.h>

#include "../../itempool/tests/GravePathLists.h"
#include "../../itempool/tests/ProgramSettings.h"
#include "../../panelkit/res/EngraveStylesRes.h"
#include "../../panelkit/res/GraveOutRes.h"
#include "../../panelkit/res/OutputDevicesRes.h"

#include <testkit/CutJobFiles.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/MessageWindow.h>

#include <gtest/gtest.h>

#include <panelkit/JobHandOver.h>
#include <testkit/WindowPixels.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using commanddocument::Click;
using commanddocument::CommandDocument;

namespace outputcommandtest {

using testkit::IntAt;

std::string ProgramFile(const char* pszName)
{
    return std::string(GetProgramFolder()) + "\\" + pszName;
}

// A sender of the test's own: a window of the sender's title that takes the hand-over's messages.
class SenderWindow : public testkit::MessageWindow {
public:
    explicit SenderWindow(const char* pszTitle) { SetWindowTextA(Wnd()->m_hWnd, pszTitle); }

protected:
    LRESULT Answer(UINT msg, WPARAM, LPARAM, bool& bHandled) override
    {
        bHandled = msg >= WM_JOB_LOADLIST && msg <= WM_JOB_PARTDONE;
        return bHandled ? 1 : 0;
    }
};

// The job files a job list beside the program names, in its order; the list and the files are
// removed once read.
std::vector<testkit::Bytes> TakeJobs(const char* pszList)
{
    const std::string listPath = ProgramFile(pszList);
    const testkit::Bytes list = testkit::ReadFileBytes(listPath);
    DeleteFileA(listPath.c_str());
    const std::string text(list.begin(), list.end());
    std::vector<testkit::Bytes> jobs;
    size_t at = text.find(' ');
    while (at != std::string::npos && at < text.size()) {
        at = text.find_first_not_of(" \r\n", at);
        if (at == std::string::npos)
            break;
        const bool bQuoted = text[at] == '"';
        const size_t start = bQuoted ? at + 1 : at;
        const size_t end = text.find(bQuoted ? "\"" : " \r\n", start);
        const std::string path = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        jobs.push_back(testkit::ReadFileBytes(path));
        DeleteFileA(path.c_str());
        at = end == std::string::npos ? end : end + 1;
    }
    return jobs;
}

// The polylines a cut job file's start-point table lists.
int CutPolylines(const testkit::Bytes& job)
{
    tagCUTOUTPARA cut;
    if (job.size() < 290 + sizeof cut)
        return -1;
    std::memcpy(&cut, job.data() + 290, sizeof cut);
    int nLines = 0;
    for (size_t at = static_cast<size_t>(cut.nStartTablePos); at + sizeof(tagCUTSTARTPOINT) <= job.size();
         at += sizeof(tagCUTSTARTPOINT)) {
        tagCUTSTARTPOINT record;
        std::memcpy(&record, job.data() + at, sizeof record);
        nLines += record.nPointNum >= 2;
        if (record.nNext == -1)
            break;
    }
    return nLines;
}

tagCUTTERPARA Device(const char* pszName)
{
    tagCUTTERPARA device = testkit::HpglHead().cutter;
    std::memset(device.szName, 0, sizeof device.szName);
    std::strncpy(device.szName, pszName, sizeof device.szName - 1);
    device.bInstalled = 1;
    return device;
}

// The bytes of a device file with the devices on COM1.
testkit::Bytes DeviceFileBytes(const std::vector<tagCUTTERPARA>& devices)
{
    testkit::Bytes bytes(136, 0);
    const int nCount = static_cast<int>(devices.size());
    std::memcpy(bytes.data() + 128, &nCount, sizeof nCount);
    tagCOMMPARA port = testkit::HpglHead().comm;
    std::memcpy(bytes.data() + 64, &port, sizeof port);
    for (const tagCUTTERPARA& device : devices) {
        const auto* pBytes = reinterpret_cast<const uint8_t*>(&device);
        bytes.insert(bytes.end(), pBytes, pBytes + sizeof device);
    }
    return bytes;
}

// A device file beside the program holding one installed device on COM1, removed afterwards.
class DeviceFile {
public:
    DeviceFile(const char* pszFile, const char* pszDevice) : m_path(ProgramFile(pszFile))
    {
        testkit::WriteFileBytes(m_path, DeviceFileBytes({Device(pszDevice)}));
    }
    ~DeviceFile() { DeleteFileA(m_path.c_str()); }
    DeviceFile(const DeviceFile&) = delete;
    DeviceFile& operator=(const DeviceFile&) = delete;

private:
    std::string m_path;
};

const char* const DIALOG_INI = "[PORT]\r\nP0=COM1\r\nP1=COM2\r\nP2=LPT1\r\nP3=LPT2\r\n"
                               "[PORTOUT]\r\nProp0=COM1\r\nProp1=COM2\r\nProp2=LPT1\r\nProp3=LPT2\r\n"
                               "[OUTPUTSEQ]\r\nProp0=as drawn\r\nProp1=inner first\r\n";

void PreparePage(CommandDocument& doc)
{
    tagGRAVEKNIFESTYLE style = gravepathlists::OutlineStyle();
    tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
    doc.Pool().PrepareAllGraveData(nullptr, style, tool, tool, 0, 0);
}

} // namespace outputcommandtest

using namespace outputcommandtest;

// The question decides what is cut: Yes the selection, No the whole page; the dialog lists the
// document's colours.
TEST(OutputCommands, TheCutOutputCutsTheSelectionOnlyWhenTheUserSaysSo)
{
    const struct {
        const char* name;
        int nAnswer;
        int nLines;
    } cases[] = {{"selection", IDYES, 1}, {"page", IDNO, 2}};
    ProgramSettingsFile dialogIni("dialog.ini", DIALOG_INI);
    DeviceFile cutters("cutter.cfg", "HP-GL");
    SenderWindow sender("输出到刻字机");
    CommandDocument doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Renew();
        const int a = doc.AddRect(10, 10, 30, 20);
        doc.AddRect(40, 10, 60, 20);
        doc.Select({a});
        testkit::MessageBoxRecorder boxes(c.nAnswer);
        std::vector<COLORREF> listed;
        const testkit::DialogRun run = doc.RunWithDialog(ID_OUT_CUT, {[&](HWND d) {
            HWND hColours = GetDlgItem(d, IDC_CUTOUT_COLOR);
            const int nCount = static_cast<int>(SendMessageA(hColours, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < nCount; ++i)
                listed.push_back(static_cast<COLORREF>(SendMessageA(hColours, CB_GETITEMDATA, i, 0)));
            testkit::ClickButton(d, IDC_CUTOUT_CUT);
            testkit::ClickButton(d, IDCANCEL);
        }});
        EXPECT_EQ(run.stepsRun, 1u);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "只输出已选中的物体,是吗?");
        EXPECT_EQ(listed, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)}));
        const std::vector<testkit::Bytes> jobs = TakeJobs("CutterJob.txt");
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(CutPolylines(jobs[0]), c.nLines);
        EXPECT_EQ(doc.Pool().GetSelEleNumbers(), c.nAnswer == IDYES ? 1 : 0);
    }
}

// A sender in a thread of its own that, like the real one with a job started at once, cuts
// before it answers the hand-over. Meanwhile a window laid over the output dialog goes away:
// the dialog must paint what was under it again.
class BusySender {
public:
    explicit BusySender(const CString& title) : m_title(title), m_thread([this] { Run(); })
    {
        while (m_hWnd.load() == nullptr)
            Sleep(5);
    }
    ~BusySender()
    {
        PostMessageA(m_hWnd.load(), WM_CLOSE, 0, 0);
        m_thread.join();
    }
    std::atomic<HWND> m_hDialog{nullptr};
    std::atomic<bool> m_bAsked{false};
    std::atomic<bool> m_bPaintedMeanwhile{false};
    testkit::Pixels m_shown;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM w, LPARAM l)
    {
        auto* pSelf = reinterpret_cast<BusySender*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (msg == WM_JOB_LOADLIST && pSelf != nullptr)
            return pSelf->Cut();
        if (msg == WM_DESTROY)
            PostQuitMessage(0);
        return DefWindowProcA(hWnd, msg, w, l);
    }
    LRESULT Cut()
    {
        m_bAsked = true;
        const HWND hDialog = m_hDialog.load();
        RedrawWindow(hDialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        for (int i = 0; i < 100 && !m_bPaintedMeanwhile; ++i) {
            RECT update;
            m_bPaintedMeanwhile = !GetUpdateRect(hDialog, &update, FALSE);
            Sleep(20);
        }
        m_shown = testkit::WindowPixels(hDialog);
        return 1;
    }
    void Run()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "BusySenderTest";
        RegisterClassA(&wc);
        HWND hWnd = CreateWindowA("BusySenderTest", m_title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                  nullptr);
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_hWnd = hWnd;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
    }

    CString m_title;
    std::atomic<HWND> m_hWnd{nullptr};
    std::thread m_thread;
};

TEST(OutputCommands, TheCutDialogPaintsWhileTheSenderCuts)
{
    ProgramSettingsFile dialogIni("dialog.ini", DIALOG_INI);
    DeviceFile cutters("cutter.cfg", "HP-GL");
    CString title;
    title.LoadString(GetSenderInfo(SENDER_CUT).nTitleID);
    BusySender sender(title);
    CommandDocument doc;
    doc.AddRect(10, 10, 30, 20);
    doc.RunWithDialog(ID_OUT_CUT, {[&](HWND d) {
        sender.m_hDialog = d;
        testkit::ClickButton(d, IDC_CUTOUT_CUT);
        testkit::ClickButton(d, IDCANCEL);
    }});
    TakeJobs("CutterJob.txt");
    ASSERT_TRUE(sender.m_bAsked);
    testkit::WritePng(testkit::TestOutputPath("cut-dialog-while-cutting.png"), sender.m_shown);
    EXPECT_TRUE(sender.m_bPaintedMeanwhile);
}

TEST(OutputCommands, TheCutPreviewFollowsAMaterialSizeTypedIntoItsBox)
{
    ProgramSettingsFile dialogIni("dialog.ini", DIALOG_INI);
    DeviceFile cutters("cutter.cfg", "HP-GL");
    CommandDocument doc;
    doc.AddRect(10, 10, 200, 40);
    std::vector<testkit::Pixels> previews;
    doc.RunWithDialog(ID_OUT_CUT, {[&](HWND d) {
        const HWND hPreview = GetDlgItem(d, IDC_CUTOUT_CUTPREVIEW);
        char typed[32] = {};
        GetDlgItemTextA(d, IDC_CUTOUT_MATWIDTH, typed, sizeof(typed));
        for (const char* pszWidth : {static_cast<const char*>(typed), "250", "", static_cast<const char*>(typed)}) {
            SetFocus(GetDlgItem(d, IDC_CUTOUT_MATWIDTH));
            testkit::SetItemText(d, IDC_CUTOUT_MATWIDTH, pszWidth);
            SetFocus(GetDlgItem(d, IDC_CUTOUT_MATLENGTH));
            UpdateWindow(hPreview);
            previews.push_back(testkit::ClientPixels(hPreview));
        }
        testkit::ClickButton(d, IDCANCEL);
    }});
    ASSERT_EQ(previews.size(), 4u);
    testkit::WritePng(testkit::TestOutputPath("cut-preview-typed-width.png"), previews[1]);
    EXPECT_GT(previews[1].Differences(previews[0]), 0) << "a narrower material";
    EXPECT_EQ(previews[2].Differences(previews[1]), 0) << "an empty box changes nothing";
    EXPECT_EQ(previews[3].Differences(previews[0]), 0) << "the first width again";
}

// A plate, whose page has a border, is engraved from behind: its output starts mirrored. The
// laser output goes to the laser sender with the laser device.
TEST(OutputCommands, EngravingAndLaserOutputHandTheirJobToTheirSender)
{
    const struct {
        const char* name;
        UINT nCommand;
        bool bBorder;
        const char* pszList;
        int nMirror;
        const char* pszDevice;
    } cases[] = {{"engraving", ID_OUT_GRAVE, false, "GraveJob.txt", 0, "Engraver"},
                 {"engraving_a_plate", ID_OUT_GRAVE, true, "GraveJob.txt", 1, "Engraver"},
                 {"laser", ID_OUT_LASER, false, "LaserJob.txt", 0, "Laser"}};
    ProgramSettingsFile dialogIni("dialog.ini", DIALOG_INI);
    DeviceFile engravers("grave.cfg", "Engraver");
    DeviceFile lasers("laser.cfg", "Laser");
    SenderWindow engraver("Output To Engraver");
    SenderWindow laser("Output To Laser");
    CommandDocument doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Renew();
        doc.host.Doc()->ChangePageSize(80.0, 100.0);
        doc.AddRect(10, 10, 30, 20);
        if (c.bBorder)
            doc.AddBorder();
        PreparePage(doc);
        testkit::MessageBoxRecorder boxes;
        const testkit::DialogRun run = doc.RunWithDialog(c.nCommand, {Click(IDOK), Click(IDCANCEL)});
        EXPECT_EQ(run.stepsRun, 2u);
        EXPECT_TRUE(boxes.Boxes().empty());
        const std::vector<testkit::Bytes> jobs = TakeJobs(c.pszList);
        ASSERT_EQ(jobs.size(), 1u);
        const testkit::Bytes& job = jobs[0];
        ASSERT_GT(job.size(), 450u);
        // The job block at 16, the device record at 176.
        EXPECT_EQ(IntAt(job, 16 + 60), c.nMirror);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(job.data()) + 176 + 36), c.pszDevice);
    }
}

// The command's machine file is the dialog's; the file name and lift of the last file open the
// next run, which keeps them when cancelled.
TEST(OutputCommands, MachineFilesAreTheDialogsAndTheLastSettingsComeBack)
{
    tagGRAVEFILEPARA format = {};
    std::strcpy(format.szName, "G-code");
    format.bInstalled = 1;
    format.nFileKind = GRAVEFILE_GCODE;
    format.nDecimals = 3;
    format.dPrecision = 0.01;
    testkit::Bytes formats(8, 0);
    const int nCount = 1;
    std::memcpy(formats.data(), &nCount, sizeof nCount);
    const auto* pFormat = reinterpret_cast<const uint8_t*>(&format);
    formats.insert(formats.end(), pFormat, pFormat + sizeof format);
    testkit::WriteFileBytes(ProgramFile("ngrvfile.cfg"), formats);
    CString lastPath;
    GetGraveFileConfigFile(lastPath);
    DeleteFileA(lastPath);

    CommandDocument doc;
    doc.AddRect(10, 10, 30, 20);
    doc.AddRect(40, 10, 60, 30);
    PreparePage(doc);
    const std::string byCommand = shellhost::OutputFile("by command.nc");
    const std::string byDialog = shellhost::OutputFile("by dialog.nc");
    const auto fill = [](const std::string& path) {
        return [path](HWND d) {
            SendMessageA(GetDlgItem(d, IDC_GRVFILE_CONFIG), CB_SETCURSEL, 0, 0);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_GRVFILE_CONFIG, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_GRVFILE_CONFIG)));
            testkit::SetItemText(d, IDC_GRVFILE_NAME, path.c_str());
            testkit::SetItemText(d, IDC_GRVFILE_LIFT, "3.5");
            testkit::ClickButton(d, IDOK);
        };
    };
    EXPECT_EQ(doc.RunWithDialog(ID_PATH_SAVEFILE, {fill(byCommand)}).stepsRun, 1u);

    CDRect page;
    doc.host.Doc()->GetPageRect(&page);
    CWordArray indexes;
    doc.Pool().GetKnifeNumbers(indexes, page, 0);
    std::vector<tagGRAVEKNIFEPARA> tools(std::max<size_t>(1, static_cast<size_t>(indexes.GetSize())));
    doc.Pool().GetGraveManager()->GetKnifeParas(tools.data(), indexes);
    CDlgGraveFilePara dialog;
    dialog.m_nKnifeNum = static_cast<int>(tools.size());
    dialog.m_pKnifes = tools.data();
    dialog.m_OutRect = page;
    dialog.m_pItemPool = &doc.Pool();
    dialog.m_pDoc = doc.host.Doc();
    testkit::RunDialogScript([&] { return dialog.DoModal(); }, {fill(byDialog)});
    const testkit::Bytes written = testkit::ReadFileBytes(byCommand);
    EXPECT_GT(written.size(), 100u);
    EXPECT_EQ(written, testkit::ReadFileBytes(byDialog));

    const testkit::Bytes last = testkit::ReadFileBytes(std::string(lastPath));
    ASSERT_EQ(last.size(), sizeof(tagGRAVEFILEPARA));
    tagGRAVEFILEPARA kept;
    std::memcpy(&kept, last.data(), sizeof kept);
    EXPECT_STREQ(kept.szOutFile, byCommand.c_str()) << "only the command keeps its settings";
    EXPECT_DOUBLE_EQ(kept.dSafeHeight, 3.5);

    std::string shownName;
    std::string shownLift;
    doc.RunWithDialog(ID_PATH_SAVEFILE, {[&](HWND d) {
        shownName = testkit::ItemText(d, IDC_GRVFILE_NAME).data();
        shownLift = testkit::ItemText(d, IDC_GRVFILE_LIFT).data();
        testkit::ClickButton(d, IDCANCEL);
    }});
    EXPECT_EQ(shownName, byCommand);
    EXPECT_EQ(shownLift, "3.5");
    EXPECT_EQ(testkit::ReadFileBytes(std::string(lastPath)), last);
    DeleteFileA(lastPath);
    DeleteFileA(ProgramFile("ngrvfile.cfg").c_str());
}

// A plate loses every path at once; else a selection loses its own, and the page's go only
// after a Yes. None of it is an undo step.
TEST(OutputCommands, DeletingPathsAsksOnlyWhenTheWholePageIsMeant)
{
    const struct {
        const char* name;
        bool bBorder;
        bool bSelect;
        int nAnswer;
        size_t nQuestions;
        bool bKeepA;
        bool bKeepB;
    } cases[] = {{"plate", true, true, IDNO, 0, false, false},
                 {"page_yes", false, false, IDYES, 1, false, false},
                 {"page_no", false, false, IDNO, 1, true, true},
                 {"selection", false, true, IDYES, 0, false, true}};
    CommandDocument doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Renew();
        const int a = doc.AddRect(10, 10, 30, 20);
        const int b = doc.AddRect(40, 10, 60, 20);
        if (c.bBorder)
            doc.AddBorder();
        PreparePage(doc);
        ASSERT_TRUE(doc.HasPaths(a) && doc.HasPaths(b));
        if (c.bSelect)
            doc.Select({a});
        testkit::MessageBoxRecorder boxes(c.nAnswer);
        doc.Run(ID_PATH_DELETE);
        ASSERT_EQ(boxes.Boxes().size(), c.nQuestions);
        if (c.nQuestions > 0) {
            EXPECT_EQ(boxes.Boxes()[0].text, "删除所有雕刻路径,是吗?");
        }
        EXPECT_EQ(doc.HasPaths(a), c.bKeepA);
        EXPECT_EQ(doc.HasPaths(b), c.bKeepB);
        EXPECT_FALSE(doc.Undo().CanBeUndo());
    }
}

namespace outputcommandtest {

std::string Caption(HWND window)
{
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ShownEntry(HWND dialog, int nID)
{
    HWND combo = GetDlgItem(dialog, nID);
    const LRESULT nItem = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    char text[128] = {};
    if (nItem >= 0)
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(text));
    return text;
}

// Chooses a list's entry and double-clicks it, as a person installs a product.
void DoubleClickEntry(HWND dialog, int nID, int nItem)
{
    SendDlgItemMessageA(dialog, nID, LB_SETCURSEL, static_cast<WPARAM>(nItem), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(nID, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(dialog, nID)));
}

void ChooseComboEntry(HWND dialog, int nID, int nItem)
{
    SendDlgItemMessageA(dialog, nID, CB_SETCURSEL, static_cast<WPARAM>(nItem), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, nID)));
}

tagCUTTERPARA Product(const char* pszName)
{
    tagCUTTERPARA device = Device(pszName);
    std::strcpy(device.szMaker, "Acme");
    device.bInstalled = 0;
    return device;
}

// The device, format and tool files of a new installation: products to install, none installed
// yet, and no tool file.
struct NewInstallation {
    NewInstallation()
    {
        testkit::WriteFileBytes(ProgramFile("cutter.cfg"), DeviceFileBytes({Product("C1"), Product("C2")}));
        tagGRAVEFILEPARA format = {};
        std::strcpy(format.szMaker, "Acme");
        std::strcpy(format.szName, "G-code mm");
        testkit::Bytes formats(8, 0);
        formats[0] = 1;
        const auto* pFormat = reinterpret_cast<const uint8_t*>(&format);
        formats.insert(formats.end(), pFormat, pFormat + sizeof format);
        testkit::WriteFileBytes(ProgramFile("ngrvfile.cfg"), formats);
        Remove();
    }
    ~NewInstallation()
    {
        Remove();
        DeleteFileA(ProgramFile("cutter.cfg").c_str());
        DeleteFileA(ProgramFile("ngrvfile.cfg").c_str());
    }
    NewInstallation(const NewInstallation&) = delete;
    NewInstallation& operator=(const NewInstallation&) = delete;

    static void Remove()
    {
        for (const char* pszName : {"knifeset.cfg", "Grave3Dset.cfg", "grvfile.cfg"})
            DeleteFileA(ProgramFile(pszName).c_str());
    }
};

} // namespace outputcommandtest

// Without a cutter file the cut command opens the device list, which says which file is
// missing and what to do, and closes; no cut dialog follows.
TEST(OutputCommands, WithoutACutterFileTheCutCommandSaysWhichAndOpensNoCutDialog)
{
    ProgramSettingsFile dialogIni("dialog.ini", DIALOG_INI);
    CString path;
    GetCutterConfigFile(path);
    DeleteFileA(path);
    CommandDocument doc;
    testkit::MessageBoxRecorder boxes;
    std::vector<std::string> shown;
    const auto close = [&](HWND d) {
        shown.push_back(Caption(d));
        testkit::ClickButton(d, IDCANCEL);
    };
    const testkit::DialogRun run = doc.RunWithDialog(ID_OUT_CUT, {close, close});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(shown, std::vector<std::string>{"配置刻绘机"});
    CString told;
    told.Format("找不到配置文件 %s,列表中没有可以安装的项目。请重新安装本程序,或按“从软盘安装”装入这个配置文件。",
                static_cast<LPCSTR>(path));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, std::string(told));
}

// What the user installs, chooses and adds in the output and engraving dialogs is in the files
// beside the program: after a restart the dialogs open on it.
TEST(OutputCommands, ChoicesInTheOutputDialogsComeBackAfterARestart)
{
    ProgramSettingsFile dialogIni("dialog.ini", DIALOG_INI);
    NewInstallation installation;
    std::vector<std::string> shown;
    {
        CommandDocument doc;
        testkit::MessageBoxRecorder boxes;
        doc.RunWithDialog(ID_OUT_CUT, {[&](HWND list) {
                                           shown.push_back(Caption(list));
                                           DoubleClickEntry(list, IDC_CONFIG_PRODUCTS, 0);
                                           DoubleClickEntry(list, IDC_CONFIG_PRODUCTS, 1);
                                           testkit::ClickButton(list, IDCANCEL);
                                       },
                                       [&](HWND cut) {
                                           shown.push_back(Caption(cut));
                                           ChooseComboEntry(cut, IDC_CUTOUT_DEVICE, 1);
                                           ChooseComboEntry(cut, IDC_CUTOUT_PORT, 1);
                                           testkit::ClickButton(cut, IDCANCEL);
                                       }});
        doc.RunWithDialog(ID_PATH_SAVEFILE, {[&](HWND list) {
                                                 shown.push_back(Caption(list));
                                                 DoubleClickEntry(list, IDC_CONFIG_PRODUCTS, 0);
                                                 testkit::ClickButton(list, IDCANCEL);
                                             },
                                             [&](HWND files) {
                                                 shown.push_back(Caption(files));
                                                 testkit::ClickButton(files, IDCANCEL);
                                             }});
        doc.RunWithDialog(ID_PATH_3D, {[&](HWND carve) {
                                           shown.push_back(Caption(carve));
                                           PostMessageA(carve, WM_COMMAND, MAKEWPARAM(IDC_ENGRAVE3D_FINE_LIBRARY, BN_CLICKED),
                                                        reinterpret_cast<LPARAM>(GetDlgItem(carve, IDC_ENGRAVE3D_FINE_LIBRARY)));
                                       },
                                       [&](HWND library) {
                                           shown.push_back(Caption(library));
                                           testkit::SetItemText(library, IDC_KNIFE_W1, "3");
                                           testkit::SetItemText(library, IDC_KNIFE_A, "30");
                                           PostMessageA(library, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                                       },
                                       [&](HWND prompt) {
                                           testkit::SetItemText(prompt, IDC_KNIFENAME_EDIT, "V30");
                                           testkit::ClickButton(prompt, IDOK);
                                       },
                                       [&](HWND carve) {
                                           shown.push_back(ShownEntry(carve, IDC_ENGRAVE3D_FINE_TOOL));
                                           testkit::ClickButton(carve, IDCANCEL);
                                       }});
        EXPECT_EQ(boxes.Boxes().size(), 1u) << "the missing tool file, as the 3D dialog opened";
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"配置刻绘机", "刻绘输出", "输出文件配置", "将雕刻结果存成文本文件",
                                               "三维雕刻方式", "刀具设置", "V30"}));

    CommandDocument restarted;
    testkit::MessageBoxRecorder boxes;
    std::vector<std::string> back;
    restarted.RunWithDialog(ID_OUT_CUT, {[&](HWND cut) {
        back.push_back(Caption(cut));
        back.push_back(ShownEntry(cut, IDC_CUTOUT_DEVICE));
        back.push_back(std::to_string(SendDlgItemMessageA(cut, IDC_CUTOUT_PORT, CB_GETCURSEL, 0, 0)));
        testkit::ClickButton(cut, IDCANCEL);
    }});
    restarted.RunWithDialog(ID_PATH_SAVEFILE, {[&](HWND files) {
        back.push_back(Caption(files));
        back.push_back(ShownEntry(files, IDC_GRVFILE_CONFIG));
        testkit::ClickButton(files, IDCANCEL);
    }});
    restarted.RunWithDialog(ID_PATH_3D, {[&](HWND carve) {
        back.push_back(Caption(carve));
        back.push_back(ShownEntry(carve, IDC_ENGRAVE3D_FINE_TOOL));
        testkit::ClickButton(carve, IDCANCEL);
    }});
    EXPECT_EQ(back, (std::vector<std::string>{"刻绘输出", "C2", "1", "将雕刻结果存成文本文件", "G-code mm",
                                              "三维雕刻方式", "V30"}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

