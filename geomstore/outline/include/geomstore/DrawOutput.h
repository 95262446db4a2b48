#pragma once
// The renderer: the one object through which page geometry (millimetres) becomes
// device coordinates, screen or printer pixels for drawing and integer device
// steps for the cutter and engraver job files.
//
// Draw modes: 0 screen pixels (the default); 2 cutter steps, negatives clamped
// to 0; 5 device steps without clamping; 1 and every other value the pixels of
// a device set with SetDeviceRes (printing). Modes 2 and 5 record the extents
// of every mapped point in the cut parameter block.
#include <geomstore/BackGrid.h>
#include <geomstore/CutOutPara.h>
#include <geomstore/CutStartPoint.h>
#include <geomstore/Figure.h>
#include <geomstore/FlatRings.h>
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <classlib/File.h>
#include <classlib/Types.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <rastview/Dib.h>

#include <windows.h>

#include <vector>

class CDC;
class CRingArray;
struct tagGRAVEKNIFESTYLE;

enum {
    DRAW_SCREEN = 0,
    DRAW_PRINT = 1,
    DRAW_CUTTER = 2,
    DRAW_EPS = 3,  // export: outlines written as PostScript paths to the output file
    DRAW_HPGL = 4, // export: outlines written as HPGL to the output file
    DRAW_DEVICE_STEPS = 5
};

class GEOMSTORE_API CDrawOutput {
public:
    CDrawOutput();
    ~CDrawOutput();
    CDrawOutput(const CDrawOutput&) = delete;
    CDrawOutput& operator=(const CDrawOutput&) = delete;

    int GetDrawStatus() const;
    // Returns the previous mode.
    int SetDrawStatus(int nMode);
    double GetShowScale() const;
    // Returns the new scale.
    double SetShowScale(double dScale);
    CDPoint GetClientOrg() const;
    // Returns the previous origin.
    CDPoint SetClientOrg(CDPoint org);
    int IsFillOut() const;
    // Returns the previous flag.
    int SetFillOut(int nFill);
    int IsDrawBaseLine() const;
    // Returns the previous flag.
    int SetDrawBaseLine(int nDraw);
    int GetDrawColorIndex() const;
    void SetDrawColorIndex(int nIndex);
    // Both return their argument. The corner over-cut also gives the corner
    // loop radius, nSteps x 25.4 / steps per inch (0 below one step), so the
    // resolution is set first.
    int SetCutterCloseAddDist(int nSteps);
    int SetCutterAngleAddDist(int nSteps);
    // The device's width in millimetres and in pixels. A printer's millimetres are its
    // pixels at its dots per inch, rarely a whole number.
    void GetDeviceRes(double& dSize, int& nResolution) const;
    void SetDeviceRes(double dSize, int nResolution);
    // Returns x.
    int SetCutterResolutionDPI(int nResX, int nResY);
    void GetCutOutPara(tagCUTOUTPARA* pPara) const;
    void SetCutOutPara(const tagCUTOUTPARA* pPara);
    int IsBuffEmpty() const;
    // The device points the buffer holds.
    UINT GetBuffPointCount() const { return m_nPointCount; }
    // The file the export modes write to; an exporter opens it.
    CFile& GetOutFile() { return m_JobFile; }

    // The draw mode's mapping; modes 2 and 5 widen the extents.
    CPoint PPtoCP(const CDPoint& pt);
    // Rectangles, sizes and lengths always take the pixel mapping. Like the
    // point form these are not const, so that a CDSize never resolves to it.
    CRect PPtoCP(const CDRect& rect);
    CSize PPtoCP(const CDSize& size);
    int PPtoCP(double dLength);
    double CPtoPP(int nLength) const;
    CDSize CPtoPP(const CSize& size) const;
    CDRect CPtoPP(const CRect& rect) const;
    // (0, 0) while the show scale is not above 0.00001.
    CDPoint CPtoPP(const CPoint& pt) const;
    // Without the show scale.
    double DPtoLP(int nPixels) const;
    int LPtoDP(double dLength) const;
    // The side of a node handle in page millimetres: 5 device steps in the
    // output modes, 5 pixels otherwise.
    double GetHandleSize() const;

