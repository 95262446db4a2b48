// Typing and mouse input in the text being edited: the view hands the events
// of the active text element to the text set, which places the caret, keeps
// the selection, gathers typed bytes while more keys wait, inserts and
// deletes characters with undo, and redraws the rows from the change on.
#include <itempool/TextSet.h>

#include "TextMessages.h"

#include <itempool/ItemPool.h>
#include <itempool/TableSet.h>
#include <itempool/UndoRedo.h>

#include <classlib/Gdi.h>
#include <geomstore/DrawOutput.h>

#include <algorithm>
#include <cstring>

namespace texttyping {

const UINT kShiftFlag = 4; // MK_SHIFT
const UINT kKeyFirst = WM_KEYDOWN;
const UINT kKeyLast = 0x108;

} // namespace texttyping

int CTextSet::GetCurrCharInputStatus()
{
    const FONTSTRUCT& font = m_CaretInfo.FontStruct[1];
    if (font.nLangFlag != 0 && font.nCoding == 1) {
        m_nInputMode = font.nLetterForm != 0 ? 2 : 1;
        return 1;
    }
    m_nInputMode = 0;
    return 0;
}

CDRect CTextSet::GetSuitableTextRect(CDPoint point, CDRect page)
{
    if (page.PtInRect(point))
        return CDRect(point.x, point.y, page.right, page.bottom);
    return CDRect(point.x, point.y, point.x + page.Width(), point.y + page.Height());
}

// The caret goes to the end of the block's text.
void CTextSet::WalkToTextEnd(int nBlock)
{
    const tagTEXTBLOCK& block = m_BlockCollect[nBlock];
    m_CaretInfo.nTextBlock = nBlock;
    m_CaretInfo.nPage = block.nPage;
    m_CaretInfo.nStoreBlock = block.nStartBlock;
    m_CaretInfo.nStoreIndex = block.nStartIndex;
    m_CaretInfo.CaretPos = CDPoint(0.0, 0.0);
    if (IsNullBlock(nBlock))
        return;
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    m_CaretInfo.nSonBlock = FirstSonOf(nBlock);
    m_CaretInfo.nRow = m_CaretInfo.nSonBlock >= 0 ? FirstRowOf(m_CaretInfo.nSonBlock) : -1;
    m_WordInfo.GetNextRealWord(m_CaretInfo.nStoreBlock, m_CaretInfo.nStoreIndex, &m_CaretInfo, 0);
    while (MoveDown(&m_CaretInfo)) {
    }
    while (MoveRight(&m_CaretInfo)) {
    }
}

int CTextSet::AddNewTextBlock(CView* pView, CDrawOutput*, int nPage, CDPoint point)
{
    m_bNewBlockPending = 0;
    textmessages::ToMain(pView, textmessages::kFillAttributes, 0, reinterpret_cast<LPARAM>(&m_CaretInfo));
    ResolveFontIndexes(&m_CaretInfo);
    m_CaretInfo.nPage = nPage;
    int flags = GetCurrAdvDrct();
    if (flags & TEXTBLOCK_CURVE)
        flags = 0;
    const int table = m_pItemPool->IsPtInTable(point, nPage);
    if (table >= 0)
        return AddTableCellText(nPage, point, table, flags);
    const int whole = m_pItemPool->GetCurrPageWholeTextID(nPage);
    if (whole >= 0) {
        const int block = m_pItemPool->GetRelTextID(whole);
        if (IsBlock(block) && m_RectCollect[m_BlockCollect[block].nBaseFrame].PtInRect(point)) {
            WalkToTextEnd(block);
            return block;
        }
    }
    CDRect page;
    textmessages::ToView(pView, textmessages::kPageRect, 0, reinterpret_cast<LPARAM>(&page));
    CDRect frame = GetSuitableTextRect(point, page);
    const int block = StartBlockAt(nPage, point, frame, flags);
    if (block < 0)
        return -1;
    const int element = m_pItemPool->AddAnEle(m_pItemPool->GetTextSetIndex(), block, nPage);
    if (m_pItemPool->GetUndoRedo() != nullptr)
        m_pItemPool->GetUndoRedo()->AddUndo(1, 0, element, nPage);
    return m_CaretInfo.nTextBlock;
}

