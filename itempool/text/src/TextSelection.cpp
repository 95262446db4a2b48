// The selection's highlight and the caret in the view: the text set speaks to
// the view and the main window only by messages.
#include <itempool/TextSet.h>

#include "TextMessages.h"

#include <itempool/ItemPool.h>

#include <classlib/DocView.h>
#include <classlib/Gdi.h>

// Turns the stretch of text between two positions into a window region that the view inverts, and
// places or removes the caret. GetCurrRgn walks one page's share of the selection, row by row or,
// for text along a path, character by character, and AddRowRect joins the boxes into the region.
// UnCurrSel and SetSelEnd send such regions for m_SelStart and m_SelEnd while m_bSelected is set.
// As highlighting is inversion, a region has to be built from the ends as last shown before they
// change.
int CTextSet::AddRowRect(CRgn& region, CView* pView, CDRect box, bool& any)
{
    RECT window = {};
    textmessages::ToView(pView, textmessages::kPageToWindow, reinterpret_cast<WPARAM>(&window),
                         reinterpret_cast<LPARAM>(&box));
    CRgn piece;
    piece.CreateRectRgnIndirect(&window);
    // The region is created with the first box only, so after a result of 0 the caller holds a
    // region without a GDI object.
    if (!any)
        region.CreateRectRgn(0, 0, 0, 0);
    region.CombineRgn(&region, &piece, RGN_OR);
    any = true;
    return 1;
}

int CTextSet::GetCurrRgn(CRgn& region, CView* pView, EDITINFO* pA, EDITINFO* pB, int nPage)
{
    if ((pA->nPage < nPage && pB->nPage < nPage) || (pA->nPage > nPage && pB->nPage > nPage))
        return 0;
    // The ends may come in either order: the page decides first, then the store position.
    const bool aFirst = pA->nPage != pB->nPage
                            ? pA->nPage < pB->nPage
                            : m_WordInfo.ComparePosition(pA->nStoreBlock, pA->nStoreIndex, pB->nStoreBlock,
                                                         pB->nStoreIndex) <= 0;
    EDITINFO S = aFirst ? *pA : *pB;
    const EDITINFO& E = aFirst ? *pB : *pA;
    bool cutFirst = true;
    while (S.nPage != nPage) {
        if (!MoveNextRow(&S))
            return 0;
        // The selection began on an earlier page, so this page's first row is covered from its
        // beginning instead of from the caret position.
        cutFirst = false;
    }
    if (!IsBlock(S.nTextBlock) || !HasRow(&S))
        return 0;
    const int flags = m_BlockCollect[S.nTextBlock].nFlags;
    bool any = false;
    // Each character is boxed by itself, under the block's matrix if it has one; the character at
    // E is excluded.
    if (flags & TEXTBLOCK_CURVE) {
        CMatric matrix;
        CMatric* pMatrix = GetTransMatric(matrix, S.nTextBlock) ? &matrix : nullptr;
        EDITINFO walk = S;
        int b = S.nStoreBlock, i = S.nStoreIndex;
        for (int more = m_WordInfo.GetNextRealWord(b, i, &walk, 0);
             more && m_WordInfo.ComparePosition(b, i, E.nStoreBlock, E.nStoreIndex) < 0;
             more = m_WordInfo.GetNextRealWord(b, i, &walk, 1))
            AddRowRect(region, pView, m_WordInfo.GetWordOutRect(b, i, &walk, pMatrix), any);
        return any ? 1 : 0;
    }
    const bool vertical = (flags & TEXTBLOCK_VERTICAL) != 0;
    const bool reversed = !vertical && (flags & TEXTBLOCK_REVERSED) != 0;
    for (bool first = true;; first = false) {
        tagROWINFO& row = m_RowCollect.ElementAt(S.nRow);
        CDRect box(row.dLeft, row.dTop, row.dRight, row.dBottom);
        // When start and end share a row both cuts apply: a row from 10 to 90 with carets at 30
        // and 60 gives 30 to 60. Reversed rows run from the right, so there the start cuts the
        // right edge and the end the left.
        if (first && cutFirst && !(reversed && IsThisInRowHome(&S))) {
            if (vertical)
                box.top = S.CaretPos.y;
            else if (reversed)
                box.right = S.CaretPos.x;
            else
                box.left = S.CaretPos.x;
        }
        const bool last = S.nRow == E.nRow || m_WordInfo.WordInThisRow(&row, E.nStoreBlock, E.nStoreIndex);
        if (last) {
            if (vertical)
                box.bottom = E.CaretPos.y;
            else if (reversed)
                box.left = E.CaretPos.x;
            else
                box.right = E.CaretPos.x;
        }
        box.NormalizeRect();
        AddRowRect(region, pView, box, any);
        if (last)
            break;
        const int page = S.nPage;
        // Rows on the following page need a call of their own with that page number.
        if (!MoveNextRow(&S) || S.nPage != page)
            break;
    }
    return any ? 1 : 0;
}

