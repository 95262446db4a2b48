/*
 * Exercises CString and GbkCharCount on GBK text, where a double-byte character can end in a byte
 * that is also an ASCII letter or the backslash. Positions and lengths are in bytes; only the
 * character count treats a pair as one. The kTrail constants feed the search, trim and case tests,
 * and HasBytes compares the raw bytes of the result. Chinese literals have to be built as GBK,
 * since the tests expect the bytes d6 d0 for 中. The later tests cover editing, extraction,
 * formatting, string resources and direct buffer access.
 */
#include <classlib/String.h>

#include <gtest/gtest.h>
#include <testkit/GoldenBytes.h>

#include "CoreStrings.h"

#include <clocale>
#include <cstring>
#include <string>

namespace {

// GBK characters whose trail byte is an ASCII letter or the backslash.
const char kTrailA[] = "\x81\x41";     // 丄: trail 'A'
// Differs from kTrailA only in the case bit of the trail byte, so folding case byte by byte would
// make the two characters equal.
const char kTrailLowA[] = "\x81\x61";  // 乤: trail 'a'
const char kTrailSlash[] = "\x81\x5c"; // 乗: trail '\'

::testing::AssertionResult HasBytes(const CString& str, const char* hex)
{
    // The length is passed explicitly, so the comparison does not depend on a terminating NUL.
    return testkit::BytesEqual(static_cast<LPCSTR>(str), static_cast<size_t>(str.GetLength()), testkit::Hex(hex));
}

} // namespace

