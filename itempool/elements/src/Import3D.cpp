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

struct GCodeState {
    bool relative = false;
    bool inches = false;
    ArcPlane plane = kPlaneXY;
    C3DDPoint current;
};

struct GCodeBlock {
    std::vector<int> gWords;
    bool hasM = false;
    bool axis[3] = {false, false, false};
    double xyz[3] = {0, 0, 0};
    // The centre's offsets from the start along x, y and z: I, J and K.
    double ijk[3] = {0, 0, 0};
    double r = 0;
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
            break;
        default:
            break;
        }
    }
    return block;
}

C3DDPoint NewPosition(const GCodeState& state, const GCodeBlock& block)
{
    C3DDPoint next = state.current;
    for (int k = 0; k < 3; ++k) {
        if (block.axis[k])
            Coordinate(next, k) = state.relative ? Coordinate(next, k) + block.xyz[k] : block.xyz[k];
    }
    return next;
}

// The name a motion goes by in the file, for telling what was left out.
std::string MotionName(int motion)
{
    return "G" + std::to_string(motion / 10);
}

// How far an arc of the radius bulges from its chord, the centre lying
// toCentre from the chord's middle; taken without subtracting the radius,
// which a huge radius would round away.
double Sagitta(double halfChord, double radius, double toCentre)
{
    return halfChord * halfChord / (radius + toCentre);
}

// The points a G-code file places, through the gate: a block whose
// coordinates are not all finite, or that comes once the points one file
// may place are spent, is left out and counted by its motion word.
class GCodeRun {
public:
    GCodeRun(importgate::Gate& gate, bool bInches) : m_gate(gate) { m_state.inches = bInches; }

    GCodeState& State() { return m_state; }
    PathCollector& Paths() { return m_paths; }

