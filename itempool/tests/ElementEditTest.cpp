/*
 * Runs the item pool's editing commands on small documents and compares the outcome with areas,
 * lengths and boxes worked out by hand. A test fills a Document and sets its selection outside any
 * undo step, takes a Dump, runs the edit through Command and reads the new elements off the end of
 * page 0 with Newest. Many tests then call ExpectUndoRedo, which needs the command to be the last
 * step recorded. The two tests at the end first use up the element table, to see commands refused
 * or made according to the ids left.
 */
#include <itempool/ImageSet.h>
#include <itempool/LanguageInfo.h>

#include "../../geomstore/tests/OutlineGeometry.h"
#include "DocumentFixture.h"

#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace elementedittest {

using outlinegeometry::EvenOddArea;
using outlinegeometry::FlattenAll;

const double PI = 3.14159265358979323846;

// A document in which every command runs in an undo step of its own.
class Document : public documentfixture::Document {
public:
    // Boxes and selections made outside this call belong to no step. An edit that records nothing
    // leaves no step behind, which the refusal tests check with CanBeUndo.
    void Command(const std::function<void()>& edit)
    {
        Start();
        edit();
        undo.EndANewUndo();
    }

    // Unlike AddBox this records nothing for undo, so a path belongs to the setup before Command
    // and not inside it.
    int AddPath(const std::vector<CDPoint>& points, int colour = 1)
    {
        CArray<CDPoint, CDPoint> pts;
        for (const CDPoint& p : points)
            pts.Add(p);
        tagELEATTRIBUTE attr = {colour, 0, 0.0};
        return Register(pool.GetGraphSet()->AddPolyline(0, pts, &attr));
    }

    // One graph of several rings.
    int AddRings(CRingArray& rings)
    {
        CDRect rect = rings.GetOutRect();
        tagELEATTRIBUTE attr = {1, 0, 0.0};
        return Register(pool.GetGraphSet()->AddRingArray(0, rings, rect, &attr, GRAPHFLAG_PLAIN));
    }

    // A picture stands for every element without an outline of its own.
    int AddPicture()
    {
        // The element refers to index 0 of the image set and no image is put there: the tests need
        // just a record that yields no outline.
        pool.GetImageSet();
        return pool.AddAnEle(pool.GetImageSetIndex(), 0, 0);
    }

    // The ids go straight into the selection array in the order given, without their group mates,
    // so a test can select one member of a group and see whether the command reaches the others.
    // The order matters to commands that treat the first entry differently, such as CombEles. Ids
    // must fit a WORD.
    void Select(const std::vector<int>& ids)
    {
        pool.ClearSelElements();
        for (int id : ids)
            pool.m_SlctArray.Add(static_cast<WORD>(id));
    }

    // The order is kept, so a comparison with a vector checks the sequence as well as the members.
    std::vector<int> Selection()
    {
        std::vector<int> ids;
        for (INT_PTR i = 0; i < pool.m_SlctArray.GetSize(); ++i)
            ids.push_back(pool.m_SlctArray[i]);
        return ids;
    }

    // The last n elements of page 0: new elements come at the end of the
    // page's order (their ids may be ones that removed elements freed).
    std::vector<int> Newest(size_t n)
    {
        // The smaller of n and the page's size keeps the start iterator inside the vector. With
        // too few elements the result is shorter than n, so tests assert its size before indexing.
        const std::vector<int> ids = Ids();
        return std::vector<int>(ids.end() - std::min(n, ids.size()), ids.end());
    }

    // Curves are flattened to chords first, so a round shape comes out slightly off its true area
    // and needs a wider tolerance than a box. By the even-odd rule a region covered twice counts
    // as outside.
    double Area(int id)
    {
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, id);
        return EvenOddArea(FlattenAll(rings));
    }

    // Gives 0 for an element left without an outline, such as the empty side of a knife cut.
    int Rings(int id)
    {
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, id);
        return rings.GetRingNumbers();
    }

    // Top is the smaller y and bottom the larger, as in AddBox.
    CDRect Box(int id)
    {
        CRingArray rings;
        pool.GetRealPureGraphRing(rings, id);
        return rings.GetOutRect();
    }

    // Looks the element's index up in the graph set whatever its kind, so it is meant for graphs,
    // not for pictures or texts.
    int Colour(int id) { return pool.GetGraphSet()->GetEleAttr(pool.GetEleTypeID(id)).nColorIndex; }

    // Undo gives back the document as it was before the command, redo as it
    // was after it.
    void ExpectUndoRedo(const std::string& before)
    {
        // The state after the command has to be taken before undoing, as it is what redo is
        // compared with. Dump leaves out ids and the selection, so an element that returns under
        // another id still matches, and a changed selection goes unnoticed. The document ends in
        // its redone state.
        const std::string after = Dump();
        ASSERT_TRUE(undo.CanBeUndo());
        undo.DoUndo();
        EXPECT_EQ(Dump(), before);
        undo.DoRedo();
        EXPECT_EQ(Dump(), after);
    }

private:
    int Register(int index) { return pool.AddAnEle(pool.GetGraphSetIndex(), index, 0); }
};

