// The machining commands once their style is chosen: paths of the selection, of the page after
// a question, or of a plate; the flat-bottom height of a plate; drill holes typed in or placed
// by the drill-point tool; badge split lines; single-line paths; prepared paths turned into
// graphs and back by undo; and which commands are enabled when.
#include "CommandDocument.h"

#include <itempool/GraveManager.h>
#include <itempool/UndoRedo.h>
#include <panelkit/KnifeFile.h>
#include <panelkit/PlaceOperators.h>

#include "../../geomstore/tests/ToolPathDamage.h"
#include "../../itempool/tests/GravePathLists.h"
#include "../../panelkit/res/DialogsRes.h"

#include <testkit/DialogDriver.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using commanddocument::Click;
using commanddocument::CommandDocument;
using commanddocument::Type;

namespace machiningcommandtest {

tagSTYLECHOICE Choice(int nMode)
{
    tagSTYLECHOICE choice;
    choice.style = gravepathlists::OutlineStyle();
    choice.style.mainMode = nMode;
    choice.first = gravepathlists::PointedTool();
    choice.second = choice.first;
    return choice;
}

int ElementsWithRecords(CommandDocument& doc)
{
    CWordArray ids;
    doc.Pool().GetAllEleID(ids, 0);
    int nWith = 0;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        nWith += doc.HasPaths(ids[i]);
    return nWith;
}

// A tool library beside the program with one pointed tool, removed afterwards.
class ToolLibrary {
public:
    ToolLibrary()
    {
        DeleteFileA(Path().c_str());
        tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
        m_nTool = AddGraveKnifePara(tool);
    }
    ~ToolLibrary() { DeleteFileA(Path().c_str()); }
    ToolLibrary(const ToolLibrary&) = delete;
    ToolLibrary& operator=(const ToolLibrary&) = delete;

    static std::string Path()
    {
        CString path;
        GetKnifeConfigFile(path);
        return std::string(path);
    }

    int m_nTool;
};

INT_PTR PathPoints(CommandDocument& doc, int nID)
{
    CObArray records;
    doc.Pool().GetGraveManager()->GetGraveData(nID, records);
    INT_PTR n = 0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        n += static_cast<tagGRAVEDATA*>(records[i])->PathPoints.GetSize();
    return n;
}

// Every V-carve path of every attempt moved out of its region, so that every part is left out.
void PushPathsOut(CArray<C3DDPoint>& points, INT_PTR nFirst)
{
    for (INT_PTR i = nFirst; i < points.GetSize(); ++i)
        points[i].x -= 50;
}

} // namespace machiningcommandtest

using namespace machiningcommandtest;

// Which elements get paths: the selection without a question, the page after a Yes, nothing
// after a No, and a plate's page as one with its border; a sweep of the page asks nothing;
// drilling computes nothing on a plate. A sweep and the wire saw file one record for the whole
// page with its first element. Every command that goes on leaves the document modified.
TEST(MachiningCommands, PathsAreComputedForTheSelectionThePageOrThePlate)
{
    enum Kind { ENGRAVE_2D, CUT_LETTERS, LASER_SWEEP, SAW, DRILLING };
    const struct {
        const char* name;
        Kind kind;
        bool bBorder;
        bool bSelect;
        int nAnswer;
        size_t nQuestions;
        bool bPathsA;
        bool bPathsB;
        bool bModified;
    } cases[] = {{"selection", ENGRAVE_2D, false, true, IDNO, 0, true, false, true},
                 {"page_after_yes", ENGRAVE_2D, false, false, IDYES, 1, true, true, true},
                 {"nothing_after_no", ENGRAVE_2D, false, false, IDNO, 1, false, false, false},
                 {"plate", ENGRAVE_2D, true, false, IDNO, 0, true, true, true},
                 {"plate_with_a_selection", ENGRAVE_2D, true, true, IDNO, 0, true, true, true},
                 {"cut_letters_page", CUT_LETTERS, false, false, IDYES, 1, true, true, true},
                 {"laser_sweep", LASER_SWEEP, false, false, IDNO, 0, true, false, true},
                 {"saw", SAW, false, false, IDNO, 0, true, false, true},
                 {"drilling_selection", DRILLING, false, true, IDNO, 0, true, false, true},
                 {"drilling_plate", DRILLING, true, true, IDYES, 0, false, false, true}};
    CommandDocument doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Renew();
        const int a = doc.AddRect(10, 10, 30, 20);
        const int b = doc.AddRect(40, 10, 60, 20);
        if (c.bBorder)
            doc.AddBorder();
        if (c.bSelect)
            doc.Select({a});
        testkit::MessageBoxRecorder boxes(c.nAnswer);
        tagSTYLECHOICE choice = Choice(4);
        switch (c.kind) {
        case ENGRAVE_2D:
            doc.host.View()->Engrave2D(choice);
            break;
        case CUT_LETTERS:
            doc.host.View()->CutLetterPaths(choice);
            break;
        case LASER_SWEEP:
            choice.style.kind = 2;
            choice.style.mainMode = 0;
            choice.style.mainStep = 0.5;
            choice.bSweepWholePage = 1;
            doc.host.View()->LaserPaths(choice, 0);
            break;
        case SAW:
            doc.Run(ID_PATH_SAW);
            break;
        case DRILLING:
            doc.host.View()->PrepareDrilling(choice);
            break;
        }
        ASSERT_EQ(boxes.Boxes().size(), c.nQuestions);
        if (c.nQuestions > 0) {
            EXPECT_EQ(boxes.Boxes()[0].text, "对版面上所有物体计算雕刻路径,是吗?");
        }
        if (c.bBorder) {
            // A plate's paths are the page's, filed with its elements as the plate needs.
            EXPECT_EQ(ElementsWithRecords(doc) > 0, c.bPathsA);
        } else {
            EXPECT_EQ(doc.HasPaths(a), c.bPathsA);
            EXPECT_EQ(doc.HasPaths(b), c.bPathsB);
        }
        EXPECT_EQ(doc.host.Doc()->IsModified() != 0, c.bModified);
    }
}

