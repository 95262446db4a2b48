#pragma once
// Window messages that the tool bars and the text and graph dialogs send to the program's main
// window (WM_USER + n); the main window passes them on to the design view of the active
// document window. The numbers are fixed: the view answers them by number.
#include <windows.h>

enum : UINT {
    MM_SETTEXTSIZE = WM_USER + 7,    // 0x407: wParam size kind, lParam double* millimetres
    MM_SETTEXTFORMAT = WM_USER + 8,  // 0x408: wParam record count, lParam tagWORDINFO records
    MM_GRAPHACTION = WM_USER + 11,   // 0x40B: wParam GRAPHACTION_*, lParam tagGRAPHPARA*
    MM_SETFONTS = WM_USER + 16,      // 0x410: wParam font choice, lParam FONTSTRUCT[4]
    MM_SETALIGNBITS = WM_USER + 53,  // 0x435: wParam alignment bits
    MM_ARRANGE = WM_USER + 54,       // 0x436: wParam ARRANGE_*, lParam a value or tagSTRINGINPUT*
    MM_CLOSEFONTFILE = WM_USER + 80  // 0x450: the view closes the own font file it holds open
};

// Size kinds of MM_SETTEXTSIZE.
enum { TEXTSIZE_HEIGHT = 10, TEXTSIZE_WIDTH = 11, TEXTSIZE_BOTH = 20 };

// Actions of MM_GRAPHACTION.
enum { GRAPHACTION_ADD = 1, GRAPHACTION_CHANGE = 2, GRAPHACTION_RESIZE = 3, GRAPHACTION_DELETE = 4 };
// The view's own action: the graph is built and its index in the graph set answered.
enum { GRAPHACTION_BUILD = 5 };

// Actions of MM_ARRANGE.
enum {
    ARRANGE_DIRECTION = 1,  // lParam the arrangement entry 0 to 3
    ARRANGE_ARC = 2,        // lParam tagSTRINGINPUT*: lay the text on the arc it describes
    ARRANGE_ALIGN = 3,      // lParam the alignment entry
    ARRANGE_FORBID = 4,     // lParam the even-spacing flag
    ARRANGE_SIZE = 5,       // lParam tagSTRINGINPUT*: its width and height
    ARRANGE_TOCURVES = 7    // lParam tagSTRINGINPUT*
};

// Commands that the bars send to the main window or the active view.
enum : UINT {
    ID_TEXT_ALONG_CURVE = 32809
};
