#pragma once
// The offset's result checked point by point against what the offset means,
// as areas cannot: a notch in a grow, a lost part of a shrink or a crumb
// beyond either keeps every area bound.
// - Points within the distance of the region, less the check's width, lie in
//   a grow; points deeper in it than the distance, plus the width, lie in a
//   shrink; a band (both sides) holds the points within the distance of the
//   outline and none farther.
// - No point of the result's outline (the figures' ends, and the middles of
//   curves) lies nearer to the region's outline than the distance less the
//   width, nor farther than the distance plus the width, but in a mitre
//   where two straight sides of the region meet (corner mode 0); a grow's
//   lies outside the region and a shrink's inside.
// The samples stand beside the region's outline, along its normals, a few
// widths off the distance; a result that keeps the offset within the width
// never breaks them.
#include <geomstore/RingArray.h>

#include <memory>
#include <vector>

namespace offsetcheck {

enum {
    CHECK_GROW = 0,
    CHECK_SHRINK = 1,
    CHECK_BAND = 2
};

struct tagOFFSETSPEC {
    int nKind = CHECK_GROW;
    // The distance every outline moves (half the full width of the spacing
    // operations).
    double dDistance = 0;
    int nCornerMode = 1;
    // A grow whose holes are filled (the outer outline of a bold): points
    // beyond the distance outside the region may lie in it, and the holes
    // of the region do.
    bool bHolesFilled = false;
};

class COffsetPointCheck {
public:
    // The region is read now; it need not outlive the check.
    COffsetPointCheck(const CRingArray& region, const tagOFFSETSPEC& spec, double dWidth);
    ~COffsetPointCheck();

    // How far the rings of the result from nFirst on break the offset: 0
    // when they keep it. What broke it goes to pszFigures (nSize bytes), and
    // with pAt, the points found off the offset are appended there (a few).
    double Breach(const CRingArray& result, int nFirst, char* pszFigures, int nSize,
                  std::vector<CDPoint>* pAt = nullptr);

    // The corners where two straight sides of the region meet in a mitre
    // (corner mode 0) whose mitre could have reached the point.
    void AppendMitreCornersNear(const CDPoint& pt, std::vector<CDPoint>& corners) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

} // namespace offsetcheck
