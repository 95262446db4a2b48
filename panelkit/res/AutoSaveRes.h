#pragma once
// The automatic saving dialog, whose template the main program takes from this library.
#define IDD_AUTOSAVE 130
#define IDC_AUTOSAVE_ON 1068
#define IDC_AUTOSAVE_INTERVAL 1069
