// Layered 3D fill lines: the scan-line sweep over 3D segments and the zigzag
// paths of the pieces between them.
#include <geomstore/LayeredFill.h>

#include "GraveSweep.h"
#include "GraveZigzag.h"

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>

namespace layeredfill {

const int HEIGHT_START = 128;
const int LINE_START = 64;

// Turns x and y and leaves the depth alone. Segments are turned by the fill angle when stored and
// the path is turned back by its negative, so the sweep itself only deals with horizontal scan
// lines.
C3DDPoint TurnPlan(const C3DDPoint& p, double a)
{
    if (std::fabs(a) <= GEO_EPS)
        return p;
    const CDPoint turned = CDPoint(p.x, p.y).GetRotate(a);
    return C3DDPoint(turned.x, turned.y, p.z);
}

double AngleOfStyle(int nStyle)
{
    switch (nStyle) {
    case 1:
        return GEO_HALF_PI;
    case 2:
        return GEO_HALF_PI / 2;
    case 3:
        return GEO_HALF_PI * 1.5;
    default:
        return 0.0;
    }
}

// A segment that starts at y counts and one that ends there does not. Where one segment from 2 to
// 5 meets another from 5 to 8, the line y = 5 crosses once, which keeps the pairing of crossings
// intact.
bool LineCrosses(const tagLINE3DINDEX& line, double y)
{
    return line.ptHigh.y >= y + GEO_EPS && line.ptLow.y <= y + GEO_EPS;
}

} // namespace layeredfill

C3DFillArray::C3DFillArray() : m_nStyle(0), m_dSpacing(0.5), m_dMinKnifeWidth(0.0), m_dAngle(0.0)
{
    SetInitBufferSize();
}

C3DFillArray::C3DFillArray(int nStyle, double dSpacing) : C3DFillArray()
{
    SetFillStyle(nStyle, dSpacing);
}

C3DFillArray::C3DFillArray(const C3DFillArray& other) : C3DFillArray()
{
    *this = other;
}

C3DFillArray& C3DFillArray::operator=(const C3DFillArray& other)
{
    if (&other == this)
        return *this;
    m_nStyle = other.m_nStyle;
    m_dSpacing = other.m_dSpacing;
    m_dMinKnifeWidth = other.m_dMinKnifeWidth;
    m_dAngle = other.m_dAngle;
    // The heights and lines refer to each other by index, not by address, so the copied chains
    // stay valid.
    m_Heights.Copy(other.m_Heights);
    m_Lines.Copy(other.m_Lines);
    return *this;
}

C3DFillArray::~C3DFillArray() = default;

// Has to be called before segments are added: they are stored turned by the angle of that moment,
// while GetFillPath turns the path back by the current one.
void C3DFillArray::SetFillStyle(int nStyle, double dSpacing)
{
    m_nStyle = nStyle;
    m_dSpacing = dSpacing;
    m_dAngle = layeredfill::AngleOfStyle(nStyle);
}

void C3DFillArray::SetMinKnifeWidth(double dWidth)
{
    m_dMinKnifeWidth = dWidth;
}

// Both arrays go together, since the heights hold indices into the lines. Style, spacing, angle
// and knife width are kept.
void C3DFillArray::RemoveAll()
{
    m_Heights.RemoveAll();
    m_Lines.RemoveAll();
}

void C3DFillArray::SetInitBufferSize()
{
    RemoveAll();
    ExpandHeightIndex(layeredfill::HEIGHT_START);
    ExpandLineIndex(layeredfill::LINE_START);
}

// Room for n more entries; beyond it the arrays grow by a share of their
// size, so that a long run of segments is not copied again every few added.
void C3DFillArray::ExpandHeightIndex(int n)
{
    const INT_PTR nSize = m_Heights.GetSize();
    m_Heights.SetSize(nSize + n);
    m_Heights.SetSize(nSize);
}

void C3DFillArray::ExpandLineIndex(int n)
{
    const INT_PTR nSize = m_Lines.GetSize();
    m_Lines.SetSize(nSize + n);
    m_Lines.SetSize(nSize);
}

void C3DFillArray::Add3DLine(C3DDPoint& p, C3DDPoint& q)
{
    InsertLine(p, q);
}

