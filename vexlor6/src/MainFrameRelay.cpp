/*
 * Routes the main window's messages between the documents' views and the frame's bars. WindowProc
 * catches the messages meant for the active view before the message map sees them; the map then
 * sends commands and the remaining messages to their handlers, which fill the status panes, the
 * bars and the palette or answer from them. Records travel as pointers inside wParam or lParam, so
 * such messages must be sent, not posted. A path sent by another program is opened as a document,
 * and palette edits go to the item pool of the active document, with m_pPaletteDoc remembering
 * whose colours the palette shows.
 */
#include "MainFrame.h"
#include "ShellMessages.h"

#include "ChildFrame.h"

#include "Vexlor6Res.h"

#include <classlib/WinApp.h>
#include <itempool/GraphSet.h>
#include <itempool/TextBlock.h>
#include <itempool/TextRecords.h>
#include <panelkit/Operator.h>
#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

#include <cstdio>

namespace {

// A sender must put this value in dwData; OnCopyData turns down data marked with another one.
const UINT COPY_DATA_ID = 2024;

// Whether the window belongs to a process of the user this program runs as.
BOOL SameUser(HWND hWnd)
{
    // Compares the user SIDs in the access tokens of the two processes. A step that fails leaves
    // the answer FALSE, so a window whose owner cannot be determined counts as another user's. A
    // null window gives FALSE too.
    DWORD nProcess = 0;
    if (hWnd == nullptr || GetWindowThreadProcessId(hWnd, &nProcess) == 0)
        return FALSE;
    // A window of this very process needs no token comparison.
    if (nProcess == GetCurrentProcessId())
        return TRUE;
    // The limited query right is enough for OpenProcessToken. A process that refuses even this is
    // taken as belonging to someone else.
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, nProcess);
    if (hProcess == nullptr)
        return FALSE;
    BOOL bSame = FALSE;
    HANDLE hOther = nullptr;
    HANDLE hOwn = nullptr;
    // The second token is opened only if the first was, so hOwn may still be null afterwards; that
    // is why each handle is tested on its own before it is closed.
    if (OpenProcessToken(hProcess, TOKEN_QUERY, &hOther) && OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hOwn)) {
        // TokenUser data is a TOKEN_USER followed by the SID it points to. A SID takes at most 68
        // bytes, so 256 holds both.
        unsigned char other[256] = {};
        unsigned char own[256] = {};
        DWORD n = 0;
        // The Sid pointers lead into the two local buffers, so the comparison has to be made while
        // these are in scope.
        if (GetTokenInformation(hOther, TokenUser, other, sizeof(other), &n) &&
            GetTokenInformation(hOwn, TokenUser, own, sizeof(own), &n))
            bSame = EqualSid(reinterpret_cast<TOKEN_USER*>(other)->User.Sid, reinterpret_cast<TOKEN_USER*>(own)->User.Sid);
    }
    if (hOther != nullptr)
        CloseHandle(hOther);
    if (hOwn != nullptr)
        CloseHandle(hOwn);
    CloseHandle(hProcess);
    return bSame;
}

// The character store keeps many double-byte characters without their lead's
// top bit (traditional characters most of all): any double-byte code is shown
// as its GBK bytes.
CString CharacterText(WPARAM wParam)
{
    // Zero filling supplies the terminator for the one-byte and two-byte texts. The longest text
    // is a hex form such as "(0d)", four characters and the terminator.
    char text[8] = {};
    const unsigned int code = static_cast<unsigned int>(wParam & 0xFFFF);
    // A double-byte code becomes its lead byte followed by its trail byte, the order in which a
    // GBK string stores them.
    if (IsDoubleByteCode(code)) {
        text[0] = static_cast<char>(GetWordLeadByte(code));
        text[1] = static_cast<char>(GetWordTrailByte(code));
        return CString(text);
    }
    // The signed type sends bytes from 0x80 up to the hex form as well, since they are negative
    // and so below 32. 0x41 is shown as "A", 0x0D as "(0d)", and 0xA5, which is -91 here, as
    // "(a5)".
    const signed char byte = static_cast<signed char>(wParam & 0xFF);
    if (byte < 32) {
        // Without the unsigned cast a negative byte would be sign-extended and print as eight
        // digits, 0xA5 as ffffffa5.
        std::snprintf(text, sizeof(text), "(%02x)", static_cast<unsigned char>(byte));
        return CString(text);
    }
    text[0] = byte;
    return CString(text);
}

} // namespace

