// Reading other formats into the current page and writing the page in them, through the
// commands and their file dialogs. Files written are read back by the field's own readers:
// Ghostscript for EPS, hp2xx for HPGL, and a plain group-code parser for DXF.
#include "DialogSteps.h"
#include "ExportReaders.h"
#include "FaceGlyphs.h"
#include "ProgramRun.h"
#include "ShellHost.h"
#include "ShellMessages.h"

#include <classlib/Archive.h>
#include <classlib/File.h>
#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>
#include <itempool/GraveRecords.h>
#include <itempool/ImageSet.h>
#include <itempool/TextSet.h>
#include <panelkit/PlaceOperators.h>
#include <panelkit/ViewMessages.h>
#include <testkit/DialogDriver.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/NativeTool.h>
#include <testkit/PostScriptSheets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using shellhost::OutputFile;
using shellhost::ShellHost;

namespace {

const double POINT_MM = 25.4 / 72.0;
const double PAGE_HEIGHT = 297.0;

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A path with the separators the file dialog takes.
std::string WindowsPath(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// Runs a file command of the view; its file dialog is given the path, later steps drive
// the dialogs that follow.
void RunFileCommand(ShellHost& host, UINT nCommand, const std::string& path, std::vector<testkit::DialogStep> more = {})
{
    std::vector<testkit::DialogStep> steps = {dialogsteps::ChooseFile(path)};
    steps.insert(steps.end(), more.begin(), more.end());
    const size_t nSteps = steps.size();
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] {
            host.View()->SendMessage(WM_COMMAND, nCommand);
            return static_cast<INT_PTR>(0);
        },
        std::move(steps));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.stepsRun, nSteps);
    host.Pump();
}

std::vector<int> Elements(CItemPool& pool)
{
    CWordArray ids;
    pool.GetAllEleID(ids, 0);
    return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
}

// The corner points of an element's outline, in order.
std::vector<CDPoint> Corners(CItemPool& pool, int nID)
{
    CRingArray rings;
    pool.GetRealPureGraphRing(rings, nID);
    std::vector<CDPoint> points;
    for (int i = 0; i < rings.GetRingNumbers(); ++i) {
        for (int j = 0; j < rings.GetRingFigureNumber(i); ++j)
            points.push_back(rings.GetFigure(i, j).p0);
    }
    return points;
}

// The point with the least y, the one with the largest.
CDPoint Lowest(const std::vector<CDPoint>& points)
{
    CDPoint low = points.front();
    for (const CDPoint& p : points)
        low = p.y < low.y ? p : low;
    return low;
}

// A triangle with its apex up in a y-up file: base (100, 20)-(150, 20), apex (125, 60) mm.
std::string OlderFormEps()
{
    const double k = 72.0 / 25.4;
    std::ostringstream eps;
    eps << "%!PS-Adobe-3.0\r\n%%BoundingBox: 0.000000 0.000000 210.000000 297.000000\r\n%%EndComments\r\n"
           "%%BeginSetup\r\n%%EndSetup\r\n0.000 0.000 0.000 1.000 K\r\n0.215 w\r\ns\r\nu\r\n";
    eps << 100 * k << " " << 20 * k << " moveto\r\n" << 150 * k << " " << 20 * k << " lineto\r\n";
    eps << 125 * k << " " << 60 * k << " lineto\r\n" << 100 * k << " " << 20 * k << " lineto\r\ns\r\ns\r\n";
    eps << "%%PageTrailer\r\n%%Trailer\r\n%%EOF\r\n";
    return eps.str();
}

const char TRIANGLE_DXF[] = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n"
                            "10\n100\n20\n20\n10\n150\n20\n20\n10\n125\n20\n60\n0\nENDSEC\n0\nEOF\n";
const char TRIANGLE_PLT[] = "IN;PA;SP1;PU4000,800;PD6000,800;PD5000,2400;PD4000,800;PU0,0;SP0;";

} // namespace

TEST(ImportCommand, OutlinesComeInUprightInThePalettesColour)
{
    struct Case {
        const char* name;
        std::string text;
        CDRect rect;  // where the graph lies
        CDPoint apex;
    };
    // EPS is turned upright with its top-left corner at the page origin; HPGL and DXF are
    // turned over in their place; a name of any other extension is read as EPS.
    const Case cases[] = {
        {"older.eps", OlderFormEps(), CDRect(0, 0, 50, 40), CDPoint(25, 0)},
        {"older.xyz", OlderFormEps(), CDRect(0, 0, 50, 40), CDPoint(25, 0)},
        {"triangle.dxf", TRIANGLE_DXF, CDRect(100, 20, 150, 60), CDPoint(125, 20)},
        {"triangle.plt", TRIANGLE_PLT, CDRect(100, 20, 150, 60), CDPoint(125, 20)},
    };
    for (const Case& c : cases) {
        ShellHost host;
        const std::string path = OutputFile(c.name);
        WriteFile(path, c.text);
        host.Doc()->SetModifiedFlag(FALSE);
        RunFileCommand(host, ID_FILE_READ, path);
        const std::vector<int> ids = Elements(host.Pool());
        ASSERT_EQ(ids.size(), 1u) << c.name;
        const CDRect rect = host.Pool().GetEleRectOut(ids[0]);
        EXPECT_NEAR(rect.left, c.rect.left, 1e-3) << c.name;
        EXPECT_NEAR(rect.top, c.rect.top, 1e-3) << c.name;
        EXPECT_NEAR(rect.right, c.rect.right, 1e-3) << c.name;
        EXPECT_NEAR(rect.bottom, c.rect.bottom, 1e-3) << c.name;
        const CDPoint apex = Lowest(Corners(host.Pool(), ids[0]));
        EXPECT_NEAR(apex.x, c.apex.x, 1e-3) << c.name;
        EXPECT_NEAR(apex.y, c.apex.y, 1e-3) << c.name;
        EXPECT_TRUE(host.Doc()->IsModified());
        host.Doc()->m_UndoRedo.DoUndo();
        EXPECT_TRUE(Elements(host.Pool()).empty()) << c.name << ": the import is one undo step";
    }
}

