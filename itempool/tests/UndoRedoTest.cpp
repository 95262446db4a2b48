#include <itempool/GraphSet.h>
#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>

#include "ArchiveBytes.h"
#include "DocumentFixture.h"
#include "TestPictures.h"

#include <testkit/MessageBoxRecorder.h>

#include <geomath/Matric.h>
#include <geomstore/FigureBuild.h>
#include <geomstore/RingArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A document whose edits are recorded by hand, as the editing commands record theirs.
class Document : public documentfixture::Document {
public:
    void Remove(int id)
    {
        undo.AddUndo(UNDO_REMOVED, 0, id, pool.GetEleRecord(id).nPage);
        pool.RemoveEle(id);
    }

    void Move(int id, double dx, double dy)
    {
        undo.AddMoveUndo(id, dx, dy);
        pool.MoveEle(id, CDPoint(dx, dy));
    }

    void Stretch(int id, CDPoint fixed, double sx, double sy)
    {
        undo.AddStretchUndo(id, fixed, sx, sy);
        pool.StretchEle(id, fixed, sx, sy);
    }

    void Transform(int id, CMatric& matrix)
    {
        const tagCombineEle record = pool.GetEleRecord(id);
        undo.AddTrans2dUndo(id, matrix, record.nPage);
        const int index = pool.GetBaseSet(record.nSetIndex)->Trans2DimSelected(record.nIndexInSet, &matrix);
        pool.ChangeAnEle(id, record.nSetIndex, index, record.nPage);
    }
};

using documentfixture::QuarterTurn;

} // namespace

TEST(UndoRedo, EightStepsBeforeTheRingWrapsSevenAfter)
{
    Document doc;
    for (int i = 0; i < 8; ++i) {
        doc.Start();
        doc.AddBox(i, 0, i + 1, 1);
        doc.undo.EndANewUndo();
    }
    int undone = 0;
    while (doc.undo.CanBeUndo()) {
        doc.undo.DoUndo();
        ++undone;
    }
    EXPECT_EQ(undone, 8);
    EXPECT_TRUE(doc.Ids(0).empty());

    Document wrapped;
    for (int i = 0; i < 9; ++i) {
        wrapped.Start();
        wrapped.AddBox(i, 0, i + 1, 1);
        wrapped.undo.EndANewUndo();
    }
    undone = 0;
    while (wrapped.undo.CanBeUndo()) {
        wrapped.undo.DoUndo();
        ++undone;
    }
    EXPECT_EQ(undone, 7);
    EXPECT_EQ(wrapped.Ids(0).size(), 2u);
    wrapped.undo.DoUndo();
    EXPECT_EQ(wrapped.Ids(0).size(), 2u) << "the eighth undo is refused";
}

TEST(UndoRedo, ANewStepDropsTheRedoHistory)
{
    Document doc;
    for (int i = 0; i < 3; ++i) {
        doc.Start();
        doc.AddBox(i, 0, i + 1, 1);
        doc.undo.EndANewUndo();
    }
    for (int i = 0; i < 3; ++i)
        doc.undo.DoUndo();
    EXPECT_TRUE(doc.undo.CanBeRedo());
    doc.Start();
    const int id = doc.AddBox(20, 0, 21, 1);
    doc.undo.EndANewUndo();
    EXPECT_EQ(doc.undo.GetCurrentStep(), 0);
    CDWordArray records;
    EXPECT_EQ(doc.undo.m_StepIndex.GetRelativeKeys(0, records), 1);
    EXPECT_FALSE(doc.undo.CanBeRedo());
    EXPECT_EQ(doc.Ids(0), std::vector<int>{id});
    doc.undo.DoUndo();
    EXPECT_FALSE(doc.undo.CanBeUndo());
}

TEST(UndoRedo, AnEmptyStepIsGivenUp)
{
    Document doc;
    doc.Start();
    doc.AddBox(0, 0, 1, 1);
    doc.undo.EndANewUndo();
    doc.Start();
    const int moved = doc.Ids(0)[0];
    doc.Move(moved, 5, 0);
    doc.undo.EndANewUndo();
    doc.Start();
    doc.undo.EndANewUndo();
    EXPECT_EQ(doc.undo.GetCurrentStep(), 1);
    doc.undo.DoUndo();
    EXPECT_EQ(doc.pool.GetEleRectOut(moved).left, 0.0) << "the undo undid the move";
}

// After undoing everything, an empty command once left the store pointing at
// empty slots from which later undos walked into steps already undone.
TEST(UndoRedo, AnEmptyStepAfterUndoingEverythingLeavesNothingToUndo)
{
    Document doc;
    for (int i = 0; i < 4; ++i) {
        doc.Start();
        doc.AddBox(i, 0, i + 1, 1);
        doc.undo.EndANewUndo();
    }
    while (doc.undo.CanBeUndo())
        doc.undo.DoUndo();
    doc.Start();
    doc.undo.EndANewUndo();
    EXPECT_FALSE(doc.undo.CanBeUndo());
    EXPECT_FALSE(doc.undo.CanBeRedo());
    EXPECT_EQ(doc.undo.GetCurrentStep(), -1);

    doc.Start();
    doc.AddBox(50, 0, 51, 1);
    doc.undo.EndANewUndo();
    doc.undo.DoUndo();
    EXPECT_FALSE(doc.undo.CanBeUndo());
    EXPECT_TRUE(doc.Ids(0).empty());
}

