/*
 * Checks how a path is divided into cuts and bridges, and how the passes over it are written to a
 * file, turned into 3-D points or drawn. The bridge tests call GetBridgeRing directly and compare
 * the lengths and joints of the pieces. The job tests hand a path and a style to GraveOut through
 * the fixture, close the file, read it back as bytes and let ReadRecords split these into records
 * and passes of integer points. For a path broken up by clipping, a separate clipper in the tests
 * supplies the expected runs.
 */
#include "CurveSamples.h"

#include <geomstore/DrawOutput.h>
#include <geomstore/EngraverPath.h>
#include <geomstore/FigureMeasure.h>

#include <classlib/File.h>
#include <testkit/GoldenBytes.h>
#include <testkit/RecordingDC.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The layout mirrors a point in the file: three 4-byte integers, 12 bytes in all. ReadRecords
// copies raw bytes over it, so a reordered or added field would shift the values read.
struct GravePoint {
    int x;
    int y;
    int z;
};

// count is the number of points stored in the file, summed over the passes: three passes of 5
// points give 15.
struct GraveRecord {
    int count;
    std::vector<std::vector<GravePoint>> passes;
};

// Mode 1 takes count as the number of bridges, and mode 0 asks for none. The braces zero the
// remaining fields, so the lead kinds and the bridge height start at 0 until a test sets them.
tagGRAVEKNIFESTYLE StyleOf(int bridgeMode, int count, double width)
{
    tagGRAVEKNIFESTYLE style{};
    style.bridgeMode = static_cast<BYTE>(bridgeMode);
    style.bridgeCountOrInterval.count = count;
    style.bridgeLength = static_cast<float>(width);
    return style;
}

// Mode 2 spaces the bridges by the length of cut between them. The interval is written after
// StyleOf has filled in a count, so it is the value left to be read.
tagGRAVEKNIFESTYLE IntervalStyle(double interval, double width)
{
    tagGRAVEKNIFESTYLE style = StyleOf(2, 0, width);
    style.bridgeCountOrInterval.interval = static_cast<float>(interval);
    return style;
}

// N points give N - 1 lines, and a closed path needs its first point repeated at the end. Writing
// the bound as i + 1 < size keeps an empty list from wrapping around, as size() - 1 would.
void SetPolyline(CFigureArray& path, const std::vector<CDPoint>& points)
{
    path.RemoveAll();
    for (size_t i = 0; i + 1 < points.size(); ++i)
        path.Add(MakeLineFigure(points[i], points[i + 1]));
}

// One length per ring, in ring order. The same ring array is reused for each call, so this relies
// on GetRing replacing its contents; appended figures would make the lengths add up.
std::vector<double> RingLengths(CRingArray& rings)
{
    std::vector<double> lengths;
    CFigureArray ring;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(ring, r);
        lengths.push_back(GetLineLength(ring));
    }
    return lengths;
}

// Records one after another as the sender reads them, with the passes split
// by the caller's count of points a pass.
std::vector<GraveRecord> ReadRecords(const testkit::Bytes& bytes, const std::vector<int>& pointsPerPass)
{
    std::vector<GraveRecord> records;
    size_t at = 0;
    for (int perPass : pointsPerPass) {
        GraveRecord record;
        EXPECT_LE(at + 4, bytes.size());
        std::memcpy(&record.count, bytes.data() + at, 4);
        at += 4;
        // The file holds the total count but not the points per pass, so the passes come from a
        // division: 15 points at 5 a pass are 3. A perPass of 0 stands for an empty record and
        // skips the division; the check below then demands a count of 0. It also catches a
        // remainder, as 14 / 5 gives 2 and 2 * 5 is not 14.
        const int passes = perPass ? record.count / perPass : 0;
        EXPECT_EQ(passes * perPass, record.count);
        for (int p = 0; p < passes; ++p) {
            std::vector<GravePoint> pass(static_cast<size_t>(perPass));
            EXPECT_LE(at + pass.size() * 12, bytes.size());
            std::memcpy(pass.data(), bytes.data() + at, pass.size() * 12);
            at += pass.size() * 12;
            record.passes.push_back(pass);
        }
        records.push_back(record);
    }
    EXPECT_EQ(bytes.size(), at) << "nothing after the records";
    return records;
}

