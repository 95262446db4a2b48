/*
 * Holds what a document has apart from its elements: page size, background grid, snap settings and
 * the user origin with its axes. The page size is read from the settings file on construction and
 * written back on destruction, so it carries over to the next document. Changing the page rebuilds
 * the nine candidate origins and resets the user origin, and SetNewCenter then picks among them or
 * takes a free point. DrawCenterPoint marks the chosen origin in a view. The element-related
 * methods are plain defaults for derived documents to override.
 */
#include <panelkit/BaseDoc.h>

#include <itempool/SettingsFile.h>

#include <geomstore/DrawOutput.h>

#include <cmath>
#include <cstdio>

namespace {

const char PAGE_SECTION[] = "PAGE SIZE";
const UINT DEFAULT_PAGE_WIDTH = 2100;
const UINT DEFAULT_PAGE_HEIGHT = 2970;
const short GRID_COLOR_INDEX = 15;
const int GRID_COLOR = 0x00FFFFFF;
const double GRID_STEP = 50.0;
const double MIN_SNAP_DIST = 5.0;
const int SNAP_MARK_COLOR = 0x0000FFFF;
const int CAPTURE_RADIUS = 5;
const int CENTRE_MARK_PIXELS = 10;
const COLORREF CENTRE_PEN_COLOR = 0x00FF0000;
const COLORREF CENTRE_LABEL_COLOR = 0x00008000;
const int CENTRE_LABEL_HEIGHT = -10;
const int ORIGIN_LABEL_SHIFT = 6;

CString SettingsPath()
{
    CString path;
    GetINIFileName(path);
    return path;
}

// The offset turned by the angle about the origin and added to it.
CDPoint Turned(CDPoint origin, double dAngle, double dx, double dy)
{
    return origin + CDPoint(dx, dy).GetRotate(dAngle);
}

void CreateLabelFont(CFont& font)
{
    LOGFONTA logFont = {};
    if (SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(logFont), &logFont, 0)) {
        // A negative height asks Windows for the character height without the internal leading.
        // The fixed font below is used when either the query or the creation fails.
        logFont.lfHeight = CENTRE_LABEL_HEIGHT;
        if (font.CreateFontIndirect(&logFont))
            return;
    }
    font.CreateFont(CENTRE_LABEL_HEIGHT, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
}

} // namespace

IMPLEMENT_DYNCREATE(CBaseDoc, CDocument)

BEGIN_MESSAGE_MAP(CBaseDoc, CDocument)
END_MESSAGE_MAP()

CBaseDoc::CBaseDoc()
    : m_nGridFollowZoom(0),
      m_nKeyPointSnap(0),
      m_nGridSnap(0),
      m_dMinSnapDist(MIN_SNAP_DIST),
      m_dwSnapKinds(0),
      m_nSnapMarkColor(SNAP_MARK_COLOR),
      m_nCaptureRadius(CAPTURE_RADIUS),
      m_nShowGrid(0),
      m_nBakModified(0),
      m_UserOrg(0.0, 0.0),
      m_dAxisAngle(0.0),
      m_nAxisDirect(AXIS_RIGHT_UP),
      m_nShowCenter(0)
{
    // The page size must come first, because the grid origin is computed from the page rectangle.
    // The candidate origins are not filled here; they stay empty until SetInitMaybeCenter runs.
    GetInitPageSize();
    SetBackGridInitData();
    SetSnapParaInitData();
}

CBaseDoc::~CBaseDoc()
{
    // Each document writes its size as it goes, so with several open the last one destroyed
    // decides the size stored.
    SetLastPageSize();
}

CDRect CBaseDoc::GetAllOutRect(int)
{
    return m_PageRect;
}

int CBaseDoc::GetMaxPageNumber()
{
    return 1;
}

// Does nothing here; CSingleEleDoc overrides it, as it does ResetFirstSel and Serialize.
void CBaseDoc::WriteGraveFile(CFile&, CMatric*, tagCUTTERPARA&, int, int, int, int, int) {}

void CBaseDoc::ResetFirstSel(int) {}

void CBaseDoc::Serialize(CArchive&) {}

BOOL CBaseDoc::IsModified()
{
    return CDocument::IsModified();
}

