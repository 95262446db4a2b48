// The engraving path editor on engraving records the preparation made: picking a group by a
// click, the path commands, and what goes back into the record: the group's paths in place of
// the old ones, behind the other groups, with the depths the V-carve gave them; nothing at all
// when nothing was changed.
#include "KnotTestHost.h"
#include "View3DHost.h"

#include <panelkit/GravePathEditOperator.h>

#include <geomstore/FigureMeasure.h>
#include <gtest/gtest.h>
#include <testkit/DibCanvas.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace gravepathedittest {

using knothost::CKnotView;

struct Path {
    int group;
    std::vector<C3DDPoint> points;
};

// The 3D paths of a record, or its rings as plan paths (z 0) with their leads beside.
std::vector<Path> PathsOf(const tagGRAVEDATA& data)
{
    std::vector<Path> paths;
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < data.PathCounts.GetSize(); at += data.PathCounts[k], ++k) {
        Path path{data.RegionNumbers[k], {}};
        for (INT_PTR i = at; i < at + data.PathCounts[k]; ++i)
            path.points.push_back(data.PathPoints[i]);
        paths.push_back(path);
    }
    return paths;
}

bool SamePoint(const C3DDPoint& a, const C3DDPoint& b, double tol = 1e-6)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

bool SamePath(const Path& a, const Path& b)
{
    if (a.group != b.group || a.points.size() != b.points.size())
        return false;
    for (size_t i = 0; i < a.points.size(); ++i) {
        if (!SamePoint(a.points[i], b.points[i]))
            return false;
    }
    return true;
}

// The plan path without repeated points, as the editor takes it.
std::vector<C3DDPoint> Plan(const Path& path)
{
    std::vector<C3DDPoint> out;
    for (const C3DDPoint& p : path.points) {
        if (out.empty() || std::fabs(out.back().x - p.x) > 1e-5 || std::fabs(out.back().y - p.y) > 1e-5)
            out.push_back(p);
    }
    return out;
}

// The point at the length along the segment from a toward b, with the depth there.
C3DDPoint Along(const C3DDPoint& a, const C3DDPoint& b, double dLength)
{
    const double k = dLength / std::hypot(b.x - a.x, b.y - a.y);
    return C3DDPoint(a.x + k * (b.x - a.x), a.y + k * (b.y - a.y), a.z + k * (b.z - a.z));
}

// The path editor with its rings and selection in reach and the order dialog answered.
class CPathProbe : public CGravePathEditOperator {
public:
    using CGravePathEditOperator::CGravePathEditOperator;
    using CKnotEditOperator::AddSlctRecord;

    knothost::Rings Outline() { return knothost::Read(m_RingArray); }
    void SelectKnot(int nRing, int nKnot)
    {
        const int n = m_RingArray.GetRingFigureNumber(nRing);
        if (nKnot < n)
            AddSlctRecord({m_RingArray.GetFigure(nRing, nKnot).p0, nRing, nKnot, KNOT_START});
        else
            AddSlctRecord({m_RingArray.GetFigure(nRing, n - 1).p3, nRing, n - 1, KNOT_END});
    }
    void SelectSegment(int nRing, int nFig, double t)
    {
        tagFIGURE f = m_RingArray.GetFigure(nRing, nFig);
        AddSlctRecord({f.p0 + (f.p3 - f.p0) * t, nRing, nFig, KNOT_SEGMENT});
    }

    std::vector<WORD> m_Order;
    int m_nAskedPaths = -1;

protected:
    int AskPathOrder(int nPaths, CWordArray& order) override
    {
        m_nAskedPaths = nPaths;
        for (WORD w : m_Order)
            order.Add(w);
        return m_Order.empty() ? 0 : 1;
    }
};

