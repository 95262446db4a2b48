#include <geomstore/DeviceRecords.h>
#include <geomstore/DrawOutput.h>
#include <geomstore/GlyphOutline.h>
#include <geomstore/RingArray.h>

#include <classlib/File.h>
#include <classlib/Gdi.h>
#include <testkit/GoldenBytes.h>
#include <testkit/RecordingDC.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int HEADER_SIZE = 450;
const int PARA_OFFSET = 290;

struct Polyline {
    std::vector<POINT> points;
};

// What the cutter sender reads back of a job file.
struct JobFile {
    testkit::Bytes bytes;
    tagCUTOUTPARA para;
    std::vector<tagCUTSTARTPOINT> table;
    std::vector<Polyline> polylines; // in table order
};

testkit::Bytes IntBytes(const std::vector<int>& values)
{
    testkit::Bytes bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Reads the table from the position stored in the block, record by record in
// file order up to the one whose next is -1, and each polyline from its body.
JobFile ReadJob(const testkit::Bytes& bytes)
{
    JobFile job;
    job.bytes = bytes;
    std::memcpy(&job.para, bytes.data() + PARA_OFFSET, sizeof(job.para));
    size_t at = static_cast<size_t>(job.para.nStartTablePos);
    while (at + sizeof(tagCUTSTARTPOINT) <= bytes.size()) {
        tagCUTSTARTPOINT record;
        std::memcpy(&record, bytes.data() + at, sizeof(record));
        job.table.push_back(record);
        Polyline line;
        line.points.resize(static_cast<size_t>(record.nPointNum));
        std::memcpy(line.points.data(), bytes.data() + record.nFilePos, line.points.size() * sizeof(POINT));
        job.polylines.push_back(line);
        at += sizeof(record);
        if (record.nNext == -1)
            break;
    }
    return job;
}

// A renderer set up as the cut-job preparation sets one up: cutter steps at
// 254 per inch (10 a millimetre), the job's parameter block, its over-cut.
class CutJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&m_para, 0, sizeof(m_para));
        m_out.SetDrawStatus(2);
        m_out.SetClientOrg(CDPoint(0, 0));
        m_out.SetCutterResolutionDPI(254, 254);
    }

    // The 450-byte header as the preparation writes it, then one panel.
    testkit::Bytes WriteJob(std::vector<CRingArray*> sets, int nPrecision = 0)
    {
        testkit::Bytes header(HEADER_SIZE);
        tagCOMMPARA port = {};
        port.nDataBits = 8;
        port.nBaudRate = 9600;
        tagCUTTERPARA device = {};
        std::strcpy(device.szName, "Cutter");
        device.nResolutionX = 254;
        std::memcpy(header.data(), &port, sizeof(port));
        std::memcpy(header.data() + sizeof(port), &device, sizeof(device));
        std::memcpy(header.data() + PARA_OFFSET, &m_para, sizeof(m_para));
        testkit::WriteFileBytes(m_temp.Path(), header);

        m_out.SetCutOutPara(&m_para);
        CFile file;
        EXPECT_TRUE(file.Open(m_temp.Path().c_str(), CFile::modeReadWrite | CFile::typeBinary));
        file.SeekToEnd();
        m_out.ClearSPIndex();
        for (CRingArray* rings : sets)
            EXPECT_EQ(0, m_out.CutRing(file, *rings, nPrecision));
        EXPECT_EQ(0, m_out.CutFinish(file));
        EXPECT_EQ(1, m_out.IsBuffEmpty());
        file.Close();
        testkit::Bytes bytes = testkit::ReadFileBytes(m_temp.Path());
        const testkit::Bytes kept(header.begin(), header.begin() + PARA_OFFSET);
        EXPECT_TRUE(testkit::BytesEqual(bytes.data(), PARA_OFFSET, kept)) << "the device header is kept";
        return bytes;
    }

    testkit::TempFile m_temp;
    tagCUTOUTPARA m_para;
    CDrawOutput m_out;
};

void AddPath(CRingArray& rings, const std::vector<CDPoint>& points)
{
    CArray<CDPoint, CDPoint> list;
    for (const CDPoint& p : points)
        list.Add(p);
    rings.AddNewRing(list);
}

// The square of 100 steps from (0, 0) over (100, 0), closed.
void AddSquare(CRingArray& rings)
{
    AddPath(rings, {CDPoint(0, 0), CDPoint(10, 0), CDPoint(10, 10), CDPoint(0, 10), CDPoint(0, 0)});
}

} // namespace