// In a wrapped ring, steps undone before a new edit stayed reachable and the
// seventh undo applied one of them again.
TEST(UndoRedo, StepsUndoneBeforeANewEditAreNeverUndoneAgain)
{
    Document doc;
    std::vector<std::string> states{doc.Dump()};
    for (int i = 0; i < 10; ++i) {
        doc.Start();
        doc.AddBox(i * 2, 0, i * 2 + 1, 1);
        doc.undo.EndANewUndo();
        states.push_back(doc.Dump());
    }
    for (int i = 0; i < 4; ++i)
        doc.undo.DoUndo();
    ASSERT_EQ(doc.Dump(), states[6]);
    doc.Start();
    doc.Move(doc.Ids(0)[0], 0, 30);
    doc.undo.EndANewUndo();
    int undone = 0;
    std::vector<std::string> seen;
    while (doc.undo.CanBeUndo()) {
        doc.undo.DoUndo();
        seen.push_back(doc.Dump());
        ++undone;
    }
    EXPECT_EQ(undone, 4) << "the move and the three steps before the undone ones";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), states[6]);
    EXPECT_EQ(seen.back(), states[3]);
}

// Undoing "add X" after X was grouped with Y once removed Y too, and recorded
// it into the store while undoing.
TEST(UndoRedo, UndoingAnAdditionRemovesOnlyThatElement)
{
    Document doc;
    doc.Start();
    const int y = doc.AddBox(0, 0, 1, 1);
    doc.undo.EndANewUndo();
    doc.Start();
    const int x = doc.AddBox(5, 0, 6, 1);
    doc.undo.EndANewUndo();
    doc.pool.AppendNewSelEleID(x);
    doc.pool.AppendNewSelEleID(y);
    doc.pool.CombineSelEle();
    ASSERT_EQ(doc.pool.GetEleRecord(x).nGroupHead, y);

    CDWordArray before;
    doc.undo.m_StepIndex.GetRelativeKeys(1, before);
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Ids(0), std::vector<int>{y});
    EXPECT_EQ(doc.pool.GetEleRecord(y).nGroupHead, -1) << "a group of one is no group";
    CDWordArray after;
    doc.undo.m_StepIndex.GetRelativeKeys(1, after);
    EXPECT_EQ(after.GetSize(), before.GetSize()) << "nothing was recorded while undoing";
    doc.undo.DoRedo();
    EXPECT_EQ(doc.Ids(0).size(), 2u);
}

TEST(UndoRedo, WeldingIsUndoneAndRedone)
{
    Document doc;
    doc.Start();
    const int a = doc.AddBox(0, 0, 10, 10);
    const int b = doc.AddBox(5, 5, 15, 15);
    doc.undo.EndANewUndo();
    const std::string shapes = doc.Dump();
    doc.Start();
    doc.Remove(a);
    doc.Remove(b);
    const int welded = doc.AddBox(0, 0, 15, 15, 0, 2);
    doc.undo.EndANewUndo();
    const std::string weld = doc.Dump();
    ASSERT_EQ(doc.Ids(0), std::vector<int>{welded});

    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), shapes);
    EXPECT_EQ(doc.Ids(0).size(), 2u);
    doc.undo.DoRedo();
    EXPECT_EQ(doc.Dump(), weld);
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), shapes);
}

TEST(UndoRedo, AMoveFollowsTheElementToItsNewId)
{
    Document doc;
    doc.Start();
    const int filler = doc.AddBox(100, 100, 101, 101);
    const int shape = doc.AddBox(0, 0, 10, 10);
    doc.undo.EndANewUndo();
    const std::string placed = doc.Dump();
    doc.Start();
    doc.Move(shape, 3, 4);
    doc.undo.EndANewUndo();
    doc.Start();
    doc.Remove(filler);
    doc.undo.EndANewUndo();
    doc.Start();
    doc.Remove(shape);
    doc.undo.EndANewUndo();

    doc.undo.DoUndo();
    doc.undo.DoUndo();
    const std::vector<int> ids = doc.Ids(0);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], shape) << "the shape came back under another id";
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), placed);
}

// Undoing brings E back under the id a later, undone step's element F had
// taken from it; the records of those undone steps must keep naming F.
TEST(UndoRedo, RenumberingStopsAtTheOldestStep)
{
    Document doc;
    std::vector<std::string> states;
    doc.Start();
    const int g = doc.AddBox(0, 0, 1, 1);
    const int e = doc.AddBox(10, 0, 11, 1);
    doc.undo.EndANewUndo();
    for (int i = 0; i < 6; ++i) {
        doc.Start();
        doc.Move(g, 0, 1);
        doc.undo.EndANewUndo();
    }
    states.push_back(doc.Dump());
    doc.Start();
    doc.Remove(e);
    doc.undo.EndANewUndo();
    states.push_back(doc.Dump());
    doc.Start();
    const int f = doc.AddBox(20, 0, 21, 1, 0, 3);
    doc.undo.EndANewUndo();
    ASSERT_EQ(f, e) << "F takes E's freed id";
    states.push_back(doc.Dump());
    doc.Start();
    doc.Move(f, 10, 0);
    doc.undo.EndANewUndo();
    states.push_back(doc.Dump());
    doc.Start();
    doc.AddBox(40, 0, 41, 1, 0, 4);
    doc.undo.EndANewUndo();
    states.push_back(doc.Dump());

    for (int i = 3; i >= 0; --i) {
        doc.undo.DoUndo();
        ASSERT_EQ(doc.Dump(), states[i]) << "undo to state " << i;
    }
    for (int i = 1; i <= 4; ++i) {
        doc.undo.DoRedo();
        ASSERT_EQ(doc.Dump(), states[i]) << "redo to state " << i;
    }
}

TEST(UndoRedo, StretchesAndMatricesAreInverted)
{
    Document doc;
    doc.Start();
    const int a = doc.AddBox(0, 0, 10, 10);
    doc.undo.EndANewUndo();
    const std::string before = doc.Dump();
    doc.Start();
    doc.Stretch(a, CDPoint(2, 2), 3.0, 0.5);
    CMatric turn = QuarterTurn();
    doc.Transform(a, turn);
    doc.undo.EndANewUndo();
    EXPECT_NE(doc.Dump(), before);
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);
    doc.undo.DoRedo();
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);
}

