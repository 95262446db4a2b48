// Mouse, keyboard and input-method events of the design view: to the main window's tool, the
// text editor or the view's own selection tools.
#include "Vexlor6View.h"

#include "ChildFrame.h"
#include "MainFrame.h"
#include "ShellMessages.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <geomath/Matric.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>
#include <panelkit/Operator.h>

#include <imm.h>

#include <vector>

namespace {

// Zero-based positions of the submenus in m_ContextMenu, handed by ShowPopup to GetSubMenu: 1
// picks the second submenu. Reordering the menu resource means changing these numbers with it.
enum {
    POPUP_LINEARC = 1,
    POPUP_KNOTEDIT = 2,
    POPUP_ELEMENT = 3,
    POPUP_VIEW = 4,
    POPUP_TEXT = 5
};

// In radians, about 1.5708.
const double QUARTER_TURN = 3.14159265 / 2.0;

int IsArrowKey(UINT nKey)
{
    // VK_LEFT, VK_UP, VK_RIGHT and VK_DOWN are the consecutive codes 0x25 to 0x28, so one range
    // test covers the four.
    return nKey >= VK_LEFT && nKey <= VK_DOWN;
}

// Points on the edges count as inside. The rectangle must have left <= right and top <= bottom;
// one with swapped sides holds no point.
int Holds(const CDRect& rect, CDPoint point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

} // namespace

// A tool without a view is bound here; one of another view only when it may change views.
COperator* CVexlor6View::BindForPress(COperator* pTool)
{
    if (pTool->GetView() == nullptr) {
        pTool->SetViewAndDoc(this, GetDocument());
        return pTool;
    }
    if (pTool->GetView() == this)
        return pTool;
    // With nullptr the press is dropped: OnLButtonDown is already in its tool branch and does not
    // fall back to text or selection handling.
    if (!pTool->CanbeChangeView())
        return nullptr;
    // What the tool began in the other view is ended while it is still bound there; only then does
    // it get the new view.
    pTool->EndOperator(1);
    pTool->SetViewAndDoc(this, GetDocument());
    return pTool;
}

// Unlike BindForPress this does not ask CanbeChangeView: a key takes the active tool over to this
// view in every case.
void CVexlor6View::BindForKey(COperator* pTool)
{
    if (pTool->GetView() == this)
        return;
    if (pTool->GetView() != nullptr)
        pTool->EndOperator(1);
    pTool->SetViewAndDoc(this, GetDocument());
}

// Gives nullptr for a tool that is unbound or bound to another view. Moves and releases go through
// here, so they do not bind a tool; a press, a key or the context menu does that.
COperator* CVexlor6View::ToolOfThisView() const
{
    CMainFrame* pFrame = Frame();
    COperator* pTool = pFrame != nullptr ? pFrame->GetActiveOperator() : nullptr;
    return pTool != nullptr && pTool->GetView() == this ? pTool : nullptr;
}

void CVexlor6View::OnLButtonDown(UINT nFlags, CPoint point)
{
    TakeFocus();
    CDPoint page = PagePoint(point);
    // SnapPoint may change the point in place, so the tool, the text editor and the selection code
    // below all get the snapped position.
    SnapPoint(page);
    CMainFrame* pFrame = Frame();
    COperator* pTool = pFrame != nullptr ? pFrame->GetActiveOperator() : nullptr;
    if (pTool != nullptr) {
        pTool = BindForPress(pTool);
        if (pTool != nullptr)
            pTool->OnLButtonDown(this, nFlags, page);
    } else if (EditMode() == EDITMODE_TEXT) {
        Pool().OnLButtonDown(this, &m_DrawOutput, nFlags, page, m_nCurrPage, 1);
        TakeFocus();
    } else if (EditMode() == EDITMODE_SELECT) {
        PressInSelectMode(nFlags, page);
    }
    Default();
}

// The hit code decides what the drag will be: 0 starts a selection rectangle, 20 to 22 go to the
// table set, and other codes start a handle tool on the element found. What is set here
// (m_pSlctTool, m_pEditTool or m_bTableDrag) is used by OnMouseMove and cleared by
// ReleaseSelectionTools.
void CVexlor6View::PressInSelectMode(UINT nFlags, CDPoint point)
{
    CItemPool& pool = Pool();
    pool.FinishOperator();
    int nID = -1;
    const int nHit = pool.GetCursorStatus(point, GetHandleSize(), m_nCurrPage, nID);
    if (nHit == 0) {
        // A tool may still be here if an earlier press was not followed by a release in this view;
        // deleting nullptr does nothing.
        delete m_pSlctTool;
        m_pSlctTool = new CRectSlctOperator(this, GetDocument(), 2);
        m_pSlctTool->OnLButtonDown(this, nFlags, point);
        return;
    }
    if (nHit >= 20 && nHit <= 22) {
        CTableSet* pTables = pool.GetTableSet();
        if (pTables == nullptr)
            return;
        pTables->SetActiveTypeID(pool.GetEleTypeID(nID));
        pTables->OnLButtonDown(this, &m_DrawOutput, nFlags, point, m_nCurrPage);
        // A table drag has no tool object of its own, so this flag is what makes later moves and
        // the release reach the table set.
        m_bTableDrag = 1;
        return;
    }
    StartHandleTool(nFlags, point, nID, nHit);
}

void CVexlor6View::StartHandleTool(UINT nFlags, CDPoint point, int nID, int nHit)
{
    CItemPool& pool = Pool();
    CDRect rect = pool.GetEleRectOut(nID);
    // An element with an empty outline rectangle gets no handle tool, and a tool from before stays
    // as it is.
    if (rect.IsRectEmpty())
        return;
    delete m_pEditTool;
    m_pEditTool = new CRectEditTool(this, GetDocument(), nID, &rect, nHit);
    const int nSelected = pool.GetSelEleNumbers();
    // Called with the whole selection count before the loop writes into m_pRelativeRect. The
    // pressed element is skipped there, so the count is set again afterwards: with three selected,
    // the pressed one among them, two rectangles are stored and m_nRelativeNum becomes 2.
    m_pEditTool->SetRelativeRectNumbers(nSelected);
    int nCompanions = 0;
    for (int i = 0; i < nSelected; i++) {
        const int nOther = pool.GetSelEleID(i);
        if (nOther != nID)
            m_pEditTool->m_pRelativeRect[nCompanions++] = pool.GetEleRectOut(nOther);
    }
    m_pEditTool->m_nRelativeNum = nCompanions;
    m_pEditTool->OnLButtonDown(this, nFlags, point);
}

void CVexlor6View::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDPoint page = PagePoint(point);
    SetPointerOutside(0);
    SnapPoint(page);
    COperator* pTool = ToolOfThisView();
    if (pTool != nullptr)
        pTool->OnLButtonUp(this, nFlags, page);
    else if (EditMode() == EDITMODE_TEXT)
        Pool().OnLButtonUp(this, &m_DrawOutput, nFlags, page, m_nCurrPage, 1);
    else if (EditMode() == EDITMODE_SELECT)
        ReleaseSelectionTools(nFlags, page);
    Default();
}

