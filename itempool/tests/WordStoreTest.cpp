/*
 * Exercises the character store, its text conversion and its file readers. A typical test opens a
 * chain with AddNewTextBlock, takes the caret from the EDITINFO that call fills, and hands block
 * and index by reference to insert calls, which move them on. The chain is then flattened by
 * ChainRecords, CharacterCodes or WalkColours and compared with literal values or with a plain
 * vector edited in step. The file tests build byte images with OldTextFile, FontChunk or by hand.
 * Where both are loaded, the font list must be read before the characters, because they follow
 * each other in one open file.
 */
#include <itempool/WordInfoCollect.h>

#include <classlib/Archive.h>
#include <gtest/gtest.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds a character record whose stored and shown codes agree. The whole struct is zeroed first
// because OldTextFile::Record writes its raw bytes and the model test compares nValue, so a field
// left unset would make results vary from run to run.
tagWORDINFO Char(WORD code)
{
    tagWORDINFO r;
    std::memset(&r, 0, sizeof(r));
    r.nCode = code;
    r.nShowCode = code;
    return r;
}

// A font record of the older format with its four font numbers.
tagWORDINFO FontRecord(std::initializer_list<short> ids)
{
    tagWORDINFO r;
    std::memset(&r, 0, sizeof(r));
    r.nCode = WORD_FONT;
    // The copy has no length check, so the list must not be longer than nFontID.
    std::copy(ids.begin(), ids.end(), r.nFontID);
    return r;
}

// The value is narrowed to a short, so it has to fit one; the tests here use colour numbers from 0
// to 8.
tagWORDINFO Colour(int value)
{
    tagWORDINFO r;
    std::memset(&r, 0, sizeof(r));
    r.nCode = WORD_COLOR;
    r.nValue = static_cast<short>(value);
    return r;
}

// Every record of a chain in order, heads, links and the end left out.
std::vector<tagWORDINFO> ChainRecords(CWordInfoCollect& store, int first)
{
    std::vector<tagWORDINFO> out;
    for (int b = first; b >= 0; b = store.GetNextBlock(b)) {
        const tagWORDINFO* p = store.GetTextBlockInfo(b);
        // Index 0 is the head and index used - 1 is the link or the end, so the records proper are
        // 1 to used - 2. A block with 34 used slots gives 32 records.
        for (int i = 1; i < store.GetCurrBlockUsed(b) - 1; ++i)
            out.push_back(p[i]);
    }
    return out;
}

// The codes of a chain's characters in order.
std::vector<WORD> CharacterCodes(CWordInfoCollect& store, int first)
{
    std::vector<WORD> codes;
    for (const tagWORDINFO& r : ChainRecords(store, first)) {
        // Attribute records are dropped, so an equal code list says nothing about formatting;
        // WalkColours checks that side.
        if (IsCharacterCode(r.nCode))
            codes.push_back(r.nCode);
    }
    return codes;
}

// Heads name the block before, every block stays below its size.
void ExpectChainSound(CWordInfoCollect& store, int first)
{
    int prev = -1;
    // The step stores b in prev before moving on, so each block is compared with the one just left
    // and the first block with -1.
    for (int b = first; b >= 0; prev = b, b = store.GetNextBlock(b)) {
        EXPECT_EQ(store.GetPrevBlock(b), prev) << "block " << b;
        EXPECT_LT(store.GetCurrBlockUsed(b), store.GetBlockRecords());
    }
}

// The position of the k-th character; k equal to the count gives the record
// after the last one (or the caret of an empty chain).
void CharPos(CWordInfoCollect& store, int first, int k, int emptyIndex, int& b, int& i)
{
    EDITINFO e;
    b = first;
    i = 1;
    int n = 0;
    int lb = -1, li = 0;
    // The last argument is 0 for the first call, so a character at the start position itself
    // counts, and 1 afterwards, which steps past the current one. With k = 2 on the text abc, the
    // third pass has n = 2 and returns the place of c.
    for (int more = store.GetNextRealWord(b, i, &e, 0); more; more = store.GetNextRealWord(b, i, &e, 1), ++n) {
        if (n == k)
            return;
        // The last character found is kept separately, because b and i are not relied on after the
        // call that finds no more.
        lb = b;
        li = i;
    }
    // With no character to measure from, the caller's caret index is what places new text between
    // the two copies of the formats.
    if (lb < 0) {
        b = first;
        i = emptyIndex;
        return;
    }
    b = lb;
    i = li;
    // One step past the last character stays in front of the closing format records. Going to the
    // chain's end instead would put new text behind them.
    store.MoveNext(b, i);
}

// One character as the plain model sees it: its code and the colour in force, with no attribute
// records. The store may arrange those records as it likes, as long as each character still
// resolves to this colour.
struct ModelChar {
    WORD code;
    int colour;
};