// A job writer's renderer: device steps at 10 a millimetre from the page origin.
class GraveJob : public ::testing::Test {
protected:
    // 254 steps an inch over 25.4 mm an inch make 10 steps a millimetre, so 1 mm in a path appears
    // as 10 in the expected points.
    void SetUp() override
    {
        m_out.SetDrawStatus(5);
        m_out.SetCutterResolutionDPI(254, 254);
        m_out.SetClientOrg(CDPoint(0, 0));
    }

    // keepFirst and keepLast count the figures at the two ends of the path that are leads and take
    // no part in the bridging. The default clip leaves paths within 100 mm of the origin whole.
    // expectedRecords is what GraveOut must return, and a record without points still counts as 1.
    testkit::Bytes Write(CFigureArray& path, const tagGRAVEKNIFESTYLE& style, int depth, int step, int bridgeDepth,
                         int keepFirst = 0, int keepLast = 0, CDRect clip = CDRect(-100.0, -100.0, 100.0, 100.0),
                         int expectedRecords = 1)
    {
        CRingArray rings;
        rings.AddNewRing(path);
        // GetBridgeRing can write a raised count back into the style it is given, so a copy goes
        // in and the caller's style keeps its values.
        tagGRAVEKNIFESTYLE used = style;
        CFile file;
        EXPECT_TRUE(file.Open(m_temp.Path().c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
        EXPECT_EQ(expectedRecords,
                  m_out.GraveOut(file, &m_dc, clip, depth, step, bridgeDepth, rings, used, keepFirst, keepLast));
        // One m_out serves several Write calls within a test, so points left in its buffer could
        // end up in the next job.
        EXPECT_EQ(1, m_out.IsBuffEmpty());
        // Closing comes before reading, so that buffered bytes have reached the file.
        file.Close();
        return testkit::ReadFileBytes(m_temp.Path());
    }

    // The Write calls of a test share this path. modeCreate empties the file on opening, so a call
    // returns its own bytes and none of the previous job's.
    testkit::TempFile m_temp;
    testkit::RecordingDC m_dc;
    CDrawOutput m_out;
};

// The size check returns from this helper on a mismatch, which keeps the loop from indexing past
// the shorter list. The calling test carries on after it.
void ExpectPass(const std::vector<GravePoint>& expected, const std::vector<GravePoint>& actual, const char* what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].x, actual[i].x) << what << " point " << i;
        EXPECT_EQ(expected[i].y, actual[i].y) << what << " point " << i;
        EXPECT_EQ(expected[i].z, actual[i].z) << what << " point " << i;
    }
}

// Taking the smaller z limits the depth without deepening a point: 10 under a limit of 4 becomes
// 4, while 3 would stay 3.
std::vector<GravePoint> WithZ(std::vector<GravePoint> points, int z)
{
    for (GravePoint& p : points)
        p.z = std::min(p.z, z);
    return points;
}

// The expected order of a backward pass. The list is taken by value, so the caller's copy keeps
// its order for later passes.
std::vector<GravePoint> Reversed(std::vector<GravePoint> points)
{
    std::reverse(points.begin(), points.end());
    return points;
}

} // namespace

