/*
 * These tests check how the text set lays out a block: cutting the frame into column sub-blocks,
 * filling them with rows, carrying overflow on to further pages, aligning the rows, drawing them
 * and splitting a block into smaller texts. The expected numbers follow from the fixture's font,
 * where a character advances 10 and a row is 10 high, or 10.2 with its margins. Results are read
 * through the chain of block, sub-blocks and rows; BlockText shows each row followed by a slash.
 * Overflow depends on the document: with several pages it makes linked blocks, with one page the
 * rows run on below the frame.
 */
#include "TextBlockFixture.h"

#include <cmath>

namespace textblocktest {

// One way to cut a frame of 100 by 100 and the sub-blocks expected from it.
struct ColumnCase {
    int columns;
    double gap;
    int flags;
    std::vector<double> starts; // from the frame's left (top for vertical text)
    // Each column's extent in the direction of the cut: its width, or its height for vertical
    // text.
    double size;
};

TEST_F(TextBlocks, FramesAreCutIntoColumnSubBlocks)
{
    // Three columns with two gaps of 5 share 100: (100 - 2 * 5) / 3 = 30 each, starting at 0, 35
    // and 70. Vertical text is cut from top to bottom by the same sum, and 0 columns count as one.
    const ColumnCase cases[] = {
        {3, 5.0, 0, {0.0, 35.0, 70.0}, 30.0},
        {3, 5.0, TEXTBLOCK_VERTICAL, {0.0, 35.0, 70.0}, 30.0},
        {0, 0.0, 0, {0.0}, 100.0},
    };
    for (const ColumnCase& c : cases) {
        // Left and top differ, so mixing up the two directions gives a wrong start.
        CDRect frame(10.0, 20.0, 110.0, 120.0);
        const int block = texts->AddNewBlock(0, frame, c.columns, c.gap, c.flags);
        EXPECT_EQ(texts->GetBlock(block).nColumns, std::max(c.columns, 1));
        const std::vector<int> subs = SubBlocks(block);
        // Stops the test here if the counts differ, since the loop below indexes c.starts by
        // sub-block.
        ASSERT_EQ(subs.size(), c.starts.size());
        for (size_t k = 0; k < subs.size(); ++k) {
            const CDRect r = Frame(subs[k]);
            if (c.flags & TEXTBLOCK_VERTICAL) {
                EXPECT_DOUBLE_EQ(r.top, 20.0 + c.starts[k]);
                EXPECT_DOUBLE_EQ(r.Height(), c.size);
                EXPECT_DOUBLE_EQ(r.Width(), 100.0);
            } else {
                EXPECT_DOUBLE_EQ(r.left, 10.0 + c.starts[k]);
                EXPECT_DOUBLE_EQ(r.Width(), c.size);
                EXPECT_DOUBLE_EQ(r.Height(), 100.0);
            }
        }
    }
}

TEST_F(TextBlocks, TextFlowsIntoRowsAndColumnsOfItsFrame)
{
    // Ten letters fit in a row, so 25 letters give rows of 10, 10 and 5. The first baseline lies
    // one ascent below the top, at 8, and the next one 10 further down.
    const int block = MakeBlock("ABCDEFGHIJKLMNOPQRSTUVWXY", CDRect(0.0, 0.0, 100.0, 100.0));
    EXPECT_EQ(BlockText(block), "ABCDEFGHIJ/KLMNOPQRST/UVWXY/");
    const std::vector<tagROWINFO> rows = BlockRows(block);
    EXPECT_DOUBLE_EQ(rows[0].dBaseLine, 8.0);
    EXPECT_DOUBLE_EQ(rows[1].dBaseLine, 18.0);
    EXPECT_EQ(texts->GetBlock(block).bDirty, 0);
    EXPECT_EQ(texts->GetBlock(block).nNextBlock, -1) << "the text fits: no continuation";
    EXPECT_EQ(texts->IsNullBlock(block), 0);

    // Two columns 45 wide: four characters a row; 2 rows of 10 fit in 25 mm.
    // Only a document of several pages moves text on into the next column.
    pool.ChangeSupportMorePage();
    texts->SetBlockNewCols(0, block, 2, 10.0);
    texts->SetBlockSize(block, 100.0, 25.0);
    const std::vector<int> subs = SubBlocks(block);
    ASSERT_EQ(subs.size(), 2u);
    // The first column takes two rows of four, A to H, so the second starts at I.
    ASSERT_EQ(Rows(subs[1]).size(), 2u);
    EXPECT_EQ(Rows(subs[0]).size(), 2u);
    EXPECT_EQ(RowText(Rows(subs[1])[0]), "IJKL") << "the second column goes on where the first ended";
    // The second column starts at 45 + 10 = 55; the tolerance leaves room for the row's 0.1
    // margin.
    EXPECT_NEAR(Rows(subs[1])[0].dLeft, 55.0, 0.2);

    // The element rectangle is the union of the row boxes.
    const CDRect out = texts->GetEleRectOut(block);
    EXPECT_NEAR(out.left, 0.0, 0.2);
    // Four letters from 55 end at 95, and the margin adds 0.1.
    EXPECT_NEAR(out.right, 95.1, 1e-9) << "the last column's rows end at their last character";
}

TEST_F(TextBlocks, ZeroColumnsKeepsOneSoTheTextStaysVisible)
{
    const int block = MakeBlock("ABC", CDRect(0.0, 0.0, 100.0, 100.0));
    EXPECT_EQ(texts->SetBlockNewCols(0, block, 0, 0.0), 1);
    EXPECT_EQ(texts->GetBlock(block).nColumns, 1);
    EXPECT_EQ(BlockText(block), "ABC/");
}

TEST_F(TextBlocks, OverflowMakesAContinuationOnTheNextPage)
{
    pool.ChangeSupportMorePage();
    // Five letters a row and two rows in 20 mm: ten letters stay on page 2 and ten go to page 3.
    const int block = MakeBlock("ABCDEFGHIJKLMNOPQRST", CDRect(0.0, 0.0, 50.0, 20.0), 2);
    const int next = texts->GetBlock(block).nNextBlock;
    ASSERT_GE(next, 0);
    EXPECT_EQ(BlockText(block), "ABCDE/FGHIJ/");
    EXPECT_EQ(BlockText(next), "KLMNO/PQRST/");
    EXPECT_EQ(texts->GetBlock(next).nPage, 3);
    EXPECT_EQ(texts->GetBlock(next).nPrevBlock, block);
    EXPECT_TRUE(Frame(next) == Frame(block));
    // The continuation needs an element of its own, on its own page, besides its place in the
    // chain.
    const int element = pool.GetTextRelEleID(next);
    ASSERT_GE(element, 0);
    EXPECT_EQ(pool.GetEleRecord(element).nPage, 3);

    // Text that fits again takes back the continuation with its element,
    // as the document read back would not have it.
    texts->SetBlockSize(block, 100.0, 20.0);
    EXPECT_EQ(BlockText(block), "ABCDEFGHIJ/KLMNOPQRST/");
    EXPECT_EQ(texts->GetBlock(block).nNextBlock, -1);
    // A block in use holds its own index as its id, so a different value shows that the record was
    // given back.
    EXPECT_NE(texts->GetBlock(next).nID, next) << "the block record is freed";
    EXPECT_EQ(pool.GetTextRelEleID(next), -1);
}

TEST_F(TextBlocks, ASinglePageDocumentRunsBelowTheFrame)
{
    const int block = MakeBlock("ABCDEFGHIJKLMNOPQRST", CDRect(0.0, 0.0, 50.0, 20.0));
    // Only two rows fit into the frame, but all four stay in the one block.
    EXPECT_EQ(BlockText(block), "ABCDE/FGHIJ/KLMNO/PQRST/");
    EXPECT_EQ(texts->GetBlock(block).nNextBlock, -1);
}

// A frame too small for its text, how it is cut, and the size it must have grown to.
struct GrowCase {
    CDRect frame;
    int columns;
    double gap;
    double width, height;
};

// Texts typed while the document had one page run on below their frames;
// once pages are added they flow on over the pages as a document of pages
// lays them out, and a text that fits stays one block.
TEST_F(TextBlocks, AddingPagesFlowsOverflowingTextsOnIntoTheNextPages)
{
    // A text, its frame and the rows expected in each block of its chain, page by page from page
    // 0.
    struct FlowCase {
        const char* text;
        CDRect frame;
        std::vector<std::string> pages;
    };
    const FlowCase cases[] = {
        {"ABCDEFGHIJKLMNOPQRST", CDRect(0.0, 0.0, 50.0, 20.0), {"ABCDE/FGHIJ/", "KLMNO/PQRST/"}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", CDRect(100.0, 0.0, 150.0, 20.0),
         {"ABCDE/FGHIJ/", "KLMNO/PQRST/", "UVWXY/Z0123/"}},
        {"ABC", CDRect(0.0, 50.0, 100.0, 100.0), {"ABC/"}},
    };
    // All blocks are made before the switch, so each one still holds its whole text when the pages
    // are added.
    std::vector<int> blocks;
    for (const FlowCase& c : cases) {
        blocks.push_back(MakeBlock(c.text, c.frame));
        ASSERT_EQ(texts->GetBlock(blocks.back()).nNextBlock, -1);
    }
    // This one call has to lay out the existing texts again; nothing below asks for a layout.
    pool.ChangeSupportMorePage();
    for (size_t k = 0; k < blocks.size(); ++k) {
        SCOPED_TRACE(cases[k].text);
        int block = blocks[k];
        for (size_t page = 0; page < cases[k].pages.size(); ++page) {
            // If the chain is shorter than expected the id is -1, so the test stops before reading
            // a block with it.
            ASSERT_TRUE(texts->IsBlock(block)) << "page " << page;
            EXPECT_EQ(BlockText(block), cases[k].pages[page]);
            EXPECT_EQ(texts->GetBlock(block).nPage, static_cast<int>(page));
            EXPECT_TRUE(Frame(block) == cases[k].frame);
            const int element = pool.GetTextRelEleID(block);
            ASSERT_GE(element, 0);
            EXPECT_EQ(pool.GetEleRecord(element).nPage, static_cast<int>(page));
            block = texts->GetBlock(block).nNextBlock;
        }
        // After the last expected page the chain must end, so an extra empty block would also
        // fail.
        EXPECT_EQ(block, -1);
    }
    // The call is a switch, and a second one would go back to a single page. It is refused here
    // because texts now stand on later pages.
    pool.ChangeSupportMorePage();
    EXPECT_EQ(pool.IsSupportMorePage(), 1) << "texts on page 1 keep the pages";
}

TEST_F(TextBlocks, AFrameTooSmallForOneCharacterGrows)
{
    // A column too narrow for a character grows to 12, so two columns with a gap of 2 need 2 * 12
    // + 2 = 26. The height grows only in the last case, where 5 mm cannot hold a row.
    const GrowCase cases[] = {
        {CDRect(0.0, 0.0, 3.0, 50.0), 1, 0.0, 12.0, 50.0},
        {CDRect(0.0, 0.0, 3.0, 50.0), 2, 2.0, 26.0, 50.0},
        {CDRect(0.0, 0.0, 3.0, 5.0), 1, 0.0, 12.0, 12.0},
    };
    for (const GrowCase& c : cases) {
        const int block = MakeBlock("AB", c.frame);
        // The block is made with one column and cut afterwards, so the frame must be checked again
        // against the new columns.
        texts->SetBlockNewCols(0, block, c.columns, c.gap);
        const CDRect frame = Frame(block);
        EXPECT_DOUBLE_EQ(frame.Width(), c.width);
        EXPECT_DOUBLE_EQ(frame.Height(), c.height);
        EXPECT_EQ(texts->GetBlock(block).bDirty, 0);
    }
}

TEST_F(TextBlocks, WholeAlignmentPlacesRowsAcrossTheFlow)
{
    // Four rows, each 10.2 high with its 0.1 margins: 40.8 of 100 mm taken.
    const int block = MakeBlock("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN", CDRect(0.0, 0.0, 100.0, 100.0));
    const int sub = SubBlocks(block)[0];
    // The rows before any alignment is set are the reference that all shifts are measured from.
    const std::vector<tagROWINFO> start = Rows(sub);
    ASSERT_EQ(start.size(), 4u);
    const auto shifts = [&] {
        std::vector<double> out;
        const std::vector<tagROWINFO> rows = Rows(sub);
        for (size_t k = 0; k < rows.size(); ++k)
            out.push_back(rows[k].dTop - start[k].dTop);
        return out;
    };
    // The rows leave 100 - 40.8 = 59.2 free. Alignment 1 puts half of it, 29.6, before the rows, 2
    // puts all of it there, and 3 moves nothing.
    const struct {
        int align;
        std::vector<double> shift;
    } cases[] = {
        {1, {29.6, 29.6, 29.6, 29.6}},
        {2, {59.2, 59.2, 59.2, 59.2}},
        {3, {0.0, 0.0, 0.0, 0.0}},
        // Spread: each row starts after the one before plus a third of the free 59.2 mm.
        {4, {0.1, 0.1 + (0.2 + 59.2 / 3), 0.1 + 2 * (0.2 + 59.2 / 3), 0.1 + 3 * (0.2 + 59.2 / 3)}},
    };
    for (const auto& c : cases) {
        // The alignment is written straight into the sub-block's record, which does not move any
        // rows; Relayout marks the block dirty and lays it out again.
        texts->GetBlock(sub).nWholeAlign = c.align;
        Relayout(block);
        const std::vector<double> got = shifts();
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.shift[k], 1e-9) << "alignment " << c.align << " row " << k;
    }
}

