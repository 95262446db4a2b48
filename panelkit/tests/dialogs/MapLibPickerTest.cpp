// The clip-art picker: its libraries from the settings, the drag of a symbol onto a window
// that takes drops, the number and size fields, and the Delete key in a user library.
#include <panelkit/MapLibPicker.h>

#include "BarHost.h"
#include "LibraryFixtures.h"
#include "PanelkitRes.h"

#include <testkit/DialogDriver.h>
#include <testkit/DibCanvas.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using libraryfixtures::UserLibraries;

namespace {

// One message as the target saw it. The payload is copied by value, so a record stays readable
// after the sender's call has returned.
struct Received {
    UINT message;
    WPARAM wParam;
    // Set only for a query whose lParam is not null. It tells a query made while dragging from the
    // one made at the release, which the drag test expects without a point.
    bool bPoint;
    CDPoint point;
    CDRect rect;
    tagMAPLIBDROP drop;
};

// A window of the program that takes drops (or not) and keeps what it was sent.
class CDropTarget : public CWnd {
public:
    // The rectangle is in screen coordinates, since the popup has no parent. Topmost keeps it
    // above ordinary windows at the points the drag passes over.
    bool Create(const CRect& screen)
    {
        return CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW)), "target",
                        WS_POPUP | WS_VISIBLE, screen.left, screen.top, screen.Width(), screen.Height(), nullptr,
                        nullptr) != FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The test relies on the order of the message numbers: the query is the lowest, the
        // feedback the highest and the drop lies between them. Everything outside goes to the base
        // class unrecorded.
        if (message < VM_DROPQUERY || message > VM_DRAGFEEDBACK)
            return CWnd::WindowProc(message, wParam, lParam);
        Received r = {message, wParam, false, CDPoint(), CDRect(), tagMAPLIBDROP()};
        // A query may come with a null lParam; it is then recorded with bPoint false and nothing
        // is dereferenced.
        if (message == VM_DROPQUERY && lParam != 0) {
            r.bPoint = true;
            r.point = *reinterpret_cast<CDPoint*>(lParam);
        }
        if (message == VM_DRAGFEEDBACK)
            r.rect = *reinterpret_cast<CDRect*>(lParam);
        if (message == VM_DROPSYMBOL)
            r.drop = *reinterpret_cast<tagMAPLIBDROP*>(lParam);
        m_Received.push_back(r);
        // Only the query has an answer a test can change; feedback and drop messages return 1.
        return message == VM_DROPQUERY ? m_bTakesDrops : 1;
    }
    std::vector<Received> m_Received;
    int m_bTakesDrops = 1;
};

// The picker of a test, shown beside the stand-in main window.
class Picker {
public:
    Picker()
    {
        EXPECT_TRUE(dialog.Create(IDD_MAPLIB, &host.Frame()));
        // At x = 700 the picker stands clear of the target window, which the drag test opens
        // between 100 and 400, so the drag points hit the target and not the dialog.
        dialog.SetWindowPos(nullptr, 700, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog.ShowWindow(SW_SHOW);
        host.Pump();
    }
    ~Picker() { dialog.DestroyWindow(); }

    std::vector<std::string> Types() { return barhost::Entries(dialog.m_TypeCmb); }
    std::vector<std::string> Names() { return barhost::Entries(dialog.m_NameCmb); }
    // Sends a single step of a drag. The caller keeps the order: DL_BEGINDRAG, any DL_DRAGGING,
    // then DL_DROPPED, with points in screen coordinates.
    void Drag(UINT nNotification, CPoint screen) { testkit::SendDragListStep(dialog.m_MapList.m_hWnd, nNotification, screen); }
    // The item rectangle is in client coordinates of the list, so the centre is converted to the
    // screen coordinates that Drag takes.
    CPoint CellCentre(int nItem)
    {
        CRect cell;
        dialog.m_MapList.GetItemRect(nItem, &cell);
        CPoint centre = cell.CenterPoint();
        dialog.m_MapList.ClientToScreen(&centre);
        return centre;
    }

    // Must stay declared before the dialog: the frame has to exist when the dialog is created as
    // its child, and members are destroyed in reverse order.
    barhost::BarHost host;
    CDlgMapLib dialog;
};

} // namespace

