#pragma once
// Seeing a font before choosing it: a small pop-up window that draws a sample text in a font,
// TrueType or one of the system's own font files, scaled to fill the window; and the combo box
// of font names that, while its list is open, shows the highlighted name in the main frame's
// status bar and keeps the sample window beside the list.
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>
#include <classlib/Wnd.h>

class PANELKIT_API CShowFontStyleWnd : public CWnd {
public:
    CShowFontStyleWnd();

    // A disabled pop-up 160 x 40 pixels at (0, 0) with a border, owned by the window.
    BOOL OwnCreate(CWnd* pOwner);
    // nGroupKind: the font-group list's item data; nGroupIndex: its entry. Draws at once.
    void SetNewFontStyle(const CString& strFontName, int nGroupKind, int nGroupIndex);
    void SetNewFontStyle(const CString& strFontName);
    // Screen position; keeps the size and shows the window without activating it.
    void MoveWindow(int x, int y);
    // Beside the font list's open drop-down, below its box (screen rectangle, as wide as the
    // drop-down): level with the box it would cover the size boxes that follow the list on the
    // font bar.
    void ShowBesideList(const CRect& box);
    void DrawFontSample(CDC* pDC, const CRect& rect);

    CString m_strFontName;
    int m_nGroupKind;
    int m_nGroupIndex;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DrawNow();
};

class PANELKIT_API CFontListCmbBox : public CComboBox {
    DECLARE_DYNCREATE(CFontListCmbBox)
public:
    CFontListCmbBox();

    // The box's screen rectangle, as wide as the list it drops.
    CRect DroppedBox() const;

    CShowFontStyleWnd* m_pFontStyleWnd;

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
