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

// The edge pixels still to be followed. Only the row being scanned has its
// edge pixels worked out (from the rows about it); a visited pixel of a row
// below it waits in that row's list until the scan gets there, and one above
// it is of no more use. A whole edge map of a page would run to as many
// megabytes as the working picture, every page of them touched.
class CPendingEdges {
public:
    CPendingEdges(const BYTE* bits, int width, int height, const CInkedRows& inked)
        : m_bits(bits), m_width(width), m_rowBytes(width / 8), m_inked(inked),
          m_row(static_cast<size_t>(m_rowBytes)), m_blank(static_cast<size_t>(m_rowBytes), 0),
          m_visited(static_cast<size_t>(height))
    {
    }

    // The edge pixels of row y, which must hold foreground.
    void MarkRow(int y, BYTE* out) const
    {
        std::fill(out, out + m_rowBytes, 0);
        MarkEdgeRow(RowOrBlank(y - 1), m_bits + static_cast<size_t>(y) * m_rowBytes, RowOrBlank(y + 1), out, m_width,
                    m_rowBytes);
    }

    // Makes row y the scanned one: its edge pixels less those visited.
    const BYTE* Scan(int y)
    {
        m_y = y;
        MarkRow(y, m_row.data());
        std::vector<int>& visited = m_visited[static_cast<size_t>(y)];
        for (int x : visited)
            Clear(x);
        std::vector<int>().swap(visited);
        return m_row.data();
    }

    void Visit(int x, int y)
    {
        if (y == m_y)
            Clear(x);
        else if (y > m_y)
            m_visited[static_cast<size_t>(y)].push_back(x);
    }

private:
    const BYTE* RowOrBlank(int y) const
    {
        return m_inked[static_cast<size_t>(y)] ? m_bits + static_cast<size_t>(y) * m_rowBytes : m_blank.data();
    }

    void Clear(int x) { m_row[static_cast<size_t>(x >> 3)] &= static_cast<BYTE>(~(0x80 >> (x & 7))); }

    const BYTE* m_bits;
    int m_width;
    int m_rowBytes;
    const CInkedRows& m_inked;
    int m_y = -1;
    std::vector<BYTE> m_row;
    std::vector<BYTE> m_blank;
    std::vector<std::vector<int>> m_visited;
};

// The turtle that walks round one outline.
class COutlineWalk {
public:
    COutlineWalk(CWnd* pWnd, const BYTE* bits, CPendingEdges& edges, int width, int height,
                 CArray<CDPoint, CDPoint>& points)
        : m_pWnd(pWnd), m_bits(bits), m_edges(edges), m_width(width), m_height(height), m_points(points)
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
                tracemessages::SendTraceCount(m_pWnd, m_count);
        } while (current.x != start.x || current.y != start.y);
        return m_count;
    }

private:
    int Ink(int x, int y) const { return GetImagePixel(const_cast<BYTE*>(m_bits), m_width, m_height, x, y); }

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

    CWnd* m_pWnd;
    const BYTE* m_bits;
    CPendingEdges& m_edges;
    int m_width;
    int m_height;
    CArray<CDPoint, CDPoint>& m_points;
    DWORD m_count = 0;
};

// Room for about as many points as there are edge pixels, taken by the
// first point at once (and only written as the points come): the array of a
// page runs to tens of megabytes, and growing it step by step copies and
// touches fresh memory again and again.
void ReservePoints(size_t edgePixels, CArray<CDPoint, CDPoint>& points)
{
    points.SetSize(points.GetSize(), static_cast<INT_PTR>(edgePixels + edgePixels / 4));
}

