#pragma once
// The tool bar with which the user chooses the language, the font group, the font and the
// character height and width of the text being typed or selected. Every choice goes to the
// program's main window as a message, which passes it on to the active design view; the main
// window has the bar show the attributes at the caret (ChangeFontInfo) and fill an attribute
// record from its controls (GetFontInfo).
#include <panelkit/FontSample.h>
#include <panelkit/PanelkitApi.h>

#include <classlib/ControlBars.h>
#include <classlib/Controls.h>

#include <itempool/TextRecords.h>

class PANELKIT_API CFontToolBar : public CToolBar {
public:
    CFontToolBar();

    // Places the controls over the slots of the bar's button resource (219).
    void SetItemRect();
    void SetInitFontLangID();
    void SetInitFontGroup();
    void SetInitFontHeight();
    void SetInitFontWidth();
    void SetInitValue();
    // Refills the name list for a group entry; a negative one does nothing.
    void SetFontNameByGroup(int nGroup);
    void SetSystemChineseFontName();
    void SetSystemEnglishFontName();
    // Shows the bar's height and width in the two size lists.
    void ResetFontWH();
    // The other-fonts dialog; the group entry is read before and written after.
    void DoSlctFont(int& nGroup);
    void ChangeFontInfo(EDITINFO* pInfo);
    void GetFontInfo(EDITINFO* pInfo);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CComboBox m_cmbLangID;
    CComboBox m_cmbFontGroup;
    CFontListCmbBox m_cmbFontName;
    CComboBox m_cmbFontHeight;
    CComboBox m_cmbFontWidth;
    CShowFontStyleWnd m_wndFontStyle;
    CStatic m_stcHeight;
    CStatic m_stcWidth;
    CFont m_Font;
    CString m_strLastFontName;
    double m_dHeight;
    double m_dWidth;
    // 0 double-byte characters (and a language of its own character set), 1 single-byte
    // characters, 2 double-byte characters stored with the lead's top bit cleared, 3 a fourth
    // font the other-fonts dialog can set.
    FONTSTRUCT m_FontStruct[4];
    int m_nAlign;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSelChangeLangID();
    afx_msg void OnSelchangeCmbfontgroup();
    afx_msg void OnSelchangeCmbfontname();
    afx_msg void OnSelchangeCmbfontwidth();
    afx_msg void OnSelchangeCmbfontheight();
    afx_msg void OnFontNameDropDown();
    afx_msg void OnFontNameCloseUp();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateControls();
    void FitNameBox();
    void OnEnterHeight();
    void OnEnterWidth();
    void ShowHeight(double dHeight);
    void SendFonts(WPARAM nChoice);
    void AddSystemFaces(int nCharSet, bool bDoubleByteNames, bool bFaceSize);
    CString ShowDefaultFace(const CString& face);
    // The name list's entry of a face: a system face may be listed under another of its names,
    // or under its own cut short; -1 where the list does not hold it.
    int FindFaceEntry(const CString& face);
    bool OwnFontFileMissing(int nGroup, const CString& face);

    // The face name last looked for among the system faces' other names, and what it is
    // listed under: the caret's face is shown at every move.
    CString m_strFaceAsked;
    CString m_strFaceListed;
};
