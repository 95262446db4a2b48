/*
 * Exercises the font table end to end: lookup that adds a font when it is absent, the head, tail
 * and rotate character lists, the chunk written to and read from an archive, and the sorted table
 * of shaped widths. Most tests build their own CFontMetricCollect, which starts with Arial at
 * index 0, so the indices they expect follow from the order of the lookups. The small helpers make
 * a language record, look a face up, and carry a table through a temporary file as raw bytes, so
 * one table's chunk can be compared byte by byte or fed to another table.
 */
#include "ProgramSettings.h"

#include <itempool/FontMetricCollect.h>
#include <itempool/OwnFont.h>

#include <classlib/Archive.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

tagLANGUAGEINFO Language(short id, int charSet, const char* name = "")
{
    tagLANGUAGEINFO lang = {};
    lang.nLangID = id;
    lang.nCharSet = charSet;
    // The record was zeroed above and the copy stops one byte short, so a name that fills the
    // field still ends in a null.
    std::strncpy(lang.szName, name, sizeof(lang.szName) - 1);
    return lang;
}

// A lookup is also an insertion: a face, kind and character set not yet held gets a new entry at
// the end, so calling this changes GetSizes and the indices later fonts receive.
int IndexOf(CFontMetricCollect& table, const char* face, int kind, tagLANGUAGEINFO lang)
{
    CString name(face);
    return table.GetFontIndex(name, kind, lang);
}

std::string Chunk(CFontMetricCollect& table)
{
    testkit::TempFile file;
    CFile out;
    out.Open(file.Path().c_str(), CFile::modeCreate | CFile::modeWrite);
    {
        // The archive lives in its own block so that its destructor flushes the buffered bytes
        // while the file is still open; closing the file first would lose them.
        CArchive ar(&out, CArchive::store);
        // The return value is the byte count: a four-byte font count and 74 bytes a font, so 78
        // for a fresh table.
        EXPECT_EQ(table.WriteToFile(ar), 4ul + 74ul * static_cast<unsigned long>(table.GetSizes()));
    }
    out.Close();
    const testkit::Bytes bytes = testkit::ReadFileBytes(file.Path());
    return std::string(bytes.begin(), bytes.end());
}

// Returns the bytes ReadFromFile says it consumed, which the tests hold against the length of the
// input; the version selects the record layout.
unsigned long ReadChunk(CFontMetricCollect& table, const std::string& bytes, int version)
{
    testkit::TempFile file;
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(bytes.begin(), bytes.end()));
    CFile in;
    in.Open(file.Path().c_str(), CFile::modeRead);
    CArchive ar(&in, CArchive::load);
    return table.ReadFromFile(ar, version);
}

} // namespace

TEST(FontTable, AFreshTableHoldsArialMeasuredAtCellHeight512)
{
    CFontMetricCollect table;
    ASSERT_EQ(table.GetSizes(), 1);
    const tagFontMetric arial = table.GetAt(0);
    EXPECT_STREQ(arial.szFaceName, "Arial");
    EXPECT_EQ(arial.nFontKind, 0);
    EXPECT_EQ(arial.nIndex, 0);
    EXPECT_EQ(arial.nHeight, 512);
    EXPECT_EQ(arial.nAscent + arial.nDescent, 512);
    EXPECT_EQ(arial.hFont, nullptr);
    EXPECT_GT(arial.nCWidth, 0);
    // The width array starts at the space, character 32, so 'W' (87) is entry 55 and 'i' (105)
    // entry 73.
    EXPECT_GT(arial.nWidth['W' - 32], arial.nWidth['i' - 32]);
    // An index outside the table, negative or too large, falls back to entry 0.
    EXPECT_STREQ(table.GetAt(-4).szFaceName, "Arial");
    EXPECT_STREQ(table.GetAt(99).szFaceName, "Arial");
}

