// Machine text files of engraving results: G-code with and without line
// numbers, HPGL in 2D and 3D, and DXF 3D polylines, in page millimetres
// placed on the machine's origin and axes.
#include <itempool/GraveManager.h>
#include <itempool/GraveOutput.h>
#include <itempool/ImportFiles.h>
#include <itempool/ItemPool.h>

#include "GravePassDepth.h"
#include "GravePictureLines.h"

#include <geomstore/EngraverPath.h>

#include <geomath/Matric.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace gravemachinetext {

const double TXT_EPS = 1e-5;
const double TXT_MIN_PRECISION = 0.001;
const int TXT_DXF_FIRST_HANDLE = 63;
const int TXT_KIND_ENGRAVE = 1;
// A standard interpreter refuses a feed move before a feed rate is set, and
// reads positions in whatever unit it was left in: a G-code file without a
// head of the user's names its unit and sets this feed, in millimetres or
// inches a minute.
const char* const GCODE_HEAD_MM = "G21 F1000";
const char* const GCODE_HEAD_INCH = "G20 F40";
// An arc turns less than a whole circle, so that its ends never meet.
const double ARC_MAX_SWEEP = 2 * 3.14159265 - 0.1;

void PutText(CFile& file, const char* psz) { file.Write(psz, static_cast<UINT>(strlen(psz))); }

void PutLine(CFile& file, const char* pszFormat, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(buffer, sizeof(buffer), pszFormat, args);
    va_end(args);
    PutText(file, buffer);
}

// HPGL counts in 1/40 mm (1016 to the inch), rounded to the nearest unit,
// halves away from zero, so that a depth below the work is written as deep
// as a height above it is high.
const double PLOT_UNITS_PER_MM = 40.0;

int ToPlotUnits(double v) { return static_cast<int>(std::lround(v * PLOT_UNITS_PER_MM)); }

bool Differs(double a, double b) { return !(std::fabs(a - b) <= TXT_EPS); }

bool IsGCode(int nKind) { return nKind == GRAVEFILE_GCODE_NUMBERED || nKind == GRAVEFILE_GCODE; }

bool IsHpgl3D(int nKind) { return nKind == GRAVEFILE_HPGL_3D || nKind == GRAVEFILE_HPGL_3D_ABSOLUTE; }

// A height above the work and a depth into it as written: the configuration
// says which way z runs downward.
double TxtUp(const tagGRAVEFILEPARA& para, double z) { return para.bZPositive ? -z : z; }
double TxtDown(const tagGRAVEFILEPARA& para, double z) { return para.bZPositive ? z : -z; }

bool SameTxtPoint(const C3DDPoint& a, const C3DDPoint& b)
{
    return !Differs(a.x, b.x) && !Differs(a.y, b.y) && !Differs(a.z, b.z);
}

// No point has been written yet: every axis counts as changed.
C3DDPoint NoPoint()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return C3DDPoint(nan, nan, nan);
}

std::string Number(double v, int nDecimals)
{
    char buffer[64];
    snprintf(buffer, sizeof(buffer), "%.*f", nDecimals, v);
    return buffer;
}

std::string AllAxes(const C3DDPoint& p, int nDecimals)
{
    return "X" + Number(p.x, nDecimals) + " Y" + Number(p.y, nDecimals) + " Z" + Number(p.z, nDecimals) + " ";
}

// The axes that differ from the previous point written.
std::string ChangedAxes(const C3DDPoint& p, const C3DDPoint& previous, int nDecimals)
{
    std::string axes;
    if (Differs(p.x, previous.x))
        axes += "X" + Number(p.x, nDecimals) + " ";
    if (Differs(p.y, previous.y))
        axes += "Y" + Number(p.y, nDecimals) + " ";
    if (Differs(p.z, previous.z))
        axes += "Z" + Number(p.z, nDecimals) + " ";
    return axes;
}