// A new chain from the caret record, begun at the point, and its block in the
// frame; -1 when the store is full or no element id is free for it (then
// the message is shown once and the keys that follow go nowhere).
int CTextSet::StartBlockAt(int nPage, CDPoint point, CDRect frame, int nFlags)
{
    if (!m_pItemPool->ReserveEleIDs(1)) {
        m_CaretInfo.nTextBlock = -1;
        return -1;
    }
    m_CaretInfo.CaretPos = point;
    if (m_WordInfo.AddNewTextBlock(&m_CaretInfo) < 0)
        return -1;
    const int block = AddNewBlock(nPage, frame, 1, 0.0, nFlags);
    m_BlockCollect.ElementAt(block).nStartBlock = m_CaretInfo.nStoreBlock;
    m_BlockCollect.ElementAt(block).nStartIndex = m_CaretInfo.nStoreIndex;
    return block;
}

// A click in a table cell edits the cell's text, or starts one laid into the
// cell; the cell's text goes with its table, so it is no page element and the
// undo step keeps no record of it.
int CTextSet::AddTableCellText(int nPage, CDPoint point, int nTable, int nFlags)
{
    CTableSet* pTables = m_pItemPool->GetTableSet();
    CDRect cell;
    int row = 0, col = 0;
    pTables->GetGridSize(point, nTable, cell, row, col);
    const int existing = pTables->GetRelTextID(nTable, row, col);
    if (IsBlock(existing)) {
        WalkToTextEnd(existing);
        return existing;
    }
    const int block = StartBlockAt(nPage, point, cell, nFlags);
    if (block < 0)
        return -1;
    const int element = m_pItemPool->AddAnSingleEle(m_pItemPool->GetTextSetIndex(), block);
    pTables->AddAnRelTableObj(nTable, row, col, element);
    return m_CaretInfo.nTextBlock;
}

int CTextSet::AddNewTextBlock(CView* pView, CDrawOutput* pOutput, int nPage)
{
    if (!m_bNewBlockPending)
        return 0;
    m_bNewBlockPending = 0;
    return AddNewTextBlock(pView, pOutput, nPage, m_NewBlockPoint);
}

int CTextSet::AddNewTextBlock(CView* pView, CDrawOutput* pOutput, int nPage, CDPoint point, char* text)
{
    const int block = AddNewTextBlock(pView, pOutput, nPage, point);
    InsertNewString(pView, &m_CaretInfo, text);
    return block;
}

// Bytes held back while keys waited go in where they were typed, before a click or a key moves
// the caret away from there.
void CTextSet::OnLButtonDown(CView* pView, CDrawOutput* pOutput, UINT nFlags, CDPoint& point, int nPage)
{
    ProcessIdle(pView, pOutput, nPage);
    const int placed = SetCurrCaretPos(&m_CaretInfo, nPage, point);
    if (placed) {
        if ((nFlags & texttyping::kShiftFlag) && m_bActive && m_bSelected) {
            SetSelEnd(pView, &m_CaretInfo, nPage);
        } else {
            UnCurrSel(pView, nPage);
            m_SelEnd = m_CaretInfo;
            m_SelStart = m_CaretInfo;
        }
    }
    m_bActive = 1;
    if (placed) {
        m_bNewBlockPending = 0;
        if (m_BlockCollect[m_CaretInfo.nTextBlock].nMatrix < 0) {
            TakeAttributesBefore(&m_CaretInfo);
            m_bButtonDown = 1;
            const int element = m_pItemPool->GetTextRelEleID(GetChainHead(m_CaretInfo.nTextBlock));
            if (element >= 0 && m_pItemPool->AppendNewSelEleID(element) == 1)
                textmessages::ToView(pView, textmessages::kRefresh, 2, 0);
            CreateCaret(pView);
        }
        return;
    }
    m_bNewBlockPending = 1;
    m_NewBlockPoint = point;
    textmessages::ToMain(pView, textmessages::kFillAttributes, 0, reinterpret_cast<LPARAM>(&m_CaretInfo));
    m_CaretInfo.dRotate = 0.0;
    m_CaretInfo.dSlant = 0.0;
    textmessages::ToView(pView, textmessages::kHorzCaret, 0, reinterpret_cast<LPARAM>(&m_CaretInfo.dHeight));
    textmessages::ToView(pView, textmessages::kCaretPoint, 0, reinterpret_cast<LPARAM>(&point));
}

