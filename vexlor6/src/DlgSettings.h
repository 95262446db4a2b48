#pragma once
// Small dialogs that carry a few values between a command and the user: automatic saving, locks,
// the unit of a G-code file, the flat-bottom height, the single-line width, text columns, the
// tool bars shown and the area kept free of text around an element. The caller sets the members,
// runs the dialog and reads them back after OK.
#include <classlib/Dialog.h>
#include <geomstore/ElementRecords.h>
#include <panelkit/ValueDialog.h>

// The interval choices of the automatic saving, in minutes.
extern const int AUTOSAVE_MINUTES[11];

class CDlgAutoSave : public CDialog {
public:
    explicit CDlgAutoSave(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    int m_bAutoSave;
    int m_nMinutes;
    int m_nInterval;
};

class CDlgLockEle : public CDialog {
public:
    explicit CDlgLockEle(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    // 0 lock, 1 unlock.
    int m_nHintLines;
    int m_nObjects;
};

class CDlgSlctUnit : public CDialog {
public:
    explicit CDlgSlctUnit(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    // 0 inch, 1 millimetre.
    int m_nUnit;
};

class CDlgFlatBottomComp : public CDialog {
public:
    explicit CDlgFlatBottomComp(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_bUseHeight;
    double m_dHeight;
};

class CDlgLineWidth : public CDialog {
public:
    explicit CDlgLineWidth(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dMinWidth;
};

class CDlgColumns : public CValueDialog {
public:
    explicit CDlgColumns(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nColumns;
    double m_dGap;

protected:
    void KeepSpinValueInRange(UINT nSpinID) override;
};

// The windows a check stands for, in the order of the members.
enum {
    BARCHECK_ALIGN,
    BARCHECK_ARRANGE,
    BARCHECK_FONT,
    BARCHECK_GRAPH,
    BARCHECK_ENGRAVE,
    BARCHECK_KNOTEDIT,
    BARCHECK_STANDARD,
    BARCHECK_MODE,
    BARCHECK_TABLE,
    BARCHECK_ZOOM,
    BARCHECK_PALETTE,
    BARCHECK_COUNT
};

class CDlgToolBarSlct : public CDialog {
public:
    explicit CDlgToolBarSlct(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_bShow[BARCHECK_COUNT];
};

class CDlgForbidArea : public CDialog {
public:
    explicit CDlgForbidArea(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void GetForbidPara(tagFORBIDPARA& para) const { para = m_Para; }

    tagFORBIDPARA m_Para;

protected:
    afx_msg void OnCheck();
    DECLARE_MESSAGE_MAP()

private:
    void EnableSides();
};
