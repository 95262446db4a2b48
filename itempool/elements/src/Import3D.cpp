#include <itempool/ImportFiles.h>

#include "ImportGate.h"
#include "ImportRead.h"
#include "ItemPoolRes.h"

#include <itempool/GraveRecords.h>

#include <classlib/MessageBox.h>
#include <geomath/Flatten.h>
#include <geomath/Measure.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace import3d {

const double kPlotterMm = 25.4 / 1016.0;
const double kInchMm = 25.4;
const double kArcToleranceMm = 0.01;
const double kPi = 3.14159265;
const double kSame = 0.00001;
// Point counts per path are 16-bit: longer runs go on in a new path that
// starts where the last one ended.
const int kMaxPathPoints = 60000;

typedef CArray<C3DDPoint, const C3DDPoint&> PointList;

// Depths are stored pointing up: when fewer than half the points lie above
// 0, the file's depths pointed down.
void FlipDepthWhenDown(PointList& points)
{
    INT_PTR above = 0;
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        above += points[i].z > 0 ? 1 : 0;
    if (above >= points.GetSize() / 2)
        return;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        if (points[i].z != 0.0)
            points[i].z = -points[i].z;
    }
}

void AppendPaths(tagGRAVEDATA& data, PointList& points, const CWordArray& counts)
{
    FlipDepthWhenDown(points);
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        data.PathPoints.Add(points[i]);
    for (INT_PTR i = 0; i < counts.GetSize(); ++i) {
        data.PathCounts.Add(counts[i]);
        data.RegionNumbers.Add(1);
    }
}

// The 3D paths read, kept apart from the record until the file is read whole.
class PathCollector {
public:
    // Points not yet in a path.
    int Pending() const { return static_cast<int>(m_points.GetSize()) - m_used; }

    void Append(const C3DDPoint& point)
    {
        m_points.Add(point);
        if (Pending() >= kMaxPathPoints) {
            ClosePath();
            m_points.Add(point);
        }
    }
    void ClosePath()
    {
        const int count = Pending();
        if (count == 0)
            return;
        m_counts.Add(static_cast<WORD>(count));
        m_used += count;
    }
    // The path ends where the tool goes on in a way not read: the points
    // pending become a path, a lone one is dropped.
    void Break()
    {
        if (Pending() >= 2)
            ClosePath();
        m_points.SetSize(m_used);
    }
    // A lone point that never became a path is dropped.
    void FinishInto(tagGRAVEDATA& data)
    {
        if (Pending() >= 2)
            ClosePath();
        m_points.SetSize(m_used);
        AppendPaths(data, m_points, m_counts);
    }

private:

    PointList m_points;
    CWordArray m_counts;
    int m_used = 0;
};