// ON_COMMAND_EX hands the command id to its handler, which lets one method serve many commands,
// and a FALSE answer passes the command on to other handlers. Messages that WindowProc relays to
// the view must not be expected here: they are answered before this map is searched.
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_COPYDATA()
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupKeys)
    ON_COMMAND_EX(ID_BAR_MODE, OnBarToggle)
    ON_COMMAND_EX(ID_BAR_ZOOM, OnBarToggle)
    ON_COMMAND_EX(ID_BAR_FONT, OnBarToggle)
    ON_COMMAND_EX(ID_BAR_ARRANGE, OnBarToggle)
    ON_COMMAND_EX(ID_BAR_GRAPH, OnBarToggle)
    ON_COMMAND_EX(ID_BAR_ALIGN, OnBarToggle)
    ON_COMMAND_EX(ID_BAR_KNOTEDIT, OnBarToggle)
    ON_COMMAND_EX(ID_BAR_TABLE, OnBarToggle)
    ON_COMMAND_EX(ID_BAR_ENGRAVE, OnBarToggle)
    ON_UPDATE_COMMAND_UI(ID_BAR_MODE, OnUpdateBarToggle)
    ON_UPDATE_COMMAND_UI(ID_BAR_ZOOM, OnUpdateBarToggle)
    ON_UPDATE_COMMAND_UI(ID_BAR_FONT, OnUpdateBarToggle)
    ON_UPDATE_COMMAND_UI(ID_BAR_ARRANGE, OnUpdateBarToggle)
    ON_UPDATE_COMMAND_UI(ID_BAR_GRAPH, OnUpdateBarToggle)
    ON_UPDATE_COMMAND_UI(ID_BAR_ALIGN, OnUpdateBarToggle)
    ON_UPDATE_COMMAND_UI(ID_BAR_KNOTEDIT, OnUpdateBarToggle)
    ON_UPDATE_COMMAND_UI(ID_BAR_TABLE, OnUpdateBarToggle)
    ON_UPDATE_COMMAND_UI(ID_BAR_ENGRAVE, OnUpdateBarToggle)
    ON_COMMAND(ID_VIEW_FULLSCREEN, OnFullScreen)
    ON_COMMAND(ID_VIEW_NORMALSCREEN, OnNormalScreen)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FULLSCREEN, OnUpdateScreenMode)
    ON_UPDATE_COMMAND_UI(ID_VIEW_NORMALSCREEN, OnUpdateScreenMode)
    ON_COMMAND_EX(ID_MODE_TEXT, OnSelectTool)
    ON_COMMAND_EX(ID_MODE_SELECT, OnSelectTool)
    ON_COMMAND_EX(ID_MODE_KNOTEDIT, OnSelectTool)
    ON_COMMAND_EX(ID_MODE_GRAVEPATH, OnSelectTool)
    ON_COMMAND_EX(ID_MODE_OPENRING, OnSelectTool)
    ON_UPDATE_COMMAND_UI(ID_MODE_TEXT, OnUpdateSelectTool)
    ON_UPDATE_COMMAND_UI(ID_MODE_SELECT, OnUpdateSelectTool)
    ON_UPDATE_COMMAND_UI(ID_MODE_KNOTEDIT, OnUpdateSelectTool)
    ON_UPDATE_COMMAND_UI(ID_MODE_OPENRING, OnUpdateSelectTool)
    ON_COMMAND_EX(ID_TOOL_LINE, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_LINE, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_POLYLINE, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_POLYLINE, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_BEZIER, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_BEZIER, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_RECT, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_RECT, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_RDRECT, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_RDRECT, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_INVRDRECT, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_INVRDRECT, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_POLYGON, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_POLYGON, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_ELLIPSE, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ELLIPSE, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_ARC, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ARC, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_SECTOR, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SECTOR, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_SEGMENT, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SEGMENT, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_CONTINUOUS, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_CONTINUOUS, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_PARTFILL, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_PARTFILL, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_PERSPECTIVE, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_PERSPECTIVE, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_SPLITLINE, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SPLITLINE, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_SPLITRECT, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SPLITRECT, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_SPLITELLIPSE, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_SPLITELLIPSE, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_RULER, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_RULER, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_HCUTLINE, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_HCUTLINE, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_VCUTLINE, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_VCUTLINE, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_ORIGIN, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ORIGIN, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_REGPOLYGON, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_REGPOLYGON, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_STAR, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_STAR, OnUpdateTool)
    ON_COMMAND_EX(ID_TOOL_ZOOMIN2, OnCreateOperator)
    ON_COMMAND_EX(ID_TOOL_ZOOMOUT2, OnCreateOperator)
    ON_COMMAND_EX(ID_TOOL_ZOOMRECT, OnCreateOperator)
    ON_COMMAND_EX(ID_TOOL_ZOOMMOVE, OnCreateOperator)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ZOOMIN2, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ZOOMOUT2, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ZOOMRECT, OnUpdateTool)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ZOOMMOVE, OnUpdateTool)
    ON_COMMAND_EX(ID_KNOT_ADD, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_ADD, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_DELETE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_DELETE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_JOIN, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_JOIN, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_SPLIT, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_SPLIT, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_JOINLINE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_JOINLINE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_TOLINE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_TOLINE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_TOCURVE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_TOCURVE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_SMOOTH, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_SMOOTH, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_SHARP, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_SHARP, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_SYMMETRY, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_SYMMETRY, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_HVLINE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_HVLINE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_AUTOCLOSE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_AUTOCLOSE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_EXTEND, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_EXTEND, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_CUT, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_CUT, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_AUTODELETE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_AUTODELETE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_SUBPATH, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_SUBPATH, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_ZOOM, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_ZOOM, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_ROTATE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_ROTATE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_ALIGN, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_ALIGN, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_ROUND, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_ROUND, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_ACUTE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_ACUTE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_MINUSPT, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_MINUSPT, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_AUTOSMOOTH, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_AUTOSMOOTH, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_PATH_SELECT, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_SELECT, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_PATH_START, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_START, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_PATH_REVERSE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_REVERSE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_PATH_SORT, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_SORT, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_PATH_SAVE, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_SAVE, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_FREEHAND, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_FREEHAND, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_KNOT_SELECTDRAW, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_KNOT_SELECTDRAW, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_PATH_SPLIT, OnKnotCommand)
    ON_UPDATE_COMMAND_UI(ID_PATH_SPLIT, OnUpdateKnotCommand)
    ON_COMMAND_EX(ID_RING_HRECT, OnOpenRingCommand)
    ON_COMMAND_EX(ID_RING_VRECT, OnOpenRingCommand)
    ON_COMMAND_EX(ID_RING_SLANTRECT, OnOpenRingCommand)
    ON_COMMAND_EX(ID_RING_WIDTH, OnOpenRingCommand)
    ON_COMMAND_EX(ID_RING_OPEN, OnOpenRingCommand)
    ON_COMMAND_EX(ID_RING_SELECT, OnOpenRingCommand)
    ON_UPDATE_COMMAND_UI(ID_RING_HRECT, OnUpdateOpenRingCommand)
    ON_UPDATE_COMMAND_UI(ID_RING_VRECT, OnUpdateOpenRingCommand)
    ON_UPDATE_COMMAND_UI(ID_RING_SLANTRECT, OnUpdateOpenRingCommand)
    ON_UPDATE_COMMAND_UI(ID_RING_WIDTH, OnUpdateOpenRingCommand)
    ON_UPDATE_COMMAND_UI(ID_RING_OPEN, OnUpdateOpenRingCommand)
    ON_UPDATE_COMMAND_UI(ID_RING_SELECT, OnUpdateOpenRingCommand)
    ON_COMMAND(ID_TEXT_FORBIDRULE, OnForbidRule)
    ON_UPDATE_COMMAND_UI(ID_TEXT_FORBIDRULE, OnUpdateForbidRule)
    ON_COMMAND(ID_GRAPH_PARAM, OnGraphParam)
    ON_UPDATE_COMMAND_UI(ID_GRAPH_PARAM, OnUpdateGraphParam)
    ON_COMMAND(ID_TEXT_ATTRBOX, OnNothing)
    ON_COMMAND(ID_GRAPH_ATTRBOX, OnNothing)
    ON_MESSAGE(MM_GRAPHPARA, OnMsgGraphPara)
    ON_MESSAGE(MM_HIDEDOCBARS, OnMsgHideDocBars)
    ON_MESSAGE(MM_SHOWDOCBARS, OnMsgShowDocBars)
    ON_MESSAGE(MM_SHOWEDITINFO, OnMsgShowEditInfo)
    ON_MESSAGE(MM_FILLEDITINFO, OnMsgFillEditInfo)
    ON_MESSAGE(MM_SHOWCHARACTER, OnMsgShowCharacter)
    ON_MESSAGE(MM_TEXTPARA, OnMsgTextPara)
    ON_MESSAGE(MM_INSTALLTOOL, OnMsgInstallTool)
    ON_MESSAGE(MM_DRILLPOINT, OnMsgDrillPoint)
    ON_MESSAGE(MM_PLACEPICTURE, OnMsgPlacePicture)
    ON_MESSAGE(MM_USERLIB, OnMsgUserLibChanged)
    ON_MESSAGE(FM_CURSORPOS, OnMsgCursorPos)
    ON_MESSAGE(MM_GETCOLOR, OnMsgGetColor)
    ON_MESSAGE(MM_GETCOLORINDEX, OnMsgGetColorIndex)
    ON_MESSAGE(MM_GETLINEWIDTH, OnMsgGetLineWidth)
    ON_MESSAGE(MM_HANDLERECT, OnMsgHandleRect)
    ON_MESSAGE(MM_PANECHANGED, OnMsgPaneChanged)
    // The palette and the settings the frame keeps.
    ON_COMMAND(ID_VIEW_PALETTE, OnPalette)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PALETTE, OnUpdatePalette)
    ON_COMMAND(ID_VIEW_TOOLBARCHOICE, OnToolBarChoice)
    ON_COMMAND(ID_TOOL_CIRCLEMODE, OnCircleMode)
    ON_COMMAND(ID_SET_AUTOSAVE, OnAutoSave)
    // The clip-art picker.
    ON_COMMAND(ID_VIEW_MAPLIB, OnMapLib)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MAPLIB, OnUpdateMapLib)
    // Scanner.
    ON_COMMAND(ID_SCAN_SELECT, OnSelectScanner)
    ON_COMMAND(ID_SCAN_ACQUIRE, OnScan)
    ON_UPDATE_COMMAND_UI(ID_SCAN_SELECT, OnUpdateScanner)
    ON_UPDATE_COMMAND_UI(ID_SCAN_ACQUIRE, OnUpdateScanner)
