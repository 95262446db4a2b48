#pragma once
// An ordered run of figures: one path.
#include <geomstore/Figure.h>
#include <geomstore/TypedCollects.h>

#include <geomath/DRect.h>
#include <geomath/Matric.h>

class GEOMSTORE_API CFigureArray : public CTypedCollect<tagFIGURE> {
public:
    using CTypedCollect<tagFIGURE>::CTypedCollect;
    ~CFigureArray() override;

    // The union of the figures' exact boxes; an empty path gives an empty rectangle.
    CDRect GetOutRect() const;
    void MoveGraph(double dx, double dy);
    // Ellipses and arcs come out as the exact image of their curve, also under
    // a skew or an unequal scale.
    void operator*=(const CMatric& m);
    // 1 when the path runs counter-clockwise with y pointing up (clockwise on
    // the page), else 0. The path's figures are kept.
    int GetAdvDirection();

    // Pieces of the path taken as a closed ring (figure 0 follows the last),
    // between positions (figure, parameter); p1 and p2 are the exact points
    // of the two positions and become the piece's ends.
    void CopyPosPartTo(CFigureArray& out, CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2, double t2);
    void CopyNegPartTo(CFigureArray& out, CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2, double t2);
    void CopyPartTo(CFigureArray& out, CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2, double t2,
                    int nDir);
    // The first non-degenerate figure of the forward or backward piece, starting at p1.
    tagFIGURE GetNextFirstFigure(CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2, double t2);
    tagFIGURE GetPrevFirstFigure(CDPoint& p1, int nFig1, double t1, CDPoint& p2, int nFig2, double t2);
};
