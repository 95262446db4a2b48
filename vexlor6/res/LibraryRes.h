#pragma once
// Resource ids of the template libraries, their management sheet, the clip-art reader and the
// view's library and border commands.

// Names of the template kinds, the sheet's caption and tabs.
#define IDS_TEMPLATE_SHEET 51555
#define IDS_TEMPLATE_SEAL 51556
#define IDS_TEMPLATE_BADGE 51557
#define IDS_TEMPLATE_NAMECARD 51558
#define IDS_TEMPLATE_OFFICECARD 51559
#define IDS_TEMPLATE_TIME 51563
// Texts the clip-art tree shares, in the design view library's strings beside its other
// strings of that block.
#define IDS_TEMPLATE_NEWNAME 44122
#define IDS_TEMPLATE_DELETEGROUP 44123

// The template management page. The tree's images come with the design view library.
#define IDB_TEMPLATE_TREE 266
#define IDD_TEMPLATE_MANAGE 263
#define IDC_TEMPLATE_TREE 1530
#define IDC_TEMPLATE_PREVIEW 1012
#define IDC_TEMPLATE_WIDTH 1057
#define IDC_TEMPLATE_HEIGHT 1058
#define IDC_TEMPLATE_INFO 1528
#define IDC_TEMPLATE_CREATOR 1004
#define IDC_TEMPLATE_TIMETEXT 1535
#define IDC_TEMPLATE_SHOWPREVIEW 1529
#define IDC_TEMPLATE_ADD 1533
#define IDC_TEMPLATE_ADDGROUP 1532
#define IDC_TEMPLATE_CHANGE 1060
#define IDC_TEMPLATE_DELETE 1061

// The clip-art reader.
#define IDD_READ_MAPLIB 282
#define IDC_READMAPLIB_LIBRARY 1558
#define IDC_READMAPLIB_SHOWPREVIEW 1559
#define IDC_READMAPLIB_TREE 1560
#define IDC_READMAPLIB_PREVIEW 1012

// The view's library commands.
#define IDS_NO_USERLIB 51538
