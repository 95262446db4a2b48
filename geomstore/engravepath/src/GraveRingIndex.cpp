// The engraving ring set: rings turned on entry, the scan-line index of their
// pieces, and the sweep that yields the crossings of each scan line.
#include <geomstore/GraveRingArray.h>

#include <geomstore/Containment.h>

#include "GraveProgress.h"
#include "GraveSweep.h"

#include <geomath/BezierPiece.h>
#include <geomath/GeoConst.h>
#include <geomath/Solvers.h>
#include <geomath/SplineSplineIntersect.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace graveringindex {

// Keeps a set of rings turned so that the hatch runs along x, and finds where horizontal scan
// lines cross them. Each figure entering is cut into pieces that run one way in y, and their end
// heights are only noted as pending. The first query sorts these into the height table and chains
// each piece to the entry of its lower end. A sweep then climbs line by line, takes up pieces as
// their heights are reached, keeps them ordered from left to right and drops them once passed. The
// angle and the band must be set before rings are added, as both act on entry.
const int INDEX_START_SIZE = 10240;
const int HEIGHT_GROW = 1024;
const int PIECE_GROW = 10240;
// Room for the split parameters of a Bezier, its two ends and SortAndAddEnds' cap.
const int BEZIER_PARAM_ROOM = 16;

// Beziers don't count here, because InsertFig can index them directly.
bool HasCurves(CFigureArray& figures)
{
    for (int i = 0; i < figures.GetSizes(); ++i) {
        const short nType = figures.ElementAt(i).nType;
        if (nType == FIGURE_ELLIPSE || nType == FIGURE_ARC)
            return true;
    }
    return false;
}

// Ellipses and arcs would not be indexed, and a hatch would run through them:
// they enter as the ring container's Bezier pieces.
void GetCurvesAsBeziers(CFigureArray& out, CFigureArray& figures)
{
    CRingArray pure;
    pure.AddNewPureRing(figures);
    pure.GetRing(out, 0);
}

bool BoxMissesBand(const CDRect& box, double dMin, double dMax)
{
    CDRect r = box;
    r.NormalizeRect();
    // After NormalizeRect top is the smaller y. A box that only touches the band is kept: with a
    // band of 2 to 5, a box from 5 to 8 does not miss it.
    return r.top > dMax || r.bottom < dMin;
}

// The piece crosses the scan line y: its upper end lies above the line and
// its lower end on or below it.
bool PieceCrosses(const tagFIGUREINDEX& piece, double y)
{
    // Counting the lower end but not the upper one makes a joint count once. For pieces from 0 to
    // 5 and 5 to 10, the line y = 5 crosses only the second; at a peak neither piece counts, at a
    // valley both do, so crossings still pair up.
    return piece.ptHigh.y >= y + GEO_EPS && piece.ptLow.y <= y + GEO_EPS;
}

// The parameters at which the Bezier turns in y or changes its bending:
// between them it runs monotonically in y.
int GetBezierSplitPara(CDPoint* ctrl, double* params)
{
    CDPoint power[4];
    GetSplinePara(power, ctrl);
    const double A = power[0].y;
    const double B = power[1].y;
    const double C = power[2].y;
    double found[3];
    int nFound = GetRealAnswerOfTwoTimeEquation(3 * A, 2 * B, C, found);
    // The second derivative 6At + 2B is zero here; for A = -2 and B = 3 that is t = 0.5. Without a
    // cubic term there is no such point, and the test also keeps the division from a zero divisor.
    if (std::fabs(6 * A) > GEO_EPS)
        found[nFound++] = -2 * B / (6 * A);
    int n = 0;
    for (int i = 0; i < nFound; ++i) {
        if (found[i] > GEO_CUT_START && found[i] < GEO_CUT_END)
            params[n++] = found[i];
    }
    return n;
}

// Moves the table's entries into a new one n entries larger.
template <class ENTRY>
void GrowTable(ENTRY*& pTable, int& nSize, int nCount, int n)
{
    ENTRY* pNew = new ENTRY[nSize + n];
    // A bytewise copy, so entries must stay plain data. Pointers and references into the old table
    // are invalid afterwards, which is why pieces link to each other by index.
    if (nCount > 0)
        std::memcpy(pNew, pTable, sizeof(ENTRY) * nCount);
    delete[] pTable;
    pTable = pNew;
    nSize += n;
}

} // namespace graveringindex

