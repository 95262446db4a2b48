// Text laid along a graph or an arc: where the characters land on the path,
// how the layout settings spread them, and that copies, undo and the document
// stream keep such text with its path.
#include "TextBlockFixture.h"

#include <itempool/GraphSet.h>

#include <classlib/Archive.h>
#include <testkit/GoldenBytes.h>
#include <testkit/ScratchFile.h>

#include <cmath>
#include <cstring>

namespace curvetexttest {

// A character as the layout left it in the store.
struct PlacedWord {
    // The stored corner of the character's cell, not its centre; Centres gives the centres.
    CDPoint place;
    double rotation;
};

// Collects position and rotation of the real words of a text, starting at the block's first store
// block. Two such lists, taken before and after an operation, can be compared with
// ExpectSamePlaces.
std::vector<PlacedWord> Placed(CTextSet& set, int block)
{
    std::vector<PlacedWord> out;
    CWordInfoCollect* store = set.GetWordInfoCollect();
    EDITINFO e;
    int b = set.GetBlock(block).nStartBlock, i = 1;
    // b and i are carried from call to call and say where the word found is stored, so the
    // position must be read with both of them and not with the starting block.
    for (int more = store->GetNextRealWord(b, i, &e, 0); more; more = store->GetNextRealWord(b, i, &e, 1)) {
        const tagWORDPOS pos = store->GetTextBlockInfo(b)[i].Pos;
        out.push_back({CDPoint(pos.x, pos.y), e.dRotate});
    }
    return out;
}

void ExpectSamePlaces(const std::vector<PlacedWord>& a, const std::vector<PlacedWord>& b)
{
    // The loop indexes both lists by the size of the first, so a difference in size has to end the
    // comparison here. The assertion leaves this helper only; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(a[k].place.x, b[k].place.x, 1e-6) << k;
        EXPECT_NEAR(a[k].place.y, b[k].place.y, 1e-6) << k;
        EXPECT_NEAR(a[k].rotation, b[k].rotation, 1e-9) << k;
    }
}

// The text fitted to the first graph element of page 0.
int FittedText(CItemPool& pool)
{
    CWordArray ids;
    pool.GetAllEleID(ids, 0);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (pool.GetRelGraphSet(ids[i]) != nullptr && pool.GetRelTextID(ids[i]) >= 0)
            return pool.GetRelTextID(ids[i]);
    // Callers check for a negative answer before they use it as a block index.
    return -1;
}

// Adds graphs and texts along them to the pool of the base fixture. The helpers hand out indices
// within the graph set or the text set, not element numbers; a test that needs the element asks
// the pool with GetEleIDbyTypeID or GetTextRelEleID.
class CurveTexts : public textblocktest::TextBlocks {
protected:
    void SetUp() override
    {
        TextBlocks::SetUp();
        graphs = pool.GetGraphSet();
    }

    // Creating the line in the graph set does not make it an element of the page; AddAnEle does
    // that, here on page 0. The index returned is the one TextAlong expects.
    int AddLine(CDPoint a, CDPoint b)
    {
        tagELEATTRIBUTE attr = {};
        const int graph = graphs->AddLine(0, a, b, &attr);
        pool.AddAnEle(pool.GetGraphSetIndex(), graph, 0);
        return graph;
    }

    // A circular arc over the top of the circle about (100, 100) of radius 50.
    int AddTopArc()
    {
        tagELEATTRIBUTE attr = {};
        CDPoint centre(100, 100), start(50, 100), end(150, 100);
        const int graph = graphs->AddArc(0, centre, 50, 50, 0.0, start, end, GRAPH_ARC, 1, &attr);
        pool.AddAnEle(pool.GetGraphSetIndex(), graph, 0);
        return graph;
    }

