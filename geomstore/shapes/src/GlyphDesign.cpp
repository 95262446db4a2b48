#include <geomstore/GlyphDesign.h>
#include <geomstore/GlyphOutline.h>

#include "GlyphNative.h"

#include <classlib/Gdi.h>
#include <classlib/ThreadScratch.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace glyphdesign {

// The font file is outside input: every count and offset it gives is checked
// against the bytes there are, and these bounds keep a damaged file from
// making the reader work without end. The font engine numbers a glyph's
// points in 16 bits. The composite glyphs of real faces visit a few dozen
// glyphs below them, nested a few deep; one holding 64 copies of a glyph of 64
// copies, four deep, would visit 17 million, though every one of them is empty.
const int kMaxComponentDepth = 8;
const size_t kMaxPoints = 0xFFFF;
const int kMaxGlyphsVisited = 4096;
const WORD kMissingGlyph = 0xFFFF;
// The code page of the system's double-byte characters.
const UINT kGbkCodePage = 936;
// The em sizes the font format allows.
const int kMinUnitsPerEm = 16;
const int kMaxUnitsPerEm = 16384;
// The font engine keeps design units in 16 bits.
const double kDesignMin = -32768.0;
const double kDesignMax = 32767.0;
// A cell spans at least half an em above the base line and at most this many
// ems: tall scripts and mathematical faces reach four or five.
const int kMaxCellEms = 8;
// Within a glyph of no area every point lies this close to one line, in
// design units: far below the rounding of the finest outline the engine gives.
const double kFlatTolerance = 1e-3;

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
const DWORD kMaxp = Tag('m', 'a', 'x', 'p');
const DWORD kLoca = Tag('l', 'o', 'c', 'a');
const DWORD kGlyf = Tag('g', 'l', 'y', 'f');
const DWORD kCff = Tag('C', 'F', 'F', ' ');
const DWORD kCmap = Tag('c', 'm', 'a', 'p');

// The bytes of the header tables the reader takes fields from.
const DWORD kHeadBytes = 54;
const DWORD kHheaBytes = 36;
const DWORD kMaxpBytes = 6;
const DWORD kOs2Bytes = 78;

// Flags of a simple glyph's points and of a composite's components.
enum : unsigned {
    ON_CURVE = 0x01, X_SHORT = 0x02, Y_SHORT = 0x04, REPEAT = 0x08, X_SAME = 0x10, Y_SAME = 0x20,
    ARGS_ARE_WORDS = 0x0001, ARGS_ARE_XY = 0x0002, HAS_SCALE = 0x0008, MORE_COMPONENTS = 0x0020,
    HAS_XY_SCALE = 0x0040, HAS_2X2 = 0x0080
};

bool ReadBytes(HDC hDC, DWORD table, DWORD offset, DWORD bytes, void* out)
{
    return bytes == 0 || ::GetFontData(hDC, table, offset, out, bytes) == bytes;
}

// Bytes of a table read through the font engine; empty when the table or the
// range is not there.
bool ReadTable(HDC hDC, DWORD table, DWORD offset, DWORD bytes, std::vector<unsigned char>& out)
{
    out.resize(bytes);
    return ReadBytes(hDC, table, offset, bytes, out.data());
}

DWORD TableSize(HDC hDC, DWORD table)
{
    const DWORD size = ::GetFontData(hDC, table, 0, nullptr, 0);
    return size == GDI_ERROR ? 0 : size;
}

unsigned U16(const unsigned char* p) { return static_cast<unsigned>(p[0] << 8 | p[1]); }
int S16(const unsigned char* p) { return static_cast<short>(U16(p)); }
DWORD U32(const unsigned char* p) { return static_cast<DWORD>(U16(p)) << 16 | U16(p + 2); }

// As many of a table's first bytes as it holds: a table cut short still gives
// the fields it has, and the others fall back.
struct tagTABLESTART {
    unsigned char bytes[kOs2Bytes];
    DWORD held;

    bool Holds(DWORD at, DWORD count) const { return at + count <= held; }
    unsigned U(DWORD at, unsigned fallback) const { return Holds(at, 2) ? U16(bytes + at) : fallback; }
    int S(DWORD at, int fallback) const { return Holds(at, 2) ? S16(bytes + at) : fallback; }
};

tagTABLESTART ReadTableStart(HDC hDC, DWORD table, DWORD bytes)
{
    tagTABLESTART start;
    start.held = std::min<DWORD>(bytes, sizeof(start.bytes));
    if (ReadBytes(hDC, table, 0, start.held, start.bytes))
        return start;
    start.held = std::min(TableSize(hDC, table), start.held);
    if (!ReadBytes(hDC, table, 0, start.held, start.bytes))
        start.held = 0;
    return start;
}

// Where a glyph's points may lie, in design units.
struct tagDESIGNBOX {
    double left, bottom, right, top;

