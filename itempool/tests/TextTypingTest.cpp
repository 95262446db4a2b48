#include "ArchiveBytes.h"
#include "TextBlockFixture.h"

#include <classlib/DocView.h>
#include <itempool/GraphSet.h>
#include <itempool/TableSet.h>
#include <classlib/Gdi.h>
#include <geomstore/DrawOutput.h>
#include <testkit/MessageBoxRecorder.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace texttypingtest {

using textblocktest::TextBlocks;

const double kPixelsPerMm = 4.0;

// A plain window that forwards the text editing events of page 0 to the
// element set the way the design view does, and answers the text set's
// messages: page rectangle, caret, coordinate conversions, highlight and the
// memory bitmap rows are redrawn into.
class EditView : public CView {
public:
    EditView(CItemPool& pool, const EDITINFO& toolBar) : m_pool(pool), m_toolBar(toolBar)
    {
        m_output.SetShowScale(kPixelsPerMm);
    }
    BOOL Open()
    {
        if (!CreateEx(0, nullptr, "text", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 500, nullptr, nullptr))
            return FALSE;
        CClientDC screen(this);
        m_memory.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, 600, 500);
        m_memory.SelectObject(&m_bitmap);
        return TRUE;
    }
    void OnDraw(CDC*) override {}

    // Every message waiting for the window is handled.
    void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, m_hWnd, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    void Click(double x, double y, UINT keys = 0)
    {
        const LPARAM at = MAKELPARAM(static_cast<int>(x * kPixelsPerMm), static_cast<int>(y * kPixelsPerMm));
        PostMessageA(WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
        PostMessageA(WM_LBUTTONUP, keys, at);
        Pump();
    }
    void Key(UINT key)
    {
        PostMessageA(WM_KEYDOWN, key, 1);
        Pump();
    }
    // Every byte posted before the window sees the first: typed quickly.
    void TypeQuickly(const char* text)
    {
        for (const char* p = text; *p; ++p)
            PostMessageA(WM_CHAR, static_cast<BYTE>(*p), 1);
        Pump();
    }
    void TypeSlowly(const char* text)
    {
        for (const char* p = text; *p; ++p) {
            PostMessageA(WM_CHAR, static_cast<BYTE>(*p), 1);
            Pump();
        }
    }

    int m_redraws = 0;
    int m_inversions = 0;
    int m_caretPage = -1;
    CDPoint m_caretPoint;
    double m_caretHeight = 0.0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        CDPoint point(static_cast<short>(LOWORD(lParam)) / kPixelsPerMm, static_cast<short>(HIWORD(lParam)) / kPixelsPerMm);
        switch (message) {
        case WM_LBUTTONDOWN:
            m_pool.OnLButtonDown(this, &m_output, static_cast<UINT>(wParam), point, 0, 1);
            return 0;
        case WM_LBUTTONUP:
            m_pool.OnLButtonUp(this, &m_output, static_cast<UINT>(wParam), point, 0, 1);
            return 0;
        case WM_MOUSEMOVE:
            m_pool.OnMouseMove(this, &m_output, static_cast<UINT>(wParam), point, 0, 1);
            return 0;
        case WM_KEYDOWN:
            m_pool.OnKeyDown(this, &m_output, static_cast<UINT>(wParam), 1, 0, 0, 1);
            return 0;
        case WM_CHAR:
            m_pool.OnChar(this, &m_output, static_cast<UINT>(wParam), 1, 0, 0, 1);
            return 0;
        case 0x416:
            return 0;
        case 0x421:
        case 0x428:
            return 0;
        case 0x422:
            FillFromToolBar(*reinterpret_cast<EDITINFO*>(lParam));
            return 0;
        case 0x423:
            *reinterpret_cast<CDRect*>(lParam) = CDRect(0.0, 0.0, 210.0, 297.0);
            return 0;
        case 0x424:
        case 0x425:
            m_caretHeight = *reinterpret_cast<double*>(lParam);
            ::CreateCaret(m_hWnd, nullptr, 2, static_cast<int>(m_caretHeight * kPixelsPerMm));
            return 0;
        case 0x426:
            m_caretPoint = *reinterpret_cast<CDPoint*>(lParam);
            ::SetCaretPos(static_cast<int>(m_caretPoint.x * kPixelsPerMm),
                          static_cast<int>(m_caretPoint.y * kPixelsPerMm));
            return 0;
        case 0x427:
            m_caretPage = static_cast<int>(lParam);
            return 0;
        case 0x429: {
            const CDRect& page = *reinterpret_cast<CDRect*>(lParam);
            *reinterpret_cast<RECT*>(wParam) = {static_cast<LONG>(page.left * kPixelsPerMm),
                                                static_cast<LONG>(page.top * kPixelsPerMm),
                                                static_cast<LONG>(page.right * kPixelsPerMm),
                                                static_cast<LONG>(page.bottom * kPixelsPerMm)};
            return 0;
        }
        case 0x42A: {
            const RECT& window = *reinterpret_cast<RECT*>(wParam);
            *reinterpret_cast<CDRect*>(lParam) = CDRect(window.left / kPixelsPerMm, window.top / kPixelsPerMm,
                                                        window.right / kPixelsPerMm, window.bottom / kPixelsPerMm);
            return 0;
        }
        case 0x42B: {
            CClientDC dc(this);
            ::InvertRgn(dc.GetSafeHdc(), *reinterpret_cast<CRgn*>(lParam));
            ++m_inversions;
            return 0;
        }
        case 0x42C:
            return 0;
        case 0x42E:
        case 0x42F:
            ++m_redraws;
            return 0;
        case 0x431:
            *reinterpret_cast<CDC**>(wParam) = &m_memory;
            return 0;
        case 0x432:
            return 0;
        case 0x433:
            *reinterpret_cast<CDrawOutput**>(lParam) = &m_output;
            return 0;
        default:
            return CView::WindowProc(message, wParam, lParam);
        }
    }

