#pragma once
// The engraving style: every engraving and laser dialog hands its choices to
// the job preparation in this record, which is also stored raw in the style
// files and in the engraving records of a document. The bytes are fixed.
#include <geomath/DRect.h>

#include <windows.h>

#include <cstddef>

#pragma pack(push, 1)
struct tagGRAVEKNIFESTYLE {
    double depth;                // mm; laser records: int32 pen speed in bytes 0 to 3
    int female;                  // 1 intaglio, 0 relief
    int mainMode;
    int secondMode;              // -1 none
    double mainStep;
    int toolCompensation;
    int inlay;
    double secondStep;
    int layered;
    double passDepth;            // mm; laser records: int32 pass count in bytes 48 to 51
    int thirdMode;
    double thirdStep;
    CDRect borderMargins;        // mm, around the relief border
    double extraValue;
    double cornerDistance;
    double startHeight;
    BYTE leadInKind;             // 0 none, 1 arc, 2 line, 3 line descending in 3D
    BYTE byReserved125;
    short leadInAngle;           // degrees
    BYTE leadOutKind;            // as leadInKind
    BYTE byReserved129;
    short leadOutAngle;          // degrees
    BYTE leadCaptureCorner;
    BYTE leadApplyAll;
    float leadOverlap;           // mm
    BYTE bridgeMode;             // 0 none, 1 by count, 2 by interval
    BYTE byReserved139;
    union {
        int count;               // bridgeMode 1: bridges per path
        float interval;          // bridgeMode 2: mm between bridges
    } bridgeCountOrInterval;
    float bridgeLength;          // mm along the path
    float bridgeHeight;          // mm: the depth to which a bridge is still cut
    double inlayGap;
    int nReserved160;
    int kind;                    // 1 engraving, 2 laser
    int contourDirection;        // 0 counter-clockwise, 1 clockwise
    int laserResolution;         // lines per inch
    int keepSharpCorners;
    int extraOption;
    union {
        float length;            // tool records: mm of idle travel that lifts the tool
        int option;              // laser records
    } idleTravelLimit;
    int keepRegionAttributes;
    int nReserved192;
};
#pragma pack(pop)

static_assert(sizeof(tagGRAVEKNIFESTYLE) == 196, "tagGRAVEKNIFESTYLE is stored as 196 bytes");
static_assert(offsetof(tagGRAVEKNIFESTYLE, borderMargins) == 68, "border margins at byte 68");
static_assert(offsetof(tagGRAVEKNIFESTYLE, leadInKind) == 124, "lead-in kind at byte 124");
static_assert(offsetof(tagGRAVEKNIFESTYLE, leadOutKind) == 128, "lead-out kind at byte 128");
static_assert(offsetof(tagGRAVEKNIFESTYLE, leadOverlap) == 134, "lead overlap at byte 134");
static_assert(offsetof(tagGRAVEKNIFESTYLE, bridgeMode) == 138, "bridge mode at byte 138");
static_assert(offsetof(tagGRAVEKNIFESTYLE, bridgeCountOrInterval) == 140, "bridge count at byte 140");
static_assert(offsetof(tagGRAVEKNIFESTYLE, bridgeHeight) == 148, "bridge height at byte 148");
static_assert(offsetof(tagGRAVEKNIFESTYLE, kind) == 164, "kind at byte 164");
static_assert(offsetof(tagGRAVEKNIFESTYLE, idleTravelLimit) == 184, "idle travel at byte 184");
static_assert(offsetof(tagGRAVEKNIFESTYLE, female) == 8, "intaglio switch at byte 8");
static_assert(offsetof(tagGRAVEKNIFESTYLE, mainMode) == 12, "main mode at byte 12");
static_assert(offsetof(tagGRAVEKNIFESTYLE, secondMode) == 16, "second mode at byte 16");
static_assert(offsetof(tagGRAVEKNIFESTYLE, mainStep) == 20, "main step at byte 20");
static_assert(offsetof(tagGRAVEKNIFESTYLE, toolCompensation) == 28, "tool compensation at byte 28");
static_assert(offsetof(tagGRAVEKNIFESTYLE, inlay) == 32, "inlay switch at byte 32");
static_assert(offsetof(tagGRAVEKNIFESTYLE, secondStep) == 36, "second step at byte 36");
static_assert(offsetof(tagGRAVEKNIFESTYLE, layered) == 44, "layer switch at byte 44");
static_assert(offsetof(tagGRAVEKNIFESTYLE, passDepth) == 48, "pass depth at byte 48");
static_assert(offsetof(tagGRAVEKNIFESTYLE, thirdMode) == 56, "third mode at byte 56");
static_assert(offsetof(tagGRAVEKNIFESTYLE, thirdStep) == 60, "third step at byte 60");
static_assert(offsetof(tagGRAVEKNIFESTYLE, extraValue) == 100, "extra value at byte 100");
static_assert(offsetof(tagGRAVEKNIFESTYLE, cornerDistance) == 108, "corner distance at byte 108");
static_assert(offsetof(tagGRAVEKNIFESTYLE, startHeight) == 116, "start height at byte 116");
static_assert(offsetof(tagGRAVEKNIFESTYLE, leadInAngle) == 126, "lead-in angle at byte 126");
static_assert(offsetof(tagGRAVEKNIFESTYLE, leadOutAngle) == 130, "lead-out angle at byte 130");
static_assert(offsetof(tagGRAVEKNIFESTYLE, leadCaptureCorner) == 132, "corner capture at byte 132");
static_assert(offsetof(tagGRAVEKNIFESTYLE, leadApplyAll) == 133, "lead for all paths at byte 133");
static_assert(offsetof(tagGRAVEKNIFESTYLE, bridgeLength) == 144, "bridge length at byte 144");
static_assert(offsetof(tagGRAVEKNIFESTYLE, inlayGap) == 152, "inlay gap at byte 152");
static_assert(offsetof(tagGRAVEKNIFESTYLE, contourDirection) == 168, "contour direction at byte 168");
static_assert(offsetof(tagGRAVEKNIFESTYLE, laserResolution) == 172, "laser resolution at byte 172");
static_assert(offsetof(tagGRAVEKNIFESTYLE, keepSharpCorners) == 176, "sharp corners at byte 176");
static_assert(offsetof(tagGRAVEKNIFESTYLE, extraOption) == 180, "extra option at byte 180");
static_assert(offsetof(tagGRAVEKNIFESTYLE, keepRegionAttributes) == 188, "region attributes at byte 188");
