#pragma once
// The probe lines results are judged by: lines through the middles of the
// figures of the sets a result was made from, through the insides of their
// rings and across the sets. Along each line the spans between the
// crossings of the sets and the result lie wholly inside or outside each,
// and a span clear of the sets' outlines by the coincidence width must lie
// in the result just where it lies in the operation's region; so must a
// point deep inside a ring of the result. A relation run's results are
// judged against A and B, a merge of many sets (letters whose overlaps are
// removed) against their union.
#include "RegionPoints.h"
#include "RelationRays.h"

#include <geomstore/CalcPolyRelation.h>

#include <utility>
#include <vector>

// The lines, with the position along each where it was drawn through a
// figure, an edge or a ring, and the choice of the spans judged on them.
class CProbeLines {
protected:
    void ClearLines();
    void AddLine(const CDPoint& at, const CDPoint& dir);
    // Lines across the box, which come first.
    void DrawAcross(const CDRect& box);
    void DrawThroughFigures(const CLineCrossings& set);
    bool IsCrossed(const CDRect& box) const;
    // Of the spans of line i (in m_Spans) wide enough to be judged, those
    // nearest the place it was drawn through (nearest its middle for a line
    // across), each judged by judge(point, bits inside) at its middle.
    template <class JUDGE>
    void JudgeNearestSpans(size_t i, double dWidth, JUDGE judge);

    std::vector<tagPROBELINE> m_Lines;
    std::vector<double> m_Anchors;
    size_t m_nAcross = 0;
    std::vector<tagLINESPAN> m_Spans;
    std::vector<std::pair<double, size_t>> m_ByAnchor;
};

class CRelationJudge : public CProbeLines {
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
    void DrawThroughEdges(CCalcPolyRelation& rel);
    void DrawThroughRings(size_t nMost);
    template <class JUDGE>
    size_t JudgeSpans(JUDGE judge);

    CRelationRays* m_pRays = nullptr;
    CDPoint m_Offset;
    double m_dWidth = 0;
    CLineCrossings m_SetA;
    CLineCrossings m_SetB;
    // The lines are in the work sets' coordinates.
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
};

// The judge of a merge of many sets. A line drawn through a set is judged
// within the set's box, where only the rings whose boxes reach that stretch
// of it can hold a point; every span there is judged. The sets are drawn
// into classes whose members' boxes keep apart, so that each class read by
// the even-odd rule is the union of its members, and a span lies in the
// union where it lies in some class.
class CMergeJudge : public CProbeLines {
public:
    // The sets are the rings of sets from groupStart[g] up to groupStart[g +
    // 1], with the last entry the ring count; they must not change while
    // the judge is in use. dWidth is the coincidence width.
    void Reset(const CRingArray& sets, const std::vector<int>& groupStart, double dWidth);

    // The points where the rings of result from nFirst on disagree with the
    // union of the sets: their number, the first in wrong, the number judged
    // in judged.
    int CountWrong(const CRingArray& result, int nFirst, CDPoint& wrong, int& judged);

private:
    // A stretch of a line: lo to hi along it.
    struct Window {
        double lo;
        double hi;
    };
    // Two sets whose boxes meet, and where.
    struct Overlap {
        int a;
        int b;
        CDRect box;
    };
    void DrawClasses(const std::vector<int>& groupStart);
    void DrawThroughRings(const CRingArray& sets, bool bEveryFigure);
    void DrawThroughOverlaps(const CRingArray& sets, const std::vector<int>& groupStart);
    void AddWindow(const CDRect& box);
    // Appends the crossings of line i within its window with the rings of
    // the set that reach it, each with the tag of its ring.
    void CrossWindow(const CLineCrossings& set, CFigureGrid& grid, const std::vector<int>& tags, size_t i,
                     std::vector<std::pair<double, int>>& out);
    void JudgeWindow(size_t i, int nClasses, int& count, int& judged, CDPoint& wrong);
    bool IsNearSets(const CDPoint& pt);

    double m_dWidth = 0;
    const CRingArray* m_pSets = nullptr;
    CLineCrossings m_Sets;
    // Made when a point first disagrees: only then is it asked whether the
    // point lies within the width of the sets' outlines.
    CRingRayIndex m_Near;
    bool m_bNear = false;
    CFigureGrid m_SetsGrid;
    // Per ring of the sets, its class; per set, its box.
    std::vector<int> m_ClassOf;
    std::vector<CDRect> m_GroupBoxes;
    std::vector<int> m_GroupOf;
    int m_nClasses = 0;
    std::vector<Overlap> m_Overlaps;
    // Per line, its window and the sets' crossings there, by line.
    std::vector<Window> m_Windows;
    std::vector<int> m_EventStart;
    std::vector<std::pair<double, int>> m_SetEvents;
    // Per result: its figures, its rings' boxes, the deep points of its
    // rings, which are judged on level lines after the others.
    CLineCrossings m_Result;
    CFigureGrid m_ResultGrid;
    std::vector<int> m_ResultTags;
    std::vector<tagSAMPLEPOINT> m_Deep;
    // Room for the work of one line.
    std::vector<CDRect> m_Boxes;
    std::vector<int> m_Found;
    std::vector<double> m_At;
    std::vector<std::pair<double, int>> m_Events;
    std::vector<char> m_Odd;
    std::vector<tagSAMPLEPOINT> m_Inside;
};
