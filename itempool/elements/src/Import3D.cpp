#include <itempool/ImportFiles.h>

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

struct GCodeState {
    bool relative = false;
    bool inches = false;
    C3DDPoint current;
};

struct GCodeBlock {
    std::vector<int> gWords;
    bool hasM = false;
    bool axis[3] = {false, false, false};
    double xyz[3] = {0, 0, 0};
    double i = 0, j = 0, r = 0;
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
            block.i = mm;
            break;
        case 'J':
            block.j = mm;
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
    double* coords[3] = {&next.x, &next.y, &next.z};
    for (int k = 0; k < 3; ++k) {
        if (!block.axis[k])
            continue;
        *coords[k] = state.relative ? *coords[k] + block.xyz[k] : block.xyz[k];
    }
    return next;
}

// Counter-clockwise from a to b about the centre, a left out, b included.
void AppendCounterClockwise(PathCollector& paths, const CDPoint& centre, double radius, const CDPoint& a,
                            const CDPoint& b, double z)
{
    CArray<CDPoint, CDPoint> points;
    GetArcPoints(points, centre, radius, a, b, kArcToleranceMm);
    for (INT_PTR k = 0; k < points.GetSize(); ++k) {
        if (k == 0 && std::fabs(points[k].x - a.x) < kSame && std::fabs(points[k].y - a.y) < kSame)
            continue;
        paths.Append(C3DDPoint(points[k].x, points[k].y, z));
    }
    if (points.GetSize() == 0 || std::fabs(points[points.GetSize() - 1].x - b.x) > kSame ||
        std::fabs(points[points.GetSize() - 1].y - b.y) > kSame)
        paths.Append(C3DDPoint(b.x, b.y, z));
}

// Clockwise arcs are the counter-clockwise ones walked backwards.
void AppendArc(PathCollector& paths, const CDPoint& centre, double radius, const CDPoint& from, const CDPoint& to,
               bool bClockwise, double z)
{
    if (!bClockwise) {
        AppendCounterClockwise(paths, centre, radius, from, to, z);
        return;
    }
    CArray<CDPoint, CDPoint> points;
    GetArcPoints(points, centre, radius, to, from, kArcToleranceMm);
    for (INT_PTR k = points.GetSize() - 1; k >= 0; --k) {
        if (std::fabs(points[k].x - from.x) < kSame && std::fabs(points[k].y - from.y) < kSame)
            continue;
        if (std::fabs(points[k].x - to.x) < kSame && std::fabs(points[k].y - to.y) < kSame)
            continue;
        paths.Append(C3DDPoint(points[k].x, points[k].y, z));
    }
    paths.Append(C3DDPoint(to.x, to.y, z));
}

// False for an arc whose radius cannot reach from one end to the other.
bool RunArc(PathCollector& paths, const C3DDPoint& from, const C3DDPoint& to, const GCodeBlock& block,
            bool bClockwise)
{
    const CDPoint a(from.x, from.y), b(to.x, to.y);
    if (std::fabs(block.r) >= kSame) {
        const double halfChord = std::hypot(b.x - a.x, b.y - a.y) / 2.0;
        if (std::fabs(block.r) < halfChord - kArcToleranceMm)
            return false;
        const CDPoint centre = bClockwise ? GetArcCenterByRadius(b, a, block.r) : GetArcCenterByRadius(a, b, block.r);
        AppendArc(paths, centre, std::fabs(block.r), a, b, bClockwise, to.z);
        return true;
    }
    const CDPoint centre(a.x + block.i, a.y + block.j);
    const double radius = std::hypot(block.i, block.j);
    if (std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame) {
        // A whole circle, in two halves through the opposite point.
        const CDPoint opposite(2 * centre.x - a.x, 2 * centre.y - a.y);
        AppendArc(paths, centre, radius, a, opposite, bClockwise, to.z);
        AppendArc(paths, centre, radius, opposite, b, bClockwise, to.z);
        return true;
    }
    AppendArc(paths, centre, radius, a, b, bClockwise, to.z);
    return true;
}

// False when the block cannot be carried out. A block that names no motion
// moves as G1; one that moves no axis adds nothing.
bool RunBlock(PathCollector& paths, GCodeState& state, const GCodeBlock& block)
{
    int motion = -1;
    for (int g : block.gWords) {
        if (g == 900)
            state.relative = false;
        else if (g == 910)
            state.relative = true;
        else if (g == 0 || g == 10 || g == 20 || g == 30)
            motion = g;
    }
    if (motion < 0 && block.hasM)
        return true;
    if (motion < 0)
        motion = 10;
    if (!(block.axis[0] || block.axis[1] || block.axis[2]))
        return true;
    const C3DDPoint next = NewPosition(state, block);
    if (motion == 0 && paths.Pending() >= 2)
        paths.ClosePath();
    if (motion == 20 || motion == 30) {
        if (!RunArc(paths, state.current, next, block, motion == 20))
            return false;
    } else {
        paths.Append(next);
    }
    state.current = next;
    return true;
}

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

} // namespace import3d

