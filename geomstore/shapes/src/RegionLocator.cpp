#include "RegionLocator.h"

#include "CellLists.h"

#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <cmath>

namespace {

// Whether the points differ at all: the point type's equality allows the
// kernel's tolerance.
bool IsGap(const CDPoint& a, const CDPoint& b) { return a.x != b.x || a.y != b.y; }

// No more cells across than this.
const int kMaxCellSide = 4096;
const int kMaxBezierChords = 256;
const int kMaxArcChords = 1024;
// A turn this near nothing or a whole turn is within the rounding of an
// arc's ends.
const double kEndsAtOneAngle = 1e-9;
// A curve is flattened within this share of its size at most: a feature of
// a thousandth of a millimetre on a long side keeps its shape.
const double kSmallCurveFlatShare = 1.0 / 512;
// Room reserved for the pieces a figure is flattened into, on the whole.
const int kPiecesPerFigure = 2;
// A ring whose area is less than this share of its box's square is tangled:
// the sign of so small an area is not sure.
const double kLeastSureArea = 1e-12;

double TurnOf(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

} // namespace

CRegionLocator::CRegionLocator(const CRingArray& rings, int nFirst, double dFlatTol, double dReach,
                               double dCellsPerPiece)
    : m_T(*m_Lease)
{
    Assign(rings, nFirst, dFlatTol, dReach, OPEN_CLOSED, dCellsPerPiece);
}

CRegionLocator::CRegionLocator() : m_T(*m_Lease)
{
    m_T.pieces.clear();
    m_T.ringBoxes.clear();
    m_T.ringStart.assign(1, 0);
}

void CRegionLocator::Assign(const CRingArray& rings, int nFirst, double dFlatTol, double dReach, OpenRings nOpen,
                            double dCellsPerPiece)
{
    m_bBox = false;
    m_bRows = false;
    m_bRingRows = false;
    m_bSorted = false;
    m_bSummed = false;
    m_T.pieces.clear();
    m_T.ringBoxes.clear();
    m_T.ringStart.clear();
    m_T.pieces.reserve(kPiecesPerFigure * static_cast<size_t>(rings.m_FigureArray.GetSizes()));
    for (int r = nFirst; r < rings.GetRingNumbers(); ++r)
        AddRing(rings, r, dFlatTol, nOpen);
    m_T.ringStart.push_back(static_cast<int>(m_T.pieces.size()));
    if (m_T.pieces.empty())
        return;
    BuildCells(dReach, dCellsPerPiece);
}

void CRegionLocator::AssignPieces(const std::vector<Piece>& pieces, double dReach)
{
    m_bRows = false;
    m_bRingRows = false;
    m_bSorted = false;
    m_bSummed = false;
    m_T.pieces.assign(pieces.begin(), pieces.end());
    m_T.ringBoxes.clear();
    m_T.ringStart.assign(1, 0);
    m_T.ringStart.push_back(static_cast<int>(pieces.size()));
    m_bBox = false;
    if (pieces.empty()) {
        m_T.ringBoxes.push_back(CDRect());
        return;
    }
    CDRect box(pieces.front().a, pieces.front().a);
    for (const Piece& p : pieces) {
        box |= CDRect(p.a, p.a);
        box |= CDRect(p.b, p.b);
    }
    box.NormalizeRect();
    m_Box = box;
    m_bBox = true;
    m_T.ringBoxes.push_back(box);
    BuildCells(dReach, kCellsPerPiece);
}

// The chords of a circular arc, each bulging no more than the tolerance.
// Ends that meet leave nothing to flatten: the arcs of results are joins
// and caps, never whole circles. An arc whose ends lie at one angle about
// its centre within rounding is left to the kernel (false): whether it is
// almost nothing or a whole turn rests on the last bits of its ends, and
// the set is read as the kernel draws and cuts it.
bool CRegionLocator::AddCircleArc(const tagFIGURE& fig, double dFlatTol, int nRing)
{
    const CDPoint c = fig.p1;
    const CDPoint u = fig.p0 - c;
    const CDPoint v = fig.p3 - c;
    const double r = u.GetLength();
    // The angle from the spoke to the start to that to the end, taken in
    // the arc's sense: one library call where two angles took two.
    double sweep = std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
    const double turn = 2 * std::acos(-1.0);
    if (fig.nDirect) {
        while (sweep <= 0)
            sweep += turn;
    } else {
        while (sweep >= 0)
            sweep -= turn;
    }
    if (!(fig.p0 == fig.p3) && (std::fabs(sweep) < kEndsAtOneAngle || turn - std::fabs(sweep) < kEndsAtOneAngle))
        return false;
    const double step = r > dFlatTol ? m_Arc.Step(r, dFlatTol) : turn;
    const int n = fig.p0 == fig.p3 ? 1 : std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), 1, kMaxArcChords);
    if (n == 1) {
        AddPiece(fig.p0, fig.p3, nRing);
        return true;
    }
    // Each chord's end is the last one turned by one step about the centre:
    // over the most chords an arc has the rounding stays far below the
    // tolerance, where a sine and a cosine per chord cost a library call each.
    double cosStep = 0;
    double sinStep = 0;
    m_Arc.Turn(sweep / n, cosStep, sinStep);
    CDPoint spoke = u;
    CDPoint last = fig.p0;
    for (int k = 1; k < n; ++k) {
        spoke = CDPoint(spoke.x * cosStep - spoke.y * sinStep, spoke.x * sinStep + spoke.y * cosStep);
        const CDPoint pt(c.x + spoke.x, c.y + spoke.y);
        AddPiece(last, pt, nRing);
        last = pt;
    }
    AddPiece(last, fig.p3, nRing);
    return true;
}