// A DXF drawing with entities the import does not read: what it reads comes in as one
// element, and one message then names how many of which kinds were left out, the paper
// space's entities apart, and how many copies of a block were not placed, past what 32 bits
// count, or of a block the file lacks; a drawing read whole brings no message.
TEST(ImportCommand, DxfTellsWhatWasLeftOut)
{
    const std::string line = "0\nLINE\n10\n0\n20\n0\n11\n10\n21\n0\n";
    const std::string text = "0\nTEXT\n10\n0\n20\n5\n40\n2\n1\nA\n";
    const std::string spline = "0\nSPLINE\n70\n8\n71\n3\n10\n0\n20\n0\n10\n5\n20\n5\n";
    const std::string frame = "0\nLINE\n67\n1\n10\n0\n20\n-10\n11\n297\n21\n-10\n";
    const std::string head = "0\nSECTION\n2\nENTITIES\n", tail = "0\nENDSEC\n0\nEOF\n";
    // A block of the line and a 100,000 x 100,000 array of itself, which no drawing can place.
    const std::string selfArray = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nSELF\n10\n0\n20\n0\n" + line +
                                  "0\nINSERT\n2\nSELF\n70\n100000\n71\n100000\n44\n1\n45\n1\n0\nENDBLK\n0\nENDSEC\n";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"left-out.dxf", head + line + text + spline + text + frame + tail,
         {"文件中有以下图元没有读入:\nSPLINE: 1 个\nTEXT: 2 个\n图纸空间的图元(不属于模型): 1 个"}},
        {"whole.dxf", head + line + tail, {}},
        {"self-array.dxf", selfArray + head + "0\nINSERT\n2\nSELF\n10\n0\n20\n0\n" + tail,
         {"文件中有以下图元没有读入:\nINSERT: 10000000000 个"}},
        {"missing-block.dxf", head + line + "0\nINSERT\n2\nNOPE\n10\n5\n20\n5\n" + tail,
         {"文件中有以下图元没有读入:\nINSERT: 1 个"}},
    };
    for (const Case& c : cases) {
        ShellHost host;
        testkit::MessageBoxRecorder boxes;
        const std::string path = OutputFile(c.name);
        WriteFile(path, c.text);
        RunFileCommand(host, ID_FILE_READ, path);
        const std::vector<int> ids = Elements(host.Pool());
        ASSERT_EQ(ids.size(), 1u) << c.name;
        const CDRect rect = host.Pool().GetEleRectOut(ids[0]);
        EXPECT_NEAR(rect.Width(), 10.0, 1e-3) << c.name << ": the paper space's frame is no part of the drawing";
        std::vector<std::string> texts;
        for (const testkit::RecordedMessageBox& box : boxes.Boxes())
            texts.push_back(box.text);
        EXPECT_EQ(texts, c.boxes) << c.name;
    }
}

