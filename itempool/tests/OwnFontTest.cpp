/*
 * Checks own-font glyph reading at three depths: byte strings decoded straight into rings, small
 * font files written to a temporary folder and read back, and a font table that measures and draws
 * from such files. The fonts are built with a few box glyphs, so the expected extents and metrics
 * follow from box corners and grid sizes. The table tests share a fixture that writes settings and
 * font files first; a table is made only after that. Results are checked along with outlines,
 * because the readers tell a missing glyph, a wrong file kind and a buffer that is too small apart
 * by them.
 */
#include "ProgramSettings.h"
#include "TextTestFiles.h"

#include "../../warpkit/tests/OwnFontWriter.h"

#include <itempool/FontMetricCollect.h>
#include <itempool/OwnFont.h>

#include <classlib/Gdi.h>
#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ownfont::FontKind;
using ownfont::OwnFontWriter;

namespace {

// Walks the rings in drawing order and keeps only p3 of each figure, so a move followed by one
// line gives the line's end as the front element, whether or not a closing line comes after it.
// Calling front() on the result needs at least one figure.
std::vector<CDPoint> Ends(const CRingArray& rings)
{
    std::vector<CDPoint> out;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f)
            out.push_back(rings.GetFigure(r, f).p3);
    }
    return out;
}

// For the whole glyphs decoded here the result equals the size of the data, which shows that no
// byte was left over; broken data gives 0.
int Decode1(CRingArray& rings, const std::vector<uint8_t>& data)
{
    return GetQZPSWord(rings, reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()));
}

// Success is a plain 1 here, not a byte count as with the first code, so it does not tell how far
// the decoder read.
int Decode2(CRingArray& rings, const std::vector<uint8_t>& data)
{
    return ReadPS6Word(rings, reinterpret_cast<const char*>(data.data()), static_cast<int>(data.size()));
}

// A code as the own-font readers take it.
unsigned short Code(unsigned int code)
{
    // ReadPS6Word takes a path with a code as well as a buffer with a size, three arguments each.
    // The explicit type keeps a code from being passed as an int like the size.
    return static_cast<unsigned short>(code);
}

void ExpectBox(const CRingArray& rings, double left, double top, double right, double bottom)
{
    // An ASSERT in a helper leaves only the helper: with another number of rings the box checks
    // are skipped, but the calling test goes on.
    ASSERT_EQ(rings.GetRingNumbers(), 1);
    const CDRect box = rings.GetOutRect();
    EXPECT_NEAR(box.left, left, 1e-4);
    EXPECT_NEAR(box.top, top, 1e-4);
    EXPECT_NEAR(box.right, right, 1e-4);
    EXPECT_NEAR(box.bottom, bottom, 1e-4);
}

} // namespace

TEST(OwnGlyphCode, ShortAndLongPointsOfBothCodes)
{
    // Long points differ only in byte order: 10 00 FF 00 is (16, 255) low byte first, but 0x1000 =
    // 4096 and 0xFF00 = -256 high byte first. Short points use one byte per coordinate and the
    // command byte supplies an offset, the same in both codes: 0x11 gives x = 16 - 256 = -240, and
    // 0xE1 gives 5 + 512 = 517 and 6 + 256 = 262.
    struct Case {
        std::vector<uint8_t> data; // a move to (0, 0) comes first
        CDPoint first, second;     // the line's end in the first and the second code
    } cases[] = {
        {{0x01, 0x10, 0x00, 0xFF, 0x00}, {16, 255}, {4096, -256}},
        {{0x51, 0x10, 0xFF}, {16, 255}, {16, 255}},
        {{0x11, 0x10, 0x20}, {-240, 32}, {-240, 32}},
        {{0xE1, 0x05, 0x06}, {517, 262}, {517, 262}},
    };
    for (const Case& c : cases) {
        // The line needs an open path, so a long move (0x00) to the origin goes before it and a
        // close (0x0E) after it. All-zero coordinates read the same in either byte order.
        std::vector<uint8_t> data = {0x00, 0, 0, 0, 0};
        data.insert(data.end(), c.data.begin(), c.data.end());
        data.push_back(0x0E);
        CRingArray one, two;
        ASSERT_EQ(Decode1(one, data), static_cast<int>(data.size()));
        ASSERT_EQ(Decode2(two, data), 1);
        EXPECT_EQ(Ends(one).front(), c.first);
        EXPECT_EQ(Ends(two).front(), c.second);
    }
}

