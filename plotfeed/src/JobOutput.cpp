// One cut job as device commands: start-up, the polylines in device steps
// with a drag knife's overshoot and corner points, the copies in a grid, and
// the head parked at the end. Every command string goes out through
// WritePort; a failed or stopped write ends the job where it is.
#include "PlotfeedDlg.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const double OUTPUT_MM_PER_INCH = 25.4;
const int OUTPUT_LARGEST_DELAY_MS = 300;

// A command field of the device record as a string of at most its width.
template <size_t N, size_t M>
void CopyCommandField(char (&target)[N], const char (&field)[M])
{
    // A field that fills its whole width has no zero byte in the record, so the target needs one
    // character more than the field.
    static_assert(N == M + 1, "room for the field and its end");
    size_t n = 0;
    while (n < M && field[n])
        ++n;
    std::memcpy(target, field, n);
    target[n] = '\0';
}

long long StepsOf(double mm, int nResolution)
{
    // The fraction is dropped: 10 mm at 1000 steps per inch is 393.7 and gives 393.
    return static_cast<long long>(mm * nResolution / OUTPUT_MM_PER_INCH);
}

// The vector of length k along b, each part truncated toward zero.
tagSTEPPOINT KnifeAlong(const tagSTEPPOINT& b, long long k)
{
    // For b = (3, 4) and k = 10 the length is 5 and the result (6, 8). A zero vector has no
    // direction and is returned as zero, which also avoids dividing by zero.
    const double dLength = std::sqrt(static_cast<double>(b.x) * b.x + static_cast<double>(b.y) * b.y);
    if (dLength <= 0)
        return {0, 0};
    return {static_cast<long long>(k * b.x / dLength), static_cast<long long>(k * b.y / dLength)};
}

// The job's positive x direction as TransformPoint turns it, at length k. Orientation 2 mirrors x
// and gives (-k, 0); orientation 3 swaps the axes and gives (0, k). A change to the cases there
// must be matched here.
tagSTEPPOINT KnifeStartVector(long long k, int nOrientation)
{
    switch (nOrientation) {
    case 2:
    case 6:
        return {-k, 0};
    case 3:
    case 4:
    case 7:
        return {0, k};
    case 8:
        return {0, -k};
    default:
        return {k, 0};
    }
}

} // namespace

void CPlotfeedDlg::TransformPoint(tagSTEPPOINT& point, long long nWidth, long long nHeight, int nOrientation)
{
    // Both coordinates are copied first, since the point is overwritten. With a width of 100, a
    // height of 200 and orientation 8, (10, 20) becomes (180, 90). A value outside 2 to 8 leaves
    // the point as it is.
    const long long x = point.x;
    const long long y = point.y;
    switch (nOrientation) {
    case 2:
        point = {nWidth - x, y};
        break;
    case 3:
        point = {y, x};
        break;
    case 4:
        point = {nWidth - y, x};
        break;
    case 5:
        point = {x, nHeight - y};
        break;
    case 6:
        point = {nWidth - x, nHeight - y};
        break;
    case 7:
        point = {nHeight - y, x};
        break;
    case 8:
        point = {nHeight - y, nWidth - x};
        break;
    default:
        break;
    }
}

void CPlotfeedDlg::PrepareCommands(const tagCUTTERPARA& cutter)
{
    // These copies must be made before the job's first SendText, because the later steps format
    // their commands from the members and not from the device record.
    CopyCommandField(m_szPenUp, cutter.szPenUp);
    CopyCommandField(m_szPenDown, cutter.szPenDown);
    CopyCommandField(m_szSeparator, cutter.szSeparator);
    CopyCommandField(m_szTerminator, cutter.szTerminator);
    CopyCommandField(m_szInit, cutter.szInit);
    CopyCommandField(m_szFeed, cutter.szPageEnd);
    CopyCommandField(m_szEnd, cutter.szHome);
    CopyCommandField(m_szPressCmd, cutter.szPressCmd);
    CopyCommandField(m_szSpeedCmd, cutter.szSpeedCmd);
}

// Formats one command string and writes it; 0 when the output is to stop.
int CPlotfeedDlg::SendText(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    // A string longer than m_szCommand is cut to fit and still ends in a zero byte.
    std::vsnprintf(m_szCommand, sizeof m_szCommand, pszFormat, args);
    va_end(args);
    return WritePort(m_szCommand);
}

