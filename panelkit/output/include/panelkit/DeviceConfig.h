#pragma once
// The device configuration files beside the program: "cutter.cfg",
// "grave.cfg", "laser.cfg" and "sawer.cfg", one per device family, each
// with the family's four port records, the active port, its device records
// and the active device:
//   0    60 bytes no function reads or writes
//   60   int32 active port index
//   64   4 x tagCOMMPARA
//   128  int32 device count
//   132  int32 active device id
//   136  count x tagCUTTERPARA, record i with id i
// Every function opens the file, does one thing and closes it; only the adding
// functions make a missing file. Ids go to 16-bit id lists.
#include <panelkit/PanelkitApi.h>

#include <geomstore/DeviceRecords.h>

#include <classlib/Array.h>
#include <classlib/String.h>

#include <cstddef>

const int DEVICEFILE_PORTS = 4;

#pragma pack(push, 1)
// What a device file holds before its records.
struct tagDEVICEFILEHEAD {
    BYTE byUnread[60];
    int nActivePort;
    tagCOMMPARA Ports[DEVICEFILE_PORTS];  // by port index
    int nCount;
    int nActiveID;
};
#pragma pack(pop)
static_assert(sizeof(tagDEVICEFILEHEAD) == 136, "the device records start at byte 136");
static_assert(offsetof(tagDEVICEFILEHEAD, nActivePort) == 60, "the active port at byte 60");
static_assert(offsetof(tagDEVICEFILEHEAD, Ports) == 64, "the ports at byte 64");
static_assert(offsetof(tagDEVICEFILEHEAD, nCount) == 128, "the device count at byte 128");

PANELKIT_API int GetCutterConfigFile(CString& path);
PANELKIT_API int GetGraveConfigFile(CString& path);
PANELKIT_API int GetLaserConfigFile(CString& path);
PANELKIT_API int GetSawConfigFile(CString& path);

// The cutter file. Getters of single values give 0 and record readers leave
// the record as it was when the file cannot be read; a record is taken only
// whole.
PANELKIT_API int GetActiveComID();
PANELKIT_API void SetActiveComID(int nIndex);
// An index outside 0 to 3 reads port 0 and writes nothing.
PANELKIT_API void GetCommPara(int nIndex, tagCOMMPARA& port);
PANELKIT_API void SetCommPara(int nIndex, tagCOMMPARA& port);
PANELKIT_API int GetActiveCutterID();
PANELKIT_API void SetActiveCutterID(int nID);
// A negative id is record 0. A vertical or Z resolution below 1 reads as the
// horizontal one.
PANELKIT_API void GetCutterPara(int nID, tagCUTTERPARA& rec);
// Writes rec over record nID with its id set; the count stays. 1 when written,
// 0 when the file cannot be written.
PANELKIT_API int SetCutterPara(int nID, tagCUTTERPARA& rec);
// Appends rec with the next id and counts it; a missing file is made first with
// the four ports (COM1 and COM2 at 9600 baud 8N1, LPT1, LPT2) and no device.
// 1 when added, 0 when the file can be neither made nor written, or is damaged.
PANELKIT_API int AddCutterPara(tagCUTTERPARA& rec);
// The list functions append in file order and stop at the end of the file.
// Maker names that are not empty, once each; returns the array's size.
PANELKIT_API int GetAllMakerName(CStringArray& makers);
// Every record; returns the number appended.
PANELKIT_API int GetAllCutterName(CStringArray& names, CWordArray& ids);
// The installed records; returns the number appended.
PANELKIT_API int GetUserCutterName(CStringArray& names, CWordArray& ids);
// The records of one maker with their index; returns the number appended.
PANELKIT_API int GetPartCutterName(CString& maker, CStringArray& names, CWordArray& ids);

// The engraver family: the same layout in the file the path names.
PANELKIT_API int GetGraveActiveComID(CString& path);
PANELKIT_API void SetGraveActiveComID(int nIndex, CString& path);
PANELKIT_API void GetGraveCommPara(int nIndex, tagCOMMPARA& port, CString& path);
// An index outside 0 to 3 writes port 0.
PANELKIT_API void SetGraveCommPara(int nIndex, tagCOMMPARA& port, CString& path);
PANELKIT_API int GetActiveGraveID(CString& path);
PANELKIT_API void SetActiveGraveID(int nID, CString& path);
// As stored, without resolution defaults.
PANELKIT_API void GetGravePara(int nID, tagCUTTERPARA& rec, CString& path);
PANELKIT_API int SetGravePara(int nID, tagCUTTERPARA& rec, CString& path);
// Written right after the counted records; otherwise as AddCutterPara.
PANELKIT_API int AddGravePara(tagCUTTERPARA& rec, CString& path);
// Maker names, an empty one too, once each; returns the array's size.
PANELKIT_API int GetAllGraveMakerName(CStringArray& makers, CString& path);
PANELKIT_API int GetAllGraveName(CStringArray& names, CWordArray& ids, CString& path);
// Empties both lists first, unless the file cannot be read; returns their size.
PANELKIT_API int GetUserEngraverName(CStringArray& names, CWordArray& ids, CString& path);
// The maker's records with their stored id; the maker "岭骏" lists the
// "MIMAKI" records too.
PANELKIT_API int GetPartGraveName(CString& maker, CStringArray& names, CWordArray& ids, CString& path);
