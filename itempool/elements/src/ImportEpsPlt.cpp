#include <itempool/ImportFiles.h>

#include "ImportGate.h"
#include "ImportJoin.h"
#include "ImportRead.h"

#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace importepsplt {

const double kPointMm = 25.4 / 72.0;
const double kPlotterMm = 25.4 / 1016.0;
const double kPi = 3.14159265358979323846;

// The page's transformation: (x, y) goes to (a x + c y + e, b x + d y + f).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Matrix Of(double a, double b, double c, double d, double e, double f)
    {
        Matrix m;
        m.a = a, m.b = b, m.c = c, m.d = d, m.e = e, m.f = f;
        return m;
    }
    CDPoint Map(double x, double y) const { return CDPoint(a * x + c * y + e, b * x + d * y + f); }
    CDPoint Map(const CDPoint& p) const { return Map(p.x, p.y); }
    CDPoint MapVector(double x, double y) const { return CDPoint(a * x + c * y, b * x + d * y); }
    Matrix Then(const Matrix& outer) const
    {
        return Of(a * outer.a + b * outer.c, a * outer.b + b * outer.d, c * outer.a + d * outer.c,
                  c * outer.b + d * outer.d, e * outer.a + f * outer.c + outer.e, e * outer.b + f * outer.d + outer.f);
    }
    // False when the matrix flattens the plane and has no inverse.
    bool Invert(Matrix& inverse) const
    {
        const double det = a * d - b * c;
        if (!(std::fabs(det) > 1e-12) || !std::isfinite(det))
            return false;
        inverse = Of(d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det);
        return true;
    }
};

CDPoint ToMm(const CDPoint& p)
{
    return CDPoint(p.x * kPointMm, p.y * kPointMm);
}

