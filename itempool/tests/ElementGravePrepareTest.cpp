/*
 * Checks how elements on the pages of an item pool become engraving records: outlines, hatches,
 * nested shapes, plates, laser sweeps, line-split paths and pictures. A test builds elements
 * through the Document helper, selects some or names a page or plate, calls one of the pool's
 * Prepare methods, and reads the records back from the grave manager by element id. The number
 * such a call returns counts elements, not records, and elements that could not be prepared are
 * looked up in the unprepared list where one is passed. Calls on one pool act on what earlier
 * calls left there, so the order of steps within a test matters.
 */
#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>
#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>

#include <geomstore/GraveRingArray.h>

#include "DocumentFixture.h"
#include "GravePathLists.h"
#include "TestPictures.h"

#include <gtest/gtest.h>
#include <testkit/ScratchFile.h>

#include <algorithm>
#include <string>
#include <vector>

namespace elementgravepreparetest {

using gravepathlists::PointedTool;

// A second mode of -1 means no second pass: Style(4, -1, 1) yields one record per closed element,
// while Style(0, 4, 1) yields two, a hatch followed by an outline. nSunken is 1 for sunken and 0
// for raised work, and lands in female, which some Prepare calls rewrite.
tagGRAVEKNIFESTYLE Style(int nMain, int nSecond, int nSunken)
{
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    style.depth = 1.0;
    style.female = nSunken;
    style.mainMode = nMain;
    style.secondMode = nSecond;
    style.mainStep = 0.4;
    style.kind = 1;
    return style;
}

// Leaves both mode fields as value-initialisation sets them; the sweep test relies only on kind,
// the line spacing and the line width, and on female to choose between clearing the shapes and
// clearing around them.
tagGRAVEKNIFESTYLE LaserStyle(int nSunken)
{
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    style.female = nSunken;
    style.kind = 2;
    style.mainStep = 1.0;     // line spacing
    style.extraValue = 0.1;   // line width
    return style;
}

// A flat-bottomed straight tool, so that it differs from the pointed one.
tagGRAVEKNIFEPARA StraightTool()
{
    // The ID must differ from the pointed tool's, because Document::Tool identifies the tool
    // behind a record by nID alone.
    tagGRAVEKNIFEPARA tool = tagGRAVEKNIFEPARA();
    tool.nID = 2;
    tool.nType = 2;
    tool.dW1 = 2.0;
    return tool;
}

// Adds shape, selection and read-back helpers to the shared fixture. The Add helpers return the
// element id given out by the pool, which is what Select and Records expect, and not the index
// inside the graph or image set.
class Document : public documentfixture::Document {
public:
    int AddRings(CRingArray& rings, int page = 0)
    {
        CDRect rect = rings.GetOutRect();
        tagELEATTRIBUTE attr = {1, 0, 0.0};
        // An element is made in two steps: the set stores the shape and returns its index there,
        // then the pool registers an element that points to that set and index. Both steps get the
        // same page, so a change to one must be made to the other.
        const int index = pool.GetGraphSet()->AddRingArray(page, rings, rect, &attr, GRAPHFLAG_PLAIN);
        return pool.AddAnEle(pool.GetGraphSetIndex(), index, page);
    }

    // One ring of lines through the points: closed when the last point repeats the first.
    int AddRun(const std::vector<CDPoint>& run, int page = 0)
    {
        CRingArray rings;
        AddRunTo(rings, run);
        return AddRings(rings, page);
    }

    // Copies the points into an MFC array because AddNewRing takes that type. The ring is closed
    // only if the caller repeats the first point at the end, as the square runs do with five
    // points for four corners.
    static void AddRunTo(CRingArray& rings, const std::vector<CDPoint>& run)
    {
        CArray<CDPoint, CDPoint> points;
        for (const CDPoint& p : run)
            points.Add(p);
        rings.AddNewRing(points);
    }

    int AddPicture(HDIB hDIB, CDRect frame)
    {
        const int index = pool.GetImageSet()->AddAnImage(hDIB, frame, 0);
        return pool.AddAnEle(pool.GetImageSetIndex(), index, 0);
    }

    // Writes the ids straight into the selection array in the order given, and the tests rely on
    // that order for record numbers. Group partners are not added here, so a test that selects one
    // member sees whether the Prepare call brings in the rest. Ids are narrowed to WORD and so
    // must lie in 0 to 65535.
    void Select(const std::vector<int>& ids)
    {
        pool.ClearSelElements();
        for (int id : ids)
            pool.m_SlctArray.Add(static_cast<WORD>(id));
    }

