// The device, tool and format files a new installation comes with, read through the store
// functions the dialogs use: what they list, that nothing is installed but the formats, that
// every record is where its id says, and that what the set-up pages show of a command gives
// back the same bytes.
#include "../ConfigFiles.h"

#include <panelkit/DeviceCommands.h>
#include <panelkit/DeviceConfig.h>
#include <panelkit/DlgKnifeSet.h>
#include <panelkit/GraveFileConfig.h>
#include <panelkit/KnifeFile.h>

#include "../../../itempool/tests/ProgramSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace shippedfilestest {

using panelkittest::Ids;
using panelkittest::Strings;

// A file of the installation beside the test program for the test's life.
class Shipped : public ProgramSettingsFile {
public:
    explicit Shipped(const char* pszName) : ProgramSettingsFile(pszName, ShippedFileText(pszName)) {}
};

std::vector<int> Indexes(size_t nCount)
{
    std::vector<int> result;
    for (size_t i = 0; i < nCount; ++i)
        result.push_back(static_cast<int>(i));
    return result;
}

// The bytes the edit text of a command field turns back into.
template <size_t N>
std::string CommandRoundTrip(const char (&field)[N])
{
    char bytes[N] = {};
    EditTextToCmd(bytes, CmdToEditText(field));
    return std::string(bytes);
}

void ExpectCommandsRoundTrip(const tagCUTTERPARA& rec)
{
    for (const std::string& field : {std::string(rec.szInit), std::string(rec.szPenUp), std::string(rec.szPenDown),
                                     std::string(rec.szSeparator), std::string(rec.szTerminator)})
        EXPECT_FALSE(field.empty()) << rec.szName;
    EXPECT_EQ(CommandRoundTrip(rec.szInit), rec.szInit) << rec.szName;
    EXPECT_EQ(CommandRoundTrip(rec.szPenUp), rec.szPenUp) << rec.szName;
    EXPECT_EQ(CommandRoundTrip(rec.szPenDown), rec.szPenDown) << rec.szName;
    EXPECT_EQ(CommandRoundTrip(rec.szSeparator), rec.szSeparator) << rec.szName;
    EXPECT_EQ(CommandRoundTrip(rec.szTerminator), rec.szTerminator) << rec.szName;
    EXPECT_EQ(CommandRoundTrip(rec.szPageEnd), rec.szPageEnd) << rec.szName;
    EXPECT_EQ(CommandRoundTrip(rec.szHome), rec.szHome) << rec.szName;
    EXPECT_EQ(CommandRoundTrip(rec.szPressCmd), rec.szPressCmd) << rec.szName;
    EXPECT_EQ(CommandRoundTrip(rec.szSpeedCmd), rec.szSpeedCmd) << rec.szName;
}

struct FamilyCase {
    const char* pszFile;
    int (*pathOf)(CString& path);
    std::vector<std::string> names;
};

