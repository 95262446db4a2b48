// Clip-art library files: the bytes of a new library and of its table, the table's upkeep
// through inserting, changing, deleting and packing, writes that fail half-way, the index
// of the libraries, and the readers given damaged files.
#include <panelkit/TukuFile.h>

#include "../../../itempool/tests/ProgramSettings.h"
#include "../../../itempool/tests/TextTestFiles.h"

#include <geomstore/RingArray.h>
#include <testkit/DiskFull.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testkit::Bytes;

// Adds to the array without emptying it, and returns the same array so that the call can stand as
// an argument.
CRingArray& Box(CRingArray& rings, double dWidth, double dHeight)
{
    rings.AddRectangle(CDPoint(0, 0), CDPoint(dWidth, dHeight), 0.0);
    return rings;
}

tagTUKUMANAGE Record(const char* name, int nParent, int bGroup, double dWidth = 10.0, double dHeight = 20.0)
{
    // Zeroed first, so a name cut to the field's length still ends in a zero. The own index and
    // the data position and length stay 0 until an insert fills them. A parent of -1 stands for
    // the top level.
    tagTUKUMANAGE record = {};
    std::strncpy(record.szName, name, sizeof(record.szName) - 1);
    record.dWidth = dWidth;
    record.dHeight = dHeight;
    record.nGroup = bGroup;
    record.nParentIndex = nParent;
    return record;
}

// A library file of its own in a fresh folder.
class Library {
public:
    // The folder is declared before the path, so it exists when the path is made from it.
    Library() : m_path(m_folder.File("shapes.tku").c_str()) {}
    CString& Path() { return m_path; }
    Bytes FileBytes() const { return testkit::ReadFileBytes(std::string(m_path)); }

    // Returns the index the record received. It holds only until a later insert or delete moves
    // the record. The table and head must have been read before the first call.
    int Insert(const char* name, int nParent, int bGroup, double dWidth = 10.0, double dHeight = 20.0)
    {
        tagTUKUMANAGE record = Record(name, nParent, bGroup, dWidth, dHeight);
        CRingArray rings;
        EXPECT_EQ(InsertNewTuku(table, record, head, m_path, Box(rings, dWidth, dHeight)), 1) << name;
        return record.nOwnIndex;
    }
    // The table as the file holds it now.
    std::vector<std::string> Read()
    {
        // Reads into a fresh table, so the result shows what is in the file and not what the
        // caller has in memory.
        CTukuManageArray read;
        tagTUKUHEAD readHead = {};
        EXPECT_EQ(ReadTukuManage(read, readHead, m_path), 1);
        return Describe(read);
    }
    static std::vector<std::string> Describe(CTukuManageArray& records)
    {
        std::vector<std::string> out;
        for (int i = 0; i < records.GetSize(); ++i) {
            // Each record stores its own position, which every insert and delete has to renumber.
            EXPECT_EQ(records[i].nOwnIndex, i);
            out.push_back(std::string(records[i].szName) + "<" + std::to_string(records[i].nParentIndex));
        }
        return out;
    }
    // Finds the artwork through the table in memory, so it also fails when that table no longer
    // agrees with the file.
    CDRect ArtworkBox(int nIndex)
    {
        CRingArray rings;
        GetTukuData(rings, table[nIndex], m_path);
        return rings.GetOutRect();
    }

    CTukuManageArray table;
    tagTUKUHEAD head = {};

private:
    texttest::TempFolder m_folder;
    CString m_path;
};

typedef std::vector<std::string> Names;

} // namespace

TEST(TukuFile, ANewLibraryIsTheFrameAlone)
{
    Library library;
    // Nothing has written the file yet: this first read creates it. With no records, the table
    // position is simply the end of the 44-byte frame.
    ASSERT_EQ(ReadTukuHead(library.head, library.Path()), 1);
    EXPECT_EQ(library.head.nCount, 0);
    EXPECT_EQ(library.head.nTablePos, 44);
    EXPECT_TRUE(testkit::BytesEqual(library.FileBytes(),
                                    testkit::Hex("64000000 56656c746d617220446f7276616e20532654 20436f00"
                                                 "00000000000000000000 00000000 2c000000")));
}

