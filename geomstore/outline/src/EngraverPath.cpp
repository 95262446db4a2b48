// Engraving paths on their way out: split by bridges, flattened into 3-D
// points for the machine files, or written as engraver path records in device
// steps with their depth passes.
#include <geomstore/EngraverPath.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/FigureMeasure.h>
#include <geomstore/FigureSplit.h>
#include <geomstore/LinePointArray.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const double BRIDGE_EPS = 0.00001;
// Lead kinds from this value on descend or rise in 3-D: that end is at depth 0.
const BYTE LEAD_AT_SURFACE = 3;
const INT_PTR ENGRAVE_POINTS_GROW = 256;

enum { BRIDGE_BY_COUNT = 1, BRIDGE_BY_INTERVAL = 2 };

// The lengths of the cut pieces and of the bridges; 0 when the path takes no bridges.
int BridgeLengths(CFigureArray& path, tagGRAVEKNIFESTYLE& style, double& dCut, double& dBridge)
{
    if (style.bridgeMode != BRIDGE_BY_COUNT && style.bridgeMode != BRIDGE_BY_INTERVAL)
        return 0;
    const double length = GetLineLength(path);
    const double w = style.bridgeLength;
    // A bridge of no length would never end a walk step.
    if (!(w > BRIDGE_EPS))
        return 0;
    dBridge = w;
    if (style.bridgeMode == BRIDGE_BY_COUNT) {
        if (style.bridgeCountOrInterval.count < 1)
            style.bridgeCountOrInterval.count = 1;
        const int n = style.bridgeCountOrInterval.count;
        const double cut = length - n * w;
        if (cut < w)
            return 0;
        dCut = cut / n;
        return 1;
    }
    const double period = style.bridgeCountOrInterval.interval + w;
    if (!(period > BRIDGE_EPS))
        return 0;
    const double n = std::trunc(length / period);
    const double rest = length - n * w;
    if (n == 0 || w > rest)
        return 0;
    dCut = rest / n;
    return 1;
}

// Walks the path, closing a cut piece after every dCut and a bridge after
// every dBridge of length.
class CBridgeWalk {
public:
    CBridgeWalk(CRingArray& cuts, CRingArray& bridges, double dCut, double dBridge)
        : m_Cuts(cuts), m_Bridges(bridges), m_dCut(dCut), m_dBridge(dBridge)
    {
    }

    void Walk(tagFIGURE figure)
    {
        for (;;) {
            const double length = GetLineLength(figure);
            const double target = m_bInBridge ? m_dBridge : m_dCut;
            if (length + m_dDone < target) {
                m_Run.Add(figure);
                m_dDone += length;
                return;
            }
            CDPoint split;
            CDPoint direction;
            GetFigurePoint(figure, split, direction, target - m_dDone);
            const double p = GetFigurePara(figure, split);
            if (p > BRIDGE_EPS) {
                tagFIGURE part = figure;
                GetPartFig(part, 0.0, p);
                m_Run.Add(part);
            }
            EndRun();
            if (std::fabs(p - 1.0) <= BRIDGE_EPS)
                return;
            GetPartFig(figure, p, 1.0);
            // A rest that did not get shorter would be walked forever.
            if (!(GetLineLength(figure) < length)) {
                m_Run.Add(figure);
                m_dDone = GetLineLength(figure);
                return;
            }
        }
    }

    // Returns 1 when the walk ended inside a cut piece.
    int Finish()
    {
        const int bInCut = !m_bInBridge && m_Run.GetSizes() > 0;
        FlushRun();
        return bInCut;
    }

private:
    void FlushRun()
    {
        if (m_Run.GetSizes() > 0)
            (m_bInBridge ? m_Bridges : m_Cuts).AddNewRing(m_Run);
        m_Run.RemoveAll();
    }

    void EndRun()
    {
        FlushRun();
        m_bInBridge = !m_bInBridge;
        m_dDone = 0.0;
    }

    CRingArray& m_Cuts;
    CRingArray& m_Bridges;
    const double m_dCut;
    const double m_dBridge;
    CFigureArray m_Run;
    double m_dDone = 0.0;
    int m_bInBridge = 0;
};

// One engraving path split for its bridges, with its lead-in figure kept
// before the first cut piece and its lead-out figure after the last piece.
class CBridgedPath {
public:
    CBridgedPath(CFigureArray& path, int bKeepFirst, int bKeepLast, tagGRAVEKNIFESTYLE& style)
    {
        const int n = path.GetSizes();
        m_bFirst = bKeepFirst && n > 0;
        m_bLast = bKeepLast && n > (m_bFirst ? 1 : 0);
        if (m_bFirst)
            m_First = path.GetAt(0);
        if (m_bLast)
            m_Last = path.GetAt(n - 1);
        CFigureArray middle;
        for (int i = m_bFirst ? 1 : 0; i < (m_bLast ? n - 1 : n); ++i)
            middle.Add(path.GetAt(i));
        if (style.bridgeMode)
            GetBridgeRing(m_Cuts, m_Bridges, middle, style);
        else
            m_Cuts.AddNewRing(middle);
    }