// The arcs of a set mostly come in runs of one radius and one turn (the
// quarters of a circle, the corners of a rounded rectangle): the library
// calls are made only where the radius or the turn differs from the last.
double CRegionLocator::ArcSteps::Step(double r, double dFlatTol)
{
    if (r != m_dRadius || dFlatTol != m_dTol) {
        m_dRadius = r;
        m_dTol = dFlatTol;
        m_dStep = 2 * std::acos(1 - dFlatTol / r);
    }
    return m_dStep;
}

void CRegionLocator::ArcSteps::Turn(double angle, double& c, double& s)
{
    if (angle != m_dAngle) {
        m_dAngle = angle;
        m_dCos = std::cos(angle);
        m_dSin = std::sin(angle);
    }
    c = m_dCos;
    s = m_dSin;
}

// A Bezier's chords keep within the tolerance by the bound on its second
// derivative; the kernel flattens ellipses.
void CRegionLocator::AddFigure(const tagFIGURE& fig, double dFlatTol, int nRing)
{
    if (fig.nType == FIGURE_LINE) {
        if (IsGap(fig.p0, fig.p3))
            AddPiece(fig.p0, fig.p3, nRing, 1);
        return;
    }
    const double x0 = std::min({fig.p0.x, fig.p1.x, fig.p2.x, fig.p3.x});
    const double x1 = std::max({fig.p0.x, fig.p1.x, fig.p2.x, fig.p3.x});
    const double y0 = std::min({fig.p0.y, fig.p1.y, fig.p2.y, fig.p3.y});
    const double y1 = std::max({fig.p0.y, fig.p1.y, fig.p2.y, fig.p3.y});
    const double extent = std::max(x1 - x0, y1 - y0);
    if (extent > 0)
        dFlatTol = std::min(dFlatTol, extent * kSmallCurveFlatShare);
    if (fig.nType == FIGURE_ARC && fig.p1 == fig.p2 && AddCircleArc(fig, dFlatTol, nRing))
        return;
    if (fig.nType != FIGURE_BEZIER) {
        FlattenFigure(fig, dFlatTol, m_T.points);
        for (INT_PTR i = 1; i < m_T.points.GetSize(); ++i)
            AddPiece(m_T.points[i - 1], m_T.points[i], nRing);
        return;
    }
    const CDPoint d1 = fig.p0 - fig.p1 * 2 + fig.p2;
    const CDPoint d2 = fig.p1 - fig.p2 * 2 + fig.p3;
    const double bend = 6 * std::max(d1.GetLength(), d2.GetLength());
    const int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(bend / (8 * dFlatTol)))), 1, kMaxBezierChords);
    CDPoint last = fig.p0;
    for (int k = 1; k < n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double u = 1 - t;
        const CDPoint pt = fig.p0 * (u * u * u) + fig.p1 * (3 * u * u * t) + fig.p2 * (3 * u * t * t) +
                           fig.p3 * (t * t * t);
        AddPiece(last, pt, nRing);
        last = pt;
    }
    AddPiece(last, fig.p3, nRing);
}

