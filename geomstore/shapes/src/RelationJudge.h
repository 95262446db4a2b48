#pragma once
// The probe lines a relation run's closed results are judged by: lines
// through the middles of the figures of A and B, or of the run's edges,
// through the insides of their rings and across the sets. Along each line
// the spans between the crossings of A, B and the result lie wholly inside
// or outside each, and a span clear of the outlines of A and B by the
// coincidence width must lie in the result just where it lies in the
// operation's region; so must a point deep inside a ring of the result.
#include "RegionPoints.h"
#include "RelationRays.h"

#include <geomstore/CalcPolyRelation.h>

#include <vector>

class CRelationJudge {
public:
    // Draws the lines for a run whose indices are made; dWidth is the
    // coincidence width. The run's work sets and indices must not change
    // while the judge is in use. A judge set up again keeps the room its
    // lists grew to.
    void Reset(CCalcPolyRelation& rel, double dWidth);

    // The points where the rings of result from nFirst on disagree with the
    // region of the code (0 the union, 3 the intersection, 1 A minus B,
    // 2 B minus A): their number, the first of them in wrong, and the number
    // of points judged in judged. The result is in the caller's coordinates.
    int CountWrong(int nCode, const CRingArray& result, int nFirst, CDPoint& wrong, int& judged);

private:
    void AddLine(const CDPoint& at, const CDPoint& dir);
    void DrawAcross(const CDRect& box);
    void DrawThroughFigures(const CLineCrossings& set);
    bool IsCrossed(const CDRect& box) const;
    void DrawThroughEdges(CCalcPolyRelation& rel);
    void DrawThroughRings(size_t nMost);
    template <class JUDGE>
    size_t JudgeSpans(JUDGE judge);

    CRelationRays* m_pRays = nullptr;
    CDPoint m_Offset;
    double m_dWidth = 0;
    CLineCrossings m_SetA;
    CLineCrossings m_SetB;
    // In the work sets' coordinates, with the position along each line where
    // it was drawn through a figure, an edge or a ring.
    std::vector<tagPROBELINE> m_Lines;
    std::vector<double> m_Anchors;
    // The lines across the sets come first.
    size_t m_nAcross = 0;
    std::vector<tagLINECROSSING> m_CrossA;
    std::vector<tagLINECROSSING> m_CrossB;
    std::vector<tagPROBELINE> m_MovedLines;
    // Room for drawing the lines through edges and rings of large sets.
    CFigureArray m_Piece;
    std::vector<int> m_Chosen;
    std::vector<tagSAMPLEPOINT> m_Inside;
    // Kept from one result to the next: the lines in the caller's
    // coordinates with a level line through each deep point of the result
    // after them, and the result's crossings with them.
    std::vector<tagSAMPLEPOINT> m_Deep;
    CLineCrossings m_Result;
    std::vector<tagPROBELINE> m_LinesR;
    std::vector<tagLINECROSSING> m_CrossR;
    std::vector<tagLINESPAN> m_Spans;
    std::vector<std::pair<double, size_t>> m_ByAnchor;
};