    bool Holds(double x, double y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

// The horizontal metrics hold this many advances, each with a left side
// bearing, then the bearings of the other glyphs alone: the count the
// horizontal header gives, else the one the table's size and the glyph count
// give.
DWORD LongMetrics(unsigned given, unsigned glyphs, DWORD hmtxBytes)
{
    if (given > 0)
        return given;
    if (glyphs > 0 && hmtxBytes / 2 > glyphs)
        return std::min<DWORD>(hmtxBytes / 2 - glyphs, glyphs);
    return hmtxBytes / 4;
}

// What the face's header tables say of it, each field where its table holds it.
class CFaceTables {
public:
    explicit CFaceTables(HDC hDC) : m_hDC(hDC)
    {
        const tagTABLESTART head = ReadTableStart(hDC, kHead, kHeadBytes);
        const tagTABLESTART hhea = ReadTableStart(hDC, kHhea, kHheaBytes);
        const tagTABLESTART maxp = ReadTableStart(hDC, kMaxp, kMaxpBytes);
        const int em = static_cast<int>(head.U(18, 0));
        m_nUnitsPerEm = em >= kMinUnitsPerEm && em <= kMaxUnitsPerEm ? em : 0;
        m_nLocaFormat = head.S(50, -1);
        m_Box = Bounds(head);
        m_bAscender = hhea.Holds(4, 4);
        m_nAscender = hhea.S(4, 0);
        m_nDescender = hhea.S(6, 0);
        m_nGlyphs = maxp.U(4, 0xFFFF);
        m_nHmtxBytes = TableSize(hDC, kHmtx);
        m_nLongMetrics = LongMetrics(hhea.U(34, 0), maxp.U(4, 0), m_nHmtxBytes);
        m_nHeldLongMetrics = std::min<DWORD>(m_nLongMetrics, m_nHmtxBytes / 4);
    }

    // 0 when the header gives no em size the format allows.
    int UnitsPerEm() const { return m_nUnitsPerEm; }
    // The glyphs the font engine takes the face to have.
    UINT Glyphs() const { return m_nGlyphs; }
    // 0 short loca offsets, else long ones; -1 when the header does not say.
    int LocaFormat() const { return m_nLocaFormat; }
    const tagDESIGNBOX& Box() const { return m_Box; }
    bool HasAscender() const { return m_bAscender; }
    int Ascender() const { return m_nAscender; }
    int Descender() const { return m_nDescender; }
    bool HasHeaderBox() const { return m_bHeaderBox; }
    int HeaderTop() const { return m_nHeaderTop; }
    int HeaderBottom() const { return m_nHeaderBottom; }

    // Whether the metrics hold the glyph's advance where the format puts it:
    // its own, or the last one for a glyph past the long metrics.
    bool HoldsAdvance(UINT glyph) const
    {
        return glyph < m_nHeldLongMetrics || (m_nHeldLongMetrics > 0 && m_nHeldLongMetrics == m_nLongMetrics);
    }

    // A glyph whose advance lies past the end of a table cut short takes the
    // last advance the table holds, as the font engines take it for a glyph
    // past the long metrics; none where the table holds no advance at all.
    bool Advance(UINT glyph, int& advance) const
    {
        if (m_nHeldLongMetrics == 0)
            return false;
        const DWORD at = 4 * std::min<DWORD>(glyph, m_nHeldLongMetrics - 1);
        return Field(at, advance, false);
    }

    // A glyph whose bearing the table does not hold has none: the font
    // engine starts it at the glyph's origin.
    int LeftSideBearing(UINT glyph) const
    {
        if (m_nLongMetrics == 0)
            return 0;
        const DWORD at = glyph < m_nLongMetrics ? 4 * glyph + 2 : 4 * m_nLongMetrics + 2 * (glyph - m_nLongMetrics);
        int bearing = 0;
        return Field(at, bearing, true) ? bearing : 0;
    }

private:
    bool Field(DWORD at, int& value, bool bSigned) const
    {
        unsigned char bytes[2];
        if (at > m_nHmtxBytes || m_nHmtxBytes - at < 2 || !ReadBytes(m_hDC, kHmtx, at, 2, bytes))
            return false;
        value = bSigned ? S16(bytes) : static_cast<int>(U16(bytes));
        return true;
    }

    // The 16 bits the engine keeps design units in, and within an em of the
    // box the header gives all the face's glyphs: a box a font's tools left
    // stale, or drew without its accents, stays well within that em, while a
    // damaged coordinate lands tens of ems away. A header without a box of
    // its own holds glyphs to the 16 bits alone.
    tagDESIGNBOX Bounds(const tagTABLESTART& head)
    {
        tagDESIGNBOX box = {kDesignMin, kDesignMin, kDesignMax, kDesignMax};
        if (!head.Holds(36, 8) || m_nUnitsPerEm == 0)
            return box;
        const int xMin = head.S(36, 0), yMin = head.S(38, 0), xMax = head.S(40, 0), yMax = head.S(42, 0);
        if (xMin >= xMax || yMin >= yMax)
            return box;
        m_bHeaderBox = true;
        m_nHeaderTop = yMax;
        m_nHeaderBottom = yMin;
        const double em = m_nUnitsPerEm;
        box.left = std::max(box.left, xMin - em);
        box.bottom = std::max(box.bottom, yMin - em);
        box.right = std::min(box.right, xMax + em);
        box.top = std::min(box.top, yMax + em);
        return box;
    }

    HDC m_hDC;
    int m_nUnitsPerEm = 0;
    UINT m_nGlyphs = 0;
    int m_nLocaFormat = -1;
    tagDESIGNBOX m_Box = {};
    bool m_bHeaderBox = false;
    int m_nHeaderTop = 0;
    int m_nHeaderBottom = 0;
    bool m_bAscender = false;
    int m_nAscender = 0;
    int m_nDescender = 0;
    DWORD m_nHmtxBytes = 0;
    DWORD m_nLongMetrics = 0;
    DWORD m_nHeldLongMetrics = 0; // the long metrics the table's bytes hold whole
};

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

// A component of a composite glyph: the glyph, its 2 x 2 map, and its offset
// or the two point numbers that lay it on the glyph so far.
struct tagCOMPONENT {
    unsigned flags;
    UINT glyph;
    int arg1, arg2;          // the offset
    unsigned point1, point2; // or the point numbers
    double m[4];
};

// The bytes of the glyph read at each nesting depth, kept from call to call.
std::vector<unsigned char>& GlyphData(int depth)
{
    VX_THREAD_SCRATCH(data, std::array<std::vector<unsigned char>, kMaxComponentDepth + 1>);
    return data[depth];
}

class CGlyphTable {
public:
    explicit CGlyphTable(HDC hDC) : m_hDC(hDC), m_Face(hDC)
    {
        m_bLongOffsets = m_Face.LocaFormat() != 0;
        m_nLocaBytes = TableSize(hDC, kLoca);
        m_nGlyfBytes = TableSize(hDC, kGlyf);
        m_bReady = m_Face.LocaFormat() >= 0 && m_nLocaBytes > 0 && m_nGlyfBytes > 0;
    }

    // The face has a quadratic glyph table to read.
    bool IsReady() const { return m_bReady; }
    int UnitsPerEm() const { return m_Face.UnitsPerEm(); }
    const tagDESIGNBOX& Box() const { return m_Face.Box(); }
    const CFaceTables& Face() const { return m_Face; }

    // Whether every composite glyph of the face stays within the bounds the
    // reader reads a glyph in: the glyphs below it, their points and how deep
    // they nest. The font engine follows a composite's parts without a bound.
    // Each glyph's parts are counted once, however many composites hold it,
    // so that a face of many composites that fan out is judged at once too.
    bool CompositesWithinBounds()
    {
        const DWORD entry = m_bLongOffsets ? 4 : 2;
        const UINT glyphs = std::min<UINT>(m_Face.Glyphs(), m_nLocaBytes / entry > 0 ? m_nLocaBytes / entry - 1 : 0);
        std::vector<tagPARTS> parts(glyphs);
        for (UINT glyph = 0; glyph < glyphs; ++glyph) {
            if (Count(glyph, parts, 0).bOver)
                return false;
        }
        return true;
    }

    // The glyph placed as the face places it: its left side bearing from the
    // horizontal metrics, not the left of its box, sets where it starts.
    bool ReadPlaced(UINT glyph, tagGLYPHPOINTS& out)
    {
        m_nVisited = 0;
        if (!ReadGlyph(glyph, out, 0))
            return false;
        const std::vector<unsigned char>& data = GlyphData(0);
        if (data.size() < 10)
            return true;
        const double shift = m_Face.LeftSideBearing(glyph) - S16(&data[2]);
        for (tagDESIGNPOINT& p : out.points)
            p.x += shift;
        return true;
    }

private:
    // What lies below a glyph: the glyphs visited, the points gathered and
    // the composites nested, each saturating past its bound.
    struct tagPARTS {
        size_t nVisited = 0, nPoints = 0;
        int nHeight = 0;
        bool bOver = false;
        int nState = 0; // 0 not counted, 1 being counted, 2 counted
    };

    // A glyph met again while its own parts are counted, or nested deeper
    // than the bound, is over it. The glyphs of components whose bytes do not
    // hold end the count, as they end the reader's.
    const tagPARTS& Count(UINT glyph, std::vector<tagPARTS>& parts, int level)
    {
        static const tagPARTS kOver = {0, 0, 0, true, 2};
        static const tagPARTS kNone = {0, 0, 0, false, 2};
        if (glyph >= parts.size())
            return kNone;
        if (level > kMaxComponentDepth || parts[glyph].nState == 1)
            return kOver;
        tagPARTS& p = parts[glyph];
        if (p.nState == 2)
            return p;
        p.nState = 1;
        std::vector<unsigned char>& data = GlyphData(level);
        if (GlyphBytes(glyph, data) && data.size() >= 10) {
            const int contours = S16(&data[0]);
            if (contours > 0 && 10 + 2 * static_cast<size_t>(contours) <= data.size())
                p.nPoints = U16(&data[10 + 2 * (contours - 1)]) + 1;
            for (size_t at = 10; contours < 0 && !p.bOver;) {
                tagCOMPONENT c;
                if (!ReadComponent(data, at, c))
                    break;
                const tagPARTS& q = Count(c.glyph, parts, level + 1);
                p.nVisited = std::min<size_t>(p.nVisited + 1 + q.nVisited, kMaxGlyphsVisited + 1);
                p.nPoints = std::min(p.nPoints + q.nPoints, kMaxPoints + 1);
                p.nHeight = std::max(p.nHeight, 1 + q.nHeight);
                p.bOver = q.bOver;
                if (!(c.flags & MORE_COMPONENTS))
                    break;
            }
        }
        p.bOver = p.bOver || p.nVisited > static_cast<size_t>(kMaxGlyphsVisited) || p.nPoints > kMaxPoints ||
                  p.nHeight > kMaxComponentDepth;
        p.nState = 2;
        return p;
    }

    // The glyph asked for is not one of the parts its bound counts.
    bool ReadGlyph(UINT glyph, tagGLYPHPOINTS& out, int depth)
    {
        if (depth > kMaxComponentDepth || (depth > 0 && ++m_nVisited > kMaxGlyphsVisited))
            return false;
        std::vector<unsigned char>& data = GlyphData(depth);
        if (!GlyphBytes(glyph, data))
            return false;
        if (data.size() < 10)
            return true; // no contours: a space
        const int contours = S16(&data[0]);
        return contours >= 0 ? ReadSimple(data, contours, out) : ReadComposite(data, out, depth);
    }

    bool GlyphBytes(UINT glyph, std::vector<unsigned char>& data)
    {
        const DWORD entry = m_bLongOffsets ? 4 : 2;
        if ((static_cast<unsigned long long>(glyph) + 2) * entry > m_nLocaBytes)
            return false;
        unsigned char loca[8];
        if (!ReadBytes(m_hDC, kLoca, glyph * entry, 2 * entry, loca))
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
        for (int c = 0; c < contours; ++c, at += 2) {
            const size_t end = U16(&data[at]) + 1;
            if (end <= count && c > 0)
                return false;
            count = end;
            out.ends.push_back(first + end);
        }
        if (first + count > kMaxPoints)
            return false;
        at += 2 + U16(&data[at]); // the hinting instructions
        VX_THREAD_SCRATCH(flags, std::vector<unsigned char>);
        if (!ReadFlags(data, at, count, flags))
            return false;
        out.points.resize(first + count, tagDESIGNPOINT{0, 0, false});
        tagDESIGNPOINT* points = out.points.data() + first;
        if (!ReadCoordinates(data, at, flags, X_SHORT, X_SAME, points, &tagDESIGNPOINT::x) ||
            !ReadCoordinates(data, at, flags, Y_SHORT, Y_SAME, points, &tagDESIGNPOINT::y))
            return false;
        for (size_t i = 0; i < count; ++i)
            points[i].on = (flags[i] & ON_CURVE) != 0;
        return true;
    }

    static bool ReadFlags(const std::vector<unsigned char>& data, size_t& at, size_t count,
                          std::vector<unsigned char>& flags)
    {
        flags.clear();
        while (flags.size() < count) {
            if (at >= data.size())
                return false;
            const unsigned char flag = data[at++];
            size_t times = 1;
            if (flag & REPEAT) {
                if (at >= data.size())
                    return false;
                times += data[at++];
            }
            for (; times > 0 && flags.size() < count; --times)
                flags.push_back(flag);
        }
        return true;
    }

    // The steps add up in a double: coordinates are not wrapped at 16 bits
    // here, so that a glyph whose steps carry it out of range is seen to be.
    static bool ReadCoordinates(const std::vector<unsigned char>& data, size_t& at,
                                const std::vector<unsigned char>& flags, unsigned shortBit, unsigned sameBit,
                                tagDESIGNPOINT* points, double tagDESIGNPOINT::*axis)
    {
        double value = 0;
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
            points[i].*axis = value;
        }
        return true;
    }

    static bool ReadComponent(const std::vector<unsigned char>& data, size_t& at, tagCOMPONENT& c)
    {
        if (at + 4 > data.size())
            return false;
        c.flags = U16(&data[at]);
        c.glyph = U16(&data[at + 2]);
        at += 4;
        const size_t argBytes = (c.flags & ARGS_ARE_WORDS) ? 4 : 2;
        const size_t scaleBytes =
            (c.flags & HAS_2X2) ? 8 : (c.flags & HAS_XY_SCALE) ? 4 : (c.flags & HAS_SCALE) ? 2 : 0;
        if (at + argBytes + scaleBytes > data.size())
            return false;
        if (c.flags & ARGS_ARE_WORDS) {
            c.point1 = U16(&data[at]);
            c.point2 = U16(&data[at + 2]);
            c.arg1 = static_cast<short>(c.point1);
            c.arg2 = static_cast<short>(c.point2);
        } else {
            c.point1 = data[at];
            c.point2 = data[at + 1];
            c.arg1 = static_cast<signed char>(data[at]);
            c.arg2 = static_cast<signed char>(data[at + 1]);
        }
        at += argBytes;
        c.m[0] = c.m[3] = 1;
        c.m[1] = c.m[2] = 0;
        if (c.flags & HAS_2X2) {
            for (int k = 0; k < 4; ++k)
                c.m[k] = S16(&data[at + 2 * k]) / 16384.0;
        } else if (c.flags & HAS_XY_SCALE) {
            c.m[0] = S16(&data[at]) / 16384.0;
            c.m[3] = S16(&data[at + 2]) / 16384.0;
        } else if (c.flags & HAS_SCALE) {
            c.m[0] = c.m[3] = S16(&data[at]) / 16384.0;
        }
        at += scaleBytes;
        return true;
    }

    // Each component is read onto the end of the points and moved there by
    // its own 2 x 2 map and offset; an offset given as two point numbers lays
    // the component's point on the point of the glyph so far.
    bool ReadComposite(const std::vector<unsigned char>& data, tagGLYPHPOINTS& out, int depth)
    {
        const size_t origin = out.points.size();
        size_t at = 10;
        for (unsigned flags = MORE_COMPONENTS; flags & MORE_COMPONENTS;) {
            tagCOMPONENT c;
            if (!ReadComponent(data, at, c))
                return false;
            flags = c.flags;
            const size_t first = out.points.size();
            if (!ReadGlyph(c.glyph, out, depth + 1))
                return false;
            tagDESIGNPOINT* part = out.points.data() + first;
            const size_t count = out.points.size() - first;
            for (size_t i = 0; i < count; ++i) {
                const double x = part[i].x, y = part[i].y;
                part[i].x = x * c.m[0] + y * c.m[2];
                part[i].y = x * c.m[1] + y * c.m[3];
            }
            double dx = c.arg1, dy = c.arg2;
            if (!(c.flags & ARGS_ARE_XY)) {
                if (origin + c.point1 >= first || c.point2 >= count)
                    return false;
                dx = out.points[origin + c.point1].x - part[c.point2].x;
                dy = out.points[origin + c.point1].y - part[c.point2].y;
            }
            for (size_t i = 0; i < count; ++i) {
                part[i].x += dx;
                part[i].y += dy;
            }
        }
        return true;
    }

    HDC m_hDC;
    CFaceTables m_Face;
    bool m_bReady = false;
    bool m_bLongOffsets = false;
    DWORD m_nLocaBytes = 0;
    DWORD m_nGlyfBytes = 0;
    int m_nVisited = 0;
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

// The segments of a segment map (format 4) as the font engine checks them:
// each starts at or before its end, and a range offset leads to glyph ids
// within the table, save in a closing segment of the one code 0xFFFF.
bool SegmentsHold(const std::vector<unsigned char>& map, DWORD room)
{
    if (map.size() < 16)
        return false;
    const DWORD segments = U16(&map[6]) / 2;
    const DWORD ids = 16 + 8 * segments;
    if (ids > map.size())
        return false;
    for (DWORD n = 0; n < segments; ++n) {
        const unsigned end = U16(&map[14 + 2 * n]), start = U16(&map[16 + 2 * segments + 2 * n]);
        const unsigned offset = U16(&map[16 + 6 * segments + 2 * n]);
        if (start > end)
            return false;
        if (offset == 0 || (n + 1 == segments && start == 0xFFFF))
            continue;
        const unsigned long long at = 16ull + 6 * segments + 2 * n + offset;
        if (offset == 0xFFFF || at < ids || at + 2ull * (end - start + 1) > room)
            return false;
    }
    return true;
}

// The groups of a map of 32-bit codes (formats 12 and 13) as the font engine
// checks them: each starts at or before its end and after the group before.
bool GroupsHold(const std::vector<unsigned char>& map)
{
    if (map.size() < 16 || 16 + 12ull * U32(&map[12]) > map.size())
        return false;
    const DWORD groups = U32(&map[12]);
    for (DWORD n = 0; n < groups; ++n) {
        const DWORD start = U32(&map[16 + 12 * n]), end = U32(&map[20 + 12 * n]);
        if (start > end || (n > 0 && start <= U32(&map[8 + 12 * n])))
            return false;
    }
    return true;
}

// The least length of a character map subtable of the format, whose length
// is a 32-bit field from format 8 on; 0 for formats the font engine does not
// map characters by.
DWORD LeastSubtableLength(unsigned format)
{
    switch (format) {
    case 0:
        return 262;
    case 2:
        return 518;
    case 4:
        return 16;
    case 6:
        return 10;
    case 8:
        return 8208;
    case 10:
    case 12:
    case 13:
        return 16;
    default:
        return 0;
    }
}

// A character map subtable at the offset as the font engine checks it before
// it maps by it: the length its format gives holds the format's header and
// counts and ends within the table (the engine takes a segment map whose
// length runs past the table up to the table's end), and its segments or
// groups hold.
bool SubtableHolds(HDC hDC, DWORD cmapBytes, DWORD offset)
{
    unsigned char head[8];
    if (offset >= cmapBytes || cmapBytes - offset < sizeof(head) || !ReadBytes(hDC, kCmap, offset, sizeof(head), head))
        return false;
    const DWORD room = cmapBytes - offset;
    const unsigned format = U16(head);
    const DWORD given = format >= 8 ? U32(head + 4) : U16(head + 2);
    const DWORD length = format == 4 ? std::min(given, room) : given;
    const DWORD least = LeastSubtableLength(format);
    VX_THREAD_SCRATCH(map, std::vector<unsigned char>);
    if (least == 0 || length < least || length > room || !ReadTable(hDC, kCmap, offset, length, map))
        return false;
    switch (format) {
    case 4:
        return SegmentsHold(map, room);
    case 6:
        return 10 + 2ull * U16(&map[8]) <= room;
    case 10:
        return length >= 20 && 20 + 2ull * U32(&map[16]) <= length;
    case 12:
    case 13:
        return GroupsHold(map);
    default:
        return true;
    }
}

// The font engine maps characters through a Unicode or Windows subtable of
// the character map that holds, and fails inside the platform where the face
// has none: subtables whose records point past the table or into its header
// are none. Faces that are no font files of tables map their own way.
bool MapsCharacters(HDC hDC)
{
    if (::GetFontData(hDC, 0, 0, nullptr, 0) == GDI_ERROR)
        return true;
    const DWORD bytes = TableSize(hDC, kCmap);
    unsigned char head[4];
    if (bytes < 4 || !ReadBytes(hDC, kCmap, 0, 4, head))
        return false;
    const DWORD records = U16(head + 2);
    if (4 + 8ull * records > bytes)
        return false;
    for (DWORD n = 0; n < records; ++n) {
        unsigned char record[8];
        if (!ReadBytes(hDC, kCmap, 4 + 8 * n, 8, record))
            return false;
        const unsigned platform = U16(record);
        const DWORD offset = U32(record + 4);
        if ((platform == 0 || platform == 3) && offset >= 4 + 8 * records && SubtableHolds(hDC, bytes, offset))
            return true;
    }
    return false;
}

// What is known of a face before the font engine is asked about it.
struct tagFACETRUST {
    bool bMaps;    // the engine maps its characters
    bool bBounded; // no composite takes the engine past the reader's bounds
};

// Faces told apart by their names, their heads (with the checksum of the
// whole file and its dates) and the sizes of their files and glyph tables.
struct tagFACEKEY {
    std::array<char, LF_FACESIZE> name;
    std::array<unsigned char, kHeadBytes> head;
    DWORD fileBytes, glyfBytes;

    bool operator<(const tagFACEKEY& other) const
    {
        return std::tie(name, head, fileBytes, glyfBytes) <
               std::tie(other.name, other.head, other.fileBytes, other.glyfBytes);
    }
};

// Answered once per face: the engine asked for any glyph of a face may
// measure others of its own accord (the letters it samples to hint by), so a
// face with one composite past the bounds is not asked at all, nor is a face
// with a glyph table the reader cannot read, whose composites it cannot
// bound. Faces that are no font files of tables, and faces of PostScript
// outlines, have no composites of that kind.
const tagFACETRUST& FaceTrust(HDC hDC)
{
    VX_THREAD_SCRATCH(known, std::map<tagFACEKEY, tagFACETRUST>);
    tagFACEKEY key = {};
    ::GetTextFaceA(hDC, LF_FACESIZE, key.name.data());
    const tagTABLESTART head = ReadTableStart(hDC, kHead, kHeadBytes);
    std::copy(head.bytes, head.bytes + head.held, key.head.begin());
    key.fileBytes = ::GetFontData(hDC, 0, 0, nullptr, 0);
    key.glyfBytes = TableSize(hDC, kGlyf);
    const auto found = known.find(key);
    if (found != known.end())
        return found->second;
    tagFACETRUST trust;
    trust.bMaps = MapsCharacters(hDC);
    CGlyphTable table(hDC);
    trust.bBounded = key.fileBytes == GDI_ERROR || key.glyfBytes == 0 ||
                     (table.IsReady() && table.CompositesWithinBounds());
    return known[key] = trust;
}

// The glyph of a character code in a face that maps characters, 0 (the
// missing glyph) for one it lacks, or the code itself taken as a glyph index.
// A double-byte character is GBK's whatever the face's own code page: the
// font engine reads a character's bytes in the code page of the face's
// character set, Big5 in a face that claims no other, and would take another
// character's glyph. A single byte is the face's code page's.
UINT MappedGlyph(HDC hDC, UINT code, UINT format)
{
    if (format & GGO_GLYPH_INDEX)
        return code;
    WORD index = kMissingGlyph;
    DWORD found = GDI_ERROR;
    if (code > 0xFF) {
        const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code)};
        WCHAR wide = 0;
        if (::MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, 2, &wide, 1) == 1)
            found = ::GetGlyphIndicesW(hDC, &wide, 1, &index, GGI_MARK_NONEXISTING_GLYPHS);
    } else {
        const char byte = static_cast<char>(code);
        found = ::GetGlyphIndicesA(hDC, &byte, 1, &index, GGI_MARK_NONEXISTING_GLYPHS);
    }
    return found == GDI_ERROR || index == kMissingGlyph ? 0 : index;
}

