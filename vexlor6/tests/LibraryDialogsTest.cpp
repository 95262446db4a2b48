// The template sheet and the clip-art reader: templates and groups added from the document
// and named, entries changed and deleted, the previews, and artwork read from a library.
#include "DlgReadMapLib.h"
#include "ShellHost.h"
#include "TemplateManage.h"

#include "Vexlor6Res.h"

#include "../../itempool/tests/ProgramSettings.h"
#include "../../itempool/tests/TextTestFiles.h"

#include <classlib/WinApp.h>
#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <itempool/SettingsFile.h>
#include <testkit/DialogDriver.h>
#include <testkit/DibCanvas.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The template libraries beside the test program, removed with the folder afterwards.
class TemplateFolder {
public:
    // Cleared at the start as well, so libraries left by a run that broke off do not add entries
    // to this one.
    TemplateFolder() : m_folder(std::string(GetProgramFolder()) + "\\Template") { Clear(); }
    ~TemplateFolder() { Clear(); }
    std::string Library(const char* name) const { return m_folder + "\\" + name; }

private:
    // The files go first because RemoveDirectoryA removes only an empty folder. Errors are
    // ignored: a library that was not made is no problem here.
    void Clear()
    {
        for (const char* name : {"Seal.tpl", "BstCard.tpl", "NameCard.tpl", "OfficeCd.tpl"})
            DeleteFileA(Library(name).c_str());
        RemoveDirectoryA(m_folder.c_str());
    }
    std::string m_folder;
};

// Reads the stored library back, so the tests compare what was written to disk and not what the
// sheet still showed. The list is emptied first because a test may pass one that already holds
// entries.
CTemplateArray& ReadSeals(const TemplateFolder& folder, CTemplateArray& list)
{
    CString path = folder.Library("Seal.tpl").c_str();
    tagTEMPLATEHEAD head = {};
    list.RemoveAll();
    EXPECT_EQ(ReadTemplateList(list, head, path), 1);
    return list;
}

