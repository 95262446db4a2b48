#pragma once
// Steps that drive the main program's dialogs and the system's file dialogs in a test, beside
// those the editing dialogs' tests drive theirs with (dialogtest).
#include "../../panelkit/tests/dialogs/DialogTestKit.h"

#include <testkit/DialogDriver.h>

#include <classlib/Dialog.h>
#include <itempool/SettingsFile.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace dialogsteps {

// The file name box and the file type list of the system's file dialogs.
const int FILE_NAME_BOX = 1148;
const int FILE_TYPE_BOX = 1136;

// Types the path into the file dialog and takes it.
inline testkit::DialogStep ChooseFile(const std::string& path)
{
    return [path](HWND dialog) {
        testkit::SetItemText(dialog, FILE_NAME_BOX, path.c_str());
        testkit::ClickButton(dialog, IDOK);
    };
}

// Picks a combo box item as a user does, with the selection-change notification.
inline void ChooseItem(HWND dialog, int nID, int nItem)
{
    SendDlgItemMessageA(dialog, nID, CB_SETCURSEL, static_cast<WPARAM>(nItem), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, nID)));
}

// A section of the main settings file (or of "dialog.ini") that holds the entries given for as
// long as this lives, and is gone afterwards.
class SettingsSection {
public:
    SettingsSection(const char* pszSection, std::initializer_list<std::pair<const char*, const char*>> entries,
                    bool bDialogFile = false)
        : m_section(pszSection)
    {
        if (bDialogFile)
            GetDialogINIFileName(m_path);
        else
            GetINIFileName(m_path);
        WritePrivateProfileStringA(pszSection, nullptr, nullptr, m_path);
        for (const auto& entry : entries)
            WritePrivateProfileStringA(pszSection, entry.first, entry.second, m_path);
    }
    ~SettingsSection() { WritePrivateProfileStringA(m_section.c_str(), nullptr, nullptr, m_path); }
    SettingsSection(const SettingsSection&) = delete;
    SettingsSection& operator=(const SettingsSection&) = delete;

private:
    std::string m_section;
    CString m_path;
};

} // namespace dialogsteps
