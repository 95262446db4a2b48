/*
 * Checks a text set held by an item pool, with no window and no stream: first its starting values
 * and what ClearMyself puts back, then the lookup of a row's baseline by its number. Rows go
 * straight into the set's collections, so no layout has to run first.
 */
#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>

#include <gtest/gtest.h>

namespace {

int AddRow(CTextSet& texts, int subBlock, double baseLine)
{
    tagROWINFO row = {};
    row.dBaseLine = baseLine;
    // The id is the position the row is about to take, so it has to be fetched before Add.
    row.nID = texts.m_RowCollect.GetNewPos();
    texts.m_RowCollect.Add(row);
    texts.m_BlockRows.AddAnKey(subBlock, row.nID);
    return row.nID;
}

} // namespace

TEST(TextSet, TheTextKindWithItsEditingState)
{
    CItemPool pool;
    CTextSet* texts = pool.GetTextSet();
    EXPECT_EQ(texts->GetSetType(), SETTYPE_TEXT);
    EXPECT_EQ(texts->GetWordInfoCollect()->GetRelativeClass(), &pool);
    EXPECT_EQ(texts->GetCurrEditInfo()->nStoreIndex, 1);
    EXPECT_EQ(texts->m_nBufferSize, 1024);
    EXPECT_EQ(texts->m_nUnread, 10);

    texts->SetActive(1);
    texts->SetSelected(1);
    texts->m_bNewBlockPending = 1;
    texts->m_nBuffered = 12;
    texts->m_PageRelation.AddAnKey(0, 3);
    texts->ClearMyself();
    EXPECT_EQ(texts->GetActiveStatus(), 0);
    EXPECT_EQ(texts->IsSelected(), 0);
    EXPECT_EQ(texts->m_bNewBlockPending, 0);
    EXPECT_EQ(texts->m_nBuffered, 0);
    CWordArray onPage;
    EXPECT_EQ(texts->GetAllEleIDArray(onPage, 0), 0);
}

TEST(TextSet, RowBaselinesAreCountedOverTheSubBlocks)
{
    CItemPool pool;
    CTextSet& texts = *pool.GetTextSet();
    texts.m_SonBlocks.AddAnKey(0, 1);
    texts.m_SonBlocks.AddAnKey(0, 2);
    AddRow(texts, 1, 10.0);
    AddRow(texts, 1, 15.0);
    AddRow(texts, 2, 40.0);
    EXPECT_EQ(texts.GetRowBasePos(0, 0), 10.0);
    // Sub-block 1 holds rows 0 and 1, so number 2 passes over them to the first row of sub-block
    // 2.
    EXPECT_EQ(texts.GetRowBasePos(0, 2), 40.0) << "the second column's first row";
    EXPECT_EQ(texts.GetRowBasePos(0, 3), 0.0) << "a block with 3 rows has no row 3";
    EXPECT_EQ(texts.GetRowBasePos(7, 0), 0.0);
}
