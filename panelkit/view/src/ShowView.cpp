/*
 * Sets up and tears down the design view, routes its menu commands and VM_ messages to their
 * handlers, and converts between page coordinates and the user's own axes. Drawing and handle
 * drags go to hooks whose bodies are empty here. The conversions read the origin and axis
 * direction from the attached document at each call, so they need a document in place. The current
 * colour, colour index and line width are not stored in the view but asked of the main window by
 * messages.
 */
#include <panelkit/ShowView.h>

#include <panelkit/BaseDoc.h>
#include <panelkit/SingleEleDoc.h>
#include <panelkit/ViewMessages.h>

#include "ShowViewConstants.h"

#include <itempool/GraphSet.h>

namespace {


} // namespace

// The framework creates the view through its runtime class, so the constructor must stay free of
// arguments, and it runs before the view has a window or a document.
IMPLEMENT_DYNCREATE(CShowView, CView)

BEGIN_MESSAGE_MAP(CShowView, CView)
    ON_WM_DESTROY()
    ON_COMMAND(ID_VIEW_SCALE50, OnScale50)
    ON_COMMAND(ID_VIEW_SCALE75, OnScale75)
    ON_COMMAND(ID_VIEW_SCALE100, OnScale100)
    ON_COMMAND(ID_VIEW_SCALE120, OnScale120)
    ON_COMMAND(ID_VIEW_SCALE150, OnScale150)
    ON_COMMAND(ID_VIEW_WHOLEPAGE, OnWholePage)
    ON_COMMAND(ID_VIEW_PAGEWIDTH, OnPageWidth)
    ON_COMMAND(ID_VIEW_PAGEHEIGHT, OnPageHeight)
    ON_COMMAND(ID_VIEW_ALLELEMENTS, OnAllElements)
    ON_COMMAND(ID_VIEW_ARBITRARY, OnArbitraryScale)
    ON_COMMAND(ID_VIEW_ZOOMIN_CURSOR, OnZoomInAtCursor)
    ON_COMMAND(ID_VIEW_ZOOMOUT_CURSOR, OnZoomOutAtCursor)
    ON_COMMAND(ID_VIEW_PREVIOUS, OnPreviousView)
    ON_COMMAND(ID_VIEW_NEXT, OnNextView)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SCALE50, OnUpdateScaleItem)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SCALE75, OnUpdateScaleItem)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SCALE100, OnUpdateScaleItem)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SCALE120, OnUpdateScaleItem)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SCALE150, OnUpdateScaleItem)
    ON_UPDATE_COMMAND_UI(ID_VIEW_WHOLEPAGE, OnUpdateScaleItem)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PAGEWIDTH, OnUpdateScaleItem)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PAGEHEIGHT, OnUpdateScaleItem)
    ON_UPDATE_COMMAND_UI(ID_VIEW_PREVIOUS, OnUpdatePreviousView)
    ON_UPDATE_COMMAND_UI(ID_VIEW_NEXT, OnUpdateNextView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_MESSAGE(VM_HSCROLL, OnMsgHScroll)
    ON_MESSAGE(VM_VSCROLL, OnMsgVScroll)
    ON_MESSAGE(VM_GETPAGERECT, OnMsgGetPageRect)
    ON_MESSAGE(VM_SHOWPAGE, OnMsgShowPage)
    ON_MESSAGE(VM_PAGETOCLIENT, OnMsgPageToClient)
    ON_MESSAGE(VM_CLIENTTOPAGE, OnMsgClientToPage)
    ON_MESSAGE(VM_INVERTRGN, OnMsgInvertRgn)
    ON_MESSAGE(VM_GETCURRPAGE, OnMsgGetCurrPage)
    ON_MESSAGE(VM_NOERASE, OnMsgNoErase)
    ON_MESSAGE(VM_COPYCLEAN, OnMsgCopyClean)
    ON_MESSAGE(VM_COPYDIRTY, OnMsgCopyDirty)
    ON_MESSAGE(VM_REDRAWALL, OnMsgRedrawAll)
    ON_MESSAGE(VM_GETSLCTDC, OnMsgGetSlctDC)
    ON_MESSAGE(VM_RELEASESLCTDC, OnMsgReleaseSlctDC)
    ON_MESSAGE(VM_GETDRAWOUTPUT, OnMsgGetDrawOutput)
    ON_MESSAGE(VM_HINTPREVIEW, OnMsgHintPreview)
    ON_MESSAGE(VM_HINTADD, OnMsgHintAdd)
END_MESSAGE_MAP()

CShowView::CShowView()
    : m_nHandleSize(showview::HANDLE_PIXELS),
      m_nScaleType(SCALE_FREE),
      m_nCurrPage(0),
      m_nHorzMargin(showview::MIN_MARGIN_PIXELS),
      m_nVertMargin(showview::MIN_MARGIN_PIXELS),
      m_nPureColor(0),
      m_nRatioStatus(0),
      m_dPrintScale(1.0),
      m_nTiles(1),
      m_nFirstPage(1),
      m_nHollowOut(0),
      m_nNoPaging(0),
      m_nColorIndex(-1),
      m_pUnSlctBmp(nullptr),
      m_pSlctBmp(nullptr),
      m_nRedrawState(0),
      m_dElementClipScale(0.0)
{
}

// After OnDestroy both pointers are null and these deletes do nothing; they matter for a view that
// is deleted without its window having been destroyed first.
CShowView::~CShowView()
{
    delete m_pUnSlctBmp;
    delete m_pSlctBmp;
}

void CShowView::OnDestroy()
{
    // Null marks a bitmap as absent: Redraw then returns without copying, and EnsureBitmap creates
    // a new one instead of reading a freed object.
    delete m_pUnSlctBmp;
    m_pUnSlctBmp = nullptr;
    delete m_pSlctBmp;
    m_pSlctBmp = nullptr;
    CView::OnDestroy();
}

// Hooks: the main program's view draws the elements and carries out handle drags.
void CShowView::DrawPage(CDC*, CDrawOutput*, CDRect, int, int) {}
// These two fill the off-screen bitmaps for the selected and the unselected elements. With an
// empty body the selected layer stays white, and white changes nothing when CopyBitmapsTo combines
// the layers with SRCAND.
void CShowView::DrawSlctPage(CDC*, CDrawOutput*, CDRect, int) {}
void CShowView::DrawUnSlctPage(CDC*, CDrawOutput*, CDRect, int) {}
void CShowView::DrawGravePage(CDC*, CDrawOutput*, CDRect&, int, CMatric*, int) {}
void CShowView::DrawPageSlctColor(CDC*, CDrawOutput*, CDRect, int, int, int) {}
void CShowView::StretchAll(CDPoint, double, double) {}
void CShowView::StretchAll(int, int, int, CDRect*, CDRect*) {}
void CShowView::StretchKey(int, CDPoint, double, double) {}
void CShowView::StretchKey(int, int, CDRect, CDRect) {}
void CShowView::MoveAll(CDPoint) {}
void CShowView::MoveAllCopy(CDPoint) {}
void CShowView::MoveKey(int, CDPoint) {}

// The cast is unchecked, so this view may only be attached to documents derived from CBaseDoc.
// Before a document is attached the result is null.
CBaseDoc* CShowView::GetDocument() const
{
    return static_cast<CBaseDoc*>(m_pDocument);
}

CSingleEleDoc* CShowView::GetEleDocument() const
{
    // Not every document this view can show holds single elements, so the runtime class is tested
    // before the cast and callers must be ready for null.
    if (m_pDocument == nullptr || !m_pDocument->IsKindOf(RUNTIME_CLASS(CSingleEleDoc)))
        return nullptr;
    return static_cast<CSingleEleDoc*>(m_pDocument);
}

CDRect CShowView::GetClientPageRect()
{
    CRect client;
    GetClientRect(&client);
    return m_DrawOutput.CPtoPP(client);
}

// The bitmap builders ask this first, because CreateCompatibleBitmap with a zero width or height
// yields a 1 by 1 monochrome bitmap instead of failing.
int CShowView::ClientIsEmpty()
{
    CRect client;
    GetClientRect(&client);
    return client.Width() < 1 || client.Height() < 1;
}

void CShowView::PPtoUP(CDPoint& point)
{
    const CBaseDoc* pDoc = GetDocument();
    const CDPoint o = pDoc->m_UserOrg;
    switch (pDoc->m_nAxisDirect) {
    case AXIS_RIGHT_UP:
        // Page y grows downwards, so an upward user axis subtracts the point from the origin. With
        // the origin at (100, 200), page point (130, 150) becomes (30, 50).
        point = CDPoint(point.x - o.x, o.y - point.y);
        break;
    case AXIS_RIGHT_DOWN:
        point = CDPoint(point.x - o.x, point.y - o.y);
        break;
    case AXIS_LEFT_UP:
        point = CDPoint(o.x - point.x, o.y - point.y);
        break;
    case AXIS_LEFT_DOWN:
        point = CDPoint(o.x - point.x, point.y - o.y);
        break;
    default:
        // An unknown axis direction loses the point: it becomes the origin rather than staying
        // unconverted.
        point = CDPoint(0.0, 0.0);
        break;
    }
}

// Undoes the point conversion above for the four known directions: with the origin at (100, 200)
// and axes right and up, (30, 50) goes back to (130, 150). A change to one switch needs the
// matching change in the other.
void CShowView::UPtoPP(CDPoint& point)
{
    const CBaseDoc* pDoc = GetDocument();
    const CDPoint o = pDoc->m_UserOrg;
    switch (pDoc->m_nAxisDirect) {
    case AXIS_RIGHT_UP:
        point = CDPoint(o.x + point.x, o.y - point.y);
        break;
    case AXIS_RIGHT_DOWN:
        point = CDPoint(o.x + point.x, o.y + point.y);
        break;
    case AXIS_LEFT_UP:
        point = CDPoint(o.x - point.x, o.y - point.y);
        break;
    case AXIS_LEFT_DOWN:
        point = CDPoint(o.x - point.x, o.y + point.y);
        break;
    default:
        point = CDPoint(0.0, 0.0);
        break;
    }
}

namespace {

// How many of a graph's leading points its parameters hold, by graph kind.
int GraphParaPoints(int nKind)
{
    if (nKind == GRAPH_LINE)
        return 2;
    // The first test is a range, so it depends on the numeric order of the graph kinds; a kind
    // inserted between these two ends is counted as having one point.
    if ((nKind >= GRAPH_RECTANGLE && nKind <= GRAPH_SEGMENT) || nKind == GRAPH_REGULARPOLYGON || nKind == GRAPH_STAR)
        return 1;
    return 0;
}

} // namespace

void CShowView::PPtoUP(tagGRAPHPARA& para)
{
    const int nPoints = GraphParaPoints(para.nType + 1);
    for (int i = 0; i < nPoints; ++i) {
        CDPoint point(para.dValue[2 * i], para.dValue[2 * i + 1]);
        PPtoUP(point);
        para.dValue[2 * i] = point.x;
        para.dValue[2 * i + 1] = point.y;
    }
}

void CShowView::UPtoPP(tagGRAPHPARA& para)
{
    const int nPoints = GraphParaPoints(para.nType);
    // Points lie in dValue as x, y pairs from index 0, so a line converts dValue[0] to dValue[3].
    // Values after the counted points are left as they are.
    for (int i = 0; i < nPoints; ++i) {
        CDPoint point(para.dValue[2 * i], para.dValue[2 * i + 1]);
        UPtoPP(point);
        para.dValue[2 * i] = point.x;
        para.dValue[2 * i + 1] = point.y;
    }
}

// The size is fixed in client pixels and converted at the current scale, so handles look equally
// large at each zoom while their page size changes.
double CShowView::GetHandleSize()
{
    return m_DrawOutput.CPtoPP(m_nHandleSize);
}

// SendMessage returns only after the main window has handled the message, which is why callers may
// pass addresses of local variables; posting instead would leave those pointers dangling. Without
// a main window the result is 0 and output variables keep their initial values.
LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != nullptr && pMain->m_hWnd != nullptr ? pMain->SendMessage(message, wParam, lParam) : 0;
}

COLORREF CShowView::GetCurColor()
{
    return static_cast<COLORREF>(SendToMainWindow(MM_GETCOLOR, 0, 0));
}

tagELEATTRIBUTE CShowView::GetCurEleAttribute()
{
    tagELEATTRIBUTE attribute = {};
    attribute.nColorIndex = static_cast<int>(SendToMainWindow(MM_GETCOLORINDEX, 0, 0));
    // The width is a double and comes back through a pointer, as an LRESULT cannot carry it as a
    // number. It stays 0.0 if nothing answers.
    double dWidth = 0.0;
    SendToMainWindow(MM_GETLINEWIDTH, reinterpret_cast<WPARAM>(&dWidth), 0);
    attribute.dLineWidth = dWidth;
    return attribute;
}
