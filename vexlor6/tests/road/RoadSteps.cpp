/*
 * Drives the program's windows from the test's own process, as a user at the screen would. Steps
 * that matter as user input go through road::Click and road::Keys as X input, while others send
 * window messages directly. Text is read back in wide characters and narrowed to the ANSI code
 * page before it is compared. Since the program answers in its own time, most steps end by waiting
 * for a visible result, such as a dialog gone, a text shown or a file written, and return false or
 * null when it does not come. The larger steps are built from the small ones: SaveAs runs through
 * ChooseFile, OpenFileDialog, ChooseInFileDialog and PressAndWaitGone.
 */
#include "RoadSteps.h"

#include "RoadAlbum.h"

#include "Vexlor6Res.h"

#include "../../panelkit/res/TextGraphRes.h"

#include <testkit/GoldenBytes.h>
#include <testkit/WindowPixels.h>

#include <commctrl.h>

#include <cmath>
#include <vector>

namespace roadsteps {

using testkit::FileExists;

namespace {

// The file name box of the system's file dialogs.
const int FILE_NAME_BOX = 1148;
const DWORD POLL_MS = 50;

// In client coordinates, whose left and top are zero, so halving right and bottom is enough: a
// button of 80 by 24 gives (40, 12).
POINT CentreOf(HWND hWnd)
{
    RECT rect = {};
    GetClientRect(hWnd, &rect);
    return POINT{rect.right / 2, rect.bottom / 2};
}

// Asking for the file name box as well keeps a message box or another dialog from being taken for
// the file dialog.
bool IsFileDialog(HWND hWnd)
{
    return programrun::IsOpenDialog(hWnd) && GetDlgItem(hWnd, FILE_NAME_BOX) != nullptr;
}

bool HasClass(HWND hWnd, const char* pszClass)
{
    // Room for 15 characters and the terminator, just enough for "ToolbarWindow32". A longer class
    // name is cut off here, so looking for one needs a larger buffer.
    char name[16] = {};
    GetClassNameA(hWnd, name, sizeof(name));
    return std::string(name) == pszClass;
}

// The list a drop-down combo box shows while it is dropped.
bool IsDroppedList(HWND hWnd)
{
    return programrun::IsShown(hWnd) && HasClass(hWnd, "ComboLBox");
}

bool IsComboBox(HWND hWnd)
{
    return HasClass(hWnd, "ComboBox");
}

std::string Narrow(const std::wstring& wide)
{
    // With -1 as the length the count includes the terminator: "A3" gives 3, an empty string 1 and
    // a failure 0. The last two both return an empty string.
    const int nBytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 1)
        return std::string();
    std::string text(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, &text[0], nBytes, nullptr, nullptr);
    // Drops the terminator that the conversion wrote, which would otherwise count as a character
    // and make comparisons with == fail.
    text.resize(static_cast<size_t>(nBytes - 1));
    return text;
}

bool IsOpenMenu(HWND hWnd)
{
    // "#32768" is the system's window class for pop-up menus.
    return programrun::IsShown(hWnd) && HasClass(hWnd, "#32768");
}

} // namespace

std::string FreshFile(const char* pszName)
{
    const std::string path = testkit::TestOutputPath(pszName);
    // A file left by an earlier run would satisfy SaveAs's wait before the program had written
    // anything. That there is no file to delete is the normal case, so the result is not looked
    // at.
    DeleteFileA(path.c_str());
    return path;
}

HWND WaitForDialog(programrun::Program& program)
{
    return program.WaitFor(programrun::IsOpenDialog);
}

// nButton is the button's control ID, such as IDOK. The click is real X input at the button's
// centre, so the button has to be visible on the desktop and not covered.
bool PressAndWaitGone(HWND hDialog, int nButton)
{
    HWND hButton = GetDlgItem(hDialog, nButton);
    if (hButton == nullptr || !road::Click(hButton, CentreOf(hButton)))
        return false;
    return programrun::WaitForWindowGone(hDialog);
}

// Needs the welcome dialog, which the program shows when started without a document; the sizes are
// whole millimetres.
bool NewPage(programrun::Program& program, int nWidth, int nHeight)
{
    HWND hWelcome = program.WaitForWelcome();
    if (hWelcome == nullptr)
        return false;
    SetDlgItemInt(hWelcome, IDC_PAPER_WIDTH, static_cast<UINT>(nWidth), FALSE);
    SetDlgItemInt(hWelcome, IDC_PAPER_HEIGHT, static_cast<UINT>(nHeight), FALSE);
    if (!PressAndWaitGone(hWelcome, IDOK))
        return false;
    program.Settle();
    return true;
}

