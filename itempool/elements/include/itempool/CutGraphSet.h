#pragma once
// One cut job: the rings of a page's elements as the cutter is to cut them,
// mirrored, scaled and hatch-filled, each element's rings one graph of this
// set (page 0, in the order prepared). The job is tiled into panels of the
// cutter's media and written as one job file per panel for the sender.
#include <itempool/GraphSet.h>
#include <itempool/HatchStyle.h>
#include <itempool/ItemPoolApi.h>

#include <geomstore/CutOutPara.h>
#include <geomstore/DeviceRecords.h>

#include <classlib/Array.h>
#include <classlib/File.h>
#include <classlib/String.h>

class CDC;
class CDrawOutput;
class CWnd;

class ITEMPOOL_API CCutGraphSet : public CGraphSet {
public:
    explicit CCutGraphSet(CItemPool* pOwner);
    ~CCutGraphSet() override;

    // Collects the rings of the page's elements (the selected ones, or all);
    // progress, when a window is given, goes to it as message 0x590.
    void PrepareCutData(CWnd* pProgress, tagCUTOUTPARA& para);
    // Mirrors and scales the rings by the job, fills them with the hatch
    // style of the job's colour when hatch fill is on, and keeps them as one
    // graph; contours go in as a graph of their own before it. Returns the
    // new graph's index, -1 when nothing was left to keep.
    int AddRingArray(CWnd* pProgress, int nPage, CRingArray& rings, tagCUTOUTPARA para, int nFlags);
    // The union of the graphs of the page, with the region when the region
    // flag is 1.
    CDRect GetAllEleRect(int nPage);

    // Writes one job file per panel of the media size (whole millimetres) and
    // appends their paths in panel order; the sender window, when given, is
    // told of each panel (0x43E, 0x43F, 0x440). Returns 1; 0 when a size is
    // below 1 mm or a job file could not be made or written: the user is
    // told and no job file is left or listed.
    int CutOut(CWnd* pSender, CStringArray& files, int nFirstSize, int nSecondSize, tagCUTOUTPARA& para,
               tagCUTTERPARA& cutter, tagCOMMPARA& port);
    // The panel's rings into the open job file; 0 when the file could not be
    // written.
    int CutPage(CWnd* pSender, CFile& file, CDrawOutput* pOutput, CDRect& panel, int nPage, int bStraight,
                int nPrecision);
    // The preview of the tiling: each panel framed in red with its number,
    // the panels one after another along x.
    void DrawCut(CDC* pDC, CDrawOutput* pOutput, CDRect& scratch, int nUnused, int nFirstSize, int nSecondSize,
                 tagCUTOUTPARA& para);
    void DrawPage(CDC* pDC, CDrawOutput* pOutput, CDRect& panel, int nPanel, int bTurn);

    // The contours of one region (an outer ring and its holes): the first
    // firstDistance inside the outline, each further one stepDistance further
    // in (both at least 0.1 mm), each contour a ring of its own.
    static void GetOneRegionRingResult(CWnd* pProgress, CRingArray& out, CRingArray& region, double firstDistance,
                                       double stepDistance, int nCornerMode);

    // 1: the job's extent takes in the cut region (the origin mode).
    int m_nRegionFlag;
    // The cut region, page millimetres.
    CDRect m_CutRect;

private:
    void TransformByJob(CRingArray& rings, const tagCUTOUTPARA& para) const;
    // The style's contours inside the rings as a graph of their own.
    void AddContourGraph(CWnd* pProgress, int nPage, CRingArray& rings, const tagCHATCHSTYLE& style, int nFlags);
    // Appends the style's hatch lines across the rings, each an open ring.
    void AddHatchRings(CWnd* pProgress, CRingArray& rings, const tagCHATCHSTYLE& style);
    // The panels of the extent, row by row, columns inside.
    void TilePanels(int nFirstSize, int nSecondSize, int bAxisSwap, BOOL bPreview, CArray<CDRect, CDRect>& panels,
                    int& nColumns);
    // One panel's job file, made in the folder; FALSE when it could not be
    // made or written whole (nothing is left of it then).
    BOOL WritePanel(CWnd* pSender, CDrawOutput& output, CDRect panel, int nPanel, LPCSTR pszFolder,
                    tagCUTOUTPARA& job, tagCUTTERPARA& cutter, tagCOMMPARA& port, CString& path);
};