CGraveRingArray::CGraveRingArray()
{
    Init(0);
}

CGraveRingArray::CGraveRingArray(int nStyle)
{
    Init(nStyle);
}

CGraveRingArray::~CGraveRingArray()
{
    FreeTables();
}

void CGraveRingArray::Init(int nStyle)
{
    m_nGraveStyle = 0;
    m_dGraveAngle = 0.0;
    // The pointers must be null before SetInitBufferSize, which begins by deleting both tables.
    m_pHeightIndex = nullptr;
    m_pFigureIndex = nullptr;
    m_nHeightSize = m_nHeightNum = 0;
    m_nFigureSize = m_nFigureNum = 0;
    m_nChainedPieces = 0;
    m_nPathStart = 0;
    m_nCopiedRing = -1;
    m_bMinMax = 0;
    m_dMin = m_dMax = 0.0;
    SetInitBufferSize();
    // Comes last because it sets the angle again from the style.
    SetGraveStyle(nStyle);
}

void CGraveRingArray::FreeTables()
{
    delete[] m_pHeightIndex;
    delete[] m_pFigureIndex;
    m_pHeightIndex = nullptr;
    m_pFigureIndex = nullptr;
    // Sizes of 0 are a valid state: the checks against size minus 4 then succeed at once, and the
    // next insertion allocates a new table.
    m_nHeightSize = m_nHeightNum = 0;
    m_nFigureSize = m_nFigureNum = 0;
    m_nChainedPieces = 0;
    m_nCopiedRing = -1;
    m_PendingHeights.RemoveAll();
}

void CGraveRingArray::SetInitBufferSize()
{
    // Drops the index but not the rings, so a set that already holds rings would no longer find
    // them in a sweep.
    FreeTables();
    m_pHeightIndex = new tagHEIGHTINDEX[graveringindex::INDEX_START_SIZE];
    m_pFigureIndex = new tagFIGUREINDEX[graveringindex::INDEX_START_SIZE];
    m_nHeightSize = graveringindex::INDEX_START_SIZE;
    m_nFigureSize = graveringindex::INDEX_START_SIZE;
}

// The turned copy goes with the rings, so that it stays aligned with them.
void CGraveRingArray::RemoveAll()
{
    CRingArray::RemoveAll();
    m_RotateRings.RemoveAll();
    FreeTables();
}

void CGraveRingArray::SetGraveStyle(int nStyle)
{
    // Styles 1, 2 and 3 give 90, 45 and 135 degrees; any other value gives 0. An angle set earlier
    // through SetGraveAngle is replaced.
    m_nGraveStyle = nStyle;
    switch (nStyle) {
    case 1:
        m_dGraveAngle = GEO_HALF_PI;
        break;
    case 2:
        m_dGraveAngle = GEO_HALF_PI / 2;
        break;
    case 3:
        m_dGraveAngle = GEO_HALF_PI * 1.5;
        break;
    default:
        m_dGraveAngle = 0.0;
        break;
    }
}

double CGraveRingArray::SetGraveAngle(double dDegrees)
{
    m_dGraveAngle = dDegrees * GEO_DEG_TO_RAD;
    return m_dGraveAngle;
}

void CGraveRingArray::SetMinMax(double dMin, double dMax)
{
    // The limits are compared with turned heights. They act in Add and in the AddNewRing that
    // takes points; the AddNewRing that takes figures does not test them.
    m_dMin = dMin;
    m_dMax = dMax;
    m_bMinMax = 1;
}

CDPoint CGraveRingArray::TurnPoint(const CDPoint& pt) const
{
    // Uses the same threshold as TurnBack, so a point is either turned both ways or left exactly
    // as it was.
    if (std::fabs(m_dGraveAngle) <= GEO_EPS)
        return pt;
    return pt.GetRotate(m_dGraveAngle);
}

void CGraveRingArray::TurnBack(CDPointArray& pts, INT_PTR nFrom) const
{
    if (std::fabs(m_dGraveAngle) <= GEO_EPS)
        return;
    for (INT_PTR i = nFrom; i < pts.GetSize(); ++i)
        pts[i] = pts[i].GetRotate(-m_dGraveAngle);
}

