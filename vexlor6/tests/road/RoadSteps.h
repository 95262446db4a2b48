#pragma once
// Steps of the road tests that users take in every workflow: a file chosen in the program's file
// dialog, documents compared.
#include "ProgramRun.h"

#include <testkit/Installation.h>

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

// Puts the file into the installation beside its program, as a file that came with it; false
// when it could not be written.
bool InstallFile(const testkit::Installation& installation, const char* pszName, const std::string& bytes);

// Picks the list entry as a user's pick does: the selection, then its notification to the list's
// parent.
void Choose(HWND hList, int nEntry);

// Waits until the window's text is the one given; false when it does not become that in time.
bool WaitForText(HWND hWnd, const std::string& text);

bool SameRect(const CDRect& a, const CDRect& b, double dTolerance);

} // namespace roadsteps
