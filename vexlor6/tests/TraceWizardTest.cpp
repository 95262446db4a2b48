// The tracing wizard driven through its pages: a picture traced colour by colour gives one
// graph element per colour whose outlines cover the picture's pixels of that colour, the
// clustering page comes only for more than two colours and going back from it shows the picture
// as it was, strips are as long as the dark runs at the output width, and the results join the
// document as one undo step.
#include "PictureFixtures.h"
#include "ShellHost.h"
#include "TraceWizard.h"

#include <classlib/File.h>
#include <itempool/GraphSet.h>
#include <itempool/ImageSet.h>
#include <itempool/UndoRedo.h>
#include <rastview/DibRead.h>

#include <testkit/DialogDriver.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using shellhost::ShellHost;

namespace tracewizardtest {

const int FILE_NAME = 1148;

HDIB ReadPicture(const std::string& path)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return nullptr;
    return setBMPDIBData(&file);
}

// The picture element of the file at the rectangle, selected alone.
int AddSelectedPicture(ShellHost& host, const std::string& path, const CDRect& rect)
{
    CItemPool& pool = host.Pool();
    const int nIndex = pool.GetImageSet()->AddAnImage(ReadPicture(path), rect, 0);
    const int nID = pool.AddAnEle(pool.GetImageSetIndex(), nIndex, 0);
    host.Select({nID});
    return nID;
}

HWND CurrentPage(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

bool PageHas(HWND sheet, int nControl)
{
    return GetDlgItem(CurrentPage(sheet), nControl) != nullptr;
}

testkit::DialogStep OpenFile(const std::string& path)
{
    return [path](HWND dialog) {
        testkit::SetItemText(dialog, FILE_NAME, path.c_str());
        testkit::ClickButton(dialog, IDOK);
    };
}

int ElementCount(ShellHost& host)
{
    CWordArray ids;
    return host.Pool().GetAllEleID(ids, 0);
}

bool IsSelected(ShellHost& host, int nID)
{
    for (int i = 0; i < host.Pool().GetSelEleNumbers(); ++i) {
        if (host.Pool().GetSelEleID(i) == nID)
            return true;
    }
    return false;
}

int ColourOf(ShellHost& host, int nID)
{
    CItemPool& pool = host.Pool();
    const int nIndex = pool.GetGraphSet()->GetEleAttr(pool.GetEleTypeID(nID)).nColorIndex;
    return static_cast<int>(pool.GetRGBColor(nIndex));
}

} // namespace tracewizardtest

using namespace picturefixtures;
using namespace tracewizardtest;

// The preview lies within the page, right of every control of it.
void ExpectPreviewBesideThePage(HWND hSheet)
{
    HWND hPage = CurrentPage(hSheet);
    RECT preview = {};
    RECT page = {};
    GetWindowRect(GetDlgItem(hSheet, IDC_TRACE_PREVIEW), &preview);
    GetWindowRect(hPage, &page);
    EXPECT_GT(preview.right - preview.left, 0);
    EXPECT_LE(preview.right, page.right);
    EXPECT_LE(preview.bottom, page.bottom);
    for (HWND hChild = GetWindow(hPage, GW_CHILD); hChild != nullptr; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        RECT control = {};
        GetWindowRect(hChild, &control);
        EXPECT_LE(control.right, preview.left) << GetDlgCtrlID(hChild);
    }
}

