#pragma once
// Turning 1-bit pictures and resampling pictures to grey of a new size.
#include <rastview/Dib.h>

extern "C" {

// Turns of a 1-bit picture; a new picture, NULL for other depths.
RASTVIEW_API HDIB RotateDIBNEG90(HDIB hDIB);
RASTVIEW_API HDIB RotateDIBPOS90(HDIB hDIB);
RASTVIEW_API HDIB RotateDIB180(HDIB hDIB);

// A new 8-bit grey picture of the given size; with bInvert each level is 255 - level.
RASTVIEW_API HDIB StretchDIB(HDIB hDIB, UINT nNewWidth, UINT nNewHeight, int bInvert);

}