    // Returns the manager's records for one element in the order it hands them out, and an empty
    // vector if there are none. The pointers are not deleted by the callers, and they are fetched
    // anew after each Prepare call because such a call can replace the records.
    std::vector<tagGRAVEDATA*> Records(int id)
    {
        CObArray records;
        pool.GetGraveManager()->GetGraveData(id, records);
        std::vector<tagGRAVEDATA*> out;
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            out.push_back(static_cast<tagGRAVEDATA*>(records[i]));
        return out;
    }

    // A record holds only a reference to its tool in nKnife, so the parameters are looked up in
    // the manager and the tool's own nID is returned for comparison with the tool passed in.
    int Tool(const tagGRAVEDATA* pData)
    {
        tagGRAVEKNIFEPARA tool;
        pool.GetGraveManager()->GetKnifePara(tool, pData->nKnife);
        return tool.nID;
    }

    std::string MachineText(int page)
    {
        tagGRAVEFILEPARA para = tagGRAVEFILEPARA();
        para.nFileKind = GRAVEFILE_GCODE;
        // One decimal fixes the text the page test searches for: a coordinate of 10 is written as
        // X10.0.
        para.nDecimals = 1;
        CDRect area(-1000, -1000, 1000, 1000);
        para.rcArea = area;
        testkit::ScratchFile file;
        CMatric matrix;
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string. On failure the text is still read and returned.
        EXPECT_EQ(pool.WriteGraveTXTFile(file, area, para, matrix, -1, 0, page), 1);
        // The file is read back through its path, so buffered output has to be flushed first or
        // the text could be cut short.
        file.Flush();
        const testkit::Bytes bytes = testkit::ReadFileBytes(file.Path());
        return std::string(bytes.begin(), bytes.end());
    }
};

// Builds the vector from a pointer range, which widens each WORD to int so the list compares
// directly with element ids. An empty list gives an empty vector.
std::vector<int> Ids(const CWordArray& list)
{
    return std::vector<int>(list.GetData(), list.GetData() + list.GetSize());
}

// Path points of every record of the element.
std::vector<CDPoint> PathPoints(Document& doc, int id)
{
    std::vector<CDPoint> points;
    for (tagGRAVEDATA* pData : doc.Records(id)) {
        for (INT_PTR i = 0; i < pData->PathPoints.GetSize(); ++i)
            points.push_back(CDPoint(pData->PathPoints[i].x, pData->PathPoints[i].y));
    }
    return points;
}

// The edges count as inside, widened by slack. A negative slack shrinks the rectangle instead:
// with -0.01 the box 10 to 20 becomes 10.01 to 19.99, so points on its edge fall outside.
bool Within(const CDPoint& p, const CDRect& r, double slack = 1e-6)
{
    return p.x >= r.left - slack && p.x <= r.right + slack && p.y >= r.top - slack && p.y <= r.bottom + slack;
}

// Whether the straight move runs right across the rectangle.
bool Crosses(const C3DDPoint& a, const C3DDPoint& b, const CDRect& r)
{
    // Only moves that are exactly horizontal or vertical can cross. For a letter at 30,20 to
    // 40,30, a row from (0, 25) to (100, 25) does, while a row at y = 20 only runs along the edge
    // and one that stops at x = 35 does not pass through.
    if (a.y == b.y && a.y > r.top && a.y < r.bottom)
        return std::min(a.x, b.x) < r.left && std::max(a.x, b.x) > r.right;
    if (a.x == b.x && a.x > r.left && a.x < r.right)
        return std::min(a.y, b.y) < r.top && std::max(a.y, b.y) > r.bottom;
    return false;
}

// A page 0 with a square with a hole, a group of two boxes, a locked box and
// an open corner, and a box on page 1.
struct PreparedPage : ::testing::Test {
    PreparedPage()
    {
        CRingArray holed;
        gravepathlists::AddSquare(holed, 0, 0, 20);
        gravepathlists::AddSquare(holed, 5, 5, 10);
        // The order in which elements are added is the page order that the whole-page test expects
        // in the record numbers, so moving these lines changes its results.
        holed_ = doc.AddRings(holed);
        first_ = doc.AddBox(30, 0, 40, 10);
        second_ = doc.AddBox(50, 0, 60, 10);
        locked_ = doc.AddBox(70, 0, 80, 10);
        open_ = doc.AddRun({CDPoint(0, 30), CDPoint(10, 30), CDPoint(10, 40)});
        other_ = doc.AddBox(0, 0, 10, 10, 1);
        // Combining works on the current selection, so the two boxes are selected first. They keep
        // their own ids inside the group, and the tests go on asking for records by those ids.
        doc.Select({first_, second_});
        doc.pool.CombineSelEle();
        doc.pool.SetEleLockStatus(locked_, 1);
    }

