#pragma once
// The second line behind the Boolean and offset operations: before a result
// leaves the library it is held against bounds that every exact answer
// keeps, with the slack the operation's coincidence width allows (that width
// times the outlines' length):
//   max(|A|, |B|) <= |A u B| <= |A| + |B|,  |A n B| <= min(|A|, |B|),
//   |A| - |B| <= |A - B| <= |A|,
//   the union of many sets lies between the largest and their sum,
//   a grow holds the region (area and box), a shrink lies inside it,
//   every ring closed;
// and a guard may judge a result further (by points beside the outlines it
// was made from, say). Rings of a result that cross each other are measured
// by their even-odd area: the region they bound is judged, not their shape.
// A result that breaks one is made again a few ways and the best-bounded
// candidate is handed back; a union or grow of something is never empty.
// The program is never told; a test program installs a hook so that a
// firing is a failure and can never hide a fault.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <geomath/DRect.h>

#include <string>

enum {
    BOUNDS_UNION = 0,
    BOUNDS_INTERSECTION = 1,
    BOUNDS_A_MINUS_B = 2,
    BOUNDS_B_MINUS_A = 3,
    BOUNDS_GROW = 4,
    BOUNDS_SHRINK = 5,
    // The band of both sides of an outline: no area bound, checked by points.
    BOUNDS_BAND = 6,
    // The union of many sets (letters whose overlaps are removed): a holds
    // the largest set's area and b the sum of all their areas, which bound
    // the union's.
    BOUNDS_MERGE = 7
};

// What a ring set measures. The area is the even-odd area, each ring's area
// taken with the sign of its nesting depth: exact while no two rings cross.
struct tagREGIONMEASURE {
    double dArea = 0;
    double dLength = 0;
    // Valid when nRings > 0.
    CDRect box;
    int nRings = 0;
    int nOpenRings = 0;
    // Ring pairs found to cross (sample points of one on both sides of the
    // other, farther from it than the coincidence width).
    int nCrossingPairs = 0;
};

// The rings from nFirst on. Crossing pairs are looked for only with
// bCrossings, among rings whose boxes meet; dWidth is the coincidence width.
GEOMSTORE_API tagREGIONMEASURE MeasureRegion(const CRingArray& rings, int nFirst, bool bCrossings, double dWidth);

// The even-odd area of the rings from nFirst on, flattened within the
// tolerance and summed slab by slab between their vertices and the heights
// where their sides cross: right whether rings cross or not, and far slower
// than the measure's.
GEOMSTORE_API double GetEvenOddArea(const CRingArray& rings, int nFirst, double dTolerance);

// How far the result lies beyond the operation's bounds on a and b (b is
// not read for grows and shrinks), past dSlack in area and dWidth in the
// box; 0 within them. An open ring or a crossing pair counts as a breach of
// the whole region. The figures go to pszFigures (nSize bytes).
GEOMSTORE_API double GetBoundsBreach(int nOperation, const tagREGIONMEASURE& a, const tagREGIONMEASURE& b,
                                     const tagREGIONMEASURE& result, double dSlack, double dWidth, char* pszFigures,
                                     int nSize);

// Called for every firing with the operation's name and its figures. With
// no hook, and the environment naming a file in VX_RESULT_BOUNDS_LOG, the
// line is appended to that file instead (a program a test starts). Returns
// the hook it replaces. Unmangled, so that a test program that does not link
// this library can find it in the loaded module.
typedef void (*PFNBOUNDSBREACH)(const char* pszOperation, const char* pszFigures);
extern "C" GEOMSTORE_API PFNBOUNDSBREACH SetBoundsBreachHook(PFNBOUNDSBREACH pfn);
extern "C" GEOMSTORE_API void ReportBoundsBreach(const char* pszOperation, const char* pszFigures);

