#pragma once
// Tool paths damaged on their way to the reach check, for its tests: while a
// DamagedPaths lives, the seam hands the new paths of every attempt up to the
// last one given to the damage, and the checks' firings are kept here instead
// of failing the test.
#include <geomstore/ResultBounds.h>
#include <geomstore/ToolReach.h>

#include <classlib/Array.h>
#include <geomath/DPoint.h>

#include <functional>
#include <string>
#include <vector>

namespace toolpathdamage {

// Damages the points from nFirst on.
using Damage = std::function<void(CArray<C3DDPoint>& points, INT_PTR nFirst)>;

// More attempts than any maker makes: every attempt damaged.
const int EVERY_ATTEMPT = 99;

struct State {
    Damage damage;
    int nUpTo = 0;
    std::vector<std::string> firings;
};

inline State& Current()
{
    static State state;
    return state;
}

inline void DamageSeam(int nAttempt, CArray<C3DDPoint>& points, CWordArray&, INT_PTR nFirstPoint, INT_PTR)
{
    if (nAttempt <= Current().nUpTo && points.GetSize() > nFirstPoint)
        Current().damage(points, nFirstPoint);
}

inline void KeepFiring(const char* pszOperation, const char* pszFigures)
{
    Current().firings.push_back(std::string(pszOperation) + ": " + pszFigures);
}

class DamagedPaths {
public:
    DamagedPaths(Damage damage, int nUpTo)
    {
        Current().damage = std::move(damage);
        Current().nUpTo = nUpTo;
        Current().firings.clear();
        m_OldSeam = SetToolPathSeam(&DamageSeam);
        m_OldHook = SetBoundsBreachHook(&KeepFiring);
    }
    ~DamagedPaths()
    {
        SetToolPathSeam(m_OldSeam);
        SetBoundsBreachHook(m_OldHook);
    }
    DamagedPaths(const DamagedPaths&) = delete;
    DamagedPaths& operator=(const DamagedPaths&) = delete;

    const std::vector<std::string>& Firings() const { return Current().firings; }

private:
    PFNTOOLPATHSEAM m_OldSeam;
    PFNBOUNDSBREACH m_OldHook;
};

// The checks' firings kept for the test to judge, no paths damaged.
class KeptFirings : public DamagedPaths {
public:
    KeptFirings() : DamagedPaths([](CArray<C3DDPoint>&, INT_PTR) {}, -1) {}
};

} // namespace toolpathdamage
