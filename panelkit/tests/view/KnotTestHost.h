#pragma once
// What the tests of the node editor and the path tools share: outlines written as tables
// of figures, a view that also forwards keys to its tool and records the refresh requests
// it gets, and the node editor with its selection in reach.
#include "ViewHost.h"

#include <panelkit/KnotEditOperator.h>

#include <ostream>
#include <vector>

namespace knothost {

// One figure of a table: a line or a Bezier (or an arc, as the tools make them).
struct Seg {
    short type;
    CDPoint p0, p1, p2, p3;
};
using Ring = std::vector<Seg>;
using Rings = std::vector<Ring>;

Seg L(CDPoint a, CDPoint b);
Seg B(CDPoint a, CDPoint c1, CDPoint c2, CDPoint b);
// Lines through the points; closed back to the first when asked.
Ring Poly(std::vector<CDPoint> points, bool bClosed);

void Load(CRingArray& rings, const Rings& table);
Rings Read(CRingArray& rings);
// Types and every point within the tolerance; a line's control points are not compared.
bool Same(const Rings& a, const Rings& b, double tol = 1e-6);
bool IsClosed(const Ring& ring);
std::ostream& operator<<(std::ostream& os, const Rings& rings);

// Keys go to the tool as the main program's view sends them; refresh requests (0x416) are
// recorded by their kind.
class CKnotView : public viewhost::CElementView {
    DECLARE_DYNCREATE(CKnotView)
public:
    void SetKnotTool(COperator* pTool)
    {
        m_pCurrent = pTool;
        SetTool(pTool);
    }
    std::vector<WPARAM> m_Refreshes;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnMsgRefresh(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    COperator* m_pCurrent = nullptr;
};

// The node editor with its protected state readable and its selection set directly.
class CKnotProbe : public CKnotEditOperator {
public:
    using CKnotEditOperator::CKnotEditOperator;
    Rings Outline() { return Read(m_RingArray); }
    CRingArray& RingArray() { return m_RingArray; }
    // Every record of the selection, in store order.
    std::vector<tagKNOTPOINT> Selection();
    // The knot numbers selected on a ring, in selection order.
    std::vector<int> Knots(int nRing);
    // Selects knot k of a ring (the end of an open ring for k = n) added to the selection.
    void SelectKnot(int nRing, int nKnot);
    // Selects the point at parameter t of a segment, replacing the selection.
    void SelectSegment(int nRing, int nFig, double t);
    tagKNOTPOINT PressKnot() const { return pressKnot; }

protected:
    // The commands run with the values set in the members, as after OK in their dialogs.
    int AskAlignPara() override { return 1; }
    int AskRoundPara() override { return 1; }
    int AskReducePara() override { return 1; }
    int AskSmoothPara() override { return 1; }
};

// A view at 4 pixels a millimetre from (-10, -10) with the node editor current over the
// outlines, as the main program starts it: the undo step opened, nothing of it in the
// document.
struct KnotScene {
    explicit KnotScene(const Rings& rings);
    ~KnotScene();
    KnotScene(const KnotScene&) = delete;
    KnotScene& operator=(const KnotScene&) = delete;

    CKnotView& View() { return static_cast<CKnotView&>(host.View()); }
    // A new editor over other outlines in the same view, for tables of many cases.
    void Restart(const Rings& rings);
    // Ends the editor as the main frame does before it switches tools.
    void EndTool();

    viewhost::ViewHost host;
    CKnotProbe* editor;
};

} // namespace knothost
