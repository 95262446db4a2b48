// Node editing as a user meets it: an ellipse drawn on a new page, one of its nodes dragged in
// the node editor, the drag undone and redone, the document saved through the file dialog and
// opened again in a second start.
#include "RoadAlbum.h"
#include "RoadSteps.h"

#include "Vexlor6Res.h"

#include <gtest/gtest.h>

using namespace programrun;

namespace noderoad {

const POINT ELLIPSE_FROM = {150, 120};
const POINT ELLIPSE_TO = {350, 260};
const int NODE_SHIFT = 70;

} // namespace noderoad

TEST_F(RoadTest, NodeEditingUndoRedoSaveAndOpenAgain)
{
    using namespace noderoad;
    road::Album album(3, "Node editing and undo");
    const std::string drawn = roadsteps::FreshFile("road-ellipse.vx6");
    const std::string undone = roadsteps::FreshFile("road-undone.vx6");
    const std::string edited = roadsteps::FreshFile("road-edited.vx6");
    {
        road::RoadProgram program(m_installation, "");
        HWND hMain = program.WaitForMainWindow();
        ASSERT_NE(hMain, nullptr);
        ASSERT_NE(program.WaitForWelcome(), nullptr);
        album.Shot("Started without a document, the program asks for the new page");
        ASSERT_TRUE(roadsteps::NewPage(program, 210, 297));
        HWND hView = ActiveView(hMain);
        ASSERT_NE(hView, nullptr);
        SendMessageA(hMain, WM_COMMAND, ID_TOOL_ELLIPSE, 0);
        Drag(hView, ELLIPSE_FROM, ELLIPSE_TO);
        ASSERT_TRUE(roadsteps::SaveAs(program, hMain, drawn));
        album.Shot("An ellipse drawn with the ellipse tool and saved");

        // The node editor takes the ellipse as curves; its right-hand node is dragged where the
        // user sees it: the node editor's bar moves the view aside, not the page.
        POINT node = {ELLIPSE_TO.x, (ELLIPSE_FROM.y + ELLIPSE_TO.y) / 2};
        ClientToScreen(hView, &node);
        SendMessageA(hMain, WM_COMMAND, ID_MODE_KNOTEDIT, 0);
        ScreenToClient(hView, &node);
        Drag(hView, node, POINT{node.x + NODE_SHIFT, node.y});
        ASSERT_TRUE(roadsteps::OpenMenu(program, "alt+k"));
        album.Shot("The ellipse's right-hand node dragged in the node editor; the node menu");
        ASSERT_TRUE(roadsteps::CloseMenus(program));
        SendMessageA(hMain, WM_COMMAND, ID_MODE_SELECT, 0);

        SendMessageA(hMain, WM_COMMAND, ID_EDIT_UNDO, 0);
        ASSERT_TRUE(roadsteps::SaveAs(program, hMain, undone));
        album.Shot("Undone: the ellipse as it was drawn");
        SendMessageA(hMain, WM_COMMAND, ID_EDIT_REDO, 0);
        ASSERT_TRUE(roadsteps::SaveAs(program, hMain, edited));
        album.Shot("Redone and saved");
        program.Close();
        EXPECT_EQ(program.WaitForExit(START_LIMIT_MS), 0u);
    }
    road::RoadProgram again(m_installation, "\"" + edited + "\"");
    HWND hMain = again.WaitForMainWindow();
    ASSERT_NE(hMain, nullptr);
    ASSERT_EQ(DocumentWindowTitles(hMain), std::vector<std::string>{"road-edited.vx6"});
    album.Shot("Opened again in a new start: the edited outline");
    again.Close();
    EXPECT_EQ(again.WaitForExit(START_LIMIT_MS), 0u);

    const std::vector<CDRect> before = RectsInFile(drawn);
    const std::vector<CDRect> afterUndo = RectsInFile(undone);
    const std::vector<CDRect> after = RectsInFile(edited);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(afterUndo.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    // Millimetres a pixel of the view, from the drawn ellipse's width.
    const double dScale = before[0].Width() / (ELLIPSE_TO.x - ELLIPSE_FROM.x);
    ASSERT_GT(dScale, 0.0);
    EXPECT_TRUE(roadsteps::SameRect(afterUndo[0], before[0], 1e-6)) << "the undo restores the ellipse";
    EXPECT_NEAR(after[0].left, before[0].left, dScale);
    EXPECT_NEAR(after[0].right, before[0].right + NODE_SHIFT * dScale, dScale);
    EXPECT_NEAR(after[0].top, before[0].top, dScale);
    EXPECT_NEAR(after[0].bottom, before[0].bottom, dScale);
}
