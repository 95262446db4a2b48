// A search run by hand: GB2312 characters lettered in a face at 30 mm to the
// em, V-carved as the engraving command carves them (the shipped 60-degree
// V tool, full width, the dialog's depth limit), and every cutting move of
// the records judged against the lettering's own outline. The judge is the
// program's own: the outline flattened from the figures' closed forms, its
// distances and its inside (nonzero winding) worked out here, with nothing
// of the carving's geometry. Prints one line for each character that cuts
// more than the limit past the depth law or the outline, then the counts.
//
//   vcarve_search FACE FIRST COUNT [DEPTH [FONTFILE]]
// FIRST and COUNT pick from the 6763 characters of levels 1 and 2 in code
// order; FONTFILE is given to this process alone before FACE is looked up.
#include <itempool/FontMetricCollect.h>
#include <itempool/GraveManager.h>

#include <geomstore/ResultBounds.h>

#include <classlib/Gdi.h>
#include <testkit/ProcessTime.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const double kEm = 30.0;
const double kHalfAngle = 30.0;
const double kLimit = 0.05;
// Moves are judged at points this far apart; the outline's curves are cut
// into this many chords.
const double kSampleStep = 0.01;
const int kChordsPerCurve = 64;
const double kCell = 0.5;
// The winding beside a piece of the rings is asked this far off it.
const double kSideProbe = 1e-6;

struct Segment {
    CDPoint a, b;
};

// The outline flattened, its segments listed by the cells they cross. The
// outline is where the winding of the rings (the faces' nonzero rule) changes
// between none and some: the parts of rings inside another ring, or inside
// a loop of their own that they wrap twice, bound nothing and are left out.
class Outline {
public:
    explicit Outline(const CRingArray& rings)
    {
        for (int r = 0; r < rings.GetRingNumbers(); ++r) {
            const int n = rings.GetRingFigureNumber(r);
            std::vector<CDPoint> pts;
            for (int f = 0; f < n; ++f)
                AddFigure(pts, rings.GetFigure(r, f));
            if (pts.size() < 2)
                continue;
            for (size_t i = 0; i < pts.size(); ++i)
                m_segs.push_back({pts[i], pts[(i + 1) % pts.size()]});
        }
        if (m_segs.empty())
            return;
        SetBox();
        Index();
        m_rings = m_segs;
        m_ringBands = m_bands;
        std::vector<Segment> boundary;
        for (size_t i = 0; i < m_rings.size(); ++i)
            AddBoundaryPieces(boundary, i);
        m_segs.swap(boundary);
        Index();
    }

    bool Empty() const { return m_segs.empty(); }

    // Nonzero winding, as the faces' own rule fills their glyphs.
    bool Inside(const CDPoint& p) const { return Winding(p) != 0; }