// The Latin default face is Arial's metric-compatible Liberation Sans on every machine, whatever
// Chinese faces it carries besides: each Latin letter as wide, the same ascent and descent.
TEST(FontTable, ArialMeasuresAsLiberationSansOnAnyMachine)
{
    CFontMetricCollect table;
    const tagFontMetric arial = table.GetAt(0);
    const tagFontMetric liberation = table.GetAt(IndexOf(table, "Liberation Sans", 0, Language(0, 1)));
    ASSERT_STREQ(liberation.szFaceName, "Liberation Sans");
    EXPECT_EQ(arial.nAscent, liberation.nAscent);
    EXPECT_EQ(arial.nDescent, liberation.nDescent);
    for (int c = 32; c < 128; ++c)
        EXPECT_EQ(arial.nWidth[c - 32], liberation.nWidth[c - 32]) << "'" << static_cast<char>(c) << "'";
    // Liberation Sans' own figures at a cell of 512: an ascent of 0.905 em of its 1.117 em cell.
    EXPECT_EQ(arial.nAscent, 415);
    // The ascent above is 512 * 0.905 / 1.117 = 414.8, rounded to 415.
    EXPECT_EQ(arial.nWidth['W' - 32], 432);
}

TEST(FontTable, AFontIsFoundAgainByFaceKindAndCharacterSet)
{
    CFontMetricCollect table;
    const int chinese = IndexOf(table, "WenQuanYi Zen Hei", 0, Language(2052, 134, "Chinese"));
    EXPECT_EQ(chinese, 1);
    EXPECT_EQ(IndexOf(table, "WenQuanYi Zen Hei", 0, Language(2052, 134)), chinese);
    // Without a language id the character set is 1, whatever the record says.
    const int plain = IndexOf(table, "WenQuanYi Zen Hei", 0, Language(0, 134));
    EXPECT_EQ(plain, 2);
    // Character set 77 is replaced by 1 just as 134 was, so both lookups meet in the same entry.
    EXPECT_EQ(IndexOf(table, "WenQuanYi Zen Hei", 0, Language(0, 77)), plain);
    EXPECT_EQ(table.GetAt(plain).nCharSet, 1);
    EXPECT_EQ(table.GetAt(chinese).nCharSet, 134);
    EXPECT_STREQ(table.GetAt(chinese).szLangName, "Chinese");
    // A double-byte character of a CJK font is square to its em.
    EXPECT_GT(table.GetAt(chinese).nCWidth, 0.7 * 512);
    EXPECT_LE(table.GetAt(chinese).nCWidth, 512);
    EXPECT_EQ(table.GetSizes(), 3);
}