    // While one is set, every drawer cuts geometry against it instead of the clip
    // rectangle it is given, which then only decides what is drawn at all: a part of
    // a picture drawn again is cut and flattened at the same points as the whole, so
    // it meets the pixels around it. NULL goes back to the given clip.
    void SetGeometryClip(const CDRect* pClip) { m_pGeometryClip = pClip; }

    // The square of the given side about the centre, clipped, drawn with GDI
    // Rectangle in the current pen and brush; pixel mapping in every mode.
    void DrawHandle(CDC* pDC, const CDRect& clip, CDPoint centre, double dSide);
    // Direct drawers: each maps page geometry by the draw mode and draws at
    // once on the device context with the caller's pen (and brush where a
    // shape is filled), clipped to the page rectangle clip. Curves are
    // flattened to one device unit.

    // The segment clipped to the rectangle and drawn with the current pen.
    void DrawLine(CDC* pDC, const CDRect& clip, CDPoint from, CDPoint to);
    // Left edge down, bottom edge right, right edge up, top edge left.
    void DrawRectangle(CDC* pDC, const CDRect& clip, const CDRect& box);
    // The rectangle in a black pen of width 1.
    void DrawFrame(CDC* pDC, const CDRect& clip, const CDRect& box);
    void DrawSlantRectangle(CDC* pDC, const CDRect& clip, const CDRect& box, double dSlant);
    // Corner kind 0 gives inverted-round corners, any other rounded ones.
    void DrawRoundRectangle(CDC* pDC, const CDRect& clip, const CDRect& box, double dAngle, double dRadius,
                            int nKind);
    // Segment by segment, each clipped.
    void DrawPolyline(CDC* pDC, const CDRect& clip, CArray<CDPoint, CDPoint>& points);
    // One GDI polyline, not clipped.
    void DrawPolyline(CDC* pDC, CArray<CDPoint, CDPoint>& points);
    // Closed by a last segment back to the first point.
    void DrawPolylon(CDC* pDC, const CDRect& clip, CArray<CDPoint, CDPoint>& points);
    void DrawRegPolygon(CDC* pDC, const CDRect& clip, CDPoint centre, CDPoint corner, int nCorners);
    // dInner is the distance of the inner points from the centre.
    void DrawStar(CDC* pDC, const CDRect& clip, CDPoint centre, CDPoint tip, int nTips, double dInner);
    void DrawEllipse(CDC* pDC, const CDRect& clip, CDPoint centre, double a, double b, double dAngle);
    // The arc runs from start to end with growing angle.
    void DrawEllipseArc(CDC* pDC, const CDRect& clip, CDPoint centre, double a, double b, double dAngle,
                        CDPoint start, CDPoint end);
    // A chain of Beziers: the start point, then three points a piece.
    void DrawBezier(CDC* pDC, const CDRect& clip, CArray<CDPoint, CDPoint>& controls);
    void DrawFigure(CDC* pDC, const CDRect& clip, tagFIGURE& figure);
    // The box grown by half a handle, with eight handles; filled handles in
    // red and a red centre cross when bFilled is set, hollow ones otherwise.
    void DrawSlctRect(CDC* pDC, const CDRect& clip, const CDRect& box, int bFilled);
    // Grid lines across the second rectangle, clipped to where both meet; a
    // grid finer than 3 pixels at scale 1 is left out. White draws black.
    void DrawBackGrid(CDC* pDC, const CDRect& first, const CDRect& second, tagBACKGRID& grid,
                      unsigned long ulColor);
    // GDI Rectangle of the box in the current pen and brush; the first
    // rectangle is not used.
    void FillRectangle(CDC* pDC, const CDRect& unused, const CDRect& box);
    // The picture stretched into the box; a null handle draws nothing.
    void DrawImage(CDC* pDC, const CDRect& box, HDIB hDIB);

    // Buffer drawers: they only add device polylines to the renderer's
    // buffer; a flusher draws them all at once.