// Outline length of the flattened open paths of an element.
double PathLength(Document& doc, int id)
{
    // Sums the straight distance from p0 to p3 of each figure, which is exact for the line pieces
    // these tests cut; a curve would count as its chord.
    CRingArray rings;
    doc.pool.GetRealPureGraphRing(rings, id);
    double length = 0;
    for (int r = 0; r < rings.GetRingNumbers(); ++r)
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE fig = rings.GetFigure(r, f);
            length += (fig.p3 - fig.p0).GetLength();
        }
    return length;
}

TEST(ElementEdit, WeldUnitesClosedElementsAndLeavesOpenOnesAndPictures)
{
    Document doc;
    const int a = doc.AddBox(0, 0, 10, 10);
    const int b = doc.AddBox(5, 5, 15, 15);
    const int c = doc.AddBox(12, 0, 20, 8);
    const int path = doc.AddPath({CDPoint(0, 30), CDPoint(10, 35)});
    const int picture = doc.AddPicture();
    // b and the open path form a group: the path must stay although its group mate goes.
    doc.Select({b, path});
    // CombineSelEle groups the selected elements, while CombineSelEles, run below, welds them into
    // one outline.
    doc.pool.CombineSelEle();
    doc.Select({a, b, c, picture});
    const std::string before = doc.Dump();

    doc.Command([&] { doc.pool.CombineSelEles(0); });

    const std::vector<int> added = doc.Newest(1);
    ASSERT_EQ(added.size(), 1u);
    // The weld has colour 0 and does not take over colour 1 of the boxes it is made from.
    EXPECT_EQ(doc.Colour(added[0]), 0);
    // 100 + 100 - 25 overlap, + 64 - 9 overlap of c with b.
    EXPECT_NEAR(doc.Area(added[0]), 230.0, 1e-6);
    // The boxes hang together as a chain: a meets b and b meets c, though a ends at x = 10 and c
    // starts at x = 12. One ring therefore goes round all three.
    EXPECT_EQ(doc.Rings(added[0]), 1);
    // Both lists are sorted because the test is about which elements remain, not about their order
    // on the page.
    std::vector<int> left = doc.Ids();
    std::sort(left.begin(), left.end());
    std::vector<int> expected = {path, picture, added[0]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(doc.Selection().empty());
    doc.ExpectUndoRedo(before);
}

TEST(ElementEdit, BooleanOfTwoClosedElementsByMode)
{
    struct ModeCase {
        int mode;
        double area;
        int rings;
    };
    // The boxes share a 5 by 5 corner. Mode 0 keeps the overlap, 25; mode 1 keeps what lies in
    // just one box, 100 + 100 - 2 * 25 = 150, as two L shapes; mode 2 subtracts, 100 - 25 = 75. As
    // the boxes are of equal size, 75 does not tell which one was subtracted from.
    const ModeCase cases[] = {{0, 25.0, 1}, {1, 150.0, 2}, {2, 75.0, 1}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        Document doc;
        const int a = doc.AddBox(0, 0, 10, 10);
        const int b = doc.AddBox(5, 5, 15, 15);
        doc.Select({a, b});
        const std::string before = doc.Dump();
        doc.Command([&] { doc.pool.CombEles(0, c.mode); });
        const std::vector<int> ids = doc.Ids();
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_NEAR(doc.Area(ids[0]), c.area, 1e-6);
        EXPECT_EQ(doc.Rings(ids[0]), c.rings);
        EXPECT_TRUE(doc.Selection().empty());
        doc.ExpectUndoRedo(before);
    }
}

TEST(ElementEdit, CommandsWithoutSuitableSelectionChangeNothing)
{
    struct RefusalCase {
        const char* name;
        // One letter for each selected element, in selection order: 'p' is the open path, 'b' the
        // box and any other letter the picture.
        const char* selection;
        std::function<void(CItemPool&)> run;
    };
    CRingArray ring;
    ring.AddRectangle(CDPoint(2, 2), CDPoint(8, 8), 0.0);
    // A single line from (2, 2) to (8, 8) encloses nothing, so it serves as the unsuitable ring
    // for trim and knife. The cases capture it by reference, so it must be declared before them
    // and outlive them.
    CRingArray open;
    open.AddLine(CDPoint(2, 2), CDPoint(8, 8));
    // Selections are taken from the path, the box and the picture of each document.
    const RefusalCase cases[] = {
        {"weld of an open path and a picture", "pP", [](CItemPool& p) { p.CombineSelEles(0); }},
        {"boolean with an open first entry", "pbP", [](CItemPool& p) { p.CombEles(0, 0); }},
        {"boolean of one element", "b", [](CItemPool& p) { p.CombEles(0, 2); }},
        {"trim to an open ring", "b", [&](CItemPool& p) { p.SplitSlctEle(0, open); }},
        {"knife of an open ring", "b", [&](CItemPool& p) { p.CutSelByRing(0, open); }},
        {"knife cut of a picture", "P", [](CItemPool& p) {
             CDPoint p1(0, 0), p2(1, 1);
             p.CutSelByLine(0, p1, p2);
         }},
        {"overlap removal of a picture", "P", [](CItemPool& p) { p.DelTextIntersect(); }},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        const int path = doc.AddPath({CDPoint(0, 0), CDPoint(10, 10)});
        const int box = doc.AddBox(0, 0, 10, 10);
        const int picture = doc.AddPicture();
        std::vector<int> selection;
        for (const char* k = c.selection; *k != 0; ++k)
            selection.push_back(*k == 'p' ? path : *k == 'b' ? box : picture);
        doc.Select(selection);
        const std::string before = doc.Dump();
        // The step is opened and closed although the command refuses, so the check on CanBeUndo
        // below shows that an empty step is dropped.
        doc.Command([&] { c.run(doc.pool); });
        EXPECT_EQ(doc.Dump(), before);
        // A command refused for an unsuitable selection clears it, whereas one refused for lack of
        // ids leaves it in place.
        EXPECT_TRUE(doc.Selection().empty());
        EXPECT_FALSE(doc.undo.CanBeUndo());
    }
    // An empty selection: nothing is done, nothing is recorded.
    Document doc;
    doc.AddBox(0, 0, 10, 10);
    const std::string before = doc.Dump();
    CDPoint p1(5, -5), p2(5, 20);
    // The commands share one step, so a record made by any of them would make CanBeUndo true. The
    // box is there to show that nothing falls back to unselected elements.
    doc.Command([&] {
        doc.pool.CombineSelEles(0);
        doc.pool.CombEles(0, 1);
        doc.pool.SplitSlctEle(0, ring);
        doc.pool.CutSelByLine(0, p1, p2);
        doc.pool.CutSelByRing(0, ring);
        doc.pool.DelTextIntersect();
        doc.pool.RemoveAllSlct();
    });
    EXPECT_EQ(doc.Dump(), before);
    EXPECT_FALSE(doc.undo.CanBeUndo());
}

TEST(ElementEdit, TrimKeepsThePartsInsideTheRing)
{
    Document doc;
    const int a = doc.AddBox(0, 0, 10, 10);
    const int b = doc.AddBox(20, 0, 30, 10);
    const int path = doc.AddPath({CDPoint(0, 0), CDPoint(30, 10)});
    doc.Select({a, b, path});
    const std::string before = doc.Dump();
    CRingArray ring;
    // A circle of radius 4 about the middle of a's right edge: half of it lies in a, 16 * PI / 2 =
    // 8 * PI. It reaches to x = 14, short of b at x = 20.
    ring.AddEllipse(CDPoint(10, 5), 4, 4, 0.0);

    doc.Command([&] { doc.pool.SplitSlctEle(0, ring); });

    const std::vector<int> added = doc.Newest(2);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_NEAR(doc.Area(added[0]), 8 * PI, 0.02);
    // The second new element has no area, as the ring does not reach b. A part that comes out
    // empty still takes its place as an element, which makes three on the page with the path.
    EXPECT_NEAR(doc.Area(added[1]), 0.0, 1e-9);
    EXPECT_EQ(doc.Ids().size(), 3u);
    doc.ExpectUndoRedo(before);
}

TEST(ElementEdit, LineKnifeCutsEveryClosedElementInTwo)
{
    Document doc;
    const int a = doc.AddBox(0, 0, 10, 10);
    // Lies wholly to the right of the line x = 4, to show what becomes of a selected element the
    // knife does not cross.
    const int missed = doc.AddBox(20, 0, 30, 10);
    doc.Select({a, missed});
    const std::string before = doc.Dump();
    CDPoint p1(4, -5), p2(4, 20);

    doc.Command([&] { EXPECT_EQ(doc.pool.CutSelByLine(0, p1, p2), 1); });

    // Per element: the piece right of the line, then the one left of it.
    const std::vector<int> added = doc.Newest(4);
    ASSERT_EQ(added.size(), 4u);
    EXPECT_NEAR(doc.Area(added[0]), 60.0, 1e-6);
    EXPECT_NEAR(doc.Box(added[0]).left, 4.0, 1e-4);
    EXPECT_NEAR(doc.Area(added[1]), 40.0, 1e-6);
    EXPECT_NEAR(doc.Box(added[1]).right, 4.0, 1e-4);
    // The box that was missed is replaced by two elements as well: its right piece is the whole
    // box, 100, and its left piece has no rings. That is why two boxes give four elements.
    EXPECT_NEAR(doc.Area(added[2]), 100.0, 1e-6);
    EXPECT_EQ(doc.Rings(added[3]), 0);
    EXPECT_EQ(doc.Ids().size(), 4u);
    doc.ExpectUndoRedo(before);
}

TEST(ElementEdit, LineKnifeSplitsOpenPathsKeepingTheirDirection)
{
    struct LineCase {
        const char* name;
        CDPoint p1, p2;
        // The first piece lies to the right of the line's direction, the second to its left.
        double rightLength, leftLength;
    };
    // The path rises from (0,0) to (10,10) and falls to (20,0).
    const double diagonal = std::sqrt(200.0);
    // The slanted line is y = 6 - 0.4x. It meets the rising side y = x where 1.4x = 6, so x =
    // 30/7, at a distance of 30/7 * sqrt(2) along the path. The falling side y = 20 - x would meet
    // it at x = 23.3, beyond the path's end at 20, so there is one crossing.
    const double crossing = 30.0 / 7 * std::sqrt(2.0);
    // The horizontal line at y = 5 halves both sides, so each piece gets two halves, one diagonal
    // in all. The vertical line at x = 12 leaves 8 of the falling side's 10 units on its right.
    // The line at x = 15 runs the other way, from y = 20 to y = -5, so its right is the part with
    // smaller x: 10 + 5 units, or 1.5 diagonals.
    const LineCase cases[] = {
        {"horizontal", CDPoint(-5, 5), CDPoint(30, 5), diagonal, diagonal},
        {"vertical", CDPoint(12, -5), CDPoint(12, 20), 0.8 * diagonal, 1.2 * diagonal},
        {"vertical, drawn upwards", CDPoint(15, 20), CDPoint(15, -5), 1.5 * diagonal, 0.5 * diagonal},
        // Crossing the rising side at x = 30/7.
        {"slanted", CDPoint(0, 6), CDPoint(20, -2), crossing, 2 * diagonal - crossing},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        const int path = doc.AddPath({CDPoint(0, 0), CDPoint(10, 10), CDPoint(20, 0)});
        doc.Select({path});
        const std::string before = doc.Dump();
        CDPoint p1 = c.p1, p2 = c.p2;
        doc.Command([&] { doc.pool.CutSelByLine(0, p1, p2); });
        const std::vector<int> added = doc.Newest(2);
        ASSERT_EQ(added.size(), 2u);
        EXPECT_NEAR(PathLength(doc, added[0]), c.rightLength, 1e-6);
        EXPECT_NEAR(PathLength(doc, added[1]), c.leftLength, 1e-6);
        const CDPoint dir = c.p2 - c.p1;
        for (int piece = 0; piece < 2; ++piece) {
            CRingArray rings;
            doc.pool.GetRealPureGraphRing(rings, added[piece]);
            for (int r = 0; r < rings.GetRingNumbers(); ++r)
                for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
                    const tagFIGURE fig = rings.GetFigure(r, f);
                    // Every piece runs left to right, as the path does.
                    EXPECT_GT(fig.p3.x, fig.p0.x);
                    const CDPoint mid((fig.p0.x + fig.p3.x) / 2, (fig.p0.y + fig.p3.y) / 2);
                    // The sign tells the side of the line, negative for the right. For the
                    // horizontal case dir is (35, 0), and the midpoint (2.5, 2.5) gives 35 * (2.5
                    // - 5) = -87.5, so it belongs to the first piece. Midpoints are used because
                    // the cut ends lie on the line itself, where the value is about zero.
                    const double cross = dir.x * (mid.y - c.p1.y) - dir.y * (mid.x - c.p1.x);
                    EXPECT_EQ(cross < 0, piece == 0);
                }
        }
        doc.ExpectUndoRedo(before);
    }
}