// A PostScript number: an integer, a real with an optional exponent, or a
// radix number base#digits. Anything else ("nan", "inf", "0x10") is a name.
// A number beyond the doubles comes out infinite, and no path keeps it.
bool ReadNumber(const std::string& word, double& value)
{
    const size_t hash = word.find('#');
    if (hash != std::string::npos) {
        if (hash == 0 || hash > 2 || hash + 1 == word.size())
            return false;
        const int base = std::atoi(word.substr(0, hash).c_str());
        if (base < 2 || base > 36 || !importread::IsDigit(word[0]) || !importread::IsDigit(word[hash - 1]))
            return false;
        value = 0.0;
        for (size_t i = hash + 1; i < word.size(); ++i) {
            const char c = importread::Upper(word[i]);
            const int digit = importread::IsDigit(c) ? c - '0' : (c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 99);
            if (digit >= base)
                return false;
            value = value * base + digit;
        }
        return true;
    }
    size_t i = word[0] == '+' || word[0] == '-' ? 1 : 0;
    size_t digits = 0;
    for (; i < word.size() && importread::IsDigit(word[i]); ++i)
        ++digits;
    if (i < word.size() && word[i] == '.') {
        for (++i; i < word.size() && importread::IsDigit(word[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return false;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        i += i + 1 < word.size() && (word[i + 1] == '+' || word[i + 1] == '-') ? 2 : 1;
        const size_t from = i;
        while (i < word.size() && importread::IsDigit(word[i]))
            ++i;
        if (i == from)
            return false;
    }
    if (i != word.size())
        return false;
    value = std::strtod(word.c_str(), nullptr);
    return true;
}

// The current path of the page description, in transformed points. Its
// subpaths wait until the page paints the path, which makes them rings, or
// drops it (a clipping path is dropped this way). A subpath with a point
// beyond the doubles, or one that comes once the figures one file may place
// are spent, is left out, and counted by the operator that broke it when the
// path is painted.
class EpsPath {
public:
    EpsPath(CRingArray& rings, importgate::Gate& gate) : m_rings(rings), m_gate(gate) {}

    // The operator whose figures come next.
    void Operator(const std::string& op) { m_operator.assign(op); }
    void MoveTo(const CDPoint& p)
    {
        EndSubpath();
        m_start = m_current = p;
        m_bHasCurrent = true;
    }
    void LineTo(const CDPoint& p)
    {
        AddFigure(MakeLineFigure(ToMm(m_current), ToMm(p)));
        m_current = p;
    }
    void CurveTo(const CDPoint& p1, const CDPoint& p2, const CDPoint& p3)
    {
        AddFigure(MakeBezierFigure(ToMm(m_current), ToMm(p1), ToMm(p2), ToMm(p3)));
        m_current = p3;
    }
    // The subpath is closed back to where it started.
    void Close()
    {
        if (m_figures.GetSizes() > 0 && !(ToMm(m_current) == ToMm(m_start)))
            LineTo(m_start);
        EndSubpath();
        m_current = m_start;
    }
    // A filled subpath is closed, as filling closes it.
    void Paint(bool bFill)
    {
        EndSubpath();
        // The subpath's figure array is free now and serves as scratch.
        for (int r = 0; r < m_waiting.GetRingNumbers(); ++r) {
            m_waiting.GetRing(m_figures, r);
            const CDPoint start = m_figures.GetAt(0).p0, end = m_figures.GetAt(m_figures.GetSizes() - 1).p3;
            if (bFill && !(start == end))
                m_figures.Add(MakeLineFigure(end, start));
            m_rings.AddNewRing(m_figures);
        }
        for (const std::string& kind : m_leftOut)
            m_gate.LeaveOut(kind);
        Drop();
    }
    void Drop()
    {
        m_figures.RemoveAll();
        m_waiting.RemoveAll();
        m_leftOut.clear();
        m_bBroken = false;
        m_bHasCurrent = false;
    }
    // The subpath is left out: it has met a value beyond the doubles, or a
    // figure past the budget.
    void Break()
    {
        if (!m_bBroken)
            m_broken.assign(m_operator);
        m_bBroken = true;
    }
    bool HasCurrent() const { return m_bHasCurrent; }
    const CDPoint& Current() const { return m_current; }

private:
    void AddFigure(const tagFIGURE& figure)
    {
        if (m_bBroken)
            return;
        if (!importgate::IsFinite(figure) || !m_gate.Room(1)) {
            Break();
            return;
        }
        m_figures.Add(figure);
    }
    void EndSubpath()
    {
        if (m_bBroken)
            m_leftOut.push_back(m_broken);
        else if (m_figures.GetSizes() > 0)
            m_waiting.AddNewRing(m_figures);
        m_figures.RemoveAll();
        m_bBroken = false;
    }

    CRingArray& m_rings;
    importgate::Gate& m_gate;
    CRingArray m_waiting;
    // The operators that broke the waiting subpaths left out.
    std::vector<std::string> m_leftOut;
    CFigureArray m_figures;
    CDPoint m_start;
    CDPoint m_current;
    std::string m_operator;
    std::string m_broken;
    bool m_bHasCurrent = false;
    bool m_bBroken = false;
};

// The circle pieces of an arc, in user space: at most a quarter turn each,
// split at the whole quarters as PostScript interpreters split them.
class ArcPieces {
public:
    ArcPieces(double cx, double cy, double r) : m_cx(cx), m_cy(cy), m_r(r) {}

    CDPoint At(double degrees) const
    {
        const double t = degrees * kPi / 180.0;
        return CDPoint(m_cx + m_r * std::cos(t), m_cy + m_r * std::sin(t));
    }
    // The Bezier of the piece from one angle to the other (degrees).
    void Piece(double from, double to, CDPoint& c1, CDPoint& c2, CDPoint& end) const
    {
        const double a = from * kPi / 180.0, b = to * kPi / 180.0;
        const double k = 4.0 / 3.0 * std::tan((b - a) / 4.0) * m_r;
        const CDPoint start = At(from);
        end = At(to);
        c1 = CDPoint(start.x - k * std::sin(a), start.y + k * std::cos(a));
        c2 = CDPoint(end.x + k * std::sin(b), end.y - k * std::cos(b));
    }

private:
    double m_cx, m_cy, m_r;
};

// The angle an arc sweeps, in degrees: the end is moved by whole turns to
// lie on the arc's side of its start. Turns beyond the second look like the
// second and are left out.
double ArcSweep(double from, double to)
{
    double sweep = to - from;
    if (sweep < 0.0) {
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0.0)
            sweep += 360.0;
    }
    if (sweep > 720.0)
        sweep = 360.0 + std::fmod(sweep - 360.0, 360.0);
    return sweep;
}

// Reads the page description token by token: numbers go on the operand
// stack, operators take theirs from it, comments and strings are passed over.
class EpsReader {
public:
    EpsReader(const std::string& text, CRingArray& rings, importgate::Gate& gate)
        : m_text(text), m_gate(gate), m_path(rings, gate)
    {
    }

    // Paths that the page never paints are left out.
    void Run(size_t nFrom)
    {
        size_t at = nFrom;
        std::string word;
        while (NextToken(at, word)) {
            double value;
            if (ReadNumber(word, value)) {
                m_stack.push_back(value);
                continue;
            }
            Operator(word);
            m_stack.clear();
        }
    }

private:
    bool Take(size_t n, double* values)
    {
        if (m_stack.size() < n)
            return false;
        std::memcpy(values, &m_stack[m_stack.size() - n], n * sizeof(double));
        return true;
    }

    CDPoint Relative(double dx, double dy) const { return m_path.Current() + m_ctm.MapVector(dx, dy); }

    void Operator(const std::string& op)
    {
        m_path.Operator(op);
        if (Construct(op) || ConstructArc(op) || Transform(op))
            return;
        if (op == "stroke" || op == "S" || op == "s") {
            // "s" strokes the path as it stands: the system's own EPS ends
            // every ring with it, open ones too.
            m_path.Paint(false);
        } else if (op == "fill" || op == "eofill" || op == "f" || op == "f*" || op == "F" || op == "B" ||
                   op == "B*" || op == "b" || op == "b*") {
            m_path.Paint(true);
        } else if (op == "n" || op == "newpath") {
            m_path.Drop();
        } else if (PaintsUnread(op)) {
            m_gate.LeaveOut(op);
        }
    }

    // The operators that paint which the reader passes over: rectangles
    // painted on their own, text, user paths and pictures.
    static bool PaintsUnread(const std::string& op)
    {
        static const char* const kNames[] = {"rectstroke", "rectfill",  "show",       "ashow",   "widthshow",
                                             "awidthshow", "kshow",     "xshow",      "yshow",   "xyshow",
                                             "glyphshow",  "cshow",     "charpath",   "ustroke", "ufill",
                                             "ueofill",    "image",     "imagemask",  "colorimage", "shfill"};
        for (const char* name : kNames) {
            if (op == name)
                return true;
        }
        return false;
    }

    // The path operators of lines and curves; false for any other.
    bool Construct(const std::string& op)
    {
        double v[6];
        if ((op == "m" || op == "moveto") && Take(2, v)) {
            m_path.MoveTo(m_ctm.Map(v[0], v[1]));
        } else if ((op == "l" || op == "lineto") && Take(2, v)) {
            m_path.LineTo(m_ctm.Map(v[0], v[1]));
        } else if ((op == "c" || op == "curveto") && Take(6, v)) {
            m_path.CurveTo(m_ctm.Map(v[0], v[1]), m_ctm.Map(v[2], v[3]), m_ctm.Map(v[4], v[5]));
        } else if (op == "v" && Take(4, v)) {
            m_path.CurveTo(m_path.Current(), m_ctm.Map(v[0], v[1]), m_ctm.Map(v[2], v[3]));
        } else if (op == "y" && Take(4, v)) {
            const CDPoint end = m_ctm.Map(v[2], v[3]);
            m_path.CurveTo(m_ctm.Map(v[0], v[1]), end, end);
        } else if (op == "rmoveto" && Take(2, v)) {
            m_path.MoveTo(Relative(v[0], v[1]));
        } else if (op == "rlineto" && Take(2, v)) {
            m_path.LineTo(Relative(v[0], v[1]));
        } else if (op == "rcurveto" && Take(6, v)) {
            m_path.CurveTo(Relative(v[0], v[1]), Relative(v[2], v[3]), Relative(v[4], v[5]));
        } else if (op == "re" && Take(4, v)) {
            m_path.MoveTo(m_ctm.Map(v[0], v[1]));
            m_path.LineTo(m_ctm.Map(v[0] + v[2], v[1]));
            m_path.LineTo(m_ctm.Map(v[0] + v[2], v[1] + v[3]));
            m_path.LineTo(m_ctm.Map(v[0], v[1] + v[3]));
            m_path.Close();
        } else if (op == "h" || op == "closepath" || op == "@cp") {
            m_path.Close();
        } else {
            return false;
        }
        return true;
    }

    // arc, arcn and arct; false for any other operator.
    bool ConstructArc(const std::string& op)
    {
        double v[5];
        if ((op == "arc" || op == "arcn") && Take(5, v)) {
            Arc(v, op == "arcn");
        } else if (op == "arct" && Take(5, v)) {
            Tangent(v);
        } else {
            return false;
        }
        return true;
    }

    // Goes on from the current point, or starts the path, at the user-space point.
    void ReachPoint(const CDPoint& user)
    {
        const CDPoint p = m_ctm.Map(user);
        if (!m_path.HasCurrent())
            m_path.MoveTo(p);
        else if (!(ToMm(p) == ToMm(m_path.Current())))
            m_path.LineTo(p);
    }

    // x y r from to, counter-clockwise, or clockwise for arcn.
    void Arc(const double* v, bool bClockwise)
    {
        for (int i = 0; i < 5; ++i) {
            if (!std::isfinite(v[i])) {
                m_path.Break();
                return;
            }
        }
        const ArcPieces circle(v[0], v[1], v[2]);
        double angle = std::fmod(v[3], 360.0);
        const double sweep = bClockwise ? ArcSweep(v[4], v[3]) : ArcSweep(v[3], v[4]);
        const double step = bClockwise ? -90.0 : 90.0;
        const double last = angle + (bClockwise ? -sweep : sweep);
        ReachPoint(circle.At(angle));
        while (std::fabs(last - angle) > 1e-9) {
            // The next whole quarter, or the arc's end when that comes first.
            double next = bClockwise ? std::ceil(angle / 90.0 - 1e-9) * 90.0 + step
                                     : std::floor(angle / 90.0 + 1e-9) * 90.0 + step;
            if (bClockwise ? next < last : next > last)
                next = last;
            CDPoint c1, c2, end;
            circle.Piece(angle, next, c1, c2, end);
            m_path.CurveTo(m_ctm.Map(c1), m_ctm.Map(c2), m_ctm.Map(end));
            angle = next;
        }
    }

    // x1 y1 x2 y2 r: a line towards the corner (x1, y1) and the arc of radius
    // r that turns from it into the line to (x2, y2), as one Bezier.
    void Tangent(const double* v)
    {
        Matrix inverse;
        if (!m_path.HasCurrent() || !m_ctm.Invert(inverse))
            return;
        const CDPoint from = inverse.Map(m_path.Current()), corner(v[0], v[1]), to(v[2], v[3]);
        CDPoint u = from - corner, w = to - corner;
        const double lu = std::hypot(u.x, u.y), lw = std::hypot(w.x, w.y);
        if (lu == 0.0 || lw == 0.0)
            return;
        u = CDPoint(u.x / lu, u.y / lu);
        w = CDPoint(w.x / lw, w.y / lw);
        const double cross = u.x * w.y - u.y * w.x;
        if (std::fabs(cross) < 1e-12) {
            ReachPoint(corner);
            return;
        }
        // The lines meet at the corner at this angle; the arc sweeps the rest of a half turn.
        const double meet = std::atan2(std::fabs(cross), u.x * w.x + u.y * w.y);
        const double along = v[4] / std::tan(meet / 2.0);
        const CDPoint t1 = corner + u * along, t2 = corner + w * along;
        const double k = 4.0 / 3.0 * std::tan((kPi - meet) / 4.0) * std::tan(meet / 2.0);
        ReachPoint(t1);
        m_path.CurveTo(m_ctm.Map(t1 + (corner - t1) * k), m_ctm.Map(t2 + (corner - t2) * k), m_ctm.Map(t2));
    }

    // The operators of the current transformation and its saving; false for any other.
    bool Transform(const std::string& op)
    {
        double v[6];
        if ((op == "cm" || op == "concat") && Take(6, v)) {
            m_ctm = Matrix::Of(v[0], v[1], v[2], v[3], v[4], v[5]).Then(m_ctm);
        } else if (op == "translate" && Take(2, v)) {
            m_ctm = Matrix::Of(1, 0, 0, 1, v[0], v[1]).Then(m_ctm);
        } else if (op == "scale" && Take(2, v)) {
            m_ctm = Matrix::Of(v[0], 0, 0, v[1], 0, 0).Then(m_ctm);
        } else if (op == "rotate" && Take(1, v)) {
            const double t = v[0] * kPi / 180.0;
            m_ctm = Matrix::Of(std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0).Then(m_ctm);
        } else if (op == "q" || op == "gsave") {
            m_saved.push_back(m_ctm);
        } else if ((op == "Q" || op == "grestore") && !m_saved.empty()) {
            m_ctm = m_saved.back();
            m_saved.pop_back();
        } else {
            return false;
        }
        return true;
    }

    // Skips white space, comments, strings and brackets; false at the end.
    bool NextToken(size_t& at, std::string& word)
    {
        const size_t n = m_text.size();
        while (at < n) {
            const char c = m_text[at];
            if (c == '%') {
                while (at < n && m_text[at] != '\n' && m_text[at] != '\r')
                    ++at;
            } else if (c == '(') {
                SkipString(at);
            } else if (c == '<' && at + 1 < n && m_text[at + 1] != '<') {
                while (at < n && m_text[at] != '>')
                    ++at;
                ++at;
            } else if (IsDelimiter(c)) {
                ++at;
            } else {
                const size_t from = at;
                while (at < n && !IsDelimiter(m_text[at]) && m_text[at] != '%' && m_text[at] != '(')
                    ++at;
                word.assign(m_text, from, at - from);
                return true;
            }
        }
        return false;
    }

    static bool IsDelimiter(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0 || c == '[' || c == ']' ||
               c == '{' || c == '}' || c == '<' || c == '>' || c == '/' || c == ')';
    }

    void SkipString(size_t& at)
    {
        int depth = 0;
        for (; at < m_text.size(); ++at) {
            const char c = m_text[at];
            if (c == '\\') {
                ++at;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                ++at;
                return;
            }
        }
    }

    const std::string& m_text;
    importgate::Gate& m_gate;
    EpsPath m_path;
    std::vector<double> m_stack;
    Matrix m_ctm;
    std::vector<Matrix> m_saved;
};

size_t PageDescriptionStart(const std::string& text)
{
    const size_t page = text.find("%%EndPageSetup");
    const size_t setup = text.find("%%EndSetup");
    return page < setup ? page : setup;
}

} // namespace importepsplt

int GetEps(CRingArray& out, char* path, tagIMPORTSKIPPED& skipped)
{
    std::string text;
    if (!importread::ReadWholeFile(path, text))
        return 0;
    CRingArray rings;
    importgate::Gate gate;
    const size_t start = importepsplt::PageDescriptionStart(text);
    if (start != std::string::npos)
        importepsplt::EpsReader(text, rings, gate).Run(start);
    out.RemoveAll();
    JoinImportedPaths(out, rings);
    gate.Tell(skipped);
    return 1;
}

int GetEps(CRingArray& out, char* path)
{
    tagIMPORTSKIPPED skipped;
    return GetEps(out, path, skipped);
}

namespace importepsplt {

// The lines of the path being drawn go to a figure array, which becomes a
// ring of the caller's set when the pen is lifted.
class FigureSink {
public:
    FigureSink(CRingArray& out, CFigureArray& path) : m_out(out), m_path(path) {}

    void AddLine(const CDPoint& from, const CDPoint& to) { m_path.Add(MakeLineFigure(from, to)); }
    bool HasOpenPath() const { return m_path.GetSizes() > 0; }
    void EndPath()
    {
        m_out.AddNewRing(m_path);
        m_path.RemoveAll();
    }

private:
    CRingArray& m_out;
    CFigureArray& m_path;
};

// Whether every point the command's pairs take the pen to is a finite number.
bool PairsStayFinite(const std::vector<double>& numbers, bool bRelative, CDPoint at)
{
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        const CDPoint pair(numbers[i] * kPlotterMm, numbers[i + 1] * kPlotterMm);
        at = bRelative ? at + pair : pair;
        if (!importgate::IsFinite(at))
            return false;
    }
    return true;
}

// A plotter's chord angle, in degrees, when a command gives none, and the
// least and most it takes.
const double kChordAngle = 5.0;
const double kLeastChordAngle = 0.5;
const double kMostChordAngle = 180.0;

double ChordAngle(const std::vector<double>& numbers, size_t nAt)
{
    if (numbers.size() <= nAt)
        return kChordAngle;
    return std::min(std::max(numbers[nAt], kLeastChordAngle), kMostChordAngle);
}

// A circle or arc of a plotter file, as a plotter draws it: chords from the
// start angle on through the sweep (degrees, positive counter-clockwise),
// each spanning the chord angle but the last, which ends the sweep. A
// negative radius sets every point half a turn round.
struct PlotArc {
    CDPoint centre;
    double radius = 0.0;
    double start = 0.0;
    double sweep = 0.0;
    double chord = kChordAngle;

    // Every point lies within the radius of the centre.
    bool Finite() const
    {
        return std::isfinite(std::fabs(centre.x) + std::fabs(radius)) &&
               std::isfinite(std::fabs(centre.y) + std::fabs(radius)) && std::isfinite(start) &&
               std::isfinite(sweep);
    }
    // As a double, as a sweep of many turns asks for more than any count holds.
    double Chords() const { return radius == 0.0 ? 0.0 : std::ceil(std::fabs(sweep) / chord - 1e-9); }
    // Whole turns are taken off first, as a sweep of many turns would lose its fraction.
    CDPoint At(double degrees) const { return ArcPieces(centre.x, centre.y, radius).At(std::fmod(degrees, 360.0)); }
    CDPoint End() const { return At(start + sweep); }
};

// The circle of CI about the pen, or the arc of AA or AR from the pen about
// a centre given absolute or relative to the pen; false when the command
// lacks a number it needs.
bool ReadArc(const std::string& name, const std::vector<double>& numbers, const CDPoint& pen, PlotArc& arc)
{
    if (name == "CI") {
        if (numbers.empty())
            return false;
        arc.centre = pen;
        arc.radius = numbers[0] * kPlotterMm;
        arc.sweep = 360.0;
        arc.chord = ChordAngle(numbers, 1);
        return true;
    }
    if (numbers.size() < 3)
        return false;
    const CDPoint given(numbers[0] * kPlotterMm, numbers[1] * kPlotterMm);
    arc.centre = name == "AR" ? pen + given : given;
    arc.radius = std::hypot(pen.x - arc.centre.x, pen.y - arc.centre.y);
    arc.start = std::atan2(pen.y - arc.centre.y, pen.x - arc.centre.x) * 180.0 / kPi;
    arc.sweep = numbers[2];
    arc.chord = ChordAngle(numbers, 3);
    return true;
}

// The chords from the point given on; a chord too short to tell its ends
// apart is left out and the next one starts where the last one drawn ended.
template <class SINK>
void DrawArc(SINK& sink, const PlotArc& arc, long long nChords, CDPoint from)
{
    const double step = arc.sweep < 0.0 ? -arc.chord : arc.chord;
    for (long long k = 1; k <= nChords; ++k) {
        const CDPoint to = k < nChords ? arc.At(arc.start + step * static_cast<double>(k)) : arc.End();
        if (to == from)
            continue;
        sink.AddLine(from, to);
        from = to;
    }
}

// CI draws its circle whatever the pen, as its own path: the pen goes to the
// circle lifted and back to the centre, which stays the pen's point. AA and
// AR draw with the pen as it is and leave the pen at the arc's end. A
// command without the numbers it needs, whose points are no finite numbers,
// or whose chords the points one file may place cannot hold, is left out and
// counted by its name, the pen staying where it was.
template <class SINK>
int ProcessArcCommand(SINK& sink, importgate::Gate& gate, const std::string& name,
                      const std::vector<double>& numbers, int bPenDown, int& bFirstPoint, CDPoint& current)
{
    PlotArc arc;
    if (!ReadArc(name, numbers, current, arc) || !arc.Finite()) {
        gate.LeaveOut(name);
        return 1;
    }
    const bool bCircle = name == "CI";
    const double chords = bCircle || bPenDown ? arc.Chords() : 0.0;
    const double most = static_cast<double>(importgate::kMostPoints) + 1.0;
    if (chords > 0.0 && !gate.Room(static_cast<long long>(std::min(chords, most)))) {
        gate.LeaveOut(name);
        return 1;
    }
    const long long nChords = static_cast<long long>(chords);
    if (bCircle) {
        if (sink.HasOpenPath())
            sink.EndPath();
        DrawArc(sink, arc, nChords, arc.At(arc.start));
        if (sink.HasOpenPath())
            sink.EndPath();
        return 1;
    }
    DrawArc(sink, arc, nChords, current);
    current = arc.End();
    bFirstPoint = 0;
    return 1;
}

// Where a command that draws and is passed over leaves the pen: the end of
// the last arc or curve it draws (relative ones from the pen), or where the
// pen stood for a rectangle or a wedge. False when the pen goes where only
// drawing the command would tell, on along a label or through encoded data.
bool PenAfterUnread(const std::string& name, const std::vector<double>& numbers, CDPoint& pen)
{
    if (name == "LB" || name == "PE")
        return false;
    auto point = [&](size_t k) { return CDPoint(numbers[k] * kPlotterMm, numbers[k + 1] * kPlotterMm); };
    if ((name == "AT" || name == "RT") && numbers.size() >= 4)
        pen = name == "RT" ? pen + point(2) : point(2);
    for (size_t k = 0; (name == "BZ" || name == "BR") && k + 5 < numbers.size(); k += 6)
        pen = name == "BR" ? pen + point(k + 4) : point(k + 4);
    return importgate::IsFinite(pen);
}

// A command that draws, which the reader passes over, is counted by its
// name. One that takes the pen elsewhere ends the path being drawn, so that
// the next line starts where the pen went; where that is only drawing the
// command would tell, the next pair given only places the pen.
template <class SINK>
int PassOverDrawing(SINK& sink, importgate::Gate& gate, const std::string& name, const std::vector<double>& numbers,
                    int& bFirstPoint, CDPoint& current)
{
    gate.LeaveOut(name);
    if (!importread::MovesPen(name))
        return 1;
    if (sink.HasOpenPath())
        sink.EndPath();
    CDPoint pen = current;
    if (!PenAfterUnread(name, numbers, pen)) {
        bFirstPoint = 1;
        return 1;
    }
    current = pen;
    bFirstPoint = 0;
    return 1;
}

// One command, its numbers read into the caller's list, which a file's
// commands share rather than each allocating its own. The lines drawn go to
// the sink, which ends a path when the pen is up. A command that would take
// the pen to a point that is no finite number, or draw once the points one
// file may place are spent, is left out and counted by its name, its pen and
// mode still taken.
template <class SINK>
int ProcessPlotCommand(SINK& sink, importgate::Gate& gate, char* buffer, int& nPos, int nEnd, int& bRelative,
                       int& bPenDown, int& bFirstPoint, CDPoint& current, char& labelEnd, std::vector<double>& numbers)
{
    numbers.clear();
    const int nStart = nPos;
    const importread::PlotRead read =
        importread::ReadPlotCommand(buffer, nPos, nEnd, numbers, bRelative, bPenDown, bFirstPoint, labelEnd);
    if (read == importread::kPlotArc)
        return ProcessArcCommand(sink, gate, importread::PlotCommandName(buffer, nStart), numbers, bPenDown,
                                 bFirstPoint, current);
    if (read == importread::kPlotDrawing)
        return PassOverDrawing(sink, gate, importread::PlotCommandName(buffer, nStart), numbers, bFirstPoint, current);
    if (read != importread::kPlotPen)
        return read == importread::kPlotMoreData ? 0 : 1;
    if (!bPenDown && sink.HasOpenPath())
        sink.EndPath();
    const long long nPairs = static_cast<long long>(numbers.size() / 2);
    if (!PairsStayFinite(numbers, bRelative, current) || (bPenDown && nPairs > 0 && !gate.Room(nPairs))) {
        gate.LeaveOut(importread::PlotCommandName(buffer, nStart));
        return 1;
    }
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        const CDPoint pair(numbers[i] * kPlotterMm, numbers[i + 1] * kPlotterMm);
        const CDPoint target = bRelative ? current + pair : pair;
        if (bFirstPoint) {
            bFirstPoint = 0;
        } else if (bPenDown && !(target == current)) {
            sink.AddLine(current, target);
        }
        current = target;
    }
    return 1;
}

} // namespace importepsplt

