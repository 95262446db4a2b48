#pragma once
// The importers' last step, chaining open paths that meet end to end, over
// the paths of a plotter file held as bare lines.
#include <geomstore/FigureArray.h>
#include <geomstore/RingArray.h>

#include <geomath/DPoint.h>

#include <atomic>
#include <memory>
#include <vector>

namespace importjoin {

// One T kept for the whole run of the program and lent to one reader at a
// time: under Wine a page of fresh memory costs 10 us and more, far more
// than the work done in it, and a reader of many paths would otherwise take
// megabytes afresh for every file. A reader that finds it lent out (another
// thread reading at the same moment) works in a T of its own. Kept once and
// not per thread: a thread_local's lists would be freed as each reading
// thread ends, and the reader threads of the mutation tests hang there.
template <class T>
class KeptLease {
public:
    KeptLease()
    {
        if (Lent().test_and_set(std::memory_order_acquire))
            m_own.reset(new T);
    }
    ~KeptLease()
    {
        if (!m_own)
            Lent().clear(std::memory_order_release);
    }
    KeptLease(const KeptLease&) = delete;
    KeptLease& operator=(const KeptLease&) = delete;

    T& operator*() { return m_own ? *m_own : Kept(); }

private:
    static std::atomic_flag& Lent()
    {
        static std::atomic_flag lent = ATOMIC_FLAG_INIT;
        return lent;
    }
    static T& Kept()
    {
        static T kept;
        return kept;
    }

    std::unique_ptr<T> m_own;
};

// The paths of a plotter file as the ends of their lines: a third of what
// a ring set takes for them, whose figures are 70 bytes each.
class LinePaths {
public:
    // Forgets the paths and keeps the memory.
    void Clear()
    {
        m_lines.clear();
        m_ends.clear();
    }
    void AddLine(const CDPoint& from, const CDPoint& to) { m_lines.push_back(Line{from, to}); }
    // The lines added since the last path ended.
    bool HasOpenPath() const { return m_lines.size() > OpenStart(); }
    // The open lines make a path, when there are any.
    void EndPath()
    {
        if (HasOpenPath())
            m_ends.push_back(static_cast<unsigned int>(m_lines.size()));
    }

    int Count() const { return static_cast<int>(m_ends.size()); }
    int Figures(int nPath) const { return static_cast<int>(m_ends[nPath] - Start(nPath)); }
    const CDPoint& First(int nPath) const { return m_lines[Start(nPath)].from; }
    const CDPoint& Last(int nPath) const { return m_lines[m_ends[nPath] - 1].to; }
    // The path's lines at the chain's end, last line first when backward.
    void Append(CFigureArray& chain, int nPath, bool bForward) const;

private:
    struct Line {
        CDPoint from;
        CDPoint to;
    };

    unsigned int Start(int nPath) const { return nPath == 0 ? 0u : m_ends[nPath - 1]; }
    size_t OpenStart() const { return m_ends.empty() ? 0 : m_ends.back(); }

    std::vector<Line> m_lines;
    // One past each path's last line.
    std::vector<unsigned int> m_ends;
};

// JoinImportedPaths over the ended paths.
void JoinLinePaths(CRingArray& out, const LinePaths& paths);

} // namespace importjoin