// The template controls belong to the page, while OK, Cancel and the tabs belong to the sheet, so
// a script needs both windows.
HWND PageOf(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

HWND TreeOf(HWND page, int nID)
{
    return GetDlgItem(page, nID);
}

// Gives at most 63 bytes of the label, one byte being kept for the terminating zero.
std::string ItemText(HWND hTree, HTREEITEM hItem)
{
    char text[64] = {};
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    SendMessageA(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

// The tree's items under the root as "name<parent's text" in tree order.
void WalkTree(HWND hTree, HTREEITEM hItem, const std::string& parent, std::vector<std::string>& out)
{
    for (HTREEITEM h = TreeView_GetChild(hTree, hItem); h != nullptr; h = TreeView_GetNextSibling(hTree, h)) {
        const std::string text = ItemText(hTree, h);
        // An item is added before its children, so a group is followed at once by what it holds: a
        // template 公章 in the group 圆章 gives "公章<圆章" right after the group's own line.
        out.push_back(text + "<" + parent);
        WalkTree(hTree, h, text, out);
    }
}

// The root appears only as the parent's text, not as an entry. An empty result therefore means
// that nothing hangs under the root.
std::vector<std::string> Shown(HWND hTree)
{
    std::vector<std::string> out;
    HTREEITEM hRoot = TreeView_GetRoot(hTree);
    WalkTree(hTree, hRoot, ItemText(hTree, hRoot), out);
    return out;
}

// Searches depth first, an item before its children and its children before its next sibling. With
// equal names the first one in tree order is found. A null start, as for an item without children,
// ends the recursion.
HTREEITEM FindItem(HWND hTree, HTREEITEM hFrom, const char* name)
{
    for (HTREEITEM h = hFrom; h != nullptr; h = TreeView_GetNextSibling(hTree, h)) {
        if (ItemText(hTree, h) == name)
            return h;
        HTREEITEM hFound = FindItem(hTree, TreeView_GetChild(hTree, h), name);
        if (hFound != nullptr)
            return hFound;
    }
    return nullptr;
}

// A null name chooses the root. The selection change notifies the page just as a click would,
// which is how its fields and preview follow.
void Select(HWND hTree, const char* name)
{
    HTREEITEM hItem = name != nullptr ? FindItem(hTree, TreeView_GetRoot(hTree), name) : TreeView_GetRoot(hTree);
    ASSERT_NE(hItem, nullptr) << name;
    TreeView_SelectItem(hTree, hItem);
}

// Ends the label edit a button started, with the name typed.
void NameNewItem(HWND hTree, const char* name)
{
    // There is an edit control only while a label is being edited, so this also checks that the
    // button before it started the edit. FALSE at the end keeps the typed name; TRUE would cancel
    // it.
    HWND hEdit = TreeView_GetEditControl(hTree);
    ASSERT_NE(hEdit, nullptr);
    SetWindowTextA(hEdit, name);
    TreeView_EndEditLabelNow(hTree, FALSE);
}

// The owner-drawn preview button drawn into a canvas of its size.
struct Preview {
    // Sends the page the same draw request Windows would send for the button, but with the canvas
    // as its target. The pixels can then be read without the button having to be painted on the
    // screen.
    explicit Preview(HWND page, int nID) : size(Size(page, nID)), canvas(size.cx, size.cy)
    {
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(nID);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = GetDlgItem(page, nID);
        item.hDC = canvas.DC().m_hDC;
        item.rcItem = CRect(CPoint(0, 0), Size(page, nID));
        SendMessageA(page, WM_DRAWITEM, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(&item));
    }
    static CSize Size(HWND page, int nID)
    {
        RECT rect = {};
        GetClientRect(GetDlgItem(page, nID), &rect);
        return CSize(rect.right, rect.bottom);
    }
    // Both diagonals: black at the centre and near a quarter of the way along one.
    bool Crossed() { return Black(size.cx / 2, size.cy / 2) && Black(size.cx / 4, size.cy / 4); }
    // Looks at the pixel and its eight neighbours, so a diagonal that rounding moves by one pixel
    // still counts.
    bool Black(int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (canvas.Pixel(x + dx, y + dy) == 0)
                    return true;
        return false;
    }
    // The box of the pixels that are not white.
    CRect Drawn()
    {
        // Starts inside out so that the first pixel found sets all four sides: a single pixel at
        // (5, 7) gives 5, 7, 5, 7. Right and bottom are the last drawn pixel, not one past it.
        // With nothing drawn the box stays inside out.
        CRect box(size.cx, size.cy, -1, -1);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (canvas.Pixel(x, y) != 0xFFFFFF)
                    box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x),
                                std::max<int>(box.bottom, y));
        return box;
    }
    // Must stay before the canvas: members are initialised in the order of declaration, and the
    // canvas takes its measures from this.
    CSize size;
    testkit::DibCanvas canvas;
};

// A document of a card: its page outline and a small square.
void FillCard(CItemPool& pool)
{
    // The outline is 90 x 54, the same as the page the first test passes to the sheet, so the
    // preview's edges are the page's edges. Two elements are added, the number expected when the
    // template is loaded again.
    tagELEATTRIBUTE attribute = {0, 0, 0.0};
    CDPoint a(0, 0), b(90, 54), c(40, 20), d(50, 30);
    pool.AddAnEle(pool.GetGraphSetIndex(), pool.GetGraphSet()->AddRectangle(0, a, b, 0.0, &attribute), 0);
    pool.AddAnEle(pool.GetGraphSetIndex(), pool.GetGraphSet()->AddRectangle(0, c, d, 0.0, &attribute), 0);
}

} // namespace

