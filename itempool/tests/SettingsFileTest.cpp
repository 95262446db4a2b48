/*
 * Checks the functions that name, read and write the program's settings files, and the two that
 * pick one field out of a comma-separated value. The readers take a section, and some a key, but
 * no path, so a test first creates a ProgramSettingsFile with the text they are to find and keeps
 * it alive while reading. Results come back as values or through arrays and buffers of the caller.
 * The last test feeds altered settings to the readers and checks length limits only.
 */
#include "ProgramSettings.h"

#include <itempool/SettingsFile.h>

#include <gtest/gtest.h>
#include <testkit/MutationRun.h>

#include <string>

namespace {

std::string Str(const CString& s)
{
    return std::string(s, s.GetLength());
}

} // namespace

TEST(SettingsFileNames, LiveInTheProgramFolder)
{
    const CString folder = GetProgramFolder();
    ASSERT_FALSE(folder.IsEmpty());
    // The expected paths below add their own backslash, so the folder has to come without one. The
    // emptiness check goes first because for an empty string both sides here would be -1.
    EXPECT_NE(folder.ReverseFind('\\'), folder.GetLength() - 1);

    CString path;
    GetINIFileName(path);
    EXPECT_EQ(Str(path), Str(folder) + "\\vexlor6.ini");
    GetDialogINIFileName(path);
    EXPECT_EQ(Str(path), Str(folder) + "\\dialog.ini");
    GetOutHeadFileName(path);
    EXPECT_EQ(Str(path), Str(folder) + "\\FileHead.txt");
    GetOutTailFileName(path);
    EXPECT_EQ(Str(path), Str(folder) + "\\FileTail.txt");

    const struct {
        int kind;
        std::string tail;
    } help[] = {{0, "\\help\\vexlor6.htm"}, {1, "\\vexlor6.chm"}, {3, "\\engrave.chm"}, {2, ""}, {7, ""}};
    for (const auto& c : help) {
        GetHelpFileName(path, c.kind);
        EXPECT_EQ(Str(path), Str(folder) + c.tail) << c.kind;
    }
}

TEST(SettingsFileNames, CombinePathFileNameJoinsWithOneBackslash)
{
    // The last case needs two 0x5C bytes in a row, the character's own second byte and then the
    // separator. A look at the final byte alone would take the first for a separator and add none.
    const struct {
        const char* folder;
        const char* expected;
    } cases[] = {
        {"", "a.txt"},
        {"C:\\dir\\", "C:\\dir\\a.txt"},
        {"C:\\dir", "C:\\dir\\a.txt"},
        // The trail byte of this double-byte character is 0x5C, a backslash.
        {"C:\\\xB1\x5C", "C:\\\xB1\x5C\\a.txt"},
    };
    for (const auto& c : cases) {
        CString result;
        CString folder = c.folder;
        CombinePathFileName(result, folder, "a.txt");
        EXPECT_EQ(Str(result), c.expected) << c.folder;
    }
}

