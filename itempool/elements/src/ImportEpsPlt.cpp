#include <itempool/ImportFiles.h>

#include "ImportRead.h"

#include <geomstore/FigureMeasure.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace importepsplt {

const double kPointMm = 25.4 / 72.0;
const double kPlotterMm = 25.4 / 1016.0;

// The page's transformation: (x, y) goes to (a x + c y + e, b x + d y + f).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    CDPoint Map(double x, double y) const { return CDPoint(a * x + c * y + e, b * x + d * y + f); }
    CDPoint MapVector(double x, double y) const { return CDPoint(a * x + c * y, b * x + d * y); }
    Matrix Then(const Matrix& outer) const
    {
        Matrix m;
        m.a = a * outer.a + b * outer.c;
        m.b = a * outer.b + b * outer.d;
        m.c = c * outer.a + d * outer.c;
        m.d = c * outer.b + d * outer.d;
        m.e = e * outer.a + f * outer.c + outer.e;
        m.f = e * outer.b + f * outer.d + outer.f;
        return m;
    }
};

CDPoint ToMm(const CDPoint& p)
{
    return CDPoint(p.x * kPointMm, p.y * kPointMm);
}

// The current path of the page description, in transformed points.
class EpsPath {
public:
    explicit EpsPath(CRingArray& rings) : m_rings(rings) {}

    void MoveTo(const CDPoint& p)
    {
        Finish();
        m_start = m_current = p;
    }
    void LineTo(const CDPoint& p)
    {
        m_figures.Add(MakeLineFigure(ToMm(m_current), ToMm(p)));
        m_current = p;
    }
    void CurveTo(const CDPoint& p1, const CDPoint& p2, const CDPoint& p3)
    {
        tagFIGURE curve;
        curve.nType = FIGURE_BEZIER;
        curve.p0 = ToMm(m_current);
        curve.p1 = ToMm(p1);
        curve.p2 = ToMm(p2);
        curve.p3 = ToMm(p3);
        m_figures.Add(curve);
        m_current = p3;
    }
    // The ring is closed back to where its path started.
    void Close()
    {
        if (m_figures.GetSizes() > 0 && !(ToMm(m_current) == ToMm(m_start)))
            LineTo(m_start);
        Finish();
        m_current = m_start;
    }
    void Finish()
    {
        if (m_figures.GetSizes() > 0)
            m_rings.AddNewRing(m_figures);
        m_figures.RemoveAll();
    }
    void Discard() { m_figures.RemoveAll(); }
    const CDPoint& Current() const { return m_current; }

private:
    CRingArray& m_rings;
    CFigureArray m_figures;
    CDPoint m_start;
    CDPoint m_current;
};

// Reads the page description token by token: numbers go on the operand
// stack, operators take theirs from it, comments and strings are passed over.
class EpsReader {
public:
    EpsReader(const std::string& text, CRingArray& rings) : m_text(text), m_path(rings) {}

    void Run(size_t nFrom)
    {
        size_t at = nFrom;
        std::string word;
        while (NextToken(at, word)) {
            char* end = nullptr;
            const double value = std::strtod(word.c_str(), &end);
            if (end != word.c_str() && *end == 0) {
                m_stack.push_back(value);
                continue;
            }
            Operator(word);
            m_stack.clear();
        }
        m_path.Finish();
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
        } else if (op == "n" || op == "newpath") {
            m_path.Discard();
        } else if ((op == "cm" || op == "concat") && Take(6, v)) {
            Matrix m;
            m.a = v[0], m.b = v[1], m.c = v[2], m.d = v[3], m.e = v[4], m.f = v[5];
            m_ctm = m.Then(m_ctm);
        } else if (op == "q" || op == "gsave") {
            m_saved.push_back(m_ctm);
        } else if ((op == "Q" || op == "grestore") && !m_saved.empty()) {
            m_ctm = m_saved.back();
            m_saved.pop_back();
        }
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

bool SamePoint(const CDPoint& a, const CDPoint& b)
{
    return a == b;
}

CDPoint FirstPoint(CFigureArray& figures)
{
    return figures.GetAt(0).p0;
}

CDPoint LastPoint(CFigureArray& figures)
{
    return figures.GetAt(figures.GetSizes() - 1).p3;
}

void AppendFigures(CFigureArray& to, CFigureArray& from)
{
    for (int i = 0; i < from.GetSizes(); ++i)
        to.Add(from.GetAt(i));
}

} // namespace importepsplt

