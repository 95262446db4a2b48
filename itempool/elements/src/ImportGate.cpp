#include "ImportGate.h"

#include <geomstore/FigureMeasure.h>

#include <climits>
#include <cmath>

namespace importgate {

void LeaveOut(SkippedKinds& kinds, const std::string& kind, unsigned long long n)
{
    unsigned long long& count = kinds[kind];
    count = n > ULLONG_MAX - count ? ULLONG_MAX : count + n;
}

bool IsFinite(const CDPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool IsFinite(const C3DDPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool IsFinite(const tagFIGURE& figure)
{
    if (!IsFinite(figure.p0) || !IsFinite(figure.p1) || !IsFinite(figure.p2) || !IsFinite(figure.p3))
        return false;
    if (figure.nType == FIGURE_LINE)
        return true;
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

bool Gate::Room(long long n)
{
    if (m_bFull || m_nPlaced + n > kMostPoints) {
        m_bFull = true;
        return false;
    }
    m_nPlaced += n;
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
