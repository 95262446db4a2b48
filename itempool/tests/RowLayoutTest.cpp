#include "ProgramSettings.h"
#include "TextFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RowLayout : public texttest::RoundFontText {
protected:
    // Lays the whole text out in rows of the frame; the rows' texts.
    std::vector<std::string> Rows(double width, int leftToRight = 1, int rules = 0)
    {
        std::vector<std::string> rows;
        tagROWINFO row = FirstRow();
        for (int n = 0; n < 20; ++n) {
            CDRect frame(0.0, 0.0, width, 1000.0);
            const int ended = store.LayoutHorzRowInfo(&row, frame, leftToRight, 0, rules, rules);
            rows.push_back(RowText(row));
            if (ended)
                break;
            row = NextRow(row);
        }
        return rows;
    }

    std::vector<double> Xs(const tagROWINFO& row)
    {
        std::vector<double> xs;
        for (const Placed& p : RowWords(row))
            xs.push_back(p.x);
        return xs;
    }

    void ForbidLists(const char* head, const char* tail)
    {
        CStringArray heads, tails;
        heads.Add(CString(head));
        tails.Add(CString(tail));
        store.ResetFlags(heads, tails);
    }
};

} // namespace

TEST_F(RowLayout, CharactersFitUntilTheyPassTheFrameByAFifthOfTheirAdvance)
{
    Type("AAAAAAAAAAA");
    const struct {
        double width;
        std::vector<std::string> rows;
    } cases[] = {{100.0, {"AAAAAAAAAA", "A"}},
                 {99.0, {"AAAAAAAAAA", "A"}},  // the tenth ends at 100, within 99 + 2
                 {97.9, {"AAAAAAAAA", "AA"}},
                 {110.0, {"AAAAAAAAAAA"}}};
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.width), c.rows) << c.width;

    tagROWINFO row = FirstRow();
    CDRect frame(20.0, 30.0, 120.0, 1000.0);
    EXPECT_EQ(store.LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0), 0);
    const std::vector<double> xs = Xs(row);
    ASSERT_EQ(xs.size(), 10u);
    for (size_t k = 0; k < xs.size(); ++k)
        EXPECT_DOUBLE_EQ(xs[k], 20.0 + 10.0 * k);
    EXPECT_DOUBLE_EQ(RowWords(row)[0].y, 30.0);
    EXPECT_DOUBLE_EQ(row.dBaseLine, 38.0);
    EXPECT_DOUBLE_EQ(frame.top, 30.0);
    EXPECT_DOUBLE_EQ(frame.bottom, 40.0);
    EXPECT_DOUBLE_EQ(row.dTop, 29.9);
    EXPECT_DOUBLE_EQ(row.dLeft, 19.9);
}

TEST_F(RowLayout, ParagraphEndsStartTheirRow)
{
    Type("AB\rCD\r\rE");
    EXPECT_EQ(Rows(100.0), (std::vector<std::string>{"AB", "|CD", "|", "|E"}));
    // A row holding only a paragraph end is as high as a double-byte character.
    Type("");
    tagROWINFO row = FirstRow();
    CDRect frame(0.0, 0.0, 100.0, 1000.0);
    store.LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0);
    row = NextRow(row);
    store.LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(frame.Height(), 10.0);
}

TEST_F(RowLayout, LineBreakRulesMoveForbiddenEndsAndHeads)
{
    ForbidLists(",", "(");
    Type("AAAAAAAAA(BAAAAAAAA,C");
    // "(" may not end the first row; "," may not begin the third, so the A
    // before it goes along.
    EXPECT_EQ(Rows(100.0, 1, 1), (std::vector<std::string>{"AAAAAAAAA", "(BAAAAAAA", "A,C"}));
    EXPECT_EQ(Rows(100.0, 1, 0), (std::vector<std::string>{"AAAAAAAAA(", "BAAAAAAAA,", "C"}));
}

TEST_F(RowLayout, RulesThatWouldEmptyARowBreakWhereTheCharactersStopFitting)
{
    ForbidLists(",", "(");
    Type("A,,,,,,,,,,,,B");
    EXPECT_EQ(Rows(100.0, 1, 1), (std::vector<std::string>{"A,,,,,,,,,", ",,,B"}));
}

namespace {

// The line-break characters a new installation comes with, beside the program before the
// character store reads them.
struct ShippedSettings {
    ProgramSettingsFile settings{"vexlor6.ini", ShippedFileText("vexlor6.ini")};
};

class ShippedLineBreaks : public ShippedSettings, public RowLayout {
protected:
    // The rows' characters, double-byte ones as their two bytes.
    std::vector<std::string> ShownRows(double width)
    {
        std::vector<std::string> rows;
        tagROWINFO row = FirstRow();
        for (int n = 0; n < 20; ++n) {
            CDRect frame(0.0, 0.0, width, 1000.0);
            const int ended = store.LayoutHorzRowInfo(&row, frame, 1, 0, 1, 1);
            std::string text;
            for (const Placed& p : RowWords(row)) {
                if (p.code & 0x8000)
                    text += static_cast<char>(p.code >> 8);
                text += static_cast<char>(p.code & 0xFF);
            }
            rows.push_back(text);
            if (ended)
                break;
            row = NextRow(row);
        }
        return rows;
    }
};

} // namespace

