#pragma once
// The machine-file format configurations beside the program.
//
// "ngrvfile.cfg", the formats of many makers' machines, which the user installs:
//   0    int32  count n
//   4    int32  active configuration id
//   8    n x tagGRAVEFILEPARA, configuration i with id i
// "grvfile.cfg": the one record of the last machine-file output, with no header.
//
// Every function on "ngrvfile.cfg" opens it for reading and writing, does one thing and
// closes it; a file that may only be read counts as one that cannot be opened. Only
// AddConfigPara makes a missing file. A record is taken only whole.
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveFileRecord.h>

#include <classlib/Array.h>
#include <classlib/String.h>

#pragma pack(push, 1)
// What "ngrvfile.cfg" holds before its records.
struct tagFORMATFILEHEAD {
    int nCount;
    int nActiveID;
};
#pragma pack(pop)
static_assert(sizeof(tagFORMATFILEHEAD) == 8, "the format records start at byte 8");

PANELKIT_API int GetGraveFileConfigFile(CString& path);
PANELKIT_API int GetNewGrave2FileConfigFile(CString& path);

// 0 when the file cannot be opened.
PANELKIT_API int GetActiveCfgID();
// 1 when written.
PANELKIT_API int SetActiveCfgID(int nID);

// The list functions append in file order and stop at the end of the file.
// Maker names, an empty one too, once each; returns the array's size.
PANELKIT_API int GetAllCfgMakerName(CStringArray& makers);
// Every configuration; returns the array's size.
PANELKIT_API int GetAllConfigName(CStringArray& names, CWordArray& ids);
// The installed configurations; returns the array's size.
PANELKIT_API int GetUserConfigName(CStringArray& names, CWordArray& ids);
// The configurations of one maker; returns the number appended.
PANELKIT_API int GetPartConfigName(CString& maker, CStringArray& names, CWordArray& ids);

// A negative id is configuration 0. The record stays as it was when it cannot be read.
PANELKIT_API void GetConfigPara(int nID, tagGRAVEFILEPARA& rec);
// Writes rec over configuration nID with its id set; the count stays. 1 when written.
PANELKIT_API int SetConfigPara(int nID, tagGRAVEFILEPARA& rec);
// Appends rec installed and makes it the active configuration; makes the file when missing or
// empty. 1 when added, 0 when the file can be neither made nor written, or is damaged.
PANELKIT_API int AddConfigPara(tagGRAVEFILEPARA& rec);