// Files a segment under the height of its lower end. Segments that are level after the turn are
// dropped: they bound no scan line, and GetLine3DIntersect would divide by their height.
// Coordinates that are not finite would spoil the sorted heights.
void C3DFillArray::InsertLine(C3DDPoint p, C3DDPoint q)
{
    p = layeredfill::TurnPlan(p, m_dAngle);
    q = layeredfill::TurnPlan(q, m_dAngle);
    if (std::fabs(p.y - q.y) < GEO_EPS || !std::isfinite(p.y) || !std::isfinite(q.y))
        return;
    InsertNewHeight(p.y);
    InsertNewHeight(q.y);
    tagLINE3DINDEX line;
    line.ptLow = p.y < q.y ? p : q;
    line.ptHigh = p.y < q.y ? q : p;
    line.dParaLow = 0.0;
    line.dParaHigh = 1.0;
    // The index is looked up again because inserting the other end may have shifted it.
    InsertNewLine(InsertNewHeight(line.ptLow.y), line);
}

// Returns the position of y in the ascending list of heights and adds an entry if there is none
// within GEO_EPS. The position holds only until the next insertion.
int C3DFillArray::InsertNewHeight(double y)
{
    const tagHEIGHT3DINDEX* pBegin = m_Heights.GetData();
    const tagHEIGHT3DINDEX* pEnd = pBegin + m_Heights.GetSize();
    const tagHEIGHT3DINDEX* p = std::lower_bound(pBegin, pEnd, y - GEO_EPS,
                                                 [](const tagHEIGHT3DINDEX& e, double v) { return e.dHeight <= v; });
    const INT_PTR at = p - pBegin;
    if (p != pEnd && p->dHeight < y + GEO_EPS)
        return static_cast<int>(at);
    // The -1 marks an empty chain, at which the walk in InsertNewLine3D stops.
    const tagHEIGHT3DINDEX entry = {y, y, -1};
    m_Heights.InsertAt(at, entry);
    return static_cast<int>(at);
}

// Puts the line at the head of the chain of its height, so a chain runs from the newest line to
// the oldest.
void C3DFillArray::InsertNewLine(int h, const tagLINE3DINDEX& line)
{
    tagLINE3DINDEX stored = line;
    stored.nNext = m_Heights[h].nFirstLine;
    m_Heights[h].nFirstLine = static_cast<int>(m_Lines.Add(stored));
}

// Interpolates along the segment: from (0, 0, 0) to (4, 2, 1), y = 1 gives t = 0.5 and the point
// (2, 1, 0.5).
C3DDPoint C3DFillArray::GetLine3DIntersect(const tagLINE3DINDEX& line, double y) const
{
    const double t = (y - line.ptLow.y) / (line.ptHigh.y - line.ptLow.y);
    return C3DDPoint(line.ptLow.x + (line.ptHigh.x - line.ptLow.x) * t, y,
                     line.ptLow.z + (line.ptHigh.z - line.ptLow.z) * t);
}

// Compares x in the middle of the range of y that both segments share: for 0 to 10 and 4 to 20
// that is y = 7. Segments closer than GEO_EPS give -1, never 0.
int C3DFillArray::CompareLine3DIndex(const tagLINE3DINDEX& a, const tagLINE3DINDEX& b) const
{
    const double t = (std::max(a.ptLow.y, b.ptLow.y) + std::min(a.ptHigh.y, b.ptHigh.y)) / 2;
    const double xa = GetLine3DIntersect(a, t).x;
    const double xb = GetLine3DIntersect(b, t).x;
    return xa - xb >= GEO_EPS ? 1 : -1;
}

void C3DFillArray::InsertLine3DIndex(CLine3DIndexArray& active, const tagLINE3DINDEX& line)
{
    InsertLeftToRight(active, line,
                      [this](const tagLINE3DINDEX& a, const tagLINE3DINDEX& b) { return CompareLine3DIndex(a, b); });
}

// Brings the active list to scan line y and returns the next height to read. A result of at least
// the number of heights means that all of them have been read.
int C3DFillArray::InsertNewLine3D(CLine3DIndexArray& active, int h, double y)
{
    DropPassedPieces(active, y);
    const int nHeights = static_cast<int>(m_Heights.GetSize());
    if (h >= nHeights)
        return h + 1;
    for (; h < nHeights && m_Heights[h].dHeight < y + GEO_EPS; ++h) {
        for (int n = m_Heights[h].nFirstLine; n >= 0; n = m_Lines[n].nNext) {
            // A segment that begins and ends between two scan lines, say from 1.2 to 1.7 with
            // lines at 1 and 2, is never crossed and stays out.
            if (m_Lines[n].ptHigh.y > y)
                InsertLine3DIndex(active, m_Lines[n]);
        }
    }
    return h;
}