    // Style 1 is the layout along a graph and direct mode 1 turns the characters to the path's
    // tangent. The end alignments are 0 for centres on the ends, 1 for outer edges on the ends and
    // 2 for characters beyond the ends. Fields not set here stay 0, so no extra spacing or angle
    // enters the expected positions.
    static tagCURVELAYOUTPARA Layout(int endAlign, int reverse = 0, int wordMode = 0)
    {
        tagCURVELAYOUTPARA para = {};
        para.nStyle = 1;
        para.nDirectMode = 1;
        para.nEndAlign = static_cast<short>(endAlign);
        para.bReverse = reverse;
        para.nWordMode = static_cast<short>(wordMode);
        return para;
    }

    // A text element laid along the graph.
    int TextAlong(const char* text, int graph, const tagCURVELAYOUTPARA& para)
    {
        // The block starts as plain text at y = 200 and below, clear of the graphs used here, so a
        // position left over from that layout cannot pass for one on the path.
        const int block = MakeBlock(text, CDRect(0, 200, 100, 250));
        tagSTRINGINPUT input;
        input.nAdvStyle = 5;
        input.curvePara = para;
        // This helper returns a value, so it can only use EXPECT; an ASSERT needs a void function.
        EXPECT_EQ(texts->SetBlockAdvToCurve(block, graph, &input), 1);
        return block;
    }

    // Gives one centre for each character, spaces included. The path, settings and directions that
    // GetCurveBlockData also fills in are dropped.
    std::vector<CDPoint> Centres(CTextSet& set, int block)
    {
        CFigureArray path;
        tagCURVELAYOUTPARA para = {};
        CArray<CDPoint, CDPoint> positions, directions;
        set.GetCurveBlockData(block, path, para, positions, directions);
        return std::vector<CDPoint>(positions.GetData(), positions.GetData() + positions.GetSize());
    }

    CGraphSet* graphs = nullptr;
};

TEST_F(CurveTexts, CharactersOfATextAlongAnArcSitOnTheArcTurnedToItsTangent)
{
    const int block = TextAlong("ABCDE", AddTopArc(), Layout(1));
    const std::vector<CDPoint> centres = Centres(*texts, block);
    ASSERT_EQ(centres.size(), 5u);
    const std::vector<PlacedWord> placed = Placed(*texts, block);
    const CDPoint c(100, 100);
    for (size_t k = 0; k < centres.size(); ++k) {
        const CDPoint radial = centres[k] - c;
        EXPECT_NEAR(std::hypot(radial.x, radial.y), 50.0, 1e-6) << k;
        // Turned to the tangent, the character's baseline is square to the radius.
        EXPECT_NEAR(radial.x * std::cos(placed[k].rotation) + radial.y * std::sin(placed[k].rotation), 0.0, 1e-6)
            << k;
    }
    EXPECT_LT(centres.front().x, centres.back().x);
    EXPECT_LT(centres[2].y, 60.0) << "the middle character lies at the top of the arc";
    const CDRect box = texts->GetEleRectOut(block);
    // The arc's top is at y = 50 and the ascent is 8, so the box should reach about 42; the limit
    // of 42.1 leaves a little room for rounding.
    EXPECT_LT(box.top, 50.0 - 7.9) << "the upright middle character's ascent stands above the arc";
    EXPECT_EQ(pool.GetTextRelEleID(block), pool.GetEleIDbyTypeID(pool.GetGraphSetIndex(), 0))
        << "the graph's element stands for the text";
}

