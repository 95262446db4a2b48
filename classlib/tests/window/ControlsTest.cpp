/*
 * Runs the control wrappers and common dialogs against real windows. CHost is the parent for the
 * controls, and the owner-drawn, drag list and bitmap button tests depend on it to hand messages
 * sent to a parent back to the control object concerned. Dialogs are modal, so their tests pass
 * RunDialogScript one function that opens the dialog and a list of steps that act on its window.
 * The control tests destroy the host at the end, which takes the child windows with it while their
 * C++ objects are still in scope.
 */
#include "TestResourceIds.h"

#include <classlib/Controls.h>
#include <classlib/CommonDialogs.h>

#include <gtest/gtest.h>
#include <testkit/DialogDriver.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const UINT ID_LIST = 0x9101;
const UINT ID_COMBO = 0x9102;

// Draws nothing but records which items it was asked to draw and with what item data.
class CSwatchList : public CListBox {
public:
    std::vector<DWORD_PTR> drawnData;
    int measured = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        // Windows passes an item ID of -1 when an empty list box has only its focus to draw; there
        // is no item data to record then.
        if (lpDrawItemStruct->itemID != static_cast<UINT>(-1))
            drawnData.push_back(lpDrawItemStruct->itemData);
    }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override
    {
        ++measured;
        // The test reads this height back through GetItemHeight.
        lpMeasureItemStruct->itemHeight = 20;
    }
};

// Top-level parent for the controls. It is created visible because the children of a hidden window
// are not painted.
class CHost : public CWnd {
public:
    BOOL CreateHost()
    {
        return CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr);
    }
};

} // namespace

TEST(Controls, ListAndComboKeepItemDataAndFindExactText)
{
    CHost host;
    ASSERT_TRUE(host.CreateHost());
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 100, 100), &host, ID_LIST));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 110, 100, 200), &host, ID_COMBO));
    const char* names[] = { "\xBA\xEC", "navy", "green" };
    for (int i = 0; i < 3; ++i) {
        // The data goes to the index AddString returned, not to i, so text and data stay paired
        // wherever the item lands. "navy" gets 0x101 in the list and 0x201 in the combo.
        list.SetItemData(list.AddString(names[i]), static_cast<DWORD_PTR>(0x100 + i));
        combo.SetItemData(combo.AddString(names[i]), static_cast<DWORD_PTR>(0x200 + i));
    }
    // A start of -1 searches from the first item.
    int navy = list.FindStringExact(-1, "navy");
    ASSERT_GE(navy, 0);
    EXPECT_EQ(list.GetItemData(navy), 0x101u);
    CString text;
    list.GetText(navy, text);
    EXPECT_STREQ(text, "navy");
    // The beginning of an item's text is not enough for an exact match.
    EXPECT_EQ(list.FindStringExact(-1, "nav"), LB_ERR);
    int red = combo.FindStringExact(-1, "\xBA\xEC");
    ASSERT_GE(red, 0);
    EXPECT_EQ(combo.GetItemData(red), 0x200u);
    combo.SetCurSel(red);
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_STREQ(text, "\xBA\xEC");
    host.DestroyWindow();
}

TEST(Controls, OwnerDrawnListBoxMeasuresAndDrawsItsItems)
{
    CHost host;
    ASSERT_TRUE(host.CreateHost());
    CSwatchList list;
    // With LBS_OWNERDRAWVARIABLE Windows asks the parent for the height of an item as it is added,
    // so two additions must bring at least two MeasureItem calls on the list object.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_NOTIFY, CRect(0, 0, 150, 150), &host, ID_LIST));
    list.SetItemData(list.AddString("a"), 0xA1);
    list.SetItemData(list.AddString("b"), 0xB2);
    EXPECT_GE(list.measured, 2);
    EXPECT_EQ(list.GetItemHeight(0), 20);
    // The painting has to happen within this call, because no message loop runs before the check.
    list.RedrawWindow();
    EXPECT_NE(std::find(list.drawnData.begin(), list.drawnData.end(), 0xB2u), list.drawnData.end());
    host.DestroyWindow();
}

