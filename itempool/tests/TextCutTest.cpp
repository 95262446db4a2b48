/*
 * Checks which graphs a text block hands to a cut set, and how many rings each one has, under
 * different grouping, colour and frame settings. The fixture types three characters into the
 * character store, lays them out as one row and links block, column and row records in the text
 * set by hand. Cut then runs PrepareCutData for that block on a fresh cut set and returns the ring
 * counts, which a table of cases compares with the expected ones.
 */
#include <itempool/CutGraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/LanguageTable.h>
#include <itempool/TextSet.h>

#include <testkit/CutJobFiles.h>

#include <gtest/gtest.h>

#include <vector>

namespace textcuttest {

// A text of one block with one column and one row: "a" in colour 2, a blank
// and "b" in colour 3.
class TextCut : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts = pool.GetTextSet();
        store = texts->GetWordInfoCollect();
        CString chinese("WenQuanYi Zen Hei"), latin("Liberation Sans");
        tagLANGUAGEINFO lang = {};
        EDITINFO e;
        e.nFontIndex[0] = store->GetFontMetric()->GetFontIndex(chinese, 0, lang);
        e.nFontIndex[1] = store->GetFontMetric()->GetFontIndex(latin, 0, lang);
        e.dWidth = e.dHeight = 8.0;
        const int first = store->AddNewTextBlock(&e);
        int caretBlock = first, caretIndex = e.nStoreIndex;
        const struct {
            const char* text;
            int colour;
        } typed[] = {{"a", 2}, {" ", 2}, {"b", 3}};
        for (const auto& t : typed) {
            EDITINFO wanted = e;
            wanted.nColorIndex = t.colour;
            store->InsertString(caretBlock, caretIndex, &wanted, t.text, 0);
        }
        tagROWINFO row = {};
        row.nStartBlock = first;
        row.nStartIndex = 1;
        CDRect frame(2.0, 2.0, 200.0, 100.0);
        store->LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0);

        tagTEXTBLOCK record = {};
        record.nMatrix = -1;
        record.nStartBlock = first;
        record.nStartIndex = 1;
        // The position is asked for before the Add, so that the record can carry its own index as
        // nID. The column reuses the same record with a new nID and so starts at the same
        // character; the row hangs on the column, not on the block.
        block = texts->m_BlockCollect.GetNewPos();
        record.nID = block;
        texts->m_BlockCollect.Add(record);
        const int column = texts->m_BlockCollect.GetNewPos();
        record.nID = column;
        texts->m_BlockCollect.Add(record);
        texts->m_SonBlocks.AddAnKey(block, column);
        row.nID = texts->m_RowCollect.GetNewPos();
        texts->m_RowCollect.Add(row);
        texts->m_BlockRows.AddAnKey(column, row.nID);
    }

    // The ring count of every graph the text gives the cut set, in order.
    std::vector<int> Cut(int nGroup, int nColour, int bCharFrame, int bBlockFrame)
    {
        CCutGraphSet cut(&pool);
        cut.m_CutRect = CDRect(0.0, 0.0, 300.0, 300.0);
        tagCUTOUTPARA para = testkit::HpglHead().cut;
        para.rcRegion = cut.m_CutRect;
        para.nTextGroup = nGroup;
        para.nColor = nColour;
        para.nCharFrame = bCharFrame;
        para.nBlockFrame = bBlockFrame;
        texts->PrepareCutData(nullptr, block, &cut, para);
        CDWordArray graphs;
        cut.m_PageRelation.GetRelativeKeys(0, graphs);
        std::vector<int> counts;
        for (INT_PTR g = 0; g < graphs.GetSize(); ++g)
            counts.push_back(cut.GetGraph(static_cast<int>(graphs[g])).pRings->GetRingNumbers());
        return counts;
    }

    CItemPool pool;
    CTextSet* texts = nullptr;
    CWordInfoCollect* store = nullptr;
    int block = -1;
};

TEST_F(TextCut, TextPathsArePerCharacterPerRowOrPerBlockWithTheirBoxes)
{
    // "a" has two rings, "b" two; a blank gives no outline and no box.
    const struct {
        // Colour -1 takes the characters of every colour, while 5 matches none and gives no graph.
        // Group 2 keeps characters apart, so boxes follow their character as 2, 1, 2, 1. Group 1
        // with colour 2 leaves only "a", whose 2 rings and box make one graph of 3. Group 0 puts
        // the block's box first as a graph of its own, then 2 + 2 = 4 rings.
        int group, colour, charFrame, blockFrame;
        std::vector<int> graphs;
    } cases[] = {
        {2, -1, 0, 0, {2, 2}},
        {2, 3, 0, 0, {2}},
        {2, -1, 1, 0, {2, 1, 2, 1}},
        {1, -1, 0, 0, {4}},
        {1, 2, 1, 0, {3}},
        {0, -1, 0, 1, {1, 4}},
        {0, 5, 0, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cut(c.group, c.colour, c.charFrame, c.blockFrame), c.graphs)
            << "group " << c.group << ", colour " << c.colour << ", boxes " << c.charFrame << c.blockFrame;
}

} // namespace textcuttest
