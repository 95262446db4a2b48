/*
 * Checks how device configuration files are read, changed, extended and created, and what is read
 * from damaged ones. The layout these checks rely on is 60 unused bytes, the active port at 60,
 * four 16-byte port records from 64, the record count at 128, one more integer at 132 and the
 * device records from 136. The cutter functions find cutter.cfg by themselves, while the engraver
 * functions take a path, so most cases keep one file for each and compare the two families where
 * they differ. Changes are checked through the reading functions and, where the place matters, in
 * the raw bytes.
 */
#include "ConfigFiles.h"

#include <panelkit/DeviceConfig.h>

#include <itempool/SettingsFile.h>

#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using panelkittest::ConfigBytes;
using panelkittest::ConfigFile;
using panelkittest::Device;
using panelkittest::Ids;
using panelkittest::Strings;

namespace {

using testkit::IntAt;

// The folder from GetTempPathA ends with a backslash, so the name follows directly. The engraver
// functions work on the path they are given, which lets their file lie outside the program folder.
std::string GravePath()
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "vx-test-grave.cfg";
}


} // namespace

TEST(DeviceConfig, FilesLieInTheProgramFolder)
{
    const std::string folder(GetProgramFolder());
    CString path;
    const struct {
        int (*get)(CString&);
        const char* name;
    } cases[] = {{GetCutterConfigFile, "cutter.cfg"},
                 {GetGraveConfigFile, "grave.cfg"},
                 {GetLaserConfigFile, "laser.cfg"},
                 {GetSawConfigFile, "sawer.cfg"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.get(path), 1);
        EXPECT_EQ(std::string(path), folder + "\\" + c.name);
    }
}

TEST(DeviceConfig, PortsAndTheActiveValues)
{
    ConfigFile cutter("cutter.cfg", {Device("A", "A1"), Device("B", "B1")});
    ConfigFile grave(GravePath(), {Device("A", "A1")});
    CString gravePath = grave.Path().c_str();
    EXPECT_EQ(GetActiveComID(), 1);
    EXPECT_EQ(GetActiveCutterID(), 0);
    SetActiveComID(3);
    SetActiveCutterID(1);
    EXPECT_EQ(GetActiveComID(), 3);
    EXPECT_EQ(GetActiveCutterID(), 1);

    // Baud rates tell the port records apart here: the prepared file has 1200 at port 0 and 4800
    // at port 2.
    tagCOMMPARA port = {};
    GetCommPara(2, port);
    EXPECT_EQ(port.nBaudRate, 4800);
    GetCommPara(7, port);
    EXPECT_EQ(port.nBaudRate, 1200) << "outside 0 to 3 reads port 0";

    port.nBaudRate = 19200;
    // The families treat a port number outside 0 to 3 differently when writing: the cutter file
    // must stay as it is byte for byte, while the engraver file gets the record at port 0.
    const testkit::Bytes before = cutter.Bytes();
    SetCommPara(4, port);
    EXPECT_TRUE(testkit::BytesEqual(cutter.Bytes(), before)) << "writes nothing";
    SetCommPara(3, port);
    tagCOMMPARA read = {};
    GetCommPara(3, read);
    EXPECT_EQ(read.nBaudRate, 19200);

    SetGraveCommPara(4, port, gravePath);
    GetGraveCommPara(0, read, gravePath);
    EXPECT_EQ(read.nBaudRate, 19200) << "outside 0 to 3 writes port 0";
    SetGraveActiveComID(2, gravePath);
    // The number is stored without a look at the record count: 5 is kept although the file holds
    // one device.
    SetActiveGraveID(5, gravePath);
    EXPECT_EQ(GetGraveActiveComID(gravePath), 2);
    EXPECT_EQ(GetActiveGraveID(gravePath), 5);
    // The first 60 bytes are nobody's.
    EXPECT_TRUE(testkit::BytesEqual(cutter.Bytes().data(), 60, testkit::Bytes(60, 0xEE)));
}