TEST(ShippedDevices, EveryFamilyListsItsDevicesUnderOneMakerWithNoneInstalled)
{
    const std::vector<FamilyCase> cases = {
        {"cutter.cfg",
         GetCutterConfigFile,
         {"720毫米 1016线 刀尖补偿 (HP-GL)", "720毫米 1016线 无补偿 (HP-GL)", "1350毫米 1016线 刀尖补偿 (HP-GL)",
          "1350毫米 1016线 无补偿 (HP-GL)", "720毫米 1000线 刀尖补偿 (HP-GL)", "720毫米 1000线 无补偿 (HP-GL)",
          "1350毫米 1000线 刀尖补偿 (HP-GL)", "1350毫米 1000线 无补偿 (HP-GL)"}},
        {"grave.cfg",
         GetGraveConfigFile,
         {"600×900毫米 (三维HP-GL)", "1300×2500毫米 (三维HP-GL)", "600×900毫米 (G代码)", "1300×2500毫米 (G代码)"}},
        {"laser.cfg", GetLaserConfigFile, {"600×400毫米 (HP-GL)", "1300×900毫米 (HP-GL)"}},
        {"sawer.cfg", GetSawConfigFile, {"1300×2500毫米 (HP-GL)"}},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.pszFile);
        Shipped file(c.pszFile);
        CString path;
        c.pathOf(path);
        CStringArray names, makers, installed;
        CWordArray ids, installedIds;
        ASSERT_EQ(GetAllGraveName(names, ids, path), static_cast<int>(c.names.size()));
        EXPECT_EQ(testkit::ReadFileBytes(file.Path()).size(), 136 + sizeof(tagCUTTERPARA) * c.names.size());
        EXPECT_EQ(Strings(names), c.names);
        EXPECT_EQ(Ids(ids), Indexes(c.names.size()));
        EXPECT_EQ(GetAllGraveMakerName(makers, path), 1);
        EXPECT_EQ(Strings(makers), std::vector<std::string>{"通用"});
        CString maker = makers[0];
        CStringArray made;
        CWordArray madeIds;
        EXPECT_EQ(GetPartGraveName(maker, made, madeIds, path), static_cast<int>(c.names.size()));
        EXPECT_EQ(GetUserEngraverName(installed, installedIds, path), 0);
        EXPECT_EQ(GetActiveGraveID(path), 0);
        EXPECT_EQ(GetGraveActiveComID(path), 0);
        for (int i = 0; i < static_cast<int>(c.names.size()); ++i) {
            tagCUTTERPARA rec = {};
            GetGravePara(i, rec, path);
            EXPECT_EQ(rec.nID, i);
            EXPECT_EQ(rec.bInstalled, 0);
            EXPECT_GT(rec.nMaxWidth, 0);
            EXPECT_GE(rec.nOrientation, 1);
            ExpectCommandsRoundTrip(rec);
        }
        // Serial ports at 9600 baud, 8 data bits, no parity, 1 stop bit, hardware handshake.
        for (int i = 0; i < 4; ++i) {
            tagCOMMPARA port = {};
            GetGraveCommPara(i, port, path);
            EXPECT_EQ(std::make_tuple(port.nPort, port.nBaudRate, port.nDataBits, port.nParity, port.nStopBits,
                                      port.nFlowControl),
                      std::make_tuple(static_cast<BYTE>(i), static_cast<WORD>(9600), static_cast<BYTE>(8),
                                      static_cast<BYTE>(0), static_cast<BYTE>(0), static_cast<BYTE>(i < 2 ? 2 : 0)))
                << "port " << i;
        }
    }
}

// The cutters cover both resolutions, the small and the wide format, with and without the
// knife offset, each sending its knife pressure and speed; the roll feeds along the device's
// x axis, the page's y.
TEST(ShippedDevices, TheCuttersCoverResolutionsFormatsAndKnifeOffset)
{
    Shipped file("cutter.cfg");
    CStringArray makers, names;
    CWordArray ids;
    EXPECT_EQ(GetAllMakerName(makers), 1);
    EXPECT_EQ(GetUserCutterName(names, ids), 0);
    std::set<std::tuple<int, int, bool>> kinds;
    for (int i = 0; i < GetAllCutterName(names, ids); ++i) {
        tagCUTTERPARA rec = {};
        GetCutterPara(i, rec);
        SCOPED_TRACE(rec.szName);
        kinds.insert(std::make_tuple(rec.nResolutionX, rec.nMaxWidth, rec.nCornerComp > 0));
        EXPECT_EQ(rec.nResolutionY, rec.nResolutionX);
        EXPECT_EQ(std::abs(rec.nCornerComp), static_cast<int>(0.25 * rec.nResolutionX / 25.4 + 0.5));
        EXPECT_GT(rec.nCloseComp, 0);
        EXPECT_EQ(rec.nOrientation, 3);
        EXPECT_EQ(rec.bSendPressSpeed, 1);
        EXPECT_TRUE(rec.nPressMin <= rec.nPress && rec.nPress <= rec.nPressMax);
        EXPECT_TRUE(rec.nSpeedMin <= rec.nSpeed && rec.nSpeed <= rec.nSpeedMax);
        EXPECT_LE(rec.nLengthLimit, 0);
        EXPECT_EQ(std::string(rec.szPenUp) + rec.szPenDown + rec.szSeparator + rec.szTerminator, "PUPD,;");
    }
    EXPECT_EQ(kinds.size(), 8u);
    for (int nResolution : {1016, 1000}) {
        for (int nWidth : {720, 1350}) {
            EXPECT_EQ(kinds.count(std::make_tuple(nResolution, nWidth, true)), 1u);
            EXPECT_EQ(kinds.count(std::make_tuple(nResolution, nWidth, false)), 1u);
        }
    }
}

