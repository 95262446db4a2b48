#include <itempool/ImportFiles.h>

#include "ImportGate.h"
#include "ImportRead.h"

#include <geomath/Matric.h>
#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace importdxf {

const double kPi = 3.14159265;
const double kStraight = 0.00001;
// Blocks nest a few levels deep in real drawings; deeper ones are left out
// rather than followed down without end.
const int kDeepestBlock = 64;

// A stretch of text that is wholly a decimal number: a sign, digits with one
// point, and an exponent, nothing before or after; a word (nan, inf among
// them), a comma or a letter after the digits is none.
bool IsDecimal(const char* text, size_t length)
{
    size_t at = 0, digits = 0;
    if (at < length && (text[at] == '+' || text[at] == '-'))
        ++at;
    for (; at < length && importread::IsDigit(text[at]); ++at)
        ++digits;
    if (at < length && text[at] == '.') {
        for (++at; at < length && importread::IsDigit(text[at]); ++at)
            ++digits;
    }
    if (digits == 0)
        return false;
    if (at < length && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < length && (text[at] == '+' || text[at] == '-'))
            ++at;
        const size_t first = at;
        while (at < length && importread::IsDigit(text[at]))
            ++at;
        if (at == first)
            return false;
    }
    return at == length;
}

// One group: its code, and its value trimmed as a stretch of the file's text.
struct Pair {
    int code;
    const char* value;
    size_t length;

    std::string Text() const { return std::string(value, length); }
    // A value that is no number reads as none (NaN), so that what it places
    // is left out and told rather than put at 0. The number stops at the
    // value's line end; an empty value reads no further, into the next line.
    double Real() const
    {
        if (length == 0)
            return 0.0;
        if (!IsDecimal(value, length))
            return std::numeric_limits<double>::quiet_NaN();
        char* end = nullptr;
        const double number = std::strtod(value, &end);
        return end == value + length ? number : std::numeric_limits<double>::quiet_NaN();
    }
    // False when the value is not wholly a sign and digits; a size past what
    // 64 bits hold stays at the most they hold.
    bool Whole(bool& bNegative, unsigned long long& n) const
    {
        bNegative = length > 0 && value[0] == '-';
        size_t at = length > 0 && (value[0] == '+' || bNegative) ? 1 : 0;
        if (at == length)
            return false;
        n = 0;
        for (; at < length; ++at) {
            if (!importread::IsDigit(value[at]))
                return false;
            const unsigned digit = static_cast<unsigned>(value[at] - '0');
            n = n > (ULLONG_MAX - digit) / 10 ? ULLONG_MAX : n * 10 + digit;
        }
        return true;
    }
    // Flags and switches: 0 when the value is no whole number.
    int Integer() const
    {
        bool bNegative = false;
        unsigned long long n = 0;
        if (!Whole(bNegative, n))
            return 0;
        const int size = static_cast<int>(std::min<unsigned long long>(n, INT_MAX));
        return bNegative ? -size : size;
    }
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
    // -1 for an entity drawn in its own plane seen from below, where x runs
    // the other way, else 1; NaN when the side it is seen from is no number.
    // A line and a 3D polyline give world points, which no plane mirrors.
    double Sign() const
    {
        if (kind == "LINE" || (kind == "POLYLINE" && (Integer(70) & 8) != 0))
            return 1.0;
        const double z = Real(230, 1.0);
        return std::isnan(z) ? z : z < 0.0 ? -1.0 : 1.0;
    }
};

struct Vertex {
    CDPoint point;
    double bulge;
};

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

using importgate::SkippedKinds;

// A count of copies, 1 when it is not given, empty or 0; false, with 1, when
// it is not a whole number from 0 up. A count past what 64 bits hold stays
// at the most they hold.
bool CopyCount(const Entity& entity, int code, unsigned long long& n)
{
    n = 1;
    const Pair* p = entity.Find(code);
    if (p == nullptr || p->length == 0)
        return true;
    bool bNegative = false;
    unsigned long long value = 0;
    if (!p->Whole(bNegative, value) || (bNegative && value != 0))
        return false;
    n = std::max(1ull, value);
    return true;
}

// An insert as read once, so that placing its copies again and again reads
// nothing more: the block it names and where its copies go. They are a
// grid of columns (group 70) by rows (71) spaced by 44 and 45 along the
// insert's turned axes, unscaled; one copy without them. A spacing of 0
// would stack copies on one spot: there is one copy in that direction.
struct Insert {
    std::string block;
    CDPoint place;
    double sx = 1.0, sy = 1.0;
    double cosTurn = 1.0, sinTurn = 0.0;
    bool bMirrored = false;
    unsigned long long nColumns = 1, nRows = 1;
    double dx = 0.0, dy = 0.0;
    // False when a number it needs is no number or a count no count.
    bool bReadable = true;

