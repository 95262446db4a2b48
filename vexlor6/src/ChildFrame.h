#pragma once
// The window of one open document: rulers along the top and the left of the view, scroll bars
// of its own (the view has none: the frame turns scroll-bar actions into messages to the view
// and sets the bars from what the view reports), the page navigation bar, and the switch of
// its pane between the design view, the simulated output and the realistic 3D view.
#include <classlib/Controls.h>
#include <classlib/Frame.h>
#include <geomath/DPoint.h>
#include <panelkit/RulerWnd.h>

class CPageNavBar;

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnSetPreviewMode(BOOL bPreview) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // Marks the cursor position (user millimetres) on both rulers.
    void SetRulerPos(CDPoint userPoint);

    CRulerWnd& HorzRuler() { return m_wndHorzRuler; }
    CRulerWnd& VertRuler() { return m_wndVertRuler; }
    CScrollBar& HorzBar() { return m_wndHorzBar; }
    CScrollBar& VertBar() { return m_wndVertBar; }
    // Null until the multi-page view first shows it.
    CPageNavBar* PageNavBar() { return m_pPageNavBar; }
    int BandWidth() const;

protected:
    CButton m_wndCorner;
    CRulerWnd m_wndHorzRuler;
    CRulerWnd m_wndVertRuler;
    CScrollBar m_wndHorzBar;
    CScrollBar m_wndVertBar;
    CPageNavBar* m_pPageNavBar;
    int m_bRulersShown;
    CView* m_pPanes[3];
    int m_nPanes;

    void Layout();
    CPageNavBar* ShownPageNavBar();
    void ShowNavPage(int nPage);
    int PaneMultiPage();
    CWnd* Pane();
    static void SetBarState(CScrollBar& bar, int nMax, int nPos);
    void Scroll(CScrollBar* pBar, UINT nSBCode, UINT nPos, UINT nMessage);
    int PaneSlotOf(CView* pView) const;
    void ShowRulers(BOOL bShow);

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    afx_msg void OnDestroy();
    afx_msg void OnFileClose();
    afx_msg void OnViewRulers();
    afx_msg void OnUpdateViewRulers(CCmdUI* pCmdUI);
    afx_msg void OnMultiPage();
    afx_msg void OnUpdateMultiPage(CCmdUI* pCmdUI);
    afx_msg BOOL OnSwitchPane(UINT nID);
    afx_msg void OnUpdateSwitchPane(CCmdUI* pCmdUI);
    afx_msg LRESULT OnMsgToPane(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgPageChosen(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgScrollInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgRulerInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgCursorPos(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgPageShown(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
