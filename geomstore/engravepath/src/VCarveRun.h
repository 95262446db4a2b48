#pragma once
// One region V-carved and held to the tool's reach: carved from its rings as
// flattened, and, where the paths break the reach, carved again from the
// flattened rings made simple (the flattening can make rings that came
// near each other cross), then from those opened by the path precision; a
// region that breaks it even so is left out.
#include <geomstore/SurfacePara.h>
#include <geomstore/ToolReach.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

class CWnd;

// How many times a region whose paths break the reach is carved again.
const int VCARVE_ATTEMPTS = 2;

struct tagVCARVETOOL {
    double dAngle;
    double dOffset;
    double dWidth;
    double dFourth;
};

class CVCarveGuard : public CToolPathGuard {
public:
    // The region's outputs: the paths and the preview are appended to, the
    // floor rings replaced.
    CVCarveGuard(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& floor,
                 CArray<tagSURFACEPARA>& surfacePara, CArray<C3DDPoint>& surfacePts, const tagVCARVETOOL& tool);
    // Flattens the region's rings (the outer ring first, then its holes),
    // and the set's rings near it for the check.
    void SetRegion(CRingArray& rings, CWordArray& region);
    // The largest depth the V-carve paths of the attempt handed back reach,
    // as Get3DResult gives it: without paths, the depth of the outline.
    double Result() const { return m_dResult; }

protected:
    // Appends the paths of the polygons and refills the floor.
    virtual void Carve(CRingArray& polygons);
    // The engine's run, as the driver makes it.
    double CarveVCarve(CArray<C3DDPoint>& points, CWordArray& marks, CRingArray& polygons, CRingArray& floor);

    CWnd* m_pProgressWnd;
    CArray<C3DDPoint>& m_Points;
    CWordArray& m_Marks;
    CRingArray& m_Floor;
    CArray<tagSURFACEPARA>& m_SurfacePara;
    CArray<C3DDPoint>& m_SurfacePts;
    tagVCARVETOOL m_Tool;
    double m_dResult = 0;

private:
    void Make(int nAttempt) override;
    void Unmake() override;
    bool Keeps(int nAttempt, tagREACHBREACH& breach) override;
    CDRect PieceBox() override;

    CRingArray m_Polygons;
    // The rings of the caller's set near the region, flattened as drawn: the
    // paths are held to their fill by the set rule as well as to the region,
    // since the grouping that made the region can leave out a hole (one
    // touching its outer ring at a point was) and the region's own rings
    // then agree with the paths.
    CRingArray m_Judged;
    INT_PTR m_nPoints;
    INT_PTR m_nMarks;
    INT_PTR m_nSurfaces;
    INT_PTR m_nSurfacePts;
};
