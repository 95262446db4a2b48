#pragma once
// Running one of the text and graph dialogs with a stand-in main window and driving it as a
// user's hand does: typing, clicking, pressing the arrows of a spin button.
#include "BarHost.h"

#include <testkit/DialogDriver.h>

#include <classlib/Dialog.h>

#include <functional>
#include <string>

namespace dialogdrive {

// Runs the dialog modally; the step drives it and ends it.
inline testkit::DialogRun RunDialog(CDialog& dialog, const std::function<void(HWND)>& step)
{
    return testkit::RunDialogScript([&] { return dialog.DoModal(); }, {step});
}

// Presses the upper or the lower arrow of a spin button.
inline void PressSpin(HWND dialog, int nSpinID, bool bUp)
{
    testkit::ClickSpin(dialog, nSpinID, bUp ? 1 : -1);
}

inline std::string ItemText(HWND dialog, int nID)
{
    return barhost::TextOf(GetDlgItem(dialog, nID));
}

inline bool Shown(HWND dialog, int nID)
{
    return (GetWindowLongA(GetDlgItem(dialog, nID), GWL_STYLE) & WS_VISIBLE) != 0;
}

} // namespace dialogdrive