// 3D HPGL with absolute moves: PA moves with the pen as it stands. A rapid
// move to the work's top leaves the pen down there for the feed moves that
// follow; one that gets there sideways travels with the pen up first, so that
// the way between two cuts, a picture's gap between two dark runs, is not cut.
void WriteAbsoluteMove(CFile& file, int x, int y, int z, int bRapid, bool bSideways)
{
    if (!bRapid) {
        PutLine(file, "PA%d,%d,%d;\r\n", x, y, z);
        return;
    }
    if (z != 0) {
        PutLine(file, "PU%d,%d,%d;\r\n", x, y, z);
        return;
    }
    if (bSideways)
        PutLine(file, "PU%d,%d,%d;\r\nPD;\r\n", x, y, z);
    else
        PutLine(file, "PD;\r\nPA%d,%d,%d;\r\n", x, y, z);
}

void WriteHead(CFile& file, tagGRAVEFILEPARA& para)
{
    switch (para.nFileKind) {
    case GRAVEFILE_HPGL:
        PutText(file, "IN;\r\n");
        for (int pen = 1; pen <= 8; ++pen)
            PutLine(file, "VS32,%d;\r\n", pen);
        PutText(file, "WU0;\r\n");
        for (int pen = 1; pen <= 8; ++pen)
            PutLine(file, "PW0.350,%d;\r\n", pen);
        PutText(file, "SP1;\r\nLT;\r\n");
        break;
    case GRAVEFILE_HPGL_3D:
        PutText(file, "IN;ZZ1;PA;SP1;\r\n");
        break;
    case GRAVEFILE_DXF:
        PutText(file, "0\r\nSECTION\r\n2\r\nENTITIES\r\n");
        break;
    case GRAVEFILE_HPGL_3D_ABSOLUTE:
        PutText(file, ";IN;PU;ZZ1;PA;\r\nSF10,5;VS50,50;\r\nSP1;\r\n");
        break;
    case GRAVEFILE_GCODE_NUMBERED:
    case GRAVEFILE_GCODE:
        PutLine(file, "%s\r\n", para.nUnit == 1 ? GCODE_HEAD_INCH : GCODE_HEAD_MM);
        break;
    default:
        break;
    }
}

void WriteTail(CFile& file, tagGRAVEFILEPARA& para, int nCounter)
{
    switch (para.nFileKind) {
    case GRAVEFILE_GCODE_NUMBERED:
        PutLine(file, "N%d M2\r\n", nCounter);
        break;
    case GRAVEFILE_HPGL:
    case GRAVEFILE_HPGL_3D:
        PutText(file, "SP0;\r\n");
        break;
    case GRAVEFILE_GCODE:
        PutText(file, "G0 X0.0 Y0.0\r\nM2\r\n");
        break;
    case GRAVEFILE_DXF:
        PutText(file, "0\r\nENDSEC\r\n0\r\nEOF\r\n");
        break;
    case GRAVEFILE_HPGL_3D_ABSOLUTE:
        PutText(file, "SP;\r\n");
        break;
    default:
        break;
    }
}

// Whether a G-code head sets a spindle speed and leaves the spindle to be
// started: an S word above 0 and no M3 or M4, comments left out.
bool HeadAwaitsSpindleStart(const char* pszHead, size_t nField)
{
    std::string head(pszHead, strnlen(pszHead, nField));
    const int nEnd = static_cast<int>(head.size());
    bool bSpeed = false;
    bool bStarted = false;
    bool bComment = false;
    for (int i = 0; i < nEnd; ++i) {
        const char c = head[i];
        if (bComment || c == '(') {
            bComment = c != ')';
            continue;
        }
        if (c == ';') {
            while (i + 1 < nEnd && head[i + 1] != '\n')
                ++i;
            continue;
        }
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (letter != 'S' && letter != 'M')
            continue;
        int at = i + 1;
        const double value = ReadGCodeNumber(&head[0], at, 0, nEnd);
        if (letter == 'S')
            bSpeed = bSpeed || value > 0.0;
        else
            bStarted = bStarted || value == 3.0 || value == 4.0;
    }
    return bSpeed && !bStarted;
}