// The figures are read in place in the set's store. A ring without figures
// is counted, with no pieces.
void CRegionLocator::AddRing(const CRingArray& rings, int r, double dFlatTol, OpenRings nOpen)
{
    int n = rings.GetRingFigureNumber(r);
    if (nOpen == OPEN_LEFT_OUT && n > 0 && !(rings.GetFigure(r, 0).p0 == rings.GetFigure(r, n - 1).p3))
        n = 0;
    const int ring = static_cast<int>(m_T.ringBoxes.size());
    const size_t first = m_T.pieces.size();
    m_T.ringStart.push_back(static_cast<int>(first));
    if (n == 0) {
        m_T.ringBoxes.push_back(CDRect());
        return;
    }
    const int start = static_cast<int>(rings.m_RingStart[r]);
    const auto figure = [&](int f) {
        return static_cast<const tagFIGURE*>(rings.m_FigureArray.CStructCollect::GetAt(start + f));
    };
    // Figures that leave a gap, however small, are joined by the line across
    // it, and a ring left open is closed by the line back to its start: a
    // ray through a gap would cross the outline once too few, and the gaps
    // of an offset lie where its probes are sent, beside the region's vertices.
    const tagFIGURE* head = figure(0);
    const tagFIGURE* prev = nullptr;
    for (int f = 0; f < n; ++f) {
        const tagFIGURE* fig = f == 0 ? head : figure(f);
        if (prev != nullptr && IsGap(prev->p3, fig->p0))
            AddPiece(prev->p3, fig->p0, ring);
        AddFigure(*fig, dFlatTol, ring);
        prev = fig;
    }
    if (IsGap(prev->p3, head->p0) && !(nOpen == OPEN_PATHS && !(prev->p3 == head->p0)))
        AddPiece(prev->p3, head->p0, ring);
    if (m_T.pieces.size() == first) {
        m_T.ringBoxes.push_back(CDRect());
        return;
    }
    // The pieces follow each other: their second ends and the first start
    // are all their ends.
    double left = m_T.pieces[first].a.x;
    double right = left;
    double top = m_T.pieces[first].a.y;
    double bottom = top;
    for (size_t i = first; i < m_T.pieces.size(); ++i) {
        const CDPoint& b = m_T.pieces[i].b;
        left = std::min(left, b.x);
        right = std::max(right, b.x);
        top = std::min(top, b.y);
        bottom = std::max(bottom, b.y);
    }
    const CDRect box(left, top, right, bottom);
    if (!m_bBox)
        m_Box = box;
    else
        m_Box |= box;
    m_bBox = true;
    m_T.ringBoxes.push_back(box);
}

// Cells about as large as the reach, so that a distance looks at a few of
// them, but no more of them than a few a piece.
void CRegionLocator::BuildCells(double dReach, double dCellsPerPiece)
{
    const double w = std::max(m_Box.Width(), 1e-9);
    const double h = std::max(m_Box.Height(), 1e-9);
    const double fewest = std::sqrt(w * h / (dCellsPerPiece * m_T.pieces.size()));
    m_dCell = std::max({dReach, fewest, std::max(w, h) / kMaxCellSide});
    m_dPerCell = 1 / m_dCell;
    m_nCols = static_cast<int>(w / m_dCell) + 1;
    m_nRows = static_cast<int>(h / m_dCell) + 1;
    // Each piece's cells, worked out once for both passes.
    std::vector<int>& spans = m_T.spans;
    spans.resize(4 * m_T.pieces.size());
    for (size_t i = 0; i < m_T.pieces.size(); ++i) {
        const Piece& p = m_T.pieces[i];
        int* span = &spans[4 * i];
        span[0] = Col(std::min(p.a.x, p.b.x));
        span[1] = Col(std::max(p.a.x, p.b.x));
        span[2] = Row(std::min(p.a.y, p.b.y));
        span[3] = Row(std::max(p.a.y, p.b.y));
    }
    CountPiecesByCell();
    ListPiecesByCell();
}

