#pragma once
// The table of the extra text languages a user has registered, kept in
// "language.dat" in the program folder: per language its settings for
// creating fonts and its letter-form table. Every call opens the file, does
// its work and closes it again; ids are record positions, and a removed
// record keeps its place until a new language takes it.
#include <itempool/ItemPoolApi.h>
#include <itempool/LanguageInfo.h>

#include <classlib/Array.h>
#include <classlib/String.h>

// The file's path; an empty table is created when there is none.
ITEMPOOL_API void GetLangFileName(CString& path);

// Each returns -1 when the file cannot be opened. Only records that lie
// wholly in the file count: a cut-off file loses its incomplete records.

// Appends the name and id of every record in use; returns the record count.
ITEMPOOL_API int ReadAllLanguageInfo(CStringArray& names, CWordArray& ids);
ITEMPOOL_API int GetLangInfobyLanguageName(tagLANGUAGEINFO& info, CString& name);
// A removed record is read with its id -1.
ITEMPOOL_API int GetLangInfobyLanguageID(tagLANGUAGEINFO& info, int nID);
// Writes at the first removed record, else at the end; returns the position.
// A null table writes zeros.
ITEMPOOL_API int AddLangInfo(tagLANGUAGEINFO& info, tagWEICHANGETABLE* pTable);
ITEMPOOL_API int ChangLangInfo(int nID, tagLANGUAGEINFO& info, tagWEICHANGETABLE* pTable);
ITEMPOOL_API int RemoveLangInfo(int nID);
ITEMPOOL_API int GetChangeTable(CString& name, tagWEICHANGETABLE* pTable);
ITEMPOOL_API int GetChangeTable(int nID, tagWEICHANGETABLE* pTable);
