#pragma once
// The pen of a rubber band: selected with the inverting raster operation for one drawing,
// so that the same drawing done twice leaves the screen as it was; both are put back after.
#include <classlib/Gdi.h>

class CRubberPen {
public:
    CRubberPen(CDC* pDC, int nStyle, COLORREF colour) : m_pDC(pDC), m_Pen(nStyle, 1, colour)
    {
        m_hOldPen = m_pDC->SelectObject(&m_Pen);
        m_nOldRop = m_pDC->SetROP2(R2_NOTXORPEN);
    }
    ~CRubberPen()
    {
        m_pDC->SetROP2(m_nOldRop);
        m_pDC->SelectObject(m_hOldPen);
    }
    CRubberPen(const CRubberPen&) = delete;
    CRubberPen& operator=(const CRubberPen&) = delete;

private:
    CDC* m_pDC;
    CPen m_Pen;
    HPEN m_hOldPen;
    int m_nOldRop;
};