void CTextSet::OnLButtonUp(CView*, CDrawOutput*, UINT, CDPoint&, int)
{
    m_bButtonDown = 0;
}

void CTextSet::OnMouseMove(CView* pView, CDrawOutput*, UINT, CDPoint& point, int nPage)
{
    if (!m_bActive || !m_bButtonDown || IsNullBlock(m_CaretInfo.nTextBlock))
        return;
    if (!SetCurrCaretPos(&m_CaretInfo, nPage, point) || m_BlockCollect[m_CaretInfo.nTextBlock].nMatrix >= 0)
        return;
    TakeAttributesBefore(&m_CaretInfo);
    m_bSelected = 1;
    SetSelEnd(pView, &m_CaretInfo, nPage);
    DestroyCaret(pView);
    CreateCaret(pView);
}

// One step back: up a column, right in reversed rows, else left.
int CTextSet::StepBack(EDITINFO* pInfo)
{
    const int flags = SonFlags(pInfo);
    if (flags & TEXTBLOCK_VERTICAL)
        return MoveUp(pInfo);
    if (flags & TEXTBLOCK_REVERSED)
        return MoveRight(pInfo);
    return MoveLeft(pInfo);
}

void CTextSet::OnKeyDown(CView* pView, CDrawOutput* pOutput, UINT nChar, UINT, UINT, int nPage)
{
    if (m_bActive && nChar != VK_SHIFT && nChar != VK_CONTROL)
        ProcessIdle(pView, pOutput, nPage);
    if (!m_bActive || nChar == VK_SHIFT || nChar == VK_CONTROL || IsNullBlock(m_CaretInfo.nTextBlock))
        return;
    const EDITINFO O = m_CaretInfo;
    CUndoRedo* pUndo = m_pItemPool->GetUndoRedo();
    const bool editing = nChar == VK_BACK || nChar == VK_DELETE;
    if (editing && pUndo != nullptr) {
        CDPoint origin = pOutput != nullptr ? pOutput->GetClientOrg() : CDPoint();
        pUndo->StartANewUndo(origin, pOutput != nullptr ? pOutput->GetShowScale() : 1.0);
    }
    bool refresh = true;
    bool makeCaret = true;
    const auto fill = [&] {
        m_WordInfo.GetCurrentEditInfo(&m_CaretInfo, m_CaretInfo.nStoreBlock, m_CaretInfo.nStoreIndex);
    };
    switch (nChar) {
    case VK_BACK:
        fill();
        StepBack(&m_CaretInfo);
        if (IsThisInRowHome(&m_CaretInfo) || IsThisInRowEnd(&m_CaretInfo))
            StepBack(&m_CaretInfo);
        makeCaret = DeleteWord(pView, &m_CaretInfo, 1) == 1;
        DrawAfter(pView, &m_CaretInfo, &m_CaretInfo, 0, 1);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        break;
    case VK_END:
        fill();
        MoveEnd(&m_CaretInfo, 0);
        break;
    case VK_HOME:
        fill();
        MoveHome(&m_CaretInfo, 0);
        break;
    case VK_LEFT:
        fill();
        MoveLeft(&m_CaretInfo);
        break;
    case VK_UP:
        fill();
        MoveUp(&m_CaretInfo);
        break;
    case VK_RIGHT:
        fill();
        MoveRight(&m_CaretInfo);
        break;
    case VK_DOWN:
        fill();
        MoveDown(&m_CaretInfo);
        break;
    case VK_DELETE:
        fill();
        if (m_bSelected) {
            DeleteCurrSelected(pView, &m_CaretInfo);
            m_bSelected = 0;
        } else {
            DeleteWord(pView, &m_CaretInfo, 0);
        }
        DrawAfter(pView, &m_CaretInfo, &m_CaretInfo, 0, 1);
        refresh = false;
        break;
    default:
        refresh = false;
        break;
    }
    if (editing && pUndo != nullptr)
        pUndo->EndANewUndo();
    if (!refresh)
        return;
    DestroyCaret(pView);
    if (makeCaret)
        CreateCaret(pView);
    TakeAttributesBefore(&m_CaretInfo);
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    if (!shift) {
        UnCurrSel(pView, nPage);
        return;
    }
    if (!m_bSelected) {
        m_SelStart = O;
        m_SelEnd = O;
        m_bSelected = 1;
    }
    SetSelEnd(pView, &m_CaretInfo, nPage);
}

