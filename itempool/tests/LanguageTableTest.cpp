/*
 * Checks the language table through the file it lives in, language.dat in the program folder: a
 * header of 8 bytes and then records of 1010 bytes each. The functions under test share no object,
 * only that file, so each call sees what the earlier ones wrote. A language's id is its record's
 * place in the file, counted from 0. Removing leaves the place empty for the next language added,
 * and ids or names that are not found give -1.
 */
#include <itempool/LanguageTable.h>
#include <itempool/SettingsFile.h>

#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Each test starts without a language table and leaves none behind.
class LanguageTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is put together here by hand, and the first test checks that GetLangFileName
        // gives the same one.
        m_path = std::string(GetProgramFolder()) + "\\language.dat";
        DeleteFileA(m_path.c_str());
    }
    void TearDown() override { DeleteFileA(m_path.c_str()); }

    static tagLANGUAGEINFO Language(const char* name, short langID)
    {
        tagLANGUAGEINFO info;
        // Zeroing first keeps the name terminated, because strncpy copies at most one byte less
        // than the field holds.
        memset(&info, 0, sizeof(info));
        strncpy(info.szName, name, sizeof(info.szName) - 1);
        info.nLangID = langID;
        info.nCoding = 1;
        return info;
    }

    std::string m_path;
};

} // namespace

TEST_F(LanguageTable, AFreshTableIsAnEightByteHeader)
{
    CStringArray names;
    CWordArray ids;
    // SetUp deleted the file, so it is this reading call that creates it, header and all.
    EXPECT_EQ(ReadAllLanguageInfo(names, ids), 0);
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(m_path), testkit::Hex("65 00 00 00 00 00 00 00")));
    CString path;
    GetLangFileName(path);
    EXPECT_EQ(std::string(path), m_path);
}

TEST_F(LanguageTable, AddRemoveAndReuse)
{
    tagLANGUAGEINFO uyghur = Language("\xCE\xAC\xCE\xE1", 0x480);
    tagLANGUAGEINFO arabic = Language("Arabic", 0x401);
    tagLANGUAGEINFO thai = Language("Thai", 0x41E);
    tagWEICHANGETABLE table;
    memset(&table, 0, sizeof(table));
    // Marks in entries 0 and 95, far apart in the table, show later that both ends come back from
    // the file.
    table.Entry[0].byLetter = 0xC1;
    table.Entry[95].nNoJoin = 1;
    EXPECT_EQ(AddLangInfo(uyghur, &table), 0);
    EXPECT_EQ(AddLangInfo(arabic, nullptr), 1);
    EXPECT_EQ(AddLangInfo(thai, nullptr), 2);
    // AddLangInfo also writes the new id into the caller's record.
    EXPECT_EQ(thai.nID, 2);
    EXPECT_EQ(testkit::ReadFileBytes(m_path).size(), 8u + 3 * 1010);

    EXPECT_EQ(RemoveLangInfo(1), 1);
    // Removing does not shorten the file: it stays at 8 + 3 * 1010 = 3038 bytes, and the later
    // records keep their ids.
    EXPECT_EQ(testkit::ReadFileBytes(m_path).size(), 8u + 3 * 1010);
    CStringArray names;
    CWordArray ids;
    // The result counts places, the removed one included, while the lists get only the languages
    // still there. So list position 1 holds id 2.
    EXPECT_EQ(ReadAllLanguageInfo(names, ids), 3);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(std::string(names[0]), "\xCE\xAC\xCE\xE1");
    EXPECT_EQ(ids[1], 2);

    tagLANGUAGEINFO read;
    // Looking up a removed id still succeeds, so a caller has to look at nID to tell an empty
    // place.
    EXPECT_EQ(GetLangInfobyLanguageID(read, 1), 1);
    EXPECT_EQ(read.nID, -1) << "a removed record reads with id -1";
    CString name = "Arabic";
    EXPECT_EQ(GetLangInfobyLanguageName(read, name), -1);
    tagWEICHANGETABLE out;
    EXPECT_EQ(GetChangeTable(name, &out), -1);

    tagLANGUAGEINFO hebrew = Language("Hebrew", 0x40D);
    EXPECT_EQ(AddLangInfo(hebrew, nullptr), 1) << "the removed place is taken again";
    EXPECT_EQ(testkit::ReadFileBytes(m_path).size(), 8u + 3 * 1010);

    CString uname = "\xCE\xAC\xCE\xE1";
    EXPECT_EQ(GetLangInfobyLanguageName(read, uname), 0);
    EXPECT_EQ(read.nLangID, 0x480);
    // The filler makes sure that the values checked below come from the file and not from an
    // earlier read.
    memset(&out, 0xEE, sizeof(out));
    EXPECT_EQ(GetChangeTable(uname, &out), 0);
    EXPECT_EQ(out.Entry[0].byLetter, 0xC1);
    EXPECT_EQ(out.Entry[95].nNoJoin, 1);
    EXPECT_EQ(GetChangeTable(1, &out), 1);
    EXPECT_EQ(out.Entry[0].byLetter, 0) << "a null table was written as zeros";
    EXPECT_EQ(GetChangeTable(7, &out), -1);

    tagLANGUAGEINFO changed = Language("Persian", 0x429);
    // The record is overwritten in place and keeps id 2. With three places, id 3 is the first one
    // refused.
    EXPECT_EQ(ChangLangInfo(2, changed, &table), 2);
    EXPECT_EQ(GetLangInfobyLanguageID(read, 2), 2);
    EXPECT_EQ(std::string(read.szName), "Persian");
    EXPECT_EQ(ChangLangInfo(3, changed, nullptr), -1);
    EXPECT_EQ(RemoveLangInfo(-1), -1);
    EXPECT_EQ(GetLangInfobyLanguageID(read, 3), -1);
}

TEST_F(LanguageTable, ACutOffFileKeepsOnlyItsWholeRecords)
{
    tagLANGUAGEINFO a = Language("A", 1);
    tagLANGUAGEINFO b = Language("B", 2);
    AddLangInfo(a, nullptr);
    AddLangInfo(b, nullptr);
    testkit::Bytes bytes = testkit::ReadFileBytes(m_path);
    // This leaves the first record whole and 500 of the second one's 1010 bytes, so only id 0 can
    // be read, whatever the header's count says.
    bytes.resize(8 + 1010 + 500);
    bytes[4] = 200; // a count far beyond what the file holds
    testkit::WriteFileBytes(m_path, bytes);
    CStringArray names;
    CWordArray ids;
    EXPECT_EQ(ReadAllLanguageInfo(names, ids), 1);
    tagLANGUAGEINFO read;
    EXPECT_EQ(GetLangInfobyLanguageID(read, 1), -1);
    tagWEICHANGETABLE table;
    EXPECT_EQ(GetChangeTable(1, &table), -1);
    EXPECT_EQ(AddLangInfo(b, nullptr), 1) << "a new record goes after the last whole one";
}
