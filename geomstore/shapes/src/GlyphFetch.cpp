#include <geomstore/GlyphOutline.h>

#include <classlib/Gdi.h>

#include "GlyphNative.h"

#include <cstring>

namespace {

const SIZE_T WORK_BUFFER_BYTES = 8192;

MAT2 IdentityMatrix()
{
    MAT2 matrix = {};
    matrix.eM11.value = 1;
    matrix.eM22.value = 1;
    return matrix;
}

// A character of a face whose character map the font engine cannot read has
// no glyph: asked for it, the engine would fail inside the platform. Nor has
// any character of a face with a composite the reader gives up on: the
// engine would follow its parts for minutes. A double-byte character is
// asked for by its glyph, whatever the face's own code page.
DWORD AskFontEngine(CDC* pDC, UINT code, UINT format, GLYPHMETRICS& metrics, DWORD bytes, void* buffer)
{
    const HDC hDC = pDC->GetSafeHdc();
    if (!FontEngineCode(hDC, code, format))
        return GDI_ERROR;
    const MAT2 matrix = IdentityMatrix();
    return ::GetGlyphOutlineA(hDC, code, format, &metrics, bytes, buffer, &matrix);
}

void AskMetrics(CDC* pDC, UINT code, UINT format)
{
    GLYPHMETRICS metrics;
    AskFontEngine(pDC, code, GGO_METRICS | format, metrics, 0, nullptr);
}

TEXTMETRICA ReadTextMetrics(CDC* pDC)
{
    TEXTMETRICA tm = {};
    pDC->GetTextMetrics(&tm);
    return tm;
}

// The code of the character at text[at] and the bytes it takes; 0 bytes when
// a lead byte has no trail byte left.
int NextCharCode(const unsigned char* text, int length, int at, UINT& code)
{
    if (text[at] < 0x80) {
        code = text[at];
        return 1;
    }
    if (at + 1 >= length)
        return 0;
    code = static_cast<WORD>(text[at] * 256 + text[at + 1]);
    return 2;
}

int FirstCharCode(const unsigned char* text, int length, UINT& code)
{
    if (length <= 0)
        return 0;
    return NextCharCode(text, length, 0, code);
}

// The size-query protocol of the buffer forms.
int FetchIntoBuffer(char* buffer, unsigned long bufferBytes, CDC* pDC, UINT code, UINT format)
{
    if (buffer)
        std::memset(buffer, 0, bufferBytes);
    GLYPHMETRICS metrics;
    const DWORD size = AskFontEngine(pDC, code, format, metrics, 0, nullptr);
    if (size == GDI_ERROR)
        return 0;
    if (!buffer)
        return static_cast<int>(size);
    if (bufferBytes < size)
        return -static_cast<int>(size);
    const DWORD fetched = AskFontEngine(pDC, code, format, metrics, bufferBytes, buffer);
    if (fetched == GDI_ERROR)
        return 0;
    if (IsCubicFace(pDC->GetSafeHdc()))
        MarkCubicRecords(buffer, fetched);
    return static_cast<int>(fetched);
}

// Zero-filled movable global memory, locked while held.
class CGlyphWorkBuffer {
public:
    CGlyphWorkBuffer() { Take(WORK_BUFFER_BYTES); }
    ~CGlyphWorkBuffer() { Release(); }
    CGlyphWorkBuffer(const CGlyphWorkBuffer&) = delete;
    CGlyphWorkBuffer& operator=(const CGlyphWorkBuffer&) = delete;

    char* Data() const { return m_pData; }
    SIZE_T Bytes() const { return m_nBytes; }

    // Replaces the buffer when it is smaller than bytes; 0 when no memory is left.
    int Reserve(SIZE_T bytes)
    {
        if (m_pData && bytes <= m_nBytes)
            return 1;
        Release();
        return Take(bytes);
    }

private:
    int Take(SIZE_T bytes)
    {
        m_hMem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        m_pData = m_hMem ? static_cast<char*>(::GlobalLock(m_hMem)) : nullptr;
        m_nBytes = m_pData ? bytes : 0;
        return m_pData != nullptr;
    }

    void Release()
    {
        if (!m_hMem)
            return;
        ::GlobalUnlock(m_hMem);
        ::GlobalFree(m_hMem);
        m_hMem = nullptr;
        m_pData = nullptr;
        m_nBytes = 0;
    }