END_MESSAGE_MAP()

CShowView* CMainFrame::GetActiveDesignView() const
{
    // Looks at the first pane of the active child window and checks its runtime class, which is
    // what makes the static_cast valid. The answer is null with no child open or when the pane is
    // another kind of window, so callers have to test it.
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild == nullptr)
        return nullptr;
    CWnd* pPane = pChild->GetDlgItem(AFX_IDW_PANE_FIRST);
    if (pPane == nullptr || !pPane->IsKindOf(RUNTIME_CLASS(CShowView)))
        return nullptr;
    return static_cast<CShowView*>(pPane);
}

CSingleEleDoc* CMainFrame::GetActiveEleDoc() const
{
    // Null whenever there is no active design view; the palette methods below depend on that to do
    // nothing then.
    CShowView* pView = GetActiveDesignView();
    return pView != nullptr ? pView->GetEleDocument() : nullptr;
}

LRESULT CMainFrame::RelayToView(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Unlike GetActiveDesignView this does not check the pane's class, so whatever window fills
    // the first pane gets the message. With no child or no pane the answer is 0.
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild == nullptr)
        return 0;
    CWnd* pPane = pChild->GetDlgItem(AFX_IDW_PANE_FIRST);
    return pPane != nullptr ? pPane->SendMessage(message, wParam, lParam) : 0;
}

