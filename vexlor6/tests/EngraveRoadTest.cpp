// The road from a document to an engraver's machine files: a tool made in the tool library and
// a style set in the split-engraving attributes dialog, both driven through their controls,
// the paths of a text and a rectangle prepared with them, and the machine-file dialog writing
// G-code, HPGL and DXF, read back and held against the engraving records.
#include "ShellHost.h"

#include <panelkit/DlgGraveFilePara.h>
#include <panelkit/DlgGraveSplitAtrtr.h>
#include <panelkit/DlgKnifeSet.h>
#include <panelkit/DlgBaseGraveOut.h>
#include <panelkit/DlgGraveOut.h>
#include <panelkit/KnifeControls.h>
#include <panelkit/KnifeFile.h>

#include "../../itempool/tests/GCodeReader.h"
#include "../../panelkit/res/GraveOutRes.h"

#include <itempool/GraveManager.h>
#include <itempool/SettingsFile.h>
#include <itempool/TextSet.h>

#include <testkit/ArgRecorder.h>
#include <testkit/DialogDriver.h>
#include <testkit/DibCanvas.h>
#include <testkit/GoldenBytes.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace engraveroadtest {

const double CUT_DEPTH = 0.5;
// Curves become straight segments within 0.01 mm; the files round to thousandths.
const double ON_PATH = 0.015;

std::string ProgramFile(const char* pszName)
{
    return std::string(GetProgramFolder()) + "\\" + pszName;
}

std::string FileText(const std::string& path)
{
    const testkit::Bytes bytes = testkit::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

tagGRAVEFILEPARA Format(const char* pszName, int nKind, const std::string& command)
{
    tagGRAVEFILEPARA rec;
    std::memset(static_cast<void*>(&rec), 0, sizeof rec);
    std::strncpy(rec.szName, pszName, sizeof rec.szName - 1);
    rec.bInstalled = 1;
    rec.nFileKind = nKind;
    rec.nDecimals = 3;
    rec.dPrecision = 0.01;
    rec.bRunCommand = command.empty() ? 0 : 1;
    std::strncpy(rec.szCommand, command.c_str(), sizeof rec.szCommand - 1);
    return rec;
}

// The machine-file formats beside the program, with their index as id.
void WriteFormats(const std::vector<tagGRAVEFILEPARA>& formats)
{
    testkit::Bytes bytes(8, 0);
    const int nCount = static_cast<int>(formats.size());
    std::memcpy(bytes.data(), &nCount, sizeof nCount);
    for (size_t i = 0; i < formats.size(); ++i) {
        tagGRAVEFILEPARA rec = formats[i];
        rec.nID = static_cast<int>(i);
        const auto* pBytes = reinterpret_cast<const uint8_t*>(&rec);
        bytes.insert(bytes.end(), pBytes, pBytes + sizeof rec);
    }
    testkit::WriteFileBytes(ProgramFile("ngrvfile.cfg"), bytes);
}

// "grave.cfg" beside the program with one installed engraver of 1016 steps an inch.
void WriteEngraverFile()
{
    testkit::Bytes bytes(136, 0);
    const int nCount = 1;
    std::memcpy(bytes.data() + 128, &nCount, sizeof nCount);
    tagCUTTERPARA engraver;
    std::memset(&engraver, 0, sizeof engraver);
    std::strncpy(engraver.szName, "Engraver", sizeof engraver.szName - 1);
    engraver.bInstalled = 1;
    engraver.nOrientation = 1;
    engraver.nResolutionX = engraver.nResolutionY = engraver.nResolutionZ = 1016;
    const auto* pBytes = reinterpret_cast<const uint8_t*>(&engraver);
    bytes.insert(bytes.end(), pBytes, pBytes + sizeof engraver);
    testkit::WriteFileBytes(ProgramFile("grave.cfg"), bytes);
}

void ChooseIn(HWND hDialog, int nID, int nEntry)
{
    HWND hList = GetDlgItem(hDialog, nID);
    SendMessageA(hList, CB_SETCURSEL, static_cast<WPARAM>(nEntry), 0);
    SendMessageA(hDialog, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

testkit::DialogRun RunScript(const std::function<INT_PTR()>& run, std::vector<testkit::DialogStep> steps)
{
    const size_t nSteps = steps.size();
    const testkit::DialogRun result = testkit::RunDialogScript(run, std::move(steps));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.stepsRun, nSteps);
    return result;
}

// Every ring of every engraving record of the document.
void GatherRecordRings(CItemPool& pool, CRingArray& rings)
{
    for (int i = 0; i < pool.m_EleCollect.GetSizes(); ++i) {
        CObArray records;
        if (!pool.GetGraveManager()->GetGraveData(i, records))
            continue;
        for (INT_PTR k = 0; k < records.GetSize(); ++k)
            rings.Add(static_cast<tagGRAVEDATA*>(records[k])->Rings);
    }
}

double DistanceToRings(const CRingArray& rings, const CDPoint& point)
{
    int nRing = 0;
    return rings.GetMinGraphPtDist(point, nRing);
}

// Each ring's start is reached by some point of the file.
void ExpectEveryRingReached(const CRingArray& rings, const std::vector<CDPoint>& points, const char* pszFile)
{
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        const CDPoint start = rings.GetFigure(r, 0).p0;
        double dNearest = 1e9;
        for (const CDPoint& p : points)
            dNearest = std::min(dNearest, std::hypot(p.x - start.x, p.y - start.y));
        EXPECT_LT(dNearest, ON_PATH) << pszFile << " ring " << r;
    }
}

// The pen-down points of an HPGL file, in plotter units of 40 a millimetre.
std::vector<CDPoint> HpglDownPoints(const std::string& text)
{
    std::vector<CDPoint> points;
    size_t at = 0;
    while ((at = text.find("PD", at)) != std::string::npos) {
        at += 2;
        const size_t end = text.find(';', at);
        std::stringstream list(text.substr(at, end - at));
        std::string x, y;
        while (std::getline(list, x, ',') && std::getline(list, y, ','))
            points.emplace_back(std::atof(x.c_str()) / 40.0, std::atof(y.c_str()) / 40.0);
    }
    return points;
}

// The vertices of the 3D polylines of a DXF file.
std::vector<C3DDPoint> DxfVertices(const std::string& text)
{
    std::vector<C3DDPoint> vertices;
    std::stringstream lines(text);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        all.push_back(line);
    }
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i] != "VERTEX")
            continue;
        C3DDPoint v(0, 0, 0);
        for (size_t k = i + 1; k + 1 < all.size() && all[k] != "0"; k += 2) {
            const double value = std::atof(all[k + 1].c_str());
            if (all[k] == "10")
                v.x = value;
            else if (all[k] == "20")
                v.y = value;
            else if (all[k] == "30")
                v.z = value;
        }
        vertices.push_back(v);
    }
    return vertices;
}

