/*
 * Cuts splines of cubic pieces stored as 3n + 1 control points, where neighbours share a joint and
 * piece k is points 3k to 3k + 3. One group of functions takes each cut as a piece and a point,
 * looks up the parameter and writes the parts to separate arrays. The other takes a list of
 * records with known parameters and writes the parts end to end into one array, with a parallel
 * list of marks numbering the part each point belongs to. A cut point is stored twice, as the end
 * of one part and the start of the next.
 */
#include <geomath/BezierSpline.h>

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>

#include "KernelUtil.h"

#include <cmath>
#include <utility>

using namespace geokernel;

namespace {

// With 7 points, piece 1 ends at element 6 and passes, while piece 2 would need element 9 and
// fails.
bool IsPiece(const PointArray& spline, int piece)
{
    return piece >= 0 && 3 * static_cast<INT_PTR>(piece) + 3 < spline.GetSize();
}

void AppendPoints(PointArray& out, const CDPoint* pts, int count)
{
    for (int i = 0; i < count; ++i)
        out.Add(pts[i]);
}

// Points 3j to 3j + 2 of every piece before the given one.
void AppendPiecesBefore(PointArray& out, PointArray& spline, int piece)
{
    for (INT_PTR i = 0; i < 3 * static_cast<INT_PTR>(piece); ++i)
        out.Add(spline[i]);
}

void AppendFrom(PointArray& out, PointArray& spline, INT_PTR first)
{
    for (INT_PTR i = first; i < spline.GetSize(); ++i)
        out.Add(spline[i]);
}

double ParamOn(PointArray& spline, int piece, const CDPoint& pt, double tolerance)
{
    return GetSplinePara(&spline[3 * static_cast<INT_PTR>(piece)], pt, tolerance);
}

void AddMarked(PointArray& out, CWordArray& marks, const CDPoint& pt, int mark)
{
    out.Add(pt);
    marks.Add(static_cast<WORD>(mark));
}

int NextMark(const CWordArray& marks)
{
    return marks.IsEmpty() ? 0 : marks[marks.GetSize() - 1] + 1;
}

// Called with a count of 3, it takes a whole piece but leaves the end joint as rest[0], the start
// of the next piece: 7 points become 4.
void MoveFront(PointArray& rest, int count, PointArray& out, CWordArray& marks, int mark)
{
    for (int i = 0; i < count; ++i)
        AddMarked(out, marks, rest[i], mark);
    rest.RemoveAt(0, count);
}

} // namespace

// The parameter comes from the nearest fit of pt on the named piece. first is appended to, while
// second is emptied before the tail of spline is read, so second must not be the spline itself. A
// piece that does not exist leaves both as they were.
void CutSpline(PointArray& spline, PointArray& first, PointArray& second, int piece, CDPoint pt, double tolerance)
{
    if (!IsPiece(spline, piece))
        return;
    AppendPiecesBefore(first, spline, piece);
    CDPoint* p = &spline[3 * static_cast<INT_PTR>(piece)];
    double t = GetSplinePara(p, pt, tolerance);
    CDPoint part[4];
    GetFirstPartSpline(p, t, part);
    AppendPoints(first, part, 4);
    second.RemoveAll();
    GetSecondPartSpline(p, t, part);
    AppendPoints(second, part, 4);
    // Starts at + 4 because the joint at + 3 is already the last point of the second part.
    AppendFrom(second, spline, 3 * static_cast<INT_PTR>(piece) + 4);
}

