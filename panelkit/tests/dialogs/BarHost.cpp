/*
 * Gives the tests a real frame, status bar and view, and records what the bars and dialogs send
 * them. A message to the frame passes through CBarFrame::WindowProc, which copies the data behind
 * lParam while the sender still holds it and adds an entry to m_Sent; Received and Commands pick
 * from that list. CRecorderView notes the commands routed to it. The Choose helpers send their
 * notification and return when it has been handled, while Type and PressEnter post keys and then
 * need Pump to deliver them.
 */
#include "BarHost.h"

#include <panelkit/BarMessages.h>

#include <itempool/GraphSet.h>
#include <itempool/TextRecords.h>

namespace barhost {

namespace {

// Number of bytes to copy from lParam. For MM_SETTEXTFORMAT wParam is the count of records, so 3
// copies three tagWORDINFO. A message not listed copies nothing, which also keeps a plain number
// or window handle in lParam from being read as an address.
size_t PayloadSize(UINT message, WPARAM wParam)
{
    switch (message) {
    case MM_SETTEXTSIZE:
        return sizeof(double);
    case MM_SETTEXTFORMAT:
        return wParam * sizeof(tagWORDINFO);
    case MM_GRAPHACTION:
        return sizeof(tagGRAPHPARA);
    case MM_SETFONTS:
        return 4 * sizeof(FONTSTRUCT);
    default:
        return 0;
    }
}

} // namespace

IMPLEMENT_DYNCREATE(CRecorderView, CView)

BOOL CRecorderView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // With pHandlerInfo set the call only asks who would handle the command, and other codes are
    // updates of the user interface; neither counts as a command.
    if (nCode == CN_COMMAND && !pHandlerInfo)
        m_Commands.push_back(nID);
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CBarFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message >= WM_USER && message <= WM_USER + 0xFF) || message == WM_COMMAND) {
        Sent sent = {message, wParam, lParam, {}, {}};
        const size_t n = lParam ? PayloadSize(message, wParam) : 0;
        const auto* p = reinterpret_cast<const unsigned char*>(lParam);
        sent.payload.assign(p, p + n);
        // These records hold a string, so they are copied as objects and not as bytes. The other
        // arrangement messages carry a number in lParam and must not be followed.
        if (message == MM_ARRANGE && (wParam == ARRANGE_ARC || wParam == ARRANGE_TOCURVES) && lParam)
            sent.input = *reinterpret_cast<const tagSTRINGINPUT*>(lParam);
        m_Sent.push_back(sent);
        // The private messages end here with the answer 1. WM_COMMAND goes on to the base class,
        // so that it is still routed.
        if (message != WM_COMMAND)
            return 1;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

std::vector<Sent> CBarFrame::Received(UINT message) const
{
    std::vector<Sent> found;
    for (const Sent& sent : m_Sent) {
        if (sent.message == message)
            found.push_back(sent);
    }
    return found;
}

std::vector<Sent> CBarFrame::Commands() const
{
    std::vector<Sent> found;
    for (const Sent& sent : m_Sent) {
        if (sent.message == WM_COMMAND && sent.lParam == 0)
            found.push_back(sent);
    }
    return found;
}

BarHost::BarHost() : m_App("BarHost"), m_pFrame(new CBarFrame), m_pView(nullptr)
{
    m_pFrame->Create(nullptr, "BarHost", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 1000, 500));
    m_App.m_pMainWnd = m_pFrame;
    static const UINT indicators[] = {ID_SEPARATOR};
    m_pFrame->m_wndStatusBar.Create(m_pFrame);
    m_pFrame->m_wndStatusBar.SetIndicators(indicators, 1);
    m_pView = new CRecorderView;
    // This id marks the view as the pane that RecalcLayout fits into the space the bars leave, so
    // the size given here is only a start.
    m_pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), m_pFrame, AFX_IDW_PANE_FIRST);
    m_pFrame->SetActiveView(m_pView);
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->RecalcLayout();
    m_pFrame->UpdateWindow();
    Pump();
}

BarHost::~BarHost()
{
    // Cleared first, so that the frame is no longer the application's main window when it is
    // destroyed.
    m_App.m_pMainWnd = nullptr;
    m_pFrame->DestroyWindow();
    Pump();
}

// Returns as soon as the queue is empty and never waits. A message that pre-translation consumes
// is not dispatched.
void BarHost::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (m_App.PreTranslateMessage(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void Choose(CComboBox& list, int nEntry)
{
    // SetCurSel sends no notification of its own, so the parent is told by hand. The call returns
    // after the handler has finished, including a modal dialog it opens.
    list.SetCurSel(nEntry);
    list.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE),
                                  reinterpret_cast<LPARAM>(list.m_hWnd));
}

void Choose(CListBox& list, int nEntry)
{
    list.SetCurSel(nEntry);
    list.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), LBN_SELCHANGE),
                                  reinterpret_cast<LPARAM>(list.m_hWnd));
}

void ChooseIn(HWND hDialog, int nID, int nEntry)
{
    HWND hList = GetDlgItem(hDialog, nID);
    char name[16] = {};
    GetClassNameA(hList, name, sizeof(name));
    // Combo and list boxes have different messages and notification codes, so the window class
    // decides which pair is sent.
    const bool bCombo = lstrcmpiA(name, "ComboBox") == 0;
    SendMessageA(hList, bCombo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(nEntry), 0);
    SendMessageA(hDialog, WM_COMMAND, MAKEWPARAM(nID, bCombo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(hList));
}

void Type(BarHost& host, HWND hField, const std::string& text)
{
    SendMessageA(hField, EM_SETSEL, 0, -1);
    SendMessageA(hField, WM_CLEAR, 0, 0);
    // Posted byte by byte, so a double-byte character arrives as two messages. The cast to BYTE
    // keeps bytes from 0x80 up from becoming negative.
    for (char ch : text)
        PostMessageA(hField, WM_CHAR, static_cast<BYTE>(ch), 1);
    host.Pump();
}

void PressEnter(BarHost& host, HWND hField)
{
    PostMessageA(hField, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(hField, WM_KEYUP, VK_RETURN, 0xC01C0001);
    host.Pump();
}

HWND FieldOf(const CComboBox& list)
{
    // Null if the combo box has no child window, as with a plain drop-down list.
    return GetWindow(list.m_hWnd, GW_CHILD);
}

std::string TextOf(HWND hWnd)
{
    char text[256] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

} // namespace barhost
