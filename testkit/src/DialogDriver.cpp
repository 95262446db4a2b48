/*
 * Drives modal dialogs from inside their own message loops. RunDialogScript sets a timer and calls
 * the function that opens the dialog; that dialog's loop dispatches Tick, which hands the open
 * dialog to the next step. RunNestedDialog is a three-step script built on this, and Faults puts
 * its findings into words. The script pointer is per thread, so a script must run on the thread
 * that owns the dialogs. MessageLog is separate: it subclasses a window and notes the messages in
 * a range.
 */
#include <testkit/DialogDriver.h>

#include <classlib/ThreadScratch.h>

#include <commctrl.h>

#include <string>
#include <utility>

namespace testkit {

namespace {

struct ScriptState {
    std::vector<DialogStep> steps;
    size_t next = 0;
    DWORD deadline = 0;
    bool timedOut = false;
    // Set while a step runs. A step that pumps messages lets the timer fire again, and without
    // this the next step would start inside it.
    bool busy = false;
    // The dialog that was already asked to close after the deadline.
    HWND closing = nullptr;
};

thread_local ScriptState* t_script = nullptr;

// "#32770" is the system's class for dialogs, message boxes included. The enabled test passes over
// a dialog that is disabled beneath its own modal child.
bool IsDialogWindow(HWND hWnd)
{
    char name[16] = {};
    GetClassNameA(hWnd, name, sizeof(name));
    return std::string(name) == "#32770" && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd) &&
           !(GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD);
}

// Enumeration goes on after a match, so the last matching window is the one kept.
BOOL CALLBACK CollectDialog(HWND hWnd, LPARAM lParam)
{
    if (IsDialogWindow(hWnd))
        *reinterpret_cast<HWND*>(lParam) = hWnd;
    return TRUE;
}

// Takes two ticks for a stubborn dialog: the first posts WM_CLOSE, and if the same dialog is still
// found on a later tick it is destroyed.
void CloseStuckDialog(ScriptState& state)
{
    HWND dialog = FindOpenDialog();
    if (!dialog)
        return;
    if (state.closing == dialog) {
        DestroyWindow(dialog);
        return;
    }
    state.closing = dialog;
    PostMessageA(dialog, WM_CLOSE, 0, 0);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    ScriptState* state = t_script;
    if (!state || state->busy)
        return;
    state->busy = true;
    // Past the deadline no more steps run. Each tick works on closing whatever dialog is open, so
    // nested ones go one after another and the run function can return.
    if (GetTickCount() > state->deadline) {
        state->timedOut = true;
        CloseStuckDialog(*state);
    } else if (state->next < state->steps.size()) {
        // Without an open dialog the index stays, so the step waits for a later tick.
        if (HWND dialog = FindOpenDialog())
            state->steps[state->next++](dialog);
    }
    state->busy = false;
}

std::vector<MessageLog*>& Logs()
{
    VX_THREAD_SCRATCH(logs, std::vector<MessageLog*>);
    return logs;
}

} // namespace

