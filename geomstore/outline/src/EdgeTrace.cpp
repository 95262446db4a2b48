// The first tracer's edge following: the working picture at double
// resolution, corner contacts joined, edge pixels marked and each outline
// followed by turning towards the inside on background and away on ink.
#include <geomstore/EdgeTrace.h>

#include "GlobalBlock.h"
#include "TraceMessages.h"
#include "GeomstoreRes.h"

#include <classlib/MessageBox.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace edgetrace {

using globalblock::CBlockLock;

const int BORDER = 8;
const int ROWS_PER_REPORT = 10;
const int POINTS_PER_REPORT = 30;

// The source rows of a 1-bit picture of two colours, or none.
struct CMonoSource {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    const BYTE* rows = nullptr;
    bool bInvert = false;
};

bool ReadMonoSource(const CBlockLock& lock, CMonoSource& src)
{
    LPSTR dib = reinterpret_cast<LPSTR>(lock.Data());
    if (!dib || DIBNumColors(dib) != 2)
        return false;
    src.width = DIBWidth(dib);
    src.height = DIBHeight(dib);
    src.rowBytes = ((src.width + 31) / 32) * 4;
    src.rows = reinterpret_cast<const BYTE*>(FindDIBBits(dib));
    // The first colour-table entry, blue, green, red in either header form.
    const BYTE* first = reinterpret_cast<const BYTE*>(dib) + *reinterpret_cast<const DWORD*>(dib);
    src.bInvert = !(first[0] == 255 && first[1] == 255 && first[2] == 255);
    return true;
}

// Bit k of a nibble repeated in bits 2k and 2k + 1.
const BYTE DOUBLED_NIBBLE[16] = {0x00, 0x03, 0x0C, 0x0F, 0x30, 0x33, 0x3C, 0x3F,
                                 0xC0, 0xC3, 0xCC, 0xCF, 0xF0, 0xF3, 0xFC, 0xFF};

// The source row with the foreground as 1 and every bit past the picture's
// width cleared (the padding of a bitmap row may hold anything) into
// scratch; false when the row holds no foreground.
bool ReadSourceRow(const CMonoSource& src, const BYTE* sourceRow, std::vector<BYTE>& scratch)
{
    const int used = (src.width + 7) / 8;
    scratch.assign(sourceRow, sourceRow + used);
    if (src.bInvert)
        for (BYTE& b : scratch)
            b = static_cast<BYTE>(~b);
    if (src.width % 8 != 0)
        scratch[static_cast<size_t>(used - 1)] &= static_cast<BYTE>(0xFF << (8 - src.width % 8));
    for (BYTE b : scratch)
        if (b)
            return true;
    return false;
}

// Which rows of the working picture hold foreground. Rows known empty are
// neither read nor written: the pictures of a page run to tens of megabytes,
// and the first touch of each page of them costs more than the work on it.
using CInkedRows = std::vector<char>;

void FindInkedRows(const BYTE* bits, int rowBytes, int height, CInkedRows& inked)
{
    inked.assign(static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = bits + static_cast<size_t>(y) * rowBytes;
        for (int b = 0; b < rowBytes && !inked[static_cast<size_t>(y)]; ++b)
            inked[static_cast<size_t>(y)] = row[b] != 0;
    }
}

inline int BitAt(const BYTE* bits, int rowBytes, int x, int y)
{
    return (bits[static_cast<size_t>(y) * rowBytes + (x >> 3)] >> (7 - (x & 7))) & 1;
}

inline void SetBit(BYTE* bits, int rowBytes, int x, int y)
{
    bits[static_cast<size_t>(y) * rowBytes + (x >> 3)] |= static_cast<BYTE>(0x80 >> (x & 7));
}

// Where two ink pixels of the 2 x 2 block of columns x - 1, x in rows y,
// y + 1 touch only at a corner, the other two become ink.
void FillDiagonal(BYTE* bits, int rowBytes, int x, int y)
{
    const int tl = BitAt(bits, rowBytes, x - 1, y);
    const int tr = BitAt(bits, rowBytes, x, y);
    const int bl = BitAt(bits, rowBytes, x - 1, y + 1);
    const int br = BitAt(bits, rowBytes, x, y + 1);
    if (tl && br && !tr && !bl) {
        SetBit(bits, rowBytes, x, y);
        SetBit(bits, rowBytes, x - 1, y + 1);
    } else if (bl && tr && !tl && !br) {
        SetBit(bits, rowBytes, x - 1, y);
        SetBit(bits, rowBytes, x, y + 1);
    }
}

