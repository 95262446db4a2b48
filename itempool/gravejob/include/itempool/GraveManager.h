#pragma once
// The engraving records of a document's elements: one record per element and
// tool, filed under the element's id, and the table of the distinct tools the
// records name with a use count each. Embedded in every element set.
#include <itempool/GraveRecords.h>
#include <itempool/GraveFileRecord.h>
#include <itempool/HatchStyle.h>
#include <itempool/ItemPoolApi.h>

#include <geomstore/CorrespondingCollect.h>
#include <geomstore/DeviceRecords.h>

#include <classlib/Array.h>
#include <classlib/File.h>
#include <classlib/Object.h>
#include <classlib/String.h>
#include <geomath/DPoint.h>

class CArchive;
class CDC;

// A part of an element whose paths broke their tool's reach even when made
// again, and were left out: the box of the part and the first point found
// beyond the reach, in page millimetres. The same for a part of the region
// that no path of the tool reaches (the tool too big for it): its box and a
// point of its outline.
struct tagGRAVELEFTOUT {
    int nEleID;
    CDRect box;
    CDPoint at;
};
class CDrawOutput;
class CPen;
class CItemPool;
class CWnd;

class ITEMPOOL_API CGraveManager {
public:
    CGraveManager();
    ~CGraveManager();
    CGraveManager(const CGraveManager&) = delete;
    CGraveManager& operator=(const CGraveManager&) = delete;

    void ClearAll();
    // Takes ownership of the record and files it under the element; returns its id.
    int AddAnGraveData(int nEleID, tagGRAVEDATA* pData);
    // Appends the element's records (still owned here); 1 when there was one.
    int GetGraveData(int nEleID, CObArray& records);
    int IsGraveHasData(int nEleID);
    int RemoveGraveData(int nEleID);

    // Returns the index of an equal tool (its use count raised) or of the
    // newly added copy, whose use count starts at 1.
    int AddKnife(tagGRAVEKNIFEPARA& knife);
    void RemoveKnife(int nKnife);
    void GetKnifePara(tagGRAVEKNIFEPARA& knife, int nKnife);
    // One record per listed index (max(1, count) records of room); the id
    // field of each copy holds its index.
    void GetKnifeParas(tagGRAVEKNIFEPARA* pKnives, CWordArray& knifeIndexes);
    // The distinct tools of the engraving (not laser) records of the elements.
    int GetKnifeNumbers(CWordArray& knifeIndexes, CWordArray& eleIDs);

    // Readies a new record for a preparation with the style: empty paths, the
    // style's mode, kind and passes, and its depth plus the extra depth (a
    // laser style's depth field is copied as it is).
    void InitSetGraveData(tagGRAVEDATA* pData, tagGRAVEKNIFESTYLE& style, double dExtraDepth);