// Pairs the crossings from left to right and appends the pieces between them to out, which relies
// on active being sorted by x. A piece must be longer than 2 * w: with w = 1, crossings at 0, 5, 7
// and 8.5 leave only 0 to 5.
int C3DFillArray::Get3DFillLines(CLine3DIndexArray& active, C3DDPointArray& out, double y, double w,
                                 double& value)
{
    double dMin = 0;
    double dMax = 0;
    int nCrossings = 0;
    C3DDPoint pending;
    for (INT_PTR i = 0; i < active.GetSize(); ++i) {
        const tagLINE3DINDEX& line = active[i];
        if (!layeredfill::LineCrosses(line, y))
            continue;
        const C3DDPoint pt = std::fabs(line.ptLow.y - y) < GEO_EPS ? line.ptLow : GetLine3DIntersect(line, y);
        dMin = nCrossings == 0 ? pt.z : std::min(dMin, pt.z);
        dMax = nCrossings == 0 ? pt.z : std::max(dMax, pt.z);
        // Each crossing is counted, also when its piece is too short; otherwise the later pairs
        // would cover the gaps instead of the inside.
        if (nCrossings++ % 2 == 0) {
            pending = pt;
        } else if (pt.x - pending.x > 2 * w) {
            out.Add(pending);
            out.Add(pt);
        }
    }
    if (nCrossings == 0)
        return 0;
    // The smallest depth counts, unless it is about 0; then the middle of smallest and largest is
    // taken. Depths 0 and 3 give 1.5, which w = 1 cuts to 1.
    value = dMin < GEO_EPS ? (dMin + dMax) / 2 : dMin;
    value = std::min(value, w);
    return value >= GEO_EPS ? 1 : 0;
}

// Sweeps scan lines upwards from the lowest height, collects their pieces and joins them into a
// path appended to out. It returns 0 and leaves out untouched if the step is not valid, nothing is
// stored or there would be too many lines.
int C3DFillArray::GetFillPath(C3DDPointArray& out, CWordArray& marks)
{
    const double dStep = m_dSpacing * m_dMinKnifeWidth;
    if (!IsGraveStepValid(dStep) || m_Heights.GetSize() == 0)
        return 0;
    const int nHeights = static_cast<int>(m_Heights.GetSize());
    // The heights are sorted, so the last less the first is the full extent.
    if ((m_Heights[nHeights - 1].dHeight - m_Heights[0].dHeight) / dStep > GRAVE_MAX_SCAN_LINES)
        return 0;
    CLine3DIndexArray active;
    active.SetSize(0, 8);
    C3DDPointArray cross;
    CDWordArray lineStarts;
    int h = 0;
    // An empty active list alone does not end the sweep, as more segments may start above a gap.
    for (double y = m_Heights[0].dHeight; active.GetSize() > 0 || h < nHeights; y += dStep) {
        h = InsertNewLine3D(active, h, y);
        if (active.GetSize() == 0)
            continue;
        const INT_PTR nStart = cross.GetSize();
        double value = 0;
        Get3DFillLines(active, cross, y, m_dMinKnifeWidth, value);
        lineStarts.Add(static_cast<DWORD>(nStart));
    }
    // The closing entry gives the last scan line an end, just as the start of the next line does
    // for the others.
    lineStarts.Add(static_cast<DWORD>(cross.GetSize()));
    const INT_PTR nFrom = out.GetSize();
    SortOutputLines(out, marks, cross, lineStarts, dStep);
    // Only the points added by this call are turned back; those the caller already had in out are
    // left as they are.
    for (INT_PTR i = nFrom; i < out.GetSize(); ++i)
        out[i] = layeredfill::TurnPlan(out[i], -m_dAngle);
    return 1;
}

void C3DFillArray::SortOutputLines(C3DDPointArray& out, CWordArray& marks, C3DDPointArray& cross,
                                   CDWordArray& lineStarts, double D, int)
{
    CZigzagJoiner<C3DDPoint, tagZIGZAGDEPTH> joiner(out, marks, cross, lineStarts, D);
    joiner.Run();
}
