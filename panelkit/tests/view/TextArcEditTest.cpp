// The text-on-curve tool driven by real messages: the end grips slide along the curve, the
// centre grip and the characters' direction handles go where they are dragged, and the text
// set lays the block out again after each release, its characters still on the curve.
#include "KnotTestHost.h"

#include <panelkit/TextArcEditOperator.h>

#include <gtest/gtest.h>

#include <geomath/Matric.h>
#include <itempool/GraphSet.h>
#include <itempool/TextBlock.h>
#include <itempool/TextSet.h>

#include <cmath>

namespace textarcedittest {

using namespace knothost;

namespace {

const CDPoint CENTRE(100, 100);
const double RADIUS = 50;

// The text "ABCDE" laid along the top half of the circle about CENTRE, and the tool on it.
struct ArcTextScene {
    // With a turn, the element is turned by it before the tool starts.
    explicit ArcTextScene(const CMatric* pTurn = nullptr) : host(640, 480, RUNTIME_CLASS(CKnotView))
    {
        host.Doc().ChangePageSize(300.0, 400.0);
        host.ShowAt(2, CDPoint(0, 0));
        CItemPool& pool = host.Pool();
        tagELEATTRIBUTE attribute = {};
        CDPoint centre = CENTRE, start(50, 100), end(150, 100);
        const int graph =
            pool.GetGraphSet()->AddArc(0, centre, RADIUS, RADIUS, 0.0, start, end, GRAPH_ARC, 1, &attribute);
        nElement = pool.AddAnEle(pool.GetGraphSetIndex(), graph, 0);
        const int nText = host.AddText(CDPoint(20, 200), "ABCDE");
        nBlock = pool.GetRelTextID(nText);
        tagSTRINGINPUT input;
        input.nAdvStyle = 5;
        input.curvePara.nStyle = 1;
        input.curvePara.nDirectMode = 1;
        input.curvePara.nEndAlign = 1;
        EXPECT_EQ(pool.GetTextSet()->SetBlockAdvToCurve(nBlock, graph, &input), 1);
        if (pTurn != nullptr) {
            CMatric turn = *pTurn;
            pool.Trans2DimEle(&turn, nElement);
        }
        tool = new CTextArcEditOperator(&host.View(), &host.Doc(), ID_TOOL_KNOTEDIT);
        tool->SetInitTextID(nElement, nBlock);
        View().SetKnotTool(tool);
    }
    ~ArcTextScene() { View().SetKnotTool(nullptr); }

    CKnotView& View() { return static_cast<CKnotView&>(host.View()); }
    void Layout(tagCURVELAYOUTPARA& para, CArray<CDPoint, CDPoint>& places)
    {
        CFigureArray curve;
        CArray<CDPoint, CDPoint> directions;
        host.Pool().GetTextSet()->GetCurveBlockData(nBlock, curve, para, places, directions);
    }
    void ExpectCharactersOnTheCircle(CDPoint centre = CENTRE)
    {
        tagCURVELAYOUTPARA para = {};
        CArray<CDPoint, CDPoint> places;
        Layout(para, places);
        ASSERT_EQ(places.GetSize(), 5);
        for (INT_PTR i = 0; i < places.GetSize(); ++i)
            EXPECT_NEAR((places[i] - centre).GetLength(), RADIUS, 1e-3) << i;
    }

