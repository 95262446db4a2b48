// Random node edits, by commands and by drags with the mouse: undoing each restores the
// exact outline from before it, redoing it the outline after it, and undoing them all the
// outline the editor started with.
#include "KnotTestHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace knotundofuzztest {

using namespace knothost;

namespace {

// One closed square of four lines, one open ring mixing two curves with a line, and one open run
// of three lines, so the edits meet both kinds of figure and both kinds of ring. The final check
// calls this again for the expected outline, so it must return the same table each time.
Rings StartRings()
{
    return {Poly({{0, 0}, {30, 0}, {30, 30}, {0, 30}}, true),
            {B({40, 0}, {40, 15}, {60, 20}, {70, 10}), L({70, 10}, {80, 30}), B({80, 30}, {70, 40}, {50, 40}, {40, 30})},
            Poly({{0, 50}, {20, 55}, {40, 50}, {60, 60}}, false)};
}

// A knot picked at random among those the outlines have now.
bool SelectRandomKnot(CKnotProbe& editor, std::mt19937& random, int bShift)
{
    CRingArray& rings = editor.RingArray();
    // Earlier edits may have deleted figures, and a remainder by zero is undefined, so both counts
    // are checked before they divide.
    if (rings.GetRingNumbers() == 0)
        return false;
    const int r = static_cast<int>(random() % rings.GetRingNumbers());
    const int n = rings.GetRingFigureNumber(r);
    if (n == 0)
        return false;
    // The extra value stands for the end of the last figure. On the untouched square k runs from 0
    // to 4, and 0 and 4 are the same place, (0, 0), recorded once as the start of figure 0 and
    // once as the end of figure 3.
    const int k = static_cast<int>(random() % (n + 1));
    tagKNOTPOINT knot;
    knot.ring = r;
    knot.fig = k < n ? k : n - 1;
    knot.kind = k < n ? KNOT_START : KNOT_END;
    knot.pt = k < n ? rings.GetFigure(r, k).p0 : rings.GetFigure(r, n - 1).p3;
    editor.ResetSlctKnots(knot, bShift ? MK_SHIFT : 0);
    return true;
}

using Edit = std::function<void(KnotScene&, std::mt19937&)>;

// The test takes the number of edits from this array, so a new entry joins the draw by itself. It
// also changes which edits the fixed seed picks from then on.
const Edit EDITS[] = {
    [](KnotScene& s, std::mt19937&) { s.editor->AddKnot(); },
    [](KnotScene& s, std::mt19937&) { s.editor->DeleteKnot(); },
    [](KnotScene& s, std::mt19937&) { s.editor->Split(); },
    [](KnotScene& s, std::mt19937&) { s.editor->Join(); },
    [](KnotScene& s, std::mt19937&) { s.editor->JoinByAddLine(); },
    [](KnotScene& s, std::mt19937&) { s.editor->ChangeToLine(); },
    [](KnotScene& s, std::mt19937&) { s.editor->ChangeToCurve(); },
    [](KnotScene& s, std::mt19937&) { s.editor->ChangeToHVLine(); },
    [](KnotScene& s, std::mt19937&) { s.editor->Align(); },
    [](KnotScene& s, std::mt19937&) { s.editor->RoundAngle(); },
    [](KnotScene& s, std::mt19937&) { s.editor->AcuteAngle(); },
    [](KnotScene& s, std::mt19937&) { s.editor->AutoClose(); },
    [](KnotScene& s, std::mt19937&) { s.editor->AutoSmooth(); },
    [](KnotScene& s, std::mt19937& random) {
        s.editor->SetSmoothStatus(static_cast<int>(random() % 3));
        // The four arrow keys have consecutive codes from VK_LEFT, so adding 0 to 3 picks one of
        // them. SendMessage returns after the view has handed the key to the editor, so the
        // outline can be compared at once.
        SendMessageA(s.host.ViewWnd(), WM_KEYDOWN, VK_LEFT + random() % 4, 0);
    },
    // A drag from a knot or a segment point of the outline.
    [](KnotScene& s, std::mt19937& random) {
        CRingArray& rings = s.editor->RingArray();
        if (rings.GetRingNumbers() == 0 || rings.GetRingFigureNumber(0) == 0)
            return;
        const int r = static_cast<int>(random() % rings.GetRingNumbers());
        const int n = rings.GetRingFigureNumber(r);
        if (n == 0)
            return;
        const tagFIGURE f = rings.GetFigure(r, static_cast<int>(random() % n));
        // The midpoint is that of the chord. It lies on a line, but can miss a curve: for the
        // first curve it is (55, 5), while the curve's own middle is about (51.3, 14.4).
        const CDPoint from = random() % 2 ? f.p0 : (f.p0 + f.p3) / 2.0;
        // Each offset is a whole number from -10 to 10, and both can be 0, which makes a drag that
        // ends where it began.
        const CDPoint to(from.x + static_cast<int>(random() % 21) - 10, from.y + static_cast<int>(random() % 21) - 10);
        s.host.Drag(from, to, random() % 3 == 0 ? MK_SHIFT : 0, 3);
    },
};

} // namespace

TEST(KnotUndoFuzz, UndoingEachRandomEditRestoresTheOutlineBeforeIt)
{
    // A fixed seed repeats the same run, so the step number in a failure message leads back to the
    // same edit.
    std::mt19937 random(36);
    KnotScene scene(StartRings());
    const int nEdits = static_cast<int>(sizeof(EDITS) / sizeof(EDITS[0]));
    int nChanged = 0;
    for (int step = 0; step < 120; ++step) {
        SCOPED_TRACE(step);
        const int nPicks = static_cast<int>(random() % 3) + 1;
        // One to three picks, and all but the first carry the Shift flag.
        for (int i = 0; i < nPicks; ++i)
            SelectRandomKnot(*scene.editor, random, i > 0);
        const Rings before = scene.editor->Outline();
        const int nEdit = static_cast<int>(random() % nEdits);
        EDITS[nEdit](scene, random);
        const Rings after = scene.editor->Outline();
        // Many edits do not apply to the knots picked and leave the outline alone; there is then
        // no change to undo. The tolerance of 0 makes even the smallest shift count as a change.
        if (Same(after, before, 0.0))
            continue;
        ++nChanged;
        ASSERT_TRUE(scene.editor->CanBeUndo()) << nEdit;
        scene.editor->DoUndo();
        ASSERT_TRUE(Same(scene.editor->Outline(), before, 0.0)) << "edit " << nEdit << scene.editor->Outline();
        ASSERT_TRUE(scene.editor->CanBeRedo());
        scene.editor->DoRedo();
        ASSERT_TRUE(Same(scene.editor->Outline(), after, 0.0)) << "edit " << nEdit;
    }
    // Guards against a run in which nearly all steps were skipped: at least 41 of the 120 must
    // have changed something.
    EXPECT_GT(nChanged, 40);
    // Each changed step ended with a redo, so the whole history is still there to be undone back
    // to the start.
    while (scene.editor->CanBeUndo())
        scene.editor->DoUndo();
    EXPECT_TRUE(Same(scene.editor->Outline(), StartRings(), 0.0)) << scene.editor->Outline();
}

} // namespace knotundofuzztest