void CBaseDoc::SetModifiedFlag(BOOL bModified)
{
    CDocument::SetModifiedFlag(bModified);
    // The copy follows only changes made through this method.
    m_nBakModified = bModified;
}

BOOL CBaseDoc::OnNewDocument()
{
    return CDocument::OnNewDocument() ? 1 : 0;
}

void CBaseDoc::GetInitPageSize()
{
    const CString path = SettingsPath();
    // A missing file or key yields the default, so a first start gets a page of 2100 by 2970.
    const UINT width = GetPrivateProfileIntA(PAGE_SECTION, "WIDTH", DEFAULT_PAGE_WIDTH, path);
    const UINT height = GetPrivateProfileIntA(PAGE_SECTION, "HEIGHT", DEFAULT_PAGE_HEIGHT, path);
    m_PageRect = CDRect(0.0, 0.0, static_cast<double>(width), static_cast<double>(height));
}

void CBaseDoc::SetLastPageSize()
{
    const CString path = SettingsPath();
    char text[32];
    // The fraction is cut off, not rounded: a width of 2100.7 is stored as 2100. Reading takes
    // whole numbers too.
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(m_PageRect.Width()));
    WritePrivateProfileStringA(PAGE_SECTION, "WIDTH", text, path);
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(m_PageRect.Height()));
    WritePrivateProfileStringA(PAGE_SECTION, "HEIGHT", text, path);
}

// The height comes before the width, the reverse of the order in the rectangle. An origin or axis
// angle set by the user is lost, as SetInitMaybeCenter resets both.
void CBaseDoc::ChangePageSize(double dHeight, double dWidth)
{
    m_PageRect = CDRect(0.0, 0.0, dWidth, dHeight);
    SetInitMaybeCenter();
    UpdateAllViews(nullptr, 1, nullptr);
}

void CBaseDoc::SetBackGridInitData()
{
    m_BackGrid.nColorIndex = GRID_COLOR_INDEX;
    m_BackGrid.nColor = GRID_COLOR;
    m_BackGrid.dHorzLineDist = GRID_STEP;
    m_BackGrid.dVertLineDist = GRID_STEP;
    m_BackGrid.nCenterKind = 1;
    // The middle of the page at the time of the call: (1050, 1485) for 2100 by 2970.
    m_BackGrid.ptOrigin = CDPoint((m_PageRect.left + m_PageRect.right) / 2, (m_PageRect.top + m_PageRect.bottom) / 2);
    m_nGridFollowZoom = 0;
    m_nShowGrid = 0;
}

void CBaseDoc::SetSnapParaInitData()
{
    m_nKeyPointSnap = 0;
    m_nGridSnap = 0;
    m_dMinSnapDist = MIN_SNAP_DIST;
    m_dwSnapKinds = 0;
    m_nSnapMarkColor = SNAP_MARK_COLOR;
    m_nCaptureRadius = CAPTURE_RADIUS;
}

// The candidates are the corners, the edge middles and the centre of the page, row by row, so
// index 4 is the centre. On a page of 2100 by 2970, row 1 and column 2 give (2100, 1485). The page
// is taken to start at (0, 0), as both places that set it here do.
void CBaseDoc::SetInitMaybeCenter()
{
    const double w = m_PageRect.Width();
    const double h = m_PageRect.Height();
    m_MaybeCenter.RemoveAll();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m_MaybeCenter.Add(CDPoint(w * column / 2, h * row / 2));
    m_UserOrg = CDPoint(0.0, 0.0);
    m_dAxisAngle = 0.0;
    m_nAxisDirect = AXIS_RIGHT_DOWN;
}

void CBaseDoc::GetInitMaybeCenter(CArray<CDPoint, CDPoint>& points)
{
    points.RemoveAll();
    points.SetSize(0, 8);
    for (int i = 0; i < m_MaybeCenter.GetSize(); ++i)
        points.Add(m_MaybeCenter[i]);
}

