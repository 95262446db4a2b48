/*
 * Turns exported drawings into flat lists of points in millimetres, which a test can search for
 * the corners it expects. Two readers take what an outside program draws from the file, while the
 * DXF one parses the text here. A failure comes back as text in the result's error, to be checked
 * before the points.
 */
#include "ExportReaders.h"

#include <testkit/NativeTool.h>
#include <testkit/PostScriptSheets.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace exportreaders {

namespace {

// A PostScript point is 1/72 inch, so 72 points come to 25.4 mm.
const double POINT_MM = 25.4 / 72.0;

// A file that cannot be opened gives an empty string, which DxfVertexPoints then reports as not
// whole.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

Drawn GhostscriptPoints(const std::string& path)
{
    Drawn drawn;
    const testkit::PostScriptPaths paths = testkit::ReadPostScriptPaths(path);
    drawn.error = paths.error;
    for (const testkit::PostScriptPath& subpath : paths.paths) {
        for (const POINTFLOAT& p : subpath.points)
            drawn.points.push_back(CDPoint(p.x * POINT_MM, p.y * POINT_MM));
    }
    return drawn;
}

Drawn Hp2xxPoints(const std::string& path)
{
    Drawn drawn;
    const std::string unix = testkit::UnixPathOf(path);
    const testkit::NativeRun run = testkit::RunNativeCommand("/usr/bin/hp2xx -q -t -m gpt -f - '" + unix + "'", path);
    if (!run.error.empty() || run.exitCode != 0) {
        drawn.error = run.error.empty() ? "hp2xx failed: " + run.output : run.error;
        return drawn;
    }
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        double x = 0, y = 0;
        if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%lf %lf", &x, &y) != 2)
            continue;
        drawn.points.push_back(CDPoint(x, y));
    }
    return drawn;
}

Drawn DxfVertexPoints(const std::string& path)
{
    Drawn drawn;
    std::istringstream lines(ReadText(path));
    std::vector<std::pair<int, std::string>> groups;
    std::string code, value;
    while (std::getline(lines, code) && std::getline(lines, value)) {
        // Lines are split at the line feed alone; a carriage return left on would make the SECTION
        // and EOF comparisons fail.
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        groups.emplace_back(std::atoi(code.c_str()), value);
    }
    if (groups.size() < 4 || groups.front().second != "SECTION" || groups.back().second != "EOF") {
        drawn.error = "not a whole DXF file: " + path;
        return drawn;
    }
    bool bVertex = false;
    // Group 0 starts a new entity, so the 10 and 20 of a LINE are passed over. In a VERTEX, 10
    // adds a point and 20 fills in its y, which relies on 10 coming first: 10 with 100, then 20
    // with 60, gives (100, 60).
    for (const auto& group : groups) {
        if (group.first == 0)
            bVertex = group.second == "VERTEX";
        else if (bVertex && group.first == 10)
            drawn.points.push_back(CDPoint(std::atof(group.second.c_str()), 0.0));
        else if (bVertex && group.first == 20)
            drawn.points.back().y = std::atof(group.second.c_str());
    }
    return drawn;
}

bool HasPoint(const std::vector<CDPoint>& points, CDPoint wanted, double dTolerance)
{
    for (const CDPoint& p : points) {
        // The tolerance holds for each axis separately and strictly, so a tolerance of zero
        // matches nothing.
        if (std::fabs(p.x - wanted.x) < dTolerance && std::fabs(p.y - wanted.y) < dTolerance)
            return true;
    }
    return false;
}

} // namespace exportreaders
