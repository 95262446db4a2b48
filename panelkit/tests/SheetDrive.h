#pragma once
// Driving the set-up sheets and the lists of the output dialogs as a person does.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

namespace sheetdrive {

// Turns the sheet to a page and gives the page's window.
inline HWND Page(HWND sheet, int nPage)
{
    SendMessageA(sheet, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Chooses an entry of a drop-down list so that its dialog hears of it.
inline void ChooseEntry(HWND dialog, int nID, int nIndex)
{
    SendDlgItemMessageA(dialog, nID, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, nID)));
}

inline std::vector<std::string> Items(HWND dialog, int nID, UINT nCountMessage, UINT nTextMessage)
{
    std::vector<std::string> items;
    const int nCount = static_cast<int>(SendDlgItemMessageA(dialog, nID, nCountMessage, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char text[256] = {};
        SendDlgItemMessageA(dialog, nID, nTextMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

inline std::vector<std::string> ComboItems(HWND dialog, int nID)
{
    return Items(dialog, nID, CB_GETCOUNT, CB_GETLBTEXT);
}

inline std::vector<std::string> ListItems(HWND dialog, int nID)
{
    return Items(dialog, nID, LB_GETCOUNT, LB_GETTEXT);
}

} // namespace sheetdrive
