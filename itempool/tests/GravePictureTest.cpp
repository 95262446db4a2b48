#include "DxfReader.h"
#include "GCodeReader.h"
#include "HpglReader.h"
#include "ProgramSettings.h"
#include "TestPictures.h"

#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>
#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>

#include <gtest/gtest.h>
#include <testkit/ProgressWindow.h>
#include <testkit/ScratchFile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace gravepicturetest {

typedef std::vector<C3DDPoint> Path;

// Five columns from black to white, the same on every row.
const std::vector<BYTE> GRADIENT = {0, 64, 128, 192, 255};
// The depths 1 mm apart along a 10 mm line over that gradient, cut 2 mm deep
// for black and 0 mm for white: the pixel columns lie 2 mm apart, so every
// second sample is a mix of two columns, and the last 2 mm read the last column.
const double GRADIENT_DEPTHS[11] = {2.0,
                                    2.0 - 2.0 * 32 / 255,
                                    2.0 - 2.0 * 64 / 255,
                                    2.0 - 2.0 * 96 / 255,
                                    2.0 - 2.0 * 128 / 255,
                                    2.0 - 2.0 * 160 / 255,
                                    2.0 - 2.0 * 192 / 255,
                                    2.0 - 2.0 * 224 / 255,
                                    0.0,
                                    0.0,
                                    0.0};

tagGRAVEKNIFESTYLE ReliefStyle(int bColumns, double dSpacing)
{
    tagGRAVEKNIFESTYLE style{};
    style.kind = 1;
    style.depth = 2.0;
    style.secondMode = -1;
    style.thirdMode = bColumns;
    style.secondStep = dSpacing;
    style.mainStep = 0.0;   // white
    style.thirdStep = 2.0;  // black
    return style;
}

tagGRAVEKNIFEPARA Tool(int nType, double dW1)
{
    tagGRAVEKNIFEPARA tool;
    memset(&tool, 0, sizeof(tool));
    tool.nID = 1;
    tool.nType = nType;
    tool.dA = 30.0;
    tool.dW1 = dW1;
    return tool;
}

// Laser lines along the rows of a black-and-white picture, 0.1 mm apart at 254 dots per inch.
tagGRAVEKNIFESTYLE PictureLineStyle()
{
    tagGRAVEKNIFESTYLE style{};
    style.kind = 2;
    style.mainMode = 0;
    style.mainStep = 0.1;
    style.laserResolution = 254;
    return style;
}

std::vector<Path> PathsOf(tagGRAVEDATA* pData)
{
    std::vector<Path> paths;
    INT_PTR at = 0;
    for (INT_PTR i = 0; i < pData->PathCounts.GetSize(); ++i) {
        Path path;
        for (int k = 0; k < pData->PathCounts[i]; ++k)
            path.push_back(pData->PathPoints[at++]);
        paths.push_back(path);
    }
    EXPECT_EQ(at, pData->PathPoints.GetSize());
    return paths;
}

// The depth of the path where it passes the coordinate (x along rows, y along columns).
double DepthAt(const Path& path, int bColumns, double c)
{
    for (size_t k = 1; k < path.size(); ++k) {
        const double a = bColumns ? path[k - 1].y : path[k - 1].x;
        const double b = bColumns ? path[k].y : path[k].x;
        if ((c - a) * (c - b) > 1e-12)
            continue;
        const double t = b == a ? 0.0 : (c - a) / (b - a);
        return path[k - 1].z + t * (path[k].z - path[k - 1].z);
    }
    ADD_FAILURE() << "the path does not pass " << c;
    return -1.0;
}

// A straight move of a machine file, in page millimetres, with its ends in
// the order of x, then y, whichever way it was cut.
struct tagPICTURECUT {
    double x0, y0, x1, y1;
    bool operator<(const tagPICTURECUT& o) const
    {
        return std::make_pair(std::make_pair(y0, x0), std::make_pair(y1, x1)) <
               std::make_pair(std::make_pair(o.y0, o.x0), std::make_pair(o.y1, o.x1));
    }
};

tagPICTURECUT PictureCut(const C3DDPoint& a, const C3DDPoint& b, double scale)
{
    const bool bForward = a.x < b.x || (a.x == b.x && a.y <= b.y);
    const C3DDPoint& p = bForward ? a : b;
    const C3DDPoint& q = bForward ? b : a;
    return {p.x * scale, p.y * scale, q.x * scale, q.y * scale};
}

