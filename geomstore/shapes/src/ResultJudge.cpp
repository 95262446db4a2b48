// The one judge of region results and of pieces of paths: the inputs' fill
// located by points through one index of each input's outline.
#include <geomstore/ResultJudge.h>

#include "RegionLocator.h"
#include "SetFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Piece = CRegionLocator::Piece;

// Near a figure smaller than this many coincidence widths, the width is this
// share of the figure's size.
const double kFigureShare = 1.0 / 16;
// Points are judged this many (local) widths beside the sides they probe;
// a side longer than this many of those steps is probed near its ends too.
const double kBeside = 2.0;
const double kLongSide = 6.0;
// Round a meeting of two inputs' sides, points at this many local widths,
// in as many directions.
const double kMeetingRadius = 3.0;
const int kMeetingDirections = 8;
// The height within a ring's box of the line on which a point deep inside
// it is looked for: off the middle, where symmetric outlines put their nodes.
const double kDeepLine = 0.4637;
// Pieces of paths are held to their paths' length on the side asked for
// within this many widths.
const double kClipLengthWidths = 4.0;

double Orient(const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Where the two segments meet, crossing or touching; false where they do
// not or run along one line.
bool SegmentsMeet(const CDPoint& a, const CDPoint& b, const CDPoint& c, const CDPoint& d, CDPoint& at)
{
    const double o1 = Orient(a, b, c);
    const double o2 = Orient(a, b, d);
    if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0) || (o1 == 0 && o2 == 0))
        return false;
    const double o3 = Orient(c, d, a);
    const double o4 = Orient(c, d, b);
    if ((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0))
        return false;
    at = c + (d - c) * (o1 / (o1 - o2));
    return true;
}

CDRect SegmentBox(const CDPoint& a, const CDPoint& b)
{
    return CDRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

} // namespace

struct CResultJudge::Impl {
    enum Mode { RELATION, REGION, CLIP };

    // One input: its index, how it is read, and each ring's size.
    struct Input {
        CRegionLocator index;
        bool bWeighted = false;
        std::vector<int> weights;
        std::vector<double> sizes;
    };

    Mode mode = RELATION;
    Input sets[2];
    int nSets = 0;
    double width = 0;
    CDPoint offset;
    // Where sides of the inputs meet, in the sets' coordinates.
    std::vector<CDPoint> meetings;
    CRegionLocator result;
    std::vector<double> resultSizes;
    // Room for the work of one judgement.
    std::vector<double> xs;
    std::vector<int> stamps;
    std::vector<double> cuts;
    int stamp = 0;
    tagJUDGEMENT found;

    void Read(Input& in, const CRingArray& rings, int nFirst, double dWidth, CRegionLocator::OpenRings nOpen)
    {
        in.index.Assign(rings, nFirst, SetFillFlatTol(std::min(dWidth, SET_FILL_WIDTH)), dWidth, nOpen);
        in.bWeighted = false;
        Sizes(in.index, in.sizes);
    }

    static void Sizes(const CRegionLocator& index, std::vector<double>& sizes)
    {
        sizes.resize(index.RingCount());
        for (int r = 0; r < index.RingCount(); ++r) {
            const CDRect& box = index.RingBox(r);
            sizes[r] = index.RingStart(r) < index.RingStart(r + 1) ? std::max(box.Width(), box.Height()) : 0.0;
        }
    }

    // The width of the outline near a figure of the given size.
    double LocalWidth(double size) const { return std::min(width, std::max(size, 0.0) * kFigureShare); }

    bool Inside(int k, const CDPoint& pt) const
    {
        const Input& in = sets[k];
        return in.bWeighted ? in.index.Winding(pt, in.weights.data()) != 0 : in.index.IsOdd(pt);
    }

    bool Wanted(int nCode, const CDPoint& pt) const
    {
        if (mode == REGION)
            return Inside(0, pt);
        const bool a = Inside(0, pt);
        const bool b = Inside(1, pt);
        switch (nCode) {
        case 0:
            return a || b;
        case 3:
            return a && b;
        case 1:
            return a && !b;
        default:
            return b && !a;
        }
    }