// A piece of one cell, and the cell, where it lies in one.
bool CRegionLocator::InOneCell(int i, size_t& c) const
{
    const int* span = &m_T.spans[4 * static_cast<size_t>(i)];
    if (span[0] != span[1] || span[2] != span[3])
        return false;
    c = static_cast<size_t>(span[2]) * m_nCols + span[0];
    return true;
}

// Pieces that follow each other on a ring mostly lie in one cell: a run of
// them is counted in a register and added at once, where counting each in
// the table would wait on the count it stored last.
void CRegionLocator::CountPiecesByCell()
{
    const size_t nCells = static_cast<size_t>(m_nCols) * m_nRows;
    std::vector<int>& start = m_T.cellStart;
    start.assign(nCells + 1, 0);
    size_t runCell = 0;
    int run = 0;
    for (int i = 0; i < static_cast<int>(m_T.pieces.size()); ++i) {
        size_t c = 0;
        if (!InOneCell(i, c)) {
            const int* span = &m_T.spans[4 * static_cast<size_t>(i)];
            AddCellBlock(m_nCols, span[0], span[1], span[2], span[3], [&](size_t cell) { ++start[cell]; });
            continue;
        }
        if (run > 0 && c == runCell) {
            ++run;
            continue;
        }
        if (run > 0)
            start[runCell] += run;
        runCell = c;
        run = 1;
    }
    if (run > 0)
        start[runCell] += run;
}

// Each cell's count becomes its end, and the pieces, placed from the last
// down, step it back to its start, so that a cell lists its pieces in
// ascending order; a run of pieces of one cell steps back in a register.
void CRegionLocator::ListPiecesByCell()
{
    const size_t nCells = static_cast<size_t>(m_nCols) * m_nRows;
    std::vector<int>& start = m_T.cellStart;
    for (size_t c = 1; c < nCells; ++c)
        start[c] += start[c - 1];
    start[nCells] = start[nCells - 1];
    std::vector<int>& items = m_T.items;
    items.resize(start[nCells]);
    size_t runCell = 0;
    int at = 0;
    bool bRun = false;
    for (int i = static_cast<int>(m_T.pieces.size()) - 1; i >= 0; --i) {
        size_t c = 0;
        if (InOneCell(i, c)) {
            if (!bRun || c != runCell) {
                if (bRun)
                    start[runCell] = at;
                runCell = c;
                at = start[c];
                bRun = true;
            }
            items[--at] = i;
            continue;
        }
        if (bRun)
            start[runCell] = at;
        bRun = false;
        const int* span = &m_T.spans[4 * static_cast<size_t>(i)];
        AddCellBlock(m_nCols, span[0], span[1], span[2], span[3], [&](size_t cell) { items[--start[cell]] = i; });
    }
    if (bRun)
        start[runCell] = at;
}

void CRegionLocator::BuildRingRows() const
{
    m_bRingRows = true;
    const int nRings = static_cast<int>(m_T.ringBoxes.size());
    FillCellLists(
        static_cast<size_t>(m_nRows), nRings,
        [&](int r, auto add) {
            if (m_T.ringStart[r] == m_T.ringStart[r + 1])
                return;
            for (int y = Row(m_T.ringBoxes[r].top); y <= Row(m_T.ringBoxes[r].bottom); ++y)
                add(static_cast<size_t>(y));
        },
        m_T.rowRingStart, m_T.rowRings);
}

double CRegionLocator::Distance(const CDPoint& pt, double reach) const
{
    double nearest = reach * reach;
    AnyPieceNear(pt, reach, [&](const Piece& piece) {
        nearest = std::min(nearest, SquaredDistance(pt, piece.a, piece.b));
        return false;
    });
    return std::sqrt(nearest);
}