TEST(OwnGlyphCode, FirstCodeClosesPathsAndChecksItsEnd)
{
    CRingArray rings;
    // The box already ends where it starts: no closing line.
    std::vector<uint8_t> closed = {0x00, 0,  0, 0, 0,    0x01, 10, 0, 0, 0, 0x01,
                                   10,   0,  10, 0, 0x01, 0,    0,  0, 0, 0x0E, 0x0F};
    EXPECT_EQ(Decode1(rings, closed), static_cast<int>(closed.size()));
    EXPECT_EQ(rings.GetRingFigureNumber(0), 3);
    // An open box gets its closing line; a close with no figures adds nothing.
    rings.RemoveAll();
    // Two lines are drawn, to (10, 0) and (10, 10), so the third figure counted is the closing
    // line back to (0, 0).
    std::vector<uint8_t> open = {0x00, 0, 0, 0, 0, 0x01, 10, 0, 0, 0, 0x01, 10, 0, 10, 0, 0x0E, 0x0E};
    EXPECT_EQ(Decode1(rings, open), static_cast<int>(open.size()));
    EXPECT_EQ(rings.GetRingNumbers(), 1);
    EXPECT_EQ(rings.GetRingFigureNumber(0), 3);
    // The curve command takes its control points at the thirds.
    rings.RemoveAll();
    // The stored points are (30, 0) and (60, 30). One third of the way between them is (40, 10)
    // and two thirds is (50, 20), which become p1 and p2; only the end point (90, 0) is taken over
    // unchanged.
    std::vector<uint8_t> curve = {0x00, 0, 0, 0, 0, 0x03, 30, 0, 0, 0, 60, 0, 30, 0, 90, 0, 0, 0, 0x0E};
    ASSERT_EQ(Decode1(rings, curve), static_cast<int>(curve.size()));
    const tagFIGURE bezier = rings.GetFigure(0, 0);
    EXPECT_EQ(bezier.nType, FIGURE_BEZIER);
    EXPECT_EQ(bezier.p1, CDPoint(40, 10));
    EXPECT_EQ(bezier.p2, CDPoint(50, 20));
    EXPECT_EQ(bezier.p3, CDPoint(90, 0));

    // One byte may follow the end mark 0x0F, two may not. The last two rows break off inside a
    // line's point and inside a curve's points, and both must fail although the path was opened
    // properly.
    const struct {
        std::vector<uint8_t> data;
        bool ok;
    } ends[] = {{{0x0F}, true},
                {{0x0F, 0x00}, true},
                {{0x0F, 0x00, 0x00}, false},
                {{0x01, 0, 0, 0, 0}, false},          // drawing outside a path
                {{0x00, 0, 0, 0, 0, 0x01, 5, 0}, false}, // a point cut short
                {{0x00, 0, 0, 0, 0, 0x03, 1, 0, 2, 0}, false}};
    for (const auto& e : ends) {
        CRingArray r;
        EXPECT_EQ(Decode1(r, e.data) != 0, e.ok) << e.data.size();
    }
}

