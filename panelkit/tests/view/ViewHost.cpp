#include "ViewHost.h"

#include <panelkit/ViewMessages.h>

#include <geomath/Matric.h>
#include <itempool/GraphSet.h>
#include <itempool/TextRecords.h>
#include <itempool/TextSet.h>

#include <string>

#include <cstring>

namespace viewhost {

IMPLEMENT_DYNCREATE(CElementView, CShowView)

BEGIN_MESSAGE_MAP(CElementView, CShowView)
END_MESSAGE_MAP()

void CElementView::DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage, int nFlag)
{
    GetEleDocument()->m_ItemPool.DrawPage(pDC, pOutput, clip, nPage, nFlag);
}

void CElementView::DrawSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage)
{
    GetEleDocument()->m_ItemPool.DrawSlctPage(pDC, pOutput, clip, nPage);
}

void CElementView::DrawUnSlctPage(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nPage)
{
    GetEleDocument()->m_ItemPool.DrawUnSlctPage(pDC, pOutput, clip, nPage);
}

void CElementView::DrawPageSlctColor(CDC* pDC, CDrawOutput* pOutput, CDRect clip, int nColorIndex, int nPage,
                                     int bPureColor)
{
    GetEleDocument()->m_ItemPool.DrawPageSlctColor(pDC, pOutput, clip, nColorIndex, nPage, bPureColor);
}

void CElementView::Stretch(int nID, CDPoint base, double dScaleX, double dScaleY)
{
    CSingleEleDoc* pDoc = GetEleDocument();
    CItemPool& pool = pDoc->m_ItemPool;
    CDPoint org = m_DrawOutput.GetClientOrg();
    pDoc->m_UndoRedo.StartANewUndo(org, m_DrawOutput.GetShowScale());
    for (int i = 0; i < pool.GetSelEleNumbers(); ++i) {
        const int nEle = pool.GetSelEleID(i);
        if (nID >= 0 && nEle != nID)
            continue;
        pDoc->m_UndoRedo.AddUndo(2, 0, nEle, m_nCurrPage);
        pool.StretchEle(nEle, base, dScaleX, dScaleY);
    }
    pDoc->m_UndoRedo.EndANewUndo();
    pDoc->SetModifiedFlag(TRUE);
}

void CElementView::Move(int nID, CDPoint offset, int bCopy)
{
    CSingleEleDoc* pDoc = GetEleDocument();
    CItemPool& pool = pDoc->m_ItemPool;
    CDPoint org = m_DrawOutput.GetClientOrg();
    pDoc->m_UndoRedo.StartANewUndo(org, m_DrawOutput.GetShowScale());
    if (bCopy) {
        CMatric move = GetOffsetMatric(offset);
        pool.Trans2DimSelected(&move, 1, m_nCurrPage);
    } else {
        for (int i = 0; i < pool.GetSelEleNumbers(); ++i) {
            const int nEle = pool.GetSelEleID(i);
            if (nID >= 0 && nEle != nID)
                continue;
            pDoc->m_UndoRedo.AddUndo(2, 0, nEle, m_nCurrPage);
            pool.MoveEle(nEle, offset);
        }
    }
    pDoc->m_UndoRedo.EndANewUndo();
    pDoc->SetModifiedFlag(TRUE);
}

void CElementView::StretchAll(CDPoint base, double dScaleX, double dScaleY)
{
    m_HookCalls.push_back("StretchAll");
    Stretch(-1, base, dScaleX, dScaleY);
}

void CElementView::StretchKey(int nID, CDPoint base, double dScaleX, double dScaleY)
{
    m_HookCalls.push_back("StretchKey");
    Stretch(nID, base, dScaleX, dScaleY);
}

void CElementView::MoveAll(CDPoint offset)
{
    m_HookCalls.push_back("MoveAll");
    Move(-1, offset, 0);
}

void CElementView::MoveAllCopy(CDPoint offset)
{
    m_HookCalls.push_back("MoveAllCopy");
    Move(-1, offset, 1);
}

void CElementView::MoveKey(int nID, CDPoint offset)
{
    m_HookCalls.push_back("MoveKey");
    Move(nID, offset, 0);
}

namespace {

// How many bytes a pointer parameter of a view message points at, to keep a copy.
size_t PayloadSize(UINT message)
{
    switch (message) {
    case FM_SCROLLINFO:
        return sizeof(CDSize);
    case FM_RULERINFO:
        return sizeof(tagRULERINFO);
    case FM_CURSORPOS:
        return sizeof(CDPoint);
    case MM_HANDLERECT:
        return sizeof(CDRect);
    default:
        return 0;
    }
}

} // namespace

CHostFrame::CHostFrame() : m_CurColor(RGB(255, 0, 0)), m_nCurColorIndex(1), m_dLineWidth(0.0), m_dTextSize(10.0) {}

