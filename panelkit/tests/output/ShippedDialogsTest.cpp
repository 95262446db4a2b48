// The output dialogs on the files a new installation comes with, as a new user meets them:
// installing the first cutter, the 3D engraving dialog's tools, every engraving dialog's
// settings confirmed unchanged, and a machine file written with the shipped G-code format.
#include "../ConfigFiles.h"
#include "../SheetDrive.h"
#include "../dialogs/DialogTestKit.h"
#include "../view/ViewHost.h"
#include "GraveOutFixtures.h"

#include <panelkit/CutLetterDialogs.h>
#include <panelkit/DeviceConfig.h>
#include <panelkit/DlgCutOut.h>
#include <panelkit/DlgEngraveImage.h>
#include <panelkit/DlgFillEngravePara.h>
#include <panelkit/DlgGraveFilePara.h>
#include <panelkit/DrillDialogs.h>
#include <panelkit/EngraveDialogs.h>
#include <panelkit/KnifeFile.h>
#include <panelkit/LaserDialogs.h>
#include <panelkit/SingleEleDoc.h>

#include "../../../itempool/tests/GCodeReader.h"
#include "../../../itempool/tests/ProgramSettings.h"
#include "PanelkitRes.h"

#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>

#include <testkit/GoldenBytes.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace shippeddialogstest {

using dialogtest::Text;
using sheetdrive::ComboItems;
using sheetdrive::ListItems;

// Files of the installation beside the test program for the test's life.
class ShippedFiles {
public:
    ShippedFiles(std::initializer_list<const char*> names)
    {
        for (const char* pszName : names)
            m_files.push_back(std::make_unique<ProgramSettingsFile>(pszName, ShippedFileText(pszName)));
    }
    testkit::Bytes Bytes(size_t i) const { return testkit::ReadFileBytes(m_files[i]->Path()); }

private:
    std::vector<std::unique_ptr<ProgramSettingsFile>> m_files;
};

// A picture of the dialog as a user sees it, among the tests' output.
void Picture(HWND dialog, const char* pszName)
{
    UpdateWindow(dialog);
    testkit::WritePng(testkit::TestOutputPath(pszName), testkit::WindowPixels(dialog));
}

const char FIRST_CUTTER[] = "720毫米 1016线 刀尖补偿 (HP-GL)";

