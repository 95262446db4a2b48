#pragma once
// Joining the hatch segments of successive scan lines into zigzag paths, for
// the flat hatch and for the layered 3D fill. Segment j is the crossing pair
// 2j (left end P) and 2j + 1 (right end Q); line k holds the crossings from
// lineStarts[k] to lineStarts[k + 1], in pairs. A path stands at the right or
// the left end of its current segment and takes, on the next line up (then,
// once turned, down), the free segment overlapping it whose near end is
// nearest, when that is no farther than 2 D along the line.
#include <geomstore/GraveRingArray.h>

#include <geomath/GeoConst.h>

#include <cmath>
#include <vector>

// The flat hatch: a first path that begins by running its first segment there
// and back, each path ended by running its last segment back.
struct tagZIGZAGFLAT {
    static const bool bBackAndForth = true;
    static bool IsDegenerate(const CDPoint& p, const CDPoint& q) { return p.x + GEO_EPS >= q.x; }
    static bool IsTooFar(const CDPoint& cur, const CDPoint& cand, double D)
    {
        return std::fabs(cand.y - cur.y) > D + GEO_EPS;
    }
};

// The layered fill: lines are near enough while their distance stays within
// the depths of the two segments' left ends.
struct tagZIGZAGDEPTH {
    static const bool bBackAndForth = false;
    static bool IsDegenerate(const C3DDPoint& p, const C3DDPoint& q) { return p.x + GEO_EPS > q.x; }
    static bool IsTooFar(const C3DDPoint& cur, const C3DDPoint& cand, double)
    {
        return std::fabs(cand.y - cur.y) > std::fabs(cur.z) + std::fabs(cand.z) + GEO_EPS;
    }
};

template <class POINT, class POLICY>
class CZigzagJoiner {
public:
    typedef CArray<POINT, POINT> CPointList;

    CZigzagJoiner(CPointList& out, CWordArray& marks, CPointList& cross, CDWordArray& lineStarts, double D)
        : m_out(out), m_marks(marks), m_cross(cross), m_D(D)
    {
        const INT_PTR nLines = lineStarts.GetSize() - 1;
        m_segLine.resize(static_cast<size_t>(cross.GetSize() / 2));
        m_lineFirst.resize(static_cast<size_t>(nLines > 0 ? nLines + 1 : 1), 0);
        for (INT_PTR k = 0; k < nLines; ++k) {
            m_lineFirst[static_cast<size_t>(k)] = static_cast<int>(lineStarts[k] / 2);
            for (DWORD c = lineStarts[k]; c + 1 < lineStarts[k + 1]; c += 2)
                m_segLine[c / 2] = static_cast<int>(k);
        }
        if (nLines > 0)
            m_lineFirst[static_cast<size_t>(nLines)] = static_cast<int>(lineStarts[nLines] / 2);
        m_nLines = static_cast<int>(nLines > 0 ? nLines : 0);
        m_flags.assign(m_segLine.size(), 0);
    }

    void Run()
    {
        if (m_segLine.empty())
            return;
        BeginFirstPath();
        for (;;) {
            if (Step())
                continue;
            EndPath();
            if (!BeginNextPath())
                return;
        }
    }

private:
    const POINT& Left(int s) const { return m_cross[2 * s]; }
    const POINT& Right(int s) const { return m_cross[2 * s + 1]; }
    bool IsDegenerate(int s) const { return POLICY::IsDegenerate(Left(s), Right(s)); }
    static bool SpansMeet(const POINT& a, const POINT& b, const POINT& c, const POINT& d)
    {
        return CGraveRingArray::IsSpanOverlap(CDPoint(a.x, a.y), CDPoint(b.x, b.y), CDPoint(c.x, c.y),
                                              CDPoint(d.x, d.y)) != 0;
    }

    void BeginFirstPath()
    {
        m_nStart = m_out.GetSize();
        m_nCur = 0;
        m_flags[0] = 1;
        m_nPoints = 0;
        if (!IsDegenerate(0)) {
            if (POLICY::bBackAndForth)
                Append(Right(0));
            Append(Left(0));
            Append(Right(0));
            m_back = Right(0);
        }
        m_bRight = true;
        m_bUp = true;
        m_nLine = m_segLine[0] + 1;
    }

    // One step of the path: a join, a turn downward, or false when the path ends.
    bool Step()
    {
        double dBest = 0;
        const int nBest = Search(m_nLine, dBest);
        if (nBest >= 0 && dBest <= 2 * m_D) {
            Join(nBest);
            m_nLine += m_bUp ? 1 : -1;
        } else if (m_bUp) {
            m_bUp = false;
            m_nLine -= 2;
        } else {
            return false;
        }
        if (m_nLine >= m_nLines) {
            if (!m_bUp)
                return false;
            m_bUp = false;
            m_nLine -= 2;
        }
        return m_nLine >= 0;
    }

    int Search(int nLine, double& dBest)
    {
        if (nLine < 0 || nLine >= m_nLines)
            return -1;
        const POINT& p = Left(m_nCur);
        const POINT& q = Right(m_nCur);
        int nBest = -1;
        for (int s = m_lineFirst[static_cast<size_t>(nLine)]; s < m_lineFirst[static_cast<size_t>(nLine) + 1]; ++s) {
            if (IsDegenerate(s)) {
                m_flags[static_cast<size_t>(s)] = 1;
                continue;
            }
            if (POLICY::IsTooFar(p, Left(s), m_D))
                break;
            if (m_flags[static_cast<size_t>(s)] || !SpansMeet(Left(s), Right(s), p, q))
                continue;
            const double d = m_bRight ? std::fabs(Right(s).x - q.x) : std::fabs(Left(s).x - p.x);
            if (nBest < 0 || d < dBest) {
                nBest = s;
                dBest = d;
            }
        }
        return nBest;
    }

    void Join(int s)
    {
        m_flags[static_cast<size_t>(s)] = 1;
        if (m_bRight) {
            Append(Right(s));
            Append(Left(s));
            m_back = Right(s);
        } else {
            Append(Left(s));
            Append(Right(s));
            m_back = Left(s);
        }
        m_bRight = !m_bRight;
        m_nCur = s;
    }

    void EndPath()
    {
        if (m_nPoints == 0)
            return;
        if (POLICY::bBackAndForth)
            Append(m_back);
        EndGravePath(m_out, m_marks, m_nStart);
    }

    bool BeginNextPath()
    {
        for (; m_nScan < static_cast<int>(m_flags.size()); ++m_nScan) {
            const int s = m_nScan;
            if (m_flags[static_cast<size_t>(s)])
                continue;
            m_flags[static_cast<size_t>(s)] = 1;
            if (IsDegenerate(s))
                continue;
            m_nStart = m_out.GetSize();
            m_nPoints = 0;
            Append(Left(s));
            Append(Right(s));
            m_back = Left(s);
            m_nCur = s;
            m_bRight = true;
            m_bUp = true;
            m_nLine = m_segLine[static_cast<size_t>(s)] + 1;
            return true;
        }
        return false;
    }

    void Append(const POINT& pt)
    {
        m_out.Add(pt);
        ++m_nPoints;
    }

    CPointList& m_out;
    CWordArray& m_marks;
    CPointList& m_cross;
    double m_D;
    std::vector<int> m_segLine;
    std::vector<int> m_lineFirst;
    std::vector<unsigned char> m_flags;
    int m_nLines = 0;
    int m_nCur = 0;
    int m_nLine = 0;
    int m_nScan = 0;
    int m_nPoints = 0;
    bool m_bRight = true;
    bool m_bUp = true;
    INT_PTR m_nStart = 0;
    POINT m_back;
};