struct ToolCase {
    int nType;
    double dAorH1;
    double dW1;
    double dW2;
};

// The V tools by their included angle (the record keeps half of it), the 60° one first, and
// with a flat tip of 0.2 mm; flat end mills, a ball nose and drills.
TEST(ShippedTools, TheLibraryHoldsTheToolsAnEngraverExpects)
{
    Shipped file("knifeset.cfg");
    CStringArray names;
    CWordArray ids;
    const int nCount = GetAllKnifeName(names, ids);
    EXPECT_EQ(testkit::ReadFileBytes(file.Path()).size(), 316 + sizeof(tagGRAVEKNIFEPARA) * nCount);
    EXPECT_EQ(Ids(ids), Indexes(static_cast<size_t>(nCount)));
    std::vector<ToolCase> tools;
    for (int i = 0; i < nCount; ++i) {
        tagGRAVEKNIFEPARA tool = {};
        GetGraveKnifePara(i, tool);
        EXPECT_EQ(tool.nID, i);
        const double dDepth = GetMaxHeight(tool);
        EXPECT_TRUE(dDepth > 0.5 && dDepth < 25.0) << names[i] << " cuts " << dDepth << " mm deep";
        tools.push_back({tool.nType, tool.dA, tool.dW1, tool.dW2});
    }
    const std::vector<ToolCase> expected = {
        {0, 30.0, 6.0, 0.0},   {0, 15.0, 3.175, 0.0}, {0, 22.5, 3.175, 0.0}, {0, 45.0, 6.0, 0.0},
        {0, 60.0, 6.0, 0.0},   {1, 15.0, 3.175, 0.2}, {1, 22.5, 3.175, 0.2}, {1, 30.0, 6.0, 0.2},
        {1, 45.0, 6.0, 0.2},   {1, 60.0, 6.0, 0.2},   {2, 3.0, 1.0, 0.0},    {2, 6.0, 2.0, 0.0},
        {2, 12.0, 3.175, 0.0}, {2, 20.0, 6.0, 0.0},   {3, 1.5875, 3.175, 3.175}, {2, 8.0, 1.0, 0.0},
        {2, 12.0, 2.0, 0.0},   {2, 16.0, 3.0, 0.0}};
    ASSERT_EQ(tools.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tools[i].nType, expected[i].nType) << names[static_cast<INT_PTR>(i)];
        EXPECT_DOUBLE_EQ(tools[i].dAorH1, expected[i].dAorH1) << names[static_cast<INT_PTR>(i)];
        EXPECT_DOUBLE_EQ(tools[i].dW1, expected[i].dW1) << names[static_cast<INT_PTR>(i)];
        EXPECT_DOUBLE_EQ(tools[i].dW2, expected[i].dW2) << names[static_cast<INT_PTR>(i)];
    }
    // The attributes dialog's own: V-carving with the 60° V tool.
    tagGRAVEKNIFESTYLE style = {};
    tagGRAVEKNIFEPARA active = {};
    EXPECT_EQ(GetGraveKnifeStyle(style), 1);
    GetActiveGraveKnifePara(active);
    EXPECT_EQ(style.mainMode, 6);
    EXPECT_EQ(std::string(active.szName), "V形尖刀 60° 刀径6");
    EXPECT_EQ(active.nID, 0);
}

// Every tool a style file names is the library's tool of that id, byte for byte; the laser's
// files name none.
TEST(ShippedTools, TheStyleFilesNameTheLibrarysTools)
{
    Shipped library("knifeset.cfg");
    const std::vector<std::pair<const char*, int (*)(CString&)>> files = {
        {"Grave2Dset.cfg", Get2DGraveFile},         {"Grave3Dset.cfg", Get3DGraveFile},
        {"GrvLaser.cfg", GetLaserGraveFile},        {"ImgLaser.cfg", GetImageLaserFile},
        {"ImageEngrave.cfg", GetImageGraveFile},    {"DrillPt.cfg", GetDrillPtGraveFile},
        {"DrillContour.cfg", GetDrillContourGraveFile}, {"DrillMatrix.cfg", GetDrillMatrixGraveFile},
        {"rounter.cfg", GetRounterGraveFile},       {"GraveSpltset.cfg", GetSpltGraveFile}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        Shipped style(file.first);
        CString path;
        file.second(path);
        EXPECT_EQ(path.Right(static_cast<int>(std::strlen(file.first))), file.first);
        tagGRAVEKNIFESTYLE read = {};
        tagGRAVEKNIFEPARA rough = {}, fine = {};
        ASSERT_EQ(GetGraveKnifeStyle(path, read, rough, fine), 1);
        EXPECT_EQ(testkit::ReadFileBytes(style.Path()).size(), 428u);
        const bool bLaser = read.kind == 2;
        for (const tagGRAVEKNIFEPARA& tool : {rough, fine}) {
            EXPECT_EQ(tool.szName[0] == '\0', bLaser);
            if (bLaser)
                continue;
            tagGRAVEKNIFEPARA listed = {};
            GetGraveKnifePara(tool.nID, listed);
            EXPECT_EQ(std::memcmp(&listed, &tool, sizeof tool), 0) << tool.szName;
        }
    }
}

