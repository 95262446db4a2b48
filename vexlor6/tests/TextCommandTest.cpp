// The text commands as the view's text notifications receive them: the format records, codes and
// font descriptions each command sends after its dialog, and nothing after Cancel or an
// unchanged attribute dialog.
#include "CommandDocument.h"
#include "ShellMessages.h"

#include <classlib/WinApp.h>
#include <itempool/TextBlock.h>
#include <panelkit/BarMessages.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using commanddocument::Click;
using commanddocument::CommandDocument;
using commanddocument::Type;

namespace textcommandtest {

// Runs the text commands with scripted dialogs and compares the messages that reach the view with
// the expected codes and values. TextMessageTap replaces the view's window procedure, copies the
// text messages and passes them on, so the document changes as usual and its modified flag can be
// checked too. A tap needs an existing view, and only one can be active at a time because its
// procedure finds it through a static pointer. The commands work on a text that is selected or
// being typed, so each test sets one up first. PI_DEGREES turns degrees into radians: 30 degrees
// is about 0.5236.
const double PI_DEGREES = 3.14159265 / 180.0;

// A text message as the view received it, its records copied while they were there.
struct TextMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    // Code and value pairs. A message that carries a plain number instead gets one pair, with code
    // 0 and that number.
    std::vector<std::pair<int, double>> records;
    CDPoint size;
    // Filled for MM_SETFONTS, where wParam tells which of the four was chosen.
    FONTSTRUCT fonts[4];
    // Stays -1 unless the message was MM_ARRANGE with ARRANGE_ARC.
    int nCurveStyle = -1;
};

// Sits in front of the view's window procedure and keeps the text messages that reach it.
class TextMessageTap {
public:
    // The pointer is set before the procedure is replaced, because Proc uses it as soon as a
    // message arrives.
    explicit TextMessageTap(HWND hView) : m_hView(hView)
    {
        s_pTap = this;
        m_old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hView, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextMessageTap::Proc)));
    }
    // The old procedure goes back first and the pointer is cleared after it; the other way round
    // Proc could run with a null pointer. The window must still exist, so a tap is declared after
    // its document and destroyed before it.
    ~TextMessageTap()
    {
        SetWindowLongPtrA(m_hView, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_old));
        s_pTap = nullptr;
    }
    // A copy would put the old procedure back and clear the pointer while the first tap is still
    // in use.
    TextMessageTap(const TextMessageTap&) = delete;
    TextMessageTap& operator=(const TextMessageTap&) = delete;

    std::vector<TextMessage> messages;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        TextMessageTap* pTap = s_pTap;
        if (message == MM_SETTEXTFORMAT || message == MM_SETALIGNBITS || message == MM_ARRANGE ||
            message == MM_SETFONTS || message == VM_ABSSIZE)
            pTap->Keep(message, wParam, lParam);
        // Every message goes on to the view, the kept ones after they were copied, so the view's
        // handling cannot alter what was recorded.
        return CallWindowProcA(pTap->m_old, hWnd, message, wParam, lParam);
    }

    // What lParam means depends on the message: an array of wParam records, a point, four fonts,
    // the text input of an arc, or a plain number. The pointers are followed now, as the sender's
    // data need not outlive the call.
    void Keep(UINT message, WPARAM wParam, LPARAM lParam)
    {
        TextMessage kept;
        kept.message = message;
        kept.wParam = wParam;
        if (message == MM_SETTEXTFORMAT) {
            const auto* pRecords = reinterpret_cast<const tagWORDINFO*>(lParam);
            for (WPARAM i = 0; i < wParam; ++i)
                kept.records.emplace_back(pRecords[i].nCode, pRecords[i].dValue);
        } else if (message == VM_ABSSIZE) {
            kept.size = *reinterpret_cast<const CDPoint*>(lParam);
        } else if (message == MM_SETFONTS) {
            // Copies four fonts whatever wParam says, so the sender has to supply four.
            std::memcpy(kept.fonts, reinterpret_cast<const FONTSTRUCT*>(lParam), sizeof(kept.fonts));
        } else if (message == MM_ARRANGE && wParam == ARRANGE_ARC) {
            kept.nCurveStyle = reinterpret_cast<const tagSTRINGINPUT*>(lParam)->curvePara.nStyle;
        } else {
            // The tests read this number back as records[0].second.
            kept.records.emplace_back(0, static_cast<double>(lParam));
        }
        messages.push_back(kept);
    }

    static TextMessageTap* s_pTap;
    HWND m_hView;
    WNDPROC m_old;
};

