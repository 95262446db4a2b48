#pragma once
// Layered 3D fill lines: a region given as 3D line segments is cut by
// parallel scan lines at a hatch direction; the pieces of each line between
// pairs of segments, their depth interpolated, are joined into zigzag paths.
#include <geomstore/GeomstoreApi.h>
#include <geomstore/GraveRingArray.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

// One stored or active segment; the high end has the larger y in the turned frame.
struct tagLINE3DINDEX {
    C3DDPoint ptLow;
    C3DDPoint ptHigh;
    double dParaLow;
    double dParaHigh;
    int nNext;          // next segment starting at the same height, -1 at the end
};

struct tagHEIGHT3DINDEX {
    double dHeight;
    double dHeightAgain;
    int nFirstLine;     // -1 none
};

typedef CArray<tagLINE3DINDEX, const tagLINE3DINDEX&> CLine3DIndexArray;
typedef CArray<tagHEIGHT3DINDEX, const tagHEIGHT3DINDEX&> CHeight3DIndexArray;

class GEOMSTORE_API C3DFillArray {
public:
    C3DFillArray();
    C3DFillArray(int nStyle, double dSpacing);
    C3DFillArray(const C3DFillArray& other);
    C3DFillArray& operator=(const C3DFillArray& other);
    ~C3DFillArray();

    // Style 1, 2 or 3 hatch at 90, 45 or 135 degrees, any other value at 0;
    // segments stored before keep their turn.
    void SetFillStyle(int nStyle, double dSpacing);
    void SetMinKnifeWidth(double dWidth);
    void Add3DLine(C3DDPoint& p, C3DDPoint& q);
    // Appends the fill paths, one mark per path. Scan lines lie spacing x
    // minimum width apart; 0 and no output when that step is refused.
    int GetFillPath(C3DDPointArray& out, CWordArray& marks);
    // The pieces of the scan line y wider than 2 w, left crossing first; 1
    // when the smallest crossing depth (or the mean depth where that is 0),
    // at most w, is at least 0.00001.
    int Get3DFillLines(CLine3DIndexArray& active, C3DDPointArray& out, double y, double w, double& value);
    C3DDPoint GetLine3DIntersect(const tagLINE3DINDEX& line, double y) const;

    int m_nStyle;
    double m_dSpacing;
    double m_dMinKnifeWidth;
    double m_dAngle;

protected:
    void RemoveAll();
    void InsertLine(C3DDPoint p, C3DDPoint q);
    int InsertNewHeight(double y);
    void ExpandHeightIndex(int n);
    void ExpandLineIndex(int n);
    void SetInitBufferSize();
    int CompareLine3DIndex(const tagLINE3DINDEX& a, const tagLINE3DINDEX& b) const;
    void InsertNewLine(int h, const tagLINE3DINDEX& line);
    int InsertNewLine3D(CLine3DIndexArray& active, int h, double y);
    void InsertLine3DIndex(CLine3DIndexArray& active, const tagLINE3DINDEX& line);
    void SortOutputLines(C3DDPointArray& out, CWordArray& marks, C3DDPointArray& cross, CDWordArray& lineStarts,
                         double D, int nUnused = 0);

    CHeight3DIndexArray m_Heights;
    CLine3DIndexArray m_Lines;
};
