#pragma once
// Face names as the system's records hold them, and the installed faces they
// letter in. A font description or a font table record holds 29 bytes of a
// name and a document's font chunk 31, where the font engine knows a face by
// up to 31 characters and, for a name that is none of its faces', silently
// makes a face of its own choosing. So a name is taken to the face it names,
// or to the one face whose longer name a record cut to it, before anything
// is lettered by it; and the lists offer every face under a name a record
// holds whole and GBK writes.
#include <itempool/ItemPoolApi.h>

#include <classlib/String.h>

#include <windows.h>

#include <vector>

// Bytes of a face name in a font record and in the document's font chunk,
// the terminating zero among them.
enum { FACE_RECORD_BYTES = 30, FACE_CHUNK_BYTES = 32 };

// Copies at most nSize - 1 bytes of a GBK name and the terminating zero,
// never splitting a double-byte character.
ITEMPOOL_API void CutFaceName(char* out, int nSize, const char* in);

// The GBK form of a face's name as the font engine enumerates it, where GBK
// writes it and a record holds it whole.
ITEMPOOL_API bool RecordHoldsFaceName(const WCHAR* pszEngineName, CString& name);

// An installed face: the name the font engine enumerates it by, which makes
// it, and the names of it GBK writes: that name, its full name, and, where
// that name does not fit a record or GBK cannot write it, the family names
// of the face's name table.
struct tagINSTALLEDFACE {
    WCHAR szEngineName[LF_FACESIZE];
    std::vector<CString> names;
};

// Every family the font engine enumerates, the vertical variants ('@') left out.
class ITEMPOOL_API CInstalledFaces {
public:
    CInstalledFaces();

    int GetCount() const { return static_cast<int>(m_faces.size()); }
    const tagINSTALLEDFACE& GetAt(int nFace) const { return m_faces[static_cast<size_t>(nFace)]; }
    // The face enumerated by the name; -1 when none is.
    int Find(const WCHAR* pszEngineName) const;
    // The faces one of whose names is longer than a record or the font chunk
    // holds and was cut there to this name.
    std::vector<int> CutFrom(const char* pszName) const;
    // The name the font lists show the face under: its own where a record
    // holds it whole and GBK writes it; else another of its family names that
    // does and makes this face; else its name as a record cuts it, where that
    // cut comes back to this face alone. Empty where none does: the face is
    // not listed.
    CString ListedName(int nFace) const;

private:
    std::vector<tagINSTALLEDFACE> m_faces;
};

// What a face name comes to: the face it names, the one face a record cut it
// from, none, or several it may have been cut from.
enum { FACE_NAMED, FACE_CUT, FACE_MISSING, FACE_SEVERAL };

struct tagFACEFIT {
    int nFit;
    // The name the font engine makes the lettered face by: the face named or
    // cut from, the first of several, or the name itself where the engine
    // stands a face of its own choosing in.
    WCHAR szEngineName[LF_FACESIZE];
    // The face lettered, in GBK: the engine's stand-in where none fits.
    CString strLettered;
    // The faces the name may have been cut from, where several fit.
    std::vector<CString> fitting;
};

// The face a record's name letters in.
ITEMPOOL_API tagFACEFIT FitFaceName(const char* pszName);