// Runs one long script on the seal page, then checks the library file. Steps build on each other:
// the templates need the group, and deleting the group needs the templates in it.
TEST(TemplateSheet, TheDocumentBecomesATemplateInANamedGroupAndIsPreviewedCentred)
{
    TemplateFolder folder;
    CWinApp app("Vexlor6");
    CItemPool pool;
    FillCard(pool);
    // Answers Yes to the question asked when a group is deleted. The count checked at the end
    // shows that no other step asked anything.
    testkit::MessageBoxRecorder boxes(IDYES);
    std::vector<std::string> tabs;
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return RunTemplateSheet(nullptr, pool, CDRect(0.0, 0.0, 90.0, 54.0)); },
        {[&](HWND sheet) {
             HWND hTabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
             for (int i = 0; i < 4; ++i) {
                 char text[32] = {};
                 TCITEMA tab = {};
                 tab.mask = TCIF_TEXT;
                 tab.pszText = text;
                 tab.cchTextMax = sizeof(text);
                 SendMessageA(hTabs, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tab));
                 tabs.push_back(text);
             }
             // The seal library was made for its page: only the root shows.
             EXPECT_EQ(testkit::ReadFileBytes(folder.Library("Seal.tpl")).size(), 44u);
             HWND page = PageOf(sheet);
             HWND hTree = TreeOf(page, IDC_TEMPLATE_TREE);
             EXPECT_TRUE(Shown(hTree).empty());
             // With the root chosen, the new group is placed directly under it.
             Select(hTree, nullptr);
             testkit::ClickButton(page, IDC_TEMPLATE_ADDGROUP);
             NameNewItem(hTree, "圆章");
             // Creator and text are typed before the template is added, because the new entry
             // takes them from the fields at that moment.
             testkit::SetItemText(page, IDC_TEMPLATE_CREATOR, "张三");
             testkit::SetItemText(page, IDC_TEMPLATE_INFO, "说明");
             testkit::ClickButton(page, IDC_TEMPLATE_ADD);
             NameNewItem(hTree, "公章");
             testkit::ClickButton(page, IDC_TEMPLATE_ADD);
             NameNewItem(hTree, "私章");
             EXPECT_EQ(Shown(hTree), (std::vector<std::string>{"圆章<印章", "公章<圆章", "私章<圆章"}));

             // A group shows crossed; a template shows its page centred with 2 mm to spare.
             Select(hTree, "圆章");
             EXPECT_TRUE(Preview(page, IDC_TEMPLATE_PREVIEW).Crossed());
             // Choosing the template has to bring its own creator, text and width back into the
             // fields. The 90 comes from the page rectangle handed to the sheet.
             Select(hTree, "公章");
             EXPECT_STREQ(testkit::ItemText(page, IDC_TEMPLATE_CREATOR).data(), "张三");
             EXPECT_STREQ(testkit::ItemText(page, IDC_TEMPLATE_INFO).data(), "说明");
             EXPECT_STREQ(testkit::ItemText(page, IDC_TEMPLATE_WIDTH).data(), "90");
             Preview preview(page, IDC_TEMPLATE_PREVIEW);
             const CRect drawn = preview.Drawn();
             const int nWidth = preview.size.cx;
             const int nHeight = preview.size.cy;
             // The margins on opposite sides may differ by one pixel. The right one is counted
             // from the last pixel: in a width of 100 with the last drawn pixel at 95 it is 100 -
             // 1 - 95 = 4.
             EXPECT_NEAR(drawn.left, nWidth - 1 - drawn.right, 1) << drawn.left << " " << drawn.right;
             EXPECT_NEAR(drawn.top, nHeight - 1 - drawn.bottom, 1) << drawn.top << " " << drawn.bottom;
             CDrawOutput output;
             const double dPixelsPerMm = 1.0 / output.DPtoLP(1);
             // The 2 mm are shared by two sides, so 1 mm is left on each. Only the direction that
             // limits the scale is that tight, hence the smaller of the two margins.
             EXPECT_NEAR(std::min(drawn.left, drawn.top), dPixelsPerMm, 1.5);
             // With the preview off it is crossed too.
             testkit::ClickButton(page, IDC_TEMPLATE_SHOWPREVIEW);
             EXPECT_TRUE(Preview(page, IDC_TEMPLATE_PREVIEW).Crossed());

             // A group deleted hands its templates to its parent.
             Select(hTree, "圆章");
             testkit::ClickButton(page, IDC_TEMPLATE_DELETE);
             EXPECT_EQ(Shown(hTree), (std::vector<std::string>{"公章<印章", "私章<印章"}));

             // OK with the tree focused names the selected entry and keeps the sheet open.
             Select(hTree, "私章");
             SetFocus(hTree);
             // Sent as the Enter key would send it. It must start a label edit instead of closing
             // the sheet, and NameNewItem fails if no edit is open. The OK after it closes the
             // sheet.
             SendMessageA(sheet, WM_COMMAND, IDOK, 0);
             NameNewItem(hTree, "名章");
             testkit::ClickButton(sheet, IDOK);
         }});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(tabs, (std::vector<std::string>{"印章", "胸牌", "名片", "证卡"}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "是否删除子组?");
    CTemplateArray list;
    ReadSeals(folder, list);
    // The group's own record is gone, so the two templates are all that is left, and the first
    // one's parent is -1, the top level.
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_STREQ(list[0].szName, "公章");
    EXPECT_STREQ(list[1].szName, "名章");
    EXPECT_STREQ(list[0].szCreator, "张三");
    EXPECT_EQ(list[0].nParentIndex, -1);
    EXPECT_DOUBLE_EQ(list[0].dHeight, 54.0);
    CString path = folder.Library("Seal.tpl").c_str();
    CItemPool loaded;
    // Loads the drawing into an empty pool, where the outline and the square must both be found.
    ASSERT_EQ(ReadTemplate(&loaded, list[0], path), 1);
    CWordArray ids;
    EXPECT_EQ(loaded.GetAllEleID(ids, 0), 2);
}

