#pragma once
// The system's own font groups as the main settings file lists them: section "FONT TYPE" holds
// one key per group (its name as the lists show it) whose value names the group's own section
// (field 0) and its kind (field 1); the group's section holds "PATH", the folder of its files,
// and one key per font: file name, use flag, attribute, punctuation font.
#include <classlib/Array.h>
#include <classlib/String.h>

#include <windows.h>

#include <vector>

namespace fontgroups {

// Use flags of an own font.
enum { FONT_SET_ASIDE = 1, FONT_OFFERED = 2 };

struct OwnFont {
    CString name;
    CString file;
    int nUse;
    int nAttribute;
    CString punctuation;
};

// Field n (from 0) of a comma-separated value; empty beyond the last field.
CString FieldOf(const CString& value, int n);

// The group keys of "FONT TYPE" in file order with their kinds.
void ReadGroups(CStringArray& names, CArray<int, int>& kinds);
// The section of the group listed under the key, or of the n-th group (from 0); empty when
// there is none.
CString SectionOfGroup(const CString& groupName);
CString SectionOfGroupAt(int n);
// The fonts of a group's section in file order, "PATH" left out.
void ReadFonts(const CString& section, CArray<OwnFont, const OwnFont&>& fonts);
// The path of a font's file in own group n (from 1, as the font readers count).
CString OwnFontPath(const CString& face, int nGroup);

// Installed faces whose outlines the lettering can read, TrueType or not (bitmap faces are left
// out), never the vertical variants whose names begin with '@'. The double-byte names take the
// faces that letter Chinese under a Latin name as well.
enum FaceNames { ANY_FACE_NAME, DOUBLE_BYTE_FACE_NAME, SINGLE_BYTE_FACE_NAME };
struct SystemFace {
    CString name;
    // The enumerated logical font's width (high word) and height (low word).
    DWORD dwSize;
};
// The faces of one character set, or of every family when nCharSet is negative.
void ListSystemFaces(int nCharSet, FaceNames names, std::vector<SystemFace>& faces);
// The name the lists show the face a name letters in under: the name itself where it names no
// face, or several a record may have cut it from.
CString ListedNameOf(const CString& name);

} // namespace fontgroups