TEST(ElementEdit, ClosedKnivesCutOutTheirShape)
{
    struct KnifeCase {
        const char* name;
        std::function<int(CItemPool&)> cut;
        double inside;
    };
    // The rectangle shares a 5 by 5 corner with the box. An ellipse with half axes 2 and 3 has
    // area 6 * PI; centred on the edge x = 10 it lies half inside, 3 * PI, and turning it about
    // that centre does not change the half.
    const KnifeCase cases[] = {
        {"rectangle",
         [](CItemPool& p) {
             CDPoint a(5, 5), b(15, 15);
             return p.CutSelByRect(0, a, b, 0.0);
         },
         25.0},
        {"ellipse taller than wide",
         [](CItemPool& p) {
             CDPoint centre(10, 5);
             return p.CutSelByEllipse(0, centre, 2, 3, 0.0);
         },
         3 * PI},
        {"ellipse inside",
         [](CItemPool& p) {
             CDPoint centre(5, 5);
             return p.CutSelByEllipse(0, centre, 3, 2, 0.0);
         },
         6 * PI},
        {"turned ellipse on the edge",
         [](CItemPool& p) {
             CDPoint centre(10, 5);
             return p.CutSelByEllipse(0, centre, 3, 2, PI / 2);
         },
         3 * PI},
    };
    for (const KnifeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        const int box = doc.AddBox(0, 0, 10, 10);
        doc.Select({box});
        const std::string before = doc.Dump();
        doc.Command([&] { EXPECT_EQ(c.cut(doc.pool), 1); });
        const std::vector<int> added = doc.Newest(2);
        ASSERT_EQ(added.size(), 2u);
        // The rest of the box comes first and the cut-out shape second. The tolerance of 0.01
        // allows for the flattened ellipses.
        EXPECT_NEAR(doc.Area(added[0]), 100.0 - c.inside, 0.01);
        EXPECT_NEAR(doc.Area(added[1]), c.inside, 0.01);
        doc.ExpectUndoRedo(before);
    }
}

