#pragma once
// A design view in a real window, as the main program shows one: a top-level frame that
// holds the view as its client and stands in for the program's main window (it answers the
// current colour, palette index and line width, and records what the view tells it), the
// element document, and a view whose hooks draw the document's elements and carry out handle
// drags on the selection in one undo step each.
#include <panelkit/RectEditTool.h>
#include <panelkit/RectSlctOperator.h>
#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include <classlib/Frame.h>
#include <classlib/WinApp.h>

#include <itempool/TextRecords.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewhost {

// Colours of read-back pixels (0x00RRGGBB).
const DWORD PIXEL_WHITE = 0xFFFFFF;
const DWORD PIXEL_BLUE = 0x0000FF;
const DWORD PIXEL_GREEN = 0x00FF00;

// The view of the tests: the element hooks go to the document's element set. Mouse events go
// in page millimetres to the current tool; without one (selection mode) a press on a handle
// of the selection runs the handle tool and any other press the rubber-band tool.
class CElementView : public CShowView {
    DECLARE_DYNCREATE(CElementView)
public:
    void DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage, int nFlag) override;
    void DrawSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage) override;
    void DrawUnSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage) override;
    void DrawPageSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nColorIndex, int nPage,
                           int bPureColor) override;
    void StretchAll(CDPoint base, double dScaleX, double dScaleY) override;
    void StretchKey(int nID, CDPoint base, double dScaleX, double dScaleY) override;
    void MoveAll(CDPoint offset) override;
    void MoveAllCopy(CDPoint offset) override;
    void MoveKey(int nID, CDPoint offset) override;

    CBitmap* UnSlctBitmap() { return m_pUnSlctBmp; }
    CBitmap* SlctBitmap() { return m_pSlctBmp; }
    CUndoViewSize& History() { return m_ViewHistory; }
    int HorzMargin() const { return m_nHorzMargin; }
    int VertMargin() const { return m_nVertMargin; }

    // Takes the tool over as the main frame would; null goes back to selection mode.
    void SetTool(COperator* pTool) { m_pTool.reset(pTool); }

    // The hooks the handle tool called, in order: "MoveKey", "MoveAll", ...
    std::vector<std::string> m_HookCalls;
    // The element ids of the handle tool's centre clicks (message 0x44F).
    std::vector<int> m_HandleToolEnds;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMsgHandleToolEnd(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    COperator* BoundTool();
    void StartSelectionTool(UINT nFlags, CDPoint point);
    // One edit recorded as one undo step, the document marked modified, as the main
    // program's view does it; the edit gets the selected ids in selection order.
    void EditInOneStep(const char* pszHook, const std::function<void(CItemPool&, CUndoRedo&, CWordArray&)>& edit);

    std::unique_ptr<COperator> m_pTool;
    std::unique_ptr<CRectSlctOperator> m_pSlctTool;
    std::unique_ptr<CRectEditTool> m_pEditTool;
};

struct SentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // A copy of what the pointer parameters pointed at when they came.
    std::vector<unsigned char> payload;
};

// The rectangle a message's payload holds.
inline CDRect PayloadRect(const SentMessage& sent)
{
    CDRect rect;
    std::memcpy(static_cast<void*>(&rect), sent.payload.data(), sizeof(rect));
    return rect;
}

// The frame around the view and the main window of the program at once.
class CHostFrame : public CFrameWnd {
public:
    CHostFrame();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The messages of the view's range (0x400 to 0x4FF) that reached this window.
    std::vector<SentMessage> m_Received;
    std::vector<SentMessage> Received(UINT message) const;
    void ClearReceived() { m_Received.clear(); }

    COLORREF m_CurColor;
    int m_nCurColorIndex;
    double m_dLineWidth;
    double m_dTextSize;

private:
    void FillEditInfo(EDITINFO* pInfo);
};

class ViewHost {
public:
    // A frame whose view's client area is the given size, showing a new document.
    explicit ViewHost(int nClientWidth = 640, int nClientHeight = 480,
                      CRuntimeClass* pViewClass = RUNTIME_CLASS(CElementView));
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    CSingleEleDoc& Doc() { return *m_pDoc; }
    CItemPool& Pool() { return m_pDoc->m_ItemPool; }
    CShowView& View() { return *static_cast<CShowView*>(m_pView); }
    // The view of any class the host was made with.
    CView& AnyView() { return *m_pView; }
    CElementView& ElementView() { return static_cast<CElementView&>(View()); }
    CHostFrame& Frame() { return *m_pFrame; }
    HWND ViewWnd() const { return m_pView->m_hWnd; }

    // Dispatches what waits in this thread's queue.
    void Pump();
    // Shows the page at a whole number of pixels per millimetre with the page point at the
    // client area's top-left corner, so that whole pixels are exact page points.
    void ShowAt(int nPixelsPerMillimetre, CDPoint origin);
    // The client point of a page point at the view's present scale.
    CPoint ClientOf(CDPoint page);
    // Sends the messages a user's hand makes over the view, in client coordinates.
    void SendMouse(UINT message, CPoint point, UINT nFlags = 0);
    // A press at one page point, moves in equal steps and the release at the other; the key
    // flags go with every message.
    void Drag(CDPoint from, CDPoint to, UINT nFlags = 0, int nMoves = 2);

    // Adds a graph through the element set as a tool would (registered, not recorded).
    int AddRectangle(CDPoint a, CDPoint b, int nColorIndex = 0);
    int AddEllipse(CDPoint centre, double a, double b, int nColorIndex = 0);
    // A text element of one row at the point, in the frame's text size.
    int AddText(CDPoint point, const char* text);

private:
    CWinApp m_App;
    CSingleEleDoc* m_pDoc;
    CHostFrame* m_pFrame;
    CView* m_pView;
};

} // namespace viewhost