// All four formats are installed; the G-code heads set the units, absolute moves, the feed and
// the spindle's speed, leaving the spindle to start once the writer has lifted the tool, and their
// tails stop the spindle, go home and end the program, neither naming a height; HPGL and DXF keep
// the writer's own. The last output is the G-code (mm) format.
TEST(ShippedFormats, FourInstalledFormatsWithHeadsAndTailsThatRun)
{
    Shipped formats("ngrvfile.cfg");
    Shipped last("grvfile.cfg");
    CStringArray names, makers;
    CWordArray ids;
    EXPECT_EQ(GetUserConfigName(names, ids), 4);
    EXPECT_EQ(Strings(names), (std::vector<std::string>{"G代码(毫米)", "G代码(英寸)", "HPGL", "DXF"}));
    EXPECT_EQ(Ids(ids), Indexes(4));
    EXPECT_EQ(GetAllCfgMakerName(makers), 1);
    EXPECT_EQ(GetActiveCfgID(), 0);
    EXPECT_EQ(testkit::ReadFileBytes(formats.Path()).size(), 8 + 4 * sizeof(tagGRAVEFILEPARA));
    struct FormatCase {
        int nKind;
        int nUnit;
        const char* pszUnitWord;
    };
    const FormatCase cases[] = {{GRAVEFILE_GCODE, 0, "G21"}, {GRAVEFILE_GCODE, 1, "G20"}, {GRAVEFILE_HPGL, 0, ""},
                                {GRAVEFILE_DXF, 0, ""}};
    for (int i = 0; i < 4; ++i) {
        tagGRAVEFILEPARA rec = {};
        GetConfigPara(i, rec);
        SCOPED_TRACE(rec.szName);
        EXPECT_EQ(rec.nID, i);
        EXPECT_EQ(rec.nFileKind, cases[i].nKind);
        EXPECT_EQ(rec.nUnit, cases[i].nUnit);
        EXPECT_EQ(rec.bZPositive, 0);
        EXPECT_GE(rec.dPrecision, 0.001);
        const std::string head = rec.szHead;
        const std::string tail = rec.szTail;
        EXPECT_EQ(rec.bUserHead, !head.empty());
        EXPECT_EQ(rec.bUserTail, !tail.empty());
        if (rec.nFileKind != GRAVEFILE_GCODE) {
            EXPECT_TRUE(head.empty() && tail.empty());
            continue;
        }
        EXPECT_EQ(head.rfind(std::string(cases[i].pszUnitWord) + " G90", 0), 0u) << head;
        for (const char* pszWord : {"\r\nG94 F", "\r\nS"})
            EXPECT_NE(head.find(pszWord), std::string::npos) << pszWord;
        EXPECT_EQ(head.find('M'), std::string::npos) << head;
        EXPECT_EQ(tail.rfind("M5\r\n", 0), 0u) << tail;
        // A height typed here would not turn with the file's z direction; the writer lifts.
        EXPECT_EQ((head + tail).find('Z'), std::string::npos) << head << tail;
        EXPECT_EQ(tail.substr(tail.size() - 5), "M30\r\n");
    }
    tagGRAVEFILEPARA active = {};
    GetConfigPara(0, active);
    EXPECT_EQ(testkit::ReadFileBytes(last.Path()),
              testkit::Bytes(reinterpret_cast<const BYTE*>(&active), reinterpret_cast<const BYTE*>(&active + 1)));
}

} // namespace shippedfilestest
