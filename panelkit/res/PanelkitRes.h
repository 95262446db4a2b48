#pragma once
// Resource ids of Panelkit.

#define IDC_STATIC -1

#include "DrawToolsRes.h"
#include "DialogsRes.h"
#include "AutoSaveRes.h"
#include "MapLibRes.h"

// Titles of the sender programs' windows.
#define IDS_SENDER_CUTTER 44045
#define IDS_SENDER_ENGRAVER 44047
#define IDS_SENDER_LASER 44048
#define IDS_SENDER_SAWER 44049
#define IDS_SENDER_HALFCUT 44101

// Job hand-over failures.
#define IDS_SENDER_NOT_STARTED 44900
#define IDS_JOBLIST_NOT_WRITTEN 44901

// Failures of drawing surfaces, and the filters of file dialogs.
#define IDS_MEMDC_FAILS 44920
#define IDS_PIXELFORMAT_CHOOSE_FAILED 44921
#define IDS_PIXELFORMAT_SET_FAILED 44922
#define IDS_FILTER_CONFIG 44923
#define IDS_FILTER_MACHINE_FILE 44924
#define IDS_FILTER_PROGRAM 44925

// The design view.
#define IDS_VX5_SIGNATURE 44046
#define IDS_BAR_REALISTIC 44128
#define IDC_TABLE_COLUMN 105
#define IDC_TABLE_ROW 106
#define IDC_TABLE_CELL 114

// The print and display scale dialogs.
#define IDD_VIEW_RATIO 139
#define IDD_PRINT_RATIO 1538
#define IDC_RATIO_EDIT 1166
#define IDC_PRINT_ONETOONE 1163
#define IDC_PRINT_WHOLEPAGE 1164
#define IDC_PRINT_ARBITRARY 1165
#define IDC_PRINT_SHEETS 1167
#define IDC_PRINT_HOLLOW 1214
#define IDC_PRINT_NOPAGING 1000
#define IDC_PRINT_SEPCOLOR 1174
#define IDC_PRINT_COLORS 1138
#define IDC_PRINT_PURECOLOR 1218
#include "KnotEditRes.h"
#include "TextGraphRes.h"
#include "View3DRes.h"
#include "OutputDevicesRes.h"
#include "GraveOutRes.h"
#include "EngraveStylesRes.h"