TEST(GbkText, CharacterCount)
{
    // A length of -1 counts up to the terminator; any other length limits the bytes looked at.
    struct Case {
        const char* text;
        int length;
        int expected;
    } cases[] = {
        {"", -1, 0},
        {"abc", -1, 3},
        {"中文字库", -1, 4},
        {"中A文", -1, 3},
        {"a\x81\x41z", -1, 3},
        {"中文", 3, 2}, // a lead byte cut off at the end still counts once
        {"\x81", -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GbkCharCount(c.text, c.length), c.expected) << c.text;
    // Five bytes but three characters: 表 takes two, '1' takes one, and 81 5c is a pair.
    EXPECT_EQ(CString("表1\x81\x5c").GetCharCount(), 3);
    EXPECT_EQ(GbkCharCount(nullptr), 0);
}

TEST(GbkText, SingleByteSearchesSkipTrailBytes)
{
    // The bytes are 43 3a 81 5c 78. The 5c at index 3 is a trail byte, so neither search may
    // report it; the real backslash appended below lands at index 5.
    CString path = CString("C:") + kTrailSlash + "x";
    EXPECT_EQ(path.ReverseFind('\\'), -1);
    EXPECT_EQ(path.Find('\\'), -1);
    path += "\\f";
    EXPECT_EQ(path.ReverseFind('\\'), 5);
    EXPECT_EQ(path.Find('\\'), 5);

    // Bytes 81 41 41: the letter sits at index 2, while index 1 is half of a character.
    CString mixed = CString(kTrailA) + "A";
    EXPECT_EQ(mixed.Find('A'), 2);
    EXPECT_EQ(mixed.Find("A"), 2);
    EXPECT_EQ(mixed.FindOneOf("xA"), 2);
    EXPECT_EQ(mixed.Find(kTrailA), 0);
    // A start inside a double-byte character moves on to the next character.
    EXPECT_EQ(mixed.Find('A', 1), 2);
    // Remove returns how many characters it took out. The 41 that remains is a trail byte, so the
    // Replace below finds nothing.
    EXPECT_EQ(mixed.Remove('A'), 1);
    EXPECT_TRUE(HasBytes(mixed, "81 41"));
    EXPECT_EQ(mixed.Replace('A', 'B'), 0);
}

TEST(GbkText, SubstringSearchMatchesOnlyWholeCharacters)
{
    // "\xd6\xd0\xce\xc4" is 中文; the bytes d0 ce straddle the two characters.
    CString text("中文中");
    EXPECT_EQ(text.Find("\xd0\xce"), -1);
    EXPECT_EQ(text.Find("文"), 2);
    // Index 1 is inside the first character, so the search starts at 2 and finds the second 中 at
    // 4. From 5 it moves on to the end and finds nothing.
    EXPECT_EQ(text.Find("中", 1), 4);
    EXPECT_EQ(text.Find("中", 5), -1);
    // An empty search text matches at the start position itself.
    EXPECT_EQ(text.Find("", 2), 2);
    EXPECT_EQ(text.Replace("中", "ab"), 2);
    EXPECT_EQ(text, CString("ab文ab"));
}

TEST(GbkText, CaseMappingLeavesDoubleByteCharactersAlone)
{
    // Puts single letters on both sides of double-byte characters, so losing track of the pairs
    // would change a trail byte or miss the z.
    CString text = CString("ab") + kTrailLowA + "中z" + kTrailA;
    text.MakeUpper();
    EXPECT_TRUE(HasBytes(text, "41 42 81 61 d6 d0 5a 81 41"));
    text.MakeLower();
    EXPECT_TRUE(HasBytes(text, "61 62 81 61 d6 d0 7a 81 41"));

    EXPECT_EQ(CString("ABC中").CompareNoCase("abc中"), 0);
    EXPECT_NE(CString(kTrailA).CompareNoCase(kTrailLowA), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
}

TEST(GbkText, ComparisonIsBytewise)
{
    // Bytes above 0x7f sort after ASCII, as unsigned bytes do.
    EXPECT_LT(CString("z"), CString("中"));
    EXPECT_GT(CString("ab"), "a");
    EXPECT_TRUE(CString("中文") == "中文");
    // Here the plain string is the left operand, so this needs an operator that does not start
    // from a CString.
    EXPECT_TRUE("中文" != CString("中"));
    EXPECT_EQ(CString("abc").Compare("abc"), 0);
    // Strings holding NUL bytes compare over their whole length.
    EXPECT_NE(CString("a\0b", 3), CString("a\0c", 3));
    // When one string is a prefix of the other, the shorter sorts first, even if the extra byte is
    // NUL.
    EXPECT_LT(CString("a", 1), CString("a\0", 2));
}

TEST(CStringEdit, TrimReplaceInsertDelete)
{
    CString text(" \t中文 x\r\n");
    text.TrimLeft();
    text.TrimRight();
    EXPECT_EQ(text, CString("中文 x"));

    // Trimming by a set never cuts into a double-byte character whose trail byte is in the set.
    CString tail = CString("xx") + kTrailA + "AA";
    // From 78 78 81 41 41 41 only the last two bytes go; the third 41 from the end belongs to the
    // pair 81 41.
    tail.TrimRight('A');
    EXPECT_TRUE(HasBytes(tail, "78 78 81 41"));
    tail.TrimLeft("x");
    EXPECT_TRUE(HasBytes(tail, "81 41"));

    // Rows with a deleteCount above 0 test Delete, the others Insert. Both return the new length.
    // An insert index of 99 is clamped to the end and -5 to the start; deleting 10 from index 2
    // stops at the end, and deleting from index 5 of "abc" changes nothing.
    struct Case {
        const char* before;
        int index;
        const char* insert;
        int deleteCount;
        const char* after;
    } cases[] = {
        {"abc", 1, "XY", 0, "aXYbc"},
        {"abc", 99, "!", 0, "abc!"},
        {"abc", -5, "!", 0, "!abc"},
        {"abcdef", 1, "", 2, "adef"},
        {"abc", 2, "", 10, "ab"},
        {"abc", 5, "", 1, "abc"},
    };
    for (const Case& c : cases) {
        CString s(c.before);
        if (c.deleteCount > 0)
            EXPECT_EQ(s.Delete(c.index, c.deleteCount), static_cast<int>(std::strlen(c.after)));
        else
            EXPECT_EQ(s.Insert(c.index, c.insert), static_cast<int>(std::strlen(c.after)));
        EXPECT_EQ(s, CString(c.after)) << c.before;
    }

    CString self("ab");
    // The inserted text is the string being changed, so its old content has to survive the
    // shifting: a + ab + b.
    self.Insert(1, self);
    EXPECT_EQ(self, CString("aabb"));
    // Replace returns the number of replacements, not the new length.
    EXPECT_EQ(CString("a.b.c").Replace(".", "::"), 2);
}

TEST(CStringEdit, ExtractionClampsToTheString)
{
    // Seven characters, so Mid(6, 9) is cut to the last one, and a start past the end or a
    // negative count gives an empty string.
    CString text("0123456");
    EXPECT_EQ(text.Left(3), CString("012"));
    EXPECT_EQ(text.Left(99), text);
    EXPECT_EQ(text.Left(-1), CString(""));
    EXPECT_EQ(text.Mid(5), CString("56"));
    EXPECT_EQ(text.Mid(2, 3), CString("234"));
    EXPECT_EQ(text.Mid(6, 9), CString("6"));
    EXPECT_EQ(text.Mid(9), CString(""));
    EXPECT_EQ(text.Right(2), CString("56"));
    EXPECT_EQ(text.Right(20), text);
}

TEST(CStringFormat, IgnoresTheProcessLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the query returned.
    std::string saved = old ? old : "C";
    // Two spellings of the same locale are tried, as a C runtime may know only one.
    bool comma = std::setlocale(LC_ALL, "German_Germany.1252") || std::setlocale(LC_ALL, "de-DE");
    std::string point = std::localeconv()->decimal_point;

    CString text;
    text.Format("X%.2f Y%.6f %d %s %05.1f", 1.5, -0.25, 42, "中", 3.14159);
    // Restored before the checks, so the decimal point had to be noted above while the locale was
    // still active.
    std::setlocale(LC_ALL, saved.c_str());

    EXPECT_EQ(text, CString("X1.50 Y-0.250000 42 中 003.1"));
    if (!comma || point != ",")
        GTEST_SKIP() << "no comma locale here, so only the plain format was checked";
}

TEST(CStringFormat, LongResultsAndNumberedFormats)
{
    CString big;
    // The temporary string lives until the end of this statement, so its pointer stays valid
    // during Format. The length is 5000 + 1 + 3.
    big.Format("%s|%s", std::string(5000, 'a').c_str(), "end");
    EXPECT_EQ(big.GetLength(), 5004);
    EXPECT_EQ(big.Right(4), CString("|end"));

    CString pattern;
    // Builds a format with a format: %% becomes % and %d becomes 3, giving "X%.3f".
    pattern.Format("X%%.%df", 3);
    CString value;
    value.Format(pattern, 2.0 / 3.0);
    EXPECT_EQ(value, CString("X0.667"));

    CString file;
    file.Format("%s.G%02d", "job", 7);
    EXPECT_EQ(file, CString("job.G07"));
}

TEST(CStringResource, LoadsChineseAsGbkBytes)
{
    CString text;
    ASSERT_TRUE(text.LoadString(IDS_CORE_CHINESE));
    EXPECT_TRUE(HasBytes(text, "d6d0 cec4 d7d6 bfe2"));
    ASSERT_TRUE(text.LoadString(IDS_CORE_PROMPT));
    EXPECT_TRUE(HasBytes(text, "b1a3 b4e6 d0de b8c4 c2f0 3f"));

    // The string still holds the prompt here, so this also shows that a failed load empties it.
    EXPECT_FALSE(text.LoadString(IDS_CORE_MISSING));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(CStringBuffer, GetBufferAndRelease)
{
    CString text;
    LPSTR buffer = text.GetBuffer(10);
    std::strcpy(buffer, "中文ab");
    // Without an argument the length is taken from the terminator that strcpy wrote: 2 + 2 + 1 + 1
    // bytes.
    text.ReleaseBuffer();
    EXPECT_EQ(text.GetLength(), 6);

    buffer = text.GetBuffer(0);
    buffer[0] = 'x';
    // No terminator was written after the x, so the length has to be given.
    text.ReleaseBuffer(1);
    EXPECT_EQ(text, CString("x"));

    // The length is already set to 3 by this call, so no release is needed before the comparison.
    std::memcpy(text.GetBufferSetLength(3), "xyz", 3);
    EXPECT_EQ(text, CString("xyz"));

    CString empty;
    // Even an empty string must hand out a writable byte, for the terminator.
    empty.GetBuffer(0)[0] = 0;
    empty.ReleaseBuffer();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ(static_cast<LPCSTR>(CString()), "");
}