int CPlotfeedDlg::OutputJob(CFile& file, tagCUTTERPARA& cutter, tagCUTOUTPARA& cut)
{
    // The buffer is emptied before and after the job, so bytes left by a stopped job never go out
    // ahead of the next one.
    m_PortBuffer.clear();
    const int nDone = OutputCommands(file, cutter, cut);
    // A stopped job sends nothing more.
    if (!m_bAbort)
        FlushPort();
    m_PortBuffer.clear();
    return nDone;
}

int CPlotfeedDlg::OutputCommands(CFile& file, tagCUTTERPARA& cutter, tagCUTOUTPARA& cut)
{
    // The dialog's Start, Abort and Cancel handlers test this flag while messages are handled
    // during output. OnOK clears it once the port is closed.
    m_bRunning = TRUE;
    m_nDelay = cutter.nDelay < 0 ? 0 : cutter.nDelay > OUTPUT_LARGEST_DELAY_MS ? OUTPUT_LARGEST_DELAY_MS : cutter.nDelay;
    PrepareCommands(cutter);
    // The media size in steps must be known before the first ring, since the mirrored orientations
    // measure from it.
    m_nMediaW = StepsOf(cut.nMediaSize1, cutter.nResolutionX);
    m_nMediaH = StepsOf(cut.nMediaSize2, cutter.nResolutionY);
    if (!SendText("%s%s", m_szInit, m_szTerminator))
        return 1;
    if (cutter.bSendPressSpeed
        && (!SendText("%s%d%s", m_szPressCmd, cutter.nPress, m_szTerminator)
            || !SendText("%s%d%s", m_szSpeedCmd, cutter.nSpeed, m_szTerminator)))
        return 1;
    // The first copy is sent on its own below, so a copy count of 5 leaves 4 for the grid, and 0
    // or 1 leaves none.
    int nRemaining = cut.nCopyMode > 0 ? cut.nCopyMode - 1 : 0;
    const long long k = cutter.nCornerComp;
    if (k > 0) {
        // The start vector must be set before the stroke, as OutputRing begins from it. With k =
        // 10 and orientation 1 the stroke runs from (0, 0) to (20, 0): with the margin of 40 the
        // pen goes down at (50, 40) and moves to (70, 40).
        m_KnifeVector = KnifeStartVector(k, cutter.nOrientation);
        // The alignment stroke sets the blade along the job's x direction.
        POINT stroke[2] = {{0, 0}, {static_cast<LONG>(2 * k), 0}};
        if (!OutputRing(stroke, 2, cutter, cut, 0, 0))
            return 1;
    }
    if (!SendPolylines(file, cutter, cut, 0, 0))
        return 1;

    long long nUsedLength = cut.nMaxY;
    const long long nGapX = StepsOf(cut.dCopyGapX, cutter.nResolutionX);
    const long long nGapY = StepsOf(cut.dCopyGapY, cutter.nResolutionY);
    // The grid ends at the first cell past the first copy with no copy left.
    BOOL bInGrid = nRemaining > 0 && cut.nCopiesX > 0;
    for (long long r = 0; bInGrid && r < cut.nCopiesY; ++r) {
        // The pitch is the job's extent plus the gap, formed in 64 bits. In x, an extent from 100
        // to 1100 with a gap of 40 steps gives 1040, so the third column is shifted by 2080.
        const long long dy = r * (static_cast<long long>(cut.nMaxY) - cut.nMinY + nGapY);
        BOOL bRowSent = FALSE;
        for (long long c = 0; c < cut.nCopiesX; ++c) {
            if (r == 0 && c == 0)
                continue;
            // With 3 columns, 2 rows and 4 copies, the first row takes two more copies, the second
            // row one, and the grid ends at that row's second cell.
            if (nRemaining == 0) {
                bInGrid = FALSE;
                break;
            }
            const long long dx = c * (static_cast<long long>(cut.nMaxX) - cut.nMinX + nGapX);
            if (!SendPolylines(file, cutter, cut, dx, dy)) {
                bInGrid = FALSE;
                break;
            }
            --nRemaining;
            bRowSent = TRUE;
        }
        // Only a row that received a copy lengthens the used media; this length then sets the park
        // position and the feed.
        if (bRowSent)
            nUsedLength = cut.nMaxY + dy;
    }

    // The park point is chosen in job coordinates and turned like the polylines. Positions 1 and 3
    // lie at the media's width, 2 and 3 at length 0.
    tagSTEPPOINT park;
    switch (cutter.nKnifePos) {
    case 1:
        park = {m_nMediaW, nUsedLength};
        break;
    case 2:
        park = {0, 0};
        break;
    case 3:
        park = {m_nMediaW, 0};
        break;
    default:
        park = {0, nUsedLength};
        break;
    }
    TransformPoint(park, m_nMediaW, m_nMediaH, cutter.nOrientation);
    if (!SendText("%s%lld%s%lld%s", m_szPenUp, park.x, m_szSeparator, park.y, m_szTerminator))
        return 1;
    // A head parked back at length 0 gets neither the feed nor the end command.
    if (cutter.nKnifePos == 2 || cutter.nKnifePos == 3)
        return 1;
    if (m_szFeed[0])
        SendText("%s%lld%s%s%s", m_szFeed, nUsedLength, m_szTerminator, m_szEnd, m_szTerminator);
    else
        SendText("%s%s", m_szEnd, m_szTerminator);
    return 1;
}