    int Winding(const CDPoint& p) const
    {
        if (p.y < m_y0 || p.y >= m_y0 + m_rows * kCell)
            return 0;
        int winding = 0;
        for (int i : m_ringBands[Row(p.y)]) {
            const Segment& s = m_rings[i];
            if ((s.a.y <= p.y) == (s.b.y <= p.y))
                continue;
            const double x = s.a.x + (p.y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
            if (x > p.x)
                winding += s.b.y > s.a.y ? 1 : -1;
        }
        return winding;
    }

    // The distance to the nearest segment, searched ring of cells by ring.
    double Distance(const CDPoint& p) const
    {
        const int cx = Col(p.x), cy = Row(p.y);
        const double outside = std::max({m_x0 - p.x, p.x - (m_x0 + m_cols * kCell), m_y0 - p.y,
                                         p.y - (m_y0 + m_rows * kCell), 0.0});
        double best = 1e300;
        for (int ring = 0; ring <= std::max(m_cols, m_rows) + 1; ++ring) {
            if (std::max(outside, (ring - 1) * kCell) > best)
                break;
            for (int r = cy - ring; r <= cy + ring; ++r) {
                for (int c = cx - ring; c <= cx + ring; ++c) {
                    if (r < 0 || c < 0 || r >= m_rows || c >= m_cols)
                        continue;
                    if (std::max(std::abs(r - cy), std::abs(c - cx)) != ring)
                        continue;
                    for (int i : m_cells[static_cast<size_t>(r) * m_cols + c])
                        best = std::min(best, SegmentDistance(p, m_segs[i]));
                }
            }
        }
        return best;
    }

private:
    // The box of the rings, with a cell to spare on every side.
    void SetBox()
    {
        m_x0 = m_y0 = 1e300;
        double x1 = -1e300, y1 = -1e300;
        for (const Segment& s : m_segs) {
            m_x0 = std::min({m_x0, s.a.x, s.b.x});
            m_y0 = std::min({m_y0, s.a.y, s.b.y});
            x1 = std::max({x1, s.a.x, s.b.x});
            y1 = std::max({y1, s.a.y, s.b.y});
        }
        m_x0 -= kCell;
        m_y0 -= kCell;
        m_cols = static_cast<int>((x1 - m_x0) / kCell) + 2;
        m_rows = static_cast<int>((y1 - m_y0) / kCell) + 2;
    }

    // The grid of the segments, the rows their bands.
    void Index()
    {
        m_cells.assign(static_cast<size_t>(m_cols) * m_rows, {});
        m_bands.assign(m_rows, {});
        for (size_t i = 0; i < m_segs.size(); ++i) {
            const Segment& s = m_segs[i];
            const int c0 = Col(std::min(s.a.x, s.b.x)), c1 = Col(std::max(s.a.x, s.b.x));
            const int r0 = Row(std::min(s.a.y, s.b.y)), r1 = Row(std::max(s.a.y, s.b.y));
            for (int r = r0; r <= r1; ++r) {
                m_bands[r].push_back(static_cast<int>(i));
                for (int c = c0; c <= c1; ++c)
                    m_cells[static_cast<size_t>(r) * m_cols + c].push_back(static_cast<int>(i));
            }
        }
    }

    // The pieces of ring segment i between its crossings with the others
    // that have the winding nil on one side and not on the other.
    void AddBoundaryPieces(std::vector<Segment>& out, size_t i) const
    {
        const Segment& s = m_rings[i];
        std::vector<double> cuts = {0.0, 1.0};
        const int c0 = Col(std::min(s.a.x, s.b.x)), c1 = Col(std::max(s.a.x, s.b.x));
        const int r0 = Row(std::min(s.a.y, s.b.y)), r1 = Row(std::max(s.a.y, s.b.y));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                for (int j : m_cells[static_cast<size_t>(r) * m_cols + c]) {
                    double t = 0;
                    if (static_cast<size_t>(j) != i && CrossingAt(s, m_rings[j], t))
                        cuts.push_back(t);
                }
            }
        }
        std::sort(cuts.begin(), cuts.end());
        const CDPoint d = s.b - s.a;
        const double len = std::hypot(d.x, d.y);
        if (len <= 0)
            return;
        const CDPoint n(-d.y / len * kSideProbe, d.x / len * kSideProbe);
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            if (cuts[k + 1] - cuts[k] <= 0)
                continue;
            const CDPoint mid = s.a + d * ((cuts[k] + cuts[k + 1]) / 2);
            if ((Winding(mid + n) != 0) != (Winding(mid - n) != 0))
                out.push_back({s.a + d * cuts[k], s.a + d * cuts[k + 1]});
        }
    }

    // Where along s the other segment crosses it, strictly inside both.
    static bool CrossingAt(const Segment& s, const Segment& o, double& t)
    {
        const CDPoint r = s.b - s.a, q = o.b - o.a;
        const double den = r.x * q.y - r.y * q.x;
        if (den == 0)
            return false;
        const CDPoint w = o.a - s.a;
        t = (w.x * q.y - w.y * q.x) / den;
        const double u = (w.x * r.y - w.y * r.x) / den;
        return t > 0 && t < 1 && u > 0 && u < 1;
    }

    static void AddFigure(std::vector<CDPoint>& pts, const tagFIGURE& f)
    {
        if (f.nType != FIGURE_BEZIER) {
            pts.push_back(f.p0);
            return;
        }
        for (int k = 0; k < kChordsPerCurve; ++k) {
            const double t = static_cast<double>(k) / kChordsPerCurve, u = 1 - t;
            pts.push_back(f.p0 * (u * u * u) + f.p1 * (3 * u * u * t) + f.p2 * (3 * u * t * t) + f.p3 * (t * t * t));
        }
    }

    static double SegmentDistance(const CDPoint& p, const Segment& s)
    {
        const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - s.a.x - t * dx, p.y - s.a.y - t * dy);
    }

    int Col(double x) const { return std::clamp(static_cast<int>((x - m_x0) / kCell), 0, m_cols - 1); }
    int Row(double y) const { return std::clamp(static_cast<int>((y - m_y0) / kCell), 0, m_rows - 1); }

    std::vector<Segment> m_segs;
    std::vector<Segment> m_rings;
    std::vector<std::vector<int>> m_ringBands;
    std::vector<std::vector<int>> m_cells;
    std::vector<std::vector<int>> m_bands;
    double m_x0 = 0, m_y0 = 0;
    int m_cols = 0, m_rows = 0;
};

