#include <geomstore/GlyphDesign.h>
#include <geomstore/GlyphOutline.h>

#include "GlyphNative.h"

#include <classlib/Gdi.h>
#include <classlib/ThreadScratch.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace glyphdesign {

// The font file is outside input: every count and offset it gives is checked
// against the bytes there are, and these bounds keep a damaged file from
// making the reader work without end.
const int kMaxComponentDepth = 8;
const size_t kMaxPoints = 1u << 20;
const WORD kMissingGlyph = 0xFFFF;

constexpr DWORD Tag(char a, char b, char c, char d)
{
    return static_cast<DWORD>(static_cast<unsigned char>(a)) | (static_cast<DWORD>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<DWORD>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<DWORD>(static_cast<unsigned char>(d)) << 24);
}

const DWORD kHead = Tag('h', 'e', 'a', 'd');
const DWORD kOs2 = Tag('O', 'S', '/', '2');
const DWORD kHhea = Tag('h', 'h', 'e', 'a');
const DWORD kHmtx = Tag('h', 'm', 't', 'x');
const DWORD kLoca = Tag('l', 'o', 'c', 'a');
const DWORD kGlyf = Tag('g', 'l', 'y', 'f');
const DWORD kCff = Tag('C', 'F', 'F', ' ');

// Flags of a simple glyph's points and of a composite's components.
enum : unsigned {
    ON_CURVE = 0x01, X_SHORT = 0x02, Y_SHORT = 0x04, REPEAT = 0x08, X_SAME = 0x10, Y_SAME = 0x20,
    ARGS_ARE_WORDS = 0x0001, ARGS_ARE_XY = 0x0002, HAS_SCALE = 0x0008, MORE_COMPONENTS = 0x0020,
    HAS_XY_SCALE = 0x0040, HAS_2X2 = 0x0080
};

// Bytes of a table read through the font engine; empty when the table or the
// range is not there.
bool ReadTable(HDC hDC, DWORD table, DWORD offset, DWORD bytes, std::vector<unsigned char>& out)
{
    out.resize(bytes);
    if (bytes == 0)
        return true;
    return ::GetFontData(hDC, table, offset, out.data(), bytes) == bytes;
}

DWORD TableSize(HDC hDC, DWORD table)
{
    const DWORD size = ::GetFontData(hDC, table, 0, nullptr, 0);
    return size == GDI_ERROR ? 0 : size;
}

unsigned U16(const unsigned char* p) { return static_cast<unsigned>(p[0] << 8 | p[1]); }
int S16(const unsigned char* p) { return static_cast<short>(U16(p)); }
DWORD U32(const unsigned char* p) { return static_cast<DWORD>(U16(p)) << 16 | U16(p + 2); }

// A point of a glyph in design units.
struct tagDESIGNPOINT {
    double x, y;
    bool on;
};

// One contour's points and where the contours end in the point list.
struct tagGLYPHPOINTS {
    std::vector<tagDESIGNPOINT> points;
    std::vector<size_t> ends; // one past the last point of each contour
};

class CGlyphTable {
public:
    explicit CGlyphTable(HDC hDC) : m_hDC(hDC)
    {
        std::vector<unsigned char> head;
        if (!ReadTable(hDC, kHead, 0, 54, head))
            return;
        m_nUnitsPerEm = static_cast<int>(U16(&head[18]));
        m_bLongOffsets = S16(&head[50]) != 0;
        m_nLocaBytes = TableSize(hDC, kLoca);
        m_nGlyfBytes = TableSize(hDC, kGlyf);
        m_bReady = m_nLocaBytes > 0 && m_nGlyfBytes > 0;
    }

    // The face has a quadratic glyph table to read.
    bool IsReady() const { return m_bReady; }
    int UnitsPerEm() const { return m_nUnitsPerEm; }