// Makes one cut and carries the state to the next call: rest is what has not been written yet, and
// piece is the number of the piece that begins at rest[0]. The parameter must be measured along
// what is left of that piece, not along the original.
void CutSpline(PointArray& rest, int& piece, tagINTERSECTPOINT cut, PointArray& out, CWordArray& marks)
{
    int mark = NextMark(marks);
    // After a cut at the end of piece 0 the walk stands on piece 1, so a second record for the end
    // of piece 0 is dropped here.
    if (cut.index < piece)
        return;
    while (piece < cut.index && rest.GetSize() >= 4) {
        MoveFront(rest, 3, out, marks, mark);
        ++piece;
    }
    // A record naming a piece past the end of the spline cuts nothing.
    if (piece < cut.index || rest.GetSize() < 4)
        return;
    double t = cut.param;
    // A cut this near the start is made at the joint itself, which avoids a sliver of a piece. The
    // joint closes the current part and stays in rest to open the next one.
    if (t < GEO_CUT_START) {
        AddMarked(out, marks, rest[0], mark);
        return;
    }
    if (t < GEO_CUT_END) {
        CDPoint front[4] = {rest[0], rest[1], rest[2], rest[3]};
        CDPoint part[4];
        GetFirstPartSpline(front, t, part);
        for (const CDPoint& p : part)
            AddMarked(out, marks, p, mark);
        GetSecondPartSpline(front, t, part);
        // The remainder takes the place of the piece, so piece keeps its number and further cuts
        // on it are still found.
        for (int i = 0; i < 4; ++i)
            rest[i] = part[i];
        return;
    }
    MoveFront(rest, 3, out, marks, mark);
    ++piece;
    AddMarked(out, marks, rest[0], mark);
}

// Works on copies because rest is used up and the parameters are rewritten; the caller's cuts stay
// unchanged. The cuts must be sorted by index, then parameter.
void CutSpline(PointArray& spline, PointArray& out, CWordArray& marks, InterArray& cuts)
{
    PointArray rest;
    Reset(rest, 15);
    rest.Copy(spline);
    InterArray work;
    work.Copy(cuts);
    Reset(out, 15);
    Reset(marks, 15);
    int piece = 0;
    for (INT_PTR i = 0; i < work.GetSize(); ++i) {
        CutSpline(rest, piece, work[i], out, marks);
        // Later cuts on the same piece now measure along what is left of it.
        for (INT_PTR j = i + 1; j < work.GetSize(); ++j) {
            // In sorted cuts nothing after this one on the same piece needs rescaling. It also
            // keeps the division below away from a cut at the very end, where 1 - param would
            // reach zero.
            if (work[j].param >= GEO_CUT_END)
                break;
            // With cuts at 0.5 and 0.75, the second becomes 1 - 0.25 / 0.5 = 0.5, the middle of
            // the remaining half.
            if (work[j].index == work[i].index)
                work[j].param = 1.0 - (1.0 - work[j].param) / (1.0 - work[i].param);
        }
    }
    int mark = NextMark(marks);
    for (INT_PTR i = 0; i < rest.GetSize(); ++i)
        AddMarked(out, marks, rest[i], mark);
}

// On a closed spline the start is no real cut, so the first part is joined behind the last. With 7
// points and one cut inside piece 0, CutSpline gives 4 points marked 0 and 7 marked 1; the result
// is 10 points, all marked 1, running from the cut round to the cut. The marks then begin at 1.
void CutClosedSpline(PointArray& spline, PointArray& out, CWordArray& marks, InterArray& cuts)
{
    CutSpline(spline, out, marks, cuts);
    if (cuts.IsEmpty() || spline.IsEmpty())
        return;
    const CDPoint& start = spline[0];
    bool closed = SumAbs(start, spline[spline.GetSize() - 1]) <= GEO_EPS;
    bool startIsCut = SumAbs(start, cuts[0].pt) < GEO_EPS || SumAbs(start, cuts[cuts.GetSize() - 1].pt) < GEO_EPS;
    if (!closed || startIsCut || out.IsEmpty())
        return;
    // The last part already ends in this same point, so keeping it would double the joint.
    out.RemoveAt(0);
    marks.RemoveAt(0);
    if (marks.IsEmpty())
        return;
    int last = marks[marks.GetSize() - 1];
    // With a single part there is nothing to join it to.
    if (last == 0)
        return;
    // Ends because the moved points get a mark other than 0.
    while (!marks.IsEmpty() && marks[0] == 0) {
        AddMarked(out, marks, out[0], last);
        out.RemoveAt(0);
        marks.RemoveAt(0);
    }
}