TextMessageTap* TextMessageTap::s_pTap = nullptr;


TEST(TextCommands, AttributeDialogsSendTheirValuesAsFormatRecords)
{
    struct Case {
        const char* pszName;
        UINT nCommand;
        std::vector<testkit::DialogStep> steps;
        // The expected records in the order they are sent. In the spacing case the 3 typed in
        // control 1009 comes first with code 7, then the 1.5 of 1012 with code 6.
        std::vector<std::pair<int, double>> records;
    };
    // Angles are typed in degrees and sent in radians, so 45 arrives as about 0.785. Code 13
    // carries the typed value, or -10000 after control 1359 is clicked.
    const Case cases[] = {
        {"baseline", ID_TEXT_BASELINE, {Type(1013, "2.5"), Click(IDOK)}, {{15, 2.5}}},
        {"spacing", ID_TEXT_SPACING, {Type(1009, "3"), Type(1012, "1.5"), Click(IDOK)}, {{7, 3.0}, {6, 1.5}}},
        {"slant", ID_TEXT_SLANT, {Type(1100, "30"), Click(IDOK)}, {{8, 30 * PI_DEGREES}}},
        {"rotation", ID_TEXT_ROTATE, {Type(1024, "45"), Click(IDOK)}, {{9, 45 * PI_DEGREES}}},
        {"character frame", ID_TEXT_ADDFRAME, {Type(1360, "0.5"), Click(IDOK)}, {{13, 0.5}}},
        {"no character frame", ID_TEXT_ADDFRAME, {Click(1359), Click(IDOK)}, {{13, -10000.0}}},
        {"size keeping the shape", ID_TEXT_SIZE, {Type(1057, "12"), Type(1058, "15"), Click(IDOK)},
         {{11, 12.0}, {10, 15.0}}},
        {"attributes, rotation and slant changed", ID_TEXT_ATTRIBUTE,
         {Type(1007, "30"), Type(1005, "10"), Click(IDOK)}, {{9, 30 * PI_DEGREES}, {8, 10 * PI_DEGREES}}},
    };
    CommandDocument doc;
    // These start values differ from the 1200 and 1500 expected at the end, so that check shows
    // that the size dialog stored its own.
    AfxGetApp()->WriteProfileInt("FONTABSSIZE", "WIDTH", 4000);
    AfxGetApp()->WriteProfileInt("FONTABSSIZE", "HEIGHT", 4000);
    doc.Select({doc.AddText(20, 20, "AB")});
    for (const Case& c : cases) {
        // A new tap for each case starts with no messages; the one before it is gone by then.
        TextMessageTap tap(doc.host.View()->m_hWnd);
        // Cleared again each time, so that each command has to set the flag itself.
        doc.host.Doc()->SetModifiedFlag(FALSE);
        doc.RunWithDialog(c.nCommand, c.steps);
        // One message must carry the values of the dialog together. The test stops otherwise,
        // because messages[0] is read next.
        ASSERT_EQ(tap.messages.size(), 1u) << c.pszName;
        ASSERT_EQ(tap.messages[0].message, static_cast<UINT>(MM_SETTEXTFORMAT)) << c.pszName;
        ASSERT_EQ(tap.messages[0].records.size(), c.records.size()) << c.pszName;
        for (size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(tap.messages[0].records[i].first, c.records[i].first) << c.pszName;
            EXPECT_NEAR(tap.messages[0].records[i].second, c.records[i].second, 1e-6) << c.pszName;
        }
        EXPECT_TRUE(doc.host.Doc()->IsModified()) << c.pszName;
    }
    // The size typed last is what the size dialogs start with next time.
    EXPECT_EQ(AfxGetApp()->GetProfileInt("FONTABSSIZE", "WIDTH", 0), 1200u);
    EXPECT_EQ(AfxGetApp()->GetProfileInt("FONTABSSIZE", "HEIGHT", 0), 1500u);
}

