/*
 * Reduces the colours of a picture by clustering. A 24-bit picture starts from combinations of
 * histogram peaks and ends as a new 8-bit one; a palette picture starts with one cluster per used
 * colour and is rewritten through an index map. Both loops repeat the same cycle: assign colours
 * to their nearest cluster, move the clusters to the mean of their members, then merge a pair or
 * split wide clusters. The sums in a cluster hold for one cycle, since merging and splitting
 * change the centres without updating them and the next assignment clears them.
 */
#include <rastview/DibColor.h>

#include "DibInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace rastview {

namespace {

// The colour sums hold offsets from the centre at the time of assignment, not absolute values, so
// they go stale once the centre moves. The far colour is that of the member at maxDist.
struct ColorCluster {
    BYTE red, blue, green;
    int maxDist;
    int64_t count;
    int64_t redSum, blueSum, greenSum;
    int64_t distSum;
    int64_t meanDist;
    BYTE farRed, farGreen, farBlue;
};

struct ClusterPair {
    int dist;
    int first;
    int second;
};

typedef std::vector<ColorCluster> Clusters;

// No pair of 8-bit colours is this far apart.
const int kFarthest = 10000;
// Beyond this cycle a reduction only merges, so that it always ends.
const int kLastSplitCycle = 256;

int Distance(int r1, int g1, int b1, int r2, int g2, int b2)
{
    return std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2);
}

// The largest possible distance is 765, below kFarthest, so a list with at least one cluster gives
// a valid index. Callers index with the result, so the list must not be empty. Ties go to the
// lower index.
int Nearest(const Clusters& clusters, int r, int g, int b, int* dist)
{
    int best = -1;
    int bestDist = kFarthest;
    for (size_t k = 0; k < clusters.size(); ++k) {
        const ColorCluster& c = clusters[k];
        int d = Distance(r, g, b, c.red, c.green, c.blue);
        if (d < bestDist) {
            bestDist = d;
            best = int(k);
        }
    }
    *dist = bestDist;
    return best;
}

// The far colour is left alone: a split reads it for clusters with a mean distance above 0, and
// those had it set in the current pass.
void ClearMembers(Clusters* clusters)
{
    for (ColorCluster& c : *clusters) {
        c.redSum = c.blueSum = c.greenSum = 0;
        c.distSum = 0;
        c.count = 0;
        c.maxDist = 0;
    }
}

// Adds a member of the given colour standing for weight pixels.
void AddMember(ColorCluster* c, int r, int g, int b, int dist, int64_t weight)
{
    c->count += weight;
    c->redSum += (r - c->red) * weight;
    c->greenSum += (g - c->green) * weight;
    c->blueSum += (b - c->blue) * weight;
    c->distSum += int64_t(dist) * weight;
    if (dist > c->maxDist) {
        c->maxDist = dist;
        c->farRed = BYTE(r);
        c->farGreen = BYTE(g);
        c->farBlue = BYTE(b);
    }
}

// Moves every cluster to the mean of its members and drops the empty ones.
void MoveClusters(Clusters* clusters)
{
    Clusters kept;
    for (ColorCluster c : *clusters) {
        if (c.count == 0)
            continue;
        // Centre 100 with three pixels of 110 and one of 90 has a sum of 20 and a count of 4, so
        // it moves to 105. The result lies between the old centre and the mean, so it fits a byte.
        c.red = BYTE(c.red + c.redSum / c.count);
        c.green = BYTE(c.green + c.greenSum / c.count);
        c.blue = BYTE(c.blue + c.blueSum / c.count);
        c.meanDist = c.distSum / c.count;
        kept.push_back(c);
    }
    clusters->swap(kept);
}

