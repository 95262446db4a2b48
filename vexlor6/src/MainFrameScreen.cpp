/*
 * Writes the shortcut keys into the menus as they open, handles the closing of the frame, and
 * switches between the full-screen and the normal layout. The key texts come from the frame's
 * accelerator table at each opening, so the menu follows the table in use. The two screen commands
 * set the control bars and captions first and then send the active document window its view
 * commands; m_nFullScreen, written last, tells the update handler which of the two to check.
 */
#include "MainFrame.h"

#include "Vexlor6Res.h"

#include <classlib/String.h>

#include <vector>

namespace {

const UINT MRU_FIRST = 57616;
const UINT MRU_LAST = 57631;
const int MENU_TEXT_MAX = 256;
const int KEY_NAME_MAX = 128;

// The result starts with the tab that sets it apart from the item's own text: FCONTROL and
// FVIRTKEY with key 'S' give "\tCtrl+S".
CString KeyText(const ACCEL& accel)
{
    CString text("\t");
    if (accel.fVirt & FALT)
        text += "Alt+";
    if (accel.fVirt & FCONTROL)
        text += "Ctrl+";
    if (accel.fVirt & FSHIFT)
        text += "Shift+";
    // Without FVIRTKEY the key is a character code, not a key code, and is shown as it is.
    if (!(accel.fVirt & FVIRTKEY)) {
        text += static_cast<char>(accel.key);
        return text;
    }
    char name[KEY_NAME_MAX] = {};
    const UINT nScan = MapVirtualKeyA(accel.key, MAPVK_VK_TO_VSC);
    // The call expects the scan code from bit 16 up, as in a key message's lParam. If it fails,
    // the zeroed buffer adds nothing.
    GetKeyNameTextA(static_cast<LONG>(nScan << 16), name, KEY_NAME_MAX - 1);
    text += name;
    return text;
}

// Every item of the menu shows the first key the accelerator table gives its command.
void WriteKeyTexts(HMENU hMenu, HACCEL hAccel)
{
    const int nAccels = hAccel != nullptr ? CopyAcceleratorTableA(hAccel, nullptr, 0) : 0;
    if (nAccels <= 0)
        return;
    std::vector<ACCEL> accels(static_cast<size_t>(nAccels));
    CopyAcceleratorTableA(hAccel, accels.data(), nAccels);
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
        const UINT nID = GetMenuItemID(hMenu, i);
        // Separators report 0 and submenus -1; neither has a command to look up. Items in the MRU
        // range keep their text untouched.
        if (nID == 0 || nID == static_cast<UINT>(-1) || (nID >= MRU_FIRST && nID <= MRU_LAST))
            continue;
        const ACCEL* pFound = nullptr;
        for (const ACCEL& accel : accels) {
            if (accel.cmd == nID) {
                pFound = &accel;
                break;
            }
        }
        if (pFound == nullptr)
            continue;
        char text[MENU_TEXT_MAX] = {};
        GetMenuStringA(hMenu, static_cast<UINT>(i), text, MENU_TEXT_MAX - 1, MF_BYPOSITION);
        CString item(text);
        const int nTab = item.Find('\t');
        // The old key text is cut off first, or each opening would add another: "&Save\tCtrl+S"
        // has its tab at 5 and becomes "&Save".
        if (nTab > 0)
            item = item.Left(nTab);
        item += KeyText(*pFound);
        // ModifyMenu replaces the item's flags too, so the grey and check marks set by
        // OnInitMenuPopupMsg are read back and passed on.
        const UINT nState = GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & 0xFF;
        ModifyMenuA(hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING | nState, nID, item);
    }
}

} // namespace

LRESULT CMainFrame::OnInitMenuPopupKeys(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = OnInitMenuPopupMsg(wParam, lParam);
    // A nonzero high word marks the window menu, which is left alone.
    if (!HIWORD(lParam))
        WriteKeyTexts(reinterpret_cast<HMENU>(wParam), m_hAccelTable);
    return result;
}

// Under a modal dialog (the welcome dialog of the first document among them) the frame stays:
// closing it would delete the document and frames the dialog's caller goes on with.
void CMainFrame::OnClose()
{
    if (!IsWindowEnabled())
        return;
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    CString path(module);
    const int nSlash = path.ReverseFind('\\');
    path = (nSlash >= 0 ? path.Left(nSlash) : CString()) + "\\vexlor6.hlp";
    WinHelpA(m_hWnd, path, HELP_QUIT, 0);
    CMDIFrameWnd::OnClose();
}

void CMainFrame::OnFullScreen()
{
    ShowControlBar(&m_wndStandardBar, FALSE, TRUE);
    ShowControlBar(&m_wndTextAttrBar, FALSE, FALSE);
    ShowControlBar(&m_wndZoomBar, FALSE, FALSE);
    DockControlBar(&m_wndKnotEditBar, AFX_IDW_DOCKBAR_LEFT);
    CMDIChildWnd* pChild = MDIGetActive();
    ShowControlBar(&m_wndModeBar, pChild != nullptr, FALSE);
    ShowControlBar(&m_wndAlignBar, FALSE, FALSE);
    ShowControlBar(&m_wndTableBar, FALSE, FALSE);
    ShowControlBar(&m_wndStatusBar, FALSE, FALSE);
    // SWP_FRAMECHANGED makes Windows work out the frame again without the caption. The window
    // keeps its position and size.
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    RecalcLayout();
    if (pChild != nullptr) {
        pChild->SendMessage(WM_COMMAND, ID_VIEW_RULERS);
        pChild->ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
        pChild->SendMessage(WM_COMMAND, ID_VIEW_REDRAWALL);
        pChild->SendMessage(WM_COMMAND, ID_VIEW_WHOLEPAGE);
        if (!pChild->IsZoomed())
            pChild->MDIMaximize();
    }
    m_nFullScreen = 1;
}

// What showed before full screen is not recorded: the bars follow from whether a document is open,
// and the align and table bars stay hidden.
void CMainFrame::OnNormalScreen()
{
    ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
    CMDIChildWnd* pChild = MDIGetActive();
    const BOOL bDocument = pChild != nullptr;
    ShowControlBar(&m_wndStandardBar, bDocument, FALSE);
    ShowControlBar(&m_wndTextAttrBar, bDocument, FALSE);
    ShowControlBar(&m_wndZoomBar, bDocument, FALSE);
    DockControlBar(&m_wndKnotEditBar, AFX_IDW_DOCKBAR_LEFT);
    ShowControlBar(&m_wndModeBar, bDocument, FALSE);
    ShowControlBar(&m_wndAlignBar, FALSE, FALSE);
    ShowControlBar(&m_wndTableBar, FALSE, FALSE);
    ShowControlBar(&m_wndStatusBar, TRUE, FALSE);
    RecalcLayout();
    if (pChild != nullptr) {
        pChild->SendMessage(WM_COMMAND, ID_VIEW_RULERS);
        pChild->ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
        pChild->MDIMaximize();
        pChild->SendMessage(WM_COMMAND, ID_VIEW_REDRAWALL);
        pChild->SendMessage(WM_COMMAND, ID_VIEW_WHOLEPAGE);
        if (!pChild->IsZoomed())
            pChild->MDIMaximize();
    }
    m_nFullScreen = 0;
}

void CMainFrame::OnUpdateScreenMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(pCmdUI->m_nID == ID_VIEW_FULLSCREEN ? m_nFullScreen == 1 : m_nFullScreen == 0);
}
