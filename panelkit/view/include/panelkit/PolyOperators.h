#pragma once
// Shapes from clicked points and regular shapes about a centre. The polyline, the closed
// polygon and the Bezier curve collect one point per click and end on the right button;
// the regular polygon and the star are dragged from their centre to a vertex, with the
// radius, the start angle and the star's inner radius optionally fixed beforehand.
#include <panelkit/LineOperators.h>

#include <classlib/Array.h>

class PANELKIT_API CPolylineOperator : public COperator {
public:
    CPolylineOperator();
    CPolylineOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void SaveUpData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    void StartOperator() override;
    // Ends the shape; a release only adds a point.
    void JumpTrack() override;

protected:
    // The collected points and, when bWithCurrent, the pointer after them.
    void DrawPoints(CDC* pDC, const CDRect& clip, int bWithCurrent, int bClosed);
    // The rubber band once there are enough points, and the points collected once two are.
    void DrawBand(CDC* pDC, int nMinPoints, int bClosed);
    void DrawOverlay(CDC* pDC, const CDRect& clip, int bClosed);

    CArray<CDPoint, CDPoint> m_Points;
    CDPoint m_CurrPoint;
};

class PANELKIT_API CArbtrPolygonOperator : public CPolylineOperator {
public:
    using CPolylineOperator::CPolylineOperator;

    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
};

// A smooth curve through the clicked points.
class PANELKIT_API CBezierOperator : public CPolylineOperator {
public:
    CBezierOperator();
    CBezierOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;

protected:
    void DrawCurve(CDC* pDC, const CDRect& clip, int bWithCurrent);
};

// Edge counts outside this range are taken as its nearest end.
const int REGPOLYGON_MIN_EDGES = 3;
const int REGPOLYGON_MAX_EDGES = 10000;

// The centre is the press point and the first vertex the current point of the line tool.
class PANELKIT_API CRegPolygonOperator : public CLineOperator {
public:
    CRegPolygonOperator();
    CRegPolygonOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    void StartOperator() override;
    void JumpTrack() override;

    void SetEdgeNumber(int nEdges);
    // Millimetres; 0 or less fixes 1 mm.
    void SetRadius(double dRadius);
    // Degrees from +x; page y grows downward, so a positive angle turns clockwise on screen.
    void SetStartAngle(double dDegrees);

protected:
    // The first vertex for the pointer, with the fixed radius and angle applied.
    void PlaceVertex(CDPoint point);

    int m_nEdges;
    int m_bRadiusFixed;
    double m_dRadius;
    int m_bAngleFixed;
    double m_dStartAngle;
};

// One drag for the outer radius and, unless the inner radius is fixed, one for the inner.
class PANELKIT_API CStarOperator : public CRegPolygonOperator {
public:
    CStarOperator();
    CStarOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void SaveDownData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;
    void StartTrack() override;
    void EndTrack() override;

    void SetInnerRadius(double dRadius);

protected:
    int m_bInnerFixed;
    double m_dInnerRadius;
};