int GetEps(CRingArray& out, char* path)
{
    std::string text;
    if (!importread::ReadWholeFile(path, text))
        return 0;
    CRingArray rings;
    const size_t start = importepsplt::PageDescriptionStart(text);
    if (start != std::string::npos)
        importepsplt::EpsReader(text, rings).Run(start);
    out.RemoveAll();
    JoinImportedPaths(out, rings);
    return 1;
}

int ProcessCommand(CRingArray& out, CFigureArray& path, char* buffer, int& nPos, int, int nEnd, int& bRelative,
                   int& bPenDown, int& bFirstPoint, CDPoint& current)
{
    using namespace importepsplt;
    std::vector<double> numbers;
    const int read = importread::ReadPlotCommand(buffer, nPos, nEnd, numbers, bRelative, bPenDown, bFirstPoint);
    if (read < 2)
        return read;
    if (!bPenDown && path.GetSizes() > 0) {
        out.AddNewRing(path);
        path.RemoveAll();
    }
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        const CDPoint pair(numbers[i] * kPlotterMm, numbers[i + 1] * kPlotterMm);
        const CDPoint target = bRelative ? current + pair : pair;
        if (bFirstPoint) {
            bFirstPoint = 0;
        } else if (bPenDown && !(target == current)) {
            path.Add(MakeLineFigure(current, target));
        }
        current = target;
    }
    return 1;
}

int GetPlt(CRingArray& out, CString& path)
{
    std::string text;
    if (!importread::ReadWholeFile(path, text))
        return 0;
    // A last command need not be ended: the terminator flushes it.
    text += ';';
    CRingArray rings;
    CFigureArray figures;
    int relative = 0, penDown = 0, firstPoint = 1;
    CDPoint current(0, 0);
    importread::ForEachCommand(text, [&](char* buffer, int& at, int end) {
        return ProcessCommand(rings, figures, buffer, at, 0, end, relative, penDown, firstPoint, current);
    });
    if (figures.GetSizes() > 0)
        rings.AddNewRing(figures);
    out.RemoveAll();
    JoinImportedPaths(out, rings);
    return 1;
}

void JoinImportedPaths(CRingArray& out, CRingArray& in)
{
    using namespace importepsplt;
    const int count = in.GetRingNumbers();
    std::vector<char> taken(static_cast<size_t>(count), 0);
    CFigureArray chain, ring;
    for (int i = 0; i < count; ++i) {
        if (taken[i] || in.GetRingFigureNumber(i) == 0)
            continue;
        taken[i] = 1;
        in.GetRing(chain, i);
        const CDPoint start = FirstPoint(chain);
        CDPoint end = LastPoint(chain);
        for (int j = i + 1; j < count; ++j) {
            if (SamePoint(start, end))
                break;
            if (taken[j] || in.GetRingFigureNumber(j) == 0)
                continue;
            in.GetRing(ring, j);
            if (SamePoint(FirstPoint(ring), LastPoint(ring))) {
                out.AddNewRing(ring);
                taken[j] = 1;
                continue;
            }
            const bool forward = SamePoint(FirstPoint(ring), end);
            if (!forward && !SamePoint(LastPoint(ring), end))
                continue;
            if (!forward)
                ReverseFigureArray(ring);
            AppendFigures(chain, ring);
            taken[j] = 1;
            end = LastPoint(chain);
            j = i;
        }
        out.AddNewRing(chain);
    }
}
