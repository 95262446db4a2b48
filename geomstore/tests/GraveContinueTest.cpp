// Continuous hatching: blocks of segments, their chains, and paths that cut
// every segment while staying inside the region.
#include <geomstore/GraveResults.h>
#include <geomstore/GraveRingArray.h>

#include "GraveHatchCheck.h"
#include "GraveReference.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace gravecontinuetest {

using namespace gravereference;
using namespace gravehatchcheck;

// The sweep is the set's own business; the tests look at its crossings.
class CSweptSet : public CGraveRingArray {
public:
    using CGraveRingArray::SweepLines;

    void Blocks(CContHatchArray& blocks, double spacing)
    {
        m_LineRings.RemoveAll();
        m_LineFigures.RemoveAll();
        SweepLines(nullptr, m_cross, m_lineStarts, -DBL_MAX, spacing);
        GetContinueBlock(nullptr, blocks, m_cross, m_lineStarts, spacing);
    }

    CDPointArray m_cross;
    CDWordArray m_lineStarts;
};

struct BlockSpan {
    int firstLine;
    int lastLine;
};

std::vector<BlockSpan> BlockSpans(CSweptSet& set, double spacing)
{
    CContHatchArray blocks;
    set.Blocks(blocks, spacing);
    std::vector<BlockSpan> spans;
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        spans.push_back({blocks[i].nFirstLine, blocks[i].nLastLine});
    return spans;
}

TEST(GraveContinueTest, BlocksOfSquaresAndAHole)
{
    {
        CSweptSet set;
        AddRect(set, 0, 0, 10, 10);
        const std::vector<BlockSpan> spans = BlockSpans(set, 2);
        ASSERT_EQ(1u, spans.size());
        EXPECT_EQ(0, spans[0].firstLine);
        EXPECT_EQ(4, spans[0].lastLine);
    }
    {
        CSweptSet set;
        AddRect(set, 0, 0, 4, 10);
        AddRect(set, 6, 0, 10, 10);
        EXPECT_EQ(2u, BlockSpans(set, 2).size());
    }
    {
        // Below the hole, left and right of it, above it.
        CSweptSet set;
        AddRect(set, 0, 0, 10, 10);
        AddRect(set, 3, 3, 7, 7);
        const std::vector<BlockSpan> spans = BlockSpans(set, 1);
        ASSERT_EQ(4u, spans.size());
        EXPECT_EQ(0, spans[0].firstLine);
        EXPECT_EQ(2, spans[0].lastLine);
        EXPECT_EQ(3, spans[1].firstLine);
        EXPECT_EQ(6, spans[1].lastLine);
        EXPECT_EQ(3, spans[2].firstLine);
        EXPECT_EQ(6, spans[2].lastLine);
        EXPECT_EQ(7, spans[3].firstLine);
        EXPECT_EQ(9, spans[3].lastLine);
    }
}

TEST(GraveContinueTest, LoneSquareIsOneZigzagAlongItsSides)
{
    CGraveRingArray set;
    AddRect(set, 0, 0, 10, 10);
    CDPointArray out;
    CWordArray marks;
    ASSERT_EQ(1, set.GetContinueDrawLines(out, marks, 0, 2, 1, 1, 100));
    // The narrowest (lowest) segment is run twice, so the path leaves on the
    // side it entered; each line change is a step up a side.
    const std::vector<CDPoint> expected = {CDPoint(0, 0), CDPoint(10, 0), CDPoint(0, 0),  CDPoint(0, 2),
                                           CDPoint(10, 2), CDPoint(10, 4), CDPoint(0, 4), CDPoint(0, 6),
                                           CDPoint(10, 6), CDPoint(10, 8), CDPoint(0, 8)};
    ASSERT_EQ(1, marks.GetSize());
    ASSERT_EQ(static_cast<INT_PTR>(expected.size()), out.GetSize());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, out[i].x, 1e-9) << i;
        EXPECT_NEAR(expected[i].y, out[i].y, 1e-9) << i;
    }
    // Two squares share no ring: two paths.
    CGraveRingArray two;
    AddRect(two, 0, 0, 4, 10);
    AddRect(two, 6, 0, 10, 10);
    CDPointArray twoOut;
    CWordArray twoMarks;
    two.GetContinueDrawLines(twoOut, twoMarks, 0, 2, 1, 1, 100);
    EXPECT_EQ(2, twoMarks.GetSize());
}