// Outlines and tool paths of every other format tell what they left out in the same message: a
// command taking the pen to a number of 400 digits, beyond the doubles, is named with how many,
// and so are commands and words the readers do not carry out, with the commands a plotter
// reader takes; a file of which nothing is read says so;
// a tool path of which nothing could be placed makes no element, says so and still tells why.
TEST(ImportCommand, EveryFormatTellsWhatWasLeftOut)
{
    const std::string huge = "1" + std::string(399, '0');
    const testkit::DialogStep millimetres = [](HWND dialog) {
        testkit::ClickButton(dialog, IDC_UNIT_MM);
        testkit::ClickButton(dialog, IDOK);
    };
    struct Case {
        const char* name;
        std::string text;
        UINT nCommand;
        std::vector<testkit::DialogStep> unit;
        size_t nElements;
        std::string box;
    };
    const Case cases[] = {
        {"far.eps", "%%EndSetup\n0 0 moveto " + huge + " 0 lineto stroke\n0 0 moveto 72 0 lineto stroke\n",
         ID_FILE_READ, {}, 1, "文件中有以下图元没有读入:\nlineto: 1 个"},
        {"far.plt", "IN;PA;SP1;PU0,0;PD" + huge + ",0;PD1016,0;PU;", ID_FILE_READ, {}, 1,
         "文件中有以下图元没有读入:\nPD: 1 个"},
        {"far path.plt", "IN;PA;PU0,0,0;PD1016,0," + huge + ";PD1016,0,-100,2032,0,-100;PU;", ID_FILE_READ3D, {}, 1,
         "文件中有以下图元没有读入:\nPD: 1 个"},
        {"far path.nc", "G21\nG0X0Y0Z1\nG1X" + huge + "\nG1X25.4Y0Z-1\n", ID_FILE_READ3D, {millimetres}, 1,
         "文件中有以下图元没有读入:\nG1: 1 个"},
        {"nothing placed.nc", "G21\nG0X0Y0Z1\nG1X" + huge + "\n", ID_FILE_READ3D, {millimetres}, 0,
         "文件中没有可以读入的图形。\n文件中有以下图元没有读入:\nG1: 1 个"},
        {"edged rectangle.plt", "IN;SP1;PU0,0;EA1000,1000;PU0,0;", ID_FILE_READ, {}, 0,
         "文件中没有可以读入的图形。\n文件中有以下图元没有读入:\nEA: 1 个\n这种文件只读入以下命令: PU, PD, PA, PR, CI, AA, AR"},
        {"label.plt", "IN;SP1;DT$;PU0,0;LBAB$;PU0,4000;PD4000,4000;PU;", ID_FILE_READ, {}, 1,
         "文件中有以下图元没有读入:\nLB: 1 个\n这种文件只读入以下命令: PU, PD, PA, PR, CI, AA, AR"},
        {"label path.plt", "IN;PA;LBX\x03;PU0,0,0;PD1016,0,-100,2032,0,-100;PU;", ID_FILE_READ3D, {}, 1,
         "文件中有以下图元没有读入:\nLB: 1 个\n这种文件只读入以下命令: PU, PD, PA, PR"},
        {"text.eps", "%%EndSetup\n0 0 72 72 rectstroke 0 0 moveto (A) show\n0 0 moveto 72 0 lineto stroke\n",
         ID_FILE_READ, {}, 1, "文件中有以下图元没有读入:\nrectstroke: 1 个\nshow: 1 个"},
        {"empty.eps", "%%EndSetup\n", ID_FILE_READ, {}, 0, "文件中没有可以读入的图形。"},
        {"offsets.nc", "G21\nG0X0Y0Z1\nG10L2P1X5\nG1X25.4Z-1\n", ID_FILE_READ3D, {millimetres}, 1,
         "文件中有以下图元没有读入:\nG10: 1 个"},
    };
    for (const Case& c : cases) {
        ShellHost host;
        testkit::MessageBoxRecorder boxes;
        const std::string path = OutputFile(c.name);
        WriteFile(path, c.text);
        RunFileCommand(host, c.nCommand, path, c.unit);
        EXPECT_EQ(Elements(host.Pool()).size(), c.nElements) << c.name;
        std::vector<std::string> texts;
        for (const testkit::RecordedMessageBox& box : boxes.Boxes())
            texts.push_back(box.text);
        EXPECT_EQ(texts, std::vector<std::string>{c.box}) << c.name;
    }
}

TEST(ImportCommand, TextAndDocumentsAddTheirElements)
{
    ShellHost host;
    host.AddRectangle(CDPoint(10, 10), CDPoint(20, 20));
    const std::string text = OutputFile("note.txt");
    WriteFile(text, "Sign here");
    RunFileCommand(host, ID_FILE_READ, text);
    std::vector<int> ids = Elements(host.Pool());
    ASSERT_EQ(ids.size(), 2u);
    CString content;
    host.Pool().GetTextSet()->GetTextPara(host.Pool().GetRelTextID(ids[1]), content);
    EXPECT_EQ(std::string(content), "Sign here");

    // A document of this program brings its elements on top of those held.
    const std::string document = OutputFile("two.vx6");
    programrun::WriteDocument(document, {CDRect(30, 30, 40, 50), CDRect(30, 30, 40, 50)});
    RunFileCommand(host, ID_FILE_READ, document);
    EXPECT_EQ(Elements(host.Pool()).size(), 4u);
    host.Doc()->m_UndoRedo.DoUndo();
    EXPECT_EQ(Elements(host.Pool()).size(), 2u) << "the document read is one undo step";
    host.Doc()->m_UndoRedo.DoRedo();
    EXPECT_EQ(Elements(host.Pool()).size(), 4u);

    // A document of the older program brings its text; a file without its signature nothing.
    RunFileCommand(host, ID_FILE_READ, WindowsPath(std::string(VX_TEST_DIR) + "/tests/data/sign.vx5"));
    EXPECT_EQ(Elements(host.Pool()).size(), 5u);
    const std::string foreign = OutputFile("foreign.vx5");
    WriteFile(foreign, "VEXLOR6!");
    RunFileCommand(host, ID_FILE_READ, foreign);
    EXPECT_EQ(Elements(host.Pool()).size(), 5u);
}

namespace {

// A 24-bit picture of the size in pixels at 1000 pixels a metre, so a pixel is a millimetre.
void WriteBitmap(const std::string& path, int nWidth, int nHeight)
{
    const int nStride = (nWidth * 3 + 3) & ~3;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = nWidth;
    info.biHeight = nHeight;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(nStride * nHeight);
    info.biXPelsPerMeter = 1000;
    info.biYPelsPerMeter = 1000;
    BITMAPFILEHEADER head = {};
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof(head) + sizeof(info);
    head.bfSize = head.bfOffBits + info.biSizeImage;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(&head), sizeof(head));
    file.write(reinterpret_cast<const char*>(&info), sizeof(info));
    file << std::string(info.biSizeImage, '\x80');
}

} // namespace