    // The copies after the first placed ones; past what 64 bits hold, the
    // most they hold, the placed ones taken off before that.
    unsigned long long CopiesAfter(unsigned long long nPlaced) const
    {
        const unsigned __int128 left = static_cast<unsigned __int128>(nColumns) * nRows - nPlaced;
        return left > ULLONG_MAX ? ULLONG_MAX : static_cast<unsigned long long>(left);
    }
};

Insert ReadInsert(const Entity& entity)
{
    Insert insert;
    insert.block = Capitals(entity.Text(2));
    insert.place = CDPoint(entity.Real(10), entity.Real(20));
    insert.sx = entity.Real(41, 1.0);
    insert.sy = entity.Real(42, 1.0);
    const double turn = entity.Real(50) * kPi / 180.0;
    insert.cosTurn = std::cos(turn);
    insert.sinTurn = std::sin(turn);
    const double sign = entity.Sign();
    insert.bMirrored = sign < 0.0;
    insert.dx = entity.Real(44);
    insert.dy = entity.Real(45);
    const bool bColumns = CopyCount(entity, 70, insert.nColumns);
    const bool bRows = CopyCount(entity, 71, insert.nRows);
    insert.bReadable = bColumns && bRows && importgate::IsFinite(insert.place) && std::isfinite(insert.sx) &&
                       std::isfinite(insert.sy) && std::isfinite(turn) && !std::isnan(sign) &&
                       std::isfinite(insert.dx) && std::isfinite(insert.dy);
    if (insert.dx == 0.0)
        insert.nColumns = 1;
    if (insert.dy == 0.0)
        insert.nRows = 1;
    return insert;
}

class DxfReader {
    struct Block {
        CDPoint base;
        CRingArray rings;
        std::vector<Insert> inserts;
        SkippedKinds skipped;
        bool bPlacing = false;
        // Measured when it is first placed: the figures of its rings, and the
        // largest size of a coordinate of their points and boxes.
        long long nFigures = -1;
        double dReach = 0.0;

        // The work of placing one copy: the copy, its figures and telling
        // what it does not read; its inserts count as they are looked at.
        long long Cost() const { return 1 + nFigures + static_cast<long long>(skipped.size()); }
    };

public:
    DxfReader(const std::vector<Pair>& pairs, CRingArray& out, importgate::Gate& gate)
        : m_pairs(pairs), m_out(out), m_gate(gate)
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