    // The distance from the point to the inputs' outlines (twice the width
    // where none comes nearer than the width), and the width there: shrunk
    // near a small figure.
    double ClearanceAt(const CDPoint& pt, double& local) const
    {
        double nearest = 2 * width;
        local = width;
        for (int k = 0; k < nSets; ++k) {
            const std::vector<double>& sizes = sets[k].sizes;
            double smallest = width;
            const double d = sets[k].index.DistanceAndSize(pt, width, [&](int r) { return LocalWidth(sizes[r]); },
                                                           smallest);
            if (d < width)
                nearest = std::min(nearest, d);
            local = std::min(local, smallest);
        }
        return nearest;
    }

    // Judges one point (in the sets' coordinates) unless it lies within the
    // width of an input's outline.
    void JudgePoint(int nCode, const CDPoint& pt)
    {
        double local = 0;
        if (ClearanceAt(pt, local) <= local)
            return;
        ++found.nJudged;
        const CDPoint at = pt + offset;
        if (Wanted(nCode, pt) == result.IsOdd(at))
            return;
        if (found.nWrong++ == 0)
            found.firstWrong = at;
    }

    // Points on both sides of every piece of the index, beside its middle
    // and, on a long piece, near its ends; shift moves them into the sets'
    // coordinates.
    void ProbeSides(int nCode, const CRegionLocator& index, const std::vector<double>& sizes, const CDPoint& shift)
    {
        const std::vector<Piece>& pieces = index.Pieces();
        for (const Piece& piece : pieces) {
            const CDPoint d = piece.b - piece.a;
            const double length = d.GetLength();
            if (!(length > 0))
                continue;
            const double step = kBeside * LocalWidth(sizes[piece.nRing]);
            const CDPoint normal(-d.y * step / length, d.x * step / length);
            const CDPoint a = piece.a + shift;
            JudgeBeside(nCode, a + d * 0.5, normal);
            if (length > kLongSide * step) {
                JudgeBeside(nCode, a + d * (step / length), normal);
                JudgeBeside(nCode, a + d * (1 - step / length), normal);
            }
        }
    }

    void JudgeBeside(int nCode, const CDPoint& at, const CDPoint& normal)
    {
        JudgePoint(nCode, at + normal);
        JudgePoint(nCode, at - normal);
    }

