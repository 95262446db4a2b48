#pragma once
// The main program's design view: the design view base over the document's element set. It
// routes mouse, keyboard and input-method events to the main window's tool, the text editor or
// its own selection tools, answers the notifications of the tools and the text set, runs the
// timed backups and the scrolling during a drag, and holds the handlers of the view's commands.
#include <panelkit/RectEditTool.h>
#include <panelkit/RectSlctOperator.h>
#include <panelkit/ShowView.h>
#include <rastview/Dib.h>

#include "EngraveStyleAsk.h"
#include "ViewQuestions.h"

#include <classlib/Menu.h>

#include <functional>
#include <vector>

class CBaseEditOperator;
class CChildFrame;
class CDlgProgress;
class CDlgTextArrBorder;
class CDlgTransCyliner;
class CItemPool;
class CMainFrame;
class CMatric;
class CRingArray;
class CSplitOperator;
class CTableSet;
class CTextSet;
class CUndoRedo;
class CVexlor6Doc;
class EDITINFO;
struct tagELEATTRIBUTE;
struct tagGRAPHPARA;
struct tagGRAVEDATA;
struct tagMAPLIBDROP;
struct tagSTRINGINPUT;
struct tagWORDINFO;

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
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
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

    // The outline check of the selection or, after a question, of the page: one undo step for
    // the repairs and a report opened in the system's text viewer; 0 when the user declined.
    int CheckErrors(int bSplit);
    // The check's report beside the document: its path up to the extension of its name, then
    // "err.txt"; "Untlterr.txt" in the current folder for a document without a path.
    static CString CheckReportPath(const CString& documentPath);

    // The machining commands after their style dialog: the paths computed with the choice.
    void Engrave2D(tagSTYLECHOICE& choice);
    void Engrave3D(tagSTYLECHOICE& choice);
    void EngraveRegionPaths(tagSTYLECHOICE& choice, int b3D);
    // bPicture: the one selected element is a picture, whose laser dialog was asked.
    void LaserPaths(tagSTYLECHOICE& choice, int bPicture);
    void CutLetterPaths(tagSTYLECHOICE& choice);
    void DrillPoint(tagSTYLECHOICE& choice);
    // Drilling along contours or over an area, and milling; nothing on a plate.
    void PrepareDrilling(tagSTYLECHOICE& choice);
    void EngravePicture(tagSTYLECHOICE& choice);
    // The preset of the picture engraving dialog for the one selected picture element.
    tagPICTUREPRESET PicturePreset();
    // The positions of one direction's badge split lines from 0 up to the limit.
    static void BadgeSplitPositions(int nCount, double dInterval1, int bInterval2, double dInterval2, int bFromStart,
                                    int bToEnd, double dLimit, std::vector<double>& positions);
    // The single-line paths of the selected outlines, added beside them.
    void SingleLinePaths(double dMinWidth);

    // The settings commands in two halves: the values shown when the question is put, and the
    // answer taken over into the document.
    void FillGridChoice(tagGRIDCHOICE& choice);
    void ApplyGridChoice(tagGRIDCHOICE& choice);
    void FillCaptureChoice(tagCAPTURECHOICE& choice);
    void ApplyCaptureChoice(tagCAPTURECHOICE& choice);
    void ApplyCaptureDistance(int nMillimetres);
    void ApplyLockChoice(const tagLOCKCHOICE& choice);
    void ApplyForbidPara(tagFORBIDPARA& para);
    // Makes the copies the data file of the answer asks for; the file is deleted afterwards.
    // The number of copies made.
    int ReplaceCopyFromData(tagREPLACECOPYCHOICE& choice);
    // The offset that moves an element's rectangle onto the reference by an alignment command.
    static CDPoint GetAlignOffset(UINT nID, const CDRect& reference, const CDRect& rect);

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
    // Inserts the text typed ahead and held back while keys waited.
    void FlushTyping();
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

    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    // Refresh.
    void AddPendingWork(WPARAM nLevel, const CDRect* pRect);
    void DoPendingWork();

    // Timers.
    void OnBackupTimer();
    void OnScrollTimer();
    // The scrolling timer runs only while a drag is outside the window: an idle view has none.
    void SetPointerOutside(int bOutside);
    int IsActiveView();
    // Whether a question may come up now: the user is at the main window with no other dialog,
    // no drag, no typing and no menu under way.
    int CanAskNow();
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
    afx_msg void OnRedrawScreen();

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

    // Shared by the editing commands. An undo step opened by StartUndoStep marks the document
    // modified when EndUndoStep keeps it (given what StartUndoStep returned); 1 when it did.
    int StartUndoStep();
    int EndUndoStep(int nBefore);
    void Refresh(int nLevel, CDRect* pRect = nullptr);
    void GetSelectedIDs(CWordArray& ids) const;
    int HasSelection() const;
    int SelectionHoldsText();
    void GetColorList(CArray<unsigned long, unsigned long>& colors, CStringArray& names);
    // Adds the rings as a graph of the current page, recorded as added; the new id, -1 when none.
    int AddRecordedGraph(CRingArray& rings, tagELEATTRIBUTE* pAttribute);
    void RemoveRecorded(int nID);
    // Records the place of every element of the page (layer, group, flags, no-layout settings)
    // in the open step, and closes such a step: dropped when no element's place changed.
    struct PagePlaces {
        std::vector<int> ids;
        std::vector<tagCombineEle> records;
    };
    PagePlaces RecordPagePlaces(int nPage);
    int EndPlacesStep(int nBefore, const PagePlaces& places);
    void SelectOnly(const CWordArray& ids);
    // Moves an element (a group whole), recorded in the open step.
    void MoveRecorded(int nID, CDPoint offset);
    // The selected text blocks, groups expanded, and their plain texts; the number of them.
    int GetSelectedTexts(CWordArray& blocks, CStringArray& texts);
    // Copies an element of the source, a group whole, onto the current page of the destination;
    // the copies, the head's first, recorded as added when asked.
    void CopyGroupTo(CItemPool& source, int nID, CItemPool& dest, CWordArray& copies, int bRecord);
    // The progress window of a long command, centred and shown.
    void ShowProgress(CDlgProgress& progress);

    // Text layout and attribute commands.
    void SendFormatRecords(tagWORDINFO* pRecords, int nCount);
    void SendFormatRecord(WORD nCode, double dValue);
    int TargetTextBlock();
    int GetTargetTextPara(tagSTRINGINPUT& input);
    void RunOutlineCommand(UINT nCaption, int nKind);
    void MakeCharacterGraphs(int nID, CDWordArray& graphs);
    void MakeRingGraphs(CRingArray& rings, bool bPerRing, CDWordArray& graphs);
    void AddGraphPerRing(CRingArray& rings);
    void AddRecordedGraphs(const CDWordArray& graphs);
    afx_msg BOOL OnTextArrange(UINT nID);
    afx_msg void OnUpdateTextArrange(CCmdUI* pCmdUI);
    afx_msg void OnTextAlongLine();
    afx_msg void OnTextArc();
    afx_msg BOOL OnTextAlign(UINT nID);
    afx_msg void OnUpdateTextAlign(CCmdUI* pCmdUI);
    afx_msg BOOL OnTextWholeAlign(UINT nID);
    afx_msg void OnUpdateTextWholeAlign(CCmdUI* pCmdUI);
    afx_msg void OnTextFont();
    afx_msg BOOL OnTextSize(UINT nID);
    afx_msg void OnTextAttribute();
    afx_msg void OnTextBaseline();
    afx_msg void OnTextSlant();
    afx_msg void OnTextRotate();
    afx_msg void OnTextSpacing();
    afx_msg void OnTextAddFrame();
    afx_msg void OnTextGradual();
    afx_msg void OnUpdateTextAttr(CCmdUI* pCmdUI);
    afx_msg void OnTextBold();
    afx_msg void OnAddOutline();
    afx_msg void OnMakeHollow();
    afx_msg void OnUpdateOutlineCommands(CCmdUI* pCmdUI);
    afx_msg void OnGraphContour();
    afx_msg void OnDelIntersect();
    afx_msg void OnGraphAddFrame();
    afx_msg void OnTextToGraph();

    // Display, snap and grid commands.
    afx_msg void OnViewPreview();
    afx_msg void OnUpdateViewPreview(CCmdUI* pCmdUI);
    afx_msg void OnViewBaseLine();
    afx_msg void OnUpdateViewBaseLine(CCmdUI* pCmdUI);
    afx_msg void OnViewBackground();
    afx_msg void OnUpdateViewBackground(CCmdUI* pCmdUI);
    afx_msg void OnBackGrid();
    afx_msg void OnSnapSettings();
    afx_msg void OnUpdateSnapSettings(CCmdUI* pCmdUI);
    afx_msg void OnSnapKeyPoints();
    afx_msg void OnUpdateSnapKeyPoints(CCmdUI* pCmdUI);
    afx_msg void OnSnapDistance();
    afx_msg BOOL OnOrderCommand(UINT nID);
    afx_msg void OnUpdateOrder(CCmdUI* pCmdUI);
    afx_msg BOOL OnLineArcStyle(UINT nID);
    afx_msg void OnUpdateLineArcStyle(CCmdUI* pCmdUI);

    // Alignment, distribution, boolean and split commands.
    void SameSize(UINT nID, const CDRect& reference);
    void AlignCircleCentres();
    void CentreOnPage(int bHorizontal);
    void SpaceEvenly(int bHorizontal);
    void StartSplitTool(UINT nTool, CSplitOperator* pTool);
    afx_msg BOOL OnAlignCommand(UINT nID);
    afx_msg void OnCenterHorz();
    afx_msg void OnCenterVert();
    afx_msg void OnSpaceHorz();
    afx_msg void OnSpaceVert();
    afx_msg BOOL OnCombine(UINT nID);
    afx_msg void OnSplitByLines();
    afx_msg void OnSplitByRays();
    afx_msg void OnSplitByRings();
    afx_msg void OnUpdateAlign(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCombine(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSplit(CCmdUI* pCmdUI);

    // Grouping and transform commands.
    void SendTransform(int bCopy, CMatric& matrix);
    int SelectionIsGrouped();
    afx_msg void OnGroup();
    afx_msg void OnUngroup();
    afx_msg void OnUpdateGroup(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUngroup(CCmdUI* pCmdUI);
    afx_msg void OnCombineToGraph();
    afx_msg void OnUpdateCombineToGraph(CCmdUI* pCmdUI);
    afx_msg void OnBreakToGraphs();
    afx_msg void OnUpdateHasSelection(CCmdUI* pCmdUI);
    afx_msg void OnDefByNumber();
    afx_msg void OnTransMove();
    afx_msg void OnTransScale();
    afx_msg void OnTransRotate();
    afx_msg void OnTransMirror();
    afx_msg void OnTransSkew();
    afx_msg void OnUpdateSelectMode(CCmdUI* pCmdUI);

    // Clipboard, copy, paste and undo commands.
    // The move dialog over the rectangle; 1 and the offset it asks for after OK.
    int AskMoveOffset(const CDRect& bound, CDPoint& offset);
    int CopyElementsMoved(CItemPool& source, CDPoint offset);
    // The ids copies of the source's selection (groups whole) take in the document.
    int IDsToCopySelection(CItemPool& source);
    CItemPool* ClipboardPool() const;
    int IsNodeEditing() const;
    CBaseEditOperator* NodeEditorOfView() const;
    void StepBack(int bRedo);
    BOOL CanStepBack(int bRedo);
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnEditDelete();
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnMultiCopy();
    afx_msg void OnUpdateMultiCopy(CCmdUI* pCmdUI);
    afx_msg void OnPasteAlongLine();
    afx_msg void OnUpdatePasteAlongLine(CCmdUI* pCmdUI);
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);

    // Envelope transform commands.
    // The envelope dialog on the first selected element's outline, its values preset from the
    // outline's width and height.
    void RunEnvelope(CDlgTransCyliner& dialog, const std::function<void(double, double)>& preset);
    void ReplaceByTransformed(int nID, int bKeepSource, CRingArray& result, const CDRect& source);
    afx_msg void OnArtTrans();
    afx_msg void OnTransCylinder();
    afx_msg void OnTransFrustum();
    afx_msg void OnTransBall();
    afx_msg void OnTransRing();
    afx_msg void OnTransPerspective();

    // Quick input, text split, replace copy, language and part-fill commands.
    int HolderOfTextBlock(int nBlock);
    int CanReplaceCopy();
    afx_msg void OnQuickInput();
    afx_msg void OnSplitText();
    afx_msg void OnJoinedScriptInput();
    afx_msg void OnUpdateJoinedScriptInput(CCmdUI* pCmdUI);
    afx_msg void OnReplaceCopy();
    afx_msg void OnUpdateReplaceCopy(CCmdUI* pCmdUI);
    afx_msg void OnRegLanguage();
    afx_msg void OnCancelPartFill();
    afx_msg void OnUpdateCancelPartFill(CCmdUI* pCmdUI);

    // Table, lock and settings commands.
    CTableSet* ActiveTable();
    void ChangeActiveTable(const std::function<int(CTableSet*)>& change);
    afx_msg void OnInsertTable();
    afx_msg void OnMergeCells();
    afx_msg void OnSplitCells();
    afx_msg void OnAddRow();
    afx_msg void OnAddColumn();
    afx_msg void OnDeleteRow();
    afx_msg void OnDeleteColumn();
    afx_msg void OnCellWidth();
    afx_msg void OnCellHeight();
    afx_msg void OnTableLineWidth();
    afx_msg void OnUpdateTableCommand(CCmdUI* pCmdUI);
    afx_msg void OnLockUnlock();
    afx_msg void OnSnapTypes();
    afx_msg void OnGuideLines();
    afx_msg void OnBaseDirection();
    afx_msg void OnForbidAttr();
    afx_msg void OnSmoothAll();
    afx_msg void OnCancelRotate();
    afx_msg void OnUpdateCancelRotate(CCmdUI* pCmdUI);
    afx_msg void OnTemplateManage();
    afx_msg void OnRestart();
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
    BOOL ReadOldDocument(const CString& path);
    void ReadDocument(const CString& path);
    void RecordReadElements(const std::vector<int>& held);
    void ReadPicture(const CString& path, int nFormat);
    void AddImportedPath(tagGRAVEDATA* pData);
    afx_msg void OnFileRead();
    afx_msg void OnRead3DData();
    afx_msg void OnSaveOtherFormat();
    afx_msg void OnColumns();
    afx_msg void OnReadNewMapLib();

    // Clip-art drops and the user symbol libraries.
public:
    // The whole library as numbered cells, six by seven to a page, from the current page on.
    void AddSymbolCatalogue(int nCount, tagMAPLIBDROP& drop);

protected:
    afx_msg LRESULT OnMsgDropQuery(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgDropSymbol(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgDragFeedback(WPARAM wParam, LPARAM lParam);
    afx_msg void OnAddToUserLib();
    afx_msg void OnMapLibManage();

    // The page border and emblems.
    int AddBorderGraph(CRingArray& rings, int nPage, tagELEATTRIBUTE* pAttribute);
    void FitTextInBorder(CDlgTextArrBorder& dialog, int nElement, int nBlock, int nFlags, CString& text,
                         EDITINFO& info);
    afx_msg void OnArrangeAlongBorder();
    afx_msg void OnUpdateArrangeAlongBorder(CCmdUI* pCmdUI);
    afx_msg void OnAddBottomLine();
    afx_msg void OnUpdateAddBottomLine(CCmdUI* pCmdUI);
    afx_msg void OnModifyBorder();
    afx_msg void OnCustomBorder();
    afx_msg void OnConcentricBorder();
    afx_msg void OnUpdateConcentricBorder(CCmdUI* pCmdUI);
    afx_msg void OnBadge();

    // Outline check.
    afx_msg void OnCheckErrors();

    // Output and machining commands.
    void EndViewTool();
    int HasPageBorder() const;
    // Asks whether every element of the page is meant when nothing is selected and the page
    // has no border; 0 when the user said no.
    int AskWholePage(int& bWholePage);
    // The outline check of 2D, 3D and cut-letter paths, then the whole page question; 0 when
    // the user said no.
    int StartRegionPaths(tagSTYLECHOICE& choice, int& bWholePage);
    CDlgProgress* ShowPathProgress();
    void HidePathProgress(CDlgProgress* pProgress);
    // The paths of the page as a plate with its border, of the whole page, or of the selection.
    void ComputePaths(CDlgProgress* pProgress, tagSTYLECHOICE& choice, int bWholePage, double dFlatHeight);
    void FinishPaths();
    // The flat-bottom compensation asked, preset with the height; 0 after Cancel.
    int AskFlatBottom(double& dHeight);
    void AddSplitLine(CDPoint start, CDPoint end);
    int IsOnePictureSelected() const;
    void RunGraveOut(int bLaser);
    afx_msg void OnCutOut();
    afx_msg void OnGraveOut();
    afx_msg void OnLaserOut();
    afx_msg void OnSaveGravePath();
    afx_msg void OnDeleteGravePath();
    afx_msg void On2DGravePath();
    afx_msg void On3DGravePath();
    afx_msg void OnLaserPath();
    afx_msg void OnCutLetterPath();
    afx_msg void OnSawPath();
    afx_msg void OnDrillPoint();
    afx_msg void OnDrillContour();
    afx_msg void OnDrillArea();
    afx_msg void OnEngravePath();
    afx_msg void OnMillPath();
    afx_msg void OnImageEngrave();
    afx_msg void OnUpdateImageEngrave(CCmdUI* pCmdUI);
    afx_msg void OnBadgeSplit();
    afx_msg void OnSingleLine();
    afx_msg void OnPathToGraph();
    afx_msg void OnUpdatePathToGraph(CCmdUI* pCmdUI);
    afx_msg void OnMinorityText();
    afx_msg void OnUpdateMinorityText(CCmdUI* pCmdUI);

    // Tracing wizard.
    struct TracePicture {
        HDIB hPicture = nullptr;
        CDRect rect;
        int bFromFile = 0;
    };
    // The first selected picture element's picture, else one the user reads from a file; 0
    // when there is none.
    int ChooseTracePicture(TracePicture& picture);
    // The picture the wizard works on: a grey copy for strips, a copy of at most 256 colours of
    // a picture without a colour table for tracing, else the picture itself.
    HDIB MakeWorkingPicture(int bStrips, HDIB hPicture);
    void RunTraceWizard(int bStrips);
    // Adds a picture element on the current page, recorded as added; its id.
    int AddRecordedPicture(HDIB hPicture, const CDRect& rect);
    afx_msg void OnImageConvert();
    afx_msg void OnImageStrip();
    // Set while a command's own undo step is open, so that the outlines the tracing wizard adds
    // go into that step.
    int m_bCommandStep = 0;

    DECLARE_MESSAGE_MAP()
};
