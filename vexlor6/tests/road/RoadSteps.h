#pragma once
// Steps of the road tests that users take in every workflow: a file chosen in the program's file
// dialog, lettering typed, entries of lists and drop-down lists clicked, numbers typed into edit
// boxes, documents compared.
#include "ProgramRun.h"

#include <functional>
#include <string>

namespace roadsteps {

// A path in the tests' output folder with no file there yet.
std::string FreshFile(const char* pszName);

// Answers the welcome dialog of a start without a document: the page's width and height typed
// in millimetres, the create button pressed with the mouse.
bool NewPage(programrun::Program& program, int nWidth, int nHeight);

// The main window of a start without a document and the view of the A4 page the welcome dialog
// is answered with; null views when a step did not come.
HWND ViewOfNewA4Page(programrun::Program& program, HWND& hMain);

// Sends the main window the command of a menu item that asks for a file, types the path into
// the file dialog that comes and presses its default button with the mouse; false when the
// dialog did not come or did not go.
bool ChooseFile(programrun::Program& program, HWND hMain, UINT nCommand, const std::string& path);
// The two halves of that: the file dialog of the command, waited for (null when it did not
// come), and the path typed into it and taken.
HWND OpenFileDialog(programrun::Program& program, HWND hMain, UINT nCommand);
bool ChooseInFileDialog(programrun::Program& program, HWND hDialog, const std::string& path);
// Saves the active document under the path through the save-as dialog and waits for the file.
bool SaveAs(programrun::Program& program, HWND hMain, const std::string& path);

// A dialog of the program that is open now, waited for; null when none comes.
HWND WaitForDialog(programrun::Program& program);
// Presses the dialog's button with the mouse and waits for the dialog to go.
bool PressAndWaitGone(HWND hDialog, int nButton);

// Opens a menu of the main window with its keyboard shortcut (xdotool's key names, "alt+k") and
// waits for it to show; false when it did not.
bool OpenMenu(programrun::Program& program, const char* pszKeys);
// Closes the open menus with the Escape key and waits for them to go.
bool CloseMenus(programrun::Program& program);

// The font bar set as a user sets it: the system's Chinese fonts, the face of the name given
// (whatever other faces the machine carries), and the letters' height in whole millimetres typed
// into the height box, and their width into the width box when one is given; false when the bar
// did not take them.
bool SetFontBar(HWND hMain, const std::string& face, int nHeightMm, int nWidthMm = 0);
// A line of text typed on the view of a page in text mode: a click at the point starts it there,
// Chinese characters come through the input method and Latin ones as keys.
void TypeLine(HWND hView, POINT at, const std::string& text);

// Picks the list entry as a user's pick does: the selection, then its notification to the list's
// parent.
void Choose(HWND hList, int nEntry);

// The text a window shows, and the text of an entry of a list box or combo box; read in UTF-16,
// which the program's controls hand to another process whatever the caller asks for.
std::string TextOf(HWND hWnd);
std::string EntryText(HWND hList, int nEntry);
// The status bar of the main window, and the text of one of its panes, read from the program's
// memory: the control hands another process none but the first pane's text.
HWND StatusBar(HWND hMain);
std::string PaneText(HWND hStatusBar, int nPane);
// A control of one of the main window's bars; null when no bar holds it.
HWND BarControl(HWND hMain, int nID);
// Clicks the button of a command on one of the main window's tool bars with the mouse; false
// when no bar holds it.
bool ClickToolButton(HWND hMain, UINT nCommand);
// The entry of a list box or combo box whose text holds the part given; -1 when none does.
int FindEntry(HWND hList, const std::string& part);
// The entry whose text is the one given; -1 when none is.
int FindExactEntry(HWND hList, const std::string& text);
// Clicks the list box's entry with the mouse, scrolled into view first; false when it cannot be.
bool ClickEntry(HWND hList, int nEntry);
// Opens the drop-down list of the combo box with a click and clicks its entry there; false when
// the list did not drop or did not close, or the box did not come to show the entry.
bool ChooseFromDropDown(programrun::Program& program, HWND hCombo, int nEntry);
// Drops the combo box's list with a click on its arrow and closes it with Escape, choosing
// nothing; false when it did not drop or did not close.
bool DropAndEscape(programrun::Program& program, HWND hCombo);
// A click into the edit box, its text selected and typed over with the keys given (xdotool's
// names).
bool TypeInto(HWND hEdit, const std::string& keys);
// The keys that type a number ("2.5" is "2 period 5").
std::string NumberKeys(const std::string& number);

// Waits until the condition holds; false when it does not in time.
bool WaitUntil(const std::function<bool()>& done, DWORD nLimitMs = programrun::START_LIMIT_MS);
// Waits until the window's text is the one given; false when it does not become that in time.
bool WaitForText(HWND hWnd, const std::string& text);

bool SameRect(const CDRect& a, const CDRect& b, double dTolerance);

} // namespace roadsteps