// The turned ring goes into this set and, figure for figure the same, into
// the turned copy, so that the ring and figure of a crossing name the same
// figure in both.
int CGraveRingArray::AddIndexedRing(CFigureArray& turned)
{
    // The count before adding is the index of the new ring, which its pieces will carry.
    const int nRing = GetRingNumbers();
    m_nCopiedRing = -1;
    // The base class method is named explicitly, since this class's own AddNewRing would turn the
    // figures again and come back here.
    const int nLast = CRingArray::AddNewRing(turned);
    for (int i = 0; i < turned.GetSizes(); ++i)
        InsertFig(nRing, i, turned.GetAt(i));
    m_RotateRings.AddNewRing(turned);
    return nLast;
}

int CGraveRingArray::AddNewRing(CFigureArray& figures)
{
    CFigureArray* pFigures = &figures;
    if (graveringindex::HasCurves(figures)) {
        graveringindex::GetCurvesAsBeziers(m_PathPart, figures);
        pFigures = &m_PathPart;
    }
    // The scratch ring is emptied before the input is read, so the caller must not pass
    // m_ScratchRing itself.
    m_ScratchRing.RemoveAll();
    for (int i = 0; i < pFigures->GetSizes(); ++i) {
        tagFIGURE fig = pFigures->GetAt(i);
        fig.p0 = TurnPoint(fig.p0);
        fig.p3 = TurnPoint(fig.p3);
        if (fig.nType != FIGURE_LINE) {
            fig.p1 = TurnPoint(fig.p1);
            fig.p2 = TurnPoint(fig.p2);
        }
        m_ScratchRing.Add(fig);
    }
    return AddIndexedRing(m_ScratchRing);
}

void CGraveRingArray::AddNewRing(CArray<CDPoint, CDPoint>& points)
{
    if (points.GetSize() < 2)
        return;
    m_ScratchRing.RemoveAll();
    // n points give n - 1 lines, and no line is added from the last point to the first; a closed
    // outline has to repeat its first point.
    for (INT_PTR i = 0; i + 1 < points.GetSize(); ++i) {
        const tagFIGURE line = MakeLineFigure(TurnPoint(points[i]), TurnPoint(points[i + 1]));
        if (m_bMinMax && graveringindex::BoxMissesBand(CDRect(line.p0, line.p3), m_dMin, m_dMax))
            continue;
        m_ScratchRing.Add(line);
    }
    AddIndexedRing(m_ScratchRing);
}

int CGraveRingArray::Add(CRingArray& source)
{
    CFigureArray figures;
    for (int i = 0; i < source.GetRingNumbers(); ++i) {
        if (source.GetNoPointRing(figures, i) == 0)
            continue;
        if (m_bMinMax) {
            CFigureArray turned;
            for (int k = 0; k < figures.GetSizes(); ++k) {
                tagFIGURE fig = figures.GetAt(k);
                fig.p0 = TurnPoint(fig.p0);
                fig.p1 = TurnPoint(fig.p1);
                fig.p2 = TurnPoint(fig.p2);
                fig.p3 = TurnPoint(fig.p3);
                turned.Add(fig);
            }
            // The band is tested on a turned copy, while the ring is passed on unturned because
            // AddNewRing turns it. A ring that reaches into the band enters whole.
            if (graveringindex::BoxMissesBand(turned.GetOutRect(), m_dMin, m_dMax))
                continue;
        }
        AddNewRing(figures);
    }
    return GetRingNumbers();
}

void CGraveRingArray::InsertRotateLine(int, int, CDPoint p0, CDPoint p3)
{
    // Lines are appended to the end of the figure arrays, which belongs to ring 0 only while it is
    // the sole ring.
    if (GetRingNumbers() > 1)
        return;
    const tagFIGURE line = MakeLineFigure(TurnPoint(p0), TurnPoint(p3));
    if (GetRingNumbers() == 0) {
        m_ScratchRing.RemoveAll();
        m_ScratchRing.Add(line);
        AddIndexedRing(m_ScratchRing);
        return;
    }
    m_FigureArray.Add(line);
    m_RingFigureNum[0] += 1;
    m_RotateRings.m_FigureArray.Add(line);
    m_RotateRings.m_RingFigureNum[0] += 1;
    // Runs after the counts have grown, so that the count minus 1 is the index of the line just
    // added. The set and its turned copy grow together to keep their numbering equal.
    InsertFig(0, GetRingFigureNumber(0) - 1, line);
}