TEST(BridgeRing, PiecesByCountOrIntervalAlongASquare)
{
    // The lengths follow from a path of 20. By count, a cut is (20 - count * width) / count, so 2
    // bridges of 2 give (20 - 4) / 2 = 8. By interval, a cut and a bridge take 3 + 2 = 5, which
    // fits 4 times. Settings that can't be used leave one cut of 20 and no bridge.
    struct Case {
        const char* name;
        tagGRAVEKNIFESTYLE style;
        std::vector<double> cuts;
        std::vector<double> bridges;
    };
    const Case cases[] = {
        {"2 bridges of 2", StyleOf(1, 2, 2.0), {8, 8}, {2, 2}},
        {"count raised to 1", StyleOf(1, 0, 2.0), {18}, {2}},
        {"3 of 6 do not fit: 20 - 18 is below 6", StyleOf(1, 3, 6.0), {20}, {}},
        {"interval 3, width 2", IntervalStyle(3.0, 2.0), {3, 3, 3, 3}, {2, 2, 2, 2}},
        {"interval longer than the path", IntervalStyle(25.0, 2.0), {20}, {}},
        {"width 0", StyleOf(1, 2, 0.0), {20}, {}},
        {"interval and width 0", IntervalStyle(0.0, 0.0), {20}, {}},
        {"negative width", IntervalStyle(3.0, -1.0), {20}, {}},
        {"unknown mode", StyleOf(3, 2, 2.0), {20}, {}},
    };
    for (const Case& c : cases) {
        // A square of side 5 from (0, 0), 20 long.
        CFigureArray path;
    SetPolyline(path, {CDPoint(0, 0), CDPoint(5, 0), CDPoint(5, 5), CDPoint(0, 5), CDPoint(0, 0)});
        tagGRAVEKNIFESTYLE style = c.style;
        CRingArray cuts;
        CRingArray bridges;
        GetBridgeRing(cuts, bridges, path, style);
        const std::vector<double> cutLengths = RingLengths(cuts);
        const std::vector<double> bridgeLengths = RingLengths(bridges);
        // Both counts are asserted before the loops, since these index the measured lengths by the
        // expected ones.
        ASSERT_EQ(c.cuts.size(), cutLengths.size()) << c.name;
        ASSERT_EQ(c.bridges.size(), bridgeLengths.size()) << c.name;
        for (size_t i = 0; i < c.cuts.size(); ++i)
            EXPECT_NEAR(c.cuts[i], cutLengths[i], 1e-6) << c.name << " cut " << i;
        // Where a case has bridges it has as many cuts, so i is valid in both sets. The joint is
        // taken from the last figure of the cut because a piece can turn a corner: the first cut
        // of 8 runs 5 along one side and 3 up the next.
        for (size_t i = 0; i < c.bridges.size(); ++i) {
            EXPECT_NEAR(c.bridges[i], bridgeLengths[i], 1e-6) << c.name << " bridge " << i;
            // Pieces join end to start: cut i, bridge i, cut i + 1.
            EXPECT_EQ(cuts.GetFigure(static_cast<int>(i), cuts.GetRingFigureNumber(static_cast<int>(i)) - 1).p3,
                      bridges.GetFigure(static_cast<int>(i), 0).p0)
                << c.name;
        }
        // The pattern begins with a cut and ends with a bridge. On this closed path the end is
        // also the start, so the bridge separates the last cut from the first.
        if (!c.bridges.empty()) {
            EXPECT_EQ(CDPoint(0, 0), bridges.GetFigure(bridges.GetRingNumbers() - 1,
                                                       bridges.GetRingFigureNumber(bridges.GetRingNumbers() - 1) - 1)
                                         .p3)
                << c.name << ": the last bridge ends at the path's end";
        }
    }
    // A count below 1 is raised to 1, and the new value is written into the caller's style, not
    // just used for the layout.
    tagGRAVEKNIFESTYLE raised = StyleOf(1, -4, 2.0);
    CFigureArray path;
    SetPolyline(path, {CDPoint(0, 0), CDPoint(20, 0)});
    CRingArray cuts;
    CRingArray bridges;
    GetBridgeRing(cuts, bridges, path, raised);
    EXPECT_EQ(1, raised.bridgeCountOrInterval.count) << "the style itself is raised";

    // A path of no length with bridges of no width must not be walked forever.
    tagGRAVEKNIFESTYLE flat = StyleOf(1, 2, 0.0);
    CFigureArray dot;
    SetPolyline(dot, {CDPoint(3, 3), CDPoint(3, 3)});
    CRingArray dotCuts;
    CRingArray dotBridges;
    GetBridgeRing(dotCuts, dotBridges, dot, flat);
    // The path comes back as a single uncut piece, even with a length of 0.
    EXPECT_EQ(1, dotCuts.GetRingNumbers());
    EXPECT_EQ(0, dotBridges.GetRingNumbers());
}