    // The set clipped to clip (closed rings as regions when the fill flag is
    // set), then flattened into the buffer.
    void DrawRing(CDC* pDC, const CDRect& clip, CRingArray& rings);
    // As DrawRing, the flattened points kept in kept for the next drawing at this scale;
    // a set reaching past the clip is cut and flattened afresh.
    void DrawRing(CDC* pDC, const CDRect& clip, CRingArray& rings, CFlatRings& kept);
    // As DrawRing, each ring first split by the style's bridges and only the
    // pieces that are cut shown, so the bridges stay open.
    void DrawBridgeRing(CDC* pDC, const CDRect& clip, CRingArray& rings, tagGRAVEKNIFESTYLE& style);
    // Every ring flattened into the buffer as one polyline, without clipping.
    // On the screen a ring that is a single point becomes a small cross.
    void DrawQuickRing(CDC* pDC, CRingArray& rings);
    // The run of points, clipped segment by segment; the polyline breaks
    // where the run leaves the rectangle.
    void DrawPolyline(CDC* pDC, CDPoint* pPoints, int nCount, const CDRect& clip);
    // The box as a closed ring, clipped, then flushed with DrawOut.
    void CutOutRect(CDC* pDC, const CDRect& clip, const CDRect& box);

    // Flushers: both empty the buffer. DrawOut draws nothing in modes 2 and 5;
    // with the fill flag it fills the polylines as one polygon set (the DC's
    // fill mode decides the holes). Returns 0.
    int DrawOut(CDC* pDC);
    // The polylines as outlines, every segment longer than about 6.3 device
    // units with a direction arrow, in every mode. Returns 1.
    int DrawArrowOut(CDC* pDC);
    // The arrows of one run of device points; returns the polyline count.
    int DrawArrowOut(CDC* pDC, POINT* pPoints, int nCount);
    // A cross and the number at the first point of every buffered polyline;
    // the buffer is kept. Returns 1.
    int DrawStartPt(CDC* pDC, int nNumber);

    // The cut-job writer. A panel is ClearSPIndex, CutRing for each ring set,
    // then CutFinish; the file is open for writing and positioned at its end,
    // after the 450-byte job header. Each returns 0, or -1 when the file could
    // not be written whole.

    // Flattens every ring into device-step polylines (precision 0, 1 or 2 for
    // one, a half or a quarter device step) and writes them with CutOut.
    int CutRing(CFile& file, CRingArray& rings, int nPrecision);
    // Writes every buffered polyline, closed ones with the closing over-cut,
    // records each in the start-point table and empties the buffer.
    int CutOut(CFile& file);
    // Appends the start-point table and rewrites the parameter block at byte 290.
    int CutFinish(CFile& file);
    // Empties the start-point table and takes its sorting from the parameter block.
    void ClearSPIndex();
    // The engraver path record of the first ring, in the device steps of mode
    // 5, appended to an engraving job file: int32 count, then every pass as
    // int32 x, y, z points, z limited to the pass depth (steps 1, 2, ... times
    // nStep up to nDepth; one pass without a step). Bridges are cut only down
    // to nBridgeDepth. bKeepFirst and bKeepLast mark a lead-in first and a
    // lead-out last figure, kept out of the bridges. A closed path runs
    // forward in every pass, an open one back and forth. Where the path leaves
    // the clip and comes back, each visible run is a record of its own.
    // Returns the records written (0 for an empty set), or -1 when the file
    // could not be written.
    int GraveOut(CFile& file, CDC* pDC, CDRect clip, int nDepth, int nStep, int nBridgeDepth, CRingArray& rings,
                 tagGRAVEKNIFESTYLE& style, int bKeepFirst, int bKeepLast);

    // A corner loop for drag knives: where the path turns sharper than a right
    // angle from first into next, a circle of the corner loop radius touching
    // first at its end is flattened into the buffer and next is shortened to
    // start where it leaves the circle. Ellipses and arcs are left alone.
    void AngleProcess(tagFIGURE& first, tagFIGURE& next, double dTolerance);

protected:
    // The point mapped by the draw mode and added to the buffer; a point
    // equal to the last one is dropped unless it starts a polyline. Both
    // return the polyline count.
    int AddOnlyPoint(CDPoint point, int bStart);
    int AddPoints(CArray<CDPoint, CDPoint>& points, int bStart);
    int AddPoints(const CDPoint* pPoints, int nCount, int bStart);
    // Grow the point buffer by 8192 points and the length buffer by 1024.
    void ExpandPointBuff();
    void ExpandLineBuff();

private:
    const CDRect& GeometryClip(const CDRect& clip) const { return m_pGeometryClip ? *m_pGeometryClip : clip; }
    int IsStepMode() const;
    void RecordExtent(int x, int y);
    // The page point in device steps, not rounded (clamped to the cutter's quadrant as the
    // rounded steps are).
    CDPoint PPtoStep(const CDPoint& pt) const;
    // One device step or pixel in page millimetres: the flattening tolerance.
    double GetDeviceUnit() const;

