/*
 * Checks how the element pool hands out ids, lists elements by page, stacks them in layers, groups
 * them and keeps the selection. Two randomised tests apply the same operation to a CItemPool and
 * to a small in-memory model and compare the two after the step, so a divergence shows up at the
 * operation that caused it. The helpers turn the pool's arrays into int vectors that compare
 * directly with the models' lists. The remaining tests walk short fixed scenarios and also cover
 * locks, undo recording, kind sets, the id limit and the page border.
 */
#include <itempool/GraphSet.h>
#include <itempool/ImageSet.h>
#include <itempool/TextSet.h>
#include <itempool/ItemPool.h>
#include <itempool/UndoRedo.h>

#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <vector>

namespace {

// Adds a short line graph on the page and registers it.
int AddLineElement(CItemPool& pool, int page, double y = 0.0)
{
    CDPoint a(0.0, y);
    CDPoint b(10.0, y);
    tagELEATTRIBUTE attr = {};
    // AddLine answers with the line's index inside the graph set, which is not an element id;
    // AddAnEle turns the pair of set and index into the id the tests work with.
    const int index = pool.GetGraphSet()->AddLine(page, a, b, &attr);
    return pool.AddAnEle(pool.GetGraphSetIndex(), index, page);
}

// Reads the page relation directly, so ids come in list order whatever their layers. DrawingOrder
// is the layered counterpart. An empty page gives an empty vector.
std::vector<int> PageOrder(CItemPool& pool, int page)
{
    CDWordArray ids;
    pool.m_PageRelation.GetRelativeKeys(page, ids);
    return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
}

std::vector<int> DrawingOrder(CItemPool& pool, int page)
{
    CWordArray ids;
    pool.GetAllEleID(ids, page);
    return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
}

// The head is expected in its own list, and an id that heads no group is expected to give an empty
// vector.
std::vector<int> Members(CItemPool& pool, int head)
{
    CWordArray ids;
    pool.GetSonEleArray(head, ids);
    return std::vector<int>(ids.GetData(), ids.GetData() + ids.GetSize());
}

// Order matters to callers: entry 0 is the element that the next CombineSelEle is expected to make
// the head.
std::vector<int> Selection(const CItemPool& pool)
{
    std::vector<int> ids;
    for (int i = 0; i < pool.GetSelEleNumbers(); ++i)
        ids.push_back(pool.GetSelEleID(i));
    return ids;
}

// A plain model of the element table: records, page order, groups, layers,
// selection and the queue of freed ids.
class ElementModel {
public:
    struct Record {
        int page;
        int layer;
        // Is -1 for an ungrouped element. In a group the head's own record names itself, so head
        // == id is a valid state.
        int head;
    };

    // Reuses freed ids, oldest first, before m_next grows: with 0 to 7 handed out, freeing 5 and
    // then 3 makes the next three ids 5, 3 and 8. A new element starts ungrouped on layer 0, at
    // the end of its page list.
    int Add(int page)
    {
        int id = m_next;
        if (m_freed.empty())
            ++m_next;
        else {
            id = m_freed.front();
            m_freed.pop_front();
        }
        m_records[id] = {page, 0, -1};
        m_pages[page].push_back(id);
        return id;
    }

    void Remove(int id)
    {
        const int head = m_records[id].head;
        if (head < 0) {
            RemoveSingle(id);
            return;
        }
        // The element goes first, then the rest of its group in group order.
        const std::vector<int> members = m_groups[head];
        // The loop below needs the copy of the member list, because RemoveSingle reaches Detach,
        // which erases and rebuilds the group. The sequence also decides how ids are queued for
        // reuse: removing 1 from the group {2, 1, 0} frees 1, 2, 0 in that order.
        RemoveSingle(id);
        for (int m : members) {
            if (m != id)
                RemoveSingle(m);
        }
    }

    // Selects the whole group through its head, so the selection holds heads and ungrouped ids but
    // no other members. The element asked for ends up in front; if it was already selected it
    // swaps places with the front entry instead of being listed twice.
    void AppendSel(int id)
    {
        const int head = HeadOf(id);
        auto at = std::find(m_sel.begin(), m_sel.end(), head);
        if (at != m_sel.end()) {
            std::iter_swap(m_sel.begin(), at);
            return;
        }
        // The old front entry moves to the end rather than shifting the list: adding 0 to {2, 3}
        // gives {0, 3, 2}... with the untouched middle keeping its place.
        if (!m_sel.empty()) {
            m_sel.push_back(m_sel[0]);
            m_sel[0] = head;
            return;
        }
        m_sel.push_back(head);
    }