bool CRegionLocator::IsWithin(const CDPoint& pt, double r) const
{
    const double r2 = r * r;
    return AnyPieceNear(pt, r, [&](const Piece& piece) { return SquaredDistance(pt, piece.a, piece.b) < r2; });
}

int CRegionLocator::SignedFill(const CDPoint& pt, const int* signs) const
{
    if (m_T.pieces.empty() || pt.x < m_Box.left || pt.x > m_Box.right || pt.y < m_Box.top || pt.y > m_Box.bottom)
        return 0;
    if (!m_bRows)
        BuildRows();
    if (!m_bSorted)
        SortRings();
    if (!m_bSummed || m_pSummed != signs)
        SumRows(signs);
    int fill = RowWinding(pt);
    if (m_nTangled == 0)
        return fill;
    TangledWindings(pt, signs);
    for (int r : m_T.ringTouched) {
        fill += m_T.ringSum[r] != 0 ? signs[r] : 0;
        m_T.ringSum[r] = 0;
    }
    m_T.ringTouched.clear();
    return fill;
}

bool CRegionLocator::IsTangled(int r) const
{
    if (m_T.pieces.empty())
        return false;
    if (!m_bRows)
        BuildRows();
    if (!m_bSorted)
        SortRings();
    return m_T.ringTangled[r] != 0;
}

// A piece crosses a row's middle line where one end lies above it and the
// other not, as the ray test counts a node. The crossings are listed by the
// cell they fall in, cell after cell along each row: the crossings of a
// row left of a point are those of the cells left of its cell and those of
// its own cell left of it, so that a point is located without a search.
void CRegionLocator::BuildRows() const
{
    m_bRows = true;
    m_bSorted = false;
    m_bSummed = false;
    const std::vector<Piece>& pieces = m_T.pieces;
    std::vector<Tables::Crossing>& crossings = m_T.crossings;
    crossings.clear();
    // A row's middle line lies half a cell inside it: the rows a piece
    // covers hold every middle line it can cross.
    const int* span = m_T.spans.data();
    for (size_t i = 0; i < pieces.size(); ++i, span += 4) {
        const Piece& p = pieces[i];
        for (int k = span[2]; k <= span[3]; ++k) {
            const double y = RowMiddle(k);
            if ((p.a.y > y) == (p.b.y > y))
                continue;
            Tables::Crossing& crossing = crossings.emplace_back();
            crossing.x = RowCrossing(p, y);
            crossing.nCell = k * m_nCols + Col(crossing.x);
            crossing.nPiece = static_cast<int>(i);
        }
    }
    // Each cell's count becomes its end; the crossings, placed from the last
    // down, step it back to its start.
    const size_t nCells = static_cast<size_t>(m_nCols) * m_nRows;
    std::vector<int>& start = m_T.crossStart;
    start.assign(nCells + 1, 0);
    for (const Tables::Crossing& crossing : crossings)
        ++start[crossing.nCell];
    for (size_t c = 1; c < nCells; ++c)
        start[c] += start[c - 1];
    start[nCells] = start[nCells - 1];
    m_T.rowX.resize(crossings.size());
    m_T.rowPiece.resize(crossings.size());
    for (size_t i = crossings.size(); i-- > 0;) {
        const int at = --start[crossings[i].nCell];
        m_T.rowX[at] = crossings[i].x;
        m_T.rowPiece[at] = crossings[i].nPiece;
    }
}