    Document doc;
    tagGRAVEKNIFEPARA pointed = PointedTool();
    tagGRAVEKNIFEPARA straight = StraightTool();
    int holed_, first_, second_, locked_, open_, other_;
};

// Where the detour along the open run begins in the path, or -1.
INT_PTR FindDetour(const CGravePointArray& path, const std::vector<CDPoint>& run)
{
    const INT_PTR m = static_cast<INT_PTR>(run.size());
    // A detour runs along the open run and back, so it takes 2 * m points, with the far end listed
    // twice: for three points the run is read in the order 0, 1, 2, 2, 1, 0. Starting at 1 and
    // stopping before i + 2 * m reaches the size keeps a path point on either side of the match,
    // which the caller reads to compare where the path was left and rejoined.
    for (INT_PTR i = 1; i + 2 * m < path.GetSize(); ++i) {
        bool bMatch = true;
        for (INT_PTR j = 0; j < 2 * m && bMatch; ++j) {
            const CDPoint& want = run[j < m ? j : 2 * m - 1 - j];
            bMatch = CDPoint(path[i + j].x, path[i + j].y) == want;
        }
        if (bMatch)
            return i;
    }
    return -1;
}

} // namespace elementgravepreparetest

using elementgravepreparetest::PreparedPage;

TEST_F(PreparedPage, SelectionPreparesEveryMemberAndReportsOpenOutlines)
{
    doc.Select({holed_, first_, open_});
    tagGRAVEKNIFESTYLE outline = elementgravepreparetest::Style(4, -1, 1);
    CWordArray unprepared;
    // Four elements are counted from three selected ids: the square with a hole, both boxes of the
    // group although only the first was selected, and the open corner, which counts even though it
    // gets no record.
    EXPECT_EQ(doc.pool.PrepareSelGraveData(nullptr, outline, pointed, pointed, 0, 0, &unprepared), 4);
    EXPECT_EQ(elementgravepreparetest::Ids(unprepared), std::vector<int>({open_}));
    const std::vector<int> want = {holed_, first_, second_};
    for (size_t i = 0; i < want.size(); ++i) {
        const auto records = doc.Records(want[i]);
        ASSERT_EQ(records.size(), 1u) << want[i];
        EXPECT_EQ(records[0]->nRecordID, static_cast<int>(i) + 1) << "filed in selection order, group by member";
        EXPECT_EQ(records[0]->nMode, 4);
        EXPECT_EQ(records[0]->Rings.GetRingNumbers(), i == 0 ? 2 : 1);
    }
    for (int id : {locked_, open_, other_})
        EXPECT_TRUE(doc.Records(id).empty()) << id;
    ASSERT_EQ(doc.pool.GetGraveManager()->GetKnifeCount(), 1);
    // The tool was passed as both main and second tool and serves three records, yet it is stored
    // once with a use count of 3.
    EXPECT_EQ(doc.pool.GetGraveManager()->m_Knives[0].nUseCount, 3);

    // Again with a hatch and an outline by a second tool, for one element:
    // its records are replaced, the group's stay.
    doc.Select({holed_});
    tagGRAVEKNIFESTYLE hatch = elementgravepreparetest::Style(0, 4, 1);
    // One element is counted although two records are made. The pointed tool loses the old outline
    // and gains the new hatch, so its use count goes from 3 to 2 and back to 3; the outline now
    // belongs to the straight tool.
    EXPECT_EQ(doc.pool.PrepareSelGraveData(nullptr, hatch, pointed, straight, 0, 0), 1);
    const auto records = doc.Records(holed_);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->nMode, 0);
    EXPECT_EQ(doc.Tool(records[0]), pointed.nID);
    EXPECT_GT(records[0]->PathCounts.GetSize(), 0);
    EXPECT_EQ(records[1]->nMode, 4);
    EXPECT_EQ(doc.Tool(records[1]), straight.nID);
    EXPECT_EQ(doc.Records(first_).size(), 1u);
    EXPECT_EQ(doc.Records(second_).size(), 1u);
    EXPECT_EQ(doc.pool.GetGraveManager()->m_Knives[0].nUseCount, 3);
}

