/*
 * Checks how letters of a joined script get the form they are drawn in, along two paths. In the
 * first, a table read from a text file gives each letter four forms, and the neighbours of a
 * stored letter decide its status, which picks one of them. In the second, a font flagged for
 * shaping has SetRealShowWord put the system's glyph codes into the stored characters. Both need
 * the text inserted into a block first, and the tests then walk the block to see what each
 * character got.
 */
#include <itempool/WordInfoCollect.h>

#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A store with a letter-form table read from lines of the file's form.
class LetterShaping : public ::testing::Test {
protected:
    // The table is read only from a file, so the lines go through a temporary one. It has to be
    // loaded before statuses or forms are asked for.
    void LoadTable(const std::string& lines)
    {
        testkit::TempFile file;
        testkit::WriteFileBytes(file.Path(), testkit::Bytes(lines.begin(), lines.end()));
        CString path(file.Path().c_str());
        store.GetWeiWordChange()->ReadDataFromFile(path);
    }

    // The text inserted in the joined-script mode; positions of its characters.
    std::vector<EDITINFO> Insert(const char* text)
    {
        EDITINFO e;
        int b = store.AddNewTextBlock(&e);
        // AddNewTextBlock has filled in e, and the insertion has to start at the index it gives.
        int i = e.nStoreIndex;
        store.InsertString(b, i, &e, text, 2);
        std::vector<EDITINFO> letters;
        // Characters are walked from index 1 of the block. The first call passes 0 so that this
        // one is included, and the later calls pass 1 to step on.
        int pb = b, pi = 1;
        EDITINFO walk;
        for (int more = store.GetNextRealWord(pb, pi, &walk, 0); more; more = store.GetNextRealWord(pb, pi, &walk, 1)) {
            // The walk moves pb and pi along, so each record gets its own position.
            // GetWeiWordStatus is given nothing but the record and needs the position to find the
            // neighbours.
            EDITINFO at = walk;
            at.nStoreBlock = pb;
            at.nStoreIndex = pi;
            letters.push_back(at);
        }
        first = b;
        return letters;
    }

    std::vector<int> Statuses(const char* text)
    {
        // Each call adds a block of its own to the store, so one case's letters are not neighbours
        // of another's.
        std::vector<int> out;
        for (EDITINFO& e : Insert(text))
            out.push_back(store.GetWeiWordStatus(&e));
        return out;
    }

    CWordInfoCollect store;
    int first = -1;
};

} // namespace

TEST_F(LetterShaping, TheTableFileGivesTheFormsOfEachLetter)
{
    LoadTable("a 11 12 13 10 0\nb 21 22 23 20 1\n");
    CWeiWordChange* table = store.GetWeiWordChange();
    EXPECT_EQ(table->GetEntryCount(), 2);
    // The file gives form 0 as the fourth number: the line "a 11 12 13 10 0" yields 10, 11, 12, 13
    // for forms 0 to 3. The last number on the line is what IsThisInit returns.
    const int forms[] = {10, 11, 12, 13};
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(table->GetRealWeiWord('a', f), forms[f]);
    // A form beyond 3 gives 0, but a letter without an entry gives its own code.
    EXPECT_EQ(table->GetRealWeiWord('a', 4), 0);
    EXPECT_EQ(table->GetRealWeiWord('z', 2), 'z');
    EXPECT_EQ(table->IsThisInit('a'), 0);
    EXPECT_EQ(table->IsThisInit('b'), 1);
    EXPECT_EQ(table->IsThisInit('z'), 0);
    // 0x41 has no entry in this table and still counts as a letter, so the question does not
    // depend on what was loaded.
    EXPECT_EQ(table->IsThisByteWeiWord(0x41), 1);
}

TEST_F(LetterShaping, AtMostNinetySixLettersAreRead)
{
    std::string lines;
    // The codes run from 0x30 to 0x93, so no line begins with a blank or a line break, and each of
    // the 100 lines names a different letter.
    for (int k = 0; k < 100; ++k)
        lines += std::string(1, static_cast<char>(0x30 + k)) + " 1 2 3 4 0\n";
    LoadTable(lines);
    EXPECT_EQ(store.GetWeiWordChange()->GetEntryCount(), 96);
}

TEST_F(LetterShaping, StatusesFollowTheNeighboursThatJoin)
{
    // The last number sets n apart: in "nab" the a after it gets 1, as if it began a word, while
    // the b after a in "aba" gets 2.
    LoadTable("a 11 12 13 10 0\nb 21 22 23 20 0\nn 31 32 33 30 1\n");
    // Letters are every byte below 0x80 in this mode; a blank among them is a
    // letter too, so the text is cut by double-byte characters.
    const struct {
        // A letter between two double-byte characters gets 0, and one that ends a joined run
        // before such a character gets 3. The double-byte characters themselves read 1.
        const char* text;
        std::vector<int> statuses;
    } cases[] = {
        {"aba", {1, 2, 1}},
        {"aba\xA1\xA1", {1, 2, 3, 1}},
        {"\xA1\xA1" "a\xA1\xA1", {1, 0, 1}},
        {"nab", {1, 1, 1}},
        {"ban", {1, 2, 1}},
    };
    for (const auto& c : cases) {
        std::vector<int> got = Statuses(c.text);
        std::vector<int> letters;
        for (size_t k = 0; k < got.size(); ++k)
            letters.push_back(got[k]);
        EXPECT_EQ(letters, c.statuses) << c.text;
    }
}

