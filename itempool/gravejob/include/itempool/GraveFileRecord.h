#pragma once
// One machine-file format configuration: how a machine text file of
// engraving paths looks. Stored byte for byte in the format configuration files.
#include <geomath/DRect.h>

#include <windows.h>

#include <cstddef>

enum {
    GRAVEFILE_GCODE_NUMBERED = 0,
    GRAVEFILE_HPGL = 1,
    GRAVEFILE_GCODE = 2,
    GRAVEFILE_HPGL_3D = 3,
    GRAVEFILE_DXF = 4,
    GRAVEFILE_HPGL_3D_ABSOLUTE = 5
};

#pragma pack(push, 1)
struct tagGRAVEFILEPARA {
    char szMaker[32];
    int nID;                 // index of the record in its file
    char szName[48];
    int bInstalled;
    int nFileKind;           // GRAVEFILE_*
    int nOrigin;             // 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centre
    int nDirection;          // 1: x and y exchanged
    int nDecimals;
    int bZPositive;          // 1: depths written positive, the safe height negative
    int nOrder;              // output order of the elements
    double dSafeHeight;      // mm above the work for rapid moves
    CDRect rcArea;           // mm
    BYTE byReserved152[4];
    double dPrecision;       // mm: curves become straight segments within it
    int nUnit;               // 1 inches, else millimetres
    int bUseArc;
    int bLimitSegment;
    double dMaxSegment;      // mm
    int bRunCommand;
    char szCommand[256];     // the program run on the written file
    char szOutFile[256];
    int bUserHead;
    int bUserTail;
    char szHead[256];
    char szTail[256];
};
#pragma pack(pop)
static_assert(sizeof(tagGRAVEFILEPARA) == 1220, "tagGRAVEFILEPARA is stored as 1220 bytes");
static_assert(offsetof(tagGRAVEFILEPARA, nFileKind) == 88, "file kind at byte 88");
static_assert(offsetof(tagGRAVEFILEPARA, dSafeHeight) == 112, "safe height at byte 112");
static_assert(offsetof(tagGRAVEFILEPARA, dPrecision) == 156, "precision at byte 156");
static_assert(offsetof(tagGRAVEFILEPARA, bRunCommand) == 184, "command flag at byte 184");
static_assert(offsetof(tagGRAVEFILEPARA, szOutFile) == 444, "output file at byte 444");
static_assert(offsetof(tagGRAVEFILEPARA, szHead) == 708, "head text at byte 708");
static_assert(offsetof(tagGRAVEFILEPARA, szTail) == 964, "tail text at byte 964");