TEST(ImportCommand, APictureIsPlacedWithThePictureToolAtMostAPageWide)
{
    struct Case {
        const char* name;
        double dPageWidth;
        CDRect offered;
    };
    const Case cases[] = {{"wide.bmp", 40.0, CDRect(0, 0, 40, 20)}, {"fits.bmp", 210.0, CDRect(0, 0, 50, 25)}};
    for (const Case& c : cases) {
        ShellHost host;
        host.ShowAt(2, CDPoint(0.0, 0.0));
        host.Doc()->m_PageRect.right = c.dPageWidth;
        const std::string path = OutputFile(c.name);
        WriteBitmap(path, 50, 25);
        RunFileCommand(host, ID_FILE_READ, path);
        auto* pTool = dynamic_cast<CImageDefPosOperator*>(host.Frame().GetOperator());
        ASSERT_NE(pTool, nullptr) << c.name;
        EXPECT_EQ(host.Frame().GetCurToolID(), static_cast<UINT>(ID_TOOL_RECT));
        EXPECT_NEAR(pTool->m_ImageRect.right, c.offered.right, 1e-9) << c.name;
        EXPECT_NEAR(pTool->m_ImageRect.bottom, c.offered.bottom, 1e-9) << c.name;
        // Nothing shows on the page yet: the status bar tells how the picture is put down.
        auto* pStatus = static_cast<CStatusBar*>(host.Frame().GetMessageBar());
        ASSERT_NE(pStatus, nullptr);
        EXPECT_STREQ(pStatus->GetPaneText(0), "图像已读入:在页面上按下鼠标左键并拖动图像框,松开处即放下图像") << c.name;
        // The user places it with a click.
        host.SendMouse(WM_LBUTTONDOWN, CDPoint(10, 10), MK_LBUTTON);
        host.SendMouse(WM_LBUTTONUP, CDPoint(10, 10));
        const std::vector<int> ids = Elements(host.Pool());
        ASSERT_EQ(ids.size(), 1u) << c.name;
        EXPECT_NE(host.Pool().GetRelImageSet(ids[0]), nullptr);
        host.Doc()->m_UndoRedo.DoUndo();
        EXPECT_TRUE(Elements(host.Pool()).empty()) << c.name << ": placing the picture is one undo step";
    }
    // A picture that cannot be decoded offers no tool.
    ShellHost host;
    const std::string broken = OutputFile("broken.tif");
    WriteFile(broken, "II*\x00garbage");
    RunFileCommand(host, ID_FILE_READ, broken);
    EXPECT_EQ(host.Frame().GetOperator(), nullptr);
    const std::string tiff = WindowsPath(std::string(VX_SOURCE_DIR) + "/rastview/tests/data/mono.tif");
    RunFileCommand(host, ID_FILE_READ, tiff);
    EXPECT_NE(dynamic_cast<CImageDefPosOperator*>(host.Frame().GetOperator()), nullptr);
}

// The records of a set's collection not freed.
template <class COLLECT>
int LiveRecords(const COLLECT& collect)
{
    return collect.GetSizes() - collect.GetFreedCount();
}