TEST_F(PreparedPage, PageIsPreparedAfreshInPageOrderAndReachesTheMachineFile)
{
    tagGRAVEKNIFESTYLE outline = elementgravepreparetest::Style(4, -1, 1);
    CWordArray unprepared;
    // The whole page counts five elements: the square with a hole, both group boxes, the locked
    // box and the open corner. The lock does not keep a box from being prepared here, and the box
    // on page 1 is left out.
    EXPECT_EQ(doc.pool.PrepareAllGraveData(nullptr, outline, pointed, pointed, 0, 0, &unprepared), 5);
    EXPECT_EQ(elementgravepreparetest::Ids(unprepared), std::vector<int>({open_}));
    const std::vector<int> order = {holed_, first_, second_, locked_};
    for (size_t i = 0; i < order.size(); ++i) {
        const auto records = doc.Records(order[i]);
        ASSERT_EQ(records.size(), 1u) << order[i];
        EXPECT_EQ(records[0]->nRecordID, static_cast<int>(i) + 1);
    }
    EXPECT_NE(doc.MachineText(0).find("G1"), std::string::npos);

    // Preparing page 1 drops the records of page 0 as well, along with the pointed tool they used.
    // That is why one tool is left afterwards and the machine text for page 0 has no G1 move.
    EXPECT_EQ(doc.pool.PrepareAllGraveData(nullptr, outline, straight, straight, 0, 1), 1);
    for (int id : order)
        EXPECT_TRUE(doc.Records(id).empty()) << "a page starts with no records";
    ASSERT_EQ(doc.Records(other_).size(), 1u);
    EXPECT_EQ(doc.Tool(doc.Records(other_)[0]), straight.nID);
    EXPECT_EQ(doc.pool.GetGraveManager()->GetKnifeCount(), 1);
    EXPECT_EQ(doc.MachineText(0).find("G1"), std::string::npos) << "no cut left on page 0";
    EXPECT_NE(doc.MachineText(1).find("G1 X10.0"), std::string::npos);
}

TEST(ElementGravePrepare, NestingTakesTheShapesInsideTheOutlineOnItsPage)
{
    using elementgravepreparetest::Document;
    // nChoice is the nesting argument. Choice 1 nests only when the style is raised, choice 2 is
    // expected to nest a sunken one, and choice 0 does not nest, which leaves every selected
    // element with a record of its own.
    const struct {
        int nChoice;
        int nSunken;
        bool bNested;
    } cases[] = {{1, 0, true}, {1, 1, false}, {2, 1, true}, {0, 0, false}};
    for (const auto& c : cases) {
        Document doc;
        // The triangle's box holds all three boxes; only the first lies in
        // the triangle, the last pokes out of the box.
        const int outline = doc.AddRun({CDPoint(0, 0), CDPoint(100, 0), CDPoint(0, 100), CDPoint(0, 0)}, 1);
        const int inside = doc.AddBox(10, 10, 20, 20, 1);
        doc.AddBox(70, 70, 80, 80, 1);
        doc.AddBox(-5, 40, 10, 50, 1);
        // These two boxes would fit inside the triangle, whose slanted side is x + y = 100, since
        // their far corners add up to 80 and 60. They lie on page 0, so the ring count of 2 shows
        // that shapes are taken only from the outline's page.
        doc.AddBox(30, 30, 40, 40, 0);
        doc.AddBox(40, 10, 45, 15, 0);
        doc.Select({outline, inside});
        tagGRAVEKNIFESTYLE style = elementgravepreparetest::Style(4, -1, c.nSunken);
        tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
        const int result = doc.pool.PrepareSelGraveData(nullptr, style, tool, tool, 0, c.nChoice);
        const auto records = doc.Records(outline);
        ASSERT_EQ(records.size(), 1u) << c.nChoice << " " << c.nSunken;
        // When nested, the inner box becomes a second ring of the outline's record and has no
        // record itself. The count of 4 includes the two boxes that were not selected, and the
        // call writes 1 into the caller's style.female even where 0 was passed in.
        if (c.bNested) {
            EXPECT_EQ(result, 4) << "the elements of the outline's page";
            EXPECT_EQ(records[0]->Rings.GetRingNumbers(), 2);
            EXPECT_TRUE(doc.Records(inside).empty());
            EXPECT_EQ(style.female, 1);
        } else {
            EXPECT_EQ(result, 2);
            EXPECT_EQ(records[0]->Rings.GetRingNumbers(), c.nSunken == 0 ? 2 : 1) << "raised: a frame around it";
            EXPECT_EQ(doc.Records(inside).size(), 1u);
        }
    }
}

