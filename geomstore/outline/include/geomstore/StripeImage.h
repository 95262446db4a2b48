#pragma once
// A grey picture as horizontal stripes whose thickness follows its darkness:
// the picture is cut into bands of rows with gaps between them, and every run
// of columns of a band with some darkness becomes one closed ring about the
// band's centre line, half as thick as the run's darkness over the band.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <rastview/Dib.h>

class CWnd;

// Appends one ring per stripe segment of an 8-bit grey picture (0 black, 255
// white; with bInverted white counts as dark), in units of unit per pixel:
// x = column x unit, y = -row x unit, the bottom row on y = 0. Each ring is
// smoothed into curves (bLines 0) or simpler lines within 0.1. Bands are at
// least one row; pictures of another depth give nothing. Progress goes to
// the window as message 0x590 on bar 0.
GEOMSTORE_API void StripeImage(CWnd* pWnd, CRingArray& rings, HDIB hDIB, int bandRows, int gapRows, int bLines,
                               int bInverted, double unit);
