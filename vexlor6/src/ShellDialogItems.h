#pragma once
// What the main program's dialogs share: enabling a group of their controls.
#include <classlib/Wnd.h>

#include <initializer_list>

inline void EnableDialogItems(CWnd& dialog, std::initializer_list<int> ids, BOOL bEnable)
{
    for (int nID : ids) {
        if (CWnd* pItem = dialog.GetDlgItem(nID))
            pItem->EnableWindow(bEnable);
    }
}
