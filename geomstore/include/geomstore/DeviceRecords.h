#pragma once
// The port and device records. Both lie raw in the device configuration files
// and at the head of every job file that goes to a sender program, so every
// width and offset is fixed. Text fields are zero-terminated GBK bytes; the
// command fields hold the raw bytes sent to the device.
#include <windows.h>

#include <cstddef>

#pragma pack(push, 1)
// The settings of one serial or parallel port.
struct tagCOMMPARA {
    BYTE nPort;        // 0 COM1, 1 COM2, 2 LPT1, 3 LPT2
    BYTE nDataBits;    // 5 to 8
    BYTE nFlowControl; // bits: 1 DTR/DSR, 2 RTS/CTS, 4 XON/XOFF
    BYTE nParity;      // Win32 code: 0 none, 1 odd, 2 even, 3 mark, 4 space
    BYTE nStopBits;    // Win32 code: 0 one, 1 one and a half, 2 two
    BYTE nZero;
    WORD nBaudRate;
    BYTE byReserved[8];
};

// One output device: a cutter, an engraver, a laser engraver or a saw. Some
// families give bytes a meaning of their own: engraver records keep their
// plunge and feed-in speed texts in bytes 84 and 90 (the tail of the device
// name), laser records two auxiliary commands at bytes 203 and 213 (over the
// page-end and home commands), and bytes 218 to 253, 254 and 264 carry engraver
// settings in engraver records.
struct tagCUTTERPARA {
    char szMaker[32];
    int nID;             // index of the record in its file
    char szName[60];
    int nPrecision;      // 2 high, 1 medium, 0 low
    int nResolutionX;    // steps per inch
    int nMaxWidth;       // mm
    int nMaxLength;      // mm
    int nOrientation;    // 1 to 10
    int nFeedDist;       // mm
    int nCloseComp;      // steps; on above 0
    int nCornerComp;     // steps; on above 0
    char szPenUp[6];
    int bInstalled;
    char szPenDown[6];
    int nReserved;       // kept unchanged by every store
    char szSeparator[6];
    int nResolutionY;    // steps per inch
    char szTerminator[6];
    int nResolutionZ;    // steps per inch, engraver records
    char szInit[26];
    int nKnifePos;       // head position after the job, 0 to 3
    char szPageEnd[10];
    char szHome[10];
    int bSendPressSpeed; // 1: pressure and speed commands start each job
    int nPressMin;
    int nPressMax;
    int nPress;
    int nPressStep;
    int nSpeedMin;
    int nSpeedMax;
    int nSpeed;
    int nSpeedStep;
    char szPressCmd[6];
    int nDelay;          // ms before every write to the port
    char szSpeedCmd[6];
    int nLengthLimit;    // mm; on above 0
};
#pragma pack(pop)

static_assert(sizeof(tagCOMMPARA) == 16, "tagCOMMPARA is stored as 16 bytes");
static_assert(offsetof(tagCOMMPARA, nBaudRate) == 6, "baud rate at byte 6");

static_assert(sizeof(tagCUTTERPARA) == 274, "tagCUTTERPARA is stored as 274 bytes");
static_assert(offsetof(tagCUTTERPARA, nPrecision) == 96, "precision at byte 96");
static_assert(offsetof(tagCUTTERPARA, nCloseComp) == 120, "closing compensation at byte 120");
static_assert(offsetof(tagCUTTERPARA, bInstalled) == 134, "installed flag at byte 134");
static_assert(offsetof(tagCUTTERPARA, nResolutionY) == 154, "y resolution at byte 154");
static_assert(offsetof(tagCUTTERPARA, szInit) == 168, "init command at byte 168");
static_assert(offsetof(tagCUTTERPARA, szPageEnd) == 198, "page-end command at byte 198");
static_assert(offsetof(tagCUTTERPARA, bSendPressSpeed) == 218, "pressure switch at byte 218");
static_assert(offsetof(tagCUTTERPARA, szPressCmd) == 254, "pressure command at byte 254");
static_assert(offsetof(tagCUTTERPARA, nLengthLimit) == 270, "length limit at byte 270");