// Appends bytes to the typing buffer, always leaving a zero byte after them;
// what does not fit is left for the next flush.
int CTextSet::AppendTyped(const char* bytes, int nCount)
{
    const int room = m_nBufferSize - 1 - m_nBuffered;
    const int n = nCount < room ? nCount : room;
    if (n <= 0)
        return 0;
    std::memcpy(m_pInputBuffer + m_nBuffered, bytes, static_cast<size_t>(n));
    m_nBuffered += n;
    m_pInputBuffer[m_nBuffered] = 0;
    return n;
}

void CTextSet::FlushTyped(CView* pView, CDrawOutput* pOutput, int nPage)
{
    AddNewTextBlock(pView, pOutput, nPage);
    InsertNewString(pView, &m_CaretInfo, m_pInputBuffer);
    DestroyCaret(pView);
    CreateCaret(pView);
    m_nBuffered = 0;
    m_pInputBuffer[0] = 0;
}

// A selection typed over goes first.
void CTextSet::ReplaceSelectionForTyping(CView* pView)
{
    if (!m_bSelected)
        return;
    if (!m_bNewBlockPending)
        DeleteCurrSelected(pView, &m_CaretInfo);
    m_bSelected = 0;
    m_WordInfo.GetCurrentEditInfo(&m_CaretInfo, m_CaretInfo.nStoreBlock, m_CaretInfo.nStoreIndex);
}

// Only a character that is typed replaces the selection: a control character (Escape, a Ctrl
// key, the Backspace that the key handler has already dealt with) or a lead byte still waiting
// for its trail types nothing, and the selected text stays as it was.
void CTextSet::OnChar(CView* pView, CDrawOutput* pOutput, UINT nChar, UINT, UINT, int nPage)
{
    if (nChar == 16 || !m_bActive)
        return;
    textmessages::ToMain(pView, textmessages::kFillAttributes, 0, reinterpret_cast<LPARAM>(&m_CaretInfo));
    const BYTE byte = static_cast<BYTE>(nChar);
    char typed[2] = {static_cast<char>(byte), 0};
    int nTyped = 1;
    // Pairs and paragraph ends are held back only while more characters wait, single bytes
    // while any key waits.
    bool bCharsOnly = true;
    // A waiting lead byte takes the next byte as its trail whatever else that
    // byte could be; a byte that can be no trail leaves the lead out.
    const bool trail = m_bLeadPending && GbkIsTrailByte(byte);
    m_bLeadPending = 0;
    if (trail) {
        typed[0] = static_cast<char>(m_byPendingLead);
        typed[1] = static_cast<char>(byte);
        nTyped = 2;
    } else if (byte == 13) {
    } else if (GetCurrCharInputStatus()) {
        if (byte < 32 && byte != 9)
            return;
        bCharsOnly = false;
    } else if ((byte >= 32 && byte <= 127) || byte == 9) {
        bCharsOnly = false;
    } else if (byte & 0x80) {
        m_bLeadPending = 1;
        m_byPendingLead = byte;
        return;
    } else {
        return;
    }
    ReplaceSelectionForTyping(pView);
    UnCurrSel(pView, nPage);
    AppendTyped(typed, nTyped);
    HWND hWnd = textmessages::ViewWindow(pView);
    const bool waiting = bCharsOnly ? textmessages::KeyWaiting(hWnd, WM_CHAR, WM_CHAR)
                                    : textmessages::KeyWaiting(hWnd, texttyping::kKeyFirst, texttyping::kKeyLast);
    const bool holdBack =
        waiting && m_BlockCollect.GetSizes() > 0 && m_nBuffered + (bCharsOnly ? 4 : 8) <= m_nBufferSize;
    if (!holdBack)
        FlushTyped(pView, pOutput, nPage);
}