std::vector<ModelChar> WalkColours(CWordInfoCollect& store, int first)
{
    std::vector<ModelChar> out;
    EDITINFO e;
    int b = first, i = 1;
    for (int more = store.GetNextRealWord(b, i, &e, 0); more; more = store.GetNextRealWord(b, i, &e, 1)) {
        // The colour is worked out in two ways: e gathers it while walking forward from the
        // chain's start, and GetCurrentEditInfo answers for this single position. Both must agree,
        // or the caret would report another colour than the text has.
        EDITINFO inForce;
        EXPECT_EQ(store.GetCurrentEditInfo(&inForce, b, i), 1);
        EXPECT_EQ(inForce.nColorIndex, e.nColorIndex);
        out.push_back({static_cast<WORD>(e.nWord), e.nColorIndex});
    }
    return out;
}

} // namespace

TEST(TextRecords, FreshAttributesGiveTheFifteenFormatsInOrder)
{
    CWordInfoCollect store;
    EDITINFO fresh;
    tagWORDINFO formats[WORD_FORMATCOUNT];
    // A fatal check, because formats is uninitialised and the loop below would read slots the call
    // had not filled.
    ASSERT_EQ(store.SetWordInfo(&fresh, formats), 15);
    const int order[] = {4, 3, 5, 6, 7, 8, 10, 11, 9, 12, 17, 14, 15, 16, 13};
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(formats[k].nCode, order[k]);
        if (formats[k].nCode == WORD_FONT) {
            for (short id : formats[k].nFontID)
                EXPECT_EQ(id, -1);
        } else if (formats[k].nCode == WORD_FRAME) {
            EXPECT_EQ(formats[k].dValue, -10000.0);
        } else if (formats[k].nCode == WORD_COLOR || formats[k].nCode == WORD_ALIGN ||
                   formats[k].nCode == WORD_VALUE14) {
            // These three codes are read through the short nValue, while the frame and the
            // remaining formats are read through the double dValue.
            EXPECT_EQ(formats[k].nValue, 0);
        } else {
            EXPECT_EQ(formats[k].dValue, 0.0);
        }
    }
}

TEST(TextRecords, LeadBytesAboveD9WithLowTrailsAreKeptWithoutTheTopBit)
{
    struct Case {
        BYTE lead, trail;
        WORD code;
    } cases[] = {{0xDA, 0x40, 0x5A40}, {0xD9, 0x40, 0xD940}, {0xDA, 0xA1, 0xDAA1}, {0xFE, 0x9E, 0x7E9E},
                 {0xFE, 0x9F, 0xFE9F}, {0xB0, 0xA1, 0xB0A1}};
    // The code is lead * 256 + trail, and the top bit is cleared for a high lead with a low trail:
    // 0xDA40 becomes 0x5A40, while 0xD940 and 0xDAA1 stay whole. The cases sit on both sides of
    // each border, with trail 0x9E against 0x9F for lead 0xFE. Reading the lead back must restore
    // the bit, so 0x5A40 gives 0xDA again.
    for (const Case& c : cases) {
        EXPECT_EQ(GetDoubleByteWordCode(c.lead, c.trail), c.code);
        EXPECT_EQ(GetWordLeadByte(c.code), c.lead);
        EXPECT_EQ(GetWordTrailByte(c.code), c.trail);
    }
}

TEST(TextRecords, AFontRecordLeavesANegativeThirdFontAndTheFourthAlone)
{
    CWordInfoCollect store;
    EDITINFO e;
    // Values the record does not contain, so a slot that was left alone can be told from one that
    // was overwritten.
    e.nFontIndex[2] = 7;
    e.nFontIndex[3] = 9;
    tagWORDINFO r;
    std::memset(&r, 0, sizeof(r));
    r.nCode = WORD_FONT;
    r.nFontID[0] = 1;
    r.nFontID[1] = 2;
    r.nFontID[2] = -1;
    r.nFontID[3] = 4;
    store.GetEditInfo(&e, &r, 1);
    EXPECT_EQ(e.nFontIndex[0], 1);
    EXPECT_EQ(e.nFontIndex[1], 2);
    EXPECT_EQ(e.nFontIndex[2], 7);
    EXPECT_EQ(e.nFontIndex[3], 9);
}

TEST(CharacterStore, ANewChainHoldsTheFormatsTwiceWithTheCaretBetween)
{
    CWordInfoCollect store;
    EDITINFO e;
    const int b = store.AddNewTextBlock(&e);
    ASSERT_GE(b, 0);
    // Head, 15 formats, 15 formats again and the end make 32. The caret is 1 + 15 = 16, the first
    // record of the second copy, so text inserted there lands between the copies.
    EXPECT_EQ(store.GetCurrBlockUsed(b), 32);
    EXPECT_EQ(e.nStoreBlock, b);
    EXPECT_EQ(e.nStoreIndex, 16);
    EXPECT_EQ(store.GetPrevBlock(b), -1);
    EXPECT_EQ(store.GetNextBlock(b), -1);
}

