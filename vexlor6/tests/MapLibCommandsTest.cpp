// Clip-art into the document: a symbol dragged from the main window's picker into the design
// view lands at the drop point with the picker's size, as one undo step; with Ctrl the library
// becomes a catalogue; the selected outline goes into a user symbol library.
#include "ShellHost.h"

#include "../../itempool/tests/ProgramSettings.h"
#include "../../itempool/tests/TextTestFiles.h"

#include <geomstore/RingArray.h>
#include <itempool/UndoRedo.h>
#include <panelkit/MapLibDialogs.h>
#include <panelkit/UserLibFile.h>
#include <testkit/DialogDriver.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using shellhost::ShellHost;

namespace {

// Control ids of the picker's two size boxes and its check box. They must match the dialog,
// because SetSize does not look at whether a control was found.
const int PICKER_WIDTH = 1057;
const int PICKER_HEIGHT = 1058;
const int PICKER_EQUAL = 1213;

// A user library whose symbols are rectangles of the sizes, listed as the only user library.
class SymbolLibrary {
public:
    // Writes the library file first and the settings that list it second, so the count in the
    // settings is that of the symbols added. The tests construct this before ShellHost, so the
    // program finds both in place and they outlive it.
    explicit SymbolLibrary(const std::vector<CDSize>& sizes)
    {
        // Assigned here and not in an initializer, since path is declared before m_folder and
        // would be initialized before the folder exists.
        path = m_folder.File("vx6cafe.ulb").c_str();
        CreateNullUserLib(path);
        for (const CDSize& size : sizes) {
            CRingArray rings;
            // The corner (3, 4) keeps symbols off the origin: a 50 by 25 symbol spans (3, 4) to
            // (53, 29). A drop that let this offset through would miss its expected left and top.
            rings.AddRectangle(CDPoint(3, 4), CDPoint(3 + size.cx, 4 + size.cy), 0.0);
            AddUserLib(path, rings);
        }
        // With one symbol the entry reads "vx6cafe.ulb,1,2". The number after the file name is the
        // symbol count, which the test that adds a symbol expects to rise to 2.
        m_settings.reset(new ProgramSettingsFile(
            "vexlor6.ini", "[MAP LIB TYPE]\r\n用户图库=USER DEF MAPLIB\r\n[USER DEF MAPLIB]\r\nPATH=" + m_folder.Path() +
                               "\r\n矩形=vx6cafe.ulb," + std::to_string(sizes.size()) + ",2\r\n"));
    }
    // Reads the settings file itself, so a test sees what the program wrote there and not what it
    // holds in memory. A missing key gives an empty string.
    std::string Value(const char* key) const
    {
        char text[128] = {};
        GetPrivateProfileStringA("USER DEF MAPLIB", key, "", text, sizeof(text), m_settings->Path().c_str());
        return text;
    }

    CString path;

private:
    texttest::TempFolder m_folder;
    std::unique_ptr<ProgramSettingsFile> m_settings;
};

// Drives the picker of the main window as the drag list does.
class PickerDrag {
public:
    // Keeps a reference to the frame's own picker, so the host must outlive this object. The
    // library is loaded and the window shown before Drag asks for an item's rectangle.
    explicit PickerDrag(ShellHost& host) : m_picker(host.Frame().GetMapLibPicker())
    {
        m_picker.ResetUserLib(0);
        m_picker.ShowWindow(SW_SHOWNOACTIVATE);
        host.Pump();
    }
    void SetSize(const char* width, const char* height, bool bEqual)
    {
        SetDlgItemTextA(m_picker.m_hWnd, PICKER_WIDTH, width);
        SetDlgItemTextA(m_picker.m_hWnd, PICKER_HEIGHT, height);
        CheckDlgButton(m_picker.m_hWnd, PICKER_EQUAL, bEqual ? BST_CHECKED : BST_UNCHECKED);
    }
    // Item rectangles are in the list's client coordinates while drag-list notifications carry
    // screen points, hence the conversion of the start point. The caller passes the target already
    // in screen coordinates, and nItem must be in the list.
    void Drag(int nItem, CPoint screen)
    {
        CRect cell;
        m_picker.m_MapList.GetItemRect(nItem, &cell);
        CPoint from = cell.CenterPoint();
        m_picker.m_MapList.ClientToScreen(&from);
        for (const auto& step : {std::make_pair(DL_BEGINDRAG, from), std::make_pair(DL_DRAGGING, screen),
                                 std::make_pair(DL_DROPPED, screen)})
            testkit::SendDragListStep(m_picker.m_MapList.m_hWnd, step.first, step.second);
    }

private:
    CDlgMapLib& m_picker;
};

// The result is in whole pixels, so a drop can miss the page point by a fraction of a millimetre;
// the drop test allows 0.6 for it.
CPoint ScreenOf(ShellHost& host, CDPoint page)
{
    CPoint point = host.ClientOf(page);
    host.View()->ClientToScreen(&point);
    return point;
}

std::vector<int> ElementsOn(ShellHost& host, int nPage)
{
    CWordArray ids;
    host.Pool().GetAllEleID(ids, nPage);
    return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
}

// Holds the Ctrl key down for the thread while it lives.
class CtrlHeld {
public:
    // The high bit, 0x80, marks a key as down in the thread's key table. Whatever is to see Ctrl
    // must run before the destructor clears it.
    CtrlHeld() { SetControl(0x80); }
    ~CtrlHeld() { SetControl(0); }

private:
    static void SetControl(BYTE state)
    {
        // SetKeyboardState replaces all 256 entries, so the current table is read first and the
        // other keys keep their state.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = state;
        SetKeyboardState(keys);
    }
};

} // namespace