// A stretch that flattens an axis cannot be inverted; the element is kept as
// a copy and exchanged back. A factor that is no number leaves its axis alone.
TEST(UndoRedo, AFlatteningStretchIsUndoneFromACopy)
{
    Document doc;
    doc.Start();
    const int a = doc.AddBox(0, 0, 10, 10);
    doc.undo.EndANewUndo();
    const std::string before = doc.Dump();
    doc.Start();
    doc.Stretch(a, CDPoint(0, 0), 0.0, 1.0);
    doc.undo.EndANewUndo();
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);
    doc.undo.DoRedo();
    EXPECT_LT(doc.pool.GetEleRectOut(doc.Ids(0)[0]).Width(), 1e-3);
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);

    doc.Start();
    const int b = doc.Ids(0)[0];
    doc.undo.AddStretchUndo(b, CDPoint(0, 0), 2.0, std::nan(""));
    doc.pool.StretchEle(b, CDPoint(0, 0), 2.0, 1.0);
    doc.undo.EndANewUndo();
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);
}

TEST(UndoRedo, NothingIsRecordedOutsideAStep)
{
    Document doc;
    const int a = doc.AddBox(0, 0, 1, 1);
    doc.undo.AddMoveUndo(a, 1, 1);
    EXPECT_EQ(doc.undo.m_Records.GetSizes(), 0);
    EXPECT_FALSE(doc.undo.CanBeUndo());
}

// Random steps, undos and redos: every undo brings back exactly the state
// the step started from, every redo the one it ended in, and the store offers
// undo and redo exactly when there is a step for them. A step made by step()
// in which nothing was recorded is given up. Sets wrapped when the ring wrapped.
void ExpectExactUndoAndRedo(Document& doc, int nRounds, const std::function<int(int)>& roll,
                            const std::function<void()>& step, bool& wrapped)
{
    std::vector<std::string> history{doc.Dump()};
    size_t pos = 0;
    int undoable = 0;
    int redoable = 0;
    wrapped = false;
    for (int round = 0; round < nRounds; ++round) {
        const int what = roll(10);
        if (what < 2 && undoable > 0) {
            ASSERT_TRUE(doc.undo.CanBeUndo());
            doc.undo.DoUndo();
            --pos;
            --undoable;
            ++redoable;
            ASSERT_EQ(doc.Dump(), history[pos]) << "undo, round " << round;
            continue;
        }
        if (what < 4 && redoable > 0) {
            ASSERT_TRUE(doc.undo.CanBeRedo());
            doc.undo.DoRedo();
            ++pos;
            --redoable;
            ++undoable;
            ASSERT_EQ(doc.Dump(), history[pos]) << "redo, round " << round;
            continue;
        }
        ASSERT_EQ(doc.undo.CanBeUndo(), undoable > 0 ? 1 : 0) << "round " << round;
        ASSERT_EQ(doc.undo.CanBeRedo(), redoable > 0 ? 1 : 0) << "round " << round;
        const int before = doc.undo.GetCurrentStep();
        doc.Start();
        step();
        doc.undo.EndANewUndo();
        redoable = 0;
        if (doc.undo.GetCurrentStep() == before) {
            ASSERT_EQ(doc.Dump(), history[pos]) << "a step given up changed nothing, round " << round;
            continue;
        }
        if (!wrapped && undoable == 8) {
            wrapped = true;
            undoable = 7;
        }
        history.resize(pos + 1);
        history.push_back(doc.Dump());
        ++pos;
        undoable = std::min(undoable + 1, wrapped ? 7 : 8);
    }
}

// Single edits across the wrap of the ring.
TEST(UndoRedo, RandomEditsUndoAndRedoToTheExactStates)
{
    Document doc;
    std::mt19937 random(7771);
    auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto anyElement = [&]() {
        std::vector<int> all;
        for (int page = 0; page < 3; ++page) {
            const std::vector<int> ids = doc.Ids(page);
            all.insert(all.end(), ids.begin(), ids.end());
        }
        return all.empty() ? -1 : all[roll(static_cast<int>(all.size()))];
    };
    auto edit = [&]() {
        const int id = anyElement();
        switch (id < 0 ? 0 : roll(7)) {
        case 0:
        case 1: {
            const double x = roll(50), y = roll(50);
            doc.AddBox(x, y, x + 1 + roll(9), y + 1 + roll(9), roll(3), roll(4));
            break;
        }
        case 2:
            doc.Remove(id);
            break;
        case 3:
            doc.Move(id, roll(7) - 3, roll(7) - 3);
            break;
        case 4:
            // Factors that are powers of two keep every coordinate exact.
            doc.Stretch(id, CDPoint(roll(10), roll(10)), std::ldexp(1.0, roll(5) - 2), std::ldexp(1.0, roll(5) - 2));
            break;
        case 5: {
            CMatric turn = QuarterTurn();
            doc.Transform(id, turn);
            break;
        }
        default:
            break;
        }
    };
    bool wrapped = false;
    ExpectExactUndoAndRedo(doc, 400, roll, edit, wrapped);
    EXPECT_TRUE(wrapped);
}

namespace {

// The editing commands of the element set, as the design view calls them on
// the selection: each bracketed by the caller in one undo step with others.
class EditedDocument : public Document {
public:
    explicit EditedDocument(unsigned seed) : random(seed) {}

    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // Blocks a text flows on into among them, selected as a user selects
    // them on their page.
    std::vector<int> All()
    {
        std::vector<int> all;
        for (int page = 0; page < 3; ++page) {
            const std::vector<int> ids = Ids(page);
            all.insert(all.end(), ids.begin(), ids.end());
        }
        return all;
    }

