#include <itempool/ImportFiles.h>

#include "ImportRead.h"

#include <geomath/Matric.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace importdxf {

const double kPi = 3.14159265;
const double kStraight = 0.00001;
// Blocks nest a few levels deep in real drawings; deeper ones are left out
// rather than followed down without end.
const int kDeepestBlock = 64;
// Arrays of blocks placed inside arrays multiply: a few lines of a file can
// ask for more copies than any memory holds or any user waits for. Placing
// stops once the copies and figures placed and the inserts looked at come to
// this many, and the copies not placed are told as inserts not read.
const long long kMostPlaced = 4000000;

// One group: its code, and its value trimmed as a stretch of the file's text.
struct Pair {
    int code;
    const char* value;
    size_t length;

    std::string Text() const { return std::string(value, length); }
    // The number stops at the value's line end; an empty value reads no
    // further, into the next line.
    double Real() const { return length == 0 ? 0.0 : std::atof(value); }
    int Integer() const { return length == 0 ? 0 : std::atoi(value); }
};

std::string Capitals(std::string text)
{
    for (char& c : text)
        c = importread::Upper(c);
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The line from at on, without its blanks at either end; false at the end of the text.
bool NextLine(const std::string& text, size_t& at, const char*& line, size_t& length)
{
    if (at >= text.size())
        return false;
    size_t stop = text.find('\n', at);
    if (stop == std::string::npos)
        stop = text.size();
    size_t first = at, last = stop;
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    line = text.data() + first;
    length = last - first;
    at = stop + 1;
    return true;
}

// The group-code and value lines, two by two; a code line that is no
// number ends the reading there.
std::vector<Pair> ReadPairs(const std::string& text)
{
    std::vector<Pair> pairs;
    pairs.reserve(text.size() / 16);
    const char *code, *value;
    size_t codeLength, valueLength;
    for (size_t at = 0; NextLine(text, at, code, codeLength) && NextLine(text, at, value, valueLength);) {
        if (codeLength == 0)
            break;
        char* end = nullptr;
        const long number = std::strtol(code, &end, 10);
        if (end != code + codeLength)
            break;
        pairs.push_back({static_cast<int>(number), value, valueLength});
    }
    return pairs;
}

// The group pairs of one entity, from its 0 pair to the next.
struct Entity {
    std::string kind;
    const Pair* first = nullptr;
    const Pair* last = nullptr;

    const Pair* Find(int code) const
    {
        for (const Pair* p = first; p != last; ++p) {
            if (p->code == code)
                return p;
        }
        return nullptr;
    }
    double Real(int code, double fallback = 0.0) const
    {
        const Pair* p = Find(code);
        return p != nullptr ? p->Real() : fallback;
    }
    int Integer(int code) const
    {
        const Pair* p = Find(code);
        return p != nullptr ? p->Integer() : 0;
    }
    std::string Text(int code) const
    {
        const Pair* p = Find(code);
        return p != nullptr ? p->Text() : std::string();
    }
    // Drawn in its own plane seen from below, where x runs the other way. A
    // line and a 3D polyline give world points, which no plane mirrors.
    bool Mirrored() const
    {
        if (kind == "LINE" || (kind == "POLYLINE" && (Integer(70) & 8) != 0))
            return false;
        return Real(230, 1.0) < 0.0;
    }
};

struct Vertex {
    CDPoint point;
    double bulge;
};

bool Finite(const CDPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

tagFIGURE ArcFigure(const CDPoint& centre, const CDPoint& from, const CDPoint& to, int nDirect)
{
    tagFIGURE arc;
    arc.nType = FIGURE_ARC;
    arc.p0 = from;
    arc.p1 = arc.p2 = centre;
    arc.p3 = to;
    arc.nDirect = nDirect;
    return arc;
}

// How many entities of each kind were not read.
using SkippedKinds = std::map<std::string, unsigned long long>;

// Counts past what 64 bits hold stay at the most they hold.
void LeaveOut(SkippedKinds& skipped, const std::string& kind, unsigned long long n)
{
    unsigned long long& count = skipped[kind];
    count = n > ULLONG_MAX - count ? ULLONG_MAX : count + n;
}

struct Skipped {
    SkippedKinds kinds;
    unsigned long nPaperSpace = 0;
};

class DxfReader {
    struct Block {
        CDPoint base;
        CRingArray rings;
        std::vector<Entity> inserts;
        SkippedKinds skipped;
        bool bPlacing = false;
        // The figures of its rings, counted when it is first placed.
        long long nFigures = -1;
    };

    // The copies an insert places: a grid of columns (group 70) by rows (71)
    // spaced by 44 and 45 along the insert's turned axes, unscaled; one copy
    // without them. A spacing of 0 would stack copies on one spot: there is
    // one copy in that direction.
    struct Grid {
        int nColumns;
        int nRows;
        double dx;
        double dy;

        unsigned long long Copies() const { return static_cast<unsigned long long>(nColumns) * nRows; }
    };

public:
    DxfReader(const std::vector<Pair>& pairs, CRingArray& out, Skipped& skipped)
        : m_pairs(pairs), m_out(out), m_skipped(skipped)
    {
    }

    void Run()
    {
        size_t at = 0;
        while (at < m_pairs.size()) {
            const Pair& pair = m_pairs[at];
            if (pair.code == 0 && Capitals(pair.Text()) == "SECTION" && at + 1 < m_pairs.size() &&
                m_pairs[at + 1].code == 2) {
                const std::string name = Capitals(m_pairs[at + 1].Text());
                at = Section(at + 2, name);
                continue;
            }
            ++at;
        }
    }

private:
    // Reads one section up to its ENDSEC; returns the index after it.
    size_t Section(size_t at, const std::string& name)
    {
        if (name == "BLOCKS")
            return BlocksSection(at);
        while (at < m_pairs.size()) {
            Entity entity;
            at = ReadEntity(at, entity);
            if (entity.kind == "ENDSEC" || entity.kind == "EOF")
                return at;
            if (name != "ENTITIES")
                continue;
            if (entity.Integer(67) == 1) {
                // A sheet's own drawing: its frame and title block are no part of the model.
                ++m_skipped.nPaperSpace;
                at = PassOver(entity, at);
            } else {
                at = Draw(entity, at, m_out, m_skipped.kinds);
            }
        }
        return at;
    }

    // The block definitions. A block may place a block defined after it, so
    // the inserts inside a block are kept and followed when it is placed.
    size_t BlocksSection(size_t at)
    {
        Block* pBlock = nullptr;
        while (at < m_pairs.size()) {
            Entity entity;
            at = ReadEntity(at, entity);
            if (entity.kind == "ENDSEC" || entity.kind == "EOF")
                return at;
            if (entity.kind == "BLOCK") {
                // A name defined again stands for its last definition.
                const std::string name = Capitals(entity.Text(2));
                m_blocks.erase(name);
                pBlock = &m_blocks[name];
                pBlock->base = CDPoint(entity.Real(10), entity.Real(20));
            } else if (entity.kind == "ENDBLK") {
                pBlock = nullptr;
            } else if (pBlock != nullptr && entity.kind == "INSERT") {
                pBlock->inserts.push_back(entity);
            } else if (pBlock != nullptr) {
                at = Draw(entity, at, pBlock->rings, pBlock->skipped);
            }
        }
        return at;
    }

    size_t ReadEntity(size_t at, Entity& entity)
    {
        if (at < m_pairs.size() && m_pairs[at].code == 0)
            entity.kind = Capitals(m_pairs[at++].Text());
        entity.first = m_pairs.data() + at;
        while (at < m_pairs.size() && m_pairs[at].code != 0)
            ++at;
        entity.last = m_pairs.data() + at;
        return at;
    }

    // The index of the entity after this one: POLYLINE takes its VERTEX
    // entities up to SEQEND with it.
    size_t PassOver(const Entity& entity, size_t at)
    {
        std::vector<Vertex> vertices;
        return entity.kind == "POLYLINE" ? ReadVertices(at, 1.0, vertices) : at;
    }

    size_t ReadVertices(size_t at, double sign, std::vector<Vertex>& vertices)
    {
        while (at < m_pairs.size()) {
            Entity vertex;
            const size_t next = ReadEntity(at, vertex);
            if (vertex.kind != "VERTEX")
                return vertex.kind == "SEQEND" ? next : at;
            at = next;
            vertices.push_back({CDPoint(sign * vertex.Real(10), vertex.Real(20)), sign * vertex.Real(42)});
        }
        return at;
    }

    // Makes the entity's figures, or counts its kind as not read; POLYLINE
    // takes its VERTEX entities up to SEQEND with it. Returns the index of
    // the next entity.
    size_t Draw(const Entity& entity, size_t at, CRingArray& rings, SkippedKinds& skipped)
    {
        CFigureArray& figures = m_figures;
        figures.RemoveAll();
        const double sign = entity.Mirrored() ? -1.0 : 1.0;
        if (entity.kind == "LINE") {
            const CDPoint a(entity.Real(10), entity.Real(20)), b(entity.Real(11), entity.Real(21));
            if (Finite(a) && Finite(b))
                figures.Add(MakeLineFigure(a, b));
        } else if (entity.kind == "CIRCLE" || entity.kind == "ARC") {
            Circular(entity, sign, figures);
        } else if (entity.kind == "LWPOLYLINE") {
            std::vector<Vertex> vertices;
            for (const Pair* p = entity.first; p != entity.last; ++p) {
                if (p->code == 10)
                    vertices.push_back({CDPoint(sign * p->Real(), 0.0), 0.0});
                else if (p->code == 20 && !vertices.empty())
                    vertices.back().point.y = p->Real();
                else if (p->code == 42 && !vertices.empty())
                    vertices.back().bulge = sign * p->Real();
            }
            Polyline(vertices, (entity.Integer(70) & 1) != 0, figures);
        } else if (entity.kind == "POLYLINE") {
            std::vector<Vertex> vertices;
            at = ReadVertices(at, sign, vertices);
            Polyline(vertices, (entity.Integer(70) & 1) != 0, figures);
        } else if (entity.kind == "INSERT") {
            Insert(entity, rings, skipped);
        } else if (entity.kind != "SEQEND") {
            // A sequence's end closes the attributes of an insert; it draws nothing itself.
            ++skipped[entity.kind];
        }
        if (figures.GetSizes() > 0)
            rings.AddNewRing(figures);
        return at;
    }

    void Circular(const Entity& entity, double sign, CFigureArray& figures)
    {
        const CDPoint centre(sign * entity.Real(10), entity.Real(20));
        const double r = entity.Real(40);
        if (!Finite(centre) || !(r > kStraight) || !std::isfinite(r))
            return;
        if (entity.kind == "CIRCLE") {
            tagFIGURE circle = ArcFigure(centre, CDPoint(centre.x + r, centre.y), CDPoint(centre.x + r, centre.y), 1);
            circle.nType = FIGURE_ELLIPSE;
            figures.Add(circle);
            return;
        }
        const double s = entity.Real(50) * kPi / 180.0, e = entity.Real(51) * kPi / 180.0;
        if (!std::isfinite(s) || !std::isfinite(e))
            return;
        const CDPoint from(centre.x + sign * r * std::cos(s), centre.y + r * std::sin(s));
        const CDPoint to(centre.x + sign * r * std::cos(e), centre.y + r * std::sin(e));
        figures.Add(ArcFigure(centre, from, to, sign > 0 ? 1 : 0));
    }

    static void Segment(const Vertex& from, const CDPoint& to, CFigureArray& figures)
    {
        const double angle = 4.0 * std::atan(from.bulge);
        if (from.point == to)
            return;
        if (std::fabs(angle) > kStraight)
            figures.Add(ArcFigure(GetBulgeArcCenter(from.point, to, angle), from.point, to, angle > 0 ? 1 : 0));
        else
            figures.Add(MakeLineFigure(from.point, to));
    }

    static void Polyline(const std::vector<Vertex>& vertices, bool bClosed, CFigureArray& figures)
    {
        for (const Vertex& v : vertices) {
            if (!Finite(v.point) || !std::isfinite(v.bulge))
                return;
        }
        for (size_t i = 1; i < vertices.size(); ++i)
            Segment(vertices[i - 1], vertices[i].point, figures);
        if (bClosed && vertices.size() > 1)
            Segment(vertices.back(), vertices.front().point, figures);
    }

    void Insert(const Entity& entity, CRingArray& rings, SkippedKinds& skipped)
    {
        PlaceCopies(entity, CMatric(), rings, skipped, 1);
    }

    // Every copy of the block the insert names, row by row, each through the
    // matrix of what holds the insert. Copies that are not placed are told
    // as inserts not read, all at once and without going through them: the
    // whole array of a block that would be placed inside itself, directly or
    // through others, or deeper than drawings go, or of an insert with a
    // count or spacing that is no number; the rest of an array once a copy's
    // point is no number or placing has run out of room.
    void PlaceCopies(const Entity& insert, const CMatric& outer, CRingArray& rings, SkippedKinds& skipped,
                     int nDepth)
    {
        auto found = m_blocks.find(Capitals(insert.Text(2)));
        if (found == m_blocks.end())
            return;
        Block& block = found->second;
        Grid grid;
        if (!GridOf(insert, grid) || block.bPlacing || nDepth > kDeepestBlock || !Room(1)) {
            LeaveOut(skipped, "INSERT", grid.Copies());
            return;
        }
        unsigned long long nPlaced = 0;
        CMatric m;
        for (int row = 0; row < grid.nRows; ++row) {
            for (int column = 0; column < grid.nColumns; ++column, ++nPlaced) {
                if (!InsertMatrix(insert, block, CDPoint(column * grid.dx, row * grid.dy), m) ||
                    !Place(block, m * outer, rings, skipped, nDepth)) {
                    LeaveOut(skipped, "INSERT", grid.Copies() - nPlaced);
                    return;
                }
            }
        }
    }

    // The block's rings and those of the blocks it places, through the
    // matrix; what the block does not read is left out once more with every
    // placing. False, with nothing placed, when there is no room left.
    bool Place(Block& block, const CMatric& m, CRingArray& rings, SkippedKinds& skipped, int nDepth)
    {
        if (block.nFigures < 0)
            block.nFigures = FigureCount(block.rings);
        if (!Room(1 + block.nFigures))
            return false;
        block.bPlacing = true;
        for (const auto& kind : block.skipped)
            LeaveOut(skipped, kind.first, kind.second);
        CFigureArray figures;
        for (int r = 0; r < block.rings.GetRingNumbers(); ++r) {
            block.rings.GetRing(figures, r);
            figures *= m;
            rings.AddNewRing(figures);
        }
        for (const Entity& insert : block.inserts)
            PlaceCopies(insert, m, rings, skipped, nDepth + 1);
        block.bPlacing = false;
        return true;
    }

    // Takes this much of the work a file may ask for; false, and no more
    // placing from then on, once that would pass the most.
    bool Room(long long nWork)
    {
        if (m_bFull || m_nWork + nWork > kMostPlaced) {
            m_bFull = true;
            return false;
        }
        m_nWork += nWork;
        return true;
    }

    static long long FigureCount(CRingArray& rings)
    {
        long long n = 0;
        for (int r = 0; r < rings.GetRingNumbers(); ++r)
            n += rings.GetRingFigureNumber(r);
        return n;
    }

    // False when a count or spacing is no number a drawing could mean.
    static bool GridOf(const Entity& insert, Grid& grid)
    {
        grid.nColumns = std::max(1, insert.Integer(70));
        grid.nRows = std::max(1, insert.Integer(71));
        grid.dx = insert.Real(44);
        grid.dy = insert.Real(45);
        if (!std::isfinite(grid.dx) || !std::isfinite(grid.dy))
            return false;
        if (grid.dx == 0.0)
            grid.nColumns = 1;
        if (grid.dy == 0.0)
            grid.nRows = 1;
        return true;
    }

    // The insert's placing of the block: moved from its base point, scaled,
    // turned and placed, one copy of an array further on by the offset along
    // the turned axes; an insert seen from below is placed mirrored, as its
    // own entities are. False when a number is not finite.
    static bool InsertMatrix(const Entity& entity, const Block& block, const CDPoint& offset, CMatric& m)
    {
        const double sx = entity.Real(41, 1.0), sy = entity.Real(42, 1.0);
        const double turn = entity.Real(50) * kPi / 180.0;
        const CDPoint place(entity.Real(10) + offset.x * std::cos(turn) - offset.y * std::sin(turn),
                            entity.Real(20) + offset.x * std::sin(turn) + offset.y * std::cos(turn));
        if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(turn) || !Finite(place))
            return false;
        m.SetData(0, 0, sx * std::cos(turn));
        m.SetData(0, 1, sx * std::sin(turn));
        m.SetData(1, 0, -sy * std::sin(turn));
        m.SetData(1, 1, sy * std::cos(turn));
        m.SetData(2, 0, place.x - (m.GetData(0, 0) * block.base.x + m.GetData(1, 0) * block.base.y));
        m.SetData(2, 1, place.y - (m.GetData(0, 1) * block.base.x + m.GetData(1, 1) * block.base.y));
        if (entity.Mirrored()) {
            for (int row = 0; row < 3; ++row)
                m.SetData(row, 0, -m.GetData(row, 0));
        }
        return true;
    }

    const std::vector<Pair>& m_pairs;
    CRingArray& m_out;
    Skipped& m_skipped;
    // The figures of the entity being drawn, its blocks kept from one to the next.
    CFigureArray m_figures;
    std::map<std::string, Block> m_blocks;
    // The copies and figures placed and the inserts looked at so far.
    long long m_nWork = 0;
    bool m_bFull = false;
};

} // namespace importdxf