    // Merges the selection under its front entry. Selecting 1 and then 2 gives {2, 1}, so 2
    // becomes the head; selecting a third element in front and combining again moves both under
    // that one.
    void Combine()
    {
        if (m_sel.size() < 2)
            return;
        const int head = m_sel[0];
        for (int entry : m_sel) {
            const int old = m_records[entry].head;
            if (old >= 0) {
                // The members are copied before the old group is erased, then joined to the new
                // head one by one. When the entry is the new head and already led a group, that
                // group is rebuilt in the same order.
                const std::vector<int> members = m_groups[old];
                m_groups.erase(old);
                for (int m : members)
                    Join(m, head);
            }
            Join(entry, head);
        }
        m_sel.assign(1, head);
    }

    // Takes effect only for the id of a head; another member's id, or the -1 of an ungrouped
    // element, finds no group. The selection is left as it is.
    void Split(int head)
    {
        auto it = m_groups.find(head);
        if (it == m_groups.end())
            return;
        for (int m : it->second)
            m_records[m].head = -1;
        m_groups.erase(it);
    }

    // Gives 0 for an empty page as well as for a page whose elements share layer 0.
    int MaxLayer(int page)
    {
        int highest = 0;
        for (int id : m_pages[page])
            highest = std::max(highest, m_records[id].layer);
        return highest;
    }

    // Moves one layer up, then closes the old layer if nothing is left there. An element alone on
    // top layer 2 goes to 3, layer 2 is found empty, and it drops back to 2, so nothing changes.
    void NextLayer(int id)
    {
        Record& r = m_records[id];
        const int old = r.layer++;
        DelNullLayer(r.page, old);
    }

    // From layer 0 there is no room below, so the whole page, this element included, first goes up
    // by one and then only this element comes down. If it was already alone on layer 0,
    // DelNullLayer finds layer 1 empty and undoes the shift for the others.
    void PrevLayer(int id)
    {
        Record& r = m_records[id];
        if (r.layer == 0) {
            for (int other : m_pages[r.page])
                ++m_records[other].layer;
        }
        const int old = r.layer;
        if (r.layer > 0)
            --r.layer;
        DelNullLayer(r.page, old);
    }

    // Joins the existing top layer instead of opening a new one. When the page has only layer 0,
    // it falls back to NextLayer, which lifts the element onto layer 1 if others stay below.
    void TopLayer(int id)
    {
        Record& r = m_records[id];
        const int highest = MaxLayer(r.page);
        if (highest == 0) {
            NextLayer(id);
            return;
        }
        const int old = r.layer;
        r.layer = highest;
        DelNullLayer(r.page, old);
    }

    // Joins layer 0 and shares it with what is there. An element already on layer 0 goes through
    // PrevLayer, which puts it beneath its neighbours.
    void BottomLayer(int id)
    {
        Record& r = m_records[id];
        if (r.layer == 0) {
            PrevLayer(id);
            return;
        }
        const int old = r.layer;
        r.layer = 0;
        DelNullLayer(r.page, old);
    }

    std::vector<int> Drawing(int page)
    {
        std::vector<int> ids = m_pages[page];
        // The sort must be stable: elements sharing a layer are drawn in page order, and an
        // unstable sort could swap them.
        std::stable_sort(ids.begin(), ids.end(),
                         [this](int a, int b) { return m_records[a].layer < m_records[b].layer; });
        return ids;
    }

    std::map<int, Record> m_records;
    std::map<int, std::vector<int>> m_pages;
    // Maps a head to its members in the order they joined. A group has at least two members, since
    // Combine needs two entries and Detach dissolves a group that shrinks to one.
    std::map<int, std::vector<int>> m_groups;
    std::vector<int> m_sel;

private:
    int HeadOf(int id) { return m_records[id].head >= 0 ? m_records[id].head : id; }

    // The membership check lets Combine join an entry again after its old group's members, which
    // already contained it, without listing it twice.
    void Join(int id, int head)
    {
        m_records[id].head = head;
        std::vector<int>& list = m_groups[head];
        if (std::find(list.begin(), list.end(), id) == list.end())
            list.push_back(id);
    }

    // Keeps layers dense: if no element of the page is on the given layer, the ones above move
    // down by one. Callers must first give the moved element its new layer or take the removed one
    // off the page list, or it would still count as occupying the old layer.
    void DelNullLayer(int page, int layer)
    {
        for (int id : m_pages[page]) {
            if (m_records[id].layer == layer)
                return;
        }
        for (int id : m_pages[page]) {
            if (m_records[id].layer > layer)
                --m_records[id].layer;
        }
    }

