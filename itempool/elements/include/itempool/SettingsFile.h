#pragma once
// The system's own files in the program folder and the two settings files
// ("vexlor6.ini", "dialog.ini"). Nothing is cached: every call builds the file
// name again and goes to the private-profile functions, so a missing file,
// section or key simply gives the default.
#include <itempool/ItemPoolApi.h>

#include <classlib/Array.h>
#include <classlib/String.h>

// The folder of the running program (not of this library), without a
// trailing backslash; empty when its path holds no backslash.
ITEMPOOL_API CString GetProgramFolder();
// A file or folder the settings name: a relative path lies in the program
// folder, so that an installation reads its own files wherever it is.
ITEMPOOL_API CString GetProgramPath(const CString& path);

ITEMPOOL_API void GetINIFileName(CString& path);
ITEMPOOL_API void GetDialogINIFileName(CString& path);
ITEMPOOL_API void GetOutHeadFileName(CString& path);
ITEMPOOL_API void GetOutTailFileName(CString& path);
// Kind 0 the HTML start page in "help", 1 the program's help, 3 the
// engraving help; any other kind gives the program folder alone.
ITEMPOOL_API void GetHelpFileName(CString& path, int nKind);

// The key's value read as a decimal integer; 1000 when the key or file is missing.
ITEMPOOL_API int GetINIValue(CString& section, CString& key);
// Copies at most 126 characters and the terminating zero into a buffer the
// caller holds with 127 bytes; returns the characters copied (0 when missing).
ITEMPOOL_API int GetINIString(CString& section, char* key, char* buffer);
// Replaces the section by the values under the keys Prop0, Prop1, ...; an
// empty list leaves the section removed.
ITEMPOOL_API void WriteININameString(const char* section, CStringArray& values);

// The list readers empty their lists, then append every key of the section
// in file order; values are cut to 79 characters.
ITEMPOOL_API void GetININameString(const char* section, CStringArray& values, CStringArray& keys);
ITEMPOOL_API void GetDialogININameString(const char* section, CStringArray& values);
// Values converted as atoi reads them, kept as 16-bit words.
ITEMPOOL_API void GetININameValue(const char* section, CWordArray& values, CStringArray& keys);
// Section "COLOR": each key a colour name, its value red, green and blue.
ITEMPOOL_API void GetINIRGBColors(CArray<unsigned long, unsigned long>& colors, CStringArray& names);

// Field n (from 0) of a comma-separated text; a negative n or one beyond the
// last field gives the last field.
ITEMPOOL_API int GetStringValue(CString& text, int n);
ITEMPOOL_API CString GetStringString(CString& text, int n);

// name alone for an empty folder; otherwise exactly one backslash between.
ITEMPOOL_API void CombinePathFileName(CString& result, CString& folder, const char* name);
