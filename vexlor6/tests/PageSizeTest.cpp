// The page size and welcome dialogs as a user drives them, and the document commands: a new
// document's page, resizing the page with its contents placed, the older program's font paths
// and the line-break characters.
#include "DlgPageSize.h"
#include "DialogSteps.h"
#include "ShellHost.h"

#include <itempool/SettingsFile.h>
#include <testkit/DialogDriver.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <string>
#include <vector>

using shellhost::OutputFile;
using shellhost::ShellHost;
using shellhost::WriteSetting;

namespace {

// The new-file command of the application.
INT_PTR NewFromApp()
{
    // OnFileNew returns nothing while the dialog script wants a callable with a result, so the 0
    // carries no meaning.
    AfxGetApp()->OnFileNew();
    return 0;
}

// Width over height of the white page the preview shows; 0 without one.
double PreviewAspect(const testkit::Pixels& preview)
{
    // The bounds start inside out, so the first white pixel sets all four and a picture without
    // white leaves right below left.
    int left = preview.width, right = -1, top = preview.height, bottom = -1;
    for (int y = 0; y < preview.height; ++y) {
        for (int x = 0; x < preview.width; ++x) {
            // Only pure white counts, and one white pixel anywhere widens the box, so the preview
            // must show no other white than the page.
            if (preview.At(x, y) != 0xFFFFFF)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // Without this check a preview with no white would give -width over -height, which is the
    // shape of the control itself and looks like a real answer.
    if (right < left)
        return 0.0;
    // Both ends belong to the page, hence the + 1: columns 10 to 109 are 100 pixels, rows 20 to 69
    // are 50, and the result is 2.0.
    return static_cast<double>(right - left + 1) / (bottom - top + 1);
}

} // namespace

// The page offered opens under its paper's name and its way round; a named paper takes no typed
// sizes and turns with the orientation.
TEST(WelcomeDialog, PapersAndOrientationGiveThePageSize)
{
    // The user's own entry comes first in the list, so A4 is item 1, B5 item 2 and Odd item 3.
    dialogsteps::SettingsSection papers("Paper Size", {{"A4", "210X297"}, {"B5", "182X257"}, {"Odd", "210.5 x"}});
    struct Case {
        const char* name;
        float fWidth, fHeight;  // offered
        std::vector<std::pair<int, int>> actions;  // (control, combo item or -1 for a click)
        float fExpectedWidth, fExpectedHeight;
        // Whether both size boxes take typing just before OK is pressed.
        bool bEditable;
        const char* paper;  // named at the end
        int nOrientation;
    };
    // The text of item 0, expected when the offered size fits no named paper and also when the
    // user picks that item.
    const char* own = "[用户自定义]";
    // Some cases traced: B5 is stored as 182 by 257 and, picked while the page lies, comes out as
    // 257 by 182. Picking A4 and then item 0 keeps 210 by 297 but opens the boxes. "210.5 x" is
    // read as 210, then 5, because the point ends the first number, and the orientation stays
    // upright although that page is wider than high. 123.456 rounds up to 123.46 and 99.994 down
    // to 99.99.
    const Case cases[] = {
        {"a4 offered is named", 210, 297, {}, 210, 297, false, "A4", 0},
        {"a4 offered lying is named lying", 297, 210, {}, 297, 210, false, "A4", 1},
        {"a4 turned stays a4", 210, 297, {{IDC_WELCOME_LANDSCAPE, -1}}, 297, 210, false, "A4", 1},
        {"other sizes are the user's own", 200, 300, {}, 200, 300, true, own, 0},
        {"a named paper", 200, 300, {{IDC_PAPER_LIST, 1}}, 210, 297, false, "A4", 0},
        {"a named paper lying", 300, 200, {{IDC_WELCOME_LANDSCAPE, -1}, {IDC_PAPER_LIST, 2}}, 257, 182, false, "B5", 1},
        {"the user's own again", 200, 300, {{IDC_PAPER_LIST, 1}, {IDC_PAPER_LIST, 0}}, 210, 297, true, own, 0},
        {"a decimal point ends a number", 200, 300, {{IDC_PAPER_LIST, 3}}, 210, 5, false, "Odd", 0},
        {"portrait turns the user's page", 300, 200, {{IDC_WELCOME_PORTRAIT, -1}}, 200, 300, true, own, 0},
        {"landscape turns it back", 300, 200, {{IDC_WELCOME_PORTRAIT, -1}, {IDC_WELCOME_LANDSCAPE, -1}}, 300, 200, true,
         own, 1},
        {"rounded to hundredths", 123.456f, 99.994f, {}, 123.46f, 99.99f, true, own, 1},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so no paper or orientation carries over from the one before.
        CDlgWelcome dialog;
        // These members work both ways: they hold the page offered before the dialog runs and the
        // page chosen after OK.
        dialog.m_fWidth = c.fWidth;
        dialog.m_fHeight = c.fHeight;
        bool bEditable = false;
        std::string paper;
        const INT_PTR result = dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                                        // The order matters: landscape is clicked before B5 is
                                        // picked, and A4 is picked before the return to the user's
                                        // own size.
                                        for (const auto& action : c.actions) {
                                            if (action.second < 0)
                                                testkit::ClickButton(hDialog, action.first);
                                            else
                                                dialogsteps::ChooseItem(hDialog, action.first, action.second);
                                        }
                                        // Read before OK is clicked, since the controls are gone
                                        // once the dialog has closed.
                                        bEditable = dialogtest::Enabled(hDialog, IDC_PAPER_WIDTH) && dialogtest::Enabled(hDialog, IDC_PAPER_HEIGHT);
                                        paper = dialogtest::Text(hDialog, IDC_PAPER_LIST);
                                        testkit::ClickButton(hDialog, IDOK);
                                    }});
        EXPECT_EQ(result, IDOK) << c.name;
        // This comparison allows only a few units in the last place of a float, so an unrounded
        // 123.456 would not pass for 123.46.
        EXPECT_FLOAT_EQ(dialog.m_fWidth, c.fExpectedWidth) << c.name;
        EXPECT_FLOAT_EQ(dialog.m_fHeight, c.fExpectedHeight) << c.name;
        EXPECT_EQ(bEditable, c.bEditable) << c.name;
        EXPECT_EQ(paper, c.paper) << c.name;
        EXPECT_EQ(dialog.m_nOrientation, c.nOrientation) << c.name;
    }
}

