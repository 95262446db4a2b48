/*
 * Exercises a character store that belongs to a document's text set: colour changes with undo and
 * redo, conversion of a row to graphs, drawing a row into a bitmap, and letter forms chosen by
 * language. The fixture links pool and undo store, looks up two fonts and opens a text block. Type
 * then adds characters at the shared caret, and LayOutRow returns the row that the conversion and
 * drawing calls take, so typing has to come before layout.
 */
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/LanguageTable.h>
#include <itempool/SettingsFile.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>

#include <classlib/Gdi.h>
#include <geomstore/DrawOutput.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The character store of a document's text set, with the undo store linked.
class TextInDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        undo.SetItemPool(&pool);
        pool.SetUndoRedo(&undo);
        store = pool.GetTextSet()->GetWordInfoCollect();
        CString chinese("WenQuanYi Zen Hei"), latin("Liberation Sans");
        tagLANGUAGEINFO lang = {};
        e.nFontIndex[0] = store->GetFontMetric()->GetFontIndex(chinese, 0, lang);
        e.nFontIndex[1] = store->GetFontMetric()->GetFontIndex(latin, 0, lang);
        e.dWidth = e.dHeight = 8.0;
        first = store->AddNewTextBlock(&e);
        caretBlock = first;
        caretIndex = e.nStoreIndex;
    }

    void Type(const char* text, int colour)
    {
        EDITINFO wanted = e;
        wanted.nColorIndex = colour;
        store->InsertString(caretBlock, caretIndex, &wanted, text, 0);
    }

    // The characters and their colours, in order.
    std::vector<std::pair<char, int>> Colours()
    {
        std::vector<std::pair<char, int>> out;
        EDITINFO walk;
        int b = first, i = 1;
        for (int more = store->GetNextRealWord(b, i, &walk, 0); more;
             more = store->GetNextRealWord(b, i, &walk, 1))
            out.push_back({static_cast<char>(walk.nWord & 0xFF), walk.nColorIndex});
        return out;
    }

    // Mode 0 settles on the first character and each mode 1 call goes one further, so k counts
    // from zero: with "abcd", k = 1 ends on b. The result of the walk is not looked at, so k must
    // be less than the number of characters.
    void CharPosition(int k, int& b, int& i)
    {
        EDITINFO walk;
        b = first;
        i = 1;
        store->GetNextRealWord(b, i, &walk, 0);
        for (; k > 0; --k)
            store->GetNextRealWord(b, i, &walk, 1);
    }

    tagROWINFO LayOutRow()
    {
        tagROWINFO row = {};
        row.nStartBlock = first;
        row.nStartIndex = 1;
        CDRect frame(2.0, 2.0, 200.0, 100.0);
        store->LayoutHorzRowInfo(&row, frame, 1, 0, 0, 0);
        return row;
    }

    CItemPool pool;
    CUndoRedo undo;
    CWordInfoCollect* store = nullptr;
    EDITINFO e;
    int first = -1;
    int caretBlock = -1, caretIndex = 0;
};

} // namespace

TEST_F(TextInDocument, AnAttributeChangeIsUndoneAndRedone)
{
    Type("abcd", 0);
    const int element = pool.AddAnEle(pool.GetTextSetIndex(), 0, 0);
    ASSERT_GE(element, 0);
    int b1, i1, b2, i2;
    CharPosition(1, b1, i1);
    // The end of the range is exclusive: from character 1 to character 3 recolours b and c and
    // leaves d at colour 0.
    CharPosition(3, b2, i2);
    CDPoint org;
    // The start and end calls bracket the change, so one DoUndo takes it back and one DoRedo
    // brings it again.
    undo.StartANewUndo(org, 1.0);
    tagWORDINFO red;
    std::memset(&red, 0, sizeof(red));
    red.nCode = WORD_COLOR;
    red.nValue = 5;
    ASSERT_EQ(store->ReplaceWordAttriute(b1, i1, b2, i2, WORD_COLOR, red, &undo, 0, first), 1);
    undo.EndANewUndo();
    const std::vector<std::pair<char, int>> changed = {{'a', 0}, {'b', 5}, {'c', 5}, {'d', 0}};
    ASSERT_EQ(Colours(), changed);
    undo.DoUndo();
    EXPECT_EQ(Colours(), (std::vector<std::pair<char, int>>{{'a', 0}, {'b', 0}, {'c', 0}, {'d', 0}}));
    undo.DoRedo();
    EXPECT_EQ(Colours(), changed);
}

