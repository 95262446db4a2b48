#pragma once
// Parameter block of one cut job. It is written at byte 290 of every cut job
// file and read back by the cutter sender, so its 160 bytes are fixed. The
// output dialog fills bytes 0 to 132; the job writer completes the extents and
// the position of the start-point table (bytes 136 to 156).
#include <geomath/DRect.h>

#include <cstddef>

#pragma pack(push, 1)
struct tagCUTOUTPARA {
    int nPage;              // page to cut, from 0
    int nMediaSize1;        // media size along the first tiling axis, whole mm
    int nMediaSize2;        // media size along the second tiling axis, whole mm
    tagDRECT rcRegion;      // cut region in page mm (left, right, top, bottom)
    int nSortOutput;        // 1: the start-point table keeps the polylines sorted
    int nAddPageFrame;      // 1: the clipped page frame is cut as well
    int nCharFrame;         // 1: a box around each character
    int nBlockFrame;        // 1: a box around each text block not laid along a curve
    int nMirror;            // 1: mirror about the region's vertical centre line
    double dScale;          // scale factor
    int nAxisSwap;          // non-zero: tile the height by the first size, panels turned
    int nColor;             // colour to cut, -1 for all
    int nOriginMode;        // 1: origin at the cut region, minima stored as 0
    int nTextGroup;         // 0 per block, 1 per row, other values per character
    int nReserved;          // always 0
    double dOriginOffsetX;  // mm
    double dOriginOffsetY;  // mm
    short nHatchFill;       // 1: hatch fill on
    short nCopyMode;        // 0 or 1 one copy, 2 and above several
    double dCopyGapX;       // mm
    double dCopyGapY;       // mm
    int nCopiesX;
    int nCopiesY;
    int nExtentValid;       // 0 until the first point of the panel is mapped
    int nMinX;              // extents of the panel's output, device steps
    int nMinY;
    int nMaxX;
    int nMaxY;
    int nStartTablePos;     // file position of the start-point table
};
#pragma pack(pop)
static_assert(sizeof(tagCUTOUTPARA) == 160, "tagCUTOUTPARA is stored as 160 bytes");
static_assert(offsetof(tagCUTOUTPARA, nSortOutput) == 44, "sort switch at byte 44");
static_assert(offsetof(tagCUTOUTPARA, dScale) == 64, "scale at byte 64");
static_assert(offsetof(tagCUTOUTPARA, nOriginMode) == 80, "origin mode at byte 80");
static_assert(offsetof(tagCUTOUTPARA, nHatchFill) == 108, "hatch fill at byte 108");
static_assert(offsetof(tagCUTOUTPARA, nCopiesX) == 128, "copies at byte 128");
static_assert(offsetof(tagCUTOUTPARA, nExtentValid) == 136, "extents from byte 136");
static_assert(offsetof(tagCUTOUTPARA, nStartTablePos) == 156, "table position at byte 156");
