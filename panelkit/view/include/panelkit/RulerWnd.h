#pragma once
// The ruler along the top or the left side of a design view. It shows user millimetres
// with ticks and numbers, a red mark at the mouse position, and lets the user drag a guide
// line out of it into a view: the view under the mouse previews the line while the button
// is held and adds it where the button is released.
#include <panelkit/PanelkitApi.h>

#include <classlib/Gdi.h>
#include <classlib/Wnd.h>

class CView;

// Ruler styles.
enum {
    RULER_HORZ = 1,
    RULER_VERT = 2
};

class PANELKIT_API CRulerWnd : public CWnd {
public:
    CRulerWnd();
    explicit CRulerWnd(int nStyle);

    // The view's show scale, the user coordinate at the ruler's start and whether user
    // values grow along the ruler (1) or shrink (0); redraws at once.
    void SetOrgInfo(double dScale, double dOrigin, int nDirect);
    // Moves the position mark to a user coordinate.
    void SetCurPos(double dPos);
    void SetStyle(int nStyle);
    // The mark at a user coordinate, drawn so that drawing it again removes it.
    void DrawPosFlag(CDC* pDC, double dPos);

    // User millimetres between two ticks as last drawn.
    double GetTickStep() const { return m_dUnit; }

protected:
    int m_nDirect;
    int m_bShowFlag;
    double m_dFlagPos;
    int m_nStyle;
    double m_dOrigin;
    double m_dUnit;
    double m_dScale;
    int m_bDragging;
    int m_bPreviewShown;
    CPoint m_PreviewPoint;
    // The view that holds the preview: it is erased there, wherever the mouse is now.
    HWND m_hPreviewView;

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void DrawRuler(CDC* pDC);
    void DrawTick(CDC* pDC, int f, int nFrom, int nThickness);
    void DrawLabel(CDC* pDC, const char* pszText, int nLength, int nAlong, int nWidth, int nCellEdge);
    long long LabelInterval(long long kFirst, double dTickPixels, int nDigitWidth, int nLength) const;
    // The view under a client point of the ruler and that point in the view's client
    // coordinates; NULL when no view is there.
    CView* ViewUnder(CPoint point, CPoint* pViewPoint);
    void ErasePreview();
};