private:
    // The font tool bar's fonts and sizes; the record keeps its place.
    void FillFromToolBar(EDITINFO& e) const
    {
        for (int k = 0; k < 4; ++k) {
            e.nFontIndex[k] = m_toolBar.nFontIndex[k];
            e.FontStruct[k] = m_toolBar.FontStruct[k];
        }
        e.dWidth = m_toolBar.dWidth;
        e.dHeight = m_toolBar.dHeight;
    }

    CItemPool& m_pool;
    EDITINFO m_toolBar;
    CDrawOutput m_output;
    CDC m_memory;
    CBitmap m_bitmap;
};

class Typing : public TextBlocks {
protected:
    void SetUp() override
    {
        TextBlocks::SetUp();
        view = new EditView(pool, attributes);
        ASSERT_TRUE(view->Open());
    }
    void TearDown() override
    {
        view->DestroyWindow();
        TextBlocks::TearDown();
    }
    EDITINFO& Caret() { return *texts->GetCurrEditInfo(); }
    // The text of the block the caret is in.
    std::string Text() { return BlockText(texts->GetChainHead(Caret().nTextBlock)); }
    // The characters before the caret in its block.
    int CaretOffset()
    {
        CWordInfoCollect* store = texts->GetWordInfoCollect();
        const tagTEXTBLOCK& block = texts->GetBlock(texts->GetChainHead(Caret().nTextBlock));
        int n = 0;
        EDITINFO walk;
        int b = block.nStartBlock, i = block.nStartIndex;
        for (int more = store->GetNextRealWord(b, i, &walk, 0);
             more && store->ComparePosition(b, i, Caret().nStoreBlock, Caret().nStoreIndex) < 0;
             more = store->GetNextRealWord(b, i, &walk, 1))
            ++n;
        return n;
    }
    void SetShift(bool down)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }

    EditView* view = nullptr;
};

