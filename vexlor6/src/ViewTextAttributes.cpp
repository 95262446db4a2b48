// The text attribute and arrangement messages that the font and arrangement bars and the text
// dialogs send through the main window: while text is edited in place they change the text at
// the caret, otherwise every selected text block. Each message is one undo step. Text typed
// ahead and held back goes in first, where it was typed.
#include "Vexlor6View.h"

#include "DlgSettings.h"
#include "MainFrame.h"
#include "Vexlor6Doc.h"

#include <itempool/TextBlock.h>
#include <itempool/TextRecords.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>
#include <panelkit/BarMessages.h>

#include <vector>

namespace {

// Format codes of the size records.
const WORD FORMAT_HEIGHT = 10;
const WORD FORMAT_WIDTH = 11;
// The font record of the double-byte characters kept with the lead byte's top bit cleared,
// and the input status that sends typing to it.
const int THIRD_FONT = 2;
const int INPUT_THIRD_FONT = 2;

tagWORDINFO SizeRecord(WORD nCode, double dSize)
{
    tagWORDINFO record = {};
    record.nCode = nCode;
    record.dValue = dSize;
    return record;
}

// The height, the width or both as format records; none for another kind.
std::vector<tagWORDINFO> SizeRecords(WPARAM nKind, double dSize)
{
    std::vector<tagWORDINFO> records;
    if (nKind == TEXTSIZE_HEIGHT || nKind == TEXTSIZE_BOTH)
        records.push_back(SizeRecord(FORMAT_HEIGHT, dSize));
    if (nKind == TEXTSIZE_WIDTH || nKind == TEXTSIZE_BOTH)
        records.push_back(SizeRecord(FORMAT_WIDTH, dSize));
    return records;
}

// Whole alignments by the bar's entry: left, centre, right, and justified for any other.
int AlignStyleOfEntry(LPARAM nEntry)
{
    return nEntry == 0 || nEntry == 1 || nEntry == 2 ? static_cast<int>(nEntry) : 4;
}

} // namespace

void CVexlor6View::OpenUndoStep()
{
    CDPoint origin = m_DrawOutput.GetClientOrg();
    Undo().StartANewUndo(origin, m_DrawOutput.GetShowScale());
}

// The frame every attribute message shares. The caret is made again after a change at the
// caret, since the character's size may have changed.
LRESULT CVexlor6View::ApplyTextChange(int bMarkFirst, int bNeedsSelection, WPARAM nRefreshKind,
                                      const std::function<int(CTextSet&)>& atCaret,
                                      const std::function<int(CTextSet&, int)>& perBlock)
{
    FlushTyping();
    CTextSet* pText = Pool().GetTextSet();
    if (bMarkFirst)
        GetDocument()->SetModifiedFlag(TRUE);
    OpenUndoStep();
    if (EditMode() == EDITMODE_TEXT && (!bNeedsSelection || pText->IsSelected())) {
        if (atCaret(*pText)) {
            pText->DestroyCaret(this);
            pText->CreateCaret(this);
            OnMsgRefresh(2, 0);
            GetDocument()->SetModifiedFlag(TRUE);
        }
    } else {
        CWordArray blocks;
        Pool().GetSelTextIDArray(blocks);
        int bChanged = 0;
        for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
            bChanged |= perBlock(*pText, blocks[i]) != 0;
        if (bChanged) {
            OnMsgRefresh(nRefreshKind, 0);
            GetDocument()->SetModifiedFlag(TRUE);
        }
    }
    EndEdit();
    TakeFocus();
    return 1;
}

LRESULT CVexlor6View::OnMsgTextFormat(WPARAM wParam, LPARAM lParam)
{
    auto* pRecords = reinterpret_cast<tagWORDINFO*>(lParam);
    const int nCount = pRecords != nullptr ? static_cast<int>(wParam) : 0;
    return ApplyTextChange(
        1, 1, 1, [&](CTextSet& text) { return text.ChangeFontInfo(this, pRecords, nCount); },
        [&](CTextSet& text, int nBlock) { return text.ChangeFontInfo(this, nBlock, pRecords, nCount); });
}