// hMain is set even when the view is not reached, so the caller has to test the returned view and
// not hMain.
HWND ViewOfNewA4Page(programrun::Program& program, HWND& hMain)
{
    hMain = program.WaitForMainWindow();
    if (hMain == nullptr || !NewPage(program, 210, 297))
        return nullptr;
    return programrun::ActiveView(hMain);
}

HWND OpenFileDialog(programrun::Program& program, HWND hMain, UINT nCommand)
{
    // Posted, not sent: a command that runs a modal dialog does not return until the dialog
    // closes, so a sent message would hold the test here with nobody to close it.
    PostMessageA(hMain, WM_COMMAND, nCommand, 0);
    return program.WaitFor(IsFileDialog);
}

bool ChooseInFileDialog(programrun::Program& program, HWND hDialog, const std::string& path)
{
    // The system copies WM_SETTEXT's string across to the other process, so a pointer into the
    // test's own memory will do, unlike in PaneText.
    SendMessageA(GetDlgItem(hDialog, FILE_NAME_BOX), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    if (!PressAndWaitGone(hDialog, IDOK))
        return false;
    program.Settle();
    return true;
}

bool ChooseFile(programrun::Program& program, HWND hMain, UINT nCommand, const std::string& path)
{
    HWND hDialog = OpenFileDialog(program, hMain, nCommand);
    return hDialog != nullptr && ChooseInFileDialog(program, hDialog, path);
}

bool SaveAs(programrun::Program& program, HWND hMain, const std::string& path)
{
    // The dialog's closing does not prove that the file is written, hence the second wait. It
    // looks only for the file's existence, so the path should come from FreshFile.
    return ChooseFile(program, hMain, ID_FILE_SAVE_AS, path) && WaitUntil([&] { return FileExists(path); });
}

bool OpenMenu(programrun::Program& program, const char* pszKeys)
{
    return road::Keys(pszKeys) && program.WaitFor(IsOpenMenu) != nullptr;
}

bool CloseMenus(programrun::Program& program)
{
    HWND hMenu = program.WaitFor(IsOpenMenu, 0);
    // The first Escape closes the menu, the second leaves the menu bar, which would otherwise keep
    // taking the keys. With no menu open there is nothing to do and the call succeeds.
    return hMenu == nullptr || (road::Keys("Escape Escape") && programrun::WaitForWindowGone(hMenu));
}

// Looks exactly two levels down: GetDlgItem searches only the direct children of each child of the
// main window. The first match wins, and null means that no bar has the control.
HWND BarControl(HWND hMain, int nID)
{
    HWND hFound = nullptr;
    for (HWND hChild = GetWindow(hMain, GW_CHILD); hChild != nullptr && hFound == nullptr;
         hChild = GetWindow(hChild, GW_HWNDNEXT))
        hFound = GetDlgItem(hChild, nID);
    return hFound;
}

namespace {

// Millimetres typed into a size box of the font bar and taken with Enter.
bool TypeFontBarSize(HWND hBox, int nMm)
{
    const std::string size = std::to_string(nMm);
    // The keys go to the box's child window, its edit field. The box showing the size with
    // decimals and unit, "20.00毫米" for 20, tells that Enter was taken, since the typed text alone
    // is just "20".
    return TypeInto(GetWindow(hBox, GW_CHILD), NumberKeys(size) + " Return") && WaitForText(hBox, size + ".00毫米");
}

} // namespace

bool SetFontBar(HWND hMain, const std::string& face, int nHeightMm, int nWidthMm)
{
    HWND hGroup = BarControl(hMain, IDC_FONTBAR_GROUP);
    HWND hName = BarControl(hMain, IDC_FONTBAR_NAME);
    HWND hHeight = BarControl(hMain, IDC_FONTBAR_HEIGHT);
    HWND hWidth = BarControl(hMain, IDC_FONTBAR_WIDTH);
    if (hGroup == nullptr || hName == nullptr || hHeight == nullptr || hWidth == nullptr)
        return false;
    // The group is chosen before the face is looked up, so that the search runs over the names
    // listed after that choice.
    Choose(hGroup, 0);
    // The whole name has to match, as one face's name can be part of another's.
    const int nFont = FindExactEntry(hName, face);
    if (nFont < 0)
        return false;
    Choose(hName, nFont);
    // A width of zero or less leaves the width box as it is.
    return TypeFontBarSize(hHeight, nHeightMm) && (nWidthMm <= 0 || TypeFontBarSize(hWidth, nWidthMm));
}

void TypeLine(HWND hView, POINT at, const std::string& text)
{
    programrun::ClickAt(hView, at);
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, a byte above 0x7F would turn negative where char is signed and spoil
        // both the test and the shift below.
        const BYTE c = static_cast<BYTE>(text[i]);
        if (IsDBCSLeadByte(c) && i + 1 < text.size()) {
            // Lead byte high, trail byte low: 0xD5 and 0xD0 are sent as 0xD5D0. The increment
            // skips the trail byte, so it is not sent again as a character of its own.
            const WPARAM nChar = (c << 8) | static_cast<BYTE>(text[++i]);
            SendMessageA(hView, WM_IME_COMPOSITION, nChar, GCS_RESULTSTR);
        } else {
            SendMessageA(hView, WM_CHAR, c, 1);
        }
    }
}