TEST_F(Typing, TypingAfterAClickOnEmptySpaceMakesABlockThere)
{
    view->Click(20.0, 30.0);
    EXPECT_EQ(texts->m_bNewBlockPending, 1);
    EXPECT_EQ(texts->m_BlockCollect.GetSizes(), 0) << "the block is made when text arrives";
    view->TypeSlowly("a");
    EXPECT_EQ(view->m_redraws, 1);
    view->TypeQuickly("bc");
    EXPECT_EQ(view->m_redraws, 2) << "both bytes in one insertion";
    EXPECT_EQ(Text(), "abc/");
    const int block = texts->GetChainHead(Caret().nTextBlock);
    EXPECT_DOUBLE_EQ(Frame(block).left, 20.0);
    EXPECT_DOUBLE_EQ(Frame(block).top, 30.0);
    EXPECT_DOUBLE_EQ(Frame(block).right, 210.0);
    EXPECT_GE(pool.GetTextRelEleID(block), 0);
    view->TypeSlowly("de");
    EXPECT_EQ(view->m_redraws, 4) << "one insertion per byte";
    EXPECT_EQ(Text(), "abcde/");
    EXPECT_EQ(CaretOffset(), 5);
    EXPECT_NEAR(view->m_caretPoint.x, 70.0, 1e-9) << "after the fifth character of advance 10";
    EXPECT_DOUBLE_EQ(view->m_caretHeight, 10.0);
}

TEST_F(Typing, ALeadByteWaitsForItsTrailByte)
{
    view->Click(20.0, 30.0);
    view->TypeSlowly("\xD6");
    EXPECT_EQ(texts->m_BlockCollect.GetSizes(), 0);
    view->TypeSlowly("\xD0");
    const tagTEXTBLOCK& block = texts->GetBlock(texts->GetChainHead(Caret().nTextBlock));
    EDITINFO walk;
    int b = block.nStartBlock, i = block.nStartIndex;
    ASSERT_TRUE(texts->GetWordInfoCollect()->GetNextRealWord(b, i, &walk, 0));
    EXPECT_EQ(walk.nWord, 0xD6D0);
    EXPECT_FALSE(texts->GetWordInfoCollect()->GetNextRealWord(b, i, &walk, 1)) << "one character";
}

// The keyboard hands a double-byte character over as its lead byte and then its trail byte,
// whatever the trail byte would be on its own: a Latin letter (關, 靈, 鬱 and the traditional
// characters of their rows), a mark, or a byte with its top bit set. Typed quickly or slowly
// among Latin letters and full-width spaces, each is one character of its own code. A lead byte
// that a byte which can be no trail follows is left out.
TEST_F(Typing, EveryDoubleByteCharacterTypedByteByByteIsOneCharacter)
{
    const std::string line = "\xFD\x88\xEA\x50P\xA1\xA1\xEC\x60`\xFD\x53\xF4\x64"
                             "d\xF8\x50\xDA\x40\xFE\x9E\xD9\x50\xAA\x50\x81\x50\x87\xF8\xB0\xA1 \xFE\x40@";
    std::vector<int> codes;
    for (size_t k = 0; k < line.size(); ++k) {
        const BYTE c = static_cast<BYTE>(line[k]);
        codes.push_back(c & 0x80 ? GetDoubleByteWordCode(c, static_cast<BYTE>(line[++k])) : WORD_SINGLEBYTE + c);
    }
    for (const bool quickly : {true, false}) {
        SCOPED_TRACE(quickly ? "typed quickly" : "typed slowly");
        view->Click(0.0, 30.0 + (quickly ? 0.0 : 60.0));
        quickly ? view->TypeQuickly(line.c_str()) : view->TypeSlowly(line.c_str());
        std::string typed = Text();
        typed.erase(std::remove(typed.begin(), typed.end(), '/'), typed.end());
        EXPECT_EQ(typed, line);
        const tagTEXTBLOCK& block = texts->GetBlock(texts->GetChainHead(Caret().nTextBlock));
        std::vector<int> stored;
        EDITINFO walk;
        int b = block.nStartBlock, i = block.nStartIndex;
        for (int more = texts->GetWordInfoCollect()->GetNextRealWord(b, i, &walk, 0); more;
             more = texts->GetWordInfoCollect()->GetNextRealWord(b, i, &walk, 1))
            stored.push_back(walk.nWord);
        EXPECT_EQ(stored, codes);
    }
    // Sent straight to the window: posted, the system itself would pair the bytes.
    view->Click(20.0, 200.0);
    for (const char c : std::string("\xEA \xEA?z"))
        view->SendMessage(WM_CHAR, static_cast<BYTE>(c), 1);
    EXPECT_EQ(Text(), " ?z/") << "a lead byte before a blank or a mark it cannot pair with makes nothing";
}

