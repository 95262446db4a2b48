#pragma once
// A white, top-down, 32-bit memory bitmap selected into a memory device context
// of its own, whose pixels are read straight from the DIB section as 0x00RRGGBB.
// Header-only, so that only the tests that draw link the class library.
#include <classlib/Gdi.h>

#include <windows.h>

#include <cstring>

namespace testkit {

class DibCanvas {
public:
    DibCanvas(int width, int height) : m_width(width), m_height(height)
    {
        if (!m_dc.CreateCompatibleDC(nullptr))
            return;
        BITMAPINFO info;
        std::memset(&info, 0, sizeof(info));
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_hBitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        if (m_hBitmap == nullptr)
            return;
        m_hOld = m_dc.SelectObject(m_hBitmap);
        Clear();
    }
    ~DibCanvas()
    {
        if (m_hBitmap == nullptr)
            return;
        m_dc.SelectObject(m_hOld);
        DeleteObject(m_hBitmap);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    bool IsValid() const { return m_hBitmap != nullptr; }
    CDC& DC() { return m_dc; }
    void Clear() { m_dc.PatBlt(0, 0, m_width, m_height, WHITENESS); }

    DWORD Pixel(int x, int y)
    {
        GdiFlush();
        return m_pBits[y * m_width + x] & 0xFFFFFF;
    }

    int Count(DWORD rgb)
    {
        GdiFlush();
        int n = 0;
        for (int i = 0; i < m_width * m_height; ++i)
            n += (m_pBits[i] & 0xFFFFFF) == rgb;
        return n;
    }

private:
    int m_width;
    int m_height;
    CDC m_dc;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hOld = nullptr;
    DWORD* m_pBits = nullptr;
};

} // namespace testkit