void CGraveRingArray::InsertFig(int nRing, int nFigure, tagFIGURE figure)
{
    if (figure.nType == FIGURE_LINE) {
        InsertLine(nRing, nFigure, figure.p0, figure.p3);
        return;
    }
    if (figure.nType == FIGURE_BEZIER) {
        CDPoint ctrl[4] = {figure.p0, figure.p1, figure.p2, figure.p3};
        InsertBezier(nRing, nFigure, ctrl);
    }
}

void CGraveRingArray::InsertLine(int nRing, int nFigure, CDPoint p0, CDPoint p3)
{
    // A horizontal line has no single crossing with a scan line and gets no piece. Its height is
    // still noted, so it can set where the sweep starts.
    if (std::fabs(p0.y - p3.y) < GEO_EPS) {
        AddPendingHeight(p0.y);
        return;
    }
    AddPiece(nRing, nFigure, p0, 0.0, p3, 1.0);
}

void CGraveRingArray::InsertBezier(int nRing, int nFigure, CDPoint* ctrl)
{
    double params[graveringindex::BEZIER_PARAM_ROOM];
    // The split parameters come unsorted and without the ends. With one split at 0.5 the list
    // becomes 0, 0.5, 1 and yields two pieces.
    const int nParams = SortAndAddEnds(params, graveringindex::GetBezierSplitPara(ctrl, params));
    CDPoint q[4];
    GetSplineCtrlPoints(q, ctrl);
    CDPoint prev = GetSplinePoint(q, params[0]);
    for (int i = 1; i < nParams; ++i) {
        const CDPoint next = GetSplinePoint(q, params[i]);
        if (std::fabs(prev.y - next.y) >= GEO_EPS)
            AddPiece(nRing, nFigure, prev, params[i - 1], next, params[i]);
        // Moves on even when a flat part was left out, so the next piece starts at its own
        // parameter and not at that of the flat part.
        prev = next;
    }
}

void CGraveRingArray::AddPiece(int nRing, int nFigure, const CDPoint& a, double ta, const CDPoint& b, double tb)
{
    // A damaged outline must not put a height into the index that no sweep passes.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return;
    tagFIGUREINDEX piece;
    piece.nRing = nRing;
    piece.nFigure = nFigure;
    // Each parameter travels with its end, so dParaLow may be the larger one. A line from y = 8
    // down to y = 3 gets ptLow at 3 with parameter 1 and ptHigh at 8 with parameter 0.
    const bool bUpward = a.y < b.y;
    piece.ptLow = bUpward ? a : b;
    piece.dParaLow = bUpward ? ta : tb;
    piece.ptHigh = bUpward ? b : a;
    piece.dParaHigh = bUpward ? tb : ta;
    piece.nNext = -1;
    if (m_nFigureNum > m_nFigureSize - 4)
        ExpandFigureIndex(graveringindex::PIECE_GROW);
    piece.nIndex = m_nFigureNum;
    m_pFigureIndex[m_nFigureNum++] = piece;
    // Both ends are noted: ChainPiece needs an entry for the lower one, and the sweep takes its
    // range from the table.
    AddPendingHeight(piece.ptHigh.y);
    AddPendingHeight(piece.ptLow.y);
}

void CGraveRingArray::AddPendingHeight(double y)
{
    // A NaN would break the ordering that std::sort relies on.
    if (std::isfinite(y))
        m_PendingHeights.Add(y);
}

void CGraveRingArray::ExpandHeightIndex(int n)
{
    graveringindex::GrowTable(m_pHeightIndex, m_nHeightSize, m_nHeightNum, n);
}

void CGraveRingArray::ExpandFigureIndex(int n)
{
    graveringindex::GrowTable(m_pFigureIndex, m_nFigureSize, m_nFigureNum, n);
}

