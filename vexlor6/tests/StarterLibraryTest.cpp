// The starter libraries that come with the program: each file reads back whole.
#include "TemplateFile.h"

#include <geomstore/RingArray.h>
#include <itempool/ItemPool.h>
#include <panelkit/TukuFile.h>
#include <panelkit/UserLibFile.h>
#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the clip art, the symbol and emblem libraries and the templates from the source tree
// through the library readers, and checks their counts and that their contents have a sensible
// size. Starter puts VX_SOURCE_DIR in front of the name, so the files come from the source tree
// and not from beside the test program. The tests read a library's directory or count first,
// because the entry readers then take an entry or a position from it.
CString Starter(const char* name)
{
    return (std::string(VX_SOURCE_DIR) + "\\vexlor6\\starter\\files\\" + name).c_str();
}

} // namespace

TEST(StarterLibrary, TheClipArtAndItsIndexReadBack)
{
    const testkit::Bytes index = testkit::ReadFileBytes(std::string(Starter("newtuku.idx")));
    // Compared as raw bytes, so a changed line ending or character encoding in the file fails too.
    EXPECT_EQ(std::string(index.begin(), index.end()), "基本图形\r\nBasic.tku\r\n");
    CString path = Starter("Library\\Basic.tku");
    CTukuManageArray table;
    tagTUKUHEAD head = {};
    ASSERT_EQ(ReadTukuManage(table, head, path), 1);
    int nItems = 0;
    for (int i = 0; i < table.GetSize(); ++i) {
        EXPECT_EQ(table[i].nOwnIndex, i);
        // A parent stands ahead of its children, so a chain of parents cannot loop. Entry 0 passes
        // only with a negative parent.
        EXPECT_LT(table[i].nParentIndex, i);
        if (table[i].nGroup)
            continue;
        ++nItems;
        CRingArray rings;
        GetTukuData(rings, table[i], path);
        EXPECT_GT(rings.GetRingNumbers(), 0) << table[i].szName;
        // The directory repeats the width of the drawing; the two may differ by less than rounding
        // to a tenth.
        EXPECT_NEAR(rings.GetOutRect().Width(), table[i].dWidth, 0.1) << table[i].szName;
    }
    EXPECT_EQ(nItems, 6);
    // Eight entries with six items leave two groups.
    EXPECT_EQ(table.GetSize(), 8);
}

TEST(StarterLibrary, TheSymbolAndEmblemLibrariesReadBack)
{
    struct Case {
        const char* name;
        int nCount;
    };
    for (const Case& c : {Case{"Library\\vx60001.ulb", 5}, Case{"crestset.smb", 2}}) {
        CString path = Starter(c.name);
        ASSERT_EQ(GetUserLibNumbers(path), c.nCount) << c.name;
        for (int n = 0; n < c.nCount; ++n) {
            CRingArray rings;
            ASSERT_EQ(GetUserLib(path, n, rings), 1) << c.name << n;
            EXPECT_GT(rings.GetOutRect().Width(), 10.0) << c.name << n;
        }
    }
    const testkit::Bytes settings = testkit::ReadFileBytes(std::string(Starter("starter.ini")));
    EXPECT_NE(std::string(settings.begin(), settings.end()).find("常用符号=vx60001.ulb,5,2\r\n"), std::string::npos);
}

TEST(StarterLibrary, TheTemplatesReadBackWithTheirElements)
{
    struct Case {
        const char* name;
        int nEntries;
        int nElements;
    };
    for (const Case& c : {Case{"Template\\Seal.tpl", 2, 3}, Case{"Template\\NameCard.tpl", 1, 2}}) {
        CString path = Starter(c.name);
        CTemplateArray list;
        tagTEMPLATEHEAD head = {};
        ASSERT_EQ(ReadTemplateList(list, head, path), 1) << c.name;
        ASSERT_EQ(list.GetSize(), c.nEntries) << c.name;
        // For Seal.tpl this is list[1], for NameCard.tpl list[0]. It must not be a group, because
        // its elements are read next.
        tagTEMPLATEENTRY& last = list[c.nEntries - 1];
        EXPECT_EQ(last.nGroup, 0) << c.name;
        CItemPool pool;
        ASSERT_EQ(ReadTemplate(&pool, last, path), 1) << c.name;
        CWordArray ids;
        EXPECT_EQ(pool.GetAllEleID(ids, 0), c.nElements) << c.name;
        CString info;
        EXPECT_EQ(ReadTemplateInfo(info, last, path), 1) << c.name;
        EXPECT_FALSE(info.IsEmpty()) << c.name;
    }
}
