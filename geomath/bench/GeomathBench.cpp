// Throughput of the costliest kernel calls: Bezier-Bezier intersections
// (general, near-parallel and tangent pairs), ellipse-ellipse intersections
// and Bezier flattening. Inputs come from a fixed seed, so runs compare.
// With --dump FILE every result is also written out, so that two builds can
// be compared point by point; any other argument picks the rows whose names hold it.
#include <geomath/BezierSpline.h>
#include <geomath/Intersect.h>

#include <testkit/ProcessTime.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

struct Piece {
    CDPoint p[4];
};

struct EllipseShape {
    CDPoint c;
    double ra, rb, theta;
};

std::mt19937 rng(20261214);

double Uniform(double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

Piece RandomPiece()
{
    Piece piece;
    for (CDPoint& p : piece.p)
        p = CDPoint(Uniform(0, 100), Uniform(0, 100));
    return piece;
}

// The same curve moved sideways by a small distance and bent a little.
Piece NearParallel(const Piece& a)
{
    Piece b = a;
    double dx = a.p[3].x - a.p[0].x, dy = a.p[3].y - a.p[0].y;
    double len = std::hypot(dx, dy);
    double off = Uniform(0.000001, 0.0001);
    for (CDPoint& p : b.p)
        p = CDPoint(p.x - dy / len * off, p.y + dx / len * off);
    b.p[1].x += Uniform(-0.0001, 0.0001);
    b.p[2].y += Uniform(-0.0001, 0.0001);
    return b;
}

// An arch and the arch mirrored below it, touching at the apex.
void TangentPair(Piece& a, Piece& b)
{
    double x = Uniform(0, 50), y = Uniform(0, 50), w = Uniform(5, 50), h = Uniform(2, 30);
    a = {{CDPoint(x, y), CDPoint(x + w / 3, y + h), CDPoint(x + 2 * w / 3, y + h), CDPoint(x + w, y)}};
    double apex = y + 0.75 * h;
    b = {{CDPoint(x, 2 * apex - y), CDPoint(x + w / 3, 2 * apex - y - h), CDPoint(x + 2 * w / 3, 2 * apex - y - h),
          CDPoint(x + w, 2 * apex - y)}};
}

EllipseShape RandomEllipse()
{
    double ra = Uniform(5, 40);
    return {CDPoint(Uniform(30, 70), Uniform(30, 70)), ra, ra * Uniform(0.2, 0.95), Uniform(0, 3.14159265)};
}

// Rows to run: those whose names hold this text, or all when it is null.
const char* rowFilter = nullptr;

// Runs call(i) for every input, repeating the set over five windows of at least a tenth of
// a second each, and reports the best window's calls per second of wall time and of
// processor time: on a shared machine the best window is the one least disturbed.
void Report(const char* name, int inputs, const std::function<int(int)>& call)
{
    if (rowFilter && !std::strstr(name, rowFilter))
        return;
    using Clock = std::chrono::steady_clock;
    double bestWall = 0, bestCpu = 0;
    long long total = 0, found = 0;
    for (int window = 0; window < 5; ++window) {
        long long calls = 0;
        auto start = Clock::now();
        double cpuStart = ProcessSeconds();
        double seconds = 0;
        do {
            for (int i = 0; i < inputs; ++i)
                found += call(i);
            calls += inputs;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        } while (seconds < 0.1);
        double cpu = ProcessSeconds() - cpuStart;
        total += calls;
        bestWall = std::max(bestWall, calls / seconds);
        if (cpu > 0)
            bestCpu = std::max(bestCpu, calls / cpu);
    }
    std::printf("%-38s %10.0f calls/s  %10.0f calls/cpu-s  (%lld calls, %.2f results per call)\n", name, bestWall,
                bestCpu, total, double(found) / total);
}

// The inputs go with the results, so a dump can be checked on its own.
void DumpPieces(std::FILE* f, const char* row, int i, const Piece& a, const Piece& b)
{
    std::fprintf(f, "input-%s %d", row, i);
    for (const Piece* piece : {&a, &b}) {
        for (const CDPoint& p : piece->p)
            std::fprintf(f, " %.17g %.17g", p.x, p.y);
    }
    std::fprintf(f, "\n");
}

void DumpRecords(std::FILE* f, const char* row, int i, const CArray<tagINTERSECTPOINT, tagINTERSECTPOINT>& records)
{
    for (INT_PTR k = 0; k < records.GetSize(); ++k)
        std::fprintf(f, "%s %d %.17g %.17g\n", row, i, records[k].pt.x, records[k].pt.y);
}

void DumpPoints(std::FILE* f, const char* row, int i, const CArray<CDPoint, CDPoint>& points)
{
    for (INT_PTR k = 0; k < points.GetSize(); ++k)
        std::fprintf(f, "%s %d %.17g %.17g\n", row, i, points[k].x, points[k].y);
}

} // namespace

