/*
 * These tests check how text attributes (size, spacing, slant, colour, alignment, font) are
 * changed on a block, and how such changes behave under undo and redo. Each test builds a block
 * through the fixture, changes it through the text set, and then walks the stored words with At to
 * read what one character ended up with. Reading per character matters, because a change may cover
 * the whole block, a stretch of it or a single position. Character numbers count from zero and
 * include paragraph ends.
 */
#include "TextBlockFixture.h"

#include <itempool/LanguageTable.h>

#include <functional>

namespace textattributetest {

using textblocktest::TextBlocks;

// The attributes in force at the n-th character of the block.
EDITINFO At(CTextSet& texts, int block, int n)
{
    CWordInfoCollect* store = texts.GetWordInfoCollect();
    EDITINFO walk;
    int b = texts.GetBlock(block).nStartBlock, i = texts.GetBlock(block).nStartIndex;
    // The walk must start from the attributes in force at the block's start, because the following
    // steps only carry them forward. The first GetNextRealWord, with 0, takes the character at the
    // start itself; each later one, with 1, steps on. So n = 0 makes no step and n = 4 makes four.
    store->GetCurrentEditInfo(&walk, b, i);
    store->GetNextRealWord(b, i, &walk, 0);
    for (int k = 0; k < n; ++k)
        store->GetNextRealWord(b, i, &walk, 1);
    return walk;
}

tagWORDINFO Format(WORD code, double value)
{
    // Zeroed first, so that only the code and the value carry anything into the change.
    tagWORDINFO record = {};
    record.nCode = code;
    record.dValue = value;
    return record;
}

TEST_F(TextBlocks, EachAttributeChangeIsUndoneAndRedone)
{
    const int block = MakeBlock("ABCDEF", CDRect(0.0, 0.0, 200.0, 100.0));
    pool.AddAnEle(pool.GetTextSetIndex(), block, 0);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<double(const EDITINFO&)> value;
        double before, after;
    };
    // The "before" values are the fixture's attributes, such as height 10, so every case must
    // start from an unchanged block. The lambdas capture by reference and run only inside the loop
    // below.
    const Case cases[] = {
        {"height", [&] { tagWORDINFO r = Format(WORD_HEIGHT, 20.0); texts->ChangeFontInfo(nullptr, block, &r, 1); },
         [](const EDITINFO& e) { return e.dHeight; }, 10.0, 20.0},
        {"row spacing",
         [&] { tagWORDINFO r = Format(WORD_ROWSPACE, 3.0); texts->ChangeFontInfo(nullptr, block, &r, 1); },
         [](const EDITINFO& e) { return e.dRowSpace; }, 0.0, 3.0},
        {"slant and rotation",
         [&] {
             // Two records go in with one call. Their sum is checked, 0.3 + 0.5 = 0.8, so losing
             // either one fails the case.
             tagWORDINFO r[2] = {Format(WORD_SLANT, 0.3), Format(WORD_ROTATE, 0.5)};
             texts->ChangeFontInfo(nullptr, block, r, 2);
         },
         [](const EDITINFO& e) { return e.dSlant + e.dRotate; }, 0.0, 0.8},
        {"colour", [&] { texts->ChangeColor(nullptr, block, 5, 0); },
         [](const EDITINFO& e) { return e.nColorIndex; }, 0.0, 5.0},
        {"alignment", [&] { texts->ChangeAlignStyle(nullptr, block, 2); },
         [](const EDITINFO& e) { return e.nAlign; }, 0.0, 2.0},
        {"font",
         [&] {
             EDITINFO holder;
             for (FONTSTRUCT& f : holder.FontStruct)
                 f.nFontKind = -1;
             texts->ChangeFontType(nullptr, holder.FontStruct, block);
         },
         [](const EDITINFO& e) { return e.nFontIndex[0]; }, 1.0, -1.0},
    };
    for (const Case& c : cases) {
        CDPoint origin;
        undo.StartANewUndo(origin, 1.0);
        c.change();
        undo.EndANewUndo();
        // Characters 0 and 5 are the first and last of "ABCDEF", so a change that stops short of
        // the end is noticed.
        for (int n : {0, 5})
            EXPECT_DOUBLE_EQ(c.value(At(*texts, block, n)), c.after) << c.name << " at " << n;
        undo.DoUndo();
        for (int n : {0, 5})
            EXPECT_DOUBLE_EQ(c.value(At(*texts, block, n)), c.before) << c.name << " undone at " << n;
        EXPECT_EQ(BlockText(block), "ABCDEF/") << c.name;
        undo.DoRedo();
        EXPECT_DOUBLE_EQ(c.value(At(*texts, block, 3)), c.after) << c.name << " redone";
        // Leaves the block in its "before" state for the next case.
        undo.DoUndo();
    }
}