TEST(TukuFile, TheFirstItemLiesAt44WithItsRecordBehind)
{
    Library library;
    ASSERT_EQ(ReadTukuManage(library.table, library.head, library.Path()), 1);
    EXPECT_EQ(library.Insert("Box", -1, 0), 0);
    // A rectangle: the ring count, four lines of a type word and two points, the ring's end and the record's end.
    const int nRecord = 2 + 4 * 10 + 2 + 2;
    EXPECT_EQ(library.head.nCount, 1);
    EXPECT_EQ(library.head.nTablePos, 44 + nRecord);
    const Bytes bytes = library.FileBytes();
    // That is 44 + 46 + 58 = 148 bytes: the frame, the artwork and one table record.
    ASSERT_EQ(bytes.size(), 44u + nRecord + 58u);
    EXPECT_TRUE(testkit::BytesEqual(bytes.data() + 44 + nRecord, 58,
                                    testkit::Hex("426f7800 000000000000000000000000 0000"
                                                 "0000000000002440 0000000000003440 00000000"
                                                 "2c000000 2e000000 00000000 ffffffff 00000000")));
    const CDRect box = library.ArtworkBox(0);
    // A line takes ten bytes, two for its type and four for each point, so a coordinate has two
    // bytes and the size comes back only approximately.
    EXPECT_NEAR(box.Width(), 10.0, 1e-3);
    EXPECT_NEAR(box.Height(), 20.0, 1e-3);
}

