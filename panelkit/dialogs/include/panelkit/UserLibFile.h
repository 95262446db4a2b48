#pragma once
// User symbol libraries (and the emblem library, which has their form): a 128-byte header
// whose signature proves the file is one, a table of 256 record offsets, and the symbols'
// records in the user-library ring form appended behind. At most 255 symbols; a removed
// symbol's record stays behind as dead space.
#include <panelkit/PanelkitApi.h>

#include <classlib/String.h>

#include <cstddef>

class CRingArray;

enum {
    USERLIB_HEADER_SIZE = 128,
    USERLIB_TABLE_ENTRIES = 256,
    USERLIB_DATA_POS = USERLIB_HEADER_SIZE + USERLIB_TABLE_ENTRIES * 4,
    USERLIB_MAX_SYMBOLS = USERLIB_TABLE_ENTRIES - 1,
    // Results of the check.
    USERLIB_BAD = -2,
    USERLIB_FULL = -1
};

#pragma pack(push, 1)
struct tagUSERLIBHEADER {
    unsigned short nVersion;
    // The signature and its zero, each byte combined with the seconds of the creation time.
    char szSignature[12];
    int nTime;
    int nCount;
    char reserved[106];
};
#pragma pack(pop)
static_assert(sizeof(tagUSERLIBHEADER) == USERLIB_HEADER_SIZE, "the user library header is 128 bytes");
static_assert(offsetof(tagUSERLIBHEADER, nCount) == 18, "the symbol count at byte 18");

PANELKIT_API int CreateNullUserLib(CString& path);
// The symbol count; USERLIB_BAD for a file that is missing, short or not a user library,
// USERLIB_FULL for a count of 256 or more.
PANELKIT_API int GetUserLibNumbers(CString& path);
// The new count, USERLIB_FULL when 255 symbols are there, or the check's negative result.
PANELKIT_API int AddUserLib(CString& path, CRingArray& rings);
PANELKIT_API int RemoveUserLib(CString& path, int n);
// Adds symbol n with the left and top of its box at 0.
PANELKIT_API int GetUserLib(CString& path, int n, CRingArray& rings);