// The blocks are visited along the row pair in order, each seeing what the
// one before it changed; a byte of columns where both rows and the column
// before it are all paper or all ink holds no corner contact and is passed.
void FillDiagonalsOfRowPair(BYTE* bits, int width, int rowBytes, int y)
{
    const BYTE* top = bits + static_cast<size_t>(y) * rowBytes;
    const BYTE* bottom = top + rowBytes;
    for (int b = 0; b < rowBytes; ++b) {
        const int before = b > 0 ? ((top[b - 1] & 1) << 1) | (bottom[b - 1] & 1) : 0;
        if ((top[b] == 0 && bottom[b] == 0 && before == 0) ||
            (b > 0 && top[b] == 0xFF && bottom[b] == 0xFF && before == 3))
            continue;
        const int first = b * 8 < 2 ? 2 : b * 8;
        const int last = b * 8 + 7 < width - 1 ? b * 8 + 7 : width - 1;
        for (int x = first; x <= last; ++x)
            FillDiagonal(bits, rowBytes, x, y);
    }
}

// Set bits of every byte value.
struct CBitCounts {
    BYTE of[256];
    CBitCounts()
    {
        for (int v = 0; v < 256; ++v)
            of[v] = static_cast<BYTE>((v & 1) + of[v >> 1]);
    }
};
const CBitCounts BIT_COUNTS;

size_t CountBits(const BYTE* bytes, int count)
{
    size_t n = 0;
    for (int b = 0; b < count; ++b)
        n += BIT_COUNTS.of[bytes[b]];
    return n;
}

// Edge pixels of one row: ink with paper above, below, left or right.
void MarkEdgeRow(const BYTE* up, const BYTE* here, const BYTE* down, BYTE* out, int width, int rowBytes)
{
    for (int b = 0; b < rowBytes; ++b) {
        if (!here[b])
            continue;
        const unsigned left = (here[b] >> 1) | (b > 0 ? (here[b - 1] & 1u) << 7 : 0u);
        const unsigned right = ((here[b] << 1) & 0xFFu) | (b + 1 < rowBytes ? here[b + 1] >> 7 : 0u);
        out[b] = static_cast<BYTE>(here[b] & ~(up[b] & down[b] & left & right));
    }
    // Only columns 1 to width - 2 are looked at.
    out[0] &= 0x7F;
    out[rowBytes - 1] &= static_cast<BYTE>(~(0x80 >> ((width - 1) & 7)));
}

// The rows of a working picture made and joined in memory; rows known to
// hold no foreground are given as an empty row, unread.
class CWorkingRows {
public:
    CWorkingRows(const BYTE* bits, int width, int height, const CInkedRows& inked)
        : m_bits(bits), m_width(width), m_height(height), m_rowBytes(width / 8), m_inked(inked),
          m_blank(static_cast<size_t>(m_rowBytes), 0)
    {
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const CInkedRows& Inked() const { return m_inked; }

    const BYTE* Row(int y)
    {
        return m_inked[static_cast<size_t>(y)] ? m_bits + static_cast<size_t>(y) * m_rowBytes : m_blank.data();
    }

    int Ink(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return 0;
        return BitAt(m_bits, m_rowBytes, x, y);
    }

private:
    const BYTE* m_bits;
    int m_width;
    int m_height;
    int m_rowBytes;
    const CInkedRows& m_inked;
    std::vector<BYTE> m_blank;
};

// The joined working picture read straight from the source rows, never made
// in memory. Each source pixel is a 2 x 2 block, so a corner contact can
// only lie where two source rows and two source columns meet; the joining
// there sets one pixel on each of the two working rows beside the columns'
// meeting, decided by the four source pixels alone (no joining changes what
// a later block of the same or of a later row pair sees).
class CSourceRows {
public:
    CSourceRows(const CMonoSource& src, int width, int height)
        : m_src(src), m_width(width), m_height(height), m_rowBytes(width / 8), m_used((src.width + 7) / 8),
          m_inked(static_cast<size_t>(height), 0), m_lower(static_cast<size_t>(m_used) + 1, 0),
          m_upper(static_cast<size_t>(m_used) + 1, 0)
    {
        for (CCachedRow& slot : m_cache)
            slot.row.resize(static_cast<size_t>(m_rowBytes));
        FindInkAndEdges();
    }

