/*
 * Declares the binary layouts and numeric codes exchanged with the TWAIN source manager and
 * sources. A call names its operation by data group, argument type and message, and passes the
 * matching record through an untyped pointer, so nothing but the right pairing of code and record
 * keeps the memory access correct. The layouts are fixed by two-byte packing and pinned by the
 * static assertions. Records holding a handle or pointer grow with the pointer size, which is why
 * their assertions are written with sizeof.
 */
#pragma once
// The records, codes and entry points of the published TWAIN interface between an application,
// the source manager and an image source, packed on two bytes as the interface packs them.
#include <windows.h>

#include <cstddef>
#include <cstdint>

typedef uint8_t TW_UINT8;
typedef uint16_t TW_UINT16;
typedef uint32_t TW_UINT32;
typedef int16_t TW_INT16;
typedef int32_t TW_INT32;
typedef uint16_t TW_BOOL;
typedef void* TW_MEMREF;
typedef HANDLE TW_HANDLE;
// An array of 34 characters, so three of them in TW_IDENTITY take 102 bytes.
typedef char TW_STR32[34];

#pragma pack(push, 2)

// The value is Whole + Frac / 65536: 1.5 is Whole 1 and Frac 32768, and -0.5 is Whole -1 and Frac
// 32768, as the fraction is always added.
struct TW_FIX32 {
    TW_INT16 Whole;
    TW_UINT16 Frac;
};

struct TW_VERSION {
    TW_UINT16 MajorNum;
    TW_UINT16 MinorNum;
    TW_UINT16 Language;
    TW_UINT16 Country;
    TW_STR32 Info;
};

// The sizes add up to 4 + 42 + 2 + 2 + 4 + 3 * 34 = 156 bytes, with Version taking 8 + 34 = 42.
struct TW_IDENTITY {
    TW_UINT32 Id;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor;
    TW_UINT16 ProtocolMinor;
    TW_UINT32 SupportedGroups;
    TW_STR32 Manufacturer;
    TW_STR32 ProductFamily;
    TW_STR32 ProductName;
};

struct TW_USERINTERFACE {
    TW_BOOL ShowUI;
    TW_BOOL ModalUI;
    // Starts at byte 4 under the two-byte packing; natural alignment in a 64-bit build would move
    // it to byte 8.
    TW_HANDLE hParent;
};

struct TW_EVENT {
    TW_MEMREF pEvent;
    TW_UINT16 TWMessage;
};

struct TW_PENDINGXFERS {
    TW_UINT16 Count;
    // Starts at byte 2, where natural alignment would put it at byte 4 and make the record 8
    // bytes.
    TW_UINT32 EOJ;
};

struct TW_IMAGEINFO {
    TW_FIX32 XResolution;
    TW_FIX32 YResolution;
    TW_INT32 ImageWidth;
    TW_INT32 ImageLength;
    TW_INT16 SamplesPerPixel;
    TW_INT16 BitsPerSample[8];
    TW_INT16 BitsPerPixel;
    TW_BOOL Planar;
    TW_INT16 PixelType;
    TW_UINT16 Compression;
};

struct TW_STATUS {
    TW_UINT16 ConditionCode;
    TW_UINT16 Reserved;
};

struct TW_SETUPMEMXFER {
    TW_UINT32 MinBufSize;
    TW_UINT32 MaxBufSize;
    TW_UINT32 Preferred;
};

struct TW_MEMORY {
    TW_UINT32 Flags;
    TW_UINT32 Length;
    TW_MEMREF TheMem;
};

struct TW_CAPABILITY {
    TW_UINT16 Cap;
    // Tells which container hContainer holds, one of the TWON_ container kinds. The block itself
    // does not record its kind, so this has to be looked at before a reader is chosen.
    TW_UINT16 ConType;
    TW_HANDLE hContainer;
};

// The containers' fixed parts; their items follow, each as large as its type says.
struct TW_ONEVALUE {
    TW_UINT16 ItemType;
    // Four bytes are reserved whatever the type; a smaller item uses the first of them.
    TW_UINT32 Item;
};