TEST(BridgeRing, CircleIsCutIntoArcsOfItsOwn)
{
    // Perimeter 20: 3 bridges of 2 leave cut arcs of 14 / 3.
    const double r = 10.0 / curvesamples::PI;
    const curvesamples::RefEllipse circle = {CDPoint(30, 30), r, r, 0};
    CFigureArray path;
    path.Add(circle.Figure(FIGURE_ELLIPSE, 0, 0, 1));
    tagGRAVEKNIFESTYLE style = StyleOf(1, 3, 2.0);
    CRingArray cuts;
    CRingArray bridges;
    GetBridgeRing(cuts, bridges, path, style);
    const std::vector<double> cutLengths = RingLengths(cuts);
    const std::vector<double> bridgeLengths = RingLengths(bridges);
    ASSERT_EQ(3u, cutLengths.size());
    ASSERT_EQ(3u, bridgeLengths.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(14.0 / 3, cutLengths[i], 1e-4);
        EXPECT_NEAR(2.0, bridgeLengths[i], 1e-4);
    }
    for (CRingArray* set : {&cuts, &bridges}) {
        for (int i = 0; i < set->GetRingNumbers(); ++i) {
            // The arc type together with both ends at distance r shows that the pieces still
            // follow the circle and weren't replaced by chords.
            const tagFIGURE arc = set->GetFigure(i, 0);
            EXPECT_EQ(FIGURE_ARC, arc.nType);
            EXPECT_NEAR(r, (arc.p0 - circle.centre).GetLength(), 1e-6);
            EXPECT_NEAR(r, (arc.p3 - circle.centre).GetLength(), 1e-6);
        }
    }
    // The first cut starts at angle 0 and the last bridge returns there, so the six pieces make up
    // the full turn.
    EXPECT_EQ(circle.At(0), cuts.GetFigure(0, 0).p0);
    EXPECT_EQ(circle.At(0), bridges.GetFigure(2, bridges.GetRingFigureNumber(2) - 1).p3);
}

TEST_F(GraveJob, PassesStepDownToTheDepthClosedForwardOpenBackAndForth)
{
    // Points are in steps, 1 mm being 10, with z at the full depth. WithZ then lowers z to the
    // depth of the pass being checked.
    const std::vector<GravePoint> square = {{0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}, {0, 0, 10}};
    CFigureArray closed;
    SetPolyline(closed, {CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 1), CDPoint(0, 1), CDPoint(0, 0)});
    // Steps of 4 down to 10 give 4, 8 and then 10, as 12 is limited to the full depth. Three
    // passes of 5 points make the count of 15.
    std::vector<GraveRecord> records = ReadRecords(Write(closed, StyleOf(0, 0, 0), 10, 4, 0), {5});
    EXPECT_EQ(15, records[0].count);
    ASSERT_EQ(3u, records[0].passes.size());
    ExpectPass(WithZ(square, 4), records[0].passes[0], "closed pass 1");
    ExpectPass(WithZ(square, 8), records[0].passes[1], "closed pass 2");
    ExpectPass(WithZ(square, 10), records[0].passes[2], "closed pass 3");

    // Without the repeated first point the path has 4 points and stays open.
    const std::vector<GravePoint> open(square.begin(), square.end() - 1);
    CFigureArray path;
    SetPolyline(path, {CDPoint(0, 0), CDPoint(1, 0), CDPoint(1, 1), CDPoint(0, 1)});
    records = ReadRecords(Write(path, StyleOf(0, 0, 0), 10, 4, 0), {4});
    ASSERT_EQ(3u, records[0].passes.size());
    ExpectPass(WithZ(open, 4), records[0].passes[0], "open pass 1");
    // The second pass runs backward, so it begins where the first one ended and no travel back to
    // the start is needed.
    ExpectPass(Reversed(WithZ(open, 8)), records[0].passes[1], "open pass 2");
    ExpectPass(WithZ(open, 10), records[0].passes[2], "open pass 3");

    struct Case {
        int depth;
        int step;
    };
    // No step, and no depth with a step: one pass.
    for (const Case& c : {Case{10, 0}, Case{10, -3}, Case{0, 4}}) {
        records = ReadRecords(Write(path, StyleOf(0, 0, 0), c.depth, c.step, 0), {4});
        EXPECT_EQ(4, records[0].count) << "depth " << c.depth << " step " << c.step;
        ExpectPass(WithZ(open, c.depth), records[0].passes[0], "single pass");
    }
}

