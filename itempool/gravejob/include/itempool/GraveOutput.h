#pragma once
// What the engraving job writers share: the largest region number of a
// record, the dark runs of 1-bit pictures, the passes of a depth, and a file
// that passes every write on to another and remembers a failed one.
#include <itempool/ItemPoolApi.h>

#include <classlib/Array.h>
#include <classlib/File.h>
#include <classlib/String.h>
#include <geomath/DPoint.h>
#include <geomstore/FigureArray.h>

#include <vector>

// The largest value of the list, 0 for an empty one.
ITEMPOOL_API int GetMaxRegionNumber(CWordArray& values);
// Append start and end (pixel coordinates) of every dark run of one row or
// one column of a bottom-up 1-bit picture; a 0 bit is dark. A run covers its
// pixels' width: it starts at its first pixel and ends where the pixel after
// its last begins, so that a lone dark pixel is a move of one pixel.
ITEMPOOL_API void GetImageRowRuns(CArray<CDPoint, CDPoint>& runs, BYTE* pBits, int nWidth, int nHeight, int nRow,
                                  int nRowBytes);
ITEMPOOL_API void GetImageColumnRuns(CArray<CDPoint, CDPoint>& runs, BYTE* pBits, int nWidth, int nHeight,
                                     int nColumn, int nRowBytes);
// The depth limit of every pass: step, 2 step, ... and the depth last. A
// step of about 0 gives one pass at the depth.
ITEMPOOL_API void GetGravePassLimits(std::vector<double>& limits, double dDepth, double dStep);

// Writes go to the target file; Write answers as the target did, and
// IsWhole stays 1 only while every write succeeded.
class ITEMPOOL_API CGraveWriteFile : public CFile {
public:
    explicit CGraveWriteFile(CFile& target) : m_Target(target), m_bWhole(1) {}
    BOOL Write(const void* lpBuf, UINT nCount) override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetPosition() const override { return m_Target.GetPosition(); }
    DWORD GetLength() const override { return m_Target.GetLength(); }
    int IsWhole() const { return m_bWhole; }

private:
    CFile& m_Target;
    int m_bWhole;
};

struct tagGRAVEDATA;
// 1 when the record's lists agree: its path counts add up to no more than
// its points and every path and ring has a region number. The writers pass
// over records that fail (a damaged document can bring them).
ITEMPOOL_API int IsGraveRecordSound(const tagGRAVEDATA* pData);

struct tagGRAVEFILEPARA;
class CMatric;
class CDRect;
// Machine text files: one point line of the file kind (rapid or feed move),
// nothing for a point equal to the previous one; the counter grows per line.
ITEMPOOL_API void WriteTxtPoint(CFile& file, C3DDPoint* pPoint, C3DDPoint* pPrevious, int nKind, int nDecimals,
                                int nUnit, int* pCounter, int bRapid);
// DXF entities of a 3D polyline; each takes the handle and advances it.
ITEMPOOL_API void WriteDxfPolylineHead(CFile& file, int* pHandle);
ITEMPOOL_API void WriteDxfVertex(CFile& file, C3DDPoint* pPoint, int* pHandle);
ITEMPOOL_API void WriteDxfSeqEnd(CFile& file, int* pHandle);
// The page point on the machine: through the matrix (left in the point),
// then the origin (0 top left, 1 top right, 2 bottom left, 3 bottom right, 4
// centre of the area) and the direction (1 exchanges x and y).
ITEMPOOL_API C3DDPoint ChangeCor(C3DDPoint& point, int nOrigin, int nDirection, CDRect& area, CMatric& matrix);
// Unit 1 is inches.
ITEMPOOL_API void ChangeUnit(C3DDPoint& point, int nUnit);
// One dark run of a picture: a rapid move to its start, a feed to its end.
ITEMPOOL_API void WriteImageTxtRun(CFile& file, C3DDPoint* pPoints, int nPoints, int* pCounter,
                                   tagGRAVEFILEPARA& para, C3DDPoint* pPrevious, int bFirst);

// The command line that runs the program on the file: both paths quoted, so
// blanks or command characters in them stay part of the names. Empty when a
// path holds a quote (no file name can).
ITEMPOOL_API CString GetOutProgCommandLine(const CString& command, const CString& file);
// Starts the configured program on the file just written, without waiting
// for it. Only an existing program and an existing file are run; 1 when it
// started, else 0.
ITEMPOOL_API int ExecOutProg(CString& command, CString& file);

// The figures a tool follows for ring i of the record: its lead-in, the
// ring, its lead-out, as far as the record has them; the flags tell which.
ITEMPOOL_API void GetRingLeadRun(CFigureArray& run, tagGRAVEDATA* pData, int nRing, int& bLeadIn, int& bLeadOut);
