#pragma once
// Resource ids of the main program besides its commands (CommandIds.h).
#include "CommandIds.h"
#include "ViewCommandsRes.h"
#include "ShellDialogsRes.h"
#include "LibraryRes.h"
#include "ScanRes.h"
#include "TraceWizardRes.h"
#include "OutputCommandsRes.h"

#define IDC_STATIC -1

#define IDR_MAINFRAME 128
#define IDR_VEXLORTYPE 129
#define IDR_CONTEXTMENU 214

// The cursor of a pointer snapped onto a guide line or a key point.
#define IDC_SNAP 114

// Tool bars (each with a bitmap of the same id).
#define IDR_BAR_STANDARD 128
#define IDR_BAR_TEXTATTR 1032
#define IDR_BAR_PREVIEW 287
#define IDR_BAR_ENGRAVE 215
#define IDR_BAR_MODE 143
#define IDR_BAR_KNOTEDIT 176
#define IDR_BAR_ZOOM 1000
#define IDR_BAR_TABLE 155
#define IDR_BAR_ALIGN 286
// The text and graph bars' resources come with the design view library.
#define IDR_BAR_FONT 219
#define IDR_BAR_ARRANGE 222
#define IDR_BAR_GRAPH 224
#define IDR_BAR_PATHEDIT 1008
#define IDR_BAR_OPENRING 1033

// Status-bar panes and texts.
#ifdef RC_INVOKED
#define ID_INDICATOR_CAPS 59137
#define ID_INDICATOR_NUM 59138
#define ID_INDICATOR_SCRL 59139
#endif
#define IDS_STATUS_SIZE 39398
#define IDS_STATUS_CHARACTER 39399
#define IDS_STATUS_CURSOR 39400

// Captions of the tool bars.
#define IDS_BAR_STANDARD 51481
#define IDS_BAR_ZOOM 51482
#define IDS_BAR_ENGRAVE 51483
#define IDS_BAR_KNOTEDIT 51484
#define IDS_BAR_ALIGN 51485
#define IDS_BAR_MODE 51486
#define IDS_BAR_GRAPH 51487
#define IDS_BAR_ARRANGE 51488
#define IDS_BAR_FONT 51489
#define IDS_BAR_TABLE 51490
#define IDS_BAR_PATHEDIT 51491
#define IDS_BAR_TEXTATTR 51492
#define IDS_BAR_OPENRING 51493
#define IDS_BAR_PREVIEW 44128

// The document file.
#define IDS_VX6_MAGIC 51255
#define IDS_NOT_A_DOCUMENT 51256
#define IDS_SAVE_NOT_WRITTEN 51257

// The About box and the splash window.
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_CONTACT 1220
#define IDC_ABOUT_PRODUCT 1316
#define IDC_ABOUT_NOSHOW 1315
#define IDC_ABOUT_REVISION 1613
#define IDC_ABOUT_PICTURE 1605
#define IDC_ABOUT_BUTTON1 1387
#define IDC_ABOUT_BUTTON2 1388
#define IDS_ABOUT_REVISION 51581

// The page navigation bar.
#define IDD_PAGENAVBAR 103
#define IDC_PAGE_FIRST 1011
#define IDC_PAGE_PREV 1012
#define IDC_PAGE_NUMBER 1013
#define IDC_PAGE_NEXT 1014
#define IDC_PAGE_LAST 1015
#define IDB_PAGE_FIRST 137
#define IDB_PAGE_PREV 138
#define IDB_PAGE_NEXT 139
#define IDB_PAGE_LAST 140

// Filters of the file dialogs, and the About box's messages.
#define IDS_FILTER_DOCUMENT 51610
#define IDS_FILTER_READ 51611
#define IDS_FILTER_READ3D 51612
#define IDS_FILTER_SAVEOTHER 51613
#define IDS_FILTER_PICTURE 51614
#define IDS_ABOUT_DIB_TOO_LARGE 51615
#define IDS_ABOUT_THANKS 51616
#define IDS_ABOUT_KNOW_ME 51617
#define IDS_ALIGNBAR_FAILED 51618
#define IDS_PLACE_PICTURE 51619

// The program's name, captioning its message boxes.
#ifndef AFX_IDS_APP_TITLE
#define AFX_IDS_APP_TITLE 0xE000
#endif
// The class library's idle prompt of the status bar's first pane.
#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE 0xE001
#endif