TEST_F(Typing, ArrowKeysMoveTheCaretAndBackspaceDeletesBehindIt)
{
    view->Click(0.0, 0.0);
    view->TypeQuickly("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(Text(), "abcdefghijklmnopqrstu/vwxyz/") << "21 characters fit 210 mm";
    view->Key(VK_HOME);
    EXPECT_EQ(CaretOffset(), 21);
    view->Key(VK_RIGHT);
    EXPECT_EQ(CaretOffset(), 22);
    view->Key(VK_BACK);
    EXPECT_EQ(Text(), "abcdefghijklmnopqrstu/wxyz/") << "the first character of the second row goes";
    EXPECT_EQ(CaretOffset(), 21);
    view->Key(VK_UP);
    EXPECT_EQ(CaretOffset(), 0);
    view->Key(VK_LEFT);
    EXPECT_EQ(CaretOffset(), 0) << "nothing before the first character";
    view->Key(VK_END);
    view->Key(VK_DOWN);
    EXPECT_EQ(CaretOffset(), 25) << "to the end of the shorter row below";
    view->Key(VK_DELETE);
    EXPECT_EQ(Text(), "abcdefghijklmnopqrstu/wxyz/") << "nothing after the last character";
}

TEST_F(Typing, ShiftArrowsSelectAndDeleteRemovesTheSelection)
{
    view->Click(0.0, 0.0);
    view->TypeQuickly("abcdef");
    view->Key(VK_HOME);
    view->Key(VK_RIGHT);
    SetShift(true);
    view->Key(VK_RIGHT);
    view->Key(VK_RIGHT);
    SetShift(false);
    EXPECT_EQ(texts->IsSelected(), 1);
    EXPECT_GE(view->m_inversions, 2);
    view->Key(VK_DELETE);
    EXPECT_EQ(Text(), "adef/");
    EXPECT_EQ(CaretOffset(), 1) << "where the selection began";
    EXPECT_EQ(texts->IsSelected(), 0);

    // Undo puts the characters back.
    undo.DoUndo();
    EXPECT_EQ(BlockText(texts->GetChainHead(Caret().nTextBlock)), "abcdef/");
}

// A character replaces the selection only when it is typed: Escape, a Ctrl key, the Backspace
// character that follows the key, a lead byte still waiting for its trail and an input-method
// result that holds nothing leave the selected text as it was, and selected.
TEST_F(Typing, OnlyATypedCharacterReplacesTheSelection)
{
    struct Case {
        const char* pszName;
        std::vector<BYTE> chars;
        std::string imeResult;
        const char* pszText;
    };
    const Case cases[] = {
        {"Escape", {27}, "", "abcdef/"},
        {"Ctrl+L", {12}, "", "abcdef/"},
        {"the Backspace character", {8}, "", "abcdef/"},
        {"an input-method result that begins with a zero", {}, std::string("\0X", 2), "abcdef/"},
        {"a letter", {'X'}, "", "abXef/"},
        {"a lead and its trail", {0xD6, 0xD0}, "", "ab\xD6\xD0" "ef/"},
        {"an input-method result", {}, "\xD6\xD0", "ab\xD6\xD0" "ef/"},
        // Last: the lead byte waits on for its trail.
        {"a lead byte alone", {0xD6}, "", "abcdef/"},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        view->Click(0.0, y);
        y += 20.0;
        view->TypeQuickly("abcdef");
        view->Key(VK_HOME);
        view->Key(VK_RIGHT);
        view->Key(VK_RIGHT);
        SetShift(true);
        view->Key(VK_RIGHT);
        view->Key(VK_RIGHT);
        SetShift(false);
        ASSERT_EQ(texts->IsSelected(), 1);
        for (const BYTE ch : c.chars)
            view->SendMessage(WM_CHAR, ch, 1);
        if (!c.imeResult.empty()) {
            std::string result = c.imeResult;
            pool.OnChar(view, nullptr, &result[0], static_cast<int>(result.size()), 0, 1);
        }
        EXPECT_EQ(Text(), c.pszText);
        EXPECT_EQ(texts->IsSelected(), std::string(c.pszText) == "abcdef/" ? 1 : 0);
    }
}

// Bytes typed while more keys wait are held back; a key or a click that moves the caret comes
// after them, and they go in where they were typed, not where the caret is moved to.
TEST_F(Typing, TextTypedAheadGoesInBeforeAKeyOrAClickMovesTheCaret)
{
    const struct {
        const char* pszName;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {"Home", WM_KEYDOWN, VK_HOME, 1},
        {"a click on empty space", WM_LBUTTONDOWN, MK_LBUTTON,
         MAKELPARAM(static_cast<int>(100 * kPixelsPerMm), static_cast<int>(150 * kPixelsPerMm))},
    };
    double y = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        view->Click(20.0, y);
        y += 20.0;
        view->TypeSlowly("x");
        const int block = texts->GetChainHead(Caret().nTextBlock);
        for (const char ch : std::string("abc"))
            view->PostMessageA(WM_CHAR, static_cast<BYTE>(ch), 1);
        view->PostMessageA(c.message, c.wParam, c.lParam);
        view->Pump();
        EXPECT_EQ(BlockText(block), "xabc/");
        EXPECT_EQ(texts->m_nBuffered, 0);
    }
}

