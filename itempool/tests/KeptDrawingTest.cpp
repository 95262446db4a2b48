// Graphs keep their outlines flattened and mapped between drawings. Whatever way an edit
// reaches a graph, the next drawing of the page must show what a drawing that flattens
// everything afresh shows.
#include "DocumentFixture.h"
#include "ProgramSettings.h"

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/Archive.h>
#include <classlib/File.h>
#include <gtest/gtest.h>
#include <testkit/DibCanvas.h>
#include <testkit/GoldenBytes.h>

#include <functional>
#include <string>

namespace keptdrawing {

// The canvases are this many pixels on a side, and Differences walks the same square, so a stray
// pixel at the edge counts too.
const int kSide = 400;

// One document is drawn three times around each edit: as it was, with whatever outlines the graphs
// still keep, and after all of them were forgotten. The last two must agree pixel for pixel.
class KeptDrawing : public ::testing::Test {
protected:
    KeptDrawing()
        : m_ini("vexlor6.ini", "[COLOR]\r\nBlack=0 0 0\r\nRed=255 0 0\r\nBlue=0 0 255\r\n"), m_before(kSide, kSide),
          m_kept(kSide, kSide), m_fresh(kSide, kSide), m_clip(0, 0, 100, 100)
    {
    }

    // Overlapping graphs of every builder, each wider and taller than a cached picture
    // may be, so that every one is drawn from its kept outline.
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no case compares canvases that
        // were never made.
        ASSERT_TRUE(m_before.IsValid() && m_kept.IsValid() && m_fresh.IsValid());
        m_out.SetDeviceRes(320, 1280);
        m_out.SetShowScale(1.0);
        m_out.SetClientOrg(CDPoint(0, 0));
        CGraphSet* graphs = m_doc.pool.GetGraphSet();
        // The first number is the colour's place in the [COLOR] list above: 0 is Black, 1 is Red,
        // and 2, used by later cases, is Blue.
        tagELEATTRIBUTE black = {0, 0, 0.0}, red = {1, 0, 0.0};
        CDPoint a(8, 8), b(50, 46), centre(58, 58), tip(58, 34);
        m_box = AddGraph(graphs->AddRectangle(0, a, b, 0.0, &black));
        m_ellipse = AddGraph(graphs->AddEllipse(0, centre, 30, 22, 0.4, &red));
        m_star = AddGraph(graphs->AddStar(0, centre, tip, 5, &black, 9.0));
        CRingArray rings;
        CArray<CDPoint, CDPoint> controls;
        for (const CDPoint& p : {CDPoint(12, 60), CDPoint(30, 30), CDPoint(70, 95), CDPoint(90, 62)})
            controls.Add(p);
        rings.AddBezier(controls);
        CDRect box = rings.GetQuickOutRect();
        m_outline = AddGraph(graphs->AddRingArray(0, rings, box, &red, GRAPHFLAG_PLAIN));
    }

    // The graph set's builders return an index within the set, while the pool's edits want the id
    // that AddAnEle returns. The members m_box to m_outline hold such ids.
    int AddGraph(int index) { return m_doc.pool.AddAnEle(m_doc.pool.GetGraphSetIndex(), index, 0); }

    CRingArray& RingsOf(int id)
    {
        // The way back from id to graph goes through the element's nIndexInSet. The reference is
        // to the graph's own rings, so a change through it passes neither the pool nor the undo
        // list. The id must name a graph that has rings.
        return *m_doc.pool.GetGraphSet()->GetGraph(m_doc.pool.GetEleRecord(id).nIndexInSet).pRings;
    }

    void Draw(testkit::DibCanvas& canvas)
    {
        // Without clearing, a graph that was moved or deleted would still show from the canvas's
        // previous drawing.
        canvas.Clear();
        m_doc.pool.DrawUnSlctPage(&canvas.DC(), &m_out, m_clip, 0);
    }

    static int Differences(testkit::DibCanvas& one, testkit::DibCanvas& other)
    {
        int n = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x)
                n += one.Pixel(x, y) != other.Pixel(x, y);
        }
        return n;
    }

    // One edit as an undo step of its own.
    void Step(const std::function<void()>& edit)
    {
        // Whatever the edit records must fall between Start and EndANewUndo, so that it makes up
        // one step.
        m_doc.Start();
        edit();
        m_doc.undo.EndANewUndo();
    }

    testkit::Bytes Save()
    {
        testkit::TempFile temp;
        {
            // The block destroys the archive first and then the file it writes to, so everything
            // is written out before the bytes are read back.
            CFile out;
            out.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&out, CArchive::store);
            m_doc.pool.Serialize(ar);
        }
        return testkit::ReadFileBytes(temp.Path());
    }

    void Read(const testkit::Bytes& bytes)
    {
        testkit::TempFile temp;
        testkit::WriteFileBytes(temp.Path(), bytes);
        CFile in;
        in.Open(temp.Path().c_str(), CFile::modeRead);
        CArchive ar(&in, CArchive::load);
        m_doc.pool.LoadFromFile(ar);
    }

    // Members are built in this order and destroyed in reverse, so the settings file is there
    // before the document is made and until it is gone.
    ProgramSettingsFile m_ini;
    documentfixture::Document m_doc;
    testkit::DibCanvas m_before;
    testkit::DibCanvas m_kept;
    testkit::DibCanvas m_fresh;
    CDrawOutput m_out;
    CDRect m_clip;
    int m_box = -1;
    int m_ellipse = -1;
    int m_star = -1;
    int m_outline = -1;
};