// Undoing a knife cut gives back each element as the kind it was, not as
// the rings the knife cut.
TEST(ElementEdit, UndoingAKnifeCutGivesBackTheElementOfItsKind)
{
    struct Kind {
        const char* name;
        std::function<int(Document&)> add;
    };
    const Kind kinds[] = {
        {"rectangle", [](Document& d) { return d.AddBox(0, 0, 10, 10); }},
        {"ellipse", [](Document& d) {
             CDPoint centre(5, 5);
             tagELEATTRIBUTE attr = {2, 0, 0.0};
             return d.pool.AddAnEle(d.pool.GetGraphSetIndex(),
                                    d.pool.GetGraphSet()->AddEllipse(0, centre, 6, 4, 0.3, &attr), 0);
         }},
        {"star", [](Document& d) {
             CDPoint centre(5, 5), vertex(5, 0);
             tagELEATTRIBUTE attr = {3, 0, 0.0};
             return d.pool.AddAnEle(d.pool.GetGraphSetIndex(),
                                    d.pool.GetGraphSet()->AddStar(0, centre, vertex, 5, &attr, 2.5), 0);
         }},
        {"text", [](Document& d) {
             CString latin("Liberation Sans"), word("Cut");
             tagLANGUAGEINFO lang = {};
             CTextSet* texts = d.pool.GetTextSet();
             EDITINFO e;
             // Both font entries get the same index, so the word is set in one font whichever
             // entry its characters use.
             e.nFontIndex[0] = e.nFontIndex[1] = texts->GetFontmetric()->GetFontIndex(latin, 0, lang);
             e.dWidth = e.dHeight = 8.0;
             CDRect frame(0, 0, 40, 12);
             return d.pool.AddAnEle(d.pool.GetTextSetIndex(), texts->InsertString(word, frame, 0, &e, 0, 0), 0);
         }},
    };
    // The knives are placed around (5, 5), where the rectangle, ellipse and star lie. The text is
    // a word set from the origin.
    CDPoint p1(4, -5), p2(4, 20), corner1(3, 3), corner2(8, 8), centre(5, 5);
    CRingArray ring;
    ring.AddEllipse(centre, 3, 2, 0.0);
    const std::pair<const char*, std::function<void(CItemPool&)>> knives[] = {
        {"line", [&](CItemPool& p) { p.CutSelByLine(0, p1, p2); }},
        {"rectangle", [&](CItemPool& p) { p.CutSelByRect(0, corner1, corner2, 0.2); }},
        {"ring", [&](CItemPool& p) { p.CutSelByRing(0, ring); }},
        {"ellipse", [&](CItemPool& p) { p.CutSelByEllipse(0, centre, 3, 2, 0.4); }},
    };
    for (const Kind& kind : kinds)
        for (const auto& knife : knives) {
            SCOPED_TRACE(std::string(kind.name) + " cut by a " + knife.first);
            Document doc;
            const int id = kind.add(doc);
            doc.Select({id});
            const std::string before = doc.Dump();
            doc.Command([&] { knife.second(doc.pool); });
            // Without this check a knife that missed would make the undo test pass with nothing to
            // undo.
            ASSERT_NE(doc.Dump(), before) << "the knife cut the element";
            // Dump shows a graph's nKind and a text's characters, so rings with the same outline
            // in place of the original would be told apart from it.
            doc.ExpectUndoRedo(before);
        }
}