    int CutCount() const { return m_Cuts.GetRingNumbers(); }
    int BridgeCount() const { return m_Bridges.GetRingNumbers(); }

    void CutPiece(int k, CFigureArray& out) const
    {
        out.RemoveAll();
        if (m_bFirst && k == 0)
            out.Add(m_First);
        AppendRing(out, m_Cuts, k);
        if (m_bLast && k >= BridgeCount())
            out.Add(m_Last);
    }

    void BridgePiece(int k, CFigureArray& out) const
    {
        out.RemoveAll();
        AppendRing(out, m_Bridges, k);
        if (m_bLast && k >= CutCount() - 1)
            out.Add(m_Last);
    }

private:
    static void AppendRing(CFigureArray& out, const CRingArray& rings, int nRing)
    {
        for (int j = 0; j < rings.GetRingFigureNumber(nRing); ++j)
            out.Add(rings.GetFigure(nRing, j));
    }

    CRingArray m_Cuts;
    CRingArray m_Bridges;
    tagFIGURE m_First;
    tagFIGURE m_Last;
    int m_bFirst = 0;
    int m_bLast = 0;
};

#pragma pack(push, 1)
// One point of an engraver path record as the sender reads it.
struct tagENGRAVEPOINT {
    int x;
    int y;
    int z;
};
#pragma pack(pop)
static_assert(sizeof(tagENGRAVEPOINT) == 12, "an engraver path point is three int32");

int SameEngravePoint(const tagENGRAVEPOINT& a, const tagENGRAVEPOINT& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The visible runs of one engraving path in device steps, each with the depth
// of the piece it comes from. A polyline that starts where the last run ends
// continues it; any other starts a run of its own, so that the tool never
// cuts across a gap.
class CEngraveRuns {
public:
    void Add(const POINT* pPoints, int nCount, int z)
    {
        if (nCount <= 0)
            return;
        if (m_Runs.empty() || !ContinuesLastRun(pPoints[0]))
            m_Runs.emplace_back();
        std::vector<tagENGRAVEPOINT>& run = m_Runs.back();
        run.reserve(run.size() + static_cast<size_t>(nCount));
        for (int i = 0; i < nCount; ++i)
            run.push_back({pPoints[i].x, pPoints[i].y, z});
    }

    void LiftLeadEnds(const tagGRAVEKNIFESTYLE& style)
    {
        if (m_Runs.empty())
            return;
        if (style.leadInKind >= LEAD_AT_SURFACE)
            m_Runs.front().front().z = 0;
        if (style.leadOutKind >= LEAD_AT_SURFACE)
            m_Runs.back().back().z = 0;
    }

    // One record a run; nothing visible still gives one empty record, so
    // that a caller that counted its paths finds one for each.
    int Write(CFile& file, int nDepth, int nStep)
    {
        if (m_Runs.empty()) {
            const int nZero = 0;
            return file.Write(&nZero, sizeof(nZero)) ? 1 : -1;
        }
        const long long nPasses = nStep > 0 && nDepth > nStep ? (static_cast<long long>(nDepth) + nStep - 1) / nStep : 1;
        for (const std::vector<tagENGRAVEPOINT>& run : m_Runs) {
            if (!WriteRun(file, run, nDepth, nStep, nPasses))
                return -1;
        }
        return static_cast<int>(m_Runs.size());
    }

private:
    int ContinuesLastRun(const POINT& start) const
    {
        const std::vector<tagENGRAVEPOINT>& run = m_Runs.back();
        return !run.empty() && run.back().x == start.x && run.back().y == start.y;
    }

    // A closed run is cut forward in every pass, an open one back and forth.
    int WriteRun(CFile& file, const std::vector<tagENGRAVEPOINT>& run, int nDepth, int nStep, long long nPasses)
    {
        const int nCount = static_cast<int>(run.size() * nPasses);
        if (!file.Write(&nCount, sizeof(nCount)))
            return 0;
        const int bClosed = SameEngravePoint(run.front(), run.back());
        m_Pass.resize(run.size());
        for (long long pass = 0; pass < nPasses; ++pass) {
            const long long nStepLimit = (pass + 1) * static_cast<long long>(nStep);
            const int nLimit = nStep > 0 ? static_cast<int>(std::min<long long>(nStepLimit, nDepth)) : nDepth;
            const int bForward = bClosed || pass % 2 == 0;
            for (size_t i = 0; i < run.size(); ++i) {
                tagENGRAVEPOINT point = run[bForward ? i : run.size() - 1 - i];
                point.z = std::min(point.z, nLimit);
                m_Pass[i] = point;
            }
            if (!file.Write(m_Pass.data(), static_cast<UINT>(m_Pass.size() * sizeof(tagENGRAVEPOINT))))
                return 0;
        }
        return 1;
    }

    std::vector<std::vector<tagENGRAVEPOINT>> m_Runs;
    std::vector<tagENGRAVEPOINT> m_Pass;
};

void LiftLeadEnds(CArray<C3DDPoint, C3DDPoint>& points, const tagGRAVEKNIFESTYLE& style)
{
    const INT_PTR n = points.GetSize();
    if (n == 0)
        return;
    if (style.leadInKind >= LEAD_AT_SURFACE)
        points[0].z = 0.0;
    if (style.leadOutKind >= LEAD_AT_SURFACE)
        points[n - 1].z = 0.0;
}

void AppendAtDepth(CArray<C3DDPoint, C3DDPoint>& points, const CArray<CDPoint, CDPoint>& flat, double z)
{
    for (INT_PTR i = 0; i < flat.GetSize(); ++i)
        points.Add(C3DDPoint(flat[i].x, flat[i].y, z));
}

} // namespace

