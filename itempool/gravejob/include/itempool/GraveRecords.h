#pragma once
// The engraving records of elements and the tool record they name.
#include <itempool/ItemPoolApi.h>

#include <geomstore/FigureArray.h>
#include <geomstore/GraveKnifeStyle.h>
#include <geomstore/RingArray.h>
#include <geomstore/SurfacePara.h>

#include <classlib/Array.h>
#include <classlib/Object.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <rastview/Dib.h>

#pragma pack(push, 1)
// One engraving tool, stored byte for byte in the tool files and documents.
struct tagGRAVEKNIFEPARA {
    int nID;         // negative marks a deleted record
    char szName[60];
    int nColor;      // preview colour
    int nType;       // 0 pointed, 1 pointed with a flat bottom, 2 straight, 3 ball
    double dA;       // tip angle in degrees (types 0, 1) or height of the rounded tip (type 3)
    double dW1;
    double dW2;
    double dH2;
    double dFifth;
    int nUseCount;   // records naming the tool; a file offset inside engraving job bodies
};
#pragma pack(pop)
static_assert(sizeof(tagGRAVEKNIFEPARA) == 116, "tagGRAVEKNIFEPARA is stored as 116 bytes");

// The 3D path points of a record: page millimetres, z the depth of the tool.
typedef CArray<C3DDPoint, const C3DDPoint&> CGravePointArray;

// The engraving result of one element for one tool. Made on the heap by a
// preparation and owned by the engraving manager once filed there.
struct ITEMPOOL_API tagGRAVEDATA : public CObject {
    tagGRAVEDATA();
    ~tagGRAVEDATA() override;

    int nRecordID;      // from 1
    int nKnife;         // index into the manager's tool table
    int nEleID;
    short nPartFill;    // 1 for a laser part-fill record
    short nMode;
    int nReserved;
    tagGRAVEKNIFESTYLE Style;  // the style the record was made with
    HDIB hPicture;      // the record's own copy, freed with it
    CDRect rcPicture;
    CGravePointArray PathPoints;
    CWordArray PathCounts;
    CRingArray Rings;
    CFigureArray LeadIn;
    CFigureArray LeadOut;
    CWordArray RingDepths;
    CWordArray RegionNumbers;
    CArray<tagSURFACEPARA, const tagSURFACEPARA&> Surfaces;
    CArray<C3DDPoint, const C3DDPoint&> SecondPoints;
    // Copied byte for byte from the style where a laser record keeps an int32 in it.
    double dTotalDepth;
    int nKind;            // 1 engraving, 2 laser
    int bLayered;
    double dPassDepth;
};

// The bounding rectangle of all path points when there are any, else of the
// rings; the default rectangle for a null record.
ITEMPOOL_API CDRect GetOutRect(tagGRAVEDATA* pData);
// Copies everything but the ids, the tool index and the lead-in and lead-out
// figures into an empty record; the picture is copied too.
ITEMPOOL_API void CopyGraveData(tagGRAVEDATA* pDest, tagGRAVEDATA* pSource);