TEST_F(Typing, ClickingPlacesTheCaretAndDraggingSelects)
{
    view->Click(0.0, 0.0);
    view->TypeQuickly("abcdef");
    view->Click(25.0, 5.0);
    EXPECT_EQ(CaretOffset(), 2) << "nearest the side of the third character";
    view->PostMessageA(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<int>(8 * kPixelsPerMm), 20));
    view->PostMessageA(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<int>(32 * kPixelsPerMm), 20));
    view->PostMessageA(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<int>(32 * kPixelsPerMm), 20));
    view->Pump();
    EXPECT_EQ(texts->IsSelected(), 1);
    view->TypeSlowly("X");
    EXPECT_EQ(Text(), "aXdef/") << "typing replaces the selection";
}

TEST_F(Typing, DeletingTheLastCharacterRemovesTheElement)
{
    view->Click(20.0, 30.0);
    view->TypeSlowly("a");
    const int element = pool.GetTextRelEleID(Caret().nTextBlock);
    ASSERT_GE(element, 0);
    view->Key(VK_HOME);
    view->Key(VK_DELETE);
    EXPECT_LT(pool.GetTextRelEleID(Caret().nTextBlock), 0);
    EXPECT_EQ(texts->m_bNewBlockPending, 1);
}

TEST_F(Typing, AClickInATableCellTypesIntoThatCellAndDeletingEmptiesIt)
{
    CTableSet* tables = pool.GetTableSet();
    // Cells of 40 by 20 mm from (10, 10): cell (row 1, column 2) spans x 90..130, y 30..50.
    const int table = tables->AddAnTable(CDPoint(10.0, 10.0), CDSize(40.0, 20.0), 2, 3, 0.0, 0);
    pool.AddAnEle(pool.GetTableSetIndex(), table, 0);
    const int elements = pool.m_EleCollect.GetSizes();
    view->Click(100.0, 40.0);
    view->TypeSlowly("ab");
    const int block = texts->GetChainHead(Caret().nTextBlock);
    EXPECT_EQ(tables->GetRelTextID(table, 1, 2), block);
    EXPECT_EQ(tables->GetRelTextID(table, 0, 0), -1);
    EXPECT_GT(Frame(block).left, 90.0);
    EXPECT_LT(Frame(block).right, 130.0);
    EXPECT_GT(Frame(block).top, 30.0);
    EXPECT_LT(Frame(block).bottom, 50.0);
    EXPECT_EQ(pool.GetItemPoolIndex(pool.GetTextRelEleID(block)), pool.GetTableSetIndex())
        << "the cell's text is reached through its table, not as a page element";

    // A second click in the same cell goes on at the end of its text.
    view->Click(0.0, 150.0);
    view->Click(120.0, 45.0);
    view->TypeSlowly("c");
    EXPECT_EQ(BlockText(block), "abc/");

    view->Key(VK_BACK);
    view->Key(VK_BACK);
    view->Key(VK_BACK);
    EXPECT_EQ(tables->GetRelTextID(table, 1, 2), -1) << "the emptied text leaves its cell";
    EXPECT_EQ(texts->m_bNewBlockPending, 1);
    EXPECT_EQ(pool.m_EleCollect.GetNewPos(), elements) << "the cell text's own element is freed";
}