void GetBridgeRing(CRingArray& cuts, CRingArray& bridges, CFigureArray& path, tagGRAVEKNIFESTYLE& style)
{
    double dCut = 0.0;
    double dBridge = 0.0;
    if (!BridgeLengths(path, style, dCut, dBridge)) {
        cuts.AddNewRing(path);
        return;
    }
    CBridgeWalk walk(cuts, bridges, dCut, dBridge);
    const int n = path.GetSizes();
    for (int i = 0; i < n; ++i)
        walk.Walk(path.GetAt(i));
    if (walk.Finish())
        path.RemoveAll();
}

void Get3DLinePointArray(CArray<C3DDPoint, C3DDPoint>& points, CFigureArray& path, double dTolerance,
                         int bKeepFirst, int bKeepLast, tagGRAVEKNIFESTYLE style, double dDepthLimit,
                         double dPathDepth)
{
    const double cutDepth = std::min(dDepthLimit, dPathDepth);
    const double bridgeDepth = std::min(dPathDepth, static_cast<double>(style.bridgeHeight));
    const CBridgedPath pieces(path, bKeepFirst, bKeepLast, style);
    CFigureArray piece;
    CArray<CDPoint, CDPoint> flat;
    flat.SetSize(0, ENGRAVE_POINTS_GROW);
    for (int k = 0; k < pieces.CutCount(); ++k) {
        pieces.CutPiece(k, piece);
        flat.RemoveAll();
        GetLinePointArray(flat, piece, dTolerance, 1);
        AppendAtDepth(points, flat, cutDepth);
        if (k >= pieces.BridgeCount())
            continue;
        pieces.BridgePiece(k, piece);
        flat.RemoveAll();
        GetLinePointArray(flat, piece, dTolerance, 1);
        AppendAtDepth(points, flat, bridgeDepth);
    }
    LiftLeadEnds(points, style);
}

int CDrawOutput::GraveOut(CFile& file, CDC* pDC, CDRect clip, int nDepth, int nStep, int nBridgeDepth,
                          CRingArray& rings, tagGRAVEKNIFESTYLE& style, int bKeepFirst, int bKeepLast)
{
    if (rings.GetRingNumbers() == 0)
        return 0;
    EmptyBuffer();
    CFigureArray path;
    rings.GetRing(path, 0);
    const CBridgedPath pieces(path, bKeepFirst, bKeepLast, style);
    CEngraveRuns runs;
    CFigureArray piece;
    CRingArray one;
    CRingArray visible;
    // The piece clipped and flattened through the buffer, every visible
    // polyline taken into the runs.
    auto collect = [&](int z) {
        one.RemoveAll();
        one.AddNewRing(piece);
        visible.RemoveAll();
        if (GetCutRing(visible, clip, one, m_nFillOut))
            DrawQuickRing(pDC, visible);
        UINT nFirst = 0;
        for (UINT i = 0; i < m_nPolyCount; ++i) {
            runs.Add(m_pPoints + nFirst, m_pPolyCounts[i], z);
            nFirst += static_cast<UINT>(m_pPolyCounts[i]);
        }
        EmptyBuffer();
    };
    for (int k = 0; k < pieces.CutCount(); ++k) {
        pieces.CutPiece(k, piece);
        collect(nDepth);
        if (k >= pieces.BridgeCount())
            continue;
        pieces.BridgePiece(k, piece);
        collect(nBridgeDepth);
    }
    runs.LiftLeadEnds(style);
    return runs.Write(file, nDepth, nStep);
}

void CDrawOutput::DrawBridgeRing(CDC* pDC, const CDRect& clip, CRingArray& rings, tagGRAVEKNIFESTYLE& style)
{
    if (style.bridgeMode == 0) {
        DrawRing(pDC, clip, rings);
        return;
    }
    CRingArray cuts;
    CRingArray bridges;
    CFigureArray path;
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        rings.GetRing(path, r);
        GetBridgeRing(cuts, bridges, path, style);
    }
    CRingArray visible;
    CDRect rect = clip;
    if (GetCutRing(visible, rect, cuts, m_nFillOut))
        DrawQuickRing(pDC, visible);
}
