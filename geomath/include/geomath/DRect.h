#pragma once
// Rectangle of page coordinates. The fields lie in memory as left, right, top, bottom
// (not the order of a Windows RECT); constructors and SetRect still take left, top,
// right, bottom. Top holds the smaller y, the upper edge on the page.
#include <classlib/Types.h>
#include <geomath/DPoint.h>
#include <geomath/GeomathApi.h>

#include <windows.h>

class CMatric;

#pragma pack(push, 1)
struct tagDRECT {
    double left;
    double right;
    double top;
    double bottom;
};
#pragma pack(pop)
static_assert(sizeof(tagDRECT) == 32, "tagDRECT is four doubles");

class GEOMATH_API CDRect : public tagDRECT {
public:
    CDRect() { left = right = top = bottom = 0.0; }
    CDRect(int l, int t, int r, int b);
    CDRect(double l, double t, double r, double b);
    CDRect(const CDPoint& p, tagSIZE s);
    CDRect(const CDPoint& a, const CDPoint& b);
    CDRect(const CDRect&) = default;
    CDRect(const tagDRECT* r);
    CDRect(CDRect* r);
    CDRect& operator=(const CDRect&) = default;

    void SetRect(int l, int t, int r, int b);
    void SetRect(double l, double t, double r, double b);
    void SetRectEmpty();
    void CopyRect(const CDRect& r);

    double Width() const;
    double Height() const;
    CDSize Size() const;
    CDPoint TopLeft() const;
    CDPoint BottomRight() const;
    int IsRectEmpty() const;
    int IsRectNull() const;
    int PtInRect(double px, double py) const;
    int PtInRect(const CDPoint& p) const;
    int PtInRect(tagPOINT p) const;
    int IsInside(const CDRect* r) const;
    int IsIntersect(const CDRect& r) const;
    int EqualRect(const CDRect& r) const;
    int operator==(const CDRect& r) const;
    int operator!=(const CDRect& r) const;
    // Each field truncated toward zero.
    CRect DRToIR() const;

    void InflateRect(int dx, int dy);
    void InflateRect(double dx, double dy);
    void InflateRect(const CDSize& s);
    void OffsetRect(int dx, int dy);
    void OffsetRect(double dx, double dy);
    void OffsetRect(const CDPoint& p);
    void OffsetRect(const CDSize& s);
    void operator+=(const CDPoint& p);
    void operator-=(const CDPoint& p);
    void NormalizeRect();
    // The angle is in tenths of a degree.
    void RotateRect(double angle, const CDPoint& centre);
    void operator*=(const CMatric& m);
    void operator&=(const CDRect& r);
    void operator|=(const CDRect& r);

    int IntersectRect(CDRect a, CDRect b);
    int UnionRect(const CDRect& a, const CDRect& b);
    int SubtractRect(const CDRect& a, const CDRect& b);

    CDRect operator+(tagDPOINT p) const;
    CDRect operator-(tagDPOINT p) const;
    CDRect GetBoundaryRect(const CDPoint& a, const CDPoint& b) const;
};
static_assert(sizeof(CDRect) == 32, "CDRect keeps the layout of tagDRECT");
