#pragma once
// Checks of hatch output against the independent clip of flattened rings:
// every stroke lies inside the region, the strokes lie on scan lines one
// spacing apart, and on every scan line the strokes cover its inside.
#include <geomstore/GlyphOutline.h>
#include <geomstore/GraveRingArray.h>

#include "GraveReference.h"
#include "LetterFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace gravehatchcheck {

// Dense enough that the flattened outline stays within 1e-5 of the curves.
const int REFERENCE_SAMPLES = 512;

struct Stroke {
    double y;
    double x0;
    double x1;
};

// The horizontal pieces (in the frame turned by a) of every path.
inline std::vector<Stroke> TurnedStrokes(const CDPointArray& out, const CWordArray& marks, double a)
{
    std::vector<Stroke> strokes;
    INT_PTR at = 0;
    for (INT_PTR k = 0; k < marks.GetSize(); ++k) {
        for (INT_PTR i = at; i + 1 < at + marks[k]; ++i) {
            const CDPoint p = gravereference::Turn(out[i], a);
            const CDPoint q = gravereference::Turn(out[i + 1], a);
            if (std::fabs(p.y - q.y) < 1e-7 && std::fabs(p.x - q.x) > 1e-9)
                strokes.push_back({p.y, std::min(p.x, q.x), std::max(p.x, q.x)});
        }
        at += marks[k];
    }
    EXPECT_EQ(out.GetSize(), at) << "marks must add up to the points";
    return strokes;
}

// Heights near which a scan line meets the outline at a turning point, where
// a flattened outline and the curve may disagree about a short chord.
inline std::vector<double> TurningHeights(const gravereference::PolySet& polys)
{
    std::vector<double> ys;
    for (const gravereference::Poly& poly : polys) {
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const double prev = poly[(i + n - 1) % n].y, y = poly[i].y, next = poly[(i + 1) % n].y;
            if ((y <= prev && y <= next) || (y >= prev && y >= next))
                ys.push_back(y);
        }
    }
    return ys;
}

inline bool NearAny(const std::vector<double>& ys, double y, double tolerance)
{
    for (double v : ys) {
        if (std::fabs(v - y) < tolerance)
            return true;
    }
    return false;
}

inline void ExpectHatchMatchesClip(const CRingArray& rings, double degrees, double spacing, const CDPointArray& out,
                                   const CWordArray& marks)
{
    const double a = degrees * curvesamples::PI / 180;
    const gravereference::PolySet polys =
        gravereference::TurnAll(outlinegeometry::FlattenAll(rings, REFERENCE_SAMPLES), a);
    const std::vector<Stroke> strokes = TurnedStrokes(out, marks, a);
    ASSERT_FALSE(strokes.empty());
    double yMin = 1e300, yMax = -1e300;
    for (const gravereference::Poly& poly : polys) {
        for (const CDPoint& p : poly) {
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        }
    }
    double yFirst = 1e300;
    for (const Stroke& s : strokes)
        yFirst = std::min(yFirst, s.y);
    std::map<long, std::vector<gravereference::Interval>> byLine;
    for (const Stroke& s : strokes) {
        const double k = (s.y - yFirst) / spacing;
        ASSERT_NEAR(std::round(k), k, 1e-6) << "stroke off the scan lines at " << s.y;
        byLine[std::lround(k)].push_back(gravereference::Interval(s.x0, s.x1));
        EXPECT_LE(gravereference::WorstOutside(polys, CDPoint(s.x0, s.y), CDPoint(s.x1, s.y)), 1e-4)
            << "stroke outside at " << s.y;
    }
    // The first scan line lies at the lowest point of the rings.
    const double k0 = (yFirst - yMin) / spacing;
    EXPECT_NEAR(std::round(k0), k0, 1e-4);
    const std::vector<double> turning = TurningHeights(polys);
    const long kFrom = -std::lround(k0);
    const long kTo = std::lround((yMax - yFirst) / spacing);
    int compared = 0;
    for (long k = kFrom; k <= kTo; ++k) {
        const double y = yFirst + k * spacing;
        if (NearAny(turning, y, 1e-3))
            continue;
        const std::vector<gravereference::Interval> ref = gravereference::ClipLine(polys, y);
        const std::vector<gravereference::Interval> got = gravereference::Union(byLine[k]);
        EXPECT_NEAR(gravereference::TotalLength(ref), gravereference::TotalLength(got), 1e-4 * (ref.size() + 1))
            << "scan line at " << y;
        ++compared;
    }
    EXPECT_GT(compared, (kTo - kFrom) / 2);
}

// Appends the outline of a GBK text of the font, scaled to the em size in mm.
inline bool AddLetter(CRingArray& rings, const char* text, double em)
{
    CLetterFontDC dc(100);
    if (!dc.IsReady())
        return false;
    CRingArray added;
    const POINT pos = {0, 0};
    if (!GetTTFStringBorder(added, dc.DC(), pos, CString(text)))
        return false;
    added.Stretch(CDPoint(0, 0), em / 100, em / 100);
    rings.Add(added);
    return true;
}

} // namespace gravehatchcheck