TEST_F(LetterShaping, ALetterNotInTheTableIsDrawnAsItselfInEveryForm)
{
    LoadTable("a 11 12 13 10 0\n");
    std::vector<EDITINFO> letters = Insert("zaz");
    EXPECT_EQ(store.GetLetterForm(&letters[0], WORD_LETTER + 'z'), 'z');
    // The a stands between two letters, so its status is 2 and its form the second number of its
    // line, 12.
    EXPECT_EQ(store.GetLetterForm(&letters[1], WORD_LETTER + 'a'), 12);
}

TEST_F(LetterShaping, RunsOfFontsThatAskForShapingTakeTheSystemsGlyphs)
{
    CFontMetricCollect* fonts = store.GetFontMetric();
    CString face("Liberation Sans");
    tagLANGUAGEINFO lang = {};
    const int sans = fonts->GetFontIndex(face, 0, lang);
    tagFontMetric& record = fonts->ElementAt(sans);
    // If the face does not ask for shaping by itself, it is made to: the flag turns shaping on,
    // and the two arrays receive the glyph codes and widths. nShapedCapacity has to match the
    // length of both arrays.
    if (!record.pShapedCode) {
        record.nLangFlags |= GCP_GLYPHSHAPE;
        record.pShapedCode = new WORD[CFontMetricCollect::SHAPED_STEP];
        record.pShapedWidth = new WORD[CFontMetricCollect::SHAPED_STEP];
        record.nShapedCapacity = CFontMetricCollect::SHAPED_STEP;
    }
    EDITINFO e;
    // Slot 1 is the font for single-byte characters, which is all this text has.
    e.nFontIndex[1] = sans;
    int b = store.AddNewTextBlock(&e);
    int i = e.nStoreIndex;
    // 0x80 (the euro sign) and 0xFF (no glyph in the font) are characters of
    // their own in the code page.
    store.InsertString(b, i, &e, "x\x80\xFFy", 1);
    // Inserting alone is not enough here: this call works out the nShowCode values compared below.
    ASSERT_EQ(store.SetRealShowWord(b), 1);
    std::vector<tagWORDINFO> chars;
    EDITINFO walk;
    int pb = b, pi = 1;
    for (int more = store.GetNextRealWord(pb, pi, &walk, 0); more; more = store.GetNextRealWord(pb, pi, &walk, 1))
        chars.push_back(store.GetTextBlockInfo(pb)[pi]);
    // The checks below index up to chars[3], so a wrong count must stop the test here.
    ASSERT_EQ(chars.size(), 4u);
    // The plain letters on either side keep their codes, so only the two bytes between them form a
    // shaped run.
    EXPECT_EQ(chars[0].nShowCode, chars[0].nCode);
    EXPECT_EQ(chars[3].nShowCode, chars[3].nCode);
    // The run's glyphs come in visual order, the stored order reversed: the
    // missing glyph of the last byte goes to the first character.
    EXPECT_EQ(chars[1].nShowCode, 0);
    EXPECT_NE(chars[2].nShowCode, 0);
    EXPECT_NE(chars[2].nShowCode, chars[2].nCode);
    // The run has two characters, and two glyphs are recorded for it.
    EXPECT_EQ(record.nShapedCount, 2);
    EXPECT_GT(GetShapedWidth(record, chars[2].nShowCode), 0);
    EXPECT_LT(GetShapedWidth(record, chars[2].nShowCode), 512);

    // Without shaping every shown code is the code again.
    record.nLangFlags &= ~static_cast<DWORD>(GCP_GLYPHSHAPE);
    // The characters still hold glyph codes from the first call, so the second has to set them
    // back and not merely skip shaping.
    store.SetRealShowWord(b);
    // The earlier walk left pb and pi at its end, so they start over.
    pb = b;
    pi = 1;
    for (int more = store.GetNextRealWord(pb, pi, &walk, 0); more; more = store.GetNextRealWord(pb, pi, &walk, 1))
        EXPECT_EQ(store.GetTextBlockInfo(pb)[pi].nShowCode, store.GetTextBlockInfo(pb)[pi].nCode);
}

TEST_F(LetterShaping, AnEmptyRunShapesNothing)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CString face("Liberation Sans"), run;
    CWordArray blocks, indices;
    // Record 0 is there in a new store before any face is asked for. The local variable is a copy,
    // so the table's own record is not the one passed.
    tagFontMetric font = store.GetFontMetric()->GetAt(0);
    // With no characters and no positions to write to, the result is 0.
    EXPECT_EQ(store.ResetWordGlyph(&dc, face, 1, run, blocks, indices, font), 0);
}