LRESULT CVexlor6View::OnMsgTextSize(WPARAM wParam, LPARAM lParam)
{
    const double* pSize = reinterpret_cast<const double*>(lParam);
    std::vector<tagWORDINFO> records = SizeRecords(wParam, pSize != nullptr ? *pSize : 0.0);
    if (pSize == nullptr)
        records.clear();
    const int nCount = static_cast<int>(records.size());
    tagWORDINFO* pRecords = records.data();
    return ApplyTextChange(
        1, 1, 2, [&](CTextSet& text) { return nCount > 0 && text.ChangeFontInfo(this, pRecords, nCount); },
        [&](CTextSet& text, int nBlock) { return nCount > 0 && text.ChangeFontInfo(this, nBlock, pRecords, nCount); });
}

// Typing goes to the third font while that font is the one chosen last.
LRESULT CVexlor6View::OnMsgFontType(WPARAM, LPARAM lParam)
{
    auto* pFonts = reinterpret_cast<FONTSTRUCT*>(lParam);
    FlushTyping();
    CTextSet* pText = Pool().GetTextSet();
    if (pFonts != nullptr) {
        const int nStatus = pText->GetCurrCharInputStatus();
        if (pFonts[THIRD_FONT].nLangFlag == 1 && nStatus != INPUT_THIRD_FONT)
            pText->ChangeCurrCharInputStatus(INPUT_THIRD_FONT);
        else if (pFonts[THIRD_FONT].nLangFlag != 1 && nStatus == INPUT_THIRD_FONT)
            pText->ChangeCurrCharInputStatus(0);
    }
    return ApplyTextChange(
        1, 1, 2, [&](CTextSet& text) { return pFonts != nullptr && text.ChangeFontType(this, pFonts); },
        [&](CTextSet& text, int nBlock) { return pFonts != nullptr && text.ChangeFontType(this, pFonts, nBlock); });
}

LRESULT CVexlor6View::OnMsgAlignBits(WPARAM wParam, LPARAM)
{
    const int nBits = static_cast<int>(wParam);
    return ApplyTextChange(
        0, 0, 1, [&](CTextSet& text) { return text.ChangeAlignStyle(this, nBits); },
        [&](CTextSet& text, int nBlock) { return text.ChangeAlignStyle(this, nBlock, nBits); });
}

LRESULT CVexlor6View::OnMsgTextAbsSize(WPARAM wParam, LPARAM lParam)
{
    const CDPoint* pSizes = reinterpret_cast<const CDPoint*>(lParam);
    if (pSizes == nullptr)
        return 1;
    const int nMode = static_cast<int>(wParam);
    const CDPoint sizes = *pSizes;
    return ApplyTextChange(
        0, 0, 1, [&](CTextSet& text) { return text.TextAbsChange(this, nMode, sizes.x, sizes.y); },
        [&](CTextSet& text, int nBlock) { return text.TextAbsChange(this, nBlock, nMode, sizes.x, sizes.y); });
}

// Whether the text being edited changed: the caret is made again for its new arrangement.
int CVexlor6View::CaretChange(CTextSet& text, int nChanged)
{
    if (nChanged) {
        text.DestroyCaret(this);
        text.CreateCaret(this);
    }
    return nChanged != 0;
}

