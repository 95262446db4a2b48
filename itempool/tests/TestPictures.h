#pragma once
// Small bottom-up pictures for the tests, given row by row from the top.
#include <rastview/Dib.h>

#include <windows.h>

#include <string>
#include <vector>

namespace testpictures {

// An 8-bit grey picture whose pixel (x, y) from the top has the level given.
inline HDIB GreyPicture(int width, int height, const std::vector<BYTE>& levels)
{
    const int rowBytes = (width + 3) & ~3;
    const SIZE_T size = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + rowBytes * height;
    HDIB hDIB = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* p = static_cast<BYTE*>(GlobalLock(hDIB));
    BITMAPINFOHEADER* bi = reinterpret_cast<BITMAPINFOHEADER*>(p);
    bi->biSize = sizeof(BITMAPINFOHEADER);
    bi->biWidth = width;
    bi->biHeight = height;
    bi->biPlanes = 1;
    bi->biBitCount = 8;
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(p + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i)
        table[i].rgbRed = table[i].rgbGreen = table[i].rgbBlue = static_cast<BYTE>(i);
    BYTE* rows = reinterpret_cast<BYTE*>(table + 256);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[(height - 1 - y) * rowBytes + x] = levels[y * width + x];
    GlobalUnlock(hDIB);
    return hDIB;
}

// A 1-bit black-and-white picture; '#' marks a black pixel (bit 0, table entry 0).
inline HDIB MonoPicture(const std::vector<std::string>& rowsFromTop)
{
    const int width = static_cast<int>(rowsFromTop[0].size());
    const int height = static_cast<int>(rowsFromTop.size());
    const int rowBytes = ((width + 31) >> 3) & ~3;
    const SIZE_T size = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + rowBytes * height;
    HDIB hDIB = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    BYTE* p = static_cast<BYTE*>(GlobalLock(hDIB));
    BITMAPINFOHEADER* bi = reinterpret_cast<BITMAPINFOHEADER*>(p);
    bi->biSize = sizeof(BITMAPINFOHEADER);
    bi->biWidth = width;
    bi->biHeight = height;
    bi->biPlanes = 1;
    bi->biBitCount = 1;
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(p + sizeof(BITMAPINFOHEADER));
    table[1].rgbRed = table[1].rgbGreen = table[1].rgbBlue = 255;
    BYTE* rows = reinterpret_cast<BYTE*>(table + 2);
    for (int y = 0; y < height; ++y) {
        BYTE* row = rows + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            if (rowsFromTop[y][x] != '#')
                row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    GlobalUnlock(hDIB);
    return hDIB;
}

} // namespace testpictures