// At most one drag is finished per release, looked for in the order selection rectangle, handle
// tool, table.
void CVexlor6View::ReleaseSelectionTools(UINT nFlags, CDPoint point)
{
    if (m_pSlctTool != nullptr) {
        CRectSlctOperator* pTool = m_pSlctTool;
        // The member is cleared before the tool runs, so code reached from its OnLButtonUp finds
        // no tool in progress and no pointer is left to the object deleted below.
        m_pSlctTool = nullptr;
        pTool->OnLButtonUp(this, nFlags, point);
        delete pTool;
        return;
    }
    if (m_pEditTool != nullptr) {
        CRectEditTool* pTool = m_pEditTool;
        m_pEditTool = nullptr;
        pTool->OnLButtonUp(this, nFlags, point);
        delete pTool;
        return;
    }
    if (!m_bTableDrag)
        return;
    m_bTableDrag = 0;
    CTableSet* pTables = Pool().GetTableSet();
    if (pTables != nullptr)
        pTables->OnLButtonUp(this, &m_DrawOutput, nFlags, point, m_nCurrPage);
}

void CVexlor6View::MoveCursorToSnap(CDPoint snapped, CPoint client)
{
    CPoint target = m_DrawOutput.PPtoCP(snapped);
    // SetCursorPos can bring another mouse move. Moving the pointer only when it is off the
    // snapped pixel lets that next move find it in place and stop.
    if (target != client) {
        ClientToScreen(&target);
        SetCursorPos(target.x, target.y);
    }
    SetCursor(LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_SNAP)));
}