LRESULT CVexlor6View::OnMsgArrange(WPARAM wParam, LPARAM lParam)
{
    FlushTyping();
    CItemPool& pool = Pool();
    CTextSet* pText = pool.GetTextSet();
    const int bEditing = EditMode() == EDITMODE_TEXT;
    CWordArray blocks;
    pool.GetSelTextIDArray(blocks);
    OpenUndoStep();
    int nEdited = -1;
    if (bEditing) {
        nEdited = pool.GetTextRelEleID(pText->GetCurrEditInfo()->nTextBlock);
        if (nEdited >= 0)
            Undo().AddTextArrangeChangeUndo(nEdited, m_nCurrPage);
    }
    auto* pInput = reinterpret_cast<tagSTRINGINPUT*>(lParam);
    int bChanged = 0;
    switch (wParam) {
    case ARRANGE_DIRECTION:
        if (lParam >= 0 && lParam < 4)
            bChanged = bEditing ? pText->SetCurrAdvDrct(nEdited, static_cast<int>(lParam)) != 0
                                : ArrangeSelectedDirection(static_cast<int>(lParam));
        break;
    case ARRANGE_ARC:
        if (pInput != nullptr)
            bChanged = bEditing ? pText->SetCurrAdvToArc(*pInput) != 0 : ArrangeFirstOnArc(*pInput);
        break;
    case ARRANGE_ALIGN: {
        const int nStyle = AlignStyleOfEntry(lParam);
        bChanged = bEditing ? CaretChange(*pText, pText->SetCurrAlignStyle(nStyle))
                            : ForEachBlock(blocks, [&](int nBlock) { return pText->SetBlockAlignStyle(nBlock, nStyle); });
        break;
    }
    case ARRANGE_FORBID: {
        const int nFlag = static_cast<int>(lParam);
        bChanged = bEditing ? CaretChange(*pText, pText->SetCurrForbidStyle(nFlag))
                            : ForEachBlock(blocks, [&](int nBlock) { return pText->SetBlockForbidStyle(nBlock, nFlag); });
        break;
    }
    case ARRANGE_SIZE:
        if (pInput != nullptr) {
            const double w = pInput->dWidth, h = pInput->dHeight;
            bChanged = bEditing ? CaretChange(*pText, pText->SetCurrSize(w, h))
                                : ForEachBlock(blocks, [&](int nBlock) { return pText->SetBlockSize(nBlock, w, h); });
        }
        break;
    case ARRANGE_TOCURVES:
        if (pInput != nullptr)
            bChanged = pool.ChangeSelTextToCurve(*pInput) != 0;
        break;
    default:
        break;
    }
    if (bChanged) {
        OnMsgRefresh(2, 0);
        GetDocument()->SetModifiedFlag(TRUE);
    }
    EndEdit();
    TakeFocus();
    return 1;
}

int CVexlor6View::ForEachBlock(const CWordArray& blocks, const std::function<int(int)>& change)
{
    int bChanged = 0;
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        bChanged |= change(blocks[i]) != 0;
    return bChanged;
}

// Each selected element that carries text is kept whole before and after, so that undo brings
// its texts back with their old direction.
int CVexlor6View::ArrangeSelectedDirection(int nDirection)
{
    CItemPool& pool = Pool();
    CTextSet* pText = pool.GetTextSet();
    int bChanged = 0;
    for (int i = 0; i < pool.GetSelEleNumbers(); ++i) {
        const int nID = pool.GetSelEleID(i);
        if (pool.GetRelTextID(nID) < 0)
            continue;
        CWordArray texts;
        pool.GetSelTextIDArray(nID, texts);
        Undo().AddUndo(2, 0, nID, m_nCurrPage);
        for (INT_PTR t = 0; t < texts.GetSize(); ++t)
            bChanged |= pText->SetBlockAdvDrct(nID, texts[t], nDirection) != 0;
        Undo().AddUndo(1, 0, nID, m_nCurrPage);
    }
    return bChanged;
}

// Only the first selected element that carries text is laid on the arc; its element may be
// replaced, and the one that results is selected.
int CVexlor6View::ArrangeFirstOnArc(tagSTRINGINPUT& input)
{
    CItemPool& pool = Pool();
    for (int i = 0; i < pool.GetSelEleNumbers(); ++i) {
        int nID = pool.GetSelEleID(i);
        const int nText = pool.GetRelTextID(nID);
        if (nText < 0)
            continue;
        Undo().AddUndo(2, 0, nID, m_nCurrPage);
        const int bChanged = pool.GetTextSet()->SetBlockAdvToArc(nText, input, nID) != 0;
        pool.ClearSelElements();
        Undo().AddUndo(1, 0, nID, m_nCurrPage);
        pool.AppendNewSelEleID(nID);
        return bChanged;
    }
    return 0;
}

// The columns of the page-wide text of the current page.
void CVexlor6View::OnColumns()
{
    CDlgColumns dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CItemPool& pool = Pool();
    const int nID = pool.GetCurrPageWholeTextID(m_nCurrPage);
    const int nBlock = nID >= 0 ? pool.GetRelTextID(nID) : -1;
    if (nBlock < 0)
        return;
    OpenUndoStep();
    Undo().AddTextArrangeChangeUndo(nID, m_nCurrPage);
    const int bChanged = pool.GetTextSet()->SetBlockNewCols(nID, nBlock, dialog.m_nColumns, dialog.m_dGap);
    EndEdit();
    if (!bChanged)
        return;
    OnMsgRefresh(2, 0);
    GetDocument()->SetModifiedFlag(TRUE);
}
