// The tree of a clip-art library: built from the file, new groups and items placed and named,
// artwork replaced, groups deleted with or without what is inside them.
#include <panelkit/TreeTuKu.h>

#include "BarHost.h"
#include "LibraryFixtures.h"

#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tree under the root as "name<parent item's text" lines in tree order, with its data.
void Walk(CTreeTuKu& tree, HTREEITEM hItem, const std::string& parent, std::vector<std::string>& out)
{
    // Goes depth first, each item before its children. The line "猫<动物#2" means 猫 below 动物 with
    // item data 2, which is the index of its record in the table.
    for (HTREEITEM h = tree.GetChildItem(hItem); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        const int nData = static_cast<int>(tree.GetItemData(h));
        out.push_back(std::string(tree.GetItemText(h)) + "<" + parent + "#" + std::to_string(nData));
        Walk(tree, h, std::string(tree.GetItemText(h)), out);
    }
}

// A tree on a new library file in its own temporary folder. Members are built in the order
// declared, so the folder exists before the path that is made from it, and the tree is destroyed
// before the frame that holds it.
class TreeOfLibrary {
public:
    TreeOfLibrary() : path(folder.File("art.tku").c_str())
    {
        EXPECT_TRUE(tree.Create(WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                                CRect(0, 0, 200, 300), &host.Frame(), 0x7101));
        CString title = "图案";
        tree.SetInitData(title, path);
    }
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        Walk(tree, tree.m_hRoot, std::string(tree.GetItemText(tree.m_hRoot)), out);
        return out;
    }
    // Works as a user would: select a place, add the artwork, then type a name into the label edit
    // that AddNewgroup opens. A failed ASSERT leaves only this helper.
    void Add(HTREEITEM hSelect, int bGroup, const char* name, double dSide = 10.0)
    {
        tree.SelectItem(hSelect);
        CRingArray rings;
        libraryfixtures::AddSquare(rings, dSide);
        tree.AddNewgroup(rings, bGroup);
        HWND hEdit = reinterpret_cast<HWND>(tree.SendMessage(TVM_GETEDITCONTROL));
        ASSERT_NE(hEdit, nullptr);
        SetWindowTextA(hEdit, name);
        // FALSE ends the edit and keeps the typed text; TRUE would cancel it.
        tree.SendMessage(TVM_ENDEDITLABELNOW, FALSE);
    }
    HTREEITEM Item(int nRecord) { return tree.GetRecordItem(nRecord); }

    barhost::BarHost host;
    texttest::TempFolder folder;
    CString path;
    CTreeTuKu tree;
};

typedef std::vector<std::string> Lines;

} // namespace

TEST(TreeTuKu, NewGroupsGoBeforeTheItemsOfTheirParentAndNewItemsAfter)
{
    TreeOfLibrary t;
    EXPECT_NE(GetFileAttributesA(t.path), INVALID_FILE_ATTRIBUTES);
    t.Add(t.tree.m_hRoot, 1, "动物");
    t.Add(t.Item(0), 0, "猫");
    // Record 1 is an item, not a group, so the new one becomes its sibling below 动物.
    t.Add(t.Item(1), 0, "狗");
    // The new group takes record 1 and moves 猫 to 2 and 狗 to 3. In the tree it still appears
    // behind them, as the tree order is the order of adding until the tree is rebuilt.
    t.Add(t.Item(0), 1, "鸟类");
    t.Add(t.Item(0), 0, "鱼");
    EXPECT_EQ(t.Shown(), (Lines{"动物<图案#0", "猫<动物#2", "狗<动物#3", "鸟类<动物#1", "鱼<动物#4"}));
    int nImage = -1;
    int nSelected = -1;
    t.tree.GetItemImage(t.Item(1), nImage, nSelected);
    EXPECT_EQ(nImage, 0);
    t.tree.GetItemImage(t.Item(2), nImage, nSelected);
    EXPECT_EQ(nImage, 2);

    // The file holds what the tree shows: rebuilt from it, the records come in table order.
    CString title = "图案";
    t.tree.SetInitData(title, t.path);
    EXPECT_EQ(t.Shown(), (Lines{"动物<图案#0", "鸟类<动物#1", "猫<动物#2", "狗<动物#3", "鱼<动物#4"}));
}

