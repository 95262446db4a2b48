#pragma once
// The engraving tools and the last settings of each engraving dialog, in files beside the
// program.
//
// The tool file "knifeset.cfg":
//   0    196 bytes  the engraving style of the engraving attributes dialog
//   196  116 bytes  the active tool
//   312  int32      slot count n
//   316  n x 116    tool slots; slot i holds id i while in use and a negative id once deleted
// Tools are never removed: a deleted slot keeps its tool until an added one takes the slot,
// so the ids that dialogs and style files keep stay valid.
//
// A style file (one per engraving dialog): the style, the rough tool and the fine tool,
// 428 bytes with no header.
//
// Every function opens its file, does one thing and closes it again; a record is taken only
// whole.
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Array.h>
#include <classlib/String.h>

#include <cstddef>

#pragma pack(push, 1)
// What the tool file holds before its slots.
struct tagKNIFEFILEHEAD {
    tagGRAVEKNIFESTYLE Style;  // the engraving attributes dialog's
    tagGRAVEKNIFEPARA Active;
    int nCount;
};

// A style file.
struct tagSTYLEFILE {
    tagGRAVEKNIFESTYLE Style;
    tagGRAVEKNIFEPARA Rough;
    tagGRAVEKNIFEPARA Fine;
};
#pragma pack(pop)
static_assert(sizeof(tagKNIFEFILEHEAD) == 316, "the tool slots start at byte 316");
static_assert(offsetof(tagKNIFEFILEHEAD, Active) == 196, "the active tool at byte 196");
static_assert(offsetof(tagKNIFEFILEHEAD, nCount) == 312, "the slot count at byte 312");
static_assert(sizeof(tagSTYLEFILE) == 428, "a style file is 428 bytes");

// The paths of the files; each returns 1.
PANELKIT_API int GetKnifeConfigFile(CString& path);
PANELKIT_API int Get2DGraveFile(CString& path);
PANELKIT_API int Get3DGraveFile(CString& path);
PANELKIT_API int GetLaserGraveFile(CString& path);
PANELKIT_API int GetImageLaserFile(CString& path);
PANELKIT_API int GetImageGraveFile(CString& path);
PANELKIT_API int GetDrillPtGraveFile(CString& path);
PANELKIT_API int GetDrillContourGraveFile(CString& path);
PANELKIT_API int GetDrillMatrixGraveFile(CString& path);
PANELKIT_API int GetRounterGraveFile(CString& path);
PANELKIT_API int GetSpltGraveFile(CString& path);
PANELKIT_API int GetEngraveGraveFile(CString& path);

// A style file: clears the three records, then reads those the file holds whole; 0 when it
// cannot be opened.
PANELKIT_API int GetGraveKnifeStyle(CString& path, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough,
                                    tagGRAVEKNIFEPARA& fine);
// Writes the three records from the file's start, making the file when it is missing.
PANELKIT_API void SetGraveKnifeStyle(CString& path, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA rough,
                                     tagGRAVEKNIFEPARA fine);

// The tool file's style; 0 (style unchanged) when it cannot be read.
PANELKIT_API int GetGraveKnifeStyle(tagGRAVEKNIFESTYLE& style);
// Writes the style, making a missing tool file: a new file also holds an active tool of id -1
// and no slot.
PANELKIT_API void SetGraveKnifeStyle(tagGRAVEKNIFESTYLE& style);
PANELKIT_API void GetActiveGraveKnifePara(tagGRAVEKNIFEPARA& tool);
PANELKIT_API void SetActiveGraveKnifePara(tagGRAVEKNIFEPARA& tool);

// Appends the name and id of every slot in use, in file order, to lists the caller keeps;
// returns the names' size afterwards, 0 when the file cannot be opened.
PANELKIT_API int GetAllKnifeName(CStringArray& names, CWordArray& ids);
// Reads slot |index|, the last slot when that is beyond the count: a deleted tool's negative
// id reads its own slot. The record stays as it was when there is no slot or the file cannot
// be read.
PANELKIT_API void GetGraveKnifePara(int nIndex, tagGRAVEKNIFEPARA& tool);
// Gives the tool the id index and writes it over that slot; a negative index writes nothing.
// The slot count stays. 1 when written, 0 otherwise.
PANELKIT_API int SetGraveKnifePara(int nIndex, tagGRAVEKNIFEPARA& tool);
// Puts the tool into the first deleted slot, or a new one at the end, with the slot as its id;
// a missing file is made first as the style writer makes it, with a cleared style. Returns the
// slot, -1 when the file can be neither made nor written, or is damaged.
PANELKIT_API int AddGraveKnifePara(tagGRAVEKNIFEPARA& tool);
// Marks slot |index| (the last slot when beyond the count) deleted, leaving its tool in it;
// nothing when there is no slot.
PANELKIT_API void DeleteGraveKnifePara(int nIndex);