    // About how many points the outlines give: three or so for every edge
    // pixel of the source, whose 2 x 2 block brings two to four working
    // edge pixels and the corners between them.
    size_t ExpectedPoints() const { return 7 * m_sourceEdges / 2; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const CInkedRows& Inked() const { return m_inked; }

    // Working row y; the rows asked for move down the picture, so a few
    // made rows serve.
    const BYTE* Row(int y)
    {
        CCachedRow& slot = m_cache[static_cast<size_t>(y) % CACHED_ROWS];
        if (slot.y != y) {
            MakeRow(y, slot.row.data());
            slot.y = y;
        }
        return slot.row.data();
    }

    int Ink(int x, int y) const
    {
        const int dx = x - BORDER;
        const int dy = y - BORDER;
        if (dx < 0 || dy < 0 || dx >= 2 * m_src.width || dy >= 2 * m_src.height)
            return 0;
        const int sx = dx >> 1;
        const int sy = dy >> 1;
        if (Source(sx, sy))
            return 1;
        // The source pixel is paper, one of the four at the meeting of source
        // rows and columns its working pixel's corner touches: it is joined
        // when the two beside it there are ink and the one across is paper.
        // Most paper pixels fail on the first look.
        const int nx = (dx & 1) ? sx + 1 : sx - 1;
        const int ny = (dy & 1) ? sy + 1 : sy - 1;
        return Source(nx, sy) && Source(sx, ny) && !Source(nx, ny);
    }

private:
    static const int CACHED_ROWS = 4;

    // Marks the working rows that hold foreground and counts the source's
    // edge pixels, reading each source row once.
    void FindInkAndEdges()
    {
        std::vector<BYTE> rows[3];
        for (std::vector<BYTE>& row : rows)
            row.assign(static_cast<size_t>(m_used) + 1, 0);
        std::vector<BYTE> edges(static_cast<size_t>(m_used) + 1);
        for (int r = 0; r <= m_src.height; ++r) {
            std::fill(rows[2].begin(), rows[2].end(), 0);
            if (r < m_src.height && ReadSourceRow(m_src, SourceRow(r), m_scratch)) {
                m_inked[static_cast<size_t>(BORDER + 2 * r)] = m_inked[static_cast<size_t>(BORDER + 2 * r + 1)] = 1;
                std::copy(m_scratch.begin(), m_scratch.end(), rows[2].begin());
            }
            if (r > 0 && m_inked[static_cast<size_t>(BORDER + 2 * r - 2)]) {
                std::fill(edges.begin(), edges.end(), 0);
                MarkEdgeRow(rows[0].data(), rows[1].data(), rows[2].data(), edges.data(), 8 * (m_used + 1),
                            m_used + 1);
                m_sourceEdges += CountBits(edges.data(), m_used + 1);
            }
            rows[0].swap(rows[1]);
            rows[1].swap(rows[2]);
        }
    }

    struct CCachedRow {
        int y = -1;
        std::vector<BYTE> row;
    };

    const BYTE* SourceRow(int r) const { return m_src.rows + static_cast<size_t>(r) * m_src.rowBytes; }

    int Source(int sx, int sy) const
    {
        if (sx < 0 || sy < 0 || sx >= m_src.width || sy >= m_src.height)
            return 0;
        return ((SourceRow(sy)[sx >> 3] >> (7 - (sx & 7))) & 1) ^ (m_src.bInvert ? 1 : 0);
    }

    void MakeRow(int y, BYTE* out)
    {
        std::fill(out, out + m_rowBytes, 0);
        const int dy = y - BORDER;
        if (dy < 0 || dy >= 2 * m_src.height)
            return;
        const int sy = dy >> 1;
        if (ReadSourceRow(m_src, SourceRow(sy), m_scratch))
            EnLarge(reinterpret_cast<char*>(out), reinterpret_cast<char*>(m_scratch.data()), m_used);
        const int r = (dy & 1) ? sy : sy - 1;
        if (r >= 0 && r + 1 < m_src.height)
            AddJoins(r, (dy & 1) != 0, out);
    }

    // The pixels the joining sets on the upper working row of the meeting
    // of source rows r and r + 1 (the second copy of row r) or on the lower
    // one (the first copy of row r + 1).
    void AddJoins(int r, bool bUpper, BYTE* out)
    {
        ReadSourceRow(m_src, SourceRow(r), m_scratch);
        std::copy(m_scratch.begin(), m_scratch.end(), m_lower.begin());
        ReadSourceRow(m_src, SourceRow(r + 1), m_scratch);
        std::copy(m_scratch.begin(), m_scratch.end(), m_upper.begin());
        for (int b = 0; b < m_used; ++b) {
            const unsigned p = m_lower[static_cast<size_t>(b)];
            const unsigned u = m_upper[static_cast<size_t>(b)];
            // Bit k of q and v: the source pixel one column on.
            const unsigned q = ((p << 1) | (m_lower[static_cast<size_t>(b) + 1] >> 7)) & 0xFFu;
            const unsigned v = ((u << 1) | (m_upper[static_cast<size_t>(b) + 1] >> 7)) & 0xFFu;
            const unsigned falling = p & v & ~q & ~u & 0xFFu;
            const unsigned rising = u & q & ~p & ~v & 0xFFu;
            if (!(falling | rising))
                continue;
            for (int k = 0; k < 8; ++k) {
                const int c = 8 * b + k;
                const unsigned bit = 0x80u >> k;
                if (falling & bit)
                    SetBit(out, m_rowBytes, BORDER + (bUpper ? 2 * c + 2 : 2 * c + 1), 0);
                if (rising & bit)
                    SetBit(out, m_rowBytes, BORDER + (bUpper ? 2 * c + 1 : 2 * c + 2), 0);
            }
        }
    }

    const CMonoSource& m_src;
    int m_width;
    int m_height;
    int m_rowBytes;
    int m_used;
    CInkedRows m_inked;
    size_t m_sourceEdges = 0;
    // Source rows r and r + 1 cleaned, each with an empty byte after it.
    std::vector<BYTE> m_lower;
    std::vector<BYTE> m_upper;
    std::vector<BYTE> m_scratch;
    CCachedRow m_cache[CACHED_ROWS];
};

// The edge pixels still to be followed. Only the row being scanned has its
// edge pixels worked out (from the rows about it); a visited pixel of a row
// below it waits in that row's list until the scan gets there, and one above
// it is of no more use. A whole edge map of a page would run to as many
// megabytes as the working picture, every page of them touched.
template <class PICTURE>
class CPendingEdges {
public:
    explicit CPendingEdges(PICTURE& picture)
        : m_picture(picture), m_rowBytes(picture.Width() / 8), m_row(static_cast<size_t>(m_rowBytes)),
          m_firstVisit(static_cast<size_t>(picture.Height()), NONE)
    {
    }