// Prepares a library with one old entry, then changes it through the sheet. The sheet is left with
// Cancel, yet the change must be in the file: the button writes at once.
TEST(TemplateSheet, ChangingAnEntryTakesTheCreatorAndTextAndACancelledRenameKeepsTheName)
{
    TemplateFolder folder;
    CWinApp app("Vexlor6");
    CString path;
    ASSERT_EQ(CreateTemplateFiles(TEMPLATE_SEAL, path), 1);
    CTemplateArray list;
    tagTEMPLATEHEAD head = {};
    tagTEMPLATEENTRY entry = {};
    std::strcpy(entry.szName, "旧章");
    entry.nParentIndex = -1;
    // An old time, so that the larger value found afterwards shows that the change renewed it.
    entry.nTime = 1000;
    CString info = "旧说明";
    CItemPool pool;
    FillCard(pool);
    ASSERT_EQ(WriteTemplate(list, entry, head, path, info, &pool), 1);
    testkit::RunDialogScript([&] { return RunTemplateSheet(nullptr, pool, CDRect(0.0, 0.0, 50.0, 50.0)); },
                             {[&](HWND sheet) {
                                 HWND page = PageOf(sheet);
                                 HWND hTree = TreeOf(page, IDC_TEMPLATE_TREE);
                                 Select(hTree, "旧章");
                                 EXPECT_STREQ(testkit::ItemText(page, IDC_TEMPLATE_INFO).data(), "旧说明");
                                 // Longer than the field takes: twelve characters are kept, which
                                 // gives "a creator lo".
                                 testkit::SetItemText(page, IDC_TEMPLATE_CREATOR, "a creator longer than twelve");
                                 testkit::SetItemText(page, IDC_TEMPLATE_INFO, "新说明");
                                 testkit::ClickButton(page, IDC_TEMPLATE_CHANGE);
                                 // A cancelled edit arrives without a text.
                                 NMTVDISPINFOA cancelled = {};
                                 // The text pointer stays null, which is how a tree view reports a
                                 // cancelled edit. The page must keep the old name and not read
                                 // through the pointer.
                                 cancelled.hdr.hwndFrom = hTree;
                                 cancelled.hdr.idFrom = IDC_TEMPLATE_TREE;
                                 cancelled.hdr.code = TVN_ENDLABELEDITA;
                                 cancelled.item.hItem = TreeView_GetSelection(hTree);
                                 SendMessageA(page, WM_NOTIFY, IDC_TEMPLATE_TREE, reinterpret_cast<LPARAM>(&cancelled));
                                 // TRUE cancels a label edit that is still open, so it cannot
                                 // change the name either.
                                 TreeView_EndEditLabelNow(hTree, TRUE);
                                 testkit::ClickButton(sheet, IDCANCEL);
                             }});
    ReadSeals(folder, list);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_STREQ(list[0].szName, "旧章");
    EXPECT_STREQ(list[0].szCreator, "a creator lo");
    EXPECT_GT(list[0].nTime, 1000);
    ReadTemplateInfo(info, list[0], path);
    EXPECT_STREQ(info, "新说明");
}