TEST(ElementGravePrepare, PlateModes)
{
    using elementgravepreparetest::Document;
    // The expected bounds below are written for a plate lying at this place on its material. When
    // the material is no larger than the plate, the plate sits at the origin and everything is
    // moved to match.
    const CDRect border(20, 20, 120, 80);  // 100 x 60 on material 140 x 100
    const CDRect material(0, 0, 140, 100);
    const struct {
        const char* name;
        int nMode;
        int nSunken;
        bool bOwnMaterial;
        int nRecordMode;
        int nRings;  // of the record; -1 for a hatch
        CDRect bounds;
    } cases[] = {
        {"hatch rows over the plate", 11, 1, false, 0, -1, border},
        {"hatch columns over the plate", 12, 0, false, 1, -1, border},
        {"plate cut out around its border", 13, 1, false, 8, 1, CDRect()},
        {"raised letters on the plate", 4, 0, false, 4, 2, border},
        {"sunken letters only", 4, 1, false, 4, 1, CDRect(50, 40, 60, 50)},
        {"raised letters on a larger blank", 4, 0, true, 4, 3, material},
    };
    for (const auto& c : cases) {
        Document doc;
        tagBORDERPARA para = tagBORDERPARA();
        para.nKind = 3;
        para.dWidth = border.Width();
        para.dHeight = border.Height();
        para.dMaterialWidth = c.bOwnMaterial ? material.Width() : para.dWidth;
        para.dMaterialHeight = c.bOwnMaterial ? material.Height() : para.dHeight;
        doc.pool.SetNewBorder(para);
        const CDRect placed = c.bOwnMaterial ? border : CDRect(0.0, 0.0, border.Width(), border.Height());
        // Without a larger blank the shift is 0 - 20 = -20 both ways, so the letter at 50,40 to
        // 60,50 is added at 30,20 to 40,30. With the larger blank the shift is zero. The same
        // shift is applied to the expected bounds later.
        const CDPoint shift(placed.left - border.left, placed.top - border.top);
        const int letter = doc.AddBox(50 + shift.x, 40 + shift.y, 60 + shift.x, 50 + shift.y);
        tagGRAVEKNIFESTYLE style = elementgravepreparetest::Style(c.nMode, -1, c.nSunken);
        // Switched on only for the hatch cases, which then check that the call has set it back to
        // 0 in the caller's style.
        style.toolCompensation = c.nRings < 0 ? 1 : 0;
        tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
        const int plate = doc.pool.GetBorderID();
        // The count of 2 covers the plate and the letter, but the only record is filed under the
        // plate; the letter is cut as part of it.
        EXPECT_EQ(doc.pool.PrepareChapterGraveData(nullptr, plate, style, tool, tool, 1, 0, 0.0), 2) << c.name;
        EXPECT_TRUE(doc.Records(letter).empty()) << c.name;
        const auto records = doc.Records(plate);
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0]->nMode, c.nRecordMode) << c.name;
        CDRect bounds = c.bounds;
        bounds.OffsetRect(shift.x, shift.y);
        // Hatch records are judged by their path points, which must stay within the plate while at
        // least one move passes right over the letter. The ring checks further down do not apply
        // to them.
        if (c.nRings < 0) {
            EXPECT_EQ(style.toolCompensation, 0) << c.name;
            const CGravePointArray& points = records[0]->PathPoints;
            ASSERT_GT(points.GetSize(), 0) << c.name;
            bool bOverLetter = false;
            for (INT_PTR i = 0; i < points.GetSize(); ++i) {
                EXPECT_TRUE(elementgravepreparetest::Within(CDPoint(points[i].x, points[i].y), bounds)) << c.name;
                if (i > 0)
                    bOverLetter |= elementgravepreparetest::Crosses(points[i - 1], points[i],
                                                                    doc.pool.GetEleRectOut(letter));
            }
            EXPECT_TRUE(bOverLetter) << c.name << ": the whole plate is cleared";
            continue;
        }
        EXPECT_EQ(records[0]->Rings.GetRingNumbers(), c.nRings) << c.name;
        CDRect out = records[0]->Rings.GetOutRect();
        // The cut-out is larger than the plate, so it is compared with the plate's own rectangle
        // and the bounds in the table stay unused. The call also fills borderMargins with 20 for
        // each side and turns female from 1 to 0.
        if (c.nMode == 13) {
            CDRect plateRect = doc.pool.GetEleRectOut(plate);
            EXPECT_LT(out.left, plateRect.left) << "the cut runs outside the plate";
            EXPECT_GT(out.bottom, plateRect.bottom);
            EXPECT_EQ(style.borderMargins, CDRect(20, 20, 20, 20));
            EXPECT_EQ(style.female, 0);
            continue;
        }
        EXPECT_EQ(style.female, 1) << c.name;
        EXPECT_NEAR(out.left, bounds.left, 1e-3) << c.name;
        EXPECT_NEAR(out.top, bounds.top, 1e-3) << c.name;
        EXPECT_NEAR(out.right, bounds.right, 1e-3) << c.name;
        EXPECT_NEAR(out.bottom, bounds.bottom, 1e-3) << c.name;
    }
}