// Levels of the histogram's peaks: the highest unmarked bin while it stands
// above the mean, marking outward to the first bin at or below the mean.
std::vector<int> PickHistogramPeaks(const DWORD hist[256])
{
    uint64_t total = 0;
    for (int i = 0; i < 256; ++i)
        total += hist[i];
    uint64_t mean = total / 256;
    bool marked[256] = {};
    std::vector<int> levels;
    for (;;) {
        int peak = -1;
        for (int i = 0; i < 256; ++i)
            if (!marked[i] && (peak < 0 || hist[i] > hist[peak]))
                peak = i;
        // In a picture whose 1000 pixels share level 80 the mean is 3; bin 80 is taken, and the
        // next highest holds 0, which ends the search with one level.
        if (peak < 0 || hist[peak] <= mean)
            break;
        levels.push_back(peak);
        marked[peak] = true;
        for (int i = peak - 1; i >= 0; --i) {
            marked[i] = true;
            if (hist[i] <= mean)
                break;
        }
        for (int i = peak + 1; i < 256; ++i) {
            marked[i] = true;
            if (hist[i] <= mean)
                break;
        }
    }
    // A flat histogram has no peak; its fullest bin stands in for one.
    if (levels.empty())
        levels.push_back(int(std::max_element(hist, hist + 256) - hist));
    std::sort(levels.begin(), levels.end());
    return levels;
}

struct TrueColourPicture {
    const BYTE* rows;
    DWORD rowBytes;
    int width;
    int height;

    const BYTE* Pixel(int x, int y) const { return rows + size_t(y) * rowBytes + 3 * size_t(x); }
};

void AssignPixelsToClusters(HWND hWnd, const TrueColourPicture& pic, Clusters* clusters)
{
    ClearMembers(clusters);
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            const BYTE* p = pic.Pixel(x, y);
            int d;
            int k = Nearest(*clusters, p[2], p[1], p[0], &d);
            AddMember(&(*clusters)[k], p[2], p[1], p[0], d, 1);
        }
        // Stopping early still moves the clusters by the rows read so far. The question comes
        // after a row has been counted, so at least one cluster has members and survives.
        if (!ReportProgress(hWnd, 1, int(100LL * y / pic.height)))
            break;
    }
    MoveClusters(clusters);
}

// Used colours of a palette picture with their pixel counts.
struct UsedColour {
    int r, g, b;
    int64_t pixels;
};

// A colour weighs as much as the pixels that use it, so the means come out as if the picture
// itself had been walked.
void AssignColorsToClusters(HWND hWnd, const std::vector<UsedColour>& colours, Clusters* clusters)
{
    ClearMembers(clusters);
    for (size_t q = 0; q < colours.size(); ++q) {
        const UsedColour& u = colours[q];
        int d;
        int k = Nearest(*clusters, u.r, u.g, u.b, &d);
        AddMember(&(*clusters)[k], u.r, u.g, u.b, d, u.pixels);
        if (!ReportProgress(hWnd, 1, int(100LL * int64_t(q) / int64_t(colours.size()))))
            break;
    }
    MoveClusters(clusters);
}

// Merges the closest pair when it lies well below the mean pair distance
// (or, with force, in any case); false when nothing merged.
bool MergeClosestClusters(Clusters* clusters, bool force)
{
    size_t n = clusters->size();
    if (n <= 2)
        return false;
    // The pairs are walked twice instead of stored: their count grows with
    // the square of the clusters.
    auto distance = [clusters](size_t i, size_t j) {
        const ColorCluster& a = (*clusters)[i];
        const ColorCluster& b = (*clusters)[j];
        return Distance(a.red, a.green, a.blue, b.red, b.green, b.blue);
    };
    int64_t sum = 0;
    ClusterPair closest = {kFarthest, 0, 0};
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            int d = distance(i, j);
            sum += d;
            if (d < closest.dist)
                closest = ClusterPair{d, int(i), int(j)};
        }
    int64_t pairs = int64_t(n) * int64_t(n - 1) / 2;
    int64_t mean = sum / pairs;
    int64_t squares = 0;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            squares += (distance(i, j) - mean) * (distance(i, j) - mean);
    int64_t spread = int64_t(std::sqrt(double(squares / pairs)));
    // The limit is the mean distance less one standard deviation. Distances of 10, 100 and 100
    // have mean 70 and spread 42, so a closest pair at 10 lies below 28 and merges.
    if (!force && closest.dist >= mean - spread)
        return false;
    ColorCluster& a = (*clusters)[size_t(closest.first)];
    const ColorCluster& b = (*clusters)[size_t(closest.second)];
    // Neither count is 0, as MoveClusters has dropped the empty clusters earlier in the cycle.
    // Reds of 100 and 120 with 3 and 1 pixels give 420 / 4 = 105.
    int64_t both = a.count + b.count;
    a.red = BYTE((a.red * a.count + b.red * b.count) / both);
    a.green = BYTE((a.green * a.count + b.green * b.count) / both);
    a.blue = BYTE((a.blue * a.count + b.blue * b.count) / both);
    // second is greater than first, so the erase leaves the merged cluster where it was.
    clusters->erase(clusters->begin() + closest.second);
    return true;
}

