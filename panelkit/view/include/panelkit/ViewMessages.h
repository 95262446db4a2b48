#pragma once
// Window messages of the design view, the tools and the main window (WM_USER + n).
// The numbers are fixed: the text set, the tool bars and the dialogs send them by number.
#include <windows.h>

enum : UINT {
    // Answered by the design view.
    VM_HSCROLL = WM_USER + 2,          // 0x402: wParam thumb position, lParam scroll maximum
    VM_VSCROLL = WM_USER + 3,          // 0x403
    VM_HIDECARET = WM_USER + 5,        // 0x405
    VM_RECOLOR = WM_USER + 6,          // 0x406: wParam palette index
    VM_TRANSFORM = WM_USER + 20,       // 0x414: wParam copy choice, lParam CMatric* valid during the call
    VM_REFRESH = WM_USER + 22,         // 0x416: wParam refresh kind, lParam page rectangle or 0
    VM_GETPAGERECT = WM_USER + 35,     // 0x423: lParam CDRect*
    VM_CREATEHCARET = WM_USER + 36,    // 0x424
    VM_CREATEVCARET = WM_USER + 37,    // 0x425
    VM_SETCARETPOS = WM_USER + 38,     // 0x426
    VM_SHOWPAGE = WM_USER + 39,        // 0x427: lParam page
    VM_PAGETOCLIENT = WM_USER + 41,    // 0x429: wParam RECT* out, lParam CDRect* in
    VM_CLIENTTOPAGE = WM_USER + 42,    // 0x42A: wParam RECT* in, lParam CDRect* out
    VM_INVERTRGN = WM_USER + 43,       // 0x42B: lParam CRgn* or 0
    VM_GETCURRPAGE = WM_USER + 44,     // 0x42C
    VM_NOERASE = WM_USER + 45,         // 0x42D
    VM_COPYCLEAN = WM_USER + 46,       // 0x42E: wParam RECT*
    VM_COPYDIRTY = WM_USER + 47,       // 0x42F: wParam RECT*
    VM_REDRAWALL = WM_USER + 48,       // 0x430
    VM_GETSLCTDC = WM_USER + 49,       // 0x431: wParam CDC**, lParam CGdiObject**
    VM_RELEASESLCTDC = WM_USER + 50,   // 0x432: wParam CDC*, lParam CGdiObject*
    VM_GETDRAWOUTPUT = WM_USER + 51,   // 0x433: lParam CDrawOutput**
    VM_HINTPREVIEW = WM_USER + 65,     // 0x441: wParam 2 vertical, else horizontal; lParam packed point
    VM_HINTADD = WM_USER + 66,         // 0x442
    VM_HANDLETOOLEND = WM_USER + 79,   // 0x44F: wParam element id

    // Sent by the view to its frame.
    FM_SCROLLINFO = WM_USER + 70,      // 0x446: wParam CDSize* extent, lParam CDRect* client area
    FM_RULERINFO = WM_USER + 71,       // 0x447: wParam tagRULERINFO*
    FM_CURSORPOS = WM_USER + 72,       // 0x448: wParam CDPoint* in user coordinates
    FM_PAGESHOWN = WM_USER + 73,       // 0x449: wParam page

    // Sent to the main window and answered there.
    MM_GRAPHPARA = WM_USER + 13,       // 0x40D: lParam tagGRAPHPARA* or 0
    MM_SHOWEDITINFO = WM_USER + 33,    // 0x421: lParam EDITINFO* for the font bar to show
    MM_FILLEDITINFO = WM_USER + 34,    // 0x422: lParam EDITINFO* to fill from the font bar
    MM_TEXTPARA = WM_USER + 55,        // 0x437: lParam tagSTRINGINPUT*
    MM_GETCOLOR = WM_USER + 74,        // 0x44A: wParam 0 current entry, n entry n-1
    MM_GETCOLORINDEX = WM_USER + 75,   // 0x44B
    MM_GETLINEWIDTH = WM_USER + 76,    // 0x44C: wParam double*
    MM_HANDLERECT = WM_USER + 77       // 0x44D: wParam CDRect* whose size the status bar shows
};

// Packs a client point as the ruler and the text set send it: x low, y high.
inline LPARAM PackClientPoint(int x, int y)
{
    return static_cast<LPARAM>((static_cast<DWORD>(y) << 16) | (static_cast<DWORD>(x) & 0xFFFF));
}
