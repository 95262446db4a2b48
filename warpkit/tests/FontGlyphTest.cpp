/*
 * Checks the readers of four kinds of glyph call against font files that OwnFontWriter builds in
 * memory and the tests write to disk. A character code is turned into a slot, the slot selects an
 * index entry, and the entry leads to the record that the reader delivers with the grid's width
 * and height. A positive result is the record's length, 0 means no record, -1 a missing file and
 * -3 a file of the wrong kind. Records come from RecordFor, so the expected bytes can be
 * recomputed from the slot.
 */
#include <warpkit/FontGlyph.h>

#include "OwnFontWriter.h"

#include <testkit/GoldenBytes.h>
#include <testkit/MutationRun.h>
#include <testkit/ScratchFile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using ownfont::FontKind;
using ownfont::OwnFontWriter;

namespace {

// The first byte goes into the low half, so Code(0xB0, 0x21) is 0x21B0. Swapping the two would
// select a different glyph.
unsigned short Code(int first, int second)
{
    return static_cast<unsigned short>(first | (second << 8));
}

// A record whose bytes differ from slot to slot and from byte to byte.
std::vector<uint8_t> RecordFor(int slot, size_t length)
{
    // Values wrap at 256. Slot 65 starts with 65 * 7 + 1 = 456, stored as 200, and continues with
    // 213. Slots that differ by a multiple of 256 give equal bytes, so tests that must tell
    // records apart need other slots.
    std::vector<uint8_t> record(length);
    for (size_t i = 0; i < length; ++i)
        record[i] = static_cast<uint8_t>(slot * 7 + i * 13 + 1);
    return record;
}

// A font file on disk and the state of one read from it.
struct FontRead {
    testkit::TempFile file;
    // Larger than the longest record a reader may deliver, 0x3FFF or 16383 bytes.
    std::vector<char> buffer = std::vector<char>(20480, '\x55');
    // A start value that none of the test fonts uses as a grid size, so a width or height that was
    // not written is noticed.
    unsigned short width = 0xAAAA;
    unsigned short height = 0xAAAA;

    // The file is written once, here. Glyphs added to the writer afterwards do not reach it.
    explicit FontRead(const OwnFontWriter& writer) { testkit::WriteFileBytes(file.Path(), writer.Build()); }
    explicit FontRead(const std::vector<uint8_t>& bytes) { testkit::WriteFileBytes(file.Path(), bytes); }

    const char* Path() const { return file.Path().c_str(); }
    // The count n must lie between 0 and the buffer's size, so pass an expected length and not an
    // unchecked result, which may be negative.
    std::vector<uint8_t> Bytes(int n) const { return std::vector<uint8_t>(buffer.begin(), buffer.begin() + n); }
};

} // namespace