// The path runs from x = -5 to 15 and the knife covers 0 to 10, so 10 lies inside in one ring and
// 5 + 5 outside in two. The inner piece comes first, the reverse of what the rectangle and ellipse
// knives give for a box.
TEST(ElementEdit, RingKnifeSplitsOpenPathsInsideFirst)
{
    Document doc;
    const int path = doc.AddPath({CDPoint(-5, 5), CDPoint(15, 5)});
    doc.Select({path});
    CRingArray knife;
    knife.AddRectangle(CDPoint(0, 0), CDPoint(10, 10), 0.0);
    doc.Command([&] { doc.pool.CutSelByRing(0, knife); });
    const std::vector<int> added = doc.Newest(2);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_NEAR(PathLength(doc, added[0]), 10.0, 1e-9);
    EXPECT_EQ(doc.Rings(added[0]), 1);
    EXPECT_NEAR(PathLength(doc, added[1]), 10.0, 1e-9);
    EXPECT_EQ(doc.Rings(added[1]), 2);
}

TEST(ElementEdit, ContourBandsNestAndReplaceTheElement)
{
    Document doc;
    const int box = doc.AddBox(0, 0, 20, 20);
    const std::string before = doc.Dump();

    // The arguments after the element are the distance 2.0, the colour 5, the frame flag, the flag
    // to keep the element and the number of contours, here 3.
    doc.Command([&] { doc.pool.ChangeGraphBolder(nullptr, box, 2.0, 5, 0, 0, 3, 0); });

    const std::vector<int> added = doc.Newest(3);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(doc.Ids().size(), 3u);
    // Each contour lies half the distance inside the one before, mitred.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Each contour moves every side in by 1, half the distance, so the side shrinks by 2 each
        // time: 18, 16, 14, with left edges at 1, 2 and 3.
        const double side = 20.0 - 2.0 * (k + 1);
        EXPECT_EQ(doc.Colour(added[k]), 5);
        EXPECT_EQ(doc.Rings(added[k]), 1);
        EXPECT_NEAR(doc.Area(added[k]), side * side, 1e-6);
        EXPECT_NEAR(doc.Box(added[k]).left, k + 1.0, 1e-4);
    }
    doc.ExpectUndoRedo(before);

    // Kept, the element stays beside its contours, which end where the shape
    // runs out; without an outline nothing happens.
    Document kept;
    const int source = kept.AddBox(0, 0, 20, 20);
    const int picture = kept.AddPicture();
    // A distance of 8 moves each side in by 4: sides 12 and then 4, areas 144 and 16. A third
    // contour would have no side left, so two are made of the five asked for. The picture stays
    // although its call does not ask to keep it.
    kept.Command([&] {
        kept.pool.ChangeGraphBolder(nullptr, source, 8.0, 5, 0, 1, 5, 0);
        kept.pool.ChangeGraphBolder(nullptr, picture, 2.0, 5, 0, 0, 3, 0);
    });
    const std::vector<int> contours = kept.Newest(2);
    EXPECT_EQ(kept.Ids().size(), 4u);
    EXPECT_NEAR(kept.Area(contours[0]), 144.0, 1e-6);
    EXPECT_NEAR(kept.Area(contours[1]), 16.0, 1e-6);

    // With a frame the contours run outwards.
    Document framed;
    const int shape = framed.AddBox(0, 0, 20, 20);
    framed.Command([&] { framed.pool.ChangeGraphBolder(nullptr, shape, 2.0, 5, 1, 1, 2, 0); });
    const std::vector<int> outer = framed.Newest(2);
    ASSERT_EQ(framed.Ids().size(), 3u);
    EXPECT_EQ(framed.Rings(outer[0]), 1);
    EXPECT_NEAR(framed.Area(outer[0]), 22.0 * 22.0, 1e-6);
    EXPECT_NEAR(framed.Area(outer[1]), 24.0 * 24.0, 1e-6);
}