TEST(CharacterStore, InsertingTextFramesChangedAttributesOldNewNewOld)
{
    CWordInfoCollect store;
    EDITINFO e;
    int b = store.AddNewTextBlock(&e);
    int i = e.nStoreIndex;
    EXPECT_EQ(store.InsertString(b, i, &e, "AB", 0), 2);
    // The attributes passed equal those already in force, so just the two characters are added: 32
    // + 2 = 34. Records leave out the head, which puts A, stored at block index 16, at
    // records[15].
    EXPECT_EQ(store.GetCurrBlockUsed(b), 34);
    std::vector<tagWORDINFO> records = ChainRecords(store, b);
    EXPECT_EQ(records[15].nCode, WORD_SINGLEBYTE + 'A');
    EXPECT_EQ(records[16].nCode, WORD_SINGLEBYTE + 'B');
    EXPECT_EQ(i, 18); // after B, on the second copy of the formats

    EDITINFO red = e;
    red.nColorIndex = 3;
    EXPECT_EQ(store.InsertString(b, i, &red, "C", 0), 1);
    records = ChainRecords(store, b);
    // The 32 records grow by five: C and two colour records on each side of it. The colour nearest
    // to C is 3 on both sides and the outer one is 0, so the change can be read in either
    // direction along the chain.
    ASSERT_EQ(records.size(), 37u);
    const WORD expected[] = {WORD_COLOR, WORD_COLOR, WORD_SINGLEBYTE + 'C', WORD_COLOR, WORD_COLOR};
    // The middle value belongs to C and is not compared.
    const int values[] = {0, 3, 0, 3, 0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(records[17 + k].nCode, expected[k]);
        if (expected[k] == WORD_COLOR) {
            EXPECT_EQ(records[17 + k].nValue, values[k]);
        }
    }
}

TEST(CharacterStore, DanglingLeadByteIsNotStored)
{
    CWordInfoCollect store;
    EDITINFO e;
    int b = store.AddNewTextBlock(&e);
    int i = e.nStoreIndex;
    const char text[] = {'A', static_cast<char>(0xB0), 0};
    EXPECT_EQ(store.InsertString(b, i, &e, text, 0), 1);
    char out[16];
    // The range runs from the first record up to, but not including, the end record. The format
    // records inside it add no bytes, so just the text comes out.
    store.CopyToString(b, 1, b, store.GetCurrBlockUsed(b) - 1, out, sizeof(out));
    EXPECT_STREQ(out, "A");
}

TEST(CharacterStore, InsertModesTurnBytesIntoCodes)
{
    // Mode 0 joins byte pairs and marks the rest as single bytes, mode 1 stores every byte by
    // itself, and mode 2 joins pairs like mode 0 but gives the letter a WORD_LETTER code.
    struct Case {
        int mode;
        std::vector<WORD> codes;
    } cases[] = {{0, {WORD_SINGLEBYTE + 'a', 0xB0A1, 0x5A40}},
                 {1, {WORD_SINGLEBYTE + 'a', WORD_SINGLEBYTE + 0xB0, WORD_SINGLEBYTE + 0xA1, WORD_SINGLEBYTE + 0xDA,
                      WORD_SINGLEBYTE + 0x40}},
                 {2, {WORD_LETTER + 'a', 0xB0A1, 0x5A40}}};
    for (const Case& c : cases) {
        CWordInfoCollect store;
        EDITINFO e;
        int b = store.AddNewTextBlock(&e);
        int i = e.nStoreIndex;
        store.InsertString(b, i, &e, "a\xB0\xA1\xDA\x40", c.mode);
        EXPECT_EQ(CharacterCodes(store, b), c.codes) << "mode " << c.mode;
    }
}

TEST(CharacterStore, ReplacedTextKeepsFormatsShownCodesAndPlaces)
{
    CWordInfoCollect store;
    EDITINFO e;
    int b = store.AddNewTextBlock(&e);
    int i = e.nStoreIndex;
    store.InsertString(b, i, &e, "ab", 0);
    EDITINFO red = e;
    red.nColorIndex = 3;
    store.InsertString(b, i, &red, "cd", 0);
    tagWORDINFO* block = store.GetTextBlockInfo(b);
    // Each character gets a different position, so a replacement that moved or reset one would
    // show up in the byte comparison below.
    for (int k = 1; k < store.GetCurrBlockUsed(b); ++k) {
        if (IsCharacterCode(block[k].nCode))
            block[k].Pos = {10.0 * k, 2.0 * k};
    }
    const std::vector<tagWORDINFO> before = ChainRecords(store, b);

    // Lead bytes keep the stored form's rule; a lead byte that ends the text is dropped.
    CString text("\xDA\x40Z\xB0\xA1\xB0");
    // The result is the length of the text in bytes, not the number of characters changed. These
    // six bytes form three codes and one dropped lead byte, so the fourth character keeps its d.
    EXPECT_EQ(store.ReplaceTextContent(b, 1, text), 6);
    const std::vector<tagWORDINFO> after = ChainRecords(store, b);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k) {
        // The shown code stays that of the old character, so after a replacement nCode and
        // nShowCode may differ.
        EXPECT_EQ(after[k].nShowCode, before[k].nShowCode) << k;
        EXPECT_EQ(std::memcmp(after[k].byValue, before[k].byValue, sizeof(after[k].byValue)), 0) << k;
        if (!IsCharacterCode(after[k].nCode)) {
            EXPECT_EQ(after[k].nCode, before[k].nCode) << k;
        }
    }
    EXPECT_EQ(CharacterCodes(store, b), (std::vector<WORD>{0x5A40, WORD_SINGLEBYTE + 'Z', 0xB0A1, WORD_SINGLEBYTE + 'd'}));

    // Text beyond the chain's characters is not added.
    CString longer("vwxyz");
    // Five again counts the bytes given, although the chain has four characters and z finds no
    // place.
    EXPECT_EQ(store.ReplaceTextContent(b, 1, longer), 5);
    EXPECT_EQ(ChainRecords(store, b).size(), before.size());
    EXPECT_EQ(CharacterCodes(store, b),
              (std::vector<WORD>{WORD_SINGLEBYTE + 'v', WORD_SINGLEBYTE + 'w', WORD_SINGLEBYTE + 'x',
                                 WORD_SINGLEBYTE + 'y'}));
}