class EngraveRoad : public ::testing::Test {
protected:
    EngraveRoad() : m_Post(ProgramFile("post run.exe"))
    {
        DeleteFileA(KnifeFile().c_str());
        WriteEngraverFile();
        WriteFormats({Format("G-code", GRAVEFILE_GCODE, m_Post.Path()), Format("HPGL", GRAVEFILE_HPGL, ""),
                      Format("DXF", GRAVEFILE_DXF, "")});
    }
    ~EngraveRoad() override
    {
        DeleteFileA(KnifeFile().c_str());
        DeleteFileA(ProgramFile("ngrvfile.cfg").c_str());
        DeleteFileA(ProgramFile("grave.cfg").c_str());
        for (const std::string& path : m_Written)
            DeleteFileA(path.c_str());
    }

    static std::string KnifeFile()
    {
        CString path;
        GetKnifeConfigFile(path);
        return std::string(path);
    }

    // Writes the prepared paths through the machine-file dialog in the configuration chosen.
    std::string WriteMachineFile(shellhost::ShellHost& host, int nConfig, const char* pszName, bool bMirrorTurn)
    {
        CItemPool& pool = host.Pool();
        CDRect page;
        host.Doc()->GetPageRect(&page);
        CWordArray indexes;
        pool.GetKnifeNumbers(indexes, page, 0);
        std::vector<tagGRAVEKNIFEPARA> tools(std::max<size_t>(1, static_cast<size_t>(indexes.GetSize())));
        pool.GetGraveManager()->GetKnifeParas(tools.data(), indexes);
        const std::string path = shellhost::OutputFile(pszName);
        m_Written.push_back(path);
        CDlgGraveFilePara dialog;
        dialog.m_nKnifeNum = static_cast<int>(tools.size());
        dialog.m_pKnifes = tools.data();
        dialog.m_OutRect = page;
        dialog.m_pItemPool = &pool;
        dialog.m_pDoc = host.Doc();
        RunScript([&] { return dialog.DoModal(); }, {[&](HWND d) {
                ChooseIn(d, IDC_GRVFILE_CONFIG, nConfig);
                testkit::SetItemText(d, IDC_GRVFILE_NAME, path.c_str());
                if (bMirrorTurn) {
                    testkit::ClickButton(d, IDC_GRVFILE_MIRROR);
                    testkit::ClickButton(d, IDC_GRVFILE_ROTATE);
                }
                testkit::ClickButton(d, IDOK);
            }});
        return path;
    }