void FollowOutlines(CWnd* pWnd, const BYTE* bits, CPendingEdges& edges, int width, int height,
                    const CInkedRows& inked, CArray<CDPoint, CDPoint>& points, CDWordArray& counts)
{
    const int rowBytes = width / 8;
    COutlineWalk walk(pWnd, bits, edges, width, height, points);
    for (int y = 1; y < height - 1; ++y) {
        if (inked[static_cast<size_t>(y)]) {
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
            tracemessages::SendTraceCount(pWnd, y);
    }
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

// The working picture, writing only the rows that hold foreground (the
// block comes zeroed), with which rows those are.
HGLOBAL MakeWorkingPicture(CWnd* pWnd, HDIB hDIB, int& width, int& height, CInkedRows& inked)
{
    if (!DIBIsWhole(hDIB, 1))
        return nullptr;
    CBlockLock source(hDIB);
    CMonoSource src;
    if (!ReadMonoSource(source, src))
        return nullptr;
    const uint64_t w2 = ((2 * static_cast<uint64_t>(src.width) + 7) / 8) * 8 + 2 * BORDER;
    const uint64_t h2 = 2 * static_cast<uint64_t>(src.height) + 2 * BORDER;
    const uint64_t bytes = h2 * (w2 / 8);
    HGLOBAL hWork = bytes <= globalblock::MAX_BLOCK_BYTES ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(bytes))
                                            : nullptr;
    if (!hWork || GlobalSize(hWork) < bytes) {
        AfxMessageBox(IDS_GEOM_ALLOC_FAIL);
        if (hWork)
            GlobalFree(hWork);
        return nullptr;
    }
    width = static_cast<int>(w2);
    height = static_cast<int>(h2);
    inked.assign(static_cast<size_t>(height), 0);
    CBlockLock work(hWork);
    const int rowBytes = width / 8;
    std::vector<BYTE> scratch;
    for (int r = 0; r < src.height; ++r) {
        const int y = BORDER + 2 * r;
        if (ReadSourceRow(src, src.rows + static_cast<size_t>(r) * src.rowBytes, scratch)) {
            BYTE* row = work.Data() + static_cast<size_t>(y) * rowBytes;
            EnLarge(reinterpret_cast<char*>(row), reinterpret_cast<char*>(scratch.data()),
                    static_cast<int>(scratch.size()));
            std::memcpy(row + rowBytes, row, static_cast<size_t>(rowBytes));
            inked[static_cast<size_t>(y)] = inked[static_cast<size_t>(y + 1)] = 1;
        }
        if ((r + 1) % ROWS_PER_REPORT == 0)
            tracemessages::SendTraceCount(pWnd, 0);
    }
    return hWork;
}

// The scan's edge pixels, or none when memory runs out.
std::unique_ptr<CPendingEdges> MakePendingEdges(const BYTE* bits, int width, int height, const CInkedRows& inked)
{
    try {
        return std::unique_ptr<CPendingEdges>(new CPendingEdges(bits, width, height, inked));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The edge pixels of the page, counted row by row.
size_t CountEdgePixels(CWnd* pWnd, const CPendingEdges& edges, int rowBytes, int height, const CInkedRows& inked)
{
    std::vector<BYTE> row(static_cast<size_t>(rowBytes));
    size_t count = 0;
    for (int y = 1; y <= height - 2; ++y) {
        if (inked[static_cast<size_t>(y)]) {
            edges.MarkRow(y, row.data());
            for (BYTE b : row)
                count += static_cast<size_t>(__builtin_popcount(b));
        }
        tracemessages::SendTraceCount(pWnd, y);
    }
    return count;
}

// Joins corner contacts, marks the edge pixels and follows the outlines of
// the rows that hold foreground; inked is found from the picture when not given.
void TraceWorkingPicture(CWnd* pWnd, CArray<CDPoint, CDPoint>& points, CDWordArray& counts, HGLOBAL hWork, int width,
                         int height, const CInkedRows* pInked)
{
    CBlockLock work(hWork);
    const uint64_t bytes = static_cast<uint64_t>(height) * static_cast<uint64_t>(width > 0 ? width / 8 : 0);
    if (!work.Data() || width < 8 || height < 3 || width % 8 != 0 || work.Size() < bytes) {
        AfxMessageBox(IDS_GEOM_TRACE_SOURCE_FAIL);
        return;
    }
    BYTE* bits = work.Data();
    const int rowBytes = width / 8;
    CInkedRows found;
    if (!pInked)
        FindInkedRows(bits, rowBytes, height, found);
    const CInkedRows& inked = pInked ? *pInked : found;
    const std::unique_ptr<CPendingEdges> edges = MakePendingEdges(bits, width, height, inked);
    if (!edges) {
        AfxMessageBox(IDS_GEOM_TRACE_TEMP_FAIL);
        return;
    }
    // A corner contact needs foreground in both rows, and the joining never
    // brings foreground into an empty row.
    for (int y = 1; y <= height - 2; ++y) {
        if (inked[static_cast<size_t>(y)] && inked[static_cast<size_t>(y + 1)])
            FillDiagonalsOfRowPair(bits, width, rowBytes, y);
        tracemessages::SendTraceCount(pWnd, y);
    }
    // Each row's edge pixels are worked out again when the scan gets there.
    ReservePoints(CountEdgePixels(pWnd, *edges, rowBytes, height, inked), points);
    FollowOutlines(pWnd, bits, *edges, width, height, inked, points, counts);
}

} // namespace edgetrace

HGLOBAL PrepareConvertData(CWnd* pWnd, HDIB hDIB, int& width, int& height)
{
    edgetrace::CInkedRows inked;
    return edgetrace::MakeWorkingPicture(pWnd, hDIB, width, height, inked);
}

int GetImageEdge(CWnd* pWnd, CArray<CDPoint, CDPoint>& points, CDWordArray& counts, HGLOBAL hWork, int width,
                 int height)
{
    edgetrace::TraceWorkingPicture(pWnd, points, counts, hWork, width, height, nullptr);
    return 1;
}

void TraceDetctEdge(CWnd* pWnd, HDIB hDIB, CArray<CDPoint, CDPoint>& points, CDWordArray& counts)
{
    points.RemoveAll();
    counts.RemoveAll();
    if (!hDIB)
        return;
    int width = 0;
    int height = 0;
    edgetrace::CInkedRows inked;
    HGLOBAL hWork = edgetrace::MakeWorkingPicture(pWnd, hDIB, width, height, inked);
    if (!hWork)
        return;
    edgetrace::TraceWorkingPicture(pWnd, points, counts, hWork, width, height, &inked);
    GlobalFree(hWork);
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
            tracemessages::SendTraceCount(pWnd, y);
    }
    return hCopy;
}
