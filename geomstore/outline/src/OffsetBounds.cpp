// The bounds check at the offsets' exits.
#include "OffsetBounds.h"

#include <geomath/GeoConst.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace offsetbounds {

namespace {

// The offsets fit and simplify their outlines to about this at their work
// size of 50 units: larger sets are worked scaled down and keep it in
// proportion.
const double kOffsetWidth = 0.01;
const double kOffsetWorkSize = 50.0;
// The region is moved this far (times the width) at these odd angles
// (degrees) to make a broken result again.
const double kMoveWidths[] = {0.37, 1.9, 7.3};
const double kMoveAngles[] = {37.0, 161.0, 263.0};
const int kMoves = 3;

thread_local int g_nOffsetRuns = 0;

class COffsetGuard : public CBoundsGuard {
public:
    COffsetGuard(const char* pszName, int nOperation, double dWidth, CRingArray& source,
                 const offsetcheck::tagOFFSETSPEC& spec, const std::function<void(CRingArray&, CRingArray&)>& make)
        : CBoundsGuard(pszName, nOperation, dWidth), m_dWidth(dWidth), m_Source(source), m_Make(make),
          m_pPoints(COffsetRun::IsNested() ? nullptr : new offsetcheck::COffsetPointCheck(source, spec, dWidth))
    {
    }

protected:
    void Make(CRingArray& candidate, int nAttempt) override
    {
        const double angle = kMoveAngles[nAttempt - 1] * std::acos(-1.0) / 180.0;
        const double dx = kMoveWidths[nAttempt - 1] * m_dWidth * std::cos(angle);
        const double dy = kMoveWidths[nAttempt - 1] * m_dWidth * std::sin(angle);
        CRingArray moved;
        moved.Add(m_Source);
        moved.MoveGraph(dx, dy, 0);
        m_Make(candidate, moved);
        candidate.MoveGraph(-dx, -dy, 0);
    }

    // The region itself is nearer a grow than nothing.
    void Keep(CRingArray& candidate) override { candidate.Add(m_Source); }

    double JudgeBreach(const CRingArray& rings, int nFirst, const tagREGIONMEASURE&, std::string& figures) override
    {
        if (!m_pPoints)
            return 0.0;
        char text[512] = {};
        const double breach = m_pPoints->Breach(rings, nFirst, text, sizeof text);
        figures += text;
        return breach;
    }

private:
    double m_dWidth;
    CRingArray& m_Source;
    const std::function<void(CRingArray&, CRingArray&)>& m_Make;
    std::unique_ptr<offsetcheck::COffsetPointCheck> m_pPoints;
};

} // namespace

COffsetRun::COffsetRun() { ++g_nOffsetRuns; }

COffsetRun::~COffsetRun() { --g_nOffsetRuns; }

bool COffsetRun::IsNested() { return g_nOffsetRuns > 1; }

void GuardOffset(const char* pszName, int nOperation, CRingArray& result, int nFirst, CRingArray& source,
                 const offsetcheck::tagOFFSETSPEC& spec, const std::function<void(CRingArray&, CRingArray&)>& make)
{
    if (source.GetRingNumbers() == 0 || !source.IsClose())
        return;
    CDRect box = source.GetOutRect();
    box.NormalizeRect();
    const double side = std::max(box.Width(), box.Height());
    // A set with no extent has nothing to grow.
    if (side < GEO_EPS)
        return;
    const double width = kOffsetWidth * std::max(1.0, side / kOffsetWorkSize);
    const tagREGIONMEASURE region = MeasureRegion(source, 0, true, width);
    if (region.dLength < GEO_EPS)
        return;
    COffsetGuard guard(pszName, nOperation, width, source, spec, make);
    guard.SetInputs(region, tagREGIONMEASURE(), &source, nullptr);
    // An offset in steps starts its result anew.
    guard.Check(result, std::min(nFirst, result.GetRingNumbers()), kMoves);
}

} // namespace offsetbounds