    // Shapes of several builders, some with a width (and so a companion),
    // some carrying a fitted text, some grouped; in a document of several
    // pages, with a text and a table cell's text too long for their frames,
    // which flow on into blocks on the next page.
    void Fill()
    {
        pool.ChangeSupportMorePage();
        CGraphSet* pGraphs = pool.GetGraphSet();
        for (int i = 0; i < 8; ++i) {
            const int page = Roll(2);
            CDPoint a(Roll(60), Roll(60)), b(a.x + 4 + Roll(12), a.y + 4 + Roll(12));
            tagELEATTRIBUTE attr = {1 + Roll(3), 0, Roll(3) == 0 ? 0.5 : 0.0};
            int index = -1;
            switch (Roll(3)) {
            case 0:
                index = pGraphs->AddRectangle(page, a, b, 0.0, &attr);
                break;
            case 1:
                index = pGraphs->AddEllipse(page, a, 3 + Roll(5), 2 + Roll(5), 0.0, &attr);
                break;
            default:
                index = pGraphs->AddRdRect(page, a, b, 1.0, 0.0, &attr, 1);
                break;
            }
            pool.AddAnEle(pool.GetGraphSetIndex(), index, page);
            if (Roll(3) == 0)
                FitText(index, page);
        }
        AddFlowingText();
        AddTableFlowingOn();
        AddTableFlowingOn(3, 4, 1, 2);
        for (int page = 0; page < 2; ++page) {
            const std::vector<int> ids = Ids(page);
            if (ids.size() < 3)
                continue;
            pool.ClearSelElements();
            pool.AppendNewSelEleID(ids[1]);
            pool.AppendNewSelEleID(ids[2]);
            pool.CombineSelEle();
            pool.ClearSelElements();
            pool.MoveEleTopLayer(ids[0]);
        }
    }

    void FitText(int graph, int page)
    {
        CTextSet* pTexts = pool.GetTextSet();
        CString latin("Liberation Sans"), text("Sign");
        tagLANGUAGEINFO lang = {};
        EDITINFO e;
        e.nFontIndex[0] = e.nFontIndex[1] = pTexts->GetFontmetric()->GetFontIndex(latin, 0, lang);
        e.dWidth = e.dHeight = 3.0;
        tagCURVELAYOUTPARA para = {};
        para.nStyle = 1;
        para.nDirectMode = 1;
        CDRect frame(0, 0, 20, 10);
        pTexts->InsertCurveString(text, frame, page, &e, graph, para);
    }

    EDITINFO Letters()
    {
        CString latin("Liberation Sans");
        tagLANGUAGEINFO lang = {};
        EDITINFO e;
        e.nFontIndex[0] = e.nFontIndex[1] = pool.GetTextSet()->GetFontmetric()->GetFontIndex(latin, 0, lang);
        e.dWidth = e.dHeight = 6.0;
        return e;
    }

    int AddFlowingText()
    {
        EDITINFO e = Letters();
        CString text("Flowing on over the page");
        CDRect frame(Roll(40), Roll(40), 0, 0);
        frame.right = frame.left + 30;
        frame.bottom = frame.top + 8;
        const int block = pool.GetTextSet()->InsertString(text, frame, 0, &e, 0, 0);
        return pool.AddAnEle(pool.GetTextSetIndex(), block, 0);
    }

    // A table of the given size whose cell (row, col) holds a text too long
    // for it, flowing on into a block on the next page.
    int AddTableFlowingOn(int rows = 1, int cols = 2, int row = 0, int col = 0)
    {
        EDITINFO e = Letters();
        CTableSet* tables = pool.GetTableSet();
        const CDPoint corner(Roll(40), 100 + Roll(40));
        const int table = tables->AddAnTable(corner, CDSize(20, 10), rows, cols, 0.5, 0);
        const int id = pool.AddAnEle(pool.GetTableSetIndex(), table, 0);
        CString cell("Flowing on");
        // The frame a text typed into the cell gets.
        CDRect cellFrame;
        int r = 0, c = 0;
        tables->GetGridSize(CDPoint(corner.x + 20 * col + 5, corner.y + 10 * row + 5), table, cellFrame, r, c);
        const int text = pool.GetTextSet()->InsertString(cell, cellFrame, 0, &e, 0, 0);
        tables->AddAnRelTableObj(table, r, c, pool.AddAnSingleEle(pool.GetTextSetIndex(), text));
        return id;
    }

    // One to three elements of one page, as a user selects them there:
    // blocks a text flows on into among them.
    bool Select()
    {
        pool.ClearSelElements();
        const std::vector<int> all = All();
        if (all.empty())
            return false;
        const std::vector<int> onPage = Ids(pool.GetEleRecord(all[Roll(static_cast<int>(all.size()))]).nPage);
        for (int k = 1 + Roll(3); k > 0; --k)
            pool.AppendNewSelEleID(onPage[Roll(static_cast<int>(onPage.size()))]);
        return pool.GetSelEleNumbers() > 0;
    }

    int SelectedPage() { return pool.GetEleRecord(pool.GetSelEleID(0)).nPage; }

    // A rectangle about the first selected element's box, to cut it with.
    void KnifeCorners(CDPoint& a, CDPoint& b)
    {
        const CDRect box = pool.GetEleRectOut(pool.GetSelEleID(0));
        a = CDPoint(box.left + Roll(5) - 2, box.top + Roll(5) - 2);
        b = CDPoint((box.left + box.right) / 2 + Roll(5), (box.top + box.bottom) / 2 + Roll(5));
    }

    // Layer, group, lock and exclusion block changes record every element of
    // the page, as the design view does: one element's change renumbers the
    // others' layers or groups.
    template <class CHANGE>
    void ChangePlaces(CHANGE change)
    {
        const int page = SelectedPage();
        for (int id : Ids(page))
            undo.AddEleRecordUndo(id);
        change(page);
    }

    void Transform(int nCopy)
    {
        const CDPoint centre(Roll(40), Roll(40));
        CMatric matrix;
        switch (Roll(3)) {
        case 0:
            matrix = QuarterTurn();
            break;
        case 1:
            matrix = GetMirrorMatric(centre, CDPoint(centre.x, centre.y + 10));
            break;
        default:
            matrix = GetKrewmatric(centre, 0.25, 0.0);
            break;
        }
        pool.Trans2DimSelected(&matrix, nCopy, SelectedPage());
    }