// Ten characters fill a row of 100; the eleventh begins the next unless the rules forbid it.
TEST_F(ShippedLineBreaks, PunctuationNeitherBeginsNorEndsALine)
{
    const char* const ten = "甲乙丙丁戊己庚辛壬癸";
    const char* const nine = "甲乙丙丁戊己庚辛壬";
    const struct {
        const char* mark;
        bool bHead;  // may not begin a line; else may not end one
    } marks[] = {{"，", true}, {"。", true}, {"、", true}, {"？", true}, {"）", true}, {"》", true}, {"”", true},
                 {"…", true},  {",", true},  {".", true},  {")", true},  {"（", false}, {"《", false}, {"“", false},
                 {"【", false}, {"(", false}, {"￥", false}};
    for (const auto& m : marks) {
        if (m.bHead) {
            Type((std::string(ten) + m.mark + "子").c_str());
            EXPECT_EQ(ShownRows(100.0), (std::vector<std::string>{nine, std::string("癸") + m.mark + "子"})) << m.mark;
        } else {
            Type((std::string(nine) + m.mark + "癸子").c_str());
            EXPECT_EQ(ShownRows(100.0), (std::vector<std::string>{nine, std::string(m.mark) + "癸子"})) << m.mark;
        }
        SetUp();  // a new text block for the next mark
    }
    // A character of neither kind breaks where the row is full.
    Type("甲乙丙丁戊己庚辛壬癸字子");
    EXPECT_EQ(ShownRows(100.0), (std::vector<std::string>{ten, "字子"}));
}

TEST_F(RowLayout, AlignmentMovesAndSpreadsTheRow)
{
    const struct {
        int align;
        int leftToRight;
        int rules;
        const char* text;
        double firstX, secondX; // of the first row's first two characters
    } cases[] = {
        {1, 1, 0, "AAAAAA", 3.0, 13.0},       // centred, free length 6
        {1, 0, 0, "AAAAAA", 53.0, 43.0},      // right to left, centred
        {2, 1, 0, "AAAAAA", 6.0, 16.0},       // right aligned
        {2, 1, 1, "AAAAAAA", 0.0, 11.2},      // spread when the text goes on: 6 characters, 5 gaps
        {2, 1, 1, "AAAAAA\rB", 6.0, 16.0},    // a row ended by a paragraph end is not spread
        {0, 1, 0, "AAAAAA", 0.0, 10.0},
        {0, 0, 0, "AAAAAA", 50.0, 40.0},      // right to left, left aligned: the free length goes right
        {4, 1, 0, "A", 0.0, 0.0},             // one character is never spread
    };
    for (const auto& c : cases) {
        SetUp();
        EDITINFO aligned = base;
        aligned.nAlign = c.align;
        Type(c.text, aligned);
        tagROWINFO row = FirstRow();
        CDRect frame(0.0, 0.0, 66.0, 1000.0);
        store.LayoutHorzRowInfo(&row, frame, c.leftToRight, 0, c.rules, c.rules);
        const std::vector<double> xs = Xs(row);
        ASSERT_FALSE(xs.empty());
        EXPECT_NEAR(xs[0], c.firstX, 1e-9) << c.align << " " << c.leftToRight << " " << c.text;
        if (xs.size() > 1) {
            EXPECT_NEAR(xs[1], c.secondX, 1e-9) << c.align << " " << c.leftToRight << " " << c.text;
        }
    }
}

TEST_F(RowLayout, IndentMarksSetTheFollowingRowsAndPushMarksGoToTheFarEnd)
{
    Type("AB");
    EDITINFO mark = base;
    mark.nAlign = 8;
    Type("CCCCCCCCCCCC", mark);
    tagROWINFO row = FirstRow();
    CDRect frame(0.0, 0.0, 100.0, 1000.0);
    store.LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(row.dStartIndent, 20.0);
    row = NextRow(row);
    frame = CDRect(0.0, 0.0, 100.0, 1000.0);
    store.LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0);
    EXPECT_EQ(RowText(row), "CCCC");
    EXPECT_DOUBLE_EQ(Xs(row)[0], 20.0);

    SetUp();
    Type("AB");
    EDITINFO push = base;
    push.nAlign = 32;
    Type("CD", push);
    row = FirstRow();
    frame = CDRect(0.0, 0.0, 100.0, 1000.0);
    store.LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0);
    EXPECT_EQ(Xs(row), (std::vector<double>{0.0, 10.0, 80.0, 90.0}));
}

