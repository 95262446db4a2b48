#pragma once
// The 2D design view. It shows the current page of its document double-buffered: one
// memory bitmap holds the page frame, the grid and the unselected elements, the other the
// selected elements on white; the screen is rebuilt from them with two block transfers, and
// the guide lines and the origin mark go on top. The elements are drawn by hooks that the
// main program's view overrides. Three coordinate spaces meet here: page millimetres,
// client pixels and user millimetres from the document's origin in one of four axis
// directions. The text set and the tools reach the view through its window messages.
#include <panelkit/PanelkitApi.h>
#include <panelkit/UndoViewSize.h>

#include <classlib/DocView.h>
#include <classlib/Gdi.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomstore/BackGrid.h>
#include <geomstore/DrawOutput.h>
#include <geomstore/ElementRecords.h>

#include <vector>

class CBaseDoc;
class CItemPool;
class CMatric;
class CSingleEleDoc;
struct tagGRAPHPARA;

// Zoom and view commands of the design view.
enum : UINT {
    ID_VIEW_SCALE50 = 32773,
    ID_VIEW_SCALE75 = 32774,
    ID_VIEW_SCALE150 = 32776,
    ID_VIEW_PAGEWIDTH = 32777,
    ID_VIEW_SCALE120 = 32778,
    ID_VIEW_PAGEHEIGHT = 32782,
    ID_VIEW_SCALE100 = 32784,
    ID_VIEW_ARBITRARY = 32829,
    ID_VIEW_WHOLEPAGE = 32853,
    ID_VIEW_PREVIOUS = 32860,
    ID_VIEW_NEXT = 32861,
    ID_VIEW_ALLELEMENTS = 33036,
    ID_VIEW_ZOOMIN_CURSOR = 33173,
    ID_VIEW_ZOOMOUT_CURSOR = 33174
};

// Scale types.
enum {
    SCALE_FREE = 0,
    SCALE_WHOLEPAGE = 1,
    SCALE_PAGEWIDTH = 2,
    SCALE_PAGEHEIGHT = 3
};

// Refresh hints.
enum {
    HINT_REDRAW = 0,
    HINT_FITPAGE = 1,
    HINT_CLIENTRECT = 2,
    HINT_PAGERECT = 3
};

// What the view tells its frame's rulers: the show scale, the user coordinates of the
// view's top-left corner and the axis direction.
struct tagRULERINFO {
    double dScale;
    CDPoint origin;
    int nAxisDirect;
};

// The largest show scale a zoom may set, and the smallest: below it the page shrinks to
// a few pixels and every click would map to the same page point.
const double MAX_SHOW_SCALE = 512.0;
const double MIN_SHOW_SCALE_ZOOM = 1.0 / 512.0;

// The main window of the program, or 0 where there is none (a view shown alone).
PANELKIT_API LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);

class PANELKIT_API CShowView : public CView {
    DECLARE_DYNCREATE(CShowView)
public:
    CShowView();
    ~CShowView() override;

    // The drawing, stretch and move hooks, in this order; the base versions do nothing
    // but the grid and the redraw.
    virtual void DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage, int nFlag);
    virtual void DrawSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage);
    virtual void DrawUnSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage);
    virtual void DrawGravePage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, CMatric* pMatrix, int nFlag);
    virtual void DrawBackGrid(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDRect& page, tagBACKGRID& grid);
    virtual void DrawPageSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nColorIndex, int nPage,
                                   int bPureColor);
    virtual void StretchAll(CDPoint base, double dScaleX, double dScaleY);
    virtual void StretchAll(int n1, int n2, int n3, CDRect* pFrom, CDRect* pTo);
    virtual void StretchKey(int nID, CDPoint base, double dScaleX, double dScaleY);
    virtual void StretchKey(int nID, int n2, CDRect from, CDRect to);
    virtual void MoveAll(CDPoint offset);
    virtual void MoveAllCopy(CDPoint offset);
    virtual void MoveKey(int nID, CDPoint offset);
    // Both bitmaps to the device context, then the guide lines and the origin mark.
    virtual void Redraw(CDC* pDC);

    // Class library view operations.
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    CBaseDoc* GetDocument() const;
    CSingleEleDoc* GetEleDocument() const;
    CDrawOutput* GetDrawOutput() { return &m_DrawOutput; }

    // Coordinates.
    double GetScale() const { return m_DrawOutput.GetShowScale(); }
    CDPoint GetClientOrg() const { return m_DrawOutput.GetClientOrg(); }
    int GetNewScaleType() const { return m_nScaleType; }
    int GetCurrPage() const { return m_nCurrPage; }
    // The scroll extent in millimetres: the page and the margins on both sides.
    CDSize GetViewSizes();
    // The client area in page millimetres.
    CDRect GetClientPageRect();
    void PPtoUP(CDPoint& point);
    void UPtoPP(CDPoint& point);
    void PPtoUP(tagGRAPHPARA& para);
    void UPtoPP(tagGRAPHPARA& para);

    // Setters without refresh: each answers 1 when the value changed.
    int SetNewScale(double dScale);
    int SetNewScaleType(int nType);
    int SetNewClientOrg(CDPoint& origin);

    // Zooming; each answers 1 when the view changed.
    int SetSplcScaleTypePara(int nType);
    int ResetbyPointFix(CDPoint point, double dScale);
    int ResetbyMaxRect(CDRect rect);
    int ResetbyPointToCenter(CDPoint point);
    int ResetbyPageCenterToClientCenter();
    // The view's window moved on the screen by so many pixels (a bar came or went beside it):
    // the page scrolls by as much the other way and stays where the user sees it.
    void KeepPageOnScreen(CSize moved);
    // Reports the extent and the client area to the frame and records the view.
    void SetScrollSizesAndPos();
    void ResetRulerBar();

    // Drawing.
    void PrepareUnSlctBmp(CDRect* pRect);
    void PrepareSlctBmp();
    void MoveBitmap(CBitmap* pBitmap, CPoint shift, int nWhich);
    void DrawFrame(CDC* pDC, CDRect& clip);
    // The handle size in page millimetres at the current scale.
    double GetHandleSize();
    COLORREF GetCurColor();
    tagELEATTRIBUTE GetCurEleAttribute();
    // Tells the main window what is selected now.
    void ResetParas(CSingleEleDoc* pDoc);
    // Tells it again, without taking the keyboard focus, when the selection is no longer the
    // one it was last told of: a command, its undo or a key took it away or brought another.
    void FollowSelection(CSingleEleDoc* pDoc);
    int GetRedrawState() const { return m_nRedrawState; }
    void SetRedrawState(int nState) { m_nRedrawState = nState; }

    // Printing choices, kept for the pages of one job.
    int GetPrintTiles() const { return m_nTiles; }
    CDRect GetPrintBand() const { return m_PrintBand; }