// Every kind of import into a document whose element table has no id free
// (the rest taken by picture records on no page): one message, and the page,
// the element sets, the tool table and the undo steps as they were.
namespace {

template <class T>
void PutBytes(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// The older program's sign document with a line (10,10)-(60,35) on page 0 ahead of its text,
// so that it needs two element ids.
std::string OlderDocumentWithLine()
{
    const std::string sign = ReadFile(std::string(VX_TEST_DIR) + "/tests/data/sign.vx5");
    const size_t nFirstTag = 92, nTag = 3;
    std::string bytes = sign.substr(0, nFirstTag) + "GRH";
    const short head[] = {1, 7, 0, GRAPHFLAG_PLAIN, 2, 0};  // kind, older id, page, flags, colour
    for (short v : head)
        PutBytes(bytes, v);
    PutBytes(bytes, 0.0);  // width
    const short ring[] = {1, 1, 1};  // one ring of one line figure
    for (short v : ring)
        PutBytes(bytes, v);
    for (double v : {10.0, 10.0, 10.0, 10.0, 60.0, 35.0, 60.0, 35.0})
        PutBytes(bytes, v);
    PutBytes(bytes, short(0));
    PutBytes(bytes, short(17));  // end of the graphs
    return bytes + sign.substr(nFirstTag + nTag);
}

} // namespace

TEST(ImportCommand, ImportsIntoAFullDocumentAreRefusedWithOneMessage)
{
    const std::string document = OutputFile("one.vx6");
    programrun::WriteDocument(document, {CDRect(30, 30, 40, 50)}, 500.0, 400.0);
    const std::string picture = OutputFile("full.bmp");
    WriteBitmap(picture, 20, 10);
    const auto place = [](ShellHost& host) {
        host.SendMouse(WM_LBUTTONDOWN, CDPoint(60, 60), MK_LBUTTON);
        host.SendMouse(WM_LBUTTONUP, CDPoint(60, 60));
    };
    struct Case {
        const char* name;
        std::string text;  // written to the file unless empty
        UINT nCommand;
        std::function<void(ShellHost&)> then;
    };
    const Case cases[] = {
        {"full.eps", OlderFormEps(), ID_FILE_READ, nullptr},
        {"full.dxf", TRIANGLE_DXF, ID_FILE_READ, nullptr},
        {"full.plt", TRIANGLE_PLT, ID_FILE_READ, nullptr},
        {"full.txt", "Sign here", ID_FILE_READ, nullptr},
        {"one.vx6", "", ID_FILE_READ, nullptr},
        {"full.vx5", OlderDocumentWithLine(), ID_FILE_READ, nullptr},
        {"full.bmp", "", ID_FILE_READ, place},
        {"path.plt", "IN;PA;PU0,0,0;PD1016,0,-100;PU;", ID_FILE_READ3D, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellHost host;
        host.AddRectangle(CDPoint(10, 10), CDPoint(20, 20));
        CItemPool& pool = host.Pool();
        const int nPictures = pool.GetImageSetIndex();
        for (int i = pool.FreeEleIDs(); i > 0; --i)
            ASSERT_GE(pool.AddAnSingleEle(nPictures, i), 0);
        const std::string path = OutputFile(c.name);
        if (!c.text.empty())
            WriteFile(path, c.text);
        const std::vector<int> before = Elements(pool);
        const int nStep = host.Doc()->m_UndoRedo.GetCurrentStep();
        const int nKnives = pool.GetGraveManager()->GetKnifeCount();
        const int nImages = LiveRecords(pool.GetImageSet()->m_ImageCollect);
        const int nGraphs = LiveRecords(pool.GetGraphSet()->m_GraphCollect);
        const int nBlocks = LiveRecords(pool.GetTextSet()->m_BlockCollect);
        // A set-up of the user's own that no file here holds.
        CVexlor6Doc& doc = *host.Doc();
        doc.m_BackGrid.dHorzLineDist = doc.m_BackGrid.dVertLineDist = 7.5;
        doc.m_nGridSnap = 1;
        const CDRect page = doc.m_PageRect;
        doc.SetModifiedFlag(FALSE);
        testkit::MessageBoxRecorder boxes;
        RunFileCommand(host, c.nCommand, path);
        if (c.then)
            c.then(host);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_FALSE(doc.IsModified()) << "closing asks nothing of a refused read";
        EXPECT_EQ(doc.m_PageRect, page);
        EXPECT_EQ(doc.m_BackGrid.dHorzLineDist, 7.5);
        EXPECT_EQ(doc.m_BackGrid.dVertLineDist, 7.5);
        EXPECT_EQ(doc.m_nGridSnap, 1);
        EXPECT_EQ(Elements(pool), before);
        EXPECT_EQ(pool.FreeEleIDs(), 0);
        EXPECT_EQ(host.Doc()->m_UndoRedo.GetCurrentStep(), nStep);
        EXPECT_EQ(pool.GetGraveManager()->GetKnifeCount(), nKnives);
        EXPECT_EQ(LiveRecords(pool.GetImageSet()->m_ImageCollect), nImages) << "no picture left in its set";
        EXPECT_EQ(LiveRecords(pool.GetGraphSet()->m_GraphCollect), nGraphs) << "no graph left in its set";
        EXPECT_EQ(LiveRecords(pool.GetTextSet()->m_BlockCollect), nBlocks) << "no text block left in its set";
    }
}

// With too few ids for the whole file, the line read before the text must not stay, nor may
// the file's page set-up replace the user's; read whole, the file is one undo step.
TEST(ImportCommand, AnOlderDocumentComesWholeOrNotAtAll)
{
    const std::string path = OutputFile("line.vx5");
    WriteFile(path, OlderDocumentWithLine());
    struct Case {
        int nFree;
        bool bRead;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.nFree);
        ShellHost host;
        host.AddRectangle(CDPoint(10, 10), CDPoint(20, 20));
        CItemPool& pool = host.Pool();
        for (int i = pool.FreeEleIDs(); i > c.nFree; --i)
            ASSERT_GE(pool.AddAnSingleEle(pool.GetImageSetIndex(), i), 0);
        CUndoRedo& undo = host.Doc()->m_UndoRedo;
        const std::vector<int> before = Elements(pool);
        const int nStep = undo.GetCurrentStep();
        const CDRect page = host.Doc()->m_PageRect;
        host.Doc()->SetModifiedFlag(FALSE);
        testkit::MessageBoxRecorder boxes;
        RunFileCommand(host, ID_FILE_READ, path);
        EXPECT_EQ(boxes.Boxes().size(), c.bRead ? 0u : 1u);
        EXPECT_EQ(host.Doc()->IsModified() != FALSE, c.bRead);
        if (!c.bRead) {
            EXPECT_EQ(Elements(pool), before);
            EXPECT_EQ(undo.GetCurrentStep(), nStep);
            EXPECT_EQ(host.Doc()->m_PageRect, page);
            EXPECT_EQ(LiveRecords(pool.GetGraphSet()->m_GraphCollect), 1) << "no graph left in its set";
            continue;
        }
        EXPECT_EQ(Elements(pool).size(), before.size() + 2);
        EXPECT_EQ(host.Doc()->m_PageRect, CDRect(0, 0, 500, 400)) << "the file's page set-up";
        undo.DoUndo();
        EXPECT_EQ(Elements(pool), before) << "the read is one undo step";
        EXPECT_EQ(undo.GetCurrentStep(), nStep);
    }
}

TEST(ImportCommand, AToolPathBecomesAnElementWithItsEngravingRecord)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<testkit::DialogStep> unit;
        bool bRead;
        double dWidth;  // of the path, which starts at the first point with the pen down
    };
    const testkit::DialogStep millimetres = [](HWND dialog) {
        testkit::ClickButton(dialog, IDC_UNIT_MM);
        testkit::ClickButton(dialog, IDOK);
    };
    const testkit::DialogStep cancel = [](HWND dialog) { testkit::ClickButton(dialog, IDCANCEL); };
    const Case cases[] = {
        {"path.plt", "IN;PA;PU0,0,0;PD1016,0,-100;PD3048,1016,-100;PU;", {}, true, 50.8},
        {"path.nc", "G21\nG0 X0 Y0 Z1\nG1 X25.4 Y0 Z-2.5\nG1 X50.8 Y25.4\n", {millimetres}, true, 50.8},
        {"cancelled.nc", "G21\nG1 X10 Y10 Z-1\n", {cancel}, false, 0.0},
    };
    for (const Case& c : cases) {
        ShellHost host;
        const std::string path = OutputFile(c.name);
        WriteFile(path, c.text);
        RunFileCommand(host, ID_FILE_READ3D, path, c.unit);
        const std::vector<int> ids = Elements(host.Pool());
        if (!c.bRead) {
            EXPECT_TRUE(ids.empty()) << c.name;
            EXPECT_EQ(host.Pool().GetGraveManager()->GetKnifeCount(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(ids.size(), 1u) << c.name;
        CObArray records;
        ASSERT_TRUE(host.Pool().GetGraveManager()->GetGraveData(ids[0], records)) << c.name;
        const auto* pData = static_cast<const tagGRAVEDATA*>(records[0]);
        EXPECT_EQ(pData->nPartFill, 6);
        EXPECT_EQ(pData->dTotalDepth, 20.0);
        EXPECT_EQ(pData->nKind, 1);
        // The element is the path's bounding rectangle.
        const CDRect rect = host.Pool().GetEleRectOut(ids[0]);
        EXPECT_NEAR(rect.right - rect.left, c.dWidth, 1e-3) << c.name;
        EXPECT_NEAR(rect.bottom - rect.top, 25.4, 1e-3) << c.name;
        tagGRAVEKNIFEPARA knife = {};
        host.Pool().GetGraveManager()->GetKnifePara(knife, pData->nKnife);
        EXPECT_EQ(knife.dA, 30.0);
        EXPECT_EQ(knife.dW1, 6.0);
        EXPECT_EQ(knife.dW2, 0.5);
    }
}

namespace {

// A right triangle of the page, y downward: (10, 20), (60, 20), (10, 100).
void AddTriangle(CItemPool& pool)
{
    CArray<CDPoint, CDPoint> points;
    for (const CDPoint& p : {CDPoint(10, 20), CDPoint(60, 20), CDPoint(10, 100)})
        points.Add(p);
    tagELEATTRIBUTE attribute = {};
    const int nIndex = pool.GetGraphSet()->AddPolygon(0, points, &attribute);
    pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, 0);
}

// The triangle as the other programs should draw it: y upward on a page 297 mm high.
const CDPoint UPRIGHT[] = {CDPoint(10, 277), CDPoint(60, 277), CDPoint(10, 197)};

std::string ExportPage(const char* pszName)
{
    ShellHost host;
    host.Doc()->m_PageRect = CDRect(0.0, 0.0, 210.0, PAGE_HEIGHT);
    AddTriangle(host.Pool());
    const std::string path = OutputFile(pszName);
    DeleteFileA(path.c_str());
    RunFileCommand(host, ID_FILE_SAVEOTHER, path);
    return path;
}

// Every corner of the upright triangle is a point of the path within a hundredth of a mm.
void ExpectUprightTriangle(const exportreaders::Drawn& drawn, CDPoint offset, const char* pszReader)
{
    ASSERT_TRUE(drawn.error.empty()) << drawn.error;
    std::vector<CDPoint> points;
    for (const CDPoint& p : drawn.points)
        points.push_back(CDPoint(p.x + offset.x, p.y + offset.y));
    for (const CDPoint& corner : UPRIGHT)
        EXPECT_TRUE(exportreaders::HasPoint(points, corner, 0.01))
            << pszReader << " draws no point at " << corner.x << ", " << corner.y;
}

} // namespace

TEST(ExportCommand, EpsDrawsOnItsOwnUprightInGhostscript)
{
    const std::string path = ExportPage("page.eps");
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 596 842\r\n", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("showpage\r\n%%PageTrailer\r\n%%Trailer\r\n%%EOF\r\n"), std::string::npos);
    ExpectUprightTriangle(exportreaders::GhostscriptPoints(path), CDPoint(0.0, 0.0), "Ghostscript");
    const testkit::PostScriptSheets sheets = testkit::ReadPostScriptSheets(path);
    ASSERT_TRUE(sheets.error.empty()) << sheets.error;
    ASSERT_EQ(sheets.sheets.size(), 1u);
    EXPECT_NEAR(sheets.sheets[0].bottom * POINT_MM, 197.0, 0.2);
    EXPECT_NEAR(sheets.sheets[0].top * POINT_MM, 277.0, 0.2);
    // Read back by this program, the page comes in upright too.
    ShellHost host;
    RunFileCommand(host, ID_FILE_READ, path);
    const std::vector<int> ids = Elements(host.Pool());
    ASSERT_EQ(ids.size(), 1u);
    const CDPoint apex = Lowest(Corners(host.Pool(), ids[0]));
    EXPECT_NEAR(apex.y, 0.0, 0.01);
    EXPECT_NEAR(host.Pool().GetEleRectOut(ids[0]).Height(), 80.0, 0.01);
}

TEST(ExportCommand, HpglIsUprightInHp2xx)
{
    const std::string path = ExportPage("page.plt");
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.rfind("IN;\r\nPA;\r\nSP1;\r\nPU0,0;\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 14), "PU0,0;\r\nSP0;\r\n");
    // hp2xx gives millimetres from the drawing's own lower-left corner; the pen's way home to
    // the origin ends the file and is not part of the drawing.
    ExpectUprightTriangle(exportreaders::Hp2xxPoints(path), CDPoint(10.0, 197.0), "hp2xx");
}

TEST(ExportCommand, DxfIsUprightForAGroupCodeReader)
{
    const std::string path = ExportPage("page.dxf");
    ExpectUprightTriangle(exportreaders::DxfVertexPoints(path), CDPoint(0.0, 0.0), "the DXF reader");
}

TEST(ExportCommand, TextAndDocumentsKeepWhatThePageHolds)
{
    ShellHost host;
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    host.View()->SendMessage(VM_NEWTEXT, 0, reinterpret_cast<LPARAM>("Exit"));
    host.AddRectangle(CDPoint(10, 10), CDPoint(20, 20));
    host.Doc()->SetModifiedFlag(FALSE);
    const std::string text = OutputFile("page.txt");
    const std::string document = OutputFile("page.vx6");
    for (const std::string& path : {text, document}) {
        DeleteFileA(path.c_str());
        RunFileCommand(host, ID_FILE_SAVEOTHER, path);
    }
    EXPECT_NE(ReadFile(text).find("Exit"), std::string::npos);
    EXPECT_FALSE(host.Doc()->IsModified()) << "a copy in another format leaves the document as it was";
    CVexlor6Doc* pCopy = host.OpenDocument(document);
    ASSERT_NE(pCopy, nullptr);
    CWordArray ids;
    EXPECT_EQ(pCopy->m_ItemPool.GetAllEleID(ids, 0), 2);
}

namespace gbkexport {

// A character of every GBK area, the traditional characters the character store keeps without
// their lead's top bit first: 龍 鳳 關 靈 齋 鬱 and 0xDA40, then 貾 狿 丳 國 啊.
const char LINE[] = "\xFD\x88\xF8\x50\xEA\x50\xEC\x60\xFD\x53\xF4\x64\xDA\x40\xD9\x50\xAA\x50\x81\x50\x87\xF8\xB0\xA1";
const int CHARACTERS = 12;
const double LETTER_SIZE = 15.0;
const CDPoint AT(15.0, 60.0);

std::vector<faceglyphs::Ink> RingInk(CRingArray& rings)
{
    faceglyphs::Row row(AT.x, LETTER_SIZE, CHARACTERS);
    row.Add(rings);
    return row.Characters();
}

std::vector<faceglyphs::Ink> EpsInk(const testkit::PostScriptPaths& eps)
{
    faceglyphs::Row row(AT.x, LETTER_SIZE, CHARACTERS);
    for (const testkit::PostScriptPath& path : eps.paths) {
        faceglyphs::Ink subpath;
        for (const POINTFLOAT& p : path.along)
            subpath.Add(p.x * POINT_MM, PAGE_HEIGHT - p.y * POINT_MM);
        row.Add(subpath);
    }
    return row.Characters();
}

void ExpectFacesInk(const std::vector<faceglyphs::Ink>& inks, const char* pszFace, const char* pszWhere)
{
    for (int k = 0; k < CHARACTERS; ++k) {
        const CDSize face = faceglyphs::UnicodeInk(pszFace, LINE + 2 * k);
        EXPECT_NEAR(inks[k].Width(), LETTER_SIZE * face.cx, 0.02) << pszFace << " " << pszWhere << " " << k;
        EXPECT_NEAR(inks[k].Height(), LETTER_SIZE * face.cy, 0.02) << pszFace << " " << pszWhere << " " << k;
    }
}

} // namespace gbkexport

// A character of every GBK area typed byte by byte in a face, as the keyboard hands it over, is
// its face's own glyph for its Unicode in the document, in the document saved and opened again,
// in the EPS and in the outlines the engraving takes.
TEST(ExportCommand, EveryGbkAreaKeepsItsFacesGlyphsInTheDocumentItsFileTheEpsAndTheEngraving)
{
    using namespace gbkexport;
    for (const char* pszFace : {"WenQuanYi Zen Hei", "WenQuanYi Micro Hei"}) {
        SCOPED_TRACE(pszFace);
        ShellHost host;
        host.ShowAt(2, CDPoint(0.0, 0.0));
        EDITINFO chosen;
        std::strcpy(chosen.FontStruct[0].szFaceName, pszFace);
        std::strcpy(chosen.FontStruct[1].szFaceName, "Liberation Sans");
        chosen.FontStruct[0].nFontKind = chosen.FontStruct[1].nFontKind = 0;
        chosen.nFontIndex[1] = 0;
        chosen.nWord = 0xB0A1;
        chosen.dHeight = chosen.dWidth = LETTER_SIZE;
        host.Frame().SendMessage(MM_SHOWEDITINFO, 0, reinterpret_cast<LPARAM>(&chosen));
        ASSERT_EQ(host.Frame().GetEditMode(), 1) << "a new page starts in text mode";
        host.SendMouse(WM_LBUTTONDOWN, AT, MK_LBUTTON);
        host.SendMouse(WM_LBUTTONUP, AT);
        for (const char* p = LINE; *p; ++p)
            PostMessageA(host.View()->m_hWnd, WM_CHAR, static_cast<BYTE>(*p), 1);
        host.Pump();
        // The program's idle time: what typing held back goes in.
        host.Frame().SendMessage(VM_REFRESH, 0, 0);
        host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
        const std::vector<int> ids = Elements(host.Pool());
        ASSERT_EQ(ids.size(), 1u);
        CRingArray typed;
        host.Pool().GetRealPureGraphRing(typed, ids[0]);
        ExpectFacesInk(RingInk(typed), pszFace, "typed");

        CRingArray engraved, open;
        CDRect page = host.Doc()->m_PageRect;
        host.Pool().PrepareGraveData(engraved, open, page, 0, nullptr);
        ExpectFacesInk(RingInk(engraved), pszFace, "engraved");

        const std::string eps = OutputFile("gbk.eps");
        DeleteFileA(eps.c_str());
        RunFileCommand(host, ID_FILE_SAVEOTHER, eps);
        const testkit::PostScriptPaths written = testkit::ReadPostScriptPaths(eps);
        ASSERT_TRUE(written.error.empty()) << written.error;
        ExpectFacesInk(EpsInk(written), pszFace, "in the EPS");

        const std::string document = OutputFile("gbk.vx6");
        ASSERT_TRUE(host.Doc()->OnSaveDocument(document.c_str()));
        CVexlor6Doc* pOpened = host.OpenDocument(document);
        ASSERT_NE(pOpened, nullptr);
        const std::vector<int> reopened = Elements(pOpened->m_ItemPool);
        ASSERT_EQ(reopened.size(), 1u);
        CRingArray read;
        pOpened->m_ItemPool.GetRealPureGraphRing(read, reopened[0]);
        ExpectFacesInk(RingInk(read), pszFace, "opened again");
    }
}

namespace {

// A rectangle under the node editor, out of the element set while it is edited.
CDRect StartNodeEditing(ShellHost& host)
{
    const int nID = host.AddRectangle(CDPoint(10, 10), CDPoint(60, 40));
    const CDRect rect = host.Pool().GetEleRectOut(nID);
    host.Select({nID});
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_KNOTEDIT);
    return rect;
}

void ExpectRect(const CDRect& actual, const CDRect& expected)
{
    EXPECT_NEAR(actual.left, expected.left, 1e-3);
    EXPECT_NEAR(actual.top, expected.top, 1e-3);
    EXPECT_NEAR(actual.right, expected.right, 1e-3);
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-3);
}

} // namespace

