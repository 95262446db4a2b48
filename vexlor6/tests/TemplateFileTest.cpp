// Template library files: a new library, the places of appended templates and groups, texts
// and element streams read back, removed groups, writes that fail half-way and damaged files.
#include "TemplateFile.h"

#include <classlib/Archive.h>
#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/SettingsFile.h>
#include <testkit/DiskFull.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testkit::Bytes;

// Builds a seal library on disk beside the test program and checks where the writers put things: a
// header, then the text and element stream of a template, then the directory of entries.
// SealLibrary holds the path, list and head that the writers work on together, and
// CreateTemplateFiles has to fill the path before Add, Read or FileBytes is used. Add changes the
// file through WriteTemplate, while Read loads a separate list from disk, so memory and file can
// be compared. Names holds such a list as short strings. The tests share one file name, so two of
// them cannot run at the same time in one folder.
typedef std::vector<std::string> Names;

// The seal library beside the test program, removed again at the end.
class SealLibrary {
public:
    // Removes a library left by an earlier run and notes whether the folder was already there, so
    // that the destructor takes away just a folder the test made.
    SealLibrary()
    {
        m_folder = std::string(GetProgramFolder()) + "\\Template";
        DeleteFileA((m_folder + "\\Seal.tpl").c_str());
        m_bHadFolder = GetFileAttributesA(m_folder.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // The file goes first, because RemoveDirectoryA fails on a folder that is not empty. For the
    // same reason other files in the folder survive.
    ~SealLibrary()
    {
        DeleteFileA((m_folder + "\\Seal.tpl").c_str());
        if (!m_bHadFolder)
            RemoveDirectoryA(m_folder.c_str());
    }
    Bytes FileBytes() const { return testkit::ReadFileBytes(std::string(path)); }
    // Writes one entry and returns the index WriteTemplate gave it, which need not be the end of
    // the list: a group can land ahead of templates written earlier. The parent is an index into
    // the current list, with -1 for the top level.
    int Add(const char* name, int nParent, int bGroup, CItemPool* pPool = nullptr, const char* info = "")
    {
        tagTEMPLATEENTRY entry = {};
        // The entry starts zeroed and one byte is left out of the copy, so a name that is too long
        // is cut but still terminated.
        std::strncpy(entry.szName, name, sizeof(entry.szName) - 1);
        std::strcpy(entry.szCreator, "Tester");
        entry.dWidth = 90.0;
        entry.dHeight = 54.0;
        entry.nGroup = bGroup;
        entry.nParentIndex = nParent;
        CString text = info;
        EXPECT_EQ(WriteTemplate(list, entry, head, path, text, pPool), 1) << name;
        return entry.nOwnIndex;
    }
    Names Read()
    {
        CTemplateArray read;
        tagTEMPLATEHEAD readHead = {};
        EXPECT_EQ(ReadTemplateList(read, readHead, path), 1);
        return Describe(read);
    }
    // Writes each entry as its name, "<" and its parent's index, so "S1<0" is S1 inside entry 0
    // and "G<-1" is G at the top. On the way it checks that the stored own index matches the
    // position.
    static Names Describe(CTemplateArray& entries)
    {
        Names out;
        for (int i = 0; i < entries.GetSize(); ++i) {
            EXPECT_EQ(entries[i].nOwnIndex, i);
            out.push_back(std::string(entries[i].szName) + "<" + std::to_string(entries[i].nParentIndex));
        }
        return out;
    }

    CString path;
    CTemplateArray list;
    // Belongs to list: after one Add its nCount is 1 and its nListPos is where the directory
    // begins in the file.
    tagTEMPLATEHEAD head = {};

private:
    std::string m_folder;
    bool m_bHadFolder = false;
};

// A page with one rectangle of the given size.
void AddRectangle(CItemPool& pool, double dWidth, double dHeight)
{
    CRingArray rings;
    // The corner at 10, 10 keeps the size as given: 40 by 30 runs to 50, 40.
    rings.AddRectangle(CDPoint(10, 10), CDPoint(10 + dWidth, 10 + dHeight), 0.0);
    CDRect rect = rings.GetOutRect();
    // The rings are stored first, because the element refers to them by the index returned here.
    const int nIndex = pool.GetGraphSet()->AddRingArray(0, rings, rect, nullptr, 1);
    pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, 0);
}

} // namespace

TEST(TemplateFile, ANewLibraryIsMadeWithItsFolder)
{
    SealLibrary library;
    ASSERT_EQ(CreateTemplateFiles(TEMPLATE_SEAL, library.path), 1);
    EXPECT_STREQ(library.path, (std::string(GetProgramFolder()) + "\\Template\\Seal.tpl").c_str());
    // The whole file is compared: a new library is a header of 44 bytes with nothing behind it, so
    // the first text added starts at 44.
    EXPECT_TRUE(testkit::BytesEqual(library.FileBytes(),
                                    testkit::Hex("64000000 56656c746d617220446f7276616e20532654 20436f00"
                                                 "00000000000000000000 00000000 2c000000")));
    EXPECT_EQ(ReadTemplateList(library.list, library.head, library.path), 1);
    EXPECT_EQ(library.list.GetSize(), 0);
    CString other;
    EXPECT_EQ(CreateTemplateFiles(TEMPLATE_KINDS, other), 0);
}