void CVexlor6View::OnMouseMove(UINT nFlags, CPoint point)
{
    CDPoint page = PagePoint(point);
    if (SnapPoint(page))
        MoveCursorToSnap(page, point);
    CRect client;
    GetClientRect(&client);
    // PtInRect leaves out the right and bottom edges: in a client area 800 wide, x = 799 is inside
    // and x = 800 outside.
    SetPointerOutside(client.PtInRect(point) ? 0 : 1);
    const int bButton = (nFlags & MK_LBUTTON) != 0;
    COperator* pTool = ToolOfThisView();
    if (pTool != nullptr) {
        pTool->OnMouseMove(this, nFlags, page);
    } else if (EditMode() == EDITMODE_TEXT && bButton) {
        Pool().OnMouseMove(this, &m_DrawOutput, nFlags, page, m_nCurrPage, 1);
    } else if (EditMode() == EDITMODE_SELECT && bButton) {
        Pool().FinishOperator();
        if (m_pSlctTool != nullptr)
            m_pSlctTool->OnMouseMove(this, nFlags, page);
        else if (m_pEditTool != nullptr)
            m_pEditTool->OnMouseMove(this, nFlags, page);
        else if (m_bTableDrag && Pool().GetTableSet() != nullptr)
            Pool().GetTableSet()->OnMouseMove(this, &m_DrawOutput, nFlags, page, m_nCurrPage);
    }
    // PPtoUP works on a copy. The cursor display and the rulers get the snapped position, not the
    // raw mouse position.
    CDPoint user = page;
    PPtoUP(user);
    if (Frame() != nullptr)
        Frame()->ShowCursorPos(user);
    if (ChildFrame() != nullptr)
        ChildFrame()->SetRulerPos(user);
    Default();
}

// Default passes on the message being handled with its original parameters, so the arguments are
// not needed here.
BOOL CVexlor6View::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}

void CVexlor6View::OnRButtonDown(UINT, CPoint point)
{
    CDPoint page = PagePoint(point);
    SnapPoint(page);
    Default();
}

void CVexlor6View::OnRButtonUp(UINT, CPoint)
{
    Default();
}

// The rotate tool picks its cursor by position; other tools get a fixed one, with the cross where
// LoadOperatorCursor gives none. The result is 0 on every path, which OnSetCursor returns as
// FALSE.
int CVexlor6View::SetToolCursor(UINT nTool, CDPoint point)
{
    if (nTool == ID_TRANS_ROTATE) {
        CMainFrame* pFrame = Frame();
        COperator* pTool = pFrame != nullptr ? pFrame->GetActiveOperator() : nullptr;
        if (pTool != nullptr)
            pTool->SetCursorByPosition(point);
        return 0;
    }
    if (nTool == ID_TOOL_HCUTLINE || nTool == ID_TOOL_VCUTLINE) {
        SetCursor(LoadCursorA(nullptr, IDC_CROSS));
        return 0;
    }
    if (nTool == ID_TOOL_ZOOMMOVE) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZEALL));
        return 0;
    }
    HCURSOR hCursor = LoadOperatorCursor(nTool);
    SetCursor(hCursor != nullptr ? hCursor : LoadCursorA(nullptr, IDC_CROSS));
    return 0;
}