TEST(OwnGlyphCode, SecondCodeAddsNoClosingLineAndStopsAtItsEnd)
{
    CRingArray rings;
    // The line points are stored high byte first (0, 10 is 10), but the curve's points low byte
    // first (1, 0 is 1), even within this one code. The line to (99, 99) stands after 0x0F and
    // must not be read.
    std::vector<uint8_t> data = {0x00, 0, 0, 0, 0, 0x01, 0, 10, 0, 0, 0x01, 0, 10, 0, 10, 0x0E,
                                 0x03, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0x0F, 0x01, 0, 99, 0, 99};
    ASSERT_EQ(Decode2(rings, data), 1);
    ASSERT_EQ(rings.GetRingNumbers(), 2);
    EXPECT_EQ(rings.GetRingFigureNumber(0), 2);
    const tagFIGURE bezier = rings.GetFigure(1, 0);
    // The close does not move the pen: the curve that follows starts a new ring at (10, 10), the
    // end of the last line. Its control points are used as stored, with no thirds taken.
    EXPECT_EQ(bezier.p0, CDPoint(10, 10));
    EXPECT_EQ(bezier.p1, CDPoint(1, 2));
    EXPECT_EQ(bezier.p3, CDPoint(5, 6));

    const std::vector<uint8_t> cut = {0x00, 0, 0, 0, 0, 0x01, 0, 10};
    // The rings still hold the two from the decode above, so a count of 0 shows that a failed read
    // empties them as well.
    EXPECT_EQ(Decode2(rings, cut), 0);
    EXPECT_EQ(rings.GetRingNumbers(), 0);
}

TEST(OwnGlyphFormat, GlyphIndicesOfCodes)
{
    // A double-byte code fits 96 + 190 * (lead - 0x81) + (trail - 0x40), less 1 for trails beyond
    // 0x7F: 0xB0A1 gives 96 + 8930 + 97 - 1 = 9122, and 0x8180 gives 96 + 64 - 1 = 159. A
    // single-byte code is its low byte less 0x21, so 0x1FF counts as 0xFF and gives 222, and the
    // space falls to -1.
    const struct {
        unsigned short code;
        int index;
    } cases[] = {{0xB0A1, 9122}, {0x8140, 96}, {0x8180, 159}, {0x41, 32}, {0x21, 0}, {0x20, -1}, {0x1FF, 222}};
    for (const auto& c : cases)
        EXPECT_EQ(GetVX6GlyphIndex(c.code), c.index) << std::hex << c.code;
}

TEST(OwnGlyphFormat, GlyphsReadByPathAndThroughTheOpenFile)
{
    texttest::TempFolder folder;
    texttest::Vx6FontWriter writer(1000, 800, 200, 900);
    writer.AddGlyph('A', texttest::Vx6Box(10, -700, 610, 0));
    writer.AddGlyph(0xB0A1, texttest::Vx6Box(0, -800, 900, 200));
    CString path = writer.Save(folder.Path(), "song.vx6").c_str();

    TEXTMETRICA tm = {};
    ASSERT_EQ(ReadFontHead(path, tm), 1);
    EXPECT_EQ(tm.tmHeight, 1000);
    EXPECT_EQ(tm.tmAscent, 800);
    EXPECT_EQ(tm.tmDescent, 200);
    EXPECT_EQ(tm.tmMaxCharWidth, 900);

    CRingArray rings;
    ASSERT_EQ(ReadPS6Word(rings, path, Code('A')), 1);
    ExpectBox(rings, 10, -700, 610, 0);
    ASSERT_EQ(ReadPS6Word(rings, path, Code(0xB0A1)), 1);
    ExpectBox(rings, 0, -800, 900, 200);
    EXPECT_EQ(ReadPS6Word(rings, path, Code('B')), 0);

    CFile file;
    int key = 0;
    ASSERT_EQ(OpenVX6FontFile(path, file, key), 1);
    char small[8];
    int size = sizeof(small);
    // Size goes in as the room available and comes out as the room needed: eight bytes are too
    // few, so the call fails but leaves the glyph's length, with which the buffer below is made.
    EXPECT_EQ(ReadVX6Font(small, size, file, key, 'A'), 0);
    EXPECT_EQ(size, static_cast<int>(texttest::Vx6Box(10, -700, 610, 0).size()));
    std::vector<char> buffer(static_cast<size_t>(size));
    ASSERT_EQ(ReadVX6Font(buffer.data(), size, file, key, 'A'), 1);
    EXPECT_EQ(ReadPS6Word(rings, buffer.data(), size), 1);
    ExpectBox(rings, 10, -700, 610, 0);
    size = 100;
    // The space has index -1 and thus no glyph. The size of 0 tells this apart from the failure
    // above, where the needed length came back.
    EXPECT_EQ(ReadVX6Font(buffer.data(), size, file, key, ' '), 0);
    EXPECT_EQ(size, 0);
    file.Close();

    // The same bytes under another name unscramble differently.
    const testkit::Bytes bytes = testkit::ReadFileBytes(std::string(path));
    testkit::WriteFileBytes(folder.File("other.vx6"), bytes);
    CString other = folder.File("other.vx6").c_str();
    CRingArray wrong;
    // Under the wrong name the bytes may fail to decode or may still give some outline. Both are
    // accepted, so boxes are compared only after a successful read; rings still holds the true box
    // of 'A'.
    if (ReadPS6Word(wrong, other, Code('A'))) {
        EXPECT_NE(wrong.GetOutRect(), rings.GetOutRect());
    }
}