TEST(CharacterStore, AFullBlockSplitsIntoTheTailBlockAndANewBlockBetween)
{
    CWordInfoCollect store;
    const int b = store.AddNewTextBlock();
    std::vector<tagWORDINFO> fill;
    for (int k = 0; k < 253; ++k)
        fill.push_back(Char(static_cast<WORD>(WORD_SINGLEBYTE + (k % 200))));
    int pb = b, pi = 1;
    // A chain opened without attributes starts with just its head and end, so 253 records bring it
    // to 255 used slots, the fullest state before a split.
    ASSERT_EQ(store.InsertNewWordInfo(pb, pi, fill.data(), 253), 253);
    ASSERT_EQ(store.GetCurrBlockUsed(b), 255);
    const std::vector<tagWORDINFO> before = ChainRecords(store, b);

    const tagWORDINFO one = Char(0xB0A1);
    pb = b;
    pi = 100;
    // Records 1 to 99 stay in the first block and the other 253 - 99 = 154 move to the tail. The
    // new record gets a block of its own, which leaves both neighbours room to grow.
    ASSERT_EQ(store.InsertNewWordInfo(pb, pi, &one, 1), 1);
    const int middle = store.GetNextBlock(b);
    ASSERT_GE(middle, 0);
    const int tail = store.GetNextBlock(middle);
    ASSERT_GE(tail, 0);
    EXPECT_EQ(store.GetNextBlock(tail), -1);
    EXPECT_EQ(store.GetCurrBlockUsed(b), 101);      // head, 99 records, link
    EXPECT_EQ(store.GetCurrBlockUsed(middle), 3);   // head, the record, link
    EXPECT_EQ(store.GetCurrBlockUsed(tail), 156);   // head, 154 records, end
    EXPECT_EQ(pb, middle);
    // The position ends one past the inserted record, which here is the middle block's link.
    EXPECT_EQ(pi, 2);
    ExpectChainSound(store, b);

    std::vector<tagWORDINFO> expected = before;
    // Block index 100 is offset 99 in the flat list, since the head is not part of it.
    expected.insert(expected.begin() + 99, one);
    const std::vector<tagWORDINFO> after = ChainRecords(store, b);
    ASSERT_EQ(after.size(), expected.size());
    for (size_t k = 0; k < after.size(); ++k)
        EXPECT_EQ(after[k].nCode, expected[k].nCode) << k;
}

TEST(CharacterStore, RemovalAcrossBlocksFreesTheBlockItEmpties)
{
    // Small blocks make a short chain span several: with used slots below 16, at most 13 are left
    // for records beside the head and the link, so 30 records need three blocks or more.
    CWordInfoCollect store(16);
    const int b = store.AddNewTextBlock();
    std::vector<tagWORDINFO> fill;
    for (int k = 0; k < 30; ++k)
        fill.push_back(Char(static_cast<WORD>(WORD_SINGLEBYTE + 'a' + k % 26)));
    int pb = b, pi = 1;
    store.InsertNewWordInfo(pb, pi, fill.data(), 30);
    std::vector<tagWORDINFO> model = ChainRecords(store, b);
    ASSERT_EQ(model.size(), 30u);
    int blocks = 0;
    for (int x = b; x >= 0; x = store.GetNextBlock(x))
        ++blocks;
    ASSERT_GE(blocks, 3);

    // From the middle of the first block through the whole second one and into the third.
    const int second = store.GetNextBlock(b);
    const int secondRecords = store.GetCurrBlockUsed(second) - 2;
    const int firstRecords = store.GetCurrBlockUsed(b) - 2;
    // Index 3 leaves two records of the first block in place. With 10 records in the first block
    // and 13 in the second, for example, the count would be 8 + 13 + 1 = 22.
    const int count = (firstRecords - 2) + secondRecords + 1;
    pb = b;
    pi = 3;
    store.RemoveWordInfo(pb, pi, count);
    model.erase(model.begin() + 2, model.begin() + 2 + count);
    const std::vector<tagWORDINFO> after = ChainRecords(store, b);
    ASSERT_EQ(after.size(), model.size());
    for (size_t k = 0; k < after.size(); ++k)
        EXPECT_EQ(after[k].nCode, model[k].nCode);
    EXPECT_NE(store.GetNextBlock(b), second);
    ExpectChainSound(store, b);
    // The freed block is the next one handed out.
    EXPECT_EQ(store.AddNewTextBlock(), second);
}

