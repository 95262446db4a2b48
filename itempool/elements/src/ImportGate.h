#pragma once
// Where the figures and points a reader makes of a file enter the document:
// every coordinate finite, and no more of them for a whole file than a
// budget; what does not pass is left out and counted under its kind, its
// name in the file, for the message that tells the user.
#include <itempool/ImportFiles.h>

#include <geomstore/FigureArray.h>

#include <geomath/DPoint.h>

#include <cmath>
#include <map>
#include <string>

namespace importgate {

// The most points one file may place: figures of rings (copies of blocks
// and the inserts looked at among them), points of tool paths. A few lines
// of a file can ask for more, a block placed as an array of arrays or a
// G-code arc of a huge radius, than any memory holds or any user waits for.
const long long kMostPoints = 4000000;

// Coordinates below this size square and add up far within the doubles.
const double kWithinMeasures = 1e150;

// How many entities of each kind were left out, by name; counts past what
// 64 bits hold stay at the most they hold.
using SkippedKinds = std::map<std::string, unsigned long long>;
void LeaveOut(SkippedKinds& kinds, const std::string& kind, unsigned long long n);

inline bool IsFinite(const CDPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

inline bool IsFinite(const C3DDPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Its points, the reach of its ellipse and the box the document measures it
// by: an arc's ends, centre and radius can each be finite and the circle
// through them reach past the doubles, where the measures of the arc lose it.
bool IsFinite(const tagFIGURE& figure);
bool IsFinite(const CFigureArray& figures);

class Gate {
public:
    // Takes n points of the budget; false, with none taken then or from then
    // on, when they would pass it, so that the rest of the file is left out.
    bool Room(long long n)
    {
        if (m_bFull || m_nPlaced + n > kMostPoints) {
            m_bFull = true;
            return false;
        }
        m_nPlaced += n;
        return true;
    }
    bool Full() const { return m_bFull; }
    // The figures pass when every coordinate is finite and the budget holds
    // them; else their entity is counted as left out under its kind.
    bool Admit(const std::string& kind, const CFigureArray& figures);
    void LeaveOut(const std::string& kind, unsigned long long n = 1);
    void LeaveOut(const SkippedKinds& kinds);
    // The kinds left out, in alphabetical order, with their counts.
    void Tell(tagIMPORTSKIPPED& skipped) const;

private:
    SkippedKinds m_kinds;
    long long m_nPlaced = 0;
    bool m_bFull = false;
};

} // namespace importgate