// The document's messages go on to the active design view unchanged, synchronously, so that a
// sender may pass records on its stack; most answer 1, the two that ask answer the view's answer.
LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MM_SETTEXTSIZE:
    case MM_SETTEXTFORMAT:
    case MM_SETFONTS:
    case VM_TRANSFORM:
    case VM_REFRESH:
    case VM_NEWTEXT:
    case MM_SETALIGNBITS:
    case MM_ARRANGE:
    case VM_ABSSIZE:
        // The view's answer is dropped, so the sender gets 1 even when no view was there to take
        // the message. OnForbidRule's MM_ARRANGE comes through here as well.
        RelayToView(message, wParam, lParam);
        return 1;
    case MM_GRAPHACTION:
    case MM_CLOSEFONTFILE:
        // A 0 may be the view's own answer or mean that no view was open.
        return RelayToView(message, wParam, lParam);
    default:
        // The base class searches the message map, so the ON_MESSAGE and command handlers are
        // reached only through this branch.
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
}

void CMainFrame::ShowPaneText(int nPane, const CString& text)
{
    // Text is dropped while the status bar has no window, so callers need not ask whether it
    // exists.
    if (m_wndStatusBar.m_hWnd != nullptr)
        m_wndStatusBar.SetPaneText(nPane, text, TRUE);
}

