// The tool file and the style files of the engraving dialogs: slots reused, not removed; a
// record is taken only whole; only the style writers and adding a tool make a missing file.
#include <panelkit/KnifeFile.h>

#include <itempool/SettingsFile.h>

#include <testkit/GoldenBytes.h>
#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace toolfiletest {

using testkit::IntAt;

// The whole record is cleared first, and the copy stops one character short of the field, so a
// name that is too long is cut and still ends in a zero.
tagGRAVEKNIFEPARA Tool(const char* pszName, double dW1 = 1.0)
{
    tagGRAVEKNIFEPARA tool;
    std::memset(&tool, 0, sizeof tool);
    std::strncpy(tool.szName, pszName, sizeof tool.szName - 1);
    tool.dW1 = dW1;
    return tool;
}

// Clears every byte before setting the depth and kind, so that two styles of the same depth are
// written as the same bytes.
tagGRAVEKNIFESTYLE Style(double dDepth)
{
    tagGRAVEKNIFESTYLE style;
    std::memset(static_cast<void*>(&style), 0, sizeof style);
    style.depth = dDepth;
    style.kind = 1;
    return style;
}

std::string ToolPath()
{
    CString path;
    GetKnifeConfigFile(path);
    return std::string(path);
}

// Joins each id with its name, as in "0:V30", so one comparison checks the slots, the names and
// their order together. It counts on GetAllKnifeName filling both arrays in step.
std::vector<std::string> Listed()
{
    CStringArray names;
    CWordArray ids;
    GetAllKnifeName(names, ids);
    std::vector<std::string> listed;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        listed.push_back(std::to_string(ids[i]) + ":" + std::string(names[i]));
    return listed;
}

// A tool file made by its style writer, removed at the end.
class ToolFile : public ::testing::Test {
protected:
    // Any file left behind goes first, so the style writer has to make a new one. Each test
    // therefore starts with a style of depth 1.5 and no tool in a slot.
    void SetUp() override
    {
        DeleteFileA(ToolPath().c_str());
        tagGRAVEKNIFESTYLE style = Style(1.5);
        SetGraveKnifeStyle(style);
    }
    void TearDown() override { DeleteFileA(ToolPath().c_str()); }

    // AddGraveKnifePara takes its tool by reference and gives it the id of its slot, so each name
    // gets a record of its own. On a new file the tools take slots 0, 1, 2 in the order given.
    void AddTools(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            tagGRAVEKNIFEPARA tool = Tool(name);
            AddGraveKnifePara(tool);
        }
    }
};

TEST_F(ToolFile, ANewFileHoldsTheStyleAToolOfNoIdAndNoSlot)
{
    const testkit::Bytes bytes = testkit::ReadFileBytes(ToolPath());
    // The file is the style (196 bytes), the active tool (116 bytes from 196), the slot count (4
    // bytes at 312) and then the slots of 116 bytes each from 316. Without a slot that makes 196 +
    // 116 + 4 = 316.
    ASSERT_EQ(bytes.size(), 316u);
    tagGRAVEKNIFESTYLE style = Style(0);
    EXPECT_EQ(GetGraveKnifeStyle(style), 1);
    EXPECT_EQ(style.depth, 1.5);
    // A tool record begins with its id, so offset 196 is the id of the active tool; -1 means that
    // none has been set.
    EXPECT_EQ(IntAt(bytes, 196), -1);
    EXPECT_EQ(IntAt(bytes, 312), 0);
    EXPECT_TRUE(Listed().empty());

    // Written again, only the style changes.
    AddTools({"V30"});
    const testkit::Bytes before = testkit::ReadFileBytes(ToolPath());
    style.depth = 2.5;
    SetGraveKnifeStyle(style);
    const testkit::Bytes after = testkit::ReadFileBytes(ToolPath());
    ASSERT_EQ(after.size(), before.size());
    // From 196 on come the active tool, the count and the slots, none of which a new style may
    // touch.
    EXPECT_TRUE(std::equal(after.begin() + 196, after.end(), before.begin() + 196));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"0:V30"}));
    tagGRAVEKNIFESTYLE read = Style(0);
    GetGraveKnifeStyle(read);
    EXPECT_EQ(read.depth, 2.5);
}

