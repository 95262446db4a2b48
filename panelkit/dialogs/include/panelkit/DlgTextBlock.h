#pragma once
// Modal dialogs with which the text and outline commands ask how to lay text along the page
// border, how to bold text or compute outlines of shapes, how to split a text block or turn
// text into shapes, which punctuation the line-break rules treat specially, and what text to
// enter quickly. The caller sets the members, runs the dialog and reads them after OK.
#include <panelkit/ColorControls.h>
#include <panelkit/PanelkitApi.h>
#include <panelkit/TextArrangeListBox.h>
#include <panelkit/ValueDialog.h>

#include <classlib/Array.h>

class PANELKIT_API CDlgTextArrBorder : public CValueDialog {
public:
    explicit CDlgTextArrBorder(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // The caller gives it the border type and the text before the dialog runs.
    CTextArrangeListBox m_lstStyle;
    double m_dDistance;
    // 0 the first character large, 1 the last.
    int m_nCapMode;
    double m_dWordDistance;
    int m_nFillHorz;
    int m_nFillVert;
    int m_nStyle;
    int m_nGiveAngle;
    int m_nGiveHeight;
    double m_dAngle;
    double m_dHeight;
    // 0 to 3: 0, 90, 180 or 270 degrees between the characters and the normal.
    int m_nNormalAngle;
    int m_nAutoSize;

protected:
    afx_msg void OnSelchangeListstyle();
    afx_msg void OnCapMode();
    afx_msg void OnGiveAngle();
    afx_msg void OnGiveHeight();
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    DECLARE_MESSAGE_MAP()
};

// Bold text: the width of the outline, its colour and corners, and whether the source stays.
class PANELKIT_API CDlgTextBold : public CValueDialog {
public:
    explicit CDlgTextBold(CWnd* pParent = nullptr);
    CDlgTextBold(UINT nIDTemplate, CWnd* pParent);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Copies of the document's colours (RGB) and their names, in order.
    void SetRGBValues(CArray<unsigned long, unsigned long>& colors, CStringArray& names);

    CColorCmbBox m_cmbColor;
    CString m_strCaption;
    double m_dWidth;
    int m_nOutlineKind;
    // 0 keep sharp corners, 1 do not.
    int m_nSharpCorner;
    int m_nKeepSource;
    int m_nColorIndex;
    CArray<unsigned long, unsigned long> m_Colors;
    CStringArray m_ColorNames;

protected:
    afx_msg void OnSelchangeColor();
    DECLARE_MESSAGE_MAP()
};

// Outlines of shapes: inside or outside, repeated, with the bold dialog's colour and width.
class PANELKIT_API CDlgGraphBolder : public CDlgTextBold {
public:
    explicit CDlgGraphBolder(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // 0 inner outline, 1 outer.
    int m_nSide;
    int m_nKeepGraph;
    int m_nRepeat;
    int m_nSharp;

protected:
    void KeepSpinValueInRange(UINT nSpinID) override;
};

class PANELKIT_API CDlgSpltTextBlock : public CDialog {
public:
    explicit CDlgSpltTextBlock(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    // 0 per paragraph, 1 per row, 2 per character.
    int m_nSplitMode;
};

class PANELKIT_API CDlgTextToGraphStyle : public CDialog {
public:
    explicit CDlgTextToGraphStyle(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    // 0 the whole block as one, 1 each character as one, 2 every character broken up.
    int m_nStyle;
};

class PANELKIT_API CDlgFlagSet : public CDialog {
public:
    explicit CDlgFlagSet(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strTail;
    CString m_strHead;
    CString m_strRotate;
};

class PANELKIT_API CDlgQuickInput : public CDialog {
public:
    explicit CDlgQuickInput(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    CString m_strText;
    // The window title when not empty.
    CString m_strCaption;
};
