#pragma once
// Texts the class library itself shows: its string table (res/Classlib.rc) holds them, and a
// program's own table may answer the same ids first. Plain defines, for the resource compiler.

// The program's name, captioning its message boxes; a program sets it in its own table.
#define AFX_IDS_APP_TITLE 0xE000
#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE 0xE001
#endif
#define AFX_IDS_UNTITLED 0xF000
#define AFX_IDS_PREVIEW_PREV 0xF001
#define AFX_IDS_PREVIEW_NEXT 0xF002
#define AFX_IDS_PREVIEW_CLOSE 0xF003
#define AFX_IDS_PRINT_FILE_FILTER 0xF004

#define AFX_IDP_ASK_TO_SAVE 0xF100
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF101
#define AFX_IDP_FAILED_TO_READ_DOC 0xF102
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF103
#define AFX_IDP_FAILED_TO_WRITE_DOC 0xF104
#define AFX_IDP_NO_PRINTER 0xF105
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
