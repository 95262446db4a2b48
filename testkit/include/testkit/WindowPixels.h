#pragma once
// Pixels of bitmaps and windows for drawing tests, and PNG files of them for a person to look
// at. Pixels are 0x00RRGGBB, row by row from the top.
#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<DWORD> rgb;

    DWORD At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    int Count(DWORD colour) const;
    // Pixels that differ from the other picture's (of the same size).
    int Differences(const Pixels& other) const;
};

// A device-dependent bitmap read back (it must not be selected into a device context).
Pixels BitmapPixels(HBITMAP hBitmap);
// A window's client area as the screen shows it now.
Pixels ClientPixels(HWND hWnd);
// A whole top-level window of this process with its frame and child windows, as it shows now.
Pixels WindowPixels(HWND hWnd);

// Writes the picture as a PNG file, its repeats of the pixel before and of the row above
// compressed; false when it cannot be written.
bool WritePng(const std::string& path, const Pixels& pixels);
// The tests' output folder (created when missing), with a file name appended.
std::string TestOutputPath(const char* name);

} // namespace testkit
