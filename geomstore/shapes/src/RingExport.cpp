// Ring sets as the bodies of EPS, HPGL and DXF R12 export files. Coordinates
// are page millimetres; the axes keep their direction. Only lines and Beziers
// draw: other figures add nothing beyond a ring's starting point.
#include <geomstore/RingArray.h>

#include <classlib/File.h>
#include <classlib/String.h>
#include <geomath/BezierSpline.h>

#include <cmath>
#include <cstdarg>

namespace {

const double kEpsPointsPerMm = 2.834645669291339;
const double kPltUnitsPerMm = 40.0;
const double kFlattenTolerance = 0.001;

// Formats in the "C" locale, whatever the process locale is.
void Put(CFile& file, LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    CString text;
    text.FormatV(pszFormat, args);
    va_end(args);
    file.Write(static_cast<LPCSTR>(text), static_cast<UINT>(text.GetLength()));
}

// The pen path of a ring: the first figure's start, every line's end and, for
// each Bezier, the points of its flattening after the first.
void GetRingPath(const CRingArray& set, int nRing, CArray<CDPoint, CDPoint>& path)
{
    path.RemoveAll();
    int nFigures = set.GetRingFigureNumber(nRing);
    if (nFigures == 0)
        return;
    path.Add(set.GetFigure(nRing, 0).p0);
    CArray<CDPoint, CDPoint> piece;
    CArray<CDPoint, CDPoint> flat;
    for (int j = 0; j < nFigures; ++j) {
        tagFIGURE figure = set.GetFigure(nRing, j);
        if (figure.nType == FIGURE_LINE) {
            path.Add(figure.p3);
            continue;
        }
        if (figure.nType != FIGURE_BEZIER)
            continue;
        piece.RemoveAll();
        piece.Add(figure.p0);
        piece.Add(figure.p1);
        piece.Add(figure.p2);
        piece.Add(figure.p3);
        GetSplinePoint(piece, flat, kFlattenTolerance);
        for (INT_PTR k = 1; k < flat.GetSize(); ++k)
            path.Add(flat[k]);
    }
}

// The nearest plotter unit: cutting towards zero would move a point a whole unit for a
// millimetre value a hair below its exact product (10.2 mm gives 407.99999...).
long ToPltUnit(double mm)
{
    return std::lround(mm * kPltUnitsPerMm);
}

void PutDxfEntity(CFile& file, LPCSTR pszName, int& nHandle)
{
    Put(file, "0\r\n%s\r\n5\r\n%xd\r\n8\r\n0\r\n", pszName, nHandle);
    ++nHandle;
}

} // namespace

int CRingArray::WriteEps(CFile& file) const
{
    Put(file, "s\r\n");
    for (int i = 0; i < GetRingNumbers(); ++i) {
        Put(file, "u\r\n");
        for (int j = 0; j < GetRingFigureNumber(i); ++j) {
            tagFIGURE f = GetFigure(i, j);
            CDPoint p0 = f.p0 * kEpsPointsPerMm;
            CDPoint p1 = f.p1 * kEpsPointsPerMm;
            CDPoint p2 = f.p2 * kEpsPointsPerMm;
            CDPoint p3 = f.p3 * kEpsPointsPerMm;
            if (j == 0)
                Put(file, "%.5f %.5f moveto\r\n", p0.x, p0.y);
            if (f.nType == FIGURE_LINE)
                Put(file, "%.5f %.5f lineto\r\n", p3.x, p3.y);
            else if (f.nType == FIGURE_BEZIER)
                Put(file, "%.5f %.5f %.5f %.5f %.5f %.5f curveto\r\n", p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
        }
        Put(file, "s\r\n");
    }
    Put(file, "s\r\n");
    return 1;
}

int CRingArray::WritePlt(CFile& file) const
{
    CArray<CDPoint, CDPoint> path;
    for (int i = 0; i < GetRingNumbers(); ++i) {
        GetRingPath(*this, i, path);
        for (INT_PTR k = 0; k < path.GetSize(); ++k)
            Put(file, k == 0 ? "PU%ld,%ld;\r\n" : "PD%ld,%ld;\r\n", ToPltUnit(path[k].x), ToPltUnit(path[k].y));
    }
    return 1;
}

int CRingArray::WriteDXF(CFile& file, int& nHandle) const
{
    CArray<CDPoint, CDPoint> path;
    for (int i = 0; i < GetRingNumbers(); ++i) {
        PutDxfEntity(file, "POLYLINE", nHandle);
        Put(file, "66\r\n1\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n");
        GetRingPath(*this, i, path);
        for (INT_PTR k = 0; k < path.GetSize(); ++k) {
            PutDxfEntity(file, "VERTEX", nHandle);
            Put(file, "10\r\n%.6f\r\n20\r\n%.6f\r\n30\r\n%.6f\r\n", path[k].x, path[k].y, 0.0);
        }
        PutDxfEntity(file, "SEQEND", nHandle);
    }
    return 1;
}