TEST(CommonDialogs, FileDialogTakesItsFilterAndReturnsTheChosenPath)
{
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    std::string initial = std::string(folder) + "job.plt";
    // The filter lists pairs of a display name and a pattern divided by '|', and "||" ends it.
    CFileDialog dialog(FALSE, "plt", initial.c_str(), OFN_HIDEREADONLY, "Plot files (*.plt)|*.plt|All files (*.*)|*.*||");
    testkit::DialogRun run = testkit::RunDialogScript([&] { return dialog.DoModal(); },
        { [](HWND dlg) { testkit::ClickButton(dlg, IDOK); } });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.result, IDOK);
    // The full path that was offered is split up: name with extension, extension without the dot,
    // and name alone.
    EXPECT_STREQ(dialog.GetFileName(), "job.plt");
    EXPECT_STREQ(dialog.GetFileExt(), "plt");
    EXPECT_STREQ(dialog.GetFileTitle(), "job");
    // Filter indexes start at 1, so this is the first pair.
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 1u);

    CColorDialog colours(RGB(10, 20, 30));
    run = testkit::RunDialogScript([&] { return colours.DoModal(); }, { [](HWND dlg) { testkit::ClickButton(dlg, IDCANCEL); } });
    EXPECT_EQ(run.result, IDCANCEL);
    // Cancelling leaves the colour the dialog was opened with.
    EXPECT_EQ(colours.GetColor(), RGB(10, 20, 30));
}

// A pattern offered as the name opens the dialog on that pattern's type; a chosen type or an
// ordinary name leaves the choice to the caller.
TEST(CommonDialogs, FileDialogOpensOnTheTypeOfThePatternOffered)
{
    // The blanks around some separators matter: the display names keep them, as the expected types
    // show, while " *.txt " must still match the offered "*.TXT" without regard to blanks or case.
    const char* filter = "Text (*.txt) | *.txt | EPS (*.eps)|*.eps|Plot (*.plt)|*.plt|All (*.*)|*.*||";
    const struct {
        const char* name;
        // Zero means the caller made no choice. In the last row 2 is set, so EPS wins although the
        // pattern "*.plt" names the third type.
        DWORD nChosen;  // set by the caller
        const char* type;
    } cases[] = {{"*.plt", 0, "Plot (*.plt)"}, {"*.TXT", 0, "Text (*.txt) "}, {"job.plt", 0, "Text (*.txt) "},
                 {"*.plt", 2, " EPS (*.eps)"}};
    for (const auto& c : cases) {
        CFileDialog dialog(FALSE, "plt", c.name, OFN_HIDEREADONLY, filter);
        dialog.m_ofn.nFilterIndex = c.nChosen;
        // Starts empty, so the comparison fails if the script never reaches the dialog.
        char type[64] = {};
        testkit::RunDialogScript([&] { return dialog.DoModal(); },
                                 {[&](HWND dlg) {
                                     // Read while the dialog is open, since its controls are gone
                                     // once it closes.
                                     GetDlgItemTextA(dlg, 1136, type, sizeof(type));
                                     testkit::ClickButton(dlg, IDCANCEL);
                                 }});
        EXPECT_STREQ(type, c.type) << c.name << " " << c.nChosen;
    }
}

TEST(Controls, CommonControlsKeepTextDataAndPositions)
{
    CHost host;
    ASSERT_TRUE(host.CreateHost());
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 140, 140), &host, 0x9111));
    // No pictures are added; the test only needs the tree to keep the image indexes 0 and 1.
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
    tree.SetImageList(&images, TVSIL_NORMAL);
    HTREEITEM root = tree.InsertItem("\xCD\xBC\xBF\xE2", 0, 1);
    HTREEITEM leaf = tree.InsertItem("leaf", root);
    ASSERT_NE(leaf, nullptr);
    EXPECT_TRUE(tree.SetItemData(leaf, 0xBEEF));
    EXPECT_EQ(tree.GetItemData(leaf), 0xBEEFu);
    EXPECT_STREQ(tree.GetItemText(root), "\xCD\xBC\xBF\xE2");
    EXPECT_EQ(tree.GetParentItem(leaf), root);
    EXPECT_EQ(tree.GetChildItem(root), leaf);
    // Starts at -1 so that reading 0 proves the call wrote the value.
    int image = -1;
    int selected = -1;
    EXPECT_TRUE(tree.GetItemImage(root, image, selected));
    EXPECT_EQ(image, 0);
    EXPECT_EQ(selected, 1);

    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(150, 0, 290, 140), &host, 0x9112));
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 60), 0);
    EXPECT_EQ(list.InsertColumn(1, "Size", LVCFMT_LEFT, 60), 1);
    int row = list.InsertItem(0, "knife");
    EXPECT_TRUE(list.SetItemText(row, 1, "0.25"));
    EXPECT_TRUE(list.SetItemData(row, 42));
    EXPECT_STREQ(list.GetItemText(row, 1), "0.25");
    EXPECT_EQ(list.GetItemData(row), 42u);
    EXPECT_TRUE(list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED));
    // -1 starts the search ahead of the first row, so row 0 can be found.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), row);

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT, CRect(0, 150, 20, 170), &host, 0x9113));
    spin.SetRange(-10, 300);
    // Beyond the range, so the position is clamped to the upper limit of 300. The slider below
    // does the same with 25 and 20.
    spin.SetPos(500);
    EXPECT_EQ(spin.GetPos(), 300);
    int lower = 0;
    int upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, -10);
    EXPECT_EQ(upper, 300);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, CRect(30, 150, 200, 180), &host, 0x9114));
    slider.SetRange(0, 20);
    slider.SetPos(25);
    EXPECT_EQ(slider.GetPos(), 20);
    // The host goes while images is still alive, because the tree refers to that image list
    // without owning it.
    host.DestroyWindow();
}