TEST_F(KeptDrawing, EveryEditShowsAsInADrawingFromNothingKept)
{
    CItemPool& pool = m_doc.pool;
    CUndoRedo& undo = m_doc.undo;
    testkit::Bytes saved;
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    // The cases run in this order on one document and build on each other: redo needs the undo
    // before it, the ellipse is gone after delete, and the scroll and zoom set in m_out hold for
    // all later drawings.
    const Case cases[] = {
        {"move", [&] { Step([&] { undo.AddMoveUndo(m_box, 6, 4); pool.MoveEle(m_box, CDPoint(6, 4)); }); }},
        {"stretch", [&] { Step([&] { CDPoint fixed(58, 58); undo.AddStretchUndo(m_ellipse, fixed, 1.2, 0.7);
                                     pool.StretchEle(m_ellipse, fixed, 1.2, 0.7); }); }},
        {"a node moved in the graph's own rings",
         [&] {
             // Only p1 of the first figure changes, and no pool call announces it, so the kept
             // outline has to be found out of date from the rings themselves.
             tagFIGURE first = RingsOf(m_outline).GetFigure(0, 0);
             first.p1 = CDPoint(60, 10);
             RingsOf(m_outline).SetFigure(0, 0, first);
         }},
        {"rings replaced as the node editor commits them",
         [&] {
             // The turn is about (58, 58), the star's own centre, so it changes its outline
             // without shifting it.
             CMatric turn = GetRotateMatric(CDPoint(58, 58), 0.5);
             Step([&] { pool.Trans2DimEle(&turn, m_star); });
         }},
        {"scroll", [&] { m_out.SetClientOrg(CDPoint(3.5, 2.25)); }},
        {"zoom", [&] { m_out.SetShowScale(0.8); }},
        {"colour", [&] { pool.ClearSelElements(); pool.AppendNewSelEleID(m_box);
                         // The colour change works on the selection, so the box is selected just
                         // for it and the selection is empty again before the next drawing.
                         Step([&] { pool.ChangeSelColorIndex(2); }); pool.ClearSelElements(); }},
        {"layer", [&] { pool.MoveEleBottomLayer(m_outline); pool.MoveEleTopLayer(m_box); }},
        {"undo", [&] { undo.DoUndo(); }},
        {"redo", [&] { undo.DoRedo(); }},
        {"delete", [&] { Step([&] { undo.AddUndo(UNDO_REMOVED, 0, m_ellipse, 0); pool.RemoveEle(m_ellipse); }); }},
        {"read", [&] {
             // The bytes hold the star where it stood before the move below, so the pool and the
             // bytes disagree about it when the read begins.
             saved = Save();
             pool.MoveEle(m_star, CDPoint(-20, 15));
             Read(saved);
         }},
        {"a graph made where a deleted one was",
         [&] {
             // The star goes and a rectangle comes at once, with no drawing between, so nothing
             // kept for the star may be shown for the rectangle. From here m_star is the
             // rectangle's id.
             pool.RemoveEle(m_star);
             tagELEATTRIBUTE blue = {2, 0, 0.0};
             CDPoint a(30, 20), b(95, 90);
             m_star = AddGraph(pool.GetGraphSet()->AddRectangle(0, a, b, 0.0, &blue));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This drawing also makes the graphs keep their outlines as they are before the edit.
        // Without it the next one would have nothing outdated to show, and the comparison would
        // prove little.
        Draw(m_before);
        c.edit();
        Draw(m_kept);
        // This must come after the kept drawing and before the fresh one, since it makes the last
        // drawing flatten everything again.
        pool.GetGraphSet()->ForgetKeptDrawings();
        Draw(m_fresh);
        // An edit that changed no pixel would pass the comparison below even with outdated
        // outlines, so each case must first prove that it is visible.
        EXPECT_GT(Differences(m_before, m_fresh), 0) << "the edit shows";
        EXPECT_EQ(Differences(m_kept, m_fresh), 0);
    }
}

} // namespace keptdrawing
