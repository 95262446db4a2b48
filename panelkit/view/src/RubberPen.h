#pragma once
// Pens and the inverting raster operation held in a device context for the life of an
// object. A rubber band is drawn with both, so that the same drawing done twice leaves the
// screen as it was; both are put back after.
#include <classlib/Gdi.h>

// A pen of width 1 selected for as long as the object lives.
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

// R2_NOTXORPEN for as long as the object lives.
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

class CRubberPen {
public:
    CRubberPen(CDC* pDC, int nStyle, COLORREF colour) : m_Pen(pDC, nStyle, colour), m_Rop(pDC) {}

private:
    CSelectedPen m_Pen;
    CInvertingRop m_Rop;
};