TEST_F(GraveJob, BridgesAreCutShallowAndLeadsJoinTheEnds)
{
    // A lead-in from (-1, -1), the 20 mm path, a lead-out to (21, 1).
    CFigureArray path;
    SetPolyline(path, {CDPoint(-1, -1), CDPoint(0, 0), CDPoint(20, 0), CDPoint(21, 1)});
    // With one lead kept out at each end, 20 mm remain for the layout: (20 - 4) / 2 = 8 mm of cut
    // before each 2 mm bridge, so the pieces end at 80, 100, 180 and 200 steps. At 80, 100 and 180
    // the point is written twice with different z, which changes the depth on the spot. The path
    // ends on a bridge, so the lead-out stays at the bridge's depth of 3.
    tagGRAVEKNIFESTYLE style = StyleOf(1, 2, 2.0);
    std::vector<GraveRecord> records = ReadRecords(Write(path, style, 10, 0, 3, 1, 1), {10});
    // (-1, -1) mm is -9.5 steps, truncated toward zero after adding 0.5.
    ExpectPass({{-9, -9, 10},
                {0, 0, 10},
                {80, 0, 10},
                {80, 0, 3},
                {100, 0, 3},
                {100, 0, 10},
                {180, 0, 10},
                {180, 0, 3},
                {200, 0, 3},
                {210, 10, 3}},
               records[0].passes[0], "bridged path");

    // Leads that descend and rise in 3-D start and end at the surface.
    style.leadInKind = 3;
    style.leadOutKind = 3;
    // Steps of 6 down to 10 make two passes of ten points. Index 0 is the outer end of the lead-in
    // and index 1 its inner end, where the pass depth must have been reached.
    records = ReadRecords(Write(path, style, 10, 6, 3, 1, 1), {10});
    ASSERT_EQ(2u, records[0].passes.size());
    EXPECT_EQ(0, records[0].passes[0].front().z);
    EXPECT_EQ(0, records[0].passes[0].back().z);
    EXPECT_EQ(6, records[0].passes[0][1].z);
    EXPECT_EQ(0, records[0].passes[1].front().z) << "the backward pass starts where the path ends";
    EXPECT_EQ(0, records[0].passes[1].back().z);
}