// A finished string of the input method. A string longer than the room in the
// typing buffer is inserted in pieces, never written past the buffer's end; a
// piece never ends between the two bytes of a character.
void CTextSet::OnChar(CView* pView, CDrawOutput* pOutput, char* text, int nLength, int nPage)
{
    if (!m_bActive || text == nullptr)
        return;
    // What follows a zero byte is never inserted, so it replaces no selection either.
    nLength = static_cast<int>(std::find(text, text + (nLength > 0 ? nLength : 0), '\0') - text);
    if (nLength == 0)
        return;
    textmessages::ToMain(pView, textmessages::kFillAttributes, 0, reinterpret_cast<LPARAM>(&m_CaretInfo));
    ReplaceSelectionForTyping(pView);
    int done = 0;
    while (done < nLength) {
        int room = m_nBufferSize - 1 - m_nBuffered;
        int n = nLength - done < room ? nLength - done : room;
        int cut = 0;
        for (int k = 0; k < n; k += (static_cast<BYTE>(text[done + k]) & 0x80) ? 2 : 1)
            cut = k;
        if (n < nLength - done && n > 0) {
            const bool lead = (static_cast<BYTE>(text[done + cut]) & 0x80) != 0;
            n = lead && cut + 2 > n ? cut : n;
        }
        if (n <= 0) {
            FlushTyped(pView, pOutput, nPage);
            continue;
        }
        AppendTyped(text + done, n);
        done += n;
        FlushTyped(pView, pOutput, nPage);
    }
}

void CTextSet::ProcessIdle(CView* pView, CDrawOutput* pOutput, int nPage)
{
    if (m_nBuffered > 0)
        FlushTyped(pView, pOutput, nPage);
}

int CTextSet::InsertNewString(CView* pView, EDITINFO* pCaret, const char* text)
{
    if (!IsBlock(pCaret->nTextBlock) || text == nullptr || *text == 0)
        return 0;
    const int head = GetChainHead(pCaret->nTextBlock);
    const int element = m_pItemPool->GetTextRelEleID(head);
    if (element >= 0 && !m_pItemPool->IsWholeTextID(element))
        m_pItemPool->AppendNewSelEleID(element);
    ResolveFontIndexes(pCaret);
    InsertAfterCharacter(pCaret);
    EDITINFO from = *pCaret;
    m_WordInfo.GetPrevRealWord(from.nStoreBlock, from.nStoreIndex, &from, 1);
    const int first = m_WordInfo.GetFirstBlock(pCaret->nStoreBlock);
    const int start = m_WordInfo.GetStoreOffset(first, pCaret->nStoreBlock, pCaret->nStoreIndex);
    m_WordInfo.InsertString(pCaret->nStoreBlock, pCaret->nStoreIndex, pCaret, text, m_nInputMode);
    FinishInsertion(pCaret, head, first, start);
    m_WordInfo.GetNextRealWord(from.nStoreBlock, from.nStoreIndex, &from, 0);
    ResetEditInfo(&from, head);
    DrawAfter(pView, &from, pCaret, 1, 1);
    return 1;
}