void CMainFrame::ShowShapeSize(double dWidth, double dHeight)
{
    // The format comes from the string table and must hold two floating-point fields, width first,
    // because Format cannot check its arguments against it. Pane 2 belongs to the size;
    // OnMsgGraphPara empties it when nothing is selected.
    CString format;
    format.LoadString(IDS_STATUS_SIZE);
    CString text;
    text.Format(format, dWidth, dHeight);
    ShowPaneText(2, text);
}

void CMainFrame::ShowCursorPos(CDPoint userPoint)
{
    // Works like ShowShapeSize with pane 1: the resource string must have two fields that fit the
    // type of x and y, in that order.
    CString format;
    format.LoadString(IDS_STATUS_CURSOR);
    CString text;
    text.Format(format, userPoint.x, userPoint.y);
    ShowPaneText(1, text);
}

// The status bar shows its panes, not its window text: the message pane takes the text.
void CMainFrame::SetStatusText(LPCSTR lpszText)
{
    if (m_wndStatusBar.m_hWnd == nullptr)
        return;
    m_wndStatusBar.SetPaneText(0, lpszText, TRUE);
    // Paints at once instead of waiting for the next paint message, so the text is visible even if
    // the caller goes on with long work.
    m_wndStatusBar.UpdateWindow();
}

// With nothing selected the bars keep what they show, but no shape's size stays in the status bar.
LRESULT CMainFrame::OnMsgGraphPara(WPARAM, LPARAM lParam)
{
    auto* pPara = reinterpret_cast<tagGRAPHPARA*>(lParam);
    // Null means that nothing is selected. This path leaves m_nEditMode as it was; only a real
    // record switches it to EDITMODE_SELECT.
    if (pPara == nullptr) {
        ShowPaneText(2, CString());
        return 1;
    }
    m_wndGraphBar.SetDlgData(pPara);
    ShowShapeSize(pPara->rect.Width(), pPara->rect.Height());
    m_nEditMode = EDITMODE_SELECT;
    return 1;
}

LRESULT CMainFrame::OnMsgTextPara(WPARAM, LPARAM lParam)
{
    auto* pInput = reinterpret_cast<tagSTRINGINPUT*>(lParam);
    // A null record changes nothing here, not even the size pane, which OnMsgGraphPara would
    // clear.
    if (pInput == nullptr)
        return 1;
    m_wndArrangeBar.SetFontArrangePara(pInput);
    ShowShapeSize(pInput->dWidth, pInput->dHeight);
    m_nEditMode = EDITMODE_SELECT;
    return 1;
}

LRESULT CMainFrame::OnMsgHandleRect(WPARAM wParam, LPARAM)
{
    // The rectangle comes in wParam, not lParam, and must be a valid CDRect. Only the size pane
    // changes; the bars and m_nEditMode stay as they are.
    const auto* pRect = reinterpret_cast<const CDRect*>(wParam);
    ShowShapeSize(pRect->Width(), pRect->Height());
    return 1;
}

