// The machine-file format configurations: lists by maker and installed flag, records read
// and written in place, and a new configuration appended installed and active.
#include <panelkit/GraveFileConfig.h>

#include <itempool/SettingsFile.h>

#include <testkit/GoldenBytes.h>
#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace gravefileconfigtest {

using testkit::IntAt;

// Clears the whole record with memset, padding included, so that the bytes written to a file are
// the same each time. Copying one character less than the field holds leaves a terminator even for
// a name that is too long.
tagGRAVEFILEPARA Format(const char* pszMaker, const char* pszName, int bInstalled = 0)
{
    tagGRAVEFILEPARA rec;
    std::memset(static_cast<void*>(&rec), 0, sizeof rec);
    std::strncpy(rec.szMaker, pszMaker, sizeof rec.szMaker - 1);
    std::strncpy(rec.szName, pszName, sizeof rec.szName - 1);
    rec.bInstalled = bInstalled;
    rec.nDecimals = 3;
    return rec;
}

// Builds a file image: the record count in the first four bytes, the active ID in the next four,
// then the records back to back. Each record's ID is its position, whatever the caller had in nID.
testkit::Bytes FormatsBytes(const std::vector<tagGRAVEFILEPARA>& formats, int nActive = 0)
{
    testkit::Bytes bytes(8 + formats.size() * sizeof(tagGRAVEFILEPARA), 0);
    const int nCount = static_cast<int>(formats.size());
    std::memcpy(bytes.data(), &nCount, 4);
    std::memcpy(bytes.data() + 4, &nActive, 4);
    for (size_t i = 0; i < formats.size(); ++i) {
        tagGRAVEFILEPARA rec = formats[i];
        rec.nID = static_cast<int>(i);
        std::memcpy(bytes.data() + 8 + i * sizeof rec, &rec, sizeof rec);
    }
    return bytes;
}

std::string FormatsPath()
{
    CString path;
    GetNewGrave2FileConfigFile(path);
    return std::string(path);
}

// Joins the two parallel arrays into "id:name" texts, such as "2:B-H", so one comparison checks
// both the names and the IDs that belong to them.
std::vector<std::string> Listed(const CStringArray& names, const CWordArray& ids)
{
    std::vector<std::string> listed;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        listed.push_back(std::to_string(ids[i]) + ":" + std::string(names[i]));
    return listed;
}

class FormatsFile : public ::testing::Test {
protected:
    void Write(const std::vector<tagGRAVEFILEPARA>& formats, int nActive = 0)
    {
        testkit::WriteFileBytes(FormatsPath(), FormatsBytes(formats, nActive));
    }
    // Each test starts without a file; those that need one call Write.
    void SetUp() override { DeleteFileA(FormatsPath().c_str()); }
    void TearDown() override { DeleteFileA(FormatsPath().c_str()); }
};

TEST_F(FormatsFile, TheFilesLieBesideTheProgram)
{
    CString path;
    EXPECT_EQ(GetGraveFileConfigFile(path), 1);
    EXPECT_EQ(std::string(path), std::string(GetProgramFolder()) + "\\grvfile.cfg");
    EXPECT_EQ(GetNewGrave2FileConfigFile(path), 1);
    EXPECT_EQ(std::string(path), std::string(GetProgramFolder()) + "\\ngrvfile.cfg");
}

TEST_F(FormatsFile, ListsByMakerAndByInstalledFlag)
{
    Write({Format("Acme", "A-G", 1), Format("", "Plain"), Format("Beta", "B-H", 1), Format("Acme", "A-D")});
    CStringArray makers;
    makers.Add("Beta");
    // Adds only makers not yet in the list and returns the size of the whole list: "Beta" was
    // there already, "Acme" occurs twice but is added once, and the empty maker counts as one,
    // which makes 3.
    EXPECT_EQ(GetAllCfgMakerName(makers), 3);
    EXPECT_EQ(std::string(makers[1]), "Acme");
    EXPECT_EQ(std::string(makers[2]), "");

    CStringArray names;
    CWordArray ids;
    EXPECT_EQ(GetUserConfigName(names, ids), 2);
    EXPECT_EQ(Listed(names, ids), (std::vector<std::string>{"0:A-G", "2:B-H"}));
    CString maker = "Acme";
    // Appends to the arrays without clearing them, so the two installed entries stay in front. The
    // result counts only the 2 matches, and "A-D" is among them although it is not installed.
    EXPECT_EQ(GetPartConfigName(maker, names, ids), 2);
    EXPECT_EQ(Listed(names, ids), (std::vector<std::string>{"0:A-G", "2:B-H", "0:A-G", "3:A-D"}));
    names.RemoveAll();
    ids.RemoveAll();
    EXPECT_EQ(GetAllConfigName(names, ids), 4);
}