    // A corner handle dragged: recorded as the view records it.
    void HandleStretch()
    {
        const int id = pool.GetSelEleID(0);
        CDRect from = pool.GetEleRectOut(id);
        if (from.Width() < 1e-3 || from.Height() < 1e-3)
            return;
        CDRect to(from.left + Roll(5) - 2, from.top + Roll(5) - 2, from.right + Roll(9), from.bottom + Roll(9));
        undo.AddStretchUndo(id, CDPoint(from.left, from.top), to.Width() / from.Width(), to.Height() / from.Height(),
                            1);
        undo.AddMoveUndo(id, to.left - from.left, to.top - from.top);
        pool.StretchEle(id, from, to, 1);
    }

    void Cut()
    {
        CDPoint a, b;
        KnifeCorners(a, b);
        const int page = SelectedPage();
        switch (Roll(4)) {
        case 0:
            pool.CutSelByRect(page, a, b, 0.0);
            break;
        case 1:
            pool.CutSelByLine(page, a, b);
            break;
        case 2:
            pool.CutSelByEllipse(page, a, 3 + Roll(5), 2 + Roll(5), 0.0);
            break;
        default: {
            CFigureArray sides;
            GetSlantRect(sides, a, b, 0.2);
            CRingArray knife;
            knife.AddNewRing(sides);
            pool.SplitSlctEle(page, knife);
            break;
        }
        }
    }

    void ChangePlace()
    {
        switch (Roll(6)) {
        case 0:
            ChangePlaces([&](int) { pool.CombineSelEle(); });
            break;
        case 1:
            ChangePlaces([&](int) {
                for (int i = 0; i < pool.GetSelEleNumbers(); ++i)
                    pool.SplitEle(pool.GetSelEleID(i));
            });
            break;
        case 2:
            ChangePlaces([&](int) { pool.SetSelLockStatus(1); });
            break;
        case 3:
            ChangePlaces([&](int page) { pool.ClearAllObjLock(page); });
            break;
        case 4: {
            tagFORBIDPARA para = {0, Roll(2), Roll(2), 0.5 * Roll(4), 1.0, 1.5, 0.25 * Roll(3)};
            ChangePlaces([&](int) {
                for (int i = 0; i < pool.GetSelEleNumbers(); ++i)
                    pool.SetForbidPara(pool.GetSelEleID(i), para);
            });
            break;
        }
        default: {
            const int where = Roll(4);
            ChangePlaces([&](int) {
                for (int i = 0; i < pool.GetSelEleNumbers(); ++i) {
                    const int id = pool.GetSelEleID(i);
                    if (where == 0)
                        pool.MoveEleTopLayer(id);
                    else if (where == 1)
                        pool.MoveEleNextLayer(id);
                    else if (where == 2)
                        pool.MoveElePrevLayer(id);
                    else
                        pool.MoveEleBottomLayer(id);
                }
            });
            break;
        }
        }
    }

    // One command of the editing commands on a random selection.
    void Edit()
    {
        if (!Select()) {
            AddBox(Roll(60), Roll(60), 70, 70, Roll(2), 1 + Roll(3));
            return;
        }
        switch (Roll(11)) {
        case 0:
            pool.MoveAllSlct(CDPoint(Roll(9) - 4, Roll(9) - 4));
            break;
        case 1:
            Transform(Roll(3) == 0);
            break;
        case 2:
            pool.RemoveAllSlct();
            break;
        case 3:
            if (Roll(2))
                pool.CombineSelEles(SelectedPage());
            else
                pool.CombEles(SelectedPage(), Roll(3));
            break;
        case 4: {
            const int id = pool.GetSelEleID(0);
            const CDPoint fixed(Roll(10), Roll(10));
            const double sx = std::ldexp(1.0, Roll(3) - 1), sy = std::ldexp(1.0, Roll(3) - 1);
            undo.AddStretchUndo(id, fixed, sx, sy);
            pool.StretchEle(id, fixed, sx, sy);
            break;
        }
        case 5:
            AddBox(Roll(60), Roll(60), 70, 70, Roll(2), 1 + Roll(3));
            break;
        case 6:
            HandleStretch();
            break;
        case 7:
        case 8:
            ChangePlace();
            break;
        case 9:
            Cut();
            break;
        default:
            break;
        }
        pool.ClearSelElements();
    }

    std::mt19937 random;
};

} // namespace

// The document as saved reads back as it is shown and saves the same bytes again.
void ExpectSavedAsShown(Document& doc)
{
    const testkit::Bytes bytes = archivebytes::Stored([&](CArchive& ar) { doc.pool.Serialize(ar); });
    Document read;
    int loaded = 0;
    archivebytes::Loaded(bytes, [&](CArchive& ar) { loaded = read.pool.LoadFromFile(ar); });
    ASSERT_EQ(loaded, 1);
    ASSERT_EQ(read.Dump(), doc.Dump()) << "read back";
    ASSERT_TRUE(testkit::BytesEqual(archivebytes::Stored([&](CArchive& ar) { read.pool.Serialize(ar); }), bytes));
}

