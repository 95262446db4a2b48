// The design view's editing commands run through WM_COMMAND on a real document: each changes the
// document as its command says, marks it modified, and leaves one undo step that brings back the
// exact state before it (and a redo that brings the change back).
#include "CommandDocument.h"

#include <panelkit/MirrorRotateOperators.h>
#include <panelkit/SplitOperators.h>

#include <gtest/gtest.h>
#include <testkit/MessageBoxRecorder.h>

#include <functional>
#include <memory>

using commanddocument::Click;
using commanddocument::CommandDocument;
using commanddocument::Type;

namespace editcommandtest {

// Compares the rectangles as text with two decimals, so rounding noise below that does not matter
// and a failure prints both rectangles readably.
void ExpectRect(const CDRect& actual, const CDRect& expected, const char* pszCase)
{
    EXPECT_EQ(CommandDocument::RectText(actual), CommandDocument::RectText(expected)) << pszCase;
}

// Runs the command on the document as the setup left it and checks the change, the modified
// flag and the one undo step.
void ExpectOneUndoableChange(CommandDocument& doc, const char* pszCase, const std::function<void()>& command,
                             const std::function<void()>& check)
{
    // The setup has already changed the document, so the flag is cleared here; otherwise it would
    // be TRUE whatever the command did.
    doc.host.Doc()->SetModifiedFlag(FALSE);
    const std::string before = doc.Dump();
    // The step number is taken after the setup. If the command recorded two steps, a single undo
    // would not come back to this number or to the earlier dump.
    const int nStep = doc.Undo().GetCurrentStep();
    command();
    // The check runs before the undo, while the changed state is still there. An ASSERT failing
    // inside it leaves only the check, and the undo and redo are still tried.
    check();
    const std::string after = doc.Dump();
    EXPECT_NE(after, before) << pszCase;
    EXPECT_TRUE(doc.host.Doc()->IsModified()) << pszCase;
    doc.Run(ID_EDIT_UNDO);
    EXPECT_EQ(doc.Dump(), before) << pszCase;
    EXPECT_EQ(doc.Undo().GetCurrentStep(), nStep) << pszCase;
    // Redo must give the very state the command left, which catches an undo step that restores the
    // old elements but loses the new ones.
    doc.Run(ID_EDIT_REDO);
    EXPECT_EQ(doc.Dump(), after) << pszCase;
}

// Three rectangles selected A, B, C: A 20 x 20 at (10, 10), B 20 x 30 at (50, 20), C 10 x 10
// at (100, 5).
struct Abc {
    int a;
    int b;
    int c;
};

Abc AddAbc(CommandDocument& doc)
{
    // The values in the braces are evaluated from left to right, so A, B and C enter the pool in
    // that order. The stacking test relies on it, and the selection order below makes A the
    // element the others are measured against.
    Abc abc = {doc.AddRect(10, 10, 30, 30), doc.AddRect(50, 20, 70, 50), doc.AddRect(100, 5, 110, 15)};
    doc.Select({abc.a, abc.b, abc.c});
    return abc;
}


TEST(EditCommands, AlignmentAndSameSizeMeasureAgainstTheFirstSelectedElement)
{
    struct Case {
        const char* pszName;
        UINT nCommand;
        CDRect b;
        CDRect c;
    };
    // The two lists give B and C after the command. For "right", A ends at 30, so C, 10 wide, goes
    // to 20..30; for "same width", C keeps its left edge at 100 and takes A's width of 20, ending
    // at 120. Horizontal spacing works on gaps instead: between 30 and 100 lie 70, B takes 20, and
    // the remaining 50 gives two gaps of 25, so B starts at 55.
    const Case cases[] = {
        {"left", ID_ALIGN_LEFT, {10, 20, 30, 50}, {10, 5, 20, 15}},
        {"right", ID_ALIGN_RIGHT, {10, 20, 30, 50}, {20, 5, 30, 15}},
        {"vertical centre line", ID_ALIGN_VCENTRE, {10, 20, 30, 50}, {15, 5, 25, 15}},
        {"top", ID_ALIGN_TOP, {50, 10, 70, 40}, {100, 10, 110, 20}},
        {"bottom", ID_ALIGN_BOTTOM, {50, 0, 70, 30}, {100, 20, 110, 30}},
        {"horizontal centre line", ID_ALIGN_HCENTRE, {50, 5, 70, 35}, {100, 15, 110, 25}},
        {"centre", ID_ALIGN_CENTRE, {10, 5, 30, 35}, {15, 15, 25, 25}},
        {"same width", ID_SAMESIZE_WIDTH, {50, 20, 70, 50}, {100, 5, 120, 15}},
        {"same height", ID_SAMESIZE_HEIGHT, {50, 20, 70, 40}, {100, 5, 110, 25}},
        {"same size", ID_SAMESIZE_ALL, {50, 20, 70, 40}, {100, 5, 120, 25}},
        {"horizontal spacing", ID_ALIGN_SPACEHORZ, {55, 20, 75, 50}, {100, 5, 110, 15}},
        {"vertical spacing", ID_ALIGN_SPACEVERT, {50, 20, 70, 50}, {100, 5, 110, 15}},
    };
    CommandDocument doc;
    for (const Case& c : cases) {
        // Each case starts from a renewed document, so neither moved elements nor undo steps carry
        // over from the case before.
        doc.Renew();
        const Abc abc = AddAbc(doc);
        ExpectOneUndoableChange(
            doc, c.pszName, [&] { doc.Run(c.nCommand); },
            [&] {
                // Vertical spacing is the one case that moves A. By their tops the order is C, A,
                // B, spanning 5 to 50; the heights add up to 60 in a span of 45, so each of the
                // two gaps is -7.5. A then starts at 15 - 7.5 = 7.5, and B stays at 27.5 - 7.5 =
                // 20.
                ExpectRect(doc.Rect(abc.a), c.nCommand == ID_ALIGN_SPACEVERT ? CDRect(10.0, 7.5, 30.0, 27.5)
                                                                           : CDRect(10.0, 10.0, 30.0, 30.0),
                           c.pszName);
                ExpectRect(doc.Rect(abc.b), c.b, c.pszName);
                ExpectRect(doc.Rect(abc.c), c.c, c.pszName);
            });
    }
}

TEST(EditCommands, CentringPutsEachSelectedElementOnThePageCentreLine)
{
    CommandDocument doc;
    CDRect page;
    // The centre is worked out from the document's own page rectangle, so the test holds for
    // whatever page size a new document has.
    doc.host.Doc()->GetPageRect(&page);
    const double cx = (page.left + page.right) / 2.0;
    const double cy = (page.top + page.bottom) / 2.0;
    for (UINT nCommand : {static_cast<UINT>(ID_ALIGN_PAGEHORZ), static_cast<UINT>(ID_ALIGN_PAGEVERT)}) {
        doc.Renew();
        const Abc abc = AddAbc(doc);
        ExpectOneUndoableChange(
            doc, "centring", [&] { doc.Run(nCommand); },
            [&] {
                // Each element is checked on its own: moving the selection as one block would
                // centre the block but not its three members.
                for (int nID : {abc.a, abc.b, abc.c}) {
                    const CDRect rect = doc.Rect(nID);
                    if (nCommand == ID_ALIGN_PAGEHORZ)
                        EXPECT_NEAR((rect.left + rect.right) / 2.0, cx, 1e-6);
                    else
                        EXPECT_NEAR((rect.top + rect.bottom) / 2.0, cy, 1e-6);
                }
            });
    }
}

TEST(EditCommands, CircleCentresMeetTheFirstOnesAndOtherElementsStay)
{
    CommandDocument doc;
    const int a = doc.AddEllipse(40, 40, 10, 10);
    const int b = doc.AddEllipse(80, 20, 5, 8);
    const int c = doc.AddRect(100, 100, 120, 110);
    doc.Select({a, b, c});
    ExpectOneUndoableChange(
        doc, "circle centres", [&] { doc.Run(ID_ALIGN_CIRCLE); },
        [&] {
            // The first ellipse has its centre at (40, 40). The second keeps its radii of 5 and 8,
            // which gives 35..45 across and 32..48 down. The rectangle is selected as well but
            // must not move.
            ExpectRect(doc.Rect(b), CDRect(35.0, 32.0, 45.0, 48.0), "ellipse");
            ExpectRect(doc.Rect(c), CDRect(100.0, 100.0, 120.0, 110.0), "rectangle");
        });
}

TEST(EditCommands, SameSizeLeavesAnAxisWithoutExtentAsItIs)
{
    CommandDocument doc;
    const int a = doc.AddRect(0, 0, 40, 20);
    // The line is first added to the graph set and then registered in the pool as an element. The
    // two temporary points live until the whole call has finished, so references to them hold that
    // long.
    const int line = doc.Pool().AddAnEle(
        doc.Pool().GetGraphSetIndex(),
        doc.Pool().GetGraphSet()->AddLine(0, *std::make_unique<CDPoint>(10.0, 50.0), *std::make_unique<CDPoint>(30.0, 50.0),
                                          nullptr),
        0);
    doc.Select({a, line});
    // The line runs from x 10 to 30 at y 50. Its width grows from 20 to A's 40, ending at 50, but
    // its height of zero cannot be scaled to 20 by any factor, so both y values stay 50.
    ExpectOneUndoableChange(
        doc, "same size of a line", [&] { doc.Run(ID_SAMESIZE_ALL); },
        [&] { ExpectRect(doc.Rect(line), CDRect(10.0, 50.0, 50.0, 50.0), "line"); });
}

TEST(EditCommands, BooleanCommandsReplaceTwoOverlappingOutlinesByTheirResult)
{
    struct Case {
        const char* pszName;
        UINT nCommand;
        CDRect result;
    };
    // The squares cover 10..30 and 20..40, and the expected rectangle bounds the whole result. For
    // the difference it is that of the first selected square: only its corner is cut away, so its
    // bounds stay as they were.
    const Case cases[] = {
        {"union", ID_BOOL_UNION, {10, 10, 40, 40}},
        {"intersection", ID_BOOL_INTERSECT, {20, 20, 30, 30}},
        {"exclusive or", ID_BOOL_XOR, {10, 10, 40, 40}},
        {"difference", ID_BOOL_DIFF, {10, 10, 30, 30}},
    };
    CommandDocument doc;
    for (const Case& c : cases) {
        doc.Renew();
        const int a = doc.AddRect(10, 10, 30, 30);
        const int b = doc.AddRect(20, 20, 40, 40);
        doc.Select({a, b});
        ExpectOneUndoableChange(
            doc, c.pszName, [&] { doc.Run(c.nCommand); },
            [&] {
                CWordArray ids;
                // The ASSERT guards the read of ids[0]. The bounds of all resulting elements are
                // then joined, so the check does not depend on how many elements a command leaves.
                ASSERT_GE(doc.Pool().GetAllEleID(ids, 0), 1) << c.pszName;
                CDRect bound = doc.Rect(ids[0]);
                for (INT_PTR i = 1; i < ids.GetSize(); ++i)
                    bound.UnionRect(bound, doc.Rect(ids[i]));
                ExpectRect(bound, c.result, c.pszName);
            });
    }
}

TEST(EditCommands, GroupingAndUngroupingAreUndoneLikeAnyEdit)
{
    CommandDocument doc;
    Abc abc = AddAbc(doc);
    ExpectOneUndoableChange(
        doc, "group", [&] { doc.Run(ID_ARRANGE_GROUP); },
        [&] {
            // All three records, A's own included, name A as head, the first selected element.
            for (int nID : {abc.a, abc.b, abc.c})
                EXPECT_EQ(doc.Pool().GetEleRecord(nID).nGroupHead, abc.a);
        });

    doc.Renew();
    abc = AddAbc(doc);
    // The group is made directly in the pool as part of the setup, before the first dump is taken,
    // so ungrouping is the only change being measured.
    doc.Pool().CombineSelEle();
    ExpectOneUndoableChange(
        doc, "ungroup", [&] { doc.Run(ID_ARRANGE_UNGROUP); },
        [&] {
            for (int nID : {abc.a, abc.b, abc.c})
                EXPECT_FALSE(doc.Pool().CanBeSplit(nID));
        });
}

TEST(EditCommands, StackingOrderIsUndone)
{
    CommandDocument doc;
    const Abc abc = AddAbc(doc);
    doc.Select({abc.a, abc.b});
    ExpectOneUndoableChange(
        doc, "to the top", [&] { doc.Run(ID_ORDER_TOP); },
        [&] {
            CWordArray ids;
            doc.Pool().GetAllEleID(ids, 0);
            ASSERT_EQ(ids.GetSize(), 3);
            // The list runs from the bottom of the stack to the top. A and B go above C but keep
            // their order between themselves.
            EXPECT_EQ(ids[0], abc.c);
            EXPECT_EQ(ids[1], abc.a);
            EXPECT_EQ(ids[2], abc.b);
        });
}

TEST(EditCommands, CombiningAndBreakingMakePlainGraphs)
{
    CommandDocument doc;
    const int rect = doc.AddRect(10, 10, 30, 30);
    const int ellipse = doc.AddEllipse(60, 60, 10, 5);
    doc.Select({rect, ellipse});
    ExpectOneUndoableChange(
        doc, "combine", [&] { doc.Run(ID_ARRANGE_COMBINE); },
        [&] {
            CWordArray ids;
            ASSERT_EQ(doc.Pool().GetAllEleID(ids, 0), 1);
            CRingArray rings;
            doc.Pool().GetRealPureGraphRing(rings, ids[0]);
            // One element remains, and both outlines live on in it as separate rings.
            EXPECT_EQ(rings.GetRingNumbers(), 2);
        });

    doc.Renew();
    // The setup is the reverse of combining: one element with three rings that do not touch, which
    // must come apart into three elements.
    const int three = doc.AddRings({CDRect(0, 0, 10, 10), CDRect(20, 0, 30, 10), CDRect(40, 0, 50, 10)});
    doc.Select({three});
    ExpectOneUndoableChange(doc, "break", [&] { doc.Run(ID_ARRANGE_BREAK); }, [&] { EXPECT_EQ(doc.Count(), 3); });
}

TEST(EditCommands, DeleteAndCutRemoveTheSelection)
{
    CommandDocument doc;
    for (UINT nCommand : {static_cast<UINT>(ID_EDIT_DELETE), static_cast<UINT>(ID_EDIT_CUT)}) {
        doc.Renew();
        // A group goes whole and comes back whole.
        const Abc abc = AddAbc(doc);
        doc.Select({abc.a, abc.c});
        doc.Pool().CombineSelEle();
        // Only A and C were selected and grouped, so B is the one element left after either
        // command.
        ExpectOneUndoableChange(doc, "delete", [&] { doc.Run(nCommand); }, [&] { EXPECT_EQ(doc.Count(), 1); });
    }
    // Cut ran last in the loop. The main window's pool must then report one selected element,
    // although the group that was cut had two members.
    EXPECT_EQ(doc.host.Frame().GetFramePool().GetSelEleNumbers(), 1);
}


// Dialog controls the commands' dialogs are driven through.
enum : int {
    // These numbers have to match the controls of the program's dialogs. Control ids need to be
    // unique only within one dialog, which is why 1118 appears twice, for an envelope field and
    // for the angle of a transformation.
    CTRL_WIDTH = 1057,
    CTRL_DEFNUM_LEFT = 1404,
    CTRL_MOVE_RELX = 1114,
    CTRL_MULTI_HCOUNT = 1230,
    CTRL_MULTI_HSPACE = 1231,
    CTRL_MULTI_VCOUNT = 1233,
    CTRL_MULTI_VSPACE = 1234,
    CTRL_ENVELOPE_FIRST = 1104,
    CTRL_ENVELOPE_SECOND = 1058,
    CTRL_ENVELOPE_THIRD = 1118,
    CTRL_ENVELOPE_FOURTH = 1119,
    CTRL_KEEP_SOURCE = 1120,
    CTRL_BOLD_KEEP_SOURCE = 1353,
    CTRL_TOGRAPH_CHARS = 1291,
    CTRL_TOGRAPH_BROKEN = 1292,
    CTRL_SPLITTEXT_ROW = 1500,
    CTRL_QUICKINPUT_TEXT = 1243,
    CTRL_MIRROR_FIXED = 1126,
    CTRL_ROTATE_FIXED = 1117,
    CTRL_TRANSFORM_ANGLE = 1118,
    CTRL_PASTELINE_COUNT = 1012,
    CTRL_GRADUAL_HEIGHTS = 1201,
    CTRL_GRADUAL_STARTHEIGHT = 1203,
    CTRL_GRADUAL_ENDHEIGHT = 1032
};

// Makes a step that changes nothing and only looks at what the open dialog shows, so it can stand
// before the Click that closes it. The pointer is copied, not the text, so the caller must pass a
// string that outlives the step, such as a literal.
testkit::DialogStep ExpectText(int nID, const char* pszText)
{
    return [=](HWND dialog) {
        const std::vector<char> text = testkit::ItemText(dialog, nID);
        EXPECT_STREQ(text.data(), pszText) << nID;
    };
}

int CountRings(CItemPool& pool, int nID)
{
    CRingArray rings;
    pool.GetRealPureGraphRing(rings, nID);
    return rings.GetRingNumbers();
}

// Gives the rectangles of the elements on page 0 in the pool's order; HasRect searches them so
// that a test need not know in which order a command adds its results.
std::vector<CDRect> AllRects(CommandDocument& doc)
{
    CWordArray ids;
    doc.Pool().GetAllEleID(ids, 0);
    std::vector<CDRect> rects;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        rects.push_back(doc.Rect(ids[i]));
    return rects;
}

int HasRect(CommandDocument& doc, const CDRect& expected)
{
    for (const CDRect& rect : AllRects(doc)) {
        // The match is on the two-decimal text, as in ExpectRect, so a rectangle computed with a
        // tiny rounding error is still found.
        if (CommandDocument::RectText(rect) == CommandDocument::RectText(expected))
            return 1;
    }
    return 0;
}


TEST(EditCommands, DialogCommandsChangeTheDocumentAsTheirDialogsSay)
{
    // The setup builds and selects the elements and returns numbers for the check, mostly element
    // ids. The steps run in order on the command's dialog, and the check then gets the document
    // together with those numbers.
    struct Case {
        const char* pszName;
        UINT nCommand;
        std::function<std::vector<int>(CommandDocument&)> setup;
        std::vector<testkit::DialogStep> steps;
        std::function<void(CommandDocument&, const std::vector<int>&)> check;
    };
    const auto square = [](CommandDocument& doc) {
        const int a = doc.AddRect(10, 10, 30, 30);
        doc.Select({a});
        return std::vector<int>{a};
    };
    const auto squareAndB = [](CommandDocument& doc) {
        const int a = doc.AddRect(10, 10, 30, 30);
        const int b = doc.AddRect(50, 20, 70, 50);
        doc.Select({a, b});
        return std::vector<int>{a, b};
    };
    const auto text = [](const char* pszText) {
        return [=](CommandDocument& doc) {
            const int t = doc.AddText(20, 20, pszText);
            doc.Select({t});
            // The second number is the count of the text's rings, taken before the command,
            // because the text may no longer exist when the check needs it.
            return std::vector<int>{t, CountRings(doc.Pool(), t)};
        };
    };
    const Case cases[] = {
        {"place by numbers", ID_TRANS_BYNUMBER, square, {Type(CTRL_WIDTH, "40"), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>& ids) {
             // Only the width was typed, so the left edge and the height stay and the right edge
             // moves to 10 + 40 = 50.
             ExpectRect(doc.Rect(ids[0]), CDRect(10.0, 10.0, 50.0, 30.0), "place by numbers");
         }},
        {"multiple copies", ID_EDIT_MULTICOPY,
         [](CommandDocument& doc) {
             const int a = doc.AddRect(10, 10, 30, 20);
             doc.Select({a});
             return std::vector<int>{a};
         },
         {Type(CTRL_MULTI_HCOUNT, "3"), Type(CTRL_MULTI_HSPACE, "5"), Type(CTRL_MULTI_VCOUNT, "2"),
          Type(CTRL_MULTI_VSPACE, "5"), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>&) {
             // Three across and two down make 6 with the original included. The distance from one
             // to the next is the size plus the space: 20 + 5 = 25 across and 10 + 5 = 15 down.
             EXPECT_EQ(doc.Count(), 6);
             for (double dx : {0.0, 25.0, 50.0}) {
                 for (double dy : {0.0, 15.0})
                     EXPECT_TRUE(HasRect(doc, CDRect(10 + dx, 10 + dy, 30 + dx, 20 + dy))) << dx << " " << dy;
             }
         }},
        {"margin frame", ID_GRAPH_ADDFRAME, square, {Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>&) {
             // The frame and its source become one selected element with two rings. With the
             // dialog's values left as they are, the frame stands 1 outside the square on each
             // side, from 9 to 31.
             ASSERT_EQ(doc.Count(), 1);
             ASSERT_EQ(doc.Pool().GetSelEleNumbers(), 1);
             const int nFramed = doc.Pool().GetSelEleID(0);
             EXPECT_EQ(CountRings(doc.Pool(), nFramed), 2);
             ExpectRect(doc.Rect(nFramed), CDRect(9.0, 9.0, 31.0, 31.0), "margin frame");
         }},
        {"bold", ID_OUTLINE_BOLD, square, {Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>&) {
             EXPECT_GE(doc.Count(), 1);
             // The original rectangle must be gone: bold replaces the outline, while the next case
             // ticks the box that keeps the source and so expects it beside the new one.
             EXPECT_FALSE(HasRect(doc, CDRect(10.0, 10.0, 30.0, 30.0)));
         }},
        {"added outline kept with its source", ID_OUTLINE_ADD, square, {Click(CTRL_BOLD_KEEP_SOURCE), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>&) {
             EXPECT_GE(doc.Count(), 2);
             EXPECT_TRUE(HasRect(doc, CDRect(10.0, 10.0, 30.0, 30.0)));
         }},
        {"cylinder", ID_TRANS_CYLINDER, squareAndB,
         {ExpectText(CTRL_ENVELOPE_FIRST, "10"), ExpectText(CTRL_ENVELOPE_SECOND, "20"),
          ExpectText(CTRL_ENVELOPE_THIRD, "90"), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>&) {
             // The dialog must open with the three expected values. Of the two selected
             // rectangles, A is bent out of its shape while B stays exactly where it was.
             EXPECT_EQ(doc.Count(), 2);
             EXPECT_FALSE(HasRect(doc, CDRect(10.0, 10.0, 30.0, 30.0)));
             EXPECT_TRUE(HasRect(doc, CDRect(50.0, 20.0, 70.0, 50.0)));
         }},
        {"ring kept with its source", ID_TRANS_RING,
         [](CommandDocument& doc) {
             const int a = doc.AddRect(10, 10, 50, 30);
             doc.Select({a});
             return std::vector<int>{a};
         },
         {ExpectText(CTRL_ENVELOPE_THIRD, "20"), ExpectText(CTRL_ENVELOPE_FOURTH, "40"),
          Click(CTRL_KEEP_SOURCE), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>&) {
             EXPECT_EQ(doc.Count(), 2);
             EXPECT_TRUE(HasRect(doc, CDRect(10.0, 10.0, 50.0, 30.0)));
         }},
        {"art shape", ID_TRANS_ART, square, {Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>&) {
             EXPECT_EQ(doc.Count(), 1);
             EXPECT_FALSE(HasRect(doc, CDRect(10.0, 10.0, 30.0, 30.0)));
         }},
        {"text broken into a graph per ring", ID_TEXT_TOGRAPH, text("O8"), {Click(CTRL_TOGRAPH_BROKEN), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>& before) {
             // There must be one element for each ring counted before. Asking for at least 4 rings
             // in the two characters makes sure that a split by character, which gives 2, could
             // not pass.
             EXPECT_EQ(doc.Count(), before[1]);
             EXPECT_GE(before[1], 4);
         }},
        {"text split by rows", ID_TEXT_SPLIT, text("AB\r\nCD\r\nEF"), {Click(CTRL_SPLITTEXT_ROW), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>&) { EXPECT_EQ(doc.Count(), 3); }},
        {"quick input", ID_EDIT_QUICKINPUT, text("ABCDE"), {Type(CTRL_QUICKINPUT_TEXT, "VWXYZ"), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>& before) {
             // The text is read back through the element id from the setup, so the command must
             // change the text in place rather than replace the element.
             CString now;
             doc.Pool().GetTextSet()->GetTextPara(doc.Pool().GetRelTextID(before[0]), now);
             EXPECT_STREQ(now, "VWXYZ");
         }},
        {"move", ID_TRANS_MOVE, square, {Type(CTRL_MOVE_RELX, "10"), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>& ids) {
             ExpectRect(doc.Rect(ids[0]), CDRect(20.0, 10.0, 40.0, 30.0), "move");
         }},
        {"mirror at 90 degrees", ID_TRANS_MIRROR, squareAndB,
         {Click(CTRL_MIRROR_FIXED), Type(CTRL_TRANSFORM_ANGLE, "90"), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>& ids) {
             // The result fits a vertical axis through A's centre at x = 20: B's edges 50 and 70
             // become 2 * 20 - 50 = -10 and 2 * 20 - 70 = -30. The y values do not change.
             ExpectRect(doc.Rect(ids[1]), CDRect(-30.0, 20.0, -10.0, 50.0), "mirror");
         }},
        {"rotation by 90 degrees", ID_TRANS_ROTATE, squareAndB,
         {Click(CTRL_ROTATE_FIXED), Type(CTRL_TRANSFORM_ANGLE, "90"), Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>& ids) {
             // A quarter turn swaps B's width of 20 and height of 30. Only the sizes are compared,
             // so the check does not depend on the point the rotation goes round.
             const CDRect rect = doc.Rect(ids[1]);
             EXPECT_NEAR(rect.right - rect.left, 30.0, 1e-3);
             EXPECT_NEAR(rect.bottom - rect.top, 20.0, 1e-3);
         }},
        {"contours", ID_GRAPH_CONTOUR, square, {Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>&) {
             EXPECT_GE(doc.Count(), 2);
             EXPECT_TRUE(HasRect(doc, CDRect(10.0, 10.0, 30.0, 30.0)));
         }},
        {"graded heights", ID_TEXT_GRADUAL, text("ABCD"),
         {Click(CTRL_GRADUAL_HEIGHTS), Type(CTRL_GRADUAL_STARTHEIGHT, "5"), Type(CTRL_GRADUAL_ENDHEIGHT, "20"),
          Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>& ids) {
             // The heights run from 5 to 20, so the block as a whole has to be taller than 15.
             const CDRect rect = doc.Rect(ids[0]);
             EXPECT_GT(rect.bottom - rect.top, 15.0);
         }},
        {"text along a graph", ID_TEXT_ALONGLINE,
         [](CommandDocument& doc) {
             const int t = doc.AddText(20, 20, "ABCD");
             const int e = doc.AddEllipse(100, 100, 40, 30);
             doc.Select({t, e});
             return std::vector<int>{t};
         },
         {Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>& ids) {
             // The text's element id still leads to its text block after the fitting, and bit 0x10
             // of the block's direction value must then be set.
             CTextSet* pText = doc.Pool().GetTextSet();
             EXPECT_TRUE(pText->GetBlockAdvDrct(doc.Pool().GetRelTextID(ids[0])) & 0x10);
         }},
        {"smoothing", ID_OUTLINE_SMOOTHALL,
         [](CommandDocument& doc) {
             // The last point repeats the first to close the outline. The point (20, 2) puts a
             // slight bend into the top edge, so there is something to smooth.
             const int bent = doc.AddPolygon({CDPoint(0, 0), CDPoint(20, 2), CDPoint(40, 0), CDPoint(40, 20),
                                              CDPoint(0, 20), CDPoint(0, 0)});
             doc.Select({bent});
             return std::vector<int>{bent};
         },
         {Click(IDOK)},
         [](CommandDocument& doc, const std::vector<int>& ids) {
             ASSERT_EQ(doc.Pool().GetSelEleNumbers(), 1);
             // The smoothed outline takes the place of the old one: it has a new id and is
             // selected, and the count stays at 1.
             EXPECT_NE(doc.Pool().GetSelEleID(0), ids[0]);
             EXPECT_EQ(doc.Count(), 1);
         }},
    };
    CommandDocument doc;
    for (const Case& c : cases) {
        doc.Renew();
        const std::vector<int> ids = c.setup(doc);
        ExpectOneUndoableChange(
            doc, c.pszName,
            [&] {
                const testkit::DialogRun run = doc.RunWithDialog(c.nCommand, c.steps);
                // Without this check, a command that opened no dialog, or closed it before the
                // last step, could still pass on the strength of the check that follows.
                EXPECT_EQ(run.stepsRun, c.steps.size()) << c.pszName;
            },
            [&] { c.check(doc, ids); });
    }
}

TEST(EditCommands, OverlapRemovalTurnsTextsIntoGraphsInOneStep)
{
    CommandDocument doc;
    const int text = doc.AddText(20, 20, "AB");
    doc.Select({text});
    ExpectOneUndoableChange(
        doc, "overlap removal", [&] { doc.Run(ID_OUTLINE_DELINTERSECT); },
        [&] {
            CWordArray ids;
            ASSERT_GE(doc.Pool().GetAllEleID(ids, 0), 1);
            // Each element left on the page must belong to a set of type 1; a text that was not
            // turned into a graph would fail here.
            for (INT_PTR i = 0; i < ids.GetSize(); ++i)
                EXPECT_EQ(doc.Pool().GetRelBaseSet(ids[i])->GetSetType(), 1);
        });
}

TEST(EditCommands, SplitRotateAndMirrorCommandsHandTheirToolsToTheMainWindow)
{
    CommandDocument doc;
    const int a = doc.AddRect(10, 10, 30, 30);
    const int b = doc.AddRect(50, 20, 70, 50);
    doc.Select({a, b});
    // Cancelling must not start a tool. The same command is then confirmed, so the tool found
    // afterwards comes from OK alone.
    doc.RunWithDialog(ID_SPLIT_LINES, {Click(IDCANCEL)});
    EXPECT_EQ(doc.host.Frame().GetOperator(), nullptr);
    doc.RunWithDialog(ID_SPLIT_LINES, {Click(IDOK)});
    auto* pLines = dynamic_cast<CPalSplitOperator*>(doc.host.Frame().GetOperator());
    ASSERT_NE(pLines, nullptr);
    // The dialog was confirmed as it opened, so 10 and 2 are the values it offers. The tool's
    // rectangle encloses both selected rectangles, from A's (10, 10) to B's (70, 50).
    EXPECT_EQ(pLines->interval1, 10.0);
    EXPECT_EQ(pLines->interval2, 2.0);
    EXPECT_EQ(CommandDocument::RectText(pLines->slctRect), "[10.00 10.00 70.00 50.00]");
    doc.RunWithDialog(ID_SPLIT_RAYS, {Click(IDOK)});
    auto* pRays = dynamic_cast<CRaySplitOperator*>(doc.host.Frame().GetOperator());
    ASSERT_NE(pRays, nullptr);
    // 15 degrees in radians, with pi cut to eight decimals. The tolerance is so tight that the
    // tool has to use the same shortened value: with full pi the result would differ by about
    // 3e-10 and fail.
    EXPECT_NEAR(pRays->intervalAngle1, 15.0 * 3.14159265 / 180.0, 1e-12);
    doc.RunWithDialog(ID_SPLIT_RINGS, {Click(IDOK)});
    EXPECT_NE(dynamic_cast<CRingSplitOperator*>(doc.host.Frame().GetOperator()), nullptr);
    // No tool is ended between these commands, so each new one must take the place of the one
    // before it.
    doc.RunWithDialog(ID_TRANS_ROTATE, {Click(IDOK)});
    EXPECT_NE(dynamic_cast<CRotateOperator*>(doc.host.Frame().GetOperator()), nullptr);
    doc.RunWithDialog(ID_TRANS_MIRROR, {Click(IDOK)});
    EXPECT_NE(dynamic_cast<CMirrorOperator*>(doc.host.Frame().GetOperator()), nullptr);
    EXPECT_EQ(doc.host.Frame().GetCurToolID(), static_cast<UINT>(ID_TOOL_LINE));
    // The mirror tool is ended before the skew is tried, so the dumps on both sides of that
    // command are taken without a running tool.
    doc.host.Frame().EndOperator();
    // A skew without a checked direction changes nothing.
    const std::string before = doc.Dump();
    doc.RunWithDialog(ID_TRANS_SKEW, {Click(IDOK)});
    EXPECT_EQ(doc.Dump(), before);
}

// Commands that add elements to a document whose element table has fewer
// ids free than they need: refused with one message, the document and its
// undo steps as they were. The table is filled with picture records on no page.
TEST(EditCommands, CommandsNeedingMoreIdsThanAreFreeChangeNothing)
{
    struct Case {
        const char* pszName;
        UINT nCommand;
        std::function<void(CommandDocument&)> setup;
        // The number of ids left free for the command, chosen below what it needs: a paste needs 1
        // and finds 0, a 3 by 2 grid adds 5 copies and finds 4, and three characters find 2.
        int nFree;
        std::vector<testkit::DialogStep> steps;
    };
    // Three characters of six rings.
    auto selectText = [](CommandDocument& doc) { doc.Select({doc.AddText(20, 20, "O8T")}); };
    // The copy is made during the setup, so that there is something to paste once the table is
    // full.
    auto copyOne = [](CommandDocument& doc) {
        doc.Select({doc.AddRect(10, 10, 30, 20)});
        doc.Run(ID_EDIT_COPY);
    };
    const Case cases[] = {
        {"paste", ID_EDIT_PASTE, copyOne, 0, {Type(CTRL_MOVE_RELX, "10"), Click(IDOK)}},
        {"multiple copies", ID_EDIT_MULTICOPY, [](CommandDocument& doc) { doc.Select({doc.AddRect(10, 10, 30, 20)}); },
         4, {Type(CTRL_MULTI_HCOUNT, "3"), Type(CTRL_MULTI_VCOUNT, "2"), Click(IDOK)}},
        {"copies along a line", ID_EDIT_PASTELINE,
         [&](CommandDocument& doc) {
             // The small rectangle has to be copied first: copyOne selects it, and only the later
             // selection makes the large rectangle the line along which the copies go.
             copyOne(doc);
             doc.Select({doc.AddRect(100, 100, 140, 140)});
         },
         3, {Type(CTRL_PASTELINE_COUNT, "4"), Click(IDOK)}},
        {"break", ID_ARRANGE_BREAK,
         [](CommandDocument& doc) {
             // Three separate rings need three elements, and with only 2 ids free the command must
             // refuse, even though the source would give its own id back.
             doc.Select({doc.AddRings({CDRect(0, 0, 10, 10), CDRect(20, 0, 30, 10), CDRect(40, 0, 50, 10)})});
         },
         2, {}},
        {"text to one graph", ID_TEXT_TOGRAPH, selectText, 0, {Click(IDOK)}},
        {"text to a graph per character", ID_TEXT_TOGRAPH, selectText, 2, {Click(CTRL_TOGRAPH_CHARS), Click(IDOK)}},
        {"text to a graph per ring", ID_TEXT_TOGRAPH, selectText, 4, {Click(CTRL_TOGRAPH_BROKEN), Click(IDOK)}},
    };
    for (const Case& c : cases) {
        CommandDocument doc;
        c.setup(doc);
        CItemPool& pool = doc.Pool();
        const int nPictures = pool.GetImageSetIndex();
        // The table is filled after the setup, which needs ids itself. The free count is read once
        // and i runs down from it: with 10 free and 4 wanted, i goes from 10 to 5 and six records
        // are added, each with a different number.
        for (int i = pool.FreeEleIDs(); i > c.nFree; --i)
            ASSERT_GE(pool.AddAnSingleEle(nPictures, i), 0);
        doc.host.Doc()->SetModifiedFlag(FALSE);
        // The dump, the step number and the cleared flag are taken after the filling, so the
        // filling itself cannot pass for a change made by the command.
        const std::string before = doc.Dump();
        const int nStep = doc.Undo().GetCurrentStep();
        testkit::MessageBoxRecorder boxes;
        // Breaking opens no dialog, so it is run directly; the other commands must be refused even
        // though their dialogs were filled in and confirmed.
        if (c.steps.empty())
            doc.Run(c.nCommand);
        else
            doc.RunWithDialog(c.nCommand, c.steps);
        EXPECT_EQ(boxes.Boxes().size(), 1u) << c.pszName;
        EXPECT_EQ(doc.Dump(), before) << c.pszName;
        EXPECT_EQ(doc.Undo().GetCurrentStep(), nStep) << c.pszName;
        // The count of free ids must be the same as before, so a command that took some ids and
        // then gave up has to have returned them.
        EXPECT_EQ(pool.FreeEleIDs(), c.nFree) << c.pszName;
        EXPECT_FALSE(doc.host.Doc()->IsModified()) << c.pszName;
    }
}

} // namespace editcommandtest