    // Takes one element out of its group and rebuilds the group from a copy without it. If the
    // head leaves, the first remaining member takes over: {2, 0, 1} without 2 becomes {0, 1}
    // headed by 0.
    void Detach(int id)
    {
        const int head = m_records[id].head;
        if (head < 0)
            return;
        m_records[id].head = -1;
        std::vector<int> members = m_groups[head];
        m_groups.erase(head);
        members.erase(std::remove(members.begin(), members.end(), id), members.end());
        // A single survivor becomes ungrouped. Returning here also skips the selection update at
        // the end, so a survivor does not inherit the selection of a removed head.
        if (members.size() == 1) {
            m_records[members[0]].head = -1;
            return;
        }
        if (members.empty())
            return;
        const int newHead = head == id ? members[0] : head;
        for (int m : members)
            Join(m, newHead);
        // Selection entries are heads or ungrouped ids, so this changes something only when the
        // head itself was taken out.
        std::replace(m_sel.begin(), m_sel.end(), id, newHead);
    }

    void RemoveSingle(int id)
    {
        // A copy, because page and layer are still needed after the record is erased.
        const Record r = m_records[id];
        std::vector<int>& order = m_pages[r.page];
        order.erase(std::find(order.begin(), order.end(), id));
        // Must run before the id is erased from the selection; otherwise Detach would find nothing
        // to replace and a selected group would lose its selection along with its head.
        Detach(id);
        m_sel.erase(std::remove(m_sel.begin(), m_sel.end(), id), m_sel.end());
        m_records.erase(id);
        m_freed.push_back(id);
        DelNullLayer(r.page, r.layer);
    }

    // A queue, not a stack: ids are taken from the front and returned at the back.
    std::deque<int> m_freed;
    int m_next = 0;
};

// Compares pool and model completely enough to catch side effects on elements the last operation
// did not name. A failed ASSERT returns only from this function, so the caller has to look at
// HasFatalFailure.
void ExpectSameAsModel(CItemPool& pool, ElementModel& model)
{
    for (const auto& entry : model.m_records) {
        const tagCombineEle record = pool.GetEleRecord(entry.first);
        ASSERT_EQ(record.nPage, entry.second.page) << entry.first;
        ASSERT_EQ(record.nLayer, entry.second.layer) << entry.first;
        ASSERT_EQ(record.nGroupHead, entry.second.head) << entry.first;
    }
    for (auto& page : model.m_pages) {
        ASSERT_EQ(PageOrder(pool, page.first), page.second) << "page " << page.first;
        ASSERT_EQ(DrawingOrder(pool, page.first), model.Drawing(page.first)) << "page " << page.first;
        const int highest = model.MaxLayer(page.first);
        ASSERT_EQ(pool.GetMaxLayer(page.first), highest);
        // The emptiness test is needed because an empty page reports 0 as its highest layer, and
        // layer 0 would then be demanded to hold an element.
        for (int layer = 0; layer <= highest && !page.second.empty(); ++layer) {
            const bool used = std::any_of(page.second.begin(), page.second.end(),
                                          [&](int id) { return model.m_records[id].layer == layer; });
            ASSERT_TRUE(used) << "layer " << layer << " of page " << page.first << " is empty";
        }
    }
    for (const auto& group : model.m_groups)
        ASSERT_EQ(Members(pool, group.first), group.second) << "group " << group.first;
    ASSERT_EQ(Selection(pool), model.m_sel);
}

} // namespace