// Where the tool stands when a file starts is not known: often on the work's
// top, where it was set to zero. Before its first move, which goes sideways,
// a file lifts the tool straight up, on the side of z the configuration says
// is up: G-code to the lift distance, after the head has set its units and
// modes; 3D HPGL, which moves only to whole points, by the lift distance.
// A head that sets a spindle speed without starting the spindle has it
// started once the tool is up, so that it never turns against the work.
void WriteStartLift(CFile& file, const tagGRAVEFILEPARA& para, C3DDPoint& last, int& nCounter)
{
    if (IsHpgl3D(para.nFileKind)) {
        PutLine(file, "PR;PU0,0,%d;PA;\r\n", ToPlotUnits(TxtUp(para, para.dSafeHeight)));
        return;
    }
    if (!IsGCode(para.nFileKind))
        return;
    C3DDPoint lift(0.0, 0.0, TxtUp(para, para.dSafeHeight));
    ChangeUnit(lift, para.nUnit);
    const std::string z = "Z" + Number(lift.z, para.nDecimals) + " ";
    const bool bSpindle = para.bUserHead && HeadAwaitsSpindleStart(para.szHead, sizeof(para.szHead));
    if (para.nFileKind == GRAVEFILE_GCODE_NUMBERED) {
        PutLine(file, "N%d G0 %s\r\n", nCounter++, z.c_str());
        if (bSpindle)
            PutLine(file, "N%d M3\r\n", nCounter++);
    } else {
        PutLine(file, "G0 %s\r\n", z.c_str());
        if (bSpindle)
            PutText(file, "M3\r\n");
    }
    last.z = lift.z;
}

// The stored text up to its zero, never past the field.
void WriteUserText(CFile& file, const char* pszText, size_t nField)
{
    file.Write(pszText, static_cast<UINT>(strnlen(pszText, nField)));
}

// A head typed without a line end would run into the first move ("F600G0 X10"): it gets one.
void WriteUserHead(CFile& file, const tagGRAVEFILEPARA& para)
{
    const size_t nLength = strnlen(para.szHead, sizeof(para.szHead));
    WriteUserText(file, para.szHead, sizeof(para.szHead));
    if (nLength > 0 && para.szHead[nLength - 1] != '\n')
        PutText(file, "\r\n");
}

// Points at most the segment limit apart, on the straight segments.
void LimitSegments(CArray<C3DDPoint, C3DDPoint>& points, const tagGRAVEFILEPARA& para)
{
    const double M = para.dMaxSegment;
    if (!para.bLimitSegment || !(M > TXT_EPS) || points.GetSize() < 2)
        return;
    CArray<C3DDPoint, C3DDPoint> out;
    out.SetSize(0, points.GetSize() * 2);
    out.Add(points[0]);
    for (INT_PTR i = 1; i < points.GetSize(); ++i) {
        const C3DDPoint a = points[i - 1];
        const C3DDPoint b = points[i];
        const double L = (b - a).GetLength();
        for (int k = 1; k < L / M; ++k)
            out.Add(a + (b - a) * (k * M / L));
        out.Add(b);
    }
    points.RemoveAll();
    points.Append(out);
}

double Cross(const CDPoint& a, const CDPoint& b) { return a.x * b.y - a.y * b.x; }

double Dot(const CDPoint& a, const CDPoint& b) { return a.x * b.x + a.y * b.y; }

CDPoint PlanOf(const C3DDPoint& p) { return CDPoint(p.x, p.y); }

// The circle through three points; false when they lie on a line.
bool CircleThrough(CDPoint& centre, const CDPoint& a, const CDPoint& b, const CDPoint& c)
{
    const CDPoint ab = b - a;
    const CDPoint ac = c - a;
    const double d = 2 * Cross(ab, ac);
    if (std::fabs(d) <= TXT_EPS * (ab.GetLength() + ac.GetLength()))
        return false;
    const double lb = Dot(ab, ab);
    const double lc = Dot(ac, ac);
    centre = a + CDPoint((ac.y * lb - ab.y * lc) / d, (ab.x * lc - ac.x * lb) / d);
    return true;
}

struct tagTXTARC {
    CDPoint centre;
    int bClockwise;
};