// The glyph of a character code, or the code itself taken as a glyph index;
// false where the face cannot map characters.
bool GlyphIndex(HDC hDC, UINT code, UINT format, UINT& glyph)
{
    glyph = code;
    if (!(format & GGO_GLYPH_INDEX) && !FaceTrust(hDC).bMaps)
        return false;
    glyph = MappedGlyph(hDC, code, format);
    return true;
}

// The checks of CheckDesignGlyphs; false where the face cannot map
// characters.
bool CheckGlyphs(HDC hDC, const UINT* codes, int count, UINT format, tagGLYPHCHECK* checks)
{
    std::fill(checks, checks + std::max(count, 0), tagGLYPHCHECK{});
    const tagFACETRUST& trust = FaceTrust(hDC);
    if (!(format & GGO_GLYPH_INDEX) && !trust.bMaps)
        return false;
    const bool tables = ::GetFontData(hDC, 0, 0, nullptr, 0) != GDI_ERROR;
    const CFaceTables face(hDC);
    for (int k = 0; k < count; ++k) {
        tagGLYPHCHECK& check = checks[k];
        check.nGlyph = MappedGlyph(hDC, codes[k], format);
        check.bAskable = trust.bBounded;
        check.bHeldAdvance = !tables || face.HoldsAdvance(check.nGlyph);
        face.Advance(check.nGlyph, check.nAdvance);
    }
    return true;
}

