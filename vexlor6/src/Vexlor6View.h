#pragma once
// The main program's design view: the design view base over the document's element set. It
// routes mouse, keyboard and input-method events to the main window's tool, the text editor or
// its own selection tools, answers the notifications of the tools and the text set, runs the
// timed backups and the scrolling during a drag, and holds the handlers of the view's commands.
#include <panelkit/RectEditTool.h>
#include <panelkit/RectSlctOperator.h>
#include <panelkit/ShowView.h>

#include <classlib/Menu.h>

#include <functional>

class CChildFrame;
class CTextSet;
struct tagGRAPHPARA;
struct tagGRAVEDATA;
struct tagSTRINGINPUT;
class CRingArray;
class CItemPool;
class CMainFrame;
class CUndoRedo;
class CVexlor6Doc;

// Timers of the design view.
enum : UINT_PTR {
    VIEW_TIMER_BACKUP = 1,
    VIEW_TIMER_SCROLL = 2
};

class CVexlor6View : public CShowView {
    DECLARE_DYNCREATE(CVexlor6View)
public:
    CVexlor6View();
    ~CVexlor6View() override;

    CVexlor6Doc* GetDocument() const;

    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage, int nFlag) override;
    void DrawSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage) override;
    void DrawUnSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage) override;
    void DrawGravePage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, CMatric* pMatrix, int nFlag) override;
    void DrawPageSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nColorIndex, int nPage,
                           int bPureColor) override;
    void StretchAll(CDPoint base, double dScaleX, double dScaleY) override;
    void StretchAll(int nID, int nHandle, int n3, CDRect* pFrom, CDRect* pTo) override;
    void StretchKey(int nID, CDPoint base, double dScaleX, double dScaleY) override;
    void StretchKey(int nID, int nHandle, CDRect from, CDRect to) override;
    void MoveAll(CDPoint offset) override;
    void MoveAllCopy(CDPoint offset) override;
    void MoveKey(int nID, CDPoint offset) override;
    void Redraw(CDC* pDC) override;

    // The deferred refresh: level 1 the selection, 2 everything (for the rectangle, or all
    // when null), 3 and above the screen only; put off while keys wait. 1 when the view
    // redrew or had nothing pending, 0 when the work was put off.
    LRESULT OnMsgRefresh(WPARAM wParam, LPARAM lParam);

    // Moves the selection one screen pixel by an arrow key; the step in pixels.
    CPoint MoveSelectionByKey(UINT nKey);

    // One document change as one undo step: marks the document modified and opens the step.
    void StartEdit();
    void EndEdit();

    int IsRefreshPending() const { return m_nPendingWork != 0; }
    int GetNextBackupSlot() const { return m_nNextBackupSlot; }
    CRectSlctOperator* GetSlctTool() const { return m_pSlctTool; }
    CRectEditTool* GetEditTool() const { return m_pEditTool; }
    // The backup file of a document path: its extension replaced by ".as1" or ".as2".
    static CString BackupPath(const CString& path, int nSlot);

