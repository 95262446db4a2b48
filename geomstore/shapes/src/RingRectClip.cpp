// Clipping of ring sets to a rectangle: open pieces for cutting and plotting,
// closed rings (run along the rectangle's sides) for filled shapes.
#include <geomstore/RingArray.h>

#include <geomstore/FigureMeasure.h>

#include <geomath/Clip.h>
#include <geomath/GeoConst.h>

#include <cmath>

namespace {

typedef CArray<CDPoint, CDPoint> PointArray;

// Collects clipped pieces into paths; a piece that does not start where the
// path ends begins a new path.
class CPathCollector {
public:
    explicit CPathCollector(CRingArray& out) : m_Out(out), m_nPieces(0) {}

    void Append(const tagFIGURE& piece)
    {
        const int nCount = m_Path.GetSizes();
        if (nCount > 0 && piece.p0 != m_Path.GetAt(nCount - 1).p3)
            Flush();
        m_Path.Add(piece);
        ++m_nPieces;
    }

    void Flush()
    {
        if (m_Path.GetSizes() > 0)
            m_Out.AddNewRing(m_Path);
        m_Path.RemoveAll();
    }

    int PieceCount() const { return m_nPieces; }

private:
    CRingArray& m_Out;
    CFigureArray m_Path;
    int m_nPieces;
};

tagFIGURE ArcPiece(const tagFIGURE& curve, const CDPoint& from, const CDPoint& to, int nDirect)
{
    tagFIGURE arc = curve;
    arc.nType = FIGURE_ARC;
    arc.p0 = from;
    arc.p3 = to;
    arc.nDirect = nDirect;
    return arc;
}

void ClipLine(CPathCollector& paths, const tagFIGURE& fig, const CDRect& rect)
{
    tagFIGURE piece = fig;
    if (GetLineClip(rect, piece.p0, piece.p3))
        paths.Append(piece);
}

void ClipEllipse(CPathCollector& paths, tagFIGURE fig, CDRect rect)
{
    CDPoint centre;
    double ra, rb, theta;
    GetEllipseParas(fig, centre, ra, rb, theta);
    PointArray points;
    const int nCount = GetClipEllipse(points, rect, centre, ra, rb, theta);
    if (nCount == 0) {
        paths.Append(fig);
        return;
    }
    for (int k = 0; k + 1 < nCount; k += 2)
        paths.Append(ArcPiece(fig, points[k], points[k + 1], 1));
}

// The kernel's arcs run with growing angle, so an arc of the falling sense is
// clipped as its reverse and its pieces are read back from the end.
void ClipArc(CPathCollector& paths, tagFIGURE fig, CDRect rect)
{
    CDPoint centre;
    double ra, rb, theta;
    GetEllipseParas(fig, centre, ra, rb, theta);
    const bool bGrowing = fig.nDirect != 0;
    const CDPoint start = bGrowing ? fig.p0 : fig.p3;
    const CDPoint end = bGrowing ? fig.p3 : fig.p0;
    PointArray points;
    const int nCount = GetClipEllipseArc(points, rect, centre, ra, rb, theta, start, end);
    if (nCount == 0) {
        paths.Append(fig);
        return;
    }
    for (int k = 0; k + 1 < nCount; k += 2) {
        if (bGrowing)
            paths.Append(ArcPiece(fig, points[k], points[k + 1], 1));
        else
            paths.Append(ArcPiece(fig, points[nCount - 1 - k], points[nCount - 2 - k], 0));
    }
}

tagFIGURE BezierPiece(const PointArray& points, INT_PTR i)
{
    tagFIGURE piece;
    piece.nType = FIGURE_BEZIER;
    piece.p0 = points[i];
    piece.p1 = points[i + 1];
    piece.p2 = points[i + 2];
    piece.p3 = points[i + 3];
    return piece;
}

void ClipBezier(CPathCollector& paths, const tagFIGURE& fig, CDRect rect)
{
    PointArray spline;
    GetBezierParas(fig, spline);
    PointArray points;
    CWordArray marks;
    const int nCount = GetClipSplineCut(rect, spline, points, marks);
    if (nCount == 0) {
        paths.Append(fig);
        return;
    }
    INT_PTR i = 0;
    while (i < points.GetSize()) {
        INT_PTR chainEnd = i + 1;
        while (chainEnd < points.GetSize() && marks[chainEnd] == marks[i])
            ++chainEnd;
        for (INT_PTR k = i; k + 3 < chainEnd; k += 3)
            paths.Append(BezierPiece(points, k));
        i = chainEnd;
    }
}

void ClipFigure(CPathCollector& paths, const tagFIGURE& fig, const CDRect& rect)
{
    switch (fig.nType) {
    case FIGURE_LINE:
        ClipLine(paths, fig, rect);
        break;
    case FIGURE_ELLIPSE:
        ClipEllipse(paths, fig, rect);
        break;
    case FIGURE_ARC:
        ClipArc(paths, fig, rect);
        break;
    case FIGURE_BEZIER:
        ClipBezier(paths, fig, rect);
        break;
    default:
        break;
    }
}

// One end of a cut piece, as the pairing and the joining see it.
struct tagCUTEND {
    CDPoint pt;
    int nPiece;
    int bStart;
    int nLink;
    int bOnLine;
    int bUsed;
};

const int CUT_END_GROW = 128;

// The sides of the rectangle, one per pass, in the order the passes take them.
enum { SIDE_TOP, SIDE_LEFT, SIDE_BOTTOM, SIDE_RIGHT };

bool IsHorizontalSide(int nSide) { return nSide == SIDE_TOP || nSide == SIDE_BOTTOM; }

double SideCoordinate(const CDRect& rect, int nSide)
{
    switch (nSide) {
    case SIDE_TOP:
        return rect.top;
    case SIDE_LEFT:
        return rect.left;
    case SIDE_BOTTOM:
        return rect.bottom;
    default:
        return rect.right;
    }
}

// The box that stands for the half-plane on the kept side of one side of rect.
CDRect HalfPlaneBox(CDRect box, const CDRect& rect, int nSide)
{
    switch (nSide) {
    case SIDE_TOP:
        box.top = rect.top;
        break;
    case SIDE_LEFT:
        box.left = rect.left;
        break;
    case SIDE_BOTTOM:
        box.bottom = rect.bottom;
        break;
    default:
        box.right = rect.right;
        break;
    }
    return box;
}

double Across(const CDPoint& pt, int nSide) { return IsHorizontalSide(nSide) ? pt.y : pt.x; }
double Along(const CDPoint& pt, int nSide) { return IsHorizontalSide(nSide) ? pt.x : pt.y; }

CDPoint PathStart(CRingArray& pieces, int nPiece) { return pieces.GetFigure(nPiece, 0).p0; }

CDPoint PathEnd(CRingArray& pieces, int nPiece)
{
    return pieces.GetFigure(nPiece, pieces.GetRingFigureNumber(nPiece) - 1).p3;
}

tagCUTEND MakeCutEnd(const CDPoint& pt, int nPiece, int bStart, double dSide, int nSide)
{
    tagCUTEND end;
    end.pt = pt;
    end.nPiece = nPiece;
    end.bStart = bStart;
    end.nLink = -1;
    end.bOnLine = std::fabs(Across(pt, nSide) - dSide) < GEO_EPS;
    end.bUsed = 0;
    return end;
}

void Link(CArray<tagCUTEND, tagCUTEND>& ends, INT_PTR a, INT_PTR b)
{
    ends[a].nLink = static_cast<int>(b);
    ends[b].nLink = static_cast<int>(a);
}

// Rejoins pieces the cut separated at an ordinary point, then pairs the ends
// on the side in order along it, so that the side closes the pieces between
// them.
void PairCutEnds(CArray<tagCUTEND, tagCUTEND>& ends, int nSide)
{
    const INT_PTR nCount = ends.GetSize();
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ends[i].bOnLine || ends[i].nLink >= 0)
            continue;
        for (INT_PTR j = i + 1; j < nCount; ++j) {
            if (!ends[j].bOnLine && ends[j].nLink < 0 && ends[j].pt == ends[i].pt) {
                Link(ends, i, j);
                break;
            }
        }
    }
    CArray<INT_PTR, INT_PTR> onLine;
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ends[i].bOnLine && ends[i].nLink < 0)
            onLine.Add(i);
    }
    for (INT_PTR i = 0; i < onLine.GetSize(); ++i) {
        for (INT_PTR j = i + 1; j < onLine.GetSize(); ++j) {
            if (Along(ends[onLine[j]].pt, nSide) < Along(ends[onLine[i]].pt, nSide)) {
                const INT_PTR swap = onLine[i];
                onLine[i] = onLine[j];
                onLine[j] = swap;
            }
        }
    }
    for (INT_PTR i = 0; i + 1 < onLine.GetSize(); i += 2)
        Link(ends, onLine[i], onLine[i + 1]);
}