TEST_F(ToolFile, DeletedSlotsLeaveTheListAndAreTakenByTheNextTool)
{
    AddTools({"V30", "Flat", "Ball"});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"0:V30", "1:Flat", "2:Ball"}));
    // The slot stays in the file and its id turns negative, which is what takes it off the list.
    // Slot 2 keeps its id, so ids already handed out still name the same tools.
    DeleteGraveKnifePara(1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"0:V30", "2:Ball"}));
    // A deleted tool still reads from its slot by its own negative id.
    tagGRAVEKNIFEPARA gone = Tool("none");
    GetGraveKnifePara(-1, gone);
    EXPECT_STREQ(gone.szName, "Flat");
    EXPECT_EQ(gone.nID, -1);

    tagGRAVEKNIFEPARA added = Tool("Drill");
    // The free slot 1 is taken before a new one is added at the end, so the count at 312 stays at
    // 3.
    EXPECT_EQ(AddGraveKnifePara(added), 1);
    EXPECT_EQ(added.nID, 1);
    EXPECT_EQ(IntAt(testkit::ReadFileBytes(ToolPath()), 312), 3);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"0:V30", "1:Drill", "2:Ball"}));

    // The first slot can be deleted too, and is taken first again.
    DeleteGraveKnifePara(0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"1:Drill", "2:Ball"}));
    tagGRAVEKNIFEPARA again = Tool("Cone");
    EXPECT_EQ(AddGraveKnifePara(again), 0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"0:Cone", "1:Drill", "2:Ball"}));
    EXPECT_EQ(IntAt(testkit::ReadFileBytes(ToolPath()), 312), 3);
}

TEST_F(ToolFile, IndexesBeyondTheSlotsReadAndDeleteTheLast)
{
    AddTools({"V30", "Flat", "Ball"});
    // With slots 0 to 2, index 7 falls back to the last. A negative index counts by its size, so
    // -1 reads slot 1 and -2 slot 2. INT_MIN has no positive counterpart in an int and must end at
    // the last slot as well.
    const struct {
        int nIndex;
        const char* pszName;
    } reads[] = {{7, "Ball"}, {-2, "Ball"}, {-1, "Flat"}, {INT_MIN, "Ball"}, {0, "V30"}};
    for (const auto& read : reads) {
        tagGRAVEKNIFEPARA tool = Tool("kept");
        GetGraveKnifePara(read.nIndex, tool);
        EXPECT_STREQ(tool.szName, read.pszName) << read.nIndex;
    }
    // Index 9 is past the end too, so the last slot, "Ball" in slot 2, is the one deleted.
    DeleteGraveKnifePara(9);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"0:V30", "1:Flat"}));
}

TEST_F(ToolFile, SettingASlotGivesTheToolItsIdAndANegativeIndexWritesNothing)
{
    AddTools({"V30", "Flat"});
    const testkit::Bytes before = testkit::ReadFileBytes(ToolPath());
    tagGRAVEKNIFEPARA tool = Tool("New");
    // The tool in memory takes the index as its id even though the file is left alone.
    SetGraveKnifePara(-1, tool);
    EXPECT_EQ(tool.nID, -1);
    EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(ToolPath()), before));
    SetGraveKnifePara(1, tool);
    EXPECT_EQ(tool.nID, 1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"0:V30", "1:New"}));

    tagGRAVEKNIFEPARA active = Tool("Active", 0.3);
    // The active tool has its own place before the count, so setting it neither takes a slot nor
    // changes the 2 tools counted.
    SetActiveGraveKnifePara(active);
    tagGRAVEKNIFEPARA read = Tool("none");
    GetActiveGraveKnifePara(read);
    EXPECT_STREQ(read.szName, "Active");
    EXPECT_EQ(IntAt(testkit::ReadFileBytes(ToolPath()), 312), 2);
}

TEST_F(ToolFile, WithoutAFileTheReadersGiveNothingAndOnlyTheStyleWriterMakesOne)
{
    // Takes away the file that SetUp made. The depth of 3.0 and the name "kept" show below that
    // the readers leave their arguments as they were.
    DeleteFileA(ToolPath().c_str());
    tagGRAVEKNIFEPARA tool = Tool("kept");
    tagGRAVEKNIFESTYLE style = Style(3.0);
    EXPECT_EQ(GetGraveKnifeStyle(style), 0);
    EXPECT_EQ(style.depth, 3.0);
    GetActiveGraveKnifePara(tool);
    GetGraveKnifePara(0, tool);
    EXPECT_STREQ(tool.szName, "kept");
    // None of these three writers may make the file; the attributes are asked for only after all
    // of them have run.
    SetActiveGraveKnifePara(tool);
    EXPECT_EQ(SetGraveKnifePara(0, tool), 0);
    DeleteGraveKnifePara(0);
    EXPECT_EQ(GetFileAttributesA(ToolPath().c_str()), INVALID_FILE_ATTRIBUTES);
    // No slot: deleting writes nothing.
    SetGraveKnifeStyle(style);
    DeleteGraveKnifePara(0);
    EXPECT_EQ(testkit::ReadFileBytes(ToolPath()).size(), 316u);
}