    // A point deep inside every ring of the index: the middle of the widest
    // span inside it along a level line across it.
    void ProbeDeep(int nCode, const CRegionLocator& index, const CDPoint& shift)
    {
        const std::vector<Piece>& pieces = index.Pieces();
        for (int r = 0; r < index.RingCount(); ++r) {
            if (index.RingStart(r) == index.RingStart(r + 1))
                continue;
            const CDRect& box = index.RingBox(r);
            const double y = box.top + (box.bottom - box.top) * kDeepLine;
            xs.clear();
            for (int i = index.RingStart(r); i < index.RingStart(r + 1); ++i) {
                const Piece& p = pieces[i];
                if ((p.a.y > y) != (p.b.y > y))
                    xs.push_back(p.a.x + (p.b.x - p.a.x) * (y - p.a.y) / (p.b.y - p.a.y));
            }
            std::sort(xs.begin(), xs.end());
            double widest = 0;
            double middle = 0;
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                if (xs[k + 1] - xs[k] > widest) {
                    widest = xs[k + 1] - xs[k];
                    middle = (xs[k] + xs[k + 1]) / 2;
                }
            }
            if (widest > 0)
                JudgePoint(nCode, CDPoint(middle, y) + shift);
        }
    }

    // Round every place where sides of the inputs meet.
    void ProbeMeetings(int nCode)
    {
        const double turn = 2 * std::acos(-1.0);
        for (const CDPoint& at : meetings) {
            double local = 0;
            ClearanceAt(at, local);
            const double radius = kMeetingRadius * local;
            for (int k = 0; k < kMeetingDirections; ++k) {
                const double angle = turn * (k + 0.5) / kMeetingDirections;
                JudgePoint(nCode, at + CDPoint(std::cos(angle), std::sin(angle)) * radius);
            }
        }
    }

    // The places where a side of A meets a side of B.
    void FindRelationMeetings()
    {
        meetings.clear();
        const std::vector<Piece>& a = sets[0].index.Pieces();
        const std::vector<Piece>& b = sets[1].index.Pieces();
        stamps.assign(b.size(), -1);
        for (size_t i = 0; i < a.size(); ++i) {
            const Piece& p = a[i];
            sets[1].index.ForPiecesInBox(SegmentBox(p.a, p.b), [&](int j) {
                if (stamps[j] == static_cast<int>(i))
                    return;
                stamps[j] = static_cast<int>(i);
                CDPoint at;
                if (SegmentsMeet(p.a, p.b, b[j].a, b[j].b, at))
                    meetings.push_back(at);
            });
        }
    }

    // The lengths of the segment (in the sets' coordinates) clear of the
    // region's outline, inside and outside it.
    void ClearLengths(const CDPoint& a, const CDPoint& b, double& inside, double& outside)
    {
        const CRegionLocator& region = sets[1].index;
        const std::vector<Piece>& pieces = region.Pieces();
        cuts.assign(1, 0.0);
        ++stamp;
        region.ForPiecesInBox(SegmentBox(a, b), [&](int j) {
            if (stamps[j] == stamp)
                return;
            stamps[j] = stamp;
            CDPoint at;
            if (SegmentsMeet(a, b, pieces[j].a, pieces[j].b, at)) {
                const CDPoint d = b - a;
                const double len2 = d.x * d.x + d.y * d.y;
                cuts.push_back(len2 > 0 ? ((at - a).x * d.x + (at - a).y * d.y) / len2 : 0.0);
            }
        });
        cuts.push_back(1.0);
        std::sort(cuts.begin(), cuts.end());
        const double length = (b - a).GetLength();
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const double part = (cuts[k + 1] - cuts[k]) * length;
            if (!(part > 0))
                continue;
            const CDPoint mid = a + (b - a) * ((cuts[k] + cuts[k + 1]) / 2);
            double local = 0;
            const double clear =
                region.DistanceAndSize(mid, width, [&](int r) { return LocalWidth(sets[1].sizes[r]); }, local);
            if (clear < width && clear <= local)
                continue;
            (region.IsOdd(mid) ? inside : outside) += part;
        }
    }
};

CResultJudge::CResultJudge() : m_pImpl(new Impl) {}

CResultJudge::~CResultJudge()
{
    delete m_pImpl;
}

void CResultJudge::SetRelation(const CRingArray& a, const CRingArray& b, double dWidth, const CDPoint& offset)
{
    Impl& j = *m_pImpl;
    j.mode = Impl::RELATION;
    j.width = dWidth;
    j.offset = offset;
    j.nSets = 2;
    j.Read(j.sets[0], a, 0, dWidth, CRegionLocator::OPEN_CLOSED);
    j.Read(j.sets[1], b, 0, dWidth, CRegionLocator::OPEN_CLOSED);
    j.FindRelationMeetings();
}

void CResultJudge::SetRegion(const CRingArray& rings, int nFirst, int nFill, double dWidth)
{
    Impl& j = *m_pImpl;
    j.mode = Impl::REGION;
    j.width = dWidth;
    j.offset = CDPoint(0, 0);
    j.nSets = 1;
    j.Read(j.sets[0], rings, nFirst, dWidth, CRegionLocator::OPEN_LEFT_OUT);
    j.meetings.clear();
    j.sets[0].bWeighted = nFill == JUDGE_SET_RULE;
    if (j.sets[0].bWeighted)
        WeighSetRings(j.sets[0].index, rings, nFirst, SET_FILL_WIDTH, j.sets[0].weights, &j.meetings);
}