    // The edge pixels of row y, which must hold foreground.
    void MarkRow(int y, BYTE* out)
    {
        std::fill(out, out + m_rowBytes, 0);
        const BYTE* up = m_picture.Row(y - 1);
        const BYTE* here = m_picture.Row(y);
        const BYTE* down = m_picture.Row(y + 1);
        MarkEdgeRow(up, here, down, out, m_picture.Width(), m_rowBytes);
    }

    // Makes row y the scanned one: its edge pixels less those visited.
    const BYTE* Scan(int y)
    {
        m_y = y;
        MarkRow(y, m_row.data());
        int& first = m_firstVisit[static_cast<size_t>(y)];
        int k = first;
        while (k != NONE) {
            CVisit& visit = m_visits[static_cast<size_t>(k)];
            Clear(visit.x);
            const int next = visit.next;
            visit.next = m_free;
            m_free = k;
            k = next;
        }
        first = NONE;
        return m_row.data();
    }

    void Visit(int x, int y)
    {
        if (y == m_y)
            Clear(x);
        else if (y > m_y)
            Remember(x, y);
    }

private:
    // One visited pixel of a row not scanned yet, in the row's list. The
    // entries of scanned rows are taken again, so that the pool only grows
    // to the visits pending at once (those of one line of text, say).
    struct CVisit {
        int x;
        int next;
    };
    static const int NONE = -1;