TEST_F(RowLayout, RightToLeftRowsMeasureIndentsFromTheFramesOwnSides)
{
    // Right alignment leaves right-to-left characters where they were placed.
    EDITINFO right = base;
    right.nAlign = 2;
    Type("AAAAAAAAAAAA", right);
    tagROWINFO row = FirstRow();
    row.dStartIndent = 5.0;
    row.dEndIndent = 7.0;
    CDRect frame(0.0, 0.0, 100.0, 1000.0);
    store.LayoutHorzRowInfo(&row, frame, 0, 0, 0, 0);
    const std::vector<double> xs = Xs(row);
    ASSERT_EQ(xs.size(), 8u); // from 83 down to 13; one more would start at 3, left of 5
    EXPECT_DOUBLE_EQ(xs.front(), 83.0);
    EXPECT_DOUBLE_EQ(xs.back(), 13.0);
    // Left alignment moves them over the free length to the start indent.
    SetUp();
    Type("AAAAAAAAAAAA");
    row = FirstRow();
    row.dStartIndent = 5.0;
    row.dEndIndent = 7.0;
    frame = CDRect(0.0, 0.0, 100.0, 1000.0);
    store.LayoutHorzRowInfo(&row, frame, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(Xs(row).back(), 5.0);
}

TEST_F(RowLayout, CharacterFramesWidenTheRowsBox)
{
    EDITINFO framed = base;
    framed.dFrame = 1.5;
    Type("AB", framed);
    tagROWINFO row = FirstRow();
    CDRect frame(0.0, 0.0, 100.0, 1000.0);
    store.LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(frame.left, -1.5);
    EXPECT_DOUBLE_EQ(frame.top, -1.5);
    EXPECT_DOUBLE_EQ(frame.right, 20.0 + 1.5);
    EXPECT_DOUBLE_EQ(frame.bottom, 10.0 + 1.5);
    EXPECT_DOUBLE_EQ(row.dLeft, -1.6);
    EXPECT_DOUBLE_EQ(row.dBottom, 11.6);
}

TEST_F(RowLayout, ColumnsRunDownFromEitherSide)
{
    Type("\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1");
    for (int fromLeft : {1, 0}) {
        tagROWINFO column = FirstRow();
        CDRect frame(100.0, 0.0, 200.0, 66.0);
        EXPECT_EQ(store.LayoutVertColInfo(&column, frame, fromLeft, 0, 0, 0), 1);
        const std::vector<Placed> words = RowWords(column);
        ASSERT_EQ(words.size(), 6u);
        for (size_t k = 0; k < words.size(); ++k) {
            EXPECT_DOUBLE_EQ(words[k].y, 10.0 * k);
            EXPECT_DOUBLE_EQ(words[k].x, fromLeft ? 100.0 : 190.0);
        }
        EXPECT_DOUBLE_EQ(column.dBaseLine, fromLeft ? 102.0 : 192.0);
        EXPECT_DOUBLE_EQ(frame.left, fromLeft ? 100.0 : 190.0);
        EXPECT_DOUBLE_EQ(frame.bottom, 60.0); // the text ended: the column ends with it
    }
    // Centred, the column moves down by half its free length whichever way
    // the columns run.
    SetUp();
    EDITINFO centred = base;
    centred.nAlign = 1;
    Type("\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", centred);
    for (int fromLeft : {1, 0}) {
        tagROWINFO column = FirstRow();
        CDRect frame(100.0, 0.0, 200.0, 66.0);
        store.LayoutVertColInfo(&column, frame, fromLeft, 0, 0, 0);
        EXPECT_DOUBLE_EQ(RowWords(column)[0].y, 3.0);
    }
}

TEST_F(RowLayout, ColumnsBreakWhereTheFrameEnds)
{
    Type("ABCDEFGH");
    tagROWINFO column = FirstRow();
    CDRect frame(0.0, 0.0, 50.0, 40.0);
    EXPECT_EQ(store.LayoutVertColInfo(&column, frame, 1, 0, 0, 0), 0);
    EXPECT_EQ(RowText(column), "ABCD");
    column = NextRow(column);
    frame = CDRect(0.0, 0.0, 50.0, 40.0);
    EXPECT_EQ(store.LayoutVertColInfo(&column, frame, 1, 0, 0, 0), 1);
    EXPECT_EQ(RowText(column), "EFGH");
}

TEST_F(RowLayout, WordInThisRowAsksForTheCharacterAtOrBeforeThePosition)
{
    Type("AAAAAAAAAAAB");
    tagROWINFO row = FirstRow();
    CDRect frame(0.0, 0.0, 100.0, 1000.0);
    store.LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0);
    EXPECT_EQ(store.WordInThisRow(&row, row.nStartBlock, row.nStartIndex + 15), 1);
    EXPECT_EQ(store.WordInThisRow(&row, row.nEndBlock, row.nEndIndex), 1);
    int b = row.nEndBlock, i = row.nEndIndex;
    store.MoveNext(b, i);
    store.MoveNext(b, i);
    EXPECT_EQ(store.WordInThisRow(&row, b, i), 0);
    EXPECT_EQ(store.WordInThisRow(&row, first, 1), 0);
}