TEST(OwnGlyphFormat, GlyphsBeyondTheFilesEndAreNotRead)
{
    texttest::TempFolder folder;
    texttest::Vx6FontWriter writer(1000, 800, 200, 900);
    writer.AddGlyph('A', texttest::Vx6Box(10, -700, 610, 0));
    const std::string whole = writer.Save(folder.Path(), "cut.vx6");
    testkit::Bytes bytes = testkit::ReadFileBytes(whole);
    // Three bytes off the end cut into the only glyph but leave the head whole, so the file still
    // opens below and only the glyph read fails.
    bytes.resize(bytes.size() - 3);
    testkit::WriteFileBytes(whole, bytes);
    CString path = whole.c_str();
    CRingArray rings;
    EXPECT_EQ(ReadPS6Word(rings, path, Code('A')), 0);
    CFile file;
    int key = 0;
    ASSERT_EQ(OpenVX6FontFile(path, file, key), 1);
    std::vector<char> buffer(OWNFONT_BUFFER_SIZE);
    int size = OWNFONT_BUFFER_SIZE;
    // The buffer is large enough here, so the size of 0 means that there is no complete glyph to
    // fetch, not that more room is needed.
    EXPECT_EQ(ReadVX6Font(buffer.data(), size, file, key, 'A'), 0);
    EXPECT_EQ(size, 0);
    CString missing = folder.File("none.vx6").c_str();
    TEXTMETRICA tm = {};
    EXPECT_EQ(ReadFontHead(missing, tm), 0);
    EXPECT_EQ(OpenVX6FontFile(missing, file, key), 0);
}

TEST(OwnFontFiles, QzkrAndQzpsRecordsComeBackAsRings)
{
    texttest::TempFolder folder;
    OwnFontWriter qzkr(FontKind::Word, 256, 240, "KAI.QZK");
    // Glyphs are added by their place in the file, not by code: 6366 is where 0xDA21 leads and
    // 7698 where 0xB7B1 leads. In the sequence file a letter's place is its own code, while symbol
    // 0 stands at 33.
    qzkr.AddGlyph(6366, texttest::QzBox(0, 0, 200, 220));
    testkit::WriteFileBytes(folder.File("KAI.QZK"), qzkr.Build());
    OwnFontWriter words(FontKind::Word, 1024, 960, "SONG.QZP");
    words.AddGlyph(7698, texttest::QzBox(0, 0, 900, 900)); // "繁"
    testkit::WriteFileBytes(folder.File("SONG.QZP"), words.Build());
    OwnFontWriter letters(FontKind::WideSequence, 512, 640);
    letters.AddGlyph('A', texttest::QzBox(0, 0, 400, 600));
    letters.AddGlyph(33, texttest::QzBox(0, 0, 100, 50)); // symbol 0
    testkit::WriteFileBytes(folder.File("LETTER.QZS"), letters.Build());

    CString kai = folder.File("KAI.QZK").c_str(), song = folder.File("SONG.QZP").c_str(),
            letter = folder.File("LETTER.QZS").c_str();
    CRingArray rings;
    unsigned short w = 0, h = 0;
    EXPECT_EQ(GetQZKRWord(rings, kai, 0x41, w, h), 0);
    EXPECT_EQ(rings.GetRingNumbers(), 0);
    EXPECT_GT(GetQZKRWord(rings, kai, 0xDA21, w, h), 0);
    ExpectBox(rings, 0, 0, 200, 220);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 240);

    rings.RemoveAll();
    EXPECT_GT(GetQZPSWord(rings, song, 0xB7B1, w, h), 0);
    ExpectBox(rings, 0, 0, 900, 900);
    rings.RemoveAll();
    EXPECT_GT(GetQZPSWord(rings, letter, 'A', w, h), 0);
    ExpectBox(rings, 0, 0, 400, 600);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 640);
    // A word file asked for a single-byte code is of the wrong kind: the rings stay.
    EXPECT_EQ(GetQZPSWord(rings, song, 'A', w, h), -3);
    EXPECT_EQ(rings.GetRingNumbers(), 1);
    EXPECT_GT(GetQZPSWordSize(letter, 'A', w, h), 0);
    EXPECT_EQ(GetQZPSWordSize(kai, 'A', w, h), -3);

    CRingArray symbol;
    EXPECT_GT(GetQZPSSymbol(symbol, letter, 0, 1, w, h), 0);
    ExpectBox(symbol, 0, 0, 100, 50);
    CRingArray upright;
    EXPECT_GT(GetQZPSSymbol(upright, letter, 0, 0, w, h), 0);
    ExpectBox(upright, 0, 0, 100, 50);
    // Turning a box over within its own height leaves its extent the same, so the box checks
    // cannot tell the two calls apart. The start point can: with the flag at 0 it lies on the edge
    // at y = 50.
    EXPECT_NEAR(upright.GetFigure(0, 0).p0.y, 50.0, 1e-4);
    CString none = folder.File("NONE.QZS").c_str();
    EXPECT_EQ(GetQZPSSymbol(upright, none, 0, 0, w, h), 0);
}