// As the font bar fills it: a TrueType font for every script, the text size.
void CHostFrame::FillEditInfo(EDITINFO* pInfo)
{
    if (pInfo == nullptr)
        return;
    for (int i = 0; i < 4; ++i) {
        pInfo->nFontIndex[i] = -1;
        FONTSTRUCT& font = pInfo->FontStruct[i];
        std::strcpy(font.szFaceName, "WenQuanYi Zen Hei");
        font.nFontKind = i < 3 ? 0 : -1;
        font.nCharSet = GB2312_CHARSET;
    }
    pInfo->dWidth = pInfo->dHeight = m_dTextSize;
}

LRESULT CHostFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < WM_USER || message > WM_USER + 0xFF)
        return CFrameWnd::WindowProc(message, wParam, lParam);
    SentMessage sent = {message, wParam, lParam, {}};
    const size_t n = PayloadSize(message);
    if (n > 0 && wParam != 0) {
        const auto* p = reinterpret_cast<const unsigned char*>(wParam);
        sent.payload.assign(p, p + n);
    }
    if (message == MM_GRAPHPARA && lParam != 0) {
        const auto* p = reinterpret_cast<const unsigned char*>(lParam);
        sent.payload.assign(p, p + sizeof(tagGRAPHPARA));
    }
    m_Received.push_back(sent);
    switch (message) {
    case MM_FILLEDITINFO:
        FillEditInfo(reinterpret_cast<EDITINFO*>(lParam));
        return 1;
    case MM_GETCOLOR:
        return static_cast<LRESULT>(m_CurColor);
    case MM_GETCOLORINDEX:
        return m_nCurColorIndex;
    case MM_GETLINEWIDTH:
        *reinterpret_cast<double*>(wParam) = m_dLineWidth;
        return 1;
    default:
        return 1;
    }
}

std::vector<SentMessage> CHostFrame::Received(UINT message) const
{
    std::vector<SentMessage> found;
    for (const SentMessage& sent : m_Received) {
        if (sent.message == message)
            found.push_back(sent);
    }
    return found;
}

ViewHost::ViewHost(int nClientWidth, int nClientHeight, CRuntimeClass* pViewClass)
    : m_App("ViewHost"), m_pDoc(new CSingleEleDoc), m_pFrame(new CHostFrame), m_pView(nullptr)
{
    // The host deletes the document itself, after its view has gone.
    m_pDoc->m_bAutoDelete = FALSE;
    m_pDoc->SetInitMaybeCenter();
    RECT frame = {0, 0, nClientWidth, nClientHeight};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    m_pFrame->Create(nullptr, "ViewHost", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                     CRect(0, 0, frame.right - frame.left, frame.bottom - frame.top));
    m_App.m_pMainWnd = m_pFrame;
    m_pView = static_cast<CShowView*>(pViewClass->CreateObject());
    CCreateContext context;
    context.m_pCurrentDoc = m_pDoc;
    m_pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, nClientWidth, nClientHeight), m_pFrame,
                    AFX_IDW_PANE_FIRST, &context);
    m_pFrame->ShowWindow(SW_SHOW);
    m_pFrame->UpdateWindow();
    m_pView->OnInitialUpdate();
    Pump();
}

ViewHost::~ViewHost()
{
    m_App.m_pMainWnd = nullptr;
    m_pDoc->RemoveView(m_pView);
    m_pFrame->DestroyWindow();
    Pump();
    delete m_pDoc;
}

void ViewHost::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

CPoint ViewHost::ClientOf(CDPoint page)
{
    return m_pView->GetDrawOutput()->PPtoCP(page);
}

void ViewHost::SendMouse(UINT message, CPoint point, UINT nFlags)
{
    SendMessageA(m_pView->m_hWnd, message, nFlags, MAKELPARAM(point.x, point.y));
}

int ViewHost::AddRectangle(CDPoint a, CDPoint b, int nColorIndex)
{
    tagELEATTRIBUTE attribute = {nColorIndex, 0, 0.0};
    CItemPool& pool = Pool();
    const int nIndex = pool.GetGraphSet()->AddRectangle(0, a, b, 0.0, &attribute);
    return pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, 0);
}

int ViewHost::AddEllipse(CDPoint centre, double a, double b, int nColorIndex)
{
    tagELEATTRIBUTE attribute = {nColorIndex, 0, 0.0};
    CItemPool& pool = Pool();
    const int nIndex = pool.GetGraphSet()->AddEllipse(0, centre, a, b, 0.0, &attribute);
    return pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, 0);
}

} // namespace viewhost

namespace viewhost {

int ViewHost::AddText(CDPoint point, const char* text)
{
    CTextSet* pTexts = Pool().GetTextSet();
    std::string copy(text);
    const int nBlock =
        pTexts->AddNewTextBlock(m_pView, m_pView->GetDrawOutput(), m_pView->GetCurrPage(), point, &copy[0]);
    pTexts->SetActive(0);
    Pool().ClearSelElements();
    return nBlock < 0 ? -1 : Pool().GetTextRelEleID(nBlock);
}

} // namespace viewhost