void CResultJudge::SetClip(const CRingArray& paths, const CRingArray& b, double dWidth, const CDPoint& offset)
{
    Impl& j = *m_pImpl;
    j.mode = Impl::CLIP;
    j.width = dWidth;
    j.offset = offset;
    j.nSets = 2;
    j.Read(j.sets[0], paths, 0, dWidth, CRegionLocator::OPEN_PATHS);
    j.Read(j.sets[1], b, 0, dWidth, CRegionLocator::OPEN_CLOSED);
    j.meetings.clear();
}

bool CResultJudge::IsInside(int nSet, const CDPoint& pt) const
{
    return m_pImpl->Inside(nSet, pt);
}

tagJUDGEMENT CResultJudge::Judge(int nCode, const CRingArray& result, int nFirst)
{
    Impl& j = *m_pImpl;
    j.found = tagJUDGEMENT();
    j.result.Assign(result, nFirst, SetFillFlatTol(std::min(j.width, SET_FILL_WIDTH)), j.width,
                    j.mode == Impl::REGION ? CRegionLocator::OPEN_LEFT_OUT : CRegionLocator::OPEN_CLOSED);
    Impl::Sizes(j.result, j.resultSizes);
    const CDPoint none(0, 0);
    for (int k = 0; k < j.nSets; ++k) {
        j.ProbeSides(nCode, j.sets[k].index, j.sets[k].sizes, none);
        j.ProbeDeep(nCode, j.sets[k].index, none);
    }
    const CDPoint back(-j.offset.x, -j.offset.y);
    j.ProbeSides(nCode, j.result, j.resultSizes, back);
    j.ProbeDeep(nCode, j.result, back);
    j.ProbeMeetings(nCode);
    return j.found;
}

// Each piece of the paths and of the result is cut where it crosses the
// region's outline; the parts clear of it are measured on each side. The
// pieces are parts of the paths, so the result's parts on the side asked for
// are as long as the paths' (every run of a path that goes back along itself
// counted), and none lie on the other side; and every piece lies on a path.
tagJUDGEMENT CResultJudge::JudgeClip(const CRingArray& pieces, int nFirst, bool bInside)
{
    Impl& j = *m_pImpl;
    j.found = tagJUDGEMENT();
    j.result.Assign(pieces, nFirst, SetFillFlatTol(std::min(j.width, SET_FILL_WIDTH)), j.width,
                    CRegionLocator::OPEN_PATHS);
    j.stamps.assign(j.sets[1].index.Pieces().size(), 0);
    j.stamp = 0;
    double pathIn = 0;
    double pathOut = 0;
    for (const Piece& p : j.sets[0].index.Pieces())
        j.ClearLengths(p.a, p.b, pathIn, pathOut);
    double cutIn = 0;
    double cutOut = 0;
    double stray = 0;
    for (const Piece& p : j.result.Pieces()) {
        const CDPoint a = p.a - j.offset;
        const CDPoint b = p.b - j.offset;
        ++j.found.nJudged;
        if (!j.sets[0].index.IsWithin((a + b) * 0.5, j.width)) {
            stray += (b - a).GetLength();
            if (j.found.nWrong++ == 0)
                j.found.firstWrong = p.a;
            continue;
        }
        j.ClearLengths(a, b, cutIn, cutOut);
    }
    const double wanted = bInside ? pathIn : pathOut;
    const double got = bInside ? cutIn : cutOut;
    const double other = bInside ? cutOut : cutIn;
    const double off = std::fabs(wanted - got) + other + stray;
    if (off <= kClipLengthWidths * j.width)
        return j.found;
    j.found.dWrongLength = off;
    if (j.found.nWrong == 0 && !j.result.Pieces().empty())
        j.found.firstWrong = j.result.Pieces().front().a;
    else if (j.found.nWrong == 0 && !j.sets[0].index.Pieces().empty())
        j.found.firstWrong = j.sets[0].index.Pieces().front().a + j.offset;
    return j.found;
}
