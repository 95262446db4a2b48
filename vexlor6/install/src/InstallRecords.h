#pragma once
// The heads of the configuration files the installation comes with, as the program's store
// functions read them; the records behind them are the program's own packed records.
#include <geomstore/DeviceRecords.h>
#include <itempool/GraveFileRecord.h>
#include <itempool/GraveRecords.h>

#include <cstddef>

namespace installdata {

const int DEVICE_FILE_PORTS = 4;

#pragma pack(push, 1)
// "cutter.cfg", "grave.cfg", "laser.cfg", "sawer.cfg": the head, then the device records.
struct tagDEVICEFILEHEAD {
    BYTE byUnread[60];  // no function reads or writes them
    int nActivePort;
    tagCOMMPARA Ports[DEVICE_FILE_PORTS];  // by port index
    int nCount;
    int nActiveID;
};

// "knifeset.cfg": the head, then the tool slots.
struct tagKNIFEFILEHEAD {
    tagGRAVEKNIFESTYLE Style;  // the engraving attributes dialog's
    tagGRAVEKNIFEPARA Active;
    int nCount;
};

// A style file of an engraving dialog, with no head.
struct tagSTYLEFILE {
    tagGRAVEKNIFESTYLE Style;
    tagGRAVEKNIFEPARA Rough;
    tagGRAVEKNIFEPARA Fine;
};

// "ngrvfile.cfg": the head, then the format records.
struct tagFORMATFILEHEAD {
    int nCount;
    int nActiveID;
};
#pragma pack(pop)

static_assert(sizeof(tagDEVICEFILEHEAD) == 136, "the device records start at byte 136");
static_assert(offsetof(tagDEVICEFILEHEAD, nActivePort) == 60, "the active port at byte 60");
static_assert(offsetof(tagDEVICEFILEHEAD, nCount) == 128, "the device count at byte 128");
static_assert(sizeof(tagKNIFEFILEHEAD) == 316, "the tool slots start at byte 316");
static_assert(offsetof(tagKNIFEFILEHEAD, nCount) == 312, "the slot count at byte 312");
static_assert(sizeof(tagSTYLEFILE) == 428, "a style file is 428 bytes");
static_assert(sizeof(tagFORMATFILEHEAD) == 8, "the format records start at byte 8");

} // namespace installdata