TEST(DeviceConfig, RecordsReadWriteAndAppend)
{
    tagCUTTERPARA flat = Device("A", "A1");
    // The cutter reader replaces a Y or Z resolution that is not positive, so both 0 and -1 come
    // back as 1016. The engraver reader hands out the stored values as they are, and callers have
    // to cope with them.
    flat.nResolutionY = 0;
    flat.nResolutionZ = -1;
    ConfigFile cutter("cutter.cfg", {flat, Device("B", "B1"), Device("C", "C1")});
    ConfigFile grave(GravePath(), {flat});
    CString gravePath = grave.Path().c_str();

    tagCUTTERPARA rec;
    GetCutterPara(0, rec);
    EXPECT_EQ(rec.nResolutionY, 1016);
    EXPECT_EQ(rec.nResolutionZ, 1016);
    GetGravePara(0, rec, gravePath);
    EXPECT_EQ(rec.nResolutionY, 0);
    EXPECT_EQ(rec.nResolutionZ, -1);
    GetCutterPara(-4, rec);
    EXPECT_EQ(std::string(rec.szName), "A1");

    tagCUTTERPARA added = Device("D", "D1");
    AddCutterPara(added);
    // The number given to a new record is the count before adding, here 3, and is also set in the
    // caller's record. The count at 128 then becomes 4 and the integer at 132 stays as it was.
    EXPECT_EQ(added.nID, 3);
    testkit::Bytes bytes = cutter.Bytes();
    EXPECT_EQ(IntAt(bytes, 128), 4);
    EXPECT_EQ(IntAt(bytes, 132), 0);
    GetCutterPara(3, rec);
    EXPECT_EQ(std::string(rec.szName), "D1");
    EXPECT_EQ(rec.nID, 3);

    tagCUTTERPARA changed = Device("B", "B2");
    SetCutterPara(1, changed);
    GetCutterPara(1, rec);
    EXPECT_EQ(std::string(rec.szName), "B2");
    EXPECT_EQ(rec.nID, 1);
    // Replacing a record leaves the count alone.
    EXPECT_EQ(IntAt(cutter.Bytes(), 128), 4);

    // A record behind the counted ones: the cutter file appends at its end,
    // the engraver family right after the counted records.
    bytes = ConfigBytes({Device("A", "A1")});
    bytes.resize(bytes.size() + sizeof(tagCUTTERPARA), 0x77);
    testkit::WriteFileBytes(grave.Path(), bytes);
    tagCUTTERPARA graveAdded = Device("G", "G1");
    AddGravePara(graveAdded, gravePath);
    bytes = grave.Bytes();
    // The header and two records: the new device has taken the place of the uncounted one. Had it
    // been put at the end of the file, there would be three, and index 1 would give the 0x77
    // bytes.
    EXPECT_EQ(bytes.size(), 136 + 2 * sizeof(tagCUTTERPARA));
    GetGravePara(1, rec, gravePath);
    EXPECT_EQ(std::string(rec.szName), "G1");
}

TEST(DeviceConfig, ListsOfMakersAndDevices)
{
    // Records 0 and 2 carry the mark that puts a device on the user's list. MIMAKI appears twice
    // and one maker is empty, to show how doubles and empty names are treated.
    ConfigFile cutter("cutter.cfg", {Device("MIMAKI", "M1", 1), Device("", "NONAME"), Device("岭骏", "L1", 1),
                                     Device("MIMAKI", "M2"), Device("OTHER", "O1")});
    ConfigFile grave(GravePath(), {Device("MIMAKI", "M1", 1), Device("", "NONAME"), Device("岭骏", "L1", 1),
                                   Device("MIMAKI", "M2"), Device("", "NONAME2")});
    CString gravePath = grave.Path().c_str();

    CStringArray makers;
    makers.Add("OTHER");
    // The makers are added to what the list already holds, and the return value is the size of the
    // whole list. OTHER is there beforehand and is not added again, and the record with the empty
    // maker is passed over.
    EXPECT_EQ(GetAllMakerName(makers), 3);
    EXPECT_EQ(Strings(makers), (std::vector<std::string>{"OTHER", "MIMAKI", "岭骏"}));
    makers.RemoveAll();
    EXPECT_EQ(GetAllGraveMakerName(makers, gravePath), 3);
    // The engraver list does take the empty maker, but once, although two records have it.
    EXPECT_EQ(Strings(makers), (std::vector<std::string>{"MIMAKI", "", "岭骏"}));

    CStringArray names;
    CWordArray ids;
    EXPECT_EQ(GetAllCutterName(names, ids), 5);
    EXPECT_EQ(Ids(ids), (std::vector<int>{0, 1, 2, 3, 4}));
    names.RemoveAll();
    ids.RemoveAll();
    EXPECT_EQ(GetUserCutterName(names, ids), 2);
    EXPECT_EQ(Strings(names), (std::vector<std::string>{"M1", "L1"}));
    EXPECT_EQ(Ids(ids), (std::vector<int>{0, 2}));

    names.RemoveAll();
    ids.RemoveAll();
    CString maker = "岭骏";
    // For engravers this maker's name also brings in the MIMAKI devices, hence three names. It
    // does not work the other way round: asking for MIMAKI gives its own two.
    EXPECT_EQ(GetPartGraveName(maker, names, ids, gravePath), 3);
    EXPECT_EQ(Strings(names), (std::vector<std::string>{"M1", "L1", "M2"}));
    names.RemoveAll();
    ids.RemoveAll();
    maker = "MIMAKI";
    EXPECT_EQ(GetPartGraveName(maker, names, ids, gravePath), 2);
    EXPECT_EQ(Ids(ids), (std::vector<int>{0, 3}));
    names.RemoveAll();
    ids.RemoveAll();
    EXPECT_EQ(GetPartCutterName(maker, names, ids), 2);
    EXPECT_EQ(Strings(names), (std::vector<std::string>{"M1", "M2"}));

    // Given a readable file, the list is emptied before it is filled, so the old entry must be
    // gone.
    names.Add("stale");
    EXPECT_EQ(GetUserEngraverName(names, ids, gravePath), 2);
    EXPECT_EQ(Strings(names), (std::vector<std::string>{"M1", "L1"}));
}