int CPlotfeedDlg::SendPolylines(CFile& file, tagCUTTERPARA& cutter, tagCUTOUTPARA& cut, long long dx, long long dy)
{
    // Each copy walks the file again from the start of the table, so only one polyline is held in
    // memory however many copies there are. The progress bar therefore runs from 0 once per copy.
    CCutJobReader reader(file, cut);
    const ULONGLONG nBody = reader.GetBodyLength();
    SetProgress(0);
    int nResult = 1;
    while (reader.Next(m_Points) > 0) {
        if (!OutputRing(m_Points.data(), static_cast<int>(m_Points.size()), cutter, cut, dx, dy)) {
            nResult = 0;
            break;
        }
        if (nBody)
            SetProgress(static_cast<int>(reader.GetConsumed() * 100 / nBody));
    }
    SetProgress(0);
    return nResult;
}

int CPlotfeedDlg::OutputRing(POINT* pPoints, int nCount, tagCUTTERPARA& cutter, tagCUTOUTPARA& cut, long long dx,
                             long long dy)
{
    const long long k = cutter.nCornerComp;
    m_StepPoints.resize(static_cast<size_t>(nCount > 0 ? nCount : 0));
    for (int i = 0; i < nCount; ++i) {
        tagSTEPPOINT& p = m_StepPoints[static_cast<size_t>(i)];
        // The copy's shift is added before the transform, so the grid turns with the job. The
        // caller's points stay unchanged.
        p = {pPoints[i].x + dx, pPoints[i].y + dy};
        TransformPoint(p, m_nMediaW, m_nMediaH, cutter.nOrientation);
        if (k > 0) {
            // A margin that keeps the overshoot and the corner points inside
            // the positive quadrant.
            p.x += 4 * k;
            p.y += 4 * k;
        }
    }
    // A ring of fewer than two points has nothing to cut; it is passed over and the job goes on.
    if (nCount < 2)
        return 1;
    const tagSTEPPOINT* p = m_StepPoints.data();
    if (!SendText("%s%lld%s%lld%s", m_szPenUp, p[0].x, m_szSeparator, p[0].y, m_szTerminator))
        return 0;
    // A drag knife's tip trails its holder by k. The holder comes down k steps ahead in the
    // direction the blade already points, which puts the tip on the first point.
    if (k > 0 && !SendText("%s%lld%s%lld", m_szPenDown, p[0].x + m_KnifeVector.x, m_szSeparator,
                           p[0].y + m_KnifeVector.y))
        return 0;
    tagSTEPPOINT prev = m_KnifeVector;
    tagSTEPPOINT o = {0, 0};
    for (int i = 1; i < nCount; ++i) {
        const tagSTEPPOINT& q = p[i - 1];
        const tagSTEPPOINT& pt = p[i];
        const double vx = static_cast<double>(pt.x - q.x);
        const double vy = static_cast<double>(pt.y - q.y);
        const double len = std::sqrt(vx * vx + vy * vy);
        // The segment's direction at length k: for k = 10 and a segment of (30, 40) it is (6, 8),
        // and the target is overshot by that much. A repeated point has no direction, so it gets
        // no overshoot and prev keeps the last real one.
        o = len > 0 ? tagSTEPPOINT{static_cast<long long>(k * vx / len), static_cast<long long>(k * vy / len)}
                    : tagSTEPPOINT{0, 0};
        char piece[sizeof m_szCommand];
        // Without a knife offset the pen is still up here, so the first piece is the pen-down
        // command. With PU, PD, a comma and a semicolon as command strings, the points (0, 0),
        // (100, 0), (100, 50) go out as PU0,0;PD100,0,100,50;
        std::snprintf(piece, sizeof piece, "%s", i == 1 && k <= 0 ? m_szPenDown : m_szSeparator);
        if (k > 0 && len > 0)
            AddCornerPoints(piece, sizeof piece, q, prev, o, k);
        if (!WritePort(piece))
            return 0;
        tagSTEPPOINT shift = {0, 0};
        if (k > 0 && len > 0) {
            shift = o;
            prev = o;
        }
        if (!SendText("%s%lld%s%lld", "", pt.x + shift.x, m_szSeparator, pt.y + shift.y))
            return 0;
    }
    if (!WritePort(m_szTerminator))
        return 0;
    // Waiting messages are handled between rings, so an Abort pressed meanwhile has set m_bAbort
    // before it is tested below.
    PumpWaitingMessages();
    if (k > 0)
        m_KnifeVector = o;
    return m_bAbort ? 0 : 1;
}