// Settings naming own font kind 1 with its folder and fonts of every file kind.
class OwnFontSettings : public ::testing::Test {
protected:
    // In each font entry the number after the second comma comes back as nAttribute, and the name
    // after the third as szPuncName, which is looked up under [BIAO DIAN]. GONE.VX6 is listed but
    // never written, to try an entry whose file is missing.
    void SetUp() override
    {
        settings.reset(new ProgramSettingsFile("vexlor6.ini",
                                               "[FONT TYPE]\r\nVX=VXFONTS,own fonts\r\n"
                                               "[VXFONTS]\r\nPATH=" + folder.Path() + "\r\n"
                                               "\xCB\xCE\xCC\xE5=SONG.VX6,0,3\r\n"
                                               "Letters=LETTER.QZS,0,2\r\n"
                                               "Words=SONG.QZP,0,1,Marks\r\n"
                                               "Kai=KAI.QZK,0,4,Marks\r\n"
                                               "Gone=GONE.VX6,0,3\r\n"
                                               "[BIAO DIAN]\r\nPATH=" + folder.Path() + "\r\n"
                                               "Marks=MARKS.QZS\r\n"));

        texttest::Vx6FontWriter vx6(1000, 800, 200, 900);
        vx6.AddGlyph('A', texttest::Vx6Box(10, -700, 610, 0));
        vx6.Save(folder.Path(), "SONG.VX6");
        OwnFontWriter letters(FontKind::WideSequence, 500, 600);
        letters.AddGlyph('E', texttest::QzBox(0, -700, 400, 0));
        letters.AddGlyph('g', texttest::QzBox(0, -500, 400, 200));
        testkit::WriteFileBytes(folder.File("LETTER.QZS"), letters.Build());
        OwnFontWriter words(FontKind::Word, 1024, 960, "SONG.QZP");
        words.AddGlyph(7698, texttest::QzBox(0, 0, 900, 900));
        testkit::WriteFileBytes(folder.File("SONG.QZP"), words.Build());
        OwnFontWriter kai(FontKind::Word, 256, 240, "KAI.QZK");
        kai.AddGlyph(6366, texttest::QzBox(0, 0, 200, 220));
        testkit::WriteFileBytes(folder.File("KAI.QZK"), kai.Build());
        OwnFontWriter marks(FontKind::WideSequence, 300, 320);
        marks.AddGlyph(33, texttest::QzBox(0, 0, 100, 50));
        testkit::WriteFileBytes(folder.File("MARKS.QZS"), marks.Build());
    }