TEST_F(TextBlocks, ReversedVerticalColumnsAlignFromTheRight)
{
    // Ten letters go down each column, so 20 letters make two columns. Reversed, the first one
    // stands at the right.
    const int block = MakeBlock("ABCDEFGHIJKLMNOPQRST", CDRect(0.0, 0.0, 100.0, 100.0), 0,
                                TEXTBLOCK_VERTICAL | TEXTBLOCK_REVERSED);
    const int sub = SubBlocks(block)[0];
    texts->GetBlock(sub).nWholeAlign = 2;
    Relayout(block);
    ASSERT_EQ(Rows(sub).size(), 2u);
    // The right edge of 100 plus the 0.1 margin.
    EXPECT_NEAR(Rows(sub).front().dRight, 100.1, 1e-9) << "alignment 2 leaves the columns at the right edge";
    EXPECT_LT(Rows(sub).back().dLeft, Rows(sub).front().dLeft) << "columns follow one another leftward";
    // The baseline is measured from the right here: 100 - 8 = 92.
    EXPECT_NEAR(Rows(sub).front().dBaseLine, 92.0, 1e-9);
    // Kept before the next layout, because Rows gives copies of the current rows and the old place
    // would be lost.
    const double right = Rows(sub).back().dLeft;
    texts->GetBlock(sub).nWholeAlign = 0;
    Relayout(block);
    // Two columns of 10.2 leave 100 - 20.4 = 79.6 free, and the whole group moves by that much.
    EXPECT_NEAR(right - Rows(sub).back().dLeft, 100.0 - 2 * 10.2, 1e-9) << "alignment 0 moves them to the left";
}