TEST(DeviceConfig, AMissingFileReadsAsNothingAndOnlyAddingMakesIt)
{
    CString cutterPath;
    GetCutterConfigFile(cutterPath);
    DeleteFileA(cutterPath);
    CStringArray names;
    CWordArray ids;
    // Without a file the list is not even emptied, unlike with a readable one; the entry must
    // survive both calls.
    names.Add("kept");
    EXPECT_EQ(GetUserCutterName(names, ids), 0);
    CString missing = "C:\\no\\such\\grave.cfg";
    EXPECT_EQ(GetUserEngraverName(names, ids, missing), 0);
    EXPECT_EQ(names.GetSize(), 1) << "untouched";
    EXPECT_EQ(GetActiveComID(), 0);
    // A record that cannot be read leaves the caller's record as it was, so callers should fill in
    // their defaults before reading.
    tagCUTTERPARA rec = Device("X", "X1");
    GetCutterPara(0, rec);
    EXPECT_EQ(std::string(rec.szName), "X1");
    // Neither setting the active port nor replacing a record may create the file; a file made that
    // way would have no proper ports or count.
    SetActiveComID(2);
    EXPECT_EQ(SetCutterPara(0, rec), 0);
    EXPECT_EQ(GetFileAttributesA(cutterPath), INVALID_FILE_ATTRIBUTES);
    tagCUTTERPARA added = Device("X", "X1");
    EXPECT_EQ(AddGravePara(added, missing), 0) << "a folder that is not there";
    DeleteFileA(cutterPath);
}

// Adding to a missing family file makes it with its ports and the one device.
TEST(DeviceConfig, AddingToAMissingFileMakesAWellFormedOne)
{
    CString cutterPath;
    GetCutterConfigFile(cutterPath);
    DeleteFileA(cutterPath);
    const std::string gravePath = GravePath();
    DeleteFileA(gravePath.c_str());
    CString grave = gravePath.c_str();
    tagCUTTERPARA cutter = Device("X", "X1");
    tagCUTTERPARA engraver = Device("Y", "Y1");
    EXPECT_EQ(AddCutterPara(cutter), 1);
    EXPECT_EQ(AddGravePara(engraver, grave), 1);
    // Both families must produce the same new file: the 136 bytes in front and one record.
    for (const std::string& path : {std::string(cutterPath), gravePath}) {
        const testkit::Bytes bytes = testkit::ReadFileBytes(path);
        ASSERT_EQ(bytes.size(), 136 + sizeof(tagCUTTERPARA)) << path;
        EXPECT_TRUE(testkit::BytesEqual(bytes.data(), 60, testkit::Bytes(60, 0)));
        EXPECT_EQ(IntAt(bytes, 60), 0) << "COM1 active";
        EXPECT_EQ(IntAt(bytes, 128), 1);
        EXPECT_EQ(IntAt(bytes, 132), 0);
        for (int i = 0; i < 4; ++i) {
            tagCOMMPARA port;
            std::memcpy(&port, bytes.data() + 64 + 16 * i, sizeof port);
            EXPECT_EQ(port.nPort, i);
            EXPECT_EQ(port.nBaudRate, 9600);
            EXPECT_EQ(port.nDataBits, 8);
            EXPECT_EQ(port.nParity + port.nStopBits + port.nFlowControl, 0) << "no parity, one stop bit, no flow";
        }
    }
    // The record is cleared first, so X1 can come only from the file. It then still holds X1 when
    // the engraver file is read, so Y1 has to come from there.
    tagCUTTERPARA rec = {};
    GetCutterPara(0, rec);
    EXPECT_EQ(std::string(rec.szName), "X1");
    EXPECT_EQ(rec.nID, 0);
    GetGravePara(0, rec, grave);
    EXPECT_EQ(std::string(rec.szName), "Y1");
    DeleteFileA(cutterPath);
    DeleteFileA(gravePath.c_str());
}