TEST_F(Typing, AnInputMethodStringLongerThanTheBufferGoesInWhole)
{
    view->Click(0.0, 0.0);
    std::string text;
    for (int k = 0; k < 700; ++k)
        text += "\xD6\xD0";
    pool.OnChar(view, nullptr, &text[0], static_cast<int>(text.size()), 0, 1);
    CWordInfoCollect* store = texts->GetWordInfoCollect();
    const tagTEXTBLOCK& block = texts->GetBlock(texts->GetChainHead(Caret().nTextBlock));
    int count = 0;
    EDITINFO walk;
    int b = block.nStartBlock, i = block.nStartIndex;
    for (int more = store->GetNextRealWord(b, i, &walk, 0); more; more = store->GetNextRealWord(b, i, &walk, 1)) {
        EXPECT_EQ(walk.nWord, 0xD6D0);
        ++count;
    }
    EXPECT_EQ(count, 700);
    EXPECT_EQ(texts->m_nBuffered, 0);
}

TEST_F(Typing, TypingIntoATextAlongAnArcKeepsTheCaretAfterWhatWasTyped)
{
    tagELEATTRIBUTE attr = {};
    CDPoint centre(100, 100), start(50, 100), end(150, 100);
    const int arc = pool.GetGraphSet()->AddArc(0, centre, 50, 50, 0.0, start, end, GRAPH_ARC, 1, &attr);
    pool.AddAnEle(pool.GetGraphSetIndex(), arc, 0);
    const int block = MakeBlock("ABCDE", CDRect(0, 0, 60, 20));
    tagSTRINGINPUT input;
    input.curvePara.nStyle = 1;
    input.curvePara.nDirectMode = 1;
    input.curvePara.nEndAlign = 1;
    ASSERT_EQ(texts->SetBlockAdvToCurve(block, arc, &input), 1);

    view->Click(100.0, 47.0); // on the middle character, at the top of the arc
    ASSERT_EQ(Caret().nTextBlock, block);
    view->Key(VK_END);
    CDPoint origin;
    for (const char* typed : {"x", "y"}) {
        undo.StartANewUndo(origin, 1.0);
        view->TypeSlowly(typed);
        undo.EndANewUndo();
    }
    EXPECT_EQ(Text(), "ABCDExy/");
    EXPECT_EQ(CaretOffset(), 7);

    // Undo takes away exactly what was typed, with the turn the layout gave it.
    undo.DoUndo();
    EXPECT_EQ(BlockText(block), "ABCDEx/");
    undo.DoUndo();
    EXPECT_EQ(BlockText(block), "ABCDE/");

    // Typed between two characters after a click on the second, the text
    // leaves that character its turn, and undo leaves the store as it was.
    CWordInfoCollect* store = texts->GetWordInfoCollect();
    const int first = texts->GetBlock(block).nStartBlock;
    const int used = store->GetCurrBlockUsed(first);
    view->Click(100.0, 47.0);
    undo.StartANewUndo(origin, 1.0);
    view->TypeSlowly("z");
    undo.EndANewUndo();
    EXPECT_EQ(Text(), "ABzCDE/");
    undo.DoUndo();
    EXPECT_EQ(BlockText(block), "ABCDE/");
    EXPECT_EQ(store->GetCurrBlockUsed(first), used);
}

} // namespace texttypingtest