// Symbols count from 2465: (0xAF, 0xFF) is 14 * 256 + 222 + 2465 = 6271, and the character area
// continues at 6272. A character row joins two runs of 94 second bytes, 0x21 to 0x7E and 0xA1 to
// 0xFE, so 0xA1 follows 0x7E directly. (0xF7, 0xFE) is 71 * 188 + 187 + 6272 = 19807. Index 0
// stands for a code without a glyph.
TEST(GbCodeToGlyphIndex, MapsSymbolAndCharacterAreas)
{
    struct Case {
        int first, second, index;
    } cases[] = {
        {0xA1, 0x21, 2465}, {0xA1, 0xA1, 2593}, {0xAF, 0xFF, 6271},            // symbols, 256 places a row
        {0xB0, 0x21, 6272}, {0xB0, 0x7E, 6365}, {0xB0, 0xA1, 6366},            // characters, 188 a row
        {0xB0, 0xFE, 6459}, {0xB1, 0x21, 6460}, {0xF7, 0xFE, 19807},
        {0x41, 0x00, 0}, {0xA0, 0xFF, 0}, {0xA1, 0x20, 0},                     // below the symbol area
        {0xB0, 0x20, 0}, {0xB0, 0x7F, 0}, {0xB0, 0xA0, 0}, {0xB0, 0xFF, 0},    // no such second byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbCodeToGlyphIndex(Code(c.first, c.second)), c.index) << std::hex << c.first << ' ' << c.second;
}

TEST(OwnFontWordFile, ReadsRecordsByGlyphIndexWithCaseFreeNameKey)
{
    // Kept in the same order as the codes below, since the loop pairs them by position.
    const int indices[] = {2465, 2593, 6272, 6365, 6366};
    // The name feeds the key that scrambles index and records. It is written in capitals here and
    // read in small letters, which works only if both sides fold the case.
    OwnFontWriter writer(FontKind::Word, 1024, 960, "SONG.QZP");
    for (int i : indices)
        writer.AddGlyph(i, RecordFor(i, 20 + i % 50));
    FontRead read(writer);

    const unsigned short codes[] = {Code(0xA1, 0x21), Code(0xA1, 0xA1), Code(0xB0, 0x21),
                                    Code(0xB0, 0x7E), Code(0xB0, 0xA1)};
    for (int k = 0; k < 5; ++k) {
        // The lengths vary with the index, for example 35 bytes for 2465 and 63 for 2593, so a
        // neighbour's entry would usually show in the length already.
        const std::vector<uint8_t> expected = RecordFor(indices[k], 20 + indices[k] % 50);
        ASSERT_EQ(Get_QZPS_Word(read.Path(), codes[k], read.buffer.data(), &read.width, &read.height, "song.qzp"),
                  static_cast<int>(expected.size())) << indices[k];
        EXPECT_EQ(read.Bytes(static_cast<int>(expected.size())), expected) << indices[k];
        EXPECT_EQ(read.width, 1024);
        EXPECT_EQ(read.height, 960);
    }
}

TEST(OwnFontWordFile, QzkrCodesAreShiftedBeforeIndexing)
{
    // (0xDA, 0x21) shifts to (0xB0, 0xA1), index 6366; (0xDA, 0xDD) to (0xB0, 0xFE), index 6459.
    OwnFontWriter writer(FontKind::Word, 256, 256, "KAI.QZK");
    writer.AddGlyph(6366, RecordFor(6366, 33));
    writer.AddGlyph(6459, RecordFor(6459, 44));
    FontRead read(writer);

    // The second bytes 0x21 and 0x80 meet in one place: 0x21 + 0x80 and 0x80 + 0x21 are both 0xA1.
    // Two codes therefore read the same record, while 0xDD + 0x21 gives 0xFE, the last place of
    // the row.
    const struct {
        unsigned short code;
        int index, length;
    } cases[] = {{Code(0xDA, 0x21), 6366, 33}, {Code(0xDA, 0x80), 6366, 33}, {Code(0xDA, 0xDD), 6459, 44}};
    for (const auto& c : cases) {
        ASSERT_EQ(Get_QZKR_Word(read.Path(), c.code, read.buffer.data(), &read.width, &read.height, "KAI.QZK"),
                  c.length);
        EXPECT_EQ(read.Bytes(c.length), RecordFor(c.index, c.length));
    }
}

TEST(OwnFontSequenceFile, ReadsRecordsByCharacterCode)
{
    // Sequence fonts use the character code itself as the slot, with no mapping in between. This
    // kind has 8-byte index entries, the narrow one below has 6-byte entries.
    OwnFontWriter wide(FontKind::WideSequence, 512, 640);
    wide.AddGlyph('A', RecordFor('A', 17));
    wide.AddGlyph(33 + 5, RecordFor(38, 9));
    FontRead wideRead(wide);
    // Passed to the reader and expected back unchanged after both calls.
    unsigned short spare = 0x1234;
    ASSERT_EQ(Get_QZPS_ASCSEQ(wideRead.Path(), 'A', wideRead.buffer.data(), &wideRead.width, &wideRead.height,
                              &spare), 17);
    EXPECT_EQ(wideRead.Bytes(17), RecordFor('A', 17));
    ASSERT_EQ(Get_QZPS_ASCSEQ(wideRead.Path(), 38, wideRead.buffer.data(), &wideRead.width, &wideRead.height,
                              &spare), 9);
    EXPECT_EQ(wideRead.Bytes(9), RecordFor(38, 9));
    EXPECT_EQ(wideRead.width, 512);
    EXPECT_EQ(wideRead.height, 640);
    EXPECT_EQ(spare, 0x1234);

    OwnFontWriter narrow(FontKind::Sequence, 300, 200);
    narrow.AddGlyph('z', RecordFor('z', 25));
    FontRead narrowRead(narrow);
    // The name given here plays no part: the writer scrambles sequence records with a fixed key
    // byte instead of a name sum.
    ASSERT_EQ(Get_QZPS_SEQ(narrowRead.Path(), 'z', narrowRead.buffer.data(), &narrowRead.width,
                           &narrowRead.height, "any"), 25);
    EXPECT_EQ(narrowRead.Bytes(25), RecordFor('z', 25));
    EXPECT_EQ(narrowRead.width, 300);
    EXPECT_EQ(narrowRead.height, 200);
}

TEST(OwnFontFiles, MissingFileAndWrongKindLeaveBufferAndGridUntouched)
{
    OwnFontWriter wordWriter(FontKind::Word, 10, 10, "A");
    wordWriter.AddGlyph(6272, RecordFor(1, 4));
    OwnFontWriter seqWriter(FontKind::WideSequence, 10, 10);
    seqWriter.AddGlyph('A', RecordFor(2, 4));
    testkit::TempFile wordFile, seqFile, stubFile;
    testkit::WriteFileBytes(wordFile.Path(), wordWriter.Build());
    testkit::WriteFileBytes(seqFile.Path(), seqWriter.Build());
    // The tag sits at byte 34, so 30 bytes cannot contain it. Such a file counts as the wrong
    // kind, -3, and not as missing.
    testkit::WriteFileBytes(stubFile.Path(), std::vector<uint8_t>(30, 0));   // ends before the kind tag
    const std::string missing = std::string(VX_TEST_DIR) + "/data/no-such-font.qzp";

    enum Reader { Qzkr, PsWord, Seq, AscSeq };
    const struct {
        Reader reader;
        std::string path;
        int result;
    } cases[] = {
        {Qzkr, missing, -1}, {PsWord, missing, -1}, {Seq, missing, -1}, {AscSeq, missing, -1},
        {Qzkr, seqFile.Path(), -3}, {PsWord, seqFile.Path(), -3},
        {Seq, wordFile.Path(), -3}, {AscSeq, wordFile.Path(), -3},
        {PsWord, stubFile.Path(), -3}, {AscSeq, stubFile.Path(), -3},
    };
    // Buffer and grid are set up afresh for each case, so a write by one reader cannot be hidden
    // or blamed on the next.
    for (const auto& c : cases) {
        std::vector<char> buffer(20480, '\x55');
        unsigned short width = 0xAAAA, height = 0xAAAA, spare = 0;
        // The code suits the reader's own numbering, so the failure comes from the file and not
        // from a code without a glyph.
        const unsigned short code = c.reader == Qzkr ? Code(0xDA, 0x21) : c.reader == PsWord ? Code(0xB0, 0x21) : 'A';
        int result = 0;
        switch (c.reader) {
        case Qzkr: result = Get_QZKR_Word(c.path.c_str(), code, buffer.data(), &width, &height, "A"); break;
        case PsWord: result = Get_QZPS_Word(c.path.c_str(), code, buffer.data(), &width, &height, "A"); break;
        case Seq: result = Get_QZPS_SEQ(c.path.c_str(), code, buffer.data(), &width, &height, ""); break;
        case AscSeq: result = Get_QZPS_ASCSEQ(c.path.c_str(), code, buffer.data(), &width, &height, &spare); break;
        }
        EXPECT_EQ(result, c.result) << c.reader << ' ' << c.path;
        EXPECT_EQ(width, 0xAAAA);
        EXPECT_EQ(height, 0xAAAA);
        // The whole buffer is compared, so even a partial write before the error is found.
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](char b) { return b == '\x55'; }));
    }
}