TEST_F(TextBlocks, DirectionAndEmptyBlocks)
{
    const int block = MakeBlock("ABCDEFGHIJKLMNOPQRSTUVWXY", CDRect(0.0, 0.0, 100.0, 100.0));
    EXPECT_EQ(texts->SetBlockAdvDrct(0, block, TEXTBLOCK_VERTICAL), 1);
    EXPECT_EQ(texts->GetBlockAdvDrct(block), TEXTBLOCK_VERTICAL);
    // The direction has to reach the sub-blocks too, not only the block itself.
    EXPECT_EQ(texts->GetBlock(SubBlocks(block)[0]).nFlags, TEXTBLOCK_VERTICAL);
    EXPECT_EQ(BlockText(block), "ABCDEFGHIJ/KLMNOPQRST/UVWXY/") << "columns of ten down the frame";
    // Ids that name no block, below or above the range, give 0 from the setter and from both
    // getters.
    EXPECT_EQ(texts->SetBlockAdvDrct(0, -1, 0), 0);
    EXPECT_EQ(texts->GetBlockAdvDrct(99), 0);
    EXPECT_EQ(texts->GetBlockWholeAlign(-1), 0);

    const int empty = MakeBlock("", CDRect(0.0, 0.0, 100.0, 100.0));
    EXPECT_EQ(texts->IsNullBlock(empty), 1);
}