protected:
    int m_nHandleSize;
    CDrawOutput m_DrawOutput;
    int m_nScaleType;
    int m_nCurrPage;
    int m_nHorzMargin;
    int m_nVertMargin;
    int m_nPureColor;
    int m_nRatioStatus;
    double m_dPrintScale;
    int m_nTiles;
    int m_nFirstPage;
    int m_nHollowOut;
    CUndoViewSize m_ViewHistory;
    CDRect m_PrintBand;
    int m_nNoPaging;
    int m_nColorIndex;
    CBitmap* m_pUnSlctBmp;
    CBitmap* m_pSlctBmp;
    int m_nRedrawState;
    CDRect m_ElementClip;
    double m_dElementClipScale;

    void ResetMargins();
    // A new view: history entry, margins, the frame told; bRefresh redraws.
    void ApplyNewView(double dScale, CDPoint origin, int bRecord, int bRefresh);
    int ClientIsEmpty();
    void ScrollTo(CDPoint origin);
    void ReportScrollState();
    void StepHistory(int bBack);
    // The zoom commands that set a fixed scale.
    void SetFixedScale(double dScale);
    CDPoint CursorOrCentrePoint();
    // Rebuilds a bitmap when it is missing or smaller than the client area; NULL when
    // it cannot be made ("Create memDC Fails" shown).
    CBitmap* EnsureBitmap(CBitmap*& pBitmap, int* pbRebuilt);
    void DrawUnSlctContent(CDC* pDC, CDRect& clip);
    CDRect ElementClip();
    int ElementClipHolds();
    void CopyBitmapsTo(CDC* pDC, const RECT& rect);
    void DrawOverlays(CDC* pDC, CDRect& clip);
    void DrawPrintedPage(CDC* pDC);

    afx_msg void OnDestroy();
    afx_msg void OnScale50();
    afx_msg void OnScale75();
    afx_msg void OnScale100();
    afx_msg void OnScale120();
    afx_msg void OnScale150();
    afx_msg void OnWholePage();
    afx_msg void OnPageWidth();
    afx_msg void OnPageHeight();
    afx_msg void OnAllElements();
    afx_msg void OnArbitraryScale();
    afx_msg void OnZoomInAtCursor();
    afx_msg void OnZoomOutAtCursor();
    afx_msg void OnPreviousView();
    afx_msg void OnNextView();
    afx_msg void OnUpdateScaleItem(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePreviousView(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNextView(CCmdUI* pCmdUI);
    afx_msg LRESULT OnMsgHScroll(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgVScroll(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgGetPageRect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgShowPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgPageToClient(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgClientToPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgInvertRgn(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgGetCurrPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgNoErase(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgCopyClean(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgCopyDirty(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgRedrawAll(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgGetSlctDC(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgReleaseSlctDC(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgGetDrawOutput(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgHintPreview(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgHintAdd(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    int ScrollAxis(int bHorz, WPARAM wParam, LPARAM lParam);
    LRESULT CopyToScreen(WPARAM wParam, int nState);
    // 1 when a graph's or a text's parameters were shown.
    int ShowSelectionParas(CSingleEleDoc* pDoc);
    int ShowFirstSelected(CItemPool& pool);
    // Whether the selection is the one the main window was last told of; it is from now on.
    int IsSelectionShown(CItemPool& pool);

    // The selection the main window was last told of: its elements in order and the rectangle
    // round them.
    std::vector<int> m_ShownSelection;
    CDRect m_ShownSelectionRect;
};