    // The glyph placed as the face places it: its left side bearing from the
    // horizontal metrics, not the left of its box, sets where it starts.
    bool ReadPlaced(UINT glyph, tagGLYPHPOINTS& out)
    {
        std::vector<unsigned char> data;
        if (!GlyphBytes(glyph, data) || !ReadData(data, out, 0))
            return false;
        if (data.size() < 10)
            return true;
        const double shift = LeftSideBearing(glyph) - S16(&data[2]);
        for (tagDESIGNPOINT& p : out.points)
            p.x += shift;
        return true;
    }

private:
    bool Read(UINT glyph, tagGLYPHPOINTS& out, int depth)
    {
        std::vector<unsigned char> data;
        return GlyphBytes(glyph, data) && ReadData(data, out, depth);
    }

    bool ReadData(const std::vector<unsigned char>& data, tagGLYPHPOINTS& out, int depth)
    {
        if (depth > kMaxComponentDepth)
            return false;
        if (data.size() < 10)
            return true; // no contours: a space
        const int contours = S16(&data[0]);
        return contours >= 0 ? ReadSimple(data, contours, out) : ReadComposite(data, out, depth);
    }

    int LeftSideBearing(UINT glyph)
    {
        std::vector<unsigned char> hhea, bearing;
        if (!ReadTable(m_hDC, kHhea, 0, 36, hhea))
            return 0;
        const DWORD metrics = U16(&hhea[34]);
        const DWORD at = glyph < metrics ? 4 * glyph + 2 : 4 * metrics + 2 * (glyph - metrics);
        if (!ReadTable(m_hDC, kHmtx, at, 2, bearing))
            return 0;
        return S16(&bearing[0]);
    }

    bool GlyphBytes(UINT glyph, std::vector<unsigned char>& data)
    {
        const DWORD entry = m_bLongOffsets ? 4 : 2;
        if ((glyph + 2) * entry > m_nLocaBytes)
            return false;
        std::vector<unsigned char> loca;
        if (!ReadTable(m_hDC, kLoca, glyph * entry, 2 * entry, loca))
            return false;
        const DWORD start = m_bLongOffsets ? U32(&loca[0]) : U16(&loca[0]) * 2;
        const DWORD end = m_bLongOffsets ? U32(&loca[4]) : U16(&loca[2]) * 2;
        if (end < start || end > m_nGlyfBytes)
            return false;
        return ReadTable(m_hDC, kGlyf, start, end - start, data);
    }

    static bool ReadSimple(const std::vector<unsigned char>& data, int contours, tagGLYPHPOINTS& out)
    {
        const size_t size = data.size();
        size_t at = 10;
        if (at + 2 * static_cast<size_t>(contours) + 2 > size)
            return false;
        const size_t first = out.points.size();
        size_t count = 0;
        std::vector<size_t> ends;
        for (int c = 0; c < contours; ++c, at += 2) {
            const size_t end = U16(&data[at]) + 1;
            if (end <= count && c > 0)
                return false;
            count = end;
            ends.push_back(first + end);
        }
        if (first + count > kMaxPoints)
            return false;
        at += 2 + U16(&data[at]); // the hinting instructions
        std::vector<unsigned char> flags;
        flags.reserve(count);
        while (flags.size() < count) {
            if (at >= size)
                return false;
            const unsigned char flag = data[at++];
            size_t times = 1;
            if (flag & REPEAT) {
                if (at >= size)
                    return false;
                times += data[at++];
            }
            for (; times > 0 && flags.size() < count; --times)
                flags.push_back(flag);
        }
        std::vector<double> xs(count), ys(count);
        if (!ReadCoordinates(data, at, flags, X_SHORT, X_SAME, xs) ||
            !ReadCoordinates(data, at, flags, Y_SHORT, Y_SAME, ys))
            return false;
        for (size_t i = 0; i < count; ++i)
            out.points.push_back({xs[i], ys[i], (flags[i] & ON_CURVE) != 0});
        out.ends.insert(out.ends.end(), ends.begin(), ends.end());
        return true;
    }