// How far the arc of radius R about the centre, from the direction of a to
// that of b, strays from the straight move a-b: at its ends no further than
// the points lie off the circle, in between most where the chord is nearest
// the centre. A point off the circle and the sag of the chord add up, so
// both are measured against the arc, not each against the tolerance.
double ArcOffChord(const CDPoint& centre, double R, const CDPoint& a, const CDPoint& b)
{
    const CDPoint u = a - centre;
    const CDPoint d = b - a;
    double worst = std::max(std::fabs(u.GetLength() - R), std::fabs((b - centre).GetLength() - R));
    const double length2 = Dot(d, d);
    if (length2 <= 0.0)
        return worst;
    const double t = -Dot(u, d) / length2;
    if (t > 0.0 && t < 1.0)
        worst = std::max(worst, std::fabs(R - (u + d * t).GetLength()));
    return worst;
}

// Whether the straight moves through points first to last, all at one depth,
// follow one arc within the tolerance: every point of the arc lies within it
// of the moves it replaces, and the points go round it one way. A run that
// keeps within the tolerance of its chord is left to straight moves.
bool FitArc(tagTXTARC& arc, const std::vector<C3DDPoint>& pts, int first, int last, double tol)
{
    if (last - first < 2 || Differs(pts[last].z, pts[first].z))
        return false;
    const CDPoint a = PlanOf(pts[first]);
    const CDPoint c = PlanOf(pts[last]);
    if (!CircleThrough(arc.centre, a, PlanOf(pts[(first + last) / 2]), c))
        return false;
    const double R = (a - arc.centre).GetLength();
    const double chord = (c - a).GetLength();
    double sweep = 0.0;
    double bend = 0.0;
    for (int k = first; k < last; ++k) {
        if (Differs(pts[k + 1].z, pts[first].z))
            return false;
        const CDPoint u = PlanOf(pts[k]) - arc.centre;
        const CDPoint v = PlanOf(pts[k + 1]) - arc.centre;
        const double turn = std::atan2(Cross(u, v), Dot(u, v));
        if (turn == 0.0 || (k > first && (turn > 0) != (sweep > 0)))
            return false;
        sweep += turn;
        if (ArcOffChord(arc.centre, R, PlanOf(pts[k]), PlanOf(pts[k + 1])) > tol)
            return false;
        if (chord > TXT_EPS)
            bend = std::max(bend, std::fabs(Cross(c - a, PlanOf(pts[k + 1]) - a)) / chord);
    }
    arc.bClockwise = sweep < 0;
    return std::fabs(sweep) < ARC_MAX_SWEEP && bend > tol;
}

// One arc move of the G-code kinds to the end point, about the centre (x and
// y on the machine, in millimetres), its centre given from the previous point.
void WriteTxtArc(CFile& file, const C3DDPoint& end, const tagTXTARC& arc, C3DDPoint* pPrevious,
                 const tagGRAVEFILEPARA& para, int* pCounter)
{
    C3DDPoint p = end;
    C3DDPoint centre(arc.centre.x, arc.centre.y, end.z);
    ChangeUnit(p, para.nUnit);
    ChangeUnit(centre, para.nUnit);
    const int nDecimals = para.nDecimals;
    const std::string ij = "I" + Number(centre.x - pPrevious->x, nDecimals) + " J" +
                           Number(centre.y - pPrevious->y, nDecimals) + " ";
    const int nCode = arc.bClockwise ? 2 : 3;
    if (para.nFileKind == GRAVEFILE_GCODE_NUMBERED)
        PutLine(file, "N%d G%d %s%s\r\n", *pCounter, nCode, AllAxes(p, nDecimals).c_str(), ij.c_str());
    else
        PutLine(file, "G%d %s%s\r\n", nCode, ChangedAxes(p, *pPrevious, nDecimals).c_str(), ij.c_str());
    ++*pCounter;
    *pPrevious = p;
}

struct tagTXTWRITE {
    CFile& file;
    tagGRAVEFILEPARA& para;
    CMatric& matrix;
    C3DDPoint& last;
    int& counter;
    std::vector<C3DDPoint>& pass;

    double Up(double z) const { return TxtUp(para, z); }
    double Down(double z) const { return TxtDown(para, z); }
    C3DDPoint OnMachine(C3DDPoint p) const { return ChangeCor(p, para.nOrigin, para.nDirection, para.rcArea, matrix); }
    void Move(C3DDPoint p, int bRapid)
    {
        WriteTxtPoint(file, &p, &last, para.nFileKind, para.nDecimals, para.nUnit, &counter, bRapid);
    }
    int FeedRapid() const { return para.nFileKind == GRAVEFILE_HPGL_3D_ABSOLUTE; }
    double Precision() const { return para.dPrecision > TXT_MIN_PRECISION ? para.dPrecision : TXT_MIN_PRECISION; }

