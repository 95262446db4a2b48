/*
 * Runs property sheets built from two number pages as tabs, as a wizard and as a modeless window,
 * and checks how values, page changes and refusals pass between the sheet and its pages.
 * CNumberPage logs the calls it receives in events. For the modal cases a script of steps acts on
 * the open dialog while DoModal runs, and the expectations are checked after it returns. Each test
 * creates its ResourceLibrary first, so that the page templates are loaded before a page needs
 * them and stay loaded until the sheet and pages are gone.
 */
#include "TestResourceIds.h"

#include <classlib/PropertySheet.h>
#include <classlib/WinApp.h>

#include <gtest/gtest.h>
#include <testkit/DialogDriver.h>
#include <testkit/MessageBoxRecorder.h>

#include <string>
#include <vector>

#include "ResourceLibrary.h"

namespace {

// A page with one number in 0..50 that records what the sheet asked of it.
class CNumberPage : public CPropertyPage {
public:
    explicit CNumberPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

    int m_nValue = 0;
    std::vector<std::string> events;

    void DoDataExchange(CDataExchange* pDX) override
    {
        // The exchange runs in both directions, and the range check has to follow the DDX call for
        // the same control, since it judges the value just read.
        DDX_Text(pDX, IDC_PAGE_VALUE, m_nValue);
        DDV_MinMaxInt(pDX, m_nValue, 0, 50);
    }
    BOOL OnSetActive() override
    {
        events.push_back("setactive");
        CPropertySheet* pSheet = GetSheet();
        if (pSheet && pSheet->IsWizard())
            pSheet->SetWizardButtons(m_nIDHelp == IDD_PAGE_ONE ? PSWIZB_NEXT : (PSWIZB_BACK | PSWIZB_FINISH));
        return CPropertyPage::OnSetActive();
    }
    void OnOK() override { events.push_back("ok"); }
    LRESULT OnWizardNext() override
    {
        events.push_back("next");
        return CPropertyPage::OnWizardNext();
    }
    BOOL OnWizardFinish() override
    {
        events.push_back("finish");
        // Finish returns the result of the exchange, so a value that cannot be read or is out of
        // range refuses it.
        return UpdateData(TRUE);
    }
};

bool Has(const std::vector<std::string>& events, const char* event)
{
    for (const std::string& e : events) {
        if (e == event)
            return true;
    }
    return false;
}

HWND PageEdit(HWND sheet)
{
    // The page is asked for on each call because both pages use the same control id. A handle kept
    // from before a page change would still name the edit of the old page.
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    return GetDlgItem(page, IDC_PAGE_VALUE);
}

} // namespace

TEST(PropertySheets, OkAppliesEveryPageThatWasShown)
{
    ResourceLibrary library;
    CPropertySheet sheet("Settings");
    CNumberPage first(IDD_PAGE_ONE);
    CNumberPage second(IDD_PAGE_TWO);
    first.m_nValue = 1;
    second.m_nValue = 2;
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // No page has the index -1, so the check below fails if the second step never runs.
    int activeAfterSwitch = -1;
    testkit::DialogRun run = testkit::RunDialogScript([&] { return sheet.DoModal(); },
        { [](HWND dlg) {
              SetWindowTextA(PageEdit(dlg), "11");
              // Leaving the page is what carries the 11 into first.m_nValue. The second step then
              // finds the edit of the new page.
              SendMessageA(dlg, PSM_SETCURSEL, 1, 0);
          },
          [&](HWND dlg) {
              activeAfterSwitch = sheet.GetActiveIndex();
              SetWindowTextA(PageEdit(dlg), "22");
              SendMessageA(dlg, PSM_PRESSBUTTON, PSBTN_OK, 0);
          } });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(activeAfterSwitch, 1);
    EXPECT_EQ(first.m_nValue, 11);
    EXPECT_EQ(second.m_nValue, 22);
    EXPECT_TRUE(Has(first.events, "ok"));
    EXPECT_TRUE(Has(second.events, "ok"));
}