BOOL CVexlor6View::OnSetCursor(CWnd*, UINT nHitTest, UINT)
{
    // The message carries no position, so the pointer is read from the system and converted to
    // client coordinates.
    CPoint cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CDPoint page = PagePoint(cursor);
    const int bSnapped = SnapPoint(page);
    if (nHitTest != HTCLIENT)
        return static_cast<BOOL>(Default());
    if (bSnapped && m_DrawOutput.PPtoCP(page) != cursor) {
        MoveCursorToSnap(page, cursor);
        return FALSE;
    }
    CMainFrame* pFrame = Frame();
    // A current tool's cursor comes before that of the edit mode.
    if (pFrame != nullptr && pFrame->GetCurToolID() != 0)
        return SetToolCursor(pFrame->GetCurToolID(), page);
    const int nMode = EditMode();
    if (nMode == EDITMODE_TEXT) {
        SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
        return FALSE;
    }
    if (nMode != EDITMODE_SELECT)
        return static_cast<BOOL>(Default());
    int nID = -1;
    // The same hit test as in PressInSelectMode, so the cursor shown matches what a press at this
    // point would start.
    SetCurrCursorStatus(Pool().GetCursorStatus(page, GetHandleSize(), m_nCurrPage, nID));
    return FALSE;
}

void CVexlor6View::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CMainFrame* pFrame = Frame();
    COperator* pTool = pFrame != nullptr ? pFrame->GetActiveOperator() : nullptr;
    if (pTool != nullptr) {
        BindForKey(pTool);
        pTool->OnKeyDown(this, nChar, nFlags);
    } else if (EditMode() == EDITMODE_TEXT) {
        Pool().OnKeyDown(this, &m_DrawOutput, nChar, nRepCnt, nFlags, m_nCurrPage, 1);
    } else if (EditMode() == EDITMODE_SELECT) {
        if (IsArrowKey(nChar))
            MoveSelectionRun(nChar);
        else if (nChar == VK_DELETE)
            DeleteSelection();
    }
    Default();
}

// Moves the selection by one screen pixel, converted to page units, and returns the step in pixels
// for the caller to add up. If a pixel is 0.25 page units, VK_LEFT moves by (-0.25, 0) and returns
// (-1, 0). With nothing selected the step is (0, 0) and the document is not marked.
CPoint CVexlor6View::MoveSelectionByKey(UINT nKey)
{
    CItemPool& pool = Pool();
    if (pool.GetSelEleNumbers() == 0)
        return CPoint(0, 0);
    const double dPixel = m_DrawOutput.CPtoPP(1);
    CPoint step(0, 0);
    switch (nKey) {
    case VK_LEFT:
        step = CPoint(-1, 0);
        break;
    case VK_UP:
        step = CPoint(0, -1);
        break;
    case VK_RIGHT:
        step = CPoint(1, 0);
        break;
    case VK_DOWN:
        step = CPoint(0, 1);
        break;
    default:
        break;
    }
    pool.MoveAllSlct(CDPoint(step.x * dPixel, step.y * dPixel));
    GetDocument()->SetModifiedFlag(TRUE);
    return step;
}