bool CRegionLocator::PiecesMeet(int i, int j) const
{
    const Piece& p = m_T.pieces[i];
    const Piece& q = m_T.pieces[j];
    const int r = p.nRing;
    const int first = m_T.ringStart[r];
    const int last = m_T.ringStart[r + 1] - 1;
    const bool follows =
        r == q.nRing && (j == i + 1 || i == j + 1 || (std::min(i, j) == first && std::max(i, j) == last));
    const CDPoint u = p.b - p.a;
    const CDPoint v = q.b - q.a;
    if (follows)
        return u.x * v.y - u.y * v.x == 0 && u.x * v.x + u.y * v.y < 0;
    const double o1 = TurnOf(p.a, p.b, q.a);
    const double o2 = TurnOf(p.a, p.b, q.b);
    const double o3 = TurnOf(q.a, q.b, p.a);
    const double o4 = TurnOf(q.a, q.b, p.b);
    if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0) || (o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0))
        return false;
    if (o1 != 0 || o2 != 0)
        return true;
    return std::max(p.a.x, p.b.x) >= std::min(q.a.x, q.b.x) && std::max(q.a.x, q.b.x) >= std::min(p.a.x, p.b.x) &&
           std::max(p.a.y, p.b.y) >= std::min(q.a.y, q.b.y) && std::max(q.a.y, q.b.y) >= std::min(p.a.y, p.b.y);
}

// A ring none of whose pieces meet but where they follow each other bounds
// one simple region, round which it winds by the sign of its area; any other
// ring, and one whose area is too small for its sign to be sure, is tangled.
void CRegionLocator::SortRings() const
{
    StartSorting();
    ForPiecePairs([&](int i, int j) { TellTangled(i, j); });
    FinishSorting();
}

void CRegionLocator::StartSorting() const
{
    m_bSorted = true;
    m_bSummed = false;
    const int n = RingCount();
    m_T.ringTurn.assign(n, 0);
    m_T.ringTangled.assign(n, 0);
    for (int r = 0; r < n; ++r) {
        const int first = m_T.ringStart[r];
        const int end = m_T.ringStart[r + 1];
        if (first == end)
            continue;
        const CDPoint o = m_T.pieces[first].a;
        double twice = 0;
        for (int i = first; i < end; ++i) {
            const CDPoint a = m_T.pieces[i].a - o;
            const CDPoint b = m_T.pieces[i].b - o;
            twice += a.x * b.y - b.x * a.y;
        }
        const CDRect& box = m_T.ringBoxes[r];
        const double least = kLeastSureArea * std::max(box.Width(), box.Height()) * std::max(box.Width(), box.Height());
        m_T.ringTurn[r] = twice > 0 ? 1 : -1;
        m_T.ringTangled[r] = end - first < 3 || !(std::fabs(twice) > least);
    }
}

void CRegionLocator::FinishSorting() const
{
    const int n = RingCount();
    m_nTangled = static_cast<int>(std::count(m_T.ringTangled.begin(), m_T.ringTangled.end(), 1));
    m_T.tangledStart.assign(1, 0);
    m_T.tangledX.clear();
    m_T.tangledPiece.clear();
    std::vector<std::pair<double, int>>& order = m_T.rowOrder;
    for (int k = 0; k < m_nRows; ++k) {
        order.clear();
        for (int i = RowFirst(k); i < RowFirst(k + 1); ++i) {
            if (m_T.ringTangled[m_T.pieces[m_T.rowPiece[i]].nRing])
                order.push_back(std::make_pair(m_T.rowX[i], m_T.rowPiece[i]));
        }
        std::sort(order.begin(), order.end());
        for (const auto& crossing : order) {
            m_T.tangledX.push_back(crossing.first);
            m_T.tangledPiece.push_back(crossing.second);
        }
        m_T.tangledStart.push_back(static_cast<int>(m_T.tangledX.size()));
    }
    m_T.ringSum.assign(n, 0);
    m_T.ringTouched.clear();
}

// The sums run along each row, a crossing upwards counting its ring's linear
// weight and one downwards minus it.
void CRegionLocator::SumRows(const int* signs) const
{
    const int n = RingCount();
    m_T.linear.resize(n);
    for (int r = 0; r < n; ++r)
        m_T.linear[r] = m_T.ringTangled[r] ? 0 : signs[r] * m_T.ringTurn[r];
    m_T.rowSum.resize(m_T.rowX.size() + 1);
    for (int k = 0; k < m_nRows; ++k) {
        int sum = 0;
        for (int i = RowFirst(k); i < RowFirst(k + 1); ++i) {
            const Piece& p = m_T.pieces[m_T.rowPiece[i]];
            const int w = m_T.linear[p.nRing];
            sum += p.b.y > p.a.y ? w : -w;
            m_T.rowSum[i] = sum;
        }
    }
    m_pSummed = signs;
    m_bSummed = true;
}