    // The feed moves through the pass's points; with arcs asked for in
    // G-code, the longest runs that follow one arc become arc moves.
    void WritePass()
    {
        const int n = static_cast<int>(pass.size());
        if (!para.bUseArc || !IsGCode(para.nFileKind)) {
            for (const C3DDPoint& p : pass)
                Move(p, 0);
            return;
        }
        Move(pass[0], 0);
        tagTXTARC arc = {};
        tagTXTARC fit = {};
        for (int i = 0; i + 1 < n;) {
            int best = -1;
            for (int j = i + 2; j < n && FitArc(fit, pass, i, j, Precision()); ++j) {
                best = j;
                arc = fit;
            }
            if (best < 0) {
                Move(pass[++i], 0);
                continue;
            }
            WriteTxtArc(file, pass[best], arc, &last, para, &counter);
            i = best;
        }
    }

    // The passes over points already on the machine (bPlaced) or still on the page.
    void Passes(CArray<C3DDPoint, C3DDPoint>& points, const std::vector<double>& limits, int bPlaced)
    {
        const INT_PTR n = points.GetSize();
        int u = 0;
        for (size_t k = 0; k < limits.size(); ++k) {
            const double c = limits[k];
            // PA feeds with the pen as it is, and a retract leaves it up: a
            // pass after it would travel through the work.
            if (k > 0 && para.nFileKind == GRAVEFILE_HPGL_3D_ABSOLUTE)
                PutText(file, "PD;\r\n");
            if (SameTxtPoint(points[0], points[n - 1]))
                u = 0;
            pass.clear();
            for (INT_PTR k = 0; k < n; ++k) {
                C3DDPoint p = points[u % 2 ? n - 1 - k : k];
                p.z = Down(p.z < c ? p.z : c);
                pass.push_back(bPlaced ? p : OnMachine(p));
            }
            WritePass();
            ++u;
            const C3DDPoint& end = pass.back();
            Move(C3DDPoint(end.x, end.y, Up(para.dSafeHeight)), FeedRapid());
        }
    }
};

// What the record form writes: the paths or else the rings that belong to a
// region (numbered from 1), or else the picture.
bool HasCuts(const tagGRAVEDATA* pData)
{
    if (pData->PathCounts.GetSize() > 0) {
        for (INT_PTR k = 0; k < pData->PathCounts.GetSize(); ++k) {
            if (pData->PathCounts[k] > 0 && pData->RegionNumbers[k] > 0)
                return true;
        }
        return false;
    }
    if (pData->Rings.GetRingNumbers() > 0) {
        for (int i = 0; i < pData->Rings.GetRingNumbers(); ++i) {
            if (pData->Rings.GetRingFigureNumber(i) > 0 && pData->RegionNumbers[i] > 0)
                return true;
        }
        return false;
    }
    return pData->hPicture != nullptr;
}

int IntOf(const double& field)
{
    int n = 0;
    memcpy(&n, &field, sizeof(n));
    return n;
}

} // namespace gravemachinetext

void ChangeUnit(C3DDPoint& point, int nUnit)
{
    if (nUnit == 1)
        point /= 25.4;
}

C3DDPoint ChangeCor(C3DDPoint& point, int nOrigin, int nDirection, CDRect& area, CMatric& matrix)
{
    const CDPoint q = CDPoint(point.x, point.y) * matrix;
    point.x = q.x;
    point.y = q.y;
    if (nDirection != 0 && nDirection != 1)
        return point;
    const double W = area.right - area.left;
    const double H = area.bottom - area.top;
    CDPoint r = q;
    switch (nOrigin) {
    case 1:
        r = CDPoint(W - q.x, q.y);
        break;
    case 2:
        r = CDPoint(q.x, H - q.y);
        break;
    case 3:
        r = CDPoint(W - q.x, H - q.y);
        break;
    case 4:
        r = CDPoint(q.x - W / 2, H / 2 - q.y);
        break;
    default:
        break;
    }
    if (nDirection == 1)
        r = CDPoint(r.y, r.x);
    return C3DDPoint(r.x, r.y, point.z);
}