TEST(PropertySheets, RefusedValueKeepsThePage)
{
    ResourceLibrary library;
    testkit::MessageBoxRecorder boxes;
    CPropertySheet sheet("Settings");
    CNumberPage first(IDD_PAGE_ONE);
    CNumberPage second(IDD_PAGE_TWO);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    int activeAfterRefusal = -1;
    testkit::DialogRun run = testkit::RunDialogScript([&] { return sheet.DoModal(); },
        { [](HWND dlg) {
              // One above the upper limit of 50, so the page change that follows has to be
              // refused.
              SetWindowTextA(PageEdit(dlg), "51");
              SendMessageA(dlg, PSM_SETCURSEL, 1, 0);
          },
          [&](HWND dlg) {
              activeAfterRefusal = sheet.GetActiveIndex();
              SendMessageA(dlg, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
          } });
    EXPECT_EQ(run.result, IDCANCEL);
    EXPECT_EQ(activeAfterRefusal, 0);
    // An ASSERT, because the next line indexes the first box and needs it to exist.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "请输入 0 到 50 之间的整数。");
    EXPECT_FALSE(Has(first.events, "ok"));
}

TEST(PropertySheets, WizardStepsThroughToFinish)
{
    ResourceLibrary library;
    testkit::MessageBoxRecorder boxes;
    CPropertySheet sheet("Wizard");
    CNumberPage first(IDD_PAGE_ONE);
    CNumberPage second(IDD_PAGE_TWO);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // Set before DoModal, so that the pages already see a wizard when they become active and
    // choose their buttons.
    sheet.SetWizardMode();
    int pageAfterRefusedNext = -1;
    int pageAfterNext = -1;
    testkit::DialogRun run = testkit::RunDialogScript([&] { return sheet.DoModal(); },
        { [](HWND dlg) {
              // Not a number, so the first Next is refused and the page stays at index 0. The next
              // step enters 30 and gets through, which leaves exactly one message box for the
              // whole run.
              SetWindowTextA(PageEdit(dlg), "x");
              SendMessageA(dlg, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
          },
          [&](HWND dlg) {
              pageAfterRefusedNext = sheet.GetActiveIndex();
              SetWindowTextA(PageEdit(dlg), "30");
              SendMessageA(dlg, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
          },
          [&](HWND dlg) {
              pageAfterNext = sheet.GetActiveIndex();
              SetWindowTextA(PageEdit(dlg), "40");
              SendMessageA(dlg, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
          } });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.result, ID_WIZFINISH);
    EXPECT_EQ(pageAfterRefusedNext, 0);
    EXPECT_EQ(pageAfterNext, 1);
    EXPECT_EQ(first.m_nValue, 30);
    EXPECT_EQ(second.m_nValue, 40);
    EXPECT_TRUE(Has(first.events, "next"));
    EXPECT_TRUE(Has(second.events, "finish"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "请输入一个整数。");
}

TEST(PropertySheets, ModelessSheetTakesPagesWhileOpen)
{
    ResourceLibrary library;
    CPropertySheet sheet("Palette");
    CNumberPage first(IDD_PAGE_ONE);
    CNumberPage second(IDD_PAGE_TWO);
    first.m_nValue = 4;
    second.m_nValue = 8;
    sheet.AddPage(&first);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(CWnd::FromHandlePermanent(sheet.m_hWnd), &sheet);
    // Added after Create, so the page joins a sheet whose window already exists.
    sheet.AddPage(&second);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_TRUE(sheet.SetActivePage(&second));
    EXPECT_EQ(sheet.GetActivePage(), &second);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    CString text;
    // Read from the control and not from the member: the 8 set before the page was added must have
    // reached the edit.
    second.GetDlgItemText(IDC_PAGE_VALUE, text);
    EXPECT_STREQ(text, "8");
    // The window has to go before the pages and the sheet, which are locals, are destroyed at the
    // end of the test.
    EXPECT_TRUE(sheet.DestroyWindow());
    EXPECT_EQ(sheet.m_hWnd, nullptr);
}