// V-carved paths that break the tool's reach even when made again are left out: once the
// paths are on the page the user is told which character of a text, or which graph, and where;
// those elements have no paths, and the next run tells nothing of them.
TEST(MachiningCommands, PathsLeftOutAreToldWithTheirCharacterOrGraph)
{
    CommandDocument doc;
    const int nText = doc.AddText(20, 20, "\xB5\xC8");  // 等
    const int nBox = doc.AddRect(60, 20, 80, 40);
    doc.Select({nText, nBox});
    tagSTYLECHOICE choice = Choice(6);
    choice.style.depth = 2.0;
    std::vector<testkit::RecordedMessageBox> told;
    {
        const toolpathdamage::DamagedPaths damaged(&PushPathsOut, toolpathdamage::EVERY_ATTEMPT);
        testkit::MessageBoxRecorder boxes(IDOK);
        doc.host.View()->Engrave3D(choice);
        told = boxes.Boxes();
        EXPECT_FALSE(damaged.Firings().empty());
    }
    ASSERT_EQ(told.size(), 1u);
    const std::string& text = told[0].text;
    EXPECT_EQ(text.find("以下部分的雕刻路径超出了刀具能到的范围,已略去不刻:"), 0u) << text;
    EXPECT_NE(text.find("\n文字“等”,在("), std::string::npos) << text;
    EXPECT_NE(text.find("\n图形,在("), std::string::npos) << text;
    EXPECT_EQ(PathPoints(doc, nText), 0);
    EXPECT_EQ(PathPoints(doc, nBox), 0);

    testkit::MessageBoxRecorder again(IDOK);
    doc.host.View()->Engrave3D(choice);
    EXPECT_TRUE(again.Boxes().empty());
    EXPECT_GT(PathPoints(doc, nBox), 0);
}