// The page-size dialog, on the same papers, names the page's paper too.
TEST(PageSizeDialog, ThePagesPaperIsNamed)
{
    dialogsteps::SettingsSection papers("Paper Size", {{"A4", "210X297"}, {"B5", "182X257"}});
    // 257 by 182 is B5 lying down, so the name has to be found for either way round; 100 by 50
    // fits neither paper.
    const struct {
        float fWidth, fHeight;
        const char* paper;
        bool bEditable;
    } cases[] = {{182, 257, "B5", false}, {257, 182, "B5", false}, {100, 50, "[用户自定义]", true}};
    for (const auto& c : cases) {
        CDlgPageSize dialog;
        dialog.m_fWidth = c.fWidth;
        dialog.m_fHeight = c.fHeight;
        std::string paper;
        bool bEditable = false;
        dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                                  paper = dialogtest::Text(hDialog, IDC_PAPER_LIST);
                                  bEditable = dialogtest::Enabled(hDialog, IDC_PAPER_WIDTH);
                                  // Cancel is enough, as only what the dialog shows on opening is
                                  // checked.
                                  testkit::ClickButton(hDialog, IDCANCEL);
                              }});
        EXPECT_EQ(paper, c.paper) << c.fWidth << " x " << c.fHeight;
        EXPECT_EQ(bEditable, c.bEditable) << c.fWidth << " x " << c.fHeight;
    }
}

// Return in a size box must act as "go on" and not as OK. The dialog therefore has to survive the
// first step, and the second step, which looks at focus and preview, runs on the same open dialog.
TEST(WelcomeDialog, EnterInASizeBoxMovesOnAndShowsThePage)
{
    // With no papers at all the list lacks even the user's own entry, which the count of 0 checks.
    dialogsteps::SettingsSection none("Paper Size", {});
    CDlgWelcome dialog;
    dialog.m_fWidth = 100;
    dialog.m_fHeight = 100;
    // Starts at -1 so that a step that never ran cannot pass for an empty list.
    int nPaperItems = -1;
    testkit::Pixels preview;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                     nPaperItems = static_cast<int>(SendDlgItemMessageA(hDialog, IDC_PAPER_LIST, CB_GETCOUNT, 0, 0));
                     // The keys below go to whichever window has the focus, and the second step
                     // checks that the focus has left this box.
                     SetFocus(GetDlgItem(hDialog, IDC_PAPER_HEIGHT));
                     testkit::SetItemText(hDialog, IDC_PAPER_HEIGHT, "50");
                     // A key sent straight to the box does not pass through the dialog's message
                     // loop, which is where Return becomes IDOK, so that command is sent
                     // separately after it.
                     SendMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
                     SendMessageA(GetFocus(), WM_KEYUP, VK_RETURN, 0);
                     SendMessageA(hDialog, WM_COMMAND, IDOK, 0);
                 },
                 [&](HWND hDialog) {
                     EXPECT_NE(GetDlgCtrlID(GetFocus()), IDC_PAPER_HEIGHT) << "the focus went on";
                     UpdateWindow(hDialog);
                     preview = testkit::ClientPixels(GetDlgItem(hDialog, IDC_WELCOME_PREVIEW));
                     testkit::ClickButton(hDialog, IDOK);
                 }});
    EXPECT_EQ(nPaperItems, 0) << "without named papers the list is empty";
    // The typed 50 is taken, and the width is still the 100 offered, which makes the 2.0 expected
    // of the preview.
    EXPECT_FLOAT_EQ(dialog.m_fHeight, 50.0f);
    // The page is drawn white, twice as wide as high.
    EXPECT_NEAR(PreviewAspect(preview), 2.0, 0.1);
}