TEST(TextCommands, NothingIsSentAfterCancelOrAnUnchangedAttributeDialog)
{
    CommandDocument doc;
    doc.Select({doc.AddText(20, 20, "AB")});
    // A rotation of 30 degrees shows as 30.00 and comes back as 30: not a change.
    doc.Pool().GetTextSet()->GetCurrEditInfo()->dRotate = 30 * PI_DEGREES;
    TextMessageTap tap(doc.host.View()->m_hWnd);
    doc.host.Doc()->SetModifiedFlag(FALSE);
    // The undo step and the dump are taken after the rotation is set, so that this preparation
    // does not count as a change.
    const int nStep = doc.Undo().GetCurrentStep();
    const std::string before = doc.Dump();
    doc.RunWithDialog(ID_TEXT_ATTRIBUTE, {Click(IDOK)});
    for (UINT nCommand : {ID_TEXT_BASELINE, ID_TEXT_SIZE, ID_TEXT_ABSSIZE, ID_TEXT_FONT, ID_TEXT_ARC, ID_TEXT_ALONGLINE,
                          ID_TEXT_SLANT, ID_TEXT_ROTATE, ID_TEXT_SPACING, ID_TEXT_ADDFRAME, ID_TEXT_TOGRAPH}) {
        const testkit::DialogRun run = doc.RunWithDialog(nCommand, {Click(IDCANCEL)});
        // One step run shows that the dialog did open; without that, the absence of messages would
        // prove nothing.
        EXPECT_EQ(run.stepsRun, 1u) << nCommand;
    }
    EXPECT_TRUE(tap.messages.empty());
    EXPECT_FALSE(doc.host.Doc()->IsModified());
    EXPECT_EQ(doc.Undo().GetCurrentStep(), nStep) << "no undo step";
    EXPECT_EQ(doc.Dump(), before);
}

TEST(TextCommands, LayoutAlignmentSizeAndFontCommandsSendTheirCodes)
{
    CommandDocument doc;
    doc.Select({doc.AddText(20, 20, "AB")});
    TextMessageTap tap(doc.host.View()->m_hWnd);
    // The order of these seven commands is the order of the messages checked below by index.
    doc.Run(ID_TEXT_VERTREV);
    doc.Run(ID_TEXT_ALIGNCENTER);
    doc.Run(ID_TEXT_ALIGNFILL);
    doc.Run(ID_TEXT_WHOLEFILL);
    doc.RunWithDialog(ID_TEXT_ABSSIZE, {Type(1057, "8"), Type(1058, "9"), Click(IDOK)});
    doc.RunWithDialog(ID_TEXT_ARC, {Click(IDOK)});
    doc.RunWithDialog(ID_TEXT_FONT, {Click(IDOK)});
    ASSERT_EQ(tap.messages.size(), 7u);
    const std::pair<UINT, WPARAM> expected[] = {{MM_ARRANGE, ARRANGE_DIRECTION}, {MM_SETALIGNBITS, 1},
                                                {MM_SETALIGNBITS, 4}, {MM_ARRANGE, ARRANGE_ALIGN},
                                                {VM_ABSSIZE, 1},     {MM_ARRANGE, ARRANGE_ARC}};
    // The first six are compared by message and wParam; the font message at index 6 is looked at
    // separately.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(tap.messages[i].message, expected[i].first) << i;
        EXPECT_EQ(tap.messages[i].wParam, expected[i].second) << i;
    }
    // Both arrange commands send 3 in lParam, and wParam tells direction from alignment. The align
    // commands have their code, 1 or 4, in wParam.
    EXPECT_EQ(tap.messages[0].records[0].second, 3.0);
    EXPECT_EQ(tap.messages[3].records[0].second, 3.0);
    // The absolute size travels as a point, width in x and height in y, and not as format records.
    EXPECT_EQ(tap.messages[4].size.x, 8.0);
    EXPECT_EQ(tap.messages[4].size.y, 9.0);
    EXPECT_EQ(tap.messages[5].nCurveStyle, 1);
    // A font of slot 0 takes slot 1 out of use.
    const TextMessage& font = tap.messages[6];
    EXPECT_EQ(font.message, static_cast<UINT>(MM_SETFONTS));
    const FONTSTRUCT& chosen = font.fonts[font.wParam];
    EXPECT_EQ(chosen.nLangFlag, 1);
    // Which slot the dialog picks is left open, so slot 1 is checked just when slot 0 was chosen.
    if (font.wParam == 0) {
        EXPECT_EQ(font.fonts[1].nFontKind, -1);
        EXPECT_EQ(font.fonts[1].nLangFlag, 0);
    }
}