TEST_F(CutJob, ClosedPolylineStartsMidFirstSegmentAndRunsOnByTheOverCut)
{
    struct Case {
        int overCut;
        std::vector<int> body;
    };
    const Case cases[] = {
        {30, {50, 0, 100, 0, 100, 100, 0, 100, 0, 0, 50, 0, 80, 0}},
        {60, {50, 0, 100, 0, 100, 100, 0, 100, 0, 0, 50, 0, 100, 0, 100, 10}},
        {0, {0, 0, 100, 0, 100, 100, 0, 100, 0, 0}},
        // More than the 350 steps back to the start: the tail ends at the start.
        {500, {50, 0, 100, 0, 100, 100, 0, 100, 0, 0, 50, 0, 100, 0, 100, 100, 0, 100, 0, 0}},
    };
    for (const Case& c : cases) {
        m_out.SetCutterCloseAddDist(c.overCut);
        CRingArray rings;
        AddSquare(rings);
        const JobFile job = ReadJob(WriteJob({&rings}));
        ASSERT_EQ(1u, job.table.size()) << "over-cut " << c.overCut;
        EXPECT_EQ(HEADER_SIZE, job.table[0].nFilePos);
        EXPECT_EQ(static_cast<int>(c.body.size() / 2), job.table[0].nPointNum);
        EXPECT_TRUE(testkit::BytesEqual(job.bytes.data() + HEADER_SIZE, c.body.size() * 4, IntBytes(c.body)))
            << "over-cut " << c.overCut;
        // The start as buffered, before the over-cut moved it.
        EXPECT_EQ(0, job.table[0].nFirstX);
        EXPECT_EQ(0, job.table[0].nFirstY);
    }
}

TEST_F(CutJob, BlockIsCompletedAndTheTableFollowsTheBodies)
{
    for (int originMode : {0, 1}) {
        m_para.nOriginMode = originMode;
        m_para.nSortOutput = 1;
        m_para.nCopiesX = 3;
        m_out.SetCutterCloseAddDist(0);
        CRingArray rings;
        AddPath(rings, {CDPoint(5, 20), CDPoint(12, 22.5)});
        AddPath(rings, {CDPoint(3, 4), CDPoint(9, 4), CDPoint(9, 8), CDPoint(3, 4)});
        const JobFile job = ReadJob(WriteJob({&rings}));

        EXPECT_EQ(3, job.para.nCopiesX) << "the preparation's fields are kept";
        EXPECT_EQ(1, job.para.nExtentValid);
        EXPECT_EQ(originMode ? 0 : 30, job.para.nMinX);
        EXPECT_EQ(originMode ? 0 : 40, job.para.nMinY);
        EXPECT_EQ(120, job.para.nMaxX);
        EXPECT_EQ(225, job.para.nMaxY);
        EXPECT_EQ(HEADER_SIZE + (2 + 4) * 8, job.para.nStartTablePos);
        EXPECT_EQ(job.bytes.size(), job.para.nStartTablePos + 2 * sizeof(tagCUTSTARTPOINT));
        ASSERT_EQ(2u, job.table.size());
        EXPECT_EQ(-1, job.table.back().nNext);

        // Sorted by bands of y: the triangle (y 40) before the line (y 200).
        const std::vector<std::vector<POINT>> expected = {{{30, 40}, {90, 40}, {90, 80}, {30, 40}},
                                                          {{50, 200}, {120, 225}}};
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(expected[i].size(), job.polylines[i].points.size()) << "polyline " << i;
            for (size_t k = 0; k < expected[i].size(); ++k) {
                EXPECT_EQ(expected[i][k].x, job.polylines[i].points[k].x) << "polyline " << i << " point " << k;
                EXPECT_EQ(expected[i][k].y, job.polylines[i].points[k].y) << "polyline " << i << " point " << k;
            }
            EXPECT_EQ(expected[i][0].x, job.table[i].nFirstX);
            EXPECT_EQ(50, job.table[i].nBatchX) << "the first point of the call";
            EXPECT_EQ(200, job.table[i].nBatchY);
        }
    }
}

// With sorting on, starts at y 999 and y 0 share a band and go by x; y 1000
// is the next band. Off, the table keeps the order written.
TEST_F(CutJob, TableSortsByBandsOfThousandStepsWhenAsked)
{
    for (int sort : {1, 0}) {
        m_para.nSortOutput = sort;
        CRingArray rings;
        AddPath(rings, {CDPoint(50, 99.9), CDPoint(60, 99.9)});
        AddPath(rings, {CDPoint(10, 0), CDPoint(20, 0)});
        AddPath(rings, {CDPoint(5, 100), CDPoint(6, 100)});
        const JobFile job = ReadJob(WriteJob({&rings}));
        ASSERT_EQ(3u, job.table.size());
        const std::vector<int> xs = sort ? std::vector<int>{100, 500, 50} : std::vector<int>{500, 100, 50};
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(xs[i], job.table[i].nFirstX) << "sort " << sort << " record " << i;
        EXPECT_EQ(HEADER_SIZE, job.table[sort ? 1 : 0].nFilePos) << "bodies stay in the order written";
    }
}