TEST(ElementTable, RandomEditsMatchAPlainModel)
{
    CItemPool pool;
    ElementModel model;
    // The fixed seed makes a failing step repeatable with the same standard library.
    std::mt19937 random(20240611);
    auto pick = [&]() {
        auto it = model.m_records.begin();
        std::advance(it, std::uniform_int_distribution<int>(0, static_cast<int>(model.m_records.size()) - 1)(random));
        return it->first;
    };
    for (int step = 0; step < 1500; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 9)(random);
        // Below four records an element is added whatever was drawn, which keeps pick from running
        // on an empty map. The operation number in the failure message can therefore be, say, 7
        // for a step that added an element.
        if (model.m_records.size() < 4 || op <= 2) {
            const int page = std::uniform_int_distribution<int>(0, 2)(random);
            ASSERT_EQ(AddLineElement(pool, page), model.Add(page));
        } else if (op == 3) {
            const int id = pick();
            pool.RemoveEle(id);
            model.Remove(id);
        } else if (op == 4) {
            const int id = pick();
            pool.AppendNewSelEleID(id);
            model.AppendSel(id);
        } else if (op == 5) {
            pool.CombineSelEle();
            model.Combine();
        } else if (op == 6) {
            pool.ClearSelElements();
            model.m_sel.clear();
            if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
                const int id = pick();
                // Is -1 when the picked element is ungrouped. The model then changes nothing, and
                // the comparison expects the same of the pool.
                const int head = pool.GetEleRecord(id).nGroupHead;
                pool.SplitEle(head);
                model.Split(head);
            }
        } else {
            const int id = pick();
            switch (op) {
            case 7:
                pool.MoveEleNextLayer(id);
                model.NextLayer(id);
                break;
            case 8:
                pool.MoveElePrevLayer(id);
                model.PrevLayer(id);
                break;
            default:
                if (step % 2) {
                    pool.MoveEleTopLayer(id);
                    model.TopLayer(id);
                } else {
                    pool.MoveEleBottomLayer(id);
                    model.BottomLayer(id);
                }
            }
        }
        ExpectSameAsModel(pool, model);
        // Stops at the first divergence; later steps would only repeat it.
        if (HasFatalFailure())
            FAIL() << "after step " << step << " (operation " << op << ")";
    }
}

TEST(ElementTable, RegistrationAndIdReuse)
{
    CItemPool pool;
    const int set = pool.GetGraphSetIndex();
    EXPECT_EQ(pool.AddAnEle(set, 7, 0), 0);
    EXPECT_EQ(pool.AddAnEle(set, 7, 0), 0) << "the same record twice on one page is one element";
    EXPECT_EQ(pool.AddAnEle(set, 7, 1), 1) << "on another page it is another";

    CItemPool ids;
    std::vector<int> made;
    for (int i = 0; i < 8; ++i)
        made.push_back(AddLineElement(ids, 0, i));
    // Frees 5 before 3 so that the order of reuse below tells a queue from a lowest-id-first or
    // last-freed-first choice.
    ids.RemoveEle(5);
    ids.RemoveEle(3);
    EXPECT_EQ(AddLineElement(ids, 0), 5);
    EXPECT_EQ(AddLineElement(ids, 0), 3);
    EXPECT_EQ(AddLineElement(ids, 0), 8);

    const int single = ids.AddAnSingleEle(ids.GetGraphSetIndex(), 0);
    EXPECT_FALSE(ids.IsEleExist(single, 0)) << "a single element is listed on no page";
    EXPECT_EQ(ids.GetEleRecord(single).forbid.bNoForbid, 1);
    EXPECT_EQ(ids.GetEleRecord(single).nGroupHead, -1);
    EXPECT_EQ(ids.GetEleIDbyTypeID(ids.GetGraphSetIndex(), ids.GetEleTypeID(made[1])), made[1]);
    EXPECT_EQ(ids.GetEleIDbyTypeID(ids.GetGraphSetIndex(), 9999), -1);
}

namespace {

// Registration by set and index as a plain walk of each page's list finds it:
// the first element of the page whose record names the pair answers.
class RegistrationModel {
public:
    struct Record {
        int set;
        int index;
        int page;
    };

    // Uses find and at rather than operator[], which would insert missing entries and is not
    // available in a const method.
    int Find(int set, int index, int page) const
    {
        auto list = m_pages.find(page);
        if (list == m_pages.end())
            return -1;
        for (int id : list->second) {
            const Record& r = m_records.at(id);
            if (r.set == set && r.index == index)
                return id;
        }
        return -1;
    }

    int Add(int set, int index, int page)
    {
        const int found = Find(set, index, page);
        if (found >= 0)
            return found;
        int id = m_next;
        if (m_freed.empty()) {
            ++m_next;
        } else {
            id = m_freed.front();
            m_freed.pop_front();
        }
        m_records[id] = {set, index, page};
        m_pages[page].push_back(id);
        return id;
    }

    // Answers with the id already holding the pair on that page, which may be the id passed in,
    // and then leaves the record alone. The page lists are not touched, so the page given must be
    // the element's own.
    int Change(int id, int set, int index, int page)
    {
        const int found = Find(set, index, page);
        if (found >= 0)
            return found;
        m_records[id] = {set, index, page};
        return id;
    }

    // The page is read from the record before the record is erased. The id then joins the reuse
    // queue.
    void Forget(int id)
    {
        std::vector<int>& list = m_pages[m_records[id].page];
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
        m_records.erase(id);
        m_freed.push_back(id);
    }