// A first cut on a fresh installation: the cutter list comes first, the user installs the
// HP-GL cutter there and closes it, and the cut dialog opens on that cutter, COM1 and the
// material presets.
TEST(ShippedCutOut, TheFirstCutInstallsTheHpglCutterAndOpensOnIt)
{
    ShippedFiles files({"cutter.cfg", "dialog.ini", "vexlor6.ini"});
    viewhost::ViewHost host;
    CDRect page(0.0, 0.0, 210.0, 297.0);
    host.Doc().SetPageRect(&page);
    host.AddRectangle(CDPoint(20, 20), CDPoint(70, 50));
    CDlgCutOut dialog;
    dialog.m_pDoc = &host.Doc();
    dialog.m_pView = &host.View();
    std::vector<std::vector<std::string>> list;
    std::vector<std::vector<std::string>> cut;
    dialogtest::RunDialog(dialog, {[&](HWND d) {
                                       list.push_back(ListItems(d, IDC_CONFIG_MAKERS));
                                       list.push_back(ListItems(d, IDC_CONFIG_PRODUCTS));
                                       list.push_back(ListItems(d, IDC_CONFIG_INSTALLED));
                                       dialogtest::ClickListItem(d, IDC_CONFIG_PRODUCTS, 0);
                                       testkit::ClickButton(d, IDC_CONFIG_ADD);
                                       list.push_back(ListItems(d, IDC_CONFIG_INSTALLED));
                                       Picture(d, "shipped_cutter_list.png");
                                       testkit::ClickButton(d, IDCANCEL);
                                   },
                                   [&](HWND d) {
                                       cut.push_back(ComboItems(d, IDC_CUTOUT_DEVICE));
                                       cut.push_back({Text(d, IDC_CUTOUT_DEVICE), Text(d, IDC_CUTOUT_PORT),
                                                      Text(d, IDC_CUTOUT_PRESETS), Text(d, IDC_CUTOUT_MATWIDTH),
                                                      Text(d, IDC_CUTOUT_MATLENGTH),
                                                      Text(d, IDC_CUTOUT_RATIO), Text(d, IDC_CUTOUT_SEAM)});
                                       cut.push_back(ComboItems(d, IDC_CUTOUT_PORT));
                                       cut.push_back(ComboItems(d, IDC_CUTOUT_PRESETS));
                                       cut.push_back(ComboItems(d, IDC_CUTOUT_SAVEPAPER));
                                       Picture(d, "shipped_cutout.png");
                                       testkit::ClickButton(d, IDCANCEL);
                                   }});
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], std::vector<std::string>{"通用"});
    EXPECT_EQ(list[1].size(), 8u);
    EXPECT_EQ(list[1][0], FIRST_CUTTER);
    EXPECT_TRUE(list[2].empty());
    EXPECT_EQ(list[3], std::vector<std::string>{FIRST_CUTTER});
    ASSERT_EQ(cut.size(), 5u);
    EXPECT_EQ(cut[0], std::vector<std::string>{FIRST_CUTTER});
    EXPECT_EQ(cut[1], (std::vector<std::string>{FIRST_CUTTER, "COM1", "610毫米卷材", "610", "50000", "100%", "0毫米"}));
    EXPECT_EQ(cut[2], (std::vector<std::string>{"COM1", "COM2", "LPT1", "LPT2"}));
    EXPECT_EQ(cut[3], (std::vector<std::string>{"自定义", "300毫米卷材", "450毫米卷材", "500毫米卷材", "610毫米卷材",
                                                "630毫米卷材", "760毫米卷材", "914毫米卷材", "1000毫米卷材",
                                                "1220毫米卷材", "1260毫米卷材", "1370毫米卷材"}));
    EXPECT_EQ(cut[4].size(), 2u);
    EXPECT_EQ(std::string(dialog.m_CutterPara.szName), FIRST_CUTTER);
    EXPECT_EQ(dialog.m_CutterPara.nResolutionX, 1016);
    EXPECT_EQ(dialog.m_CommPara.nBaudRate, 9600);
    // The installation stays with the cutter file for the next start.
    CStringArray names;
    CWordArray ids;
    EXPECT_EQ(GetUserCutterName(names, ids), 1);
}

// The material preset names are read into 400 bytes: every one of them must fit.
TEST(ShippedCutOut, TheMaterialPresetNamesFitTheirBuffer)
{
    ShippedFiles files({"vexlor6.ini"});
    CString ini;
    GetINIFileName(ini);
    char names[4096] = {};
    const DWORD nUsed = GetPrivateProfileStringA("MATERIAL SIZE", nullptr, "", names, sizeof names, ini);
    EXPECT_GT(nUsed, 0u);
    EXPECT_LT(nUsed + 1, 400u);
}

// The 3D engraving dialog opens with the library in both tool combos and the 60° V tool
// carving alone: clearing the bottom with a second tool is the user's choice.
TEST(ShippedEngraving, TheThreeDDialogOpensOnTheSixtyDegreeVTool)
{
    ShippedFiles files({"knifeset.cfg", "Grave3Dset.cfg", "dialog.ini"});
    CStringArray names;
    CWordArray ids;
    GetAllKnifeName(names, ids);
    std::vector<std::string> library;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        library.push_back(std::string(names[i]));
    CDlg3DEngrave dialog;
    std::vector<std::vector<std::string>> seen;
    EXPECT_EQ(dialogtest::RunDialog(dialog, {[&](HWND d) {
                                        seen.push_back(ComboItems(d, IDC_ENGRAVE3D_FINE_TOOL));
                                        seen.push_back(ComboItems(d, IDC_ENGRAVE3D_ROUGH_TOOL));
                                        seen.push_back({Text(d, IDC_ENGRAVE3D_FINE_TOOL),
                                                        Text(d, IDC_ENGRAVE3D_ROUGH_TOOL),
                                                        Text(d, IDC_ENGRAVE3D_ROUGH_MODE)});
                                        Picture(d, "shipped_engrave3d.png");
                                        testkit::ClickButton(d, IDOK);
                                    }}),
              IDOK);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(library.size(), 18u);
    EXPECT_EQ(seen[0], library);
    EXPECT_EQ(seen[1], library);
    EXPECT_EQ(seen[2], (std::vector<std::string>{"V形尖刀 60° 刀径6", "V形尖刀 60° 刀径6", "水平扫描(0°)"}));
    EXPECT_EQ(dialog.m_FineKnife.nID, 0);
    EXPECT_EQ(dialog.m_RoughKnife.nID, 0);
    tagGRAVEKNIFESTYLE style = {};
    dialog.GetGraveStyle(style);
    EXPECT_LT(style.secondMode, 0) << "no bottom clearing";
}