TEST_F(GraveJob, NothingForAnEmptySetAnEmptyRecordForAnInvisiblePath)
{
    CRingArray none;
    tagGRAVEKNIFESTYLE style = StyleOf(0, 0, 0);
    CFile file;
    ASSERT_TRUE(file.Open(m_temp.Path().c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
    // An empty set returns 0 and writes no bytes, not even a count.
    EXPECT_EQ(0, m_out.GraveOut(file, &m_dc, CDRect(0.0, 0.0, 10.0, 10.0), 10, 0, 0, none, style, 0, 0));
    EXPECT_EQ(0u, file.GetLength());
    // The file is closed here because Write creates it again under the same path.
    file.Close();

    CFigureArray outside;
    // The path lies wholly beyond the clip's edge at 10. It still yields one record, whose four
    // bytes are a count of 0.
    SetPolyline(outside, {CDPoint(20, 20), CDPoint(30, 20)});
    EXPECT_TRUE(testkit::BytesEqual(Write(outside, style, 10, 0, 0, 0, 0, CDRect(0.0, 0.0, 10.0, 10.0)),
                                    testkit::Hex("00 00 00 00")));
}

namespace {

// Liang-Barsky clipping of one segment, written apart from the code under test.
bool ClipSegment(CDPoint& a, CDPoint& b, const CDRect& rect)
{
    // t0 and t1 bound the visible part of the segment, 0 being a and 1 being b.
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The four entries stand for the left, right, top and bottom edges. q is how far a lies inside
    // an edge and p how fast the segment moves toward its outside, so the edge is crossed at t = q
    // / p.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - rect.left, rect.right - a.x, a.y - rect.top, rect.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge has no crossing with it. It is rejected if it lies outside
        // and left to the other edges if not.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, which can raise t0; a positive
        // one means it leaves, which can lower t1. From (8, 1.3) to (14, 4.7) with the right edge
        // at 10, t is 2 / 6, and the visible part ends at about (10, 2.43).
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    // The new start is held apart until b is done, because the formula for b still needs the old
    // a.
    const CDPoint start(a.x + t0 * dx, a.y + t0 * dy);
    b = CDPoint(a.x + t1 * dx, a.y + t1 * dy);
    a = start;
    return true;
}

// The visible runs of a polyline in steps of 0.1 mm.
std::vector<std::vector<GravePoint>> VisibleRuns(const std::vector<CDPoint>& points, const CDRect& rect, int z)
{
    std::vector<std::vector<GravePoint>> runs;
    CDPoint last(1e9, 1e9);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        CDPoint a = points[i];
        CDPoint b = points[i + 1];
        if (!ClipSegment(a, b, rect))
            continue;
        // A run continues while a clipped segment starts where the last one ended. The tolerance
        // absorbs the rounding of a shared corner, which is reached once as a + t1 * d and once
        // read directly.
        if (runs.empty() || std::hypot(a.x - last.x, a.y - last.y) > 1e-9)
            runs.push_back({{static_cast<int>(std::lround(a.x * 10)), static_cast<int>(std::lround(a.y * 10)), z}});
        runs.back().push_back({static_cast<int>(std::lround(b.x * 10)), static_cast<int>(std::lround(b.y * 10)), z});
        last = b;
    }
    return runs;
}

} // namespace

// A path that leaves the clip and comes back gives a record for each visible
// run; none is dropped and no cut joins them across the gap.
TEST_F(GraveJob, ClippedPathKeepsEveryVisibleRunAsARecord)
{
    // The zigzag leaves twice through the right edge and once through the left, coming back each
    // time. That makes four runs of 3, 3, 3 and 2 points.
    const std::vector<CDPoint> zigzag = {CDPoint(1, 1),   CDPoint(8, 1.3), CDPoint(14, 4.7), CDPoint(7.2, 5.9),
                                         CDPoint(12, 8.8), CDPoint(3.1, 9.4), CDPoint(-3, 6.3), CDPoint(2.6, 3.3)};
    const CDRect clip(0.0, 0.0, 10.0, 10.0);
    CFigureArray path;
    SetPolyline(path, zigzag);
    const std::vector<std::vector<GravePoint>> expected = VisibleRuns(zigzag, clip, 10);
    // This checks the reference clipper first, so the comparison can't pass on an empty
    // expectation.
    ASSERT_EQ(4u, expected.size());
    // With a step of 0 a record holds one pass, so the points of a run are also its points per
    // pass.
    std::vector<int> perPass;
    for (const std::vector<GravePoint>& run : expected)
        perPass.push_back(static_cast<int>(run.size()));
    const std::vector<GraveRecord> records =
        ReadRecords(Write(path, StyleOf(0, 0, 0), 10, 0, 0, 0, 0, clip, 4), perPass);
    for (size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(1u, records[r].passes.size());
        const std::vector<GravePoint>& actual = records[r].passes[0];
        for (size_t i = 0; i < expected[r].size(); ++i) {
            // One step of difference is allowed because the reference rounds with lround, while
            // GraveOut truncates after adding 0.5. The depth doesn't depend on clipping and must
            // match exactly.
            EXPECT_NEAR(expected[r][i].x, actual[i].x, 1) << "run " << r << " point " << i;
            EXPECT_NEAR(expected[r][i].y, actual[i].y, 1) << "run " << r << " point " << i;
            EXPECT_EQ(10, actual[i].z);
        }
    }
}

TEST_F(GraveJob, WriteErrorIsReported)
{
    // Opening for reading doesn't create a file, so an empty one is put in place first. The
    // read-only handle then makes the write fail, and -1 keeps that apart from the 0 returned for
    // an empty set.
    testkit::WriteFileBytes(m_temp.Path(), testkit::Bytes());
    CFile file;
    ASSERT_TRUE(file.Open(m_temp.Path().c_str(), CFile::modeRead | CFile::typeBinary));
    CRingArray rings;
    CFigureArray path;
    SetPolyline(path, {CDPoint(0, 0), CDPoint(5, 0)});
    rings.AddNewRing(path);
    tagGRAVEKNIFESTYLE style = StyleOf(0, 0, 0);
    EXPECT_EQ(-1, m_out.GraveOut(file, &m_dc, CDRect(-10.0, -10.0, 10.0, 10.0), 10, 0, 0, rings, style, 0, 0));
}

TEST(EngraverPoints, CutsAtTheLimitedDepthBridgesAtTheirHeight)
{
    CFigureArray path;
    SetPolyline(path, {CDPoint(0, 0), CDPoint(20, 0)});
    tagGRAVEKNIFESTYLE style = StyleOf(1, 2, 2.0);
    // 1.5 is exact as a float, so it can be compared for equality with the double in the expected
    // points.
    style.bridgeHeight = 1.5f;
    CArray<C3DDPoint, C3DDPoint> points;
    // The depth of 5 is limited to 4 by the last argument. Four pieces with two ends each give the
    // 8 points, and a joint appears once at each height.
    Get3DLinePointArray(points, path, 0.01, 0, 0, style, 5.0, 4.0);
    const C3DDPoint expected[] = {C3DDPoint(0, 0, 4),    C3DDPoint(8, 0, 4),    C3DDPoint(8, 0, 1.5),
                                  C3DDPoint(10, 0, 1.5), C3DDPoint(10, 0, 4),   C3DDPoint(18, 0, 4),
                                  C3DDPoint(18, 0, 1.5), C3DDPoint(20, 0, 1.5)};
    ASSERT_EQ(8, points.GetSize());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], points[i]) << "point " << i;

    style.leadInKind = 3;
    style.leadOutKind = 2;
    points.RemoveAll();
    // A depth of 1 is under the limit of 4 and is used as it is. Lead-in kind 3 brings the first
    // point up to 0.
    Get3DLinePointArray(points, path, 0.01, 0, 0, style, 1.0, 4.0);
    EXPECT_EQ(C3DDPoint(0, 0, 0), points[0]);
    EXPECT_EQ(C3DDPoint(8, 0, 1), points[1]);
    EXPECT_EQ(C3DDPoint(20, 0, 1.5), points[points.GetSize() - 1]) << "lead-out kind 2 keeps its depth";
}