// The short way runs a hair left of the point, from the corner where it
// leaves the row's middle line. A piece that crosses both the way and the
// middle line is placed against that corner as the row placed its crossing
// (left of the corner or not), whatever rounding says of its crossing with
// the way: a piece passing the corner by less than rounding is counted once,
// on the row or on the way, never twice or not at all.
inline int CRegionLocator::WayCrossing(const Piece& p, const CDPoint& pt, double y, bool wayUp)
{
    if ((p.a.x >= pt.x) == (p.b.x >= pt.x))
        return 0;
    const bool aAbove = p.a.y > y;
    bool above = aAbove;
    if (aAbove != (p.b.y > y)) {
        const bool left = RowCrossing(p, y) < pt.x;
        above = left != ((p.b.y > p.a.y) != (p.b.x > p.a.x));
    }
    if (above != wayUp)
        return 0;
    const double at = p.a.y + (p.b.y - p.a.y) * (pt.x - p.a.x) / (p.b.x - p.a.x);
    if (wayUp == (at > pt.y))
        return 0;
    return (p.b.x - p.a.x) * (wayUp ? 1 : -1) > 0 ? 1 : -1;
}

template <class VISIT>
void CRegionLocator::ForShortWay(const CDPoint& pt, VISIT visit) const
{
    const int k = Row(pt.y);
    const double y = RowMiddle(k);
    const size_t c = static_cast<size_t>(k) * m_nCols + Col(pt.x);
    const bool wayUp = pt.y > y;
    for (int i = m_T.cellStart[c]; i < m_T.cellStart[c + 1]; ++i) {
        const Piece& p = m_T.pieces[m_T.items[i]];
        const int sense = WayCrossing(p, pt, y, wayUp);
        if (sense != 0)
            visit(p, sense);
    }
}

// The winding at the point where the row's middle line passes below or above
// it is minus the sum of the crossings on its left: a line across the whole
// set crosses every ring as often up as down. From there the crossings of
// the short way to the point are added.
int CRegionLocator::RowWinding(const CDPoint& pt) const
{
    const int k = Row(pt.y);
    const int c = k * m_nCols + Col(pt.x);
    const int first = RowFirst(k);
    int left = m_T.crossStart[c] > first ? m_T.rowSum[m_T.crossStart[c] - 1] : 0;
    for (int i = m_T.crossStart[c]; i < m_T.crossStart[c + 1]; ++i) {
        if (!(m_T.rowX[i] < pt.x))
            continue;
        const Piece& p = m_T.pieces[m_T.rowPiece[i]];
        const int w = m_T.linear[p.nRing];
        left += p.b.y > p.a.y ? w : -w;
    }
    int way = 0;
    ForShortWay(pt, [&](const Piece& p, int sense) { way += sense * m_T.linear[p.nRing]; });
    return way - left;
}

int CRegionLocator::RowParity(const CDPoint& pt) const
{
    if (!m_bRows)
        BuildRows();
    const int k = Row(pt.y);
    const int c = k * m_nCols + Col(pt.x);
    int count = m_T.crossStart[c] - RowFirst(k);
    for (int i = m_T.crossStart[c]; i < m_T.crossStart[c + 1]; ++i)
        count += m_T.rowX[i] < pt.x ? 1 : 0;
    ForShortWay(pt, [&](const Piece&, int) { ++count; });
    return count & 1;
}