// A seam for tests: called with each result's new rings (from nFirst on)
// before they are checked, and with the attempt that made them (0 the
// operation's own, as for Check), so that a test can damage one. Returns
// the seam it replaces.
typedef void (*PFNRESULTSEAM)(int nOperation, CRingArray& result, int nFirst, int nAttempt);
extern "C" GEOMSTORE_API PFNRESULTSEAM SetResultSeam(PFNRESULTSEAM pfn);

// The guard itself. Make(candidate, attempt) builds the result anew for
// attempt 1 .. nAttempts into an empty set; attempt 0 is the rings of out
// from nFirst on as the operation gave them. Where every attempt breaks the
// bounds, MakeRobust(candidate) builds it the robust way, and that is judged
// too. Out keeps its first nFirst rings and gets the first candidate within
// the bounds, or else the one that breaks them least; for a union or grow
// whose candidates are all empty, Keep(candidate) gives the rings to hand
// back instead. Returns the attempt handed back: 0 the result as it came,
// nAttempts + 1 the kept rings, nAttempts + 2 the robust one.
const int kExactInputFigures = 4000;

class GEOMSTORE_API CBoundsGuard {
public:
    CBoundsGuard(const char* pszOperation, int nOperation, double dWidth);
    virtual ~CBoundsGuard();
    // The sets themselves (pB may be null) are measured again by their
    // even-odd areas when a result seems to break the bounds: the quick
    // measure holds only while no two rings of a set cross.
    // Sets whose rings cross each other and that hold no more figures than
    // kExactInputFigures are measured by their even-odd areas from the start,
    // and so are the results: the quick measure of such a set may lie either
    // way.
    void SetInputs(const tagREGIONMEASURE& a, const tagREGIONMEASURE& b, const CRingArray* pA,
                   const CRingArray* pB);
    int Check(CRingArray& out, int nFirst, int nAttempts);

    // The even-odd area of the result handed back by the last Check, where
    // it was measured by its even-odd area; -1 where only by nesting.
    double HandedBackArea() const { return m_dHandedArea; }

protected:
    virtual void Make(CRingArray& candidate, int nAttempt) = 0;
    virtual void Keep(CRingArray& candidate);
    // False where the operation has no robust way.
    virtual bool MakeRobust(CRingArray& candidate);
    // Whether the points a candidate is judged by decide alone: the bounds
    // on its area are then no more than a figure of the account.
    virtual bool PointsDecide() const;
    // How far a candidate (its rings from nFirst on) breaks what the guard
    // knows beyond the bounds of its area: the points it is judged by, or
    // what other results of the same sets say. 0 where it keeps them; an
    // account of a breach is appended to figures.
    virtual double JudgeBreach(const CRingArray& candidate, int nFirst, std::string& figures);
    // Gives the sets' measures (SetInputs) to a guard that had none when it
    // was checked: one whose points decide asks for them only where an
    // account or an open ring needs them, and a measure of a large set
    // costs about as much as judging a result by points.
    virtual void MeasureInputs();
    // How the attempt made its candidate, for the firing's account where it
    // is handed back; empty where the attempt needs no word.
    virtual std::string DescribeAttempt(int nAttempt) const;
    const tagREGIONMEASURE& InputA() const { return m_A; }
    const tagREGIONMEASURE& InputB() const { return m_B; }
    double Width() const { return m_dWidth; }
    double ExactArea(const CRingArray& rings, int nFirst) const;
    // The sets measured by their even-odd areas from now on.
    void MeasureInputsExactly();

private:
    void NeedInputs();
    double Slack() const { return m_dWidth * (m_A.dLength + m_B.dLength); }
    double Breach(const CRingArray& rings, int nFirst, std::string& figures, double& area);
    std::string Account(const tagREGIONMEASURE& result, const std::string& judged);

    const char* m_pszOperation;
    int m_nOperation;
    double m_dWidth;
    tagREGIONMEASURE m_A;
    tagREGIONMEASURE m_B;
    const CRingArray* m_pA = nullptr;
    const CRingArray* m_pB = nullptr;
    bool m_bExact = false;
    bool m_bInputs = false;
    double m_dHandedArea = 0;
};