LRESULT CMainFrame::OnMsgShowCharacter(WPARAM wParam, LPARAM lParam)
{
    // wParam carries the character code and lParam its box, which may be null; the size is then
    // shown as 0 by 0.
    const auto* pBox = reinterpret_cast<const CDRect*>(lParam);
    CString format;
    format.LoadString(IDS_STATUS_CHARACTER);
    CString text;
    // Format takes variable arguments, so the CString has to be cast to a plain pointer; the
    // temporary lives until the call ends. Writing 0.0 rather than 0 keeps the arguments
    // floating-point.
    text.Format(format, pBox != nullptr ? pBox->Width() : 0.0, pBox != nullptr ? pBox->Height() : 0.0,
                static_cast<LPCSTR>(CharacterText(wParam)));
    ShowPaneText(3, text);
    return 1;
}

LRESULT CMainFrame::OnMsgCursorPos(WPARAM wParam, LPARAM)
{
    // wParam must point to a CDPoint; it is read during the call and the pointer is not kept.
    ShowCursorPos(*reinterpret_cast<const CDPoint*>(wParam));
    return 1;
}

LRESULT CMainFrame::OnMsgHideDocBars(WPARAM, LPARAM)
{
    ShowDocumentBars(FALSE);
    return 1;
}

LRESULT CMainFrame::OnMsgShowDocBars(WPARAM, LPARAM)
{
    ShowDocumentBars(TRUE);
    return 1;
}

// The font bar shows and fills the attributes of in-place text; the colour is the palette's
// current entry.
LRESULT CMainFrame::OnMsgShowEditInfo(WPARAM, LPARAM lParam)
{
    auto* pInfo = reinterpret_cast<EDITINFO*>(lParam);
    // A null record leaves both the font bar and the palette's current entry untouched.
    if (pInfo == nullptr)
        return 1;
    m_wndFontBar.ChangeFontInfo(pInfo);
    m_wndPalette.SetCurIndex(pInfo->nColorIndex);
    return 1;
}

LRESULT CMainFrame::OnMsgFillEditInfo(WPARAM, LPARAM lParam)
{
    // The reverse of OnMsgShowEditInfo: the sender's own record is filled in place, so it must
    // stay valid until the message has been answered.
    auto* pInfo = reinterpret_cast<EDITINFO*>(lParam);
    if (pInfo == nullptr)
        return 1;
    m_wndFontBar.GetFontInfo(pInfo);
    // Set after the font bar has filled the record, so that the palette's index is the one that
    // stands.
    pInfo->nColorIndex = m_wndPalette.GetCurIndex();
    return 1;
}

LRESULT CMainFrame::OnMsgInstallTool(WPARAM wParam, LPARAM lParam)
{
    // wParam is the tool's command id and lParam the operator itself; the sender gets
    // InstallOperator's own result.
    return InstallOperator(static_cast<UINT>(wParam), reinterpret_cast<COperator*>(lParam));
}

LRESULT CMainFrame::OnMsgUserLibChanged(WPARAM wParam, LPARAM)
{
    m_wndMapLib.ResetUserLib(static_cast<UINT>(wParam));
    return 1;
}

LRESULT CMainFrame::OnMsgGetColor(WPARAM wParam, LPARAM)
{
    // 0 asks for the current colour, so entries are asked for by index plus one: wParam 1 reads
    // entry 0 and wParam 5 reads entry 4.
    const COLORREF colour =
        wParam == 0 ? m_wndPalette.GetCurColor() : m_wndPalette.GetColor(static_cast<int>(wParam) - 1);
    return static_cast<LRESULT>(colour);
}

LRESULT CMainFrame::OnMsgGetColorIndex(WPARAM, LPARAM)
{
    // This is the palette's index as it stands, without the extra one that MM_GETCOLOR expects in
    // wParam.
    return m_wndPalette.GetCurIndex();
}

LRESULT CMainFrame::OnMsgGetLineWidth(WPARAM wParam, LPARAM)
{
    // The width is a double, which an integer LRESULT cannot carry, so it is written through the
    // pointer in wParam. With a null pointer nothing is written, yet the answer is still 1.
    if (wParam != 0)
        *reinterpret_cast<double*>(wParam) = m_wndGraphBar.GetCurrLineWidth();
    return 1;
}

LRESULT CMainFrame::OnMsgPaneChanged(WPARAM, LPARAM)
{
    return 1;
}

