#pragma once
// Window messages between the main program and a sender program during the
// hand-over of a job (lParam 0; the sender answers each with 1).
#include <windows.h>

// wParam: the number of job files; a new job list waits beside the sender.
#define WM_JOB_LOADLIST (WM_USER + 0x3D)
// wParam: the part (panel) being prepared, from 1.
#define WM_JOB_PARTSTART (WM_USER + 0x3E)
// wParam: the percent of the current part prepared, 0 to 100.
#define WM_JOB_PARTPERCENT (WM_USER + 0x3F)
// wParam: the part just prepared.
#define WM_JOB_PARTDONE (WM_USER + 0x40)
