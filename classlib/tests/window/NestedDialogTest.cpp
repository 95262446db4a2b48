/*
 * Checks that a modal dialog opened from within another dialog or a property sheet belongs to it
 * and gives control back when closed. The outer window reacts to the command kOpenInner by calling
 * RunInner, which blocks in the inner dialog's own loop. RunNestedDialog drives the pair and
 * collects what went wrong, so a test passes when that list is empty. The fixture supplies the
 * application and a visible main window.
 */
#include "TestResourceIds.h"

#include <classlib/CommonDialogs.h>
#include <classlib/Dialog.h>
#include <classlib/Frame.h>
#include <classlib/PropertySheet.h>
#include <classlib/WinApp.h>

#include <gtest/gtest.h>
#include <testkit/DialogDriver.h>

#include <string>
#include <vector>

#include "ResourceLibrary.h"

namespace nesteddialogtest {

// A command no control of the test templates has: the outer window opens the inner dialog on it.
constexpr UINT kOpenInner = 0x7F01;

enum class Inner { WithoutParent, NamingTheMainWindow, SheetWithoutParent, ColourPicker };

// Opens the inner dialog the way the program's dialogs open theirs.
void RunInner(Inner kind)
{
    switch (kind) {
    case Inner::WithoutParent: {
        CDialog dialog(IDD_VALUES);
        dialog.DoModal();
        break;
    }
    case Inner::NamingTheMainWindow: {
        // Names the main window as parent although another dialog is open, the case where the
        // inner one could end up with the wrong owner.
        CDialog dialog(IDD_VALUES, AfxGetMainWnd());
        dialog.DoModal();
        break;
    }
    case Inner::SheetWithoutParent: {
        // Declared before the sheet, so the page outlives the sheet that refers to it.
        CPropertyPage page(IDD_PAGE_ONE);
        CPropertySheet sheet("Inner");
        sheet.AddPage(&page);
        sheet.DoModal();
        break;
    }
    case Inner::ColourPicker: {
        CColorDialog dialog(RGB(10, 20, 30));
        dialog.DoModal();
        break;
    }
    }
}

class COuterDialog : public CDialog {
public:
    explicit COuterDialog(Inner inner) : CDialog(IDD_VALUES), m_inner(inner) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the command id. All others go to the base class, which keeps OK and
        // Cancel working.
        if (LOWORD(wParam) != kOpenInner)
            return CDialog::OnCommand(wParam, lParam);
        RunInner(m_inner);
        return TRUE;
    }
    Inner m_inner;
};

class COuterSheet : public CPropertySheet {
public:
    // Members are constructed before this body runs, so the page is ready when it is added.
    explicit COuterSheet(Inner inner) : CPropertySheet("Outer"), m_inner(inner) { AddPage(&m_page); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) != kOpenInner)
            return CPropertySheet::OnCommand(wParam, lParam);
        RunInner(m_inner);
        return TRUE;
    }
    CPropertyPage m_page{IDD_PAGE_TWO};
    Inner m_inner;
};

class NestedDialogs : public ::testing::Test {
protected:
    NestedDialogs() : m_app("NestedDialogs")
    {
        m_pFrame = new CFrameWnd;
        m_pFrame->Create(nullptr, "Main");
        m_app.m_pMainWnd = m_pFrame;
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->UpdateWindow();
    }
    ~NestedDialogs() override
    {
        m_pFrame->DestroyWindow();
        // Cleared so that the application does not keep a pointer to the destroyed frame.
        m_app.m_pMainWnd = nullptr;
        // The main window's end asked the program to quit; the next test's loops must not see it.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    HWND Main() const { return m_pFrame->m_hWnd; }

    ResourceLibrary m_library;
    CWinApp m_app;
    CFrameWnd* m_pFrame = nullptr;
};

constexpr Inner kInners[] = {Inner::WithoutParent, Inner::NamingTheMainWindow, Inner::SheetWithoutParent,
                             Inner::ColourPicker};
constexpr int kCloses[] = {IDOK, IDCANCEL};

} // namespace nesteddialogtest

using namespace nesteddialogtest;

TEST_F(NestedDialogs, ADialogOpenedFromADialogBelongsToItAndHandsItBack)
{
    // Four inner kinds with two ways of closing make eight runs, each with a new outer dialog.
    for (Inner inner : kInners) {
        for (int nClose : kCloses) {
            SCOPED_TRACE(testing::Message() << "inner " << static_cast<int>(inner) << " closed with " << nClose);
            COuterDialog outer(inner);
            // The command is posted, not sent, so the opening callback returns at once and is not
            // held up until the inner dialog closes.
            const testkit::NestedDialogRun run = testkit::RunNestedDialog(
                [&] { return outer.DoModal(); },
                [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, kOpenInner, 0); }, nClose, Main());
            EXPECT_EQ(run.Faults(), std::vector<std::string>{});
        }
    }
}

TEST_F(NestedDialogs, ADialogOpenedFromASheetBelongsToTheSheet)
{
    for (Inner inner : kInners) {
        SCOPED_TRACE(testing::Message() << "inner " << static_cast<int>(inner));
        // The sheet is made anew for each kind of inner dialog, and here only closing with Cancel
        // is tried.
        COuterSheet sheet(inner);
        const testkit::NestedDialogRun run = testkit::RunNestedDialog(
            [&] { return sheet.DoModal(); },
            [](HWND hSheet) { PostMessageA(hSheet, WM_COMMAND, kOpenInner, 0); }, IDCANCEL, Main());
        EXPECT_EQ(run.Faults(), std::vector<std::string>{});
    }
}