// The copy holds the shape the node editor held; the editing ends as leaving the mode ends it,
// in one undo step.
TEST(ExportCommand, AShapeUnderTheNodeEditorIsWrittenAndItsEditingEnds)
{
    ShellHost host;
    const CDRect rect = StartNodeEditing(host);
    ASSERT_NE(host.Frame().GetOperator(), nullptr);
    ASSERT_TRUE(Elements(host.Pool()).empty());
    const std::string copy = OutputFile("node_edited.vx6");
    DeleteFileA(copy.c_str());
    RunFileCommand(host, ID_FILE_SAVEOTHER, copy);
    EXPECT_EQ(host.Frame().GetEditMode(), EDITMODE_SELECT);
    EXPECT_EQ(host.Frame().GetOperator(), nullptr);
    ASSERT_EQ(Elements(host.Pool()).size(), 1u);
    host.Frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    const std::vector<int> undone = Elements(host.Pool());
    ASSERT_EQ(undone.size(), 1u);
    ExpectRect(host.Pool().GetEleRectOut(undone[0]), rect);

    // A second program object takes the place of the first: it is read last.
    ShellHost reader(false);
    CVexlor6Doc* pCopy = reader.OpenDocument(copy);
    ASSERT_NE(pCopy, nullptr);
    const std::vector<int> written = Elements(pCopy->m_ItemPool);
    ASSERT_EQ(written.size(), 1u);
    ExpectRect(pCopy->m_ItemPool.GetEleRectOut(written[0]), rect);
}