// Steps of several editing commands each, as one step of a user's command
// may hold many edits; the document saves what it shows. The commands act on
// a selection of one page, blocks that texts and table cells flow on into
// among them: moves; turns, mirrors and slants with and without copies;
// stretches about a point and by a corner handle; removal; welding and
// Boolean operations; knife cuts and trimming; grouping and ungrouping;
// locks, exclusion blocks and layers.
TEST(UndoRedo, StepsOfSeveralEditsUndoAndRedoToTheExactStates)
{
    testkit::MessageBoxRecorder boxes;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE(seed);
        EditedDocument doc(seed);
        doc.Fill();
        auto roll = [&](int n) { return doc.Roll(n); };
        auto edits = [&]() {
            for (int k = 1 + doc.Roll(doc.Roll(4) == 0 ? 12 : 3); k > 0; --k)
                doc.Edit();
        };
        bool wrapped = false;
        ExpectExactUndoAndRedo(doc, 24, roll, edits, wrapped);
        if (::testing::Test::HasFatalFailure())
            return;
        ExpectSavedAsShown(doc);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

namespace {

// A text block of one chain in the text set's store, registered as element;
// its characters start at record offset 15, after the chain's formats.
class TextDocument : public Document {
public:
    TextDocument()
    {
        store = pool.GetTextSet()->GetWordInfoCollect();
        EDITINFO info;
        first = store->AddNewTextBlock(&info);
        int block = info.nStoreBlock;
        int index = info.nStoreIndex;
        store->InsertString(block, index, &info, "ABCDEF", 0);
        element = pool.AddAnEle(pool.GetTextSetIndex(), 0, 0);
    }

    // The chain stays within its first store block here.
    std::string Text()
    {
        char text[64] = {};
        store->CopyToString(first, 1, first, store->GetCurrBlockUsed(first) - 1, text, sizeof(text));
        return text;
    }

    void Remove(int from, int to)
    {
        int block = 0, index = 0;
        store->GetWordStartPos(first, from, block, index);
        store->RemoveWordInfo(block, index, to - from + 1);
    }

    CWordInfoCollect* store = nullptr;
    int first = -1;
    int element = -1;
};

} // namespace

TEST(UndoRedo, CharactersDeletedAndInsertedComeBackAndGoAgain)
{
    TextDocument doc;
    ASSERT_EQ(doc.Text(), "ABCDEF");
    doc.Start();
    doc.undo.AddWordChangeUndo(UNDO_TEXT_DELETED, 0, doc.store, doc.first, 18, doc.first, 17, 0);
    doc.Remove(17, 18);
    doc.undo.EndANewUndo();
    ASSERT_EQ(doc.Text(), "ABEF");

    doc.Start();
    int block = 0, index = 0;
    doc.store->GetWordStartPos(doc.first, 15, block, index);
    EDITINFO info;
    doc.store->GetCurrentEditInfo(&info, block, index);
    doc.store->InsertString(block, index, &info, "xy", 0);
    doc.undo.AddWordChangeUndo(UNDO_TEXT_INSERTED, 0, doc.store, doc.first, 15, doc.first, 16, 0);
    doc.undo.EndANewUndo();
    ASSERT_EQ(doc.Text(), "xyABEF");

    doc.pool.GetTextSet()->SetSelected(1);
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Text(), "ABEF");
    EXPECT_EQ(doc.pool.GetTextSet()->IsSelected(), 0);
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Text(), "ABCDEF");
    doc.undo.DoRedo();
    EXPECT_EQ(doc.Text(), "ABEF");
    doc.undo.DoRedo();
    EXPECT_EQ(doc.Text(), "xyABEF");
    doc.undo.DoUndo();
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Text(), "ABCDEF");
}

TEST(UndoRedo, CharacterRecordsOfARemovedTextChangeNothing)
{
    TextDocument doc;
    doc.Start();
    doc.undo.AddWordChangeUndo(UNDO_TEXT_DELETED, 0, doc.store, doc.first, 15, doc.first, 15, 0);
    doc.Remove(15, 15);
    doc.undo.EndANewUndo();
    doc.pool.RemoveOnlyEle(doc.element);
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Text(), "BCDEF");
    EXPECT_FALSE(doc.undo.CanBeUndo());

    // Freeing the step gives back the characters kept for it.
    const int kept = doc.undo.m_WordStore.GetFirstBlock(0);
    EXPECT_EQ(kept, 0);
    doc.Start();
    doc.AddBox(0, 0, 1, 1);
    doc.undo.EndANewUndo();
    EXPECT_EQ(doc.undo.m_TextPayloads.GetSizes(), 2);
    for (int i = 0; i < 8; ++i) {
        doc.Start();
        doc.AddBox(i, 0, i + 1, 1);
        doc.undo.EndANewUndo();
    }
    EXPECT_EQ(doc.undo.m_WordStore.AddNewTextBlock(), kept) << "the kept chain was given back";
}

// Layers, groups, flags and no-layout settings change in the element records only; their undo
// records exchange them, and a group head brought back under a new id is followed.
TEST(UndoRedo, ElementRecordsComeBackWithTheirGroupHeadRenumbered)
{
    Document doc;
    const int a = doc.AddBox(0, 0, 1, 1);
    const int b = doc.AddBox(2, 0, 3, 1);
    const int c = doc.AddBox(4, 0, 5, 1);
    const auto recordAll = [&] {
        for (int id : doc.Ids())
            doc.undo.AddEleRecordUndo(id);
    };
    doc.Start();
    recordAll();
    doc.pool.m_SlctArray.Add(static_cast<WORD>(a));
    doc.pool.m_SlctArray.Add(static_cast<WORD>(b));
    doc.pool.CombineSelEle();
    doc.pool.MoveEleTopLayer(c);
    doc.pool.SetEleLockStatus(c, 1);
    doc.undo.EndANewUndo();
    ASSERT_EQ(doc.pool.GetEleRecord(b).nGroupHead, a);

    doc.undo.DoUndo();
    for (int id : {a, b, c}) {
        EXPECT_EQ(doc.pool.GetEleRecord(id).nGroupHead, -1);
        EXPECT_EQ(doc.pool.GetEleRecord(id).nLayer, 0);
        EXPECT_EQ(doc.pool.GetEleRecord(id).nFlags, 0);
    }
    CWordArray members;
    EXPECT_EQ(doc.pool.GetSonEleArray(a, members), 0);
    doc.undo.DoRedo();
    EXPECT_EQ(doc.pool.GetSonEleArray(a, members), 2);
    EXPECT_EQ(doc.pool.GetEleRecord(c).nLayer, 1);
    EXPECT_TRUE(doc.pool.GetEleRecord(c).nFlags & ELEFLAG_LOCKED);

    // The group goes and comes back under new ids; undoing and redoing the grouping follows them.
    doc.Start();
    doc.undo.AddUndo(UNDO_REMOVED, 0, a, 0);
    doc.pool.RemoveEle(a);
    doc.undo.EndANewUndo();
    ASSERT_EQ(doc.Ids().size(), 1u);
    doc.undo.DoUndo();
    doc.undo.DoUndo();
    doc.undo.DoRedo();
    std::vector<int> grouped;
    for (int id : doc.Ids()) {
        if (doc.pool.GetEleRecord(id).nGroupHead >= 0)
            grouped.push_back(id);
    }
    ASSERT_EQ(grouped.size(), 2u);
    const int head = doc.pool.GetEleRecord(grouped[0]).nGroupHead;
    EXPECT_EQ(doc.pool.GetEleRecord(grouped[1]).nGroupHead, head);
    EXPECT_TRUE(head == grouped[0] || head == grouped[1]);
    EXPECT_EQ(doc.pool.GetSonEleArray(head, members), 2);
}