    void Clear(int x) { m_row[static_cast<size_t>(x >> 3)] &= static_cast<BYTE>(~(0x80 >> (x & 7))); }

    void Remember(int x, int y)
    {
        int& first = m_firstVisit[static_cast<size_t>(y)];
        int k = m_free;
        if (k != NONE) {
            m_free = m_visits[static_cast<size_t>(k)].next;
            m_visits[static_cast<size_t>(k)] = {x, first};
        } else {
            k = static_cast<int>(m_visits.size());
            m_visits.push_back({x, first});
        }
        first = k;
    }

    PICTURE& m_picture;
    int m_rowBytes;
    int m_y = -1;
    std::vector<BYTE> m_row;
    std::vector<int> m_firstVisit;
    std::vector<CVisit> m_visits;
    int m_free = NONE;
};

// The turtle that walks round one outline.
template <class PICTURE>
class COutlineWalk {
public:
    COutlineWalk(tracemessages::CCountPacer& pacer, const PICTURE& picture, CPendingEdges<PICTURE>& edges,
                 CArray<CDPoint, CDPoint>& points)
        : m_pacer(pacer), m_picture(picture), m_edges(edges), m_height(picture.Height()), m_points(points)
    {
    }

    // Follows the outline that starts at edge pixel (x, y); returns its point count.
    DWORD Walk(int x, int y)
    {
        m_count = 0;
        const CPoint start(x, y);
        Record(start);
        const int sense = Ink(x + 1, y) && Ink(x, y + 1) && Ink(x + 1, y + 1);
        CPoint previous = start;
        CPoint current(x + 1, y);
        CPoint last = start;
        do {
            const int ink = Ink(current.x, current.y);
            if (ink)
                RecordInk(current, last);
            if (ink == sense)
                TurnLeft(previous, current);
            else
                TurnRight(previous, current);
            if (m_count % POINTS_PER_REPORT == 0)
                m_pacer.Offer(m_points.GetSize(), m_count);
        } while (current.x != start.x || current.y != start.y);
        return m_count;
    }

private:
    int Ink(int x, int y) const { return m_picture.Ink(x, y); }

    void Record(const CPoint& p)
    {
        m_points.Add(CDPoint(p.x, m_height - p.y));
        m_edges.Visit(p.x, p.y);
        ++m_count;
    }

    // An ink pixel two steps from the last recorded one gets the corner
    // between them first.
    void RecordInk(const CPoint& current, CPoint& last)
    {
        if (std::abs(current.x - last.x) + std::abs(current.y - last.y) == 2) {
            if (Ink(last.x, current.y))
                Record(CPoint(last.x, current.y));
            else if (Ink(current.x, last.y))
                Record(CPoint(current.x, last.y));
            else
                Record(CPoint((current.x + last.x) / 2, (current.y + last.y) / 2));
        }
        if (current.x == last.x && current.y == last.y)
            return;
        Record(current);
        last = current;
    }