// The first tool of a new installation makes the file, as the style writer would with a
// cleared style.
TEST_F(ToolFile, AddingToAMissingFileMakesItWithTheTool)
{
    DeleteFileA(ToolPath().c_str());
    tagGRAVEKNIFEPARA tool = Tool("V30");
    EXPECT_EQ(AddGraveKnifePara(tool), 0);
    const testkit::Bytes bytes = testkit::ReadFileBytes(ToolPath());
    ASSERT_EQ(bytes.size(), 316 + sizeof(tagGRAVEKNIFEPARA));
    // The style part is all zeros, as no style was ever given. The active tool that follows has
    // the id -1 in its first 4 bytes, and its other 112 bytes are zero.
    EXPECT_TRUE(testkit::BytesEqual(bytes.data(), 196, testkit::Bytes(196, 0)));
    EXPECT_EQ(IntAt(bytes, 196), -1);
    EXPECT_TRUE(testkit::BytesEqual(bytes.data() + 200, 112, testkit::Bytes(112, 0)));
    EXPECT_EQ(IntAt(bytes, 312), 1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"0:V30"}));
}

// A damaged file takes no tool, and says so.
TEST_F(ToolFile, ADamagedFileTakesNoTool)
{
    AddTools({"V30"});
    // Three kinds of damage: a count of 4 where only one slot follows (that needs 316 + 4 * 116 =
    // 780 bytes, the file has 432), 10 stray bytes after the last whole slot, and a file of 200
    // bytes that ends before the count.
    testkit::Bytes countBeyond = testkit::ReadFileBytes(ToolPath());
    const int nCount = 4;
    std::memcpy(countBeyond.data() + 312, &nCount, 4);
    testkit::Bytes partSlot = testkit::ReadFileBytes(ToolPath());
    partSlot.resize(partSlot.size() + 10, 0);
    for (const testkit::Bytes& bytes : {countBeyond, partSlot, testkit::Bytes(200, 0)}) {
        testkit::WriteFileBytes(ToolPath(), bytes);
        tagGRAVEKNIFEPARA tool = Tool("V60");
        EXPECT_EQ(AddGraveKnifePara(tool), -1);
        // A refused tool must leave the damaged bytes exactly as they were.
        EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(ToolPath()), bytes));
    }
}

TEST(StyleFile, EachDialogHasItsOwnFileBesideTheProgram)
{
    // The names are compared as written here, so a changed spelling in the program, which would
    // leave users' saved settings unread, fails the test.
    const struct {
        int (*get)(CString&);
        const char* name;
    } files[] = {{Get2DGraveFile, "Grave2Dset.cfg"},
                 {Get3DGraveFile, "Grave3Dset.cfg"},
                 {GetLaserGraveFile, "GrvLaser.cfg"},
                 {GetImageLaserFile, "ImgLaser.cfg"},
                 {GetImageGraveFile, "ImageEngrave.cfg"},
                 {GetDrillPtGraveFile, "DrillPt.cfg"},
                 {GetDrillContourGraveFile, "DrillContour.cfg"},
                 {GetDrillMatrixGraveFile, "DrillMatrix.cfg"},
                 {GetRounterGraveFile, "rounter.cfg"},
                 {GetSpltGraveFile, "GraveSpltset.cfg"},
                 {GetEngraveGraveFile, "engrave.cfg"},
                 {GetKnifeConfigFile, "knifeset.cfg"}};
    const std::string folder(GetProgramFolder());
    for (const auto& file : files) {
        CString path;
        EXPECT_EQ(file.get(path), 1);
        EXPECT_EQ(std::string(path), folder + "\\" + file.name);
    }
}

