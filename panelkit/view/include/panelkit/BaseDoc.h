#pragma once
// The document base of the design view: what every design document has whatever its
// elements are: the page, the guide lines, the background grid, the snap settings, the
// user coordinate system and the nine candidate points the user origin can snap to.
#include <panelkit/PanelkitApi.h>

#include <classlib/Array.h>
#include <classlib/DocView.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomstore/BackGrid.h>
#include <itempool/HintLineSet.h>

class CDrawOutput;
class CFile;
class CMatric;
struct tagCUTTERPARA;

// Snap kinds: which points the cursor snaps to.
enum : DWORD {
    SNAP_HINTCROSS = 0x01,
    SNAP_HINTLINE = 0x02,
    SNAP_ENDPOINT = 0x04,
    SNAP_MIDPOINT = 0x08,
    SNAP_CENTRE = 0x10,
    SNAP_ARCEXTREME = 0x20
};

// Axis directions of the user coordinates.
enum {
    AXIS_RIGHT_UP = 0,
    AXIS_RIGHT_DOWN = 1,
    AXIS_LEFT_UP = 2,
    AXIS_LEFT_DOWN = 3
};

class PANELKIT_API CBaseDoc : public CDocument {
    DECLARE_DYNCREATE(CBaseDoc)
public:
    CBaseDoc();
    ~CBaseDoc() override;

    // Added operations; the element document gives them their meaning.
    virtual CDRect GetAllOutRect(int nPage);
    virtual int GetMaxPageNumber();
    virtual void WriteGraveFile(CFile& file, CMatric* pMatrix, tagCUTTERPARA& device, int n1, int n2, int n3,
                                int n4, int n5);
    virtual void ResetFirstSel(int nID);

    void Serialize(CArchive& ar) override;
    BOOL IsModified() override;
    // Sets the backup flag to the same value.
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    BOOL OnNewDocument() override;

    int GetBakModifiedFlag() const { return m_nBakModified; }
    void SetBakModifiedFlag(int nFlag) { m_nBakModified = nFlag; }
    void GetPageRect(CDRect* pRect) const { *pRect = m_PageRect; }
    void SetPageRect(CDRect* pRect) { m_PageRect = *pRect; }
    // Height first: the page becomes (0, 0) - (width, height); every view fits it anew.
    void ChangePageSize(double dHeight, double dWidth);

    void SetBackGridInitData();
    void SetSnapParaInitData();
    // The nine candidate origin points of the page; resets the user coordinates.
    void SetInitMaybeCenter();
    void GetInitMaybeCenter(CArray<CDPoint, CDPoint>& points);
    // With bSnap the point first moves to the nearest candidate (the first of equally
    // near ones); a new origin beeps and refreshes every view.
    void SetNewCenter(CDPoint& point, int bSnap);
    // The user origin's cross with its axis arrows in a blue pen.
    void DrawCenterPoint(CDC* pDC, CDrawOutput* pOutput, CDRect& clip);
    // The cross in the caller's pen, turned by the angle; bLabels adds the arrows and names.
    void DrawCenterPoint(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDPoint origin, double dAngle, int bLabels);

    CDRect m_PageRect;
    CHintLineSet m_HintLineSet;
    tagBACKGRID m_BackGrid;
    int m_nGridFollowZoom;
    int m_nKeyPointSnap;
    int m_nGridSnap;
    double m_dMinSnapDist;
    DWORD m_dwSnapKinds;
    int m_nSnapMarkColor;
    int m_nCaptureRadius;
    int m_nShowGrid;
    int m_nBakModified;
    CArray<CDPoint, CDPoint> m_MaybeCenter;
    CDPoint m_UserOrg;
    double m_dAxisAngle;
    int m_nAxisDirect;
    // The centre-mark flag: the user origin's mark is drawn over the page while it is set.
    int m_nShowCenter;

protected:
    void GetInitPageSize();
    void SetLastPageSize();

    DECLARE_MESSAGE_MAP()
};