// A text fitted to an ellipse stretched unevenly comes back along the shape
// its graph is given back, and goes again along the stretched one.
TEST(UndoRedo, AStretchOfAGraphWithAFittedTextIsUndoneWithTheText)
{
    const struct {
        double sx, sy;
    } stretches[] = {{2.0, 0.5}, {0.5, 2.0}, {2.0, 2.0}};
    for (const auto& stretch : stretches) {
        SCOPED_TRACE(stretch.sx);
        EditedDocument doc(1);
        tagELEATTRIBUTE attr = {1, 0, 0.0};
        CDPoint centre(19, 6);
        const int index = doc.pool.GetGraphSet()->AddEllipse(0, centre, 5, 4, 0.0, &attr);
        const int id = doc.pool.AddAnEle(doc.pool.GetGraphSetIndex(), index, 0);
        doc.FitText(index, 0);
        const std::string before = doc.Dump();
        doc.Start();
        doc.undo.AddStretchUndo(id, CDPoint(3, 4), stretch.sx, stretch.sy);
        doc.pool.StretchEle(id, CDPoint(3, 4), stretch.sx, stretch.sy);
        doc.undo.EndANewUndo();
        const std::string after = doc.Dump();
        doc.undo.DoUndo();
        EXPECT_EQ(doc.Dump(), before);
        doc.undo.DoRedo();
        EXPECT_EQ(doc.Dump(), after);
    }
}

// Combining shapes leaves out a block a cell's text flows on into: its
// table keeps its chain whole and can be moved and laid out again.
TEST(UndoRedo, CombiningLeavesOutABlockATextFlowsOnInto)
{
    testkit::MessageBoxRecorder boxes;
    EditedDocument doc(1);
    doc.pool.ChangeSupportMorePage();
    doc.AddTableFlowingOn();
    const std::vector<int> continuations = doc.Ids(1);
    ASSERT_EQ(continuations.size(), 1u);
    const int box = doc.AddBox(0, 0, 10, 10, 1);
    doc.Start();
    doc.pool.ClearSelElements();
    doc.pool.AppendNewSelEleID(continuations[0]);
    doc.pool.AppendNewSelEleID(box);
    doc.pool.CombineSelEles(1);
    doc.undo.EndANewUndo();
    ASSERT_EQ(doc.Ids(1).size(), 2u) << "the continuation and the combined box";
    const int table = doc.Ids(0)[0];
    doc.pool.MoveEle(table, CDPoint(3, 2));
    EXPECT_EQ(doc.Ids(1).size(), 2u);
}

// A knife cut leaves out a block a cell's text flows on into, as combining
// does: in one step with a move, a group, a lock, an exclusion block and a
// cut of a graph, undo gives back every element, the table with its cell
// text flowing on whole.
TEST(UndoRedo, AKnifeCutLeavesOutABlockATableCellFlowsOnInto)
{
    testkit::MessageBoxRecorder boxes;
    EditedDocument doc(1);
    doc.pool.ChangeSupportMorePage();
    doc.AddTableFlowingOn(3, 4, 1, 2);
    const int a = doc.AddBox(0, 0, 10, 10, 1);
    const int b = doc.AddBox(20, 0, 30, 10, 1);
    const std::vector<int> page1 = doc.Ids(1);
    ASSERT_EQ(page1.size(), 3u);
    const int continuation = page1[0];
    const std::string before = doc.Dump();
    doc.Start();
    auto select = [&](std::initializer_list<int> ids) {
        doc.pool.ClearSelElements();
        for (int id : ids)
            doc.pool.AppendNewSelEleID(id);
    };
    select({a});
    doc.pool.MoveAllSlct(CDPoint(2, 1));
    select({a, b});
    doc.ChangePlaces([&](int) { doc.pool.CombineSelEle(); });
    select({continuation});
    doc.ChangePlaces([&](int) { doc.pool.SetSelLockStatus(1); });
    tagFORBIDPARA para = {0, 1, 0, 0.5, 1.0, 1.5, 0.25};
    doc.ChangePlaces([&](int) { doc.pool.SetForbidPara(continuation, para); });
    select({a});
    CDPoint p1(-5, -5), p2(5, 5);
    doc.pool.CutSelByRect(1, p1, p2, 0.0);
    select({continuation});
    doc.pool.CutSelByRect(1, p1, p2, 0.0);
    doc.undo.EndANewUndo();
    EXPECT_TRUE(doc.pool.IsMadeAgainByLayout(continuation)) << "the block stays its text's";
    const std::string after = doc.Dump();
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);
    doc.undo.DoRedo();
    EXPECT_EQ(doc.Dump(), after);
    const int table = doc.Ids(0)[0];
    ASSERT_EQ(doc.pool.ChainOwner(continuation), table);
    doc.pool.MoveEle(table, CDPoint(3, 2));
    EXPECT_EQ(doc.pool.ChainOwner(continuation), table);
}