// A plate cut to a flat bottom keeps its height for the next runs; 2D asks for it while it is
// above 0, 3D also below; Cancel computes nothing.
TEST(MachiningCommands, APlateAsksForItsFlatBottomHeight)
{
    CommandDocument doc;
    doc.AddRect(10, 10, 30, 20);
    doc.AddBorder();
    double& dHeight = doc.host.Doc()->m_dBorderEngraveValue;
    EXPECT_DOUBLE_EQ(dHeight, 0.0);
    const auto run = [&](int nMode, bool b3D, std::vector<testkit::DialogStep> steps) {
        tagSTYLECHOICE choice = Choice(nMode);
        choice.style.depth = 1.5;
        return testkit::RunDialogScript(
            [&] {
                if (b3D)
                    doc.host.View()->Engrave3D(choice);
                else
                    doc.host.View()->Engrave2D(choice);
                return 0;
            },
            std::move(steps));
    };
    std::string shown;
    const auto read = [&](HWND d) { shown = testkit::ItemText(d, IDC_FLAT_BOTTOM_HEIGHT).data(); };

    // The flat-bottom mode takes the style's depth, which the dialog shows; its box cleared
    // stores 0.
    EXPECT_EQ(run(11, false, {read, Click(IDC_FLAT_BOTTOM_ON), Click(IDOK)}).stepsRun, 3u);
    EXPECT_EQ(shown, "1.5");
    EXPECT_DOUBLE_EQ(dHeight, 0.0);
    EXPECT_EQ(run(4, false, {Click(IDCANCEL)}).stepsRun, 0u);

    dHeight = 2.0;
    EXPECT_EQ(run(4, false, {Type(IDC_FLAT_BOTTOM_HEIGHT, "0.75"), Click(IDOK)}).stepsRun, 2u);
    EXPECT_DOUBLE_EQ(dHeight, 0.75);

    dHeight = -1.0;
    EXPECT_EQ(run(4, false, {Click(IDCANCEL)}).stepsRun, 0u);
    doc.Pool().GetGraveManager()->ClearAll();
    doc.host.Doc()->SetModifiedFlag(FALSE);
    EXPECT_EQ(run(4, true, {read, Click(IDCANCEL)}).stepsRun, 2u);
    EXPECT_EQ(shown, "-1");
    EXPECT_DOUBLE_EQ(dHeight, -1.0);
    EXPECT_EQ(ElementsWithRecords(doc), 0);
    EXPECT_FALSE(doc.host.Doc()->IsModified());
}

// A hole typed in becomes a circle of the hole's radius with its paths, one undo step; without a
// position the drill-point tool takes the style and the tool.
TEST(MachiningCommands, DrillHolesAreTypedInOrPlacedByTheTool)
{
    CommandDocument doc;
    doc.AddRect(10, 10, 30, 20);
    doc.host.Doc()->SetModifiedFlag(FALSE);
    tagSTYLECHOICE choice = Choice(4);
    choice.style.mainStep = 2.0;
    choice.bManualPos = 1;
    choice.dPosX = 50.0;
    choice.dPosY = 40.0;
    doc.host.View()->DrillPoint(choice);
    ASSERT_EQ(doc.Count(), 2);
    ASSERT_EQ(doc.Pool().GetSelEleNumbers(), 1);
    const int nHole = doc.Pool().GetSelEleID(0);
    EXPECT_EQ(CommandDocument::RectText(doc.Rect(nHole)), "[48.00 38.00 52.00 42.00]");
    EXPECT_TRUE(doc.HasPaths(nHole));
    EXPECT_TRUE(doc.host.Doc()->IsModified());
    doc.Undo().DoUndo();
    EXPECT_EQ(doc.Count(), 1);
    EXPECT_FALSE(doc.Undo().CanBeUndo());

    choice.bManualPos = 0;
    choice.style.mainStep = 3.0;
    doc.host.View()->DrillPoint(choice);
    auto* pTool = dynamic_cast<CDefDrillPointOperator*>(doc.host.Frame().GetOperator());
    ASSERT_NE(pTool, nullptr);
    EXPECT_DOUBLE_EQ(pTool->m_Style.mainStep, 3.0);
    EXPECT_STREQ(pTool->m_Knife.szName, "V30");
    EXPECT_EQ(doc.Count(), 1);
}

// With one interval the lines stand that far apart from 0, the first only with its box; with a
// second interval they come in pairs and the last only with its box.
TEST(MachiningCommands, BadgeSplitLinesFallAtTheirIntervals)
{
    const struct {
        const char* name;
        int nCount;
        double dInterval2;
        int bFromStart;
        int bToEnd;
        std::vector<double> lines;
    } cases[] = {{"one_interval", 2, 0.0, 0, 0, {20, 40}},
                 {"one_interval_from_the_start", 2, 0.0, 1, 0, {0, 20, 40}},
                 {"one_interval_end_box_has_no_effect", 2, 0.0, 0, 1, {20, 40}},
                 {"up_to_the_limit", 9, 0.0, 0, 0, {20, 40, 60, 80, 100}},
                 {"pairs", 2, 5.0, 0, 0, {20, 25}},
                 {"pairs_from_start_to_end", 2, 5.0, 1, 1, {0, 20, 25, 45}}};
    for (const auto& c : cases) {
        std::vector<double> lines;
        CVexlor6View::BadgeSplitPositions(c.nCount, 20.0, c.dInterval2 > 0.0, c.dInterval2, c.bFromStart, c.bToEnd,
                                          100.0, lines);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// The command's lines cross the page, selected, with their cutting paths, as one undo step.
TEST(MachiningCommands, TheBadgeSplitCommandAddsItsLinesInOneUndoStep)
{
    ToolLibrary tools;
    CommandDocument doc;
    doc.host.Doc()->ChangePageSize(100.0, 80.0);
    const testkit::DialogRun run = doc.RunWithDialog(
        ID_OUT_BADGESPLIT, {Type(IDC_SPLITLINE_HORZ_COUNT, "2"), Click(IDC_SPLITLINE_VERT_ON), Click(IDOK)});
    EXPECT_EQ(run.stepsRun, 3u);
    ASSERT_EQ(doc.Count(), 2);
    EXPECT_EQ(doc.Pool().GetSelEleNumbers(), 2);
    std::vector<std::string> lines;
    for (int i = 0; i < doc.Pool().GetSelEleNumbers(); ++i) {
        const int nID = doc.Pool().GetSelEleID(i);
        lines.push_back(CommandDocument::RectText(doc.Rect(nID)));
        EXPECT_TRUE(doc.HasPaths(nID));
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"[0.00 20.00 80.00 20.00]", "[0.00 40.00 80.00 40.00]"}));
    EXPECT_TRUE(doc.host.Doc()->IsModified());
    doc.Undo().DoUndo();
    EXPECT_EQ(doc.Count(), 0);
}

