#pragma once
// Template libraries: one file per kind of layout (seals, badges, name cards, office cards)
// in the folder "Template" beside the program, in the library frame the clip-art libraries
// share. Each template is a page size, a few texts and the element stream of a document;
// groups nest templates and have texts but no stream. The directory of 98-byte entries
// stands at the end of the file; changes leave their old blocks behind as dead space.
#include <panelkit/LibraryFile.h>

#include <classlib/String.h>

#include <cstddef>

class CItemPool;

enum {
    TEMPLATE_SEAL = 0,
    TEMPLATE_BADGE = 1,
    TEMPLATE_NAMECARD = 2,
    TEMPLATE_OFFICECARD = 3,
    TEMPLATE_KINDS = 4
};

#pragma pack(push, 1)
struct tagTEMPLATEHEAD {
    int nCount;
    int nListPos;
};

struct tagTEMPLATEENTRY {
    char szName[33];
    char szCreator[13];
    // The page, in millimetres.
    double dWidth;
    double dHeight;
    // Made or last changed, in seconds since 1970.
    int nTime;
    int nInfoPos;
    int nGroup;
    // The info block: the text's length and the text.
    int nInfoLen;
    int nStreamPos;
    int nStreamLen;
    int nOwnIndex;
    // -1 at the top level.
    int nParentIndex;
    // Room a template tree may use while it shows the library; never read from a file.
    int nTreeItem;
};
#pragma pack(pop)
static_assert(sizeof(tagTEMPLATEHEAD) == 8, "the template head is 8 bytes");
static_assert(sizeof(tagTEMPLATEENTRY) == 98, "template directory entries are 98 bytes");
static_assert(offsetof(tagTEMPLATEENTRY, nTime) == 62, "the time at byte 62");
static_assert(offsetof(tagTEMPLATEENTRY, nParentIndex) == 90, "the parent index at byte 90");

typedef CArray<tagTEMPLATEENTRY, tagTEMPLATEENTRY&> CTemplateArray;

// The string id of the kind's name, the label of its tree's root.
UINT GetTemplateKindName(int nKind);
// The kind's file name in the folder "Template"; null for no kind.
const char* GetTemplateFileName(int nKind);
// The library's path; the folder and an empty library are made when missing.
int CreateTemplateFiles(int nKind, CString& path);
int ReadTemplateHeader(tagTEMPLATEHEAD& head, CString& path);
// Appends the directory's entries to the array.
int ReadTemplateList(CTemplateArray& list, tagTEMPLATEHEAD& head, CString& path);
// Loads a template's elements into the set; 0 for a group, a null set or an unreadable stream.
int ReadTemplate(CItemPool* pPool, tagTEMPLATEENTRY& entry, CString& path);
int ReadTemplateInfo(CString& info, tagTEMPLATEENTRY& entry, CString& path);
// Appends a template (with the set's elements) or a group (no set) under the entry's parent;
// the entry's positions and own index are filled in.
int WriteTemplate(CTemplateArray& list, tagTEMPLATEENTRY& entry, tagTEMPLATEHEAD& head, CString& path,
                  CString& info, CItemPool* pPool);
// The entries of a removed group move up to its parent; the flag is not used.
int DeleteTemplateEntry(CTemplateArray& list, tagTEMPLATEHEAD& head, int nIndex, CString& path, int nFlag);
int WriteTemplateList(CTemplateArray& list, tagTEMPLATEHEAD& head, CString& path);
// Gives entry nIndex a new info text; its element stream stays where it is.
int WriteTemplateInfo(CTemplateArray& list, int nIndex, tagTEMPLATEHEAD& head, CString& path, CString& info);