    int Index(CFontMetricCollect& table, const char* face, int kind)
    {
        CString name(face);
        tagLANGUAGEINFO lang = {};
        return table.GetFontIndex(name, kind, lang);
    }

    texttest::TempFolder folder;
    std::unique_ptr<ProgramSettingsFile> settings;
};

TEST_F(OwnFontSettings, OwnFontsAreMeasuredByTheirFileKind)
{
    CFontMetricCollect table;
    EXPECT_EQ(table.GetFontPath(1), CString(folder.Path().c_str()));

    const tagFontMetric vx6 = table.GetAt(Index(table, "\xCB\xCE\xCC\xE5", 1));
    EXPECT_EQ(vx6.nFontKind, 1);
    EXPECT_EQ(vx6.nAttribute, 3);
    EXPECT_STREQ(vx6.szFileName, "SONG.VX6");
    EXPECT_EQ(vx6.nHeight, 1000);
    EXPECT_EQ(vx6.nAscent, 800);
    EXPECT_EQ(vx6.nDescent, 200);
    EXPECT_EQ(vx6.nCWidth, 900);
    // The table starts at the space, hence the - 32. The width is the right edge of the box, 610,
    // and not its breadth of 600, so the gap on the left is included; a letter without a glyph
    // gets 0.
    EXPECT_EQ(vx6.nWidth['A' - 32], 610);
    EXPECT_EQ(vx6.nWidth['B' - 32], 0);

    const tagFontMetric letters = table.GetAt(Index(table, "Letters", 1));
    EXPECT_EQ(letters.nAttribute, 2);
    EXPECT_EQ(letters.nWidth['E' - 32], 500); // the grid width, for every code
    EXPECT_EQ(letters.nWidth['x' - 32], 500);
    EXPECT_EQ(letters.nHeight, 200);          // the largest bottom
    EXPECT_EQ(letters.nAscent, 200 + 700);    // less the box top of "E"
    EXPECT_EQ(letters.nDescent, 0);           // the top of "E" less the smallest top
    EXPECT_EQ(letters.nCWidth, 700);

    const int wordsIndex = Index(table, "Words", 1);
    const tagFontMetric words = table.GetAt(wordsIndex);
    EXPECT_EQ(words.nAttribute, 1);
    EXPECT_EQ(words.nHeight, 960);
    EXPECT_EQ(words.nAscent, 960);
    EXPECT_EQ(words.nCWidth, 1024);
    EXPECT_STREQ(words.szPuncName, "Marks");
    const tagFontMetric arial = table.GetAt(0);
    // The word file has no single-byte letters, so their widths are borrowed from font 0 and
    // scaled to the 960 grid height. The product is formed before the integer division; the other
    // order would round differently.
    EXPECT_EQ(words.nWidth['W' - 32], arial.nWidth['W' - 32] * 960 / arial.nHeight);

    // A QZKR font is measured with its own reader, which gives the grid also
    // when the sample character has no glyph.
    const tagFontMetric kai = table.GetAt(Index(table, "Kai", 1));
    EXPECT_EQ(kai.nAttribute, 4);
    EXPECT_EQ(kai.nHeight, 240);
    EXPECT_EQ(kai.nCWidth, 256);

    // A face already in the table gives back its old index. Failed lookups give 0, which is also
    // the index of font 0, so the unchanged table size is what shows that no record was added.
    EXPECT_EQ(Index(table, "Words", 1), wordsIndex);
    const int before = table.GetSizes();
    EXPECT_EQ(Index(table, "Gone", 1), 0);
    EXPECT_EQ(Index(table, "Missing", 1), 0);
    EXPECT_EQ(Index(table, "Words", 2), 0);
    EXPECT_EQ(table.GetSizes(), before);
}