// Only repeated arrow keys are taken from the queue: a typed character or another key
// waiting behind them stays there for its own handler.
void CVexlor6View::MoveSelectionRun(UINT nKey)
{
    // The whole run of keys lies between one StartEdit and one EndEdit.
    StartEdit();
    CPoint shift(0, 0);
    for (;;) {
        const CPoint step = MoveSelectionByKey(nKey);
        shift.Offset(step.x, step.y);
        MSG msg;
        // The range takes in key-down, key-up and character messages. The next one is only looked
        // at, so a key-up or a character ends the run and stays queued.
        if (!PeekMessageA(&msg, m_hWnd, WM_KEYFIRST, WM_KEYFIRST + 8, PM_NOREMOVE))
            break;
        if (msg.message != WM_KEYDOWN || !IsArrowKey(static_cast<UINT>(msg.wParam)))
            break;
        PeekMessageA(&msg, m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
        nKey = static_cast<UINT>(msg.wParam);
    }
    EndEdit();
    // The selection's bitmap is shifted once by the sum: three steps right and one up give (3,
    // -1).
    MoveBitmap(m_pSlctBmp, shift, 1);
    RedrawNow();
}

// An edit is begun only when something is selected; the selection bitmap and the view are renewed
// either way.
void CVexlor6View::DeleteSelection()
{
    if (Pool().GetSelEleNumbers() > 0) {
        StartEdit();
        Pool().RemoveAllSlct();
        EndEdit();
    }
    PrepareSlctBmp();
    RedrawNow();
}

void CVexlor6View::TurnSelection()
{
    StartEdit();
    CItemPool& pool = Pool();
    for (int i = 0; i < pool.GetSelEleNumbers(); i++) {
        const int nID = pool.GetSelEleID(i);
        const CDRect rect = pool.GetEleRectOut(nID);
        // Each element turns about its own centre, not the selection's. A rectangle from (0, 0) to
        // (10, 4) turns about (5, 2) and then covers (3, -3) to (7, 7).
        CMatric turn = GetRotateMatric((rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0, QUARTER_TURN);
        pool.Trans2DimEle(&turn, nID);
    }
    EndEdit();
    OnMsgRefresh(1, 0);
}

void CVexlor6View::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const int nMode = EditMode();
    if (nMode == EDITMODE_TEXT) {
        StartEdit();
        Pool().OnChar(this, &m_DrawOutput, nChar, nRepCnt, nFlags, m_nCurrPage, 1);
        EndEdit();
    } else if (nMode == EDITMODE_SELECT && nChar == ' ' && Pool().GetSelEleNumbers() > 0) {
        TurnSelection();
    }
    Default();
}

// The bytes need no terminator: they are copied and a zero is added that nLength does not count.
// They are typed as one edit, so a two-byte character is not split.
void CVexlor6View::TypeBytes(const char* pBytes, int nLength)
{
    std::vector<char> text(pBytes, pBytes + nLength);
    text.push_back('\0');
    StartEdit();
    Pool().OnChar(this, &m_DrawOutput, text.data(), nLength, m_nCurrPage, 1);
    EndEdit();
}

LRESULT CVexlor6View::OnImeComposition(WPARAM wParam, LPARAM lParam)
{
    // Only finished text in text mode is taken here; composition still under way, and other modes,
    // get the default handling.
    if (EditMode() != EDITMODE_TEXT || (lParam & GCS_RESULTSTR) == 0)
        return DefWindowProc(WM_IME_COMPOSITION, wParam, lParam);
    // The character may come in wParam itself, lead byte high: 0xB0A1 is typed as the bytes B0 A1,
    // and 0x0041 as the single byte 41.
    if (wParam != 0) {
        // A single-byte character comes without a lead byte: a zero in its place would type
        // nothing and still take the selection away.
        const char bytes[2] = {static_cast<char>((wParam >> 8) & 0xFF), static_cast<char>(wParam & 0xFF)};
        if (bytes[0] == 0)
            TypeBytes(bytes + 1, 1);
        else
            TypeBytes(bytes, 2);
        // Returning without the default handling keeps the same text from arriving a second time
        // as character messages.
        return 1;
    }
    HIMC hContext = ImmGetContext(m_hWnd);
    if (hContext == nullptr)
        return 1;
    // With no buffer the call returns the length in bytes. Errors are negative, so the tests for
    // more than zero drop them as well as empty results.
    const LONG nBytes = ImmGetCompositionStringA(hContext, GCS_RESULTSTR, nullptr, 0);
    if (nBytes > 0) {
        std::vector<char> text(static_cast<size_t>(nBytes) + 2, '\0');
        const LONG nRead = ImmGetCompositionStringA(hContext, GCS_RESULTSTR, text.data(), static_cast<DWORD>(nBytes));
        if (nRead > 0)
            TypeBytes(text.data(), static_cast<int>(nRead));
    }
    ImmReleaseContext(m_hWnd, hContext);
    return 1;
}

void CVexlor6View::ShowPopup(int nPopup, CPoint screen)
{
    CMenu* pPopup = m_ContextMenu.GetSubMenu(nPopup);
    if (pPopup == nullptr || Frame() == nullptr)
        return;
    // The main frame owns the menu, so the chosen command goes there and not to this view. The
    // position is in screen coordinates.
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, Frame());
}

