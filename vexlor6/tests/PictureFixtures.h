#pragma once
// Pictures of the scanning and tracing tests: palette pictures written as BMP files, and the
// outlines of graph elements laid back over a picture's pixels.
#include "ShellHost.h"

#include <geomath/DRect.h>
#include <testkit/DialogDriver.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CItemPool;

namespace picturefixtures {

// A picture of 1 bit per pixel for two colours, else of 8, at the resolution; colour(x, y)
// gives each pixel's palette index, x and y from the top-left corner.
void WritePalettePicture(const std::string& path, int nWidth, int nHeight, int nDotsPerInch,
                         const std::vector<COLORREF>& palette, const std::function<int(int, int)>& colour);

// One flag per pixel of a picture of that size lying on the page rectangle: set where the
// filled outlines of the element cover the pixel's centre.
std::vector<uint8_t> Rasterize(CItemPool& pool, int nID, const CDRect& picture, int nWidth, int nHeight);

// The pixels whose flags differ.
int CountDifferent(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

const COLORREF BLACK = RGB(0, 0, 0);
const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF RED = RGB(255, 0, 0);

// The sample picture: a ring with a hole at the left and a bar at the right, in black, with
// bRed the bar in red, on white (palette index 0), at 200 dots per inch.
const int SAMPLE_WIDTH = 160;
const int SAMPLE_HEIGHT = 120;
int SampleInk(int x, int y, bool bRed);
std::string WriteSample(const char* pszName, bool bRed);
// The sample's pixels of that palette index.
std::vector<uint8_t> SampleMask(int nIndex, bool bRed);

// The element's outlines laid over the sample picture on the rectangle leave few of its pixels
// wrong: the fitted curves may cut a pixel's centre along the edges, never a whole area.
void ExpectCovers(CItemPool& pool, int nID, const CDRect& rect, const std::vector<uint8_t>& ink);

// A step that presses a button of the open wizard (PSBTN_...).
testkit::DialogStep Press(int nButton);
// Sends the view the command while the steps drive the dialogs it opens.
testkit::DialogRun RunCommand(shellhost::ShellHost& host, UINT nCommand, std::vector<testkit::DialogStep> steps);

} // namespace picturefixtures