TEST(MapLibPicker, ListsTheTypesAndLibrariesOfTheSettings)
{
    // The settings come before the picker, because its lists are already filled when the
    // constructor returns.
    UserLibraries libraries;
    Picker picker;
    EXPECT_EQ(picker.Types(), (std::vector<std::string>{"字库符号", "用户图库"}));
    EXPECT_EQ(picker.Names(), (std::vector<std::string>{"花边"}));
    EXPECT_EQ(picker.dialog.m_MapList.GetCount(), 4);
    EXPECT_EQ(picker.dialog.m_MapList.m_nKind, MAPLIB_KIND_FONT_UP);

    // The argument counts from 0: index 1 switches to the user type, chooses the second library
    // and selects its first symbol.
    picker.dialog.ResetUserLib(1);
    EXPECT_EQ(picker.dialog.m_TypeCmb.GetCurSel(), 1);
    EXPECT_EQ(picker.Names(), (std::vector<std::string>{"图库一", "图库二"}));
    EXPECT_EQ(picker.dialog.m_NameCmb.GetCurSel(), 1);
    EXPECT_EQ(picker.dialog.m_MapList.GetCount(), 1);
    EXPECT_EQ(picker.dialog.m_MapList.GetCurSel(), 0);
    EXPECT_STREQ(picker.dialog.m_MapList.GetLibraryPath(), libraries.second.c_str());

    // A type chosen by the user refills the libraries and the list.
    barhost::ChooseIn(picker.dialog.m_hWnd, IDC_MAPLIB_TYPE, 0);
    EXPECT_EQ(picker.Names(), (std::vector<std::string>{"花边"}));

    // These settings replace the earlier ones for the picker created next. A type section without
    // entries leaves all three boxes empty.
    libraryfixtures::Settings none("[MAP LIB TYPE]\r\n");
    Picker empty;
    EXPECT_EQ(empty.dialog.m_TypeCmb.GetCount(), 0);
    EXPECT_EQ(empty.dialog.m_NameCmb.GetCount(), 0);
    EXPECT_EQ(empty.dialog.m_MapList.GetCount(), 0);
}