    std::map<int, Record> m_records;
    std::map<int, std::vector<int>> m_pages;

private:
    std::deque<int> m_freed;
    int m_next = 0;
};

} // namespace

// Few sets, indexes and pages, so that pairs meet again and a renumbered
// record makes one page list a pair twice.
TEST(ElementTable, RegistrationBySetAndIndexMatchesAPageWalk)
{
    CItemPool pool;
    RegistrationModel model;
    std::mt19937 random(20261214);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto pickID = [&]() {
        auto it = model.m_records.begin();
        std::advance(it, pick(0, static_cast<int>(model.m_records.size()) - 1));
        return it->first;
    };
    for (int step = 0; step < 3000; ++step) {
        // Drawn on each step, even when the operation ignores some of them.
        const int set = pick(0, 1), index = pick(0, 7), page = pick(0, 2);
        // An empty model forces an addition, since pickID needs at least one record.
        const int op = model.m_records.empty() ? 0 : pick(0, 9);
        if (op <= 3) {
            ASSERT_EQ(pool.AddAnEle(set, index, page), model.Add(set, index, page)) << "step " << step;
        } else if (op <= 5) {
            const int id = pickID();
            const int own = model.m_records[id].page;
            ASSERT_EQ(pool.ChangeAnEle(id, set, index, own), model.Change(id, set, index, own)) << "step " << step;
        } else if (op == 6) {
            const int id = pickID();
            pool.SetEleIndexInSet(id, index);
            // Writes the index without looking for a duplicate, so two ids on a page can name one
            // pair. If the list is {4, 9} and both name it, Find answers 4, and 9 only after 4 is
            // gone or renamed.
            model.m_records[id].index = index;
        } else if (op == 7) {
            // A pair registered nowhere on the page must leave the pool unchanged, which the
            // comparison below confirms.
            const int found = model.Find(set, index, page);
            pool.RemoveOnlyEle(set, index, page);
            if (found >= 0)
                model.Forget(found);
        } else {
            const int id = pickID();
            pool.RemoveOnlyEle(id);
            model.Forget(id);
        }
        for (int p = 0; p <= 2; ++p)
            ASSERT_EQ(PageOrder(pool, p), model.m_pages[p]) << "step " << step << " page " << p;
        for (const auto& entry : model.m_records) {
            const tagCombineEle record = pool.GetEleRecord(entry.first);
            ASSERT_EQ(record.nSetIndex, entry.second.set) << "step " << step;
            ASSERT_EQ(record.nIndexInSet, entry.second.index) << "step " << step;
        }
    }
}

TEST(ElementTable, ChangeAnEleKeepsFlagsAndGroupAndResetsTheLayer)
{
    CItemPool pool;
    const int a = AddLineElement(pool, 0);
    const int b = AddLineElement(pool, 0, 5.0);
    // Puts b on layer 1 while a holds layer 0, so the later reset to 0 is a visible change.
    pool.MoveEleNextLayer(b);
    pool.SetEleLockStatus(b, 1);
    EXPECT_EQ(pool.ChangeAnEle(-1, 0, 0, 0), -1);
    EXPECT_EQ(pool.ChangeAnEle(b, pool.GetGraphSetIndex(), pool.GetEleTypeID(a), 0), a)
        << "a record already on the page answers";
    // Index 42 is not on the page yet, so b keeps its id and its record is rewritten.
    EXPECT_EQ(pool.ChangeAnEle(b, pool.GetGraphSetIndex(), 42, 0), b);
    const tagCombineEle record = pool.GetEleRecord(b);
    EXPECT_EQ(record.nIndexInSet, 42);
    EXPECT_EQ(record.nLayer, 0);
    EXPECT_TRUE(record.nFlags & ELEFLAG_LOCKED);
}