// The insertion is recorded after the layout: along a path the layout puts a
// turn record in front of each character typed, and the record covers it.
void CTextSet::FinishInsertion(EDITINFO* pCaret, int nHead, int nFirst, int nStart)
{
    SetBlockDirty(nHead);
    RecalcBlock(nHead);
    if (m_pItemPool->GetUndoRedo() != nullptr)
        m_pItemPool->GetUndoRedo()->AddWordChangeUndo(
            7, nHead, &m_WordInfo, nFirst, nStart, nFirst,
            m_WordInfo.GetStoreOffset(nFirst, pCaret->nStoreBlock, pCaret->nStoreIndex) - 1, 0);
    ResetEditInfo(pCaret, nHead);
    SetCaretPos(pCaret);
}

// The block lost its last character: its element goes, and a page-wide text
// is made again, or a new block waits at the caret point.
void CTextSet::DropEmptiedBlock(int nBlock)
{
    ClearAllRowInfo(nBlock);
    const int element = m_pItemPool->GetTextRelEleID(nBlock);
    if (element < 0)
        return;
    if (m_pItemPool->GetItemPoolIndex(element) == m_pItemPool->GetTableSetIndex()) {
        m_pItemPool->GetTableSet()->RemoveSonEle(m_pItemPool->GetEleTypeID(element), m_pItemPool->GetTextSetIndex(),
                                                 nBlock);
        m_bNewBlockPending = 1;
        m_NewBlockPoint = m_CaretInfo.CaretPos;
        return;
    }
    const bool whole = m_pItemPool->IsWholeTextID(element) != 0;
    if (m_pItemPool->GetUndoRedo() != nullptr)
        m_pItemPool->GetUndoRedo()->AddUndo(2, 0, element, m_BlockCollect[nBlock].nPage);
    m_pItemPool->RemoveEle(element);
    if (whole) {
        CDRect page = m_pItemPool->m_CenterRect;
        m_pItemPool->SetNewWholeText(page);
        return;
    }
    m_bNewBlockPending = 1;
    m_NewBlockPoint = m_CaretInfo.CaretPos;
}

// After a removal at the caret: lay out again and put the caret back on the text.
int CTextSet::AfterRemoval(EDITINFO* pCaret, int nBlock)
{
    if (IsNullBlock(nBlock)) {
        DropEmptiedBlock(nBlock);
        pCaret->nRow = -1;
        return 0;
    }
    SetBlockDirty(nBlock);
    RecalcBlock(nBlock);
    ResetEditInfo(pCaret, nBlock);
    EDITINFO at = *pCaret;
    if (m_WordInfo.GetNextRealWord(at.nStoreBlock, at.nStoreIndex, &at, 0)) {
        pCaret->nStoreBlock = at.nStoreBlock;
        pCaret->nStoreIndex = at.nStoreIndex;
    }
    ResetEditInfo(pCaret, nBlock);
    SetCaretPos(pCaret);
    return 1;
}

