#pragma once
// What the tool bars with embedded controls and the text and graph dialogs share: placing a
// control over a tool-bar slot, the bars' font, finding Enter in an embedded control, size
// texts in millimetres, and the messages to the program's main window.
#include <classlib/Array.h>
#include <classlib/ControlBars.h>
#include <classlib/Controls.h>
#include <classlib/String.h>

#include <windows.h>

#include <initializer_list>

namespace barcontrols {

// Turns slot nIndex into a separator as wide as the control and moves the control to the
// slot's left edge, centred vertically, keeping its size; then shows it.
void PlaceInSlot(CToolBar& bar, int nIndex, CWnd& control);
// The system's icon-title font, or "MS Sans Serif" of the given height when it cannot be read.
void CreateBarFont(CFont& font, int nFallbackHeight);
// The id of the bar's child window that holds the window of a key-down of Enter; 0 for any
// other message or a window outside the bar.
int EnterInBarChild(HWND hBar, const MSG* pMsg);

// The value in hundredths of a millimetre, half a hundredth added before cutting.
int Hundredths(double dValue);
// "%.2f毫米" of the value.
CString FormatMillimetres(double dValue);
// The entry whose text is exactly the text; when there is none the text is inserted at the top
// of the list with the item data. Returns the entry.
int FindOrInsert(CComboBox& list, const CString& text, DWORD_PTR dwData);
// Makes the list the combo box drops as wide as its widest entry in the box's font with the
// list's frame and scroll bar, and never narrower than the box.
void FitDroppedWidth(CComboBox& list);
// The width a drop-down list's box needs for its face to show each of the names whole in the
// box's font; never less than the box's width now.
int BoxWidthForNames(const CComboBox& box, const CStringArray& names);
// Makes the columns of a multi-column list box as wide as its widest entry in the list's font
// with a character's room to the next column, and never narrower than nMinimum.
void FitColumns(CListBox& list, int nMinimum);
// Up to nMax characters of a window's text.
CString ReadText(const CWnd& wnd, int nMax);

// Shows or hides, enables or disables the controls of a dialog.
void ShowItems(CWnd& dialog, std::initializer_list<int> ids, BOOL bShow);
void EnableItems(CWnd& dialog, std::initializer_list<int> ids, BOOL bEnable);

// Sends to the program's main window; 0 when there is none.
LRESULT SendToMainWnd(UINT message, WPARAM wParam, LPARAM lParam);
// The active view of the main frame, or the first pane of its active child window; NULL when
// there is neither.
CWnd* MainFrameActiveView();

} // namespace barcontrols