struct TW_ENUMERATION_HEAD {
    TW_UINT16 ItemType;
    TW_UINT32 NumItems;
    // CurrentIndex and DefaultIndex are positions in the item list, counted from 0, and not item
    // values.
    TW_UINT32 CurrentIndex;
    TW_UINT32 DefaultIndex;
};

struct TW_ARRAY_HEAD {
    TW_UINT16 ItemType;
    TW_UINT32 NumItems;
};

struct TW_IMAGEMEMXFER {
    TW_UINT16 Compression;
    TW_UINT32 BytesPerRow;
    TW_UINT32 Columns;
    TW_UINT32 Rows;
    TW_UINT32 XOffset;
    TW_UINT32 YOffset;
    TW_UINT32 BytesWritten;
    // Embedded whole, not pointed to: the fields before it take 2 + 6 * 4 = 26 bytes, and its own
    // two numbers bring the pointer to byte 34.
    TW_MEMORY Memory;
};

#pragma pack(pop)

static_assert(sizeof(TW_IDENTITY) == 156, "TW_IDENTITY is 156 bytes");
static_assert(offsetof(TW_IDENTITY, ProductName) == 122, "the product name ends the identity");
static_assert(sizeof(TW_IMAGEINFO) == 42, "TW_IMAGEINFO is 42 bytes");
static_assert(sizeof(TW_PENDINGXFERS) == 6, "TW_PENDINGXFERS is 6 bytes");
static_assert(sizeof(TW_STATUS) == 4, "TW_STATUS is 4 bytes");
static_assert(sizeof(TW_SETUPMEMXFER) == 12, "TW_SETUPMEMXFER is 12 bytes");
static_assert(sizeof(TW_USERINTERFACE) == 4 + sizeof(TW_HANDLE), "TW_USERINTERFACE packs its handle on 2 bytes");
static_assert(sizeof(TW_EVENT) == sizeof(TW_MEMREF) + 2, "TW_EVENT packs on 2 bytes");
static_assert(sizeof(TW_CAPABILITY) == 4 + sizeof(TW_HANDLE), "TW_CAPABILITY packs its handle on 2 bytes");
static_assert(sizeof(TW_ONEVALUE) == 6, "TW_ONEVALUE is 6 bytes");
// 2 + 3 * 4 = 14; the container code uses the head's size as the offset of the first item, so a
// changed layout would misplace every item.
static_assert(sizeof(TW_ENUMERATION_HEAD) == 14, "an enumeration's items start at byte 14");
static_assert(sizeof(TW_ARRAY_HEAD) == 6, "an array's items start at byte 6");
static_assert(sizeof(TW_IMAGEMEMXFER) == 34 + sizeof(TW_MEMREF), "TW_IMAGEMEMXFER packs on 2 bytes");

// Data groups.
const TW_UINT32 DG_CONTROL = 0x0001;
const TW_UINT32 DG_IMAGE = 0x0002;

// Data argument types.
const TW_UINT16 DAT_NULL = 0x0000;
const TW_UINT16 DAT_CAPABILITY = 0x0001;
const TW_UINT16 DAT_EVENT = 0x0002;
const TW_UINT16 DAT_IDENTITY = 0x0003;
const TW_UINT16 DAT_PARENT = 0x0004;
const TW_UINT16 DAT_PENDINGXFERS = 0x0005;
const TW_UINT16 DAT_SETUPMEMXFER = 0x0006;
const TW_UINT16 DAT_STATUS = 0x0008;
const TW_UINT16 DAT_USERINTERFACE = 0x0009;
const TW_UINT16 DAT_IMAGEINFO = 0x0101;
const TW_UINT16 DAT_IMAGEMEMXFER = 0x0103;
const TW_UINT16 DAT_IMAGENATIVEXFER = 0x0104;