TEST(TemplateFile, ATemplateIsItsTextThenItsElementsThenTheDirectory)
{
    SealLibrary library;
    ASSERT_EQ(CreateTemplateFiles(TEMPLATE_SEAL, library.path), 1);
    CItemPool pool;
    AddRectangle(pool, 40.0, 30.0);
    ASSERT_EQ(library.Add("Round", -1, 0, &pool, "abc"), 0);
    const tagTEMPLATEENTRY& entry = library.list[0];
    // The text begins right after the 44 header bytes. It takes 4 bytes of length and 3
    // characters, 7 in all, so the elements start at 44 + 7 = 51.
    EXPECT_EQ(entry.nInfoPos, 44);
    EXPECT_EQ(entry.nInfoLen, 7);
    EXPECT_EQ(entry.nStreamPos, 51);
    EXPECT_GT(entry.nStreamLen, 0);
    EXPECT_EQ(library.head.nCount, 1);
    EXPECT_EQ(library.head.nListPos, 51 + entry.nStreamLen);
    const Bytes bytes = library.FileBytes();
    // The directory closes the file and takes 98 bytes for its single entry.
    ASSERT_EQ(bytes.size(), 51u + entry.nStreamLen + 98);
    // The length comes first, low byte in front, and the characters follow without a terminating
    // zero.
    EXPECT_TRUE(testkit::BytesEqual(bytes.data() + 44, 7, testkit::Hex("03000000 616263")));

    tagTEMPLATEENTRY read = library.list[0];
    CString info;
    EXPECT_EQ(ReadTemplateInfo(info, read, library.path), 1);
    EXPECT_STREQ(info, "abc");
    CItemPool loaded;
    ASSERT_EQ(ReadTemplate(&loaded, read, library.path), 1);
    CWordArray ids;
    ASSERT_EQ(loaded.GetAllEleID(ids, 0), 1);
    EXPECT_NEAR(loaded.GetEleRectOut(ids[0]).Width(), 40.0, 1e-3);
    // Without a pool to load into, the reader reports 0.
    EXPECT_EQ(ReadTemplate(nullptr, read, library.path), 0);

    // A new text goes to the end; the elements stay where they are.
    CString changed = "其他说明";
    ASSERT_EQ(WriteTemplateInfo(library.list, 0, library.head, library.path, changed), 1);
    // The entry has to be fetched again: the list now holds the new text position, and the earlier
    // copy still points at the old text.
    read = library.list[0];
    EXPECT_EQ(read.nStreamPos, 51);
    EXPECT_EQ(ReadTemplateInfo(info, read, library.path), 1);
    EXPECT_STREQ(info, "其他说明");
    CItemPool again;
    EXPECT_EQ(ReadTemplate(&again, read, library.path), 1);
}

TEST(TemplateFile, GroupsStayAheadOfTemplatesAndRemovedGroupsHandTheirEntriesUp)
{
    SealLibrary library;
    ASSERT_EQ(CreateTemplateFiles(TEMPLATE_SEAL, library.path), 1);
    const int g = library.Add("G", -1, 1);
    library.Add("S1", g, 1);
    library.Add("S2", g, 1);
    library.Add("T1", g, 0);
    library.Add("T2", g, 0);
    library.Add("T3", g, 0);
    // S3 goes behind S2, the last group, at index 3. T1 to T3 move from 3, 4 and 5 to 4, 5 and 6,
    // so T4 then lands at 7.
    EXPECT_EQ(library.Add("S3", g, 1), 3);
    EXPECT_EQ(library.Add("T4", g, 0), 7);
    const Names all = {"G<-1", "S1<0", "S2<0", "S3<0", "T1<0", "T2<0", "T3<0", "T4<0"};
    EXPECT_EQ(library.Read(), all);
    // The writer's own list must have been renumbered in the same way as the file.
    EXPECT_EQ(SealLibrary::Describe(library.list), all);

    // G's children take over its parent, -1, and move down one place. Seven entries remain, at 0
    // to 6, so the index 7 below is out of range and refused.
    ASSERT_EQ(DeleteTemplateEntry(library.list, library.head, 0, library.path, 0), 1);
    const Names up = {"S1<-1", "S2<-1", "S3<-1", "T1<-1", "T2<-1", "T3<-1", "T4<-1"};
    EXPECT_EQ(library.Read(), up);
    EXPECT_EQ(DeleteTemplateEntry(library.list, library.head, 7, library.path, 0), 0);
}