TEST(CharacterStore, PositionsCompareInChainOrderNotByBlockNumber)
{
    CWordInfoCollect store;
    const int first = store.AddNewTextBlock();
    const int later = store.AppendTextBlock(first);
    // Appending puts the new block directly behind the given one, so this block, though created
    // last, comes before the one created earlier. A comparison by creation order would get the
    // next checks wrong.
    const int between = store.AppendTextBlock(first);
    EXPECT_EQ(store.GetNextBlock(first), between);
    EXPECT_EQ(store.GetNextBlock(between), later);
    EXPECT_EQ(store.ComparePosition(later, 1, between, 1), 1);
    EXPECT_EQ(store.ComparePosition(between, 1, later, 1), -1);
    EXPECT_EQ(store.ComparePosition(first, 1, first, 1), 0);
    EXPECT_EQ(store.ComparePosition(first, 2, first, 1), 1);
}

TEST(CharacterStore, TextComesBackAsGbkBytes)
{
    CWordInfoCollect store;
    // A double-byte code with a zero trail (a cut-off lead byte) gives no bytes.
    const tagWORDINFO records[] = {Char(WORD_SINGLEBYTE + 'a'), Char(WORD_PARAEND), Char(WORD_ROWBREAK), Char(0x5A40),
                                   Colour(2), Char(0xB000)};
    char out[16] = {};
    const int n = store.CopyToString(out, 0, sizeof(out), records, 6);
    // One byte for a, two for the paragraph end and row break together, and two for the
    // double-byte character, whose lead gets its top bit back. The colour record adds nothing.
    ASSERT_EQ(n, 5);
    EXPECT_EQ(std::string(out, 5), std::string("a\r\n\xDA\x40"));
    // Room runs out two bytes before the buffer's end.
    EXPECT_EQ(store.CopyToString(out, 0, 4, records, 5), 3);
}

TEST(CharacterStore, BlocksOutOfRangeAnswerMinusOneAndNegativeOnesSayPrevBlockError)
{
    CWordInfoCollect store;
    testkit::MessageBoxRecorder boxes;
    EXPECT_EQ(store.AppendTextBlock(-1), -1);
    EXPECT_EQ(store.GetPrevBlock(-2), -1);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "文字块链错误");
    EXPECT_EQ(store.AppendTextBlock(5), -1);
    EXPECT_EQ(store.GetPrevBlock(5), -1);
    EXPECT_EQ(store.GetNextBlock(-3), -1);
    EXPECT_EQ(store.GetCurrBlockUsed(9), -1);
    EDITINFO e;
    EXPECT_EQ(store.GetCurrentEditInfo(&e, 0, 1), -1);
    // Still two boxes: an index past the last block, and a negative one given to GetNextBlock, are
    // answered with -1 and no message.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST(CharacterStore, RecordsFollowAPlainModelThroughRandomInsertsAndRemovals)
{
    // The fixed seed makes a failing step come back on the next run, so the step number in the
    // message is enough to find it.
    std::mt19937 rng(13);
    CWordInfoCollect store(24);
    const int first = store.AddNewTextBlock();
    std::vector<tagWORDINFO> model;
    for (int step = 0; step < 600; ++step) {
        const int total = static_cast<int>(model.size());
        const int at = static_cast<int>(rng() % (total + 1));
        int b = -1, i = 0;
        // Turns a flat record number into block and index. When at equals total, this is the place
        // after the last record, where an insert appends.
        store.GetWordStartPos(first, at, b, i);
        if (rng() % 3 != 0 || total == 0) {
            // Up to 40 records go in at once, more than one block of 24 can take, so a single
            // insert may have to add several blocks.
            const int k = 1 + static_cast<int>(rng() % 40);
            std::vector<tagWORDINFO> recs;
            for (int n = 0; n < k; ++n)
                recs.push_back(rng() % 4 ? Char(static_cast<WORD>(0xB0A1 + rng() % 50))
                                         : Colour(static_cast<int>(rng() % 9)));
            ASSERT_EQ(store.InsertNewWordInfo(b, i, recs.data(), k), k);
            model.insert(model.begin() + at, recs.begin(), recs.end());
        } else {
            // The inner minimum is 0 when at equals total, and the outer maximum keeps the modulus
            // from being zero. That case then skips the step, as there is nothing behind the
            // position to remove.
            const int k = 1 + static_cast<int>(rng() % std::max(1, std::min(30, total - at)));
            if (at == total)
                continue;
            store.RemoveWordInfo(b, i, std::min(k, total - at));
            model.erase(model.begin() + at, model.begin() + at + std::min(k, total - at));
        }
        const std::vector<tagWORDINFO> got = ChainRecords(store, first);
        ASSERT_EQ(got.size(), model.size()) << "step " << step;
        for (size_t n = 0; n < got.size(); ++n) {
            ASSERT_EQ(got[n].nCode, model[n].nCode) << "step " << step << " record " << n;
            ASSERT_EQ(got[n].nValue, model[n].nValue);
        }
        ExpectChainSound(store, first);
        // The store's own count from the first record on must match as well, since it is worked
        // out without ChainRecords.
        ASSERT_EQ(store.GetBlockSize(first, 1, -2, 0), static_cast<int>(model.size()));
    }
}