TEST(ElementEdit, BoldOutlineIsAddedBesideTheElement)
{
    Document doc;
    const int box = doc.AddBox(0, 0, 10, 10);
    const int picture = doc.AddPicture();
    const std::string before = doc.Dump();

    doc.Command([&] {
        doc.pool.ChangeEleBold(box, 2.0, 7, 0, 0, 0);
        doc.pool.ChangeEleBold(picture, 2.0, 7, 0, 0, 0);
    });

    const std::vector<int> ids = doc.Ids();
    ASSERT_EQ(ids.size(), 3u);
    // The bold outline is the last of the page's three elements, after the box and the picture.
    // The picture has no outline to grow and gets none.
    const int bold = ids[2];
    EXPECT_EQ(doc.Colour(bold), 7);
    // Grown by half the width on every side, mitred corners.
    EXPECT_NEAR(doc.Area(bold), 144.0, 1e-3);
    EXPECT_NEAR(doc.Box(bold).left, -1.0, 1e-4);
    doc.ExpectUndoRedo(before);
}

TEST(ElementEdit, OverlapRemovalReplacesGraphsAndKeepsPictures)
{
    Document doc;
    CRingArray rings;
    // Both squares are rings of one graph, so the overlap lies within a single element. Merged,
    // they cover 100 + 100 - 25 = 175; while they still crossed, the even-odd rule would give 150.
    rings.AddRectangle(CDPoint(0, 0), CDPoint(10, 10), 0.0);
    rings.AddRectangle(CDPoint(5, 5), CDPoint(15, 15), 0.0);
    const int graph = doc.AddRings(rings);
    const int picture = doc.AddPicture();
    doc.Select({graph, picture});
    const std::string before = doc.Dump();

    doc.Command([&] { doc.pool.DelTextIntersect(); });

    const std::vector<int> added = doc.Newest(1);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(doc.Rings(added[0]), 1);
    EXPECT_NEAR(doc.Area(added[0]), 175.0, 1e-6);
    EXPECT_EQ(doc.Ids().size(), 2u);
    EXPECT_TRUE(doc.Selection().empty());
    doc.ExpectUndoRedo(before);
}

