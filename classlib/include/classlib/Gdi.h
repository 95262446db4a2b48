#pragma once
// Thin wrappers over GDI: one object per handle. A GDI object owns its handle and deletes it
// when destroyed; Detach gives the handle up. SelectObject returns the handle it replaced, so
// that selecting that handle back restores the DC.
#include <classlib/ClasslibApi.h>
#include <classlib/String.h>
#include <classlib/Types.h>

#include <windows.h>

class CLASSLIB_API CGdiObject {
public:
    CGdiObject();
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // Takes ownership of hObject; FALSE when this object already holds one or hObject is NULL.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // Stock objects are shared: Win32 ignores their deletion.
    BOOL CreateStockObject(int nIndex);
    int GetObject(int nCount, LPVOID lpObject) const;

    HGDIOBJ m_hObject;
};

class CLASSLIB_API CPen : public CGdiObject {
public:
    CPen() = default;
    // Leaves the pen empty (m_hObject NULL) when GDI refuses it.
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);
};

class CLASSLIB_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    // A solid brush; the second form a hatched one. Empty when GDI refuses.
    explicit CBrush(COLORREF crColor);
    CBrush(int nIndex, COLORREF crColor);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
};

class CDC;

class CLASSLIB_API CFont : public CGdiObject {
public:
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
    BOOL CreateFontIndirect(const LOGFONTA* lpLogFont);
    // nPointSize in tenths of a point, turned into the pixel height of pDC (the screen when NULL).
    BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC = nullptr);
    int GetLogFont(LOGFONTA* pLogFont) const;
};

class CLASSLIB_API CBitmap : public CGdiObject {
public:
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    // From the resource module (AfxGetResourceHandle).
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    int GetBitmap(BITMAP* pBitMap) const;
    // The dimension is a note kept with the bitmap in tenths of a millimetre; GDI does not use it.
    CSize SetBitmapDimension(int nWidth, int nHeight);
    CSize GetBitmapDimension() const;
};

class CLASSLIB_API CRgn : public CGdiObject {
public:
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode);
    // This region becomes pRgn1 combined with pRgn2 (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY);
    // returns the region type, ERROR on failure.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    int GetRgnBox(LPRECT lpRect) const;
};

class CLASSLIB_API CPalette : public CGdiObject {
public:
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    BOOL CreatePalette(const LOGPALETTE* lpLogPalette);
};

// A device context. A DC made by CreateCompatibleDC or CreateDC is deleted with the object;
// an attached one belongs to whoever attached it. The drawing members are virtual so that a
// recording DC can stand in for a real one.
class CLASSLIB_API CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    BOOL Attach(HDC hDC);
    HDC Detach();
    // pDC NULL: compatible with the screen.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const DEVMODEA* lpInitData);
    BOOL DeleteDC();

    virtual BOOL IsPrinting() const { return m_bPrinting; }

    virtual HGDIOBJ SelectObject(HGDIOBJ hObject);
    virtual HPEN SelectObject(HPEN hPen);
    virtual HBRUSH SelectObject(HBRUSH hBrush);
    virtual HFONT SelectObject(HFONT hFont);
    virtual HBITMAP SelectObject(HBITMAP hBitmap);
    HPEN SelectObject(CPen* pPen) { return SelectObject(static_cast<HPEN>(pPen->m_hObject)); }
    HBRUSH SelectObject(CBrush* pBrush) { return SelectObject(static_cast<HBRUSH>(pBrush->m_hObject)); }
    HFONT SelectObject(CFont* pFont) { return SelectObject(static_cast<HFONT>(pFont->m_hObject)); }
    HBITMAP SelectObject(CBitmap* pBitmap) { return SelectObject(static_cast<HBITMAP>(pBitmap->m_hObject)); }
    // Selecting a region sets the clipping region to a copy of it; returns the region type.
    virtual int SelectObject(CRgn* pRgn);
    HGDIOBJ SelectObject(CGdiObject* pObject) { return SelectObject(pObject->m_hObject); }
    virtual HGDIOBJ SelectStockObject(int nIndex);
    virtual HPALETTE SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    virtual UINT RealizePalette();

    virtual CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    virtual BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    virtual BOOL Polyline(const POINT* lpPoints, int nCount);
    virtual BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount);
    virtual BOOL Polygon(const POINT* lpPoints, int nCount);
    virtual BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount);
    virtual BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    virtual BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    virtual BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
    {
        return Arc(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
    }

    virtual void FillRect(LPCRECT lpRect, CBrush* pBrush);
    virtual void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    virtual void InvertRect(LPCRECT lpRect);
    virtual BOOL InvertRgn(CRgn* pRgn);
    // Fills with a colour; the DC's background colour is left as it was.
    virtual void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
    {
        RECT rect = {x, y, x + cx, y + cy};
        FillSolidRect(&rect, clr);
    }

    virtual BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    virtual BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    virtual BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                            int nSrcHeight, DWORD dwRop);

    virtual int SetROP2(int nDrawMode);
    int GetROP2() const { return ::GetROP2(m_hDC); }
    virtual int SetBkMode(int nBkMode);
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    virtual COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    virtual COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    virtual int SetPolyFillMode(int nPolyFillMode);
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
    virtual int SetMapMode(int nMapMode);
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    virtual int SetStretchBltMode(int nStretchMode);
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
    // Returns the previous origin.
    virtual CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }

    virtual BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    virtual int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) { return DrawText(str, str.GetLength(), lpRect, nFormat); }
    virtual CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    virtual BOOL GetTextMetrics(LPTEXTMETRICA lpMetrics) const;
    virtual int GetDeviceCaps(int nIndex) const;
    virtual int GetClipBox(LPRECT lpRect) const;

    virtual COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    virtual COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }

    HDC m_hDC;
    // Set by the printing framework while this DC draws a page.
    BOOL m_bPrinting;

private:
    BOOL m_bOwned;
};