void Choose(HWND hList, int nEntry)
{
    SendMessageA(hList, CB_SETCURSEL, static_cast<WPARAM>(nEntry), 0);
    // CB_SETCURSEL sends no notification, so the parent is told by hand; otherwise the box would
    // show the entry without the program acting on it.
    SendMessageA(GetParent(hList), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hList), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(hList));
}

std::string TextOf(HWND hWnd)
{
    // Sent as messages because GetWindowText does not fetch the text of a control in another
    // process.
    const LRESULT nLength = SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0);
    std::vector<wchar_t> text(static_cast<size_t>(nLength > 0 ? nLength : 0) + 1, L'\0');
    SendMessageW(hWnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    return Narrow(text.data());
}

std::string EntryText(HWND hList, int nEntry)
{
    const bool bCombo = IsComboBox(hList);
    const LRESULT nLength =
        SendMessageW(hList, bCombo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(nEntry), 0);
    // Both kinds of list answer -1 for an entry that does not exist, which becomes an empty
    // string.
    if (nLength < 0)
        return std::string();
    std::vector<wchar_t> text(static_cast<size_t>(nLength) + 1, L'\0');
    SendMessageW(hList, bCombo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(nEntry),
                 reinterpret_cast<LPARAM>(text.data()));
    return Narrow(text.data());
}

HWND StatusBar(HWND hMain)
{
    return GetDlgItem(hMain, AFX_IDW_STATUS_BAR);
}

// SB_GETTEXTW lies above WM_USER, where the system does not carry buffers between processes, so
// its pointer has to be valid in the program. The buffer is allocated there, filled by the status
// bar and copied back. An empty string comes back when the process cannot be opened or the memory
// not allocated.
std::string PaneText(HWND hStatusBar, int nPane)
{
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hStatusBar, &nProcess);
    HANDLE hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, nProcess);
    if (hProcess == nullptr)
        return std::string();
    // The length is in the low word only; the high word tells how the pane is drawn.
    const size_t nChars = LOWORD(SendMessageW(hStatusBar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(nPane), 0)) + 1;
    std::vector<wchar_t> text(nChars, L'\0');
    void* pRemote = VirtualAllocEx(hProcess, nullptr, nChars * sizeof(wchar_t), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (pRemote != nullptr) {
        SendMessageW(hStatusBar, SB_GETTEXTW, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(pRemote));
        ReadProcessMemory(hProcess, pRemote, text.data(), nChars * sizeof(wchar_t), nullptr);
        VirtualFreeEx(hProcess, pRemote, 0, MEM_RELEASE);
    }
    CloseHandle(hProcess);
    text.back() = L'\0';
    return Narrow(text.data());
}

namespace {

// Carried through EnumChildWindows by its LPARAM: the command goes in, and the bar comes out, or
// stays null when none has it.
struct ToolBarSearch {
    UINT nCommand;
    HWND hBar;
};

// TRUE goes on to the next window, FALSE ends the search at the first tool bar that has the
// command. TB_COMMANDTOINDEX answers -1 for a command the bar lacks.
BOOL CALLBACK FindToolBar(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<ToolBarSearch*>(lParam);
    if (!HasClass(hWnd, TOOLBARCLASSNAMEA) || SendMessageA(hWnd, TB_COMMANDTOINDEX, pSearch->nCommand, 0) < 0)
        return TRUE;
    pSearch->hBar = hWnd;
    return FALSE;
}

// The rectangle of a tool bar's button, read from the program's memory: the control hands
// another process no rectangle.
bool ButtonRect(HWND hBar, UINT nCommand, RECT& rect)
{
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hBar, &nProcess);
    HANDLE hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, nProcess);
    if (hProcess == nullptr)
        return false;
    bool bRead = false;
    void* pRemote = VirtualAllocEx(hProcess, nullptr, sizeof rect, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (pRemote != nullptr) {
        // TB_GETRECT takes the command ID and answers zero when it has no such button; the memory
        // is then not read, but still released below.
        bRead = SendMessageA(hBar, TB_GETRECT, nCommand, reinterpret_cast<LPARAM>(pRemote)) != 0 &&
                ReadProcessMemory(hProcess, pRemote, &rect, sizeof rect, nullptr);
        VirtualFreeEx(hProcess, pRemote, 0, MEM_RELEASE);
    }
    CloseHandle(hProcess);
    return bRead;
}

} // namespace

