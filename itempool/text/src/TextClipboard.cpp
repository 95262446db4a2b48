// Copy and paste of text between text sets with its formats, and of the
// selection as plain GBK text through the Windows clipboard.
#include <itempool/TextSet.h>

#include <itempool/ItemPool.h>
#include <itempool/UndoRedo.h>

#include <cstring>

namespace textclipboard {

// Hands the text to the clipboard as CF_TEXT; the clipboard owns the memory afterwards.
void PutOnClipboard(HGLOBAL hText)
{
    if (!::OpenClipboard(nullptr)) {
        ::GlobalFree(hText);
        return;
    }
    ::EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the memory and it must not be freed here; on
    // failure it is still ours.
    if (::SetClipboardData(CF_TEXT, hText) == nullptr)
        ::GlobalFree(hText);
    ::CloseClipboard();
}

} // namespace textclipboard

// The target holds only the latest copy: its store is emptied first, so that
// a paste from it takes the one chain there is.
int CTextSet::CopySelWordTo(CTextSet* pTarget)
{
    // Emptied before the checks, so a copy that is refused leaves the target empty and not with
    // the previous text.
    pTarget->ClearMyself();
    pTarget->GetWordInfoCollect()->RemoveAll();
    if (!m_bActive)
        return -1;
    if (!m_bSelected)
        return 0;
    // PasteFrom refuses a source that is not active, so the target has to be active to be pasted
    // from later.
    pTarget->SetActive(1);
    const bool anchorFirst = m_WordInfo.ComparePosition(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex,
                                                        m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex) <= 0;
    const EDITINFO& X = anchorFirst ? m_SelStart : m_SelEnd;
    const EDITINFO& Y = anchorFirst ? m_SelEnd : m_SelStart;
    const int records = m_WordInfo.GetBlockSize(X.nStoreBlock, X.nStoreIndex, Y.nStoreBlock, Y.nStoreIndex);
    // Two bytes for each record, enough for a GBK character, and four more for the end. Ten
    // records give 24 bytes; a count of zero or less gives 4. GMEM_ZEROINIT keeps the unused rest
    // zero.
    const SIZE_T bytes = static_cast<SIZE_T>(records > 0 ? records : 0) * 2 + 4;
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    char* pText = hText != nullptr ? static_cast<char*>(::GlobalLock(hText)) : nullptr;
    if (pText != nullptr) {
        m_WordInfo.CopyToString(X.nStoreBlock, X.nStoreIndex, Y.nStoreBlock, Y.nStoreIndex, pText,
                                static_cast<int>(bytes));
        ::GlobalUnlock(hText);
        // The memory is unlocked before it is handed over. A failure on the clipboard side does
        // not stop the formatted copy into the target.
        textclipboard::PutOnClipboard(hText);
    } else if (hText != nullptr) {
        ::GlobalFree(hText);
    }
    // The ends go on in their stored order, as the called overload sorts them itself.
    return CopySelWordTo(pTarget, &m_SelStart, &m_SelEnd);
}

// The new chain begins and ends with the formats in force at the range's
// first and last characters; its font numbers are made the target's, so that
// the text keeps its fonts in a set with another font table.
int CTextSet::CopySelWordTo(CTextSet* pTarget, EDITINFO* pA, EDITINFO* pB)
{
    CWordInfoCollect* pStore = pTarget->GetWordInfoCollect();
    const int first = pStore->AddNewTextBlock();
    if (first < 0)
        return -1;
    const bool aFirst =
        m_WordInfo.ComparePosition(pA->nStoreBlock, pA->nStoreIndex, pB->nStoreBlock, pB->nStoreIndex) <= 0;
    const EDITINFO& X = aFirst ? *pA : *pB;
    const EDITINFO& Y = aFirst ? *pB : *pA;
    tagWORDINFO formats[WORD_FORMATCOUNT];
    EDITINFO scratch;
    int xb = X.nStoreBlock, xi = X.nStoreIndex;
    m_WordInfo.GetCurrentEditInfo(&scratch, xb, xi);
    m_WordInfo.GetNextRealWord(xb, xi, &scratch, 0);
    // The text of a chain begins at index 1. The calls below move b and i on, so each part lands
    // behind the one before.
    int b = first, i = 1;
    pStore->InsertNewWordInfo(b, i, formats, m_WordInfo.SetWordInfo(&scratch, formats));
    int yb = Y.nStoreBlock, yi = Y.nStoreIndex;
    // The end position is not part of the range, so the last character copied is the one before
    // it. With equal ends that character lies before the start, and only the formats are written.
    // The search also loads scratch with the closing formats.
    if (m_WordInfo.GetPrevRealWord(yb, yi, &scratch, 1) &&
        m_WordInfo.ComparePosition(X.nStoreBlock, X.nStoreIndex, yb, yi) <= 0)
        m_WordInfo.CopyTo(pStore, b, i, X.nStoreBlock, X.nStoreIndex, yb, yi);
    pStore->InsertNewWordInfo(b, i, formats, m_WordInfo.SetWordInfo(&scratch, formats));
    pStore->ChangeFontID(first, 1, -1, 0, pTarget->GetFontmetric(), GetFontmetric());
    return first;
}