// The first entry within 0.00001 of y, or -1.
int CGraveRingArray::FindHeight(double y) const
{
    const tagHEIGHTINDEX* pBegin = m_pHeightIndex;
    const tagHEIGHTINDEX* pEnd = pBegin + m_nHeightNum;
    // Finds the first entry above y - 0.00001, then checks that it is also below y + 0.00001. The
    // table must be sorted; with entries 1 and 2, a y of 2.000004 gives the second.
    const tagHEIGHTINDEX* p = std::lower_bound(pBegin, pEnd, y - GEO_EPS,
                                               [](const tagHEIGHTINDEX& e, double v) { return e.dHeight <= v; });
    if (p == pEnd || p->dHeight >= y + GEO_EPS)
        return -1;
    return static_cast<int>(p - pBegin);
}

void CGraveRingArray::ChainPiece(int h, int nPiece)
{
    m_pFigureIndex[nPiece].nNext = m_pHeightIndex[h].nFirstPiece;
    m_pHeightIndex[h].nFirstPiece = nPiece;
}

// The pending heights are sorted; those within 0.00001 of an entry join it,
// the others form new entries, each the lowest of the heights less than
// 0.00001 above it. Then each waiting piece is chained, in the order of
// entering, at the front of the entry of its lower end.
void CGraveRingArray::IndexPendingPieces()
{
    const INT_PTR nPending = m_PendingHeights.GetSize();
    if (nPending > 0) {
        // Accepted heights are compacted to the front of the same array, never ahead of the read
        // position. FindHeight sees only the old entries, hence the extra test against the last
        // accepted one: of 1, 1.000004 and 1.00002, the first and third remain.
        double* pPending = m_PendingHeights.GetData();
        std::sort(pPending, pPending + nPending);
        int nNew = 0;
        for (INT_PTR i = 0; i < nPending; ++i) {
            const double y = pPending[i];
            if (FindHeight(y) >= 0 || (nNew > 0 && y < pPending[nNew - 1] + GEO_EPS))
                continue;
            pPending[nNew++] = y;
        }
        const int nTotal = m_nHeightNum + nNew;
        if (nTotal > m_nHeightSize - 4)
            ExpandHeightIndex(nTotal - m_nHeightSize + graveringindex::HEIGHT_GROW);
        int nOld = m_nHeightNum - 1;
        int nAdd = nNew - 1;
        // Merging from the back lets old entries move up within the table before their places are
        // overwritten, and each keeps its chain. Old 1, 4 and new 2, 3 are placed as 4, 3, 2, 1.
        // Positions obtained earlier may have shifted afterwards.
        for (int k = nTotal - 1; k >= 0; --k) {
            if (nAdd >= 0 && (nOld < 0 || pPending[nAdd] > m_pHeightIndex[nOld].dHeight)) {
                m_pHeightIndex[k].dHeight = pPending[nAdd--];
                m_pHeightIndex[k].nFirstPiece = -1;
            } else {
                m_pHeightIndex[k] = m_pHeightIndex[nOld--];
            }
        }
        m_nHeightNum = nTotal;
        m_PendingHeights.RemoveAll();
    }
    // Only pieces not yet chained are visited. The lookup finds an entry because AddPiece noted
    // each lower end, and that height either joined an entry or formed one.
    for (int n = m_nChainedPieces; n < m_nFigureNum; ++n)
        ChainPiece(FindHeight(m_pFigureIndex[n].ptLow.y), n);
    m_nChainedPieces = m_nFigureNum;
}

int CGraveRingArray::InsertNewHeight(double y)
{
    IndexPendingPieces();
    const int n = m_nHeightNum;
    int at = 0;
    if (n > 0) {
        if (std::fabs(y - m_pHeightIndex[0].dHeight) < GEO_EPS)
            return 0;
        if (std::fabs(y - m_pHeightIndex[n - 1].dHeight) < GEO_EPS)
            return n - 1;
        if (y < m_pHeightIndex[0].dHeight) {
            at = 0;
        } else if (y > m_pHeightIndex[n - 1].dHeight) {
            at = n;
        } else {
            int lo = 0;
            int hi = n - 1;
            // Keeps y strictly between the entries lo and hi. For heights 1, 2, 5, 9 and y = 3, lo
            // moves to 1 and hi to 2, so the new entry goes to position 2.
            while (hi - lo > 1) {
                const int mid = (lo + hi) / 2;
                const double h = m_pHeightIndex[mid].dHeight;
                if (std::fabs(h - y) < GEO_EPS)
                    return mid;
                if (y > h)
                    lo = mid;
                else
                    hi = mid;
            }
            at = lo + 1;
        }
    }
    if (n >= m_nHeightSize - 4)
        ExpandHeightIndex(graveringindex::HEIGHT_GROW);
    // Entries from this position on move up by one, so positions a caller holds for them are out
    // of date.
    std::memmove(m_pHeightIndex + at + 1, m_pHeightIndex + at, sizeof(tagHEIGHTINDEX) * (n - at));
    m_pHeightIndex[at].dHeight = y;
    m_pHeightIndex[at].nFirstPiece = -1;
    ++m_nHeightNum;
    return at;
}