// No Return and no button comes between typing and measuring, so the preview has to react to the
// change of text alone.
TEST(WelcomeDialog, ThePreviewFollowsTheSizesAsTheyAreTypedAndThePaperListDraws)
{
    dialogsteps::SettingsSection papers("Paper Size", {{"A4", "210X297"}});
    const struct {
        const char* width;
        const char* height;
        double dAspect;
    } typed[] = {{"200", "50", 4.0}, {"60", "120", 0.5}};
    CDlgWelcome dialog;
    dialog.m_fWidth = 100;
    dialog.m_fHeight = 100;
    std::vector<double> aspects;
    testkit::Pixels list;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
        const HWND hPreview = GetDlgItem(hDialog, IDC_WELCOME_PREVIEW);
        for (const auto& t : typed) {
            // Between the two boxes the page is a mixture, such as 200 by the old 100, so it is
            // measured only after both are filled.
            testkit::SetItemText(hDialog, IDC_PAPER_WIDTH, t.width);
            testkit::SetItemText(hDialog, IDC_PAPER_HEIGHT, t.height);
            // Paints the preview at once; otherwise the pixels read next could still show the
            // previous size.
            UpdateWindow(hPreview);
            aspects.push_back(PreviewAspect(testkit::ClientPixels(hPreview)));
        }
        UpdateWindow(hDialog);
        testkit::WritePng(OutputFile("welcome-dialog.png"), testkit::WindowPixels(hDialog));
        list = testkit::ClientPixels(GetDlgItem(hDialog, IDC_PAPER_LIST));
        testkit::ClickButton(hDialog, IDCANCEL);
    }});
    // Stops here if the step did not measure both pairs, because the loop matches aspects to typed
    // sizes by index.
    ASSERT_EQ(aspects.size(), 2u);
    // The allowance is a tenth of the expected value, 0.4 for 4.0 and 0.05 for 0.5, as the page is
    // drawn in whole pixels.
    for (size_t i = 0; i < aspects.size(); ++i)
        EXPECT_NEAR(aspects[i], typed[i].dAspect, typed[i].dAspect / 10) << typed[i].width << " x " << typed[i].height;
    ASSERT_GT(list.width, 0);
    // Text and frame may be black, but they stay below a tenth of the area; a list painted black
    // would not.
    EXPECT_LT(list.Count(0x000000), list.width * list.height / 10) << "the paper list is not black";
}