TEST(ElementTable, GroupingMergesGroupsUnderTheFirstSelected)
{
    CItemPool pool;
    std::vector<int> e;
    for (int i = 0; i < 4; ++i)
        e.push_back(AddLineElement(pool, 0, i));
    pool.AppendNewSelEleID(e[1]);
    pool.AppendNewSelEleID(e[2]);
    pool.CombineSelEle();
    // Selecting e[1] and then e[2] leaves e[2] in front, which makes it the head and the first
    // member.
    ASSERT_EQ(Members(pool, e[2]), (std::vector<int>{e[2], e[1]}));

    pool.ClearSelElements();
    pool.AppendNewSelEleID(e[3]);
    pool.AppendNewSelEleID(e[1]); // selects the group by its head
    pool.AppendNewSelEleID(e[0]);
    // Step by step: {e3}, then {e2, e3} because e[1] stands for its head, then {e0, e3, e2} as the
    // front entry moves to the end.
    ASSERT_EQ(Selection(pool), (std::vector<int>{e[0], e[3], e[2]}));
    pool.CombineSelEle();
    EXPECT_EQ(Selection(pool), std::vector<int>{e[0]});
    EXPECT_EQ(Members(pool, e[0]).size(), 4u);
    EXPECT_TRUE(Members(pool, e[2]).empty()) << "the old head lists nothing any more";
    for (int id : e)
        EXPECT_EQ(pool.GetEleRecord(id).nGroupHead, e[0]);
    EXPECT_TRUE(pool.CanBeSplit(e[3]));

    pool.SplitEle(e[0]);
    for (int id : e)
        EXPECT_FALSE(pool.CanBeSplit(id));
    // Splitting a group that is already split must be tolerated.
    pool.SplitEle(e[0]);
}

TEST(ElementTable, RemovingAGroupedElementTakesTheGroupAndRecordsTheOthers)
{
    CItemPool pool;
    CUndoRedo undo;
    // Pool and undo object are linked in both directions before elements are made, so that the
    // removal inside the open step can be recorded.
    undo.SetItemPool(&pool);
    pool.SetUndoRedo(&undo);
    const int a = AddLineElement(pool, 0);
    const int b = AddLineElement(pool, 0, 1.0);
    const int c = AddLineElement(pool, 0, 2.0);
    pool.AppendNewSelEleID(a);
    pool.AppendNewSelEleID(b);
    pool.CombineSelEle();
    CDPoint org;
    undo.StartANewUndo(org, 1.0);
    pool.RemoveEle(a);
    undo.EndANewUndo();
    EXPECT_EQ(PageOrder(pool, 0), std::vector<int>{c});
    EXPECT_EQ(pool.GetSelEleNumbers(), 0);
    CDWordArray records;
    EXPECT_EQ(undo.m_StepIndex.GetRelativeKeys(0, records), 1) << "b is recorded; a is the caller's";
}

TEST(ElementTable, RemovingOneMemberKeepsTheRestOfItsGroupConsistent)
{
    CItemPool pool;
    std::vector<int> e;
    for (int i = 0; i < 3; ++i)
        e.push_back(AddLineElement(pool, 0, i));
    // The selection ends as {e2, e0, e1}, so e[2] heads the group and is the member removed below.
    pool.AppendNewSelEleID(e[0]);
    pool.AppendNewSelEleID(e[1]);
    pool.AppendNewSelEleID(e[2]);
    pool.CombineSelEle();
    const int head = e[2];
    // Unlike RemoveEle, which takes the whole group, this removes one element and leaves the
    // others grouped.
    pool.RemoveSingleEle(head);
    EXPECT_EQ(Members(pool, head), std::vector<int>{}) << "the freed id heads nothing";
    const int newHead = pool.GetEleRecord(e[0]).nGroupHead;
    EXPECT_NE(newHead, head);
    EXPECT_EQ(Members(pool, newHead).size(), 2u);
    EXPECT_EQ(Selection(pool), std::vector<int>{newHead}) << "the group stays selected under its new head";

    // The freed head id comes back for a new element, which belongs to no group.
    const int fresh = AddLineElement(pool, 0, 9.0);
    EXPECT_EQ(fresh, head);
    EXPECT_FALSE(pool.CanBeSplit(fresh));
    EXPECT_TRUE(Members(pool, fresh).empty());
}