TEST_F(TextInDocument, EveryCharacterOfARowBecomesAGraphInItsColour)
{
    Type("a", 2);
    Type(" ", 2);
    Type("b", 3);
    tagROWINFO row = LayOutRow();
    CWordArray graphs;
    CGraphSet* graphSet = pool.GetGraphSet();
    ASSERT_EQ(store->ChangeOneRowToGraph(graphSet, &row, nullptr, graphs, 0, 1), 1);
    // Three characters were typed, but the blank yields no graph, which leaves "a" and "b" in
    // typing order.
    ASSERT_EQ(graphs.GetSize(), 2);
    const int colours[] = {2, 3};
    for (int k = 0; k < 2; ++k) {
        const tagGRAPH& graph = graphSet->GetGraph(graphs[k]);
        EXPECT_EQ(graphSet->GetEleAttr(graph.nAttribute).nColorIndex, colours[k]);
        CRingArray rings;
        graphSet->GetGraphRing(rings, graphs[k]);
        ASSERT_GT(rings.GetRingNumbers(), 0);
        EXPECT_EQ(rings.GetRingAttr(0), colours[k]);
    }
    // The end index 0 lies before the start index 1, so the row holds no characters and the
    // conversion reports 0.
    tagROWINFO empty = {};
    empty.nStartBlock = first;
    empty.nStartIndex = 1;
    empty.nEndBlock = first;
    empty.nEndIndex = 0;
    EXPECT_EQ(store->ChangeOneRowToGraph(graphSet, &empty, nullptr, graphs, 0, 1), 0);
}

TEST_F(TextInDocument, RowsAreDrawnInTheColoursOfTheColourTable)
{
    CString name("Test red");
    // Text colours are indexes into the pool's colour table, so the index returned here is typed
    // with, not the RGB value.
    const int red = pool.AddColorRef(RGB(255, 0, 0), name);
    ASSERT_GE(red, 0);
    Type("H", red);
    tagROWINFO row = LayOutRow();
    CDC screen;
    // A DC from GetDC has to go back through ReleaseDC, so it is detached from the wrapper once
    // the bitmap exists.
    screen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // The bitmap is made compatible with the screen, because a new memory DC holds a monochrome
    // bitmap and would give a monochrome one, losing the red.
    bitmap.CreateCompatibleBitmap(&screen, 120, 80);
    ::ReleaseDC(nullptr, screen.Detach());
    HBITMAP old = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, 120, 80, WHITENESS);
    CDrawOutput output;
    output.SetShowScale(1.0);
    CDRect clip(0.0, 0.0, 1000.0, 1000.0);
    store->DrawOneRow(&dc, &output, clip, &row, nullptr, 1);
    int reds = 0, others = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            // Every pixel that is neither pure red nor white counts as other, so even a blended
            // edge pixel would fail the check below.
            const COLORREF c = dc.GetPixel(x, y);
            if (c == RGB(255, 0, 0))
                ++reds;
            else if (c != RGB(255, 255, 255))
                ++others;
        }
    }
    // The old bitmap is selected back because a bitmap cannot be deleted while a DC still holds
    // it.
    dc.SelectObject(old);
    EXPECT_GT(reds, 10);
    EXPECT_EQ(others, 0);
}

TEST_F(TextInDocument, LetterFormsFollowTheLanguageOfTheSecondFont)
{
    // The table is deleted first so that languages left by an earlier run cannot shift the index;
    // the one added must come out as 0.
    const std::string table = std::string(GetProgramFolder()) + "\\language.dat";
    ::DeleteFileA(table.c_str());
    tagLANGUAGEINFO language;
    std::memset(&language, 0, sizeof(language));
    std::strcpy(language.szName, "Joined");
    tagWEICHANGETABLE forms;
    std::memset(&forms, 0, sizeof(forms));
    forms.Entry[0].byLetter = 'a';
    // The four forms get the distinct codes 100 to 103, so the code returned tells which one was
    // picked: 102 is form 2, for a letter joined on both sides.
    for (int f = 0; f < 4; ++f)
        forms.Entry[0].byForm[f] = static_cast<BYTE>(100 + f);
    ASSERT_EQ(AddLangInfo(language, &forms), 0);

    EDITINFO joined = e;
    std::strcpy(joined.FontStruct[1].szLangName, "Joined");
    int b = store->AddNewTextBlock(&joined);
    int i = joined.nStoreIndex;
    store->InsertString(b, i, &joined, "aaa", 2);
    EDITINFO at = joined;
    int pb = b, pi = 1;
    store->GetNextRealWord(pb, pi, &at, 0);
    store->GetNextRealWord(pb, pi, &at, 1); // the middle letter joins both neighbours
    // GetLetterForm is told the letter's place only through this record, so it must hold the
    // position of the middle "a".
    at.nStoreBlock = pb;
    at.nStoreIndex = pi;
    EXPECT_EQ(store->GetLetterForm(&at, WORD_LETTER + 'a'), 102);
    EXPECT_EQ(store->GetWeiWordChange()->GetLanguageName(), CString("Joined"));

    // A language the table does not hold keeps the letters as they were.
    std::strcpy(at.FontStruct[1].szLangName, "Unknown");
    EXPECT_EQ(store->GetLetterForm(&at, WORD_LETTER + 'a'), 102);
    EXPECT_EQ(store->GetWeiWordChange()->GetLanguageName(), CString("Unknown"));
    ::DeleteFileA(table.c_str());
}