TEST(TraceWizard, ABlackAndWhitePictureIsTracedWithoutClusteringIntoOneUndoStep)
{
    ShellHost host;
    const CDRect rect(20.0, 30.0, 20.0 + SAMPLE_WIDTH * 0.2, 30.0 + SAMPLE_HEIGHT * 0.2);
    const int nPicture = AddSelectedPicture(host, WriteSample("trace_bw.bmp", false), rect);
    host.Doc()->SetModifiedFlag(FALSE);
    std::string colours;
    bool bSecondPage = false;
    const testkit::DialogRun run = RunCommand(host, ID_IMAGE_CONVERT,
                                              {[&](HWND sheet) {
                                                   colours = testkit::ItemText(CurrentPage(sheet), IDC_TRACE_COLORS).data();
                                                   ExpectPreviewBesideThePage(sheet);
                                                   Press(PSBTN_NEXT)(sheet);
                                               },
                                               [&](HWND sheet) {
                                                   bSecondPage = PageHas(sheet, IDC_TRACE_PRECISION_HIGH);
                                                   Press(PSBTN_FINISH)(sheet);
                                               }});
    EXPECT_EQ(run.stepsRun, 2u);
    EXPECT_EQ(colours, "2");
    EXPECT_TRUE(bSecondPage);
    CWordArray ids;
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 2);
    const int nTraced = ids[0] == nPicture ? ids[1] : ids[0];
    EXPECT_EQ(ColourOf(host, nTraced), static_cast<int>(BLACK));
    EXPECT_TRUE(IsSelected(host, nTraced));
    ExpectCovers(host.Pool(), nTraced, rect, SampleMask(1, false));
    EXPECT_TRUE(host.Doc()->IsModified());
    host.Doc()->m_UndoRedo.DoUndo();
    EXPECT_EQ(ElementCount(host), 1);
    EXPECT_FALSE(host.Doc()->m_UndoRedo.CanBeUndo());
}

// Going back from the clustering page shows the picture as it was, and tracing then takes
// every colour of it; the picture read from the file joins the document with the outlines.
TEST(TraceWizard, ThreeColoursFromAFileGoThroughTheClusteringPage)
{
    ShellHost host;
    const std::string path = WriteSample("trace_red.bmp", true);
    HDIB hStart = nullptr;
    HDIB hApplied = nullptr;
    HDIB hBack = nullptr;
    bool bClustering = false;
    const testkit::DialogRun run = RunCommand(
        host, ID_IMAGE_CONVERT,
        {OpenFile(path), [&](HWND sheet) {
             hStart = reinterpret_cast<HDIB>(SendMessageA(sheet, TM_GETPREVIEW, 0, 0));
             Press(PSBTN_NEXT)(sheet);
         },
         [&](HWND sheet) {
             bClustering = PageHas(sheet, IDC_TRACE_CLASSLIST);
             testkit::ClickButton(CurrentPage(sheet), IDC_TRACE_APPLY);
             hApplied = reinterpret_cast<HDIB>(SendMessageA(sheet, TM_GETPREVIEW, 0, 0));
             Press(PSBTN_BACK)(sheet);
             hBack = reinterpret_cast<HDIB>(SendMessageA(sheet, TM_GETPREVIEW, 0, 0));
             Press(PSBTN_NEXT)(sheet);
         },
         Press(PSBTN_NEXT), Press(PSBTN_FINISH)});
    EXPECT_EQ(run.stepsRun, 5u);
    EXPECT_TRUE(bClustering);
    EXPECT_NE(hApplied, hStart);
    EXPECT_EQ(hBack, hStart);
    CWordArray ids;
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 3);
    EXPECT_EQ(host.Pool().GetSelEleNumbers(), 2);
    int nPicture = -1;
    std::map<int, int> traced;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (host.Pool().GetRelImageSet(ids[i]) != nullptr)
            nPicture = ids[i];
        else
            traced[ColourOf(host, ids[i])] = ids[i];
    }
    ASSERT_GE(nPicture, 0);
    ASSERT_EQ(traced.size(), 2u);
    const CDRect rect = host.Pool().GetEleRectOut(nPicture);
    ExpectCovers(host.Pool(), traced[static_cast<int>(BLACK)], rect, SampleMask(1, true));
    ExpectCovers(host.Pool(), traced[static_cast<int>(RED)], rect, SampleMask(2, true));
    host.Doc()->m_UndoRedo.DoUndo();
    EXPECT_EQ(ElementCount(host), 0);
}

