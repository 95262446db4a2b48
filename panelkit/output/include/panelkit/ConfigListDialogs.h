#pragma once
// The lists in which the user installs the devices and machine-file formats he owns, out of the
// many makers' products that come in the configuration files: makers, the chosen maker's
// products and the installed entries; install, uninstall, set up a product, or replace the whole
// configuration file by one from a floppy disk. Callers read their own lists again afterwards.
// A file that is missing, damaged or offers nothing is told when the list opens.
#include <panelkit/PanelkitApi.h>

#include <classlib/Array.h>
#include <classlib/Dialog.h>
#include <classlib/String.h>

// The one design of the three list dialogs; each kind says where its records are.
class PANELKIT_API CDlgConfigList : public CDialog {
public:
    BOOL OnInitDialog() override;

protected:
    CDlgConfigList(UINT nIDTemplate, CWnd* pParent);

    virtual void ListMakers(CStringArray& makers) = 0;
    virtual void ListInstalled(CStringArray& names, CWordArray& ids) = 0;
    virtual void ListProducts(CString& maker, CStringArray& names, CWordArray& ids) = 0;
    // Reads the record, sets its installed flag and writes it back; FALSE when not written.
    virtual BOOL SetInstalled(int nID, int bInstalled) = 0;
    // Runs the set-up of the product; bChosen is FALSE when no product is chosen.
    virtual void SetUpProduct(int nID, BOOL bChosen) = 0;
    // The configuration file in the program folder that a floppy install replaces.
    virtual CString ConfigFilePath() = 0;
    // The file's configfile::ConfigFileState.
    virtual int FileState() = 0;

    // Fills the three lists from the file again.
    void FillLists();
    void FillProducts();
    // Tells the user when the file is missing or damaged, or offers nothing to install.
    void TellFileState();
    void TellNotWritten();

    // The user has been told why this file cannot give him what he needs.
    BOOL m_bFileTold;

    afx_msg void OnSelchangeMakers();
    afx_msg void OnInstall();
    afx_msg void OnUninstall();
    afx_msg void OnSetUp();
    afx_msg void OnFloppyInstall();
    DECLARE_MESSAGE_MAP()
};

class PANELKIT_API CDlgCutterConfig : public CDlgConfigList {
public:
    explicit CDlgCutterConfig(CWnd* pParent = nullptr);

    // Closes only with at least one installed cutter, or once told why the file cannot give
    // one.
    void OnCancel() override;

protected:
    void ListMakers(CStringArray& makers) override;
    void ListInstalled(CStringArray& names, CWordArray& ids) override;
    void ListProducts(CString& maker, CStringArray& names, CWordArray& ids) override;
    BOOL SetInstalled(int nID, int bInstalled) override;
    void SetUpProduct(int nID, BOOL bChosen) override;
    CString ConfigFilePath() override;
    int FileState() override;
};

// The engravers, lasers or saws of the file the caller names.
class PANELKIT_API CDlgGraveConfig : public CDlgConfigList {
public:
    explicit CDlgGraveConfig(CWnd* pParent = nullptr);

    CString m_strPath;
    int m_bLaser;
    int m_bSaw;
    // Set by callers; the list does not use it.
    int m_bThird;

protected:
    void ListMakers(CStringArray& makers) override;
    void ListInstalled(CStringArray& names, CWordArray& ids) override;
    void ListProducts(CString& maker, CStringArray& names, CWordArray& ids) override;
    BOOL SetInstalled(int nID, int bInstalled) override;
    void SetUpProduct(int nID, BOOL bChosen) override;
    CString ConfigFilePath() override;
    int FileState() override;
};

// The machine-file format configurations.
class PANELKIT_API CDlgOutFileConfig : public CDlgConfigList {
public:
    explicit CDlgOutFileConfig(CWnd* pParent = nullptr);

protected:
    void ListMakers(CStringArray& makers) override;
    void ListInstalled(CStringArray& names, CWordArray& ids) override;
    void ListProducts(CString& maker, CStringArray& names, CWordArray& ids) override;
    BOOL SetInstalled(int nID, int bInstalled) override;
    void SetUpProduct(int nID, BOOL bChosen) override;
    CString ConfigFilePath() override;
    int FileState() override;
};