// Neither name is a face of the machine: each is told of once, and lettered in a stand-in.
TEST(FontTable, LongFaceNamesAreCutAtACharacterBoundary)
{
    testkit::MessageBoxRecorder boxes;
    CFontMetricCollect table;
    const char* longName = "Liberation Sans Narrow Bold Italic Extra";
    const int index = IndexOf(table, longName, 0, Language(0, 1));
    EXPECT_EQ(std::strlen(table.GetAt(index).szFaceName), 29u);
    // The second lookup passes the full 40-character name and must still find the entry stored
    // under 29, so the name is cut before it is compared.
    EXPECT_EQ(IndexOf(table, longName, 0, Language(0, 1)), index);
    // 14 double-byte characters and one more: the last would not fit whole.
    const char* gbk = "\xCE\xC4\xCE\xC4\xCE\xC4\xCE\xC4\xCE\xC4\xCE\xC4\xCE\xC4\xCE\xC4\xCE\xC4\xCE\xC4\xCE\xC4\xCE\xC4"
                      "\xCE\xC4\xCE\xC4\xCE\xC4";
    // The name is 15 characters of two bytes, 30 in all. A cut at 29 would leave half of the
    // fifteenth, so the name ends at 28.
    const int cut = IndexOf(table, gbk, 0, Language(0, 1));
    EXPECT_EQ(std::strlen(table.GetAt(cut).szFaceName), 28u);
    // Three lookups but two boxes: the repeated one finds its entry and reports nothing.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST(FontTable, AnOwnFontKindWithoutSettingsGivesTheDefaultFont)
{
    CFontMetricCollect table;
    EXPECT_EQ(IndexOf(table, "Song", 3, Language(0, 1)), 0);
    EXPECT_EQ(table.GetSizes(), 1);
}

TEST(FontTable, CharacterListsCompareTheCharactersBytes)
{
    CFontMetricCollect table;
    CStringArray head, tail, rotate;
    head.Add(CString("\xA3\xAC"));
    head.Add(CString(","));
    tail.Add(CString("("));
    rotate.Add(CString("\xA1\xAA"));
    // The lists handed over here replace whatever the table was built with, so the cases below do
    // not depend on the machine's settings.
    table.ResetFlags(head, tail, rotate);
    struct Case {
        unsigned int code;
        // A single-byte character is coded with 1 in the high byte: ',' (0x2C) is 0x12C and '(' is
        // 0x128. The same low byte under a 2, 0x22C, matches nothing, and neither does 0xA3AD, one
        // past the listed 0xA3AC.
        int head, tail, rotate;
    } cases[] = {{0xA3AC, 1, 0, 0}, {0x12C, 1, 0, 0}, {0x128, 0, 1, 0}, {0xA1AA, 0, 0, 1},
                 {0x5A40, 0, 0, 0}, {0x22C, 0, 0, 0}, {0xA3AD, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.IsForbidHead(c.code), c.head) << std::hex << c.code;
        EXPECT_EQ(table.IsForbidTail(c.code), c.tail) << std::hex << c.code;
        EXPECT_EQ(table.IsNeedRotate(c.code), c.rotate) << std::hex << c.code;
    }
}

TEST(FontTable, CharacterListsComeFromTheSettings)
{
    // Declared before the tables, so the settings are in place when they are constructed.
    ProgramSettingsFile settings("vexlor6.ini", "[FORBID HEAD]\r\nProp0=\xA3\xAC\r\n"
                                                "[FORBID TAIL]\r\nProp0=\xA3\xA8\r\n"
                                                "[VERT ROTATE]\r\nProp0=\xA1\xAA\r\n");
    CFontMetricCollect table;
    EXPECT_EQ(table.IsForbidHead(0xA3AC), 1);
    EXPECT_EQ(table.IsForbidTail(0xA3A8), 1);
    EXPECT_EQ(table.IsNeedRotate(0xA1AA), 1);
    // The flag 4096 leaves the rotate list out while the head list is still loaded.
    CFontMetricCollect noRotate(4096);
    EXPECT_EQ(noRotate.IsForbidHead(0xA3AC), 1);
    EXPECT_EQ(noRotate.IsNeedRotate(0xA1AA), 0);
}

// The lists compare one character with each entry, so an entry of more is never matched.
TEST(FontTable, TheShippedCharacterListsHoldOneCharacterAnEntryAndTurnBrackets)
{
    ProgramSettingsFile settings("vexlor6.ini", ShippedFileText("vexlor6.ini"));
    for (const char* section : {"FORBID HEAD", "FORBID TAIL", "VERT ROTATE"}) {
        CStringArray values, keys;
        GetININameString(section, values, keys);
        // Without this a missing or empty section would pass, since the loop below would have
        // nothing to check.
        EXPECT_GT(values.GetSize(), 10) << section;
        for (INT_PTR i = 0; i < values.GetSize(); ++i) {
            const CString& v = values[i];
            const auto first = static_cast<unsigned char>(v.GetLength() > 0 ? v[0] : 0);
            // One character is either a printable ASCII byte from 33 to 126 or two bytes whose
            // first is at least 0x81.
            const bool bOne = (v.GetLength() == 1 && first > 32 && first < 127) || (v.GetLength() == 2 && first >= 0x81);
            EXPECT_TRUE(bOne) << section << " " << LPCSTR(keys[i]) << "=" << LPCSTR(v);
        }
    }
    CFontMetricCollect table;
    const struct {
        const char* character;
        int rotate;
    } cases[] = {{"（", 1}, {"》", 1}, {"「", 1}, {"“", 1}, {"—", 1}, {"…", 1}, {"～", 1},
                 {"，", 0}, {"。", 0}, {"：", 0}, {"！", 0}, {"字", 0}};
    for (const auto& c : cases) {
        // Takes the literal's first two bytes as lead and trail, so the literals must be compiled
        // as GBK; in UTF-8 each would be three bytes and give another code.
        const unsigned int code = (static_cast<unsigned char>(c.character[0]) << 8) | static_cast<unsigned char>(c.character[1]);
        EXPECT_EQ(table.IsNeedRotate(code), c.rotate) << c.character;
    }
}

TEST(FontTable, WordLengthCountsDoubleByteCharactersOnce)
{
    // "A\xB0\xA1" and "B" are separate literals because B is a hex digit and would be taken into
    // the escape. A lead byte with nothing after it still counts as one, so "a\xB0" is 2.
    struct Case {
        const char* text;
        int length;
    } cases[] = {{"", 0}, {"A\xB0\xA1" "B", 3}, {"\xB0\xA1\xB0\xA1", 2}, {"abc", 3}, {"a\xB0", 2}};
    for (const Case& c : cases) {
        CString text(c.text);
        EXPECT_EQ(GetWordLength(text), c.length) << c.text;
    }
}

TEST(FontTable, TheFontChunkHoldsSeventyFourBytesPerFont)
{
    CFontMetricCollect table;
    IndexOf(table, "WenQuanYi Zen Hei", 0, Language(2052, 134, "Chinese"));
    const std::string bytes = Chunk(table);
    ASSERT_EQ(bytes.size(), 4u + 2 * 74u);
    const char* p = bytes.data();
    EXPECT_EQ(p[0], 2);
    // Skips the count and Arial's record. Within a record the kind is at 0, the face at 4, the
    // character set at 40, the language id at 48 and the language name at 58, which leaves 16
    // bytes for it.
    const char* second = p + 4 + 74;
    EXPECT_EQ(*reinterpret_cast<const int*>(second), 0);
    EXPECT_STREQ(second + 4, "WenQuanYi Zen Hei");
    EXPECT_EQ(*reinterpret_cast<const int*>(second + 40), 134);
    EXPECT_EQ(*reinterpret_cast<const short*>(second + 48), 2052);
    EXPECT_STREQ(second + 58, "Chinese");

    CFontMetricCollect empty;
    empty.RemoveAll();
    // With Arial removed too, a chunk of no fonts is just its count, and reading it takes those
    // four bytes.
    EXPECT_EQ(ReadChunk(empty, std::string("\0\0\0\0", 4), 114), 4ul);
}

TEST(FontTable, FontIndicesReadBackMapToTheSameFontsInAnotherTable)
{
    CFontMetricCollect source;
    IndexOf(source, "Liberation Serif", 0, Language(0, 1));
    tagLANGUAGEINFO chinese = Language(2052, 134, "Chinese123456789");
    // Ends the name after 15 characters, the longest that fits the chunk's 16-byte field with its
    // null.
    chinese.szName[15] = 0;
    chinese.nGlyphHeight = 480;
    chinese.nGlyphWidth = 500;
    chinese.nCoding = 2;
    IndexOf(source, "WenQuanYi Zen Hei", 0, chinese);
    const std::string bytes = Chunk(source);

    CFontMetricCollect target;
    // Added first so that the two tables number their fonts differently: Liberation Serif is 1 in
    // the source but 2 here.
    const int sans = IndexOf(target, "Liberation Sans", 0, Language(0, 1));
    const int serif = IndexOf(target, "Liberation Serif", 0, Language(0, 1));
    EXPECT_EQ(ReadChunk(target, bytes, 114), bytes.size());
    // GetKeyFontIndex turns an index of the stream into one of this table. Stream fonts 0, 1 and 2
    // become 0, 2 and 3: the first two are found again and only the third is added, which makes
    // four. A stream index never read, such as 7, gives 0.
    EXPECT_EQ(target.GetKeyFontIndex(0), 0);
    EXPECT_EQ(target.GetKeyFontIndex(1), serif);
    const tagFontMetric wqy = target.GetAt(target.GetKeyFontIndex(2));
    EXPECT_STREQ(wqy.szFaceName, "WenQuanYi Zen Hei");
    EXPECT_STREQ(wqy.szLangName, "Chinese12345678"); // the whole name survives
    EXPECT_EQ(wqy.nGlyphHeight, 480);
    EXPECT_EQ(wqy.nGlyphWidth, 500);
    EXPECT_EQ(wqy.nCoding, 2);
    EXPECT_EQ(target.GetKeyFontIndex(7), 0);
    EXPECT_NE(sans, serif);
    EXPECT_EQ(target.GetSizes(), 4);
}

TEST(FontTable, StreamsBelowVersion112HoldKindAndFaceOnly)
{
    // A count of 1 and a kind of 0, four bytes each; with the 32-byte face that makes the 40 bytes
    // expected.
    std::string bytes("\x01\0\0\0\0\0\0\0", 8);
    std::string face("Liberation Mono");
    face.resize(32, '\0');
    bytes += face;
    CFontMetricCollect table;
    EXPECT_EQ(ReadChunk(table, bytes, 110), 40ul);
    EXPECT_STREQ(table.GetAt(table.GetKeyFontIndex(0)).szFaceName, "Liberation Mono");
    // A count the bytes cannot hold reads nothing.
    CFontMetricCollect other;
    // Nine records of 74 bytes need 666, and only 32 follow. The count alone is consumed and the
    // table keeps just Arial.
    EXPECT_EQ(ReadChunk(other, std::string("\x09\0\0\0", 4) + face, 114), 4ul);
    EXPECT_EQ(other.GetSizes(), 1);
}

TEST(FontTable, ShapedWidthsStaySortedAndTheTableGrows)
{
    tagFontMetric record;
    std::memset(&record, 0, sizeof(record));
    record.nHeight = 512;
    record.pShapedCode = new WORD[4];
    // Both arrays must come from new[], since AddShapedWidth replaces them when it grows the
    // table.
    record.pShapedWidth = new WORD[4];
    record.nShapedCapacity = 4;
    // A code without an entry is as wide as the record's height.
    EXPECT_EQ(GetShapedWidth(record, 7), 512);
    EXPECT_EQ(AddShapedWidth(record, 30, 300), 0);
    EXPECT_EQ(AddShapedWidth(record, 10, 100), 0);
    EXPECT_EQ(AddShapedWidth(record, 20, 200), 1);
    // The return value is the entry's position in code order. A code already held gives its
    // position and keeps its first width, so 20 still measures 200 below.
    EXPECT_EQ(AddShapedWidth(record, 20, 999), 1);
    EXPECT_EQ(record.nShapedCapacity, 4);
    EXPECT_EQ(AddShapedWidth(record, 40, 400), 3);
    // With three entries in room for four, the next one already makes the table grow, by 256 to
    // 260.
    EXPECT_EQ(record.nShapedCapacity, 260);
    EXPECT_EQ(record.nShapedCount, 4);
    const struct {
        WORD code;
        // Code 0 gives 0 though it was never added. 5, 25 and 41 miss before, between and after
        // the entries and fall back to 512.
        int width;
    } cases[] = {{0, 0}, {10, 100}, {20, 200}, {30, 300}, {40, 400}, {5, 512}, {25, 512}, {41, 512}};
    for (const auto& c : cases)
        EXPECT_EQ(GetShapedWidth(record, c.code), c.width) << c.code;
    // Freed through the record, whose pointers now name the grown arrays and not the ones
    // allocated above.
    delete[] record.pShapedCode;
    delete[] record.pShapedWidth;
}
