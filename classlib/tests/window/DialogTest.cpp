/*
 * Tests resource lookup across modules and the dialog class built on it. A ResourceLibrary object
 * makes the test library's resources findable, so the tests that open a template create one first.
 * CValuesDialog moves values between its members and controls in DoDataExchange; the tests set
 * members, act on the window through RunDialogScript steps, and check the members after the dialog
 * has closed. Message boxes are captured by a recorder. The last test concerns where a modal
 * dialog appears on the screen.
 */
#include "TestResourceIds.h"

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <classlib/WinApp.h>

#include <gtest/gtest.h>
#include <testkit/DialogDriver.h>
#include <testkit/MessageBoxRecorder.h>

#include <string>

#include "ResourceLibrary.h"

namespace {

// Dialog with one member for each kind of value exchanged. The members are public so that tests
// can fill them before the dialog opens and read them after it closes.
class CValuesDialog : public CDialog {
public:
    CValuesDialog() : CDialog(IDD_VALUES) {}

    int m_nInt = 0;
    double m_dDouble = 0;
    float m_fFloat = 0;
    CString m_strText;
    int m_nCheck = 0;
    // Radio and combo values count from 0, and -1 means that nothing is chosen.
    int m_nRadio = -1;
    int m_nCombo = -1;
    CComboBox m_combo;
    // The limits are members because DoDataExchange reads them at each exchange, so a test can
    // widen the range before opening the dialog.
    int m_nMin = 0;
    int m_nMax = 100;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        return TRUE;
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        // Has to come first: the combo object must be attached to its window before it can be
        // filled, and the index exchange at the end needs the items in place.
        DDX_Control(pDX, IDC_COMBO_VALUE, m_combo);
        // Fills the combo only on the way to the screen and only while it is empty, so a repeated
        // exchange adds no duplicates.
        if (!pDX->m_bSaveAndValidate && m_combo.GetCount() == 0) {
            m_combo.AddString("零");
            m_combo.AddString("one");
            m_combo.AddString("two");
        }
        DDX_Text(pDX, IDC_INT_VALUE, m_nInt);
        // The check directly follows the exchange of the same field, so that a refusal applies to
        // this control and returns the focus to it.
        DDV_MinMaxInt(pDX, m_nInt, m_nMin, m_nMax);
        DDX_Text(pDX, IDC_DOUBLE_VALUE, m_dDouble);
        DDX_Text(pDX, IDC_FLOAT_VALUE, m_fFloat);
        DDX_Text(pDX, IDC_TEXT_VALUE, m_strText);
        DDX_Check(pDX, IDC_CHECK_VALUE, m_nCheck);
        DDX_Radio(pDX, IDC_RADIO_FIRST, m_nRadio);
        DDX_CBIndex(pDX, IDC_COMBO_VALUE, m_nCombo);
    }
};

// Keeps the bytes up to the first NUL in the item's text.
std::string Text(HWND dialog, int nID)
{
    std::vector<char> text = testkit::ItemText(dialog, nID);
    return std::string(text.data());
}

} // namespace

TEST(ResourceChain, LibraryTemplatesStringsAndCursorsAreFound)
{
    // Without the library the template must not be found; otherwise the success below would prove
    // nothing.
    ASSERT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_VALUES), RT_DIALOG), nullptr);
    ResourceLibrary library;
    ASSERT_NE(library.Module(), nullptr);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_VALUES), RT_DIALOG), library.Module());
    CString text;
    ASSERT_TRUE(AfxLoadString(IDS_LIBRARY_TEXT, text));
    EXPECT_STREQ(text, "\xD7\xCA\xD4\xB4\xBF\xE2\xB5\xC4\xD7\xD6\xB7\xFB\xB4\xAE");  // 资源库的字符串 in GBK
    EXPECT_NE(AfxLoadCursor(MAKEINTRESOURCEA(IDC_LIBRARY_CURSOR)), nullptr);
    EXPECT_FALSE(AfxLoadString(IDS_LIBRARY_TEXT + 1000, text));
    // The program holds strings of the same block of sixteen, but not this one.
    ASSERT_TRUE(AfxLoadString(IDS_LIBRARY_BESIDE_PROGRAM, text));
    // Windows stores strings in blocks of sixteen, so finding the block in the program is not
    // enough; the search has to go on to the library when the string itself is absent.
    EXPECT_STREQ(text, "Library string");
}