TEST(TemplateFile, AWriteThatFailsHalfWayLeavesTheLibraryReadable)
{
    struct Case {
        const char* what;
        // Makes one change and returns the writer's result, which has to be 0 when the disk fills
        // up.
        std::function<int(SealLibrary&, CItemPool&)> change;
    };
    const std::vector<Case> cases = {
        {"add", [](SealLibrary& l, CItemPool& pool) {
             tagTEMPLATEENTRY entry = {};
             // Entry 0 is the group G that the loop below sets up.
             entry.nParentIndex = 0;
             CString info = "info";
             return WriteTemplate(l.list, entry, l.head, l.path, info, &pool);
         }},
        {"rename", [](SealLibrary& l, CItemPool&) {
             // The new name is in memory before the write fails, so the old name can be checked
             // only against the file.
             std::strcpy(l.list[1].szName, "Renamed");
             return WriteTemplateList(l.list, l.head, l.path);
         }},
        {"text", [](SealLibrary& l, CItemPool&) {
             CString info = "a longer text than before";
             return WriteTemplateInfo(l.list, 1, l.head, l.path, info);
         }},
        {"delete", [](SealLibrary& l, CItemPool&) { return DeleteTemplateEntry(l.list, l.head, 0, l.path, 0); }},
    };
    for (const Case& c : cases) {
        // The three allowances stop the writing at different places. Each is below the 98 bytes of
        // one directory entry.
        for (size_t nLeft : {size_t(0), size_t(30), size_t(90)}) {
            SealLibrary library;
            ASSERT_EQ(CreateTemplateFiles(TEMPLATE_SEAL, library.path), 1);
            CItemPool pool;
            AddRectangle(pool, 20.0, 10.0);
            const int g = library.Add("G", -1, 1);
            library.Add("T", g, 0, &pool, "first");
            // Taken from the file before the failure, as library.list may already carry the change
            // afterwards.
            const Names names = library.Read();
            int nResult = 1;
            {
                // The inner block keeps the full disk to the change itself; the set-up before it
                // and the reading after it work normally.
                testkit::DiskFull disk("Classlib.dll", nLeft);
                ASSERT_TRUE(disk.Active());
                nResult = c.change(library, pool);
            }
            EXPECT_EQ(nResult, 0) << c.what << " " << nLeft;
            CTemplateArray list;
            tagTEMPLATEHEAD head = {};
            ASSERT_EQ(ReadTemplateList(list, head, library.path), 1) << c.what << " " << nLeft;
            // Stops here on a difference, because list[1] is used below.
            ASSERT_EQ(SealLibrary::Describe(list), names) << c.what << " " << nLeft;
            CString info;
            EXPECT_EQ(ReadTemplateInfo(info, list[1], library.path), 1) << c.what << " " << nLeft;
            EXPECT_STREQ(info, "first") << c.what << " " << nLeft;
            CItemPool loaded;
            EXPECT_EQ(ReadTemplate(&loaded, list[1], library.path), 1) << c.what << " " << nLeft;
        }
    }
}

TEST(TemplateFile, ReadersTakeDamagedLibraries)
{
    SealLibrary library;
    ASSERT_EQ(CreateTemplateFiles(TEMPLATE_SEAL, library.path), 1);
    CItemPool pool;
    AddRectangle(pool, 20.0, 10.0);
    const int g = library.Add("G", -1, 1, nullptr, "group");
    library.Add("T", g, 0, &pool, "template");
    CString& path = library.path;
    // A damaged element stream may be reported in a message box.
    testkit::MessageBoxRecorder boxes;
    testkit::MutationRun run("template library");
    run.Seed("a group and a template", library.FileBytes())
        .Cases(500)
        .Library("vexlor6_tests.exe")
        .Library("Panelkit.dll")
        .Library("ItemPool.dll")
        .AllowRequests(256 << 10, 64);
    EXPECT_TRUE(run.Feed([&](const uint8_t* data, size_t size) {
        // Each damaged copy replaces the library file, since the readers take a path and not
        // bytes.
        testkit::WriteFileBytes(std::string(path), Bytes(data, data + size));
        tagTEMPLATEHEAD head = {};
        CTemplateArray list;
        // The result is not looked at: a damaged header may be accepted or refused, as long as the
        // call returns.
        ReadTemplateHeader(head, path);
        if (!ReadTemplateList(list, head, path))
            return;
        // An entry takes 98 bytes, so a file of 300 bytes can hold at most 3. A damaged count must
        // not produce more.
        EXPECT_LE(list.GetSize() * 98, static_cast<INT_PTR>(size));
        for (int i = 0; i < list.GetSize(); ++i) {
            CString info;
            ReadTemplateInfo(info, list[i], path);
            // In the same way a damaged length must not give a text longer than the whole file.
            EXPECT_LE(info.GetLength(), static_cast<int>(size));
            CItemPool loaded;
            ReadTemplate(&loaded, list[i], path);
        }
    }));
}
