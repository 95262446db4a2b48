/*
 * Gives tests a bitmap whose pixels they can read directly from memory. The constructor selects a
 * DIB section into a memory DC and paints it white; text drawn through that DC after SelectFont
 * lands in the bits that Ink reads. A failed constructor shows up as SelectFont returning false,
 * so check that before calling Ink.
 */
#pragma once
// A 1-bit picture that the system's font engine draws text into, black ink
// on white paper, for the tracer tests and the tracing benchmark.
#include <classlib/Gdi.h>

#include <windows.h>

namespace textraster {

class CTextRaster {
public:
    CTextRaster(int width, int height) : m_width(width), m_height(height), m_bitmap(nullptr), m_bits(nullptr)
    {
        if (!m_dc.CreateCompatibleDC(nullptr))
            return;
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[2];
        } info = {};
        info.header.biSize = sizeof info.header;
        info.header.biWidth = width;
        // The negative height stores the top row first, so Ink can find row y at y * stride.
        info.header.biHeight = -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = 1;
        // Entry 1 stays black from the zeroed struct, so a set bit means ink.
        info.colours[0] = {255, 255, 255, 0};
        m_bitmap = CreateDIBSection(m_dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &m_bits, nullptr, 0);
        if (!m_bitmap)
            return;
        m_oldBitmap = m_dc.SelectObject(static_cast<HGDIOBJ>(m_bitmap));
        const RECT all = {0, 0, width, height};
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(m_dc, TRANSPARENT);
        SetTextAlign(m_dc, TA_TOP | TA_LEFT);
    }
    ~CTextRaster()
    {
        // GDI won't delete a bitmap or font still selected into a DC, so the old ones go back
        // first.
        if (m_oldFont)
            m_dc.SelectObject(m_oldFont);
        if (m_bitmap) {
            m_dc.SelectObject(m_oldBitmap);
            DeleteObject(m_bitmap);
        }
    }
    CTextRaster(const CTextRaster&) = delete;
    CTextRaster& operator=(const CTextRaster&) = delete;

    // Selects the face at the pixel height, drawn without smoothing.
    bool SelectFont(const char* face, int pixelHeight)
    {
        if (!m_bitmap || !m_font.CreateFont(-pixelHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                            OUT_TT_ONLY_PRECIS, 0, NONANTIALIASED_QUALITY, 0, face))
            return false;
        m_oldFont = m_dc.SelectObject(&m_font);
        return true;
    }

    CDC& Dc() { return m_dc; }

    bool Ink(int x, int y) const
    {
        // DIB rows are padded to 32 bits: a width of 33 takes 8 bytes.
        const int stride = ((m_width + 31) / 32) * 4;
        const BYTE* rows = static_cast<const BYTE*>(m_bits);
        // The leftmost pixel is the high bit: x = 10 reads byte 1, shifted by 5. Coordinates are
        // not range-checked.
        return (rows[static_cast<size_t>(y) * stride + x / 8] >> (7 - x % 8)) & 1;
    }

private:
    int m_width;
    int m_height;
    CDC m_dc;
    CFont m_font;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap = nullptr;
    HFONT m_oldFont = nullptr;
    void* m_bits;
};

} // namespace textraster
