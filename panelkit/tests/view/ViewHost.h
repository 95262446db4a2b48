#pragma once
// A design view in a real window, as the main program shows one: a top-level frame that
// holds the view as its client and stands in for the program's main window (it answers the
// current colour, palette index and line width, and records what the view tells it), the
// element document, and a view whose hooks draw the document's elements and carry out handle
// drags on the selection in one undo step each.
#include <panelkit/ShowView.h>
#include <panelkit/SingleEleDoc.h>

#include <classlib/Frame.h>
#include <classlib/WinApp.h>

#include <itempool/TextRecords.h>

#include <memory>
#include <string>
#include <vector>

namespace viewhost {

// The view of the tests: the element hooks go to the document's element set.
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

    // The hooks the handle tool called, in order: "MoveKey", "MoveAll", ...
    std::vector<std::string> m_HookCalls;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void Stretch(int nID, CDPoint base, double dScaleX, double dScaleY);
    void Move(int nID, CDPoint offset, int bCopy);
};

struct SentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // A copy of what the pointer parameters pointed at when they came.
    std::vector<unsigned char> payload;
};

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
    CShowView& View() { return *m_pView; }
    CElementView& ElementView() { return *static_cast<CElementView*>(m_pView); }
    CHostFrame& Frame() { return *m_pFrame; }
    HWND ViewWnd() const { return m_pView->m_hWnd; }

    // Dispatches what waits in this thread's queue.
    void Pump();
    // The client point of a page point at the view's present scale.
    CPoint ClientOf(CDPoint page);
    // Sends the messages a user's hand makes over the view, in client coordinates.
    void SendMouse(UINT message, CPoint point, UINT nFlags = 0);

    // Adds a graph through the element set as a tool would (registered, not recorded).
    int AddRectangle(CDPoint a, CDPoint b, int nColorIndex = 0);
    int AddEllipse(CDPoint centre, double a, double b, int nColorIndex = 0);
    // A text element of one row at the point, in the frame's text size.
    int AddText(CDPoint point, const char* text);

private:
    CWinApp m_App;
    CSingleEleDoc* m_pDoc;
    CHostFrame* m_pFrame;
    CShowView* m_pView;
};

} // namespace viewhost