// Printing, cutting, engraving and machine files end the node editing before they read the
// drawing, whatever their dialogs are then answered.
TEST(ExportCommand, EveryOutputCommandEndsTheNodeEditingFirst)
{
    testkit::MessageBoxRecorder boxes(IDCANCEL);
    for (UINT nCommand : {ID_FILE_PRINT, ID_OUT_CUT, ID_OUT_GRAVE, ID_PATH_SAVEFILE, ID_PATH_2D, ID_PATH_3D,
                          ID_PATH_CUTLETTER, ID_PATH_ENGRAVE}) {
        SCOPED_TRACE(testing::Message() << "command " << nCommand);
        ShellHost host;
        StartNodeEditing(host);
        ASSERT_TRUE(Elements(host.Pool()).empty());
        const auto cancel = [](HWND dialog) { testkit::ClickButton(dialog, IDCANCEL); };
        testkit::RunDialogScript(
            [&] {
                host.View()->SendMessage(WM_COMMAND, nCommand);
                return static_cast<INT_PTR>(0);
            },
            {cancel, cancel, cancel});
        host.Pump();
        EXPECT_EQ(host.Frame().GetEditMode(), EDITMODE_SELECT);
        EXPECT_EQ(Elements(host.Pool()).size(), 1u);
    }
}

// The file dialogs of reading and of saving in another format open with a name and a type that
// agree: the type shown is the one of the name offered.
TEST(FileCommands, OpenWithTheTypeOfTheNameTheyOffer)
{
    const struct {
        UINT nCommand;
        const char* name;
        const char* pattern;
    } cases[] = {{ID_FILE_READ, "*.eps", "(*.eps)"}, {ID_FILE_READ3D, "*.plt", "(*.plt)"},
                 {ID_FILE_SAVEOTHER, "*.plt", "(*.plt)"}};
    ShellHost host;
    for (const auto& c : cases) {
        std::string name, type;
        const testkit::DialogRun run = testkit::RunDialogScript(
            [&] {
                host.View()->SendMessage(WM_COMMAND, c.nCommand);
                return static_cast<INT_PTR>(0);
            },
            {[&](HWND dialog) {
                name = dialogtest::Text(dialog, dialogsteps::FILE_NAME_BOX);
                type = dialogtest::Text(dialog, dialogsteps::FILE_TYPE_BOX);
                testkit::ClickButton(dialog, IDCANCEL);
            }});
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(name, c.name) << c.nCommand;
        EXPECT_NE(type.find(c.pattern), std::string::npos) << c.nCommand << ": " << type;
    }
}