// Two libraries listed in the index: animals with a group "猫科" holding a 30 x 15 "猫", and
// plants, empty.
struct AnimalLibraries {
    // Must be declared first: the settings file below is written with this folder's path. The
    // index names each library in two lines, its caption and then its file.
    texttest::TempFolder libraries;
    ProgramSettingsFile settings{"Vexlor6.ini", "[NEWTUKU]\r\nPATH=" + libraries.Path() + "\r\n"};
    ProgramSettingsFile index{"newtuku.idx", "动物\r\nanimals.tku\r\n植物\r\nplants.tku\r\n"};

    AnimalLibraries()
    {
        CString animals = libraries.File("animals.tku").c_str();
        CTukuManageArray table;
        tagTUKUHEAD head = {};
        ReadTukuManage(table, head, animals);
        tagTUKUMANAGE group = {};
        std::strcpy(group.szName, "猫科");
        // nGroup marks the record as a group, and parent -1 puts it at the top level. It has no
        // artwork, so it is stored with an empty ring array.
        group.nGroup = 1;
        group.nParentIndex = -1;
        CRingArray none;
        EXPECT_EQ(InsertNewTuku(table, group, head, animals, none), 1);
        tagTUKUMANAGE cat = {};
        std::strcpy(cat.szName, "猫");
        cat.dWidth = 30.0;
        cat.dHeight = 15.0;
        // The parent is given by its number in the table. The group was inserted first and is
        // record 0, so the two inserts cannot change places.
        cat.nParentIndex = 0;
        CRingArray outline;
        // The outline is drawn 2 x 1 but listed as 30 x 15. The tests expect 30 x 15 when it is
        // read, so they also check that the artwork is scaled to the listed size.
        outline.AddRectangle(CDPoint(0, 0), CDPoint(2, 1), 0.0);
        EXPECT_EQ(InsertNewTuku(table, cat, head, animals, outline), 1);
        CString plants = libraries.File("plants.tku").c_str();
        tagTUKUHEAD plantsHead = {};
        ReadTukuHead(plantsHead, plants);
    }
};

