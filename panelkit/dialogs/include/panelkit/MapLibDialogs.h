#pragma once
// The dialogs around the user symbol libraries: the manager that makes, renames, backs up and
// imports library files and keeps their list in the settings file; the choice of the library
// that the selected graphic is added to; and the emblem library, whose emblem is placed.
#include <panelkit/MapLibPicker.h>
#include <panelkit/ValueDialog.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <geomstore/RingArray.h>

class PANELKIT_API CDlgMaplibManager : public CDialog {
public:
    explicit CDlgMaplibManager(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // Enter in the list starts editing a name; otherwise the list is written to the settings.
    void OnOK() override;

    CListCtrl m_LibList;
    CString m_strFolder;
    // In list order.
    CStringArray m_FileNames;

protected:
    afx_msg void OnAdd();
    afx_msg void OnRename();
    afx_msg void OnBackup();
    afx_msg void OnImport();
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // A file name of the form "vx6%04x.ulb" that no file in the folder has yet.
    CString NewLibraryName();
    void AppendLibrary(const CString& label, const CString& file, int nCount);
    int FirstSelected() const;
};

class PANELKIT_API CDlgAddToUserLib : public CDialog {
public:
    explicit CDlgAddToUserLib(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    // Closes only on a library that passes the check and has room.
    void OnOK() override;
    // Writes the chosen library's entry in the settings with the count its file has.
    void StoreCount(int nCount);

    CComboBox m_LibCmb;
    int m_nIndex;
    CString m_strPath;

protected:
    afx_msg void OnSelchangeLibrary();
    DECLARE_MESSAGE_MAP()

private:
    // The chosen library's path, checked; 0 after telling the user what is wrong with it.
    int CheckChosen();

    CString m_strFolder;
    CArray<tagMAPLIBENTRY, tagMAPLIBENTRY&> m_Entries;
};

class PANELKIT_API CDlgFlagManage : public CValueDialog {
public:
    explicit CDlgFlagManage(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CMapLibListBox m_FlagList;
    // The chosen emblem; -1 when the library had to be made.
    int m_nIndex;
    // Millimetres.
    double m_dSize;
    CString m_strPath;
    // Set by the caller when it filled m_Rings with an outline to add.
    int m_bCanAdd;
    CRingArray m_Rings;

protected:
    void KeepSpinValueInRange(UINT nSpinID) override;
    afx_msg void OnAdd();
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg LRESULT OnDeleteFlag(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
