/*
 * Checks the texts that stand for device command bytes in edit fields, in both directions, and the
 * adding of one maker's models from a block of bytes. The text checks run over tables of input and
 * expected output, so a new rule needs just a new row. The models go into a cutter.cfg that
 * already holds one older device, and are read back through the functions of DeviceConfig.
 */
#include "ConfigFiles.h"

#include <panelkit/DeviceCommands.h>
#include <panelkit/DeviceConfig.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(DeviceCommands, EditTextShowsEveryByteInPrintableForm)
{
    const struct {
        const char* cmd;
        const char* text;
    } cases[] = {
        {"\x1b" "A\xb0", "\\1bA\\b0"},
        {"PU", "PU"},
        {"a\\b", "a\\\\b"},
        {"\r\n\t", "\\r\\n\\t"},
        {"\x01\x7f\x80\xff", "\\01\x7f\\80\\ff"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CmdToEditText(c.cmd, 64)), c.text) << c.text;
    // A field without its zero ends with the field.
    const char field[6] = {'A', 'B', 'C', 'D', 'E', 'F'};
    EXPECT_EQ(std::string(CmdToEditText(field)), "ABCDEF");
}

TEST(DeviceCommands, EditTextTurnsBackIntoTheBytes)
{
    // Apart from n, r, t and the backslash itself, the two characters behind a backslash are the
    // digits of one byte, of which the low eight bits are kept. In \T4 the T counts as 0x54: moved
    // up one digit it leaves 0x40, plus 4 makes 0x44, the letter D, and the 1 behind it stays
    // plain text.
    const struct {
        const char* text;
        const char* cmd;
    } cases[] = {
        {"\\1bA\\b0", "\x1b" "A\xb0"},
        {"\\n\\N\\r\\R\\t", "\n\n\r\r\t"},
        // Not a tab: T is no hexadecimal digit and counts with its code.
        {"\\T41", "D1"},
        {"\\41", "A"},
        {"\\zz", "\xfa"},
        {"\\\\", "\\"},
        {"plain text", "plain text"},
        // Escapes without their two characters stand for themselves.
        {"ab\\", "ab\\"},
        {"ab\\q", "ab\\q"},
    };
    for (const auto& c : cases) {
        char cmd[26];
        EditTextToCmd(cmd, c.text);
        EXPECT_EQ(std::string(cmd), c.cmd) << c.text;
    }
    // The bytes that do not fit the field are left out; the fields after it stay.
    tagCUTTERPARA rec;
    // The pattern plays the part of old contents: bInstalled must still show it afterwards, and
    // the closing zero of szPenUp has to come from EditTextToCmd, not from a cleared record.
    std::memset(&rec, 0x55, sizeof rec);
    EditTextToCmd(rec.szPenUp, "\\1b\\1b\\1b\\1b\\1b\\1b\\1b\\1b");
    EXPECT_EQ(std::string(rec.szPenUp), "\x1b\x1b\x1b\x1b\x1b");
    EXPECT_EQ(rec.bInstalled, 0x55555555);
}

TEST(DeviceCommands, AMakersModelsAreAddedOnceWithTheirCommandSets)
{
    panelkittest::ConfigFile cutter("cutter.cfg", {panelkittest::Device("OLD", "OLDM1")});
    // The block holds 16-byte entries from byte 48, the number of models at byte 100 and the
    // maker's name from byte 103. An entry is eight bytes of name, three words for width, length
    // and resolution, one byte for the command set and one for the orientation.
    BYTE block[112] = {};
    block[100] = 3;
    std::memcpy(block + 103, "MAKERXYZ", 8);
    const auto entry = [&](int i, const char* name, WORD width, WORD length, WORD res, BYTE set, BYTE orient) {
        BYTE* p = block + 48 + 16 * i;
        std::memcpy(p, name, std::strlen(name));
        std::memcpy(p + 8, &width, 2);
        std::memcpy(p + 10, &length, 2);
        std::memcpy(p + 12, &res, 2);
        p[14] = set;
        p[15] = orient;
    };
    entry(0, "SHORT", 600, 2000, 1016, 1, 3);
    entry(1, "HPGL-M2", 1200, 5000, 500, 2, 1);
    // The third entry is left empty: a model named by the maker alone.
    AddMakerCutterPara(block, sizeof block);
    CStringArray names;
    CWordArray ids;
    ASSERT_EQ(GetAllCutterName(names, ids), 4);
    EXPECT_EQ(std::string(names[1]), "MAKERXYZSHORT");
    EXPECT_EQ(std::string(names[2]), "MAKERXYZHPGL-M2");
    tagCUTTERPARA shortSet, hpgl;
    GetCutterPara(1, shortSet);
    GetCutterPara(2, hpgl);
    EXPECT_EQ(std::string(shortSet.szMaker), "MAKERXYZ");
    EXPECT_EQ(shortSet.nID, 1);
    EXPECT_EQ(shortSet.nResolutionX, 1016);
    EXPECT_EQ(shortSet.nResolutionY, 1016);
    EXPECT_EQ(shortSet.nCornerComp, 20);
    EXPECT_EQ(shortSet.nCloseComp, 0);
    EXPECT_EQ(shortSet.nFeedDist, 5);
    EXPECT_EQ(shortSet.nMaxWidth, 600);
    EXPECT_EQ(shortSet.nMaxLength, 2000);
    EXPECT_EQ(shortSet.nOrientation, 3);
    EXPECT_EQ(shortSet.bSendPressSpeed, 0);
    EXPECT_EQ(std::string(shortSet.szPenUp) + "|" + shortSet.szPenDown + "|" + shortSet.szSeparator + "|" +
                  shortSet.szTerminator + "|" + shortSet.szInit + "|" + shortSet.szPageEnd + "|" + shortSet.szHome,
              "U|D|,| |;:H A L0 EC1 U|@|U F");
    EXPECT_EQ(std::string(hpgl.szPenUp) + "|" + hpgl.szPenDown + "|" + hpgl.szSeparator + "|" + hpgl.szTerminator +
                  "|" + hpgl.szInit + "|" + hpgl.szPageEnd + "|" + hpgl.szHome,
              "PU|PD|,|;|IN;PA|!PG;|");
    // Half a millimetre at 500 steps per inch is 500 * 0.5 / 25.4 = 9.84, cut to 9; at 1016 it is
    // exactly 20.
    EXPECT_EQ(hpgl.nCornerComp, 9);

    // Known models are skipped; a count of 0 adds nothing.
    block[100] = 2;
    AddMakerCutterPara(block, sizeof block);
    block[100] = 0;
    AddMakerCutterPara(block, sizeof block);
    names.RemoveAll();
    EXPECT_EQ(GetAllCutterName(names, ids), 4);
}