TEST(MapLibCommands, ADroppedSymbolTakesThePickersSizeAtTheDropPointAsOneUndoStep)
{
    SymbolLibrary library({CDSize(50.0, 25.0)});
    struct Case {
        const char* width;
        const char* height;
        bool bEqual;
        CDSize size;
    };
    // The expected sizes match factors taken over the symbol's longer side, 50. Width 30 gives
    // 0.6, so 50 by 25 becomes 30 by 15; without the equal box, height 20 gives 0.4, and 25
    // becomes 10.
    const Case cases[] = {{"30", "30", true, CDSize(30.0, 15.0)}, {"30", "20", false, CDSize(30.0, 10.0)}};
    for (const Case& c : cases) {
        ShellHost host;
        host.ShowAt(2, CDPoint(0.0, 0.0));
        PickerDrag picker(host);
        picker.SetSize(c.width, c.height, c.bEqual);
        // Cleared after the setup, so that the flag checked below can only come from the drop.
        host.Doc()->SetModifiedFlag(FALSE);
        picker.Drag(0, ScreenOf(host, CDPoint(20.0, 30.0)));
        const std::vector<int> ids = ElementsOn(host, 0);
        ASSERT_EQ(ids.size(), 1u) << c.height;
        const CDRect rect = host.Pool().GetEleRectOut(ids[0]);
        EXPECT_NEAR(rect.left, 20.0, 0.6) << c.height;
        EXPECT_NEAR(rect.top, 30.0, 0.6) << c.height;
        EXPECT_NEAR(rect.Width(), c.size.cx, 0.05) << c.height;
        EXPECT_NEAR(rect.Height(), c.size.cy, 0.05) << c.height;
        EXPECT_TRUE(host.Doc()->IsModified());
        host.Doc()->m_UndoRedo.DoUndo();
        EXPECT_TRUE(ElementsOn(host, 0).empty()) << c.height;
    }
}