// Falls back to enumeration because the thread may have no active window while another program
// holds the foreground. Null when no dialog qualifies.
HWND FindOpenDialog()
{
    HWND active = GetActiveWindow();
    if (active && IsDialogWindow(active))
        return active;
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

DialogRun RunDialogScript(const std::function<INT_PTR()>& run, std::vector<DialogStep> steps, DWORD timeoutMs)
{
    ScriptState state;
    state.steps = std::move(steps);
    state.deadline = GetTickCount() + timeoutMs;
    // Kept so that a script run from within a step gives the outer script back when it ends.
    ScriptState* outer = t_script;
    t_script = &state;
    // Without a window the timer belongs to this thread, and its messages are dispatched by the
    // modal loop that run() enters.
    UINT_PTR timer = SetTimer(nullptr, 0, 40, Tick);
    DialogRun outcome;
    outcome.result = run();
    KillTimer(nullptr, timer);
    t_script = outer;
    outcome.stepsRun = state.next;
    outcome.timedOut = state.timedOut;
    return outcome;
}

namespace {

// Whether the outer dialog took the activation back. Test programs run side by side on one
// display, and one of them may hold the foreground just then: our own windows then hold no
// activation at all, and what is left to check is that the outer dialog is ours to activate
// (enabled, visible, in front of the window it belongs to).
bool OuterTookActivation(HWND hOuter)
{
    if (GetActiveWindow() == hOuter)
        return true;
    DWORD nProcess = 0;
    HWND hForeground = GetForegroundWindow();
    // If the foreground is ours, or there is none, no other program explains the missing
    // activation, so the answer is no.
    if (hForeground == nullptr || GetWindowThreadProcessId(hForeground, &nProcess) == 0 ||
        nProcess == GetCurrentProcessId())
        return false;
    // Walks down the z-order from the outer dialog; meeting its owner on the way proves that the
    // dialog lies in front of it.
    for (HWND hBelow = GetWindow(hOuter, GW_HWNDNEXT); hBelow != nullptr; hBelow = GetWindow(hBelow, GW_HWNDNEXT)) {
        if (hBelow == GetWindow(hOuter, GW_OWNER))
            return IsWindowVisible(hOuter) && IsWindowEnabled(hOuter);
    }
    return false;
}

// Activation reaches Wine's windows through the display's focus events, which a loaded machine
// may deliver a moment late: the check waits a little for it, pumping messages meanwhile.
bool OuterTakesActivation(HWND hOuter)
{
    const DWORD nStart = GetTickCount();
    while (!OuterTookActivation(hOuter)) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x10 is
        // 0x110, or 272 ms.
        if (GetTickCount() - nStart > 2000)
            return false;
        MSG msg;
        // This runs inside a script step, so the timer ticks dispatched here find the script busy
        // and return at once.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    return true;
}

} // namespace

// The open step must return before the second step can run, so it has to post the click that opens
// the inner dialog (see PostButtonClick). If no inner dialog appears, the second step is handed
// the outer one again, and innerOpened becomes false.
NestedDialogRun RunNestedDialog(const std::function<INT_PTR()>& runOuter, const DialogStep& open, int nCloseID,
                                HWND hMainWnd)
{
    NestedDialogRun seen;
    HWND hOuter = nullptr;
    const DialogRun run = RunDialogScript(runOuter,
        { [&](HWND outer) {
              hOuter = outer;
              open(outer);
          },
          [&](HWND inner) {
              seen.innerOpened = inner != hOuter;
              seen.innerOwnedByOuter = GetWindow(inner, GW_OWNER) == hOuter;
              seen.mainDisabledInside = !IsWindowEnabled(hMainWnd);
              ClickButton(inner, nCloseID);
          },
          [&](HWND outer) {
              seen.outerActiveAfter = outer == hOuter && OuterTakesActivation(hOuter);
              seen.outerEnabledAfter = IsWindowEnabled(hOuter) != FALSE;
              seen.mainDisabledAfter = !IsWindowEnabled(hMainWnd);
              ClickButton(outer, IDCANCEL);
          } });
    seen.mainEnabledAtEnd = IsWindowEnabled(hMainWnd) != FALSE;
    seen.timedOut = run.timedOut;
    return seen;
}

// An empty list means that every check held; otherwise the faults come in the order of the table.
std::vector<std::string> NestedDialogRun::Faults() const
{
    const std::pair<bool, const char*> checks[] = {
        {!timedOut, "timed out"},
        {innerOpened, "the inner dialog did not open"},
        {innerOwnedByOuter, "the inner dialog is not owned by the outer one"},
        {mainDisabledInside, "the main window took input under the inner dialog"},
        {outerActiveAfter, "the outer dialog is not the active window after the inner closed"},
        {outerEnabledAfter, "the outer dialog stayed disabled"},
        {mainDisabledAfter, "the main window took input under the outer dialog"},
        {mainEnabledAtEnd, "the main window stayed disabled"},
    };
    std::vector<std::string> faults;
    for (const auto& check : checks) {
        if (!check.first)
            faults.push_back(check.second);
    }
    return faults;
}

// Posted, so the step returns before the button's handler runs. A sent click that opens a modal
// dialog would keep the script busy until that dialog closed.
void PostButtonClick(HWND dialog, int nID)
{
    PostMessageA(GetDlgItem(dialog, nID), BM_CLICK, 0, 0);
}

void SetItemText(HWND dialog, int nID, const char* text)
{
    SetDlgItemTextA(dialog, nID, text);
}

// The buffer includes the closing NUL: a text of 5 characters gives 6 elements, an empty one gives
// 1.
std::vector<char> ItemText(HWND dialog, int nID)
{
    HWND item = GetDlgItem(dialog, nID);
    int length = GetWindowTextLengthA(item);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(item, text.data(), length + 1);
    return text;
}

// Sent, so the button's handler has finished when this returns.
void ClickButton(HWND dialog, int nID)
{
    SendMessageA(GetDlgItem(dialog, nID), BM_CLICK, 0, 0);
}

void ClickSpin(HWND dialog, int nID, int nSteps)
{
    HWND spin = GetDlgItem(dialog, nID);
    RECT rect = {};
    GetClientRect(spin, &rect);
    const int x = (rect.left + rect.right) / 2;
    // Aims at the middle of the upper half for positive steps and of the lower half for negative
    // ones: in a height of 20, y is 5 or 15. Zero steps click nothing.
    const int y = nSteps > 0 ? rect.top + (rect.bottom - rect.top) / 4 : rect.bottom - (rect.bottom - rect.top) / 4;
    const LPARAM at = MAKELPARAM(x, y);
    for (int i = 0; i < (nSteps > 0 ? nSteps : -nSteps); ++i) {
        SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(spin, WM_LBUTTONUP, 0, at);
    }
}

// Moving the focus on to OK makes the control lose it, as when a user tabs away.
void FocusAndLeave(HWND dialog, int nID)
{
    SetFocus(GetDlgItem(dialog, nID));
    SetFocus(GetDlgItem(dialog, IDOK));
}

// A drag list reports to its parent through a registered message, with the control's ID in wParam.
void SendDragListStep(HWND list, UINT nNotification, POINT screen)
{
    DRAGLISTINFO info = {};
    info.uNotification = nNotification;
    info.hWnd = list;
    info.ptCursor = screen;
    SendMessageA(GetParent(list), RegisterWindowMessageA(DRAGLISTMSGSTRING), static_cast<WPARAM>(GetDlgCtrlID(list)),
                 reinterpret_cast<LPARAM>(&info));
}

MessageLog::MessageLog(HWND hWnd, UINT first, UINT last) : m_hWnd(hWnd), m_first(first), m_last(last), m_old(nullptr)
{
    // Registered before the window is subclassed, so that the first message to reach Proc finds
    // its log.
    Logs().push_back(this);
    m_old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageLog::Proc)));
}

MessageLog::~MessageLog()
{
    // Puts the old procedure back only while Proc is still the installed one; otherwise a subclass
    // added later would be cut off.
    if (IsWindow(m_hWnd) && GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&MessageLog::Proc))
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_old));
    auto& logs = Logs();
    for (size_t i = 0; i < logs.size(); ++i) {
        if (logs[i] == this) {
            logs.erase(logs.begin() + static_cast<long long>(i));
            break;
        }
    }
}

LRESULT CALLBACK MessageLog::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (MessageLog* log : Logs()) {
        if (log->m_hWnd != hWnd)
            continue;
        if (message >= log->m_first && message <= log->m_last)
            log->m_messages.push_back({message, wParam, lParam, GetTickCount()});
        return CallWindowProcA(log->m_old, hWnd, message, wParam, lParam);
    }
    // Reached when no log is registered for the window, for instance when a later subclass still
    // calls Proc after the log has gone.
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

} // namespace testkit