TEST_F(TextBlocks, AlignmentRunsFromTheCaretToTheParagraphEnd)
{
    // Character numbers here: A 0, B 1, C 2, the paragraph end 3, D 4.
    const int block = MakeBlock("ABC\rDEF", CDRect(0.0, 0.0, 200.0, 100.0));
    texts->SetActive(1);
    texts->SetBlockAllSelect(block);
    // A reference to the set's own edit position, not a copy: the assignment and MoveRight move
    // the real caret. It goes to the start of the selection and then one character on, behind A,
    // which is why A keeps alignment 0 while B and C get 1.
    EDITINFO& caret = *texts->GetCurrEditInfo();
    caret = texts->m_SelStart;
    texts->MoveRight(&caret);
    EXPECT_EQ(texts->ChangeAlignStyle(nullptr, 1), 1);
    EXPECT_EQ(At(*texts, block, 0).nAlign, 0);
    EXPECT_EQ(At(*texts, block, 1).nAlign, 1);
    EXPECT_EQ(At(*texts, block, 2).nAlign, 1);
    EXPECT_EQ(At(*texts, block, 4).nAlign, 0) << "the next paragraph keeps its alignment";
    EXPECT_EQ(texts->IsSelected(), 0);
}

} // namespace textattributetest

namespace textattributetest {

TEST_F(TextBlocks, GradedSizesEndExactlyAtTheLastSize)
{
    // A paragraph end among them counts as one character, as it is one record.
    const int block = MakeBlock("AB\rCD", CDRect(0.0, 0.0, 200.0, 100.0));
    // Five records make four steps, so each adds (20 - 10) / 4 = 2.5. The 1 selects the height;
    // the call with 0 further down is checked on the width.
    texts->TextGradualChange(nullptr, 1, block, 10, 20);
    const double expected[] = {10.0, 12.5, 15.0, 17.5, 20.0};
    for (int n = 0; n < 5; ++n)
        EXPECT_DOUBLE_EQ(At(*texts, block, n).dHeight, expected[n]) << n;

    texts->ChangeSingleTextSize(block, 4.0, 6.0, 1);
    EXPECT_DOUBLE_EQ(At(*texts, block, 1).dWidth, 4.0);
    EXPECT_DOUBLE_EQ(At(*texts, block, 1).dHeight, 6.0);
    EXPECT_DOUBLE_EQ(At(*texts, block, 2).dHeight, 15.0) << "only that character";
    // The block has only the indexes 0 to 4, so 9 names no character.
    texts->ChangeSingleTextSize(block, 4.0, 6.0, 9);
    EXPECT_DOUBLE_EQ(At(*texts, block, 4).dHeight, 20.0) << "an index beyond the text changes nothing";

    // With a single character there are no steps to spread the difference over, so it keeps its
    // width of 10.
    const int single = MakeBlock("A", CDRect(0.0, 0.0, 200.0, 100.0));
    texts->TextGradualChange(nullptr, 0, single, 10, 20);
    EXPECT_DOUBLE_EQ(At(*texts, single, 0).dWidth, 10.0) << "one character is not graded";
}

// A narrow and a wide letter of a real outline font at 10 by 20 mm.
TEST_F(TextBlocks, AbsoluteSizesFitTheOutlinesByTheirRule)
{
    CString latin("Liberation Sans");
    tagLANGUAGEINFO lang = {};
    // The fixture's made-up font is no face of the machine, so a real one replaces it before the
    // block is made.
    const int face = texts->GetFontmetric()->GetFontIndex(latin, 0, lang);
    attributes.nFontIndex[0] = attributes.nFontIndex[1] = face;
    const int block = MakeBlock("IW", CDRect(0.0, 0.0, 200.0, 100.0));
    const double w = 10.0, h = 20.0;
    // The scale of each character against the size asked for, after a rule.
    const auto scales = [&](int rule) {
        // The size asked for is the same each time, so the results of different rules can be
        // compared directly. Only the height is returned, since the check on the proportions ties
        // the width to it.
        EXPECT_EQ(texts->TextAbsChange(nullptr, block, rule, w, h), 1);
        std::vector<double> out;
        for (int n = 0; n < 2; ++n) {
            const EDITINFO e = At(*texts, block, n);
            EXPECT_NEAR(e.dWidth / e.dHeight, w / h, 1e-9) << "rule " << rule << " keeps the proportions";
            out.push_back(e.dHeight / h);
        }
        return out;
    };
    EXPECT_EQ(scales(0), std::vector<double>({1.0, 1.0}));
    // Rules 1, 3 and 4 give both letters one common scale. Rule 3 is limited by the widths and
    // rule 4 by the heights, so rule 1, which must respect both, equals the smaller of the two.
    const std::vector<double> largest = scales(1), widest = scales(3), tallest = scales(4);
    for (const auto& uniform : {largest, widest, tallest})
        EXPECT_DOUBLE_EQ(uniform[0], uniform[1]);
    EXPECT_NE(widest[0], tallest[0]);
    EXPECT_DOUBLE_EQ(largest[0], std::min(widest[0], tallest[0])) << "the largest outline fits both ways";

    // Rule 2 scales each letter by itself. The letter that fits worst sets the common scale of
    // rule 1, so the smaller of the two scales must equal it.
    const std::vector<double> each = scales(2);
    EXPECT_GT(each[0], each[1] + 0.01) << "the narrow letter may grow more than the wide one";
    EXPECT_DOUBLE_EQ(std::min(each[0], each[1]), largest[0]);

    EXPECT_EQ(texts->IsSelected(), 0);
    // This overload takes no block and works on the selection, so without one it reports 0.
    EXPECT_EQ(texts->TextAbsChange(nullptr, 0, w, h), 0) << "nothing selected";
}

TEST_F(TextBlocks, ReplacingTheTextKeepsItsFormatsOrTakesThoseOfTheStart)
{
    const int block = MakeBlock("ABCD", CDRect(0.0, 0.0, 200.0, 100.0));
    // Only character 1 gets height 6, which makes it possible to tell formats kept by position
    // from those taken from the start.
    texts->ChangeSingleTextSize(block, 4.0, 6.0, 1);
    CString kept("wxyz");
    texts->ReplaceTextContent(nullptr, block, kept, 1);
    EXPECT_EQ(BlockText(block), "wxyz/");
    EXPECT_DOUBLE_EQ(At(*texts, block, 1).dHeight, 6.0) << "each character keeps its format";

    CDPoint origin;
    // Only the second replacement is recorded, so the undo returns to "wxyz" and not to "ABCD".
    undo.StartANewUndo(origin, 1.0);
    CString fresh("hello");
    // The new text is one character longer than the old. With 0 all five take the height 10 of the
    // first character, and the 6 at index 1 is gone.
    texts->ReplaceTextContent(nullptr, block, fresh, 0);
    undo.EndANewUndo();
    EXPECT_EQ(BlockText(block), "hello/");
    for (int n = 0; n < 5; ++n)
        EXPECT_DOUBLE_EQ(At(*texts, block, n).dHeight, 10.0) << "the start's attributes at " << n;
    EXPECT_EQ(texts->IsSelected(), 0);
    undo.DoUndo();
    EXPECT_EQ(BlockText(block), "wxyz/");
}

} // namespace textattributetest
