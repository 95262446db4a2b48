// Cutting a stretch out of a figure path, and the nearest point of a path.
#include <geomstore/PathCut.h>

#include <geomstore/FigureDistance.h>
#include <geomstore/FigureSplit.h>

#include <utility>

namespace pathcut {

// Cuts the stretch between two points out of a path, and finds the point of a path nearest to a
// given one. Both work on a copy of the path and turn each given point into a position: the
// figure's index, the point on it and its parameter there. The stretch is then the end of one
// figure, the whole figures between and the start of another, appended in path order. An index of
// -1 marks an empty path.
struct tagPATHPOS {
    int nFigure;
    CDPoint pt;
    double dPara;
};

// The working copy of the path: a lone elliptic arc becomes its ellipse.
void CopyPath(CFigureArray& work, CFigureArray& path)
{
    work.RemoveAll();
    for (int i = 0; i < path.GetSizes(); ++i)
        work.Add(path.GetAt(i));
    if (work.GetSizes() == 1 && work.GetAt(0).nType == FIGURE_ARC)
        work.ElementAt(0).nType = FIGURE_ELLIPSE;
}

tagPATHPOS NearestPosition(CFigureArray& path, const CDPoint& point)
{
    tagPATHPOS best = {-1, point, 0.0};
    double bestDist = 0.0;
    for (int i = 0; i < path.GetSizes(); ++i) {
        CDPoint nearest;
        const double d = GetDistPtToFigure(point, path.GetAt(i), nearest);
        // On a tie the earlier figure wins, so a point at a joint belongs to the figure that ends
        // there.
        if (best.nFigure >= 0 && d >= bestDist)
            continue;
        bestDist = d;
        best.nFigure = i;
        best.pt = nearest;
    }
    if (best.nFigure >= 0)
        best.dPara = GetFigurePara(path.ElementAt(best.nFigure), best.pt);
    return best;
}

void AppendPart(CFigureArray& out, CFigureArray& path, int nFigure, double from, double to)
{
    tagFIGURE piece = path.GetAt(nFigure);
    if (GetPartFig(piece, from, to))
        out.Add(piece);
}

// Adds nothing when nTo is below nFrom, which the callers rely on for neighbouring figures.
void AppendWhole(CFigureArray& out, CFigureArray& path, int nFrom, int nTo)
{
    for (int i = nFrom; i <= nTo; ++i)
        out.Add(path.GetAt(i));
}

// Runs forward from a to b, through the path's seam if need be, so swapping the points gives the
// other stretch. Of four figures, with a on 3 and b on 1, it takes the end of 3, all of 0 and the
// start of 1. With b before a on one figure it goes all the way round.
void SplitClosed(CFigureArray& out, CFigureArray& path, const tagPATHPOS& a, const tagPATHPOS& b)
{
    if (a.nFigure == b.nFigure && a.dPara <= b.dPara) {
        AppendPart(out, path, a.nFigure, a.dPara, b.dPara);
        return;
    }
    AppendPart(out, path, a.nFigure, a.dPara, 1.0);
    if (b.nFigure <= a.nFigure) {
        AppendWhole(out, path, a.nFigure + 1, path.GetSizes() - 1);
        AppendWhole(out, path, 0, b.nFigure - 1);
    } else {
        AppendWhole(out, path, a.nFigure + 1, b.nFigure - 1);
    }
    AppendPart(out, path, b.nFigure, 0.0, b.dPara);
}

void SplitOpen(CFigureArray& out, CFigureArray& path, tagPATHPOS a, tagPATHPOS b)
{
    // An open path has one stretch between the points, so their order does not matter.
    if (b.nFigure < a.nFigure || (b.nFigure == a.nFigure && b.dPara < a.dPara))
        std::swap(a, b);
    if (a.nFigure == b.nFigure) {
        AppendPart(out, path, a.nFigure, a.dPara, b.dPara);
        return;
    }
    AppendPart(out, path, a.nFigure, a.dPara, 1.0);
    AppendWhole(out, path, a.nFigure + 1, b.nFigure - 1);
    AppendPart(out, path, b.nFigure, 0.0, b.dPara);
}

} // namespace pathcut

void SplitFigArray(CFigureArray& out, CFigureArray& path, CDPoint& p1, CDPoint& p2)
{
    using namespace pathcut;
    CFigureArray work;
    CopyPath(work, path);
    const int n = work.GetSizes();
    if (n == 0)
        return;
    const tagPATHPOS a = NearestPosition(work, p1);
    const tagPATHPOS b = NearestPosition(work, p2);
    if (a.nFigure < 0 || b.nFigure < 0)
        return;
    // A lone ellipse needs no parameters: the arc keeps its other fields and only gets new ends.
    if (n == 1 && work.GetAt(0).nType == FIGURE_ELLIPSE) {
        tagFIGURE arc = work.GetAt(0);
        arc.nType = FIGURE_ARC;
        arc.p0 = a.pt;
        arc.p3 = b.pt;
        out.Add(arc);
        return;
    }
    if (work.GetAt(0).p0 == work.GetAt(n - 1).p3)
        SplitClosed(out, work, a, b);
    else
        SplitOpen(out, work, a, b);
}

// For an empty path the given point itself comes back.
CDPoint GetDistPtToFigArray(CFigureArray& path, CDPoint& point)
{
    using namespace pathcut;
    CFigureArray work;
    CopyPath(work, path);
    return NearestPosition(work, point).pt;
}