TEST(MapLibCommands, WithCtrlTheLibraryBecomesACatalogueOfFortyTwoCellsAPage)
{
    SymbolLibrary library(std::vector<CDSize>(50, CDSize(8.0, 6.0)));
    ShellHost host;
    host.ShowAt(1, CDPoint(0.0, 0.0));
    PickerDrag picker(host);
    // The height is the number of the first page: 1, odd.
    picker.SetSize("20", "1", false);
    host.Doc()->SetModifiedFlag(FALSE);
    {
        CtrlHeld ctrl;
        picker.Drag(0, ScreenOf(host, CDPoint(20.0, 30.0)));
    }
    // Each page: its header texts, the rule, the footer, and a symbol and its number per cell.
    EXPECT_EQ(ElementsOn(host, 0).size(), 4u + 2 * 42u);
    // 42 of the 50 symbols fill the first page and 8 remain, giving 4 + 16 = 20 elements.
    EXPECT_EQ(ElementsOn(host, 1).size(), 4u + 2 * 8u);
    CDRect page;
    host.Doc()->GetPageRect(&page);
    // Cells of 20 mm: the first at the margins, its symbol scaled to the cell.
    CItemPool& pool = host.Pool();
    int nSymbols = 0;
    for (int nID : ElementsOn(host, 0)) {
        const CDRect rect = pool.GetEleRectOut(nID);
        // An 8 by 6 symbol widened to 20 is 15 high, well over the limit of 5, while a flat graph
        // such as the rule is passed over.
        if (pool.GetRelGraphSet(nID) == nullptr || rect.Height() < 5.0)
            continue;
        ++nSymbols;
        if (nSymbols == 1) {
            EXPECT_NEAR(rect.left, 20.0, 0.1);
            EXPECT_NEAR(rect.top, 40.0, 0.1);
            EXPECT_NEAR(rect.Width(), 20.0, 0.1);
        }
    }
    EXPECT_EQ(nSymbols, 42);
    // The head and foot of the odd first page and of the even second one sit mirrored.
    auto textLefts = [&](int nPage, double dTop, double dBottom) {
        std::vector<double> lefts;
        for (int nID : ElementsOn(host, nPage)) {
            const CDRect rect = pool.GetEleRectOut(nID);
            if (pool.GetRelTextSet(nID) != nullptr && rect.top >= dTop && rect.top < dBottom)
                lefts.push_back(rect.left);
        }
        // Sorted from left to right, so the checks by index do not depend on the order of elements
        // in the pool.
        std::sort(lefts.begin(), lefts.end());
        return lefts;
    };
    // The band from 15 to 27 lies above the first symbols at 40 and takes in the two header texts
    // alone.
    const std::vector<double> head0 = textLefts(0, 15.0, 27.0);
    const std::vector<double> head1 = textLefts(1, 15.0, 27.0);
    ASSERT_EQ(head0.size(), 2u);
    ASSERT_EQ(head1.size(), 2u);
    EXPECT_NEAR(head0[0], 20.0, 1.0);
    EXPECT_NEAR(head0[1], page.right - 120.0, 1.0);
    EXPECT_NEAR(head1[0], 20.0, 1.0);
    EXPECT_NEAR(head1[1], page.right - 50.0, 1.0);
    const std::vector<double> foot0 = textLefts(0, page.bottom - 10.0, page.bottom);
    const std::vector<double> foot1 = textLefts(1, page.bottom - 10.0, page.bottom);
    ASSERT_EQ(foot0.size(), 1u);
    ASSERT_EQ(foot1.size(), 1u);
    EXPECT_NEAR(foot0[0], page.right - 50.0, 1.0);
    EXPECT_NEAR(foot1[0], 40.0, 1.0);
    EXPECT_TRUE(host.Doc()->IsModified());
    // No undo step: undo leaves the catalogue.
    host.Doc()->m_UndoRedo.DoUndo();
    EXPECT_EQ(ElementsOn(host, 0).size(), 4u + 2 * 42u);
}

TEST(MapLibCommands, TheSelectedOutlineGoesIntoTheChosenUserLibrary)
{
    SymbolLibrary library({CDSize(5.0, 5.0)});
    ShellHost host;
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    const int nID = host.AddRectangle(CDPoint(10, 10), CDPoint(40, 20));
    host.Select({nID});
    // The command does not return while its dialog is open, so the click on OK has to come from
    // the script.
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return host.View()->SendMessage(WM_COMMAND, ID_MAPLIB_ADD); },
        {[](HWND d) { testkit::ClickButton(d, IDOK); }});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.stepsRun, 1u);
    EXPECT_EQ(GetUserLibNumbers(library.path), 2);
    CRingArray rings;
    // Symbols are counted from 0, so 1 is the added one. Its width, 40 - 10 = 30, tells it from
    // the 5 by 5 symbol already there.
    ASSERT_EQ(GetUserLib(library.path, 1, rings), 1);
    EXPECT_NEAR(rings.GetOutRect().Width(), 30.0, 1e-3);
    EXPECT_EQ(library.Value("矩形"), "vx6cafe.ulb,2,2");
    // The picker shows that library again, with the new symbol.
    CDlgMapLib& picker = host.Frame().GetMapLibPicker();
    EXPECT_EQ(picker.m_MapList.GetCount(), 2);
    EXPECT_STREQ(picker.m_MapList.GetLibraryPath(), library.path);
}

TEST(MapLibCommands, AddingWithoutAnyUserLibrarySaysSo)
{
    texttest::TempFolder folder;
    // The section has a folder but lists no library. With an outline selected, the missing library
    // is what the command has to report.
    ProgramSettingsFile settings("vexlor6.ini", "[USER DEF MAPLIB]\r\nPATH=" + folder.Path() + "\r\n");
    ShellHost host;
    host.Frame().SendMessage(WM_COMMAND, ID_MODE_SELECT);
    host.Select({host.AddRectangle(CDPoint(10, 10), CDPoint(40, 20))});
    testkit::MessageBoxRecorder boxes;
    host.View()->SendMessage(WM_COMMAND, ID_MAPLIB_ADD);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "用户没有自定义图库文件,请先在\"选项\"栏下\"图库管理\"加入新的图库!");
    // The mask keeps only the icon bits, so the check does not depend on the buttons of the box.
    EXPECT_EQ(boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
}