struct StyleDialogCase {
    const char* pszFile;
    std::function<INT_PTR(std::vector<testkit::DialogStep>)> run;
};

template <class Dialog>
std::function<INT_PTR(std::vector<testkit::DialogStep>)> Runs()
{
    return [](std::vector<testkit::DialogStep> steps) {
        Dialog dialog;
        return dialogtest::RunDialog(dialog, std::move(steps));
    };
}

// A time long before any test runs, 2001-09-09.
const ULONGLONG OLD_TIME = 126444384000000000ULL;

void SetLastWrite(const std::string& path, ULONGLONG nTime)
{
    HANDLE hFile = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    FILETIME time = {static_cast<DWORD>(nTime), static_cast<DWORD>(nTime >> 32)};
    EXPECT_TRUE(SetFileTime(hFile, nullptr, nullptr, &time));
    CloseHandle(hFile);
}

ULONGLONG LastWrite(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Each engraving dialog opens on its shipped settings, takes them as they are and stores them
// again unchanged: the files are what the dialogs themselves store, tools included.
TEST(ShippedEngraving, EveryDialogConfirmsItsShippedSettingsUnchanged)
{
    const std::vector<StyleDialogCase> cases = {
        {"Grave2Dset.cfg", Runs<Cdlg2DEngrave>()},        {"Grave3Dset.cfg", Runs<CDlg3DEngrave>()},
        {"GrvLaser.cfg", Runs<CdlgLaserEngrave>()},       {"ImgLaser.cfg", Runs<CDlgLaserImageStyle>()},
        {"ImageEngrave.cfg", Runs<CDlgEngraveImage>()},   {"DrillPt.cfg", Runs<CDlgDrillPoint>()},
        {"DrillContour.cfg", Runs<CdlgDrillCounter>()},   {"DrillMatrix.cfg", Runs<CDlgDrillMatrix>()},
        {"rounter.cfg", Runs<CDlgFillEngravePara>()},     {"GraveSpltset.cfg", Runs<CDlgSplitEngrave>()}};
    for (const StyleDialogCase& c : cases) {
        SCOPED_TRACE(c.pszFile);
        ShippedFiles files({c.pszFile, "knifeset.cfg", "dialog.ini"});
        const testkit::Bytes shipped = files.Bytes(0);
        const std::string path = std::string(GetProgramFolder()) + "\\" + c.pszFile;
        SetLastWrite(path, OLD_TIME);
        EXPECT_EQ(c.run({[](HWND d) { testkit::ClickButton(d, IDOK); }}), IDOK);
        EXPECT_NE(LastWrite(path), OLD_TIME) << "OK stored nothing";
        const testkit::Bytes stored = files.Bytes(0);
        ASSERT_EQ(stored.size(), shipped.size());
        for (size_t i = 0; i < stored.size(); ++i)
            ASSERT_EQ(stored[i], shipped[i]) << "byte " << i;
    }
}

// One G-code word: its letter and number.
struct GWord {
    char letter;
    double value;
};

std::vector<GWord> GWords(const std::string& line)
{
    std::vector<GWord> words;
    const char* p = line.c_str();
    while (*p != '\0') {
        if (*p == ' ') {
            ++p;
            continue;
        }
        char* pEnd = nullptr;
        const double value = std::strtod(p + 1, &pEnd);
        EXPECT_NE(pEnd, p + 1) << "no number after " << *p << " in \"" << line << "\"";
        if (pEnd == p + 1)
            return words;
        words.push_back({*p, value});
        p = pEnd;
    }
    return words;
}

// What a G-code run leaves: the modes set before the first cut and at the end, the cuts made,
// and whether every cut stayed within the material and the depth.
struct GRun {
    std::map<std::string, bool> setBeforeFirstCut;
    int nCuts = 0;
    bool bCutOutside = false;
    std::vector<std::string> lastLines;
};

GRun RunGCode(const std::string& text, const CDRect& page, double dDepth, double dLift)
{
    GRun run;
    std::map<std::string, bool> modes = {{"G21", false}, {"G90", false}, {"F", false}, {"S M3", false}};
    double x = 0.0, y = 0.0, z = 0.0, dSpeed = 0.0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "line \"" << line << "\" does not end with CR LF";
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        int nMotion = -1;
        for (const GWord& word : GWords(line)) {
            const int n = static_cast<int>(word.value);
            if (word.letter == 'G' && (n == 0 || n == 1))
                nMotion = n;
            modes["G21"] = modes["G21"] || (word.letter == 'G' && n == 21);
            modes["G90"] = modes["G90"] || (word.letter == 'G' && n == 90);
            modes["F"] = modes["F"] || (word.letter == 'F' && word.value > 0);
            dSpeed = word.letter == 'S' ? word.value : dSpeed;
            modes["S M3"] = word.letter == 'M' && n == 3 ? dSpeed > 0 : (word.letter == 'M' && n == 5 ? false : modes["S M3"]);
            x = word.letter == 'X' ? word.value : x;
            y = word.letter == 'Y' ? word.value : y;
            z = word.letter == 'Z' ? word.value : z;
        }
        if (nMotion == 1) {
            if (run.nCuts++ == 0)
                run.setBeforeFirstCut = modes;
            EXPECT_TRUE(modes["S M3"]) << "a cut without the spindle: " << line;
            run.bCutOutside = run.bCutOutside || x < -1e-3 || x > page.Width() + 1e-3 || y < -1e-3
                              || y > page.Height() + 1e-3 || z < -dDepth - 1e-3 || z > dLift + 1e-3;
        }
        run.lastLines.push_back(line);
    }
    if (run.lastLines.size() > 2)
        run.lastLines.erase(run.lastLines.begin(), run.lastLines.end() - 2);
    return run;
}

