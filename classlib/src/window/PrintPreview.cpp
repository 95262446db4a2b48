#include <classlib/ClasslibRes.h>
#include <classlib/DocView.h>

#include <algorithm>

namespace {

enum { kPrevPage = 0xE150, kNextPage, kClosePreview };
const int kBarHeight = 32;

// Covers the frame's client while the pages are shown; each page is recorded against the
// printer (so the view measures the paper) and played back scaled to the window.
class CPreviewWnd : public CWnd {
public:
    CPreviewWnd(CFrameWnd* pFrame, CView* pView) : m_pFrame(pFrame), m_pView(pView), m_hWndClient(nullptr) {}

    BOOL Start()
    {
        m_info.m_bPreview = TRUE;
        if (!m_pView->OnPreparePrinting(&m_info))
            return FALSE;
        m_printer.Attach(m_info.m_pPD->m_pd.hDC);
        m_info.m_pPD->m_pd.hDC = nullptr;
        if (!m_printer.m_hDC)
            return FALSE;
        m_printer.m_bPrinting = TRUE;
        m_info.m_nCurPage = m_info.GetMinPage();
        m_pView->OnBeginPrinting(&m_printer, &m_info);
        CRect client;
        m_pFrame->GetClientRect(&client);
        if (!CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, m_pFrame, 0))
            return FALSE;
        m_pFrame->OnSetPreviewMode(TRUE);
        m_hWndClient = ::GetDlgItem(m_pFrame->m_hWnd, AFX_IDW_PANE_FIRST);
        if (m_hWndClient)
            ::ShowWindow(m_hWndClient, SW_HIDE);
        AddButton(AFX_IDS_PREVIEW_PREV, kPrevPage, 0);
        AddButton(AFX_IDS_PREVIEW_NEXT, kNextPage, 1);
        AddButton(AFX_IDS_PREVIEW_CLOSE, kClosePreview, 2);
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, client.Width(), client.Height(), SWP_SHOWWINDOW);
        return TRUE;
    }

    void PostNcDestroy() override { delete this; }

    void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        ::FillRect(dc.m_hDC, &client, reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
        CRect area(client.left + 8, client.top + kBarHeight + 8, client.right - 8, client.bottom - 8);
        int paperWidth = m_printer.GetDeviceCaps(HORZRES);
        int paperHeight = m_printer.GetDeviceCaps(VERTRES);
        if (area.IsRectEmpty() || paperWidth <= 0 || paperHeight <= 0)
            return;
        double scale = std::min(area.Width() / static_cast<double>(paperWidth), area.Height() / static_cast<double>(paperHeight));
        int width = static_cast<int>(paperWidth * scale);
        int height = static_cast<int>(paperHeight * scale);
        CRect page(area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2, 0, 0);
        page.right = page.left + width;
        page.bottom = page.top + height;
        ::FillRect(dc.m_hDC, &page, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        HENHMETAFILE metafile = RecordPage(paperWidth, paperHeight);
        if (metafile) {
            ::PlayEnhMetaFile(dc.m_hDC, metafile, &page);
            ::DeleteEnhMetaFile(metafile);
        }
    }

    void OnPrevPage() { Step(-1); }
    void OnNextPage() { Step(1); }
    void OnClosePreview()
    {
        if (m_hWndClient)
            ::ShowWindow(m_hWndClient, SW_SHOW);
        m_pFrame->OnSetPreviewMode(FALSE);
        m_pView->OnEndPrintPreview(&m_printer, &m_info, CPoint(0, 0), m_pView);
        DestroyWindow();
    }

private:
    HENHMETAFILE RecordPage(int paperWidth, int paperHeight)
    {
        // The picture's frame is the whole sheet: played into the sheet's rectangle it shows at
        // the printed scale. Left to itself the frame would shrink to what was drawn, and the
        // drawing would be blown up to fill the sheet. The frame is in the picture's own
        // hundredths of a millimetre, which it turns into the printer's pixels through the size
        // the printer reports, whole millimetres as they are: the sheet's pixels come to that
        // size, not to the paper's true one.
        const RECT sheet = {0, 0, m_printer.GetDeviceCaps(HORZSIZE) * 100, m_printer.GetDeviceCaps(VERTSIZE) * 100};
        HDC meta = ::CreateEnhMetaFileA(m_printer.m_hDC, nullptr, &sheet, nullptr);
        if (!meta)
            return nullptr;
        CDC dc;
        dc.Attach(meta);
        dc.m_bPrinting = TRUE;
        m_info.m_bContinuePrinting = TRUE;
        m_info.m_rectDraw.SetRect(0, 0, paperWidth, paperHeight);
        m_pView->OnPrepareDC(&dc, &m_info);
        if (m_info.m_bContinuePrinting)
            m_pView->OnPrint(&dc, &m_info);
        return ::CloseEnhMetaFile(dc.Detach());
    }

    void Step(int delta)
    {
        long long page = static_cast<long long>(m_info.m_nCurPage) + delta;
        if (page < m_info.GetMinPage() || page > m_info.GetMaxPage())
            return;
        m_info.m_nCurPage = static_cast<UINT>(page);
        Invalidate();
    }

    void AddButton(UINT nTextID, UINT nID, int slot)
    {
        CString text;
        AfxLoadString(nTextID, text);
        HWND button = ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 8 + slot * 96, 4, 88,
                                        kBarHeight - 8, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)),
                                        nullptr, nullptr);
        ::SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }

    CFrameWnd* m_pFrame;
    CView* m_pView;
    HWND m_hWndClient;
    CPrintInfo m_info;
    CDC m_printer;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPreviewWnd, CWnd)
    ON_WM_PAINT()
    ON_COMMAND(kPrevPage, OnPrevPage)
    ON_COMMAND(kNextPage, OnNextPage)
    ON_COMMAND(kClosePreview, OnClosePreview)
END_MESSAGE_MAP()

} // namespace

void AfxRunPrintPreview(CFrameWnd* pFrame, CView* pView)
{
    auto* pPreview = new CPreviewWnd(pFrame, pView);
    if (!pPreview->Start() && !pPreview->m_hWnd)
        delete pPreview;
}