// The same command runs three times on one host: cancelled, accepted with a typed size, and left
// through the button that opens a saved file. Each run relies on the state the previous one left.
TEST(NewDocument, TheWelcomeDialogSetsThePageOrOpensADocument)
{
    ShellHost host(false);
    testkit::RunDialogScript(
        [&] { return NewFromApp(); },
        {[](HWND dialog) { testkit::ClickButton(dialog, IDCANCEL); }});
    EXPECT_EQ(host.Doc(), nullptr) << "cancelled: no document window";

    testkit::RunDialogScript([&] { return NewFromApp(); },
                             {[](HWND dialog) {
                                 // The user's own size, typed.
                                 dialogsteps::ChooseItem(dialog, IDC_PAPER_LIST, 0);
                                 // A named paper keeps the boxes disabled, so the user's own entry
                                 // is chosen before anything is typed.
                                 EXPECT_TRUE(dialogtest::Enabled(dialog, IDC_PAPER_WIDTH));
                                 testkit::SetItemText(dialog, IDC_PAPER_WIDTH, "120");
                                 testkit::SetItemText(dialog, IDC_PAPER_HEIGHT, "80");
                                 testkit::ClickButton(dialog, IDOK);
                             }});
    host.Pump();
    // Everything below goes through Doc(), so the test cannot go on without a document.
    ASSERT_NE(host.Doc(), nullptr);
    EXPECT_EQ(host.Doc()->m_PageRect.right, 120.0);
    EXPECT_EQ(host.Doc()->m_PageRect.bottom, 80.0);

    // "Open an old file" opens the document chosen in its place.
    host.AddRectangle(CDPoint(1, 1), CDPoint(5, 5));
    // The saved file holds exactly one rectangle, by which the reopened document is recognised at
    // the end.
    const std::string path = OutputFile("welcomed.vx6");
    host.Doc()->OnSaveDocument(path.c_str());
    // MFC asks about saving when a modified document closes; with the flag cleared no question box
    // interrupts CloseDocument.
    host.Doc()->SetModifiedFlag(FALSE);
    host.CloseDocument();
    // The first step answers the welcome dialog and the second the file dialog it opens. The click
    // is posted so that the first step can end before the file dialog comes up.
    testkit::RunDialogScript([&] { return NewFromApp(); },
                             {[](HWND dialog) { dialogtest::PostClick(dialog, IDC_WELCOME_OPEN); },
                              [path](HWND dialog) {
                                  testkit::SetItemText(dialog, dialogsteps::FILE_NAME_BOX, path.c_str());
                                  testkit::ClickButton(dialog, IDOK);
                              }});
    host.Pump();
    ASSERT_NE(host.Doc(), nullptr);
    EXPECT_EQ(std::string(host.Doc()->GetPathName()), path);
    CWordArray ids;
    // One element shows that the contents were read and not just the path taken.
    EXPECT_EQ(host.Pool().GetAllEleID(ids, 0), 1);
}

namespace {

// Resizes the page of a document holding a rectangle and a page border.
CDPoint MovedBy(int nPosition, double dWidth, double dHeight)
{
    // A new host for each call, so every position starts from the same page and the same
    // rectangle.
    ShellHost host;
    host.Doc()->m_PageRect = CDRect(0.0, 0.0, 100.0, 50.0);
    const int nID = host.AddRectangle(CDPoint(10, 10), CDPoint(20, 20));
    tagBORDERPARA border = {};
    border.nKind = 1;
    border.dWidth = 100.0;
    border.dHeight = 50.0;
    border.dBandWidth = 2.0;
    host.Pool().SetNewBorder(border);
    // A negative number means there is no border element; the border checks are then left out and
    // the rest still runs.
    const int nBorder = host.Pool().GetBorderID();
    const CDRect borderBefore = nBorder >= 0 ? host.Pool().GetEleRectOut(nBorder) : CDRect();
    // The set-up changes the document too, so the flag is cleared here and IsModified below speaks
    // for the command alone.
    host.Doc()->SetModifiedFlag(FALSE);
    // Only the difference to the later rectangle is used, so whatever the outer rectangle adds
    // around the shape cancels out.
    const CDRect before = host.Pool().GetEleRectOut(nID);
    char width[16], height[16];
    // %g writes 110.0 as "110", the way a user would type it.
    std::snprintf(width, sizeof(width), "%g", dWidth);
    std::snprintf(height, sizeof(height), "%g", dHeight);
    // SendMessage comes back only when the dialog has closed, so the checks after this see the
    // resized page.
    testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, ID_DOC_PAGESIZE)); },
        {[&](HWND dialog) {
            testkit::SetItemText(dialog, IDC_PAPER_WIDTH, width);
            testkit::SetItemText(dialog, IDC_PAPER_HEIGHT, height);
            dialogsteps::ChooseItem(dialog, IDC_OLD_POSITION, nPosition);
            testkit::ClickButton(dialog, IDOK);
        }});
    EXPECT_EQ(host.Doc()->m_PageRect.right, dWidth);
    EXPECT_EQ(host.Doc()->m_PageRect.bottom, dHeight);
    EXPECT_TRUE(host.Doc()->IsModified());
    if (nBorder >= 0) {
        // The border belongs to the page and not to the old contents, so it must not take part in
        // the move.
        const CDRect borderAfter = host.Pool().GetEleRectOut(nBorder);
        EXPECT_EQ(borderAfter.left, borderBefore.left) << "the page border stays";
    }
    const CDRect after = host.Pool().GetEleRectOut(nID);
    return CDPoint(after.left - before.left, after.top - before.top);
}

} // namespace