    static bool ReadCoordinates(const std::vector<unsigned char>& data, size_t& at,
                                const std::vector<unsigned char>& flags, unsigned shortBit, unsigned sameBit,
                                std::vector<double>& out)
    {
        int value = 0;
        for (size_t i = 0; i < flags.size(); ++i) {
            const unsigned flag = flags[i];
            if (flag & shortBit) {
                if (at >= data.size())
                    return false;
                value += (flag & sameBit) ? data[at] : -static_cast<int>(data[at]);
                at += 1;
            } else if (!(flag & sameBit)) {
                if (at + 2 > data.size())
                    return false;
                value += S16(&data[at]);
                at += 2;
            }
            out[i] = value;
        }
        return true;
    }

    // Each component's points moved by its own 2 x 2 map and offset; an offset
    // given as two point numbers lays the component's point on the glyph's.
    bool ReadComposite(const std::vector<unsigned char>& data, tagGLYPHPOINTS& out, int depth)
    {
        size_t at = 10;
        for (unsigned flags = MORE_COMPONENTS; flags & MORE_COMPONENTS;) {
            if (at + 4 > data.size())
                return false;
            flags = U16(&data[at]);
            const UINT glyph = U16(&data[at + 2]);
            at += 4;
            const size_t argBytes = (flags & ARGS_ARE_WORDS) ? 4 : 2;
            if (at + argBytes > data.size())
                return false;
            int arg1, arg2;
            if (flags & ARGS_ARE_WORDS) {
                arg1 = S16(&data[at]);
                arg2 = S16(&data[at + 2]);
            } else {
                arg1 = static_cast<signed char>(data[at]);
                arg2 = static_cast<signed char>(data[at + 1]);
            }
            at += argBytes;
            double m[4] = {1, 0, 0, 1};
            const size_t scaleBytes = (flags & HAS_2X2) ? 8 : (flags & HAS_XY_SCALE) ? 4 : (flags & HAS_SCALE) ? 2 : 0;
            if (at + scaleBytes > data.size())
                return false;
            if (flags & HAS_2X2) {
                for (int k = 0; k < 4; ++k)
                    m[k] = S16(&data[at + 2 * k]) / 16384.0;
            } else if (flags & HAS_XY_SCALE) {
                m[0] = S16(&data[at]) / 16384.0;
                m[3] = S16(&data[at + 2]) / 16384.0;
            } else if (flags & HAS_SCALE) {
                m[0] = m[3] = S16(&data[at]) / 16384.0;
            }
            at += scaleBytes;
            tagGLYPHPOINTS part;
            if (!Read(glyph, part, depth + 1))
                return false;
            for (tagDESIGNPOINT& p : part.points)
                p = {p.x * m[0] + p.y * m[2], p.x * m[1] + p.y * m[3], p.on};
            double dx = arg1, dy = arg2;
            if (!(flags & ARGS_ARE_XY)) {
                if (static_cast<size_t>(arg1) >= out.points.size() || static_cast<size_t>(arg2) >= part.points.size())
                    return false;
                dx = out.points[static_cast<size_t>(arg1)].x - part.points[static_cast<size_t>(arg2)].x;
                dy = out.points[static_cast<size_t>(arg1)].y - part.points[static_cast<size_t>(arg2)].y;
            }
            const size_t first = out.points.size();
            if (first + part.points.size() > kMaxPoints)
                return false;
            for (const tagDESIGNPOINT& p : part.points)
                out.points.push_back({p.x + dx, p.y + dy, p.on});
            for (size_t end : part.ends)
                out.ends.push_back(first + end);
        }
        return true;
    }

    HDC m_hDC;
    int m_nUnitsPerEm = 0;
    bool m_bReady = false;
    bool m_bLongOffsets = false;
    DWORD m_nLocaBytes = 0;
    DWORD m_nGlyfBytes = 0;
};