BOOL CMainFrame::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct)
{
    // dwData tells this program's own kind of data from others, and is tested before anything in
    // the block is read.
    if (pCopyDataStruct == nullptr || pCopyDataStruct->dwData != COPY_DATA_ID)
        return FALSE;
    // Another program may send this too: only a document path from the same user is taken,
    // never a flag that would choose what the program does with it.
    if (!SameUser(pWnd != nullptr ? pWnd->m_hWnd : nullptr))
        return FALSE;
    // The length comes from cbData, so the text needs no terminator.
    CString path(static_cast<LPCSTR>(pCopyDataStruct->lpData), static_cast<int>(pCopyDataStruct->cbData));
    // Quotes and blanks go first, so that a flag wrapped in them is still caught by the test
    // below: "-x" in quotes becomes -x and is refused, while a quoted path is left bare.
    path.TrimLeft(" \t\"");
    path.TrimRight(" \t\"");
    if (path.IsEmpty() || path[0] == '-' || path[0] == '/')
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    // The sender gets TRUE only if the document was really opened.
    return pApp != nullptr && pApp->OpenDocumentFile(path) != nullptr;
}

void CMainFrame::SetPaletteColors(CView* pSender, CDWordArray& colors, CStringArray& names)
{
    // The list is loaded only when the sender changes, so a second call from the same view does
    // nothing. SetPaletteHatchStyles records the sender too: for a new view the colours must
    // therefore be set before the hatch styles, or this test would skip them.
    if (pSender == nullptr || pSender == m_pPaletteDoc)
        return;
    m_pPaletteDoc = pSender;
    // The sender has been recorded by now even if the palette has no window to fill.
    if (m_wndPalette.m_hWnd != nullptr)
        m_wndPalette.SetColorList(colors, names);
}

void CMainFrame::SetPaletteHatchStyles(CView* pSender, CArray<tagCHATCHSTYLE, tagCHATCHSTYLE&>& styles)
{
    if (pSender == nullptr)
        return;
    // There is no test for a repeated sender here, so the styles are loaded on each call.
    m_pPaletteDoc = pSender;
    m_wndPalette.SetHatchStyles(styles);
}

void CMainFrame::AddPaletteColor(int nIndex, COLORREF colour, LPCSTR lpszName)
{
    CSingleEleDoc* pDoc = GetActiveEleDoc();
    // nIndex serves only as a check: a negative one cancels the addition, and the pool is not told
    // the number.
    if (pDoc == nullptr || nIndex < 0)
        return;
    CString name(lpszName);
    pDoc->m_ItemPool.AddColorRef(colour, name);
}

void CMainFrame::AddPaletteHatchStyle(int nIndex, tagCHATCHSTYLE& style)
{
    CSingleEleDoc* pDoc = GetActiveEleDoc();
    // As in AddPaletteColor, the index is tested but not passed on.
    if (pDoc != nullptr && nIndex >= 0)
        pDoc->m_ItemPool.AddNewHatchStyle(style);
}

void CMainFrame::SetPaletteHatchStyle(int nIndex, tagCHATCHSTYLE& style)
{
    CSingleEleDoc* pDoc = GetActiveEleDoc();
    // Here the index does reach the pool, since it names the style to replace.
    if (pDoc != nullptr && nIndex >= 0)
        pDoc->m_ItemPool.SetHatchStyle(nIndex, style);
}

void CMainFrame::ChangePaletteColor(int nIndex, COLORREF colour, LPCSTR lpszName)
{
    CSingleEleDoc* pDoc = GetActiveEleDoc();
    if (pDoc == nullptr || nIndex < 0)
        return;
    CString name(lpszName);
    pDoc->m_ItemPool.ChangeColorRef(nIndex, colour, name);
    // An existing entry has changed, so shapes already drawn with it need repainting. The null
    // sender makes the update reach all views of the document, the active one included.
    pDoc->UpdateAllViews(nullptr, HINT_CLIENTRECT, nullptr);
}

void CMainFrame::OnPaletteSelect(int nIndex)
{
    CShowView* pView = GetActiveDesignView();
    // While the ID_TOOL_PARTFILL tool is current, choosing a colour does not recolour anything in
    // the view. Otherwise the index goes straight to the design view, so a pane of another class
    // never receives VM_RECOLOR from here.
    if (m_nCurToolID != ID_TOOL_PARTFILL && pView != nullptr)
        pView->SendMessage(VM_RECOLOR, static_cast<WPARAM>(nIndex), 0);
}
