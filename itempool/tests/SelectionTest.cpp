/*
 * Checks how elements of a pool are picked by clicks, by a rubber rectangle and by id, and which
 * hit codes and snap points the pool reports for a position. The tests add boxes to the graph set,
 * register them with the pool and read the selection back as a list of ids, whose entry 0 is the
 * current element. Order counts: where two outlines cross, a click takes the element registered
 * earlier, while a newly picked element goes to the front of the selection. The last test follows
 * editing input from the pool to its text set.
 */
#include <itempool/GraphSet.h>
#include <itempool/ItemPool.h>
#include <itempool/RectStatus.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>

#include <gtest/gtest.h>

#include <vector>

namespace selectiontest {

// A box is registered twice: the graph set returns its index there, and the pool turns that into
// the element id the selection works with. With all attributes zero only the outline can be
// clicked, so the tests click on the sides.
int AddBox(CItemPool& pool, double l, double t, double r, double b, int page = 0)
{
    CDPoint p1(l, t);
    CDPoint p2(r, b);
    tagELEATTRIBUTE attr = {};
    const int index = pool.GetGraphSet()->AddRectangle(page, p1, p2, 0.0, &attr);
    return pool.AddAnEle(pool.GetGraphSetIndex(), index, page);
}

std::vector<int> Selection(const CItemPool& pool)
{
    std::vector<int> ids;
    for (int i = 0; i < pool.GetSelEleNumbers(); ++i)
        ids.push_back(pool.GetSelEleID(i));
    return ids;
}

// The id appended last becomes the head: {a, b} gives a group headed by b. The selection is
// emptied before, so that nothing else joins the group, and again afterwards, so that the test
// starts with none.
void Group(CItemPool& pool, std::vector<int> ids)
{
    pool.ClearSelElements();
    for (int id : ids)
        pool.AppendNewSelEleID(id);
    pool.CombineSelEle();
    pool.ClearSelElements();
}

// A text set that records the input the element set hands it.
class RecordingTextSet : public CTextSet {
public:
    using CTextSet::CTextSet;
    void OnLButtonDown(CView*, CDrawOutput*, UINT nFlags, CDPoint& point, int nArg) override
    {
        // Packs three arguments into one number, readable while the flags and x stay below 100.
        calls.push_back(nFlags + static_cast<int>(point.x) * 100 + nArg * 10000);
    }
    void OnKeyDown(CView*, CDrawOutput*, UINT nChar, UINT, UINT, int) override { calls.push_back(nChar); }
    // Overriding one OnChar hides the base class's overloads of that name; the using line below
    // makes them visible again.
    void OnChar(CView*, CDrawOutput*, char* text, int, int) override { calls.push_back(text[0]); }
    using CTextSet::OnChar;
    std::vector<int> calls;
};

TEST(RectStatus, HitCodesOfAFrame)
{
    CDRect frame(0.0, 0.0, 20.0, 10.0); // left, top, right, bottom
    const struct {
        double x, y;
        int code;
    } cases[] = {
        {5, 5, HIT_INSIDE},          {10, 5, HIT_CENTRE},         {10.9, 5.9, HIT_CENTRE},
        {-0.8, 0, HIT_LEFT_TOP},     {-0.8, 5, HIT_LEFT_MIDDLE},  {-0.8, 10, HIT_LEFT_BOTTOM},
        {-0.8, 3, HIT_LEFT_EDGE},    {20.5, 0.5, HIT_RIGHT_TOP},  {20.5, 5.5, HIT_RIGHT_MIDDLE},
        {19.5, 10.5, HIT_RIGHT_BOTTOM}, {20.5, 2, HIT_RIGHT_EDGE}, {10, 0.5, HIT_TOP_MIDDLE},
        {5, -0.5, HIT_TOP_EDGE},     {10.5, 9.5, HIT_BOTTOM_MIDDLE}, {15, 10.9, HIT_BOTTOM_EDGE},
        {25, 5, HIT_OUTSIDE},        {10, -1.5, HIT_OUTSIDE},     {-1.2, -1.2, HIT_OUTSIDE},
    };
    for (const auto& c : cases) {
        CDPoint p(c.x, c.y);
        // A size of 2 reaches 1 to either side of a handle's middle or an edge: (10.9, 5.9) still
        // belongs to the centre at (10, 5), while (-1.2, -1.2) is past the corner.
        EXPECT_EQ(GetRectStatus(frame, p, 2.0), c.code) << c.x << ", " << c.y;
    }

    // A frame of 3 by 3 is too small for handles of 4. It is grown by half a handle on each side,
    // to -2 up to 5, and is plain inside throughout, even at its centre; the limit -2.0 still
    // belongs to it.
    CDRect small(0.0, 0.0, 3.0, 3.0);
    const CDPoint inGrown[] = {{-1.9, -1.9}, {4.9, 4.9}, {1.5, 1.5}, {-2.0, 1.0}};
    for (CDPoint p : inGrown)
        EXPECT_EQ(GetRectStatus(small, p, 4.0), HIT_INSIDE) << p.x << ", " << p.y;
    CDPoint outside(-2.1, 1.0);
    EXPECT_EQ(GetRectStatus(small, outside, 4.0), HIT_OUTSIDE);
}

TEST(Selection, ClickRules)
{
    CItemPool pool;
    const int a = AddBox(pool, 0, 0, 10, 10);
    const int b = AddBox(pool, 5, 5, 15, 15);
    pool.MoveEleTopLayer(a);
    pool.MoveEleTopLayer(a);

    // Where a and b overlap, the one registered earlier wins whatever the layers.
    pool.ChangeSlctStatus(CDPoint(10, 5), 0, 0.5, 0);
    EXPECT_EQ(Selection(pool), std::vector<int>{a});
    // Only b's right side runs through (15, 10). The last argument 1 adds to the selection, 0
    // replaces it.
    pool.ChangeSlctStatus(CDPoint(15, 10), 0, 0.5, 1);
    EXPECT_EQ(Selection(pool), (std::vector<int>{b, a})) << "the last click is entry 0";
    pool.ChangeSlctStatus(CDPoint(0, 5), 0, 0.5, 1);
    EXPECT_EQ(Selection(pool), (std::vector<int>{a, b})) << "re-clicking makes it current";
    pool.ChangeSlctStatus(CDPoint(50, 50), 0, 0.5, 1);
    EXPECT_EQ(Selection(pool).size(), 2u) << "paper with add keeps the selection";
    pool.ChangeSlctStatus(CDPoint(3, 3), 0, 0.5, 1);
    EXPECT_EQ(Selection(pool).size(), 2u) << "the inside of an outline is not the outline";
    pool.ChangeSlctStatus(CDPoint(50, 50), 0, 0.5, 0);
    EXPECT_TRUE(Selection(pool).empty());

    // A locked element that is hit first ends the walk.
    pool.SetEleLockStatus(a, 1);
    pool.ChangeSlctStatus(CDPoint(10, 5), 0, 0.5, 0);
    // The top side of b also runs through (10, 5), yet b is not picked in place of the locked a.
    EXPECT_TRUE(Selection(pool).empty());
    pool.SetEleLockStatus(a, 0);
    pool.ChangeSlctStatus(CDPoint(10, 5), 0, 0.5, 0);
    EXPECT_EQ(Selection(pool), std::vector<int>{a});
}

TEST(Selection, GroupsAreSelectedByTheirHead)
{
    CItemPool pool;
    const int a = AddBox(pool, 0, 0, 10, 10);
    const int b = AddBox(pool, 20, 0, 30, 10);
    const int c = AddBox(pool, 40, 0, 50, 10);
    Group(pool, {a, b});
    const int head = pool.GetEleRecord(a).nGroupHead;
    ASSERT_EQ(head, b);

    // The click lands on a, but the entry made is the group's head, b.
    pool.ChangeSlctStatus(CDPoint(0, 5), 0, 0.5, 0);
    EXPECT_EQ(Selection(pool), std::vector<int>{head});
    pool.ChangeSlctStatus(CDPoint(40, 5), 0, 0.5, 1);
    pool.ChangeSlctStatus(CDPoint(20, 5), 0, 0.5, 1);
    EXPECT_EQ(Selection(pool), (std::vector<int>{head, c})) << "another member: no change but the head is current";

    CWordArray real;
    // Here a group's entry is opened into its members, head first, so two entries give three
    // elements.
    EXPECT_EQ(pool.GetRealSelEleArray(real), 3);
    EXPECT_EQ(real[0], b);
    EXPECT_EQ(real[1], a);
    EXPECT_EQ(real[2], c);
    const CDRect all = pool.GetAllSlctRectOut();
    EXPECT_DOUBLE_EQ(all.left, 0.0);
    EXPECT_DOUBLE_EQ(all.right, 50.0);

    // Naming one member takes out the entry of the whole group.
    pool.RemoveSelByID(a);
    EXPECT_EQ(Selection(pool), std::vector<int>{c});
    // The group is no longer selected here, so this puts its head back in front of c and does not
    // merely reorder the entries.
    pool.ResetFirstSel(a);
    EXPECT_EQ(Selection(pool), (std::vector<int>{head, c}));
}

TEST(Selection, RubberRectangle)
{
    CItemPool pool;
    const int a = AddBox(pool, 0, 0, 10, 10);
    const int b = AddBox(pool, 20, 0, 30, 10);
    const int locked = AddBox(pool, 2, 2, 4, 4);
    pool.SetEleLockStatus(locked, 1);

    // The last argument 1 takes what lies wholly inside the rectangle, 0 also what it overlaps.
    // The locked box lies inside in both calls and is passed over.
    pool.ChangeSlctStatus(CDRect(-1.0, -1.0, 25.0, 11.0), 0, 0, 1);
    EXPECT_EQ(Selection(pool), std::vector<int>{a}) << "b is cut through, so only a lies wholly inside";
    pool.ChangeSlctStatus(CDRect(-1.0, -1.0, 25.0, 11.0), 0, 0, 0);
    EXPECT_EQ(Selection(pool), (std::vector<int>{b, a}));
    // The rectangle meets b only in the corner (30, 10); a drops out because the new pick replaces
    // the old one.
    pool.ChangeSlctStatus(CDRect(30.0, 10.0, 40.0, 20.0), 0, 0, 0);
    EXPECT_EQ(Selection(pool), std::vector<int>{b}) << "a touching corner counts as overlapping";

    pool.SetEleLockStatus(locked, 0);
    // This rectangle lies within a and does not enclose it, so only the small box, now unlocked,
    // qualifies.
    pool.ChangeSlctStatus(CDRect(1.0, 1.0, 5.0, 5.0), 0, 0, 1);
    EXPECT_EQ(Selection(pool), std::vector<int>{locked});
}

TEST(Selection, TheBorderAndThePageWideTextAreNeverPicked)
{
    CItemPool pool;
    const int border = AddBox(pool, 0, 0, 100, 100);
    const int text = AddBox(pool, 10, 10, 90, 90);
    const int plain = AddBox(pool, 0, 0, 5, 5);
    pool.AddEleAttr(border, ELEFLAG_BORDER);
    pool.AddEleAttr(text, ELEFLAG_WHOLETEXT);
    // All three boxes lie wholly inside, so only the flags keep the first two out.
    pool.ChangeSlctStatus(CDRect(-1.0, -1.0, 101.0, 101.0), 0, 0, 1);
    EXPECT_EQ(Selection(pool), std::vector<int>{plain});
    // The left sides of border and plain both pass through (0, 2). Although border is registered
    // first, it does not end the walk as a locked element would.
    pool.ChangeSlctStatus(CDPoint(0, 2), 0, 0.5, 0);
    EXPECT_EQ(Selection(pool), std::vector<int>{plain}) << "the walk goes past the border to the next element";
    EXPECT_EQ(pool.AppendNewSelEleID(text), 0);
}

TEST(Selection, ClicksEndTextSelectionAndTableEditing)
{
    CItemPool pool;
    pool.GetTextSet()->SetSelected(1);
    pool.GetTableSet()->SetActive(1);
    // The pool has no elements, so even a click that hits nothing ends both states.
    pool.ChangeSlctStatus(CDPoint(1, 1), 0, 0.5, 0);
    EXPECT_EQ(pool.GetTextSet()->IsSelected(), 0);
    EXPECT_EQ(pool.GetTableSet()->IsActive(), 0);
}

TEST(Selection, HitCodesOnTheSelectionAndOnThePage)
{
    CItemPool pool;
    const int a = AddBox(pool, 0, 0, 20, 20);
    // Same place and size as a, so the code is the same for both and only the returned id tells
    // which one was taken.
    const int b = AddBox(pool, 0, 0, 20, 20);
    const int other = AddBox(pool, 100, 0, 110, 10, 1);
    pool.AppendNewSelEleID(b);
    pool.AppendNewSelEleID(a);
    CDPoint centre(10, 10);
    int id = -1;
    EXPECT_EQ(pool.GetCursorStatus(centre, 2.0, 0, id), HIT_CENTRE);
    EXPECT_EQ(id, a);
    // a is current and also registered first; making b current shows that the selection's order
    // decides.
    pool.ResetFirstSel(b);
    CWordArray real;
    pool.GetRealSelEleArray(real);
    ASSERT_EQ(real[0], b);
    EXPECT_EQ(pool.GetCursorStatus(centre, 2.0, 0, id), HIT_CENTRE);
    EXPECT_EQ(id, b);

    // The centre handle belongs to the current element alone.
    pool.ClearSelElements();
    pool.AppendNewSelEleID(other);
    pool.AppendNewSelEleID(a);
    // The current element is now on page 1, so on page 0 a is selected without being current: its
    // middle is plain inside, but its corner handles still answer.
    pool.ResetFirstSel(other);
    EXPECT_EQ(pool.GetCursorStatus(centre, 2.0, 0, id), HIT_INSIDE);
    EXPECT_EQ(id, a);
    CDPoint corner(-0.5, -0.5);
    EXPECT_EQ(pool.GetCursorStatus(corner, 2.0, 0, id), HIT_LEFT_TOP);
    CDPoint away(60, 60);
    EXPECT_EQ(pool.GetCursorStatus(away, 2.0, 0, id), HIT_OUTSIDE);

    CDPoint onOther(105, 5);
    EXPECT_EQ(pool.GetAllCursorStatus(onOther, 2.0, 1, id), HIT_CENTRE) << "no current element on the page walk";
    EXPECT_EQ(id, other);
    // The same point gave HIT_INSIDE above; the walk over the page finds the centre of a although
    // a is not current.
    EXPECT_EQ(pool.GetAllCursorStatus(centre, 2.0, 0, id), HIT_CENTRE);
    EXPECT_EQ(id, a);

    CDPoint corners[4];
    EXPECT_EQ(pool.GetNearPspcGraphRect(CDPoint(20.5, 20.5), 2.0, 0, corners), a);
    EXPECT_EQ(corners[1].y, 20.0);
    EXPECT_EQ(corners[3].x, 20.0);
    EXPECT_EQ(pool.GetNearPspcGraphRect(CDPoint(10, 20.5), 2.0, 0, corners), -1) << "an edge handle is no corner";
}

TEST(Selection, SnappingToGraphsOfThePage)
{
    CItemPool pool;
    AddBox(pool, 0, 0, 10, 10);
    CDPoint p(10.3, 5.2);
    // Each axis snaps by itself: x is 0.3 from the corners at 10 and moves, while y is 5.2 and 4.8
    // away from them and stays.
    EXPECT_EQ(pool.GetNearHintPoint(p, 0.5, SNAP_ENDS, 0, 0), SNAPPED_X);
    EXPECT_EQ(p.x, 10.0);
    EXPECT_EQ(p.y, 5.2);

    CDPoint q(10.3, 5.2);
    // SNAPPED_X passed in marks x as settled. The middle of a side at y = 5 is 0.2 away, so y is
    // placed, and the result holds both axes.
    EXPECT_EQ(pool.GetNearHintPoint(q, 0.5, SNAP_ENDS | SNAP_MIDDLES, SNAPPED_X, 0), 3);
    EXPECT_EQ(q.x, 10.3) << "an axis already placed is never moved";
    EXPECT_EQ(q.y, 5.0);
    CDPoint r(10.3, 5.2);
    EXPECT_EQ(pool.GetNearHintPoint(r, 0.5, SNAP_ENDS, 0, 1), 0) << "another page";
}

TEST(Selection, TextEditingInputGoesToTheTextSet)
{
    CItemPool pool;
    RecordingTextSet* pTexts = new RecordingTextSet(&pool);
    pool.m_SetList.Add(pTexts);
    CDPoint p(3, 4);
    // Recorded as 7 + 3 * 100 + 2 * 10000 = 20307. The last argument decides whether the input is
    // passed on: 1 does so, while the calls with 0 and 2 leave no entry.
    pool.OnLButtonDown(nullptr, nullptr, 7, p, 2, 1);
    pool.OnLButtonDown(nullptr, nullptr, 7, p, 2, 0);
    pool.OnKeyDown(nullptr, nullptr, 'K', 1, 0, 0, 1);
    char text[] = "Z";
    pool.OnChar(nullptr, nullptr, text, 0, 0, 1);
    pool.OnChar(nullptr, nullptr, text, 0, 0, 2);
    EXPECT_EQ(pTexts->calls, (std::vector<int>{20307, 'K', 'Z'}));
}

} // namespace selectiontest