    testkit::ArgRecorderCopy m_Post;
    std::vector<std::string> m_Written;
};

TEST_F(EngraveRoad, ADocumentIsEngravedToMachineFilesWithTheToolAndStyleOfTheDialogs)
{
    shellhost::ShellHost host;
    CItemPool& pool = host.Pool();

    // The tool library is made on the first run of the attributes dialog; the tool comes from
    // the library, the depth and compensation from the attributes dialog.
    CDlgGraveSplitAtrtr first;
    RunScript([&] { return first.DoModal(); }, {[](HWND d) { testkit::ClickButton(d, IDCANCEL); }});
    int nTool = -2;
    std::string toolName;
    RunScript([&] { return nTool = DoSlctGraveKnife(0); },
        {[](HWND d) {
             testkit::SetItemText(d, IDC_KNIFE_W1, "2");
             testkit::SetItemText(d, IDC_KNIFE_A, "30");
             PostMessageA(GetDlgItem(d, IDOK), BM_CLICK, 0, 0);
         },
         [&](HWND prompt) {
             toolName = testkit::ItemText(prompt, IDC_KNIFENAME_EDIT).data();
             testkit::ClickButton(prompt, IDOK);
         }});
    ASSERT_EQ(nTool, 0);
    CDlgGraveSplitAtrtr attributes;
    RunScript([&] { return attributes.DoModal(); }, {[](HWND d) {
            ChooseIn(d, IDC_SPLITATTR_TOOL, 0);
            testkit::SetItemText(d, IDC_SPLITATTR_DEPTH, "0.5");
            testkit::ClickButton(d, IDOK);
        }});
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    ASSERT_TRUE(GetGraveKnifeStyle(style));
    tagGRAVEKNIFEPARA tool = {};
    GetActiveGraveKnifePara(tool);
    EXPECT_DOUBLE_EQ(style.depth, CUT_DEPTH);
    EXPECT_EQ(style.mainMode, 8);
    EXPECT_EQ(tool.nID, 0);
    EXPECT_EQ(std::string(tool.szName), toolName);
    EXPECT_DOUBLE_EQ(tool.dW1, 2.0);

    // A text and a rectangle on a page of 100 x 80 mm, engraved on the whole page as the
    // machining commands do it.
    host.Doc()->ChangePageSize(80.0, 100.0);
    std::string text = "HE";
    pool.GetTextSet()->AddNewTextBlock(host.View(), host.View()->GetDrawOutput(), 0, CDPoint(20, 10), &text[0]);
    pool.GetTextSet()->SetActive(0);
    host.AddRectangle(CDPoint(20, 50), CDPoint(70, 70));
    ASSERT_EQ(pool.PrepareAllGraveData(nullptr, style, tool, tool, 0, 0), 2);
    CRingArray records;
    GatherRecordRings(pool, records);
    ASSERT_GE(records.GetRingNumbers(), 3);

    // G-code: the tool comes down on the records' paths to the depth of the style and follows
    // them there, and the configured program gets the file.
    const std::string gcodePath = WriteMachineFile(host, 0, "road.nc", false);
    const gcodereader::Program program = gcodereader::Read(FileText(gcodePath));
    ASSERT_EQ(program.error, "");
    std::vector<CDPoint> cut;
    for (const std::vector<C3DDPoint>& path : gcodereader::FeedPaths(program, 1.0)) {
        for (const C3DDPoint& p : path) {
            if (p.z > 1e-6)
                continue;
            EXPECT_LT(DistanceToRings(records, CDPoint(p.x, p.y)), ON_PATH) << p.x << ", " << p.y;
            if (p.z < -1e-6) {
                EXPECT_NEAR(p.z, -CUT_DEPTH, 1e-3);
                cut.emplace_back(p.x, p.y);
            }
        }
    }
    ExpectEveryRingReached(records, cut, "G-code");
    const std::vector<std::string> args = m_Post.Args();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[1], gcodePath);

    // Mirrored and turned, the same cuts land where the placement puts them.
    const std::string turnedPath = WriteMachineFile(host, 0, "road turned.nc", true);
    const gcodereader::Program turned = gcodereader::Read(FileText(turnedPath));
    ASSERT_EQ(turned.error, "");
    CDRect page;
    host.Doc()->GetPageRect(&page);
    const CMatric placement = GetGraveOutMatric(page, 1, 1, 0);
    CRingArray placed;
    placed.Add(records);
    placed.Change2Dimision(const_cast<CMatric*>(&placement));
    for (const std::vector<C3DDPoint>& path : gcodereader::FeedPaths(turned, 1.0)) {
        for (const C3DDPoint& p : path) {
            if (p.z < 1e-6) {
                EXPECT_LT(DistanceToRings(placed, CDPoint(p.x, p.y)), ON_PATH) << p.x << ", " << p.y;
            }
        }
    }

    // HPGL: the pen-down points on the records' paths.
    const std::string hpgl = FileText(WriteMachineFile(host, 1, "road.plt", false));
    ASSERT_EQ(hpgl.rfind("IN;", 0), 0u);
    const std::vector<CDPoint> down = HpglDownPoints(hpgl);
    ASSERT_FALSE(down.empty());
    for (const CDPoint& p : down)
        EXPECT_LT(DistanceToRings(records, p), 0.03) << p.x << ", " << p.y;

    // DXF: 3D polylines whose vertices at depth lie on the records' paths.
    const std::vector<C3DDPoint> vertices = DxfVertices(FileText(WriteMachineFile(host, 2, "road.dxf", false)));
    std::vector<CDPoint> atDepth;
    for (const C3DDPoint& v : vertices) {
        if (std::fabs(v.z + CUT_DEPTH) > 1e-3)
            continue;
        EXPECT_LT(DistanceToRings(records, CDPoint(v.x, v.y)), ON_PATH) << v.x << ", " << v.y;
        atDepth.emplace_back(v.x, v.y);
    }
    ExpectEveryRingReached(records, atDepth, "DXF");

    // The engraving output dialog shows the prepared paths on the material.
    CDlgGraveOut output;
    output.m_PageRect = page;
    output.m_pView = host.View();
    output.m_pDoc = host.Doc();
    output.m_nNoOutput = 1;
    // The preview drawn into a bitmap of the test's own, as the dialog draws its item.
    std::unique_ptr<testkit::DibCanvas> pCanvas;
    RECT rect = {};
    RunScript([&] { return output.DoModal(); }, {[&](HWND d) {
            HWND hPreview = GetDlgItem(d, IDC_GRVOUT_PREVIEW);
            GetClientRect(hPreview, &rect);
            pCanvas.reset(new testkit::DibCanvas(rect.right, rect.bottom));
            DRAWITEMSTRUCT item = {};
            item.CtlType = ODT_BUTTON;
            item.CtlID = IDC_GRVOUT_PREVIEW;
            item.itemAction = ODA_DRAWENTIRE;
            item.hwndItem = hPreview;
            item.hDC = pCanvas->DC();
            item.rcItem = rect;
            SendMessageA(d, WM_DRAWITEM, IDC_GRVOUT_PREVIEW, reinterpret_cast<LPARAM>(&item));
            testkit::ClickButton(d, IDCANCEL);
        }});
    ASSERT_TRUE(pCanvas);
    testkit::Pixels preview;
    preview.width = rect.right;
    preview.height = rect.bottom;
    for (int y = 0; y < preview.height; ++y) {
        for (int x = 0; x < preview.width; ++x)
            preview.rgb.push_back(pCanvas->Pixel(x, y));
    }
    testkit::WritePng(testkit::TestOutputPath("engrave-output-preview.png"), preview);
    // The paths in the middle of the material, where nothing else is drawn.
    int nPathPixels = 0;
    for (int y = preview.height / 3; y < 2 * preview.height / 3; ++y) {
        for (int x = preview.width / 3; x < 2 * preview.width / 3; ++x)
            nPathPixels += preview.At(x, y) != 0xFFFFFF;
    }
    EXPECT_GT(nPathPixels, 50);
}

} // namespace engraveroadtest