// Single-line paths join the outlines they come from, which stay, in one undo step.
TEST(MachiningCommands, SingleLinePathsAreAddedBesideTheirOutlines)
{
    CommandDocument doc;
    const int nBar = doc.AddRect(10, 10, 50, 16);
    doc.Select({nBar});
    doc.host.Doc()->SetModifiedFlag(FALSE);
    const std::string before = doc.Dump();
    const testkit::DialogRun run = doc.RunWithDialog(ID_OUTLINE_SINGLELINE, {Click(IDOK)});
    EXPECT_EQ(run.stepsRun, 1u);
    ASSERT_EQ(doc.Count(), 2);
    CWordArray ids;
    doc.Pool().GetAllEleID(ids, 0);
    const int nPath = ids[0] == nBar ? ids[1] : ids[0];
    const CDRect path = doc.Rect(nPath);
    EXPECT_NEAR(path.top, 13.0, 0.5) << "along the middle of the bar";
    EXPECT_NEAR(path.bottom, 13.0, 0.5);
    EXPECT_GT(path.Width(), 30.0);
    EXPECT_TRUE(doc.host.Doc()->IsModified());
    doc.Undo().DoUndo();
    EXPECT_EQ(doc.Dump(), before);
    EXPECT_EQ(doc.RunWithDialog(ID_OUTLINE_SINGLELINE, {Click(IDCANCEL)}).stepsRun, 1u);
    EXPECT_EQ(doc.Dump(), before);
}

// A bar narrower than twice the width typed gets no single-line path: the user is told
// which graph and where, as of material no tool reaches.
TEST(MachiningCommands, ABarTheWidthLeavesNoLineInIsTold)
{
    CommandDocument doc;
    const int nBar = doc.AddRect(10, 10, 50, 10.3);
    doc.Select({nBar});
    const toolpathdamage::KeptFirings firings;
    testkit::MessageBoxRecorder boxes(IDOK);
    doc.RunWithDialog(ID_OUTLINE_SINGLELINE, {[&](HWND d) {
                          SetDlgItemTextA(d, IDC_LINE_WIDTH, "0.2");
                          testkit::ClickButton(d, IDOK);
                      }});
    EXPECT_EQ(doc.Count(), 1);
    EXPECT_EQ(firings.Firings().size(), 1u);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const std::string& text = boxes.Boxes()[0].text;
    EXPECT_EQ(text.find("以下部分的材料刀具够不到,没有雕刻路径:"), 0u) << text;
    EXPECT_NE(text.find("\n图形,在("), std::string::npos) << text;
}

