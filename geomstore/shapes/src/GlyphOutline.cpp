#include <geomstore/GlyphOutline.h>

#include <classlib/ThreadScratch.h>

#include <cstring>

namespace {

// The font engine's 16.16 fraction is taken over 65535, so that the largest
// fraction reaches the next whole unit exactly.
const double FRACTION_UNIT = 1.5259021896696422e-05;
const double ONE_THIRD = 0.3333333333333333;

const unsigned long CONTOUR_HEADER_BYTES = sizeof(TTPOLYGONHEADER);
const unsigned long CURVE_HEADER_BYTES = 2 * sizeof(WORD);

double FixedToDouble(FIXED value)
{
    return value.value + value.fract * FRACTION_UNIT;
}

CDPoint ToPagePoint(POINT origin, const POINTFX& point)
{
    return CDPoint(origin.x + FixedToDouble(point.x), origin.y - FixedToDouble(point.y));
}

int SameFixedPoint(const POINTFX& a, const POINTFX& b)
{
    return a.x.value == b.x.value && a.x.fract == b.x.fract && a.y.value == b.y.value && a.y.fract == b.y.fract;
}

tagFIGURE MakeFigure(short type, const CDPoint& p0, const CDPoint& p1, const CDPoint& p2, const CDPoint& p3)
{
    tagFIGURE figure;
    figure.nType = type;
    figure.p0 = p0;
    figure.p1 = p1;
    figure.p2 = p2;
    figure.p3 = p3;
    return figure;
}

void AppendLines(CFigureArray& figures, const CArray<CDPoint, CDPoint>& points)
{
    for (INT_PTR i = 1; i < points.GetSize(); ++i) {
        const CDPoint a = points[i - 1];
        const CDPoint b = points[i];
        figures.Add(MakeFigure(FIGURE_LINE, a, (a * 2 + b) * ONE_THIRD, (a + b * 2) / 3, b));
    }
}

void AppendBeziers(CFigureArray& figures, const CArray<CDPoint, CDPoint>& ctrl)
{
    for (INT_PTR i = 0; i + 3 < ctrl.GetSize(); i += 3)
        figures.Add(MakeFigure(FIGURE_BEZIER, ctrl[i], ctrl[i + 1], ctrl[i + 2], ctrl[i + 3]));
}

// GetSpline on start, the points and, when given, end. Glyphs are parsed at
// every repaint, so the list is kept from call to call.
void SplineOfList(CFigureArray& figures, POINT origin, POINTFX start, unsigned int count, const POINTFX* points,
                  const POINTFX* end, unsigned int type)
{
    VX_THREAD_SCRATCH(list, CArray<POINTFX, const POINTFX&>);
    list.RemoveAll();
    list.Add(start);
    for (unsigned int i = 0; i < count; ++i)
        list.Add(points[i]);
    if (end)
        list.Add(*end);
    GetSpline(figures, origin, list.GetData(), static_cast<unsigned int>(list.GetSize()), type);
}

// One curve record as the buffer holds it; points is null when the record
// does not fit the bytes left.
struct tagCURVEVIEW {
    unsigned int type = 0;
    unsigned int count = 0;
    const POINTFX* points = nullptr;
    unsigned long bytes = 0;
};

tagCURVEVIEW ReadCurve(const char* at, unsigned long bytesLeft)
{
    tagCURVEVIEW curve;
    if (bytesLeft < CURVE_HEADER_BYTES)
        return curve;
    WORD header[2];
    std::memcpy(header, at, sizeof(header));
    const unsigned long bytes = CURVE_HEADER_BYTES + header[1] * static_cast<unsigned long>(sizeof(POINTFX));
    if (bytes > bytesLeft)
        return curve;
    curve.type = header[0];
    curve.count = header[1];
    curve.points = reinterpret_cast<const POINTFX*>(at + CURVE_HEADER_BYTES);
    curve.bytes = bytes;
    return curve;
}

// Builds the figures of one contour; 0 when its records do not fit the
// contour's byte count, which leaves nothing worth reading after it. A contour
// of one record is closed as one of several is: a curve record that ends on
// the start is closed already, and taking the start once more would make its
// last point a control point, bending the curve's last piece out of shape.
int ReadContour(CFigureArray& figures, POINT origin, const char* contour, unsigned long bytes, POINTFX start,
                const tagCURVEVIEW& first)
{
    GetHeadTTF(figures, origin, start, first.count, first.points, first.type);
    POINTFX last = first.points[first.count - 1];
    for (unsigned long at = CONTOUR_HEADER_BYTES + first.bytes; at < bytes;) {
        const tagCURVEVIEW curve = ReadCurve(contour + at, bytes - at);
        if (!curve.points)
            return 0;
        GetHeadTTF(figures, origin, last, curve.count, curve.points, curve.type);
        if (curve.count > 0)
            last = curve.points[curve.count - 1];
        at += curve.bytes;
    }
    if (!SameFixedPoint(last, start)) {
        const POINTFX closing[2] = {last, start};
        GetSpline(figures, origin, closing, 2, TT_PRIM_LINE);
    }
    return 1;
}

} // namespace

