#pragma once
// Driving the editing dialogs in tests: a dialog runs modally while script steps type into
// its controls, press its spins and buttons and read what it shows.
#include "BarHost.h"

#include <testkit/DialogDriver.h>
#include <testkit/DibCanvas.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialogtest {

inline std::string Text(HWND dialog, int nID)
{
    return testkit::ItemText(dialog, nID).data();
}

inline bool Enabled(HWND dialog, int nID)
{
    return IsWindowEnabled(GetDlgItem(dialog, nID)) != FALSE;
}

inline bool Checked(HWND dialog, int nID)
{
    return IsDlgButtonChecked(dialog, nID) == BST_CHECKED;
}

inline void Type(HWND dialog, int nID, const char* text)
{
    testkit::SetItemText(dialog, nID, text);
}

// One thing a person does in a dialog.
struct Input {
    enum Kind { TYPE, SPIN, CLICK, LEAVE, CHOOSE } kind;
    int nID;
    const char* pszText;
    int nSteps;
};

// Types the text into the control (without leaving it).
inline Input TypeIn(int nID, const char* pszText)
{
    return {Input::TYPE, nID, pszText, 0};
}

// Presses the spin's up arrow (positive steps) or its down arrow.
inline Input Spin(int nID, int nSteps)
{
    return {Input::SPIN, nID, nullptr, nSteps};
}

inline Input Click(int nID)
{
    return {Input::CLICK, nID, nullptr, 0};
}

// Chooses the entry of a combo or list box (its position in nSteps), as a person's choice does.
inline Input ChooseEntry(int nID, int nEntry)
{
    return {Input::CHOOSE, nID, nullptr, nEntry};
}

// Types the text and moves the focus away, as a person leaving the field does.
inline Input TypeAndLeave(int nID, const char* pszText)
{
    return {Input::LEAVE, nID, pszText, 0};
}

inline void Apply(HWND dialog, const std::vector<Input>& inputs)
{
    for (const Input& input : inputs) {
        switch (input.kind) {
        case Input::TYPE:
            Type(dialog, input.nID, input.pszText);
            break;
        case Input::SPIN:
            testkit::ClickSpin(dialog, input.nID, input.nSteps);
            break;
        case Input::CLICK:
            testkit::ClickButton(dialog, input.nID);
            break;
        case Input::LEAVE:
            Type(dialog, input.nID, input.pszText);
            testkit::FocusAndLeave(dialog, input.nID);
            break;
        case Input::CHOOSE:
            barhost::ChooseIn(dialog, input.nID, input.nSteps);
            break;
        }
    }
}

// Whether a pixel within one of the point has the colour (lines are cut to whole pixels).
inline bool ColourNear(testkit::DibCanvas& canvas, int x, int y, DWORD colour)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (canvas.Pixel(x + dx, y + dy) == colour)
                return true;
        }
    }
    return false;
}

// Runs the dialog while the steps drive it, one step per timer tick; every step must find
// the dialog open. Answers what DoModal returned.
template <class Dialog>
INT_PTR RunDialog(Dialog& dialog, std::vector<testkit::DialogStep> steps)
{
    const size_t nSteps = steps.size();
    const testkit::DialogRun run = testkit::RunDialogScript([&dialog] { return dialog.DoModal(); }, std::move(steps));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.stepsRun, nSteps);
    return run.result;
}

// Applies the inputs and presses OK in one step; answers what DoModal returned.
template <class Dialog>
INT_PTR RunInputs(Dialog& dialog, const std::vector<Input>& inputs)
{
    return RunDialog(dialog, {[&inputs](HWND d) {
                         Apply(d, inputs);
                         testkit::ClickButton(d, IDOK);
                     }});
}

// Clicks the button once the step has returned: a button that opens another modal dialog
// must not run it inside the step, or the steps for that dialog could never run.
inline void PostClick(HWND dialog, int nID)
{
    PostMessageA(GetDlgItem(dialog, nID), BM_CLICK, 0, 0);
}

// Clicks a list box item with the mouse, as a person choosing it does.
inline void ClickListItem(HWND dialog, int nID, int nItem)
{
    HWND list = GetDlgItem(dialog, nID);
    SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(nItem), 0);
    RECT rect = {};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
}

// A refused value: OK shows one message and the dialog stays open for the next step.
inline void PressRefusedOK(HWND dialog, testkit::MessageBoxRecorder& boxes)
{
    const size_t nBefore = boxes.Boxes().size();
    testkit::ClickButton(dialog, IDOK);
    EXPECT_EQ(boxes.Boxes().size(), nBefore + 1);
}

} // namespace dialogtest
