#pragma once
// Records of the element model and the text store that the typed
// collections of this library hold. Graphs, elements and text layouts are
// owned by the libraries above this one; the records live here because
// their stores do.
#include <geomath/DPoint.h>

class CRingArray;

#pragma pack(push, 1)
// Drawing attribute of a graph.
struct tagELEATTRIBUTE {
    int nColorIndex;
    int nSecondWord;
    double dLineWidth; // millimetres
};

// One graph of a graph set. The ring pointer makes this record 4 bytes longer
// in a 64-bit build; it never goes to a file.
struct tagGRAPH {
    int nIndex;
    int nCompanion; // -1 without an outline companion
    int nKind;
    int nRect;
    int nPage;
    int nCount;
    int nAttribute;
    int nFlags;
    int bCached;
    int nCacheLeft;
    int nCacheTop;
    int nCacheRight;
    int nCacheBottom;
    CRingArray* pRings;
};

// One outline segment in the order of the element model's geometric helpers:
// the end point comes second, unlike in tagFIGURE.
struct tagBASEELEMENT {
    int nType;
    CDPoint ptStart;
    CDPoint ptEnd;
    CDPoint ptInner1; // Bezier first control point; ellipse or arc centre
    CDPoint ptInner2; // Bezier second control point; ellipse or arc focus
    int nDirect;
    BYTE byFlag;
    BYTE byReserved;
};

// How flowing text keeps away from an element; kept and stored, not interpreted.
struct tagFORBIDPARA {
    int bNoForbid;
    int bWholeWidth;
    int bWholeHeight;
    double dLeft;
    double dRight;
    double dTop;
    double dBottom;
};

// One element of an element set; the element id is its index.
struct tagCombineEle {
    int nSetIndex;
    int nIndexInSet;
    int nFlags;
    int nGroupHead; // -1 in no group
    int nPage;
    int nLayer;
    tagFORBIDPARA forbid;
};

// Layout of one text block along a curve or the page border.
struct tagCURVELAYOUTPARA {
    int nStyle;
    double dDistance;
    double dWordSpace;
    short nDirectMode;
    short nWordMode;
    short nBaseLine;
    short nEndAlign;
    int bReverse;
    int nArcKind;
    double dArcAngle; // degrees
    double dArcDepth;
    int bFitPath;
    CDPoint ptCenter;
    int bPart;
    CDPoint ptStart;
    CDPoint ptEnd;
    int bUseCenter;
    double dAngle; // degrees
};
#pragma pack(pop)

static_assert(sizeof(tagELEATTRIBUTE) == 16, "tagELEATTRIBUTE is 16 bytes");
static_assert(sizeof(tagGRAPH) == 13 * sizeof(int) + sizeof(CRingArray*), "tagGRAPH is 13 ints and a pointer");
static_assert(sizeof(tagBASEELEMENT) == 74, "tagBASEELEMENT is 74 bytes");
static_assert(sizeof(tagFORBIDPARA) == 44, "tagFORBIDPARA is 44 bytes");
static_assert(sizeof(tagCombineEle) == 68, "tagCombineEle is 68 bytes");
static_assert(sizeof(tagCURVELAYOUTPARA) == 120, "tagCURVELAYOUTPARA is 120 bytes");