void CVexlor6View::OnContextMenu(CWnd*, CPoint point)
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    CPoint client = point;
    ScreenToClient(&client);
    const CDPoint page = PagePoint(client);
    if (pFrame->GetEditMode() == EDITMODE_TEXT) {
        // SendMessage returns only after the command has been handled, so the text menu opens
        // after the switch has been carried out.
        pFrame->SendMessage(WM_COMMAND, ID_MODE_SELECT);
        ShowPopup(POPUP_TEXT, point);
        return;
    }
    if (pFrame->GetEditMode() != EDITMODE_SELECT || pFrame->GetActiveOperator() != nullptr) {
        ContextMenuOfTool(point, page);
        return;
    }
    ContextMenuOfSelection(point, page);
}

// The caller has checked that the main frame exists. The order matters: the continuous tool has
// its own menu, then the tool may use the click itself, and only then is it ended.
void CVexlor6View::ContextMenuOfTool(CPoint screen, CDPoint point)
{
    CMainFrame* pFrame = Frame();
    if (pFrame->GetCurToolID() == ID_TOOL_CONTINUOUS) {
        ShowPopup(POPUP_LINEARC, screen);
        return;
    }
    COperator* pTool = pFrame->GetActiveOperator();
    if (pTool == nullptr)
        return;
    if (pTool->GetView() == nullptr)
        pTool->SetViewAndDoc(this, GetDocument());
    // A result of 0 means the tool has dealt with the click, so it goes on and no menu appears.
    if (pTool->GetView() == this && pTool->OnRButtonDown(this, 0, point) == 0)
        return;
    // Worked out before a tool is ended, so the choice rests on the state at the time of the
    // click.
    const int bKnotPopup = pFrame->GetEditMode() == EDITMODE_KNOT && pFrame->GetNodeEditKind() <= 1;
    if (pTool == pFrame->GetOperator()) {
        if (bKnotPopup) {
            ShowPopup(POPUP_KNOTEDIT, screen);
        } else {
            pFrame->EndOperator();
            pFrame->SendMessage(WM_COMMAND, ID_MODE_SELECT);
        }
    } else {
        // The active tool is not the one GetOperator gives, so only the temporary one ends and the
        // edit mode is not switched.
        pFrame->EndTempOperator();
        if (bKnotPopup)
            ShowPopup(POPUP_KNOTEDIT, screen);
    }
    Default();
}

// The first selected element whose rectangle holds the point decides the menu. A click outside all
// of them gives the view's menu, even over an element that is not selected.
void CVexlor6View::ContextMenuOfSelection(CPoint screen, CDPoint point)
{
    CItemPool& pool = Pool();
    for (int i = 0; i < pool.GetSelEleNumbers(); i++) {
        const int nID = pool.GetSelEleID(i);
        if (!Holds(pool.GetEleRectOut(nID), point))
            continue;
        ShowPopup(pool.GetRelTextSet(nID) != nullptr ? POPUP_TEXT : POPUP_ELEMENT, screen);
        return;
    }
    ShowPopup(POPUP_VIEW, screen);
}