void CGraveRingArray::InsertNewFig(int h, tagFIGUREINDEX& piece)
{
    // Waiting pieces must be chained first, as the last line of this method marks all pieces as
    // chained. This can also shift the height table, so h has to come from a call made after the
    // last ring was added.
    IndexPendingPieces();
    if (m_nFigureNum > m_nFigureSize - 4)
        ExpandFigureIndex(graveringindex::PIECE_GROW);
    piece.nIndex = m_nFigureNum;
    piece.nNext = m_pHeightIndex[h].nFirstPiece;
    m_pFigureIndex[m_nFigureNum] = piece;
    m_pHeightIndex[h].nFirstPiece = m_nFigureNum;
    m_nChainedPieces = ++m_nFigureNum;
}

int CGraveRingArray::GetHeightCount()
{
    IndexPendingPieces();
    return m_nHeightNum;
}

tagHEIGHTINDEX CGraveRingArray::GetHeightEntry(int h)
{
    IndexPendingPieces();
    return m_pHeightIndex[h];
}

int CGraveRingArray::InsertNewFig(CFigIndexArray& active, int h, double y)
{
    IndexPendingPieces();
    // Passed pieces leave before new ones enter, so that newcomers are compared only with pieces
    // still in play.
    DropPassedPieces(active, y);
    if (h >= m_nHeightNum)
        return h + 1;
    for (; h < m_nHeightNum && m_pHeightIndex[h].dHeight < y + GEO_EPS; ++h) {
        for (int n = m_pHeightIndex[h].nFirstPiece; n >= 0; n = m_pFigureIndex[n].nNext) {
            // A piece that ends before the line is reached is never taken up: with lines at 2 and
            // 3, one from 2.2 to 2.7 is read at y = 3 and skipped.
            if (y < m_pFigureIndex[n].ptHigh.y)
                InsertFigIndex(active, m_pFigureIndex[n]);
        }
    }
    return h;
}

void CGraveRingArray::InsertFigIndex(CFigIndexArray& active, tagFIGUREINDEX piece)
{
    InsertLeftToRight(active, piece,
                      [this](const tagFIGUREINDEX& a, const tagFIGUREINDEX& b) { return CompareFigIndex(a, b); });
}

int CGraveRingArray::CompareFigIndex(tagFIGUREINDEX a, tagFIGUREINDEX b)
{
    const double ylo = std::max(a.ptLow.y, b.ptLow.y);
    const double yhi = std::min(a.ptHigh.y, b.ptHigh.y);
    // Pieces that share an end have the same x there, so they are compared halfway up their common
    // height. For 0 to 10 and 4 to 20 that is y = 7.
    const double ym = (ylo + yhi) * 0.5;
    const double xa = GetFigIntersect(a, ym);
    const double xb = GetFigIntersect(b, ym);
    if (std::fabs(xa - xb) < GEO_EPS || xa < xb)
        return -1;
    return 1;
}

double CGraveRingArray::GetFigIntersect(tagFIGUREINDEX piece, double y)
{
    if (y <= piece.ptLow.y)
        return piece.ptLow.x;
    if (y >= piece.ptHigh.y)
        return piece.ptHigh.x;
    const tagFIGURE fig = GetFigure(piece.nRing, piece.nFigure);
    // The divisor can't be zero, since InsertLine makes no piece of a horizontal line. From (0, 0)
    // to (10, 5), y = 2 gives x = 4.
    if (fig.nType == FIGURE_LINE)
        return fig.p0.x + (fig.p3.x - fig.p0.x) * (y - fig.p0.y) / (fig.p3.y - fig.p0.y);
    CDPoint ctrl[4] = {fig.p0, fig.p1, fig.p2, fig.p3};
    CDPoint part[4];
    // The curve is cut down to the piece's own parameter range, given in rising order. Within it y
    // runs one way, so there is just one crossing to take.
    GetSplitSpline(part, ctrl, std::min(piece.dParaLow, piece.dParaHigh), std::max(piece.dParaLow, piece.dParaHigh));
    double xs[3];
    if (GetIntPointofRealLineSpline(xs, y, part) > 0)
        return xs[0];
    // Rounding left the line just outside the piece's end: take the nearer end.
    return y - piece.ptLow.y < piece.ptHigh.y - y ? piece.ptLow.x : piece.ptHigh.x;
}