struct Verdict {
    double depthPast = 0;  // deepest cut below the law's depth, mm
    double planPast = 0;   // farthest the cut reaches past the outline, plan mm
    CDPoint at;
    int points = 0;
};

// Points every kSampleStep along every move of the records' paths that lie
// below the surface, against depth <= (signed distance) / tan(half angle).
void Judge(Verdict& v, const Outline& outline, CObArray& records)
{
    const double k = std::tan(kHalfAngle * 3.14159265358979 / 180);
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const tagGRAVEDATA* pData = static_cast<const tagGRAVEDATA*>(records[r]);
        v.points += static_cast<int>(pData->PathPoints.GetSize());
        INT_PTR first = 0;
        for (INT_PTR m = 0; m < pData->PathCounts.GetSize(); ++m) {
            const INT_PTR n = pData->PathCounts[m];
            for (INT_PTR i = first; i + 1 < first + n; ++i) {
                const C3DDPoint a = pData->PathPoints[i], b = pData->PathPoints[i + 1];
                const int steps = static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / kSampleStep) + 1;
                for (int s = 0; s <= steps; ++s) {
                    const C3DDPoint p = a + (b - a) * (static_cast<double>(s) / steps);
                    if (p.z <= 0)
                        continue;
                    const CDPoint q(p.x, p.y);
                    const double d = outline.Distance(q);
                    const double signedDist = outline.Inside(q) ? d : -d;
                    const double plan = p.z * k - signedDist;
                    if (plan > v.planPast) {
                        v.planPast = plan;
                        v.depthPast = plan / k;
                        v.at = q;
                    }
                }
            }
            first += n;
        }
    }
}

// The rings of a character that failed or fired a check, as the outline fixtures of the tests
// keep them ("R n", then a figure a line), to the file VX_SEARCH_DUMP names.
void DumpRings(const CRingArray& rings, unsigned int code)
{
    const char* path = std::getenv("VX_SEARCH_DUMP");
    if (path == nullptr)
        return;
    FILE* file = std::fopen(path, "a");
    if (file == nullptr)
        return;
    std::fprintf(file, "CODE %04X\n", code);
    for (int r = 0; r < rings.GetRingNumbers(); ++r) {
        std::fprintf(file, "R %d\n", rings.GetRingFigureNumber(r));
        for (int f = 0; f < rings.GetRingFigureNumber(r); ++f) {
            const tagFIGURE g = rings.GetFigure(r, f);
            std::fprintf(file, "%d %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %d\n", g.nType, g.p0.x, g.p0.y, g.p1.x,
                         g.p1.y, g.p2.x, g.p2.y, g.p3.x, g.p3.y, g.nDirect);
        }
    }
    std::fclose(file);
}

unsigned int g_nCode = 0;
int g_nFirings = 0;