TEST(ElementGravePrepare, PlateWithoutItsBorderOnThePageIsReported)
{
    elementgravepreparetest::Document doc;
    const int letter = doc.AddBox(10, 10, 20, 20);
    tagGRAVEKNIFESTYLE style = elementgravepreparetest::Style(4, -1, 1);
    tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
    CWordArray unprepared;
    // A border id of -1 gives the call no plate to work with. The letter is still counted and
    // comes back in the unprepared list, without a record.
    EXPECT_EQ(doc.pool.PrepareChapterGraveData(nullptr, -1, style, tool, tool, 0, 0, 0.0, &unprepared), 1);
    EXPECT_EQ(elementgravepreparetest::Ids(unprepared), std::vector<int>({letter}));
    EXPECT_TRUE(doc.Records(letter).empty());
}

TEST(ElementGravePrepare, LaserSweepOfThePage)
{
    using elementgravepreparetest::Within;
    elementgravepreparetest::Document doc;
    const int first = doc.AddBox(10, 10, 20, 20);
    doc.AddBox(25, 10, 28, 20);
    CDRect sweep(0, 0, 30, 30);
    const CDRect box(10, 10, 20, 20);
    // The second round runs on the same document, so finding one record again shows that a sweep
    // replaces the previous one. Both boxes share a single record filed under the first element,
    // which is why its points are tested against both shapes.
    for (int nSunken : {1, 0}) {
        tagGRAVEKNIFESTYLE style = elementgravepreparetest::LaserStyle(nSunken);
        EXPECT_EQ(doc.pool.PrepareSwapAllGraveData(nullptr, style, sweep, 0), 2);
        const auto records = doc.Records(first);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->nKind, 2);
        const auto points = elementgravepreparetest::PathPoints(doc, first);
        ASSERT_FALSE(points.empty());
        int nOutside = 0;
        for (const CDPoint& p : points) {
            EXPECT_TRUE(Within(p, sweep));
            const bool bInShape = Within(p, box) || Within(p, CDRect(25, 10, 28, 20));
            if (nSunken == 1)
                EXPECT_TRUE(bInShape);
            else
                EXPECT_FALSE(Within(p, box, -0.01)) << "raised: the shapes stay";
            nOutside += bInShape ? 0 : 1;
        }
        EXPECT_EQ(nOutside > 0, nSunken == 0);
    }
    // The sweep is the page's laser job.
    testkit::ScratchFile body;
    CMatric matrix;
    tagCUTTERPARA device = tagCUTTERPARA();
    device.nResolutionX = device.nResolutionY = 1000;
    EXPECT_EQ(doc.pool.WriteGraveFile(body, &matrix, sweep, device, 0, 0, 1, 0, 0), 1);
    body.Flush();
    // Uses the record left by the last round, the raised sweep, and expects the file to hold more
    // than 8 bytes for each of its path points.
    EXPECT_GT(testkit::ReadFileBytes(body.Path()).size(), 8u * doc.Records(first)[0]->PathPoints.GetSize());
    elementgravepreparetest::Document empty;
    tagGRAVEKNIFESTYLE style = elementgravepreparetest::LaserStyle(0);
    EXPECT_EQ(empty.pool.PrepareSwapAllGraveData(nullptr, style, sweep, 0), 0);
    EXPECT_EQ(empty.pool.GetGraveManager()->m_Records.GetSize(), 0);
}

