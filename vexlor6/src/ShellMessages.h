#pragma once
// Window messages of the main program that the design view library does not declare: the
// ones the main window relays to the design view beyond the tool bars' (panelkit/BarMessages.h),
// the view's own notifications and the child frame's. The numbers are fixed: the libraries'
// tool bars and tools send them by number.
#include <panelkit/BarMessages.h>

#include <windows.h>

enum : UINT {
    // To the child frame.
    CM_PANESHOWN = WM_USER + 4,        // 0x404: the pane that shows now
    CM_PAGECHOSEN = WM_USER + 9,       // 0x409: lParam the page from 0

    // Relayed by the main window to the design view.
    VM_NEWTEXT = WM_USER + 23,         // 0x417: lParam zero-terminated text
    VM_ABSSIZE = WM_USER + 56,         // 0x438: wParam mode, lParam CDPoint*

    // The design view's own notifications.
    VM_PALETTECOLORS = WM_USER + 52,   // 0x434
    VM_STARTKNOTEDIT = WM_USER + 58,   // 0x43A: wParam edit kind
    VM_MULTIPAGE = WM_USER + 67,       // 0x443: wParam 0 query, else switch
    VM_ADDCOLORRINGS = WM_USER + 69,   // 0x445: wParam RGB, lParam CRingArray*

    // To the main window.
    MM_HIDEDOCBARS = WM_USER + 31,     // 0x41F
    MM_SHOWDOCBARS = WM_USER + 32,     // 0x420
    MM_SHOWCHARACTER = WM_USER + 40,   // 0x428
    MM_INSTALLTOOL = WM_USER + 57,     // 0x439: wParam tool id, lParam COperator*
    MM_USERLIB = WM_USER + 68,         // 0x444: wParam user library index
    MM_DRILLPOINT = WM_USER + 81,      // 0x451: wParam tagGRAVEKNIFESTYLE*, lParam tagGRAVEKNIFEPARA*
    MM_PLACEPICTURE = WM_USER + 300,   // 0x52C: wParam HDIB, owned by the receiver
    MM_PANECHANGED = 0xBD0             // the child frame's pane changed
};