TEST_F(TextBlocks, ThePageWideTextIsMadeOnceAndResized)
{
    CDRect page(0.0, 0.0, 210.0, 297.0);
    pool.SetNewWholeText(page);
    const int element = pool.GetCurrPageWholeTextID(0);
    ASSERT_GE(element, 0);
    const int block = pool.GetRelTextID(element);
    EXPECT_EQ(texts->GetBlock(block).nBreakStyle, 1);
    CDRect smaller(10.0, 10.0, 110.0, 60.0);
    // The second call must find the existing text and fit it to the new rectangle; the same
    // element id shows that no second one was made.
    pool.SetNewWholeText(smaller);
    EXPECT_EQ(pool.GetCurrPageWholeTextID(0), element);
    const CDRect frame = Frame(block);
    EXPECT_DOUBLE_EQ(frame.Width(), 100.0);
    EXPECT_DOUBLE_EQ(frame.Height(), 50.0);
    EXPECT_DOUBLE_EQ(frame.left, 10.0);
}

} // namespace textblocktest

#include <geomstore/DrawOutput.h>
#include <testkit/DibCanvas.h>

namespace textblocktest {

TEST_F(TextBlocks, RowsAreDrawnWithTheirBaselineMarkOnScreenOnly)
{
    const int block = MakeBlock("AB", CDRect(0.0, 0.0, 100.0, 50.0));
    testkit::DibCanvas canvas(400, 200);
    ASSERT_TRUE(canvas.IsValid());
    CDrawOutput output;
    CDRect clip(0.0, 0.0, 100.0, 50.0);
    const DWORD blue = 0x0000FF;
    // The mark appears only with baselines switched on and filled output off. The last case has
    // both on and must show none.
    const struct {
        int baseLines, fill;
        bool marked;
    } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
    for (const auto& c : cases) {
        // Marks left from the case before would otherwise be counted again.
        canvas.Clear();
        output.SetDrawBaseLine(c.baseLines);
        output.SetFillOut(c.fill);
        texts->DrawSingleEle(&canvas.DC(), &output, clip, block);
        EXPECT_EQ(canvas.Count(blue) > 0, c.marked) << c.baseLines << c.fill;
    }
    canvas.Clear();
    // Uses the settings that did draw a mark above, so an untouched canvas can only come from the
    // clip.
    output.SetDrawBaseLine(1);
    output.SetFillOut(0);
    CDRect away(500.0, 500.0, 600.0, 600.0);
    texts->DrawSingleEle(&canvas.DC(), &output, away, block);
    EXPECT_EQ(canvas.Count(0xFFFFFF), 400 * 200) << "a row outside the clip is not drawn";
}

} // namespace textblocktest

