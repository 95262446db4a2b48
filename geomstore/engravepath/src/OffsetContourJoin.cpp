// Joining of offset contours.
#include <geomstore/OffsetContourJoin.h>

#include <geomstore/RingNesting.h>

#include <classlib/Array.h>

#include <vector>

namespace offsetcontourjoin {

typedef CArray<tagRINGLINK, tagRINGLINK> CRingLinkArray;

const int LINK_GROW_BY = 32;

tagRINGLINK NewLink(int nRing, int nFigure)
{
    const tagRINGLINK link = {nRing, nFigure, -1, -1, -1, 0, 0, 0};
    return link;
}

int FindLink(const CRingLinkArray& links, int nRing, int nFigure)
{
    for (INT_PTR k = 0; k < links.GetSize(); ++k) {
        if (links[k].nRing == nRing && links[k].nFigure == nFigure)
            return static_cast<int>(k);
    }
    return -1;
}

int FindOrAddLink(CRingLinkArray& links, const tagRINGLINK& link)
{
    const int k = FindLink(links, link.nRing, link.nFigure);
    return k >= 0 ? k : static_cast<int>(links.Add(link));
}

double Distance(const CDPoint& a, const CDPoint& b)
{
    return (a - b).GetLength();
}

// The pair of vertices, one of each ring, nearest to each other; the
// earlier pair wins a tie.
double NearestVertices(CRingArray& contours, int nParent, int nChild, int& fp, int& fc)
{
    const int np = contours.GetRingFigureNumber(nParent);
    const int nc = contours.GetRingFigureNumber(nChild);
    std::vector<CDPoint> childStarts(nc);
    for (int j = 0; j < nc; ++j)
        childStarts[j] = contours.GetFigure(nChild, j).p0;
    fp = 0;
    fc = 0;
    double best = Distance(contours.GetFigure(nParent, 0).p0, childStarts[0]);
    for (int i = 0; i < np; ++i) {
        const CDPoint a = contours.GetFigure(nParent, i).p0;
        for (int j = 0; j < nc; ++j) {
            const double d = Distance(a, childStarts[j]);
            if (d < best) {
                best = d;
                fp = i;
                fc = j;
            }
        }
    }
    return best;
}

int LinkChildRing(CRingArray& contours, int nParent, int nChild, CRingLinkArray& links, double maxDist)
{
    if (contours.GetRingFigureNumber(nParent) == 0 || contours.GetRingFigureNumber(nChild) == 0)
        return 0;
    int fp = 0;
    int fc = 0;
    if (NearestVertices(contours, nParent, nChild, fp, fc) > maxDist)
        return 0;
    int parent = FindLink(links, nParent, fp);
    const bool bNewParent = parent < 0;
    if (bNewParent)
        parent = static_cast<int>(links.Add(NewLink(nParent, fp)));
    else if (links[parent].nDown != -1)
        return 0;
    const int child = FindOrAddLink(links, NewLink(nChild, fc));
    if (links[child].nDown != -1) {
        if (bNewParent)
            links.RemoveAt(parent);
        return 0;
    }
    links[parent].nDown = child;
    links[child].nUp = parent;
    return 1;
}

// Chains the linked vertices of a ring in figure order into a cycle; the
// first of them, or -1 when the ring has none.
int ChainRingLinks(CRingLinkArray& links, int nRing)
{
    std::vector<int> own;
    for (INT_PTR k = 0; k < links.GetSize(); ++k) {
        if (links[k].nRing == nRing)
            own.push_back(static_cast<int>(k));
    }
    if (own.empty())
        return -1;
    for (size_t i = 0; i < own.size(); ++i) {
        for (size_t j = i + 1; j < own.size(); ++j) {
            if (links[own[j]].nFigure < links[own[i]].nFigure)
                std::swap(own[i], own[j]);
        }
    }
    for (size_t t = 0; t < own.size(); ++t)
        links[own[t]].nNext = own[(t + 1) % own.size()];
    return own[0];
}

tagFIGURE GetLinkLine(CRingArray& contours, const tagRINGLINK& a, const tagRINGLINK& b)
{
    const tagFIGURE to = contours.GetFigure(b.nRing, b.nFigure);
    tagFIGURE line = to;
    line.nType = FIGURE_LINE;
    line.p0 = contours.GetFigure(a.nRing, a.nFigure).p0;
    line.p3 = to.p0;
    return line;
}

// The ring's figures from the link's vertex on, wrapping, up to the next
// linked vertex (the whole ring when the link is the ring's only one).
void CopyStretch(CFigureArray& path, CRingArray& contours, const CRingLinkArray& links, int r)
{
    const tagRINGLINK& link = links[r];
    const int n = contours.GetRingFigureNumber(link.nRing);
    const int stop = links[link.nNext].nFigure;
    int f = link.nFigure;
    do {
        path.Add(contours.GetFigure(link.nRing, f));
        f = (f + 1) % n;
    } while (f != stop);
}

// The depth-first tour from the start link: each ring's figures once, in
// their own direction from where the tour entered, each child visited when
// the tour passes its vertex. Every link changes state at most four times,
// so the tour is capped at that many steps.
void WalkLinkedRings(CFigureArray& path, CRingArray& contours, CRingLinkArray& links, int nStart)
{
    int r = nStart;
    bool bMove = true;
    const INT_PTR nMaxSteps = 4 * links.GetSize() + 4;
    for (INT_PTR step = 0; step < nMaxSteps; ++step) {
        tagRINGLINK& link = links[r];
        if (bMove) {
            bMove = false;
            if (!link.bCopied) {
                link.bCopied = 1;
                CopyStretch(path, contours, links, r);
                r = link.nNext;
            }
            continue;
        }
        if (!link.bDescended) {
            link.bDescended = 1;
            bMove = true;
            if (link.nDown != -1) {
                path.Add(GetLinkLine(contours, link, links[link.nDown]));
                r = link.nDown;
            }
            continue;
        }
        if (link.bReturned)
            return;
        if (!link.bCopied) {
            bMove = true;
            continue;
        }
        link.bReturned = 1;
        if (link.nUp == -1)
            return;
        path.Add(GetLinkLine(contours, link, links[link.nUp]));
        r = link.nUp;
    }
}

} // namespace offsetcontourjoin

void ConnectOffsetRings(CRingArray& out, CRingArray& contours, double maxDist)
{
    using namespace offsetcontourjoin;
    const int n = contours.GetRingNumbers();
    if (n == 0)
        return;
    std::vector<int> parents(n, -1);
    CWordArray depths;
    GetPropInOut(contours, depths, parents.data());
    CRingLinkArray links;
    links.SetSize(0, LINK_GROW_BY);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (parents[j] == i && !LinkChildRing(contours, i, j, links, maxDist))
                parents[j] = -1;
        }
    }
    std::vector<int> heads(n);
    for (int i = 0; i < n; ++i)
        heads[i] = ChainRingLinks(links, i);
    CFigureArray path;
    for (int i = 0; i < n; ++i) {
        if (parents[i] != -1)
            continue;
        if (heads[i] == -1) {
            contours.GetRing(path, i);
        } else {
            path.RemoveAll();
            WalkLinkedRings(path, contours, links, heads[i]);
        }
        out.AddNewRing(path);
    }
}
