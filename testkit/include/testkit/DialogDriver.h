#pragma once
// Drives modal dialogs from a test without a person: the steps run one at a time from a
// thread timer, which any message loop of the thread dispatches (the dialog's own modal
// loop, a property sheet's, ...). Each step is given the dialog that is open at that moment.
// A watchdog closes whatever dialog is still open after the time limit, so a test that goes
// wrong fails instead of hanging.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testkit {

using DialogStep = std::function<void(HWND dialog)>;

struct DialogRun {
    INT_PTR result = 0;   // what run() returned
    size_t stepsRun = 0;  // steps that found a dialog and ran
    bool timedOut = false;
};

// Calls run() (which shows a modal dialog and returns when it closes) while steps drive it.
DialogRun RunDialogScript(const std::function<INT_PTR()>& run, std::vector<DialogStep> steps,
                          DWORD timeoutMs = 8000);

// The open dialog of this thread: the active window when it is a dialog, else the last
// visible, enabled dialog-class window found; NULL when there is none.
HWND FindOpenDialog();

// What a test sees of a modal dialog opened from another one and closed again.
struct NestedDialogRun {
    bool innerOpened = false;        // a dialog other than the outer one came up
    bool innerOwnedByOuter = false;  // and the outer dialog is its owner
    bool mainDisabledInside = false; // the main window took no input while the inner was up
    bool outerActiveAfter = false;   // the outer dialog is the active window again
    bool outerEnabledAfter = false;
    bool mainDisabledAfter = false;  // the outer dialog still holds the main window
    bool mainEnabledAtEnd = false;   // the main window takes input again once the outer closes
    bool timedOut = false;

    // What went wrong, by name; empty when the inner dialog was held and handed back.
    std::vector<std::string> Faults() const;
};

// Runs the outer dialog; open starts the inner one (it must post, not send, as the inner's
// modal loop would otherwise run inside the step), the inner is closed with its button
// nCloseID (IDOK or IDCANCEL) and the outer with IDCANCEL.
NestedDialogRun RunNestedDialog(const std::function<INT_PTR()>& runOuter, const DialogStep& open, int nCloseID,
                                HWND hMainWnd);

// Posts the button's click, for a step whose click opens another modal dialog.
void PostButtonClick(HWND dialog, int nID);

// Control helpers for steps.
void SetItemText(HWND dialog, int nID, const char* text);
std::vector<char> ItemText(HWND dialog, int nID);
// Sends the button's click as the user's click would, through BM_CLICK.
void ClickButton(HWND dialog, int nID);
// Presses an up-down control's arrow with the mouse, once per step: positive steps press the
// up arrow, negative ones the down arrow. A disabled control takes no step.
void ClickSpin(HWND dialog, int nID, int nSteps);
// Moves the keyboard focus to the control, then away to the dialog's OK button, so that the
// control sees its focus leave.
void FocusAndLeave(HWND dialog, int nID);
// Tells a drag list's parent of a step of a drag (DL_BEGINDRAG, DL_DRAGGING, DL_DROPPED ...)
// at the screen point, as the list's own mouse handling does.
void SendDragListStep(HWND list, UINT nNotification, POINT screen);

// Records the messages a window receives in a range, for as long as it lives.
struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // tick count when it came
};

class MessageLog {
public:
    MessageLog(HWND hWnd, UINT first, UINT last);
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const std::vector<RecordedMessage>& Messages() const { return m_messages; }

    // The window procedure every logged window goes through.
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND m_hWnd;
    UINT m_first;
    UINT m_last;
    WNDPROC m_old;
    std::vector<RecordedMessage> m_messages;
};

} // namespace testkit
