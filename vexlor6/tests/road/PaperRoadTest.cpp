// The first page as a user meets it on a fresh installation: started without a document, the
// program asks for the page, the user picks A3 from the paper list the installation comes with,
// and the new document's page is A3.
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "ShellDialogsRes.h"
#include "Vexlor6Res.h"

#include <gtest/gtest.h>

using namespace programrun;

TEST_F(RoadTest, ANewPageTakesA3FromThePaperList)
{
    road::Album album(0, "A new page on A3 paper");
    const std::string document = roadsteps::FreshFile("road-a3.vx6");
    {
        road::RoadProgram program(m_installation, "");
        HWND hMain = program.WaitForMainWindow();
        ASSERT_NE(hMain, nullptr);
        HWND hWelcome = program.WaitForWelcome();
        ASSERT_NE(hWelcome, nullptr);
        HWND hPapers = GetDlgItem(hWelcome, IDC_PAPER_LIST);
        HWND hWidth = GetDlgItem(hWelcome, IDC_PAPER_WIDTH);
        HWND hHeight = GetDlgItem(hWelcome, IDC_PAPER_HEIGHT);
        const int nA3 = roadsteps::FindEntry(hPapers, "A3");
        ASSERT_GT(nA3, 0) << "the paper list the installation comes with has A3";
        ASSERT_TRUE(roadsteps::ChooseFromDropDown(program, hPapers, nA3));
        EXPECT_TRUE(roadsteps::WaitForText(hWidth, "297")) << roadsteps::TextOf(hWidth);
        EXPECT_TRUE(roadsteps::WaitForText(hHeight, "420")) << roadsteps::TextOf(hHeight);
        EXPECT_FALSE(IsWindowEnabled(hWidth)) << "a named paper's sizes are not typed";
        EXPECT_FALSE(IsWindowEnabled(hHeight));
        album.Shot("The welcome dialog: A3 chosen from the paper list", hWelcome);
        ASSERT_TRUE(roadsteps::PressAndWaitGone(hWelcome, IDOK));
        program.Settle();
        album.Shot("The new A3 page");
        ASSERT_TRUE(roadsteps::SaveAs(program, hMain, document));
        program.Close();
        EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);
    }
    CVexlor6Doc doc;
    ASSERT_TRUE(ReadDocument(document, doc));
    EXPECT_DOUBLE_EQ(doc.m_PageRect.Width(), 297.0);
    EXPECT_DOUBLE_EQ(doc.m_PageRect.Height(), 420.0);
}
