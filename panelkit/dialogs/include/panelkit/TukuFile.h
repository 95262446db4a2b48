#pragma once
// Clip-art libraries: files of artwork items, each one ring record in the 16-bit clip-art
// form, named and arranged in a tree of groups by a table of 58-byte records at the end of the
// file; and the index "newtuku.idx" beside the program that lists the libraries by title.
// The table in memory is the caller's; every change writes the whole table back.
#include <panelkit/LibraryFile.h>

#include <classlib/String.h>

#include <cstddef>

class CRingArray;

#pragma pack(push, 1)
struct tagTUKUHEAD {
    int nCount;
    int nTablePos;
};

struct tagTUKUMANAGE {
    // At most 17 bytes and the zero.
    char szName[18];
    // The artwork's size when it was stored, in millimetres.
    double dWidth;
    double dHeight;
    int nGroup;
    int nDataPos;
    int nDataLen;
    int nOwnIndex;
    // -1 at the top level.
    int nParentIndex;
    // Room the library tree may use while it shows the library; never read from a file.
    int nTreeItem;
};
#pragma pack(pop)
static_assert(sizeof(tagTUKUHEAD) == 8, "the clip-art head is 8 bytes");
static_assert(sizeof(tagTUKUMANAGE) == 58, "clip-art table records are 58 bytes");
static_assert(offsetof(tagTUKUMANAGE, nGroup) == 34, "group flag at byte 34");
static_assert(offsetof(tagTUKUMANAGE, nParentIndex) == 50, "parent index at byte 50");

typedef CArray<tagTUKUMANAGE, tagTUKUMANAGE&> CTukuManageArray;

// The index beside the program and the library folder (settings "NEWTUKU"/"PATH" of the
// program's "Vexlor6.ini", with a backslash behind).
PANELKIT_API int GetTukuIndexFileName(CString& indexPath, CString& folder);
// Appends the titles and file names of the index's libraries whose files exist in the
// folder; a missing index is created empty. 0 when the index can be neither read nor made.
PANELKIT_API int GetTuKuTitlePathName(CStringArray& titles, CStringArray& fileNames, CString& folder);
PANELKIT_API int ReWritetTuKuTitlePathName(CStringArray& titles, CStringArray& fileNames, CString& folder);

// The readers make a missing library file an empty library first.
PANELKIT_API int ReadTukuHead(tagTUKUHEAD& head, CString& path);
PANELKIT_API int ReadTukuManage(CTukuManageArray& table, tagTUKUHEAD& head, CString& path);
// Adds the item's rings, scaled to its stored width and height; nothing when unreadable.
PANELKIT_API void GetTukuData(CRingArray& rings, tagTUKUMANAGE& record, CString& path);

// Stores the rings as a new item (or a group) under the record's parent; the record's
// offsets and own index are filled in.
PANELKIT_API int InsertNewTuku(CTukuManageArray& table, tagTUKUMANAGE& record, tagTUKUHEAD& head, CString& path,
                               CRingArray& rings);
// Gives table entry nIndex the rings as its artwork; a group record is refused.
PANELKIT_API int ChangeTuku(CTukuManageArray& table, tagTUKUMANAGE& record, CString& path, CRingArray& rings,
                            int nIndex);
// With bWithContents a group goes with everything below it; without, its members move up.
PANELKIT_API int DeleteTuku(CTukuManageArray& table, tagTUKUHEAD& head, int nIndex, CString& path, int bWithContents);
PANELKIT_API int WriteTukuManage(CTukuManageArray& table, tagTUKUHEAD& head, CString& path);
// Rewrites the library without dead space, keeping the table's order.
PANELKIT_API int PackTukuFile(CTukuManageArray& table, tagTUKUHEAD& head, CString& path);
