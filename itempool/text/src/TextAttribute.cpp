// Attribute changes over the selection or over whole blocks. Every change is
// a run of format records replaced in the character store, recorded in the
// open undo step as a removal before and an insertion after.
#include <itempool/TextSet.h>

#include <itempool/ItemPool.h>
#include <itempool/LanguageInfo.h>
#include <itempool/UndoRedo.h>

#include <classlib/DocView.h>
#include <classlib/Gdi.h>

// Changes the fonts, colour, alignment or whole text of a selection or a block. An attribute
// change fills a format record and hands it to ApplyToSelection, which replaces the records
// between m_SelStart and m_SelEnd; GetNextRealWord then resets both ends before layout or drawing
// uses them. The overloads that take a block borrow the selection: they raise m_bSelected, select
// the whole block, make the change and clear the flag, so an earlier selection does not survive
// them.
void CTextSet::RefreshSelEnds()
{
    m_WordInfo.GetNextRealWord(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex, &m_SelStart, 0);
    m_WordInfo.GetNextRealWord(m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex, &m_SelEnd, 0);
}

void CTextSet::ApplyToSelection(tagWORDINFO& record)
{
    const int first = m_WordInfo.GetFirstBlock(m_SelStart.nStoreBlock);
    int b1 = m_SelStart.nStoreBlock, i1 = m_SelStart.nStoreIndex;
    int b2 = m_SelEnd.nStoreBlock, i2 = m_SelEnd.nStoreIndex;
    // The record's own nCode says which kind of record is replaced, so the caller must set it
    // first. Undo is filed under the head of the chain, not under the block in which the selection
    // starts.
    m_WordInfo.ReplaceWordAttriute(b1, i1, b2, i2, static_cast<unsigned char>(record.nCode), record,
                                   m_pItemPool->GetUndoRedo(), GetChainHead(m_SelStart.nTextBlock), first);
    // The records moved: the ends follow them for the next change.
    m_SelStart.nStoreBlock = b1;
    m_SelStart.nStoreIndex = i1;
    m_SelEnd.nStoreBlock = b2;
    m_SelEnd.nStoreIndex = i2;
}

int CTextSet::ChangeFontInfo(CView* pView, tagWORDINFO* pRecords, int nCount)
{
    if (!m_bSelected)
        return 0;
    for (int k = 0; k < nCount; ++k)
        ApplyToSelection(pRecords[k]);
    // One refresh and one layout serve all the records, since ApplyToSelection already carries the
    // ends from one record to the next.
    RefreshSelEnds();
    RecalcSel(pView);
    DrawAfter(pView, &m_SelStart, &m_SelEnd, 0, 0);
    return 1;
}

int CTextSet::ChangeFontInfo(CView* pView, int nBlock, tagWORDINFO* pRecords, int nCount)
{
    m_bSelected = 1;
    SetBlockAllSelect(nBlock);
    for (int k = 0; k < nCount; ++k)
        ApplyToSelection(pRecords[k]);
    RefreshSelEnds();
    if (pView != nullptr)
        RecalcSel(pView);
    m_bSelected = 0;
    return 1;
}

// A font of negative kind keeps the index pFonts already holds, because ResolveFontIndexes skips
// it; TakeFontStructs puts -1 there beforehand. Layout and drawing are left to the caller.
void CTextSet::ChangeSelFont(CView*, EDITINFO* pFonts)
{
    ResolveFontIndexes(pFonts);
    tagWORDINFO record = {};
    record.nCode = WORD_FONT;
    for (int k = 0; k < 4; ++k)
        record.nFontID[k] = static_cast<short>(pFonts->nFontIndex[k]);
    ApplyToSelection(record);
    RefreshSelEnds();
}

void CTextSet::ChangeSelColor(CView*, EDITINFO* pColour)
{
    tagWORDINFO record = {};
    record.nCode = WORD_COLOR;
    record.nValue = static_cast<short>(pColour->nColorIndex);
    ApplyToSelection(record);
    RefreshSelEnds();
}

// The caret record takes the four font descriptions; a negative kind means no font.
void CTextSet::TakeFontStructs(const FONTSTRUCT* pFonts)
{
    for (int k = 0; k < 4; ++k) {
        m_CaretInfo.FontStruct[k] = pFonts[k];
        if (pFonts[k].nFontKind < 0) {
            m_CaretInfo.nFontIndex[k] = -1;
            continue;
        }
        tagLANGUAGEINFO lang;
        SetLangInfo(lang, pFonts[k]);
        CString face(pFonts[k].szFaceName);
        m_CaretInfo.nFontIndex[k] = GetFontmetric()->GetFontIndex(face, pFonts[k].nFontKind, lang);
    }
}

int CTextSet::ChangeFontType(CView* pView, FONTSTRUCT* pFonts)
{
    if (!m_bSelected)
        return 0;
    // The fonts must be in the caret record first, as ChangeSelFont builds its format record from
    // there. They stay the caret's fonts afterwards.
    TakeFontStructs(pFonts);
    ChangeSelFont(pView, &m_CaretInfo);
    RecalcSel(pView);
    DrawAfter(pView, &m_SelStart, &m_SelEnd, 0, 1);
    return 1;
}

int CTextSet::ChangeFontType(CView* pView, FONTSTRUCT* pFonts, int nBlock)
{
    // Without this flag the overload called below would return 0 and change nothing.
    m_bSelected = 1;
    SetBlockAllSelect(nBlock);
    const int result = ChangeFontType(pView, pFonts);
    m_bSelected = 0;
    return result;
}