// A glyph with a point out of bounds is damaged, and is not drawn: moved
// back, its pieces would tear apart or fold over.
bool QuadraticOutline(CGlyphTable& table, UINT glyph, std::vector<char>& out)
{
    VX_THREAD_SCRATCH(points, tagGLYPHPOINTS);
    points.points.clear();
    points.ends.clear();
    if (!table.ReadPlaced(glyph, points))
        return false;
    const tagDESIGNBOX& box = table.Box();
    for (const tagDESIGNPOINT& p : points.points) {
        if (!box.Holds(p.x, p.y))
            return false;
    }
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

// The face selected into the context made one pixel to the design unit,
// upright, while the object lives: the font engine's outlines and metrics
// are then in the face's own units.
class CDesignSizeFont {
public:
    CDesignSizeFont(HDC hDC, int unitsPerEm) : m_hDC(hDC)
    {
        LOGFONTA lf = {};
        HGDIOBJ current = ::GetCurrentObject(hDC, OBJ_FONT);
        if (!current || !::GetObjectA(current, sizeof(lf), &lf))
            return;
        lf.lfHeight = -unitsPerEm;
        lf.lfWidth = 0;
        lf.lfEscapement = lf.lfOrientation = 0;
        lf.lfItalic = 0;
        m_hFont = ::CreateFontIndirectA(&lf);
        if (m_hFont)
            m_hOld = ::SelectObject(hDC, m_hFont);
    }
    ~CDesignSizeFont()
    {
        if (!m_hFont)
            return;
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hFont);
    }
    CDesignSizeFont(const CDesignSizeFont&) = delete;
    CDesignSizeFont& operator=(const CDesignSizeFont&) = delete;

    bool IsReady() const { return m_hFont != nullptr; }

private:
    HDC m_hDC;
    HFONT m_hFont = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

// The font engine's outline of a cubic face, asked without hints of the font
// made at the design size, so its points are the face's own.
bool CubicOutline(HDC hDC, UINT glyph, int unitsPerEm, std::vector<char>& out)
{
    const CDesignSizeFont font(hDC, unitsPerEm);
    if (!font.IsReady())
        return false;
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
    if (ok)
        MarkCubicRecords(out.data(), out.size());
    return ok;
}

double DesignUnits(const FIXED& f)
{
    return f.value + f.fract / 65536.0;
}

// Calls point(x, y) for the start and every record point of one contour of
// a native buffer; false when its records overrun it.
template <class F>
bool ForEachPoint(const char* contour, size_t bytes, F point)
{
    TTPOLYGONHEADER head;
    std::memcpy(&head, contour, sizeof(head));
    point(DesignUnits(head.pfxStart.x), DesignUnits(head.pfxStart.y));
    for (size_t at = sizeof(head); at < bytes;) {
        WORD words[2];
        if (bytes - at < sizeof(words))
            return false;
        std::memcpy(words, contour + at, sizeof(words));
        at += sizeof(words);
        if (words[1] > (bytes - at) / sizeof(POINTFX))
            return false;
        for (WORD k = 0; k < words[1]; ++k, at += sizeof(POINTFX)) {
            POINTFX p;
            std::memcpy(&p, contour + at, sizeof(p));
            point(DesignUnits(p.x), DesignUnits(p.y));
        }
    }
    return true;
}

// Calls contour(bytes of the contour, its byte count) for each contour of a
// native buffer; false when one overruns it.
template <class F>
bool ForEachContour(const char* native, size_t bytes, F contour)
{
    for (size_t at = 0; at < bytes;) {
        TTPOLYGONHEADER head;
        if (bytes - at < sizeof(head))
            return false;
        std::memcpy(&head, native + at, sizeof(head));
        if (head.cb < sizeof(head) || head.cb > bytes - at)
            return false;
        if (!contour(native + at, static_cast<size_t>(head.cb)))
            return false;
        at += head.cb;
    }
    return true;
}

bool NativeInside(const std::vector<char>& native, const tagDESIGNBOX& box)
{
    return ForEachContour(native.data(), native.size(), [&box](const char* contour, size_t bytes) {
        bool inside = true;
        return ForEachPoint(contour, bytes, [&](double x, double y) { inside = inside && box.Holds(x, y); }) &&
               inside;
    });
}

// A contour whose points all lie on one line, the line through its start and
// the point farthest from it, encloses no area.
bool EnclosesArea(const char* contour, size_t bytes)
{
    double x0 = 0, y0 = 0, dx = 0, dy = 0, farthest = 0;
    bool first = true;
    ForEachPoint(contour, bytes, [&](double x, double y) {
        if (first) {
            x0 = x;
            y0 = y;
            first = false;
        }
        const double d = (x - x0) * (x - x0) + (y - y0) * (y - y0);
        if (d > farthest) {
            farthest = d;
            dx = x - x0;
            dy = y - y0;
        }
    });
    if (farthest == 0)
        return false;
    const double length = std::sqrt(farthest);
    bool area = false;
    ForEachPoint(contour, bytes, [&](double x, double y) {
        area = area || std::fabs(dx * (y - y0) - dy * (x - x0)) > kFlatTolerance * length;
    });
    return area;
}

// Stray points and lines some faces carry beside a glyph's outline enclose no
// area; the font engine draws nothing for them, and nor does the outline.
void DropFlatContours(std::vector<char>& native)
{
    size_t kept = 0;
    ForEachContour(native.data(), native.size(), [&native, &kept](const char* contour, size_t bytes) {
        if (EnclosesArea(contour, bytes)) {
            std::memmove(native.data() + kept, contour, bytes);
            kept += bytes;
        }
        return true;
    });
    native.resize(kept);
}

bool DesignOutline(CDC* pDC, UINT code, UINT format, std::vector<char>& out)
{
    if (!pDC)
        return false;
    const HDC hDC = pDC->GetSafeHdc();
    CGlyphTable table(hDC);
    UINT glyph = 0;
    if (table.UnitsPerEm() <= 0 || !GlyphIndex(hDC, code, format, glyph))
        return false;
    const bool read = table.IsReady() ? QuadraticOutline(table, glyph, out)
                                      : TableSize(hDC, kCff) > 0 && CubicOutline(hDC, glyph, table.UnitsPerEm(), out) &&
                                            NativeInside(out, table.Box());
    if (!read)
        return false;
    DropFlatContours(out);
    return true;
}

// A cell in design units: its parts above and below the base line.
struct tagCELL {
    int ascent, descent;

    bool operator==(const tagCELL& other) const { return ascent == other.ascent && descent == other.descent; }
};

// Metrics that cannot be a cell are none: a cell holds at least half an em
// above the base line, none of it lies above the line at its foot, it is no
// more than a few ems tall and reaches no further than the face's glyphs may
// lie (an em beyond its box). Scaled by them, a letter would be blown up many
// times, shrunk to a speck or flung off its line.
bool IsCell(const tagCELL& cell, const CFaceTables& face)
{
    const tagDESIGNBOX& box = face.Box();
    const int em = face.UnitsPerEm();
    return 2 * cell.ascent >= em && cell.descent >= 0 && cell.ascent + cell.descent <= kMaxCellEms * em &&
           cell.ascent <= box.top && -cell.descent >= box.bottom;
}

// The cell the font engine letters the face in: its text metrics with the
// face made one pixel to the design unit, where they are whole design units
// (at the cell height they are whole pixels).
bool EngineCell(HDC hDC, int unitsPerEm, tagCELL& cell)
{
    const CDesignSizeFont font(hDC, unitsPerEm);
    TEXTMETRICA tm;
    if (!font.IsReady() || !::GetTextMetricsA(hDC, &tm))
        return false;
    cell = {static_cast<int>(tm.tmAscent), static_cast<int>(tm.tmDescent)};
    return true;
}

// The typographic ascender and descender where the OS/2 table holds them, the
// base line lies between them and the ascender within the face's head box.
bool TypoCell(const tagTABLESTART& os2, const CFaceTables& face, tagCELL& typo)
{
    typo = {os2.S(68, 0), -os2.S(70, 0)};
    return os2.Holds(68, 4) && typo.ascent >= 0 && typo.descent >= 0 && typo.ascent + typo.descent > 0 &&
           (!face.HasHeaderBox() || typo.ascent <= face.HeaderTop());
}

// Where neither the face's Windows cell nor the font engine's is a cell: the
// horizontal header's, else the box of all the face's glyphs, else the em
// itself, cut as the typographic ascender and descender cut their span, or
// all of it above the base line.
tagCELL FallBackCell(const CFaceTables& face, const tagCELL* typo)
{
    const tagCELL hhea = {face.Ascender(), -face.Descender()};
    if (face.HasAscender() && IsCell(hhea, face))
        return hhea;
    const tagCELL box = {face.HeaderTop(), -face.HeaderBottom()};
    if (face.HasHeaderBox() && IsCell(box, face))
        return box;
    const int em = face.UnitsPerEm();
    if (!typo)
        return {em, 0};
    const double share = static_cast<double>(typo->ascent) / (typo->ascent + typo->descent);
    const int ascent = static_cast<int>(std::lround(em * share));
    return {ascent, em - ascent};
}

// The Windows cell of the OS/2 table, which the font engine letters the face
// in too; where the table does not hold it or it is none, the font engine's
// own, read from its text metrics; where that is none, the fall-back cell,
// in which the engine does not letter. The typographic ascender and
// descender where they can be used, else the cell's.
void MeasureCell(HDC hDC, const CFaceTables& face, tagFACEDESIGN& design)
{
    const tagTABLESTART os2 = ReadTableStart(hDC, kOs2, kOs2Bytes);
    tagCELL typo;
    const bool typoUsed = TypoCell(os2, face, typo);
    tagCELL cell = {static_cast<int>(os2.U(74, 0)), static_cast<int>(os2.U(76, 0))};
    design.bEngineCell = 1;
    if (!os2.Holds(74, 4) || !IsCell(cell, face)) {
        tagCELL engine;
        const bool measured = EngineCell(hDC, face.UnitsPerEm(), engine);
        if (measured && IsCell(engine, face)) {
            cell = engine;
        } else {
            cell = FallBackCell(face, typoUsed ? &typo : nullptr);
            design.bEngineCell = measured && engine == cell;
        }
    }
    design.nWinAscent = cell.ascent;
    design.nWinDescent = cell.descent;
    design.nTypoAscender = typoUsed ? typo.ascent : cell.ascent;
    design.nTypoDescender = typoUsed ? -typo.descent : -cell.descent;
}

} // namespace glyphdesign