namespace {

struct CutPlan {
    int piece1, piece2;
    double t1, t2;
};

// Orders the two cut points along the spline and finds their parameters.
bool PlanCuts(PointArray& spline, int piece1, CDPoint pt1, int piece2, CDPoint pt2, double tolerance, CutPlan& plan)
{
    if (piece2 < piece1) {
        std::swap(piece1, piece2);
        std::swap(pt1, pt2);
    }
    if (!IsPiece(spline, piece1) || !IsPiece(spline, piece2))
        return false;
    plan.piece1 = piece1;
    plan.piece2 = piece2;
    plan.t1 = ParamOn(spline, piece1, pt1, tolerance);
    plan.t2 = ParamOn(spline, piece2, pt2, tolerance);
    // Within one piece the order is known only once the parameters are. From here on the first cut
    // never lies behind the second, as the callers rely on.
    if (piece1 == piece2 && plan.t1 > plan.t2)
        std::swap(plan.t1, plan.t2);
    return true;
}

void AppendFirstPart(PointArray& out, PointArray& spline, int piece, double t, int skip)
{
    CDPoint part[4];
    GetFirstPartSpline(&spline[3 * static_cast<INT_PTR>(piece)], t, part);
    AppendPoints(out, part + skip, 4 - skip);
}

void FillSecondPart(PointArray& out, PointArray& spline, int piece, double t)
{
    out.RemoveAll();
    CDPoint part[4];
    GetSecondPartSpline(&spline[3 * static_cast<INT_PTR>(piece)], t, part);
    AppendPoints(out, part, 4);
    AppendFrom(out, spline, 3 * static_cast<INT_PTR>(piece) + 4);
}

} // namespace

// The parts before, between and after the two cuts go to a, b and c. a and c are emptied, b is
// appended to, and none of them may be the spline, which is read until the end.
void Cut3Spline(PointArray& spline, PointArray& a, PointArray& b, PointArray& c, int piece1, CDPoint pt1, int piece2,
                CDPoint pt2, double tolerance)
{
    CutPlan plan;
    if (!PlanCuts(spline, piece1, pt1, piece2, pt2, tolerance, plan))
        return;
    a.RemoveAll();
    AppendPiecesBefore(a, spline, plan.piece1);
    AppendFirstPart(a, spline, plan.piece1, plan.t1, 0);
    CDPoint* p1 = &spline[3 * static_cast<INT_PTR>(plan.piece1)];
    if (plan.piece1 == plan.piece2) {
        CDPoint middle[4];
        GetSplitSpline(middle, p1, plan.t1, plan.t2);
        AppendPoints(b, middle, 4);
    } else {
        CDPoint part[4];
        GetSecondPartSpline(p1, plan.t1, part);
        AppendPoints(b, part, 4);
        // Runs from just after the joint that ends piece1 to just before the one that starts
        // piece2; for pieces 0 and 2 that is points 4 and 5.
        for (INT_PTR i = 3 * static_cast<INT_PTR>(plan.piece1) + 4; i < 3 * static_cast<INT_PTR>(plan.piece2); ++i)
            b.Add(spline[i]);
        // Neighbouring pieces already have their joint in b, so it is skipped: 4 + 3 = 7 points.
        // For pieces 0 and 2 the loop stopped before the joint, so all four go in: 4 + 2 + 4 = 10.
        AppendFirstPart(b, spline, plan.piece2, plan.t2, plan.piece2 == plan.piece1 + 1 ? 1 : 0);
    }
    FillSecondPart(c, spline, plan.piece2, plan.t2);
}

// Leaves out the stretch between the cuts: a gets what comes before the first, b what follows the
// second, and both are emptied beforehand.
void Cut3Spline(PointArray& spline, PointArray& a, PointArray& b, int piece1, CDPoint pt1, int piece2, CDPoint pt2,
                double tolerance)
{
    CutPlan plan;
    if (!PlanCuts(spline, piece1, pt1, piece2, pt2, tolerance, plan))
        return;
    a.RemoveAll();
    AppendPiecesBefore(a, spline, plan.piece1);
    AppendFirstPart(a, spline, plan.piece1, plan.t1, 0);
    FillSecondPart(b, spline, plan.piece2, plan.t2);
}