TEST_F(CurveTexts, EndAlignmentsAndReversalSpreadTheTextAlongAStraightPath)
{
    // "ABCD" is 40 long on a path of 100, one spacing unit a character.
    const struct {
        int endAlign, reverse;
        // The characters are 10 wide. Edges on the ends leave 60 free in three gaps of 20, so the
        // centres are 30 apart from 5 on. Beyond the ends they would run from -5 to 105 in steps
        // of 110 / 3, giving 95 / 3 and 205 / 3 inside; the outer two are pulled back to 0 and
        // 100.
        double x[4];
    } cases[] = {
        {0, 0, {0.0, 100.0 / 3, 200.0 / 3, 100.0}}, // centres on the ends
        {1, 0, {5.0, 35.0, 65.0, 95.0}},            // outer edges on the ends
        {2, 0, {0.0, 95.0 / 3, 205.0 / 3, 100.0}},  // beyond the ends, kept on the path
        {1, 1, {95.0, 65.0, 35.0, 5.0}},            // run from the end to the start
    };
    for (const auto& c : cases) {
        // A new line is added for each case, at the same place, so that no case finds a graph that
        // already carries a text.
        const int block = TextAlong("ABCD", AddLine(CDPoint(0, 0), CDPoint(100, 0)), Layout(c.endAlign, c.reverse));
        const std::vector<CDPoint> centres = Centres(*texts, block);
        ASSERT_EQ(centres.size(), 4u);
        const std::vector<PlacedWord> placed = Placed(*texts, block);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(centres[k].x, c.x[k], 1e-6) << c.endAlign << " " << c.reverse << " " << k;
            EXPECT_NEAR(centres[k].y, 0.0, 1e-9);
            EXPECT_NEAR(placed[k].place.x, centres[k].x - 5.0, 1e-6) << "the turned cell's least corner";
            // The ascent is 8 and the descent 2. Upright, the cell's top is 8 above the path;
            // turned half round, the descent points up and the top is 2 above it.
            EXPECT_NEAR(placed[k].place.y, c.reverse ? -2.0 : -8.0, 1e-6);
            EXPECT_NEAR(placed[k].rotation, c.reverse ? 3.14159265358979 : 0.0, 1e-6);
        }
    }
}

TEST_F(CurveTexts, WordModeKeepsTheLettersOfAWordTogether)
{
    const struct {
        const char* text;
        int wordMode, endAlign;
        // The letters are 10 wide and the space 5, so "AB CD" is 45 long and leaves 55. In word
        // mode the two steps are 27.5: "AB" covers 0 to 20, the space 47.5 to 52.5 and "CD" 80 to
        // 100. "AB" alone leaves 80 and starts at 40.
        double x[5];
    } cases[] = {
        // Units "AB", " ", "CD": 55 free in two steps.
        {"AB CD", 1, 1, {5.0, 15.0, 50.0, 85.0, 95.0}},
        // Five units: four steps of 13.75.
        {"AB CD", 0, 1, {5.0, 28.75, 50.0, 71.25, 95.0}},
        // One word alone starts at half the free length.
        {"AB", 1, 0, {45.0, 55.0}},
    };
    for (const auto& c : cases) {
        const int block = TextAlong(c.text, AddLine(CDPoint(0, 0), CDPoint(100, 0)), Layout(c.endAlign, 0, c.wordMode));
        const std::vector<CDPoint> centres = Centres(*texts, block);
        ASSERT_EQ(centres.size(), std::strlen(c.text));
        for (size_t k = 0; k < centres.size(); ++k)
            EXPECT_NEAR(centres[k].x, c.x[k], 1e-6) << c.text << " " << c.wordMode << " " << k;
    }
}

TEST_F(CurveTexts, AClosedPathGetsAsManyEqualGapsAsCharacters)
{
    tagELEATTRIBUTE attr = {};
    CDPoint centre(100, 100);
    const int circle = graphs->AddEllipse(0, centre, 50, 50, 0.0, &attr);
    pool.AddAnEle(pool.GetGraphSetIndex(), circle, 0);
    const int block = TextAlong("ABCD", circle, Layout(0));
    const std::vector<CDPoint> centres = Centres(*texts, block);
    ASSERT_EQ(centres.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        // The remainder pairs the last character with the first, so the gap across the path's
        // start is measured too. On an open path this alignment puts the first and last centres on
        // the two ends, which on a circle would be the same point.
        const CDPoint a = centres[k] - centre, b = centres[(k + 1) % 4] - centre;
        // Both vectors are 50 long, so the dot product over 2500 is the cosine of the angle
        // between them. Four equal gaps make it a quarter turn.
        EXPECT_NEAR(std::acos((a.x * b.x + a.y * b.y) / 2500.0), 3.14159265358979 / 2, 1e-6) << k;
    }
}

