/*
 * Saves text blocks through an archive to a temporary file and reads the bytes back into another
 * pool, to pin down the stream format of one text element. WritePayload and WriteFonts give the
 * bytes, ReadPayload joins and loads them, and Dump turns a block into a string, so two blocks are
 * compared by comparing strings. OlderCurvePayload builds by hand what earlier versions held. The
 * payload carries no version number of its own, so the reading pool's m_nVersion has to match the
 * bytes. The last test feeds damaged payloads to the reader.
 */
#include "TextBlockFixture.h"

#include <classlib/Archive.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <sstream>

namespace textstreamtest {

using textblocktest::TextBlocks;

// The payload of one element as the document stream holds it.
testkit::Bytes WritePayload(CTextSet& texts, int block, DWORD* pWritten = nullptr)
{
    // The inner scope ends before the file is read back. The archive is declared after the file
    // and so is destroyed first, while the file it writes to still exists.
    testkit::TempFile temp;
    {
        CFile out;
        out.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        const DWORD written = texts.WriteEle(ar, block);
        if (pWritten)
            *pWritten = written;
    }
    return testkit::ReadFileBytes(temp.Path());
}

testkit::Bytes WriteFonts(CTextSet& texts)
{
    testkit::TempFile temp;
    {
        CFile out;
        out.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        texts.GetFontmetric()->WriteToFile(ar);
    }
    return testkit::ReadFileBytes(temp.Path());
}

// Reads a font chunk, then the payload; the block read, -1 for none.
int ReadPayload(CTextSet& texts, const testkit::Bytes& fonts, const testkit::Bytes& payload, DWORD* pRead = nullptr,
                bool* pFailed = nullptr)
{
    // Fonts and payload share one archive: reading the font chunk leaves the archive standing at
    // the first byte of the payload. With no fonts given, that step is skipped and the payload
    // starts at byte 0.
    testkit::ScratchFile file;
    testkit::Bytes all = fonts;
    all.insert(all.end(), payload.begin(), payload.end());
    file.Rewrite(all.data(), all.size());
    CArchive ar(&file, CArchive::load);
    if (!fonts.empty())
        texts.GetFontmetric()->ReadFromFile(ar);
    // ReadEle reports no block as -1, so -2 coming back means it never set the argument.
    int block = -2;
    const DWORD read = texts.ReadEle(ar, block, 0);
    if (pRead)
        *pRead = read;
    if (pFailed)
        *pFailed = ar.IsFailed() != 0;
    return block;
}

// Everything of a block that the stream keeps: its settings and every
// record of its chain (the places of characters excepted: the layout
// writes them).
std::string Dump(CTextSet& texts, int block)
{
    std::ostringstream out;
    const tagTEXTBLOCK& b = texts.GetBlock(block);
    const CDRect frame = texts.GetEleRealRectOut(block);
    CMatric matrix;
    out << "flags " << b.nFlags << " break " << b.nBreakStyle << " columns " << b.nColumns << " gap "
        << b.dColumnGap << " align " << b.nWholeAlign << " page " << b.nPage << " frame " << frame.left << ","
        << frame.top << "," << frame.right << "," << frame.bottom;
    // The nine matrix numbers appear only when the block has a matrix, so a matrix lost or gained
    // on the way also changes the string.
    if (texts.GetTransMatric(matrix, block))
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out << " " << matrix.GetData(r, c);
    out << "\n";
    CWordInfoCollect* store = texts.GetWordInfoCollect();
    for (int s = store->GetFirstBlock(b.nStartBlock); s >= 0; s = store->GetNextBlock(s)) {
        const tagWORDINFO* records = store->GetTextBlockInfo(s);
        // The first and last record of each store block are left out. A block with 5 records used
        // gives records 1 to 3.
        for (int i = 1; i < store->GetCurrBlockUsed(s) - 1; ++i) {
            const tagWORDINFO& r = records[i];
            out << r.nCode << ":" << r.nShowCode;
            if (IsFormatCode(r.nCode))
                for (int k = 0; k < 16; ++k)
                    out << "." << int(r.byValue[k]);
            // Only the code pair and, for a format code, its 16 value bytes are printed. An
            // ordinary character's value bytes hold its place, which a new layout may write
            // afresh.
            out << " ";
        }
    }
    return out.str();
}

TEST_F(TextBlocks, EveryTextAttributeSurvivesSaveAndReload)
{
    attributes.nColorIndex = 3;
    attributes.nAlign = 2;
    attributes.dSlant = 0.25;
    attributes.dWidth = 7.5;
    attributes.dHeight = 9.0;
    attributes.dRowSpace = 1.5;
    attributes.dWordSpace = 0.75;
    attributes.dRotate = 0.5;
    attributes.dValue12 = 12.0;
    attributes.dValue17 = 17.0;
    attributes.nValue14 = 14;
    attributes.dBaseOffset = -1.25;
    attributes.dValue16 = 16.0;
    attributes.dFrame = 0.5;
    // Long enough for a chain of several store blocks.
    std::string text;
    // Eleven alphabets and 14 more letters, then a line break and two double-byte characters, so
    // the chain holds single-byte, break and double-byte records.
    for (int k = 0; k < 300; ++k)
        text += static_cast<char>('A' + k % 26);
    text += "\r\n\xD6\xD0\xCE\xC4";
    pool.ChangeSupportMorePage();
    const int block = MakeBlock(text.c_str(), CDRect(10.0, 20.0, 400.0, 600.0), 1, TEXTBLOCK_VERTICAL);
    texts->SetBlockNewCols(0, block, 2, 3.0);
    texts->GetBlock(block).nWholeAlign = 1;
    CMatric turn = GetStretchMatric(CDPoint(10.0, 20.0), 2.0, 1.0);
    texts->Trans2DimSelected(block, &turn);
    // Taken after the columns, the alignment and the matrix are set, since the loaded block is
    // compared with this string.
    const std::string before = Dump(*texts, block);

    const testkit::Bytes fonts = WriteFonts(*texts);
    DWORD written = 0;
    const testkit::Bytes payload = WritePayload(*texts, block, &written);
    EXPECT_EQ(written, payload.size());

    CItemPool other;
    // Fonts and payload were written in the current format, and the reader chooses the fields to
    // expect by this number. It has to be set before anything is read.
    other.m_nVersion = CFontMetricCollect::STREAM_VERSION;
    other.ChangeSupportMorePage();
    CTextSet& copy = *other.GetTextSet();
    DWORD read = 0;
    bool failed = true;
    const int loaded = ReadPayload(copy, fonts, payload, &read, &failed);
    ASSERT_GE(loaded, 0);
    EXPECT_FALSE(failed);
    EXPECT_EQ(read, payload.size());
    EXPECT_EQ(Dump(copy, loaded), before);
    // The payload holds no rows, so rows in the copy and a cleared dirty mark show that reading
    // ended with a layout.
    EXPECT_EQ(copy.GetBlock(loaded).bDirty, 0) << "laid out again when read";
    EXPECT_GT(copy.m_RowCollect.GetSizes(), 0);
}

TEST_F(TextBlocks, ASmallTextStreamByteForByte)
{
    const int block = MakeBlock("AB", CDRect(10.0, 20.0, 110.0, 120.0));
    const testkit::Bytes payload = WritePayload(*texts, block);
    const testkit::Bytes head = testkit::Hex("00000000 00000000"         // flags, line-break style
                                             "0000000000002440 0000000000003440" // frame left, top
                                             "0000000000805B40 0000000000005E40" // right, bottom
                                             "01000000 0000000000000000"          // one column, no gap
                                             "00000000 FFFFFFFF 00000000"         // alignment, no matrix, page 0
                                             "20000000");                         // 15 formats, A, B, 15 formats
    // The head is 68 bytes: 8 for flags and break style, 32 for the frame, 12 for the columns, 12
    // for alignment, matrix and page, 4 for the record count. The 32 records take 20 bytes each,
    // two codes of 2 bytes and 16 value bytes, which makes 708 in all.
    ASSERT_EQ(payload.size(), head.size() + 32 * 20);
    EXPECT_TRUE(testkit::BytesEqual(payload.data(), head.size(), head));
    const testkit::Bytes a = testkit::Hex("4101 4101 0000000000002440 0000000000003440"); // 'A' at (10, 20)
    // The 15 format records before the letter take 300 bytes, so its record starts at byte 368.
    EXPECT_TRUE(testkit::BytesEqual(payload.data() + head.size() + 15 * 20, a.size(), a));
}

TEST_F(TextBlocks, AContinuationBlockIsWrittenAsMinusOneAndReadAsNothing)
{
    pool.ChangeSupportMorePage();
    // Twenty letters overflow this small frame, and with several pages allowed the rest goes to a
    // continuation block, which the test needs.
    const int block = MakeBlock("ABCDEFGHIJKLMNOPQRST", CDRect(0.0, 0.0, 50.0, 20.0), 0);
    const int next = texts->GetBlock(block).nNextBlock;
    ASSERT_GE(next, 0);
    DWORD written = 0;
    const testkit::Bytes payload = WritePayload(*texts, next, &written);
    EXPECT_EQ(written, 4u);
    EXPECT_TRUE(testkit::BytesEqual(payload, testkit::Hex("FFFFFFFF")));
    CItemPool other;
    DWORD read = 1;
    // The two counts differ on purpose: writing a continuation reports its 4 bytes, while reading
    // it reports 0 and adds no block. The count starts at 1 so that the 0 must come from the call.
    EXPECT_EQ(ReadPayload(*other.GetTextSet(), {}, payload, &read), -1);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(other.GetTextSet()->m_BlockCollect.GetSizes(), 0);
}

// A curve block's payload as an older version wrote it: the groups of the
// curve layout a version lacks are not there.
testkit::Bytes OlderCurvePayload(int version)
{
    // The type of each literal sets its width in the stream: short(1) takes 2 bytes, 1 takes 4 and
    // 2.5 takes 8. Version 104 gives 32 bytes, 106 gives 52, 107 gives 56, 108 gives 60 and 114
    // gives 144. Changing 0.0 to 0 would shift every field after it.
    testkit::TempFile temp;
    {
        CFile out;
        out.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        ar << int(TEXTBLOCK_CURVE);
        if (version >= 107)
            ar << 1;
        ar << short(1) << short(2) << short(3) << short(4);
        if (version >= 105)
            ar << 3 << 2.5 << 0.5;
        if (version >= 110)
            ar << 1 << 90.0 << 10.0;
        if (version >= 112)
            ar << 0 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        ar << 1 << 7;
        if (version >= 108)
            ar << 2;
        ar << -1 << 0 << 0; // no matrix, page 0, no characters
    }
    return testkit::ReadFileBytes(temp.Path());
}

TEST_F(TextBlocks, OlderStreamsReadTheFieldsTheirVersionHeld)
{
    // Each row expects zero for a field its version lacks. The style is the exception: version 104
    // has only the short 1, while from 105 on the int 3 takes its place. The break style 1 comes
    // with 107, the alignment 2 with 108, and the fit flag belongs to a group written from 110 on,
    // so only 114 expects it.
    const struct {
        int version;
        int style, breakStyle, align, fit;
    } cases[] = {
        {104, 1, 0, 0, 0},
        {106, 3, 0, 0, 0},
        {107, 3, 1, 0, 0},
        {108, 3, 1, 2, 0},
        {114, 3, 1, 2, 1},
    };
    for (const auto& c : cases) {
        CItemPool other;
        other.m_nVersion = c.version;
        CTextSet& texts2 = *other.GetTextSet();
        DWORD read = 0;
        bool failed = true;
        const testkit::Bytes payload = OlderCurvePayload(c.version);
        const int block = ReadPayload(texts2, {}, payload, &read, &failed);
        ASSERT_GE(block, 0) << c.version;
        EXPECT_FALSE(failed);
        // A field read too many or too few for the version shows here, even where the values
        // happen to agree.
        EXPECT_EQ(read, payload.size()) << c.version;
        const tagTEXTBLOCK& b = texts2.GetBlock(block);
        // In a curve block nNextBlock is the index of its curve layout, not of a continuation, and
        // nPrevBlock is the graph. Code that follows block chains has to tell the two kinds apart.
        const tagCURVELAYOUTPARA para = texts2.m_CurveLayouts[b.nNextBlock];
        EXPECT_EQ(para.nStyle, c.style) << c.version;
        EXPECT_EQ(para.nEndAlign, 4);
        EXPECT_EQ(para.bFitPath, c.fit) << c.version;
        EXPECT_EQ(para.nArcKind, 7);
        EXPECT_EQ(b.nBreakStyle, c.breakStyle) << c.version;
        EXPECT_EQ(b.nWholeAlign, c.align) << c.version;
        EXPECT_EQ(b.nPrevBlock, 0) << "the graph it runs along";
    }
}

TEST(TextStream, DamagedPayloadsAreRefusedOrReadSoundly)
{
    testkit::MessageBoxRecorder boxes;
    CItemPool source;
    CTextSet& texts = *source.GetTextSet();
    EDITINFO attributes;
    attributes.nFontIndex[0] = attributes.nFontIndex[1] = 0;
    attributes.dWidth = attributes.dHeight = 10.0;
    CString text("AB\r\nC");
    CDRect frame(0.0, 0.0, 50.0, 50.0);
    const int plain = texts.InsertString(text, frame, 0, &attributes, 0, 0);
    const int columns = texts.InsertString(text, frame, 1, &attributes, 0, TEXTBLOCK_VERTICAL);
    texts.SetBlockNewCols(0, columns, 2, 1.0);
    CMatric turn = GetStretchMatric(CDPoint(0.0, 0.0), 1.0, 2.0);
    texts.Trans2DimSelected(columns, &turn);

    // The three seeds take different paths through the reader: a plain head, a head with columns
    // and a matrix, and the curve groups.
    testkit::MutationRun run("text element");
    run.Seed("plain", WritePayload(texts, plain))
        .Seed("columns with a matrix", WritePayload(texts, columns))
        .Seed("curve", OlderCurvePayload(114))
        .Library("ItemPool.dll");
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        // Each input gets a pool of its own, so what one damaged payload leaves behind cannot
        // change the result of the next.
        CItemPool pool;
        CTextSet& reader = *pool.GetTextSet();
        testkit::ScratchFile file;
        file.Rewrite(data, size);
        CArchive ar(&file, CArchive::load);
        int block = -2;
        const DWORD read = reader.ReadEle(ar, block, 0);
        // Refusing the input is a good outcome and ends this input only. A block that is accepted
        // must not claim more bytes than there were and must be laid out.
        if (block < 0)
            return;
        EXPECT_LE(read, size);
        EXPECT_EQ(reader.GetBlock(block).bDirty, 0);
    }));
}

} // namespace textstreamtest
