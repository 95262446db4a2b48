/*
 * Maps points, lines and Beziers of a box through one of the preset shapes, each a table row with
 * one rule per edge. For a point, GetEnvelopeBounds looks up the row and EdgeValue works out where
 * the four edges lie at that point's fraction along them; GetTransXY then interpolates between the
 * moved edges. TransLine and TransBezier hand that same point mapping to the fitting helpers.
 * Nothing is kept between calls: the constant table and the arguments decide the result.
 */
#include <warpkit/ArtShapes.h>

#include "SegmentFit.h"

namespace {

// A boundary value (a + b * p1) in units of the box side across the edge
// (the height for the top and bottom edges, the width for the left and right).
struct Level {
    // With p1 = 0.25 the level {1, 1} gives 1.25, so on a box 100 high the edge lies at 125.
    double a;
    double b;
};

// L0 is the resting place of the top and left edges, L1 that of the bottom and right ones.
constexpr Level L0{0.0, 0.0};
constexpr Level L1{1.0, 0.0};
constexpr Level LHalf{0.5, 0.0};
constexpr Level L055{0.55, 0.0};
// A positive p1 puts this level above the box or to the left of it, since y runs down and x to the
// right.
constexpr Level LNeg{0.0, -1.0};        // -p1
constexpr Level LPos{0.0, 1.0};         // p1
constexpr Level LUp{1.0, 1.0};          // 1 + p1
constexpr Level LDown{1.0, -1.0};       // 1 - p1
// Paired with LDownHalf on the opposite edge: both reach the middle of the box when p1 is 1.
constexpr Level LPosHalf{0.0, 0.5};     // p1 / 2
constexpr Level LDownHalf{1.0, -0.5};   // 1 - p1 / 2
// Measured from the middle of the box: p1 = 0.5 brings this level to the far side and LNarrow to
// 0.
constexpr Level LWedge{0.5, 1.0};       // 1/2 + p1
constexpr Level LNarrow{0.5, -1.0};     // 1/2 - p1

// Keep leaves the edge at rest, Line runs straight between two levels, and Tent breaks at p2. Arch
// has one arch on each side of p2, SingleArch a single one that ignores p2, and the two waves have
// profiles fixed in CurveOf.
enum class Form : unsigned char { Keep, Line, Tent, Arch, SingleArch, WaveA, WaveB };

// One edge of a shape. Line and Tent use the levels; the curved forms give
// base * side + mult * (offset of the curve), with the arch offsets' signs at
// the thirds of the first piece (s[0], s[1]) and of the second (s[2], s[3]).
struct EdgeRule {
    Form form;
    // Line reads the first two levels, start and end. Tent reads all three, the middle one being
    // the value at the break.
    Level v[3];
    int s[4];
    // Base places the curve across the box, 0 at the top or left side and 1 at the bottom or
    // right; a mult of -1 mirrors the curve about that place.
    double base;
    double mult;
};

constexpr int Sign(char c)
{
    // Any character but '+' counts as minus.
    return c == '+' ? 1 : -1;
}

constexpr EdgeRule K{Form::Keep, {}, {}, 0.0, 0.0};

constexpr EdgeRule Ln(Level a, Level b)
{
    // The third level is a filler that a Line edge does not read.
    return {Form::Line, {a, b, L0}, {}, 0.0, 0.0};
}

constexpr EdgeRule Tn(Level a, Level b, Level c)
{
    return {Form::Tent, {a, b, c}, {}, 0.0, 0.0};
}

// Each string gives the signs at one piece's two thirds. Equal signs make a plain arch, while "-+"
// makes the piece swing to both sides. On a top edge minus is upward.
constexpr EdgeRule A2(const char* first, const char* second, double base, double mult)
{
    return {Form::Arch, {}, {Sign(first[0]), Sign(first[1]), Sign(second[0]), Sign(second[1])}, base, mult};
}

constexpr EdgeRule A1(const char* signs, double base, double mult)
{
    // The zero signs belong to a second piece that a single arch does not have.
    return {Form::SingleArch, {}, {Sign(signs[0]), Sign(signs[1]), 0, 0}, base, mult};
}

constexpr EdgeRule Wave(Form form, double base, double mult)
{
    return {form, {}, {}, base, mult};
}

struct ShapeRule {
    EdgeRule top;
    EdgeRule bottom;
    EdgeRule left;
    EdgeRule right;
    bool singleLevels;   // the levels are rounded to single precision
};

// Shape 50 is written out in braces instead, as it is the one rule that sets singleLevels.
constexpr ShapeRule S(EdgeRule top, EdgeRule bottom, EdgeRule left, EdgeRule right)
{
    return {top, bottom, left, right, false};
}

// The position in the table is the shape code, so rows must keep their order. Code 2, for example,
// moves the top from 0 to -p1 and the bottom from 1 to 1 + p1: on a box 200 wide and 100 high with
// p1 = 0.2 the right side then spans -20 to 120.
const ShapeRule kShapes[] = {
    /*   0 */ S(Ln(L0, LNeg), K, K, K),
    /*   1 */ S(K, Ln(L1, LUp), K, K),
    /*   2 */ S(Ln(L0, LNeg), Ln(L1, LUp), K, K),
    /*   3 */ S(Ln(L0, LPos), Ln(L1, LUp), K, K),
    /*   4 */ S(Ln(LNeg, L0), K, K, K),
    /*   5 */ S(K, Ln(LUp, L1), K, K),
    /*   6 */ S(Ln(LNeg, L0), Ln(LUp, L1), K, K),
    /*   7 */ S(Ln(LPos, L0), Ln(LUp, L1), K, K),
    /*   8 */ S(K, K, Ln(L0, LNeg), K),
    /*   9 */ S(K, K, K, Ln(L1, LUp)),
    /*  10 */ S(K, K, Ln(L0, LNeg), Ln(L1, LUp)),
    /*  11 */ S(K, K, Ln(L0, LPos), Ln(L1, LUp)),
    /*  12 */ S(K, K, Ln(LNeg, L0), K),
    /*  13 */ S(K, K, K, Ln(LUp, L1)),
    /*  14 */ S(K, K, Ln(LNeg, L0), Ln(LUp, L1)),
    /*  15 */ S(K, K, Ln(LPos, L0), Ln(LUp, L1)),
    /*  16 */ S(Tn(L0, LNeg, L0), K, K, K),
    /*  17 */ S(Tn(L0, LPos, L0), K, K, K),
    /*  18 */ S(Tn(LNeg, L0, L0), K, K, K),
    /*  19 */ S(Tn(L0, L0, LNeg), K, K, K),
    /*  20 */ S(Tn(L0, LNeg, L0), Tn(L1, LUp, L1), K, K),
    /*  21 */ S(Tn(L0, LPosHalf, L0), Tn(L1, LDownHalf, L1), K, K),
    /*  22 */ S(Tn(LNeg, L0, L0), Tn(LUp, L1, L1), K, K),
    /*  23 */ S(Tn(L0, L0, LNeg), Tn(L1, L1, LUp), K, K),
    /*  24 */ S(Tn(L0, LNeg, L0), Tn(L1, LDown, L1), K, K),
    /*  25 */ S(Tn(L0, LPos, L0), Tn(L1, LUp, L1), K, K),
    /*  26 */ S(Tn(LNeg, L0, L0), Tn(LDown, L1, L1), K, K),
    /*  27 */ S(Tn(L0, L0, LNeg), Tn(L1, L1, LDown), K, K),
    /*  28 */ S(K, K, Tn(L0, LNeg, L0), K),
    /*  29 */ S(K, K, Tn(L0, LPos, L0), K),
    /*  30 */ S(K, K, Tn(LNeg, L0, L0), K),
    /*  31 */ S(K, K, Tn(L0, L0, LNeg), K),
    /*  32 */ S(K, K, Tn(L0, LNeg, L0), Tn(L1, LUp, L1)),
    /*  33 */ S(K, K, Tn(L0, LPosHalf, L0), Tn(L1, LDownHalf, L1)),
    /*  34 */ S(K, K, Tn(LNeg, L0, L0), Tn(LUp, L1, L1)),
    /*  35 */ S(K, K, Tn(L0, L0, LNeg), Tn(L1, L1, LUp)),
    /*  36 */ S(K, K, Tn(L0, LNeg, L0), Tn(L1, LDown, L1)),
    /*  37 */ S(K, K, Tn(L0, LPos, L0), Tn(L1, LUp, L1)),
    /*  38 */ S(K, K, Tn(LNeg, L0, L0), Tn(LDown, L1, L1)),
    /*  39 */ S(K, K, Tn(L0, L0, LNeg), Tn(L1, L1, LDown)),
    /*  40 */ S(K, Tn(L1, LUp, L1), K, K),
    /*  41 */ S(K, Tn(L1, LDown, L1), K, K),
    /*  42 */ S(K, Tn(LUp, L1, L1), K, K),
    /*  43 */ S(K, Tn(L1, L1, LUp), K, K),
    /*  44 */ S(K, K, K, Tn(L1, LUp, L1)),
    /*  45 */ S(K, K, K, Tn(L1, LDown, L1)),
    /*  46 */ S(K, K, K, Tn(LUp, L1, L1)),
    /*  47 */ S(K, K, K, Tn(L1, L1, LUp)),
    /*  48 */ S(Tn(L0, LPosHalf, L0), Tn(L1, LDownHalf, L1), Tn(L0, LPosHalf, L0), Tn(L1, LDownHalf, L1)),
    /*  49 */ S(Tn(L0, LPosHalf, L0), K, Tn(L0, LPosHalf, L0), Tn(L1, LDownHalf, L1)),
    /*  50 */ {Tn(L0, LNeg, L0), Tn(L1, LUp, L1), Tn(L0, LNeg, L0), Tn(L1, LUp, L1), true},
    /*  51 */ S(Tn(L0, LNeg, L0), K, Tn(L0, LNeg, L0), Tn(L1, LUp, L1)),
    /*  52 */ S(Tn(L1, LNeg, L1), K, K, K),
    /*  53 */ S(K, Tn(L0, LUp, L0), K, K),
    /*  54 */ S(K, K, Tn(L1, LNeg, L1), K),
    /*  55 */ S(K, K, K, Tn(L0, LUp, L0)),
    /*  56 */ S(K, Ln(LWedge, L0), K, K),
    /*  57 */ S(K, Ln(L0, LWedge), K, K),
    /*  58 */ S(Ln(L0, LWedge), K, K, K),
    /*  59 */ S(Ln(LWedge, L0), K, K, K),
    /*  60 */ S(A2("--", "--", 0, 1), K, K, K),
    /*  61 */ S(A2("--", "--", 0, 1), A2("--", "--", 1, 1), K, K),
    /*  62 */ S(A2("++", "--", 0, 1), K, K, K),
    /*  63 */ S(A2("++", "--", 0, 1), A2("++", "--", 1, 1), K, K),
    /*  64 */ S(A2("++", "++", 0, 1), K, K, K),
    /*  65 */ S(A2("--", "++", 0, 1), K, K, K),
    /*  66 */ S(A2("++", "++", 0, 1), A2("++", "++", 1, 1), K, K),
    /*  67 */ S(A2("--", "++", 0, 1), A2("--", "++", 1, 1), K, K),
    /*  68 */ S(A2("--", "--", 0, 1), A2("--", "--", 1, -1), K, K),
    /*  69 */ S(A2("++", "++", 0, 1), A2("++", "++", 1, -1), K, K),
    /*  70 */ S(A2("--", "++", 0, 1), A2("--", "++", 1, -1), K, K),
    /*  71 */ S(A2("--", "++", 0, 1), A2("--", "++", 1, -1), K, K),
    /*  72 */ S(A2("--", "--", 0.45, 1), A2("--", "--", 0.55, -1), K, K),
    /*  73 */ S(A2("--", "--", 0.45, 1), Ln(L055, L055), K, K),
    /*  74 */ S(Wave(Form::WaveA, 0, 1), Wave(Form::WaveA, 1, -1), K, K),
    /*  75 */ S(Wave(Form::WaveB, 0, 1), Wave(Form::WaveB, 1, -1), K, K),
    /*  76 */ S(A1("--", 0, 1), K, K, K),
    /*  77 */ S(A1("++", 0, 1), K, K, K),
    /*  78 */ S(A1("--", 0, 1), A1("--", 1, -1), K, K),
    /*  79 */ S(A1("++", 0, 1), A1("++", 1, -1), K, K),
    /*  80 */ S(A1("--", 0, 1), A1("--", 1, 1), K, K),
    /*  81 */ S(A1("++", 0, 1), A1("++", 1, 1), K, K),
    /*  82 */ S(A1("--", 1, 1), K, K, K),
    /*  83 */ S(K, A1("++", 0, 1), K, K),
    /*  84 */ S(A1("--", 0.5, 1), A1("--", 0.5, -1), K, K),
    /*  85 */ S(K, K, A1("--", 0, 1), K),
    /*  86 */ S(K, K, K, A1("++", 1, 1)),
    /*  87 */ S(K, K, A1("--", 0, 1), A1("--", 1, -1)),
    /*  88 */ S(K, K, A1("++", 0, 1), K),
    /*  89 */ S(K, K, K, A1("++", 1, -1)),
    /*  90 */ S(K, K, A1("++", 0, 1), A1("++", 1, -1)),
    /*  91 */ S(K, K, A1("++", 0, 1), A1("++", 1, 1)),
    /*  92 */ S(K, K, A1("--", 0, 1), A1("--", 1, 1)),
    /*  93 */ S(K, K, K, A1("++", 0, 1)),
    /*  94 */ S(K, K, A1("++", 1, -1), K),
    /*  95 */ S(K, K, A1("++", 0.5, -1), A1("++", 0.5, 1)),
    /*  96 */ S(K, K, A2("++", "++", 0, -1), K),
    /*  97 */ S(K, K, K, A2("++", "++", 1, 1)),
    /*  98 */ S(K, K, A2("++", "++", 0, -1), A2("++", "++", 1, 1)),
    /*  99 */ S(K, K, A2("++", "++", 0, -1), A2("++", "++", 1, -1)),
    /* 100 */ S(K, K, A2("++", "++", 0, 1), A2("++", "++", 1, 1)),
    /* 101 */ S(K, K, A2("++", "++", 0, 1), A2("++", "++", 1, -1)),
    /* 102 */ S(K, K, A2("++", "++", 0, 1), K),
    /* 103 */ S(K, K, K, A2("++", "++", 1, -1)),
    /* 104 */ S(K, K, K, A2("--", "++", 1, 1)),
    /* 105 */ S(K, K, K, A2("--", "++", 1, -1)),
    /* 106 */ S(K, K, A2("--", "++", 0, 1), A2("--", "++", 1, 1)),
    /* 107 */ S(K, K, A2("--", "++", 0, -1), A2("--", "++", 1, -1)),
    /* 108 */ S(K, K, A2("--", "++", 0, 1), K),
    /* 109 */ S(K, K, A2("--", "++", 0, -1), K),
    /* 110 */ S(K, K, A2("--", "++", 0, -1), A2("--", "++", 1, 1)),
    /* 111 */ S(K, K, A2("--", "++", 0, 1), A2("--", "++", 1, -1)),
    /* 112 */ S(K, K, A2("-+", "-+", 0, 1), A2("-+", "-+", 1, 1)),
    /* 113 */ S(A2("-+", "-+", 0, 1), A2("-+", "-+", 1, 1), K, K),
    /* 114 */ S(K, A2("-+", "-+", 1, 1), K, K),
    /* 115 */ S(A2("-+", "-+", 0, 1), K, K, K),
    /* 116 */ S(K, K, K, Ln(LWedge, L0)),
    /* 117 */ S(K, K, Ln(L0, LWedge), K),
    /* 118 */ S(K, K, K, Ln(L0, LWedge)),
    /* 119 */ S(K, K, Ln(LWedge, L0), K),
    /* 120 */ S(Tn(LHalf, LNarrow, LHalf), Tn(LHalf, LWedge, LHalf), K, K),
    /* 121 */ S(K, K, Tn(LHalf, LNarrow, LHalf), Tn(LHalf, LWedge, LHalf)),
};

const int kShapeCount = static_cast<int>(sizeof(kShapes) / sizeof(kShapes[0]));
// Catches a row added or lost, which would shift the codes after it; two rows exchanged would
// still pass.
static_assert(sizeof(kShapes) / sizeof(kShapes[0]) == 122, "one rule per shape code");

// t is not limited to 0..1, so a point outside the box continues the line beyond its ends.
double LerpValue(double a, double b, double t)
{
    return a + (b - a) * t;
}

// A break at the far end leaves no second piece to divide by.
bool OnSecondPiece(double t, double k)
{
    // A break at 0 leaves no first piece, so everything goes to the second; a break at 1 sends
    // everything to the first. This keeps both divisions, by k and by 1 - k, away from zero. At t
    // equal to k the first piece is used, and it ends on the shared value.
    return (t > k || k == 0.0) && 1.0 - k != 0.0;
}

double LerpTwoPiece(double a, double b, double c, double t, double k)
{
    // With values 0, 10, 0 and the break at 0.25, t = 0.625 lies halfway along the second piece
    // and gives 10 - 10 * 0.375 / 0.75 = 5.
    if (OnSecondPiece(t, k))
        return b + (c - b) * (t - k) / (1.0 - k);
    return a + t * (b - a) / k;
}

_answer PointOf(const _Bezier& b, double t)
{
    return BezierPointAt(b.x[0], b.x[1], b.x[2], b.x[3], b.y[0], b.y[1], b.y[2], b.y[3], t);
}

_answer EvalEnvelopeCurve(const _Bezier& first, const _Bezier& second, double t, double k)
{
    // Each piece has its own parameter from 0 to 1, so t is rescaled to the piece it falls on:
    // with the break at 0.25, t = 0.625 becomes 0.5 on the second.
    if (OnSecondPiece(t, k))
        return PointOf(second, (t - k) / (1.0 - k));
    return PointOf(first, t / k);
}

// The piece of a curve over the run [start, start + length] through the
// values y0 .. y3 at its thirds.
_Bezier CurvePiece(double start, double length, double y0, double y1, double y2, double y3)
{
    return FitBezierThroughPoints(start, y0, start + length / 3.0, y1,
                                  start + 2.0 * length / 3.0, y2, start + length, y3);
}

// An arch piece: offset 0 at both ends and sign * 2/3 * p1 * length at the thirds.
_Bezier ArchPiece(double start, double length, int s1, int s2, float p1)
{
    // The depth grows with the piece's length along the edge, not with the side across it as the
    // levels do. For p1 = 0.3 and a length of 100 it is 20, so a break off the middle makes the
    // shorter arch the shallower one.
    const double depth = 2.0 / 3.0 * p1 * length;
    return CurvePiece(start, length, 0.0, s1 * depth, s2 * depth, 0.0);
}

// Everything an edge's value depends on besides its rule.
struct EdgeFrame {
    double run;     // position along the edge as a fraction of it
    double length;  // the box side along the edge
    double side;    // the box side across the edge
    float p1;
    float p2;
    bool singleLevels;
};

double LevelValue(Level v, const EdgeFrame& f)
{
    const double factor = v.a + v.b * f.p1;
    // The factor is rounded before it is multiplied by the side, so the rounding affects the
    // fraction and not the product.
    return (f.singleLevels ? static_cast<float>(factor) : factor) * f.side;
}

// A curved edge as two pieces with the break between them.
struct TwoPieceCurve {
    _Bezier first;
    _Bezier second;
    // Fraction of the edge at which the first piece ends and the second begins.
    double brk;
};

TwoPieceCurve CurveOf(const EdgeRule& rule, const EdgeFrame& f)
{
    const double length = f.length;
    const double firstLength = f.p2 * length;
    // The subtraction is done in single precision and then widened, so the two lengths may differ
    // from the whole by a rounding error.
    const double secondLength = static_cast<double>(1.0f - f.p2) * length;
    const double side = f.side;
    switch (rule.form) {
    case Form::Arch:
        // Both arches have offset 0 at their ends, so they meet at the break whatever their signs
        // and depths.
        return {ArchPiece(0.0, firstLength, rule.s[0], rule.s[1], f.p1),
                ArchPiece(firstLength, secondLength, rule.s[2], rule.s[3], f.p1), f.p2};
    case Form::WaveA: {
        // For a positive p1 the rise is negative. With side 80, length 200, p1 = 0.3 and p2 = 0.5
        // it is -20, and the profile runs 40, -20, -20, 20 up to the break, then 20, 10, 10, 40.
        // Both ends lie at half the side, so with its mirrored partner edge the shape closes to a
        // point at either end.
        const double rise = -2.0 / 3.0 * f.p1 * f.p2 * length;
        return {CurvePiece(0.0, firstLength, side / 2.0, rise, rise, side / 4.0),
                CurvePiece(firstLength, secondLength, side / 4.0, side / 8.0, side / 8.0, side / 2.0), f.p2};
    }
    case Form::WaveB: {
        // The counterpart of WaveA: here the second piece carries the rise, scaled by that piece's
        // length, and the first stays shallow. The pieces again meet at a quarter of the side.
        const double rise = -2.0 / 3.0 * f.p1 * static_cast<double>(1.0f - f.p2) * length;
        return {CurvePiece(0.0, firstLength, side / 2.0, side / 8.0, side / 8.0, side / 4.0),
                CurvePiece(firstLength, secondLength, side / 4.0, rise, rise, side / 2.0), f.p2};
    }
    // SingleArch is the form that arrives here, because EdgeValue settles Keep, Line and Tent
    // itself. With the break at 1, OnSecondPiece refuses the second piece, whose copy merely fills
    // the structure.
    default: {
        // One arch over the whole edge: its break sits at the far end.
        const _Bezier arch = ArchPiece(0.0, length, rule.s[0], rule.s[1], f.p1);
        return {arch, arch, 1.0};
    }
    }
}

double CurveOffset(const EdgeRule& rule, const EdgeFrame& f)
{
    const TwoPieceCurve curve = CurveOf(rule, f);
    // The curve's x is the position along the edge, so the offset across it is the y value, for
    // the left and right edges too.
    return EvalEnvelopeCurve(curve.first, curve.second, f.run, curve.brk).y;
}

// Returns the edge's coordinate across the box, in the box's own units; untouched is the value for
// an edge at rest.
double EdgeValue(const EdgeRule& rule, double untouched, const EdgeFrame& f)
{
    switch (rule.form) {
    case Form::Keep:
        return untouched;
    case Form::Line:
        return LerpValue(LevelValue(rule.v[0], f), LevelValue(rule.v[1], f), f.run);
    case Form::Tent:
        return LerpTwoPiece(LevelValue(rule.v[0], f), LevelValue(rule.v[1], f), LevelValue(rule.v[2], f),
                            f.run, f.p2);
    default:
        // Shape 78 with a side of 100 and an offset of -20 puts the top at -20 and the bottom at
        // 100 + 20 = 120, so both edges bulge outwards.
        return rule.base * f.side + rule.mult * CurveOffset(rule, f);
    }
}

// Codes outside the table leave the box as it is.
int GetEnvelopeBounds(double x, double y, double w, double h, double* top, double* bottom,
                      double* left, double* right, int code, float p1, float p2)
{
    *top = 0.0;
    *bottom = h;
    *left = 0.0;
    *right = w;
    // The resting edges set above stand as the result for an unknown code, and they are also what
    // a Keep edge returns below.
    if (code < 0 || code >= kShapeCount)
        return 1;
    const ShapeRule& shape = kShapes[code];
    // The roles of width and height swap between the two frames: the top and bottom vary with x,
    // the left and right with y. The divisions need a box with positive sides, which GetTransXY
    // has checked.
    const EdgeFrame across{x / w, w, h, p1, p2, shape.singleLevels};
    const EdgeFrame down{y / h, h, w, p1, p2, shape.singleLevels};
    *top = EdgeValue(shape.top, *top, across);
    *bottom = EdgeValue(shape.bottom, *bottom, across);
    *left = EdgeValue(shape.left, *left, down);
    *right = EdgeValue(shape.right, *right, down);
    return 1;
}

} // namespace