// A connecting line along the side; none where the ends already meet.
void AppendConnector(CFigureArray& ring, const CDPoint& to)
{
    const CDPoint from = ring.GetAt(ring.GetSizes() - 1).p3;
    if (from != to)
        ring.Add(MakeLineFigure(from, to));
}

void AppendFigures(CFigureArray& ring, CFigureArray& piece)
{
    for (int i = 0; i < piece.GetSizes(); ++i)
        ring.Add(piece.GetAt(i));
}

// A ring made only of lines on the side encloses nothing: it is what is left
// of a ring that touches the side from outside.
bool LiesAlongSide(CFigureArray& ring, double dSide, int nSide)
{
    for (int i = 0; i < ring.GetSizes(); ++i) {
        const tagFIGURE fig = ring.GetAt(i);
        if (fig.nType != FIGURE_LINE || std::fabs(Across(fig.p0, nSide) - dSide) >= GEO_EPS ||
            std::fabs(Across(fig.p3, nSide) - dSide) >= GEO_EPS)
            return false;
    }
    return true;
}

// Walks from each unused piece along the links, taking each piece at most
// once, so every walk ends.
void JoinCutPieces(CRingArray& out, CRingArray& pieces, CArray<tagCUTEND, tagCUTEND>& ends, double dSide,
                   int nSide)
{
    const INT_PTR nCount = ends.GetSize();
    for (INT_PTR s = 0; s < nCount; s += 2) {
        if (ends[s].bUsed)
            continue;
        CFigureArray ring;
        CFigureArray piece;
        pieces.GetRing(ring, ends[s].nPiece);
        ends[s].bUsed = 1;
        ends[s + 1].bUsed = 1;
        int e = ends[s + 1].nLink;
        while (e >= 0) {
            if (e == s) {
                if (ends[e].bOnLine)
                    AppendConnector(ring, ends[s].pt);
                break;
            }
            const int other = (e % 2 == 0) ? e + 1 : e - 1;
            if (ends[e].bUsed || ends[other].bUsed)
                break;
            pieces.GetRing(piece, ends[e].nPiece);
            if (!ends[e].bStart)
                ReverseFigureArray(piece);
            if (ends[e].bOnLine)
                AppendConnector(ring, piece.GetAt(0).p0);
            AppendFigures(ring, piece);
            ends[e].bUsed = 1;
            ends[other].bUsed = 1;
            e = ends[other].nLink;
        }
        if (!LiesAlongSide(ring, dSide, nSide))
            out.AddNewRing(ring);
    }
}