double ReadGCodeNumber(char* buffer, int& nPos, int, int nEnd)
{
    while (nPos < nEnd && (buffer[nPos] == ' ' || buffer[nPos] == '\t'))
        ++nPos;
    double sign = 1.0, value = 0.0, scale = 0.0;
    bool any = false;
    for (; nPos < nEnd; ++nPos) {
        const char c = buffer[nPos];
        if ((c == '+' || c == '-') && !any && scale == 0.0) {
            sign = c == '-' ? -1.0 : 1.0;
        } else if (c == '.' && scale == 0.0) {
            scale = 1.0;
        } else if (importread::IsDigit(c)) {
            any = true;
            value = value * 10.0 + (c - '0');
            if (scale != 0.0)
                scale *= 10.0;
        } else {
            break;
        }
    }
    return sign * value / (scale != 0.0 ? scale : 1.0);
}

CDPoint GetArcCenterByRadius(const CDPoint& first, const CDPoint& second, double dRadius)
{
    const CDPoint middle((first.x + second.x) / 2.0, (first.y + second.y) / 2.0);
    const double halfChord = std::hypot(second.x - first.x, second.y - first.y) / 2.0;
    const double r = std::fabs(dRadius);
    if (r <= halfChord || halfChord < import3d::kSame)
        return middle;
    const double along = std::sqrt(r * r - halfChord * halfChord);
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
    using namespace import3d;
    std::vector<double> numbers;
    const int read = importread::ReadPlotCommand(buffer, nPos, nEnd, numbers, bRelative, bPenDown, bFirstPoint);
    if (read < 2)
        return read;
    auto flush = [&](INT_PTR count) {
        for (INT_PTR k = 0; k < count; ++k)
            pData->PathPoints.Add(path[k]);
        pData->PathCounts.Add(static_cast<WORD>(count));
        pData->RegionNumbers.Add(1);
    };
    if (!bPenDown && path.GetSize() > 0) {
        flush(path.GetSize());
        path.RemoveAll();
    }
    for (size_t k = 0; k + 2 < numbers.size(); k += 3) {
        const C3DDPoint triple(numbers[k] * kPlotterMm, numbers[k + 1] * kPlotterMm, -numbers[k + 2] * kPlotterMm);
        current = bRelative ? C3DDPoint(current.x + triple.x, current.y + triple.y, current.z + triple.z) : triple;
        if (!bPenDown)
            continue;
        path.Add(current);
        if (path.GetSize() > kMaxPathPoints) {
            flush(kMaxPathPoints);
            path.RemoveAt(0, kMaxPathPoints - 1);
        }
    }
    return 1;
}

int Get3DPlt(tagGRAVEDATA* pData, CString& path)
{
    std::string text;
    if (!importread::ReadWholeFile(path, text))
        return 0;
    text += ';';
    tagGRAVEDATA read;
    CArray<C3DDPoint, const C3DDPoint&> building;
    int relative = 0, penDown = 0, firstPoint = 1;
    C3DDPoint current(0, 0, 0);
    importread::ForEachCommand(text, [&](char* buffer, int& at, int end) {
        return Process3DCommand(&read, building, buffer, at, 0, end, relative, penDown, firstPoint, current);
    });
    for (INT_PTR k = 0; k < building.GetSize(); ++k)
        read.PathPoints.Add(building[k]);
    if (building.GetSize() > 0)
        read.PathCounts.Add(static_cast<WORD>(building.GetSize()));
    import3d::AppendPaths(*pData, read.PathPoints, read.PathCounts);
    return 1;
}

int Get3DGCode(tagGRAVEDATA* pData, CString& path, int nMillimetres)
{
    using namespace import3d;
    std::string text;
    if (!importread::ReadWholeFile(path, text))
        return 0;
    PathCollector paths;
    GCodeState state;
    state.inches = nMillimetres == 0;
    size_t lineNumber = 0;
    for (size_t at = 0; at < text.size(); ++lineNumber) {
        size_t stop = text.find_first_of("\r\n", at);
        if (stop == std::string::npos)
            stop = text.size();
        const std::string line = WithoutComments(text.substr(at, stop - at));
        at = stop + (text.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
        TakeUnits(line, state);
        if (!RunBlock(paths, state, ParseBlock(line, state.inches))) {
            CString format;
            format.LoadString(IDS_POOL_GCODE_ARC_RADIUS);
            CString message;
            message.Format(format, static_cast<unsigned>(lineNumber + 1));
            AfxMessageBox(message);
            return 0;
        }
    }
    paths.FinishInto(*pData);
    return 1;
}
