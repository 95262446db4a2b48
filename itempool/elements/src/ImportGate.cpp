#include "ImportGate.h"

#include <geomstore/FigureMeasure.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace importgate {

void LeaveOut(SkippedKinds& kinds, const std::string& kind, unsigned long long n)
{
    unsigned long long& count = kinds[kind];
    count = n > ULLONG_MAX - count ? ULLONG_MAX : count + n;
}

// How far from the origin a coordinate of the ellipse reaches: every point
// of it lies within its larger semi-axis of the centre, half the sum of a
// point's distances from the two foci, taken without squaring them past the
// doubles.
double EllipseExtent(const tagFIGURE& figure)
{
    const CDPoint centre = figure.p1, focus = figure.p2;
    const CDPoint other(centre.x + (centre.x - focus.x), centre.y + (centre.y - focus.y));
    const double reach = (std::hypot(figure.p0.x - focus.x, figure.p0.y - focus.y) +
                          std::hypot(figure.p0.x - other.x, figure.p0.y - other.y)) / 2.0;
    return std::max(std::fabs(centre.x), std::fabs(centre.y)) + reach;
}

bool IsFinite(const tagFIGURE& figure)
{
    if (!IsFinite(figure.p0) || !IsFinite(figure.p1) || !IsFinite(figure.p2) || !IsFinite(figure.p3))
        return false;
    if (figure.nType != FIGURE_ELLIPSE && figure.nType != FIGURE_ARC)
        return true;
    const double extent = EllipseExtent(figure);
    if (extent < kWithinMeasures)
        return true;
    if (!std::isfinite(extent))
        return false;
    // So far out, the measures of the figure square its sizes: the box they give must be finite too.
    tagFIGURE measured = figure;
    const CDRect box = GetQuickOutRect(measured);
    return std::isfinite(box.left) && std::isfinite(box.top) && std::isfinite(box.right) &&
           std::isfinite(box.bottom);
}

bool IsFinite(const CFigureArray& figures)
{
    for (int i = 0; i < figures.GetSizes(); ++i) {
        if (!IsFinite(figures.GetAt(i)))
            return false;
    }
    return true;
}

bool Gate::Admit(const std::string& kind, const CFigureArray& figures)
{
    if (IsFinite(figures) && Room(figures.GetSizes()))
        return true;
    LeaveOut(kind);
    return false;
}

void Gate::LeaveOut(const std::string& kind, unsigned long long n)
{
    importgate::LeaveOut(m_kinds, kind, n);
}

void Gate::LeaveOut(const SkippedKinds& kinds)
{
    for (const auto& kind : kinds)
        LeaveOut(kind.first, kind.second);
}

void Gate::Tell(tagIMPORTSKIPPED& skipped) const
{
    skipped.kinds.RemoveAll();
    skipped.counts.RemoveAll();
    for (const auto& kind : m_kinds) {
        skipped.kinds.Add(CString(kind.first.c_str()));
        skipped.counts.Add(kind.second);
    }
}

} // namespace importgate