void WriteDxfPolylineHead(CFile& file, int* pHandle)
{
    using namespace gravemachinetext;
    // Flag 8 makes it a 3D polyline, so readers keep the depth of every vertex.
    PutLine(file, "0\r\nPOLYLINE\r\n5\r\n%d\r\n8\r\n0\r\n66\r\n1\r\n70\r\n8\r\n10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n",
            (*pHandle)++);
}

void WriteDxfVertex(CFile& file, C3DDPoint* pPoint, int* pHandle)
{
    using namespace gravemachinetext;
    PutLine(file, "0\r\nVERTEX\r\n5\r\n%d\r\n8\r\n0\r\n10\r\n%.6f\r\n20\r\n%.6f\r\n30\r\n%.6f\r\n70\r\n32\r\n",
            (*pHandle)++, pPoint->x, pPoint->y, pPoint->z);
}

void WriteDxfSeqEnd(CFile& file, int* pHandle)
{
    using namespace gravemachinetext;
    PutLine(file, "0\r\nSEQEND\r\n5\r\n%d\r\n8\r\n0\r\n", (*pHandle)++);
}

void WriteTxtPoint(CFile& file, C3DDPoint* pPoint, C3DDPoint* pPrevious, int nKind, int nDecimals, int nUnit,
                   int* pCounter, int bRapid)
{
    using namespace gravemachinetext;
    C3DDPoint p = *pPoint;
    if (IsGCode(nKind))
        ChangeUnit(p, nUnit);
    if (SameTxtPoint(p, *pPrevious))
        return;
    const int x = ToPlotUnits(p.x);
    const int y = ToPlotUnits(p.y);
    const int z = ToPlotUnits(p.z);
    switch (nKind) {
    case GRAVEFILE_GCODE_NUMBERED:
        PutLine(file, "N%d G%d %s\r\n", *pCounter, bRapid ? 0 : 1, AllAxes(p, nDecimals).c_str());
        break;
    case GRAVEFILE_HPGL:
        PutLine(file, bRapid ? "PU%d,%d;\r\n" : "PD%d,%d;\r\n", x, y);
        break;
    case GRAVEFILE_GCODE:
        PutLine(file, "G%d %s\r\n", bRapid ? 0 : 1, ChangedAxes(p, *pPrevious, nDecimals).c_str());
        break;
    case GRAVEFILE_HPGL_3D:
        PutLine(file, bRapid ? "PU%d,%d,%d;\r\n" : "PD%d,%d,%d;\r\n", x, y, z);
        break;
    case GRAVEFILE_DXF:
        WriteDxfVertex(file, &p, pCounter);
        break;
    case GRAVEFILE_HPGL_3D_ABSOLUTE:
        WriteAbsoluteMove(file, x, y, z, bRapid, Differs(p.x, pPrevious->x) || Differs(p.y, pPrevious->y));
        break;
    default:
        return;
    }
    if (nKind != GRAVEFILE_DXF)
        ++*pCounter;
    *pPrevious = p;
}

void WriteImageTxtRun(CFile& file, C3DDPoint* pPoints, int nPoints, int* pCounter, tagGRAVEFILEPARA& para,
                      C3DDPoint* pPrevious, int)
{
    if (para.nFileKind == GRAVEFILE_DXF) {
        WriteDxfPolylineHead(file, pCounter);
        for (int k = 0; k < nPoints; ++k)
            WriteDxfVertex(file, &pPoints[k], pCounter);
        WriteDxfSeqEnd(file, pCounter);
        if (nPoints > 0)
            *pPrevious = pPoints[nPoints - 1];
        return;
    }
    for (int k = 0; k < nPoints; ++k)
        WriteTxtPoint(file, &pPoints[k], pPrevious, para.nFileKind, para.nDecimals, para.nUnit, pCounter, k == 0);
}