    viewhost::ViewHost host;
    int nElement;
    int nBlock;
    CTextArcEditOperator* tool;
};

double OnCircle(const CDPoint& p)
{
    return (p - CENTRE).GetLength() - RADIUS;
}

} // namespace

TEST(TextArcEdit, AnEndGripSlidesAlongTheCurveAndFixesBothEnds)
{
    ArcTextScene scene;
    EXPECT_NEAR(scene.tool->GetStartGrip().x, 50, 1e-9);
    EXPECT_NEAR(scene.tool->GetEndGrip().x, 150, 1e-9);
    scene.host.Drag(scene.tool->GetEndGrip(), CDPoint(170, 30), 0, 3);

    const CDPoint end = scene.tool->GetEndGrip();
    EXPECT_NEAR(OnCircle(end), 0, 1e-6);
    const CDPoint towards = CDPoint(170, 30) - CENTRE;
    EXPECT_NEAR(std::atan2(end.y - CENTRE.y, end.x - CENTRE.x), std::atan2(towards.y, towards.x), 1e-6);
    tagCURVELAYOUTPARA para = {};
    CArray<CDPoint, CDPoint> places;
    scene.Layout(para, places);
    EXPECT_EQ(para.bPart, 1);
    EXPECT_NEAR(para.ptStart.x, 50, 1e-9);
    EXPECT_NEAR(para.ptStart.y, 100, 1e-9);
    scene.ExpectCharactersOnTheCircle();
    EXPECT_EQ(scene.View().m_Refreshes, std::vector<WPARAM>({2}));
}

TEST(TextArcEdit, TheCentreGripStartsAtTheCurvesMiddleAndStaysWhereItIsDropped)
{
    ArcTextScene scene;
    // A text along an arc is edited against the whole ellipse: its middle is the centre.
    EXPECT_NEAR(scene.tool->GetCentreGrip().x, CENTRE.x, 1e-6);
    EXPECT_NEAR(scene.tool->GetCentreGrip().y, CENTRE.y, 1e-6);
    scene.host.Drag(CENTRE, CDPoint(110, 90), 0, 2);
    EXPECT_NEAR(scene.tool->GetCentreGrip().x, 110, 1e-9);
    EXPECT_NEAR(scene.tool->GetCentreGrip().y, 90, 1e-9);
    tagCURVELAYOUTPARA para = {};
    CArray<CDPoint, CDPoint> places;
    scene.Layout(para, places);
    EXPECT_EQ(para.bUseCenter, 1);
    scene.ExpectCharactersOnTheCircle();
}

TEST(TextArcEdit, ADirectionHandleTurnsAboutItsCharacterAtAFixedDistance)
{
    ArcTextScene scene;
    CDPoint grip;
    ASSERT_TRUE(scene.tool->GetDirectionGrip(2, grip));
    const double reach = 10 * scene.host.View().GetHandleSize();
    tagCURVELAYOUTPARA para = {};
    CArray<CDPoint, CDPoint> places;
    scene.Layout(para, places);
    const CDPoint base = places[2];
    EXPECT_NEAR((grip - base).GetLength(), reach, 1e-9);

    // The pointer as the view delivers it, on its pixel.
    CShowView& view = scene.host.View();
    const CDPoint pointer = view.GetDrawOutput()->CPtoPP(scene.host.ClientOf(CDPoint(base.x + 30, base.y - 40)));
    scene.host.Drag(grip, pointer, 0, 2);
    ASSERT_TRUE(scene.tool->GetDirectionGrip(2, grip));
    const CDPoint way = pointer - base;
    EXPECT_NEAR(grip.x, base.x + reach * way.x / way.GetLength(), 1e-6);
    EXPECT_NEAR(grip.y, base.y + reach * way.y / way.GetLength(), 1e-6);

    // Dropped on its character the handle has no direction left and can no longer be taken.
    scene.tool->OnLButtonDown(&view, MK_LBUTTON, grip);
    scene.tool->OnMouseMove(&view, MK_LBUTTON, base);
    scene.tool->OnLButtonUp(&view, 0, base);
    EXPECT_FALSE(scene.tool->GetDirectionGrip(2, grip));
    scene.host.Drag(base, base + CDPoint(5, 5), 0, 1);
    EXPECT_EQ(scene.tool->GetMode(), TEXTARC_NONE);
}

TEST(TextArcEdit, APressOffTheGripsDoesNothingAndEndingSelectsTheElement)
{
    ArcTextScene scene;
    const CDPoint start = scene.tool->GetStartGrip();
    scene.host.Drag(CDPoint(250, 250), CDPoint(260, 260), 0, 2);
    EXPECT_TRUE(scene.View().m_Refreshes.empty());
    EXPECT_NEAR(scene.tool->GetStartGrip().x, start.x, 1e-9);

    scene.host.Pool().ClearSelElements();
    scene.tool->EndOperator(1);
    ASSERT_EQ(scene.host.Pool().GetSelEleNumbers(), 1);
    EXPECT_EQ(scene.host.Pool().GetSelEleID(0), scene.nElement);
    EXPECT_EQ(scene.View().m_Refreshes, std::vector<WPARAM>({2}));
}

// A turned block keeps its characters in its own coordinates: the tool shows and edits them
// on the page, and the layout it hands back is in page coordinates.
TEST(TextArcEdit, ATurnedTextIsEditedWhereThePageShowsIt)
{
    const CMatric turn = GetRotateMatric(CDPoint(150, 150), 3.14159265 / 2);
    ArcTextScene scene(&turn);
    const CDPoint turned = CENTRE * turn;
    CMatric held;
    ASSERT_TRUE(scene.host.Pool().GetTextSet()->GetTransMatric(held, scene.nBlock));
    const double reach = 10 * scene.host.View().GetHandleSize();
    for (int i = 0; i < 5; ++i) {
        CDPoint grip;
        ASSERT_TRUE(scene.tool->GetDirectionGrip(i, grip));
        // The handles stand square to the radius, along the text.
        EXPECT_NEAR((grip - turned).GetLength(), std::hypot(RADIUS, reach), 1e-3) << i;
    }
    const CDPoint end = scene.tool->GetEndGrip();
    EXPECT_NEAR((end - turned).GetLength(), RADIUS, 1e-3);

    scene.host.Drag(end, turned + CDPoint(-80, 0), 0, 2);
    EXPECT_NEAR((scene.tool->GetEndGrip() - turned).GetLength(), RADIUS, 1e-3);
    scene.ExpectCharactersOnTheCircle(turned);
}

} // namespace textarcedittest