bool ClickToolButton(HWND hMain, UINT nCommand)
{
    ToolBarSearch search = {nCommand, nullptr};
    EnumChildWindows(hMain, FindToolBar, reinterpret_cast<LPARAM>(&search));
    RECT button = {};
    if (search.hBar == nullptr || !ButtonRect(search.hBar, nCommand, button))
        return false;
    return road::Click(search.hBar, POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
}

int EntryCount(HWND hList)
{
    return static_cast<int>(SendMessageW(hList, IsComboBox(hList) ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}

// Takes the first entry that contains the part, so the part has to be distinctive enough; -1 when
// none does.
int FindEntry(HWND hList, const std::string& part)
{
    for (int i = 0; i < EntryCount(hList); ++i) {
        if (EntryText(hList, i).find(part) != std::string::npos)
            return i;
    }
    return -1;
}

int FindExactEntry(HWND hList, const std::string& text)
{
    for (int i = 0; i < EntryCount(hList); ++i) {
        if (EntryText(hList, i) == text)
            return i;
    }
    return -1;
}

// For list boxes, including the list a combo box drops, but not for the combo box itself, which
// does not know the LB_ messages.
bool ClickEntry(HWND hList, int nEntry)
{
    RECT entry = {};
    RECT client = {};
    if (!GetClientRect(hList, &client) ||
        SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(nEntry), reinterpret_cast<LPARAM>(&entry)) == LB_ERR)
        return false;
    // An entry out of view is scrolled to first, as a user scrolls the list to it.
    if (entry.top < client.top || entry.bottom > client.bottom) {
        SendMessageA(hList, LB_SETTOPINDEX, static_cast<WPARAM>(nEntry), 0);
        // Scrolling has moved the entry, so its rectangle is read again before the centre is
        // worked out.
        SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(nEntry), reinterpret_cast<LPARAM>(&entry));
    }
    const POINT centre = {(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2};
    // A centre still outside the list is not clicked, as the click would land on whatever lies
    // there.
    return PtInRect(&client, centre) && road::Click(hList, centre);
}

bool ChooseFromDropDown(programrun::Program& program, HWND hCombo, int nEntry)
{
    if (!road::Click(hCombo, CentreOf(hCombo)))
        return false;
    HWND hDropped = program.WaitFor(IsDroppedList);
    // The dropped list is a window of its own and closes when an entry is clicked. The text is
    // waited for last, since the list may go before the box shows the choice.
    return hDropped != nullptr && ClickEntry(hDropped, nEntry) && programrun::WaitForWindowGone(hDropped) &&
           WaitForText(hCombo, EntryText(hCombo, nEntry));
}

bool DropAndEscape(programrun::Program& program, HWND hCombo)
{
    RECT box = {};
    GetClientRect(hCombo, &box);
    // Eight pixels in from the right edge is on the arrow: (112, 12) in a box of 120 by 24. In a
    // box with an edit field, a click at the centre would only place the caret.
    if (!road::Click(hCombo, POINT{box.right - 8, box.bottom / 2}))
        return false;
    HWND hDropped = program.WaitFor(IsDroppedList);
    return hDropped != nullptr && road::Keys("Escape") && programrun::WaitForWindowGone(hDropped);
}

bool TypeInto(HWND hEdit, const std::string& keys)
{
    // The click gives the field the focus, End and shift+Home select its whole line, and the first
    // key typed then replaces it.
    return road::Click(hEdit, POINT{5, 5}) && road::Keys("End shift+Home " + keys);
}

// Puts the digits in the form road::Keys takes, key names separated by spaces: "12.5" becomes "1 2
// period 5".
std::string NumberKeys(const std::string& number)
{
    std::string keys;
    for (char c : number) {
        if (!keys.empty())
            keys += ' ';
        keys += c == '.' ? std::string("period") : std::string(1, c);
    }
    return keys;
}

bool WaitUntil(const std::function<bool()>& done, DWORD nLimitMs)
{
    const DWORD nStart = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps round to zero. The
        // condition is tested before the limit, so it gets a last look after the final sleep.
        if (GetTickCount() - nStart > nLimitMs)
            return false;
        Sleep(POLL_MS);
    }
    return true;
}

bool WaitForText(HWND hWnd, const std::string& text)
{
    return WaitUntil([&] { return TextOf(hWnd) == text; });
}

// Compares edge by edge, and a difference of exactly the tolerance still passes.
bool SameRect(const CDRect& a, const CDRect& b, double dTolerance)
{
    return std::fabs(a.left - b.left) <= dTolerance && std::fabs(a.top - b.top) <= dTolerance &&
           std::fabs(a.right - b.right) <= dTolerance && std::fabs(a.bottom - b.bottom) <= dTolerance;
}

} // namespace roadsteps