namespace texttypingtest {

std::string ClipboardText()
{
    std::string text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
            text = p;
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    return text;
}

TEST_F(Typing, CopiedTextGoesToTheClipboardAsGbkAndPastesWithItsFormats)
{
    view->Click(0.0, 0.0);
    view->TypeQuickly("xa\r\xD6\xD0y");
    view->Key(VK_HOME);
    view->Key(VK_UP);
    view->Key(VK_HOME);
    view->Key(VK_RIGHT);
    ASSERT_EQ(CaretOffset(), 1);
    SetShift(true);
    for (int k = 0; k < 6 && CaretOffset() < 4; ++k)
        view->Key(VK_RIGHT);
    SetShift(false);
    ASSERT_EQ(CaretOffset(), 4);
    ASSERT_EQ(texts->IsSelected(), 1);

    // The clipboard set has a font table of its own: its fonts are mapped.
    CItemPool clipboard;
    CTextSet& target = *clipboard.GetTextSet();
    EXPECT_GE(texts->CopySelWordTo(&target), 0);
    EXPECT_EQ(ClipboardText(), "a\r\n\xD6\xD0");
    EDITINFO walk;
    int b = target.GetWordInfoCollect()->GetFirstBlock(0), i = 1;
    ASSERT_TRUE(target.GetWordInfoCollect()->GetNextRealWord(b, i, &walk, 0));
    EXPECT_EQ(walk.nWord, WORD_SINGLEBYTE + 'a');
    EXPECT_DOUBLE_EQ(walk.dHeight, 10.0);
    ASSERT_GE(walk.nFontIndex[0], 0);
    EXPECT_STREQ(target.GetFontmetric()->GetAt(walk.nFontIndex[0]).szFaceName, "Round");

    // Pasted after a click on empty space: a new block there holds the text.
    view->Click(20.0, 100.0);
    texts->SetSelected(0);
    EXPECT_EQ(texts->PasteFrom(view, nullptr, &target, 0), 1);
    EXPECT_EQ(Text(), "a/|\xD6\xD0/") << "the new block holds the pasted text";
    EXPECT_DOUBLE_EQ(Frame(texts->GetChainHead(Caret().nTextBlock)).top, 100.0);
}

} // namespace texttypingtest

