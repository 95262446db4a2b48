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
#include "geos_bench.h"

enum { UNION, INTERSECTION };

static GEOSGeometry* read_wkt(const char* dir, const char* name, const char* set)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/%s_%s.wkt", dir, name, set);
    return read_wkt_file(path);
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

struct operation {
    const GEOSGeometry* a;
    const GEOSGeometry* b;
    int kind;
};

/* One run of the operation; returns the rings of the result. */
static int run_op(const void* arg)
{
    const struct operation* op = arg;
    GEOSGeometry* out = op->kind == UNION ? GEOSUnion_r(ctx, op->a, op->b) : GEOSIntersection_r(ctx, op->a, op->b);
    const int rings = ring_count(out);
    GEOSGeom_destroy_r(ctx, out);
    return rings;
}

static void measure(const char* name, const GEOSGeometry* a, const GEOSGeometry* b, int kind)
{
    const struct operation op = {a, b, kind};
    measure_step(name, 13, run_op, &op);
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
    start_geos();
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