TEST_F(CutJob, RepeatedPointsAreWrittenOnceAndPointRingsNotAtAll)
{
    CRingArray rings;
    CFigureArray point;
    point.Add(MakeLineFigure(CDPoint(0, 0), CDPoint(0.01, 0)));
    rings.AddNewRing(point);
    CFigureArray stutter;
    stutter.Add(MakeLineFigure(CDPoint(1, 1), CDPoint(1, 1.01)));
    stutter.Add(MakeLineFigure(CDPoint(1, 1.01), CDPoint(2, 1)));
    rings.AddNewRing(stutter);
    const JobFile job = ReadJob(WriteJob({&rings}));
    ASSERT_EQ(1u, job.table.size());
    ASSERT_EQ(2, job.table[0].nPointNum);
    EXPECT_EQ(10, job.polylines[0].points[0].x);
    EXPECT_EQ(20, job.polylines[0].points[1].x);
}

// A half and a quarter of a step: the circle is flattened at least as finely
// each time, and more finely at a quarter than at a whole step.
TEST_F(CutJob, FinerPrecisionFlattensMoreFinely)
{
    std::vector<int> counts;
    for (int precision : {0, 1, 2}) {
        CRingArray rings;
        rings.AddEllipse(CDPoint(20, 20), 10, 10, 0);
        const JobFile job = ReadJob(WriteJob({&rings}, precision));
        ASSERT_EQ(1u, job.table.size());
        counts.push_back(job.table[0].nPointNum);
        for (const POINT& p : job.polylines[0].points)
            EXPECT_NEAR(100.0, std::hypot(p.x - 200.0, p.y - 200.0), 1.0);
    }
    EXPECT_LE(counts[0], counts[1]);
    EXPECT_LE(counts[1], counts[2]);
    EXPECT_LT(counts[0], counts[2]);
}

// Every point written, the buffered ones and the ones the writer makes between them (the
// middle of the first segment where the cut starts and ends, the end of the over-cut), lies
// within what rounding to the step (half a step's diagonal) and the flattening tolerance
// (one, a half, a quarter of a step) allow: at a quarter of a step, within one step of the
// outline. Circles at odd places and sizes, so that the first segments' ends round every way.
TEST_F(CutJob, EveryPointWrittenLiesWithinRoundingAndTheFlatteningToleranceOfTheOutline)
{
    const double tolerances[] = {1.0, 0.5, 0.25};
    for (int precision : {0, 1, 2}) {
        const double bound = std::sqrt(0.5) + tolerances[precision];
        for (int i = 0; i < 40; ++i) {
            const CDPoint centre(20.0 + 0.737 * i, 30.0 + 0.391 * i);
            const double radius = 1.0 + 0.173 * i;
            m_out.SetCutterCloseAddDist(3 + i % 7);
            CRingArray rings;
            rings.AddEllipse(centre, radius, radius, 0.1 * i);
            const JobFile job = ReadJob(WriteJob({&rings}, precision));
            ASSERT_EQ(1u, job.table.size());
            for (const POINT& p : job.polylines[0].points) {
                const double off = std::fabs(std::hypot(p.x - 10.0 * centre.x, p.y - 10.0 * centre.y) - 10.0 * radius);
                EXPECT_LE(off, bound) << "precision " << precision << ", circle " << i << ": (" << p.x << ", "
                                      << p.y << ")";
            }
        }
    }
}

namespace {

// The outline faces of the Chinese character set this machine carries, whichever they are
// (OpenType faces of PostScript outlines among them).
std::vector<std::string> InstalledChineseFaces()
{
    std::vector<std::string> faces;
    LOGFONTA wanted = {};
    wanted.lfCharSet = GB2312_CHARSET;
    HDC hDC = CreateCompatibleDC(nullptr);
    EnumFontFamiliesExA(
        hDC, &wanted,
        [](const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM list) -> int {
            auto& names = *reinterpret_cast<std::vector<std::string>*>(list);
            const std::string name = font->lfFaceName;
            if (!(type & RASTER_FONTTYPE) && name[0] != '@' && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
            return 1;
        },
        reinterpret_cast<LPARAM>(&faces), 0);
    DeleteDC(hDC);
    return faces;
}

// Two characters of a sign in the face, 20 mm to the em, at (10, 10) mm.
bool SignLettering(CRingArray& rings, const std::string& face)
{
    CDC dc;
    CFont font;
    if (!dc.CreateCompatibleDC(nullptr) || !font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET,
                                                            OUT_TT_ONLY_PRECIS, 0, 0, 0, face.c_str()))
        return false;
    const HFONT hOld = dc.SelectObject(&font);
    const unsigned char sign[] = "\xD5\xD0\xC5\xC6"; // 招牌
    const bool bDrawn = GetTTFTextBorder(rings, &dc, POINT{10, 10}, sign, 4) == 1;
    dc.SelectObject(hOld);
    return bDrawn && rings.GetRingNumbers() > 0;
}

} // namespace