int CTextSet::DeleteCurrSelected(CView*, EDITINFO* pCaret)
{
    const bool anchorFirst = m_WordInfo.ComparePosition(m_SelStart.nStoreBlock, m_SelStart.nStoreIndex,
                                                        m_SelEnd.nStoreBlock, m_SelEnd.nStoreIndex) <= 0;
    const EDITINFO X = anchorFirst ? m_SelStart : m_SelEnd;
    const EDITINFO Y = anchorFirst ? m_SelEnd : m_SelStart;
    *pCaret = X;
    const int head = GetChainHead(X.nTextBlock);
    const int first = m_WordInfo.GetFirstBlock(X.nStoreBlock);
    if (m_pItemPool->GetUndoRedo() != nullptr)
        m_pItemPool->GetUndoRedo()->AddWordChangeUndo(
            8, head, &m_WordInfo, first, m_WordInfo.GetStoreOffset(first, X.nStoreBlock, X.nStoreIndex), first,
            m_WordInfo.GetStoreOffset(first, Y.nStoreBlock, Y.nStoreIndex) - 1, 0);
    int b1 = X.nStoreBlock, i1 = X.nStoreIndex, b2 = Y.nStoreBlock, i2 = Y.nStoreIndex;
    m_WordInfo.RemoveSelWord(b1, i1, b2, i2);
    pCaret->nStoreBlock = b1;
    pCaret->nStoreIndex = i1;
    const int result = AfterRemoval(pCaret, head);
    if (result)
        m_bSelected = 0;
    return result;
}

int CTextSet::DeleteWord(CView*, EDITINFO* pCaret, int bBackspace)
{
    EDITINFO scratch = *pCaret;
    int b = pCaret->nStoreBlock, i = pCaret->nStoreIndex;
    if (bBackspace && !m_WordInfo.GetPrevRealWord(b, i, &scratch, 0))
        return 1;
    b = pCaret->nStoreBlock;
    i = pCaret->nStoreIndex;
    if (!m_WordInfo.GetNextRealWord(b, i, &scratch, 0))
        return 1;
    const int head = GetChainHead(pCaret->nTextBlock);
    const int first = m_WordInfo.GetFirstBlock(pCaret->nStoreBlock);
    if (m_pItemPool->GetUndoRedo() != nullptr)
        m_pItemPool->GetUndoRedo()->AddWordChangeUndo(
            8, head, &m_WordInfo, first,
            m_WordInfo.GetStoreOffset(first, pCaret->nStoreBlock, pCaret->nStoreIndex), first,
            m_WordInfo.GetStoreOffset(first, b, i), 0);
    int b1 = pCaret->nStoreBlock, i1 = pCaret->nStoreIndex;
    m_WordInfo.RemoveWord(b1, i1, b, i);
    pCaret->nStoreBlock = b1;
    pCaret->nStoreIndex = i1;
    return AfterRemoval(pCaret, head);
}

void CTextSet::ReplaceWord(CView*, EDITINFO* pInfo, const char* text)
{
    EDITINFO walk = *pInfo;
    int b = pInfo->nStoreBlock, i = pInfo->nStoreIndex;
    if (!m_WordInfo.GetNextRealWord(b, i, &walk, 1))
        return;
    int b2 = b, i2 = i;
    m_WordInfo.RemoveWord(b, i, b2, i2);
    pInfo->nStoreBlock = b;
    pInfo->nStoreIndex = i;
    m_WordInfo.InsertString(pInfo->nStoreBlock, pInfo->nStoreIndex, pInfo, text, 0);
}

void CTextSet::DrawMemRow(CView*, CDRect, tagROWINFO*, CMatric*, int) {}

// The box a row repaints: to the frame's end along the flow, and for the
// last row of the text also the space after it.
CDRect CTextSet::RepaintBox(const EDITINFO& at, const tagROWINFO& row, bool last, const CDRect& view)
{
    const tagTEXTBLOCK& block = m_BlockCollect[at.nTextBlock];
    CDRect box(row.dLeft, row.dTop, row.dRight, row.dBottom);
    CDRect frame = block.nFrame >= 0       ? m_RectCollect[block.nFrame]
                   : block.nBaseFrame >= 0 ? m_RectCollect[block.nBaseFrame]
                                           : GetEleRectOut(at.nTextBlock);
    const bool vertical = (block.nFlags & TEXTBLOCK_VERTICAL) != 0;
    if (vertical)
        box.bottom = frame.bottom;
    else
        box.right = frame.right;
    const CDRect element = GetEleRectOut(at.nTextBlock);
    if (last && !element.IsRectNull()) {
        if (!vertical)
            box.bottom = view.bottom + box.Height();
        else if (!(block.nFlags & TEXTBLOCK_REVERSED))
            box.right = view.right + box.Width();
        else
            box.left = frame.left - box.Width();
    }
    return box;
}