TEST(Dialog, ModalTemplateFromAnotherLibraryRoundTripsItsValues)
{
    ResourceLibrary library;
    CValuesDialog dialog;
    dialog.m_nInt = -42;
    // Widened from 0 so that the starting value -42 lies within the range.
    dialog.m_nMin = -100;
    // Has to be shown as plain decimals, not with an exponent. The float below must appear as
    // "0.1", without the extra digits its binary value would give.
    dialog.m_dDouble = 0.000125;
    dialog.m_fFloat = 0.1f;
    dialog.m_strText = "\xB0\xA1 text";
    dialog.m_nCheck = 1;
    dialog.m_nRadio = 2;
    dialog.m_nCombo = 0;
    // Filled while the dialog is open and compared after it has closed.
    std::string seen[8];
    testkit::DialogRun run = testkit::RunDialogScript([&] { return dialog.DoModal(); },
        { [&](HWND dlg) {
              seen[0] = Text(dlg, IDC_ORIGIN);
              seen[1] = Text(dlg, IDC_INT_VALUE);
              seen[2] = Text(dlg, IDC_DOUBLE_VALUE);
              seen[3] = Text(dlg, IDC_FLOAT_VALUE);
              seen[4] = Text(dlg, IDC_TEXT_VALUE);
              seen[5] = std::to_string(IsDlgButtonChecked(dlg, IDC_CHECK_VALUE));
              // The member is 2, counted from 0, so the third button must be the one checked.
              seen[6] = std::to_string(IsDlgButtonChecked(dlg, IDC_RADIO_THIRD));
              seen[7] = std::to_string(SendDlgItemMessageA(dlg, IDC_COMBO_VALUE, CB_GETCURSEL, 0, 0));
              // The blanks around the number must be accepted.
              testkit::SetItemText(dlg, IDC_INT_VALUE, " 77 ");
              testkit::SetItemText(dlg, IDC_DOUBLE_VALUE, "-1.25");
              testkit::SetItemText(dlg, IDC_FLOAT_VALUE, "3.5");
              testkit::SetItemText(dlg, IDC_TEXT_VALUE, "\xD6\xD0");
              // The box starts checked, so one click clears it and the member ends as 0.
              testkit::ClickButton(dlg, IDC_CHECK_VALUE);
              testkit::ClickButton(dlg, IDC_RADIO_FIRST);
              SendDlgItemMessageA(dlg, IDC_COMBO_VALUE, CB_SETCURSEL, 2, 0);
          },
          [](HWND dlg) { testkit::ClickButton(dlg, IDOK); } });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(seen[0], "\xB4\xD3\xD7\xCA\xD4\xB4\xBF\xE2\xBC\xD3\xD4\xD8");  // 从资源库加载
    EXPECT_EQ(seen[1], "-42");
    EXPECT_EQ(seen[2], "0.000125");
    EXPECT_EQ(seen[3], "0.1");
    EXPECT_EQ(seen[4], "\xB0\xA1 text");
    EXPECT_EQ(seen[5], "1");
    EXPECT_EQ(seen[6], "1");
    EXPECT_EQ(seen[7], "0");
    // The members keep the values saved on OK, although the window is gone and m_hWnd is null
    // again.
    EXPECT_EQ(dialog.m_nInt, 77);
    EXPECT_DOUBLE_EQ(dialog.m_dDouble, -1.25);
    EXPECT_FLOAT_EQ(dialog.m_fFloat, 3.5f);
    EXPECT_STREQ(dialog.m_strText, "\xD6\xD0");
    EXPECT_EQ(dialog.m_nCheck, 0);
    EXPECT_EQ(dialog.m_nRadio, 0);
    EXPECT_EQ(dialog.m_nCombo, 2);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(Dialog, RefusedValueShowsTheMessageAndKeepsTheDialogOpen)
{
    // Two kinds of refusal: 101 and -1 are integers outside 0 to 100 and get the range message,
    // while trailing letters, an empty field and a number too large for an int are not accepted as
    // integers at all.
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        { "101", "请输入 0 到 100 之间的整数。" },
        { "-1", "请输入 0 到 100 之间的整数。" },
        { "12abc", "请输入一个整数。" },
        { "", "请输入一个整数。" },
        { "99999999999", "请输入一个整数。" },
    };
    ResourceLibrary library;
    for (const Case& c : cases) {
        // Created anew for each case, so the count of boxes below starts from zero.
        testkit::MessageBoxRecorder boxes;
        CValuesDialog dialog;
        dialog.m_nInt = 5;
        bool openAfterRefusal = false;
        HWND focusAfterRefusal = nullptr;
        HWND intEdit = nullptr;
        testkit::DialogRun run = testkit::RunDialogScript([&] { return dialog.DoModal(); },
            { [&](HWND dlg) {
                  testkit::SetItemText(dlg, IDC_INT_VALUE, c.typed);
                  // Typed only in this first step. That 9.0 arrives at the end shows the refused
                  // OK left the text of the other controls alone.
                  testkit::SetItemText(dlg, IDC_DOUBLE_VALUE, "9");
                  testkit::ClickButton(dlg, IDOK);
                  // Read before any message is served: a window that another program
                  // brings forward later takes the focus from this thread.
                  focusAfterRefusal = GetFocus();
                  intEdit = GetDlgItem(dlg, IDC_INT_VALUE);
              },
              [&](HWND dlg) {
                  openAfterRefusal = IsWindowVisible(dlg) != FALSE;
                  // The upper limit itself is allowed, so this OK closes the dialog.
                  testkit::SetItemText(dlg, IDC_INT_VALUE, "100");
                  testkit::ClickButton(dlg, IDOK);
              } });
        EXPECT_FALSE(run.timedOut) << c.typed;
        EXPECT_EQ(run.result, IDOK) << c.typed;
        EXPECT_TRUE(openAfterRefusal) << c.typed;
        EXPECT_EQ(focusAfterRefusal, intEdit) << c.typed;
        // One box for the refusal and none for the accepted value. It is an ASSERT because the
        // next line reads the first element.
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.typed;
        EXPECT_EQ(boxes.Boxes()[0].text, c.message);
        EXPECT_EQ(dialog.m_nInt, 100);
        EXPECT_DOUBLE_EQ(dialog.m_dDouble, 9.0);
    }
}