void CGraveManager::GraveImageTxtFile(CFile& file, CMatric& matrix, HDIB hDIB, CDRect& rect, int& nCounter,
                                      tagGRAVEFILEPARA& para, tagGRAVEKNIFESTYLE& style)
{
    int bFirst = 1;
    ForEachPictureLine(hDIB, rect, style, [&](CArray<CDPoint, CDPoint>& points) {
        for (INT_PTR k = 0; k + 1 < points.GetSize(); k += 2) {
            C3DDPoint a(points[k].x, points[k].y, 0.0);
            C3DDPoint b(points[k + 1].x, points[k + 1].y, 0.0);
            C3DDPoint run[2] = {ChangeCor(a, para.nOrigin, para.nDirection, para.rcArea, matrix),
                                ChangeCor(b, para.nOrigin, para.nDirection, para.rcArea, matrix)};
            WriteImageTxtRun(file, run, 2, &nCounter, para, &m_TxtLastPoint, bFirst);
            bFirst = 0;
        }
    });
}

CString CGraveManager::GenerateNewFile(CString& path)
{
    ++m_nFileCount;
    const int nDot = path.ReverseFind('.');
    const int nFolder = path.ReverseFind('\\') > path.ReverseFind('/') ? path.ReverseFind('\\') : path.ReverseFind('/');
    const CString base = nDot > nFolder ? path.Left(nDot) : path;
    CString name;
    name.Format("%s.G%02d", static_cast<LPCSTR>(base), m_nFileCount);
    return name;
}

int CGraveManager::WriteGraveTXTFile(CFile& target, CWordArray& eleIDs, tagGRAVEFILEPARA& para, CMatric& matrix,
                                     int nKnife)
{
    using namespace gravemachinetext;
    CGraveWriteFile file(target);
    m_nFileCount = 0;
    m_TxtLastPoint = NoPoint();
    int nCounter = 0;
    if (para.bUserHead) {
        WriteUserHead(file, para);
        // DXF handles start at 1: 0 is no handle.
        if (para.nFileKind == GRAVEFILE_DXF)
            nCounter = 1;
    } else {
        WriteHead(file, para);
        if (para.nFileKind == GRAVEFILE_DXF)
            nCounter = TXT_DXF_FIRST_HANDLE;
    }
    WriteStartLift(file, para, m_TxtLastPoint, nCounter);
    CPtrArray records;
    CollectRecords(records, eleIDs, 0, 1);
    for (INT_PTR i = 0; i < records.GetSize();) {
        tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[i]);
        tagGRAVEDATA* pPartner = i + 1 < records.GetSize() &&
                                         static_cast<tagGRAVEDATA*>(records[i + 1])->nEleID == pData->nEleID &&
                                         pData->nPartFill != 1
                                     ? static_cast<tagGRAVEDATA*>(records[i + 1])
                                     : nullptr;
        int m = GetMaxRegionNumber(pData->RegionNumbers);
        if (pPartner != nullptr && GetMaxRegionNumber(pPartner->RegionNumbers) > m)
            m = GetMaxRegionNumber(pPartner->RegionNumbers);
        for (int j = 1; j <= m; ++j) {
            if (nKnife < 0 || pData->nKnife == nKnife)
                nCounter = WriteGraveTXTFile(file, pData, para, j, nCounter, matrix);
            if (pPartner != nullptr && (nKnife < 0 || pPartner->nKnife == nKnife))
                nCounter = WriteGraveTXTFile(file, pPartner, para, j, nCounter, matrix);
        }
        i += pPartner != nullptr ? 2 : 1;
    }
    if (para.bUserTail)
        WriteUserText(file, para.szTail, sizeof(para.szTail));
    else
        WriteTail(file, para, nCounter);
    return file.IsWhole();
}

int CGraveManager::HasTXTCuts(CWordArray& eleIDs, int nKnife)
{
    using namespace gravemachinetext;
    CPtrArray records;
    CollectRecords(records, eleIDs, 0, 0);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const tagGRAVEDATA* pData = static_cast<const tagGRAVEDATA*>(records[i]);
        if ((nKnife < 0 || pData->nKnife == nKnife) && HasCuts(pData))
            return 1;
    }
    return 0;
}