void CTextSet::UnCurrSel(CView* pView, int nPage)
{
    if (!m_bSelected)
        return;
    CRgn region;
    if (GetCurrRgn(region, pView, &m_SelStart, &m_SelEnd, nPage))
        textmessages::ToView(pView, textmessages::kInvertRegion, 0, reinterpret_cast<LPARAM>(&region));
    // Cleared even when this page shows no part of the selection.
    m_bSelected = 0;
}

void CTextSet::SetSelEnd(CView* pView, EDITINFO* pInfo, int nPage)
{
    if (!m_bSelected)
        return;
    CRgn before, after;
    const int hadOld = GetCurrRgn(before, pView, &m_SelStart, &m_SelEnd, nPage);
    m_SelEnd = *pInfo;
    const int hasNew = GetCurrRgn(after, pView, &m_SelStart, &m_SelEnd, nPage);
    CRgn* pChanged = nullptr;
    CRgn difference;
    // Only the difference is inverted, so the common part stays highlighted: an end going from 60
    // to 80 inverts 60 to 80, and going back to 50 inverts 50 to 80.
    if (hadOld && hasNew) {
        difference.CreateRectRgn(0, 0, 0, 0);
        difference.CombineRgn(&before, &after, RGN_XOR);
        pChanged = &difference;
    } else if (hadOld) {
        pChanged = &before;
    } else if (hasNew) {
        pChanged = &after;
    }
    if (pChanged)
        textmessages::ToView(pView, textmessages::kInvertRegion, 0, reinterpret_cast<LPARAM>(pChanged));
}

void CTextSet::CreateCaret(CView* pView)
{
    if (!m_bActive || (!IsBlock(m_CaretInfo.nTextBlock) && !m_bNewBlockPending))
        return;
    // With a new block pending, the main window fills m_CaretInfo first, because the caret height
    // sent next is read from it.
    if (m_bNewBlockPending) {
        textmessages::ToMain(pView, textmessages::kFillAttributes, 0, reinterpret_cast<LPARAM>(&m_CaretInfo));
        textmessages::ToView(pView, textmessages::kHorzCaret, 0, reinterpret_cast<LPARAM>(&m_CaretInfo.dHeight));
        if (HWND hWnd = textmessages::ViewWindow(pView))
            ::ShowCaret(hWnd);
        m_bCaretShown = 1;
        return;
    }
    const int flags = GetBlockAdvDrct(m_CaretInfo.nTextBlock);
    CDPoint point = m_CaretInfo.CaretPos;
    // Except at a row's end, the caret is drawn back by the word spacing: x 50 with spacing 2
    // gives 48. Reversed horizontal rows keep their point.
    if (!IsThisInRowEnd(&m_CaretInfo)) {
        if (flags & TEXTBLOCK_VERTICAL)
            point.y -= m_CaretInfo.dWordSpace;
        else if (!(flags & TEXTBLOCK_REVERSED))
            point.x -= m_CaretInfo.dWordSpace;
    }
    textmessages::ToView(pView, (flags & TEXTBLOCK_VERTICAL) ? textmessages::kVertCaret : textmessages::kHorzCaret, 0,
                         reinterpret_cast<LPARAM>(&m_CaretInfo.dHeight));
    textmessages::ToView(pView, textmessages::kCaretPage, 0, m_CaretInfo.nPage);
    textmessages::ToView(pView, textmessages::kCaretPoint, 0, reinterpret_cast<LPARAM>(&point));
    RefreshFontStructs(&m_CaretInfo);
    // The attributes shown are those of the character before the caret, looked up in a copy so
    // that m_CaretInfo keeps its own. Without such a character neither message is sent.
    EDITINFO before = m_CaretInfo;
    int b = m_CaretInfo.nStoreBlock, i = m_CaretInfo.nStoreIndex;
    if (m_WordInfo.GetPrevRealWord(b, i, &before, 1)) {
        CMatric matrix;
        CDRect box = m_WordInfo.GetWordRealOutRect(b, i, &before, GetTransMatric(matrix, m_CaretInfo.nTextBlock)
                                                                        ? &matrix
                                                                        : nullptr);
        textmessages::ToMain(pView, textmessages::kShowCharacter, static_cast<WPARAM>(before.nWord),
                             reinterpret_cast<LPARAM>(&box));
        textmessages::ToMain(pView, textmessages::kShowAttributes, 0, reinterpret_cast<LPARAM>(&before));
    }
    HWND hWnd = textmessages::ViewWindow(pView);
    if (hWnd && ::GetFocus() != hWnd)
        ::SetFocus(hWnd);
    m_bCaretShown = 1;
}

// Without a view window hiding is skipped, but the caret is still destroyed; the global call needs
// its scope prefix, as the plain name means this method.
void CTextSet::DestroyCaret(CView* pView)
{
    if (HWND hWnd = textmessages::ViewWindow(pView))
        ::HideCaret(hWnd);
    ::DestroyCaret();
    m_bCaretShown = 0;
}