// Native outline records written into a byte list.
class CNativeWriter {
public:
    explicit CNativeWriter(std::vector<char>& out) : m_Out(out) { m_Out.clear(); }

    void Contour(const tagDESIGNPOINT* points, size_t count)
    {
        if (count < 2)
            return;
        // The contour starts on the curve: at its first point that lies on it,
        // else halfway between its last and first control points.
        size_t first = 0;
        while (first < count && !points[first].on)
            ++first;
        const bool onCurve = first < count;
        tagDESIGNPOINT start = onCurve ? points[first] : Midpoint(points[count - 1], points[0]);
        const size_t header = m_Out.size();
        Append(TTPOLYGONHEADER{0, TT_POLYGON_TYPE, Fixed(start)});
        m_nRecord = 0;
        m_bOpenCurve = false;
        const size_t from = onCurve ? first + 1 : 0;
        for (size_t k = 0; k < (onCurve ? count - 1 : count); ++k)
            Point(points[(from + k) % count]);
        Point(start);
        TTPOLYGONHEADER& head = *reinterpret_cast<TTPOLYGONHEADER*>(&m_Out[header]);
        head.cb = static_cast<DWORD>(m_Out.size() - header);
    }

private:
    static tagDESIGNPOINT Midpoint(const tagDESIGNPOINT& a, const tagDESIGNPOINT& b)
    {
        return {(a.x + b.x) / 2, (a.y + b.y) / 2, true};
    }

    // A point on the curve ends a quadratic record or extends a line record;
    // a control point starts or extends a quadratic one.
    void Point(const tagDESIGNPOINT& p)
    {
        const WORD type = p.on && !m_bOpenCurve ? TT_PRIM_LINE : TT_PRIM_QSPLINE;
        if (m_nRecord == 0 || RecordType() != type || (type == TT_PRIM_QSPLINE && !m_bOpenCurve))
            StartRecord(type);
        Append(Fixed(p));
        ++RecordCount();
        m_bOpenCurve = type == TT_PRIM_QSPLINE && !p.on;
    }

    void StartRecord(WORD type)
    {
        m_nRecord = m_Out.size();
        const WORD words[2] = {type, 0};
        Append(words);
    }

    WORD RecordType() const { return *reinterpret_cast<const WORD*>(&m_Out[m_nRecord]); }
    WORD& RecordCount() { return *reinterpret_cast<WORD*>(&m_Out[m_nRecord + 2]); }

    template <class T>
    void Append(const T& value)
    {
        const char* bytes = reinterpret_cast<const char*>(&value);
        m_Out.insert(m_Out.end(), bytes, bytes + sizeof(T));
    }

    // The reader of native outlines takes a fraction over 65535.
    static FIXED Fixed(double v)
    {
        const double whole = std::floor(v);
        long fraction = std::lround((v - whole) * 65535.0);
        long value = static_cast<long>(whole);
        if (fraction > 65535) {
            fraction -= 65536;
            value += 1;
        }
        FIXED f;
        f.value = static_cast<short>(value);
        f.fract = static_cast<WORD>(fraction);
        return f;
    }

    static POINTFX Fixed(const tagDESIGNPOINT& p) { return POINTFX{Fixed(p.x), Fixed(p.y)}; }

    std::vector<char>& m_Out;
    size_t m_nRecord = 0;
    bool m_bOpenCurve = false;
};

UINT GlyphIndex(HDC hDC, UINT code, UINT format)
{
    if (format & GGO_GLYPH_INDEX)
        return code;
    const char text[2] = {static_cast<char>(code >> 8), static_cast<char>(code)};
    const bool doubleByte = code > 0xFF;
    WORD index = kMissingGlyph;
    if (::GetGlyphIndicesA(hDC, doubleByte ? text : text + 1, 1 + doubleByte, &index, GGI_MARK_NONEXISTING_GLYPHS) ==
        GDI_ERROR)
        return 0;
    return index == kMissingGlyph ? 0 : index;
}

