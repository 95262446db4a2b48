#pragma once
// What the engraving path tests share: the three path lists of a record and
// square rings.
#include <itempool/GraveManager.h>
#include <itempool/GraveRecords.h>

#include <geomstore/RingArray.h>

#include <cstring>

namespace gravepathlists {

struct PathLists {
    CGravePointArray points;
    CWordArray counts;
    CWordArray regions;
};

inline void AddSquare(CRingArray& rings, double left, double top, double size)
{
    rings.AddRectangle(CDPoint(left, top), CDPoint(left + size, top + size), 0.0);
}

// A pointed tool of 30 degrees, 6 mm wide.
inline tagGRAVEKNIFEPARA PointedTool()
{
    tagGRAVEKNIFEPARA tool;
    memset(&tool, 0, sizeof(tool));
    tool.nID = 1;
    strcpy(tool.szName, "V30");
    tool.dA = 30.0;
    tool.dW1 = 6.0;
    return tool;
}

// Outlines engraved 0.5 mm deep, without a second pass.
inline tagGRAVEKNIFESTYLE OutlineStyle()
{
    tagGRAVEKNIFESTYLE style{};
    style.depth = 0.5;
    style.female = 1;
    style.mainMode = 4;
    style.secondMode = -1;
    style.kind = 1;
    return style;
}

// V-carving to the full width of strokes up to 2 * depth * tan 30 degrees wide.
inline tagGRAVEKNIFESTYLE VCarveStyle(double dDepth)
{
    tagGRAVEKNIFESTYLE style = OutlineStyle();
    style.depth = dDepth;
    style.mainMode = 6;
    style.mainStep = 0.4;
    return style;
}

// The 60-degree V tool and the 3D style the program ships: V-carving alone,
// sunk into the material, to the depth.
inline tagGRAVEKNIFEPARA ShippedVTool()
{
    tagGRAVEKNIFEPARA tool = PointedTool();
    tool.nID = 0;
    return tool;
}

inline tagGRAVEKNIFESTYLE ShippedVCarveStyle(double dDepth)
{
    tagGRAVEKNIFESTYLE style = VCarveStyle(dDepth);
    style.thirdMode = -1;
    style.cornerDistance = 0.001;
    return style;
}

// One outline record of a 10 mm square with a 4 mm square hole, 0.5 mm deep,
// filed under element 1 with the pointed tool.
inline int PrepareSquareWithHole(CGraveManager& manager)
{
    tagGRAVEKNIFEPARA tool = PointedTool();
    tagGRAVEKNIFESTYLE style = OutlineStyle();
    CRingArray rings;
    AddSquare(rings, 0, 0, 10);
    AddSquare(rings, 3, 3, 4);
    return manager.PrepareGraveData(nullptr, rings, 1, style, tool, tool, 0, 0.0, 1);
}

} // namespace gravepathlists