TEST(ElementTable, LayerMovesKeepLayersDense)
{
    CItemPool pool;
    const int a = AddLineElement(pool, 0);
    const int b = AddLineElement(pool, 0, 1.0);
    const int c = AddLineElement(pool, 0, 2.0);
    pool.MoveEleNextLayer(b);
    pool.MoveEleNextLayer(c);
    pool.MoveEleNextLayer(c);
    ASSERT_EQ(pool.GetEleRecord(c).nLayer, 2);
    // c leaves layer 2 and shares layer 0 with a, while b stays on 1. In drawing order a precedes
    // c because it comes first on the page.
    pool.MoveEleBottomLayer(c);
    EXPECT_EQ(pool.GetEleRecord(c).nLayer, 0);
    EXPECT_EQ(pool.GetMaxLayer(0), 1);
    EXPECT_EQ(DrawingOrder(pool, 0), (std::vector<int>{a, c, b}));

    // The page shifts from a0 c0 b1 to a1 c1 b2, and then a alone returns to 0. Layer 1 still
    // holds c, so no gap has to be closed.
    pool.MoveElePrevLayer(a);
    EXPECT_EQ(pool.GetEleRecord(a).nLayer, 0);
    EXPECT_EQ(pool.GetEleRecord(c).nLayer, 1);
    EXPECT_EQ(pool.GetEleRecord(b).nLayer, 2);

    pool.MoveEleNextLayer(b);
    EXPECT_EQ(pool.GetEleRecord(b).nLayer, 2) << "alone on the top layer it stays";
    // a joins b on layer 2, which empties layer 0; c drops to 0 and a and b to 1.
    pool.MoveEleTopLayer(a);
    EXPECT_EQ(pool.GetEleRecord(a).nLayer, 1);
    EXPECT_EQ(pool.GetMaxLayer(0), 1);

    CWordArray ids;
    ids.Add(99);
    // The return value counts what the array holds, including the 99 that was there before the
    // call.
    EXPECT_EQ(pool.GetAllEleID(ids, 5), 1) << "an empty page appends nothing";
    EXPECT_EQ(pool.GetMaxLayer(5), 0);
}

TEST(ElementTable, PagesAndTheMultiPageFlag)
{
    CItemPool pool;
    EXPECT_EQ(pool.IsSupportMorePage(), 0);
    pool.ChangeSupportMorePage();
    EXPECT_EQ(pool.IsSupportMorePage(), 1);
    pool.ChangeSupportMorePage();
    EXPECT_EQ(pool.IsSupportMorePage(), 0);
    const int id = AddLineElement(pool, 1);
    pool.ChangeSupportMorePage();
    EXPECT_EQ(pool.IsSupportMorePage(), 1) << "a page above 0 keeps the flag on";
    EXPECT_TRUE(pool.IsEleExist(id, 1));
    EXPECT_FALSE(pool.IsEleExist(id, 0));

    const CDRect empty = pool.GetAllOutRect(3);
    EXPECT_EQ(empty.left, 0.0);
    EXPECT_EQ(empty.bottom, 0.0);
    AddLineElement(pool, 1, 5.0);
    // The two lines run from x 0 to 10 at y 0 and 5, so the larger y is the bottom of the
    // rectangle.
    const CDRect all = pool.GetAllOutRect(1);
    EXPECT_DOUBLE_EQ(all.left, 0.0);
    EXPECT_DOUBLE_EQ(all.right, 10.0);
    EXPECT_DOUBLE_EQ(all.bottom, 5.0);
}

TEST(ElementTable, LocksAndFlags)
{
    CItemPool pool;
    const int a = AddLineElement(pool, 0);
    const int b = AddLineElement(pool, 0, 1.0);
    pool.AppendNewSelEleID(a);
    pool.AppendNewSelEleID(b);
    // Locking also empties the selection, and a locked element is refused with 0 until its lock is
    // cleared.
    pool.SetSelLockStatus(1);
    EXPECT_EQ(pool.GetSelEleNumbers(), 0);
    EXPECT_TRUE(pool.GetEleLockStatus(a));
    EXPECT_TRUE(pool.GetEleLockStatus(b));
    EXPECT_EQ(pool.AppendNewSelEleID(a), 0);
    pool.ClearAllObjLock(0);
    EXPECT_FALSE(pool.GetEleLockStatus(a));
    EXPECT_EQ(pool.AppendNewSelEleID(a), 1);

    pool.AddEleAttr(b, ELEFLAG_WHOLETEXT);
    EXPECT_TRUE(pool.IsWholeTextID(b));
    EXPECT_EQ(pool.GetCurrPageWholeTextID(0), b);
    EXPECT_EQ(pool.GetCurrPageWholeTextID(1), -1);
    // Initialised by position, so the values depend on the field order of the struct: the second
    // is bWholeWidth and the last dBottom.
    tagFORBIDPARA forbid = {0, 1, 0, 1.5, 2.5, 3.5, 4.5};
    pool.SetForbidPara(a, forbid);
    EXPECT_EQ(pool.GetEleRecord(a).forbid.dBottom, 4.5);
    EXPECT_EQ(pool.GetEleRecord(a).forbid.bWholeWidth, 1);
}