// A box on a 100 x 80 mm page with the shipped 3D style's paths, one V tool's, and the job's
// tools as the save command gives them to the machine-file dialog.
struct ShippedBoxJob {
    CSingleEleDoc doc;
    tagGRAVEKNIFESTYLE style = {};
    std::vector<tagGRAVEKNIFEPARA> tools;

    ShippedBoxJob()
    {
        doc.m_PageRect = CDRect(0.0, 0.0, 100.0, 80.0);
        CItemPool& pool = doc.m_ItemPool;
        tagELEATTRIBUTE attr = {0, 0, 0.0};
        CDPoint p1(20, 20), p2(60, 35);
        const int nID =
            pool.AddAnEle(pool.GetGraphSetIndex(), pool.GetGraphSet()->AddRectangle(0, p1, p2, 0.0, &attr), 0);
        pool.ClearSelElements();
        pool.AppendNewSelEleID(nID);
        CString stylePath;
        Get3DGraveFile(stylePath);
        tagGRAVEKNIFEPARA rough = {}, fine = {};
        EXPECT_EQ(GetGraveKnifeStyle(stylePath, style, rough, fine), 1);
        pool.PrepareSelGraveData(nullptr, style, fine, rough, 0, 0);
        tools = graveoutfixtures::PageTools(doc);
    }

    void SetUp(CDlgGraveFilePara& dialog) { graveoutfixtures::GiveJob(dialog, doc, tools); }
};