    int StartPolyline();
    int AppendDevicePoint(const POINT& point, const CDPoint* pExact = nullptr);
    int AppendPagePoint(const CDPoint& point, const POINT& device);
    int IsLastPoint(const POINT& point) const;
    UINT LastPolylineLength() const;
    void DropLastPolyline();
    void EmptyBuffer();
    void AddPointMark(const CDPoint& point);
    int AddRingPolyline(CRingArray& rings, int r, double dTolerance, CArray<CDPoint, CDPoint>& flat);
    void DrawFlatRings(const CFlatRings& flat);
    void DrawKeptRings(CFlatRings& kept);
    tagFLATMAPPING Mapping() const;
    // Appends whole device polylines; 0 when the buffer could not grow.
    int AppendPolylines(const std::vector<POINT>& points, const std::vector<int>& lengths);
    bool Inside(const CDRect& box, const CDRect& clip) const;
    void DrawGridLines(CDC* pDC, const CDRect& clip, double dStep, double dOrigin, double dFrom, double dTo,
                       int bRows, const CDRect& span);
    void DrawEachPolyline(CDC* pDC);
    void DrawBufferOutlines(CDC* pDC);

    int m_nDrawStatus;
    int m_nFillOut;
    int m_nDrawBaseLine;
    double m_dShowScale;
    CDPoint m_ClientOrg;
    // Owned but never opened here: the job writers pass their own open file.
    CFile m_JobFile;
    double m_dDeviceSize;
    int m_nDeviceRes;
    tagCUTOUTPARA m_CutOutPara;
    int m_nCutterResX;
    int m_nCutterResY;
    int m_nCloseAddDist;
    int m_nAngleAddDist;
    int m_nDrawColorIndex;
    double m_dAngleRadius;
    CCutStartPointCollect m_StartPoints;
    POINT* m_pPoints;
    int* m_pPolyCounts;
    UINT m_nPointCount;
    UINT m_nPointCapacity;
    UINT m_nPolyCount;
    UINT m_nPolyCapacity;
    // In step modes, the buffered points' steps before rounding, one for each buffered point.
    // The cut writer places the points it makes between two buffered ones (the middle of a
    // closed path's first segment, the end of its over-cut) from them, so that those too lie
    // within half a step's diagonal of the flattened outline, as the buffered points do.
    std::vector<CDPoint> m_ExactSteps;
    const CDRect* m_pGeometryClip;
    // The points of one flattened figure, kept so that drawing a ring allocates nothing.
    CArray<CDPoint, CDPoint> m_FlatPoints;
    // A ring set drawn without a keeper of its own, flattened.
    CFlatRings m_Flat;
};

// The member forms' conversions with the metrics of the screen, read afresh
// from a memory device context on every call.
GEOMSTORE_API double DPtoLP(int nPixels);
GEOMSTORE_API int LPtoDP(double dLength);

// Writes one buffered polyline of a cut job: an open one as it is, a closed
// one (last point equal to the first, at least 3 points) from the middle of
// its first segment round to that middle again and on for the over-cut,
// measured along the path in Manhattan steps. Returns the points written, or
// -1 when the file could not be written.
GEOMSTORE_API int CutOutLine(POINT* pPoints, int nCount, CFile& file, int nOverCut);
// The same, the middle and the over-cut's end placed on the polyline the unrounded steps
// pExact (one for each point) give and rounded to the nearest step, a tie going toward zero
// as halving whole steps does.
GEOMSTORE_API int CutOutLine(POINT* pPoints, const CDPoint* pExact, int nCount, CFile& file, int nOverCut);

// Appends to result the part of source inside the rectangle. Returns 0 when
// the boxes do not meet; a source wholly inside is copied unchanged (1).
// Closed sets taken as regions stay closed along the rectangle's sides (1);
// otherwise the open pieces inside are kept and the result is 1 when any is.
GEOMSTORE_API int GetCutRing(CRingArray& result, CDRect& rect, CRingArray& source, int bAsRegions);