int CGraveManager::WriteGraveTXTFile(CFile& file, tagGRAVEDATA* pData, tagGRAVEFILEPARA& para, int nRegion,
                                     int nCounter, CMatric& matrix)
{
    using namespace gravemachinetext;
    if (pData->Style.kind == TXT_KIND_ENGRAVE) {
        double dDepth = 0.0, dStep = 0.0;
        GravePassDepths(pData, dDepth, dStep);
        // The machine files take a layered record's depth without its sign.
        if (pData->bLayered)
            dDepth = std::fabs(dDepth);
        return WriteGraveTXTFile(file, pData, para, nRegion, nCounter, matrix, dDepth, dStep);
    }
    const int nTimes = pData->bLayered ? IntOf(pData->dPassDepth) : 1;
    for (int k = 0; k < nTimes; ++k)
        nCounter = WriteGraveTXTFile(file, pData, para, nRegion, nCounter, matrix, 1.0, 1.0);
    return nCounter;
}

int CGraveManager::WriteGraveTXTFile(CFile& file, tagGRAVEDATA* pData, tagGRAVEFILEPARA& para, int nRegion,
                                     int nCounter, CMatric& matrix, double dDepth, double dStep)
{
    using namespace gravemachinetext;
    if (!IsGraveRecordSound(pData))
        return nCounter;
    std::vector<C3DDPoint> pass;
    tagTXTWRITE w = {file, para, matrix, m_TxtLastPoint, nCounter, pass};
    const int bDxf = para.nFileKind == GRAVEFILE_DXF;
    CArray<C3DDPoint, C3DDPoint> points;
    std::vector<double> limits;
    if (pData->PathCounts.GetSize() > 0) {
        INT_PTR at = 0;
        for (INT_PTR k = 0; k < pData->PathCounts.GetSize(); at += pData->PathCounts[k], ++k) {
            if (pData->RegionNumbers[k] != nRegion || pData->PathCounts[k] == 0)
                continue;
            points.RemoveAll();
            double zmax = 0.0;
            for (INT_PTR i = 0; i < pData->PathCounts[k]; ++i) {
                points.Add(w.OnMachine(pData->PathPoints[at + i]));
                zmax = points[i].z > zmax ? points[i].z : zmax;
            }
            LimitSegments(points, para);
            if (bDxf)
                WriteDxfPolylineHead(file, &nCounter);
            w.Move(C3DDPoint(points[0].x, points[0].y, w.Up(para.dSafeHeight)), 1);
            if (w.FeedRapid())
                w.Move(C3DDPoint(points[0].x, points[0].y, 0.0), 1);
            GetGravePassLimits(limits, zmax, dStep);
            w.Passes(points, limits, 1);
            if (bDxf)
                WriteDxfSeqEnd(file, &nCounter);
        }
        return nCounter;
    }
    if (pData->Rings.GetRingNumbers() > 0) {
        const double dPrecision = w.Precision();
        CFigureArray run;
        GetGravePassLimits(limits, dDepth, dStep);
        for (int i = 0; i < pData->Rings.GetRingNumbers(); ++i) {
            if (pData->RegionNumbers[i] != nRegion)
                continue;
            int bLeadIn = 0;
            int bLeadOut = 0;
            GetRingLeadRun(run, pData, i, bLeadIn, bLeadOut);
            points.RemoveAll();
            Get3DLinePointArray(points, run, dPrecision, bLeadIn, bLeadOut, pData->Style, pData->dTotalDepth, dDepth);
            if (points.GetSize() == 0)
                continue;
            LimitSegments(points, para);
            if (bDxf)
                WriteDxfPolylineHead(file, &nCounter);
            w.Move(w.OnMachine(C3DDPoint(points[0].x, points[0].y, w.Up(para.dSafeHeight))), 1);
            w.Move(w.OnMachine(C3DDPoint(points[0].x, points[0].y, w.Down(0.0))), w.FeedRapid());
            w.Passes(points, limits, 0);
            if (bDxf)
                WriteDxfSeqEnd(file, &nCounter);
        }
        return nCounter;
    }
    if (pData->hPicture != nullptr) {
        RefreshPictureRect(pData);
        GraveImageTxtFile(file, matrix, pData->hPicture, pData->rcPicture, nCounter, para, pData->Style);
    }
    return nCounter;
}