TEST(SettingsFileValues, SingleValuesAndTheirDefaults)
{
    const std::string longValue(200, 'x');
    ProgramSettingsFile ini("vexlor6.ini", "[OPTION]\r\nIDLETIME=25\r\nNEG=-3\r\n[PATH]\r\nLONG=" + longValue +
                                               "\r\nSHORT=  abc  \r\n");
    CString option = "OPTION";
    CString idle = "IDLETIME";
    CString neg = "NEG";
    CString missing = "MISSING";
    EXPECT_EQ(GetINIValue(option, idle), 25);
    EXPECT_EQ(GetINIValue(option, neg), -3);
    EXPECT_EQ(GetINIValue(option, missing), 1000);
    CString nosection = "NOSUCH";
    EXPECT_EQ(GetINIValue(nosection, idle), 1000);

    CString path = "PATH";
    char buffer[127];
    // The function is given no size, so the buffer must have room for 127 bytes: 126 characters
    // and the ending zero. The 200 characters in the file are cut to 126, and the result counts
    // characters without the zero.
    EXPECT_EQ(GetINIString(path, const_cast<char*>("LONG"), buffer), 126);
    EXPECT_EQ(std::string(buffer), longValue.substr(0, 126));
    EXPECT_EQ(GetINIString(path, const_cast<char*>("SHORT"), buffer), 3);
    EXPECT_STREQ(buffer, "abc");
    // The buffer still holds abc here, so this shows that a missing key overwrites it as well as
    // returning 0.
    EXPECT_EQ(GetINIString(path, const_cast<char*>("NONE"), buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(SettingsFileLists, ReadInFileOrderWithValuesCut)
{
    const std::string longValue(100, 'v');
    ProgramSettingsFile ini("vexlor6.ini", "[FONT TYPE]\r\nZETA=1,a\r\nALPHA=" + longValue +
                                               "\r\nMID=7\r\n[NUMS]\r\nA=12\r\nB=70000\r\nC=x\r\n");
    CStringArray values;
    CStringArray keys;
    // If the reader appended to the arrays, this entry would make the count 4 instead of 3.
    values.Add("stale");
    GetININameString("FONT TYPE", values, keys);
    ASSERT_EQ(values.GetSize(), 3);
    ASSERT_EQ(keys.GetSize(), 3);
    EXPECT_EQ(Str(keys[0]), "ZETA");
    EXPECT_EQ(Str(keys[1]), "ALPHA");
    EXPECT_EQ(Str(keys[2]), "MID");
    EXPECT_EQ(Str(values[0]), "1,a");
    EXPECT_EQ(Str(values[1]), longValue.substr(0, 79));

    CWordArray numbers;
    GetININameValue("NUMS", numbers, keys);
    ASSERT_EQ(numbers.GetSize(), 3);
    EXPECT_EQ(numbers[0], 12);
    // A WORD keeps the low 16 bits: 70000 - 65536 = 4464. A value that is no number, as for C,
    // gives 0.
    EXPECT_EQ(numbers[1], static_cast<WORD>(70000));
    EXPECT_EQ(numbers[2], 0);

    GetININameString("ABSENT", values, keys);
    EXPECT_EQ(values.GetSize(), 0);
    EXPECT_EQ(keys.GetSize(), 0);
}

TEST(SettingsFileLists, DialogFileListsOnlyValues)
{
    ProgramSettingsFile dialog("dialog.ini", "[UNIT]\r\nProp0=mm\r\nProp1=inch\r\n");
    CStringArray values;
    GetDialogININameString("UNIT", values);
    ASSERT_EQ(values.GetSize(), 2);
    EXPECT_EQ(Str(values[0]), "mm");
    EXPECT_EQ(Str(values[1]), "inch");
}

TEST(SettingsFileLists, ASectionLongerThanTheFirstKeyBufferIsReadWhole)
{
    std::string text = "[BIG]\r\n";
    // As a zero-terminated list these names take 10 x 17 + 90 x 18 + 350 x 19 = 8440 bytes. The
    // checks on the last entry show that the end of the list was not lost.
    const int count = 450; // about 8.5 kB of key names
    for (int i = 0; i < count; ++i)
        text += "KEYNAME_NUMBER_" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    ProgramSettingsFile ini("vexlor6.ini", text);
    CStringArray values;
    CStringArray keys;
    GetININameString("BIG", values, keys);
    ASSERT_EQ(keys.GetSize(), count);
    EXPECT_EQ(Str(keys[count - 1]), "KEYNAME_NUMBER_449");
    EXPECT_EQ(Str(values[count - 1]), "449");
}

TEST(SettingsFileLists, WriteReplacesTheWholeSection)
{
    ProgramSettingsFile ini("vexlor6.ini", "[FORBID HEAD]\r\nOLD=1\r\nProp5=z\r\n[KEEP]\r\nA=1\r\n");
    CStringArray values;
    values.Add("\xA3\xAC");
    values.Add(",");
    WriteININameString("FORBID HEAD", values);

    CStringArray readValues;
    CStringArray keys;
    GetININameString("FORBID HEAD", readValues, keys);
    ASSERT_EQ(keys.GetSize(), 2);
    EXPECT_EQ(Str(keys[0]), "Prop0");
    EXPECT_EQ(Str(keys[1]), "Prop1");
    EXPECT_EQ(Str(readValues[0]), "\xA3\xAC");
    EXPECT_EQ(Str(readValues[1]), ",");

    values.RemoveAll();
    WriteININameString("FORBID HEAD", values);
    GetININameString("FORBID HEAD", readValues, keys);
    EXPECT_EQ(keys.GetSize(), 0);
    // A header with no keys under it would also read back as an empty list, so only a search of
    // the text shows that the header went too.
    EXPECT_EQ(ini.Text().find("FORBID HEAD"), std::string::npos);
    GetININameString("KEEP", readValues, keys);
    EXPECT_EQ(keys.GetSize(), 1);
}

TEST(SettingsFileColors, ColourValuesAsTheFieldRuleReadsThem)
{
    ProgramSettingsFile ini("vexlor6.ini",
                            "[COLOR]\r\nRed=255 0 0\r\nOrange=255,128,0\r\nWrap=300 0 0\r\nShort=255 0\r\n"
                            "Empty=\r\nSigned=0 -1 +20\r\nTwoBlanks=10  20 30\r\n\xBA\xEC=0 0 255\r\n");
    CArray<unsigned long, unsigned long> colors;
    CStringArray names;
    GetINIRGBColors(colors, names);
    // Red lies in the low byte, then green, then blue, and each number keeps 8 bits: 300 is 0x12C
    // and gives 0x2C = 44, -1 gives 0xFF. A missing number counts as 0, and two blanks in a row
    // separate like one.
    const struct {
        const char* name;
        unsigned long color;
    } expected[] = {
        {"Red", 0x0000FF},   {"Orange", 0x0080FF}, {"Wrap", 44},        {"Short", 0x0000FF},
        {"Empty", 0},        {"Signed", 0x14FF00}, {"TwoBlanks", 0x1E140A}, {"\xBA\xEC", 0xFF0000},
    };
    ASSERT_EQ(colors.GetSize(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Str(names[i]), expected[i].name);
        EXPECT_EQ(colors[i], expected[i].color) << expected[i].name;
    }
}

TEST(SettingsFileFields, FieldSelection)
{
    // An index past the end or below 0 selects the last field, and text without a comma is one
    // whole field. The value is the number the field starts with: leading blanks are skipped and
    // reading stops at the first character that does not fit, so " 42x" gives 42 and "b" gives 0.
    const struct {
        const char* text;
        int n;
        const char* field;
        int value;
    } cases[] = {
        {"10,20,30", 0, "10", 10}, {"10,20,30", 1, "20", 20},   {"10,20,30", 5, "30", 30},
        {"10,20,30", -1, "30", 30}, {"10,,30", 1, "", 0},        {"whole", 3, "whole", 0},
        {" 42x,1", 0, " 42x", 42},  {"a,b", 1, "b", 0},
    };
    for (const auto& c : cases) {
        CString text = c.text;
        EXPECT_EQ(Str(GetStringString(text, c.n)), c.field) << c.text << " " << c.n;
        EXPECT_EQ(GetStringValue(text, c.n), c.value) << c.text << " " << c.n;
    }
}

TEST(SettingsFileLists, HostileSettingsFiles)
{
    ProgramSettingsFile ini("vexlor6.ini", "");
    const std::string seed = "[PATH]\r\nLONG=" + std::string(140, 'x') +
                             "\r\n[FONT TYPE]\r\nSONG=1,song.qzp,2,\xCB\xCE\r\nHEI=3,hei.vx6\r\n"
                             "[COLOR]\r\nRed=255 0 0\r\nOrange=255,128,0\r\n\xBA\xEC=0 0 255\r\n";
    // The system parses the file anew for every value asked: fewer inputs
    // than for the other readers.
    testkit::MutationRun run("settings");
    run.Seed("settings", testkit::Bytes(seed.begin(), seed.end())).Library("ItemPool.dll").Cases(1000);
    // The caller's buffer of a single string holds 127 bytes.
    testkit::GuardedBuffer buffer(127);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        testkit::WriteFileBytes(ini.Path(), testkit::Bytes(data, data + size));
        CString path = "PATH";
        EXPECT_LE(GetINIString(path, const_cast<char*>("LONG"), buffer.Data()), 126);
        CStringArray values, keys;
        GetININameString("FONT TYPE", values, keys);
        for (INT_PTR i = 0; i < values.GetSize(); ++i) {
            EXPECT_LE(values[i].GetLength(), 79);
            // The results are ignored: the calls only have to survive whatever text the value
            // holds.
            GetStringValue(values[i], 2);
            GetStringString(values[i], -1);
        }
        CArray<unsigned long, unsigned long> colors;
        GetINIRGBColors(colors, keys);
    }));
}
