#pragma once
// The main window: a multi-document frame that owns every tool bar, the status bar, the
// current drawing tool and the drawing settings the tool commands read. The libraries never
// hold a pointer to the design view or the bars: they send their requests here, and the frame
// answers the ones about its own bars, status bar and tools and passes the document's on to
// the design view of the active document window.
#include <classlib/Array.h>
#include <classlib/ControlBars.h>
#include <classlib/Frame.h>
#include <classlib/Menu.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <itempool/HatchStyle.h>
#include <itempool/ItemPool.h>
#include <panelkit/ArrangeToolBar.h>
#include <panelkit/FontToolBar.h>
#include <panelkit/GraphParaToolBar.h>
#include <panelkit/MapLibPicker.h>
#include <panelkit/PathEditToolBars.h>

#include "DlgPalette.h"

class CKnotEditOperator;
class COpenRingEditOperator;
class COperator;
class CSingleEleDoc;
class CShowView;
class CVexlor6View;

// Edit modes.
enum {
    EDITMODE_TEXT = 1,
    EDITMODE_SELECT = 2,
    EDITMODE_KNOT = 3
};

// A tool bar whose buttons run in columns.
class CColumnToolBar : public CToolBar {
public:
    CColumnToolBar();
    // Every button (separators too) whose position plus one is a multiple of the count ends
    // a row; a count of 0 counts as 1.
    void SetColumns(UINT nColumns);
    // The columns are the user's choice on every edge.
    void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) override;

    UINT m_nColumns;
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnSetPreviewMode(BOOL bPreview) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Tool slots.
    int GetEditMode() const { return m_nEditMode; }
    UINT GetCurToolID() const { return m_nCurToolID; }
    int GetNodeEditKind() const { return m_nNodeEditKind; }
    COperator* GetOperator() const { return m_pOperator; }
    COperator* GetActiveOperator() const { return m_pTempOperator != nullptr ? m_pTempOperator : m_pOperator; }
    void EndOperator();
    void EndTempOperator();
    // Ends node editing, if it runs, as leaving the mode does: the edited outline goes back into
    // its document in one undo step.
    void LeaveNodeEditing();
    // Installs a tool a view made; the frame owns it from then on. 0 without a document window.
    int InstallOperator(UINT nCommand, COperator* pTool);

    // The autosave switch, with the interval in minutes.
    int GetAutoSave(int& nMinutes) const;

    // Status bar.
    void ShowCursorPos(CDPoint userPoint);
    void SetStatusText(LPCSTR lpszText);

    // What the palette shows and calls back.
    void SetPaletteColors(CView* pSender, CDWordArray& colors, CStringArray& names);
    void SetPaletteHatchStyles(CView* pSender, CArray<tagCHATCHSTYLE, tagCHATCHSTYLE&>& styles);
    void AddPaletteColor(int nIndex, COLORREF colour, LPCSTR lpszName);
    void AddPaletteHatchStyle(int nIndex, tagCHATCHSTYLE& style);
    void SetPaletteHatchStyle(int nIndex, tagCHATCHSTYLE& style);
    void ChangePaletteColor(int nIndex, COLORREF colour, LPCSTR lpszName);
    void OnPaletteSelect(int nIndex);

    CDlgPalette& GetPalette() { return m_wndPalette; }

    // The element set the frame keeps for clip-art drops and copied elements.
    CItemPool& GetFramePool() { return m_ItemPool; }

    // The design view of the active document window, or null.
    CShowView* GetActiveDesignView() const;

    // The font tool bar's list of languages read again, after a language was registered.
    void SetInitFontLangID() { m_wndFontBar.SetInitFontLangID(); }
    // The clip-art picker.
    CDlgMapLib& GetMapLibPicker() { return m_wndMapLib; }

