#pragma once
// The ring container: an ordered set of rings, each a run of figures with a
// 16-bit attribute (the colour index of a filled part, 0 for the element's own
// colour). Every outline of the system is handed around in one of these.
//
// Derived sets (the engraving ring set, for one) override the six virtual
// operations. Every member that appends a ring made of figures goes through
// the virtual AddNewRing(CFigureArray&), so a derived set sees each ring that
// enters.
#include <geomstore/Figure.h>
#include <geomstore/FigureArray.h>
#include <geomstore/GeomstoreApi.h>

#include <classlib/Array.h>
#include <classlib/Types.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomath/Matric.h>

struct tagTRANSCOMPLEXPARA;
class CArchive;
class CFile;
class CDC;
class CDrawOutput;

class GEOMSTORE_API CRingArray {
public:
    CRingArray();
    CRingArray(const CRingArray&) = delete;
    CRingArray& operator=(const CRingArray&) = delete;

    // The six virtual operations, in this order.
    // Empties the figure store (its blocks stay for reuse) and the per-ring tables.
    virtual void RemoveAll();
    // The rectangle as a ring of four lines, each corner times the matrix when one is given.
    virtual void Add(CDRect& rect, CMatric* pMatrix);
    // Appends every ring of the source with its attribute; returns this set's ring count.
    virtual int Add(CRingArray& source);
    // A ring of the lines between consecutive points, lines shorter than 1e-5
    // left out; nothing with fewer than two points.
    virtual void AddNewRing(CArray<CDPoint, CDPoint>& points);
    // Appends the figures as one ring with attribute 0; returns the store index
    // of the ring's last figure.
    virtual int AddNewRing(CFigureArray& figures);
    // Appends one ring of lines and Beziers only: ellipses and arcs become
    // Bezier pieces, Beziers are cut at their special points. Returns the store
    // index of the ring's last figure.
    virtual int AddNewPureRing(CFigureArray& figures);

    virtual ~CRingArray();

    // Like RemoveAll, with the given growth step for the per-ring tables.
    void SetSizes(int nUnused, int nGrowBy);
    int GetRingNumbers() const;
    int GetRingFigureNumber(int nRing) const;
    tagFIGURE GetFigure(int nRing, int nFigure) const;
    void SetFigure(int nRing, int nFigure, tagFIGURE figure);
    // Empties out, then copies the ring's figures into it.
    void GetRing(CFigureArray& out, int nRing) const;
    // Appends the source's rings without degenerate figures; rings left with
    // fewer than two figures are dropped and attributes are not carried over.
    // Returns this set's ring count.
    int NoPointAdd(CRingArray& source);
    // Copies the ring without degenerate figures; returns the number copied.
    int GetNoPointRing(CFigureArray& out, int nRing) const;

    // Shape builders: each appends one ring through AddNewRing(CFigureArray&).
    void AddLine(const CDPoint& a, const CDPoint& b);
    void AddRectangle(const CDPoint& a, const CDPoint& b, double dSlant);
    void AddEllipse(const CDPoint& centre, double a, double b, double dAngle);
    void AddRdRect(const CDPoint& a, const CDPoint& b, double d1, double d2, int nKind);
    void AddPolyline(const CArray<CDPoint, CDPoint>& points);
    void AddPolygon(const CArray<CDPoint, CDPoint>& points);
    // Kind 8 closes the arc through the centre (sector), 9 by its chord (segment).
    void AddArc(int nKind, CDPoint centre, double a, double b, double dAngle, const CDPoint& start,
                const CDPoint& end, int nSense);
    // 3k + 1 points give k Beziers.
    void AddBezier(const CArray<CDPoint, CDPoint>& points);

    // Ring attributes.
    int GetAttrTypeArray(CWordArray& out) const;
    // GetAttrTypeArray's answer is at most 1, found without a list.
    bool HasOneAttrValue() const;
    void GetAttrSmplRing(CRingArray& out, int nValue);
    void SetInitRingAttr(int nValue);
    void SetRingAttr(int nRing, int nValue);
    int GetRingAttr(int nRing) const;
    void ChangeBaseAttrType(int nValue);
    void ChangeAttrType(const CWordArray& newValues, const CWordArray& oldValues);