// The layout dialogs open on the text being typed, the page's first text too (the text kind's
// block 0), and their Cancel leaves it as it was.
TEST(TextCommands, TheLayoutDialogsOpenOnTheFirstTextWhileItIsTyped)
{
    CommandDocument doc;
    doc.Run(ID_MODE_TEXT);
    doc.host.SendMouse(WM_LBUTTONDOWN, CDPoint(20.0, 20.0), MK_LBUTTON);
    doc.host.SendMouse(WM_LBUTTONUP, CDPoint(20.0, 20.0));
    for (const char c : std::string("AB"))
        doc.host.View()->SendMessage(WM_CHAR, static_cast<BYTE>(c), 1);
    // Makes sure that the case is the intended one: block 0 is a real text here, and a command
    // that took 0 for "no text" would fail below.
    ASSERT_EQ(doc.Pool().GetTextSet()->GetCurrEditInfo()->nTextBlock, 0);
    const std::string before = doc.Dump();
    for (UINT nCommand : {ID_TEXT_ARC, ID_TEXT_ALONGLINE}) {
        const testkit::DialogRun run = doc.RunWithDialog(nCommand, {Click(IDCANCEL)});
        EXPECT_EQ(run.stepsRun, 1u) << nCommand;
        EXPECT_EQ(doc.Dump(), before) << nCommand;
    }
}

// Characters typed while more keys wait are held back until the keyboard is quiet; a command
// that comes before that finds them in the text, where they were typed.
TEST(TextCommands, ACommandFindsTheTextTypedAheadInPlace)
{
    CommandDocument doc;
    doc.Run(ID_MODE_TEXT);
    doc.host.SendMouse(WM_LBUTTONDOWN, CDPoint(20.0, 20.0), MK_LBUTTON);
    doc.host.SendMouse(WM_LBUTTONUP, CDPoint(20.0, 20.0));
    HWND hView = doc.host.View()->m_hWnd;
    // Sent directly with no keys waiting, so x goes into the text at once. The next three are
    // posted and queue up.
    SendMessageA(hView, WM_CHAR, 'x', 1);
    PostMessageA(hView, WM_CHAR, 'a', 1);
    PostMessageA(hView, WM_CHAR, 'b', 1);
    // Gives b a key waiting behind it, as b is for a, so both are held back. The control key
    // itself adds no character.
    PostMessageA(hView, WM_KEYDOWN, VK_CONTROL, 1);
    doc.host.Pump();
    CTextSet* pText = doc.Pool().GetTextSet();
    // The two held characters are a and b. Without them the rest of the test would show nothing.
    ASSERT_EQ(pText->m_nBuffered, 2) << "held back";
    // Cancel is enough, because the held characters have to be in the text by the time the dialog
    // closes, whatever its result.
    doc.RunWithDialog(ID_TEXT_SPACING, {Click(IDCANCEL)});
    EXPECT_EQ(pText->m_nBuffered, 0);
    CString text;
    pText->GetTextPara(pText->GetCurrEditInfo()->nTextBlock, text);
    // The held characters follow x in the order they were typed.
    EXPECT_STREQ(text, "xab");
}

} // namespace textcommandtest
