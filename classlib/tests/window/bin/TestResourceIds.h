#pragma once
// Ids of the resources in the window tests' resource library.

#define IDD_VALUES 2001
#define IDD_PAGE_ONE 2002
#define IDD_PAGE_TWO 2003
#define IDD_BAR 2004

#define IDC_INT_VALUE 2101
#define IDC_DOUBLE_VALUE 2102
#define IDC_FLOAT_VALUE 2103
#define IDC_TEXT_VALUE 2104
#define IDC_CHECK_VALUE 2105
#define IDC_RADIO_FIRST 2106
#define IDC_RADIO_SECOND 2107
#define IDC_RADIO_THIRD 2108
#define IDC_COMBO_VALUE 2109
#define IDC_ORIGIN 2110
#define IDC_PAGE_VALUE 2111
#define IDC_BAR_BUTTON 2112

#define IDR_MAINFRAME 2200
#define IDR_DOCTYPE 2201
#define IDC_LIBRARY_CURSOR 2202
#define IDS_LIBRARY_TEXT 2203
// In the block of sixteen strings that the test program's own strings 61001 and 61002 start.
#define IDS_LIBRARY_BESIDE_PROGRAM 61004

#define ID_TEST_COMMAND 0x8101
#define ID_TEST_DISABLED 0x8102
