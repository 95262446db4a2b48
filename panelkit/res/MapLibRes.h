#pragma once
// Resource ids of the clip-art picker, the library tree and the user library dialogs.

// The clip-art picker.
#define IDD_MAPLIB 138
#define IDC_MAPLIB_TYPE 1158
#define IDC_MAPLIB_NAME 1159
#define IDC_MAPLIB_LIST 1160
#define IDC_MAPLIB_NUMBER 1168
#define IDC_MAPLIB_NUMBER_SPIN 1169
#define IDC_MAPLIB_WIDTH 1057
#define IDC_MAPLIB_WIDTH_SPIN 1170
#define IDC_MAPLIB_HEIGHT 1058
#define IDC_MAPLIB_HEIGHT_SPIN 1171
#define IDC_MAPLIB_EQUAL 1213

// The name of a new group and the question before a group is deleted, in the library trees.
#define IDS_LIBRARY_NEWGROUP 44122
#define IDS_LIBRARY_DELETEGROUP 44123

// The images of the library trees: closed and open folder, item and chosen item.
#define IDB_LIBRARY_TREE 266

// Adding to a user library.
#define IDD_ADDTO_USERLIB 239
#define IDC_ADDTO_LIBRARY 1408
#define IDS_USERLIB_BAD 44104
#define IDS_USERLIB_FULL 44105
#define IDS_USERLIB_FILTER 44926

// The user library manager.
#define IDD_MAPLIB_MANAGER 240
#define IDC_MANAGER_ADD 1410
#define IDC_MANAGER_RENAME 1411
#define IDC_MANAGER_BACKUP 1412
#define IDC_MANAGER_IMPORT 1413
#define IDC_MANAGER_LIST 1414

// The emblems.
#define IDD_FLAG_MANAGE 268
#define IDC_FLAG_ADD 1381
#define IDC_FLAG_LIST 1537
#define IDC_FLAG_SIZE 1538
#define IDC_FLAG_SIZE_SPIN 1539