    // V-carve results of a ring set. Both put the rings into inside-out
    // travel order, run the 3D engines region by region with the tool's
    // angle, the depth d and half the tool's smallest width, and append the
    // paths with the region number n for each. A tool that cannot V-carve
    // (see IsVCarveKnife) and an empty set append nothing and give 0.
    // With bSkipOuter the path along a top-level region's outer ring is left out.
    double Get3DEdgeResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& counts, CRingArray& rings,
                           CWordArray& regionNumbers, int n, CArray<tagSURFACEPARA>& surfaces,
                           CArray<C3DDPoint>& secondPoints, tagGRAVEKNIFEPARA& knife, double d, double dCorner,
                           int bSkipOuter);
    // Also clears each flat bottom (style 0 to 3 hatching, 5 contours) with
    // lines (1 - r) times the tool's smallest width apart, and adds the floor
    // rings to bottom. With bLayers and T > d the floor is carved again in
    // layers of at most d until the depth T, when d is a step the path
    // operations accept. Gives the first pass's result for the last region.
    double Get3DResult(CWnd* pProgressWnd, CArray<C3DDPoint>& points, CWordArray& counts, CRingArray& rings,
                       CRingArray& bottom, CWordArray& regionNumbers, int n, CArray<tagSURFACEPARA>& surfaces,
                       CArray<C3DDPoint>& secondPoints, int nStyle, double r, tagGRAVEKNIFEPARA& knife, double d,
                       double dContour, double dMargin, double dCorner, int bLayers, double T, double E);
    // 1 for a pointed tool (type 0 or 1) whose angle lies strictly between 0
    // and 90 degrees; the tool field of other types is no angle.
    static int IsVCarveKnife(tagGRAVEKNIFEPARA& knife);

    void MoveEle(int nEleID, CDPoint& offset);
    void MoveGravePath(tagGRAVEDATA* pData, CDPoint& offset);
    double GetEleMaxHeight(int nEleID);

    // Tool geometry (GraveKnifeWidth.h has the free functions): the smallest
    // width the tool clears; its cutting width at the style's depth (0.1 for
    // less than 0.00001); the depth at which it cuts the half width.
    double GetMinKnifeWidth(tagGRAVEKNIFEPARA& knife);
    double GetSuitableAddDist(tagGRAVEKNIFEPARA& knife, tagGRAVEKNIFESTYLE& style);
    double ChangeWidthToHeight(tagGRAVEKNIFEPARA& knife, double dHalfWidth);

    // 2D hatch paths of every region of the rings (an outer ring with its
    // holes), appended with the region number n for every path and z for
    // every point. Get2DResult hatches continuously at the angle of the hatch
    // mode (1 90 degrees, 2 45, 3 135, else 0) and leaves the rings in
    // inside-out travel order. Both return 0, appending nothing, when the
    // spacing is refused (below GRAVE_MIN_STEP), else 1.
    int GetNew2DResult(CGravePointArray& points, CWordArray& pathCounts, CRingArray& rings,
                       CWordArray& regionNumbers, int n, double dAngle, double dJoin, double dSpacing, double z,
                       int bContinue, double E);
    int Get2DResult(CGravePointArray& points, CWordArray& pathCounts, CRingArray& rings, CWordArray& regionNumbers,
                    int n, int nHatchMode, double dJoin, double dSpacing, double z, double E);

    // Laser lines of the rings at the hatch angle of the mode (as above; 25
    // and others 0), z 0 and region 1 for every path. Path kind 0 strokes left
    // to right, 1 alternating, 2 block by block, 3 the narrow parts only
    // (narrower than the width). Returns 0 when the spacing is refused.
    int GetLaser2DResult(CWnd* pWnd, CGravePointArray& points, CWordArray& pathCounts, CRingArray& rings,
                         CWordArray& regionNumbers, int nMode, int nPathKind, double dWidth, double dSpacing);
    // Fills the record, made and filed by the caller, with the rings of one
    // colour in that colour's hatch style: contour rings (mode 5), or lines
    // at the hatch angle, crossed at a right angle for a cross hatch (mode 0).
    // Returns the record's path count, or -1 when the hatch spacing is refused.
    int PrepareLaserPartFill(CWnd* pWnd, tagGRAVEDATA* pData, CRingArray& rings, tagGRAVEKNIFESTYLE& style,
                             tagCHATCHSTYLE& hatch);
    // Files under the element one laser record that sweeps the rings; a
    // raised style first adds the rectangle to the rings, so the material
    // around the shapes goes. Returns 1, or 0 (nothing filed) when the line
    // spacing is refused.
    int PrepareLaserSwapData(CWnd* pWnd, CRingArray& rings, int nEleID, tagGRAVEKNIFESTYLE& style, CDRect& rect);

    // Drilling. A hole of radius R at depth d with a tool of half width b
    // whose flat cut is c wide: a plunge, then circles growing by c until the
    // tool reaches the hole's edge. Each hole is one path (longer ones cut
    // into pieces of GRAVE_MAX_PATH_POINTS). All return 0, appending nothing,
    // when a step, spacing or pitch is refused, else 1.
    int GetDrillPoint(CGravePointArray& points, CWordArray& pathCounts, CWordArray& regionNumbers, int nRegion,
                      CDPoint& centre, double R, double b, double c, double d);
    // Holes along the run: a given number, at a spacing or at every node (the
    // style's placement mode), each with the next value of the counter.
    int GetDrillContour(CGravePointArray& points, CWordArray& pathCounts, CWordArray& regionNumbers,
                        int& nRegion, CFigureArray& contour, tagGRAVEKNIFESTYLE& style, double R, double b, double c,
                        double d);
    // Holes in the inside intervals of rows across the rings, centred in each
    // interval or on a (staggered) grid; hole k gets region counter + 1.
    int GetDrillMatrix(CGravePointArray& points, CWordArray& pathCounts, CRingArray& rings,
                       CWordArray& regionNumbers, int& nRegion, tagGRAVEKNIFESTYLE& style, double b, double c,
                       double dUnused);
    // Rows of plunges in every region of the rings, all with region n.
    int GetSetHoleResult(CGravePointArray& points, CWordArray& pathCounts, CRingArray& rings,
                         CWordArray& regionNumbers, int n, double dPitch, double dRowSpacing, double dDepth,
                         double dAngle, int nRowMode);

    // The tool table and the engraving records in the document stream; each
    // returns the bytes it handled. Knives read are appended to the tool
    // table, and the knife indices of the records read after them refer to
    // those appended entries. A record that names no such knife, or whose
    // lists disagree, marks the archive failed; records of an element id
    // below 0 are read and dropped.
    DWORD WriteKnifeToFile(CArchive& ar);
    DWORD LoadKnifeFromFile(CArchive& ar);
    DWORD WriteGraveDataToFile(CArchive& ar, int nEleID);
    DWORD ReadGraveDataFromFile(CArchive& ar, int nEleID, int nVersion);

    // Makes and files the engraving records of an element's rings with the
    // style and its two tools: the paths region by region in machining
    // order, the rings oriented, their leads added. Returns 0 when the rings
    // are not closed and the mode needs them closed (nothing changes), else 1.
    int PrepareGraveData(CWnd* pWnd, CRingArray& rings, int nEleID, tagGRAVEKNIFESTYLE& style,
                         tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife, int nDirection,
                         double dExtraDepth, int bReplace);
    // The paths of one region for the first record and the second (which may
    // be null), by the style's main and second mode. Sharp corners flatten
    // the rings in place; some modes switch the style's compensation on.
    // Hatching, contour-parallel and flat-bottom paths are held to their
    // tool's reach in the region (the V-carve engines hold their own): paths
    // that break it are made again from the region made simple, and left
    // out, the part noted, when they break it even so.
    void PrepareLastGraveData(CWnd* pWnd, CRingArray& rings, int& nRegion, tagGRAVEKNIFESTYLE& style,
                              tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife, tagGRAVEDATA* pFirst,
                              tagGRAVEDATA* pSecond, double dExtraDepth);

    // Job bodies for the sender programs, in device steps, written at the
    // file's end: the engraving body (a tool table, then each tool's paths;
    // the file is left just after the table) and the laser body. Both return
    // 1, or 0 when a write failed.
    int WriteGraveToMachineFile(CFile& file, CMatric* pMatrix, tagCUTTERPARA& device, CWordArray& eleIDs,
                                int nUnused);
    int WriteGraveBeamfeedFile(CFile& file, CMatric* pMatrix, tagCUTTERPARA& device, CWordArray& eleIDs,
                               int nUnused);
    // The paths of one region of the record: with its depth and step, or, for
    // a laser, as a whole block with its repeat count and value.
    void WriteGraveToFile(CFile& file, CMatric* pMatrix, tagCUTTERPARA& device, tagGRAVEDATA* pData, int nRegion,
                          int nUnused, int bLaser);
    void WriteGraveToFile(CFile& file, CMatric* pMatrix, tagCUTTERPARA& device, tagGRAVEDATA* pData, int nRegion,
                          int nUnused, double dDepth, double dStep);
    // One path group per picture line that has dark runs, in the picture's dots.
    void GraveImageDataFile(CFile& file, CMatric* pMatrix, HDIB hDIB, CDRect& rect, tagGRAVEKNIFESTYLE& style);

    // Machine text files (G-code, HPGL, DXF) of the listed elements' records:
    // head, the records region by region (only those of the knife index when
    // it is not negative), tail. Returns 1, or 0 when a write failed.
    int WriteGraveTXTFile(CFile& file, CWordArray& eleIDs, tagGRAVEFILEPARA& para, CMatric& matrix, int nKnife);
    // One record's paths of one region; both return the running counter.
    int WriteGraveTXTFile(CFile& file, tagGRAVEDATA* pData, tagGRAVEFILEPARA& para, int nRegion, int nCounter,
                          CMatric& matrix);
    int WriteGraveTXTFile(CFile& file, tagGRAVEDATA* pData, tagGRAVEFILEPARA& para, int nRegion, int nCounter,
                          CMatric& matrix, double dDepth, double dStep);
    void GraveImageTxtFile(CFile& file, CMatric& matrix, HDIB hDIB, CDRect& rect, int& nCounter,
                           tagGRAVEFILEPARA& para, tagGRAVEKNIFESTYLE& style);
    // 1 when a record of the listed elements, of the knife index (any when
    // negative), has something the text file writes: a path or a ring of a
    // region, or a picture.
    int HasTXTCuts(CWordArray& eleIDs, int nKnife);
    // The path with its extension (after the last folder) replaced by the
    // next of .G01, .G02, ... since the last file was written.
    CString GenerateNewFile(CString& path);

    // Nearest-next travel order from the page origin: of the listed records
    // (positions in the record list; records without paths or rings are
    // dropped), or of one record's 3D paths with their region numbers.
    void SortGravePath(CWordArray& recordIndexes);
    void SortGravePath(tagGRAVEDATA* pData);

    // The preview through the renderer: every record filed under the element,
    // or one record; the matrix, when given, maps the stored points.
    void DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nEleID, CMatric* pMatrix);
    void DrawGraveResult(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagGRAVEDATA* pData, CMatric* pMatrix);

    // Picture engraving; both replace the element's earlier records. Lines:
    // one record keeping its own copy of the black-and-white picture, whose
    // lines are made when the job is written. Relief: the grey levels of the
    // picture as added become depths along smooth scan lines, and a style
    // with a frame adds a record cutting a rectangle around the picture with
    // the second tool. A picture the relief cannot read, a placement without
    // area or a refused line spacing files nothing.
    void PrepareImageGraveData(CWnd* pWnd, HDIB hDIB, int nEleID, tagGRAVEKNIFESTYLE& style,
                               tagGRAVEKNIFEPARA& knife);
    void PrepareImageMachineData(CWnd* pWnd, int nEleID, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& firstKnife,
                                 tagGRAVEKNIFEPARA& secondKnife);
    // The picture element screened to black and white with the style's
    // settings; the picture set keeps and draws it until its next screen.
    // Null when no screen can be made.
    HDIB ScreenPicture(int nEleID, const tagGRAVEKNIFESTYLE& style);

    // The parts the preparations left out since the list was last emptied,
    // and the parts of regions no path reaches; emptied together.
    const CArray<tagGRAVELEFTOUT, const tagGRAVELEFTOUT&>& GetLeftOutParts() const { return m_LeftOut; }
    void AddLeftOutPart(const tagGRAVELEFTOUT& part) { m_LeftOut.Add(part); }
    const CArray<tagGRAVELEFTOUT, const tagGRAVELEFTOUT&>& GetUnreachedParts() const { return m_Unreached; }
    void AddUnreachedPart(const tagGRAVELEFTOUT& part) { m_Unreached.Add(part); }
    void ClearLeftOutParts()
    {
        m_LeftOut.RemoveAll();
        m_Unreached.RemoveAll();
    }

    void SetItemPool(CItemPool* pItemPool) { m_pItemPool = pItemPool; }
    CItemPool* GetItemPool() const { return m_pItemPool; }
    int GetKnifeCount() const { return static_cast<int>(m_Knives.GetSize()); }

    CCorrespondingCollect m_EleRecords;
    CObArray m_Records;
    // Oldest first; held 32 bits wide, since a document can hold more than 65535 records.
    CDWordArray m_FreeIDs;
    CArray<tagGRAVEKNIFEPARA, const tagGRAVEKNIFEPARA&> m_Knives;
    int m_nFileCount;
    // Where the knives of the stream being read start in the tool table, and how many there are.
    int m_nStreamKnifeBase;
    int m_nStreamKnifeCount;
    CItemPool* m_pItemPool;
    // The last point a machine text file holds, for the writers that leave out what did not change.
    C3DDPoint m_TxtLastPoint;
    CArray<tagGRAVELEFTOUT, const tagGRAVELEFTOUT&> m_LeftOut;
    CArray<tagGRAVELEFTOUT, const tagGRAVELEFTOUT&> m_Unreached;

