/*
 * Converts outlines between small tables of figures and the ring arrays the node editor works on,
 * compares and prints such tables, and runs the editor in a test view. A test writes a table, the
 * scene loads it and hands it to a new editor as its starting outline, and the probe reads the
 * edited outline back as a table. The view keeps its own pointer to the current tool so that key
 * messages reach it, and lists the refresh requests that arrive. The scene opens the undo step
 * once, before the first editor exists, and later restarts change only the editor and the recorded
 * messages.
 */
#include "KnotTestHost.h"

#include <panelkit/ViewMessages.h>

#include <geomstore/FigureSplit.h>

#include <cmath>

namespace knothost {

Seg L(CDPoint a, CDPoint b)
{
    return {FIGURE_LINE, a, CDPoint(), CDPoint(), b};
}

Seg B(CDPoint a, CDPoint c1, CDPoint c2, CDPoint b)
{
    return {FIGURE_BEZIER, a, c1, c2, b};
}

Ring Poly(std::vector<CDPoint> points, bool bClosed)
{
    Ring ring;
    // Starting at 1 gives one line fewer than there are points: four points make three lines, and
    // closing adds the fourth. Closing needs at least one point, because back() and front() are
    // undefined on an empty vector.
    for (size_t i = 1; i < points.size(); ++i)
        ring.push_back(L(points[i - 1], points[i]));
    if (bClosed)
        ring.push_back(L(points.back(), points.front()));
    return ring;
}

void Load(CRingArray& rings, const Rings& table)
{
    // Whatever the array held before is dropped, so afterwards it matches the table alone.
    rings.RemoveAll();
    for (const Ring& ring : table) {
        CFigureArray figs;
        for (const Seg& s : ring) {
            tagFIGURE f;
            f.nType = s.type;
            f.p0 = s.p0;
            f.p1 = s.p1;
            f.p2 = s.p2;
            f.p3 = s.p3;
            // A Seg has no field for the direction, so each arc is loaded with direction 1 and
            // Read does not report it.
            f.nDirect = s.type == FIGURE_ARC ? 1 : 0;
            figs.Add(f);
        }
        rings.AddNewRing(figs);
    }
}

Rings Read(CRingArray& rings)
{
    Rings table;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        Ring ring;
        for (int i = 0; i < rings.GetRingFigureNumber(r); ++i) {
            const tagFIGURE f = rings.GetFigure(r, i);
            ring.push_back({f.nType, f.p0, f.p1, f.p2, f.p3});
        }
        table.push_back(ring);
    }
    return table;
}