    tracemessages::CCountPacer& m_pacer;
    const PICTURE& m_picture;
    CPendingEdges<PICTURE>& m_edges;
    int m_height;
    CArray<CDPoint, CDPoint>& m_points;
    DWORD m_count = 0;
};

// Room for the points expected, taken by the first point at once (and only
// written as the points come): the array of a page runs to tens of
// megabytes, and growing it step by step copies and touches fresh memory
// again and again. Room never written costs no memory.
void ReservePoints(size_t expected, CArray<CDPoint, CDPoint>& points)
{
    points.SetSize(points.GetSize(), static_cast<INT_PTR>(expected + expected / 4));
}

template <class PICTURE>
void FollowOutlines(CWnd* pWnd, PICTURE& picture, CPendingEdges<PICTURE>& edges, CArray<CDPoint, CDPoint>& points,
                    CDWordArray& counts, size_t expectedPoints)
{
    const int rowBytes = picture.Width() / 8;
    const int height = picture.Height();
    tracemessages::CCountPacer rowCounts(pWnd, height);
    tracemessages::CCountPacer pointCounts(pWnd, static_cast<long long>(expectedPoints));
    COutlineWalk<PICTURE> walk(pointCounts, picture, edges, points);
    for (int y = 1; y < height - 1; ++y) {
        if (picture.Inked()[static_cast<size_t>(y)]) {
            const BYTE* row = edges.Scan(y);
            for (int b = 0; b < rowBytes; ++b) {
                if (!row[b])
                    continue;
                // A walk clears what it visits, so each bit is read afresh.
                for (int bit = 0; bit < 8; ++bit)
                    if (row[b] & (0x80 >> bit))
                        counts.Add(walk.Walk(b * 8 + bit, y));
            }
        }
        if (y % ROWS_PER_REPORT == 0)
            rowCounts.Offer(y, y);
    }
}

// The scan's edge pixels, or none when memory runs out.
template <class PICTURE>
std::unique_ptr<CPendingEdges<PICTURE>> MakePendingEdges(PICTURE& picture)
{
    try {
        return std::unique_ptr<CPendingEdges<PICTURE>>(new CPendingEdges<PICTURE>(picture));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The edge pixels of a working picture made in memory, counted row by row.
size_t CountEdgePixels(CWnd* pWnd, CWorkingRows& picture, CPendingEdges<CWorkingRows>& edges)
{
    std::vector<BYTE> row(static_cast<size_t>(picture.Width() / 8));
    size_t count = 0;
    tracemessages::CCountPacer rowCounts(pWnd, picture.Height());
    for (int y = 1; y <= picture.Height() - 2; ++y) {
        if (picture.Inked()[static_cast<size_t>(y)]) {
            edges.MarkRow(y, row.data());
            count += CountBits(row.data(), static_cast<int>(row.size()));
        }
        rowCounts.Offer(y, y);
    }
    return count;
}

// Marks the edge pixels of the joined picture and follows its outlines;
// each row's edge pixels are worked out again when the scan gets there.
template <class PICTURE>
void FollowJoinedPicture(CWnd* pWnd, PICTURE& picture, CPendingEdges<PICTURE>& edges,
                         CArray<CDPoint, CDPoint>& points, CDWordArray& counts, size_t expectedPoints)
{
    ReservePoints(expectedPoints, points);
    FollowOutlines(pWnd, picture, edges, points, counts, expectedPoints);
}

} // namespace edgetrace

BYTE EnLarge(char nibble)
{
    return edgetrace::DOUBLED_NIBBLE[static_cast<unsigned char>(nibble) & 0x0Fu];
}

void EnLarge(char* target, char* source, int count)
{
    for (int i = 0; i < count; ++i) {
        const unsigned char b = static_cast<unsigned char>(source[i]);
        target[2 * i + 1] = static_cast<char>(edgetrace::DOUBLED_NIBBLE[b >> 4]);
        target[2 * i + 2] = static_cast<char>(edgetrace::DOUBLED_NIBBLE[b & 0x0F]);
    }
}

void TurnLeft(CPoint& previous, CPoint& current)
{
    const int dx = current.x - previous.x;
    const int dy = current.y - previous.y;
    previous = current;
    current = CPoint(current.x + dy, current.y - dx);
}

void TurnRight(CPoint& previous, CPoint& current)
{
    const int dx = current.x - previous.x;
    const int dy = current.y - previous.y;
    previous = current;
    current = CPoint(current.x - dy, current.y + dx);
}

int GetImagePixel(BYTE* bits, int width, int height, int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return edgetrace::BitAt(bits, width / 8, x, y);
}

int SetImagePixel(BYTE* bits, int width, int height, int x, int y, int value)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const int rowBytes = width / 8;
    if (edgetrace::BitAt(bits, rowBytes, x, y) == (value != 0))
        return 0;
    bits[static_cast<size_t>(y) * rowBytes + (x >> 3)] ^= static_cast<BYTE>(0x80 >> (x & 7));
    return 1;
}

int IsEdgePoint(BYTE* bits, int width, int height, int x, int y)
{
    if (x - 1 < 0 || x + 1 >= width || y - 1 < 0 || y + 1 >= height)
        return 1;
    return !(GetImagePixel(bits, width, height, x - 1, y) && GetImagePixel(bits, width, height, x + 1, y) &&
             GetImagePixel(bits, width, height, x, y - 1) && GetImagePixel(bits, width, height, x, y + 1));
}

namespace edgetrace {

// The working picture's size for a source picture; false when its block
// would pass the largest one made.
bool WorkingSize(const CMonoSource& src, int& width, int& height)
{
    const uint64_t w2 = ((2 * static_cast<uint64_t>(src.width) + 7) / 8) * 8 + 2 * BORDER;
    const uint64_t h2 = 2 * static_cast<uint64_t>(src.height) + 2 * BORDER;
    if (h2 * (w2 / 8) > globalblock::MAX_BLOCK_BYTES)
        return false;
    width = static_cast<int>(w2);
    height = static_cast<int>(h2);
    return true;
}

// The running count after a tenth source row copied.
void ReportCopiedRow(tracemessages::CCountPacer& rowCounts, int r)
{
    if ((r + 1) % ROWS_PER_REPORT == 0)
        rowCounts.Offer(r, 0);
}

// The running counts of a pass over the working rows done elsewhere: the
// wizard still sees the pass go by.
void ReportRowPass(CWnd* pWnd, int height)
{
    tracemessages::CCountPacer rowCounts(pWnd, height);
    for (int y = 1; y <= height - 2; ++y)
        rowCounts.Offer(y, y);
}

// The working picture, writing only the rows that hold foreground (the
// block comes zeroed).
HGLOBAL MakeWorkingPicture(CWnd* pWnd, HDIB hDIB, int& width, int& height)
{
    if (!DIBIsWhole(hDIB, 1))
        return nullptr;
    CBlockLock source(hDIB);
    CMonoSource src;
    if (!ReadMonoSource(source, src))
        return nullptr;
    int w2 = 0;
    int h2 = 0;
    const bool bFits = WorkingSize(src, w2, h2);
    const uint64_t bytes = static_cast<uint64_t>(h2) * static_cast<uint64_t>(w2 / 8);
    HGLOBAL hWork = bFits ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(bytes)) : nullptr;
    if (!hWork || GlobalSize(hWork) < bytes) {
        AfxMessageBox(IDS_GEOM_ALLOC_FAIL);
        if (hWork)
            GlobalFree(hWork);
        return nullptr;
    }
    width = w2;
    height = h2;
    CBlockLock work(hWork);
    const int rowBytes = width / 8;
    std::vector<BYTE> scratch;
    tracemessages::CCountPacer rowCounts(pWnd, src.height);
    for (int r = 0; r < src.height; ++r) {
        if (ReadSourceRow(src, src.rows + static_cast<size_t>(r) * src.rowBytes, scratch)) {
            BYTE* row = work.Data() + static_cast<size_t>(BORDER + 2 * r) * rowBytes;
            EnLarge(reinterpret_cast<char*>(row), reinterpret_cast<char*>(scratch.data()),
                    static_cast<int>(scratch.size()));
            std::memcpy(row + rowBytes, row, static_cast<size_t>(rowBytes));
        }
        ReportCopiedRow(rowCounts, r);
    }
    return hWork;
}

// Joins corner contacts in a working picture made in memory, then marks its
// edge pixels and follows its outlines.
void TraceWorkingPicture(CWnd* pWnd, CArray<CDPoint, CDPoint>& points, CDWordArray& counts, HGLOBAL hWork, int width,
                         int height)
{
    CBlockLock work(hWork);
    const uint64_t bytes = static_cast<uint64_t>(height) * static_cast<uint64_t>(width > 0 ? width / 8 : 0);
    if (!work.Data() || width < 8 || height < 3 || width % 8 != 0 || work.Size() < bytes) {
        AfxMessageBox(IDS_GEOM_TRACE_SOURCE_FAIL);
        return;
    }
    BYTE* bits = work.Data();
    const int rowBytes = width / 8;
    CInkedRows inked;
    FindInkedRows(bits, rowBytes, height, inked);
    CWorkingRows picture(bits, width, height, inked);
    const auto edges = MakePendingEdges(picture);
    if (!edges) {
        AfxMessageBox(IDS_GEOM_TRACE_TEMP_FAIL);
        return;
    }
    // A corner contact needs foreground in both rows, and the joining never
    // brings foreground into an empty row.
    tracemessages::CCountPacer rowCounts(pWnd, height);
    for (int y = 1; y <= height - 2; ++y) {
        if (inked[static_cast<size_t>(y)] && inked[static_cast<size_t>(y + 1)])
            FillDiagonalsOfRowPair(bits, width, rowBytes, y);
        rowCounts.Offer(y, y);
    }
    const size_t edgePixels = CountEdgePixels(pWnd, picture, *edges);
    FollowJoinedPicture(pWnd, picture, *edges, points, counts, edgePixels);
}

// The outlines the working picture gives, read from the source rows: the
// working picture of a page would be four times the source's size, every
// page of its memory touched. The running counts are those of making and
// joining it.
void TraceSource(CWnd* pWnd, HDIB hDIB, CArray<CDPoint, CDPoint>& points, CDWordArray& counts)
{
    if (!DIBIsWhole(hDIB, 1))
        return;
    CBlockLock source(hDIB);
    CMonoSource src;
    if (!ReadMonoSource(source, src))
        return;
    int width = 0;
    int height = 0;
    if (!WorkingSize(src, width, height)) {
        AfxMessageBox(IDS_GEOM_ALLOC_FAIL);
        return;
    }
    tracemessages::CCountPacer copyCounts(pWnd, src.height);
    for (int r = 0; r < src.height; ++r)
        ReportCopiedRow(copyCounts, r);
    CSourceRows picture(src, width, height);
    const auto edges = MakePendingEdges(picture);
    if (!edges) {
        AfxMessageBox(IDS_GEOM_TRACE_TEMP_FAIL);
        return;
    }
    // The joining, then the marking of the edge pixels.
    ReportRowPass(pWnd, height);
    ReportRowPass(pWnd, height);
    FollowJoinedPicture(pWnd, picture, *edges, points, counts, picture.ExpectedPoints());
}

} // namespace edgetrace

HGLOBAL PrepareConvertData(CWnd* pWnd, HDIB hDIB, int& width, int& height)
{
    return edgetrace::MakeWorkingPicture(pWnd, hDIB, width, height);
}

int GetImageEdge(CWnd* pWnd, CArray<CDPoint, CDPoint>& points, CDWordArray& counts, HGLOBAL hWork, int width,
                 int height)
{
    edgetrace::TraceWorkingPicture(pWnd, points, counts, hWork, width, height);
    return 1;
}

void TraceDetctEdge(CWnd* pWnd, HDIB hDIB, CArray<CDPoint, CDPoint>& points, CDWordArray& counts)
{
    points.RemoveAll();
    counts.RemoveAll();
    if (hDIB)
        edgetrace::TraceSource(pWnd, hDIB, points, counts);
}

HDIB FilterBmp(CWnd* pWnd, HDIB hDIB, int radius)
{
    using namespace edgetrace;
    if (!DIBIsWhole(hDIB, 1))
        return nullptr;
    CMonoSource src;
    {
        CBlockLock source(hDIB);
        if (!ReadMonoSource(source, src))
            return nullptr;
    }
    HDIB hCopy = CopyHandle(hDIB);
    if (!hCopy)
        return nullptr;
    CBlockLock from(hDIB);
    CBlockLock to(hCopy);
    const int offset = static_cast<int>(reinterpret_cast<const BYTE*>(src.rows) - from.Data());
    const BYTE* in = from.Data() + offset;
    BYTE* out = to.Data() + offset;
    const int r = radius > 0 ? radius : 0;
    const int side = 2 * r + 1;
    const int majority = side * side / 2;
    const int rb = src.rowBytes;
    std::vector<int> columns(static_cast<size_t>(src.width), 0);
    tracemessages::CCountPacer rowCounts(pWnd, src.height);
    for (int y = 0; y < side && y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            columns[static_cast<size_t>(x)] += BitAt(in, rb, x, y);
    for (int y = r; y < src.height - r - 1; ++y) {
        int sum = 0;
        for (int x = 0; x < side; ++x)
            sum += columns[static_cast<size_t>(x)];
        for (int x = r; x < src.width - r - 1; ++x) {
            BYTE& b = out[static_cast<size_t>(y) * rb + (x >> 3)];
            const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
            b = static_cast<BYTE>(sum > majority ? b | mask : b & ~mask);
            sum += columns[static_cast<size_t>(x + r + 1)] - columns[static_cast<size_t>(x - r)];
        }
        for (int x = 0; x < src.width; ++x)
            columns[static_cast<size_t>(x)] += BitAt(in, rb, x, y + r + 1) - BitAt(in, rb, x, y - r);
        if ((y + 1) % ROWS_PER_REPORT == 0)
            rowCounts.Offer(y, y);
    }
    return hCopy;
}
