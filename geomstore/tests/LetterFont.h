#pragma once
// A memory device context with WenQuanYi Zen Hei, or the face named,
// selected, for the tests that take letter outlines from the font engine.
#include <classlib/Gdi.h>

class CLetterFontDC {
public:
    explicit CLetterFontDC(int height = 100, const char* face = "WenQuanYi Zen Hei")
    {
        m_bReady = m_dc.CreateCompatibleDC(nullptr) &&
                   m_font.CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0,
                                     0, face);
        if (m_bReady)
            m_hOldFont = m_dc.SelectObject(&m_font);
    }
    ~CLetterFontDC()
    {
        if (m_hOldFont)
            m_dc.SelectObject(m_hOldFont);
    }
    CLetterFontDC(const CLetterFontDC&) = delete;
    CLetterFontDC& operator=(const CLetterFontDC&) = delete;

    bool IsReady() const { return m_bReady; }
    CDC* DC() { return &m_dc; }

private:
    CDC m_dc;
    CFont m_font;
    HFONT m_hOldFont = nullptr;
    bool m_bReady = false;
};
