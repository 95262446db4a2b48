#pragma once
// The figures a ring builder collects. When memory runs out the figure store
// refuses a figure (and tells the user); a ring missing figures would be a
// different shape, so it is left out whole.
#include <geomstore/FigureArray.h>
#include <geomstore/RingArray.h>

class CBuiltRing {
public:
    // After one refusal the rest are not tried: the user is told once.
    void Add(const tagFIGURE& figure)
    {
        if (m_bWhole && m_Figures.Add(figure) < 0)
            m_bWhole = false;
    }
    CFigureArray& Figures() { return m_Figures; }
    bool IsWhole() const { return m_bWhole; }

private:
    CFigureArray m_Figures;
    bool m_bWhole = true;
};

// Through the virtual AddNewRing, as every ring of a builder enters.
inline void AddBuiltRing(CRingArray& rings, CBuiltRing& figures)
{
    if (figures.IsWhole())
        rings.AddNewRing(figures.Figures());
}
