#pragma once
// A character store whose font 0 is a made-up font of round metrics: cell
// height 100, ascent 80, descent 20, every single-byte character and the
// double-byte character 100 wide. At a size of 10 every character advances
// 10 with an ascent of 8 and a descent of 2.
#include <itempool/WordInfoCollect.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace texttest {

inline tagFontMetric RoundFontMetric()
{
    tagFontMetric round;
    std::memset(&round, 0, sizeof(round));
    round.nHeight = 100;
    round.nAscent = 80;
    round.nDescent = 20;
    round.nCWidth = 100;
    for (WORD& w : round.nWidth)
        w = 100;
    std::strcpy(round.szFaceName, "Round");
    return round;
}

class RoundFontText : public ::testing::Test {
protected:
    void SetUp() override
    {
        tagFontMetric round = RoundFontMetric();
        font = store.GetFontMetric()->Add(round);
        base.nFontIndex[0] = base.nFontIndex[1] = base.nFontIndex[2] = font;
        base.dWidth = base.dHeight = 10.0;
        first = store.AddNewTextBlock(&base);
        caretBlock = first;
        caretIndex = base.nStoreIndex;
    }

    // Appends text with the attributes of the record (mode 0).
    void Type(const char* text, const EDITINFO& attributes)
    {
        EDITINFO wanted = attributes;
        store.InsertString(caretBlock, caretIndex, &wanted, text, 0);
        // The caret moves onto the character that follows, if any; text is
        // appended after everything typed so far.
        EDITINFO scratch;
        int b = first, i = 1, lb = -1, li = 0;
        for (int more = store.GetNextRealWord(b, i, &scratch, 0); more;
             more = store.GetNextRealWord(b, i, &scratch, 1)) {
            lb = b;
            li = i;
        }
        if (lb >= 0) {
            caretBlock = lb;
            caretIndex = li;
            store.MoveNext(caretBlock, caretIndex);
        }
    }
    void Type(const char* text) { Type(text, base); }

    tagROWINFO StartRow(int b, int i)
    {
        tagROWINFO row = {};
        row.nStartBlock = b;
        row.nStartIndex = i;
        return row;
    }
    tagROWINFO FirstRow() { return StartRow(first, 1); }
    // The row that follows: it starts at the record after the row's end.
    tagROWINFO NextRow(const tagROWINFO& row)
    {
        tagROWINFO next = StartRow(row.nEndBlock, row.nEndIndex);
        store.MoveNext(next.nStartBlock, next.nStartIndex);
        next.dStartIndent = row.dStartIndent;
        next.dEndIndent = row.dEndIndent;
        return next;
    }

    // The characters of a row with their positions.
    struct Placed {
        unsigned int code;
        double x, y;
    };
    std::vector<Placed> RowWords(const tagROWINFO& row)
    {
        std::vector<Placed> out;
        EDITINFO scratch;
        int b = row.nStartBlock, i = row.nStartIndex;
        for (int more = store.GetNextRealWord(b, i, &scratch, 0);
             more && store.ComparePosition(b, i, row.nEndBlock, row.nEndIndex) <= 0;
             more = store.GetNextRealWord(b, i, &scratch, 1)) {
            const tagWORDINFO& r = store.GetTextBlockInfo(b)[i];
            out.push_back({r.nCode, r.Pos.x, r.Pos.y});
        }
        return out;
    }
    std::string RowText(const tagROWINFO& row)
    {
        std::string text;
        for (const Placed& p : RowWords(row))
            text += p.code == WORD_PARAEND ? '|' : static_cast<char>(p.code & 0xFF);
        return text;
    }

    CWordInfoCollect store;
    EDITINFO base;
    int font = 0;
    int first = -1;
    int caretBlock = -1, caretIndex = 0;
};

} // namespace texttest