void CTextSet::DrawAfter(CView* pView, EDITINFO* pA, EDITINFO* pB, int bFromPosition, int bYieldToKeys)
{
    HWND hWnd = textmessages::ViewWindow(pView);
    if (hWnd == nullptr)
        return;
    const bool aFirst = m_WordInfo.ComparePosition(pA->nStoreBlock, pA->nStoreIndex, pB->nStoreBlock,
                                                   pB->nStoreIndex) <= 0;
    EDITINFO S = aFirst ? *pA : *pB;
    ::HideCaret(hWnd);
    CDrawOutput* pOutput = nullptr;
    textmessages::ToView(pView, textmessages::kRenderer, 0, reinterpret_cast<LPARAM>(&pOutput));
    CDC* pDC = nullptr;
    LPARAM value = 0;
    textmessages::ToView(pView, textmessages::kTakeMemoryDC, reinterpret_cast<WPARAM>(&pDC),
                         reinterpret_cast<LPARAM>(&value));
    if (pDC == nullptr)
        return;
    RECT client = {};
    ::GetClientRect(hWnd, &client);
    CDRect view;
    textmessages::ToView(pView, textmessages::kWindowToPage, reinterpret_cast<WPARAM>(&client),
                         reinterpret_cast<LPARAM>(&view));
    view.NormalizeRect();
    const int page = static_cast<int>(textmessages::ToView(pView, textmessages::kCurrentPage, 0, 0));
    CRect drawn(0, 0, 0, 0);
    bool finished = false;
    for (bool more = HasRow(&S) != 0; more;) {
        if (S.nPage > page)
            break;
        if (S.nPage < page) {
            more = MoveNextRow(&S) != 0;
            continue;
        }
        EDITINFO next = S;
        const bool hasNext = MoveNextRow(&next) != 0;
        tagROWINFO row = m_RowCollect[S.nRow];
        CDRect box = RepaintBox(S, row, !hasNext, view);
        RECT window = {};
        textmessages::ToView(pView, textmessages::kPageToWindow, reinterpret_cast<WPARAM>(&window),
                             reinterpret_cast<LPARAM>(&box));
        drawn.UnionRect(drawn, CRect(window));
        const int flags = m_BlockCollect[S.nTextBlock].nFlags;
        const int horizontal = (flags & TEXTBLOCK_VERTICAL) ? 0 : 1;
        CMatric matrix;
        CMatric* pMatrix = GetTransMatric(matrix, S.nTextBlock) ? &matrix : nullptr;
        CDRect clip = view;
        if (!bFromPosition || (horizontal && (flags & TEXTBLOCK_REVERSED))) {
            ::FillRect(pDC->GetSafeHdc(), &window, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            m_WordInfo.DrawOneRow(pDC, pOutput, clip, &row, pMatrix, horizontal);
        } else {
            m_WordInfo.DrawOneRowAfter(pDC, pOutput, clip, &row, pMatrix, &S, horizontal);
        }
        m_RowCollect.SetAt(row, row.nID);
        if (!hasNext) {
            finished = true;
            break;
        }
        if (bYieldToKeys && textmessages::KeyWaiting(hWnd, texttyping::kKeyFirst, texttyping::kKeyLast))
            break;
        S = next;
        more = S.nPage <= page;
    }
    textmessages::ToView(pView, textmessages::kGiveMemoryDC, reinterpret_cast<WPARAM>(pDC), value);
    RECT shown = drawn;
    textmessages::ToView(pView, finished ? textmessages::kShowClean : textmessages::kShowDirty,
                         reinterpret_cast<WPARAM>(&shown), 0);
}