int ProcessCommand(CRingArray& out, CFigureArray& path, char* buffer, int& nPos, int, int nEnd, int& bRelative,
                   int& bPenDown, int& bFirstPoint, CDPoint& current)
{
    std::vector<double> numbers;
    importepsplt::FigureSink sink(out, path);
    importgate::Gate gate;
    char labelEnd = importread::kLabelEnd;
    return importepsplt::ProcessPlotCommand(sink, gate, buffer, nPos, nEnd, bRelative, bPenDown, bFirstPoint, current,
                                            labelEnd, numbers);
}

int GetPlt(CRingArray& out, CString& path, tagIMPORTSKIPPED& skipped)
{
    // Kept from one file to the next with its memory, as the join keeps its lists.
    importjoin::KeptLease<importjoin::LinePaths> lease;
    importjoin::LinePaths& paths = *lease;
    paths.Clear();
    int relative = 0, penDown = 0, firstPoint = 1;
    CDPoint current(0, 0);
    char labelEnd = importread::kLabelEnd;
    std::vector<double> numbers;
    importgate::Gate gate;
    bool bUnended = false;
    // A last command need not be ended: the terminator flushes it.
    if (!importread::ForEachCommandInFile(path, ";", [&](char* buffer, int& at, int end) {
            const int bDone = importepsplt::ProcessPlotCommand(paths, gate, buffer, at, end, relative, penDown,
                                                               firstPoint, current, labelEnd, numbers);
            bUnended = !bDone;
            return bDone;
        }))
        return 0;
    importread::CountUnendedLabel(gate, bUnended);
    paths.EndPath();
    out.RemoveAll();
    // The ring tables take their room once instead of growing step by step.
    out.SetSizes(0, paths.Count());
    importjoin::JoinLinePaths(out, paths);
    gate.Tell(skipped);
    importread::TellPlotReads(skipped, "PU, PD, PA, PR, CI, AA, AR", true);
    return 1;
}

int GetPlt(CRingArray& out, CString& path)
{
    tagIMPORTSKIPPED skipped;
    return GetPlt(out, path, skipped);
}
