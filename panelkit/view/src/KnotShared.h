#pragma once
// Small pieces of figure arithmetic shared by the node commands, and their prompts.
#include <geomstore/Figure.h>
#include <geomstore/FigureArray.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>
#include <classlib/Frame.h>
#include <classlib/WinApp.h>

#include <geomath/GeoConst.h>

#include <cmath>

namespace knotshared {

// The string in the main window's status bar.
inline void ShowPrompt(UINT nID)
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        static_cast<CFrameWnd*>(pMain)->SetMessageText(nID);
}

// The part of the figure between two curve parameters.
inline tagFIGURE PartOf(tagFIGURE f, double a, double b)
{
    GetPartFig(f, a, b);
    return f;
}

// A part whose ends meet is left out.
inline void AddIfLong(CFigureArray& figs, const tagFIGURE& f)
{
    if (f.p0 != f.p3)
        figs.Add(f);
}

// The value one tolerance above v, and no nearer after rounding, so that a point moved by
// it compares as another point.
inline double OneToleranceAbove(double v)
{
    double w = v + GEO_EPS;
    while (w - v < GEO_EPS)
        w = std::nextafter(w, HUGE_VAL);
    return w;
}

// Moves the point off by one tolerance in x and y: a ring whose end is moved so ends open.
inline void NudgeOpen(CDPoint& p)
{
    p.x = OneToleranceAbove(p.x);
    p.y = OneToleranceAbove(p.y);
}

inline CDPoint MidPoint(const CDPoint& a, const CDPoint& b)
{
    return CDPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
}

// The figures from..to-1 of a path appended to another.
inline void AppendRange(CFigureArray& to, const CFigureArray& from, int nFrom, int nTo)
{
    for (int i = nFrom; i < nTo; ++i)
        to.Add(from.GetAt(i));
}

// A closed ring's figures rotated to start, and end, at parameter t of figure f.
inline void RingFromPoint(CFigureArray& out, const CFigureArray& figs, int f, double t)
{
    const tagFIGURE seg = figs.GetAt(f);
    out.Add(PartOf(seg, t, 1.0));
    AppendRange(out, figs, f + 1, figs.GetSizes());
    AppendRange(out, figs, 0, f);
    out.Add(PartOf(seg, 0.0, t));
}

// Lines from each point to the next, leaving out steps between equal points.
inline void LinesThrough(CFigureArray& lines, const CArray<CDPoint, CDPoint>& points)
{
    for (INT_PTR i = 1; i < points.GetSize(); ++i) {
        if (points[i] != points[i - 1])
            lines.Add(MakeLineFigure(points[i - 1], points[i]));
    }
}

} // namespace knotshared