// The moves of a machine file that cut sideways, sorted: with the pen down
// in HPGL, at feed in G-code, along a polyline in DXF.
std::vector<tagPICTURECUT> CutsOfFile(const std::string& text, int nKind)
{
    std::vector<tagPICTURECUT> cuts;
    auto add = [&](const C3DDPoint& a, const C3DDPoint& b, double scale) {
        if (a.x != b.x || a.y != b.y)
            cuts.push_back(PictureCut(a, b, scale));
    };
    if (nKind == GRAVEFILE_GCODE_NUMBERED || nKind == GRAVEFILE_GCODE) {
        const gcodereader::Program program = gcodereader::Read(text);
        EXPECT_EQ(program.error, "");
        for (const gcodereader::Move& m : program.moves) {
            if (m.nMotion != 0)
                add(m.from, m.to, 1.0);
        }
    } else if (nKind == GRAVEFILE_DXF) {
        for (const dxfreader::Polyline& polyline : dxfreader::Polylines(text)) {
            for (size_t k = 1; k < polyline.size(); ++k)
                add(polyline[k - 1], polyline[k], 1.0);
        }
    } else {
        const hpglreader::Plot plot = hpglreader::Read(text, C3DDPoint(0, 0, 0));
        EXPECT_EQ(plot.error, "");
        for (const hpglreader::Move& m : plot.moves) {
            if (m.bPenDown)
                add(m.from, m.to, 1.0 / 40);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// The dark runs of the rows (from the top), sorted, at 0.1 mm a pixel: a
// row's line runs along its lower edge.
std::vector<tagPICTURECUT> DarkRuns(const std::vector<std::string>& rows, const CDRect& frame, double& length)
{
    std::vector<tagPICTURECUT> runs;
    length = 0.0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const double y = frame.top + (r + 1) * 0.1;
        for (size_t a = 0; a < rows[r].size();) {
            if (rows[r][a] != '#') {
                ++a;
                continue;
            }
            size_t b = a;
            while (b < rows[r].size() && rows[r][b] == '#')
                ++b;
            runs.push_back({frame.left + a * 0.1, y, frame.left + b * 0.1, y});
            length += (b - a) * 0.1;
            a = b;
        }
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

class GravePictureTest : public ::testing::Test {
protected:
    GravePictureTest() : m_ini("vexlor6.ini", "[COLOR]\r\nBlack=0 0 0\r\n"), m_manager(m_pool.GetGraveManager()) {}

    int AddPicture(HDIB hDIB, CDRect frame)
    {
        const int index = m_pool.GetImageSet()->AddAnImage(hDIB, frame, 0);
        return m_pool.AddAnEle(m_pool.GetImageSetIndex(), index, 0);
    }

    std::vector<tagGRAVEDATA*> Records(int nEleID)
    {
        CObArray records;
        m_manager->GetGraveData(nEleID, records);
        std::vector<tagGRAVEDATA*> out;
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            out.push_back(static_cast<tagGRAVEDATA*>(records[i]));
        return out;
    }

    // The paths of the element's relief made with the style; none when nothing was filed.
    std::vector<Path> Relief(int nEleID, tagGRAVEKNIFESTYLE style)
    {
        tagGRAVEKNIFEPARA tool = Tool(0, 6.0);
        m_manager->PrepareImageMachineData(nullptr, nEleID, style, tool, tool);
        const std::vector<tagGRAVEDATA*> records = Records(nEleID);
        return records.empty() ? std::vector<Path>() : PathsOf(records[0]);
    }

    // The machine file of the kind that the element set writes of its engraving records.
    std::string MachineFile(int nKind)
    {
        testkit::ScratchFile file;
        tagGRAVEFILEPARA para{};
        para.nFileKind = nKind;
        para.nDecimals = 3;
        CMatric matrix;
        CDRect page(0.0, 0.0, 100.0, 100.0);
        EXPECT_EQ(m_pool.WriteGraveTXTFile(file, page, para, matrix, -1, 0, 0), 1);
        file.Flush();
        const testkit::Bytes bytes = testkit::ReadFileBytes(file.Path());
        return std::string(bytes.begin(), bytes.end());
    }

    ProgramSettingsFile m_ini;
    CItemPool m_pool;
    CGraveManager* m_manager;
};

} // namespace gravepicturetest

using namespace gravepicturetest;

// Along rows the lines step up from the bottom edge, along columns right from
// the left edge; each runs the other way from the one before and follows the
// grey profile of the picture.
TEST_F(GravePictureTest, ReliefLinesFollowTheGreyProfile)
{
    std::vector<BYTE> upward;
    for (size_t i = GRADIENT.size(); i-- > 0;)
        upward.insert(upward.end(), {GRADIENT[i], GRADIENT[i]});
    const struct {
        int bColumns;
        HDIB hPicture;
        CDRect frame;
        double dFirstLine;  // where line 0 lies across the lines
        double dLineStep;
        double dStart;      // where line 0 starts along its way
        double dEnd;
    } cases[] = {
        {0, testpictures::GreyPicture(5, 2, {0, 64, 128, 192, 255, 0, 64, 128, 192, 255}), CDRect(10, 20, 20, 24),
         24, -1, 10, 20},
        {1, testpictures::GreyPicture(2, 5, upward), CDRect(0, 0, 4, 10), 0, 1, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bColumns ? "columns" : "rows");
        const int id = AddPicture(c.hPicture, c.frame);
        tagGRAVEKNIFEPARA tool = Tool(0, 6.0);
        tagGRAVEKNIFESTYLE style = ReliefStyle(c.bColumns, 1.0);
        testkit::ProgressWindow progress;
        m_manager->PrepareImageMachineData(progress.Wnd(), id, style, tool, tool);
        ASSERT_FALSE(progress.Percents().empty());
        EXPECT_EQ(progress.Percents().back(), 100);

        const std::vector<tagGRAVEDATA*> records = Records(id);
        ASSERT_EQ(records.size(), 1u);
        tagGRAVEDATA* pData = records[0];
        EXPECT_EQ(pData->nMode, 0);
        EXPECT_EQ(pData->nKind, 1);
        EXPECT_EQ(pData->hPicture, nullptr);
        const std::vector<Path> paths = PathsOf(pData);
        ASSERT_EQ(paths.size(), 5u);
        ASSERT_EQ(pData->RegionNumbers.GetSize(), 5);
        for (size_t i = 0; i < paths.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pData->RegionNumbers[static_cast<INT_PTR>(i)], 1);
            const Path& path = paths[i];
            ASSERT_GE(path.size(), 2u);
            const double across = c.dFirstLine + c.dLineStep * static_cast<double>(i);
            for (const C3DDPoint& p : path)
                EXPECT_NEAR(c.bColumns ? p.x : p.y, across, 1e-9);
            const bool bForward = i % 2 == 0;
            const C3DDPoint& first = path.front();
            const C3DDPoint& last = path.back();
            // The fitted curves keep the ends within the fitting tolerance.
            EXPECT_NEAR(c.bColumns ? first.y : first.x, bForward ? c.dStart : c.dEnd, 0.01);
            EXPECT_NEAR(c.bColumns ? last.y : last.x, bForward ? c.dEnd : c.dStart, 0.01);
            const double dDir = c.dEnd > c.dStart ? 1.0 : -1.0;
            for (int j = 0; j <= 10; ++j)
                EXPECT_NEAR(DepthAt(path, c.bColumns, c.dStart + dDir * j), GRADIENT_DEPTHS[j], 0.025) << "sample " << j;
        }
    }
}

// The relief reads the picture as added, also after a black-and-white screen
// of it was made for laser lines; a picture of one level is read on the whole
// grey scale.
TEST_F(GravePictureTest, ReliefDepthsComeFromTheGreyLevelsAsAdded)
{
    const int screened = AddPicture(testpictures::GreyPicture(5, 2, {0, 64, 128, 192, 255, 0, 64, 128, 192, 255}),
                                    CDRect(10, 20, 20, 24));
    ASSERT_NE(m_pool.GetImageSet()->PrepareBWImage(m_pool.GetEleRecord(screened).nIndexInSet, 5, 50, 0, 1, 1),
              nullptr);
    const std::vector<Path> paths = Relief(screened, ReliefStyle(0, 1.0));
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_NEAR(DepthAt(paths[0], 0, 14), GRADIENT_DEPTHS[4], 0.025) << "a middle grey, not black or white";

    const struct {
        BYTE level;
        double dDepth;
    } flat[] = {{0, 2.0}, {255, 0.0}, {51, 1.6}};
    for (const auto& c : flat) {
        const int id = AddPicture(testpictures::GreyPicture(2, 2, std::vector<BYTE>(4, c.level)), CDRect(0, 0, 3, 3));
        const std::vector<Path> lines = Relief(id, ReliefStyle(0, 1.0));
        ASSERT_EQ(lines.size(), 4u) << static_cast<int>(c.level);
        for (const Path& path : lines)
            for (const C3DDPoint& p : path)
                EXPECT_NEAR(p.z, c.dDepth, 1e-9) << static_cast<int>(c.level);
    }
}

// A placement thinner than the spacing gets its two edges; a spacing the path
// operations refuse, a placement without area and an element that is no
// picture get no relief.
TEST_F(GravePictureTest, ReliefLineCountsAndRefusals)
{
    const struct {
        CDRect frame;
        double dSpacing;
        size_t nPaths;
        size_t nPoints;  // of the first path, a flat grey profile thinned to its ends
    } cases[] = {
        {CDRect(0.0, 0.0, 3.0, 0.4), 1.0, 2, 2},
        {CDRect(0.0, 0.0, 0.4, 3.0), 1.0, 4, 2},
        {CDRect(0, 0, 3, 3), 0.0, 0, 0},
        {CDRect(0, 0, 3, 3), -1.0, 0, 0},
        {CDRect(0, 0, 3, 0), 1.0, 0, 0},
    };
    for (const auto& c : cases) {
        const int id = AddPicture(testpictures::GreyPicture(2, 2, {9, 9, 9, 9}), c.frame);
        const std::vector<Path> paths = Relief(id, ReliefStyle(0, c.dSpacing));
        ASSERT_EQ(paths.size(), c.nPaths) << c.frame.right << ' ' << c.frame.bottom << ' ' << c.dSpacing;
        if (c.nPaths > 0) {
            EXPECT_EQ(paths[0].size(), c.nPoints);
            EXPECT_DOUBLE_EQ(paths[0][0].y, c.frame.bottom);
            EXPECT_DOUBLE_EQ(paths.back()[0].y, c.frame.top);
        }
        EXPECT_EQ(m_manager->IsGraveHasData(id), c.nPaths > 0 ? 1 : 0);
    }
    CRingArray rings;
    rings.AddRectangle(CDPoint(0, 0), CDPoint(5, 5), 0.0);
    CDRect box = rings.GetOutRect();
    const int graph =
        m_pool.AddAnEle(m_pool.GetGraphSetIndex(), m_pool.GetGraphSet()->AddRingArray(0, rings, box, nullptr, 1), 0);
    EXPECT_TRUE(Relief(graph, ReliefStyle(0, 1.0)).empty());
}

// With the frame flag a second record cuts one rectangle around the placement,
// grown by the margins and by half the second tool's cut at the frame depth;
// preparing the picture again replaces both records.
TEST_F(GravePictureTest, FrameRecordAroundTheRelief)
{
    const int id = AddPicture(testpictures::GreyPicture(5, 2, {0, 64, 128, 192, 255, 0, 64, 128, 192, 255}),
                              CDRect(10, 20, 20, 24));
    tagGRAVEKNIFESTYLE style = ReliefStyle(0, 1.0);
    style.inlay = 1;
    style.borderMargins = CDRect(1, 2, 3, 4);
    style.extraValue = 1.5;      // frame depth
    style.cornerDistance = 0.5;  // frame depth per pass
    style.extraOption = 1;       // frame cut in passes
    tagGRAVEKNIFEPARA first = Tool(0, 6.0);
    tagGRAVEKNIFEPARA second = Tool(2, 3.0);
    for (int round = 0; round < 2; ++round) {
        m_manager->PrepareImageMachineData(nullptr, id, style, first, second);
        const std::vector<tagGRAVEDATA*> records = Records(id);
        ASSERT_EQ(records.size(), 2u) << "round " << round;
        tagGRAVEDATA* pFrame = records[1];
        EXPECT_EQ(pFrame->nMode, 8);
        EXPECT_NE(pFrame->nKnife, records[0]->nKnife);
        tagGRAVEKNIFEPARA knife;
        m_manager->GetKnifePara(knife, pFrame->nKnife);
        EXPECT_EQ(knife.nType, 2);
        EXPECT_DOUBLE_EQ(pFrame->dTotalDepth, 1.5);
        EXPECT_EQ(pFrame->bLayered, 1);
        EXPECT_DOUBLE_EQ(pFrame->dPassDepth, 0.5);
        EXPECT_EQ(pFrame->PathCounts.GetSize(), 0);
        ASSERT_EQ(pFrame->Rings.GetRingNumbers(), 1);
        const CDRect box = pFrame->Rings.GetOutRect();
        EXPECT_NEAR(box.left, 7.5, 1e-4);
        EXPECT_NEAR(box.top, 16.5, 1e-4);
        EXPECT_NEAR(box.right, 24.5, 1e-4);
        EXPECT_NEAR(box.bottom, 29.5, 1e-4);
        ASSERT_EQ(pFrame->RegionNumbers.GetSize(), 1);
        EXPECT_EQ(pFrame->RegionNumbers[0], 1);
        ASSERT_EQ(pFrame->RingDepths.GetSize(), 1);
        EXPECT_EQ(pFrame->RingDepths[0], 0);
    }
}

// Picture lines: the record keeps its own copy of the black-and-white
// picture, so the caller may let its picture go; the laser body then holds
// one group per line with dark pixels, a lone dark pixel as a run of its own.
TEST_F(GravePictureTest, PictureLinesRecordWrittenByTheLaserBody)
{
    const std::vector<std::string> rows = {"...#", "....", "##.."};
    const CDRect frame(10.0, 20.0, 10.4, 20.3);  // 0.1 mm a pixel at 254 dots per inch
    const int id = AddPicture(testpictures::MonoPicture(rows), frame);
    HDIB hScreen = testpictures::MonoPicture(rows);
    tagGRAVEKNIFESTYLE style = PictureLineStyle();
    const int nPower = 40;
    memcpy(&style.depth, &nPower, sizeof(nPower));
    tagGRAVEKNIFEPARA tool = Tool(0, 0.1);
    m_manager->PrepareImageGraveData(nullptr, hScreen, id, style, tool);

    const std::vector<tagGRAVEDATA*> records = Records(id);
    ASSERT_EQ(records.size(), 1u);
    tagGRAVEDATA* pData = records[0];
    EXPECT_EQ(pData->nMode, 0);
    EXPECT_EQ(pData->nKind, 2);
    EXPECT_NE(pData->hPicture, nullptr);
    EXPECT_NE(pData->hPicture, hScreen);
    EXPECT_DOUBLE_EQ(pData->rcPicture.right, frame.right);
    EXPECT_DOUBLE_EQ(pData->rcPicture.bottom, frame.bottom);
    ASSERT_EQ(pData->RegionNumbers.GetSize(), 1);
    EXPECT_EQ(pData->RegionNumbers[0], 1);
    GlobalFree(hScreen);

    tagGRAVEDATA copy;
    CopyGraveData(&copy, pData);
    EXPECT_NE(copy.hPicture, pData->hPicture) << "a copied record has a picture of its own";

    testkit::ScratchFile file;
    CMatric matrix;
    tagCUTTERPARA device;
    memset(&device, 0, sizeof(device));
    device.nResolutionX = device.nResolutionY = 1000;
    CDRect page(0.0, 0.0, 100.0, 100.0);
    ASSERT_EQ(m_pool.WriteGraveFile(file, &matrix, page, device, 0, 0, 1, 0, 0), 1);
    file.Flush();
    const testkit::Bytes bytes = testkit::ReadFileBytes(file.Path());
    std::vector<int> words(bytes.size() / 4);
    memcpy(words.data(), bytes.data(), words.size() * 4);
    // One pass at power 40; the bottom row's run of two pixels, then the top
    // row's lone dot, one pixel long.
    EXPECT_EQ(words, (std::vector<int>{1, 40, 1, 2, 100, 203, 0, 102, 203, 0, 1, 2, 103, 201, 0, 104, 201, 0, -1, -1}));
}

// A dithered picture whose dark pixels all stand alone on their rows: each
// pixel is engraved as a move of one pixel width, in the job body and in the
// G-code alike.
TEST_F(GravePictureTest, LoneDarkPixelsAreEngravedEverywhere)
{
    const std::vector<std::string> rows = {"#.#.", ".#.#"};
    const CDRect frame(10.0, 20.0, 10.4, 20.2);  // 0.1 mm a pixel at 254 dots per inch
    const int id = AddPicture(testpictures::MonoPicture(rows), frame);
    HDIB hScreen = testpictures::MonoPicture(rows);
    tagGRAVEKNIFESTYLE style = PictureLineStyle();
    tagGRAVEKNIFEPARA tool = Tool(0, 0.1);
    m_manager->PrepareImageGraveData(nullptr, hScreen, id, style, tool);
    GlobalFree(hScreen);
    CMatric matrix;
    CDRect page(0.0, 0.0, 100.0, 100.0);

    testkit::ScratchFile body;
    tagCUTTERPARA device;
    memset(&device, 0, sizeof(device));
    device.nResolutionX = device.nResolutionY = 1000;
    ASSERT_EQ(m_pool.WriteGraveFile(body, &matrix, page, device, 0, 0, 1, 0, 0), 1);
    body.Flush();
    const testkit::Bytes bytes = testkit::ReadFileBytes(body.Path());
    std::vector<int> words(bytes.size() / 4);
    memcpy(words.data(), bytes.data(), words.size() * 4);
    EXPECT_EQ(words, (std::vector<int>{1, 0, 2, 2, 101, 202, 0, 102, 202, 0, 2, 103, 202, 0, 104, 202, 0,
                                       2, 2, 100, 201, 0, 101, 201, 0, 2, 102, 201, 0, 103, 201, 0, -1, -1}));

    const gcodereader::Program program = gcodereader::Read(MachineFile(GRAVEFILE_GCODE));
    ASSERT_EQ(program.error, "");
    std::vector<double> starts;
    for (const gcodereader::Move& m : program.moves) {
        if (m.nMotion != 1)
            continue;
        EXPECT_NEAR(m.to.x - m.from.x, 0.1, 1e-9);
        EXPECT_NEAR(m.to.y, m.from.y, 1e-9);
        starts.push_back(m.from.x);
    }
    EXPECT_EQ(starts.size(), 4u);
}

// A picture with several gaps on every row, engraved by laser and by a tool
// (zigzag), written in every kind of machine file and read back as the
// machine reads it: the moves that cut are exactly the dark runs, so the
// length cut is the dark runs' length and every gap is travelled over.
TEST_F(GravePictureTest, PictureLinesInMachineFilesCutOnlyTheDarkRuns)
{
    const std::vector<std::string> rows = {"##..#...###.#...", ".#.##....#..##.#", "#..............#",
                                           "...###..#.#....."};
    const CDRect frame(10.0, 20.0, 11.6, 20.4);  // 0.1 mm a pixel at 254 dots per inch
    double darkLength = 0.0;
    const std::vector<tagPICTURECUT> runs = DarkRuns(rows, frame, darkLength);
    const int id = AddPicture(testpictures::MonoPicture(rows), frame);
    HDIB hScreen = testpictures::MonoPicture(rows);
    tagGRAVEKNIFESTYLE laser = PictureLineStyle();
    tagGRAVEKNIFESTYLE tool = PictureLineStyle();
    tool.kind = 1;
    tool.thirdMode = 1;
    for (const tagGRAVEKNIFESTYLE& style : {laser, tool}) {
        tagGRAVEKNIFESTYLE styled = style;
        tagGRAVEKNIFEPARA knife = Tool(0, 0.1);
        m_manager->PrepareImageGraveData(nullptr, hScreen, id, styled, knife);
        for (int nKind = GRAVEFILE_GCODE_NUMBERED; nKind <= GRAVEFILE_HPGL_3D_ABSOLUTE; ++nKind) {
            SCOPED_TRACE(testing::Message() << "style kind " << style.kind << ", file kind " << nKind);
            const std::vector<tagPICTURECUT> cuts = CutsOfFile(MachineFile(nKind), nKind);
            double cutLength = 0.0;
            for (const tagPICTURECUT& c : cuts)
                cutLength += std::hypot(c.x1 - c.x0, c.y1 - c.y0);
            EXPECT_NEAR(cutLength, darkLength, 1e-6);
            ASSERT_EQ(cuts.size(), runs.size());
            for (size_t k = 0; k < runs.size(); ++k) {
                EXPECT_NEAR(cuts[k].x0, runs[k].x0, 1e-6) << "run " << k;
                EXPECT_NEAR(cuts[k].y0, runs[k].y0, 1e-6) << "run " << k;
                EXPECT_NEAR(cuts[k].x1, runs[k].x1, 1e-6) << "run " << k;
                EXPECT_NEAR(cuts[k].y1, runs[k].y1, 1e-6) << "run " << k;
            }
        }
    }
    GlobalFree(hScreen);
}