// Uses the preview to tell whether an item is held: crossed lines mean there is none or the
// preview is off, anything else means an item is drawn.
TEST(ReadMapLib, AnItemChosenInTheTreeIsPreviewedAndHandedOver)
{
    AnimalLibraries fixture;
    CWinApp app("Vexlor6");
    CDlgReadMapLib dialog;
    const testkit::DialogRun run = testkit::RunDialogScript([&] { return dialog.DoModal(); }, {[&](HWND d) {
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_READMAPLIB_LIBRARY, CB_GETCOUNT, 0, 0), 2);
        HWND hTree = GetDlgItem(d, IDC_READMAPLIB_TREE);
        EXPECT_EQ(Shown(hTree), (std::vector<std::string>{"猫科<动物", "猫<猫科"}));
        EXPECT_TRUE(Preview(d, IDC_READMAPLIB_PREVIEW).Crossed());
        Select(hTree, "猫");
        EXPECT_FALSE(Preview(d, IDC_READMAPLIB_PREVIEW).Crossed());
        // A group chosen afterwards keeps the item.
        Select(hTree, "猫科");
        EXPECT_FALSE(Preview(d, IDC_READMAPLIB_PREVIEW).Crossed());
        testkit::ClickButton(d, IDC_READMAPLIB_SHOWPREVIEW);
        EXPECT_TRUE(Preview(d, IDC_READMAPLIB_PREVIEW).Crossed());
        testkit::ClickButton(d, IDC_READMAPLIB_SHOWPREVIEW);
        // Switching the preview off and on again must not lose the item, which OK hands over next.
        EXPECT_FALSE(Preview(d, IDC_READMAPLIB_PREVIEW).Crossed());
        testkit::ClickButton(d, IDOK);
    }});
    EXPECT_EQ(run.result, IDOK);
    // The rings stay in the dialog object after its window has closed, and that is where the
    // caller takes them from.
    const CDRect box = dialog.m_Rings.GetOutRect();
    EXPECT_NEAR(box.Width(), 30.0, 1e-2);
    EXPECT_NEAR(box.Height(), 15.0, 1e-2);

    // OK without an item hands over nothing.
    CDlgReadMapLib empty;
    testkit::RunDialogScript([&] { return empty.DoModal(); }, {[](HWND d) { testkit::ClickButton(d, IDOK); }});
    EXPECT_EQ(empty.m_Rings.GetRingNumbers(), 0);
}

// Runs the command twice, first cancelled and then accepted, and finally undoes it. One undo must
// be enough to take the artwork away.
TEST(ReadMapLib, TheViewsCommandAddsTheChosenItemAsOneUndoableGraph)
{
    AnimalLibraries fixture;
    shellhost::ShellHost host;
    CItemPool& pool = host.Pool();
    auto count = [&] {
        CWordArray ids;
        pool.GetAllEleID(ids, 0);
        return ids.GetSize();
    };
    // Cleared first so that the flag checked below can come only from the command.
    host.Doc()->SetModifiedFlag(FALSE);
    auto read = [&](int nButton) {
        return testkit::RunDialogScript([&] { return host.View()->SendMessage(WM_COMMAND, ID_FILE_READMAPLIB); },
                                        {[&](HWND d) {
                                            Select(GetDlgItem(d, IDC_READMAPLIB_TREE), "猫");
                                            testkit::ClickButton(d, nButton);
                                        }});
    };
    read(IDCANCEL);
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(host.Doc()->IsModified());
    // One step run shows that the dialog really opened; without it the script would have done
    // nothing.
    EXPECT_EQ(read(IDOK).stepsRun, 1u);
    // Stops the test here if nothing was added, because ids[0] is read below.
    ASSERT_EQ(count(), 1);
    CWordArray ids;
    pool.GetAllEleID(ids, 0);
    const CDRect box = pool.GetEleRectOut(ids[0]);
    EXPECT_NEAR(box.Width(), 30.0, 1e-2);
    EXPECT_NEAR(box.Height(), 15.0, 1e-2);
    EXPECT_TRUE(host.Doc()->IsModified());
    host.Frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(count(), 0);
}

// Checks the way from the view's command to the sheet, where the other tests call RunTemplateSheet
// directly.
TEST(TemplateSheet, TheViewsTemplateCommandOpensTheSheetOverTheDocument)
{
    TemplateFolder folder;
    shellhost::ShellHost host;
    std::string caption;
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return host.View()->SendMessage(WM_COMMAND, ID_SET_TEMPLATES); },
        {[&](HWND sheet) {
            char text[64] = {};
            GetWindowTextA(sheet, text, sizeof(text));
            caption = text;
            testkit::ClickButton(sheet, IDCANCEL);
        }});
    EXPECT_EQ(run.stepsRun, 1u);
    EXPECT_EQ(caption, "打开模版");
    // Opening the sheet is enough to make the seal library, and Cancel does not take it back. 44
    // bytes is the size of a library without entries.
    EXPECT_EQ(testkit::ReadFileBytes(folder.Library("Seal.tpl")).size(), 44u);
}
