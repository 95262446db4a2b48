#pragma once
// A pen of width 1 selected into a device context for as long as the object lives.
#include <classlib/Gdi.h>

class CSelectedPen {
public:
    CSelectedPen(CDC* pDC, int nStyle, COLORREF colour) : m_pDC(pDC), m_Pen(nStyle, 1, colour)
    {
        m_hOldPen = m_pDC->SelectObject(&m_Pen);
    }
    ~CSelectedPen() { m_pDC->SelectObject(m_hOldPen); }
    CSelectedPen(const CSelectedPen&) = delete;
    CSelectedPen& operator=(const CSelectedPen&) = delete;

private:
    CDC* m_pDC;
    CPen m_Pen;
    HPEN m_hOldPen;
};

// The inverting raster operation for as long as the object lives, so that a drawing done
// twice leaves the screen as it was.
class CInvertingRop {
public:
    explicit CInvertingRop(CDC* pDC) : m_pDC(pDC), m_nOldRop(pDC->SetROP2(R2_NOTXORPEN)) {}
    ~CInvertingRop() { m_pDC->SetROP2(m_nOldRop); }
    CInvertingRop(const CInvertingRop&) = delete;
    CInvertingRop& operator=(const CInvertingRop&) = delete;

private:
    CDC* m_pDC;
    int m_nOldRop;
};