// The page grows from 100 by 50 to 110 by 60, 10 each way. Centred contents move by half of that,
// (5, 5); contents kept at the right move 10 across, and those kept at the bottom move 10 down.
TEST(PageSizeCommand, TheOldContentsGoWhereTheDialogSays)
{
    dialogsteps::SettingsSection places(
        "BACKGRID", {{"Prop0", "自定义"}, {"Prop1", "中心"}, {"Prop2", "左上"}, {"Prop3", "左下"}, {"Prop4", "右上"}, {"Prop5", "右下"}},
        true);
    struct Case {
        int nPosition;
        CDPoint offset;
    };
    const Case cases[] = {{OLDPAGE_CENTRE, CDPoint(5, 5)},       {OLDPAGE_TOPLEFT, CDPoint(0, 0)},
                          {OLDPAGE_BOTTOMLEFT, CDPoint(0, 10)},  {OLDPAGE_TOPRIGHT, CDPoint(10, 0)},
                          {OLDPAGE_BOTTOMRIGHT, CDPoint(10, 10)}};
    for (const Case& c : cases) {
        const CDPoint moved = MovedBy(c.nPosition, 110.0, 60.0);
        EXPECT_NEAR(moved.x, c.offset.x, 1e-9) << c.nPosition;
        EXPECT_NEAR(moved.y, c.offset.y, 1e-9) << c.nPosition;
    }
}

// OK is pressed without any editing, so the rewriting alone must split the entries: "，。 a" gives
// three without its space, "b" gives the fourth.
TEST(PunctuationCommand, EachCharacterOfTheEditedListsIsOneEntry)
{
    // Entries left from an earlier run would add to the four expected, so the section is emptied
    // first.
    WriteSetting("FORBID HEAD", nullptr, nullptr);
    // The two full-width marks take more than one byte each, so splitting by bytes would tear them
    // apart.
    WriteSetting("FORBID HEAD", "Prop0", "，。 a");
    WriteSetting("FORBID HEAD", "Prop1", "b");
    WriteSetting("VERT ROTATE", nullptr, nullptr);
    ShellHost host;
    testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(host.Frame().SendMessage(WM_COMMAND, ID_DOC_PUNCTUATION)); },
        {[](HWND dialog) { testkit::ClickButton(dialog, IDOK); }});
    CStringArray values, keys;
    GetININameString("FORBID HEAD", values, keys);
    // The loop below reads four values and four keys by index.
    ASSERT_EQ(values.GetSize(), 4);
    const char* expected[] = {"，", "。", "a", "b"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(values[i]), expected[i]);
        // The keys are numbered anew: "b" was stored under Prop1 and ends under Prop3.
        EXPECT_EQ(std::string(keys[i]), "Prop" + std::to_string(i));
    }
    WriteSetting("FORBID HEAD", nullptr, nullptr);
}

// The command runs twice, once with the older program's settings file in the Windows folder and
// once without it, and each run must show exactly one message box.
TEST(OldFontPathCommand, PathsOfTheOlderProgramAreTakenOver)
{
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string oldSettings = std::string(windows) + "\\vexlor5.ini";
    WritePrivateProfileStringA("ENGLISH2", "PATH", "C:\\fonts\\english", oldSettings.c_str());
    // Clears the new program's own entry, so the path read back below can only come from the
    // command.
    WriteSetting("ENGLISH2", nullptr, nullptr);
    ShellHost host;
    {
        testkit::MessageBoxRecorder boxes;
        host.Frame().SendMessage(WM_COMMAND, ID_DOC_OLDFONTPATH);
        // The next line reads the first box, so there must be one.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].type & MB_ICONINFORMATION, 0u);
    }
    CString section("ENGLISH2");
    char value[127] = {};
    GetINIString(section, const_cast<char*>("PATH"), value);
    EXPECT_EQ(std::string(value), "C:\\fonts\\english");
    // With the file gone the second command finds no old path and has to answer with a warning.
    DeleteFileA(oldSettings.c_str());
    {
        // A new recorder counts from zero, so the box of the first run is not included.
        testkit::MessageBoxRecorder boxes;
        host.Frame().SendMessage(WM_COMMAND, ID_DOC_OLDFONTPATH);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].type & MB_ICONEXCLAMATION, 0u);
    }
    WriteSetting("ENGLISH2", nullptr, nullptr);
}