// A merge that finds no pair well below the mean takes the closest pair
// anyway; otherwise the reduction could cycle until the user cancels.
void MergeStep(Clusters* clusters)
{
    if (!MergeClosestClusters(clusters, false))
        MergeClosestClusters(clusters, true);
}

void SplitWideClusters(Clusters* clusters)
{
    int64_t distSum = 0;
    int64_t count = 0;
    for (const ColorCluster& c : *clusters) {
        distSum += c.distSum;
        count += c.count;
    }
    if (count == 0)
        return;
    int64_t mean = distSum / count;
    // The size is taken beforehand so that clusters added by this call are not split again.
    size_t present = clusters->size();
    for (size_t i = 0; i < present; ++i) {
        ColorCluster& c = (*clusters)[i];
        // Wide means a mean distance above twice that of all members together: with 5 overall, 10
        // stays whole and 11 is split.
        if (c.count == 0 || c.distSum / c.count <= 2 * mean)
            continue;
        BYTE hr = BYTE(c.farRed / 2);
        BYTE hg = BYTE(c.farGreen / 2);
        BYTE hb = BYTE(c.farBlue / 2);
        ColorCluster added = c;
        added.red = BYTE(c.red + hr);
        added.green = BYTE(c.green + hg);
        added.blue = BYTE(c.blue + hb);
        c.red = BYTE(c.red - hr);
        c.green = BYTE(c.green - hg);
        c.blue = BYTE(c.blue - hb);
        // Growing the vector can move its elements, so c may not be used after this.
        clusters->push_back(added);
    }
}

HDIB WriteClusteredDIB(HWND hWnd, const BYTE* source, const TrueColourPicture& pic, const Clusters& clusters)
{
    BITMAPINFOHEADER bi = InfoHeaderOf(source);
    bi.biClrUsed = 0;
    bi.biClrImportant = 0;
    HDIB hNew = NewDib(&bi, pic.width, pic.height, 8, 256);
    if (!hNew)
        return nullptr;
    DibLock out(hNew);
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(out.Data() + kInfoHeaderSize);
    for (size_t k = 0; k < clusters.size() && k < 256; ++k) {
        table[k].rgbRed = clusters[k].red;
        table[k].rgbGreen = clusters[k].green;
        table[k].rgbBlue = clusters[k].blue;
    }
    BYTE* rows = out.Data() + kInfoHeaderSize + 256 * sizeof(RGBQUAD);
    DWORD rowBytes = RowBytes(DWORD(pic.width), 8);
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            const BYTE* p = pic.Pixel(x, y);
            int d;
            // The index fits a byte because ReduceTrueColour gets here with fewer than 256
            // clusters.
            rows[size_t(y) * rowBytes + x] = BYTE(Nearest(clusters, p[2], p[1], p[0], &d));
        }
        // The answer is ignored: once writing has begun, the picture is finished.
        ReportProgress(hWnd, 2, int(100LL * y / pic.height));
    }
    return hNew;
}

// Every combination of peaks becomes a cluster: 4 reds, 3 greens and 5 blues make 60. Those that
// are nearest to no pixel are dropped by the first assignment.
Clusters StartingClusters(const TrueColourPicture& pic)
{
    DWORD hist[3][256] = {};
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            for (int ch = 0; ch < 3; ++ch)
                ++hist[ch][pic.Pixel(x, y)[ch]];
    std::vector<int> blues = PickHistogramPeaks(hist[0]);
    std::vector<int> greens = PickHistogramPeaks(hist[1]);
    std::vector<int> reds = PickHistogramPeaks(hist[2]);
    Clusters clusters;
    for (int r : reds)
        for (int g : greens)
            for (int b : blues) {
                ColorCluster c = {};
                c.red = BYTE(r);
                c.green = BYTE(g);
                c.blue = BYTE(b);
                clusters.push_back(c);
            }
    return clusters;
}

} // namespace