private:
    // The records of kind nKind (0 any) filed under the listed elements, in
    // list order; bSetEle files each under the element it was found for.
    void CollectRecords(CPtrArray& records, CWordArray& eleIDs, int nKind, int bSetEle);
    void RefreshPictureRect(tagGRAVEDATA* pData);
    void FillLaserColours(CWnd* pWnd, CRingArray& rings, int nBase, int nEleID, tagGRAVEKNIFESTYLE& style,
                          double dExtraDepth);
    tagGRAVEDATA* NewPreparedRecord(tagGRAVEKNIFESTYLE& style, int nMode, tagGRAVEKNIFEPARA& knife,
                                    double dExtraDepth);
    tagGRAVEDATA* FindRecord(int nRecordID, int& nAt) const;
    // PrepareLastGraveData's paths, unchecked; the floor a V-carve left goes
    // to pFloor when given.
    void MakeRegionPaths(CWnd* pWnd, CRingArray& rings, int& nRegion, tagGRAVEKNIFESTYLE& style,
                         tagGRAVEKNIFEPARA& firstKnife, tagGRAVEKNIFEPARA& secondKnife, tagGRAVEDATA* pFirst,
                         tagGRAVEDATA* pSecond, double dExtraDepth, CRingArray* pFloor);
    int NewRecordID();
    HDIB ScreenStoredPicture(int nEleID, const tagGRAVEKNIFESTYLE& style);

    void DrawGravePaths(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagGRAVEDATA* pData, CMatric* pMatrix);
    void DrawGraveRings(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagGRAVEDATA* pData, CMatric* pMatrix,
                        CPen& red, CPen& blue);
};