// Lettering in every Chinese face installed, cut on the shipped cutters' steps (1016 an inch)
// at their precision (a quarter step): each point written lies within one step of the glyphs.
TEST_F(CutJob, LetteringInEveryInstalledChineseFaceIsCutWithinOneStep)
{
    const std::vector<std::string> faces = InstalledChineseFaces();
    ASSERT_FALSE(faces.empty());
    m_out.SetCutterResolutionDPI(1016, 1016);
    m_out.SetCutterCloseAddDist(8);
    const double step = 25.4 / 1016;
    for (const std::string& face : faces) {
        CRingArray rings;
        ASSERT_TRUE(SignLettering(rings, face)) << face;
        const JobFile job = ReadJob(WriteJob({&rings}, 2));
        ASSERT_EQ(static_cast<size_t>(rings.GetRingNumbers()), job.table.size()) << face;
        double worst = 0.0;
        for (const auto& line : job.polylines) {
            for (const POINT& p : line.points) {
                int nRing = -1;
                worst = std::max(worst, rings.GetMinGraphPtDist(CDPoint(p.x * step, p.y * step), nRing));
            }
        }
        EXPECT_LE(worst, (std::sqrt(0.5) + 0.25) * step) << face;
    }
}

TEST_F(CutJob, WriteErrorIsReported)
{
    testkit::WriteFileBytes(m_temp.Path(), testkit::Bytes(HEADER_SIZE));
    CFile file;
    ASSERT_TRUE(file.Open(m_temp.Path().c_str(), CFile::modeRead | CFile::typeBinary));
    CRingArray rings;
    AddSquare(rings);
    m_out.ClearSPIndex();
    EXPECT_EQ(-1, m_out.CutRing(file, rings, 0));
    EXPECT_EQ(1, m_out.IsBuffEmpty());
    EXPECT_EQ(-1, m_out.CutFinish(file));
}

namespace {

class CornerWriter : public CDrawOutput {
public:
    using CDrawOutput::AddOnlyPoint;
};

} // namespace

// A turn back of about 174 degrees: the knife goes on round a circle of the
// corner loop radius (1 mm) that touches the first line at its end, and the
// next line then starts where it leaves that circle.
TEST(CutCornerLoop, SharpTurnGetsALoopAndTheNextLineIsShortened)
{
    CornerWriter out;
    out.SetDrawStatus(5);
    out.SetCutterResolutionDPI(254, 254);
    out.SetCutterAngleAddDist(10);
    tagFIGURE first = MakeLineFigure(CDPoint(0, 0), CDPoint(10, 0));
    tagFIGURE next = MakeLineFigure(CDPoint(10, 0), CDPoint(0, 1));
    out.AddOnlyPoint(first.p0, 1);
    out.AddOnlyPoint(first.p3, 0);
    out.AngleProcess(first, next, 0.01);
    // The circle about (10, 1) meets the next line again at u = -1 / 5.05 from x 10.
    const double u = -1.0 / 5.05;
    EXPECT_NEAR(10 + u, next.p0.x, 1e-6);
    EXPECT_NEAR(-u / 10, next.p0.y, 1e-6);

    testkit::RecordingDC dc;
    out.DrawArrowOut(&dc);
    ASSERT_EQ(1u, dc.m_Draws.size());
    const std::vector<POINT>& points = dc.m_Draws[0].points;
    ASSERT_GT(points.size(), 20u) << "nearly a whole circle";
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_NEAR(10.0, std::hypot(points[i].x - 100.0, points[i].y - 10.0), 1.0) << "point " << i;
    EXPECT_EQ(98, points.back().x);
    EXPECT_EQ(0, points.back().y);

    // A turn of less than a right angle is left alone.
    tagFIGURE gentle = MakeLineFigure(CDPoint(10, 0), CDPoint(20, 5));
    const tagFIGURE before = gentle;
    out.AngleProcess(first, gentle, 0.01);
    EXPECT_EQ(before.p0, gentle.p0);
    EXPECT_EQ(1, out.IsBuffEmpty());
}
