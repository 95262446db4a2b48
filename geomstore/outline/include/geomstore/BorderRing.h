#pragma once
// Page borders and the outline of the material blank, built from the page
// border record, and border bands of arbitrary regions: every region of a
// ring set (an outer ring with its holes) spaced inwards into a clean band.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/RingArray.h>

#include <classlib/Array.h>

#include <cstddef>

class CWnd;

enum {
    BORDER_NONE = 0,
    BORDER_CIRCLE = 1,
    BORDER_ELLIPSE = 2,
    BORDER_RECTANGLE = 3,
    BORDER_ROUND_RECT = 4,
    BORDER_PILL_ACROSS = 5,
    BORDER_PILL_UPRIGHT = 6,
    BORDER_SQUARE = 7,
    BORDER_DIAMOND = 8,
    BORDER_TRIANGLE_UP = 9,
    BORDER_TRIANGLE_DOWN = 10
};

#pragma pack(push, 1)
// The page border record, stored with the document. Coordinates are page
// millimetres with the border's box at (0, 0) to (W, H).
struct tagBORDERPARA {
    int nKind;
    double dWidth;
    double dHeight;
    // An inner ring is added when above 0.00001.
    double dBandWidth;
    // Corner radius (rounded rectangle) or bulge of the rounded ends (pills).
    double dShape;
    double dMaterialWidth;
    double dMaterialHeight;
    char reserved[32];
};
#pragma pack(pop)
static_assert(sizeof(tagBORDERPARA) == 84, "tagBORDERPARA is stored as 84 bytes");
static_assert(offsetof(tagBORDERPARA, dBandWidth) == 20, "band width at byte 20");
static_assert(offsetof(tagBORDERPARA, dMaterialWidth) == 36, "material width at byte 36");

// Appends the border's outline and, with a band width, its inner ring.
GEOMSTORE_API void GetBorderRing(CRingArray& rings, tagBORDERPARA& para);
// Appends the outline of the material blank: an ellipse for round borders,
// else the border's own shape at the material size; a rectangle when no
// shape fits.
GEOMSTORE_API void GetMaterialRing(CRingArray& rings, tagBORDERPARA& para);

// Replaces result by the border bands of every region of source at half the
// distance (a full width). With bNestedOnly the bands are worked out apart
// and only their rings that lie inside another ring are kept. Progress goes
// to the window, if any, as message 0x590 (bar 1); a reply of 0 stops after
// the region in hand.
GEOMSTORE_API void GetBorderData(CWnd* pProgress, CRingArray& result, CRingArray& source, double distance,
                                 int bNestedOnly, int nCornerMode);
// Appends the band of one region: indices lists its outer ring first, then
// its holes. Returns 1, or 0 when stopped or given no index.
GEOMSTORE_API int GetOuterBorder(CWnd* pProgress, CRingArray& result, CRingArray& source, CWordArray& indices,
                                 double distance, int nCornerMode);
// Appends each ring of the region spaced into the region on its own. Returns
// 1, or 0 when stopped.
GEOMSTORE_API int GetInnerBorder(CWnd* pProgress, CRingArray& result, CRingArray& source, CWordArray& indices,
                                 double distance, int nCornerMode);