TEST(TukuFile, TheTableKeepsGroupsAheadAndIndicesInStep)
{
    Library library;
    ASSERT_EQ(ReadTukuManage(library.table, library.head, library.Path()), 1);
    const int g = library.Insert("G", -1, 1);
    library.Insert("A", g, 0);
    library.Insert("B", g, 0);
    // A group goes before the items of its parent, an item behind them.
    EXPECT_EQ(library.Insert("H", g, 1), 1);
    EXPECT_EQ(library.Insert("C", g, 0), 4);
    // Index 1 is the group H at this moment.
    library.Insert("x", 1, 0);
    // At the top level an item follows the records there that directly begin the table.
    library.Insert("T", -1, 0);
    // T takes index 1 and pushes H to 2, so the parent of x must change from 1 to 2, while the
    // children of G keep 0.
    EXPECT_EQ(library.Read(), (Names{"G<-1", "T<-1", "H<0", "x<2", "A<0", "B<0", "C<0"}));

    struct Case {
        const char* what;
        int nIndex;
        int bWithContents;
        Names after;
    };
    // Each case deletes from the table the one before it left, so the order matters. Removing H
    // without its contents hands x to G, the parent of H. Removing G with its contents leaves only
    // T.
    const Case cases[] = {
        {"an item", 4, 0, {"G<-1", "T<-1", "H<0", "x<2", "B<0", "C<0"}},
        {"a group without its contents", 2, 0, {"G<-1", "T<-1", "x<0", "B<0", "C<0"}},
        {"a group with its contents", 0, 1, {"T<-1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeleteTuku(library.table, library.head, c.nIndex, library.Path(), c.bWithContents), 1) << c.what;
        EXPECT_EQ(library.Read(), c.after) << c.what;
        EXPECT_EQ(Library::Describe(library.table), c.after) << c.what;
    }
    // One record is left, so index 1 lies past the end and the call must report 0.
    EXPECT_EQ(DeleteTuku(library.table, library.head, 1, library.Path(), 0), 0);
}

TEST(TukuFile, AChangeLeavesDeadSpaceThatPackingRemoves)
{
    Library library;
    ASSERT_EQ(ReadTukuManage(library.table, library.head, library.Path()), 1);
    const int g = library.Insert("G", -1, 1);
    library.Insert("A", g, 0, 10.0, 20.0);
    library.Insert("B", g, 0, 30.0, 5.0);

    tagTUKUMANAGE group = library.table[0];
    CRingArray square;
    // A group has no artwork to change, so the call reports 0.
    EXPECT_EQ(ChangeTuku(library.table, group, library.Path(), Box(square, 5, 5), 0), 0);
    tagTUKUMANAGE changed = library.table[1];
    // The record's size decides: artwork of 5 by 5 is stored to come back 40 wide.
    changed.dWidth = 40.0;
    changed.dHeight = 40.0;
    const Bytes before = library.FileBytes();
    ASSERT_EQ(ChangeTuku(library.table, changed, library.Path(), Box(square, 5, 5), 1), 1);
    // The new artwork is written in addition to the old, which stays in the file as unused space.
    EXPECT_GT(library.FileBytes().size(), before.size());
    EXPECT_NEAR(library.ArtworkBox(1).Width(), 40.0, 1e-3);

    ASSERT_EQ(PackTukuFile(library.table, library.head, library.Path()), 1);
    EXPECT_EQ(library.Read(), (Names{"G<-1", "A<0", "B<0"}));
    const Bytes packed = library.FileBytes();
    int nData = 0;
    for (int i = 0; i < library.table.GetSize(); ++i) {
        // After packing the artwork lies without gaps in table order: each piece starts where the
        // one before it ended, the first at 44.
        EXPECT_EQ(library.table[i].nDataPos, 44 + nData);
        nData += library.table[i].nDataLen;
    }
    // Frame, artwork and three table records of 58 bytes account for the whole file.
    EXPECT_EQ(packed.size(), 44u + nData + 3 * 58);
    EXPECT_EQ(library.head.nTablePos, 44 + nData);
    EXPECT_LT(packed.size(), before.size());
    EXPECT_NEAR(library.ArtworkBox(1).Width(), 40.0, 1e-3);
    EXPECT_NEAR(library.ArtworkBox(2).Width(), 30.0, 1e-3);
    EXPECT_NEAR(library.ArtworkBox(2).Height(), 5.0, 1e-3);
    // Replaces the four characters of ".tku" to get the name of the temporary file, which must not
    // be left behind.
    EXPECT_EQ(GetFileAttributesA((std::string(library.Path()).substr(0, library.Path().GetLength() - 4) + ".tmp").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

TEST(TukuFile, AWriteThatFailsHalfWayLeavesTheLibraryReadable)
{
    struct Case {
        const char* what;
        std::function<int(Library&)> change;
    };
    const std::vector<Case> cases = {
        {"insert", [](Library& l) {
             // Parent 0 is the group that every run inserts first; record 1, used by the cases
             // below, is the item A inside it.
             tagTUKUMANAGE record = Record("New", 0, 0);
             CRingArray rings;
             return InsertNewTuku(l.table, record, l.head, l.Path(), Box(rings, 3, 3));
         }},
        {"change", [](Library& l) {
             tagTUKUMANAGE record = l.table[1];
             CRingArray rings;
             return ChangeTuku(l.table, record, l.Path(), Box(rings, 3, 3), 1);
         }},
        {"rename", [](Library& l) {
             // Changes the table in memory before the write, so after the failure the file must
             // still have the old name.
             std::strcpy(l.table[1].szName, "Renamed");
             return WriteTukuManage(l.table, l.head, l.Path());
         }},
        {"delete", [](Library& l) { return DeleteTuku(l.table, l.head, 1, l.Path(), 0); }},
        {"pack", [](Library& l) { return PackTukuFile(l.table, l.head, l.Path()); }},
    };
    for (const Case& c : cases) {
        // Three limits stop the write at different points, each on a new library so that no run
        // sees the damage of another.
        for (size_t nLeft : {size_t(0), size_t(30), size_t(50)}) {
            Library library;
            ASSERT_EQ(ReadTukuManage(library.table, library.head, library.Path()), 1);
            const int g = library.Insert("G", -1, 1);
            library.Insert("A", g, 0, 12.0, 6.0);
            // Taken from the file before the failure, as the state it must still have afterwards.
            const Names names = library.Read();
            int nResult = 1;
            {
                testkit::DiskFull disk("Classlib.dll", nLeft);
                ASSERT_TRUE(disk.Active());
                nResult = c.change(library);
                // Without at least one refused write the case would prove nothing.
                EXPECT_GT(disk.Failures(), 0u) << c.what << " " << nLeft;
            }
            EXPECT_EQ(nResult, 0) << c.what << " " << nLeft;
            CTukuManageArray table;
            tagTUKUHEAD head = {};
            ASSERT_EQ(ReadTukuManage(table, head, library.Path()), 1) << c.what << " " << nLeft;
            ASSERT_EQ(Library::Describe(table), names) << c.what << " " << nLeft;
            CRingArray rings;
            GetTukuData(rings, table[1], library.Path());
            EXPECT_NEAR(rings.GetOutRect().Width(), 12.0, 1e-3) << c.what << " " << nLeft;
            // The caller's table still mirrors the file.
            EXPECT_EQ(Library::Describe(library.table).size(), names.size()) << c.what << " " << nLeft;
        }
    }
}

TEST(TukuFile, TheIndexListsOnlyLibrariesThatExist)
{
    texttest::TempFolder folder;
    // A single byte is no library, but the index only asks whether the file exists.
    testkit::WriteFileBytes(folder.File("a.tku"), {1});
    ProgramSettingsFile settings("Vexlor6.ini", "[NEWTUKU]\r\nPATH=" + folder.Path() + "\r\n");
    // Each library takes two lines, its title and its file name. The second pair names a file that
    // is not in the folder, so both of its lines must be dropped.
    ProgramSettingsFile index("newtuku.idx", "图案\r\na.tku\r\n丢失\r\ngone.tku\r\n");
    CStringArray titles;
    CStringArray files;
    CString libraryFolder;
    ASSERT_EQ(GetTuKuTitlePathName(titles, files, libraryFolder), 1);
    // The folder comes back with a closing backslash that the setting does not have.
    EXPECT_STREQ(libraryFolder, (folder.Path() + "\\").c_str());
    ASSERT_EQ(titles.GetSize(), 1);
    EXPECT_STREQ(titles[0], "图案");
    EXPECT_STREQ(files[0], "a.tku");
    // Writing back the filtered lists removes the lost library from the index for good.
    ASSERT_EQ(ReWritetTuKuTitlePathName(titles, files, libraryFolder), 1);
    EXPECT_EQ(index.Text(), "图案\r\na.tku\r\n");

    // A missing index is no failure: the call still returns 1, with empty lists.
    DeleteFileA(index.Path().c_str());
    titles.RemoveAll();
    files.RemoveAll();
    ASSERT_EQ(GetTuKuTitlePathName(titles, files, libraryFolder), 1);
    EXPECT_EQ(titles.GetSize(), 0);
    EXPECT_EQ(index.Text(), "");
}

TEST(TukuFile, ReadersTakeDamagedLibraries)
{
    Library library;
    ASSERT_EQ(ReadTukuManage(library.table, library.head, library.Path()), 1);
    // The undamaged file has a group, an item inside it and an item at the top level, so the
    // changes reach both kinds of record and both kinds of parent.
    const int g = library.Insert("G", -1, 1);
    library.Insert("A", g, 0);
    library.Insert("B", -1, 0, 7.0, 3.0);
    CString& path = library.Path();
    testkit::MutationRun run("clip-art library");
    run.Seed("three records", library.FileBytes()).Cases(600).Library("Panelkit.dll").Library("Geomstore.dll").AllowRequests(64 << 10, 64);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        testkit::WriteFileBytes(std::string(path), Bytes(data, data + size));
        tagTUKUHEAD head = {};
        CTukuManageArray table;
        ReadTukuHead(head, path);
        // Refusing a damaged file is a valid outcome; only a table that was accepted is examined
        // further.
        if (!ReadTukuManage(table, head, path))
            return;
        // Records take 58 bytes each, so a file of 148 bytes can yield two at most, whatever count
        // its head claims.
        EXPECT_LE(table.GetSize() * 58, static_cast<INT_PTR>(size));
        for (int i = 0; i < table.GetSize(); ++i) {
            CRingArray rings;
            // The result is not checked, since damaged positions and lengths may give any artwork;
            // the call only has to come back within the limits set on the run.
            GetTukuData(rings, table[i], path);
        }
    }));
}
