#include "TextFixture.h"

#include <gtest/gtest.h>

namespace {

// One row "ABCDE" laid out from x = 20 in a frame 100 wide (characters 10
// wide), left to right or right to left.
class RowCaret : public texttest::RoundFontText {
protected:
    void LayOut(int leftToRight)
    {
        Type("ABCDE");
        row = FirstRow();
        CDRect frame(20.0, 0.0, 120.0, 1000.0);
        store.LayoutHorzRowInfo(&row, frame, leftToRight, 0, 0, 0);
        direction = leftToRight ? 0 : 2;
    }

    unsigned int CaretWord(const EDITINFO& caret)
    {
        return store.GetTextBlockInfo(caret.nStoreBlock)[caret.nStoreIndex].nCode;
    }

    EDITINFO Click(double x)
    {
        EDITINFO caret = base;
        store.SetCurrCaretPos(&caret, &row, CDPoint(x, 5.0), row.nStartBlock, row.nStartIndex, row.nEndBlock,
                              row.nEndIndex, direction);
        return caret;
    }

    tagROWINFO row = {};
    int direction = 0;
};

} // namespace

TEST_F(RowCaret, ClicksPutTheCaretAtTheNearestCharacterOrPastTheRowsEnds)
{
    LayOut(1);
    const struct {
        double x;
        unsigned int word;  // the character the caret stands on; 0 past the row's end
        double caretX;
    } cases[] = {{5.0, 'A', 20.0},   // left of the row
                 {31.0, 'B', 30.0},
                 {35.0, 'B', 30.0},  // between B and C at equal distance: the earlier
                 {36.0, 'C', 40.0},
                 {200.0, 0, 70.0}};  // right of the row: after the last character
    for (const auto& c : cases) {
        const EDITINFO caret = Click(c.x);
        if (c.word) {
            EXPECT_EQ(CaretWord(caret), WORD_SINGLEBYTE + c.word) << c.x;
        } else {
            EXPECT_FALSE(IsCharacterCode(CaretWord(caret))) << c.x;
            EXPECT_EQ(store.ComparePosition(caret.nStoreBlock, caret.nStoreIndex, row.nEndBlock, row.nEndIndex), 1);
        }
        if (c.x > 5.0) {
            EXPECT_DOUBLE_EQ(caret.CaretPos.x, c.caretX) << c.x;
        }
    }
}

TEST_F(RowCaret, TheRowsEndLeavesTheCaretBehindItsLastCharacter)
{
    LayOut(1);
    EDITINFO caret = base;
    ASSERT_EQ(store.MoveRowEnd(&caret, &row, 0), 1);
    EXPECT_EQ(caret.nWord, WORD_SINGLEBYTE + 'E');
    EXPECT_DOUBLE_EQ(caret.CaretPos.x, 70.0);
    int b = row.nEndBlock, i = row.nEndIndex;
    store.MoveNext(b, i);
    EXPECT_EQ(caret.nStoreBlock, b);
    EXPECT_EQ(caret.nStoreIndex, i);
    ASSERT_EQ(store.MoveRowHome(&caret, &row), 1);
    EXPECT_EQ(CaretWord(caret), WORD_SINGLEBYTE + 'A');
    EXPECT_EQ(store.MoveNextWord(&caret, &row, 0), 1);
    EXPECT_EQ(CaretWord(caret), WORD_SINGLEBYTE + 'B');
    EXPECT_EQ(store.MovePrevWord(&caret, &row), 1);
    EXPECT_EQ(CaretWord(caret), WORD_SINGLEBYTE + 'A');
    // Nothing comes before the first character of the text.
    EXPECT_EQ(store.MovePrevWord(&caret, &row), 0);
    caret.nStoreBlock = row.nStartBlock;
    caret.nStoreIndex = row.nStartIndex;
    EXPECT_EQ(store.MovePrevWord(&caret, &row), 0);
}

TEST_F(RowCaret, NearAndFarSidesFollowTheDirection)
{
    LayOut(0); // right to left and left aligned: A at 60, E at 20
    EDITINFO caret = base;
    caret.nStoreBlock = row.nStartBlock;
    caret.nStoreIndex = row.nStartIndex;
    store.MoveRowHome(&caret, &row);
    ASSERT_EQ(store.SetCaretPos(&caret, 2, 1), 1);
    EXPECT_DOUBLE_EQ(caret.CaretPos.x, 60.0); // after A: its stored x
    ASSERT_EQ(store.SetCaretPos(&caret, 2, 0), 1);
    EXPECT_DOUBLE_EQ(caret.CaretPos.x, 70.0);
    // A click right of a right-to-left row goes to its start.
    EXPECT_EQ(CaretWord(Click(200.0)), WORD_SINGLEBYTE + 'A');
}

TEST_F(RowCaret, MovingIntoARowKeepsTheCaretsX)
{
    LayOut(1);
    EDITINFO caret = base;
    caret.CaretPos = CDPoint(44.0, 0.0);
    EXPECT_EQ(store.SetRowHorzPos(&caret, &row, 0), 0);
    EXPECT_EQ(caret.nWord, WORD_SINGLEBYTE + 'C');
    EXPECT_DOUBLE_EQ(caret.CaretPos.x, 40.0);
    caret.CaretPos = CDPoint(300.0, 0.0);
    EXPECT_EQ(store.SetRowHorzPos(&caret, &row, 0), 1);
    EXPECT_EQ(caret.nWord, WORD_SINGLEBYTE + 'E');
}

TEST_F(RowCaret, ColumnsPlaceTheCaretByY)
{
    Type("ABCD");
    row = FirstRow();
    CDRect frame(0.0, 0.0, 50.0, 100.0);
    store.LayoutVertColInfo(&row, frame, 1, 0, 0, 0);
    EDITINFO caret = base;
    caret.CaretPos = CDPoint(0.0, 21.0);
    EXPECT_EQ(store.SetRowVertPos(&caret, &row), 1);
    EXPECT_EQ(caret.nWord, WORD_SINGLEBYTE + 'C');
    EXPECT_DOUBLE_EQ(caret.CaretPos.y, 20.0);
    caret = base;
    store.SetCurrCaretPos(&caret, &row, CDPoint(3.0, 500.0), row.nStartBlock, row.nStartIndex, row.nEndBlock,
                          row.nEndIndex, 1);
    EXPECT_EQ(caret.nWord, WORD_SINGLEBYTE + 'D');
    EXPECT_DOUBLE_EQ(caret.CaretPos.y, 40.0);
}