    // False when the block cannot be carried out. A block that names no
    // motion moves as G1; one that moves no axis adds nothing.
    bool RunBlock(const GCodeBlock& block)
    {
        const int motion = TakeModes(block);
        if (motion < 0 || !(block.axis[0] || block.axis[1] || block.axis[2]))
            return true;
        const C3DDPoint next = NewPosition(m_state, block);
        if (motion == 0 && m_paths.Pending() >= 2)
            m_paths.ClosePath();
        const bool bArc = motion == 20 || motion == 30;
        if (m_gate.Full() || !importgate::IsFinite(next) ||
            (bArc && !(importgate::IsFinite(C3DDPoint(block.ijk[0], block.ijk[1], block.ijk[2])) &&
                       std::isfinite(block.r)))) {
            m_gate.LeaveOut(MotionName(motion));
            return true;
        }
        m_arc.clear();
        if (!bArc)
            m_arc.push_back(next);
        else if (!ArcPoints(m_state.current, next, block, motion == 20))
            return false;
        if (!Place()) {
            m_gate.LeaveOut(MotionName(motion));
            return true;
        }
        m_state.current = next;
        return true;
    }

private:
    // Takes the block's coordinate mode and arc plane; the motion it names,
    // G1 when it names none, or -1 for a block of M words alone.
    int TakeModes(const GCodeBlock& block)
    {
        int motion = -1;
        for (int g : block.gWords) {
            if (g == 900)
                m_state.relative = false;
            else if (g == 910)
                m_state.relative = true;
            else if (g == 170)
                m_state.plane = kPlaneXY;
            else if (g == 180)
                m_state.plane = kPlaneZX;
            else if (g == 190)
                m_state.plane = kPlaneYZ;
            else if (g == 0 || g == 10 || g == 20 || g == 30)
                motion = g;
        }
        return motion < 0 && !block.hasM ? 10 : motion;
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

    // The arc's points after its start, in the plane of the arc through the
    // end's height along its normal; false for an arc whose radius cannot
    // reach from one end to the other.
    bool ArcPoints(const C3DDPoint& from, const C3DDPoint& to, const GCodeBlock& block, bool bClockwise)
    {
        const ArcPlane& plane = m_state.plane;
        const CDPoint a = plane.In(from), b = plane.In(to);
        const double height = Coordinate(to, plane.normal);
        const double halfChord = std::hypot(b.x - a.x, b.y - a.y) / 2.0;
        if (std::fabs(block.r) >= kSame) {
            const double r = std::fabs(block.r);
            if (r < halfChord - kArcToleranceMm)
                return false;
            // A positive radius takes the shorter arc.
            if (block.r > 0 && r >= halfChord &&
                Sagitta(halfChord, r, std::sqrt(r - halfChord) * std::sqrt(r + halfChord)) < kArcToleranceMm) {
                m_arc.push_back(to);
                return true;
            }
            const CDPoint centre = bClockwise ? GetArcCenterByRadius(b, a, block.r) : GetArcCenterByRadius(a, b, block.r);
            AppendArc(centre, r, a, b, bClockwise, height);
            return true;
        }
        const CDPoint offset(block.ijk[plane.first], block.ijk[plane.second]);
        const CDPoint centre(a.x + offset.x, a.y + offset.y);
        const double radius = std::hypot(offset.x, offset.y);
        if (Same(a, b)) {
            // A whole circle, in two halves through the opposite point.
            const CDPoint opposite(2 * centre.x - a.x, 2 * centre.y - a.y);
            AppendArc(centre, radius, a, opposite, bClockwise, height);
            AppendArc(centre, radius, opposite, b, bClockwise, height);
            return true;
        }
        // The shorter arc counter-clockwise has its centre to the left of the chord: told
        // by the directions of the chord and of the centre, which a huge radius neither
        // takes past the doubles nor turns into nearly one.
        const CDPoint middle((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
        const double side = ((b.x - a.x) * offset.y - (b.y - a.y) * offset.x) / (2.0 * halfChord * radius);
        const bool bShorter = bClockwise ? side < 0 : side > 0;
        if (bShorter &&
            Sagitta(halfChord, radius, std::hypot(middle.x - centre.x, middle.y - centre.y)) < kArcToleranceMm) {
            m_arc.push_back(to);
            return true;
        }
        AppendArc(centre, radius, a, b, bClockwise, height);
        return true;
    }

    // The points from just after one end to the other, an arc flatter than
    // the tolerance being its chord; clockwise arcs are the counter-clockwise
    // ones walked backwards.
    void AppendArc(const CDPoint& centre, double radius, const CDPoint& from, const CDPoint& to, bool bClockwise,
                   double height)
    {
        if (!bClockwise) {
            AppendCounterClockwise(centre, radius, from, to, height);
            return;
        }
        m_flat.RemoveAll();
        GetArcPoints(m_flat, centre, radius, to, from, kArcToleranceMm);
        for (INT_PTR k = m_flat.GetSize() - 1; k >= 0; --k) {
            if (Same(m_flat[k], from) || Same(m_flat[k], to))
                continue;
            m_arc.push_back(m_state.plane.Out(m_flat[k], height));
        }
        m_arc.push_back(m_state.plane.Out(to, height));
    }

    // Counter-clockwise from a to b about the centre, a left out, b included.
    void AppendCounterClockwise(const CDPoint& centre, double radius, const CDPoint& a, const CDPoint& b,
                                double height)
    {
        m_flat.RemoveAll();
        GetArcPoints(m_flat, centre, radius, a, b, kArcToleranceMm);
        for (INT_PTR k = 0; k < m_flat.GetSize(); ++k) {
            if (k == 0 && Same(m_flat[k], a))
                continue;
            m_arc.push_back(m_state.plane.Out(m_flat[k], height));
        }
        if (m_flat.GetSize() == 0 || !Same(m_flat[m_flat.GetSize() - 1], b))
            m_arc.push_back(m_state.plane.Out(b, height));
    }

    static bool Same(const CDPoint& p, const CDPoint& q)
    {
        return std::fabs(p.x - q.x) < kSame && std::fabs(p.y - q.y) < kSame;
    }

    importgate::Gate& m_gate;
    GCodeState m_state;
    PathCollector m_paths;
    // The arc's flattening and the points of the move, kept from one block
    // to the next with their memory.
    CArray<CDPoint, CDPoint> m_flat;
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
// them no depth of their own, and the pen stays where it was.
int RunPlotCommand(tagGRAVEDATA& data, PointList& path, importgate::Gate& gate, char* buffer, int& nPos, int nEnd,
                   int& bRelative, int& bPenDown, int& bFirstPoint, C3DDPoint& current, std::vector<double>& numbers)
{
    numbers.clear();
    const int nStart = nPos;
    const importread::PlotRead read =
        importread::ReadPlotCommand(buffer, nPos, nEnd, numbers, bRelative, bPenDown, bFirstPoint);
    if (read == importread::kPlotArc)
        gate.LeaveOut(importread::PlotCommandName(buffer, nStart));
    if (read != importread::kPlotPen)
        return read == importread::kPlotMoreData ? 0 : 1;
    if (!bPenDown && path.GetSize() > 0) {
        AddPath(data, path, path.GetSize());
        path.RemoveAll();
    }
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
    return import3d::RunPlotCommand(*pData, path, gate, buffer, nPos, nEnd, bRelative, bPenDown, bFirstPoint, current,
                                    numbers);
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
    C3DDPoint current(0, 0, 0);
    importread::ForEachCommand(text, [&](char* buffer, int& at, int end) {
        return import3d::RunPlotCommand(read, building, gate, buffer, at, end, relative, penDown, firstPoint, current,
                                        numbers);
    });
    for (INT_PTR k = 0; k < building.GetSize(); ++k)
        read.PathPoints.Add(building[k]);
    if (building.GetSize() > 0)
        read.PathCounts.Add(static_cast<WORD>(building.GetSize()));
    import3d::AppendPaths(*pData, read.PathPoints, read.PathCounts);
    gate.Tell(skipped);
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