TEST(CharacterStore, AttributesInForceFollowAPlainModelThroughRandomEdits)
{
    std::mt19937 rng(7);
    CWordInfoCollect store(32);
    EDITINFO base;
    const int first = store.AddNewTextBlock(&base);
    // Kept for steps that empty the chain: CharPos then has no character to go by and returns this
    // caret.
    const int emptyIndex = base.nStoreIndex;
    std::vector<ModelChar> model;
    for (int step = 0; step < 1000; ++step) {
        const int total = static_cast<int>(model.size());
        const int op = static_cast<int>(rng() % 4);
        std::string trace;
        // Inserting is chosen for two of the four draws, and also whenever fewer than two
        // characters are left.
        if (op <= 1 || total < 2) {
            const int at = static_cast<int>(rng() % (total + 1));
            EDITINFO wanted = base;
            wanted.nColorIndex = static_cast<int>(rng() % 4);
            std::string text;
            const int n = 1 + static_cast<int>(rng() % 6);
            for (int k = 0; k < n; ++k)
                text += static_cast<char>('a' + rng() % 26);
            int b, i;
            // Positions are looked up anew in each step, because earlier edits may have moved
            // records or freed the block they were in.
            CharPos(store, first, at, emptyIndex, b, i);
            trace = "insert " + text + " at " + std::to_string(at) + " colour " + std::to_string(wanted.nColorIndex);
            ASSERT_EQ(store.InsertString(b, i, &wanted, text.c_str(), 0), n);
            for (int k = 0; k < n; ++k) {
                // The inserted text takes the wanted colour whatever its neighbours have, and the
                // neighbours keep theirs. This is what the old, new, new, old framing has to
                // deliver.
                const ModelChar typed = {static_cast<WORD>(WORD_SINGLEBYTE + text[k]), wanted.nColorIndex};
                model.insert(model.begin() + at + k, typed);
            }
        } else {
            int s = static_cast<int>(rng() % total), e = static_cast<int>(rng() % total);
            if (s > e)
                std::swap(s, e);
            int b1, i1, b2, i2;
            CharPos(store, first, s, emptyIndex, b1, i1);
            // The selection is half open: s..e in the model becomes the position of s up to the
            // position of e + 1, which may be the place after the last character.
            CharPos(store, first, e + 1, emptyIndex, b2, i2);
            trace = (op == 2 ? "remove " : "recolour ") + std::to_string(s) + ".." + std::to_string(e);
            if (op == 2) {
                ASSERT_EQ(store.RemoveSelWord(b1, i1, b2, i2), 1);
                model.erase(model.begin() + s, model.begin() + e + 1);
            } else {
                const int colour = static_cast<int>(rng() % 4);
                ASSERT_EQ(store.ReplaceWordAttriute(b1, i1, b2, i2, WORD_COLOR, Colour(colour), nullptr, 0, first), 1);
                for (int k = s; k <= e; ++k)
                    model[k].colour = colour;
            }
        }
        SCOPED_TRACE(trace);
        const std::vector<ModelChar> got = WalkColours(store, first);
        // The sizes are checked fatally before the loop indexes both vectors.
        ASSERT_EQ(got.size(), model.size()) << "step " << step;
        for (size_t k = 0; k < got.size(); ++k) {
            ASSERT_EQ(got[k].code, model[k].code) << "step " << step << " char " << k;
            ASSERT_EQ(got[k].colour, model[k].colour) << "step " << step << " char " << k;
        }
        ExpectChainSound(store, first);
    }
}

TEST(CharacterStore, SelectAllBlockSpansTheChainsCharacters)
{
    CWordInfoCollect store;
    EDITINFO e;
    int b = store.AddNewTextBlock(&e);
    int i = e.nStoreIndex;
    store.InsertString(b, i, &e, "xyz", 0);
    EDITINFO start, end;
    // The start is the first character rather than the first format record, and the end is
    // exclusive, so both can be passed straight to CopyToString.
    store.SelectAllBlock(&start, &end, b);
    char out[16];
    store.CopyToString(start.nStoreBlock, start.nStoreIndex, end.nStoreBlock, end.nStoreIndex, out, sizeof(out));
    EXPECT_STREQ(out, "xyz");
}

TEST(CharacterStore, ParagraphEndsAreFoundForward)
{
    CWordInfoCollect store;
    EDITINFO e;
    int b = store.AddNewTextBlock(&e);
    int i = e.nStoreIndex;
    store.InsertString(b, i, &e, "ab\rcd", 0);
    int pb = b, pi = 1;
    // A result of 1 means a paragraph end was found, and the position moves past it to c. The
    // second call finds none, returns 0 and stops on the last character, not behind it.
    ASSERT_EQ(store.GetParaFinishPos(pb, pi), 1);
    EXPECT_EQ(store.GetTextBlockInfo(pb)[pi].nCode, WORD_SINGLEBYTE + 'c');
    ASSERT_EQ(store.GetParaFinishPos(pb, pi), 0);
    EXPECT_EQ(store.GetTextBlockInfo(pb)[pi].nCode, WORD_SINGLEBYTE + 'd');
}