TEST(TreeTuKu, ANameIsKeptWhenTheEditIsCancelledOrEmpty)
{
    TreeOfLibrary t;
    t.Add(t.tree.m_hRoot, 0, "星");
    struct Case {
        const char* text;
        const char* name;
    };
    // A cancelled edit arrives without a text.
    const Case cases[] = {{"五角星", "五角星"}, {"", "五角星"}, {nullptr, "五角星"},
                          {"a name far longer than the field", "a name far longer"}};
    for (const Case& c : cases) {
        NMTVDISPINFOA info = {};
        info.hdr.hwndFrom = t.tree.m_hWnd;
        info.hdr.idFrom = 0x7101;
        info.hdr.code = TVN_ENDLABELEDITA;
        info.item.hItem = t.Item(0);
        info.item.pszText = const_cast<char*>(c.text);
        // Sent to the frame, because a tree reports the end of a label edit to its parent window.
        t.host.Frame().SendMessage(WM_NOTIFY, 0x7101, reinterpret_cast<LPARAM>(&info));
        const std::string what = c.text != nullptr ? c.text : "(cancelled)";
        EXPECT_STREQ(t.tree.GetItemText(t.Item(0)), c.name) << what;
        CTukuManageArray table;
        tagTUKUHEAD head = {};
        // The file is read back each time, as the name must change there as well as in the tree.
        ASSERT_EQ(ReadTukuManage(table, head, t.path), 1);
        EXPECT_STREQ(table[0].szName, c.name) << what;
    }
}

TEST(TreeTuKu, ChangingAnItemReplacesItsArtwork)
{
    TreeOfLibrary t;
    t.Add(t.tree.m_hRoot, 0, "方块", 10.0);
    t.tree.SelectItem(t.Item(0));
    CRingArray wide;
    // Fitting 40 by 10 into the record's 10 by 10 scales by 10 / 40 = 0.25, which gives 10 by 2.5
    // with the proportions kept.
    wide.AddRectangle(CDPoint(0, 0), CDPoint(40, 10), 0.0);
    t.tree.Changetuku(wide);
    // TRUE cancels, so a label edit still open at this point cannot rename the item.
    t.tree.SendMessage(TVM_ENDEDITLABELNOW, TRUE);
    // The record keeps the size it had: the new artwork comes back fitted into it.
    CRingArray read;
    GetTukuData(read, t.tree.m_TukuArray[0], t.path);
    EXPECT_NEAR(read.GetOutRect().Width(), 10.0, 1e-2);
    EXPECT_NEAR(read.GetOutRect().Height(), 2.5, 1e-2);
}

TEST(TreeTuKu, DeletingAGroupAsksWhetherItsContentsGoToo)
{
    struct Case {
        int nAnswer;
        Lines after;
    };
    // 鱼 is added last but gets record 1, ahead of the two items inside the group. After "no" those
    // two move up to the root and are renumbered behind it; after "yes" they go with the group.
    const Case cases[] = {
        {IDCANCEL, {"动物<图案#0", "猫<动物#2", "狗<动物#3", "鱼<图案#1"}},
        {IDNO, {"鱼<图案#0", "猫<图案#1", "狗<图案#2"}},
        {IDYES, {"鱼<图案#0"}},
    };
    for (const Case& c : cases) {
        TreeOfLibrary t;
        t.Add(t.tree.m_hRoot, 1, "动物");
        t.Add(t.Item(0), 0, "猫");
        t.Add(t.Item(0), 0, "狗");
        t.Add(t.tree.m_hRoot, 0, "鱼");
        testkit::MessageBoxRecorder boxes;
        // The answer has to be queued first, because the question is asked inside DeleteSel.
        boxes.QueueAnswer(c.nAnswer);
        t.tree.SelectItem(t.Item(0));
        t.tree.DeleteSel();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "是否删除子组?");
        EXPECT_EQ(t.Shown(), c.after) << c.nAnswer;
    }
    // An item goes without a question; the root stays.
    TreeOfLibrary t;
    t.Add(t.tree.m_hRoot, 0, "鱼");
    testkit::MessageBoxRecorder boxes;
    t.tree.SelectItem(t.tree.m_hRoot);
    t.tree.DeleteSel();
    t.tree.SelectItem(t.Item(0));
    t.tree.DeleteSel();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(t.Shown().empty());
}
