#include <itempool/ImportFiles.h>

#include "ImportRead.h"

#include <geomath/Matric.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace importdxf {

const double kPi = 3.14159265;
const double kStraight = 0.00001;

struct Pair {
    int code;
    std::string value;
};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string Capitals(std::string text)
{
    for (char& c : text)
        c = importread::Upper(c);
    return text;
}

// The group-code and value lines, two by two; a code line that is no
// number ends the reading there.
std::vector<Pair> ReadPairs(const std::string& text)
{
    std::vector<Pair> pairs;
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t stop = text.find('\n', at);
        if (stop == std::string::npos)
            stop = text.size();
        lines.push_back(Trimmed(text.substr(at, stop - at)));
        at = stop + 1;
    }
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        char* end = nullptr;
        const long code = std::strtol(lines[i].c_str(), &end, 10);
        if (lines[i].empty() || *end != 0)
            break;
        pairs.push_back({static_cast<int>(code), lines[i + 1]});
    }
    return pairs;
}

// The group pairs of one entity, from its 0 pair to the next.
struct Entity {
    std::string kind;
    std::vector<Pair> pairs;

    double Real(int code, double fallback = 0.0) const
    {
        for (const Pair& p : pairs) {
            if (p.code == code)
                return std::atof(p.value.c_str());
        }
        return fallback;
    }
    int Integer(int code) const
    {
        for (const Pair& p : pairs) {
            if (p.code == code)
                return std::atoi(p.value.c_str());
        }
        return 0;
    }
    std::string Text(int code) const
    {
        for (const Pair& p : pairs) {
            if (p.code == code)
                return p.value;
        }
        return std::string();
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

class DxfReader {
public:
    DxfReader(const std::vector<Pair>& pairs, CRingArray& out) : m_pairs(pairs), m_out(out) {}

    void Run()
    {
        size_t at = 0;
        while (at < m_pairs.size()) {
            const Pair& pair = m_pairs[at];
            if (pair.code == 0 && Capitals(pair.value) == "SECTION" && at + 1 < m_pairs.size() &&
                m_pairs[at + 1].code == 2) {
                const std::string name = Capitals(m_pairs[at + 1].value);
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
        CRingArray* pBlock = nullptr;
        while (at < m_pairs.size()) {
            Entity entity;
            at = ReadEntity(at, entity);
            if (entity.kind == "ENDSEC" || entity.kind == "EOF")
                return at;
            if (name == "BLOCKS") {
                if (entity.kind == "BLOCK") {
                    Block& block = m_blocks[Capitals(entity.Text(2))];
                    block.base = CDPoint(entity.Real(10), entity.Real(20));
                    block.rings.RemoveAll();
                    pBlock = &block.rings;
                } else if (entity.kind == "ENDBLK") {
                    pBlock = nullptr;
                } else if (pBlock != nullptr) {
                    at = Draw(entity, at, *pBlock);
                }
            } else if (name == "ENTITIES") {
                at = Draw(entity, at, m_out);
            }
        }
        return at;
    }

    size_t ReadEntity(size_t at, Entity& entity)
    {
        if (at < m_pairs.size() && m_pairs[at].code == 0)
            entity.kind = Capitals(m_pairs[at++].value);
        while (at < m_pairs.size() && m_pairs[at].code != 0)
            entity.pairs.push_back(m_pairs[at++]);
        return at;
    }

    // Makes the entity's figures; POLYLINE takes its VERTEX entities up to
    // SEQEND with it. Returns the index of the next entity.
    size_t Draw(const Entity& entity, size_t at, CRingArray& rings)
    {
        CFigureArray figures;
        const double sign = entity.Mirrored() ? -1.0 : 1.0;
        if (entity.kind == "LINE") {
            const CDPoint a(entity.Real(10), entity.Real(20)), b(entity.Real(11), entity.Real(21));
            if (Finite(a) && Finite(b))
                figures.Add(MakeLineFigure(a, b));
        } else if (entity.kind == "CIRCLE" || entity.kind == "ARC") {
            Circular(entity, sign, figures);
        } else if (entity.kind == "LWPOLYLINE") {
            std::vector<Vertex> vertices;
            for (const Pair& p : entity.pairs) {
                if (p.code == 10)
                    vertices.push_back({CDPoint(sign * std::atof(p.value.c_str()), 0.0), 0.0});
                else if (p.code == 20 && !vertices.empty())
                    vertices.back().point.y = std::atof(p.value.c_str());
                else if (p.code == 42 && !vertices.empty())
                    vertices.back().bulge = sign * std::atof(p.value.c_str());
            }
            Polyline(vertices, (entity.Integer(70) & 1) != 0, figures);
        } else if (entity.kind == "POLYLINE") {
            std::vector<Vertex> vertices;
            while (at < m_pairs.size()) {
                Entity vertex;
                const size_t next = ReadEntity(at, vertex);
                if (vertex.kind != "VERTEX") {
                    if (vertex.kind == "SEQEND")
                        at = next;
                    break;
                }
                at = next;
                vertices.push_back({CDPoint(sign * vertex.Real(10), vertex.Real(20)), sign * vertex.Real(42)});
            }
            Polyline(vertices, (entity.Integer(70) & 1) != 0, figures);
        } else if (entity.kind == "INSERT") {
            Insert(entity, rings);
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

    // The block's rings, moved from its base point, scaled, turned and placed;
    // an insert seen from below is placed mirrored, as its own entities are.
    void Insert(const Entity& entity, CRingArray& rings)
    {
        auto found = m_blocks.find(Capitals(entity.Text(2)));
        if (found == m_blocks.end() || &found->second.rings == &rings)
            return;
        const Block& block = found->second;
        const double sx = entity.Real(41, 1.0), sy = entity.Real(42, 1.0);
        const double turn = entity.Real(50) * kPi / 180.0;
        const CDPoint place(entity.Real(10), entity.Real(20));
        if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(turn) || !Finite(place))
            return;
        CMatric m;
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
        CFigureArray figures;
        for (int r = 0; r < block.rings.GetRingNumbers(); ++r) {
            block.rings.GetRing(figures, r);
            figures *= m;
            rings.AddNewRing(figures);
        }
    }

    struct Block {
        CDPoint base;
        CRingArray rings;
    };

    const std::vector<Pair>& m_pairs;
    CRingArray& m_out;
    std::map<std::string, Block> m_blocks;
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

int GetDXF(CRingArray& out, CString& path)
{
    std::string text;
    if (!importread::ReadWholeFile(path, text))
        return 0;
    CRingArray rings;
    importdxf::DxfReader(importdxf::ReadPairs(text), rings).Run();
    out.RemoveAll();
    JoinImportedPaths(out, rings);
    return 1;
}