namespace {

// Collects the bytes of an older text file in memory. Values are appended in call order with no
// padding, so callers write the font list first, then the record count as a short, then that many
// records.
class OldTextFile {
public:
    void Short(short v) { Bytes(&v, 2); }
    void Bytes(const void* p, size_t n)
    {
        const uint8_t* c = static_cast<const uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), c, c + n);
    }
    // The record goes out as its raw memory, so the file layout is the struct layout and unset
    // fields would end up in the file.
    void Record(const tagWORDINFO& r) { Bytes(&r, sizeof(r)); }
    // The font list: kind 0 and the face of each font, then the end mark.
    void FontList(std::initializer_list<const char*> faces)
    {
        for (const char* face : faces) {
            Short(0);
            // The length leaves out the closing zero, and the face follows without one: Arial
            // becomes 0, 5 and five bytes.
            Short(static_cast<short>(std::strlen(face)));
            Bytes(face, std::strlen(face));
        }
        Short(-5);
    }
    testkit::Bytes Content() const { return testkit::Bytes(m_bytes.begin(), m_bytes.end()); }
    void Save(const testkit::TempFile& file) const { testkit::WriteFileBytes(file.Path(), m_bytes); }

private:
    testkit::Bytes m_bytes;
};

} // namespace

TEST(CharacterStore, OlderFormatCharactersMapFontNumbersThroughTheFontList)
{
    OldTextFile old;
    old.FontList({"Arial", "Liberation Serif"});
    const tagWORDINFO fonts = FontRecord({1, 0, -1, 7});
    tagWORDINFO stray;
    std::memset(&stray, 0, sizeof(stray));
    // The count includes the zeroed record, which the reader drops; four records are read and
    // three are kept.
    old.Short(4);
    old.Record(fonts);
    old.Record(Char(WORD_SINGLEBYTE + 'A'));
    old.Record(stray);
    old.Record(Char(WORD_SINGLEBYTE + 'B'));
    testkit::TempFile saved;
    old.Save(saved);

    CWordInfoCollect store;
    CFile file;
    ASSERT_TRUE(file.Open(saved.Path().c_str(), CFile::modeRead));
    // This call leaves the file just behind the list's end mark, where the character count begins.
    // It also sets up the number mapping that the next load uses.
    ASSERT_EQ(store.GetFontMetric()->LoadFrom(file), 1);
    int first = -1;
    ASSERT_EQ(store.LoadFrom(file, first), 1);
    file.Close();

    const std::vector<tagWORDINFO> records = ChainRecords(store, first);
    ASSERT_EQ(records.size(), 3u);
    // Number 1 in the file is the second face of the list. Its index in the store's own table need
    // not be 1, so it is asked for and not assumed.
    const int serif = store.GetFontMetric()->GetKeyFontIndex(1);
    EXPECT_GT(serif, 0);
    EXPECT_STREQ(store.GetFontMetric()->GetAt(serif).szFaceName, "Liberation Serif");
    EXPECT_EQ(records[0].nFontID[0], serif);
    EXPECT_EQ(records[0].nFontID[1], 0);
    // A negative number means no font and passes through without mapping.
    EXPECT_EQ(records[0].nFontID[2], -1);
    EXPECT_EQ(records[0].nFontID[3], 0); // a number the list does not hold maps to font 0
    EXPECT_EQ(records[1].nCode, WORD_SINGLEBYTE + 'A');
    EXPECT_EQ(records[2].nCode, WORD_SINGLEBYTE + 'B');
}

TEST(CharacterStore, OlderFormatReadersStopWhereTheFileEnds)
{
    OldTextFile old;
    old.Short(0);
    old.Short(5);
    old.Bytes("Arial", 5);
    testkit::TempFile fontsOnly; // no end mark: a truncated list
    old.Save(fontsOnly);
    CWordInfoCollect store;
    CFile file;
    ASSERT_TRUE(file.Open(fontsOnly.Path().c_str(), CFile::modeRead));
    EXPECT_EQ(store.GetFontMetric()->LoadFrom(file), 0);
    file.Close();

    OldTextFile chars;
    // Announces three records but supplies one, so the reader meets the end of the file in the
    // middle of its loop and must report 0.
    chars.Short(3);
    chars.Record(Char(WORD_SINGLEBYTE + 'x'));
    testkit::TempFile cut;
    chars.Save(cut);
    ASSERT_TRUE(file.Open(cut.Path().c_str(), CFile::modeRead));
    int first = -1;
    EXPECT_EQ(store.LoadFrom(file, first), 0);
    file.Close();
}