// No layout is done here, only a redraw of the box around the selection. With a null view the
// records still change and the result is 1.
int CTextSet::ChangeColor(CView* pView, int nColour, unsigned long)
{
    if (!m_bSelected)
        return 0;
    m_CaretInfo.nColorIndex = nColour;
    ChangeSelColor(pView, &m_CaretInfo);
    CRgn region;
    if (pView != nullptr && GetCurrRgn(region, pView, &m_SelStart, &m_SelEnd, m_CaretInfo.nPage)) {
        CRect box;
        region.GetRgnBox(&box);
        // The box is a local passed by address, so a view may use it only during this call. The
        // null sender lets every view take the update.
        if (!box.IsRectEmpty() && pView->GetDocument() != nullptr)
            pView->GetDocument()->UpdateAllViews(nullptr, 2, reinterpret_cast<CObject*>(&box));
    }
    return 1;
}

int CTextSet::ChangeColor(CView* pView, int nBlock, int nColour, unsigned long rgb)
{
    m_bSelected = 1;
    SetBlockAllSelect(nBlock);
    const int result = ChangeColor(pView, nColour, rgb);
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    m_bSelected = 0;
    return result;
}

int CTextSet::ChangeAlignStyle(CView* pView, int nAlign)
{
    // Set ahead of the checks, so the caret takes the new alignment even when 0 is returned and no
    // record changes.
    m_CaretInfo.nAlign = nAlign;
    if (m_bNewBlockPending || !m_bActive)
        return 0;
    const int wasSelected = m_bSelected;
    if (!m_bSelected) {
        m_SelStart = m_CaretInfo;
        m_SelEnd = m_CaretInfo;
    } else if (m_WordInfo.ComparePosition(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex, m_SelEnd.nStoreBlock,
                                          m_SelEnd.nStoreIndex) > 0) {
        // The steps below need the start before the end, so ends in reverse order are swapped as
        // whole records.
        const EDITINFO earlier = m_SelEnd;
        m_SelEnd = m_SelStart;
        m_SelStart = earlier;
    }
    m_WordInfo.GetParaFinishPos(m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex);
    // The end now stands at the finish of its paragraph. A caret already there would leave an
    // empty range, so the start goes back one real word.
    if (m_WordInfo.ComparePosition(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex, m_SelEnd.nStoreBlock,
                                   m_SelEnd.nStoreIndex) >= 0)
        m_WordInfo.GetPrevRealWord(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex, &m_SelStart, 1);
    tagWORDINFO record = {};
    record.nCode = WORD_ALIGN;
    record.nValue = static_cast<short>(nAlign);
    ApplyToSelection(record);
    RefreshSelEnds();
    // Raised for RecalcSel even when there was only a caret, then put back so that no selection is
    // left behind.
    m_bSelected = 1;
    SetBlockDirty(GetChainHead(m_SelStart.nTextBlock));
    RecalcSel(pView);
    m_bSelected = wasSelected;
    return 1;
}

int CTextSet::ChangeAlignStyle(CView* pView, int nBlock, int nAlign)
{
    tagWORDINFO record = {};
    record.nCode = WORD_ALIGN;
    record.nValue = static_cast<short>(nAlign);
    m_bSelected = 1;
    SetBlockAllSelect(nBlock);
    ApplyToSelection(record);
    RefreshSelEnds();
    SetBlockDirty(nBlock);
    RecalcSel(pView);
    m_bSelected = 0;
    return 1;
}

// The whole text of a block is replaced: with its formats kept, character by
// character; otherwise the new text takes the attributes of the block's start.
void CTextSet::ReplaceTextContent(CView* pView, int nBlock, CString& text, int bKeepFormats)
{
    if (!IsBlock(nBlock))
        return;
    EDITINFO start;
    // Read before the old text goes, since the new text takes its attributes from here.
    GetTextAttribute(&start, nBlock);
    m_bSelected = 1;
    SetBlockAllSelect(nBlock);
    const int first = m_WordInfo.GetFirstBlock(m_SelStart.nStoreBlock);
    const int from = m_WordInfo.GetStoreOffset(first, m_SelStart.nStoreBlock, m_SelStart.nStoreIndex);
    // The end offset lies one past the last record: ends at 3 and 8 give from 3 and to 7, five
    // records.
    int to = m_WordInfo.GetStoreOffset(first, m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex) - 1;
    CUndoRedo* pUndo = m_pItemPool->GetUndoRedo();
    // The removal has to be recorded while the old records are still in the store.
    if (pUndo != nullptr)
        pUndo->AddWordChangeUndo(8, nBlock, &m_WordInfo, first, from, first, to, 0);
    if (bKeepFormats) {
        m_WordInfo.ReplaceTextContent(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex, text);
    } else {
        int b1 = m_SelStart.nStoreBlock, i1 = m_SelStart.nStoreIndex;
        int b2 = m_SelEnd.nStoreBlock, i2 = m_SelEnd.nStoreIndex;
        m_WordInfo.RemoveSelWord(b1, i1, b2, i2);
        m_SelStart.nStoreBlock = b1;
        m_SelStart.nStoreIndex = i1;
        m_WordInfo.InsertString(b1, i1, &start, text, 0);
        m_SelEnd.nStoreBlock = b1;
        m_SelEnd.nStoreIndex = i1;
        // The new text may differ in length, so the last offset is measured again for the
        // insertion record: text ending at 5 gives 4.
        to = m_WordInfo.GetStoreOffset(first, b1, i1) - 1;
    }
    if (pUndo != nullptr)
        pUndo->AddWordChangeUndo(7, nBlock, &m_WordInfo, first, from, first, to, 0);
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    if (pView != nullptr) {
        RefreshSelEnds();
        RecalcSel(pView);
        DrawAfter(pView, &m_SelStart, &m_SelEnd, 0, 1);
    }
    m_bSelected = 0;
}