void GetSpline3Points(CDPoint* out, const CDPoint* q)
{
    out[0] = q[0];
    out[1] = (q[0] + q[1] * 2) * ONE_THIRD;
    out[2] = (q[1] * 2 + q[2]) * ONE_THIRD;
    out[3] = q[2];
}

void GetLineRing(CArray<CDPoint, CDPoint>& out, POINT origin, const POINTFX* points, unsigned int count)
{
    out.RemoveAll();
    out.SetSize(0, 4);
    for (unsigned int i = 0; i < count; ++i)
        out.Add(ToPagePoint(origin, points[i]));
}

void GetSplineRing(CArray<CDPoint, CDPoint>& out, POINT origin, const POINTFX* points, unsigned int count)
{
    out.RemoveAll();
    out.SetSize(0, 4);
    if (count < 2)
        return;
    CDPoint a = ToPagePoint(origin, points[0]);
    CDPoint b = ToPagePoint(origin, points[1]);
    out.Add(a);
    CDPoint quad[3];
    CDPoint cubic[4];
    for (unsigned int i = 2; i + 1 < count; ++i) {
        const CDPoint c = ToPagePoint(origin, points[i]);
        const CDPoint mid = (b + c) / 2;
        quad[0] = a;
        quad[1] = b;
        quad[2] = mid;
        GetSpline3Points(cubic, quad);
        out.Add(cubic[1]);
        out.Add(cubic[2]);
        out.Add(cubic[3]);
        a = mid;
        b = c;
    }
    quad[0] = a;
    quad[1] = b;
    quad[2] = ToPagePoint(origin, points[count - 1]);
    GetSpline3Points(cubic, quad);
    out.Add(cubic[1]);
    out.Add(cubic[2]);
    out.Add(cubic[3]);
}

void GetSpline(CFigureArray& figures, POINT origin, const POINTFX* points, unsigned int count, unsigned int type)
{
    VX_THREAD_SCRATCH(converted, CArray<CDPoint, CDPoint>);
    if (type == TT_PRIM_LINE) {
        GetLineRing(converted, origin, points, count);
        AppendLines(figures, converted);
        return;
    }
    // Fonts with cubic outlines hand out their Bezier control points as they are.
    if (type == TT_PRIM_CSPLINE)
        GetLineRing(converted, origin, points, count);
    else
        GetSplineRing(converted, origin, points, count);
    AppendBeziers(figures, converted);
}

void GetTTF(CFigureArray& figures, POINT origin, POINTFX start, unsigned int count, const POINTFX* points,
            unsigned int type)
{
    GetHeadTailTTF(figures, origin, start, start, count, points, type);
}

void GetHeadTTF(CFigureArray& figures, POINT origin, POINTFX start, unsigned int count, const POINTFX* points,
                unsigned int type)
{
    SplineOfList(figures, origin, start, count, points, nullptr, type);
}

void GetHeadTailTTF(CFigureArray& figures, POINT origin, POINTFX start, POINTFX end, unsigned int count,
                    const POINTFX* points, unsigned int type)
{
    SplineOfList(figures, origin, start, count, points, &end, type);
}

void GetTrueType(CRingArray& rings, POINT origin, unsigned long bytes, const char* buffer)
{
    CFigureArray figures;
    for (unsigned long at = 0; at < bytes;) {
        const unsigned long left = bytes - at;
        if (left < CONTOUR_HEADER_BYTES)
            return;
        TTPOLYGONHEADER header;
        std::memcpy(&header, buffer + at, sizeof(header));
        // A contour must hold at least one curve record and end inside the buffer.
        if (header.cb < CONTOUR_HEADER_BYTES + CURVE_HEADER_BYTES || header.cb > left)
            return;
        const tagCURVEVIEW first =
            ReadCurve(buffer + at + CONTOUR_HEADER_BYTES, header.cb - CONTOUR_HEADER_BYTES);
        if (!first.points || first.count == 0)
            return;
        figures.RemoveAll();
        if (!ReadContour(figures, origin, buffer + at, header.cb, header.pfxStart, first))
            return;
        rings.AddNewRing(figures);
        at += header.cb;
    }
}