bool QuadraticOutline(CGlyphTable& table, UINT glyph, std::vector<char>& out)
{
    VX_THREAD_SCRATCH(points, tagGLYPHPOINTS);
    points.points.clear();
    points.ends.clear();
    if (!table.ReadPlaced(glyph, points))
        return false;
    CNativeWriter writer(out);
    size_t from = 0;
    for (size_t end : points.ends) {
        if (end < from || end > points.points.size())
            return false;
        writer.Contour(points.points.data() + from, end - from);
        from = end;
    }
    return true;
}

// The font engine's outline of a cubic face, asked of a font made one pixel
// to the design unit and without hints, so its points are the face's own.
bool CubicOutline(HDC hDC, UINT glyph, int unitsPerEm, std::vector<char>& out)
{
    LOGFONTA lf = {};
    HGDIOBJ current = ::GetCurrentObject(hDC, OBJ_FONT);
    if (!current || !::GetObjectA(current, sizeof(lf), &lf))
        return false;
    lf.lfHeight = -unitsPerEm;
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    lf.lfItalic = 0;
    HFONT font = ::CreateFontIndirectA(&lf);
    if (!font)
        return false;
    HGDIOBJ old = ::SelectObject(hDC, font);
    MAT2 identity = {};
    identity.eM11.value = 1;
    identity.eM22.value = 1;
    GLYPHMETRICS metrics;
    const UINT format = GGO_NATIVE | GGO_UNHINTED | GGO_GLYPH_INDEX;
    const DWORD size = ::GetGlyphOutlineA(hDC, glyph, format, &metrics, 0, nullptr, &identity);
    bool ok = size != GDI_ERROR;
    out.assign(ok ? size : 0, 0);
    if (ok && size > 0)
        ok = ::GetGlyphOutlineA(hDC, glyph, format, &metrics, size, out.data(), &identity) != GDI_ERROR;
    ::SelectObject(hDC, old);
    ::DeleteObject(font);
    if (ok)
        MarkCubicRecords(out.data(), out.size());
    return ok;
}

bool DesignOutline(CDC* pDC, UINT code, UINT format, std::vector<char>& out)
{
    if (!pDC)
        return false;
    const HDC hDC = pDC->GetSafeHdc();
    CGlyphTable table(hDC);
    if (table.UnitsPerEm() <= 0)
        return false;
    const UINT glyph = GlyphIndex(hDC, code, format);
    if (table.IsReady())
        return QuadraticOutline(table, glyph, out);
    return TableSize(hDC, kCff) > 0 && CubicOutline(hDC, glyph, table.UnitsPerEm(), out);
}

} // namespace glyphdesign

int IsCubicFace(HDC hDC)
{
    return glyphdesign::TableSize(hDC, glyphdesign::kGlyf) == 0 && glyphdesign::TableSize(hDC, glyphdesign::kCff) > 0;
}

void MarkCubicRecords(char* native, size_t bytes)
{
    for (size_t at = 0; at + sizeof(TTPOLYGONHEADER) <= bytes;) {
        TTPOLYGONHEADER head;
        std::memcpy(&head, native + at, sizeof(head));
        const size_t end = at + head.cb;
        if (head.cb < sizeof(TTPOLYGONHEADER) || end > bytes)
            return;
        for (size_t r = at + sizeof(TTPOLYGONHEADER); r + 2 * sizeof(WORD) <= end;) {
            WORD words[2];
            std::memcpy(words, native + r, sizeof(words));
            if (words[0] == TT_PRIM_QSPLINE && words[1] % 3 == 0) {
                const WORD cubic = TT_PRIM_CSPLINE;
                std::memcpy(native + r, &cubic, sizeof(cubic));
            }
            r += sizeof(words) + words[1] * sizeof(POINTFX);
        }
        at = end;
    }
}