// Cuts the rings against the half-plane of one side of rect and closes what
// the cut opened along that side.
void CutAtSide(CRingArray& out, CRingArray& in, const CDRect& bounds, const CDRect& rect, int nSide)
{
    CDRect box = HalfPlaneBox(bounds, rect, nSide);
    // The whole set lies beyond this side.
    if (box.left > box.right || box.top > box.bottom)
        return;
    CRingArray pieces;
    in.CutUnCloseRing(pieces, box);
    const double dSide = SideCoordinate(rect, nSide);
    CArray<tagCUTEND, tagCUTEND> ends;
    ends.SetSize(0, CUT_END_GROW);
    CFigureArray ring;
    for (int i = 0; i < pieces.GetRingNumbers(); ++i) {
        if (pieces.GetRingFigureNumber(i) == 0)
            continue;
        const CDPoint start = PathStart(pieces, i);
        const CDPoint end = PathEnd(pieces, i);
        if (start == end) {
            pieces.GetRing(ring, i);
            out.AddNewRing(ring);
            continue;
        }
        ends.Add(MakeCutEnd(start, i, 1, dSide, nSide));
        ends.Add(MakeCutEnd(end, i, 0, dSide, nSide));
    }
    PairCutEnds(ends, nSide);
    JoinCutPieces(out, pieces, ends, dSide, nSide);
}

} // namespace

int CRingArray::CutUnCloseRing(CRingArray& out, CDRect& rect)
{
    CDRect clip = rect;
    clip.NormalizeRect();
    CPathCollector paths(out);
    CFigureArray ring;
    for (int r = 0; r < GetRingNumbers(); ++r) {
        paths.Flush();
        GetRing(ring, r);
        for (int i = 0; i < ring.GetSizes(); ++i)
            ClipFigure(paths, ring.GetAt(i), clip);
    }
    paths.Flush();
    return paths.PieceCount() > 0 ? 1 : 0;
}

int CRingArray::CutCloseRing(CRingArray& out, CDRect& rect)
{
    CDRect clip = rect;
    clip.NormalizeRect();
    CDRect bounds = GetOutRect();
    bounds.InflateRect(2.0, 2.0);
    CRingArray afterTop;
    CRingArray afterLeft;
    CRingArray afterBottom;
    CutAtSide(afterTop, *this, bounds, clip, SIDE_TOP);
    CutAtSide(afterLeft, afterTop, bounds, clip, SIDE_LEFT);
    CutAtSide(afterBottom, afterLeft, bounds, clip, SIDE_BOTTOM);
    CutAtSide(out, afterBottom, bounds, clip, SIDE_RIGHT);
    return 1;
}