// A view at 4 pixels a millimetre from (-10, -10) over a document with one element whose
// engraving records the preparation filed; the path editor current over them.
struct PathScene {
    PathScene() : host(640, 480, RUNTIME_CLASS(CKnotView))
    {
        host.Doc().ChangePageSize(300.0, 400.0);
        host.ShowAt(4, CDPoint(-10, -10));
        host.View().GetDrawOutput()->SetFillOut(0);
    }
    ~PathScene() { View().SetKnotTool(nullptr); }

    CKnotView& View() { return static_cast<CKnotView&>(host.View()); }
    CGraveManager& Manager() { return *host.Pool().GetGraveManager(); }

    // Files the records of the rings under a new element and starts the editor on them.
    void Prepare(CRingArray& rings, tagGRAVEKNIFESTYLE style)
    {
        tagELEATTRIBUTE attribute = {};
        nEle = host.Doc().AddResultRing(rings, attribute, 0);
        tagGRAVEKNIFEPARA knife = gravepathlists::PointedTool();
        ASSERT_EQ(Manager().PrepareGraveData(nullptr, rings, nEle, style, knife, knife, 0, 0.0, 1), 1);
        Start();
    }
    void Start()
    {
        CObArray records;
        Manager().GetGraveData(nEle, records);
        editor = new CPathProbe(&host.View(), &host.Doc(), ID_TOOL_KNOTEDIT);
        editor->SetInitGravePathData(records);
        View().SetKnotTool(editor);
        host.Doc().SetModifiedFlag(0);
    }
    // Files a record made here under a new element and starts the editor on it.
    void File(tagGRAVEDATA* pData)
    {
        tagELEATTRIBUTE attribute = {};
        CRingArray box;
        box.AddRectangle(CDPoint(0, 0), CDPoint(10, 10), 0.0);
        nEle = host.Doc().AddResultRing(box, attribute, 0);
        Manager().AddAnGraveData(nEle, pData);
        Start();
    }
    tagGRAVEDATA& Record()
    {
        CObArray records;
        Manager().GetGraveData(nEle, records);
        return *static_cast<tagGRAVEDATA*>(records[records.GetSize() - 1]);
    }
    void Click(CDPoint page)
    {
        host.SendMouse(WM_LBUTTONDOWN, host.ClientOf(page), MK_LBUTTON);
        host.SendMouse(WM_LBUTTONUP, host.ClientOf(page));
    }

    viewhost::ViewHost host;
    CPathProbe* editor = nullptr;
    int nEle = -1;
};

// A square with a square hole (region 1) and a square (region 2), V-carved to their full
// width: region 1 has two paths, region 2 one closed path over the square's centre, each
// point at the depth the V-bit reaches there.
void CarvedSquares(PathScene& scene)
{
    CRingArray rings;
    rings.AddRectangle(CDPoint(10, 10), CDPoint(30, 30), 0.0);
    rings.AddRectangle(CDPoint(15, 15), CDPoint(25, 25), 0.0);
    rings.AddRectangle(CDPoint(40, 10), CDPoint(50, 20), 0.0);
    scene.Prepare(rings, gravepathlists::VCarveStyle(20.0));
}

const CDPoint ON_SQUARE_DIAGONAL(42.5, 12.5);

struct CommandCase {
    const char* name;
    CDPoint pick;
    std::function<void(CPathProbe&)> command;
    // The group's paths after the command, from the group's paths before it.
    std::function<std::vector<Path>(const std::vector<Path>&)> expect;
};

std::vector<Path> GroupOf(const std::vector<Path>& paths, int nGroup)
{
    std::vector<Path> out;
    for (const Path& p : paths) {
        if (p.group == nGroup)
            out.push_back(p);
    }
    return out;
}

