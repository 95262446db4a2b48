/* What the GEOS reference programs share: the context, reading a WKT file,
 * counting the rings of a result and timing a step the way the benchmarks
 * beside which their figures are printed time theirs. */
#include <geos_c.h>

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static const double RUN_SECONDS = 1.0;

static GEOSContextHandle_t ctx;

static void quiet(const char* fmt, ...)
{
    (void)fmt;
}

static void start_geos(void)
{
    ctx = GEOS_init_r();
    GEOSContext_setNoticeHandler_r(ctx, quiet);
}

static double cpu_seconds(void)
{
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

static GEOSGeometry* read_wkt_file(const char* path)
{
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

/* Runs the step again and again for RUN_SECONDS of processor time and
 * prints its mean time and the rings of its result, the name in a column of
 * the width given. */
static void measure_step(const char* name, int width, int (*step)(const void*), const void* arg)
{
    int runs = 0;
    int rings = 0;
    const double start = cpu_seconds();
    do {
        rings = step(arg);
        ++runs;
    } while (cpu_seconds() - start < RUN_SECONDS);
    printf("  %-*s %9.1f ms   result: %d rings\n", width, name, 1000 * (cpu_seconds() - start) / runs, rings);
}