namespace {

bool Near(const CDPoint& a, const CDPoint& b, double tol)
{
    // The tolerance is applied to each axis separately and includes its limit, so a tolerance of 0
    // asks for equal coordinates.
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

} // namespace

bool Same(const Rings& a, const Rings& b, double tol)
{
    if (a.size() != b.size())
        return false;
    for (size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (size_t i = 0; i < a[r].size(); ++i) {
            const Seg& s = a[r][i];
            const Seg& t = b[r][i];
            if (s.type != t.type || !Near(s.p0, t.p0, tol) || !Near(s.p3, t.p3, tol))
                return false;
            if (s.type != FIGURE_LINE && (!Near(s.p1, t.p1, tol) || !Near(s.p2, t.p2, tol)))
                return false;
        }
    }
    return true;
}

bool IsClosed(const Ring& ring)
{
    // Only the first start and the last end are looked at; gaps between neighbouring figures go
    // unnoticed, and an empty ring counts as open.
    return !ring.empty() && ring.front().p0 == ring.back().p3;
}

std::ostream& operator<<(std::ostream& os, const Rings& rings)
{
    for (const Ring& ring : rings) {
        os << "\n  ring:";
        for (const Seg& s : ring) {
            os << (s.type == FIGURE_LINE ? " L(" : s.type == FIGURE_BEZIER ? " B(" : " A(") << s.p0.x << "," << s.p0.y;
            if (s.type != FIGURE_LINE)
                os << " | " << s.p1.x << "," << s.p1.y << " | " << s.p2.x << "," << s.p2.y;
            os << " -> " << s.p3.x << "," << s.p3.y << ")";
        }
    }
    return os;
}

using viewhost::CElementView;

IMPLEMENT_DYNCREATE(CKnotView, CElementView)

BEGIN_MESSAGE_MAP(CKnotView, CElementView)
    ON_WM_KEYDOWN()
    ON_MESSAGE(VM_REFRESH, OnMsgRefresh)
END_MESSAGE_MAP()

void CKnotView::OnKeyDown(UINT nChar, UINT, UINT nFlags)
{
    // There is no tool before the first SetKnotTool and after the scene lets go of it; keys are
    // dropped then.
    if (m_pCurrent != nullptr)
        m_pCurrent->OnKeyDown(this, nChar, nFlags);
}

LRESULT CKnotView::OnMsgRefresh(WPARAM wParam, LPARAM)
{
    m_Refreshes.push_back(wParam);
    PrepareUnSlctBmp(nullptr);
    PrepareSlctBmp();
    return 0;
}

std::vector<tagKNOTPOINT> CKnotProbe::Selection()
{
    std::vector<tagKNOTPOINT> out;
    for (int i = 0; i < slctKnots.GetSizes(); ++i)
        out.push_back(slctKnots[i]);
    return out;
}

std::vector<int> CKnotProbe::Knots(int nRing)
{
    CWordArray list;
    GetSelEndIndex(nRing, list);
    // GetSize is the number of words, so the pointer pair covers the whole list, and an empty list
    // gives an empty vector.
    return std::vector<int>(list.GetData(), list.GetData() + list.GetSize());
}

void CKnotProbe::SelectKnot(int nRing, int nKnot)
{
    // A ring of n figures has n + 1 knots: knot k is the start of figure k, and the last is the
    // end of figure n - 1. With three figures, knot 3 is recorded as figure 2 with KNOT_END. The
    // ring must have a figure, or the index n - 1 would be -1.
    const int n = m_RingArray.GetRingFigureNumber(nRing);
    if (nKnot < n)
        AddSlctRecord({m_RingArray.GetFigure(nRing, nKnot).p0, nRing, nKnot, KNOT_START});
    else
        AddSlctRecord({m_RingArray.GetFigure(nRing, n - 1).p3, nRing, n - 1, KNOT_END});
}

void CKnotProbe::SelectSegment(int nRing, int nFig, double t)
{
    tagFIGURE f = m_RingArray.GetFigure(nRing, nFig);
    // Only the local copy is cut down to the part from 0 to t, so its p3 becomes the point at t
    // while the outline keeps its figure.
    GetPartFig(f, 0.0, t);
    ClearSelection();
    AddSlctRecord({f.p3, nRing, nFig, KNOT_SEGMENT});
}

KnotScene::KnotScene(const Rings& rings) : host(640, 480, RUNTIME_CLASS(CKnotView))
{
    host.Doc().ChangePageSize(300.0, 400.0);
    host.ShowAt(4, CDPoint(-10, -10));
    host.View().GetDrawOutput()->SetFillOut(0);
    CDrawOutput* pOutput = host.View().GetDrawOutput();
    CDPoint org = pOutput->GetClientOrg();
    host.Doc().m_UndoRedo.StartANewUndo(org, pOutput->GetShowScale());
    Restart(rings);
}

void KnotScene::Restart(const Rings& rings)
{
    editor = new CKnotProbe(&host.View(), &host.Doc(), ID_TOOL_KNOTEDIT);
    CRingArray start;
    Load(start, rings);
    editor->SetInitRingArray(start);
    View().SetKnotTool(editor);
    // Cleared last, so that a test sees only the messages caused by its own actions and not those
    // of the setup.
    View().m_Refreshes.clear();
    host.Frame().ClearReceived();
}

KnotScene::~KnotScene()
{
    // This body runs before the member host is destroyed, so the view drops its tool pointer while
    // the view still exists.
    View().SetKnotTool(nullptr);
}

void KnotScene::EndTool()
{
    editor->EndOperator(1);
}

} // namespace knothost