TEST(StyleFile, AStyleAndItsTwoToolsRoundTripAndAShortFileGivesOnlyWholeRecords)
{
    CString path;
    Get2DGraveFile(path);
    DeleteFileA(path);
    tagGRAVEKNIFESTYLE style = Style(9.0);
    tagGRAVEKNIFEPARA rough = Tool("Rough", 6.0);
    tagGRAVEKNIFEPARA fine = Tool("Fine", 0.2);
    // Unlike the reader of the tool file, which leaves its style alone when there is no file, this
    // one clears the style and both tools and answers 0.
    EXPECT_EQ(GetGraveKnifeStyle(path, style, rough, fine), 0);
    EXPECT_EQ(style.depth, 0.0) << "a missing file clears the records";
    EXPECT_EQ(rough.szName[0], '\0');

    style = Style(1.25);
    rough = Tool("Rough", 6.0);
    fine = Tool("Fine", 0.2);
    SetGraveKnifeStyle(path, style, rough, fine);
    testkit::Bytes bytes = testkit::ReadFileBytes(std::string(path));
    // A style file has neither count nor slots: 196 + 2 * 116 = 428.
    ASSERT_EQ(bytes.size(), 428u);
    // Left unset, so the values compared below can only come from the reader.
    tagGRAVEKNIFESTYLE readStyle;
    tagGRAVEKNIFEPARA readRough, readFine;
    EXPECT_EQ(GetGraveKnifeStyle(path, readStyle, readRough, readFine), 1);
    EXPECT_EQ(readStyle.depth, 1.25);
    EXPECT_STREQ(readRough.szName, "Rough");
    EXPECT_STREQ(readFine.szName, "Fine");

    // The style and the first tool end at 196 + 116 = 312, so 400 bytes leave 88 of the second
    // tool's 116. It must come back cleared, not partly filled, while the answer is still 1.
    bytes.resize(400);
    testkit::WriteFileBytes(std::string(path), bytes);
    EXPECT_EQ(GetGraveKnifeStyle(path, readStyle, readRough, readFine), 1);
    EXPECT_STREQ(readRough.szName, "Rough");
    EXPECT_EQ(readFine.szName[0], '\0');
    EXPECT_EQ(readFine.dW1, 0.0);
    DeleteFileA(path);
}

TEST(StyleFile, DamagedToolAndStyleFilesAreReadSoundly)
{
    const std::string toolPath = ToolPath();
    CString stylePath;
    GetImageGraveFile(stylePath);
    testkit::Bytes seed(316 + 3 * sizeof(tagGRAVEKNIFEPARA), 0);
    const int nCount = 3;
    std::memcpy(seed.data() + 312, &nCount, 4);
    for (int i = 0; i < 3; ++i) {
        tagGRAVEKNIFEPARA tool = Tool("T");
        // Fills the name to its last byte with no closing zero, so a reader that looks for one
        // would run on into the bytes after it.
        std::memset(tool.szName, 'N', sizeof tool.szName);
        // The middle slot carries a negative id, so the seed holds a deleted tool between two
        // listed ones.
        tool.nID = i == 1 ? -1 : i;
        std::memcpy(seed.data() + 316 + i * sizeof tool, &tool, sizeof tool);
    }
    testkit::MutationRun run("tool file");
    run.Seed("three tools", seed).Library("Panelkit.dll").Cases(1000);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        // The same bytes go to both files, so each case runs through the readers of the tool file
        // and of the style file, whose layouts differ after the first two records.
        const testkit::Bytes bytes(data, data + size);
        testkit::WriteFileBytes(toolPath, bytes);
        testkit::WriteFileBytes(std::string(stylePath), bytes);
        CStringArray names;
        CWordArray ids;
        tagGRAVEKNIFEPARA tool, rough, fine;
        tagGRAVEKNIFESTYLE style;
        GetAllKnifeName(names, ids);
        GetGraveKnifePara(-2, tool);
        GetGraveKnifePara(INT_MAX, tool);
        GetActiveGraveKnifePara(tool);
        GetGraveKnifeStyle(style);
        GetGraveKnifeStyle(stylePath, style, rough, fine);
        // However large the count in the file, no more tools may be listed than its bytes can
        // hold: the seed's 664 bytes have room for 5 records at most.
        EXPECT_LE(ids.GetSize() * static_cast<INT_PTR>(sizeof tool), static_cast<INT_PTR>(size));
    }));
    DeleteFileA(toolPath.c_str());
    DeleteFileA(stylePath);
}

} // namespace toolfiletest