TEST_F(FormatsFile, RecordsAndTheActiveIdAreReadAndWrittenInPlace)
{
    Write({Format("Acme", "A-G"), Format("Beta", "B-H")}, 1);
    EXPECT_EQ(GetActiveCfgID(), 1);
    EXPECT_EQ(SetActiveCfgID(0), 1);
    EXPECT_EQ(GetActiveCfgID(), 0);

    tagGRAVEFILEPARA rec = Format("", "");
    // A negative ID reads the first record.
    GetConfigPara(-4, rec);
    EXPECT_STREQ(rec.szName, "A-G");
    GetConfigPara(1, rec);
    EXPECT_STREQ(rec.szName, "B-H");
    rec.nDecimals = 5;
    SetConfigPara(1, rec);
    tagGRAVEFILEPARA read = Format("", "");
    GetConfigPara(1, read);
    EXPECT_EQ(read.nDecimals, 5);
    EXPECT_EQ(read.nID, 1);
    // Writing record 1 replaced it where it stood, so the count in the header is still 2.
    EXPECT_EQ(IntAt(testkit::ReadFileBytes(FormatsPath()), 0), 2);

    // Beyond the last whole record nothing is taken.
    tagGRAVEFILEPARA kept = Format("kept", "kept");
    // With two records the valid IDs are 0 and 1. For ID 2 the caller's record stays untouched.
    GetConfigPara(2, kept);
    EXPECT_STREQ(kept.szName, "kept");
}

TEST_F(FormatsFile, AnAddedConfigurationIsInstalledAndActiveAndAMissingFileIsMade)
{
    tagGRAVEFILEPARA rec = Format("Acme", "A-G");
    // Without a file there is no active ID to read or set, and SetConfigPara does not create the
    // file either. Only AddConfigPara does.
    EXPECT_EQ(GetActiveCfgID(), 0);
    EXPECT_EQ(SetActiveCfgID(3), 0);
    SetConfigPara(0, rec);
    EXPECT_EQ(GetFileAttributesA(FormatsPath().c_str()), INVALID_FILE_ATTRIBUTES);
    AddConfigPara(rec);
    testkit::Bytes bytes = testkit::ReadFileBytes(FormatsPath());
    // The header of 8 bytes plus one record of 1220. The exact size pins the layout of the record.
    ASSERT_EQ(bytes.size(), 1228u);
    EXPECT_EQ(IntAt(bytes, 0), 1);
    EXPECT_EQ(IntAt(bytes, 4), 0);
    EXPECT_EQ(IntAt(bytes, 8 + 32), 0);
    // Offsets count from the record's start at byte 8. The flag at 84 was 0 in the record passed
    // in, so adding set it.
    EXPECT_EQ(IntAt(bytes, 8 + 84), 1);

    Write({Format("Acme", "A-G"), Format("Beta", "B-H")}, 0);
    rec = Format("Gamma", "C-1");
    AddConfigPara(rec);
    bytes = testkit::ReadFileBytes(FormatsPath());
    EXPECT_EQ(IntAt(bytes, 0), 3);
    // The active ID moves from 0 to the new record, whose ID 2 equals the count before it was
    // added. The caller's record gets that ID as well.
    EXPECT_EQ(IntAt(bytes, 4), 2);
    EXPECT_EQ(rec.nID, 2);
    tagGRAVEFILEPARA read = Format("", "");
    GetConfigPara(2, read);
    EXPECT_STREQ(read.szName, "C-1");
    EXPECT_EQ(read.bInstalled, 1);
}

TEST_F(FormatsFile, DamagedFilesAreReadSoundly)
{
    tagGRAVEFILEPARA full = Format("Acme", "A-G", 1);
    // Fills both texts to the last byte, leaving no terminator, so even the unchanged seed has
    // names that do not end within their fields.
    std::memset(full.szName, 'N', sizeof full.szName);
    std::memset(full.szMaker, 'M', sizeof full.szMaker);
    testkit::MutationRun run("machine-file formats");
    run.Seed("three formats", FormatsBytes({Format("Acme", "A-G", 1), Format("", "Plain"), full}))
        .Library("Panelkit.dll")
        .Cases(1000);
    const std::string path = FormatsPath();
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        testkit::WriteFileBytes(path, testkit::Bytes(data, data + size));
        CString maker = "Acme";
        CStringArray names;
        CWordArray ids;
        tagGRAVEFILEPARA rec;
        GetActiveCfgID();
        // Puts makers into the same array as the names, so names and ids no longer run in parallel
        // here. Only ids is checked below.
        GetAllCfgMakerName(names);
        GetAllConfigName(names, ids);
        GetUserConfigName(names, ids);
        GetPartConfigName(maker, names, ids);
        GetConfigPara(2, rec);
        // Three of the calls append to ids, and each may list no more records than the file has
        // room for, whatever count its header claims. The seed of 8 + 3 * 1220 = 3668 bytes allows
        // 3 * 3 = 9 IDs.
        EXPECT_LE(ids.GetSize() * static_cast<INT_PTR>(sizeof rec), static_cast<INT_PTR>(size) * 3);
    }));
}

} // namespace gravefileconfigtest
