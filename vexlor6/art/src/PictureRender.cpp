/*
 * Draws a Picture's shapes in list order, later ones over earlier ones. RenderPicture moves the
 * points to the target's pixels with Scaled, Coverage works out how much of each pixel the
 * outlines take, and Paint blends the colour in by that amount. A pen line takes the same path
 * once PenOutlines has made outlines of it. The Canvas holds doubles until the end, so rounding to
 * bytes happens once, after the last shape.
 */
#include "Picture.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Rows of samples per pixel; across a row coverage is exact, so edges are smooth both ways.
const int RENDER_SUBROWS = 5;

// Colours run from 0 to 255 and are not premultiplied; a runs from 0 to 1.
struct Canvas {
    int width, height;
    std::vector<double> r, g, b, a;
};

struct Crossing {
    double x;
    int winding;
};

// The fraction of each pixel that the outlines cover (non-zero rule).
std::vector<double> Coverage(const std::vector<Outline>& outlines, int width, int height)
{
    std::vector<double> cover(size_t(width) * height, 0.0);
    std::vector<Crossing> crossings;
    for (int row = 0; row < height; ++row) {
        for (int sub = 0; sub < RENDER_SUBROWS; ++sub) {
            // Samples lie in the middle of their strips: row 0 is cut at 0.1, 0.3, 0.5, 0.7 and
            // 0.9.
            const double y = row + (sub + 0.5) / RENDER_SUBROWS;
            crossings.clear();
            for (const Outline& outline : outlines) {
                for (size_t i = 0; i < outline.size(); ++i) {
                    const Point& p = outline[i];
                    const Point& q = outline[(i + 1) % outline.size()];
                    // Counting y itself to one side makes an edge pair that passes through a
                    // corner cross once there. It also drops horizontal edges, so the division
                    // below cannot be by zero.
                    if ((p.y <= y) == (q.y <= y))
                        continue;
                    crossings.push_back({p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y), q.y > p.y ? 1 : -1});
                }
            }
            std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].winding;
                if (winding == 0)
                    continue;
                // The span between two crossings is inside while the winding sum is not zero. From
                // 2.25 to 4.5, pixels 2, 3 and 4 get the parts 0.75, 1 and 0.5, each divided by
                // the 5 subrows.
                const double from = std::max(0.0, crossings[i].x), to = std::min(double(width), crossings[i + 1].x);
                for (int x = int(std::floor(from)); x < to; ++x) {
                    const double part = std::min(to, x + 1.0) - std::max(from, double(x));
                    if (part > 0)
                        cover[size_t(row) * width + x] += part / RENDER_SUBROWS;
                }
            }
        }
    }
    return cover;
}

// A pen line as a quadrilateral per piece, each stretched by half the width at both ends so
// that corners close and one-pixel lines end on whole pixels.
std::vector<Outline> PenOutlines(const std::vector<Point>& line, bool bClosed, double halfWidth)
{
    std::vector<Outline> pieces;
    const size_t count = bClosed ? line.size() : line.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        const Point& p = line[i];
        const Point& q = line[(i + 1) % line.size()];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        if (length == 0)
            continue;
        // (ux, uy) points along the piece and (-uy, ux) across it, both half a pen long. A line
        // from (2.5, 3.5) to (5.5, 3.5) with half width 0.5 becomes the box 2..6 by 3..4, four
        // whole pixels. The corners run round the same way for each piece, so overlaps add to the
        // winding and do not cancel.
        const double ux = (q.x - p.x) / length * halfWidth, uy = (q.y - p.y) / length * halfWidth;
        pieces.push_back({{p.x - ux - uy, p.y - uy + ux}, {q.x + ux - uy, q.y + uy + ux},
                          {q.x + ux + uy, q.y + uy - ux}, {p.x - ux + uy, p.y - uy - ux}});
    }
    return pieces;
}

void Paint(Canvas& canvas, const std::vector<double>& cover, Rgba top, Rgba bottom, double bandTop, double bandBottom)
{
    for (int y = 0; y < canvas.height; ++y) {
        // The colour is taken at the row's middle: for a band from 1 to 5, row 1 gets t = 0.125
        // and row 4 gets 0.875.
        const double t = bandBottom > bandTop ? std::clamp((y + 0.5 - bandTop) / (bandBottom - bandTop), 0.0, 1.0) : 0.0;
        const double cr = top.r + (bottom.r - top.r) * t, cg = top.g + (bottom.g - top.g) * t,
                     cb = top.b + (bottom.b - top.b) * t;
        for (int x = 0; x < canvas.width; ++x) {
            const size_t i = size_t(y) * canvas.width + x;
            const double alpha = std::min(1.0, cover[i]) * top.a / 255.0;
            if (alpha <= 0)
                continue;
            // Dividing by total keeps the stored colour free of alpha. White at alpha 0.5 over
            // opaque black gives 127.5 with alpha 1.
            const double under = canvas.a[i] * (1 - alpha), total = alpha + under;
            canvas.r[i] = (cr * alpha + canvas.r[i] * under) / total;
            canvas.g[i] = (cg * alpha + canvas.g[i] * under) / total;
            canvas.b[i] = (cb * alpha + canvas.b[i] * under) / total;
            canvas.a[i] = total;
        }
    }
}

// The added half turns pixel centres at whole numbers into pixel edges there: at scale 2 the point
// 3 becomes 7, the middle of target pixels 6 and 7.
std::vector<Point> Scaled(const std::vector<Point>& points, double sx, double sy)
{
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points)
        out.push_back({(p.x + 0.5) * sx, (p.y + 0.5) * sy});
    return out;
}

std::uint8_t Channel(double value)
{
    return std::uint8_t(std::lround(std::clamp(value, 0.0, 255.0)));
}

} // namespace

std::vector<Rgba> RenderPicture(const Picture& picture, int width, int height)
{
    const size_t count = size_t(width) * height;
    Canvas canvas = {width, height, std::vector<double>(count), std::vector<double>(count), std::vector<double>(count),
                     std::vector<double>(count)};
    const double sx = double(width) / picture.width, sy = double(height) / picture.height;
    for (const Shape& shape : picture.shapes) {
        if (shape.fillColour.a != 0) {
            std::vector<Outline> outlines;
            for (const Outline& outline : shape.fill)
                outlines.push_back(Scaled(outline, sx, sy));
            double top = outlines[0][0].y, bottom = top;
            for (const Point& p : outlines[0]) {
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            // For a plain fill bottom equals top, which makes Paint use one colour throughout.
            Paint(canvas, Coverage(outlines, width, height), shape.fillColour, shape.bBand ? shape.bandTo : shape.fillColour,
                  top, shape.bBand ? bottom : top);
        }
        if (shape.strokeColour.a != 0 && shape.stroke.size() > 1) {
            // Half the width times the mean of both scales: width 1 at scale 2 gives 1, a pen two
            // pixels wide. The stroke follows the fill so that it lies on top.
            const auto pen = PenOutlines(Scaled(shape.stroke, sx, sy), shape.bClosedStroke, shape.width * (sx + sy) / 4);
            Paint(canvas, Coverage(pen, width, height), shape.strokeColour, shape.strokeColour, 0, 0);
        }
    }
    std::vector<Rgba> pixels(count);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = {Channel(canvas.r[i]), Channel(canvas.g[i]), Channel(canvas.b[i]), Channel(canvas.a[i] * 255)};
    return pixels;
}

} // namespace art