// 800 pixels at the default output width of 400 mm: half a millimetre a pixel, strips of 10
// rows; the left half of the picture is dark.
TEST(TraceWizard, StripsFollowTheDarkRunsAtTheOutputWidth)
{
    struct Case {
        const char* name;
        bool bSelected;
        bool bCancel;
        int nElements;
    };
    const Case cases[] = {{"from_a_file", false, false, 2}, {"selected", true, false, 2}, {"cancelled", false, true, 0}};
    const std::string path = testkit::TestOutputPath("trace_strips.bmp");
    picturefixtures::WritePalettePicture(path, 800, 40, 100, {WHITE, BLACK},
                                         [](int x, int) { return x < 400 ? 1 : 0; });
    ShellHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.Doc()->DeleteContents();
        if (c.bSelected)
            AddSelectedPicture(host, path, CDRect(0.0, 0.0, 203.2, 10.16));
        std::vector<testkit::DialogStep> steps;
        if (!c.bSelected)
            steps.push_back(OpenFile(path));
        steps.push_back(Press(PSBTN_NEXT));
        steps.push_back(Press(c.bCancel ? PSBTN_CANCEL : PSBTN_FINISH));
        RunCommand(host, ID_IMAGE_STRIP, steps);
        CWordArray ids;
        ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), c.nElements);
        if (c.bCancel)
            continue;
        const int nStrips = c.bSelected ? ids[1] : ids[0];
        CRingArray rings;
        host.Pool().GetRealPureGraphRing(rings, nStrips);
        EXPECT_EQ(rings.GetRingNumbers(), 4);
        const CDRect strips = rings.GetOutRect();
        EXPECT_NEAR(strips.Width(), 200.0, 1.0);
        EXPECT_NEAR(strips.Height(), 20.0, 5.0);
    }
}

// The curve-fitting page on a black square: its precision spins from 1 up, the page shows what
// it does and how far it got, and the square's outline comes back at twice its pixel size.
TEST(TraceWizard, TheCurveFittingPageTracesTheEdgesOfABlackAndWhitePicture)
{
    const std::string path = testkit::TestOutputPath("trace_fit.bmp");
    picturefixtures::WritePalettePicture(path, 64, 48, 100, {WHITE, BLACK},
                                         [](int x, int y) { return x >= 12 && x < 52 && y >= 8 && y < 38 ? 1 : 0; });
    HDIB hPicture = ReadPicture(path);
    ASSERT_NE(hPicture, nullptr);
    ShellHost host;
    CSheetTrace sheet(IDS_TRACE_WIZARD, host.View());
    sheet.m_hWorking = hPicture;
    CPageFifth fifth;
    sheet.AddPage(&fifth);
    sheet.SetWizardMode();
    std::vector<std::string> precisions;
    const testkit::DialogRun run = testkit::RunDialogScript([&] { return sheet.DoModal(); },
        {[&](HWND hSheet) {
            const HWND hPage = CurrentPage(hSheet);
            testkit::ClickSpin(hPage, IDC_TRACE_FIT_PRECISION_SPIN, 2);
            precisions.push_back(testkit::ItemText(hPage, IDC_TRACE_FIT_PRECISION).data());
            testkit::ClickSpin(hPage, IDC_TRACE_FIT_PRECISION_SPIN, -5);
            precisions.push_back(testkit::ItemText(hPage, IDC_TRACE_FIT_PRECISION).data());
            Press(PSBTN_FINISH)(hSheet);
        }});
    EXPECT_EQ(run.stepsRun, 1u);
    EXPECT_EQ(precisions, (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(fifth.m_hDIB, hPicture);
    EXPECT_EQ(std::string(fifth.m_strOperation), "曲线拟合");
    EXPECT_FALSE(fifth.m_strProgress.IsEmpty()) << "the tracers' running counts";
    ASSERT_EQ(fifth.m_Rings.GetRingNumbers(), 1);
    const CDRect outline = fifth.m_Rings.GetOutRect();
    EXPECT_NEAR(outline.Width(), 80.0, 3.0);
    EXPECT_NEAR(outline.Height(), 60.0, 3.0);
    GlobalFree(hPicture);
}
