/*
 * Turns the stored outline figures of a graph back into the measures that describe its shape, such
 * as centre, radii, side lengths and angles. GetGraphPara does the work from the first ring alone,
 * with the helpers in graphpara doing the geometry, and GetRadiusCenter takes its centre from that
 * result. GetSplitPos stands apart: it reads line figures directly to collect the positions of a
 * page's cut lines. Nothing here changes the set.
 */
#include <itempool/GraphSet.h>

#include <geomstore/FigureBuild.h>
#include <geomstore/FigureMeasure.h>

#include <cmath>

namespace graphpara {

const double kDegrees = 180.0 / 3.14159265;
const double kStraight = 0.00001;

CDPoint Middle(const CDPoint& a, const CDPoint& b)
{
    return CDPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

double Direction(const CDPoint& from, const CDPoint& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

double Distance(const CDPoint& a, const CDPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The parameter angle of a point on the ellipse, in degrees.
double ParameterAngle(const CDPoint& p, const CDPoint& centre, double rx, double ry, double theta)
{
    // The point is turned back by theta into the ellipse's own axes. Multiplying by the opposite
    // radius gives the angle of (x/rx, y/ry) without dividing by a radius. With rx 2, ry 1 and no
    // tilt, the point (1.414, 0.707) gives 45 degrees, though its direction from the centre is
    // about 26.6.
    const double dx = p.x - centre.x, dy = p.y - centre.y;
    const double c = std::cos(-theta), s = std::sin(-theta);
    const double x = dx * c - dy * s, y = dx * s + dy * c;
    return std::atan2(rx * y, ry * x) * kDegrees;
}

// Corner (A, B), side lengths (C, D) around the centre c.
void SetBox(double* v, const CDPoint& c, double w, double h)
{
    v[2] = w;
    v[3] = h;
    v[0] = c.x - w / 2.0;
    v[1] = c.y - h / 2.0;
}

// Centre (A, B), radius (C) of the circle through the three points and the
// direction of the first from the centre (D).
CDPoint SetCircle(double* v, CDPoint* pts)
{
    CDPoint centre;
    double radius = 0.0;
    GetCircleCenterbyPassPoints(pts, centre, radius);
    v[0] = centre.x;
    v[1] = centre.y;
    v[2] = radius;
    v[3] = Direction(centre, pts[0]) * kDegrees;
    return centre;
}

} // namespace graphpara

// What each slot of dValue means depends on the kind. nFlag and nCount are set only for kinds that
// use them and otherwise stay as the caller passed them. On a return of 0 the type, width and rect
// are already filled in, but not the values.
int CGraphSet::GetGraphPara(int nIndex, tagGRAPHPARA& para)
{
    using namespace graphpara;
    const tagGRAPH& graph = m_GraphCollect[nIndex];
    para.nType = graph.nKind - 1;
    para.dWidth = m_AttrCollect[graph.nAttribute].dLineWidth;
    para.rect = m_RectCollect[graph.nRect];
    CRingArray* pRings = graph.pRings;
    if (pRings == nullptr || pRings->GetRingNumbers() < 1 || pRings->GetRingFigureNumber(0) < 1)
        return 0;
    double* v = para.dValue;
    for (int i = 0; i < 8; ++i)
        v[i] = 0.0;
    const int figures = pRings->GetRingFigureNumber(0);
    // An index past the end yields the last figure, so the fixed indexes below stay in range on a
    // short ring; the check above ensures there is at least one.
    auto fig = [&](int n) { return pRings->GetFigure(0, n < figures ? n : figures - 1); };
    const tagFIGURE first = fig(0);
    switch (graph.nKind) {
    case GRAPH_LINE:
        v[0] = first.p0.x;
        v[1] = first.p0.y;
        v[2] = first.p3.x;
        v[3] = first.p3.y;
        break;
    case GRAPH_POLYLINE:
    case GRAPH_POLYGON:
    case GRAPH_RINGS:
        v[0] = para.rect.Width();
        v[1] = para.rect.Height();
        break;
    case GRAPH_RECTANGLE: {
        const tagFIGURE second = fig(1);
        const CDPoint c = Middle(first.p0, second.p3);
        SetBox(v, c, Distance(first.p0, first.p3), Distance(second.p0, second.p3));
        // SetBox must have run, as v[0] and v[1] are the corner of the unturned box. A 4 by 2 box
        // turned by 90 degrees about the origin has its first corner at (1, -2) instead of (-2,
        // -1): -63.4 less -153.4 gives 90. The difference is not brought into a fixed range.
        v[4] = (Direction(c, first.p0) - Direction(c, CDPoint(v[0], v[1]))) * kDegrees;
        break;
    }
    case GRAPH_ROUNDRECT:
    case GRAPH_INVROUNDRECT: {
        const tagFIGURE corner = fig(1);
        const double r = Distance(corner.p1, corner.p0);
        // Each straight side stops one corner radius short at both ends: a straight part of 6 with
        // radius 2 makes a side of 10.
        SetBox(v, Middle(first.p0, fig(3).p3), Distance(first.p0, first.p3) + 2.0 * r,
               Distance(fig(2).p0, fig(2).p3) + 2.0 * r);
        v[4] = Direction(first.p0, first.p3) * kDegrees;
        v[5] = r;
        para.nFlag = graph.nKind == GRAPH_ROUNDRECT ? 1 : 0;
        break;
    }
    case GRAPH_ELLIPSE:
    case GRAPH_ARC:
    case GRAPH_SECTOR:
    case GRAPH_SEGMENT: {
        tagFIGURE figure = first;
        CDPoint centre;
        double rx = 0.0, ry = 0.0, theta = 0.0;
        ::GetEllipseParas(figure, centre, rx, ry, theta);
        v[0] = centre.x;
        v[1] = centre.y;
        v[2] = rx;
        v[3] = ry;
        v[4] = theta * kDegrees;
        // A full ellipse has no end points, so its v[5] and v[6] stay 0.
        if (graph.nKind != GRAPH_ELLIPSE) {
            v[5] = ParameterAngle(first.p0, centre, rx, ry, theta);
            v[6] = ParameterAngle(first.p3, centre, rx, ry, theta);
        }
        para.nFlag = first.nDirect;
        break;
    }
    case GRAPH_REGULARPOLYGON: {
        CDPoint pts[3] = {first.p0, first.p3, fig(1).p3};
        SetCircle(v, pts);
        para.nCount = figures;
        break;
    }
    case GRAPH_STAR: {
        // A star of fewer than three points has no third vertex to read:
        // the last figures stand in for the missing ones.
        CDPoint pts[3] = {first.p0, fig(2).p0, fig(4).p0};
        // The circle goes through the outer vertices, where every second edge starts; the first
        // edge ends on an inner vertex, so v[4] is the inner radius. Ten edges make a star of five
        // points.
        v[4] = Distance(SetCircle(v, pts), first.p3);
        para.nCount = figures / 2;
        break;
    }
    default:
        break;
    }
    return 1;
}

int CGraphSet::GetRadiusCenter(int nIndex, CDPoint& centre)
{
    const int kind = m_GraphCollect[nIndex].nKind;
    // Relies on the four elliptic kinds being numbered in one run. Only kinds with their centre in
    // the first two values may pass, since a box has its corner there.
    if (kind < GRAPH_ELLIPSE || kind > GRAPH_SEGMENT)
        return 0;
    tagGRAPHPARA para = {};
    if (!GetGraphPara(nIndex, para))
        return 0;
    centre = CDPoint(para.dValue[0], para.dValue[1]);
    return 1;
}

// Returns the number of matching lines; with a null pOut it only counts, so a caller can size the
// array first. Positions come in the page relation's order, unsorted.
int CGraphSet::GetSplitPos(int nPage, int nHorizontal, double* pOut)
{
    int count = 0;
    for (int pos = m_PageRelation.GetFirstKeyPos(nPage); pos != 0; pos = m_PageRelation.GetNextKeyPos(pos)) {
        const tagGRAPH& graph = m_GraphCollect[m_PageRelation.GetNextKey(pos)];
        if (graph.nFlags != GRAPHFLAG_CUTLINE || graph.pRings == nullptr || graph.pRings->GetRingNumbers() < 1 ||
            graph.pRings->GetRingFigureNumber(0) < 1)
            continue;
        const tagFIGURE line = graph.pRings->GetFigure(0, 0);
        if (line.nType != FIGURE_LINE)
            continue;
        const bool vertical = std::fabs(line.p0.x - line.p3.x) < graphpara::kStraight;
        const bool horizontal = std::fabs(line.p0.y - line.p3.y) < graphpara::kStraight;
        // Zero asks for vertical lines and yields their x, anything else for horizontal ones and
        // their y. Slanted lines match neither.
        if (nHorizontal == 0 ? !vertical : !horizontal)
            continue;
        if (pOut != nullptr)
            pOut[count] = nHorizontal == 0 ? line.p0.x : line.p0.y;
        ++count;
    }
    return count;
}