CDPoint GetBulgeArcCenter(const CDPoint& start, const CDPoint& end, double dAngle)
{
    const CDPoint middle((start.x + end.x) / 2.0, (start.y + end.y) / 2.0);
    const double size = std::fabs(dAngle);
    if (std::fabs(size - importdxf::kPi) < importdxf::kStraight)
        return middle;
    const double chord = std::hypot(end.x - start.x, end.y - start.y);
    if (chord < importdxf::kStraight)
        return middle;
    // The centre lies to the left of the chord for a counter-clockwise arc
    // of less than half a turn, to the right for more; the other way round
    // for a clockwise one.
    const double distance = (chord / 2.0) / std::tan(size / 2.0);
    const double nx = -(end.y - start.y) / chord, ny = (end.x - start.x) / chord;
    const double side = dAngle > 0 ? 1.0 : -1.0;
    return CDPoint(middle.x + side * nx * distance, middle.y + side * ny * distance);
}

int GetDXF(CRingArray& out, CString& path, tagDXFSKIPPED& skipped)
{
    std::string text;
    if (!importread::ReadWholeFile(path, text))
        return 0;
    CRingArray rings;
    importdxf::Skipped left;
    importdxf::DxfReader(importdxf::ReadPairs(text), rings, left).Run();
    out.RemoveAll();
    JoinImportedPaths(out, rings);
    skipped.kinds.RemoveAll();
    skipped.counts.RemoveAll();
    for (const auto& kind : left.kinds) {
        skipped.kinds.Add(CString(kind.first.c_str()));
        skipped.counts.Add(kind.second);
    }
    skipped.nPaperSpace = static_cast<DWORD>(left.nPaperSpace);
    return 1;
}

int GetDXF(CRingArray& out, CString& path)
{
    tagDXFSKIPPED skipped;
    return GetDXF(out, path, skipped);
}