// The knife turns at vertex q from the previous cut direction to o: a gentle
// turn needs nothing, a sharper one the point where the blade points next, a
// very sharp one two points on the way round before it, and a reversal none.
void CPlotfeedDlg::AddCornerPoints(char* pszPiece, size_t nRoom, const tagSTEPPOINT& q, const tagSTEPPOINT& prev,
                                   const tagSTEPPOINT& o, long long k)
{
    // The midpoint of two vectors of length k gets shorter as the turn gets sharper. Its squared
    // length falls below 3/4 of k squared at a turn of 60 degrees and below 1/4 at 120. For k = 10
    // the limits are 75 and 25: a right angle from (10, 0) to (0, 10) has the midpoint (5, 5),
    // squared length 50, and gets the single point q + (0, 10).
    const tagSTEPPOINT m = {(prev.x + o.x) / 2, (prev.y + o.y) / 2};
    const double dM = static_cast<double>(m.x * m.x + m.y * m.y);
    const long long k2 = k * k;
    // 3k^2 / 4 and k^2 / 4 truncated, without forming 3k^2.
    const double dT1 = static_cast<double>(3 * (k2 / 4) + 3 * (k2 % 4) / 4);
    const double dT2 = static_cast<double>(k2 / 4);
    if (dM >= dT1 || dM <= 0.00001)
        return;
    const tagSTEPPOINT a = {q.x + o.x, q.y + o.y};
    const size_t n = std::strlen(pszPiece);
    const char* sep = m_szSeparator;
    if (dM >= dT2) {
        std::snprintf(pszPiece + n, nRoom - n, "%lld%s%lld%s", a.x, sep, a.y, sep);
        return;
    }
    // Two points at the thirds of the line from prev to o, stretched back to length k. With k =
    // 10, prev (10, 0) and o (-8, 6) they are (4, 2) and (-2, 4), which become (8, 4) and (-4, 8).
    // A separator follows each coordinate, as the ring's own target comes next in the same
    // command.
    const tagSTEPPOINT b1 = {(o.x + 2 * prev.x) / 3, (o.y + 2 * prev.y) / 3};
    const tagSTEPPOINT b2 = {(prev.x + 2 * o.x) / 3, (prev.y + 2 * o.y) / 3};
    const tagSTEPPOINT c1 = KnifeAlong(b1, k);
    const tagSTEPPOINT c2 = KnifeAlong(b2, k);
    std::snprintf(pszPiece + n, nRoom - n, "%lld%s%lld%s%lld%s%lld%s%lld%s%lld%s", q.x + c1.x, sep, q.y + c1.y, sep,
                  q.x + c2.x, sep, q.y + c2.y, sep, a.x, sep, a.y, sep);
}
