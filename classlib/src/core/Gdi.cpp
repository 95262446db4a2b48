/*
 * Wraps Win32 GDI handles in C++ owners: CGdiObject holds a drawing object such as a pen, font or
 * region, and CDC holds a device context. Creation methods pass the new handle to Attach, so a
 * null handle from a failed call comes back as FALSE and leaves the wrapper as it was. CGdiObject
 * deletes whatever it holds when destroyed, while CDC deletes only a context it created, as
 * recorded in m_bOwned. Drawing and query methods forward m_hDC to the matching API call, so a CDC
 * must hold a handle before they are used.
 */
#include <classlib/Gdi.h>

#include <cstring>

namespace {

// Lets callers pass no CDC: ::CreateCompatibleDC, for one, takes a null handle as a request for a
// context that matches the screen.
HDC HdcOf(const CDC* pDC) { return pDC ? pDC->m_hDC : nullptr; }

} // namespace

CGdiObject::CGdiObject() : m_hObject(nullptr) {}

// Call Detach first if the handle must outlive this object. A pen, brush or font should be
// selected out of its device context before this runs.
CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    // Refuses a second handle, because overwriting m_hObject would lose the first, and a null one,
    // which is how a failed creation call arrives here.
    if (m_hObject || !hObject)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

// Ownership passes to the caller; the destructor then finds null and deletes nothing.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach clears m_hObject before the API call runs, so the member never keeps a deleted handle
    // and the object can be filled again.
    return ::DeleteObject(Detach());
}

// The destructor treats a stock handle like any other; GDI documents deleting stock objects as
// unnecessary but harmless.
BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }

// A constructor cannot return the result of CreatePen, so after a failure the only sign is that
// m_hObject is still null.
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }

CBrush::CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename)
{
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC)
{
    // Without a CDC the screen's context is borrowed for its resolution. Only that one is released
    // below; a caller's context stays with the caller.
    HDC hDC = pDC ? pDC->m_hDC : ::GetDC(nullptr);
    LOGFONTA logFont = {};
    // nPointSize is in tenths of a point and an inch has 72 points, hence 720. At 96 dpi a size of
    // 90 gives 90 * 96 / 720 = 12, stored as -12; the minus sign asks for character height rather
    // than cell height.
    logFont.lfHeight = -MulDiv(nPointSize, ::GetDeviceCaps(hDC, LOGPIXELSY), 720);
    logFont.lfCharSet = DEFAULT_CHARSET;
    // Cuts a long name to LF_FACESIZE - 1 characters and still terminates it.
    lstrcpynA(logFont.lfFaceName, lpszFaceName ? lpszFaceName : "", LF_FACESIZE);
    if (!pDC)
        ::ReleaseDC(nullptr, hDC);
    return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONTA* pLogFont) const { return GetObject(sizeof(LOGFONTA), pLogFont); }

// The bitmap takes its colour format from pDC. A fresh memory context holds a monochrome bitmap,
// so pass the context that will finally be drawn to.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(HdcOf(pDC), nWidth, nHeight));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName)
{
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(2));
    // Stops on a null module, since LoadBitmapA would then look among the system's predefined
    // bitmaps instead.
    return module && Attach(::LoadBitmapA(module, lpszResourceName));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }

// These dimensions are a note kept with the bitmap in units of 0.1 mm; they do not change its size
// in pixels.
CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    SIZE old = {0, 0};
    ::SetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), nWidth, nHeight, &old);
    return old;
}

CSize CBitmap::GetBitmapDimension() const
{
    SIZE size = {0, 0};
    ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &size);
    return size;
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode)
{
    return Attach(::CreatePolygonRgn(lpPoints, nCount, nPolyFillMode));
}

// The result is written into the region this object already holds, so one must be created first,
// even an empty one. pRgn2 may be null for RGN_COPY, which reads only pRgn1; the return value is
// the kind of region, not a BOOL.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    HRGN second = pRgn2 ? static_cast<HRGN>(pRgn2->m_hObject) : nullptr;
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn1->m_hObject), second, nCombineMode);
}

BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }

int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect); }

BOOL CPalette::CreatePalette(const LOGPALETTE* lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }

CDC::CDC() : m_hDC(nullptr), m_bPrinting(FALSE), m_bOwned(FALSE) {}

CDC::~CDC()
{
    // A borrowed context is left alone, because whoever obtained it must give it back in the
    // matching way.
    if (m_bOwned)
        DeleteDC();
}

BOOL CDC::Attach(HDC hDC)
{
    if (m_hDC || !hDC)
        return FALSE;
    m_hDC = hDC;
    // Attached handles count as borrowed; the creating methods raise the flag afterwards.
    m_bOwned = FALSE;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = nullptr;
    m_bOwned = FALSE;
    return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    if (!Attach(::CreateCompatibleDC(HdcOf(pDC))))
        return FALSE;
    // Must follow Attach, which resets the flag; set earlier, it would be lost and the destructor
    // would not delete the context.
    m_bOwned = TRUE;
    return TRUE;
}

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const DEVMODEA* lpInitData)
{
    if (!Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData)))
        return FALSE;
    m_bOwned = TRUE;
    return TRUE;
}

// Acts on borrowed handles too, as m_bOwned is not consulted. A context from GetDC belongs to
// ReleaseDC, so use Detach for that one.
BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

// Returns the object that was selected before; keep it and select it back before deleting the new
// one.
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }

HPEN CDC::SelectObject(HPEN hPen) { return static_cast<HPEN>(::SelectObject(m_hDC, hPen)); }

HBRUSH CDC::SelectObject(HBRUSH hBrush) { return static_cast<HBRUSH>(::SelectObject(m_hDC, hBrush)); }

HFONT CDC::SelectObject(HFONT hFont) { return static_cast<HFONT>(::SelectObject(m_hDC, hFont)); }

HBITMAP CDC::SelectObject(HBITMAP hBitmap) { return static_cast<HBITMAP>(::SelectObject(m_hDC, hBitmap)); }

// Selecting a region sets the clip area. GDI works on a copy, so the region can be deleted
// afterwards, and the result is the region's complexity instead of an earlier handle.
int CDC::SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(pRgn->m_hObject)); }

HGDIOBJ CDC::SelectStockObject(int nIndex) { return ::SelectObject(m_hDC, ::GetStockObject(nIndex)); }

// Selecting alone does not map the colours to the device; RealizePalette has to follow.
HPALETTE CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    return ::SelectPalette(m_hDC, static_cast<HPALETTE>(pPalette->m_hObject), bForceBackground);
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

CPoint CDC::MoveTo(int x, int y)
{
    POINT old = {0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }

BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }

// Each entry of lpPolyPoints says how many points its line takes from lpPoints: counts of 3 and 2
// use five points in a row.
BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
{
    return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, static_cast<DWORD>(nCount));
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
    return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }

// The first four values bound the ellipse; the last four are points whose radial lines mark where
// the arc starts and ends.
BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject)); }

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}

void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }

BOOL CDC::InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, static_cast<HRGN>(pRgn->m_hObject)); }

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // An opaque text call with no characters just fills the rectangle with the background colour,
    // which saves creating a brush. The old colour is put back so later text output is unaffected.
    COLORREF old = ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

// pSrcDC may be null for raster operations that read no source, such as BLACKNESS.
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, HdcOf(pSrcDC), xSrc, ySrc, dwRop);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, HdcOf(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }

int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }

COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }

int CDC::SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }

int CDC::SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }

int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old = {0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

// nCount is in bytes, so a two-byte character counts as two.
BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }

// With DT_CALCRECT in nFormat the text is only measured and lpRect is changed to fit it.
int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

// Measures with the font currently selected, so select the font first; a failed call leaves 0 by
// 0.
CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const
{
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
    return size;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRICA lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }

int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