// With bSnap the caller's point is overwritten by the nearest candidate; without it the point is
// taken as given. With no candidates a snap changes nothing.
void CBaseDoc::SetNewCenter(CDPoint& point, int bSnap)
{
    if (bSnap) {
        if (m_MaybeCenter.GetSize() == 0)
            return;
        int best = 0;
        double bestDist = (m_MaybeCenter[0] - point).GetLength();
        for (int i = 1; i < m_MaybeCenter.GetSize(); ++i) {
            const double dist = (m_MaybeCenter[i] - point).GetLength();
            // The strict comparison keeps the earlier candidate when two are equally near. On a
            // page of 2100 by 2970 the point (900, 1400) goes to the centre (1050, 1485), about
            // 172 away.
            if (dist < bestDist) {
                bestDist = dist;
                best = i;
            }
        }
        point = m_MaybeCenter[best];
    }
    // An unchanged origin causes neither a beep nor a redraw.
    if (point == m_UserOrg)
        return;
    m_UserOrg = point;
    MessageBeep(0);
    UpdateAllViews(nullptr, 0, nullptr);
}

void CBaseDoc::DrawCenterPoint(CDC* pDC, CDrawOutput* pOutput, CDRect& clip)
{
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    CPen blue(PS_SOLID, 0, CENTRE_PEN_COLOR);
    // The first selection returns the pen the device context came with. It has to be selected
    // again before the local pens are destroyed on return, since GDI does not delete a pen still
    // in use.
    HPEN hOld = pDC->SelectObject(&black);
    pDC->SelectObject(&blue);
    DrawCenterPoint(pDC, pOutput, clip, m_UserOrg, m_dAxisAngle, 1);
    pDC->SelectObject(hOld);
}

void CBaseDoc::DrawCenterPoint(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDPoint origin, double dAngle,
                               int bLabels)
{
    // The arm length is set in pixels and converted to page units, so the mark keeps its size on
    // screen at any show scale.
    const double r = pOutput->CPtoPP(CENTRE_MARK_PIXELS);
    pOutput->DrawLine(pDC, clip, Turned(origin, dAngle, -r, 0), Turned(origin, dAngle, r, 0));
    pOutput->DrawLine(pDC, clip, Turned(origin, dAngle, 0, -r), Turned(origin, dAngle, 0, r));
    if (!bLabels)
        return;

    CFont font;
    CreateLabelFont(font);
    HFONT hOldFont = pDC->SelectObject(&font);
    const COLORREF oldColor = pDC->SetTextColor(CENTRE_LABEL_COLOR);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);

    // The sign turns the X arrow towards the side the axis grows to. With r = 40 and no turn, the
    // barbs run from (30, 5) and (30, -5) to the tip (40, 0), or from x = -30 to -40 for a left
    // axis.
    const double sx = m_nAxisDirect == AXIS_RIGHT_UP || m_nAxisDirect == AXIS_RIGHT_DOWN ? 1.0 : -1.0;
    const CDPoint xTip = Turned(origin, dAngle, sx * r, 0);
    pOutput->DrawLine(pDC, clip, Turned(origin, dAngle, sx * 3 * r / 4, r / 8), xTip);
    pOutput->DrawLine(pDC, clip, Turned(origin, dAngle, sx * 3 * r / 4, -r / 8), xTip);
    // Text is placed in client pixels, so the tip is converted first; the letters stay upright
    // when the axes are turned.
    const CPoint xLabel = pOutput->PPtoCP(xTip);
    pDC->TextOut(xLabel.x, xLabel.y, "X", 1);

    const CPoint oLabel = pOutput->PPtoCP(origin);
    pDC->TextOut(oLabel.x - ORIGIN_LABEL_SHIFT, oLabel.y, "O", 1);

    // The downward directions take the positive sign, so the Y arrow then points towards growing
    // page y.
    const double sy = m_nAxisDirect == AXIS_RIGHT_DOWN || m_nAxisDirect == AXIS_LEFT_DOWN ? 1.0 : -1.0;
    const CDPoint yTip = Turned(origin, dAngle, 0, sy * r);
    pOutput->DrawLine(pDC, clip, Turned(origin, dAngle, r / 8, sy * 3 * r / 4), yTip);
    pOutput->DrawLine(pDC, clip, Turned(origin, dAngle, -r / 8, sy * 3 * r / 4), yTip);
    const CPoint yLabel = pOutput->PPtoCP(yTip);
    pDC->TextOut(yLabel.x, yLabel.y, "Y", 1);

    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    // The old font goes back before the local one is destroyed at the end of the method.
    pDC->SelectObject(hOldFont);
}