protected:
    CRectSlctOperator* m_pSlctTool;
    CRectEditTool* m_pEditTool;
    int m_bTableDrag;
    CMenu m_ContextMenu;
    int m_nBackupMinutes;
    int m_bPointerOutside;
    int m_bAskedForName;
    int m_nNextBackupSlot;
    // The element an outline editor was started on, and whether it was the gap-cutting one.
    int m_nKnotEditElement;
    int m_bOpenRingEdit;
    // The refresh work put off while keys wait, as bits, and the page rectangle that the
    // unselected elements are to be drawn again for (all of them with m_bPendingAll).
    int m_nPendingWork;
    int m_bPendingAll;
    CDRect m_PendingRect;

    CMainFrame* Frame() const;
    CChildFrame* ChildFrame() const;
    CItemPool& Pool() const;
    CUndoRedo& Undo() const;
    int EditMode() const;
    CDPoint PagePoint(CPoint client);
    // Snaps the page point; 1 when it moved.
    int SnapPoint(CDPoint& point);
    void TakeFocus();
    void RedrawNow();
    void MoveCursorToSnap(CDPoint snapped, CPoint client);

    // Input.
    COperator* BindForPress(COperator* pTool);
    void BindForKey(COperator* pTool);
    COperator* ToolOfThisView() const;
    void PressInSelectMode(UINT nFlags, CDPoint point);
    void StartHandleTool(UINT nFlags, CDPoint point, int nID, int nHit);
    void ReleaseSelectionTools(UINT nFlags, CDPoint point);
    void MoveSelectionRun(UINT nKey);
    void DeleteSelection();
    void TurnSelection();
    void TypeBytes(const char* pBytes, int nLength);
    int SetToolCursor(UINT nTool, CDPoint point);
    void ShowPopup(int nPopup, CPoint screen);
    void ContextMenuOfTool(CPoint screen, CDPoint point);
    void ContextMenuOfSelection(CPoint screen, CDPoint point);

    // Editors started for the main window.
    void TakeOutForEditing(int nID, CRingArray& rings);
    int InstallTool(UINT nCommand, COperator* pTool);

    // Refresh.
    void AddPendingWork(WPARAM nLevel, const CDRect* pRect);
    void DoPendingWork();

    // Timers.
    void OnBackupTimer();
    void OnScrollTimer();
    int IsActiveView();
    CString AskForBackupName();
    int WriteBackup(const CString& path);

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnImeComposition(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRedrawAll();

    afx_msg LRESULT OnMsgRefreshMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgPaletteColors(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgMultiPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgAddColorRings(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgHideCaret(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgTransform(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgNewText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgGetFontInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgCreateCaret(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgCreateVCaret(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgSetCaretPos(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgCloseFontFile(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgStartKnotEdit(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgHandleToolEnd(WPARAM wParam, LPARAM lParam);

    // Graph parameters and text attributes relayed by the main window.
    void OpenUndoStep();
    int BuildGraphFromPara(const tagGRAPHPARA& para, int nKind, int nGraph);
    int ResizedGraphRings(int nGraph, double dWidth, double dHeight);
    LRESULT AddGraphFromPara(const tagGRAPHPARA& para, int nKind, int nSelected, int nGraph);
    void ChangeGraphToPara(const tagGRAPHPARA& para, int nKind, int nID, int nGraph);
    void ResizeGraphToRect(int nID, const CDRect& target);
    LRESULT ApplyTextChange(int bMarkFirst, int bNeedsSelection, WPARAM nRefreshKind,
                            const std::function<int(CTextSet&)>& atCaret,
                            const std::function<int(CTextSet&, int)>& perBlock);
    int CaretChange(CTextSet& text, int nChanged);
    int ForEachBlock(const CWordArray& blocks, const std::function<int(int)>& change);
    int ArrangeSelectedDirection(int nDirection);
    int ArrangeFirstOnArc(tagSTRINGINPUT& input);
    afx_msg LRESULT OnMsgGraphPara(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgTextSize(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgTextFormat(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgFontType(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgAlignBits(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgArrange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgTextAbsSize(WPARAM wParam, LPARAM lParam);

    // Import and export of other formats, and the text columns.
    CString AskFileName(BOOL bOpen, LPCSTR lpszExtension, LPCSTR lpszFilter, DWORD dwFlags);
    int AddImportedRings(CRingArray& rings);
    void ReadTextFile(const CString& path);
    void ReadOutlineFile(const CString& path, int nFormat);
    void ReadOldDocument(const CString& path);
    void ReadDocument(const CString& path);
    void ReadPicture(const CString& path, int nFormat);
    void AddImportedPath(tagGRAVEDATA* pData);
    afx_msg void OnFileRead();
    afx_msg void OnRead3DData();
    afx_msg void OnSaveOtherFormat();
    afx_msg void OnColumns();

    DECLARE_MESSAGE_MAP()
};