// Blocks of a text and of a table that are grouped stand for their group:
// moved or removed together, the group moves or goes once, one undo step.
TEST(UndoRedo, BlocksWhoseOwnersShareAGroupActOnItOnce)
{
    testkit::MessageBoxRecorder boxes;
    EditedDocument doc(1);
    doc.pool.ChangeSupportMorePage();
    const int text = doc.AddFlowingText();
    const int table = doc.AddTableFlowingOn();
    doc.pool.ClearSelElements();
    doc.pool.AppendNewSelEleID(text);
    doc.pool.AppendNewSelEleID(table);
    doc.pool.CombineSelEle();
    const std::vector<int> blocks = doc.Ids(1);
    ASSERT_EQ(blocks.size(), 2u);
    auto selectBlocks = [&]() {
        doc.pool.ClearSelElements();
        for (int id : blocks)
            doc.pool.AppendNewSelEleID(id);
    };
    const std::string before = doc.Dump();
    const CDRect box = doc.pool.GetEleRectOut(table);
    doc.Start();
    selectBlocks();
    doc.pool.MoveAllSlct(CDPoint(3, 2));
    doc.undo.EndANewUndo();
    const CDRect moved = doc.pool.GetEleRectOut(table);
    EXPECT_DOUBLE_EQ(moved.left, box.left + 3);
    EXPECT_DOUBLE_EQ(moved.top, box.top + 2);
    const std::string afterMove = doc.Dump();

    doc.Start();
    selectBlocks();
    doc.pool.RemoveAllSlct();
    doc.undo.EndANewUndo();
    EXPECT_TRUE(doc.Ids(0).empty());
    EXPECT_TRUE(doc.Ids(1).empty());
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), afterMove);
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);
}

// A corner handle dragged on a group maps every member as the group's
// rectangle goes: a graph's box, a table and a picture keep their places in
// the group (each took the whole target rectangle), and undo gives each back.
TEST(UndoRedo, AGroupStretchedByAHandleMapsEachMember)
{
    EditedDocument doc(1);
    CItemPool& pool = doc.pool;
    const int box = doc.AddBox(0, 0, 10, 10);
    const int table = pool.AddAnEle(pool.GetTableSetIndex(),
                                    pool.GetTableSet()->AddAnTable(CDPoint(30, 20), CDSize(20, 10), 1, 2, 0.5, 0), 0);
    const int picture = pool.AddAnEle(
        pool.GetImageSetIndex(),
        pool.GetImageSet()->AddAnImage(testpictures::GreyPicture(2, 1, {40, 220}), CDRect(80, 40, 100, 50), 0), 0);
    pool.ClearSelElements();
    for (int id : {box, table, picture})
        pool.AppendNewSelEleID(id);
    pool.CombineSelEle();
    const std::string before = doc.Dump();
    CDRect from(0, 0, 100, 50), to(10, 5, 210, 105);
    doc.Start();
    doc.undo.AddStretchUndo(box, CDPoint(from.left, from.top), 2.0, 2.0, 1);
    doc.undo.AddMoveUndo(box, 10, 5);
    pool.StretchEle(box, from, to, 1);
    doc.undo.EndANewUndo();
    const struct {
        int id;
        CDRect expected;
    } members[] = {{box, CDRect(10, 5, 30, 25)}, {table, CDRect(70, 45, 150, 65)}, {picture, CDRect(170, 85, 210, 105)}};
    for (const auto& m : members) {
        const CDRect now = pool.GetEleRectOut(m.id);
        EXPECT_NEAR(now.left, m.expected.left, 1e-9) << m.id;
        EXPECT_NEAR(now.top, m.expected.top, 1e-9) << m.id;
        EXPECT_NEAR(now.right, m.expected.right, 1e-9) << m.id;
        EXPECT_NEAR(now.bottom, m.expected.bottom, 1e-9) << m.id;
    }
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);
    const CDRect back = pool.GetEleRectOut(picture);
    EXPECT_NEAR(back.left, 80, 1e-9);
    EXPECT_NEAR(back.bottom, 50, 1e-9);
}

// A block a text flowed on into goes with the layout when the text fits
// again, with no record of its own; a record that named it names nothing
// from then on, not the element that takes its id next (an element the
// undo brings back, here a shape whose layer the record then changed).
TEST(UndoRedo, RecordsOfABlockTheLayoutTookAwayNameNothing)
{
    EditedDocument doc(1);
    doc.pool.ChangeSupportMorePage();
    const int text = doc.AddFlowingText();
    ASSERT_EQ(doc.Ids(1).size(), 1u);
    const int shape = doc.AddBox(0, 0, 10, 10, 1);
    doc.AddBox(20, 0, 30, 10, 1);
    doc.pool.MoveEleNextLayer(shape);
    const std::string before = doc.Dump();

    doc.Start();
    doc.pool.ClearSelElements();
    doc.pool.AppendNewSelEleID(shape);
    doc.ChangePlaces([&](int) { doc.pool.MoveEleBottomLayer(shape); });
    doc.undo.EndANewUndo();
    const std::string bottom = doc.Dump();

    doc.Start();
    const CDRect box = doc.pool.GetEleRectOut(text);
    doc.undo.AddStretchUndo(text, CDPoint(box.left, box.top), 4.0, 1.0);
    doc.pool.StretchEle(text, CDPoint(box.left, box.top), 4.0, 1.0);
    ASSERT_EQ(doc.Ids(1).size(), 2u) << "the text fits on its page";
    doc.Remove(shape);
    doc.undo.EndANewUndo();

    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), bottom);
    doc.undo.DoUndo();
    EXPECT_EQ(doc.Dump(), before);
}