// How often each plain hatch segment is cut whole by the paths, on the scan
// lines of the turned frame.
std::vector<int> CutCounts(const CDPointArray& plain, const CWordArray& plainMarks, const CDPointArray& out,
                           const CWordArray& marks, double a)
{
    const std::vector<Stroke> segments = TurnedStrokes(plain, plainMarks, a);
    const std::vector<Stroke> cuts = TurnedStrokes(out, marks, a);
    std::vector<int> counts(segments.size(), 0);
    for (size_t i = 0; i < segments.size(); ++i) {
        const Stroke& s = segments[i];
        for (const Stroke& c : cuts) {
            if (std::fabs(c.y - s.y) < 1e-7 && c.x0 <= s.x0 + 1e-6 && c.x1 >= s.x1 - 1e-6)
                ++counts[i];
        }
    }
    return counts;
}

// Every point of every path lies inside the region or on its flattened
// boundary, and the moves between them too.
void ExpectPathsInside(const CRingArray& rings, const CDPointArray& out, const CWordArray& marks)
{
    const PolySet polys = outlinegeometry::FlattenAll(rings, REFERENCE_SAMPLES);
    INT_PTR at = 0;
    double worst = 0;
    for (INT_PTR k = 0; k < marks.GetSize(); ++k) {
        for (INT_PTR i = at; i + 1 < at + marks[k]; ++i)
            worst = std::max(worst, WorstOutside(polys, out[i], out[i + 1], 4));
        at += marks[k];
    }
    // The boundary is followed flattened within 0.005 mm.
    EXPECT_LE(worst, 0.006);
}

void ExpectContinuousCoversOnce(CRingArray& rings, double degrees, double spacing, double E)
{
    CSweptSet set;
    set.SetGraveAngle(degrees);
    set.Add(rings);
    CDPointArray out;
    CWordArray marks;
    ASSERT_EQ(1, set.GetContinueDrawLines(out, marks, 0, spacing, 1, 1, E));
    CDPointArray plain;
    CWordArray plainMarks;
    set.GetDrawLines(nullptr, plain, plainMarks, 0, spacing, 2, 0);
    CContHatchArray blocks;
    set.Blocks(blocks, spacing);
    const std::vector<int> counts = CutCounts(plain, plainMarks, out, marks, degrees * curvesamples::PI / 180);
    int total = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        EXPECT_GE(counts[i], 1) << "segment " << i << " not cut";
        total += counts[i];
    }
    // Besides the segments themselves, a block at most runs its narrowest
    // segment again and crosses its exit segment on the way back from an
    // inserted block.
    EXPECT_LE(total, static_cast<int>(counts.size() + 2 * blocks.GetSize()));
    EXPECT_LT(marks.GetSize(), static_cast<INT_PTR>(counts.size()) / 4);
    ExpectPathsInside(rings, out, marks);
}

TEST(GraveContinueTest, PathsCutEverySegmentAndStayInside)
{
    CRingArray plate;
    AddRect(plate, 0, 0, 40, 30);
    AddRect(plate, 5, 5, 15, 12);
    AddBezierCircle(plate, CDPoint(27, 17), 6, true);
    for (double degrees : {0.0, 30.0, -17.5}) {
        SCOPED_TRACE(degrees);
        ExpectContinuousCoversOnce(plate, degrees, 0.5, 5);
    }
    CRingArray letter;
    ASSERT_TRUE(AddLetter(letter, "\xB0\xA1", 20));
    for (double degrees : {0.0, 45.0}) {
        SCOPED_TRACE(degrees);
        ExpectContinuousCoversOnce(letter, degrees, 0.2, 2);
    }
}

TEST(GraveContinueTest, LiftLengthDecidesWhereBlocksAreJoined)
{
    CRingArray rings;
    AddRect(rings, 0, 0, 10, 10);
    AddRect(rings, 3, 3, 7, 7);
    CWordArray all;
    all.Add(0);
    all.Add(1);
    CDPointArray joined, apart;
    CWordArray joinedMarks, apartMarks;
    GetNew2DResult(joined, joinedMarks, rings, all, 0, 1, 0, 1, 100);
    GetNew2DResult(apart, apartMarks, rings, all, 0, 1, 0, 1, 0);
    EXPECT_EQ(1, joinedMarks.GetSize());
    EXPECT_GE(apartMarks.GetSize(), 4);
    ExpectPathsInside(rings, joined, joinedMarks);
    ExpectPathsInside(rings, apart, apartMarks);
}

} // namespace gravecontinuetest