// One line of a G-code file, comments taken out.
std::string WithoutComments(const std::string& line)
{
    std::string out;
    int depth = 0;
    for (char c : line) {
        if (c == ';' && depth == 0)
            break;
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    return out;
}

// A point's coordinate along an axis: 0 x, 1 y, 2 z.
inline double& Coordinate(C3DDPoint& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

inline double Coordinate(const C3DDPoint& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// The plane arcs are drawn in, by the axes (0 x, 1 y, 2 z) that span it and
// the one normal to it, in the order that makes the three right-handed: an
// arc turns clockwise when it does so seen from the normal axis's positive
// end. The XZ plane of G18 runs from Z to X, so that seen from +Y with X to
// the right, Z points down.
struct ArcPlane {
    int first;
    int second;
    int normal;

    CDPoint In(const C3DDPoint& p) const { return CDPoint(Coordinate(p, first), Coordinate(p, second)); }
    // The point of the plane, at the height along the normal given.
    C3DDPoint Out(const CDPoint& p, double height) const
    {
        C3DDPoint point;
        Coordinate(point, first) = p.x;
        Coordinate(point, second) = p.y;
        Coordinate(point, normal) = height;
        return point;
    }
};

const ArcPlane kPlaneXY = {0, 1, 2};
const ArcPlane kPlaneZX = {2, 0, 1};
const ArcPlane kPlaneYZ = {1, 2, 0};

// A G word as the file writes it, from its value times ten.
std::string GWordName(int g)
{
    std::string name = "G" + std::to_string(g / 10);
    if (g % 10 != 0)
        name += "." + std::to_string(g % 10);
    return name;
}

// The canned cycles read as the plunges they make.
bool IsCycle(int g)
{
    return g == 730 || g == 740 || (g >= 810 && g <= 890);
}

// Motions whose path the reader does not know; the tool ends at the block's point.
bool IsUnreadMotion(int g)
{
    return g == 50 || g == 51 || g == 52 || g == 53 || g == 330 || g == 331 || (g >= 382 && g <= 385) || g == 760;
}

// Modes that change neither the path's shape nor where it lies: dwell,
// exact-stop and blending, feed and spindle modes, tool lengths (the path is
// the programmed one) and the work offsets the interpreter starts with,
// which are none.
bool LeavesPathAlone(int g)
{
    static const int kModes[] = {40,  400, 430, 431, 490, 540, 550, 560, 570, 580, 590, 591,
                                 592, 593, 610, 611, 640, 930, 940, 950, 960, 970};
    for (int mode : kModes) {
        if (g == mode)
            return true;
    }
    return false;
}

// Cutter radius compensation: the path is read as programmed, the tool's side of it not known.
bool IsCompensation(int g)
{
    return g == 410 || g == 411 || g == 420 || g == 421;
}

struct GCodeState {
    bool relative = false;
    bool inches = false;
    // G90.1: arc centres given absolute, not from the arc's start.
    bool absoluteCentres = false;
    ArcPlane plane = kPlaneXY;
    // Where the tool is, with the offsets: a point of the program is the
    // machine's point less G92's offset.
    C3DDPoint current;
    C3DDPoint offset;
    // The points G28 and G30 go home to, as G28.1 and G30.1 set them.
    C3DDPoint home28;
    C3DDPoint home30;
    // The canned cycle repeated by blocks of coordinates alone, 0 for none;
    // G99 retracts to the R plane, G98 to the height the tool had when the
    // cycles began, and crosses to the next hole there.
    int cycle = 0;
    bool retractToR = true;
    double cycleStartZ = 0.0;
    bool hasCycleR = false;
    bool hasCycleZ = false;
    double cycleR = 0.0;
    double cycleZ = 0.0;
    double cycleQ = 0.0;
};

struct GCodeBlock {
    std::vector<int> gWords;
    bool hasM = false;
    bool axis[3] = {false, false, false};
    double xyz[3] = {0, 0, 0};
    // The centre's offsets from the start along x, y and z: I, J and K.
    double ijk[3] = {0, 0, 0};
    double r = 0;
    bool hasR = false;
    // P: turns of an arc, or a dwell; Q: a cycle's peck; L: a cycle's repeats.
    double p = 1;
    double q = 0;
    bool hasQ = false;
    double l = 1;

    bool Moves() const { return axis[0] || axis[1] || axis[2]; }
};

GCodeBlock ParseBlock(const std::string& text, bool bInches)
{
    GCodeBlock block;
    const int end = static_cast<int>(text.size());
    std::string digits(text);
    char* buffer = &digits[0];
    for (int at = 0; at < end;) {
        const char letter = importread::Upper(text[at]);
        if (!importread::IsLetter(letter)) {
            ++at;
            continue;
        }
        ++at;
        const double value = ReadGCodeNumber(buffer, at, 0, end);
        const double mm = bInches ? value * kInchMm : value;
        switch (letter) {
        case 'G':
            block.gWords.push_back(static_cast<int>(std::lround(value * 10)));
            break;
        case 'M':
            block.hasM = true;
            break;
        case 'X':
        case 'Y':
        case 'Z': {
            const int axis = letter - 'X';
            block.axis[axis] = true;
            block.xyz[axis] = mm;
            break;
        }
        case 'I':
        case 'J':
        case 'K':
            block.ijk[letter - 'I'] = mm;
            break;
        case 'R':
            block.r = mm;
            block.hasR = true;
            break;
        case 'P':
            block.p = value;
            break;
        case 'Q':
            block.q = mm;
            block.hasQ = true;
            break;
        case 'L':
            block.l = value;
            break;
        default:
            break;
        }
    }
    return block;
}

// The machine's point the block goes to: coordinates of the program are
// moved by the offset, those of G53 are the machine's own.
C3DDPoint NewPosition(const GCodeState& state, const GCodeBlock& block, bool bMachine)
{
    C3DDPoint next = state.current;
    for (int k = 0; k < 3; ++k) {
        if (!block.axis[k])
            continue;
        const double offset = bMachine ? 0.0 : Coordinate(state.offset, k);
        Coordinate(next, k) = state.relative && !bMachine ? Coordinate(next, k) + block.xyz[k] : block.xyz[k] + offset;
    }
    return next;
}

// How far an arc of the radius bulges from its chord, the centre lying
// toCentre from the chord's middle; taken without subtracting the radius,
// which a huge radius would round away.
double Sagitta(double halfChord, double radius, double toCentre)
{
    return halfChord * halfChord / (radius + toCentre);
}

// The words of a block that say what it does with its coordinates.
struct BlockRole {
    // 0, 10, 20 or 30, kCycle, kUnreadMotion, or -1 for none named.
    int motion = -1;
    // A non-modal word that takes the coordinates: G92, G92.1 and G92.2,
    // G28 and G30 with their .1, kUnreadSetting or kUnreadUse; 0 for none.
    int use = 0;
    bool machine = false;
};

const int kCycle = -2;
const int kUnreadMotion = -3;
const int kUnreadUse = -4;
const int kUnreadSetting = -5;

// Words that set what the reader does not keep (offsets, tables) and move nothing.
bool SetsUnread(int g)
{
    return g == 100 || g == 520 || g == 923;
}

// The points a G-code file places, through the gate: a block whose
// coordinates are not all finite, or that comes once the points one file
// may place are spent, is left out and counted by its motion word, and so
// is every word the reader does not carry out.
class GCodeRun {
public:
    GCodeRun(importgate::Gate& gate, bool bInches) : m_gate(gate) { m_state.inches = bInches; }

    GCodeState& State() { return m_state; }
    PathCollector& Paths() { return m_paths; }

    // False when the block cannot be carried out. A block that names no
    // motion moves as G1, or repeats the canned cycle; one that moves no
    // axis adds nothing.
    bool RunBlock(const GCodeBlock& block)
    {
        const BlockRole role = TakeModes(block);
        if (role.use != 0)
            return UseCoordinates(block, role);
        if (role.motion == kUnreadMotion) {
            if (block.Moves()) {
                m_paths.Break();
                m_state.current = NewPosition(m_state, block, role.machine);
            }
            return true;
        }
        int motion = role.motion;
        if (motion == -1 && !block.hasM)
            motion = m_state.cycle != 0 ? kCycle : 10;
        if (motion == -1 || !block.Moves())
            return true;
        if (motion == kCycle)
            return RunCycle(block);
        const C3DDPoint next = NewPosition(m_state, block, role.machine);
        if (motion == 0 || motion == 10) {
            Straight(motion, next, MotionName(motion));
            return true;
        }
        return RunArc(block, next, motion);
    }

private:
    static std::string MotionName(int motion) { return GWordName(motion); }

    // Takes the block's modes: coordinates, arc plane and centres, the
    // canned cycle and its retract. Words the reader does not carry out are
    // counted by their names here.
    BlockRole TakeModes(const GCodeBlock& block)
    {
        BlockRole role;
        for (int g : block.gWords) {
            if (TakeMode(g))
                continue;
            if (g == 0 || g == 10 || g == 20 || g == 30) {
                role.motion = g;
                m_state.cycle = 0;
            } else if (IsCycle(g)) {
                role.motion = kCycle;
                // A cycle begun anew takes its R plane anew.
                m_state.hasCycleR = m_state.hasCycleR && g == m_state.cycle;
                if (m_state.cycle == 0)
                    m_state.cycleStartZ = m_state.current.z;
                m_state.cycle = g;
            } else if (g == 920 || g == 921 || g == 922 || g == 280 || g == 281 || g == 300 || g == 301) {
                role.use = g;
            } else if (g == 530) {
                role.machine = true;
            } else if (IsUnreadMotion(g)) {
                m_gate.LeaveOut(GWordName(g));
                role.motion = kUnreadMotion;
                m_state.cycle = 0;
            } else if (IsCompensation(g)) {
                m_gate.LeaveOut(GWordName(g));
            } else if (SetsUnread(g)) {
                m_gate.LeaveOut(GWordName(g));
                role.use = kUnreadSetting;
            } else if (!LeavesPathAlone(g)) {
                m_gate.LeaveOut(GWordName(g));
                role.use = kUnreadUse;
            }
        }
        return role;
    }

    // A mode word kept from block to block; false for any other.
    bool TakeMode(int g)
    {
        switch (g) {
        case 900: m_state.relative = false; break;
        case 910: m_state.relative = true; break;
        case 901: m_state.absoluteCentres = true; break;
        case 911: m_state.absoluteCentres = false; break;
        case 170: m_state.plane = kPlaneXY; break;
        case 180: m_state.plane = kPlaneZX; break;
        case 190: m_state.plane = kPlaneYZ; break;
        case 200:
        case 210: break;
        case 980: m_state.retractToR = false; break;
        case 990: m_state.retractToR = true; break;
        case 800: m_state.cycle = 0; break;
        default: return false;
        }
        return true;
    }

    // G92 makes the tool's point the one its coordinates give, moving
    // nothing; G92.1 and G92.2 take the offset away. G28 and G30 go home,
    // through the point their coordinates give; G28.1 and G30.1 make the
    // tool's point home. A word that sets what the reader does not keep
    // moves nothing; one it does not know at all moves nothing it can tell,
    // and the path ends there.
    bool UseCoordinates(const GCodeBlock& block, const BlockRole& role)
    {
        switch (role.use) {
        case 920:
            for (int k = 0; k < 3; ++k) {
                if (block.axis[k])
                    Coordinate(m_state.offset, k) = Coordinate(m_state.current, k) - block.xyz[k];
            }
            break;
        case 921:
        case 922: m_state.offset = C3DDPoint(0, 0, 0); break;
        case 281: m_state.home28 = m_state.current; break;
        case 301: m_state.home30 = m_state.current; break;
        case 280:
        case 300: GoHome(block, role, role.use == 280 ? m_state.home28 : m_state.home30); break;
        case kUnreadSetting: break;
        default:
            if (block.Moves())
                m_paths.Break();
            break;
        }
        return true;
    }

    // Rapid to the point the coordinates give, then home along the axes
    // they name, or along all three when they name none.
    void GoHome(const GCodeBlock& block, const BlockRole& role, const C3DDPoint& home)
    {
        const std::string name = GWordName(role.use);
        if (!block.Moves()) {
            Straight(0, home, name);
            return;
        }
        const C3DDPoint via = NewPosition(m_state, block, role.machine);
        Straight(0, via, name);
        C3DDPoint to = via;
        for (int k = 0; k < 3; ++k) {
            if (block.axis[k])
                Coordinate(to, k) = Coordinate(home, k);
        }
        Straight(0, to, name);
    }

    // A straight move, rapid (0) or feed (10): a rapid begins a new path.
    void Straight(int motion, const C3DDPoint& next, const std::string& name)
    {
        if (motion == 0 && m_paths.Pending() >= 2)
            m_paths.ClosePath();
        if (m_gate.Full() || !importgate::IsFinite(next)) {
            m_gate.LeaveOut(name);
            return;
        }
        m_arc.clear();
        m_arc.push_back(next);
        if (!Place()) {
            m_gate.LeaveOut(name);
            return;
        }
        m_state.current = next;
    }

    // A move of a cycle: none when the tool is there already.
    void CycleMove(int motion, double x, double y, double z, const std::string& name)
    {
        const C3DDPoint next(x, y, z);
        if (!(next == m_state.current))
            Straight(motion, next, name);
    }

    // The canned cycle at the block's point, or at each of its repeats: up
    // to the R plane when the height it crosses at is below it, across,
    // down to R, the cycle's own plunge, and back to where it retracts.
    // A cycle outside the XY plane, or without the words it needs, is left
    // out and counted, and ends the path.
    bool RunCycle(const GCodeBlock& block)
    {
        const int g = m_state.cycle;
        const std::string name = GWordName(g);
        if (block.hasR) {
            m_state.cycleR = block.r;
            m_state.hasCycleR = true;
        }
        if (block.axis[2]) {
            m_state.cycleZ = block.xyz[2];
            m_state.hasCycleZ = true;
        }
        if (block.hasQ)
            m_state.cycleQ = block.q;
        const bool bPecks = g == 730 || g == 830;
        const double repeats = block.l;
        if (m_state.plane.normal != 2 || !m_state.hasCycleR || !m_state.hasCycleZ || (bPecks && !(m_state.cycleQ > 0)) ||
            (g == 870 && m_state.relative) || !(repeats >= 1 && repeats <= importgate::kMostPoints)) {
            m_gate.LeaveOut(name);
            m_paths.Break();
            return true;
        }
        const C3DDPoint& at = m_state.current;
        const double r = m_state.relative ? at.z + m_state.cycleR : m_state.cycleR + m_state.offset.z;
        const double bottom = m_state.relative ? r + m_state.cycleZ : m_state.cycleZ + m_state.offset.z;
        if (bPecks && (r - bottom) / m_state.cycleQ > importgate::kMostPoints) {
            m_gate.LeaveOut(name);
            m_paths.Break();
            return true;
        }
        double from = m_state.retractToR ? at.z : m_state.cycleStartZ;
        if (from < r) {
            CycleMove(0, at.x, at.y, r, name);
            from = r;
        }
        const double clear = m_state.retractToR ? r : from;
        for (long long n = 0; n < static_cast<long long>(repeats) && !m_gate.Full(); ++n) {
            double x = m_state.current.x, y = m_state.current.y;
            if (m_state.relative) {
                x += block.axis[0] ? block.xyz[0] : 0.0;
                y += block.axis[1] ? block.xyz[1] : 0.0;
            } else {
                x = block.axis[0] ? block.xyz[0] + m_state.offset.x : x;
                y = block.axis[1] ? block.xyz[1] + m_state.offset.y : y;
            }
            CycleMove(0, x, y, from, name);
            CycleMove(0, x, y, r, name);
            Plunge(g, block, x, y, r, bottom, clear, name);
            from = clear;
        }
        return true;
    }

    // What each cycle does below the R plane, as the standard interpreter
    // moves: G81 and G82 feed down and rapid out; G73 and G83 feed down a
    // peck at a time, G73 backing off a little between pecks, G83 out to R
    // and back down to a little above the last depth; G74 and G84 tap in and
    // out at the feed, G85 feeds out to R, G86 and G88 (its retract by hand)
    // come out at a rapid, G89 feeds out; G87 bores back from below, its
    // tool moved aside by I and J on the way down and up.
    void Plunge(int g, const GCodeBlock& block, double x, double y, double r, double bottom, double clear,
                const std::string& name)
    {
        // How far short of the last depth a peck drilling cycle comes back down, and how far G73 backs off.
        const double kPeckClearance = 0.254;
        switch (g) {
        case 730:
        case 830:
            for (double depth = r - m_state.cycleQ; depth > bottom && !m_gate.Full(); depth -= m_state.cycleQ) {
                CycleMove(10, x, y, depth, name);
                if (g == 830)
                    CycleMove(0, x, y, r, name);
                CycleMove(0, x, y, depth + kPeckClearance, name);
            }
            CycleMove(10, x, y, bottom, name);
            CycleMove(0, x, y, clear, name);
            break;
        case 740:
        case 840:
        case 890:
            CycleMove(10, x, y, bottom, name);
            CycleMove(10, x, y, clear, name);
            break;
        case 850:
            CycleMove(10, x, y, bottom, name);
            CycleMove(10, x, y, r, name);
            CycleMove(0, x, y, clear, name);
            break;
        case 870: {
            const double aside = x + block.ijk[0], asideY = y + block.ijk[1];
            CycleMove(0, aside, asideY, r, name);
            CycleMove(0, aside, asideY, bottom, name);
            CycleMove(0, x, y, bottom, name);
            CycleMove(10, x, y, block.ijk[2] + m_state.offset.z, name);
            CycleMove(10, x, y, bottom, name);
            CycleMove(0, aside, asideY, bottom, name);
            CycleMove(0, aside, asideY, clear, name);
            CycleMove(0, x, y, clear, name);
            break;
        }
        default:
            CycleMove(10, x, y, bottom, name);
            CycleMove(0, x, y, clear, name);
            break;
        }
    }

    // G2 and G3, whole turns first when P asks for more than one.
    bool RunArc(const GCodeBlock& block, const C3DDPoint& next, int motion)
    {
        const std::string name = MotionName(motion);
        if (m_gate.Full() || !importgate::IsFinite(next) ||
            !(importgate::IsFinite(C3DDPoint(block.ijk[0], block.ijk[1], block.ijk[2])) && std::isfinite(block.r))) {
            m_gate.LeaveOut(name);
            return true;
        }
        const double turns = block.p;
        if (!(turns >= 1 && turns <= kMostTurns && turns == std::floor(turns))) {
            m_gate.LeaveOut(name);
            m_paths.Break();
            m_state.current = next;
            return true;
        }
        m_arc.clear();
        if (!ArcPoints(m_state.current, next, block, motion == 20, static_cast<int>(turns)))
            return false;
        if (!Place()) {
            m_gate.LeaveOut(name);
            return true;
        }
        m_state.current = next;
        return true;
    }

    // The points of the move, when every one is finite and the budget holds them.
    bool Place()
    {
        for (const C3DDPoint& p : m_arc) {
            if (!importgate::IsFinite(p))
                return false;
        }
        if (!m_gate.Room(static_cast<long long>(m_arc.size())))
            return false;
        for (const C3DDPoint& p : m_arc)
            m_paths.Append(p);
        return true;
    }

    // The arc's points after its start, in the plane of the arc, rising or
    // falling along its normal evenly with the angle turned, after the
    // whole turns asked for; false for an arc whose radius cannot reach from
    // one end to the other.
    bool ArcPoints(const C3DDPoint& from, const C3DDPoint& to, const GCodeBlock& block, bool bClockwise, int turns)
    {
        const ArcPlane& plane = m_state.plane;
        const CDPoint a = plane.In(from), b = plane.In(to);
        const double halfChord = std::hypot(b.x - a.x, b.y - a.y) / 2.0;
        m_sweep.clear();
        CDPoint centre;
        double radius;
        if (std::fabs(block.r) >= kSame) {
            radius = std::fabs(block.r);
            if (radius < halfChord - kArcToleranceMm)
                return false;
            // A positive radius takes the shorter arc.
            if (turns == 1 && block.r > 0 && radius >= halfChord &&
                Sagitta(halfChord, radius, std::sqrt(radius - halfChord) * std::sqrt(radius + halfChord)) <
                    kArcToleranceMm) {
                m_sweep.push_back(b);
                Rise(from, to, a, a);
                return true;
            }
            centre = bClockwise ? GetArcCenterByRadius(b, a, block.r) : GetArcCenterByRadius(a, b, block.r);
        } else {
            const CDPoint given(block.ijk[plane.first], block.ijk[plane.second]);
            const CDPoint offset = m_state.absoluteCentres
                                       ? given - a + CDPoint(Coordinate(m_state.offset, plane.first),
                                                             Coordinate(m_state.offset, plane.second))
                                       : given;
            centre = CDPoint(a.x + offset.x, a.y + offset.y);
            radius = std::hypot(offset.x, offset.y);
            // The shorter arc counter-clockwise has its centre to the left of the chord: told
            // by the directions of the chord and of the centre, which a huge radius neither
            // takes past the doubles nor turns into nearly one.
            const CDPoint middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
            const double side = ((b.x - a.x) * offset.y - (b.y - a.y) * offset.x) / (2.0 * halfChord * radius);
            const bool bShorter = bClockwise ? side < 0 : side > 0;
            if (turns == 1 && !Same(a, b) && bShorter &&
                Sagitta(halfChord, radius, std::hypot(middle.x - centre.x, middle.y - centre.y)) < kArcToleranceMm) {
                m_sweep.push_back(b);
                Rise(from, to, a, a);
                return true;
            }
        }
        const CDPoint opposite(2 * centre.x - a.x, 2 * centre.y - a.y);
        for (int k = 1; k < turns; ++k) {
            AppendArc(centre, radius, a, opposite, bClockwise);
            AppendArc(centre, radius, opposite, a, bClockwise);
        }
        if (Same(a, b)) {
            // A whole circle, in two halves through the opposite point.
            AppendArc(centre, radius, a, opposite, bClockwise);
            AppendArc(centre, radius, opposite, b, bClockwise);
        } else {
            AppendArc(centre, radius, a, b, bClockwise);
        }
        Rise(from, to, a, centre);
        return true;
    }

    // The sweep's points out of the plane, their height along its normal
    // going from the start's to the end's as the angle about the centre
    // turns; a chord rises with its length.
    void Rise(const C3DDPoint& from, const C3DDPoint& to, const CDPoint& start, const CDPoint& centre)
    {
        const ArcPlane& plane = m_state.plane;
        const double h0 = Coordinate(from, plane.normal), h1 = Coordinate(to, plane.normal);
        m_turned.assign(m_sweep.size(), 0.0);
        double total = 0.0;
        CDPoint last = start;
        for (size_t k = 0; k < m_sweep.size(); ++k) {
            const CDPoint u = last - centre, v = m_sweep[k] - centre;
            total += Same(start, centre) ? std::hypot(v.x - u.x, v.y - u.y)
                                         : std::fabs(std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y));
            m_turned[k] = total;
            last = m_sweep[k];
        }
        for (size_t k = 0; k < m_sweep.size(); ++k) {
            const bool bLast = k + 1 == m_sweep.size();
            const double h = bLast || !(total > 0.0) ? h1 : h0 + (h1 - h0) * (m_turned[k] / total);
            m_arc.push_back(plane.Out(m_sweep[k], h));
        }
    }

    // The points from just after one end to the other, an arc flatter than
    // the tolerance being its chord; clockwise arcs are the counter-clockwise
    // ones walked backwards.
    void AppendArc(const CDPoint& centre, double radius, const CDPoint& from, const CDPoint& to, bool bClockwise)
    {
        if (!bClockwise) {
            AppendCounterClockwise(centre, radius, from, to);
            return;
        }
        m_flat.RemoveAll();
        GetArcPoints(m_flat, centre, radius, to, from, kArcToleranceMm);
        for (INT_PTR k = m_flat.GetSize() - 1; k >= 0; --k) {
            if (Same(m_flat[k], from) || Same(m_flat[k], to))
                continue;
            m_sweep.push_back(m_flat[k]);
        }
        m_sweep.push_back(to);
    }

    // Counter-clockwise from a to b about the centre, a left out, b included.
    void AppendCounterClockwise(const CDPoint& centre, double radius, const CDPoint& a, const CDPoint& b)
    {
        m_flat.RemoveAll();
        GetArcPoints(m_flat, centre, radius, a, b, kArcToleranceMm);
        for (INT_PTR k = 0; k < m_flat.GetSize(); ++k) {
            if (k == 0 && Same(m_flat[k], a))
                continue;
            m_sweep.push_back(m_flat[k]);
        }
        if (m_flat.GetSize() == 0 || !Same(m_flat[m_flat.GetSize() - 1], b))
            m_sweep.push_back(b);
    }

    static bool Same(const CDPoint& p, const CDPoint& q)
    {
        return std::fabs(p.x - q.x) < kSame && std::fabs(p.y - q.y) < kSame;
    }

    // More turns of one arc than this no file means.
    static constexpr double kMostTurns = 10000.0;

    importgate::Gate& m_gate;
    GCodeState m_state;
    PathCollector m_paths;
    // The arc's flattening, its points in the plane with the angle turned to
    // each, and the points of the move, kept from one block to the next with
    // their memory.
    CArray<CDPoint, CDPoint> m_flat;
    std::vector<CDPoint> m_sweep;
    std::vector<double> m_turned;
    std::vector<C3DDPoint> m_arc;
};

// The units words come before the block is read, as they change how its numbers are taken.
void TakeUnits(const std::string& text, GCodeState& state)
{
    const GCodeBlock units = ParseBlock(text, false);
    for (int g : units.gWords) {
        if (g == 200)
            state.inches = true;
        else if (g == 210)
            state.inches = false;
    }
}

// The first points of the path being built become a path of the record.
void AddPath(tagGRAVEDATA& data, const PointList& path, INT_PTR count)
{
    for (INT_PTR k = 0; k < count; ++k)
        data.PathPoints.Add(path[k]);
    data.PathCounts.Add(static_cast<WORD>(count));
    data.RegionNumbers.Add(1);
}

// One 3D pen command through the gate: a command that would take the pen to
// a point that is no finite number, or draw once the points one file may
// place are spent, is left out and counted by its name, its pen and mode
// still taken. Circles and arcs are left out and counted: a tool path gives
// them no depth of their own, and the pen stays where it was. The other
// commands that draw are left out and counted too.
int RunPlotCommand(tagGRAVEDATA& data, PointList& path, importgate::Gate& gate, char* buffer, int& nPos, int nEnd,
                   int& bRelative, int& bPenDown, int& bFirstPoint, C3DDPoint& current, char& labelEnd,
                   std::vector<double>& numbers)
{
    numbers.clear();
    const int nStart = nPos;
    const importread::PlotRead read =
        importread::ReadPlotCommand(buffer, nPos, nEnd, numbers, bRelative, bPenDown, bFirstPoint, labelEnd);
    // A command passed over that takes the pen elsewhere ends the path: it goes on from there no more.
    bool bPenGone = false;
    if (read == importread::kPlotArc || read == importread::kPlotDrawing) {
        const std::string name = importread::PlotCommandName(buffer, nStart);
        gate.LeaveOut(name);
        bPenGone = read == importread::kPlotDrawing && importread::MovesPen(name);
    }
    if (read != importread::kPlotPen && !bPenGone)
        return read == importread::kPlotMoreData ? 0 : 1;
    if ((bPenGone || !bPenDown) && path.GetSize() > 0) {
        AddPath(data, path, path.GetSize());
        path.RemoveAll();
    }
    if (bPenGone)
        return 1;
    auto triple = [&](size_t k) {
        return C3DDPoint(numbers[k] * kPlotterMm, numbers[k + 1] * kPlotterMm, -numbers[k + 2] * kPlotterMm);
    };
    auto next = [&](const C3DDPoint& from, const C3DDPoint& step) {
        return bRelative ? C3DDPoint(from.x + step.x, from.y + step.y, from.z + step.z) : step;
    };
    C3DDPoint end = current;
    bool bFinite = true;
    long long nDrawn = 0;
    for (size_t k = 0; k + 2 < numbers.size(); k += 3, nDrawn += bPenDown ? 1 : 0) {
        end = next(end, triple(k));
        bFinite = bFinite && importgate::IsFinite(end);
    }
    if (!bFinite || (nDrawn > 0 && !gate.Room(nDrawn))) {
        gate.LeaveOut(importread::PlotCommandName(buffer, nStart));
        return 1;
    }
    for (size_t k = 0; k + 2 < numbers.size(); k += 3) {
        current = next(current, triple(k));
        if (!bPenDown)
            continue;
        path.Add(current);
        if (path.GetSize() > kMaxPathPoints) {
            AddPath(data, path, kMaxPathPoints);
            path.RemoveAt(0, kMaxPathPoints - 1);
        }
    }
    return 1;
}

} // namespace import3d

double ReadGCodeNumber(char* buffer, int& nPos, int, int nEnd)
{
    while (nPos < nEnd && (buffer[nPos] == ' ' || buffer[nPos] == '\t'))
        ++nPos;
    double sign = 1.0;
    bool any = false, point = false;
    importread::DecimalNumber number;
    for (; nPos < nEnd; ++nPos) {
        const char c = buffer[nPos];
        if ((c == '+' || c == '-') && !any && !point) {
            sign = c == '-' ? -1.0 : 1.0;
        } else if (c == '.' && !point) {
            point = number.Point();
        } else if (importread::IsDigit(c)) {
            any = true;
            number.Digit(c);
        } else {
            break;
        }
    }
    return sign * number.Value();
}

// The centre's distance from the chord is taken as a product of roots, which
// a radius past the square root of the doubles does not take past them.
CDPoint GetArcCenterByRadius(const CDPoint& first, const CDPoint& second, double dRadius)
{
    const CDPoint middle((first.x + second.x) / 2.0, (first.y + second.y) / 2.0);
    const double halfChord = std::hypot(second.x - first.x, second.y - first.y) / 2.0;
    const double r = std::fabs(dRadius);
    if (r <= halfChord || halfChord < import3d::kSame)
        return middle;
    const double along = std::sqrt(r - halfChord) * std::sqrt(r + halfChord);
    const double ux = -(second.y - first.y) / (2.0 * halfChord), uy = (second.x - first.x) / (2.0 * halfChord);
    const CDPoint one(middle.x + ux * along, middle.y + uy * along);
    const CDPoint other(middle.x - ux * along, middle.y - uy * along);
    const double length = GetLengthArc(one, r, first, second);
    const bool firstIsShort = import3d::kPi * r > length;
    return (dRadius > 0) == firstIsShort ? one : other;
}

int Process3DCommand(tagGRAVEDATA* pData, CArray<C3DDPoint, const C3DDPoint&>& path, char* buffer, int& nPos,
                     int, int nEnd, int& bRelative, int& bPenDown, int& bFirstPoint, C3DDPoint& current)
{
    importgate::Gate gate;
    std::vector<double> numbers;
    char labelEnd = importread::kLabelEnd;
    return import3d::RunPlotCommand(*pData, path, gate, buffer, nPos, nEnd, bRelative, bPenDown, bFirstPoint, current,
                                    labelEnd, numbers);
}

int Get3DPlt(tagGRAVEDATA* pData, CString& path, tagIMPORTSKIPPED& skipped)
{
    std::string text;
    if (!importread::ReadWholeFile(path, text))
        return 0;
    text += ';';
    tagGRAVEDATA read;
    import3d::PointList building;
    importgate::Gate gate;
    std::vector<double> numbers;
    int relative = 0, penDown = 0, firstPoint = 1;
    char labelEnd = importread::kLabelEnd;
    C3DDPoint current(0, 0, 0);
    bool bUnended = false;
    importread::ForEachCommand(text, [&](char* buffer, int& at, int end) {
        const int bDone = import3d::RunPlotCommand(read, building, gate, buffer, at, end, relative, penDown, firstPoint,
                                                   current, labelEnd, numbers);
        bUnended = !bDone;
        return bDone;
    });
    importread::CountUnendedLabel(gate, bUnended);
    for (INT_PTR k = 0; k < building.GetSize(); ++k)
        read.PathPoints.Add(building[k]);
    if (building.GetSize() > 0)
        read.PathCounts.Add(static_cast<WORD>(building.GetSize()));
    import3d::AppendPaths(*pData, read.PathPoints, read.PathCounts);
    gate.Tell(skipped);
    importread::TellPlotReads(skipped, "PU, PD, PA, PR", false);
    return 1;
}

int Get3DPlt(tagGRAVEDATA* pData, CString& path)
{
    tagIMPORTSKIPPED skipped;
    return Get3DPlt(pData, path, skipped);
}

int Get3DGCode(tagGRAVEDATA* pData, CString& path, int nMillimetres, tagIMPORTSKIPPED& skipped)
{
    using namespace import3d;
    std::string text;
    if (!importread::ReadWholeFile(path, text))
        return 0;
    importgate::Gate gate;
    GCodeRun run(gate, nMillimetres == 0);
    size_t lineNumber = 0;
    for (size_t at = 0; at < text.size(); ++lineNumber) {
        size_t stop = text.find_first_of("\r\n", at);
        if (stop == std::string::npos)
            stop = text.size();
        const std::string line = WithoutComments(text.substr(at, stop - at));
        at = stop + (text.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
        TakeUnits(line, run.State());
        if (!run.RunBlock(ParseBlock(line, run.State().inches))) {
            CString format;
            format.LoadString(IDS_POOL_GCODE_ARC_RADIUS);
            CString message;
            message.Format(format, static_cast<unsigned>(lineNumber + 1));
            AfxMessageBox(message);
            return 0;
        }
    }
    run.Paths().FinishInto(*pData);
    gate.Tell(skipped);
    return 1;
}

int Get3DGCode(tagGRAVEDATA* pData, CString& path, int nMillimetres)
{
    tagIMPORTSKIPPED skipped;
    return Get3DGCode(pData, path, nMillimetres, skipped);
}