_answer GetTransXY(double x, double y, double w, double h, int code, float p1, float p2)
{
    if (w <= 0.0 || h <= 0.0)
        return {x, y};
    double top, bottom, left, right;
    GetEnvelopeBounds(x, y, w, h, &top, &bottom, &left, &right, code, p1, p2);
    // Both fractions come from the original point. For code 2 on a 200 by 100 box with p1 = 0.2, x
    // = 100 gives top -10 and bottom 110, so (100, 0) moves to (100, -10) while the centre (100,
    // 50) stays where it is.
    return {left + (right - left) * (x / w), top + (bottom - top) * (y / h)};
}

_Bezier TransLine(double x1, double y1, double x2, double y2, double w, double h,
                  int code, float p1, float p2)
{
    // The result is one cubic for the whole segment, so a tent's corner falling inside it is not
    // reproduced exactly. A caller that needs the corner has to split the segment at the break
    // first.
    return MapLineSegment(x1, y1, x2, y2, [&](double x, double y) {
        return GetTransXY(x, y, w, h, code, p1, p2);
    });
}

_Bezier TransBezier(_Bezier bezier, double w, double h, int code, float p1, float p2)
{
    // The mapping bends the curve itself rather than moving its control points alone as a plain
    // affine map could, so a single cubic can only approximate the image. As with lines, shorter
    // pieces follow the shape more closely.
    return MapBezierSegment(bezier, [&](double x, double y) {
        return GetTransXY(x, y, w, h, code, p1, p2);
    });
}
