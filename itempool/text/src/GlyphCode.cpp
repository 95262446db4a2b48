/*
 * Turns the command bytes of a glyph record into rings of line and curve figures. The low four
 * bits of a command choose the action: 0 sets a start, 1 draws a line, 3 a curve from three full
 * points, 4 and 5 set the control points that 6 uses for a curve, 14 ends a path and 15 the
 * record. GetQZPSWord reads little-endian points and insists on a start before drawing;
 * ReadPS6Word reads big-endian ones and does not. Both gather figures in a path and pass it to the
 * rings when it is finished.
 */
#include <itempool/OwnFont.h>

#include <geomstore/Figure.h>

namespace glyphcode {

// Reads the bytes of one glyph record, every read checked against its end.
class CReader {
public:
    CReader(const char* data, int length)
        : m_pData(reinterpret_cast<const BYTE*>(data)), m_nLength(length), m_nPos(0)
    {
    }

    bool AtEnd() const { return m_nPos >= m_nLength; }
    int Left() const { return m_nLength - m_nPos; }
    bool Byte(int& value)
    {
        if (Left() < 1)
            return false;
        value = m_pData[m_nPos++];
        return true;
    }
    bool Int16(int& value, bool bigEndian)
    {
        // The cast to short below supplies the sign: the bytes FF FE give -2 when big-endian and
        // -257 when little-endian. With fewer than two bytes left, neither the value nor the
        // position changes.
        if (Left() < 2)
            return false;
        const BYTE a = m_pData[m_nPos], b = m_pData[m_nPos + 1];
        m_nPos += 2;
        value = static_cast<short>(bigEndian ? (a << 8) | b : (b << 8) | a);
        return true;
    }
    bool Point(CDPoint& p, bool bigEndian)
    {
        int x = 0, y = 0;
        if (!Int16(x, bigEndian) || !Int16(y, bigEndian))
            return false;
        p = CDPoint(x, y);
        return true;
    }
    // The short form: the command byte's bits 6-7 and 4-5 give the high parts.
    bool ShortPoint(CDPoint& p, int command)
    {
        // The high parts run from -1 to 2, so a coordinate spans -256 to 767. Command 0x91 holds 2
        // and 1 in these bits; with the bytes 10 and 20 the point is (256 + 10, 0 + 20), or (266,
        // 20).
        int x = 0, y = 0;
        if (!Byte(x) || !Byte(y))
            return false;
        p = CDPoint((((command >> 6) & 3) - 1) * 256 + x, (((command >> 4) & 3) - 1) * 256 + y);
        return true;
    }

private:
    const BYTE* m_pData;
    int m_nLength;
    int m_nPos;
};

bool HasPoint(int command)
{
    const int c = command & 0x0F;
    return c == 0 || c == 1 || c == 4 || c == 5 || c == 6;
}

// The first code's short form is x = hi * 256 + byte - 256; the second's
// (hi - 1) * 256 + byte: the same value, so both share one reading.
bool ReadCommandPoint(CReader& in, int command, bool bigEndian, CDPoint& p)
{
    // A command below 16 has no high bits set, which marks the full form. The short form therefore
    // cannot express a point with both coordinates negative.
    if (command < 16)
        return in.Point(p, bigEndian);
    return in.ShortPoint(p, command);
}

// The figures of a first-code path; a closing line is added when its last
// end differs from its first start.
void CloseFirstCodePath(CRingArray& rings, CFigureArray& path)
{
    const int n = path.GetSizes();
    if (n == 0)
        return;
    const CDPoint start = path[0].p0, end = path[n - 1].p3;
    if (start != end)
        path.Add(MakeLineFigure(end, start));
    rings.AddNewRing(path);
    path.RemoveAll();
}

void FinishSecondCodePath(CRingArray& rings, CFigureArray& path)
{
    if (path.GetSizes() > 0)
        rings.AddNewRing(path);
    path.RemoveAll();
}

} // namespace glyphcode

// Returns length on success, and 0 for a cut-off point, for drawing without an open path or for
// surplus data. The rings are added to without being cleared, and those finished before a failure
// stay in, so clearing them is up to the caller.
int GetQZPSWord(CRingArray& rings, const char* data, int length)
{
    glyphcode::CReader in(data, length);
    CFigureArray path;
    bool open = false;
    CDPoint current, control1, control2, p;
    while (!in.AtEnd()) {
        int command = 0;
        // The result can be ignored, since the loop condition has made sure of one byte.
        in.Byte(command);
        const int kind = command & 0x0F;
        if (glyphcode::HasPoint(kind) && !glyphcode::ReadCommandPoint(in, command, false, p))
            return 0;
        if ((kind == 1 || kind == 3 || kind == 4 || kind == 5 || kind == 6) && !open)
            return 0;
        switch (kind) {
        case 0:
            // Drops the figures of a path that no 14 has closed.
            path.RemoveAll();
            open = true;
            current = p;
            break;
        case 1:
            path.Add(MakeLineFigure(current, p));
            current = p;
            break;
        case 3: {
            CDPoint a, b, e;
            if (!in.Point(a, false) || !in.Point(b, false) || !in.Point(e, false))
                return 0;
            // The inner points lie one third and two thirds of the way from a to b: with x values
            // 0 and 3 they get 1 and 2.
            path.Add(MakeBezierFigure(current, (a * 2.0 + b) / 3.0, (a + b * 2.0) / 3.0, e));
            current = e;
            break;
        }
        case 4:
            control1 = p;
            break;
        case 5:
            control2 = p;
            break;
        case 6:
            path.Add(MakeBezierFigure(current, control1, control2, p));
            current = p;
            break;
        case 14:
            glyphcode::CloseFirstCodePath(rings, path);
            open = false;
            break;
        case 15:
            // One spare byte after the end command is accepted, two or more are not.
            return in.Left() > 1 ? 0 : length;
        default:
            break;
        }
    }
    return length;
}

// Clears the rings at the start and again on failure, so the caller gets the rings of a whole
// record or none. Empty data counts as success.
int ReadPS6Word(CRingArray& rings, const char* data, int length)
{
    rings.RemoveAll();
    glyphcode::CReader in(data, length);
    CFigureArray path;
    CDPoint current, control1, control2, p;
    while (!in.AtEnd()) {
        int command = 0;
        in.Byte(command);
        const int kind = command & 0x0F;
        if (glyphcode::HasPoint(kind) && !glyphcode::ReadCommandPoint(in, command, true, p)) {
            rings.RemoveAll();
            return 0;
        }
        // Tested ahead of the switch, so that break leaves the loop and the last path is still
        // finished below it.
        if (kind == 15)
            break;
        switch (kind) {
        case 0:
            // Unlike in GetQZPSWord, a new start keeps the path drawn so far.
            glyphcode::FinishSecondCodePath(rings, path);
            current = p;
            break;
        case 1:
            path.Add(MakeLineFigure(current, p));
            current = p;
            break;
        case 3: {
            CDPoint a, b, e;
            if (!in.Point(a, false) || !in.Point(b, false) || !in.Point(e, false)) {
                rings.RemoveAll();
                return 0;
            }
            // Here a and b are the control points as they stand.
            path.Add(MakeBezierFigure(current, a, b, e));
            current = e;
            break;
        }
        case 4:
            control1 = p;
            break;
        case 5:
            control2 = p;
            break;
        case 6:
            path.Add(MakeBezierFigure(current, control1, control2, p));
            current = p;
            break;
        case 14:
            glyphcode::FinishSecondCodePath(rings, path);
            break;
        default:
            break;
        }
    }
    glyphcode::FinishSecondCodePath(rings, path);
    return 1;
}
