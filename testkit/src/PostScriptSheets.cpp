/*
 * Runs Ghostscript on a PostScript file and turns the text it prints into data a test can check.
 * One way asks the bbox device for the bounding box of each sheet; the other runs a small prologue
 * ahead of the file, so that stroked paths are printed as lines of text. Both first translate the
 * path to its Unix form, run one command and hand the finished run to a parser in the postscript
 * namespace. Failures come back as the result's error text.
 */
#include <testkit/PostScriptSheets.h>

#include <testkit/NativeTool.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testkit {

namespace postscript {

const char GHOSTSCRIPT[] = "/usr/bin/gs";

// Redefines stroke so that it prints its path in default user space: "m x y", "l x y",
// "c x1 y1 x2 y2 x3 y3" and "h", one line each, and paints nothing; showpage prints "p".
const char PATH_PRINTER[] = "/vxpt { transform matrix defaultmatrix itransform } bind def\n"
                            "/vxnum { 30 string cvs print ( ) print } bind def\n"
                            "/vxpts { array astore { vxnum } forall } bind def\n"
                            "/stroke {\n"
                            "  { vxpt (m ) print 2 vxpts (\\n) print }\n"
                            "  { vxpt (l ) print 2 vxpts (\\n) print }\n"
                            "  { vxpt 6 2 roll vxpt 6 2 roll vxpt 6 2 roll (c ) print 6 vxpts (\\n) print }\n"
                            "  { (h\\n) print }\n"
                            "  pathforall newpath\n"
                            "} def\n"
                            "/showpage { (p\\n) print } def\n";

// Lines that hold no high-resolution box are passed over. Boxes read before a failure stay in the
// result, so a caller must look at error as well as at sheets.
PostScriptSheets ParseBoxes(const NativeRun& run)
{
    PostScriptSheets result;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        SheetBox box;
        // In a scanf format %% matches one percent sign, so the four here match the two in the
        // output. Asking for 4 values keeps a line cut short from adding a half-filled box.
        if (std::sscanf(line.c_str(), "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box.left, &box.bottom, &box.right,
                        &box.top) == 4)
            result.sheets.push_back(box);
    }
    if (!run.error.empty())
        result.error = run.error;
    else if (run.exitCode != 0)
        result.error = "Ghostscript (" + std::string(GHOSTSCRIPT) + ") did not read the file: " + run.output;
    return result;
}

// Points along the cubic Bezier from the path's last point through the three points given.
void AddCurveSamples(PostScriptPath& path, const POINTFLOAT* c)
{
    const int pieces = 32;
    // The curve starts at the last point stored, so points must not be empty and the curve's own
    // points must not be in it yet.
    const POINTFLOAT a = path.points.back();
    // k starts at 1 because the command before has already put the start point into along. At k =
    // 32 the weights are 0, 0, 0 and 1, which gives the end point itself.
    for (int k = 1; k <= pieces; ++k) {
        const float t = static_cast<float>(k) / pieces, u = 1 - t;
        const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        path.along.push_back(POINTFLOAT{w0 * a.x + w1 * c[0].x + w2 * c[1].x + w3 * c[2].x,
                                        w0 * a.y + w1 * c[0].y + w2 * c[1].y + w3 * c[2].y});
    }
}

// Takes the numbers after the command letter: two for m and l, six for c. points receives them as
// given, control points included, while along receives points on the drawn line: a curve adds 3 to
// the one and 32 to the other.
void AddPoints(PostScriptPath& path, const char* text)
{
    float values[6];
    const int n = std::sscanf(text, "%f %f %f %f %f %f", &values[0], &values[1], &values[2], &values[3], &values[4],
                              &values[5]);
    POINTFLOAT given[3];
    // Only full pairs are taken: with n = 6, i runs 0, 2, 4 and fills all three places. Text
    // without numbers gives n of 0 or -1, and nothing is added.
    for (int i = 0; i + 1 < n; i += 2)
        given[i / 2] = POINTFLOAT{values[i], values[i + 1]};
    // Comes before the loop that appends to points, since the sampling reads the curve's start
    // from the end of that list.
    if (n == 6 && !path.points.empty())
        AddCurveSamples(path, given);
    else if (n >= 2)
        path.along.push_back(given[0]);
    for (int i = 0; i < n / 2; ++i)
        path.points.push_back(given[i]);
}

// A failed run returns its error and no paths, even if some were printed before the failure.
PostScriptPaths ParsePaths(const NativeRun& run)
{
    PostScriptPaths result;
    if (!run.error.empty() || run.exitCode != 0) {
        result.error = run.error.empty() ? "Ghostscript did not read the file: " + run.output : run.error;
        return result;
    }
    std::istringstream lines(run.output);
    std::string line;
    // Counts the showpage lines so far: paths before the first p carry sheet 0, those after it
    // sheet 1.
    int nSheet = 0;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        if (line[0] == 'p')
            ++nSheet;
        // Each moveto opens a new entry, so one stroke with several subpaths gives several paths.
        if (line[0] == 'm') {
            result.paths.emplace_back();
            result.paths.back().sheet = nSheet;
        }
        // Lines ahead of the first m belong to no path, and back() needs one to exist.
        if (result.paths.empty())
            continue;
        if (line[0] == 'h')
            result.paths.back().closed = true;
        else if (line[0] == 'm' || line[0] == 'l' || line[0] == 'c')
            AddPoints(result.paths.back(), line.c_str() + 1);
    }
    return result;
}

} // namespace postscript

PostScriptSheets ReadPostScriptSheets(const std::string& path, DWORD timeoutMs)
{
    const std::string input = UnixPathOf(path);
    if (input.empty()) {
        PostScriptSheets failed;
        failed.error = "no Unix path for " + path + " (not running under Wine?)";
        return failed;
    }
    const std::string command =
        std::string(postscript::GHOSTSCRIPT) + " -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox '" + input + "'";
    return postscript::ParseBoxes(RunNativeCommand(command, path, timeoutMs));
}

PostScriptPaths ReadPostScriptPaths(const std::string& path, DWORD timeoutMs)
{
    PostScriptPaths failed;
    const std::string printerPath = path + ".paths.ps";
    {
        // The inner scope closes the stream, so the prologue is written out before Ghostscript
        // opens it.
        std::ofstream printer(printerPath, std::ios::binary);
        printer << postscript::PATH_PRINTER;
    }
    const std::string input = UnixPathOf(path);
    const std::string printer = UnixPathOf(printerPath);
    if (input.empty() || printer.empty()) {
        failed.error = "no Unix path for " + path + " (not running under Wine?)";
        return failed;
    }
    // Ghostscript runs its files in the order given, so the prologue must stand first: stroke and
    // showpage have to be redefined before the document uses them.
    const std::string command = std::string(postscript::GHOSTSCRIPT) + " -q -dSAFER -dNOPAUSE -dBATCH -dNODISPLAY '" +
                                printer + "' '" + input + "'";
    const NativeRun run = RunNativeCommand(command, path, timeoutMs);
    DeleteFileA(printerPath.c_str());
    return postscript::ParsePaths(run);
}

} // namespace testkit