void CGraveRingArray::GetGraveLines(CFigIndexArray& active, CDPointArray& out, double y)
{
    for (INT_PTR i = 0; i < active.GetSize(); ++i) {
        const tagFIGUREINDEX& piece = active[i];
        if (!graveringindex::PieceCrosses(piece, y))
            continue;
        const double x = std::fabs(piece.ptLow.y - y) < GEO_EPS ? piece.ptLow.x : GetFigIntersect(piece, y);
        // Crossings come out in the order of the active list, and the ring and figure lists get
        // one entry for each of them.
        out.Add(CDPoint(x, y));
        m_LineRings.Add(static_cast<DWORD>(piece.nRing));
        m_LineFigures.Add(static_cast<DWORD>(piece.nFigure));
    }
}

void CGraveRingArray::GetGraveLineNumbers(CFigIndexArray& active, int& nCount, double y)
{
    // Adds to the caller's count and does not reset it; the test is the one GetGraveLines uses.
    for (INT_PTR i = 0; i < active.GetSize(); ++i) {
        if (graveringindex::PieceCrosses(active[i], y))
            ++nCount;
    }
}

int CGraveRingArray::SweepLines(CWnd* pWnd, CDPointArray& cross, CDWordArray& lineStarts, double dStart,
                                double dSpacing)
{
    IndexPendingPieces();
    if (m_nHeightNum == 0 || !IsGraveStepValid(dSpacing))
        return 0;
    const double dFirst = std::max(m_pHeightIndex[0].dHeight, dStart);
    // Refuses a spacing too fine for the height to be covered, before anything is written to the
    // output.
    if ((m_pHeightIndex[m_nHeightNum - 1].dHeight - dFirst) / dSpacing > GRAVE_MAX_SCAN_LINES)
        return 0;
    CFigIndexArray active;
    active.SetSize(0, 256);
    int nLastPercent = 0;
    int h = 0;
    // Runs on through empty gaps between rings, because unread heights keep the loop alive even
    // with no active piece.
    for (double y = dFirst; active.GetSize() > 0 || h < m_nHeightNum;
         y += dSpacing) {
        h = InsertNewFig(active, h, y);
        if (active.GetSize() > 0) {
            const INT_PTR nStart = cross.GetSize();
            GetGraveLines(active, cross, y);
            // A line with an odd count comes only from open rings; its last
            // crossing has no partner on this line.
            if ((cross.GetSize() - nStart) % 2 != 0) {
                // All three lists lose their last entry together, or the ring and figure of later
                // crossings would be off by one.
                cross.SetSize(cross.GetSize() - 1);
                m_LineRings.SetSize(m_LineRings.GetSize() - 1);
                m_LineFigures.SetSize(m_LineFigures.GetSize() - 1);
            }
            if (cross.GetSize() > nStart)
                lineStarts.Add(static_cast<DWORD>(nStart));
        }
        SendGraveProgress(pWnd, 2, std::min(h, m_nHeightNum), m_nHeightNum, nLastPercent);
    }
    // The closing entry lets line k be read as lineStarts[k] up to lineStarts[k + 1], the last
    // line included. Two lines with 4 and 2 crossings give 0, 4, 6.
    lineStarts.Add(static_cast<DWORD>(cross.GetSize()));
    return 1;
}

int CGraveRingArray::SweepAllLines(CWnd* pWnd, CDPointArray& cross, CDWordArray& lineStarts, double dSpacing)
{
    // SweepLines only appends to these lists, so they are emptied here to match a cross array that
    // starts empty.
    m_LineRings.RemoveAll();
    m_LineFigures.RemoveAll();
    return SweepLines(pWnd, cross, lineStarts, -DBL_MAX, dSpacing);
}