    HGLOBAL m_hMem = nullptr;
    char* m_pData = nullptr;
    SIZE_T m_nBytes = 0;
};

// Appends the rings of one character whose base-line origin is (x, baseline)
// and advances x by its cell; 0 when the character has no outline.
int AppendGlyphRings(CRingArray& rings, CDC* pDC, UINT code, CGlyphWorkBuffer& work, LONG& x, LONG baseline)
{
    GLYPHMETRICS metrics;
    const DWORD size = AskFontEngine(pDC, code, GGO_NATIVE, metrics, 0, nullptr);
    if (size == GDI_ERROR || !work.Reserve(size))
        return 0;
    if (size > 0 && AskFontEngine(pDC, code, GGO_NATIVE, metrics, size, work.Data()) == GDI_ERROR)
        return 0;
    if (IsCubicFace(pDC->GetSafeHdc()))
        MarkCubicRecords(work.Data(), size);
    const POINT origin = {x, baseline};
    GetTrueType(rings, origin, size, work.Data());
    x += metrics.gmCellIncX;
    return 1;
}

LONG BaseLine(const TEXTMETRICA& tm, POINT position)
{
    return position.y + tm.tmHeight - tm.tmDescent;
}

} // namespace

int GetTTFTextBmpLength(CDC* pDC, const char* text, int length)
{
    if (length <= 0)
        return 0;
    ReadTextMetrics(pDC);
    UINT code = 0;
    if (!FirstCharCode(reinterpret_cast<const unsigned char*>(text), length, code))
        return 0;
    GLYPHMETRICS metrics;
    const DWORD size = AskFontEngine(pDC, code, GGO_BITMAP, metrics, 0, nullptr);
    return size == GDI_ERROR ? 0 : static_cast<int>(size);
}

int GetTTFTextBmp(char* buffer, int bufferBytes, int& height, int& width, CDC* pDC, const char* text, int length)
{
    height = 0;
    width = 0;
    if (length <= 0)
        return 0;
    ReadTextMetrics(pDC);
    UINT code = 0;
    if (!FirstCharCode(reinterpret_cast<const unsigned char*>(text), length, code))
        return 0;
    GLYPHMETRICS metrics = {};
    const DWORD result =
        AskFontEngine(pDC, code, GGO_BITMAP, metrics, bufferBytes > 0 ? static_cast<DWORD>(bufferBytes) : 0, buffer);
    height = static_cast<int>(metrics.gmBlackBoxY);
    width = static_cast<int>(metrics.gmBlackBoxX);
    return static_cast<int>(result);
}

int GetTTFTextBorder(char* buffer, unsigned long bufferBytes, CDC* pDC, const unsigned char* text, int length)
{
    ReadTextMetrics(pDC);
    UINT code = 0;
    if (!FirstCharCode(text, length, code))
        return 0;
    return FetchIntoBuffer(buffer, bufferBytes, pDC, code, GGO_NATIVE);
}

int GetEnglishTTFTextBorder(char* buffer, unsigned long bufferBytes, CDC* pDC, const char* text, int length)
{
    ReadTextMetrics(pDC);
    if (length <= 0)
        return 0;
    const UINT code = static_cast<unsigned char>(text[0]);
    AskMetrics(pDC, code, 0);
    return FetchIntoBuffer(buffer, bufferBytes, pDC, code, GGO_NATIVE);
}

int GetArabTTFTextBorder(char* buffer, unsigned long bufferBytes, CDC* pDC, unsigned int glyph, int n)
{
    ReadTextMetrics(pDC);
    if (n <= 0)
        return 0;
    AskMetrics(pDC, glyph, GGO_GLYPH_INDEX);
    return FetchIntoBuffer(buffer, bufferBytes, pDC, glyph, GGO_NATIVE | GGO_GLYPH_INDEX);
}

int GetTTFTextBorder(CRingArray& rings, CDC* pDC, POINT position, const unsigned char* text, int length)
{
    const LONG baseline = BaseLine(ReadTextMetrics(pDC), position);
    CGlyphWorkBuffer work;
    LONG x = position.x;
    for (int at = 0; at < length;) {
        UINT code = 0;
        const int used = NextCharCode(text, length, at, code);
        if (!used || !AppendGlyphRings(rings, pDC, code, work, x, baseline))
            return 0;
        at += used;
    }
    return 1;
}

int GetEnglishTTFTextBorder(CRingArray& rings, CDC* pDC, POINT position, const char* text, int length)
{
    const LONG baseline = BaseLine(ReadTextMetrics(pDC), position);
    CGlyphWorkBuffer work;
    LONG x = position.x;
    for (int at = 0; at < length; ++at) {
        const UINT code = static_cast<unsigned char>(text[at]);
        AskMetrics(pDC, code, 0);
        if (!AppendGlyphRings(rings, pDC, code, work, x, baseline))
            return 0;
    }
    return 1;
}

int GetTTFStringBorder(CRingArray& rings, CDC* pDC, POINT position, const CString& text)
{
    return GetTTFTextBorder(rings, pDC, position, reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(text)),
                            text.GetLength());
}