int main(int argc, char** argv)
{
    std::FILE* dump = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc)
            dump = std::fopen(argv[++i], "w");
        else
            rowFilter = argv[i];
    }
    const int n = 500;
    std::vector<Piece> a(n), b(n), nearA(n), nearB(n), tanA(n), tanB(n), flat(n);
    std::vector<EllipseShape> e1(n), e2(n);
    for (int i = 0; i < n; ++i) {
        a[i] = RandomPiece();
        b[i] = RandomPiece();
        nearA[i] = RandomPiece();
        nearB[i] = NearParallel(nearA[i]);
        TangentPair(tanA[i], tanB[i]);
        e1[i] = RandomEllipse();
        e2[i] = RandomEllipse();
        flat[i] = RandomPiece();
    }
    CArray<tagINTERSECTPOINT, tagINTERSECTPOINT> records;
    auto pair = [&](std::vector<Piece>& first, std::vector<Piece>& second) {
        return [&](int i) { return GetPointsofSplineSplineIntersect(records, first[i].p, second[i].p); };
    };
    const char* pairRows[3] = {"random", "near-parallel", "tangent"};
    std::vector<Piece>* pairSets[3][2] = {{&a, &b}, {&nearA, &nearB}, {&tanA, &tanB}};
    for (int row = 0; row < 3; ++row) {
        char name[64];
        std::snprintf(name, sizeof name, "Bezier x Bezier, %s pairs", pairRows[row]);
        auto call = pair(*pairSets[row][0], *pairSets[row][1]);
        Report(name, n, call);
        for (int i = 0; dump && i < n; ++i) {
            call(i);
            DumpPieces(dump, pairRows[row], i, (*pairSets[row][0])[i], (*pairSets[row][1])[i]);
            DumpRecords(dump, pairRows[row], i, records);
        }
    }
    Report("ellipse x ellipse, random pairs", n, [&](int i) {
        return GetPointsofEllipseEllipseIntersect(records, e1[i].c, e1[i].ra, e1[i].rb, e1[i].theta, e2[i].c, e2[i].ra,
                                                  e2[i].rb, e2[i].theta);
    });
    CArray<CDPoint, CDPoint> points;
    for (double tol : {0.1, 0.001}) {
        char name[64];
        std::snprintf(name, sizeof name, "Bezier flattening, tolerance %g", tol);
        auto call = [&](int i) {
            CDPoint work[4] = {flat[i].p[0], flat[i].p[1], flat[i].p[2], flat[i].p[3]};
            GetSplinePoint(work, points, tol);
            return static_cast<int>(points.GetSize());
        };
        Report(name, n, call);
        for (int i = 0; dump && i < n; ++i) {
            call(i);
            DumpPoints(dump, tol > 0.01 ? "flat-0.1" : "flat-0.001", i, points);
        }
    }
    if (dump)
        std::fclose(dump);
    return 0;
}