// Outline paths become graphs of their rings, 3D paths open polylines seen from above; the
// elements lose their paths, and one undo takes the graphs away and gives the paths back.
TEST(MachiningCommands, PathsBecomeGraphsAndUndoBringsThePathsBack)
{
    CommandDocument doc;
    const int nOutline = doc.AddRect(10, 10, 30, 20);
    const int nCarved = doc.AddRect(40, 10, 60, 20);
    tagGRAVEKNIFESTYLE style = gravepathlists::OutlineStyle();
    tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
    doc.Select({nOutline});
    doc.Pool().PrepareSelGraveData(nullptr, style, tool, tool, 0, 0);
    auto* pCarved = new tagGRAVEDATA;
    pCarved->nEleID = nCarved;
    for (const C3DDPoint& p : {C3DDPoint(40, 10, -1), C3DDPoint(50, 15, -2), C3DDPoint(60, 10, -1),
                               C3DDPoint(45, 18, -1), C3DDPoint(41, 11, 0), C3DDPoint(59, 19, -1)})
        pCarved->PathPoints.Add(p);
    // A path of three points, one of a single point that gives no figure, one of two.
    for (WORD nCount : {3, 1, 2})
        pCarved->PathCounts.Add(nCount);
    doc.Pool().GetGraveManager()->AddAnGraveData(nCarved, pCarved);
    CObArray records;
    doc.Pool().GetGraveManager()->GetGraveData(nOutline, records);
    ASSERT_EQ(records.GetSize(), 1);
    const int nOutlineRings = static_cast<tagGRAVEDATA*>(records[0])->Rings.GetRingNumbers();
    ASSERT_GT(nOutlineRings, 0);

    doc.Select({});
    EXPECT_FALSE(doc.host.CommandEnabled(ID_PATH_TOGRAPH));
    doc.Select({nOutline, nCarved});
    EXPECT_TRUE(doc.host.CommandEnabled(ID_PATH_TOGRAPH));
    doc.host.Doc()->SetModifiedFlag(FALSE);
    doc.Run(ID_PATH_TOGRAPH);
    ASSERT_EQ(doc.Count(), 4);
    EXPECT_FALSE(doc.HasPaths(nOutline));
    EXPECT_FALSE(doc.HasPaths(nCarved));
    EXPECT_FALSE(doc.host.CommandEnabled(ID_PATH_TOGRAPH));
    EXPECT_TRUE(doc.host.Doc()->IsModified());
    CWordArray ids;
    doc.Pool().GetAllEleID(ids, 0);
    std::vector<int> ringCounts;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (ids[i] == nOutline || ids[i] == nCarved)
            continue;
        CRingArray rings;
        doc.Pool().GetRealPureGraphRing(rings, ids[i]);
        ringCounts.push_back(rings.GetRingNumbers());
        if (rings.GetRingNumbers() != 2)
            continue;
        EXPECT_EQ(rings.GetRingFigureNumber(0), 2);
        EXPECT_EQ(rings.GetRingFigureNumber(1), 1);
        EXPECT_EQ(CommandDocument::RectText(rings.GetOutRect()), "[40.00 10.00 60.00 19.00]");
        EXPECT_FALSE(rings.IsClose()) << "open polylines";
    }
    EXPECT_EQ(ringCounts, (std::vector<int>{nOutlineRings, 2}));

    doc.Undo().DoUndo();
    CWordArray restored;
    ASSERT_EQ(doc.Pool().GetAllEleID(restored, 0), 2);
    EXPECT_TRUE(doc.HasPaths(restored[0]));
    EXPECT_TRUE(doc.HasPaths(restored[1]));
}

// Single lines and drilling along contours or over an area need a selection, picture
// engraving one picture; the others are always there.
TEST(MachiningCommands, SelectionCommandsNeedASelection)
{
    CommandDocument doc;
    const int a = doc.AddRect(10, 10, 30, 20);
    const UINT selectionCommands[] = {ID_OUTLINE_SINGLELINE, ID_DRILL_CONTOUR, ID_DRILL_AREA};
    for (UINT nCommand : selectionCommands)
        EXPECT_FALSE(doc.host.CommandEnabled(nCommand)) << nCommand;
    EXPECT_FALSE(doc.host.CommandEnabled(ID_OUT_IMAGEENGRAVE));
    doc.Select({a});
    for (UINT nCommand : selectionCommands)
        EXPECT_TRUE(doc.host.CommandEnabled(nCommand)) << nCommand;
    EXPECT_FALSE(doc.host.CommandEnabled(ID_OUT_IMAGEENGRAVE)) << "a rectangle is no picture";
    doc.Select({});
    for (UINT nCommand : {ID_OUT_CUT, ID_OUT_GRAVE, ID_OUT_LASER, ID_PATH_SAVEFILE, ID_PATH_DELETE, ID_PATH_2D,
                          ID_PATH_3D, ID_PATH_LASER, ID_PATH_CUTLETTER, ID_PATH_SAW, ID_DRILL_POINT, ID_PATH_ENGRAVE,
                          ID_PATH_MILL, ID_OUT_BADGESPLIT, ID_OUT_MINORITYTEXT, ID_OUT_CHECKERRORS})
        EXPECT_TRUE(doc.host.CommandEnabled(nCommand)) << nCommand;
}