    // Geometry of the whole set.
    CDRect GetOutRect() const;
    CDRect GetQuickOutRect() const;
    void MoveGraph(double dx, double dy, int nMode);
    int Stretch(const CDPoint& origin, double sx, double sy);
    void Slop(double dAngle);
    void Rotate(double dAngle);
    void Change2Dimision(CMatric* pMatrix);
    void ChangeCor(CDPoint reference, int nMode, double sx, double sy);
    int RegularPage(const CDRect& page);
    void Perspective(CDPoint* pCorners);
    void ChangeArt(CRingArray& out, int nKind, double a1, double a2);
    void ChangeComplex(tagTRANSCOMPLEXPARA* pPara);
    double GetMinGraphPtDist(const CDPoint& point, int& nRing) const;
    void SetInitLength(CArray<double, double>& lengths) const;
    double GetDistToStart(const CArray<double, double>& lengths, int nRing, int nFigure,
                          const CDPoint& point) const;

    // Drawing. Draw paints with the pen and brush the caller has selected:
    // closed sets filled (holes by the DC's fill mode), others as polylines.
    void Draw(CDC* pDC, const CPoint& clientOrg, const CDPoint& pageOrg, double sx, double sy) const;
    // The node handles of every figure and the control arms of Beziers.
    void DrawKnotRing(CDC* pDC, CDrawOutput* pOutput, const CDRect& clip) const;
    // 1 when every ring with figures ends where it starts; an empty set is closed.
    int IsClose() const;

    // Containment by the even-odd rule over all rings together, so a hole is a
    // hole whatever the sense of its ring.
    // 1 inside or on a ring, 0 outside.
    int IsPointInIt(CDPoint pt) const;
    // 1 inside, -1 outside, 0 on a ring; ambiguous is 1 when the ray met a
    // vertex or a tangent in a way that does not pair up.
    int IsPointInIt(CDPoint pt, int& ambiguous) const;
    // 1 inside, -1 outside, 0 when the figure's test point lies on a ring.
    int IsfigInIt(const tagFIGURE& fig) const;
    // The first non-zero IsfigInIt answer among the figures from the second on.
    int IsfigArrayInIt(const CFigureArray& figs) const;
    // Adds to out the rings that lie inside no other ring; out is not emptied.
    void GetOutRing(CRingArray& out) const;

    // Copies the rings of one attribute value with their direct holes; the
    // phase (0 first, 1 middle, 2 last, 3 single) manages the scratch nesting
    // table kept between the calls of one colour-by-colour selection.
    void GetAttrAllRing(CRingArray& out, int nValue, int nUnused, int nPhase);
    // Gives the innermost rings containing the point the attribute value;
    // 1 when some ring contains the point.
    int SetRingAttr(int nValue, CDPoint& point);

    // Clipping to a rectangle; both append to out. The open form keeps the
    // parts inside as open paths and answers 1 when anything lies inside; the
    // closed form closes each cut ring along the rectangle's sides.
    int CutUnCloseRing(CRingArray& out, CDRect& rect);
    int CutCloseRing(CRingArray& out, CDRect& rect);

    // Stored forms. The writers leave out empty rings with their attributes,
    // and rings a form cannot count, telling the user; the readers append
    // through AddNewRing(CFigureArray&) and stop where the data ends.
    // The document's ring stream; both return its byte count. The reader
    // marks the archive failed at a figure of a kind rings do not hold or
    // with a point beyond a billion millimetres (or no number).
    DWORD WriteToFile(CArchive& ar) const;
    DWORD ReadFromFile(CArchive& ar);
    // The user symbol library record.
    void SaveTo(CFile& file) const;
    void LoadFrom(CFile& file);
    // The ring record of the older document format.
    void LoadFromOld(CFile& file);
    // The clip-art library record, in 16-bit coordinates; the reader scales
    // the set to fit the height and width.
    void SaveTuKu(CArchive& ar) const;
    void LoadTuKu(CArchive& ar, double dHeight, double dWidth);

    // Export bodies in page millimetres; each returns 1.
    int WriteEps(CFile& file) const;
    int WritePlt(CFile& file) const;
    // Every entity written takes the handle and advances it.
    int WriteDXF(CFile& file, int& nHandle) const;

    // The figures of all rings back to back; figure j of ring i is
    // m_FigureArray[m_RingStart[i] + j]. Read directly by the node editor.
    CFigureArray m_FigureArray;
    CDWordArray m_RingStart;
    // Held 32 bits wide so that a ring of more than 65535 figures keeps its count.
    CDWordArray m_RingFigureNum;
    CWordArray m_RingAttr;
    // Parent ring per ring, kept between the calls of one colour-by-colour
    // selection; allocated with new[] and released by its owner or the destructor.
    int* m_pRingParent;

private:
    void ResetRingTables(int nGrowBy);
    void StartRing(int nFirstFigure, int nFigures);
};