TEST(ElementGravePrepare, LineSplitPaths)
{
    using elementgravepreparetest::Document;
    const std::vector<CDPoint> stroke = {CDPoint(25, 30), CDPoint(35, 30), CDPoint(35, 40)};
    const std::vector<CDPoint> strokeBackwards = {CDPoint(35, 40), CDPoint(35, 30), CDPoint(25, 30)};
    const std::vector<CDPoint> square = {CDPoint(10, 10), CDPoint(20, 10), CDPoint(20, 20), CDPoint(10, 20),
                                         CDPoint(10, 10)};
    const std::vector<CDPoint> farSquare = {CDPoint(40, 10), CDPoint(50, 10), CDPoint(50, 20), CDPoint(40, 20),
                                            CDPoint(40, 10)};
    // The detour is always expected to start at (25, 30). That end is about 11.2 from the square's
    // corner at (20, 20), while the other end at (35, 40) is about 20.6 from the nearest corner,
    // (40, 20), so drawing the stroke backwards must not change the result.
    const struct {
        const char* name;
        std::vector<std::vector<CDPoint>> runs;
        std::vector<CDPoint> detour;  // the open run from the end nearest the path
    } cases[] = {
        {"two outlines and a stroke", {square, farSquare, stroke}, stroke},
        {"a stroke whose end lies nearer", {square, farSquare, strokeBackwards}, stroke},
        {"a stroke alone, from the origin", {stroke}, stroke},
        {"outlines only", {square, farSquare}, {}},
    };
    for (const auto& c : cases) {
        Document doc;
        int first = -1;
        for (const auto& run : c.runs) {
            const int id = doc.AddRun(run);
            first = first < 0 ? id : first;
        }
        doc.AddBox(60, 10, 70, 20, 1);
        // All elements of page 0 go into one record filed under the first one, while the returned
        // number still counts each element. The box added on page 1 must not raise it.
        EXPECT_EQ(doc.pool.PrepareLineSplitData(nullptr, 0, CDPoint(5, 5)), static_cast<int>(c.runs.size()))
            << c.name;
        ASSERT_EQ(doc.pool.GetGraveManager()->m_Records.GetSize(), 1) << c.name;
        const auto records = doc.Records(first);
        ASSERT_EQ(records.size(), 1u) << c.name;
        tagGRAVEDATA* pData = records[0];
        EXPECT_EQ(pData->nMode, 10);
        EXPECT_EQ(pData->nKind, 1);
        EXPECT_EQ(pData->dTotalDepth, 0.0);
        tagGRAVEKNIFEPARA tool;
        // No tool is passed to the call, yet the record must refer to one that can be looked up;
        // it is expected to have type 0 and a dA of 0.
        doc.pool.GetGraveManager()->GetKnifePara(tool, pData->nKnife);
        EXPECT_EQ(tool.nType, 0);
        EXPECT_EQ(tool.dA, 0.0);
        ASSERT_EQ(pData->PathCounts.GetSize(), 1) << c.name;
        EXPECT_EQ(pData->PathCounts[0], pData->PathPoints.GetSize());
        EXPECT_EQ(pData->RegionNumbers.GetSize(), 1);
        EXPECT_EQ(pData->RegionNumbers[0], 1);
        for (INT_PTR i = 0; i < pData->PathPoints.GetSize(); ++i)
            EXPECT_EQ(pData->PathPoints[i].z, 0.0);
        // The path begins at (0, 0) although the call was given (5, 5). The detour is then
        // searched for in the coordinates in which the run was added, so the path is not moved by
        // the point passed in.
        EXPECT_EQ(CDPoint(pData->PathPoints[0].x, pData->PathPoints[0].y), CDPoint(0, 0)) << c.name;
        if (c.detour.empty())
            continue;
        const INT_PTR at = elementgravepreparetest::FindDetour(pData->PathPoints, c.detour);
        ASSERT_GE(at, 1) << c.name;
        const C3DDPoint left = pData->PathPoints[at - 1];
        // The detour takes twice the run's length, so the point after it lies that far on: with a
        // run of 3 found at index 1, the path is left at index 0 and rejoined at index 7.
        // FindDetour has made sure that this index exists.
        const C3DDPoint back = pData->PathPoints[at + 2 * static_cast<INT_PTR>(c.detour.size())];
        EXPECT_EQ(CDPoint(back.x, back.y), CDPoint(left.x, left.y)) << c.name << ": back where it left the path";
    }
    Document empty;
    EXPECT_EQ(empty.pool.PrepareLineSplitData(nullptr, 0, CDPoint()), 0);
    EXPECT_EQ(empty.pool.GetGraveManager()->m_Records.GetSize(), 0);
}