int HasCharacterMap(CDC* pDC)
{
    return pDC && glyphdesign::FaceTrust(pDC->GetSafeHdc()).bMaps;
}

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
    const glyphdesign::CFaceTables face(hDC);
    design.nUnitsPerEm = face.UnitsPerEm();
    if (design.nUnitsPerEm <= 0)
        return 0;
    glyphdesign::MeasureCell(hDC, face, design);
    design.bCubic = IsCubicFace(hDC);
    return design.bCubic || glyphdesign::TableSize(hDC, glyphdesign::kGlyf) > 0;
}

int CheckDesignGlyphs(CDC* pDC, const UINT* codes, int count, UINT format, tagGLYPHCHECK* checks)
{
    if (!pDC) {
        std::fill(checks, checks + std::max(count, 0), tagGLYPHCHECK{});
        return 0;
    }
    return glyphdesign::CheckGlyphs(pDC->GetSafeHdc(), codes, count, format, checks);
}

int FontEngineCode(HDC hDC, UINT& code, UINT& format)
{
    tagGLYPHCHECK check;
    if (!glyphdesign::CheckGlyphs(hDC, &code, 1, format, &check) || !check.bAskable)
        return 0;
    if (code > 0xFF && !(format & GGO_GLYPH_INDEX)) {
        code = check.nGlyph;
        format |= GGO_GLYPH_INDEX;
    }
    return 1;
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
    UINT glyph = 0;
    int advance = 0;
    if (glyphdesign::GlyphIndex(hDC, code, format, glyph))
        glyphdesign::CFaceTables(hDC).Advance(glyph, advance);
    return advance;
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