// The longest record allowed is 0x3FFF bytes. One byte more is treated as no record and gives 0,
// not a shortened copy.
TEST(OwnFontFiles, RecordLengthLimits)
{
    OwnFontWriter writer(FontKind::Word, 64, 32, "F");
    writer.AddGlyph(6272, RecordFor(6272, 0x3FFF));
    writer.AddGlyph(6274, RecordFor(6274, 0x4000));     // stored, but longer than any record may be
    FontRead read(writer);

    EXPECT_EQ(Get_QZPS_Word(read.Path(), Code(0xB0, 0x21), read.buffer.data(), &read.width, &read.height, "F"),
              0x3FFF);
    EXPECT_EQ(read.Bytes(0x3FFF), RecordFor(6272, 0x3FFF));
    EXPECT_EQ(Get_QZPS_Word(read.Path(), Code(0xB0, 0x23), read.buffer.data(), &read.width, &read.height, "F"), 0);

    // An empty entry still delivers the grid.
    FontRead empty(writer);
    // Code (0xB0, 0x22) is slot 6273, which lies between the two stored glyphs and so has an index
    // entry of zero offset and length.
    EXPECT_EQ(Get_QZPS_Word(empty.Path(), Code(0xB0, 0x22), empty.buffer.data(), &empty.width, &empty.height, "F"),
              0);
    EXPECT_EQ(empty.width, 64);
    EXPECT_EQ(empty.height, 32);

    // Sequence lengths are signed 16-bit in the 8-byte entries.
    OwnFontWriter wide(FontKind::WideSequence, 8, 8);
    wide.AddGlyph('B', RecordFor('B', 16));
    // Read as a signed 16-bit number, 0x8001 is -32767. The offset points at the start of the
    // records, which is valid, so only the length can make the reader return 0.
    wide.SetRecordEntry('A', 0, 0x8001);
    FontRead wideRead(wide);
    unsigned short spare = 0;
    EXPECT_EQ(Get_QZPS_ASCSEQ(wideRead.Path(), 'A', wideRead.buffer.data(), &wideRead.width, &wideRead.height,
                              &spare), 0);
}

