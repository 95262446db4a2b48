#pragma once
// Outlines of text in WenQuanYi Zen Hei (installed by the set-up script), for
// the tests and benchmarks of outline operations.
#include <geomstore/GlyphOutline.h>
#include <geomstore/RingArray.h>

#include <classlib/Gdi.h>

namespace glyphtext {

// A memory device context with a TrueType face selected at 100 units to the em.
class FontDC {
public:
    explicit FontDC(const char* face)
    {
        m_bOpen = m_dc.CreateCompatibleDC(nullptr) &&
                  m_font.CreateFont(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, 0,
                                    face);
        if (m_bOpen)
            m_hOld = m_dc.SelectObject(&m_font);
    }
    ~FontDC()
    {
        if (m_hOld)
            m_dc.SelectObject(m_hOld);
    }
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;

    bool IsOpen() const { return m_bOpen; }

    // Appends the outlines of the GBK text with its line's top at the
    // position, then scales what it added to the given em size.
    bool AddText(CRingArray& rings, const char* text, int x, int y, double em)
    {
        CRingArray added;
        const POINT pos = {x, y};
        CString line(text);
        if (!GetTTFStringBorder(added, &m_dc, pos, line))
            return false;
        added.Stretch(CDPoint(0, 0), em / 100, em / 100);
        rings.Add(added);
        return true;
    }

private:
    CDC m_dc;
    CFont m_font;
    HFONT m_hOld = nullptr;
    bool m_bOpen = false;
};

class ZenHeiDC : public FontDC {
public:
    ZenHeiDC() : FontDC("WenQuanYi Zen Hei") {}
};

} // namespace glyphtext
