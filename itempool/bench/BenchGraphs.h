#pragma once
// The shapes the element-set benchmarks work on: small graphs scattered over
// a 300 mm page, the same from run to run. Every fourth shape is the
// benchmark's own: a rectangle, an ellipse and a star come before it. And
// the drawing of such a page into a memory bitmap.
#include <itempool/GraphSet.h>

#include <geomstore/DrawOutput.h>

#include <classlib/Gdi.h>

#include <random>

namespace benchgraphs {

class Scatter {
public:
    Scatter() : m_random(12345), m_place(0.0, 290.0) {}

    // Adds shape i to the graph set and returns its index there; FOURTH
    // (graphs, a, b, attribute) adds the fourth kind between corners a and b.
    template <class FOURTH>
    int Add(CGraphSet& graphs, int i, FOURTH fourth)
    {
        tagELEATTRIBUTE attr = {i % 8, 0, 0.0};
        CDPoint a(m_place(m_random), m_place(m_random));
        CDPoint b = a + CDPoint(3.0 + i % 5, 2.0 + i % 7);
        switch (i % 4) {
        case 0:
            return graphs.AddRectangle(0, a, b, 0.0, &attr);
        case 1:
            return graphs.AddEllipse(0, a, 3.0, 2.0, 0.3, &attr);
        case 2:
            return graphs.AddStar(0, a, b, 5, &attr, 1.5);
        default:
            return fourth(graphs, a, b, attr);
        }
    }

private:
    std::mt19937 m_random;
    std::uniform_real_distribution<double> m_place;
};

// Draws into a memory bitmap of side by side pixels: draw (dc, renderer, page
// rectangle of 300 mm) with the renderer at the scale given.
template <class DRAW>
void DrawIntoBitmap(int nSide, double dScale, DRAW draw)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    CDC screen;
    screen.Attach(GetDC(nullptr));
    bitmap.CreateCompatibleBitmap(&screen, nSide, nSide);
    ReleaseDC(nullptr, screen.Detach());
    const HBITMAP hOld = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, nSide, nSide, WHITENESS);
    CDrawOutput out;
    out.SetShowScale(dScale);
    CDRect page(0.0, 0.0, 300.0, 300.0);
    draw(dc, out, page);
    dc.SelectObject(hOld);
}

} // namespace benchgraphs
