/* The Boolean benchmark's operations done by GEOS, natively, for the
 * reference figures geomstore_bench prints beside its own.
 * Not part of the build; made and run by hand on Linux:
 *   apt-get install -y libgeos-dev
 *   cc -O2 -o /tmp/geos_booleans scripts/bench-reference/geos_booleans.c -lgeos_c
 *   scripts/winrun build/bench/geomstore_bench.exe --write-wkt /tmp/wkt
 *   /tmp/geos_booleans /tmp/wkt
 * Each text is two sets of letter outlines, A and B (the same text moved),
 * each written as the multipolygon of its regions. Glyph contours of a
 * Chinese face can touch or cross each other, which GEOS refuses: such a set
 * is made valid first (GEOSMakeValid's linework method keeps the even-odd
 * region, as the relation takes it), outside the time measured. */
#include <geos_c.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static const double RUN_SECONDS = 1.0;

enum { UNION, INTERSECTION };

static GEOSContextHandle_t ctx;

static void quiet(const char* fmt, ...)
{
    (void)fmt;
}

static double cpu_seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static GEOSGeometry* read_wkt(const char* dir, const char* name, const char* set)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/%s_%s.wkt", dir, name, set);
    FILE* file = fopen(path, "rb");
    if (!file)
        return NULL;
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char* text = malloc(size + 1);
    size_t got = fread(text, 1, size, file);
    text[got] = 0;
    fclose(file);
    GEOSWKTReader* reader = GEOSWKTReader_create_r(ctx);
    GEOSGeometry* g = GEOSWKTReader_read_r(ctx, reader, text);
    GEOSWKTReader_destroy_r(ctx, reader);
    free(text);
    return g;
}

/* The set, made valid when GEOS would refuse it; says so. */
static GEOSGeometry* valid(GEOSGeometry* g, const char* what)
{
    if (GEOSisValid_r(ctx, g))
        return g;
    GEOSGeometry* made = GEOSMakeValid_r(ctx, g);
    GEOSGeom_destroy_r(ctx, g);
    printf("  (%s made valid)\n", what);
    return made;
}

static int ring_count(const GEOSGeometry* g)
{
    int n = 0;
    for (int i = 0; i < GEOSGetNumGeometries_r(ctx, g); ++i) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(ctx, g, i);
        if (GEOSGeomTypeId_r(ctx, part) == GEOS_POLYGON)
            n += 1 + GEOSGetNumInteriorRings_r(ctx, part);
    }
    return n;
}

/* One run of the operation; returns the rings of the result. */
static int run_op(const GEOSGeometry* a, const GEOSGeometry* b, int kind)
{
    GEOSGeometry* out = kind == UNION ? GEOSUnion_r(ctx, a, b) : GEOSIntersection_r(ctx, a, b);
    const int rings = ring_count(out);
    GEOSGeom_destroy_r(ctx, out);
    return rings;
}

static void measure(const char* name, const GEOSGeometry* a, const GEOSGeometry* b, int kind)
{
    int runs = 0;
    int rings = 0;
    const double start = cpu_seconds();
    do {
        rings = run_op(a, b, kind);
        ++runs;
    } while (cpu_seconds() - start < RUN_SECONDS);
    printf("  %-13s %9.1f ms   result: %d rings\n", name, 1000 * (cpu_seconds() - start) / runs, rings);
}

int main(int argc, char** argv)
{
    static const char* const texts[][2] = {{"latin", "Latin text"},
                                           {"chinese", "Chinese text"},
                                           {"larger", "larger Chinese text"},
                                           {"largest", "three times larger"}};
    if (argc != 2) {
        fprintf(stderr, "usage: %s WKT_DIR\n", argv[0]);
        return 2;
    }
    ctx = GEOS_init_r();
    GEOSContext_setNoticeHandler_r(ctx, quiet);
    printf("GEOS %s\n", GEOSversion());
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
        GEOSGeometry* a = read_wkt(argv[1], texts[i][0], "a");
        GEOSGeometry* b = read_wkt(argv[1], texts[i][0], "b");
        if (!a || !b) {
            fprintf(stderr, "cannot read the sets of %s in %s\n", texts[i][1], argv[1]);
            return 1;
        }
        printf("%s\n", texts[i][1]);
        a = valid(a, "A");
        b = valid(b, "B");
        measure("union", a, b, UNION);
        measure("intersection", a, b, INTERSECTION);
        GEOSGeom_destroy_r(ctx, a);
        GEOSGeom_destroy_r(ctx, b);
    }
    GEOS_finish_r(ctx);
    return 0;
}