TEST_F(CurveTexts, LayingOutAgainLeavesTheStoreAsItIs)
{
    const int block = TextAlong("ABCDE", AddTopArc(), Layout(1));
    CWordInfoCollect* store = texts->GetWordInfoCollect();
    const int first = texts->GetBlock(block).nStartBlock;
    // Equal positions alone would not show words being added to the store by a repeated layout, so
    // the amount used is compared as well.
    const int used = store->GetCurrBlockUsed(first);
    const std::vector<PlacedWord> before = Placed(*texts, block);
    Relayout(block);
    EXPECT_EQ(store->GetCurrBlockUsed(first), used);
    ExpectSamePlaces(before, Placed(*texts, block));
}

TEST_F(CurveTexts, AChainLaidAlongAGraphGivesUpItsContinuations)
{
    pool.ChangeSupportMorePage();
    // Twenty characters of 10 do not fit a frame of 50 x 20, so on page 2 the text runs over into
    // a continuation, which is looked up on page 3.
    const int block = MakeBlock("ABCDEFGHIJKLMNOPQRST", CDRect(0.0, 0.0, 50.0, 20.0), 2);
    ASSERT_GE(texts->GetBlock(block).nNextBlock, 0);
    CWordArray onPage;
    ASSERT_EQ(pool.GetAllEleID(onPage, 3), 1);
    const int graph = AddLine(CDPoint(0, 0), CDPoint(400, 0));
    // The continuation is the text selected.
    pool.AppendNewSelEleID(onPage[0]);
    pool.AppendNewSelEleID(pool.GetEleIDbyTypeID(pool.GetGraphSetIndex(), graph));
    tagSTRINGINPUT input;
    input.curvePara = Layout(0);
    CDPoint origin;
    undo.StartANewUndo(origin, 1.0);
    ASSERT_EQ(pool.ChangeSelTextToCurve(input), 1);
    undo.EndANewUndo();
    EXPECT_EQ(texts->GetRelativeGraphID(block), graph);
    EXPECT_EQ(Centres(*texts, block).size(), 20u) << "the whole text runs along the graph";
    CWordArray left, blocks;
    EXPECT_EQ(pool.GetAllEleID(left, 3), 0);
    // Both the page's elements and the text set's own list have to be empty; a block left in
    // either would be a continuation without its text.
    EXPECT_EQ(texts->GetAllEleIDArray(blocks, 3), 0);

    undo.DoUndo();
    CWordArray again;
    ASSERT_EQ(pool.GetAllEleID(again, 2), 1);
    // The block is looked up again through its element, because the restored text need not have
    // the index it had before.
    const int restored = pool.GetRelTextID(again[0]);
    ASSERT_GE(restored, 0);
    EXPECT_FALSE(texts->IsCurveBlock(restored));
    CString whole;
    texts->GetTextPara(restored, whole);
    // The text read from the first block covers the chain, so all twenty characters must be back,
    // not just those that fit the first frame.
    EXPECT_STREQ(static_cast<const char*>(whole), "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(CurveTexts, MovingTheTextToAnotherGraphLeavesTheFirstOne)
{
    const int first = AddLine(CDPoint(0, 0), CDPoint(100, 0));
    const int second = AddLine(CDPoint(0, 50), CDPoint(100, 50));
    const int block = TextAlong("AB", first, Layout(1));
    tagSTRINGINPUT input;
    input.curvePara = Layout(1);
    ASSERT_EQ(texts->SetBlockAdvToCurve(block, second, &input), 1);
    CWordArray fitted;
    // The graph's own list of texts has to give the block up. If it stayed, two graphs would claim
    // one text while the block names just the second.
    EXPECT_EQ(graphs->AddSelTextIDArray(first, fitted), 0);
    EXPECT_EQ(graphs->AddSelTextIDArray(second, fitted), 1);
    EXPECT_EQ(texts->GetRelativeGraphID(block), second);
    EXPECT_NEAR(Centres(*texts, block)[0].y, 50.0, 1e-9);
    EXPECT_EQ(texts->SetBlockAdvToCurve(-1, second, &input), 0);
}

TEST_F(CurveTexts, NewAndPlainBlocksAreLaidAlongAGraph)
{
    const int line = AddLine(CDPoint(0, 0), CDPoint(100, 0));
    tagCURVELAYOUTPARA para = Layout(1);
    CString text("ABCD");
    EDITINFO wanted = attributes;
    CDRect rect(0, -10, 100, 0);
    const int made = texts->InsertCurveString(text, rect, 0, &wanted, line, para);
    ASSERT_GE(made, 0);
    EXPECT_EQ(texts->GetRelativeGraphID(made), line);
    EXPECT_NEAR(Centres(*texts, made)[3].x, 95.0, 1e-6);
    EXPECT_EQ(texts->InsertCurveString(text, rect, 0, &wanted, 99, para), -1) << "no such graph";

    const int plain = MakeBlock("AB", CDRect(0, 100, 60, 120));
    const int other = AddLine(CDPoint(0, 50), CDPoint(100, 50));
    // Success is answered with the block's index here, whereas SetBlockAdvToCurve answers 1.
    EXPECT_EQ(texts->SetCurveLayout(plain, rect, other, para), plain);
    EXPECT_EQ(pool.GetTextRelEleID(plain), pool.GetEleIDbyTypeID(pool.GetGraphSetIndex(), other))
        << "the graph's element stands for the text";
    EXPECT_NEAR(Centres(*texts, plain)[1].x, 95.0, 1e-6);
}

TEST_F(CurveTexts, TheTextRecordReadsBackArrangementAlignmentAndLayout)
{
    const struct {
        // The arrangement read back is 0 for plain, 1 for vertical, 2 for reversed and 3 for both.
        // The alignment is not a plain copy either: a whole alignment of 4 reads back as 3.
        int flags, wholeAlign, advStyle, align;
    } cases[] = {
        {0, 0, 0, 0},
        {TEXTBLOCK_REVERSED, 2, 2, 2},
        {TEXTBLOCK_VERTICAL, 1, 1, 1},
        {TEXTBLOCK_VERTICAL | TEXTBLOCK_REVERSED, 4, 3, 3},
    };
    for (const auto& c : cases) {
        const int block = MakeBlock("AB", CDRect(0, 0, 60, 60), 0, c.flags);
        texts->SetBlockAlignStyle(block, c.wholeAlign);
        tagSTRINGINPUT input;
        ASSERT_EQ(texts->GetTextPara(block, input), block);
        EXPECT_EQ(input.nAdvStyle, c.advStyle) << c.flags;
        EXPECT_EQ(input.nAlign, c.align) << c.wholeAlign;
        EXPECT_STREQ(static_cast<const char*>(input.strText), "AB");
    }
    const int graph = AddLine(CDPoint(0, 0), CDPoint(100, 0));
    const int curve = TextAlong("ABC", graph, Layout(2, 1, 1));
    tagSTRINGINPUT input;
    texts->GetTextPara(curve, input);
    EXPECT_EQ(input.nAdvStyle, 5);
    EXPECT_EQ(input.curvePara.nEndAlign, 2);
    EXPECT_EQ(input.curvePara.bReverse, 1);
    const CDRect graphRect = graphs->GetEleRectOut(graph);
    // For a text along a graph the frame reported is the graph's outer rectangle, not the one the
    // block was made with.
    EXPECT_DOUBLE_EQ(input.dLeft, graphRect.left);
    EXPECT_DOUBLE_EQ(input.dWidth, graphRect.Width());
    EXPECT_EQ(texts->GetTextPara(input), 0) << "no block is edited";
}

TEST_F(CurveTexts, AnArcIsMadeForTheTextAndAResetLayoutDropsTheMatrix)
{
    const int block = MakeBlock("ABC", CDRect(0, 0, 100, 20));
    tagSTRINGINPUT input;
    input.dLeft = 0;
    input.dTop = 0;
    input.dWidth = 100;
    input.dHeight = 100;
    input.curvePara = Layout(1);
    input.curvePara.nArcKind = 1;
    // Filled in by SetBlockAdvToArc with the element of the new arc; starting at -1 shows whether
    // that happened.
    int element = -1;
    ASSERT_EQ(texts->SetBlockAdvToArc(block, input, element), 1);
    ASSERT_GE(element, 0);
    EXPECT_EQ(pool.GetRelTextID(element), block);
    // The element number has to be turned into the graph's index before the graph set can be asked
    // for its figure.
    const int arc = pool.GetEleTypeID(element);
    CRingArray ring;
    graphs->GetGraphRing(ring, arc);
    CFigureArray figures;
    ring.GetRing(figures, 0);
    ASSERT_EQ(figures.GetSizes(), 1);
    const CDPoint centre = figures.GetAt(0).p1;
    // p1 is the arc's centre and p0 its start, so their distance is the radius on which the
    // centres must lie.
    const double radius = (figures.GetAt(0).p0 - centre).GetLength();
    for (const CDPoint& p : Centres(*texts, block))
        EXPECT_NEAR((p - centre).GetLength(), radius, 1e-6);

    CMatric turn = GetRotateMatric(CDPoint(50, 50), 0.3);
    // Turning the element gives the block a matrix on top of its layout. The reset below must
    // clear it, because the text is then laid anew on the graph as it now stands and would
    // otherwise be turned twice.
    pool.Trans2DimEle(&turn, element);
    EXPECT_GE(texts->GetBlock(block).nMatrix, 0);
    tagCURVELAYOUTPARA para = Layout(0);
    ASSERT_EQ(texts->ResetCurveBlockPara(block, para), 1);
    EXPECT_EQ(texts->GetBlock(block).nMatrix, -1);
    // The figure is read again after the turn. With end alignment 0 the first centre falls on the
    // start of the path, so it has to match p0 of the turned arc.
    graphs->GetGraphFigure(figures, arc, 0.0);
    EXPECT_NEAR(Centres(*texts, block)[0].x, figures.GetAt(0).p0.x, 1e-6) << "laid out in page coordinates";
}

TEST_F(CurveTexts, ABorderTextFitsTheArcItsAngleBounds)
{
    tagBORDERPARA border = {};
    border.nKind = 1;
    border.dWidth = border.dHeight = 100.0;
    border.dBandWidth = 2.0;
    pool.SetNewBorder(border);
    const int block = MakeBlock("ABCD", CDRect(0, 0, 60, 20));
    tagCURVELAYOUTPARA para = Layout(1);
    para.nStyle = 2;
    para.dDistance = 1.0;
    para.dArcAngle = 180.0;
    para.bFitPath = 1;
    ASSERT_EQ(texts->SetBlockAdvToBorder(pool.GetTextRelEleID(block), block, para), 1);
    EXPECT_GE(pool.GetTextRelEleID(block), 0) << "an element of its own";
    EXPECT_EQ(texts->GetRelativeGraphID(block), -1);

    // Inset by band, distance and ascent: a half circle of radius 39 over
    // the top, which the four characters fill edge to edge.
    const double half = 3.14159265358979 * 39.0;
    double ascent, descent, first, last;
    int units, count;
    CWordInfoCollect* store = texts->GetWordInfoCollect();
    const int start = texts->GetBlock(block).nStartBlock;
    // The natural length of 40 is stretched to the half circle, about 122.5, which makes each of
    // the four characters about 30.6 wide.
    EXPECT_NEAR(store->GetStringLength(start, ascent, descent, first, last, units, count, 0, 1), half, 1e-3);
    const std::vector<CDPoint> centres = Centres(*texts, block);
    ASSERT_EQ(centres.size(), 4u);
    for (size_t k = 0; k < centres.size(); ++k) {
        const CDPoint radial = centres[k] - CDPoint(50, 50);
        EXPECT_NEAR(std::hypot(radial.x, radial.y), 39.0, 1e-6) << k;
        EXPECT_LT(radial.y, 0.0) << "over the top";
        // With both signs turned round, the angle is 0 at the left end and grows over the top, so
        // times 39 it is the distance along the path. Four equal widths put the centres at the odd
        // eighths of it: about 15.3, 45.9, 76.6 and 107.2.
        const double arcFromStart = 39.0 * std::atan2(-radial.y, -radial.x);
        EXPECT_NEAR(arcFromStart, half / 8 * (2 * k + 1), 1e-3) << k;
    }
    // A second layout starts from widths that are already stretched. Were they scaled again
    // without regard to that, the total would move away from the half circle.
    Relayout(block);
    EXPECT_NEAR(store->GetStringLength(start, ascent, descent, first, last, units, count, 0, 1), half, 1e-3)
        << "the widths are scaled once";
}

TEST_F(CurveTexts, CopiesAndUndoKeepTheTextWithItsGraph)
{
    // A real font, measured alike in the other document.
    CString latin("Liberation Sans");
    tagLANGUAGEINFO lang = {};
    attributes.nFontIndex[0] = attributes.nFontIndex[1] = texts->GetFontmetric()->GetFontIndex(latin, 0, lang);
    const int graph = AddTopArc();
    const int block = TextAlong("ABCDE", graph, Layout(1));
    const int id = pool.GetEleIDbyTypeID(pool.GetGraphSetIndex(), graph);
    CMatric skew;
    skew.SetData(1, 0, 0.25);
    pool.Trans2DimEle(&skew, id);
    ASSERT_GE(texts->GetBlock(block).nMatrix, 0);
    // Laid out again under the matrix, so that the positions kept for comparison are those of a
    // full layout and not just of the transformation.
    Relayout(block);
    const std::vector<PlacedWord> before = Placed(*texts, block);
    const CDRect box = texts->GetEleRectOut(block);

    CItemPool other;
    const int copy = pool.CopyEleToDest(&other, id, 0, 1);
    ASSERT_GE(copy, 0);
    const int copied = other.GetRelTextID(copy);
    ASSERT_GE(copied, 0);
    CTextSet& otherTexts = *other.GetTextSet();
    const int matrix = otherTexts.GetBlock(copied).nMatrix;
    ASSERT_GE(matrix, 0) << "the matrix goes into the copy's own collection";
    // The matrix is held by index, so a number carried over from the source could point outside
    // the copy's collection or at another entry in it.
    ASSERT_LT(matrix, otherTexts.m_MatricCollect.GetSizes());
    ExpectSamePlaces(before, Placed(otherTexts, copied));
    const CDRect copiedBox = otherTexts.GetEleRectOut(copied);
    EXPECT_NEAR(copiedBox.left, box.left, 1e-6);
    EXPECT_NEAR(copiedBox.bottom, box.bottom, 1e-6);

    pool.ClearSelElements();
    pool.AppendNewSelEleID(id);
    CDPoint origin;
    undo.StartANewUndo(origin, 1.0);
    // The one element selected stands for graph and text together, so removing it empties the page
    // and a single undo has to bring back both.
    pool.RemoveAllSlct();
    undo.EndANewUndo();
    CWordArray left;
    EXPECT_EQ(pool.GetAllEleID(left, 0), 0);
    undo.DoUndo();
    // The text is found by its link to a graph and not by its old index, which also shows that the
    // undo joined the two again.
    const int restored = FittedText(pool);
    ASSERT_GE(restored, 0);
    ExpectSamePlaces(before, Placed(*texts, restored));
}

TEST_F(CurveTexts, ASelectedTextIsLaidAlongTheSelectedGraphWithUndo)
{
    const int block = MakeBlock("ABC", CDRect(0, 100, 60, 120));
    const int textID = pool.GetTextRelEleID(block);
    const int graph = AddLine(CDPoint(0, 0), CDPoint(100, 0));
    const int graphID = pool.GetEleIDbyTypeID(pool.GetGraphSetIndex(), graph);
    tagSTRINGINPUT input;
    input.curvePara = Layout(1);
    pool.AppendNewSelEleID(graphID);
    // The graph alone is not enough. The refusal leaves the selection as it was, so adding the
    // text to it completes the pair.
    EXPECT_EQ(pool.ChangeSelTextToCurve(input), 0) << "no text selected";
    pool.AppendNewSelEleID(textID);

    CDPoint origin;
    undo.StartANewUndo(origin, 1.0);
    ASSERT_EQ(pool.ChangeSelTextToCurve(input), 1);
    undo.EndANewUndo();
    ASSERT_EQ(pool.GetSelEleNumbers(), 1);
    // After the change the text has no element of its own, so the selection has to shrink to the
    // graph's element.
    EXPECT_EQ(pool.GetSelEleID(0), graphID);
    EXPECT_EQ(pool.GetTextRelEleID(block), graphID);
    EXPECT_NEAR(Centres(*texts, block)[1].x, 50.0, 1e-6);

    undo.DoUndo();
    CWordArray ids;
    // Undo splits the pair into two elements again. They are counted by kind below because their
    // order on the page does not matter.
    ASSERT_EQ(pool.GetAllEleID(ids, 0), 2);
    int plainTexts = 0, bareGraphs = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (pool.GetRelTextSet(ids[i]) != nullptr && !texts->IsCurveBlock(pool.GetRelTextID(ids[i])))
            ++plainTexts;
        if (pool.GetRelGraphSet(ids[i]) != nullptr && pool.GetRelTextID(ids[i]) < 0)
            ++bareGraphs;
    }
    EXPECT_EQ(plainTexts, 1);
    EXPECT_EQ(bareGraphs, 1);
}

// A document holding a text along a line, with a real outline font so that
// the layout after loading measures the same characters.
void AddCurveText(CItemPool& pool)
{
    // Sets the text up as a plain element first, then the graph, and joins them last, since
    // SetBlockAdvToCurve needs both indices. Angle, word spacing, direct mode 2 and an elliptical
    // arc give the stream values that differ from a zeroed layout, so a field lost in saving would
    // move the characters.
    CTextSet* set = pool.GetTextSet();
    CString latin("Liberation Sans");
    tagLANGUAGEINFO lang = {};
    EDITINFO e;
    e.nFontIndex[0] = e.nFontIndex[1] = set->GetFontmetric()->GetFontIndex(latin, 0, lang);
    e.dWidth = e.dHeight = 8.0;
    CString text("Sign Works");
    CDRect frame(0, 0, 100, 20);
    const int block = set->InsertString(text, frame, 0, &e, 0, 0);
    pool.AddAnEle(pool.GetTextSetIndex(), block, 0);
    tagELEATTRIBUTE attr = {};
    CDPoint centre(100, 100), start(30, 100), end(170, 100);
    const int graph = pool.GetGraphSet()->AddArc(0, centre, 70, 40, 0.0, start, end, GRAPH_ARC, 0, &attr);
    pool.AddAnEle(pool.GetGraphSetIndex(), graph, 0);
    tagSTRINGINPUT input;
    input.curvePara.nStyle = 1;
    input.curvePara.nDirectMode = 2;
    input.curvePara.dAngle = 5.0;
    input.curvePara.nEndAlign = 1;
    input.curvePara.dWordSpace = 1.5;
    set->SetBlockAdvToCurve(block, graph, &input);
}

TEST(CurveTextStream, ACurveTextSavedAndLoadedKeepsItsLayout)
{
    CItemPool source;
    AddCurveText(source);
    testkit::TempFile temp;
    {
        CFile out;
        out.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite);
        // The archive is declared after the file, so at the end of the scope it is destroyed first
        // and writes out its buffer while the file is still open. The scope closes both before the
        // file is read.
        CArchive ar(&out, CArchive::store);
        source.Serialize(ar);
    }
    CItemPool loaded;
    {
        CFile in;
        in.Open(temp.Path().c_str(), CFile::modeRead);
        CArchive ar(&in, CArchive::load);
        ASSERT_EQ(loaded.LoadFromFile(ar), 1);
    }
    const int before = FittedText(source), after = FittedText(loaded);
    ASSERT_GE(before, 0);
    ASSERT_GE(after, 0);
    const std::vector<PlacedWord> a = Placed(*source.GetTextSet(), before);
    // "Sign Works" has ten characters with its space. Without this count two empty lists would
    // compare as equal.
    EXPECT_EQ(a.size(), 10u);
    ExpectSamePlaces(a, Placed(*loaded.GetTextSet(), after));
}

} // namespace curvetexttest