int GetFaceDesign(CDC* pDC, tagFACEDESIGN& design)
{
    design = {};
    if (!pDC)
        return 0;
    const HDC hDC = pDC->GetSafeHdc();
    std::vector<unsigned char> head, hhea, os2;
    if (!glyphdesign::ReadTable(hDC, glyphdesign::kHead, 0, 54, head) ||
        !glyphdesign::ReadTable(hDC, glyphdesign::kHhea, 0, 36, hhea))
        return 0;
    design.nUnitsPerEm = static_cast<int>(glyphdesign::U16(&head[18]));
    if (design.nUnitsPerEm <= 0)
        return 0;
    design.nWinAscent = glyphdesign::S16(&hhea[4]);
    design.nWinDescent = -glyphdesign::S16(&hhea[6]);
    design.nTypoAscender = design.nWinAscent;
    design.nTypoDescender = -design.nWinDescent;
    if (glyphdesign::ReadTable(hDC, glyphdesign::kOs2, 0, 78, os2)) {
        design.nTypoAscender = glyphdesign::S16(&os2[68]);
        design.nTypoDescender = glyphdesign::S16(&os2[70]);
        // A face without a Windows cell is measured by its horizontal ascender and descender.
        if (glyphdesign::U16(&os2[74]) + glyphdesign::U16(&os2[76]) > 0) {
            design.nWinAscent = static_cast<int>(glyphdesign::U16(&os2[74]));
            design.nWinDescent = static_cast<int>(glyphdesign::U16(&os2[76]));
        }
    }
    design.bCubic = IsCubicFace(hDC);
    return design.bCubic || glyphdesign::TableSize(hDC, glyphdesign::kGlyf) > 0;
}

int GetDesignTextBorder(char* buffer, unsigned long bufferBytes, CDC* pDC, UINT code, UINT format)
{
    if (buffer)
        std::memset(buffer, 0, bufferBytes);
    VX_THREAD_SCRATCH(native, std::vector<char>);
    if (!glyphdesign::DesignOutline(pDC, code, format, native))
        return 0;
    const int size = static_cast<int>(native.size());
    if (!buffer)
        return size;
    if (bufferBytes < native.size())
        return -size;
    std::memcpy(buffer, native.data(), native.size());
    return size;
}

int GetDesignAdvance(CDC* pDC, UINT code, UINT format)
{
    if (!pDC)
        return 0;
    const HDC hDC = pDC->GetSafeHdc();
    std::vector<unsigned char> hhea, metric;
    if (!glyphdesign::ReadTable(hDC, glyphdesign::kHhea, 0, 36, hhea))
        return 0;
    const unsigned metrics = glyphdesign::U16(&hhea[34]);
    if (metrics == 0)
        return 0;
    const UINT glyph = glyphdesign::GlyphIndex(hDC, code, format);
    const DWORD at = 4 * static_cast<DWORD>(glyph < metrics ? glyph : metrics - 1);
    if (!glyphdesign::ReadTable(hDC, glyphdesign::kHmtx, at, 2, metric))
        return 0;
    return static_cast<int>(glyphdesign::U16(&metric[0]));
}

int GetDesignStringBorder(CRingArray& rings, CDC* pDC, const CString& text)
{
    tagFACEDESIGN design;
    if (!GetFaceDesign(pDC, design))
        return 0;
    VX_THREAD_SCRATCH(native, std::vector<char>);
    CRingArray glyph;
    int x = 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(text));
    for (int at = 0; at < text.GetLength(); ++at) {
        UINT code = bytes[at];
        if (code >= 0x80 && at + 1 < text.GetLength())
            code = code << 8 | bytes[++at];
        glyph.RemoveAll();
        if (glyphdesign::DesignOutline(pDC, code, 0, native) && !native.empty())
            GetTrueType(glyph, POINT{x, 0}, static_cast<unsigned long>(native.size()), native.data());
        rings.Add(glyph);
        x += GetDesignAdvance(pDC, code, 0);
    }
    return 1;
}
