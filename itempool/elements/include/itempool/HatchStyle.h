#pragma once
// How areas of one colour are filled when cut or engraved; one record per
// colour of a document, stored with it.
#include <windows.h>

#pragma pack(push, 1)
struct tagCHATCHSTYLE {
    int bEnabled;
    int nFillKind;          // 1 contour fill, 2 hatch lines, 3 grid of lines
    double dSpacing;        // millimetres
    double dAngle;          // degrees
    double dCompensation;   // millimetres; the sign carries the compensation switch
    int nLineStyle;
    double dDashLength[3];  // millimetres
    BYTE byReserved[48];    // copied and stored as they are
};
#pragma pack(pop)
static_assert(sizeof(tagCHATCHSTYLE) == 108, "tagCHATCHSTYLE is stored as 108 bytes");