TEST(OwnFontFiles, DamagedFilesGiveNoRecord)
{
    // Each file is cut or points past its own end; the readers return 0 and read nothing beyond it.
    OwnFontWriter word(FontKind::Word, 16, 16, "CUT");
    word.AddGlyph(6272, RecordFor(6272, 100));
    // In 32 bits, offset plus length wraps: 0xFFFFFFF0 + 50 is 34, which looks like a place inside
    // the file. A bounds check on that sum alone would accept this entry.
    word.SetEntry(6273, 0xFFFFFFF0u, 50);                         // offset beyond the file
    // The records area holds 100 bytes. This entry starts at 60 and would end at 160.
    word.SetRecordEntry(6274, 60, 100);                          // record runs over the end
    std::vector<uint8_t> bytes = word.Build();
    FontRead whole(bytes);
    EXPECT_EQ(Get_QZPS_Word(whole.Path(), Code(0xB0, 0x22), whole.buffer.data(), &whole.width, &whole.height, "cut"),
              0);
    EXPECT_EQ(Get_QZPS_Word(whole.Path(), Code(0xB0, 0x23), whole.buffer.data(), &whole.width, &whole.height, "cut"),
              0);
    EXPECT_EQ(Get_QZPS_Word(whole.Path(), Code(0xF7, 0xFE), whole.buffer.data(), &whole.width, &whole.height, "cut"),
              0);   // its entry lies beyond the index

    bytes.resize(bytes.size() - 1);                               // the last record loses its last byte
    FontRead cut(bytes);
    // The index entry is intact and still says 100 bytes, but 99 remain. The reader must give 0
    // rather than a short record, while the grid from the header is still delivered.
    EXPECT_EQ(Get_QZPS_Word(cut.Path(), Code(0xB0, 0x21), cut.buffer.data(), &cut.width, &cut.height, "cut"), 0);
    EXPECT_EQ(cut.width, 16);

    OwnFontWriter seq(FontKind::Sequence, 16, 16);
    seq.AddGlyph('A', RecordFor('A', 10));
    FontRead seqRead(seq);
    // Slot 0xFFFF would have its entry at 256 + 65535 * 6, far past the end of this small file.
    EXPECT_EQ(Get_QZPS_SEQ(seqRead.Path(), 0xFFFF, seqRead.buffer.data(), &seqRead.width, &seqRead.height, ""), 0);
}

// Runs the four readers over inputs derived from four valid fonts. What a reader delivers is not
// compared, since altered bytes have no expected record; only the range of the result is checked.
TEST(OwnFontFiles, HostileFiles)
{
    OwnFontWriter word(FontKind::Word, 1024, 960, "SONG.QZP");
    word.AddGlyph(2465, RecordFor(2465, 40));
    word.AddGlyph(2466, RecordFor(2466, 300));
    OwnFontWriter qzkr(FontKind::Word, 256, 256, "KAI.QZK");
    qzkr.AddGlyph(6366, RecordFor(6366, 33));
    OwnFontWriter sequence(FontKind::Sequence, 300, 200);
    sequence.AddGlyph('A', RecordFor('A', 25));
    sequence.AddGlyph('B', RecordFor('B', 7));
    OwnFontWriter wide(FontKind::WideSequence, 512, 640);
    wide.AddGlyph('A', RecordFor('A', 17));
    // A record of the greatest length, so that this seed fills the buffer to its last byte.
    wide.AddGlyph('C', RecordFor('C', 0x3FFF));

    testkit::MutationRun run("own fonts");
    run.Seed("word", word.Build()).Seed("qzkr", qzkr.Build()).Seed("sequence", sequence.Build()).Seed("wide", wide.Build());
    testkit::ScratchFile file;
    // The readers promise to fill no more than this of the caller's buffer.
    testkit::GuardedBuffer buffer(0x3FFF);
    EXPECT_TRUE(run.Library("Warpkit.dll").Feed([&](const uint8_t* data, size_t size) {
        file.Rewrite(data, size);
        unsigned short width = 0, height = 0, spare = 0;
        // The readers all run on the same input, so some meet a font of another kind; -3 is
        // therefore a normal result. -1 is not accepted, because the file has just been written.
        const int results[] = {
            Get_QZPS_Word(file.Path(), Code(0xA1, 0x22), buffer.Data(), &width, &height, "song.qzp"),
            Get_QZKR_Word(file.Path(), Code(0xDA, 0x21), buffer.Data(), &width, &height, "KAI.QZK"),
            Get_QZPS_SEQ(file.Path(), 'A', buffer.Data(), &width, &height, ""),
            Get_QZPS_ASCSEQ(file.Path(), 'C', buffer.Data(), &width, &height, &spare),
        };
        for (int result : results)
            EXPECT_TRUE(result == -3 || (result >= 0 && result <= 0x3FFF)) << result;
    }));
}