namespace {

// The older format's font list, then a block of characters with a font
// record; the second seed has no font list of its own.
std::vector<testkit::Bytes> OlderFormatSeeds()
{
    OldTextFile withFonts;
    withFonts.FontList({"Arial", "Liberation Serif"});
    const tagWORDINFO fonts = FontRecord({1, 0, -1, 0});
    OldTextFile noFonts;
    noFonts.FontList({});
    for (OldTextFile* file : {&withFonts, &noFonts}) {
        // One font record and the four letters of Sign make five. In the second seed the list is
        // just its end mark, so font number 1 in the record has no face to map to.
        file->Short(5);
        file->Record(fonts);
        for (char c : std::string("Sign"))
            file->Record(Char(static_cast<WORD>(WORD_SINGLEBYTE + c)));
    }
    return {withFonts.Content(), noFonts.Content()};
}

} // namespace

TEST(CharacterStore, OlderFormatHostileFiles)
{
    testkit::MessageBoxRecorder boxes;
    CWordInfoCollect store;
    testkit::ScratchFile file;
    testkit::MutationRun run("older text");
    const std::vector<testkit::Bytes> seeds = OlderFormatSeeds();
    run.Seed("with fonts", seeds[0]).Seed("without fonts", seeds[1]).Library("ItemPool.dll");
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        // The store is shared by all inputs and has to be emptied, or blocks from an earlier input
        // would still be there.
        store.RemoveAll();
        int first = -1;
        // A refused file is an acceptable outcome. The checks below apply to files both readers
        // accept, whose chains must be as well formed as edited ones.
        if (!store.GetFontMetric()->LoadFrom(file) || !store.LoadFrom(file, first))
            return;
        ExpectChainSound(store, first);
        for (const tagWORDINFO& record : ChainRecords(store, first))
            EXPECT_TRUE(IsCharacterCode(record.nCode) || IsFormatCode(record.nCode)) << record.nCode;
    }));
}

testkit::Bytes FontChunk(CFontMetricCollect& fonts)
{
    testkit::TempFile temp;
    {
        // The inner scope ends before the file is read back: the archive goes first and writes out
        // its buffer, then the file closes. Without it, the returned bytes could be incomplete.
        CFile out;
        out.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        fonts.WriteToFile(ar);
    }
    return testkit::ReadFileBytes(temp.Path());
}

TEST(FontTable, StreamChunkHostileFiles)
{
    testkit::MessageBoxRecorder boxes;
    CFontMetricCollect fonts;
    tagLANGUAGEINFO lang = {};
    lang.nCharSet = 1;
    for (const char* face : {"Liberation Serif", "WenQuanYi Zen Hei"}) {
        CString name(face);
        // The index is ignored; the call is made so that the table holds these faces when the
        // chunk is written.
        fonts.GetFontIndex(name, 0, lang);
    }
    const testkit::Bytes full = FontChunk(fonts);
    testkit::Bytes older;
    for (const char* face : {"Arial", "Liberation Serif"}) {
        const int kind = 0;
        char name[32] = {};
        // Copies at most 31 bytes into a zeroed buffer, so the name is always terminated.
        std::strncpy(name, face, sizeof(name) - 1);
        older.insert(older.end(), reinterpret_cast<const uint8_t*>(&kind), reinterpret_cast<const uint8_t*>(&kind) + 4);
        older.insert(older.end(), name, name + sizeof(name));
    }
    const int count = 2;
    // The count goes in front last. The older chunk is then 4 + 2 * (4 + 32) = 76 bytes: the
    // count, and for each font a kind and a name of fixed width.
    older.insert(older.begin(), reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 4);

    testkit::ScratchFile file;
    for (int version : {int(CFontMetricCollect::STREAM_VERSION), 111}) {
        testkit::MutationRun run(version == 111 ? "older font chunk" : "font chunk");
        run.Seed("fonts", version == 111 ? older : full).Library("ItemPool.dll");
        EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
            file.Rewrite(data, size);
            CArchive ar(&file, CArchive::load);
            // Ties the result to the input size, so a huge count in a damaged chunk cannot lead to
            // a huge result. For the unchanged 76-byte seed, the limit is 80.
            EXPECT_LE(fonts.ReadFromFile(ar, version), 4 + size);
        }));
    }
}

TEST(LetterForms, HostileFormFiles)
{
    // Each line has a letter, four numbers and a closing 0 or 1. The third letter is the byte
    // 0xC8, which would be negative as a signed char, so a lookup by letter has to treat it as
    // unsigned.
    const std::string seed = "a 1 2 3 4 0\r\nb 200 201 202 203 1\r\n\xC8 10 11 12 13 0\r\n";
    testkit::ScratchFile file;
    CString path(file.Path());
    testkit::MutationRun run("letter forms");
    run.Seed("forms", testkit::Bytes(seed.begin(), seed.end())).Library("ItemPool.dll");
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        // A new object for each input, so the entry count comes from this file alone.
        CWeiWordChange forms;
        forms.ReadDataFromFile(path);
        EXPECT_LE(forms.GetEntryCount(), int(CWeiWordChange::MAX_ENTRIES));
        // All 256 letters are looked up whether or not the file defined them. The second argument
        // cycles through 0 to 3, so letter 5 is asked with 1 and letter 200 with 0.
        for (int letter = 0; letter < 256; ++letter)
            forms.GetRealWeiWord(static_cast<unsigned char>(letter), letter & 3);
    }));
}