protected:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndStandardBar;
    CColumnToolBar m_wndModeBar;
    CToolBar m_wndZoomBar;
    CToolBar m_wndKnotEditBar;
    CToolBar m_wndAlignBar;
    CToolBar m_wndTableBar;
    CToolBar m_wndEngraveBar;
    CToolBar m_wndPreviewBar;
    CToolBar m_wndTextAttrBar;
    CFontToolBar m_wndFontBar;
    CGravePathEditToolBar m_wndPathEditBar;
    COpenRingEditToolBar m_wndOpenRingBar;
    CGraphParaToolBar m_wndGraphBar;
    CArrangeToolBar m_wndArrangeBar;
    CDlgPalette m_wndPalette;
    int m_nFullScreen;
    void* m_pPaletteDoc;
    int m_nEditMode;
    UINT m_nCurToolID;
    int m_nNodeEditKind;
    int m_nCircleMode;
    int m_nArcMode;
    int m_nRotateStyle;
    int m_bAutoSave;
    int m_nAutoSaveMinutes;
    CItemPool m_ItemPool;
    CMenu m_Menus[4];
    COperator* m_pOperator;
    COperator* m_pTempOperator;
    // The clip-art picker, made hidden with the frame.
    CDlgMapLib m_wndMapLib;

    // Construction of the bars (OnCreate).
    BOOL CreateBar(CToolBar& bar, UINT nBarID, UINT nResource, UINT nCaption, DWORD dwStyle);
    BOOL CreateStatusBar();
    static CString WidestPaneText(int nPane);
    void DockBars();
    void ShowStartFace();
    void DockControlBarLeftOf(CControlBar* pBar, CControlBar* pLeftOf);
    void ShowDocumentBars(BOOL bShow);

    // Relay.
    LRESULT RelayToView(UINT message, WPARAM wParam, LPARAM lParam);
    void ShowPaneText(int nPane, const CString& text);
    // The width and height of the selected or dragged shape in the size pane.
    void ShowShapeSize(double dWidth, double dHeight);
    CSingleEleDoc* GetActiveEleDoc() const;

    // Tool commands.
    CKnotEditOperator* GetKnotEditor() const;
    COperator* CreateDrawingTool(UINT nCommand);
    COperator* CreateEllipseTool(UINT nCommand);
    COperator* CreateArcTool(UINT nCommand);
    COperator* CreateLineArcTool(UINT nCommand);
    COperator* CreateRegPolygonTool(UINT nCommand);
    COperator* CreateStarTool(UINT nCommand);
    BOOL IsZoomCommand(UINT nCommand) const;
    void HideEditingBars();
    void ShowEditingBars(int nKind);
    void FloatAtClientCorner(CControlBar* pBar);
    COpenRingEditOperator* GetOpenRingEditor() const;

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    afx_msg LRESULT OnInitMenuPopupKeys(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnBarToggle(UINT nID);
    afx_msg void OnUpdateBarToggle(CCmdUI* pCmdUI);
    afx_msg void OnFullScreen();
    afx_msg void OnNormalScreen();
    afx_msg void OnUpdateScreenMode(CCmdUI* pCmdUI);
    afx_msg BOOL OnSelectTool(UINT nID);
    afx_msg void OnUpdateSelectTool(CCmdUI* pCmdUI);
    afx_msg BOOL OnCreateOperator(UINT nID);
    afx_msg void OnUpdateTool(CCmdUI* pCmdUI);
    afx_msg BOOL OnKnotCommand(UINT nID);
    afx_msg void OnUpdateKnotCommand(CCmdUI* pCmdUI);
    afx_msg BOOL OnOpenRingCommand(UINT nID);
    afx_msg void OnUpdateOpenRingCommand(CCmdUI* pCmdUI);
    afx_msg void OnForbidRule();
    afx_msg void OnUpdateForbidRule(CCmdUI* pCmdUI);
    afx_msg void OnGraphParam();
    afx_msg void OnUpdateGraphParam(CCmdUI* pCmdUI);
    afx_msg void OnNothing();

    afx_msg LRESULT OnMsgGraphPara(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgHideDocBars(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgShowDocBars(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgShowEditInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgFillEditInfo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgShowCharacter(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgTextPara(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgInstallTool(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgDrillPoint(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgPlacePicture(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgUserLibChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgCursorPos(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgGetColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgGetColorIndex(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgGetLineWidth(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgHandleRect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgPaneChanged(WPARAM wParam, LPARAM lParam);

    // The palette and the settings the frame keeps.
    BOOL CreatePalette();
    void PlacePalette();
    afx_msg void OnPalette();
    afx_msg void OnUpdatePalette(CCmdUI* pCmdUI);
    afx_msg void OnToolBarChoice();
    afx_msg void OnCircleMode();
    afx_msg void OnAutoSave();

    // The clip-art picker.
    BOOL CreateMapLibPicker();
    afx_msg void OnMapLib();
    afx_msg void OnUpdateMapLib(CCmdUI* pCmdUI);

    // Scanner.
    // Gives the scanning code the program's identity and this window as the owner of its windows.
    void InitScanner();
    afx_msg void OnSelectScanner();
    afx_msg void OnScan();
    afx_msg void OnUpdateScanner(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

// The program's main window, or null before it exists.
CMainFrame* GetMainFrame();