TEST(ElementEdit, TransformWithCopiesSelectsTheCopies)
{
    Document doc;
    const int a = doc.AddBox(1, 0, 3, 1);
    const int b = doc.AddBox(5, 0, 6, 4);
    const int c = doc.AddBox(8, 0, 9, 1);
    const int other = doc.AddBox(0, 0, 1, 1, 1, 1);
    // Groups a with b, then selects a without b. The three copies expected below show that the
    // command takes in the group mate b.
    doc.Select({a, b});
    doc.pool.CombineSelEle();
    doc.Select({a, c, other});
    const std::string before = doc.Dump();
    CMatric turn = documentfixture::QuarterTurn();

    doc.Command([&] { doc.pool.Trans2DimSelected(&turn, 1, 0); });

    const std::vector<int> copies = doc.Newest(3);
    ASSERT_EQ(copies.size(), 3u);
    // The element of the other page stays selected as it was.
    EXPECT_EQ(doc.Selection(), (std::vector<int>{copies[0], copies[1], copies[2], other}));
    // The originals must not have moved: turned, a, b and c would have their tops at 1, 5 and 8.
    for (int id : {a, b, c})
        EXPECT_NEAR(doc.Box(id).top, 0.0, 1e-4);
    // (x, y) turns to (-y, x): every copy lies left of the y axis.
    for (int id : copies)
        EXPECT_LE(doc.Box(id).right, 1e-4);
    // Still at its place: turned, this box would end at x = 0.
    EXPECT_NEAR(doc.Box(other).right, 1.0, 1e-4);
    doc.ExpectUndoRedo(before);

    // In place, the selection form keeps the engraving records; the single
    // element form drops them.
    Document inPlace;
    const int box = inPlace.AddBox(1, 0, 3, 1);
    const int single = inPlace.AddBox(1, 5, 3, 6);
    CGraveManager* pGrave = inPlace.pool.GetGraveManager();
    pGrave->AddAnGraveData(box, new tagGRAVEDATA);
    pGrave->AddAnGraveData(single, new tagGRAVEDATA);
    inPlace.Select({box});
    const std::string start = inPlace.Dump();
    inPlace.Command([&] {
        inPlace.pool.Trans2DimSelected(&turn, 0, 0);
        inPlace.pool.Trans2DimEle(&turn, single);
    });
    // Turning x from 1 to 3 into y puts the bottom at 3; for the second box y from 5 to 6 becomes
    // x from -6 to -5.
    EXPECT_NEAR(inPlace.Box(box).bottom, 3.0, 1e-4);
    EXPECT_NEAR(inPlace.Box(single).left, -6.0, 1e-4);
    EXPECT_EQ(inPlace.Ids().size(), 2u);
    CObArray records;
    EXPECT_EQ(pGrave->GetGraveData(box, records), 1);
    EXPECT_EQ(pGrave->GetGraveData(single, records), 0);
    // Dump does not show engraving records, so this compares the shapes and not the records.
    inPlace.ExpectUndoRedo(start);
}

TEST(ElementEdit, RemovalColoursAndPartFillOfTheSelection)
{
    Document doc;
    const int a = doc.AddBox(0, 0, 10, 10);
    const int b = doc.AddBox(20, 0, 30, 10);
    const int c = doc.AddBox(40, 0, 50, 10);
    doc.Select({a, b});
    doc.pool.CombineSelEle();
    doc.Select({a});
    // Selecting a alone colours its group mate b too, while c outside the group keeps its colour.
    doc.pool.ChangeSelColorIndex(9);
    EXPECT_EQ(doc.Colour(a), 9);
    EXPECT_EQ(doc.Colour(b), 9);
    EXPECT_EQ(doc.Colour(c), 1);

    // Only round shapes have a centre to give; the point stays as it was otherwise.
    CDPoint centre(-1, -1);
    EXPECT_EQ(doc.pool.GetRadiusCenter(a, centre), 0);
    const int picture = doc.AddPicture();
    EXPECT_EQ(doc.pool.GetRadiusCenter(picture, centre), 0);
    EXPECT_EQ(centre, CDPoint(-1, -1));
    CDPoint middle(7, 8);
    // Put on page 1 so that the ellipse does not turn up among page 0's elements, where the
    // removal below expects just the picture.
    const int round = doc.pool.AddAnEle(doc.pool.GetGraphSetIndex(),
                                        doc.pool.GetGraphSet()->AddEllipse(1, middle, 3, 2, 0.5, nullptr), 1);
    EXPECT_EQ(doc.pool.GetRadiusCenter(round, centre), 1);
    EXPECT_EQ(centre, middle);

    // The first point falls in the gap between a and b, the second inside c. A miss returns -1 and
    // leaves the selection alone; a hit returns the element's id and puts it at the front of the
    // selection.
    CDPoint outside(15, 5), inside(45, 5);
    doc.Select({a});
    EXPECT_EQ(doc.pool.ChangeElePartFill(outside, 3, 0), -1);
    EXPECT_EQ(doc.Selection(), std::vector<int>{a});
    EXPECT_EQ(doc.pool.ChangeElePartFill(inside, 3, 0), c);
    EXPECT_EQ(doc.Selection(), (std::vector<int>{c, a}));

    const std::string before = doc.Dump();
    doc.Command([&] { doc.pool.RemoveAllSlct(); });
    // The selection held c and a; b went with them as a's group mate.
    EXPECT_EQ(doc.Ids(), std::vector<int>{picture});
    EXPECT_TRUE(doc.Selection().empty());
    doc.ExpectUndoRedo(before);
    CMatric matrix;
    // The redo has removed a again, and for a removed element there is no matrix to give.
    EXPECT_EQ(doc.pool.GetTransMatric(matrix, a), 0);
}

