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
#define IDS_TEMPLATE_NEWNAME 44122
#define IDS_TEMPLATE_DELETEGROUP 44123
