// Operations on whole text blocks: chain settings, removal, plain text and
// its export, outlines, recolouring and the graph a block runs along.
#include "TextBlockFixture.h"

#include <itempool/GraphSet.h>

#include <geomstore/RingArray.h>
#include <testkit/GoldenBytes.h>

#include <classlib/File.h>

#include <string>

namespace textblockopstest {

using textblocktest::TextBlocks;

// The attributes in force at the block's first character.
EDITINFO FirstCharacter(CTextSet& texts, int block)
{
    CWordInfoCollect* store = texts.GetWordInfoCollect();
    EDITINFO walk;
    int b = texts.GetBlock(block).nStartBlock, i = texts.GetBlock(block).nStartIndex;
    // Loads the attributes in force at the block's start; the step with 0 then takes the character
    // found there without moving past it.
    store->GetCurrentEditInfo(&walk, b, i);
    store->GetNextRealWord(b, i, &walk, 0);
    return walk;
}

std::vector<int> PageElements(CItemPool& pool, int page)
{
    // Copied into a standard vector so that tests can compare whole lists with ==.
    CWordArray ids;
    pool.GetAllEleID(ids, page);
    return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
}

// A block laid along the graph, as the curve layout leaves it.
int CurveBlockAlong(CTextSet& texts, int graph, int page)
{
    tagTEXTBLOCK block = {};
    block.nFlags = TEXTBLOCK_CURVE;
    // In a curve block the two link fields have another meaning: nPrevBlock holds the graph and
    // nNextBlock the index of its record in m_CurveLayouts. Code that follows them as a chain of
    // blocks would land on unrelated ids.
    block.nPrevBlock = graph;
    tagCURVELAYOUTPARA para = {};
    para.nStyle = 1;
    block.nNextBlock = texts.m_CurveLayouts.Add(para);
    block.nColumns = 1;
    block.nMatrix = -1;
    block.nPage = page;
    // The block gets a text store of its own, so it shares no characters with other blocks.
    block.nStartBlock = texts.GetWordInfoCollect()->AddNewTextBlock();
    block.nStartIndex = 1;
    CDRect frame(0.0, 0.0, 50.0, 50.0);
    block.nFrame = block.nBaseFrame = texts.AddNewRect(frame);
    const int id = texts.AddNewBlock(block);
    // Works on the stored record, so it has to come after AddNewBlock has given the id.
    texts.SetSonBlock(texts.GetBlock(id));
    // Lists the block on its page within the text set only; no element is made for it in the pool.
    texts.m_PageRelation.AddAnKey(page, id);
    return id;
}

TEST_F(TextBlocks, ChainSettingsReachEveryBlockAndSubBlockOfTheChain)
{
    // Without several pages the text would run on below its frame and there would be no second
    // block. Two columns of 25 hold two letters a row and four rows each, so 16 of the 20 letters
    // stay and 4 move on to the next page.
    pool.ChangeSupportMorePage();
    const int block = MakeBlock("ABCDEFGHIJKLMNOPQRST", CDRect(0.0, 0.0, 50.0, 45.0), 2);
    texts->SetBlockNewCols(-1, block, 2, 0.0);
    const int next = texts->GetBlock(block).nNextBlock;
    ASSERT_GE(next, 0);
    const double rowTop = BlockRows(block)[0].dTop;

    EXPECT_EQ(texts->SetBlockAlignStyle(block, 2), 1);
    for (int b : {block, next}) {
        EXPECT_EQ(texts->GetBlock(b).nWholeAlign, 2);
        for (int sub : SubBlocks(b))
            EXPECT_EQ(texts->GetBlock(sub).nWholeAlign, 2);
    }
    // Four rows of 10.2 take 40.8 of the 45 mm, so moving them to the end shifts them by about
    // 4.2, well over the 1.0 asked for.
    EXPECT_GT(BlockRows(block)[0].dTop, rowTop + 1.0) << "the rows moved to the end of the frame";
    EXPECT_EQ(texts->SetBlockAlignStyle(block, 2), 0) << "the alignment it has already";

    // The style is flipped with 1 - style, so the test holds whichever of 0 and 1 the block starts
    // with. The sub-block's style is read before the change because sub-blocks are expected to
    // switch their own value, not to take over the block's.
    const int style = texts->GetBlock(block).nBreakStyle;
    const int subStyle = texts->GetBlock(SubBlocks(block)[0]).nBreakStyle;
    EXPECT_EQ(texts->SetBlockForbidStyle(block, 1 - style), 1);
    EXPECT_EQ(texts->GetBlock(block).nBreakStyle, 1 - style);
    EXPECT_EQ(texts->GetBlock(next).nBreakStyle, 1 - style);
    EXPECT_EQ(texts->GetBlock(SubBlocks(block)[0]).nBreakStyle, subStyle == 0 ? 1 : 0) << "sub-blocks switch";
    EXPECT_EQ(texts->SetBlockForbidStyle(block, 1 - style), 0);

    // The block being edited; nothing while the set is not editing.
    EXPECT_EQ(texts->SetCurrAlignStyle(0), 0);
    texts->SetActive(1);
    // The SetCurr calls find their block through the edit position, so it has to name the block
    // first.
    texts->GetCurrEditInfo()->nTextBlock = block;
    EXPECT_EQ(texts->SetCurrAlignStyle(0), 1);
    // Puts back the style read at the start; it counts as a change because the block now has the
    // opposite one.
    EXPECT_EQ(texts->SetCurrForbidStyle(style), 1);
    EXPECT_EQ(texts->SetCurrSize(60.0, 30.0), 1);
    EXPECT_DOUBLE_EQ(Frame(block).Width(), 60.0);

    // Blocks along a path and no block at all.
    const int curve = CurveBlockAlong(*texts, 0, 0);
    // The links of a curve block are not chain neighbours and -1 names no block, so each setter
    // must decline with 0.
    for (int b : {curve, -1}) {
        EXPECT_EQ(texts->SetBlockAlignStyle(b, 1), 0);
        EXPECT_EQ(texts->SetBlockForbidStyle(b, 1), 0);
        EXPECT_EQ(texts->SetBlockSize(b, 10.0, 10.0), 0);
    }
}

// Removing any element of a chain removes the whole text: its blocks, its
// characters and the elements of its other blocks.
TEST_F(TextBlocks, RemovingATextTakesItsWholeChainAndItsElements)
{
    pool.ChangeSupportMorePage();
    // The first pass removes the text through its first block, the second through its continuation
    // on page 3; both must leave the same result.
    for (int removedPage : {2, 3}) {
        SCOPED_TRACE(removedPage);
        // Five letters a row and two rows a page put ten letters on page 2 and ten on page 3.
        const int block = MakeBlock("ABCDEFGHIJKLMNOPQRST", CDRect(0.0, 0.0, 50.0, 20.0), 2);
        const int next = texts->GetBlock(block).nNextBlock;
        ASSERT_GE(next, 0);
        const int other = MakeBlock("XY", CDRect(0.0, 50.0, 50.0, 70.0), 2);

        pool.RemoveEle(pool.GetTextRelEleID(removedPage == 2 ? block : next));
        EXPECT_EQ(PageElements(pool, 2), std::vector<int>({pool.GetTextRelEleID(other)}));
        EXPECT_TRUE(PageElements(pool, 3).empty()) << "no element names a freed block";
        CWordArray onPage;
        texts->GetAllEleIDArray(onPage, 3);
        EXPECT_EQ(onPage.GetSize(), 0);
        EXPECT_TRUE(SubBlocks(block).empty());
        // -1 is the answer for a block that is gone, the same as for the id -1.
        EXPECT_EQ(texts->RemoveOnlyText(block), -1) << "a removed block is not removed twice";

        CString back;
        texts->GetTextPara(other, back);
        EXPECT_STREQ(back, "XY") << "the other text keeps its characters";
        // Empties page 2 again, so that the next pass can expect exactly one element there.
        pool.RemoveEle(pool.GetTextRelEleID(other));
    }
    EXPECT_EQ(texts->RemoveOnlyText(-1), -1);
}

TEST_F(TextBlocks, ARemovedTextComesBackOnUndo)
{
    const int block = MakeBlock("ABC", CDRect(0.0, 0.0, 50.0, 20.0));
    const int element = pool.GetTextRelEleID(block);
    // RemoveAllSlct works on the selected elements, so the text has to be selected first.
    pool.AppendNewSelEleID(element);
    CDPoint org;
    undo.StartANewUndo(org, 1.0);
    pool.RemoveAllSlct();
    undo.EndANewUndo();
    EXPECT_TRUE(PageElements(pool, 0).empty());
    undo.DoUndo();
    // The element is looked up again after the undo, so the test does not depend on it returning
    // under its old id.
    const std::vector<int> back = PageElements(pool, 0);
    ASSERT_EQ(back.size(), 1u);
    CString text;
    texts->GetTextPara(pool.GetRelTextID(back[0]), text);
    EXPECT_STREQ(text, "ABC");
    undo.DoRedo();
    EXPECT_TRUE(PageElements(pool, 0).empty());
}

TEST_F(TextBlocks, ABlockAlongAGraphLeavesTheGraphWhenRemoved)
{
    CGraphSet* graphs = pool.GetGraphSet();
    CDPoint a(0, 0), b(40, 30);
    tagELEATTRIBUTE attr = {1, 0, 0.0};
    const int graph = graphs->AddRectangle(0, a, b, 0.0, &attr);
    const int block = CurveBlockAlong(*texts, graph, 0);
    // Records the link on the graph's side as well. Removing the block must clear it, or the graph
    // would go on listing a text that no longer exists.
    graphs->AddAnGraphWordRel(graph, block);

    EXPECT_EQ(texts->RemoveEle(block), block);
    CWordArray fitted;
    // The 0 means that no text is left along the graph.
    EXPECT_EQ(graphs->AddSelTextIDArray(graph, fitted), 0);
    // RemoveEle has already taken the block, so there is nothing left to remove.
    EXPECT_EQ(texts->RemoveOnlyText(block), -1);

    const int plain = MakeBlock("AB", CDRect(0.0, 0.0, 50.0, 20.0));
    EXPECT_EQ(texts->GetWordStartIndex(plain), texts->GetBlock(plain).nStartBlock);
    EXPECT_EQ(texts->GetWordStartIndex(-1), -1);
}

TEST_F(TextBlocks, PlainTextOfAChainIsCutWholeCharactersBelow32000Bytes)
{
    pool.ChangeSupportMorePage();
    const int block = MakeBlock("ABCDE\rFGHIJKLMNOPQRST", CDRect(0.0, 0.0, 50.0, 20.0), 1);
    CString text;
    // Asks through the continuation on purpose: the answer still starts at "ABCDE". The single
    // paragraph end of the input comes out as \r\n.
    EXPECT_EQ(texts->GetTextPara(texts->GetBlock(block).nNextBlock, text), 1);
    EXPECT_STREQ(text, "ABCDE\r\nFGHIJKLMNOPQRST") << "the whole chain from its first block";

    // The one-byte letter in front shifts the characters behind it. Counted as double-byte, they
    // end at odd lengths, so the last whole one below 32000 ends at 1 + 2 * 15999 = 31999. A cut
    // at a fixed even length would split a character.
    std::string longText = "A";
    for (int k = 0; k < 16005; ++k)
        longText += "中";
    const int big = MakeBlock(longText.c_str(), CDRect(0.0, 0.0, 5000.0, 5000.0), 0);
    texts->GetTextPara(big, text);
    ASSERT_EQ(text.GetLength(), 31999);
    EXPECT_EQ(std::string(static_cast<const char*>(text)), longText.substr(0, 31999));
}

TEST_F(TextBlocks, TextExportWritesEachTextOncePageByPage)
{
    pool.ChangeSupportMorePage();
    // The texts are made out of page order, so the export has to sort by page: page 0 first, then
    // the two of page 1 in the order they were made. The text of page 0 overflows onto page 1 but
    // must not be written there again.
    MakeBlock("second", CDRect(0.0, 0.0, 100.0, 20.0), 1);
    MakeBlock("ABCDE\rFGHIJKLMNOPQRST", CDRect(0.0, 0.0, 50.0, 20.0), 0);
    MakeBlock("third", CDRect(0.0, 0.0, 100.0, 20.0), 1);
    testkit::TempFile out;
    CFile file;
    ASSERT_TRUE(file.Open(out.Path().c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(texts->WriteToTxt(file), 1);
    file.Close();
    const testkit::Bytes bytes = testkit::ReadFileBytes(out.Path());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ABCDE\r\nFGHIJKLMNOPQRST\r\nsecond\r\nthird\r\n");

    // A file open for reading only refuses the write, which has to come back as 0.
    ASSERT_TRUE(file.Open(out.Path().c_str(), CFile::modeRead));
    EXPECT_EQ(texts->WriteToTxt(file), 0) << "a file that takes nothing";
    file.Close();
}

// Outlines come from a real outline font: "I" has one ring, "O" two.
TEST_F(TextBlocks, OutlinesAndOverlapRemovalLeaveNoStrayGraphs)
{
    CString latin("Liberation Sans");
    tagLANGUAGEINFO lang = {};
    attributes.nFontIndex[0] = attributes.nFontIndex[1] = texts->GetFontmetric()->GetFontIndex(latin, 0, lang);
    const int block = MakeBlock("IO", CDRect(0.0, 0.0, 200.0, 100.0));
    const int element = pool.GetTextRelEleID(block);
    CGraphSet* graphs = pool.GetGraphSet();

    CRingArray rings;
    pool.GetRealPureGraphRing(rings, element);
    // One ring for "I" and two for "O".
    EXPECT_EQ(rings.GetRingNumbers(), 3);
    const CDRect box = rings.GetOutRect();
    // The middle of all the rings must fall inside the text's own rectangle, which shows outlines
    // placed at the wrong spot.
    CDPoint middle((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    EXPECT_TRUE(texts->GetEleRectOut(block).PtInRect(middle)) << "the outlines lie where the text is";
    // Taking the outlines makes graphs for the characters on the way; any left behind would still
    // be counted on the page.
    EXPECT_EQ(graphs->m_PageRelation.GetRelativeKeyNumbers(0), 0) << "the character graphs went again";

    pool.AppendNewSelEleID(element);
    CDPoint org;
    undo.StartANewUndo(org, 1.0);
    pool.DelTextIntersect();
    undo.EndANewUndo();
    const std::vector<int> after = PageElements(pool, 0);
    ASSERT_EQ(after.size(), 2u) << "one graph per character instead of the text";
    for (int id : after)
        EXPECT_NE(pool.GetRelGraphSet(id), nullptr);
    // The count in the graph set must match the two elements, so no helper graph is left without
    // an element.
    EXPECT_EQ(graphs->m_PageRelation.GetRelativeKeyNumbers(0), 2) << "only the graphs that are elements";
    undo.DoUndo();
    ASSERT_EQ(PageElements(pool, 0).size(), 1u);
    EXPECT_NE(pool.GetRelTextSet(PageElements(pool, 0)[0]), nullptr);
}

TEST_F(TextBlocks, RecolouringTheElementOrTheSelectionBeingEdited)
{
    const int block = MakeBlock("ABC", CDRect(0.0, 0.0, 100.0, 20.0));
    pool.AppendNewSelEleID(pool.GetTextRelEleID(block));
    // Outside editing, the pool recolours the selected elements, here the whole block, and leaves
    // no text selection behind.
    pool.ChangeSelColorIndex(5);
    EXPECT_EQ(FirstCharacter(*texts, block).nColorIndex, 5) << "the whole block";
    EXPECT_EQ(texts->IsSelected(), 0);

    // From here on the block is being edited, so the colour goes to the selected characters. The
    // caret's own attributes must take it over too.
    texts->SetActive(1);
    texts->SetBlockAllSelect(block);
    texts->SetSelected(1);
    texts->ChangeSelColorIndex(block, 7);
    EXPECT_EQ(FirstCharacter(*texts, block).nColorIndex, 7) << "the selection";
    EXPECT_EQ(texts->GetCurrEditInfo()->nColorIndex, 7);
}

} // namespace textblockopstest
