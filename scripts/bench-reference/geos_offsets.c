/* The offset benchmark's steps done by GEOS's buffer, natively, for the
 * reference figures geomstore_offset_bench prints beside its own.
 * Not part of the build; made and run by hand on Linux:
 *   apt-get install -y libgeos-dev
 *   cc -O2 -o /tmp/geos_offsets scripts/bench-reference/geos_offsets.c -lgeos_c
 *   scripts/winrun build/bench/geomstore_offset_bench.exe --write-wkt /tmp/wkt
 *   /tmp/geos_offsets /tmp/wkt
 * The distances are the half widths the benchmark's steps move each outline
 * by; round joins, 8 segments to the quarter circle (GEOS's default). A
 * contour fill buffers inwards again and again until nothing is left. */
#include "geos_bench.h"

static const int QUADRANT_SEGMENTS = 8;

enum { GROW, SHRINK, BAND, CONTOURS };

struct step {
    const GEOSGeometry* g;
    int kind;
    double h;
};

/* One run of the step; returns the rings of the result. */
static int run_step(const void* arg)
{
    const struct step* s = arg;
    const GEOSGeometry* g = s->g;
    const int kind = s->kind;
    const double h = s->h;
    int rings = 0;
    if (kind == GROW || kind == SHRINK) {
        GEOSGeometry* out = GEOSBuffer_r(ctx, g, kind == GROW ? h : -h, QUADRANT_SEGMENTS);
        rings = ring_count(out);
        GEOSGeom_destroy_r(ctx, out);
    } else if (kind == BAND) {
        GEOSGeometry* edges = GEOSBoundary_r(ctx, g);
        GEOSGeometry* out = GEOSBuffer_r(ctx, edges, h, QUADRANT_SEGMENTS);
        rings = ring_count(out);
        GEOSGeom_destroy_r(ctx, out);
        GEOSGeom_destroy_r(ctx, edges);
    } else {
        GEOSGeometry* cur = GEOSBuffer_r(ctx, g, -h, QUADRANT_SEGMENTS);
        while (!GEOSisEmpty_r(ctx, cur)) {
            rings += ring_count(cur);
            GEOSGeometry* next = GEOSBuffer_r(ctx, cur, -h, QUADRANT_SEGMENTS);
            GEOSGeom_destroy_r(ctx, cur);
            cur = next;
        }
        GEOSGeom_destroy_r(ctx, cur);
    }
    return rings;
}

static void measure(const char* name, const GEOSGeometry* g, int kind, double h)
{
    const struct step s = {g, kind, h};
    measure_step(name, 28, run_step, &s);
}

static GEOSGeometry* read_wkt_in(const char* dir, const char* name)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    return read_wkt_file(path);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s WKT_DIR\n", argv[0]);
        return 2;
    }
    start_geos();
    GEOSGeometry* line = read_wkt_in(argv[1], "line.wkt");
    GEOSGeometry* latin = read_wkt_in(argv[1], "latin.wkt");
    GEOSGeometry* page = read_wkt_in(argv[1], "page.wkt");
    if (!line || !latin || !page) {
        fprintf(stderr, "cannot read the rings in %s\n", argv[1]);
        return 1;
    }
    printf("GEOS %s\nChinese line\n", GEOSversion());
    measure("grown by 0.1 mm", line, GROW, 0.1);
    measure("shrunk by 0.1 mm", line, SHRINK, 0.1);
    measure("both sides at 0.1 mm", line, BAND, 0.1);
    measure("contour fill at 0.2 mm", line, CONTOURS, 0.1);
    printf("Latin capitals\n");
    measure("shrunk by 2 mm", latin, SHRINK, 2.0);
    measure("grown by 2 mm", latin, GROW, 2.0);
    printf("Chinese page\n");
    measure("grown by 1 mm", page, GROW, 1.0);
    measure("shrunk by 0.3 mm", page, SHRINK, 0.3);
    measure("contour fill at 0.5 mm", page, CONTOURS, 0.25);
    GEOSGeom_destroy_r(ctx, line);
    GEOSGeom_destroy_r(ctx, latin);
    GEOSGeom_destroy_r(ctx, page);
    GEOS_finish_r(ctx);
    return 0;
}