// Messages.
const TW_UINT16 MSG_NULL = 0x0000;
const TW_UINT16 MSG_GET = 0x0001;
const TW_UINT16 MSG_GETDEFAULT = 0x0003;
const TW_UINT16 MSG_SET = 0x0006;
const TW_UINT16 MSG_RESET = 0x0007;
const TW_UINT16 MSG_XFERREADY = 0x0101;
const TW_UINT16 MSG_CLOSEDSREQ = 0x0102;
const TW_UINT16 MSG_OPENDSM = 0x0301;
const TW_UINT16 MSG_CLOSEDSM = 0x0302;
const TW_UINT16 MSG_OPENDS = 0x0401;
const TW_UINT16 MSG_CLOSEDS = 0x0402;
const TW_UINT16 MSG_USERSELECT = 0x0403;
const TW_UINT16 MSG_DISABLEDS = 0x0501;
const TW_UINT16 MSG_ENABLEDS = 0x0502;
const TW_UINT16 MSG_PROCESSEVENT = 0x0601;
const TW_UINT16 MSG_ENDXFER = 0x0701;

// Return codes.
const TW_UINT16 TWRC_SUCCESS = 0;
const TW_UINT16 TWRC_FAILURE = 1;
const TW_UINT16 TWRC_CANCEL = 3;
const TW_UINT16 TWRC_DSEVENT = 4;
const TW_UINT16 TWRC_NOTDSEVENT = 5;
const TW_UINT16 TWRC_XFERDONE = 6;

// Condition codes.
const TW_UINT16 TWCC_SUCCESS = 0;
const TW_UINT16 TWCC_BUMMER = 1;
const TW_UINT16 TWCC_LOWMEMORY = 2;
const TW_UINT16 TWCC_BADPROTOCOL = 9;
const TW_UINT16 TWCC_SEQERROR = 11;

// Identity values.
const TW_UINT16 TWLG_USA = 13;
const TW_UINT16 TWCY_USA = 1;
const TW_UINT16 TWON_PROTOCOLMAJOR = 1;
const TW_UINT16 TWON_PROTOCOLMINOR = 0;

// Capabilities, their container kinds and item types.
const TW_UINT16 ICAP_PIXELTYPE = 0x0101;
const TW_UINT16 TWON_ARRAY = 3;
const TW_UINT16 TWON_ENUMERATION = 4;
const TW_UINT16 TWON_ONEVALUE = 5;
const TW_UINT16 TWTY_INT8 = 0;
const TW_UINT16 TWTY_INT16 = 1;
const TW_UINT16 TWTY_INT32 = 2;
const TW_UINT16 TWTY_UINT8 = 3;
const TW_UINT16 TWTY_UINT16 = 4;
const TW_UINT16 TWTY_UINT32 = 5;
const TW_UINT16 TWTY_BOOL = 6;
// In a 32-bit item on this little-endian platform the low word is Whole and the high word Frac:
// 1.5 travels as 0x80000001.
const TW_UINT16 TWTY_FIX32 = 7;

// Memory flags and pixel types.
const TW_UINT32 TWMF_APPOWNS = 0x0001;
// The memory flags are separate bits and can be joined: TWMF_APPOWNS | TWMF_POINTER is 0x0009.
const TW_UINT32 TWMF_POINTER = 0x0008;
const TW_INT16 TWPT_BW = 0;
const TW_INT16 TWPT_GRAY = 1;
const TW_INT16 TWPT_RGB = 2;
const TW_UINT16 TWCP_NONE = 0;

// The source manager's entry point, and a source's.
typedef TW_UINT16(WINAPI* DSMENTRYPROC)(TW_IDENTITY* pOrigin, TW_IDENTITY* pDest, TW_UINT32 DG, TW_UINT16 DAT,
                                        TW_UINT16 MSG, TW_MEMREF pData);
// Lacks the pDest of the manager's entry, since the call already goes to the source itself.
typedef TW_UINT16(WINAPI* DSENTRYPROC)(TW_IDENTITY* pOrigin, TW_UINT32 DG, TW_UINT16 DAT, TW_UINT16 MSG,
                                       TW_MEMREF pData);