TEST(Controls, DragListReordersItemsThroughItsParent)
{
    CHost host;
    ASSERT_TRUE(host.CreateHost());
    CDragListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 120, 200), &host, 0x9115));
    // Called once the list box window exists; from then on the parent receives the drag
    // notifications.
    list.MakeDragList();
    for (const char* name : { "a", "b", "c", "d" })
        list.SetItemData(list.AddString(name), static_cast<DWORD_PTR>(name[0]));
    // The number of this message is assigned at run time, so it has to be looked up by its name.
    const UINT dragMessage = RegisterWindowMessageA(DRAGLISTMSGSTRING);
    CRect third;
    list.GetItemRect(3, &third);
    DRAGLISTINFO info = {};
    info.hWnd = list.m_hWnd;
    // Two pixels below the top of the item at index 3, "d". The notification carries screen
    // coordinates, hence the conversion on the next line.
    info.ptCursor = CPoint(5, third.top + 2);
    list.ClientToScreen(&info.ptCursor);

    // The list's parent gets the drag; the list answers: "a" dropped before "d".
    list.SetCurSel(0);
    info.uNotification = DL_BEGINDRAG;
    // The answer TRUE lets the drag begin. The cursor is already over "d", so the item to move
    // comes from the selection, "a".
    EXPECT_EQ(host.SendMessage(dragMessage, 0x9115, reinterpret_cast<LPARAM>(&info)), TRUE);
    info.uNotification = DL_DROPPED;
    host.SendMessage(dragMessage, 0x9115, reinterpret_cast<LPARAM>(&info));
    CString order;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString item;
        list.GetText(i, item);
        order += item;
    }
    EXPECT_STREQ(order, "bcad");
    // Taking "a" out shifts "d" from index 3 to 2, and "a" goes in there. Its item data must move
    // with it.
    EXPECT_EQ(list.GetItemData(2), static_cast<DWORD_PTR>('a'));
    host.DestroyWindow();
}

TEST(Controls, BitmapButtonDrawsItsImageFromTheResourceChain)
{
    HMODULE library = LoadLibraryA("ClasslibTestRes.dll");
    ASSERT_NE(library, nullptr);
    {
        CHost host;
        ASSERT_TRUE(host.CreateHost());
        CBitmapButton button;
        ASSERT_TRUE(button.Create("<<", WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 10, 10), &host, 0x9116));
        ASSERT_TRUE(button.LoadBitmaps(IDR_MAINFRAME));
        // The button was created 10 by 10, so the 48 by 15 checked below can only come from the
        // bitmap.
        button.SizeToContent();
        CRect rect;
        button.GetClientRect(&rect);
        EXPECT_EQ(rect.Size(), CSize(48, 15));

        // Drawn through the parent into a memory bitmap: the strip's first image is red.
        HDC screen = ::GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
        // compatible with that would lose the colours.
        HBITMAP target = CreateCompatibleBitmap(screen, 48, 15);
        HGDIOBJ old = SelectObject(memory, target);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.CtlID = 0x9116;
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = button.m_hWnd;
        item.hDC = memory;
        item.rcItem = rect;
        // The request goes to the parent, as Windows would send it, and has to reach the button's
        // own drawing code.
        host.SendMessage(WM_DRAWITEM, 0x9116, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(GetPixel(memory, 3, 3), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(memory, 20, 3), RGB(0, 255, 0));
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, old);
        DeleteObject(target);
        DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
        host.DestroyWindow();
    }
    FreeLibrary(library);
}
