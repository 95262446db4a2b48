#pragma once
// What the crossings and edges of a relation run stand for: the crossings
// that lie at one point, and the piece of ring between two crossings.
#include <geomstore/CalcPolyRelation.h>

#include <algorithm>

enum EdgePieceKind { EDGE_PIECE_EMPTY, EDGE_PIECE_PART, EDGE_PIECE_WHOLE };

// The share of the size of the smallest ring a decision judges that the
// relation's tolerances keep below: a tolerance made for letters would take
// a feature a ten-thousandth of a millimetre wide on a side metres long for
// a hair, and lose it.
const double RELATION_SCALE_SHARE = 0.1;

// Pieces of small rings are one stretch only within this share of their
// size: a cap a feature cuts off a side is a region of its own. Pieces that
// keep within the point tolerance of each other all along are one stretch
// however small: no crossing or side is told closer than that.
const double RELATION_COINCIDE_SHARE = 1e-3;
const double RELATION_POINT_TOL = 1e-5;

// A length tolerance where rings of the given size meet, not below floor.
inline double ScaledTol(double tol, double size, double share = RELATION_SCALE_SHARE, double floor = 0)
{
    return std::min(tol, std::max(share * size, floor));
}

// The coincidence width where rings of the given size meet.
inline double CoincideWidth(double tol, double size)
{
    return ScaledTol(tol, size, RELATION_COINCIDE_SHARE, RELATION_POINT_TOL);
}

// The size of a ring of the run, the larger side of its box; very large
// where the run has not measured it.
double RingSizeOf(const CRingInsectCollect& insects, int nSide, int nRing);

// The size of the smaller of the two rings that meet at a crossing.
double CrossingSize(const CRingInsectCollect& insects, const tagRINGINSECT& rec);

// The size of the smallest ring an edge's piece lies between: its own ring
// and the rings it meets at its two crossings.
double EdgeSize(CCalcPolyRelation& rel, const tagEDGEINFO& edge);

// Measures the rings of the run's work sets for the collection.
void MeasureRelationRings(CCalcPolyRelation& rel);

// The edge bounds the region of the code: it lies on one side only. An edge
// with the same code on both sides, where stretches of both sets coincide and
// cancel, bounds nothing.
inline bool BoundsCode(const tagEDGEINFO& e, int nCode)
{
    return (e.nCode1 == nCode) != (e.nCode2 == nCode);
}

// An edge whose two crossings are the same place on its ring stands for
// nothing when the end follows the start directly, and for the whole ring
// when the way from the start to the end goes round the ring; a ring without
// crossings, or with one, is whole. A piece shorter than the node tolerance
// between two crossings of one node stands for nothing either.
EdgePieceKind GetEdgePieceKind(CCalcPolyRelation& rel, const tagEDGEINFO& edge);

// An upper bound of the figure's length, told cheaply.
double FigureExtent(const tagFIGURE& fig);

// Positions on a figure closer than this in parameter are one place: the
// parameter tolerance, and along a figure longer than a unit the share of
// it that keeps the same length, so that a crossing a hundredth of a
// millimetre from another on a side metres long is a place of its own.
double FigureParaTol(const tagFIGURE& fig);

// The figure's piece from a to b, as GetPartFig gives it, but with the ends
// where the parameters put them along a long figure, and degenerate only
// where its parameters or its ends lie within the tolerances of the figure.
int CutRelationFigure(tagFIGURE& fig, double a, double b);

// The ring's last figure ends elsewhere than its first starts: a path.
bool IsOpenRing(const CRingArray& rings, int nRing);

// The edge's piece is no longer than a node is wide: between crossings of
// one node it stands for nothing.
bool IsShortPiece(CCalcPolyRelation& rel, const tagEDGEINFO& edge);

// The edge's piece, between two crossings, is no longer than the limit.
bool IsPieceNoLongerThan(CCalcPolyRelation& rel, const tagEDGEINFO& edge, double limit);

// The length of the edge's piece, between two crossings, measured until it
// passes the limit.
double PieceLengthUpTo(CCalcPolyRelation& rel, const tagEDGEINFO& edge, double limit);

// Appends the edge's piece: forwards (dir 1) from its start crossing to its
// end crossing, or backwards from the end to the start.
void AppendEdgePiece(CCalcPolyRelation& rel, const tagEDGEINFO& edge, int dir, CFigureArray& out);
// Moves a figure's start (bStart) or end to pt; a short arc that would then
// read as turning the long way round, or hardly at all, becomes a line.
void MoveFigureEnd(tagFIGURE& fig, const CDPoint& pt, bool bStart);

// Where the edge runs on its ring, as positions (figure index plus parameter)
// from its start to its end, to not below from and beyond n where the edge
// passes the ring's start; n is the ring's figure count. A ring without
// crossings runs from 0 to n.
void GetEdgePositions(CCalcPolyRelation& rel, const tagEDGEINFO& edge, double& from, double& to, int& n);

// Appends the edge's piece forwards as its ring's figures are cut, its ends
// where the cuts fall rather than at the crossing points, so that it lies on
// the ring (a piece shorter than the parameter tolerance is the straight line
// between its crossings).
void AppendEdgeCuts(CCalcPolyRelation& rel, const tagEDGEINFO& edge, CFigureArray& out);

// One number per crossing record (record 0 included): records whose points
// lie within the node tolerance of each other share it, so that the walks
// and the classification see one node where several ring pairs meet, or
// where the kernel reports a cluster of crossings for curves that touch.
void GetCrossingNodes(CRingInsectCollect& insects, CDWordArray& nodes);

// The node of a crossing record.
int CrossingNode(const CCalcPolyRelation& rel, int nRecord);

// Adds a crossing record like rec, but on the given ring and figure of one
// side, where rec's point lies on that figure; rec takes the stored record's
// links. 1 when added, 0 when the ring pair already has a crossing there.
int AddCrossingOnRing(CRingInsectCollect& insects, tagRINGINSECT& rec, int nSide, int nRing, int nFigure,
                      int nFigureCount, tagFIGURE& figure);