// A document whose element table keeps only `free` ids: the rest are taken
// by picture records on no page, which no command here touches.
void FillElementTable(Document& doc, int free)
{
    // AddAnSingleEle is used so that the records stay off the pages, where Ids and Dump would show
    // them. The loop adds one record for each id above the wanted number. A failed assertion ends
    // this helper but not the test that called it.
    const int set = doc.pool.GetImageSetIndex();
    for (int i = doc.pool.FreeEleIDs(); i > free; --i)
        ASSERT_GE(doc.pool.AddAnSingleEle(set, i), 0);
    ASSERT_EQ(doc.pool.FreeEleIDs(), free);
}

TEST(ElementEdit, CommandsNeedingMoreIdsThanAreFreeAreRefusedWhole)
{
    CMatric turn = documentfixture::QuarterTurn();
    CDPoint p1(4, -5), p2(4, 20), centre(5, 5);
    CWordArray textIndexes;
    CStringArray texts;
    CWordArray lengths;
    struct Case {
        const char* name;
        int boxes;
        int free;
        std::function<void(CItemPool&, CWordArray&)> command;
    };
    // Cutting one box takes two ids, and both must be free beforehand: the id the box itself would
    // give back does not count, so one free id is still too few. Copying needs one id for each
    // box, so 50 boxes with 49 free and 3 with 2 each fall short by one.
    const Case cases[] = {
        {"line cut, no id free", 1, 0, [&](CItemPool& p, CWordArray&) { p.CutSelByLine(0, p1, p2); }},
        {"line cut, one id free", 1, 1, [&](CItemPool& p, CWordArray&) { p.CutSelByLine(0, p1, p2); }},
        {"ellipse cut, two boxes", 2, 2,
         [&](CItemPool& p, CWordArray&) { p.CutSelByEllipse(0, centre, 3.0, 2.0, 0.0); }},
        {"rotate with copies", 50, 49, [&](CItemPool& p, CWordArray&) { p.Trans2DimSelected(&turn, 1, 0); }},
        {"copies moved", 3, 2,
         [&](CItemPool& p, CWordArray& ids) {
             p.ReplaceCopy(nullptr, nullptr, ids, textIndexes, texts, lengths, 20.0, 0.0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        std::vector<int> boxes;
        for (int i = 0; i < c.boxes; ++i)
            boxes.push_back(doc.AddBox(12.0 * i, 0, 12.0 * i + 10, 10));
        doc.Select(boxes);
        FillElementTable(doc, c.free);
        // Used by the case that moves copies, which takes its elements as a list; the other
        // commands work on the selection.
        CWordArray ids;
        for (int id : boxes)
            ids.Add(static_cast<WORD>(id));
        const std::string before = doc.Dump();
        testkit::MessageBoxRecorder messages;

        doc.Command([&] { c.command(doc.pool, ids); });

        // One message for the whole command, however many elements it would have needed ids for.
        EXPECT_EQ(messages.Boxes().size(), 1u);
        EXPECT_EQ(doc.Dump(), before);
        EXPECT_EQ(doc.Selection(), boxes) << "the selection stays for the user to try again";
        EXPECT_EQ(doc.pool.FreeEleIDs(), c.free);
        EXPECT_FALSE(doc.undo.CanBeUndo()) << "a refused command leaves no step";
    }
}

// With just the ids a command needs it goes through; ids that removals
// freed are free again.
TEST(ElementEdit, CommandsTakingTheLastFreeIdsAreMade)
{
    Document doc;
    const int box = doc.AddBox(0, 0, 10, 10);
    const std::vector<int> gone = {doc.AddBox(20, 0, 30, 10), doc.AddBox(40, 0, 50, 10)};
    FillElementTable(doc, 0);
    doc.Select(gone);
    doc.Command([&] { doc.pool.RemoveAllSlct(); });
    // The two removed boxes give their ids back at once, even though the undo step can still
    // restore them.
    EXPECT_EQ(doc.pool.FreeEleIDs(), 2);
    testkit::MessageBoxRecorder messages;
    CMatric turn = documentfixture::QuarterTurn();

    doc.Select({box});
    doc.Command([&] { doc.pool.Trans2DimSelected(&turn, 1, 0); });
    EXPECT_EQ(doc.Ids().size(), 2u);
    EXPECT_EQ(doc.pool.FreeEleIDs(), 1);
    // The copy is selected after the transform, so this removes the copy and not the box, and two
    // ids are free again for the cut.
    doc.Command([&] { doc.pool.RemoveAllSlct(); });

    doc.Select({box});
    const std::string before = doc.Dump();
    CDPoint p1(4, -5), p2(4, 20);
    doc.Command([&] { doc.pool.CutSelByLine(0, p1, p2); });
    EXPECT_EQ(doc.Ids().size(), 2u) << "both pieces in place of the box";
    // The two pieces take both free ids, and the box they replace then gives back its own.
    EXPECT_EQ(doc.pool.FreeEleIDs(), 1);
    EXPECT_EQ(messages.Boxes().size(), 0u);
    doc.ExpectUndoRedo(before);
}

} // namespace elementedittest