TEST(MapLibPicker, ASymbolDraggedOntoAWindowThatTakesDropsIsDroppedThere)
{
    UserLibraries libraries;
    Picker picker;
    picker.dialog.ResetUserLib(0);
    CDropTarget target;
    ASSERT_TRUE(target.Create(CRect(100, 100, 400, 400)));
    picker.host.Pump();
    // Equal ratio: the height typed last is taken for both.
    testkit::ClickButton(picker.dialog.m_hWnd, IDC_MAPLIB_EQUAL);
    testkit::SetItemText(picker.dialog.m_hWnd, IDC_MAPLIB_HEIGHT, "25");
    // Leaving the field ends the entry. The width then reads 25 too, though only the height was
    // typed.
    testkit::FocusAndLeave(picker.dialog.m_hWnd, IDC_MAPLIB_HEIGHT);
    EXPECT_EQ(picker.dialog.m_nWidth, 25);

    picker.Drag(DL_BEGINDRAG, picker.CellCentre(2));
    picker.Drag(DL_DRAGGING, CPoint(150, 160));
    picker.Drag(DL_DRAGGING, CPoint(200, 210));
    picker.Drag(DL_DROPPED, CPoint(200, 210));
    const std::vector<Received>& got = target.m_Received;
    // The first step gives a query and a ghost. The second erases that ghost, asks again and draws
    // the new one. The release erases, asks once more and drops: 2 + 3 + 3 messages.
    const std::vector<UINT> order = {VM_DROPQUERY,    VM_DRAGFEEDBACK, VM_DRAGFEEDBACK, VM_DROPQUERY,
                                     VM_DRAGFEEDBACK, VM_DRAGFEEDBACK, VM_DROPQUERY,    VM_DROPSYMBOL};
    // Stops the test here on a wrong count, since the lines below index up to got[7].
    ASSERT_EQ(got.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(got[i].message, order[i]) << i;
    EXPECT_TRUE(got[0].bPoint);
    EXPECT_EQ(got[0].point, CDPoint(150, 160));
    // Each ghost is erased with the rectangle it was drawn with.
    EXPECT_EQ(got[1].rect, CDRect(150.0, 160.0, 175.0, 185.0));
    EXPECT_EQ(got[2].rect, got[1].rect);
    // The ghost starts at the cursor and has the size from the fields: 200 + 25 = 225 and 210 + 25
    // = 235.
    EXPECT_EQ(got[4].rect, CDRect(200.0, 210.0, 225.0, 235.0));
    EXPECT_EQ(got[5].rect, got[4].rect);
    EXPECT_FALSE(got[6].bPoint);
    const tagMAPLIBDROP& drop = got[7].drop;
    EXPECT_EQ(got[7].wParam, 3u);
    EXPECT_STREQ(drop.strPath, libraries.first.c_str());
    EXPECT_STREQ(drop.strType, "用户图库");
    EXPECT_STREQ(drop.strName, "图库一");
    // Counts from 0, like the cell the drag began on.
    EXPECT_EQ(drop.nIndex, 2);
    EXPECT_EQ(drop.nWidth, 25);
    EXPECT_EQ(drop.nHeight, 25);
    EXPECT_EQ(drop.nEqual, 1);
    EXPECT_EQ(drop.nKind, MAPLIB_KIND_USER);
    // The drop point stays in screen coordinates. Relative to the target, whose corner is at (100,
    // 100), it would be (100, 110).
    EXPECT_EQ(drop.x, 200);
    EXPECT_EQ(drop.y, 210);

    // A window that does not take drops gets no ghost and no drop.
    target.m_Received.clear();
    target.m_bTakesDrops = 0;
    picker.Drag(DL_BEGINDRAG, picker.CellCentre(0));
    picker.Drag(DL_DRAGGING, CPoint(150, 160));
    picker.Drag(DL_DROPPED, CPoint(150, 160));
    // One query comes from the dragging step and one from the release: the refusal is not
    // remembered between steps.
    ASSERT_EQ(target.m_Received.size(), 2u);
    EXPECT_EQ(target.m_Received[0].message, static_cast<UINT>(VM_DROPQUERY));
    EXPECT_EQ(target.m_Received[1].message, static_cast<UINT>(VM_DROPQUERY));
    // Destroyed while the object is still whole, so the closing messages reach the WindowProc
    // above.
    target.DestroyWindow();
}

TEST(MapLibPicker, TheNumberStaysWithinTheLibrary)
{
    UserLibraries libraries;
    Picker picker;
    picker.dialog.ResetUserLib(0);
    HWND hDialog = picker.dialog.m_hWnd;
    // The number counts from 1 and the list selection from 0, so number 2 goes with item 1.
    testkit::ClickSpin(hDialog, IDC_MAPLIB_NUMBER_SPIN, 1);
    EXPECT_EQ(picker.dialog.m_nNumber, 2);
    EXPECT_EQ(picker.dialog.m_MapList.GetCurSel(), 1);
    // 2 + 5 would be 7; the number stops at 3, the count of the library.
    testkit::ClickSpin(hDialog, IDC_MAPLIB_NUMBER_SPIN, 5);
    EXPECT_EQ(picker.dialog.m_nNumber, 3);
    // Enter in the number field selects that symbol and leaves the picker open.
    testkit::SetItemText(hDialog, IDC_MAPLIB_NUMBER, "1");
    ::SetFocus(GetDlgItem(hDialog, IDC_MAPLIB_NUMBER));
    // In a dialog, Enter arrives as the IDOK command. The focus set just before is what ties it to
    // the number field.
    picker.dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(picker.dialog.m_MapList.GetCurSel(), 0);
    EXPECT_TRUE(picker.dialog.IsWindowVisible());
    // A step far below zero stops at 1, so the width stays positive.
    testkit::ClickSpin(hDialog, IDC_MAPLIB_WIDTH_SPIN, -70);
    EXPECT_EQ(picker.dialog.m_nWidth, 1);

    // An empty library: the spin gives the number 0 and selects nothing.
    libraryfixtures::Settings emptyLibrary("[MAP LIB TYPE]\r\n用户图库=USER DEF MAPLIB\r\n"
                                           "[USER DEF MAPLIB]\r\nPATH=" + libraries.folder.Path() + "\r\n空=vx61111.ulb,0,2\r\n");
    Picker empty;
    testkit::ClickSpin(empty.dialog.m_hWnd, IDC_MAPLIB_NUMBER_SPIN, 1);
    // With symbols the lowest number is 1; 0 stands for a library without any. The selection -1 is
    // the list box's value for none.
    EXPECT_EQ(empty.dialog.m_nNumber, 0);
    EXPECT_EQ(empty.dialog.m_MapList.GetCurSel(), -1);
}

TEST(MapLibPicker, DeleteRemovesASymbolOfAUserLibraryOnly)
{
    UserLibraries libraries;
    Picker picker;
    // An own-font symbol library keeps its symbols.
    picker.dialog.m_MapList.SetCurSel(1);
    // Sent, not posted, so the key has been handled before the next line looks at the result.
    picker.dialog.m_MapList.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(picker.dialog.m_MapList.GetCount(), 4);
    EXPECT_EQ(libraries.settings->Value("SYMBOLS", "花边"), "FLOWER.QZS,4,0");

    picker.dialog.ResetUserLib(0);
    picker.dialog.m_MapList.SetCurSel(0);
    picker.dialog.m_MapList.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    CString first = libraries.first.c_str();
    // A deletion has to reach three places: the library file, the count in the settings and the
    // list. All go from 3 to 2 here.
    EXPECT_EQ(GetUserLibNumbers(first), 2);
    EXPECT_EQ(libraries.settings->Value("USER DEF MAPLIB", "图库一"), "vx61111.ulb,2,2");
    EXPECT_EQ(picker.dialog.m_MapList.GetCount(), 2);
    // The selection stays at index 0, now held by the symbol that moved up.
    EXPECT_EQ(picker.dialog.m_MapList.GetCurSel(), 0);
    CRingArray rings;
    // Looks into the file itself, as a right count alone would not show which outline is left at
    // index 0.
    ASSERT_EQ(GetUserLib(first, 0, rings), 1);
    EXPECT_NEAR(rings.GetOutRect().Width(), 20.0, 1e-3);

    // The last symbol: the settings say 0.
    picker.dialog.ResetUserLib(1);
    // No SetCurSel is needed: ResetUserLib has already selected item 0. The entry of the emptied
    // library stays in the settings with the count 0.
    picker.dialog.m_MapList.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(libraries.settings->Value("USER DEF MAPLIB", "图库二"), "vx62222.ulb,0,2");
    EXPECT_EQ(picker.dialog.m_MapList.GetCount(), 0);
}

TEST(MapLibPicker, ACellShowsItsSymbolFilledAndItsNumber)
{
    UserLibraries libraries;
    Picker picker;
    picker.dialog.ResetUserLib(0);
    testkit::DibCanvas canvas(48, 48);
    // DrawItem is called directly with a filled-in structure, so the result does not depend on the
    // list being painted on screen.
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_LISTBOX;
    item.itemID = 1;
    item.itemState = ODS_SELECTED;
    item.hDC = canvas.DC().m_hDC;
    item.rcItem = CRect(0, 0, 48, 48);
    picker.dialog.m_MapList.DrawItem(&item);
    // The square fills the cell inside the frame; the frame is blue when selected; the number is red.
    EXPECT_EQ(canvas.Pixel(0, 20), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(20, 20), 0xC0C0C0u);
    EXPECT_GT(canvas.Count(0xFF0000), 0);
}