namespace texttypingtest {

// A document of several pages whose element table keeps only `free` ids:
// the rest are taken by picture records on no page, which typing never touches.
class TypingAtTheLimit : public Typing {
protected:
    void Fill(int free)
    {
        pool.m_bMorePage = 1;
        const int set = pool.GetImageSetIndex();
        for (int i = pool.FreeEleIDs(); i > free; --i)
            ASSERT_GE(pool.AddAnSingleEle(set, i), 0);
        ASSERT_EQ(pool.FreeEleIDs(), free);
    }
    // 40 characters in a frame of one row of 19 from (20, 280) to the page's corner.
    void TypeOverflowingText()
    {
        view->Click(20.0, 280.0);
        view->TypeSlowly("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    }
};

TEST_F(TypingAtTheLimit, ANewTextWithNoIdFreeIsRefusedOnceAndLeavesNothing)
{
    Fill(0);
    const int step = undo.GetCurrentStep();
    testkit::MessageBoxRecorder messages;
    TypeOverflowingText();
    EXPECT_EQ(messages.Boxes().size(), 1u) << "one message, not one per key";
    EXPECT_EQ(pool.FreeEleIDs(), 0);
    EXPECT_EQ(texts->m_BlockCollect.GetSizes() - texts->m_BlockCollect.GetFreedCount(), 0) << "no block left behind";
    CWordArray onPage;
    EXPECT_EQ(pool.GetAllEleID(onPage, 0) + pool.GetAllEleID(onPage, 1), 0);
    EXPECT_EQ(undo.GetCurrentStep(), step);

}

// The text takes the last id; its overflow has none for a continuation on
// the next page, so it runs on below the frame as in a document of one page.
TEST_F(TypingAtTheLimit, TheLastFreeIdTakesTheTextWhoseOverflowRunsOnBelowItsFrame)
{
    Fill(1);
    testkit::MessageBoxRecorder messages;
    TypeOverflowingText();
    EXPECT_EQ(messages.Boxes().size(), 0u);
    const int block = texts->GetChainHead(Caret().nTextBlock);
    EXPECT_EQ(BlockText(block), "abcdefghijklmnopqrs/tuvwxyz0123456789AB/CD/");
    EXPECT_EQ(texts->GetBlock(block).nNextBlock, -1);
    EXPECT_GE(pool.GetTextRelEleID(block), 0);
    EXPECT_EQ(pool.FreeEleIDs(), 0);
    CWordArray onPage;
    EXPECT_EQ(pool.GetAllEleID(onPage, 1), 0) << "no continuation on the next page";
}

// A text made from a string by the text set, which its caller registers,
// meets the limit as the typing tool does: the last id is the text's, its
// overflow runs on below its frame and it is saved whole; with no id left
// the next one is refused once and leaves nothing.
TEST_F(TypingAtTheLimit, AStringMadeIntoATextMeetsTheLimitAsTypingDoes)
{
    Fill(1);
    testkit::MessageBoxRecorder messages;
    const char* letters = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    CString text(letters);
    CDRect frame(20, 280, 210, 290);
    EDITINFO wanted = attributes;
    const int block = texts->InsertString(text, frame, 0, &wanted, 0, 0);
    ASSERT_GE(block, 0);
    const int id = pool.AddAnEle(pool.GetTextSetIndex(), block, 0);
    EXPECT_GE(id, 0);
    EXPECT_EQ(messages.Boxes().size(), 0u);
    EXPECT_EQ(BlockText(block), "abcdefghijklmnopqrs/tuvwxyz0123456789AB/CD/");
    CWordArray onPage;
    EXPECT_EQ(pool.GetAllEleID(onPage, 1), 0) << "no continuation on the next page";

    const int blocks = texts->m_BlockCollect.GetSizes() - texts->m_BlockCollect.GetFreedCount();
    CString more("E");
    wanted = attributes;
    EXPECT_EQ(texts->InsertString(more, frame, 0, &wanted, 0, 0), -1);
    EXPECT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(texts->m_BlockCollect.GetSizes() - texts->m_BlockCollect.GetFreedCount(), blocks);

    const testkit::Bytes saved = archivebytes::Stored([&](CArchive& ar) { pool.Serialize(ar); });
    CItemPool read;
    ASSERT_TRUE(archivebytes::Loaded(saved, [&](CArchive& ar) { EXPECT_EQ(read.LoadFromFile(ar), 1); }));
    CWordArray readOnPage;
    ASSERT_EQ(read.GetAllEleID(readOnPage, 0), 1);
    CString readText;
    read.GetTextSet()->GetTextPara(read.GetEleRecord(readOnPage[0]).nIndexInSet, readText);
    EXPECT_STREQ(static_cast<const char*>(readText), letters);
}

} // namespace texttypingtest
