#pragma once
// Languages typed with 8-bit codes beside Chinese and English: their registration in the
// language table (name, primary language id and character set from "language.ini", encoding,
// letter forms) and the letter-form table of a joined script, edited in a grid.
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <itempool/LanguageInfo.h>
#include <panelkit/ReportCtrl.h>

class CDlgRegLanguage : public CDialog {
public:
    explicit CDlgRegLanguage(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CComboBox m_Registered;
    CComboBox m_LangIDs;
    CComboBox m_CharSets;
    // 0 seven-bit, 1 eight-bit, 2 double-byte.
    int m_nEncoding;
    int m_bVariant;
    CString m_strName;
    // The letter-form table of the language shown; written with the next add or change.
    tagWEICHANGETABLE m_Table;

protected:
    void FillRegistered();
    void ShowRecord(const tagLANGUAGEINFO& info);
    void FillRecord(tagLANGUAGEINFO& info) const;
    int SelectedLanguage() const;
    void EnableVariantTable();

    afx_msg void OnLanguageChosen();
    afx_msg void OnAddLanguage();
    afx_msg void OnChangeLanguage();
    afx_msg void OnDeleteLanguage();
    afx_msg void OnVariantCheck();
    afx_msg void OnEncoding();
    afx_msg void OnVariantTable();
    DECLARE_MESSAGE_MAP()
};

class CDlgLangVariant : public CDialog {
public:
    explicit CDlgLangVariant(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CReportCtrl m_Grid;
    tagWEICHANGETABLE* m_pTable;
};