// The machine-file dialog offers the four shipped formats; with the G-code (mm) one, the
// shipped 3D style's paths of a box, one V tool's, become a file that sets up the machine,
// cuts within the material and the depth, and stops the spindle and ends the program.
TEST(ShippedFormats, AGCodeFileFromTheShippedFormatRunsAsWritten)
{
    ShippedFiles files({"ngrvfile.cfg", "knifeset.cfg", "Grave3Dset.cfg", "dialog.ini"});
    ShippedBoxJob job;
    ASSERT_EQ(job.tools.size(), 1u);

    const std::string path = testkit::TestOutputPath("shipped format.nc");
    DeleteFileA(path.c_str());
    CDlgGraveFilePara dialog;
    job.SetUp(dialog);
    std::vector<std::string> offered;
    std::string chosen;
    EXPECT_EQ(dialogtest::RunDialog(dialog, {[&](HWND d) {
                                        offered = ComboItems(d, IDC_GRVFILE_CONFIG);
                                        chosen = Text(d, IDC_GRVFILE_CONFIG);
                                        dialogtest::Type(d, IDC_GRVFILE_NAME, path.c_str());
                                        testkit::ClickButton(d, IDOK);
                                    }}),
              IDOK);
    EXPECT_EQ(offered, (std::vector<std::string>{"G代码(毫米)", "G代码(英寸)", "HPGL", "DXF"}));
    EXPECT_EQ(chosen, "G代码(毫米)");

    const testkit::Bytes bytes = testkit::ReadFileBytes(path);
    const GRun run = RunGCode(std::string(bytes.begin(), bytes.end()), job.doc.m_PageRect, job.style.depth, 10.0);
    EXPECT_GT(run.nCuts, 8) << "the walls and the ridge of the box";
    EXPECT_EQ(run.setBeforeFirstCut,
              (std::map<std::string, bool>{{"G21", true}, {"G90", true}, {"F", true}, {"S M3", true}}));
    EXPECT_FALSE(run.bCutOutside);
    EXPECT_EQ(run.lastLines, (std::vector<std::string>{"G0 X0 Y0", "M30"}));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("\r\nM5\r\nG0 X0 Y0\r\nM30\r\n"), std::string::npos);
}

// The user's way to a machine whose Z runs downward: 设置, 配置原点和坐标, Z轴向下 正, 确定,
// then the file. Read back as an interpreter runs it, the tool goes into the work only at the
// feed, to the style's depth written positive, and every rapid move, the first one and those
// of the tail too, stays at the lift distance above the work.
TEST(ShippedFormats, WithZDownwardPositiveNoRapidMoveGoesIntoTheWork)
{
    ShippedFiles files({"ngrvfile.cfg", "knifeset.cfg", "Grave3Dset.cfg", "dialog.ini"});
    ShippedBoxJob job;
    const std::string path = testkit::TestOutputPath("shipped format z down positive.nc");
    DeleteFileA(path.c_str());
    CDlgGraveFilePara dialog;
    job.SetUp(dialog);
    EXPECT_EQ(dialogtest::RunDialog(dialog, {[](HWND d) { dialogtest::PostClick(d, IDC_GRVFILE_SETUP); },
                                             [](HWND sheet) {
                                                 testkit::ClickButton(sheetdrive::Page(sheet, 1), IDC_CFG_ZPOS);
                                                 testkit::ClickButton(sheet, IDOK);
                                             },
                                             [&](HWND d) {
                                                 dialogtest::Type(d, IDC_GRVFILE_NAME, path.c_str());
                                                 testkit::ClickButton(d, IDOK);
                                             }}),
              IDOK);
    tagGRAVEFILEPARA written;
    dialog.GetGraveFilePara(written);
    EXPECT_EQ(written.bZPositive, 1);
    const testkit::Bytes bytes = testkit::ReadFileBytes(path);
    const gcodereader::Program program = gcodereader::Read(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(program.error, "");
    const double lift = -written.dSafeHeight;
    double deepest = 0.0;
    for (const gcodereader::Move& move : program.moves) {
        if (move.nMotion != 0) {
            deepest = std::max(deepest, move.to.z);
            continue;
        }
        EXPECT_LE(move.to.z, lift + 1e-3) << "a rapid move to " << move.to.x << ", " << move.to.y << ", " << move.to.z;
        if (move.from.z > lift + 1e-3) {
            EXPECT_TRUE(move.to.x == move.from.x && move.to.y == move.from.y) << "a rapid move sideways in the work";
        }
    }
    EXPECT_NEAR(deepest, job.style.depth, 0.01);
}

} // namespace shippeddialogstest