const CommandCase COMMAND_CASES[] = {
    {"reversed_path_runs_back_over_the_same_depths", ON_SQUARE_DIAGONAL,
     [](CPathProbe& e) {
         e.SelectKnot(0, 2);
         e.Reverse();
     },
     [](const std::vector<Path>& before) {
         Path p{before[0].group, Plan(before[0])};
         std::reverse(p.points.begin(), p.points.end());
         return std::vector<Path>{p};
     }},
    {"start_moved_to_a_point_halfway_down_a_flank", ON_SQUARE_DIAGONAL,
     [](CPathProbe& e) {
         e.SelectSegment(0, 1, 0.5);
         e.DefineStart();
     },
     [](const std::vector<Path>& before) {
         const std::vector<C3DDPoint> q = Plan(before[0]);
         const C3DDPoint mid = Along(q[1], q[2], std::hypot(q[2].x - q[1].x, q[2].y - q[1].y) / 2);
         Path p{before[0].group, {mid}};
         p.points.insert(p.points.end(), q.begin() + 2, q.end());
         p.points.push_back(q[1]);
         p.points.push_back(mid);
         return std::vector<Path>{p};
     }},
    {"cut_at_the_centre_with_a_gap_of_two_leaves_one_open_path", ON_SQUARE_DIAGONAL,
     [](CPathProbe& e) {
         e.SelectKnot(0, 1);
         e.SplitPath(2.0);
     },
     [](const std::vector<Path>& before) {
         const std::vector<C3DDPoint> q = Plan(before[0]);
         Path p{before[0].group, {Along(q[1], q[2], 1.0)}};
         p.points.insert(p.points.end(), q.begin() + 2, q.end());
         p.points.push_back(Along(q[1], q[0], 1.0));
         return std::vector<Path>{p};
     }},
    {"two_paths_put_in_the_other_order", CDPoint(12, 12.1),
     [](CPathProbe& e) {
         e.m_Order = {1, 0};
         e.SortPath();
     },
     [](const std::vector<Path>& before) {
         return std::vector<Path>{{before[1].group, Plan(before[1])}, {before[0].group, Plan(before[0])}};
     }},
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class PathCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(PathCommands, GroupGoesBackBehindTheOthersWithItsDepths)
{
    const CommandCase& c = GetParam();
    PathScene scene;
    CarvedSquares(scene);
    const std::vector<Path> before = PathsOf(scene.Record());
    ASSERT_EQ(before.size(), 3u);
    scene.Click(c.pick);
    const int nGroup = scene.editor->GetCurrGroup();
    ASSERT_GE(nGroup, 1);
    c.command(*scene.editor);
    scene.editor->SavePath();
    EXPECT_EQ(scene.editor->GetCurrRecord(), -1);
    EXPECT_TRUE(scene.host.Doc().IsModified());

    const std::vector<Path> others = GroupOf(before, 3 - nGroup);
    const std::vector<Path> expected = c.expect(GroupOf(before, nGroup));
    const std::vector<Path> after = PathsOf(scene.Record());
    ASSERT_EQ(after.size(), others.size() + expected.size());
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_TRUE(SamePath(after[i], others[i])) << "other group's path " << i;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Path& got = after[others.size() + i];
        ASSERT_EQ(got.points.size(), expected[i].points.size()) << "edited path " << i;
        EXPECT_EQ(got.group, nGroup);
        for (size_t k = 0; k < got.points.size(); ++k) {
            const C3DDPoint& g = got.points[k];
            const C3DDPoint& w = expected[i].points[k];
            EXPECT_TRUE(SamePoint(g, w, 1e-4))
                << "path " << i << " point " << k << ": (" << g.x << ", " << g.y << ", " << g.z << ") for (" << w.x
                << ", " << w.y << ", " << w.z << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathCommands, ::testing::ValuesIn(COMMAND_CASES),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST(GravePathEdit, PickingTakesTheGroupNearTheClickAsStraightRings)
{
    PathScene scene;
    CarvedSquares(scene);
    // Farther than a handle from every path: nothing is picked.
    scene.Click(CDPoint(35, 30));
    EXPECT_EQ(scene.editor->GetCurrRecord(), -1);
    EXPECT_EQ(scene.editor->CanbeSlctPath(), 1);
    EXPECT_EQ(scene.editor->CanbeSave(), 0);
    scene.Click(CDPoint(12, 12.1));
    EXPECT_EQ(scene.editor->GetCurrGroup(), 1);
    const knothost::Rings rings = scene.editor->Outline();
    ASSERT_EQ(rings.size(), 2u);
    const std::vector<Path> before = PathsOf(scene.Record());
    for (size_t r = 0; r < rings.size(); ++r) {
        EXPECT_EQ(rings[r].size() + 1, Plan(before[r]).size());
        for (const knothost::Seg& s : rings[r])
            EXPECT_EQ(s.type, FIGURE_LINE);
    }
    EXPECT_EQ(scene.editor->CanbeSlctPath(), 0);
    EXPECT_EQ(scene.editor->CanbeGravePathEdit(), 1);
    EXPECT_EQ(scene.editor->CanBeUndo(), 0);
}

// Picking a group, clicking about in it and leaving: the record stays as it was, depths and
// machining order; an edit is written back when the tool ends.
TEST(GravePathEdit, RecordChangesOnlyWhenThePathsWereChanged)
{
    for (bool bEdit : {false, true}) {
        SCOPED_TRACE(bEdit);
        PathScene scene;
        CarvedSquares(scene);
        const std::vector<Path> before = PathsOf(scene.Record());
        scene.Click(CDPoint(12, 12.1));
        scene.Click(CDPoint(12.93, 12.93));
        if (bEdit) {
            scene.editor->SelectKnot(1, 0);
            scene.editor->Reverse();
        }
        scene.View().m_Refreshes.clear();
        scene.editor->EndOperator(1);
        const std::vector<Path> after = PathsOf(scene.Record());
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(SamePath(after[0], before[0]), !bEdit);
        EXPECT_EQ(scene.host.Doc().IsModified() != FALSE, bEdit);
        EXPECT_EQ(scene.View().m_Refreshes, std::vector<WPARAM>{2});
    }
}

TEST(GravePathEdit, UndoStaysWithinTheGroup)
{
    PathScene scene;
    CarvedSquares(scene);
    scene.Click(ON_SQUARE_DIAGONAL);
    const knothost::Rings loaded = scene.editor->Outline();
    // Nothing selected: no change and no snapshot.
    scene.editor->Reverse();
    EXPECT_TRUE(knothost::Same(scene.editor->Outline(), loaded));
    EXPECT_EQ(scene.editor->CanBeUndo(), 0);
    scene.editor->SelectKnot(0, 0);
    scene.editor->Reverse();
    EXPECT_FALSE(knothost::Same(scene.editor->Outline(), loaded));
    scene.editor->DoUndo();
    EXPECT_TRUE(knothost::Same(scene.editor->Outline(), loaded));
    scene.editor->SavePath();
    scene.Click(CDPoint(12, 12.1));
    EXPECT_EQ(scene.editor->CanBeUndo(), 0);
}

// Open and closed paths of a plain record, made here to the millimetre.
struct PlainCase {
    const char* name;
    knothost::Rings rings;
    std::function<void(CPathProbe&)> command;
    knothost::Rings after;
    bool bSnapshot;
};

knothost::Ring TwoLines()
{
    return knothost::Poly({{0, 0}, {5, 0}, {10, 0}}, false);
}

const PlainCase PLAIN_CASES[] = {
    {"gap_of_two_at_the_middle_knot_leaves_two_paths_of_three", {TwoLines()},
     [](CPathProbe& e) {
         e.SelectKnot(0, 1);
         e.SplitPath(2.0);
     },
     {knothost::Poly({{1, 0}, {4, 0}}, false), knothost::Poly({{6, 0}, {9, 0}}, false)}, true},
    {"pieces_shorter_than_the_gap_go", {TwoLines()},
     [](CPathProbe& e) {
         e.SelectKnot(0, 1);
         e.SplitPath(12.0);
     },
     {}, true},
    {"open_path_keeps_its_start", {TwoLines()},
     [](CPathProbe& e) {
         e.SelectSegment(0, 0, 0.5);
         e.DefineStart();
     },
     {TwoLines()}, false},
    {"closed_path_starts_at_a_knot_and_keeps_a_part_of_no_length", {knothost::Poly({{0, 0}, {4, 0}, {4, 4}}, true)},
     [](CPathProbe& e) {
         e.SelectKnot(0, 1);
         e.DefineStart();
     },
     {{knothost::L({4, 0}, {4, 4}), knothost::L({4, 4}, {0, 0}), knothost::L({0, 0}, {4, 0}),
       knothost::L({4, 0}, {4, 0})}},
     true},
};

void PrintTo(const PlainCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlainPathCommands : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainPathCommands, Rings)
{
    const PlainCase& c = GetParam();
    PathScene scene;
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    knothost::Load(pData->Rings, c.rings);
    pData->RegionNumbers.Add(1);
    scene.File(pData);
    scene.editor->SetCurrPathEdit(0, 1);
    c.command(*scene.editor);
    EXPECT_TRUE(knothost::Same(scene.editor->Outline(), c.after)) << scene.editor->Outline();
    EXPECT_EQ(scene.editor->CanBeUndo(), c.bSnapshot ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainPathCommands, ::testing::ValuesIn(PLAIN_CASES),
                         [](const ::testing::TestParamInfo<PlainCase>& info) { return info.param.name; });

TEST(GravePathEdit, TrimmingByHalfTheGapAtEitherEnd)
{
    const struct {
        std::vector<CDPoint> points;
        double gap;
        double length;
    } cases[] = {
        {{{0, 0}, {5, 0}, {10, 0}}, 2.0, 8.0},
        {{{0, 0}, {1, 0}, {5, 0}}, 2.0, 3.0},
        {{{0, 0}, {3, 0}}, 3.0, 0.0},
        {{{0, 0}, {3, 0}}, 4.0, 0.0},
        {{{0, 0}, {3, 0}, {3, 4}}, 1.0, 6.0},
    };
    for (const auto& c : cases) {
        CRingArray rings;
        knothost::Load(rings, {knothost::Poly(c.points, false)});
        CFigureArray path;
        rings.GetRing(path, 0);
        CGravePathEditOperator::MinusLength(path, c.gap);
        EXPECT_NEAR(path.GetSizes() > 0 ? GetLineLength(path) : 0.0, c.length, 1e-9);
        if (path.GetSizes() == 0)
            continue;
        const CDPoint start = path.GetAt(0).p0;
        EXPECT_NEAR(std::hypot(start.x - c.points[0].x, start.y - c.points[0].y), c.gap / 2, 1e-9);
    }
}

// An outline record with lead-ins: the group's rings come with their lead-in in front, and go
// back with a lead-in of no length, the other group's rings and leads kept in front.
TEST(GravePathEdit, OutlinesGoBackWithLeadsOfNoLength)
{
    PathScene scene;
    CRingArray rings;
    rings.AddRectangle(CDPoint(10, 10), CDPoint(30, 30), 0.0);
    rings.AddRectangle(CDPoint(40, 10), CDPoint(50, 20), 0.0);
    tagGRAVEKNIFESTYLE style = gravepathlists::VCarveStyle(1.0);
    style.mainMode = 4;
    style.leadInKind = 2;
    style.leadOverlap = 1.0f;
    scene.Prepare(rings, style);
    tagGRAVEDATA& data = scene.Record();
    ASSERT_EQ(data.Rings.GetRingNumbers(), 2);
    ASSERT_EQ(data.LeadIn.GetSizes(), 2);
    const int nFirstGroup = data.RegionNumbers[0];
    const tagFIGURE otherLead = data.LeadIn[1];
    const int nOtherFigures = data.Rings.GetRingFigureNumber(1);
    const tagFIGURE firstLead = data.LeadIn[0];
    scene.editor->SetCurrPathEdit(0, nFirstGroup);
    ASSERT_EQ(scene.editor->Outline().size(), 1u);
    EXPECT_TRUE(scene.editor->Outline()[0][0].p0 == firstLead.p0);
    scene.editor->SelectKnot(0, 0);
    scene.editor->Reverse();
    scene.editor->SavePath();

    ASSERT_EQ(data.Rings.GetRingNumbers(), 2);
    ASSERT_EQ(data.RegionNumbers.GetSize(), 2);
    EXPECT_NE(data.RegionNumbers[0], nFirstGroup);
    EXPECT_EQ(data.RegionNumbers[1], nFirstGroup);
    EXPECT_EQ(data.Rings.GetRingFigureNumber(0), nOtherFigures);
    ASSERT_EQ(data.LeadIn.GetSizes(), 2);
    EXPECT_EQ(std::memcmp(&data.LeadIn[0], &otherLead, sizeof(tagFIGURE)), 0);
    const tagFIGURE lead = data.LeadIn[1];
    EXPECT_TRUE(lead.p0 == lead.p3);
    EXPECT_TRUE(lead.p0 == data.Rings.GetFigure(1, 0).p0);
    // Reversed, the ring ends with the lead-in it was loaded with.
    const tagFIGURE last = data.Rings.GetFigure(1, data.Rings.GetRingFigureNumber(1) - 1);
    EXPECT_TRUE(last.p3 == firstLead.p0);
}

// Open paths are drawn black, closed ones red when they run clockwise on the page and blue
// otherwise.
TEST(GravePathEdit, PathsAreDrawnInTheColourOfTheirKind)
{
    PathScene scene;
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    knothost::Load(pData->Rings, {knothost::Poly({{0, 0}, {20, 0}}, false),
                                  knothost::Poly({{30, 0}, {50, 0}, {50, 20}, {30, 20}}, true),
                                  knothost::Poly({{60, 20}, {80, 20}, {80, 0}, {60, 0}}, true)});
    for (int i = 0; i < 3; ++i)
        pData->RegionNumbers.Add(1);
    scene.File(pData);
    scene.editor->SetCurrPathEdit(0, 1);
    testkit::DibCanvas canvas(640, 480);
    scene.editor->OnPaint(&canvas.DC(), scene.host.View().GetClientPageRect());
    auto drawnNear = [&](CDPoint page, DWORD colour) {
        const CPoint p = scene.host.ClientOf(page);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (canvas.Pixel(p.x + dx, p.y + dy) == colour)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(drawnNear(CDPoint(10, 0), 0x000000));
    EXPECT_TRUE(drawnNear(CDPoint(50, 10), 0xFF0000));
    EXPECT_TRUE(drawnNear(CDPoint(80, 10), 0x0000FF));
    EXPECT_FALSE(drawnNear(CDPoint(50, 10), 0x0000FF));
}

// Counts that ask for more points than the record holds: the record is never picked and
// nothing of it is loaded.
TEST(GravePathEdit, DamagedRecordIsLeftAlone)
{
    PathScene scene;
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    pData->PathPoints.Add(C3DDPoint(0, 0, 1));
    pData->PathPoints.Add(C3DDPoint(10, 0, 1));
    pData->PathCounts.Add(2);
    pData->PathCounts.Add(40);
    pData->RegionNumbers.Add(1);
    pData->RegionNumbers.Add(1);
    scene.File(pData);
    scene.Click(CDPoint(5, 0));
    EXPECT_EQ(scene.editor->GetCurrRecord(), -1);
    scene.editor->SetCurrPathEdit(0, 1);
    EXPECT_EQ(scene.editor->CanbeGravePathEdit(), 0);
    scene.editor->EndOperator(1);
    EXPECT_EQ(pData->PathCounts.GetSize(), 2);
}

} // namespace gravepathedittest