TEST_F(OwnFontSettings, PunctuationFontsComeWithTheFirstOwnFont)
{
    CFontMetricCollect table;
    EXPECT_EQ(table.GetSizes(), 1);
    Index(table, "Words", 1);
    // Punctuation fonts are asked for with kind -3 but recorded with kind -1. The widths here come
    // from the grid height of 320, not from its width of 300.
    const int marks = Index(table, "Marks", -3);
    ASSERT_GT(marks, 0);
    const tagFontMetric record = table.GetAt(marks);
    EXPECT_EQ(record.nFontKind, -1);
    EXPECT_EQ(record.nAttribute, 3);
    EXPECT_EQ(record.nHeight, 320);
    EXPECT_EQ(record.nCWidth, 320);
    EXPECT_EQ(record.nWidth['a' - 32], 320);
    EXPECT_STREQ(record.szFileName, "MARKS.QZS");
    // Font 0, Words and Marks: asking for one own font brought in the punctuation font too, but
    // none of the other listed own fonts.
    EXPECT_EQ(table.GetSizes(), 3);
    CString unknown("Nothing");
    EXPECT_EQ(table.AddPunctation(unknown), 0);
}

TEST_F(OwnFontSettings, OwnFontOutlinesComeFromTheirFilesOrFontZero)
{
    CFontMetricCollect table;
    EDITINFO e;
    e.dWidth = e.dHeight = 10.0;
    // Slot 0 serves the double-byte characters and slot 1 the single-byte letters, so one EDITINFO
    // covers both outline calls below.
    e.nFontIndex[0] = Index(table, "Words", 1);
    e.nFontIndex[1] = Index(table, "Letters", 1);
    CStringArray head, tail, rotate;
    head.Add(CString("\xA3\xAC")); // the comma may not begin a row
    table.ResetFlags(head, tail, rotate);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CDPoint base;
    CRingArray rings;

    // A character of the word file: its box, scaled to 10 over the grid.
    table.GetChineseRing(&dc, rings, &e, 0xB7B1, base, 1, nullptr);
    ASSERT_EQ(rings.GetRingNumbers(), 1);
    EXPECT_NEAR(rings.GetOutRect().Width(), 900.0 * 10.0 / 1024, 1e-3);
    EXPECT_NEAR(rings.GetOutRect().Height(), 900.0 * 10.0 / 960, 1e-3);
    // A mark of row A1 comes from the punctuation font (symbol 0 here); one
    // it lacks from font 0.
    table.GetChineseRing(&dc, rings, &e, 0xA1A1, base, 1, nullptr);
    ASSERT_EQ(rings.GetRingNumbers(), 1);
    EXPECT_NEAR(rings.GetOutRect().Height(), 50.0 * 10.0 / 320, 1e-3);
    table.GetChineseRing(&dc, rings, &e, 0xA1A2, base, 1, nullptr);
    // The cache is searched under font 0, so finding the code there proves which font supplied the
    // outline; a ring count alone could not.
    EXPECT_GE(table.GetGlyphCache().Find(0, 0xA1A2), 0);
    // A line-break mark of those rows, and a character the file lacks, come
    // from font 0.
    table.GetChineseRing(&dc, rings, &e, 0xA3AC, base, 1, nullptr);
    EXPECT_GT(rings.GetRingNumbers(), 0);
    EXPECT_GE(table.GetGlyphCache().Find(0, 0xA3AC), 0);
    table.GetChineseRing(&dc, rings, &e, 0xB0A1, base, 1, nullptr);
    EXPECT_GE(table.GetGlyphCache().Find(0, 0xB0A1), 0);

    // Letters of a sequence file stand upright: turned over and moved down by
    // the grid height less the font's double-byte width.
    CRingArray letter;
    table.GetEnglishRing(&dc, letter, &e, 'E', base, 1, nullptr);
    ASSERT_EQ(letter.GetRingNumbers(), 1);
    const tagFontMetric letters = table.GetAt(e.nFontIndex[1]);
    // Here the scale is 10 / 200 = 0.05, as nHeight is 200 and not the grid's 600. The letter is
    // then 700 * 0.05 = 35 high, and its top lies at (600 - 700) * 0.05 = -5.
    const double scale = 10.0 / letters.nHeight;
    EXPECT_NEAR(letter.GetOutRect().Height(), 700.0 * scale, 1e-3);
    EXPECT_NEAR(letter.GetOutRect().top, (600 - letters.nCWidth) * scale, 1e-3);
}