TEST(ElementTable, KindSetsAreMadeOnFirstUse)
{
    CItemPool pool;
    EXPECT_EQ(pool.m_SetList.GetSize(), 0);
    // Set indexes follow the order of first use, here table 0, graph 1, text 2 and image 3, so a
    // set's index must not be taken as a fixed number for its kind.
    EXPECT_EQ(pool.GetTableSetIndex(), 0);
    EXPECT_EQ(pool.GetGraphSetIndex(), 1);
    EXPECT_EQ(pool.GetTableSetIndex(), 0);
    EXPECT_EQ(pool.GetTextSet()->GetSetType(), SETTYPE_TEXT);
    EXPECT_EQ(pool.GetImageSet()->GetSetType(), SETTYPE_IMAGE);
    EXPECT_EQ(pool.GetImageSetIndex(), 3);
    EXPECT_EQ(pool.m_SetList.GetSize(), 4);
    const int id = AddLineElement(pool, 0);
    EXPECT_EQ(pool.GetRelGraphSet(id), pool.GetGraphSet());
    EXPECT_EQ(pool.GetRelTextSet(id), nullptr);
    EXPECT_EQ(pool.GetRelBaseSet(id), pool.GetGraphSet());

    // Drops the sets but does not restart the id counter, and the next AddLineElement makes a
    // graph set anew.
    pool.ClearMyself();
    EXPECT_EQ(pool.m_SetList.GetSize(), 0);
    EXPECT_EQ(AddLineElement(pool, 0), id + 1) << "ids continue after those handed out before";
}

TEST(ElementTable, TheSixteenBitIdLimitIsRefusedWithAMessage)
{
    CItemPool pool;
    // Pictures keep no data of their own here, so records can name any index.
    const int set = pool.GetImageSetIndex();
    // Uses up the id range from 0 upwards; the next two registrations must each answer -1 and show
    // one message box.
    for (int i = 0; i < MAX_ELEMENT_IDS; ++i)
        ASSERT_EQ(pool.AddAnSingleEle(set, i), i);
    testkit::MessageBoxRecorder boxes;
    EXPECT_EQ(pool.AddAnSingleEle(set, 0), -1);
    EXPECT_EQ(pool.AddAnEle(set, 0, 0), -1);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    pool.RemoveMainEle(70);
    EXPECT_EQ(pool.AddAnSingleEle(set, 0), 70) << "a freed id is handed out again";
}

TEST(ElementTable, ThePageBorderIsAGraphCentredOnTheMaterial)
{
    CItemPool pool;
    const int other = AddLineElement(pool, 0, 50.0);
    tagBORDERPARA para = {};
    para.nKind = BORDER_RECTANGLE;
    para.dWidth = 100.0;
    // The border is higher than the material, 60 against 40, but narrower, 100 against 120, so
    // only the material height has to be raised.
    para.dHeight = 60.0;
    para.dMaterialWidth = 120.0;
    para.dMaterialHeight = 40.0;
    pool.SetNewBorder(para);
    EXPECT_EQ(para.dMaterialHeight, 60.0) << "the material is raised to the border, in the caller's record too";
    EXPECT_EQ(pool.GetBorderPara().dMaterialHeight, 60.0);
    EXPECT_EQ(pool.GetBorderPara().dMaterialWidth, 120.0);
    const int border = pool.GetBorderID();
    ASSERT_GE(border, 0);
    EXPECT_TRUE(pool.GetEleRecord(border).nFlags & ELEFLAG_BORDER);
    EXPECT_TRUE(pool.IsEleExist(border, 0));
    const CDRect rect = pool.GetEleRectOut(border);
    // Horizontally (120 - 100) / 2 leaves 10 on each side, giving 10 to 110; vertically border and
    // raised material are both 60, so the top is at 0.
    EXPECT_NEAR(rect.left, 10.0, 1e-4) << "centred on the material";
    EXPECT_NEAR(rect.right, 110.0, 1e-4);
    EXPECT_NEAR(rect.top, 0.0, 1e-4);
    pool.ChangeSlctStatus(CDRect(-1.0, -1.0, 200.0, 200.0), 0, 0, 0);
    EXPECT_EQ(Selection(pool), std::vector<int>{other}) << "the border is never selected";

    para.nKind = BORDER_CIRCLE;
    pool.SetNewBorder(para);
    EXPECT_NE(pool.GetBorderID(), -1);
    // The count stays at two, the line and the new circle, because setting a border replaces the
    // previous one.
    EXPECT_EQ(PageOrder(pool, 0).size(), 2u) << "the old border went";

    para.nKind = BORDER_NONE;
    pool.SetNewBorder(para);
    EXPECT_EQ(pool.GetBorderID(), -1);
    EXPECT_EQ(PageOrder(pool, 0), std::vector<int>{other});
}