// Two points of one cell share the reading of its crossings and pieces.
void CRegionLocator::AreOdd(const CDPoint& p, const CDPoint& q, bool& bP, bool& bQ) const
{
    const bool bInP = InBox(p);
    const bool bInQ = InBox(q);
    if (!bInP || !bInQ || CellOf(p) != CellOf(q)) {
        bP = bInP && RowParity(p) != 0;
        bQ = bInQ && RowParity(q) != 0;
        return;
    }
    if (!m_bRows)
        BuildRows();
    const int k = Row(p.y);
    const size_t c = CellOf(p);
    int countP = m_T.crossStart[c] - RowFirst(k);
    int countQ = countP;
    for (int i = m_T.crossStart[c]; i < m_T.crossStart[c + 1]; ++i) {
        countP += m_T.rowX[i] < p.x ? 1 : 0;
        countQ += m_T.rowX[i] < q.x ? 1 : 0;
    }
    const double y = RowMiddle(k);
    const bool upP = p.y > y;
    const bool upQ = q.y > y;
    for (int i = m_T.cellStart[c]; i < m_T.cellStart[c + 1]; ++i) {
        const Piece& piece = m_T.pieces[m_T.items[i]];
        countP += WayCrossing(piece, p, y, upP) != 0 ? 1 : 0;
        countQ += WayCrossing(piece, q, y, upQ) != 0 ? 1 : 0;
    }
    bP = (countP & 1) != 0;
    bQ = (countQ & 1) != 0;
}

// A tangled ring's winding is the sum of its crossings of the short way less
// those of the row on the point's left, or plus those on its right: the
// fewer are read.
void CRegionLocator::TangledWindings(const CDPoint& pt, const int* signs) const
{
    const auto add = [&](const Piece& p, int sense) {
        const int r = p.nRing;
        if (!m_T.ringTangled[r] || signs[r] == 0)
            return;
        if (m_T.ringSum[r] == 0)
            m_T.ringTouched.push_back(r);
        m_T.ringSum[r] += sense;
    };
    const int k = Row(pt.y);
    const int from = m_T.tangledStart[k];
    const int to = m_T.tangledStart[k + 1];
    const int split = static_cast<int>(
        std::lower_bound(m_T.tangledX.begin() + from, m_T.tangledX.begin() + to, pt.x) - m_T.tangledX.begin());
    const bool leftFewer = split - from <= to - split;
    for (int i = leftFewer ? from : split; i < (leftFewer ? split : to); ++i) {
        const Piece& p = m_T.pieces[m_T.tangledPiece[i]];
        const int up = p.b.y > p.a.y ? 1 : -1;
        add(p, leftFewer ? -up : up);
    }
    ForShortWay(pt, add);
}

// Only the rings whose boxes hold the point can wind round it: each is
// asked by its own pieces, along a ray to the right.
void CRegionLocator::RingWindings(const CDPoint& pt, std::vector<int>& windings, std::vector<int>& touched) const
{
    touched.clear();
    if (m_T.pieces.empty() || pt.x < m_Box.left || pt.x > m_Box.right || pt.y < m_Box.top || pt.y > m_Box.bottom)
        return;
    if (!m_bRingRows)
        BuildRingRows();
    const int k = Row(pt.y);
    for (int i = m_T.rowRingStart[k]; i < m_T.rowRingStart[k + 1]; ++i) {
        const int r = m_T.rowRings[i];
        const CDRect& box = m_T.ringBoxes[r];
        if (pt.x < box.left || pt.x > box.right || pt.y < box.top || pt.y > box.bottom)
            continue;
        int w = 0;
        for (int p = m_T.ringStart[r]; p < m_T.ringStart[r + 1]; ++p) {
            const Piece& piece = m_T.pieces[p];
            const bool bUp = piece.b.y > pt.y;
            if ((piece.a.y > pt.y) == bUp)
                continue;
            const double at = piece.a.x + (piece.b.x - piece.a.x) * (pt.y - piece.a.y) / (piece.b.y - piece.a.y);
            if (at > pt.x)
                w += bUp ? 1 : -1;
        }
        if (w != 0) {
            windings[r] = w;
            touched.push_back(r);
        }
    }
}

int CRegionLocator::Locate(const CDPoint& pt, double tol)
{
    if (m_T.pieces.empty() || pt.x < m_Box.left || pt.x > m_Box.right || pt.y < m_Box.top || pt.y > m_Box.bottom)
        return -1;
    if (tol > 0 && IsWithin(pt, tol))
        return 0;
    return RowParity(pt) != 0 ? 1 : -1;
}