// NULL means a refusal or lack of memory. Getting hDIB itself back means the user stopped the
// work, so a caller must compare the handles before freeing either; otherwise the result is a new
// handle.
HDIB ReduceTrueColour(HWND hWnd, HDIB hDIB, int width, int height)
{
    DibLock lock(hDIB);
    CheckedDib dib;
    if (!CheckDib(lock, 0, &dib) || dib.layout.bits != 24 || dib.layout.width != width
        || dib.layout.height != height)
        return nullptr;
    TrueColourPicture pic = {dib.rows, dib.rowBytes, width, height};
    Clusters clusters = StartingClusters(pic);
    for (int cycle = 1;; ++cycle) {
        AssignPixelsToClusters(hWnd, pic, &clusters);
        int n = int(clusters.size());
        if (n < 256)
            break;
        // An estimate for the progress bar: 300 clusters are 44 above 256, doubled to 88 cycles.
        // It cannot be 0, as n is at least 256 here.
        int d = n == 256 ? 2 * n : 2 * (n - 256);
        if (!ReportProgress(hWnd, 0, 100 * cycle / d))
            return hDIB;
        bool odd = cycle % 2 == 1;
        if (odd && n == 256 && cycle <= kLastSplitCycle)
            SplitWideClusters(&clusters);
        else
            MergeStep(&clusters);
    }
    return WriteClusteredDIB(hWnd, dib.header, pic, clusters);
}

int MergeIndexColours(HWND hWnd, HDIB hDIB, int target)
{
    CDWordArray colours;
    CDWordArray counts;
    CWordArray indices;
    GetTrueColorIndex(&colours, &counts, &indices, hDIB);
    std::vector<UsedColour> used;
    Clusters clusters;
    for (INT_PTR i = 0; i < colours.GetSize(); ++i) {
        COLORREF c = colours[i];
        used.push_back(UsedColour{GetRValue(c), GetGValue(c), GetBValue(c), int64_t(counts[i])});
        ColorCluster cluster = {};
        cluster.red = GetRValue(c);
        cluster.green = GetGValue(c);
        cluster.blue = GetBValue(c);
        clusters.push_back(cluster);
    }
    if (used.empty())
        return 0;
    bool hasTarget = target >= 2;
    for (int cycle = 1;; ++cycle) {
        AssignColorsToClusters(hWnd, used, &clusters);
        int n = int(clusters.size());
        // e is the expected number of cycles and also ends the loop, unless a target is still
        // below n. 10 clusters and a target of 0 give 20. As n is at least 1, e is at least 2 and
        // can be divided by.
        int e = target >= n ? 2 * n : 2 * (n - target);
        if (e < cycle && (!hasTarget || target >= n))
            break;
        if (n < 2) {
            SplitWideClusters(&clusters);
            break;
        }
        if (hasTarget && n < target)
            break;
        // Stopping here is no undo: merges made so far are still written if they leave fewer
        // clusters than used colours.
        if (!ReportProgress(hWnd, 0, 100 * cycle / e))
            break;
        bool mayMerge = cycle % 2 == 0 || (hasTarget && target < n) || cycle > kLastSplitCycle;
        if (hasTarget && n < target / 2 && cycle <= kLastSplitCycle)
            SplitWideClusters(&clusters);
        else if (mayMerge)
            MergeStep(&clusters);
        else
            SplitWideClusters(&clusters);
    }
    if (clusters.size() >= used.size())
        return 0;
    // Maps an old index to its new cluster; indices that the list of used colours lacks keep 0.
    int map[256] = {};
    for (size_t q = 0; q < used.size(); ++q) {
        int d;
        map[indices[INT_PTR(q)]] = Nearest(clusters, used[q].r, used[q].g, used[q].b, &d);
    }
    std::vector<RGBQUAD> entries(clusters.size());
    for (size_t k = 0; k < clusters.size(); ++k) {
        entries[k].rgbBlue = clusters[k].blue;
        entries[k].rgbGreen = clusters[k].green;
        entries[k].rgbRed = clusters[k].red;
        entries[k].rgbReserved = 0;
    }
    return RewriteIndexColor(hDIB, entries.data(), map, int(entries.size()));
}

} // namespace rastview