namespace textblocktest {

// Adds a way to collect the texts that a split has made.
class Splitting : public TextBlocks {
protected:
    // The texts of the element blocks made since the given block id, in order.
    std::vector<std::string> PiecesSince(int since)
    {
        std::vector<std::string> pieces;
        // Relies on new blocks taking ids from GetNewPos upwards, so the caller must note that
        // position just before the split. Sub-blocks and removed pieces have no element and are
        // passed over.
        for (int id = since; id < texts->m_BlockCollect.GetNewPos(); ++id)
            if (pool.GetTextRelEleID(id) >= 0)
                pieces.push_back(BlockText(id));
        return pieces;
    }
};

TEST_F(Splitting, EachRowOfEveryColumnBecomesATextOfOneRowInItsBox)
{
    // Two columns of 45 hold four letters a row and two rows each, so the 16 letters fill them
    // exactly and nothing flows on to another page.
    const int block = MakeBlock("ABCDEFGHIJKLMNOP", CDRect(0.0, 0.0, 100.0, 25.0));
    pool.ChangeSupportMorePage();
    texts->SetBlockNewCols(0, block, 2, 10.0);
    texts->SetBlockSize(block, 100.0, 25.0);
    const int since = texts->m_BlockCollect.GetNewPos();
    CDPoint origin;
    undo.StartANewUndo(origin, 1.0);
    // Mode 1 splits by rows. Each piece must have one column, although the block it comes from has
    // two.
    EXPECT_EQ(texts->SpltTextBlock(nullptr, block, 1), 1);
    undo.EndANewUndo();
    EXPECT_EQ(PiecesSince(since), std::vector<std::string>({"ABCD/", "EFGH/", "IJKL/", "MNOP/"}))
        << "a row's text is not cut into columns again";
    for (int id = since; id < texts->m_BlockCollect.GetNewPos(); ++id)
        if (pool.GetTextRelEleID(id) >= 0) {
            EXPECT_EQ(SubBlocks(id).size(), 1u) << "piece " << id << " is one column";
        }
    // The split only adds pieces; it does not remove the block they were taken from.
    EXPECT_EQ(BlockText(block), "ABCD/EFGH/IJKL/MNOP/") << "the block itself is left to the caller";
    undo.DoUndo();
    EXPECT_TRUE(PiecesSince(since).empty()) << "the pieces were recorded as added";
}

TEST_F(Splitting, ByParagraphAndByCharacter)
{
    const int block = MakeBlock("AB\rCD\rEF", CDRect(0.0, 0.0, 200.0, 100.0));
    int since = texts->m_BlockCollect.GetNewPos();
    // Mode 0 splits at paragraph ends.
    EXPECT_EQ(texts->SpltTextBlock(nullptr, block, 0), 1);
    const std::vector<std::string> paragraphs = PiecesSince(since);
    ASSERT_EQ(paragraphs.size(), 3u);
    // Only the letters are compared, since a piece may still carry its paragraph end, which
    // RowText would show as a bar.
    EXPECT_EQ(paragraphs[0].substr(0, 2), "AB");
    EXPECT_EQ(paragraphs[2], "EF/");

    since = texts->m_BlockCollect.GetNewPos();
    const int word = MakeBlock("XY", CDRect(0.0, 50.0, 200.0, 100.0));
    // Taken after MakeBlock, so the new block itself is not counted among its pieces.
    since = texts->m_BlockCollect.GetNewPos();
    EXPECT_EQ(texts->SpltTextBlock(nullptr, word, 2), 1);
    EXPECT_EQ(PiecesSince(since), std::vector<std::string>({"X/", "Y/"}));
    // Mode 3 is not a way to split, so the call reports 0.
    EXPECT_EQ(texts->SpltTextBlock(nullptr, word, 3), 0);
}

} // namespace textblocktest
