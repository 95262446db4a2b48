#pragma once
// The last line behind the engraving paths: before paths leave the library
// they are held against the region they cut. A tool whose tip is z deep
// cuts, at the surface, as far from its axis as its reach: its tip's reach
// plus z times its slope (a V tool: half its tip's width and the tangent of
// its half angle; a straight tool: its radius and no slope). Along every
// cutting move (z above 0), at points the path precision apart and wherever
// the distances between them could hide more, the reach keeps within the
// region: no farther than the point's distance inside the outline, within
// the precision. A point outside the region has a negative distance, so no
// cutting move leaves it.
//
// The region is the fill of the element's rings as they were drawn, read by
// the set rule (ResultJudge.h), where the element's engraving names them
// (CToolPathInput); else the fill of the rings the check is given, read by
// the same rule: never the region made simple that the paths were made from.
// The distance is to the outline of that fill: sides inside it (of letters
// that overlap, of a loop wrapped twice) bound nothing.
//
// Paths that break it are made again (from the region made simple, by the
// makers), and where every attempt breaks it they are left out, never cut:
// the piece goes to the innermost CLeftOutPieces of the thread, so that the
// program can tell the user which part of which element was left out and
// where. Every firing goes through the same hook as the Boolean and offset
// checks (SetBoundsBreachHook, or the file VX_RESULT_BOUNDS_LOG names).
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

#include <memory>

struct tagTOOLREACH {
    double dTip;
    double dSlope;
};

// A seam for tests: called with each attempt's new paths (the points from
// nFirstPoint and the path counts from nFirstMark on) before they are
// checked, so that a test can damage them. Returns the seam it replaces.
typedef void (*PFNTOOLPATHSEAM)(int nAttempt, CArray<C3DDPoint>& points, CWordArray& marks, INT_PTR nFirstPoint,
                                INT_PTR nFirstMark);
extern "C" GEOMSTORE_API PFNTOOLPATHSEAM SetToolPathSeam(PFNTOOLPATHSEAM pfn);

// Where paths break the reach: the first point found beyond it and by how
// much (mm of reach), and how many points were.
struct tagREACHBREACH {
    CDPoint at;
    double dExcess = 0;
    int nPoints = 0;
};

// The rings the paths of an element are judged against on this thread while
// it lives (the innermost of several): the element's rings as drawn. The
// fill of the rings is worked out once for all the element's checks that
// flatten and reach alike.
class GEOMSTORE_API CToolPathInput {
public:
    explicit CToolPathInput(const CRingArray& rings);
    ~CToolPathInput();
    CToolPathInput(const CToolPathInput&) = delete;
    CToolPathInput& operator=(const CToolPathInput&) = delete;

    // Notes with the innermost input of the thread, if any, the cutting
    // moves of paths handed back for it (the points from nFirstPoint and
    // the path counts from nFirstMark on) of a tool that clears the region
    // at the surface within dDeepest of its outline (a V tool).
    static void NoteCuts(const CArray<C3DDPoint>& points, const CWordArray& marks, INT_PTR nFirstPoint,
                         INT_PTR nFirstMark, const tagTOOLREACH& cut, double dDeepest);
    // Tells through the hook the points of the fill, a few precisions beside
    // its outline, that no noted cut comes as near as they lie to the
    // outline: material no path reaches. Returns how many, the first in at.
    int TellUncut(const char* pszWhat, CDPoint& at);
    // Whether an input holds the thread's checks: they then read its fill,
    // whatever rings they are given.
    static bool IsActive();

    struct Fill;

private:
    CRingArray m_Rings;
    Fill* m_pFill;
    CToolPathInput* m_pOuter;
    friend class CToolReachCheck;
};

class GEOMSTORE_API CToolReachCheck {
public:
    // The fill of the element's rings (CToolPathInput) or, without them, of
    // the region's rings from nFirst on, flattened within dFlatTol; dReach
    // is about the largest reach the paths will ask.
    CToolReachCheck(const CRingArray& region, int nFirst, double dFlatTol, double dReach, double dPrecision);
    ~CToolReachCheck();
    CToolReachCheck(const CToolReachCheck&) = delete;
    CToolReachCheck& operator=(const CToolReachCheck&) = delete;

    // Whether the paths from nFirstPoint and nFirstMark on keep the reach;
    // the seam sees them first (as the given attempt).
    bool Keeps(int nAttempt, CArray<C3DDPoint>& points, CWordArray& marks, INT_PTR nFirstPoint, INT_PTR nFirstMark,
               const tagTOOLREACH& reach, tagREACHBREACH& breach);
private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// A part of an element's paths left out: its box and the first point found
// beyond the reach, in page millimetres.
struct tagLEFTOUTPIECE {
    CDRect box;
    CDPoint at;
};

// Collects the pieces left out on this thread while it lives (the innermost
// one of several), and apart from them the pieces of material that got no
// path at all (TellUnreachedPiece).
class GEOMSTORE_API CLeftOutPieces {
public:
    CLeftOutPieces();
    ~CLeftOutPieces();
    CLeftOutPieces(const CLeftOutPieces&) = delete;
    CLeftOutPieces& operator=(const CLeftOutPieces&) = delete;

    int GetCount() const { return static_cast<int>(m_Pieces.GetSize()); }
    const tagLEFTOUTPIECE& Get(int i) const { return m_Pieces[i]; }
    void Add(const tagLEFTOUTPIECE& piece) { m_Pieces.Add(piece); }

    int GetUnreachedCount() const { return static_cast<int>(m_Unreached.GetSize()); }
    const tagLEFTOUTPIECE& GetUnreached(int i) const { return m_Unreached[i]; }
    void AddUnreached(const tagLEFTOUTPIECE& piece) { m_Unreached.Add(piece); }

private:
    CArray<tagLEFTOUTPIECE, const tagLEFTOUTPIECE&> m_Pieces;
    CArray<tagLEFTOUTPIECE, const tagLEFTOUTPIECE&> m_Unreached;
    CLeftOutPieces* m_pOuter;
};

// Whether the region is larger than the path precision both ways, where a
// path would have been made.
GEOMSTORE_API bool IsCarvable(CRingArray& region);

// Tells a piece of material that the paths of the kind named do not reach
// at all: through the hook, and to the innermost collector of the thread.
GEOMSTORE_API void TellUnreachedPiece(const char* pszWhat, const tagLEFTOUTPIECE& piece);

// A maker of paths held to the reach: Make appends the paths of an attempt
// (0 the first), Unmake takes out what the last Make appended, Keeps checks
// them. Run makes attempt after attempt while they break the reach, and
// when the last breaks it too leaves the paths out and tells the collector
// the piece. Returns the attempt handed back, or -1 when they were left out.
class GEOMSTORE_API CToolPathGuard {
public:
    explicit CToolPathGuard(const char* pszWhat);
    virtual ~CToolPathGuard();
    int Run(int nAttempts);

protected:
    virtual void Make(int nAttempt) = 0;
    virtual void Unmake() = 0;
    virtual bool Keeps(int nAttempt, tagREACHBREACH& breach) = 0;
    // The box of what the paths were to cut.
    virtual CDRect PieceBox() = 0;

private:
    const char* m_pszWhat;
};
