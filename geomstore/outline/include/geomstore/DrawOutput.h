#pragma once
// The renderer: the one object through which page geometry (millimetres) becomes
// device coordinates, screen or printer pixels for drawing and integer device
// steps for the cutter and engraver job files.
//
// Draw modes: 0 screen pixels (the default); 2 cutter steps, negatives clamped
// to 0; 5 device steps without clamping; 1 and every other value the pixels of
// a device set with SetDeviceRes (printing). Modes 2 and 5 record the extents
// of every mapped point in the cut parameter block.
#include <geomstore/CutOutPara.h>
#include <geomstore/CutStartPoint.h>
#include <geomstore/GeomstoreApi.h>

#include <classlib/File.h>
#include <classlib/Types.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

#include <windows.h>

class CDC;

enum {
    DRAW_SCREEN = 0,
    DRAW_PRINT = 1,
    DRAW_CUTTER = 2,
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
    // Both return their argument.
    int SetCutterCloseAddDist(int nSteps);
    int SetCutterAngleAddDist(int nSteps);
    void GetDeviceRes(int& nSize, int& nResolution) const;
    void SetDeviceRes(int nSize, int nResolution);
    // Returns x.
    int SetCutterResolutionDPI(int nResX, int nResY);
    void GetCutOutPara(tagCUTOUTPARA* pPara) const;
    void SetCutOutPara(const tagCUTOUTPARA* pPara);
    int IsBuffEmpty() const;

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

    // The square of the given side about the centre, clipped, drawn with GDI
    // Rectangle in the current pen and brush; pixel mapping in every mode.
    void DrawHandle(CDC* pDC, const CDRect& clip, CDPoint centre, double dSide);
    // The segment clipped to the rectangle and drawn with the current pen.
    void DrawLine(CDC* pDC, const CDRect& clip, CDPoint from, CDPoint to);

private:
    int IsStepMode() const;
    void RecordExtent(int x, int y);

    int m_nDrawStatus;
    int m_nFillOut;
    int m_nDrawBaseLine;
    double m_dShowScale;
    CDPoint m_ClientOrg;
    // Owned but never opened here: the job writers pass their own open file.
    CFile m_JobFile;
    int m_nDeviceSize;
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
};

// The member forms' conversions with the metrics of the screen, read afresh
// from a memory device context on every call.
GEOMSTORE_API double DPtoLP(int nPixels);
GEOMSTORE_API int LPtoDP(double dLength);