// Copies exactly the given records, without adding formats at the ends as the overload above does.
// Returns the new chain's first block, or -1 when none could be added.
int CTextSet::CopySelWordTo(CTextSet* pTarget, int b1, int i1, int b2, int i2)
{
    CWordInfoCollect* pStore = pTarget->GetWordInfoCollect();
    const int first = pStore->AddNewTextBlock();
    if (first < 0)
        return -1;
    int b = first, i = 1;
    m_WordInfo.CopyTo(pStore, b, i, b1, i1, b2, i2);
    pStore->ChangeFontID(first, 1, -1, 0, pTarget->GetFontmetric(), GetFontmetric());
    return first;
}

// Pastes the source's first chain at the caret, set between records that switch to its formats and
// back again. A source without a character returns before the text is changed.
void CTextSet::InsertNewFormatString(CView*, EDITINFO* pCaret, CWordInfoCollect* pSource, int,
                                     CFontMetricCollect* pSourceFonts)
{
    const int sourceFirst = pSource->GetFirstBlock(0);
    if (sourceFirst < 0 || !IsBlock(pCaret->nTextBlock))
        return;
    EDITINFO S;
    int fb = sourceFirst, fi = 1;
    if (!pSource->GetNextRealWord(fb, fi, &S, 0))
        return;
    int lb = sourceFirst;
    for (int next = pSource->GetNextBlock(lb); next >= 0; next = pSource->GetNextBlock(lb))
        lb = next;
    // The last used record; with 25 in use it is number 24. GetPrevRealWord then goes back from
    // there to the last character.
    int li = pSource->GetCurrBlockUsed(lb) - 1;
    EDITINFO L;
    pSource->GetCurrentEditInfo(&L, lb, li);
    pSource->GetPrevRealWord(lb, li, &L, 0);

    const int head = GetChainHead(pCaret->nTextBlock);
    InsertAfterCharacter(pCaret);
    const int first = m_WordInfo.GetFirstBlock(pCaret->nStoreBlock);
    const int start = m_WordInfo.GetStoreOffset(first, pCaret->nStoreBlock, pCaret->nStoreIndex);
    tagWORDINFO before[WORD_FORMATCOUNT], after[WORD_FORMATCOUNT];
    int n = m_WordInfo.SetDiffWordInfo(before, after, pCaret, &S);
    m_WordInfo.InsertNewWordInfo(pCaret->nStoreBlock, pCaret->nStoreIndex, before, n);
    m_WordInfo.InsertNewWordInfo(pCaret->nStoreBlock, pCaret->nStoreIndex, after, n);
    // Compared again, now with the formats at the source's last character, because they may differ
    // from those at its first.
    n = m_WordInfo.SetDiffWordInfo(before, after, pCaret, &L);
    const int pastedBlock = pCaret->nStoreBlock, pastedIndex = pCaret->nStoreIndex;
    // Offsets from the chain's start mark the pasted range, because block and index may shift
    // while records are inserted. If the offset goes from 40 to 55, the pasted records are 40 to
    // 54.
    const int pastedOffset = m_WordInfo.GetStoreOffset(first, pastedBlock, pastedIndex);
    pSource->CopyTo(&m_WordInfo, pCaret->nStoreBlock, pCaret->nStoreIndex, fb, fi, lb, li);
    const int pastedEnd = m_WordInfo.GetStoreOffset(first, pCaret->nStoreBlock, pCaret->nStoreIndex) - 1;
    int pb = 0, pi = 0, qb = 0, qi = 0;
    if (pastedEnd >= pastedOffset && m_WordInfo.GetWordStartPos(first, pastedOffset, pb, pi) &&
        m_WordInfo.GetWordStartPos(first, pastedEnd, qb, qi))
        m_WordInfo.ChangeFontID(pb, pi, qb, qi, GetFontmetric(), pSourceFonts);
    // The reverse of the order used before the text: the source's closing formats come first, then
    // the caret's, so the text behind the paste keeps its look.
    m_WordInfo.InsertNewWordInfo(pCaret->nStoreBlock, pCaret->nStoreIndex, after, n);
    m_WordInfo.InsertNewWordInfo(pCaret->nStoreBlock, pCaret->nStoreIndex, before, n);
    FinishInsertion(pCaret, head, first, start);
}

// Needs both sets active. The result 1 means that the source was accepted; an empty source still
// inserts nothing.
int CTextSet::PasteFrom(CView* pView, CDrawOutput* pOutput, CTextSet* pSource, int nPage)
{
    if (pSource == nullptr || !pSource->GetActiveStatus() || !m_bActive)
        return 0;
    AddNewTextBlock(pView, pOutput, nPage);
    InsertNewFormatString(pView, &m_CaretInfo, pSource->GetWordInfoCollect(), 0, pSource->GetFontmetric());
    return 1;
}