TEST(EngraverPoints, BridgeRingShowsOnlyTheCutPieces)
{
    CDrawOutput out;
    out.SetDrawStatus(5);
    out.SetCutterResolutionDPI(254, 254);
    CRingArray rings;
    CFigureArray path;
    SetPolyline(path, {CDPoint(0, 0), CDPoint(20, 0)});
    rings.AddNewRing(path);
    testkit::RecordingDC dc;
    tagGRAVEKNIFESTYLE style = StyleOf(1, 2, 2.0);
    out.DrawBridgeRing(&dc, CDRect(-10.0, -10.0, 30.0, 10.0), rings, style);
    out.DrawArrowOut(&dc);
    ASSERT_EQ(1u, dc.m_Draws.size());
    // Two polylines of two points are expected, from 0 to 80 and from 100 to 180 steps; the gaps
    // are the bridges. The outer parentheses keep the comma in the braces from splitting the
    // macro's arguments.
    EXPECT_EQ((std::vector<INT>{2, 2}), dc.m_Draws[0].counts);
    const std::vector<POINT>& p = dc.m_Draws[0].points;
    EXPECT_EQ(0, p[0].x);
    EXPECT_EQ(80, p[1].x);
    EXPECT_EQ(100, p[2].x);
    EXPECT_EQ(180, p[3].x);

    dc.Clear();
    // Mode 0 makes the count and width irrelevant, so the path is drawn whole as a single line of
    // two points.
    tagGRAVEKNIFESTYLE none = StyleOf(0, 2, 2.0);
    out.DrawBridgeRing(&dc, CDRect(-10.0, -10.0, 30.0, 10.0), rings, none);
    out.DrawArrowOut(&dc);
    ASSERT_EQ(1u, dc.m_Draws.size());
    EXPECT_EQ(2u, dc.m_Draws[0].points.size());
}