    unsigned long PaperSpace() const { return m_nPaperSpace; }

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
                ++m_nPaperSpace;
                at = PassOver(entity, at);
            } else {
                at = Draw(entity, at);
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
                pBlock->inserts.push_back(ReadInsert(entity));
            } else if (pBlock != nullptr) {
                at = Keep(entity, at, *pBlock);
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

    // An entity of the model: its figures enter the drawing through the
    // gate, and an insert places its copies. Returns the index of the next
    // entity.
    size_t Draw(const Entity& entity, size_t at)
    {
        if (entity.kind == "INSERT") {
            PlaceCopies(ReadInsert(entity), CMatric(), 1);
            return at;
        }
        if (!MakeFigures(entity, at) || (m_figures.GetSizes() > 0 && !m_gate.Room(m_figures.GetSizes())))
            m_gate.LeaveOut(entity.kind);
        else if (m_figures.GetSizes() > 0)
            m_out.AddNewRing(m_figures);
        return at;
    }

    // An entity of a block definition, kept to be placed with the block.
    size_t Keep(const Entity& entity, size_t at, Block& block)
    {
        if (!MakeFigures(entity, at))
            importgate::LeaveOut(block.skipped, entity.kind, 1);
        else if (m_figures.GetSizes() > 0)
            block.rings.AddNewRing(m_figures);
        return at;
    }

    // The entity's figures, or false when it is not read: a kind the reader
    // does not know, or an entity with a number that is none or a figure
    // that reaches beyond the doubles. POLYLINE takes its VERTEX entities up
    // to SEQEND with it, at moving past them.
    bool MakeFigures(const Entity& entity, size_t& at)
    {
        CFigureArray& figures = m_figures;
        figures.RemoveAll();
        const double sign = entity.Sign();
        bool bRead = true;
        if (entity.kind == "LINE") {
            bRead = Line(entity, figures);
        } else if (entity.kind == "CIRCLE" || entity.kind == "ARC") {
            bRead = Circular(entity, sign, figures);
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
            bRead = Polyline(vertices, (entity.Integer(70) & 1) != 0, figures);
        } else if (entity.kind == "POLYLINE") {
            std::vector<Vertex> vertices;
            at = ReadVertices(at, sign, vertices);
            bRead = Polyline(vertices, (entity.Integer(70) & 1) != 0, figures);
        } else {
            // A sequence's end closes the attributes of an insert; it draws nothing itself.
            bRead = entity.kind == "SEQEND";
        }
        return bRead && importgate::IsFinite(figures);
    }
    static bool Line(const Entity& entity, CFigureArray& figures)
    {
        const CDPoint a(entity.Real(10), entity.Real(20)), b(entity.Real(11), entity.Real(21));
        if (!importgate::IsFinite(a) || !importgate::IsFinite(b))
            return false;
        figures.Add(MakeLineFigure(a, b));
        return true;
    }

    // False when a number is not finite; a radius of no size draws nothing.
    static bool Circular(const Entity& entity, double sign, CFigureArray& figures)
    {
        const CDPoint centre(sign * entity.Real(10), entity.Real(20));
        const double r = entity.Real(40);
        if (!importgate::IsFinite(centre) || !std::isfinite(r))
            return false;
        if (!(r > kStraight))
            return true;
        if (entity.kind == "CIRCLE") {
            tagFIGURE circle = ArcFigure(centre, CDPoint(centre.x + r, centre.y), CDPoint(centre.x + r, centre.y), 1);
            circle.nType = FIGURE_ELLIPSE;
            figures.Add(circle);
            return true;
        }
        const double s = entity.Real(50) * kPi / 180.0, e = entity.Real(51) * kPi / 180.0;
        if (!std::isfinite(s) || !std::isfinite(e))
            return false;
        const CDPoint from(centre.x + sign * r * std::cos(s), centre.y + r * std::sin(s));
        const CDPoint to(centre.x + sign * r * std::cos(e), centre.y + r * std::sin(e));
        figures.Add(ArcFigure(centre, from, to, sign > 0 ? 1 : 0));
        return true;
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

    // False, with nothing made, when a number is not finite.
    static bool Polyline(const std::vector<Vertex>& vertices, bool bClosed, CFigureArray& figures)
    {
        for (const Vertex& v : vertices) {
            if (!importgate::IsFinite(v.point) || !std::isfinite(v.bulge))
                return false;
        }
        for (size_t i = 1; i < vertices.size(); ++i)
            Segment(vertices[i - 1], vertices[i].point, figures);
        if (bClosed && vertices.size() > 1)
            Segment(vertices.back(), vertices.front().point, figures);
        return true;
    }

    // Every copy of the block the insert names, row by row, each through the
    // matrix of what holds the insert. Looking at an insert is work, whatever
    // comes of it. Copies that are not placed are told as inserts not read,
    // all at once and without going through them: the whole array of a
    // block the file does not hold, or that would be placed inside itself,
    // directly or through others, or deeper than drawings go, or of an
    // insert with a number or count that is none; the rest of an array once
    // a copy would reach beyond the doubles or placing has run out of room.
    void PlaceCopies(const Insert& insert, const CMatric& outer, int nDepth)
    {
        if (!m_gate.Room(1)) {
            m_gate.LeaveOut("INSERT", insert.CopiesAfter(0));
            return;
        }
        auto found = m_blocks.find(insert.block);
        if (found == m_blocks.end() || !insert.bReadable || found->second.bPlacing || nDepth > kDeepestBlock) {
            m_gate.LeaveOut("INSERT", insert.CopiesAfter(0));
            return;
        }
        Block& block = found->second;
        Measure(block);
        unsigned long long nPlaced = 0;
        CMatric m;
        for (unsigned long long row = 0; row < insert.nRows; ++row) {
            for (unsigned long long column = 0; column < insert.nColumns; ++column, ++nPlaced) {
                CopyMatrix(insert, block, column, row, outer, m);
                if (!Place(block, m, nDepth)) {
                    m_gate.LeaveOut("INSERT", insert.CopiesAfter(nPlaced));
                    return;
                }
            }
        }
    }

    // The block's rings and those of the blocks it places, through the
    // matrix; what the block does not read is left out once more with every
    // placing. False, with nothing placed, when there is no room left or a
    // figure of the copy would not pass the gate.
    bool Place(Block& block, const CMatric& m, int nDepth)
    {
        if (!CopyPasses(block, m) || !m_gate.Room(block.Cost()))
            return false;
        block.bPlacing = true;
        m_gate.LeaveOut(block.skipped);
        for (int r = 0; r < block.rings.GetRingNumbers(); ++r) {
            block.rings.GetRing(m_copy, r);
            m_copy *= m;
            m_out.AddNewRing(m_copy);
        }
        for (const Insert& insert : block.inserts)
            PlaceCopies(insert, m, nDepth + 1);
        block.bPlacing = false;
        return true;
    }

    // Whether every figure of the copy keeps its coordinates finite: the
    // copy is placed whole or not at all. A copy that the block's reach keeps
    // far within the doubles, where no measure of its figures squares its way
    // past them, needs no look at its figures.
    bool CopyPasses(const Block& block, const CMatric& m)
    {
        if (Bound(m, 0, block.dReach) < importgate::kWithinMeasures &&
            Bound(m, 1, block.dReach) < importgate::kWithinMeasures)
            return true;
        for (int r = 0; r < block.rings.GetRingNumbers(); ++r) {
            block.rings.GetRing(m_copy, r);
            m_copy *= m;
            if (!importgate::IsFinite(m_copy))
                return false;
        }
        return true;
    }

    static void Measure(Block& block)
    {
        if (block.nFigures >= 0)
            return;
        block.nFigures = 0;
        for (int r = 0; r < block.rings.GetRingNumbers(); ++r) {
            const int count = block.rings.GetRingFigureNumber(r);
            block.nFigures += count;
            for (int f = 0; f < count; ++f) {
                tagFIGURE figure = block.rings.GetFigure(r, f);
                const CDRect box = GetQuickOutRect(figure);
                for (const CDPoint& p : {figure.p0, figure.p1, figure.p2, figure.p3, box.TopLeft(), box.BottomRight()})
                    block.dReach = std::max({block.dReach, std::fabs(p.x), std::fabs(p.y)});
            }
        }
    }

    // The largest size the column's coordinate takes through the matrix at
    // any point within the reach of the origin.
    static double Bound(const CMatric& m, int column, double reach)
    {
        return (std::fabs(m.GetData(0, column)) + std::fabs(m.GetData(1, column))) * reach +
               std::fabs(m.GetData(2, column));
    }

    // The placing of one copy of the insert's block inside what holds the
    // insert: moved from the block's base point, scaled, turned and placed,
    // further on by the copy's offset along the turned axes; an insert seen
    // from below is placed mirrored, as its own entities are.
    static void CopyMatrix(const Insert& insert, const Block& block, unsigned long long column,
                           unsigned long long row, const CMatric& outer, CMatric& m)
    {
        const double c = insert.cosTurn, s = insert.sinTurn;
        const double ox = static_cast<double>(column) * insert.dx, oy = static_cast<double>(row) * insert.dy;
        const CDPoint place(insert.place.x + ox * c - oy * s, insert.place.y + ox * s + oy * c);
        CMatric local;
        local.SetData(0, 0, insert.sx * c);
        local.SetData(0, 1, insert.sx * s);
        local.SetData(1, 0, -insert.sy * s);
        local.SetData(1, 1, insert.sy * c);
        local.SetData(2, 0, place.x - (local.GetData(0, 0) * block.base.x + local.GetData(1, 0) * block.base.y));
        local.SetData(2, 1, place.y - (local.GetData(0, 1) * block.base.x + local.GetData(1, 1) * block.base.y));
        if (insert.bMirrored) {
            for (int r = 0; r < 3; ++r)
                local.SetData(r, 0, -local.GetData(r, 0));
        }
        m = local * outer;
    }

    const std::vector<Pair>& m_pairs;
    CRingArray& m_out;
    importgate::Gate& m_gate;
    unsigned long m_nPaperSpace = 0;
    // The figures of the entity being drawn and of the copy being placed,
    // their blocks kept from one to the next.
    CFigureArray m_figures;
    CFigureArray m_copy;
    std::map<std::string, Block> m_blocks;
};

// Reads the drawing's rings; returns how many entities of the paper space it
// passed over. The file's groups are let go before the rings are joined, whose
// lists then take the memory they held: fresh memory costs far more under
// Wine than the work done in it.
unsigned long ReadDrawing(const std::string& text, CRingArray& rings, importgate::Gate& gate)
{
    const std::vector<Pair> pairs = ReadPairs(text);
    DxfReader reader(pairs, rings, gate);
    reader.Run();
    return reader.PaperSpace();
}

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

int GetDXF(CRingArray& out, CString& path, tagIMPORTSKIPPED& skipped)
{
    std::string text;
    if (!importread::ReadWholeFile(path, text))
        return 0;
    CRingArray rings;
    importgate::Gate gate;
    const unsigned long nPaperSpace = importdxf::ReadDrawing(text, rings, gate);
    out.RemoveAll();
    JoinImportedPaths(out, rings);
    gate.Tell(skipped);
    skipped.nPaperSpace = static_cast<DWORD>(nPaperSpace);
    return 1;
}

int GetDXF(CRingArray& out, CString& path)
{
    tagIMPORTSKIPPED skipped;
    return GetDXF(out, path, skipped);
}