// A firing of the program's own checks is told with the character.
void TellFiring(const char* pszOperation, const char* pszFigures)
{
    ++g_nFirings;
    std::printf("%04X %c%c fired %s: %s\n", g_nCode, static_cast<char>(g_nCode >> 8), static_cast<char>(g_nCode & 0xFF),
                pszOperation, pszFigures);
}

std::vector<unsigned int> Gb2312Codes()
{
    std::vector<unsigned int> codes;
    for (unsigned int lead = 0xB0; lead <= 0xF7; ++lead) {
        for (unsigned int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9)
                continue;
            codes.push_back(lead << 8 | trail);
        }
    }
    return codes;
}

tagGRAVEKNIFEPARA ShippedVTool()
{
    tagGRAVEKNIFEPARA knife;
    std::memset(&knife, 0, sizeof knife);
    std::strcpy(knife.szName, "V 60");
    knife.nType = 0;
    knife.dA = 30.0;
    knife.dW1 = 6.0;
    return knife;
}

// The shipped 3D style: V-carve alone, sunk into the material, to the depth.
tagGRAVEKNIFESTYLE ShippedStyle(double depth)
{
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    style.depth = depth;
    style.female = 1;
    style.mainMode = 6;
    style.secondMode = -1;
    style.thirdMode = -1;
    style.cornerDistance = 0.001;
    style.kind = 1;
    return style;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::printf("usage: vcarve_search FACE FIRST COUNT [DEPTH [FONTFILE]]\n");
        return 2;
    }
    const char* face = argv[1];
    const int first = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    const double depth = argc > 4 ? std::atof(argv[4]) : 5.0;
    if (argc > 5 && AddFontResourceExA(argv[5], FR_PRIVATE, nullptr) == 0) {
        std::printf("cannot add %s\n", argv[5]);
        return 1;
    }
    CFontMetricCollect table;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CString name(face);
    tagLANGUAGEINFO lang = {};
    const int index = table.GetFontIndex(name, 0, lang);
    if (index < 0) {
        std::printf("no face %s\n", face);
        return 1;
    }
    const std::vector<unsigned int> codes = Gb2312Codes();
    SetBoundsBreachHook(&TellFiring);
    const double cpu0 = ProcessSeconds();
    int judged = 0, failed = 0, empty = 0;
    for (int c = first; c < first + count && c < static_cast<int>(codes.size()); ++c) {
        const unsigned int code = codes[c];
        g_nCode = code;
        const int nFiringsBefore = g_nFirings;
        EDITINFO e;
        e.nFontIndex[0] = e.nFontIndex[1] = index;
        e.dHeight = e.dWidth = kEm;
        e.nWord = e.nShowWord = static_cast<int>(code);
        CDPoint base(0, 0);
        CRingArray rings;
        table.GetChineseRing(&dc, rings, &e, code, base, 1, nullptr);
        if (rings.GetRingNumbers() == 0)
            continue;
        const Outline outline(rings);
        CRingArray original;
        original.Add(rings);
        CGraveManager manager;
        tagGRAVEKNIFESTYLE style = ShippedStyle(depth);
        tagGRAVEKNIFEPARA tool = ShippedVTool();
        manager.PrepareGraveData(nullptr, rings, 1, style, tool, tool, 0, 0.0, 1);
        CObArray records;
        manager.GetGraveData(1, records);
        Verdict v;
        Judge(v, outline, records);
        ++judged;
        if (v.points == 0)
            ++empty;
        if (v.depthPast > kLimit || g_nFirings > nFiringsBefore)
            DumpRings(original, code);
        if (v.depthPast > kLimit) {
            ++failed;
            std::printf("%04X %c%c depth past %.3f plan past %.3f at (%.3f, %.3f)\n", code,
                        static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), v.depthPast, v.planPast,
                        v.at.x, v.at.y);
        }
        std::fflush(stdout);
    }
    std::printf("face %s, depth %.1f: %d characters judged, %d past the law by more than %.2f mm, %d without "
                "paths, %d firings, %.0f s cpu\n",
                face, depth, judged, failed, kLimit, empty, g_nFirings, ProcessSeconds() - cpu0);
    return 0;
}