// A damaged file takes no device: where the new one would land it could not be read as itself.
TEST(DeviceConfig, ADamagedFileTakesNoDevice)
{
    // The count says three but one record is there. A device put at the end would be record 1,
    // while its number and the raised count would speak of record 3.
    testkit::Bytes shortOfItsCount = ConfigBytes({Device("A", "A1")});
    const int nCount = 3;
    std::memcpy(shortOfItsCount.data() + 128, &nCount, 4);
    testkit::Bytes partRecord = ConfigBytes({Device("A", "A1")});
    // The 100 bytes are less than a record, so anything put behind them would start between two
    // record positions.
    partRecord.resize(partRecord.size() + 100, 0x77);
    const std::string gravePath = GravePath();
    CString grave = gravePath.c_str();
    // The third file, 100 zero bytes, ends before the 136 bytes that come in front of the records.
    for (const testkit::Bytes& bytes : {shortOfItsCount, partRecord, testkit::Bytes(100, 0)}) {
        ConfigFile cutter("cutter.cfg", {});
        testkit::WriteFileBytes(cutter.Path(), bytes);
        testkit::WriteFileBytes(gravePath, bytes);
        tagCUTTERPARA added = Device("D", "D1");
        EXPECT_EQ(AddCutterPara(added), 0);
        EXPECT_EQ(AddGravePara(added, grave), 0);
        EXPECT_TRUE(testkit::BytesEqual(cutter.Bytes(), bytes));
        EXPECT_TRUE(testkit::BytesEqual(testkit::ReadFileBytes(gravePath), bytes));
    }
    DeleteFileA(gravePath.c_str());
}

TEST(DeviceConfig, ACountLargerThanTheFileEndsWithTheLastWholeRecord)
{
    testkit::Bytes bytes = ConfigBytes({Device("A", "A1"), Device("B", "B1")});
    // Reading has to stop at whichever comes first, the count or the last whole record. Here the
    // count promises five, two are complete, and the 100 bytes behind them are the start of a
    // third.
    const int nCount = 5;
    std::memcpy(bytes.data() + 128, &nCount, 4);
    bytes.resize(bytes.size() + 100, 'x');
    ConfigFile cutter("cutter.cfg", {});
    testkit::WriteFileBytes(cutter.Path(), bytes);
    CStringArray names;
    CWordArray ids;
    EXPECT_EQ(GetAllCutterName(names, ids), 2);
    EXPECT_EQ(Strings(names), (std::vector<std::string>{"A1", "B1"}));
    tagCUTTERPARA rec = Device("X", "X1");
    GetCutterPara(2, rec);
    EXPECT_EQ(std::string(rec.szName), "X1") << "a record cut short is not taken";
}

TEST(DeviceConfig, DamagedFilesAreReadSoundly)
{
    tagCUTTERPARA full = Device("MIMAKI", "M1", 1);
    // Neither text of this record has a closing zero, so readers must stop at the end of the field
    // instead of running on into the next one.
    std::memset(full.szName, 'N', sizeof full.szName);
    std::memset(full.szMaker, 'M', sizeof full.szMaker);
    ConfigFile cutter("cutter.cfg", {});
    const std::string gravePath = GravePath();
    testkit::MutationRun run("device configuration");
    run.Seed("three devices", ConfigBytes({Device("MIMAKI", "M1", 1), Device("岭骏", "L1"), full}))
        .Library("Panelkit.dll")
        .Cases(1000);
    // The results of the reading calls are mostly ignored: what counts is that they get through
    // whatever bytes the run makes of the three good records. Both families read the same bytes,
    // since their checks differ.
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        const testkit::Bytes bytes(data, data + size);
        testkit::WriteFileBytes(cutter.Path(), bytes);
        testkit::WriteFileBytes(gravePath, bytes);
        CString path = gravePath.c_str();
        CString maker = "岭骏";
        CStringArray names;
        CWordArray ids;
        tagCOMMPARA port;
        tagCUTTERPARA rec;
        GetActiveComID();
        GetActiveCutterID();
        GetCommPara(1, port);
        GetCutterPara(1, rec);
        GetAllMakerName(names);
        GetAllCutterName(names, ids);
        GetUserCutterName(names, ids);
        GetPartCutterName(maker, names, ids);
        GetGravePara(2, rec, path);
        GetAllGraveMakerName(names, path);
        GetAllGraveName(names, ids, path);
        GetUserEngraverName(names, ids, path);
        GetPartGraveName(maker, names, ids, path);
        // Ties the number of listed devices to the bytes really present, whatever count the
        // damaged file claims. For a file of 0 bytes the limit is 0, so nothing may be listed from
        // it.
        EXPECT_LE(ids.GetSize() * static_cast<INT_PTR>(sizeof(tagCUTTERPARA)), static_cast<INT_PTR>(size) * 4);
    }));
    DeleteFileA(gravePath.c_str());
}