TEST(ElementGravePrepare, LongSplitPathIsCutIntoPiecesThatFitTheCounts)
{
    elementgravepreparetest::Document doc;
    std::vector<CDPoint> saw;
    // Gives 34001 points, with y switching between 0 and 1 as x grows by 0.1 up to 3400. The three
    // points added after the loop lead back above the teeth at y = 5 and repeat the first point,
    // which closes the outline.
    for (int i = 0; i <= 34000; ++i)
        saw.push_back(CDPoint(i * 0.1, (i % 2) * 1.0));
    saw.push_back(CDPoint(3400, 5));
    saw.push_back(CDPoint(0, 5));
    saw.push_back(saw.front());
    const int id = doc.AddRun(saw);
    doc.pool.PrepareLineSplitData(nullptr, 0, CDPoint());
    const auto records = doc.Records(id);
    ASSERT_EQ(records.size(), 1u);
    const tagGRAVEDATA* pData = records[0];
    ASSERT_GE(pData->PathCounts.GetSize(), 2);
    INT_PTR total = 0;
    for (INT_PTR i = 0; i < pData->PathCounts.GetSize(); ++i) {
        EXPECT_LE(pData->PathCounts[i], GRAVE_MAX_PATH_POINTS);
        EXPECT_EQ(pData->RegionNumbers[i], 1);
        total += pData->PathCounts[i];
    }
    // The pieces must add up to exactly the stored points, so a cut may neither drop a point from
    // the counts nor count one twice.
    EXPECT_EQ(total, pData->PathPoints.GetSize());
    EXPECT_GT(total, 34000);
}

TEST(ElementGravePrepare, PicturesInTheSelection)
{
    using elementgravepreparetest::Document;
    // A laser engraves the lines of the picture's screen, any other kind its grey relief.
    tagGRAVEKNIFESTYLE lines = tagGRAVEKNIFESTYLE();
    lines.kind = 2;
    lines.secondMode = -1;
    lines.mainStep = 0.1;
    lines.keepSharpCorners = 5;  // the screen
    lines.laserResolution = 32;
    lines.extraOption = 1;
    tagGRAVEKNIFESTYLE relief = tagGRAVEKNIFESTYLE();
    relief.kind = 1;
    relief.depth = 2.0;
    relief.secondMode = -1;
    relief.secondStep = 1.0;  // line spacing
    relief.thirdStep = 2.0;   // depth of black
    tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
    const std::vector<BYTE> gradient = {0, 64, 128, 192, 255, 0, 64, 128, 192, 255};

    Document doc;
    const int picture = doc.AddPicture(testpictures::GreyPicture(5, 2, gradient), CDRect(10, 20, 20, 24));
    const int box = doc.AddBox(30, 20, 40, 30);
    doc.Select({picture, box});
    // The style is copied afresh before each call, since Prepare calls can write into the one they
    // are given, as the nesting and plate tests show.
    tagGRAVEKNIFESTYLE style = lines;
    CWordArray unprepared;
    EXPECT_EQ(doc.pool.PrepareSelGraveData(nullptr, style, tool, tool, 0, 0, &unprepared), 2);
    EXPECT_EQ(unprepared.GetSize(), 0);
    auto records = doc.Records(picture);
    ASSERT_EQ(records.size(), 1u);
    // The laser record carries a picture and the frame it fills, whereas the relief prepared next
    // has no picture and is made of several paths instead.
    EXPECT_NE(records[0]->hPicture, nullptr);
    EXPECT_NE(records[0]->hPicture, doc.pool.GetImageSet()->GetEleHDIB(0)) << "the record keeps a copy of the screen";
    EXPECT_EQ(records[0]->rcPicture, CDRect(10, 20, 20, 24));
    EXPECT_EQ(doc.Records(box).size(), 1u);

    doc.Select({picture});
    style = relief;
    EXPECT_EQ(doc.pool.PrepareSelGraveData(nullptr, style, tool, tool, 0, 0, &unprepared), 1);
    records = doc.Records(picture);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->hPicture, nullptr);
    EXPECT_GT(records[0]->PathCounts.GetSize(), 1);

    // No screen without dots per inch: nothing is engraved, and that is said.
    style = lines;
    style.laserResolution = 0;
    // The picture is counted although nothing could be made of it. The relief record from the call
    // before is gone too, so a failed preparation does not leave older data behind.
    EXPECT_EQ(doc.pool.PrepareSelGraveData(nullptr, style, tool, tool, 0, 0, &unprepared), 1);
    EXPECT_TRUE(doc.Records(picture).empty());
    EXPECT_EQ(elementgravepreparetest::Ids(unprepared), std::vector<int>({picture}));

    // Nesting needs an outline first.
    doc.Select({picture, box});
    style = elementgravepreparetest::Style(4, -1, 0);
    // Choice 1 with a raised style asks for nesting, but the selection starts with a picture,
    // which has no outline to nest in. The call returns 0 instead of preparing the elements one by
    // one.
    EXPECT_EQ(doc.pool.PrepareSelGraveData(nullptr, style, tool, tool, 0, 1), 0);
    EXPECT_TRUE(doc.Records(picture).empty());
}