TEST(Dialog, CancelKeepsMembersAndMissingTemplateFails)
{
    ResourceLibrary library;
    CValuesDialog dialog;
    dialog.m_nInt = 3;
    testkit::DialogRun run = testkit::RunDialogScript([&] { return dialog.DoModal(); },
        { [](HWND dlg) {
              testkit::SetItemText(dlg, IDC_INT_VALUE, "50");
              testkit::ClickButton(dlg, IDCANCEL);
          } });
    EXPECT_EQ(run.result, IDCANCEL);
    // Cancel does not save, so the typed 50 never reaches the member.
    EXPECT_EQ(dialog.m_nInt, 3);

    CDialog missing(IDD_VALUES + 500);
    // With no such template DoModal returns at once with -1, so no script is needed to close a
    // window.
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST(Dialog, ModelessDialogLivesUntilDestroyed)
{
    ResourceLibrary library;
    CValuesDialog dialog;
    dialog.m_strText = "modeless";
    ASSERT_TRUE(dialog.Create(IDD_VALUES));
    EXPECT_FALSE(dialog.IsModal());
    // Create has already sent the members to the controls.
    EXPECT_EQ(Text(dialog.m_hWnd, IDC_TEXT_VALUE), "modeless");
    dialog.ShowWindow(SW_SHOW);
    dialog.SetDlgItemText(IDC_TEXT_VALUE, "changed");
    // Reads the whole form, range check included; m_nInt is still 0, which the default limits
    // allow.
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_STREQ(dialog.m_strText, "changed");
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

namespace {

// Moves itself while it initialises, as dialogs that remember their place do.
class CPlacedDialog : public CDialog {
public:
    CPlacedDialog(CWnd* pParent, bool bPlaceItself) : CDialog(IDD_VALUES, pParent), m_bPlaceItself(bPlaceItself) {}
    BOOL OnInitDialog() override
    {
        // The base class runs first, so the move below is the last word on the position during
        // initialisation.
        CDialog::OnInitDialog();
        if (m_bPlaceItself)
            SetWindowPos(nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    bool m_bPlaceItself;
};

// Halving whole numbers drops a half pixel, which is why the centres are compared with a tolerance
// of 1.
POINT Centre(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

TEST(Dialog, ModalDialogComesUpCentredOnItsOwnerUnlessItPlacesItself)
{
    ResourceLibrary library;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(300, 200, 900, 700), nullptr, 0));
    RECT ownerRect;
    ::GetWindowRect(owner.m_hWnd, &ownerRect);
    // A named owner, no named owner, and a dialog that places itself. In the second case the
    // visible owner window is expected to be used although nothing names it.
    struct Case {
        CWnd* pParent;
        bool bPlaceItself;
    } const cases[] = {{&owner, false}, {nullptr, false}, {&owner, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << (c.pParent != nullptr) << " places itself " << c.bPlaceItself);
        CPlacedDialog dialog(c.pParent, c.bPlaceItself);
        RECT shown{};
        testkit::RunDialogScript([&] { return dialog.DoModal(); },
                                 {[&](HWND dlg) {
                                     ::GetWindowRect(dlg, &shown);
                                     testkit::ClickButton(dlg, IDCANCEL);
                                 }});
        // The dialog's own position must survive exactly, so the centre is not compared in this
        // case.
        if (c.bPlaceItself) {
            EXPECT_EQ(shown.left, 7);
            EXPECT_EQ(shown.top, 9);
            continue;
        }
        // Named or not, the active window owns the dialog.
        EXPECT_NEAR(Centre(shown).x, Centre(ownerRect).x, 1);
        EXPECT_NEAR(Centre(shown).y, Centre(ownerRect).y, 1);
    }
    // Centred on a small owner in the screen's corner, the dialog would hang off the screen.
    owner.MoveWindow(0, 0, 60, 40);
    CPlacedDialog corner(&owner, false);
    RECT shown{};
    testkit::RunDialogScript([&] { return corner.DoModal(); },
                             {[&](HWND dlg) {
                                 ::GetWindowRect(dlg, &shown);
                                 testkit::ClickButton(dlg, IDCANCEL);
                             }});
    RECT work;
    // The work area leaves out the taskbar, so its corner need not be (0, 0).
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(shown.left, work.left);
    EXPECT_EQ(shown.top, work.top);
    owner.DestroyWindow();
}
