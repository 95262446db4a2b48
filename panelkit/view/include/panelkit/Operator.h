#pragma once
// The tool base. Every mouse tool of the design view is a COperator made per tool command
// with a null view and document and the command's id; the view that gets the mouse binds
// the tool to itself and forwards the events. The base owns the drag protocol all tools
// share (capture, tracking, rubber bands drawn twice to erase) and the end of a drawing
// tool: the new graph registered as one undoable, selected element.
#include <panelkit/PanelkitApi.h>

#include <classlib/String.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

#include <windows.h>

#include <functional>

class CDC;
class CGraphSet;
class CShowView;
class CSingleEleDoc;
struct tagELEATTRIBUTE;

// Tool command ids: each picks the tool's cursor.
enum : UINT {
    ID_TOOL_TRANSFORM = 32783,
    ID_TOOL_LINE = 32786,
    ID_TOOL_POLYLINE = 32787,
    ID_TOOL_BEZIER = 32788,
    ID_TOOL_RECT = 32789,
    ID_TOOL_RDRECT = 32790,
    ID_TOOL_ELLIPSE = 32791,
    ID_TOOL_ARC = 32792,
    ID_TOOL_SECTOR = 32793,
    ID_TOOL_SEGMENT = 32794,
    ID_TOOL_POLYGON = 32795,
    ID_TOOL_ORIGIN = 32799,
    ID_TOOL_TEXTCURVE = 32809,
    ID_TOOL_ZOOMIN2 = 32817,
    ID_TOOL_ZOOMOUT2 = 32818,
    ID_TOOL_ZOOMRECT = 32819,
    ID_TOOL_ZOOMMOVE = 32820,
    ID_TOOL_SLANTCROSS1 = 32839,
    ID_TOOL_SLANTCROSS2 = 32840,
    ID_TOOL_KNOTEDIT = 32851,
    ID_TOOL_PERSPECTIVE = 32871,
    ID_TOOL_SPLITLINE = 32872,
    ID_TOOL_SPLITRECT = 32873,
    ID_TOOL_SPLITELLIPSE = 32874,
    ID_TOOL_RULER = 32888,
    ID_TOOL_INVRDRECT = 32960,
    ID_TOOL_REGPOLYGON = 32961,
    ID_TOOL_STAR = 32962,
    ID_TOOL_CONTINUOUS = 33088,
    ID_TOOL_PARTFILL = 34014
};

class PANELKIT_API COperator {
public:
    COperator();
    COperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    COperator(const COperator&) = default;
    COperator& operator=(const COperator&) = default;

    virtual ~COperator();
    virtual void OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point);
    virtual void OnMouseMove(CShowView* pView, UINT nFlags, CDPoint point);
    virtual void OnLButtonUp(CShowView* pView, UINT nFlags, CDPoint point);
    virtual int OnRButtonDown(CShowView* pView, UINT nFlags, CDPoint point);
    virtual void OnKeyDown(CShowView* pView, UINT nChar, UINT nFlags);
    virtual void SaveDownData(CDPoint point);
    virtual void SaveUpData(CDPoint point);
    virtual void SaveMoveData(CDPoint point);
    virtual void OnDraw(CDC* pDC);
    virtual void OnPaint(CDC* pDC, CDRect clip);
    virtual int CanbeChangeView();
    virtual void EndOperator(int nFromOutside);
    virtual void StartOperator();
    virtual void StartTrack();
    virtual void EndTrack();
    virtual void JumpTrack();
    virtual void SetCursorByPosition(CDPoint point);
    virtual void SetViewAndDoc(CShowView* pView, CSingleEleDoc* pDoc);

    CShowView* GetView() const { return m_pView; }
    CSingleEleDoc* GetDocument() const { return m_pDoc; }
    void SetOperator(UINT nOperator) { m_nOperator = nOperator; }
    UINT GetOperator() const { return m_nOperator; }
    int SetRotateStyle(int nStyle);

protected:
    // The view's client area in page millimetres, for the drawing slots' clip.
    CDRect GetClientPageRect() const;
    // The clip rectangle a rubber band is drawn in: the DC's clip box in page
    // millimetres, or the client area when the box is empty.
    CDRect GetDrawClip(CDC* pDC) const;
    // A tool follows the mouse into another view: its work in the old one ends there.
    void TakeView(CShowView* pView);
    // The end of a figure tool: the graph that add puts into the document's graph set, on
    // the view's current page with the main window's colour and line width, becomes one
    // undoable, selected element.
    void AddFigure(const std::function<int(CGraphSet& graphs, int nPage, tagELEATTRIBUTE* pAttr)>& add);

    CShowView* m_pView;
    CSingleEleDoc* m_pDoc;
    UINT m_nOperator;
    int m_bTracking;
    int m_bFinished;
    int m_bFirstMove;
    int m_nStep;
    int m_bEraseOnEnd;
    UINT m_nFlags;
    int m_nNewEle;
    int m_nRotateStyle;
};

// The name of the cursor resource of a tool id; empty for an id without one.
PANELKIT_API void GetOperatorStrName(UINT nOperator, CString& name);
// Shows the cursor of a handle or table hit code; the cross for any other code.
PANELKIT_API void SetCurrCursorStatus(int nKind);
// The cursor of a tool id loaded through the resource chain, or NULL.
PANELKIT_API HCURSOR LoadOperatorCursor(UINT nOperator);
