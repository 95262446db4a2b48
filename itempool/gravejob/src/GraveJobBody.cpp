// The job body that the engraving and laser senders read: the paths of the
// engraving records in the device's steps, tool by tool.
#include <itempool/GraveManager.h>
#include <itempool/GraveOutput.h>
#include <itempool/ItemPool.h>

#include "GravePassDepth.h"
#include "GravePictureLines.h"

#include <geomstore/DrawOutput.h>

#include <classlib/Gdi.h>
#include <geomath/Matric.h>
#include <rastview/Dib.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace gravejobbody {

// Writes engraving records into a job body as binary integers and points in device steps. Both
// writers collect the sound records of the given elements and send them region by region through
// the two WriteGraveToFile overloads: the first settles the depths, the second picks paths, rings
// or picture. The engraving writer groups the records by knife behind a knife table that it fills
// in at the end, while the laser writer takes them in collected order. Coordinates pass through
// the optional matrix before they become steps, so the matrix works in millimetres.
const int BODY_END = -1;
const int BODY_KIND_ENGRAVE = 1;
const int BODY_KIND_LASER = 2;
const size_t BODY_KNIFE_OFFSET = 112;

// The cast cuts toward zero, so adding 0.5 rounds values from zero upward to the nearest step: 10
// mm at 1016 steps per inch is 10 * 1016 / 25.4 = 400 steps. A length under half a step gives 0,
// which WriteRings has to catch for its pass depth.
int ToSteps(double v, int nResolution) { return static_cast<int>(v * nResolution / 25.4 + 0.5); }

void PutInt(CFile& file, int n) { file.Write(&n, sizeof(n)); }

// Reads the first bytes of the double as an int, with no numeric conversion. The laser branch of
// WriteGraveToFile takes whole numbers from the storage of the depth fields this way; a cast would
// give a different number.
int IntOf(const double& field)
{
    int n = 0;
    memcpy(&n, &field, sizeof(n));
    return n;
}

// PutPass writes arrays of this struct as raw bytes, so the order x, y, z and the absence of
// padding are part of the body layout.
struct tagSTEPPOINT {
    int x;
    int y;
    int z;
};
static_assert(sizeof(tagSTEPPOINT) == 12, "a body point is 12 bytes");

bool SamePoint(const tagSTEPPOINT& a, const tagSTEPPOINT& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

CDPoint OnOutput(CMatric* pMatrix, const CDPoint& p) { return pMatrix != nullptr ? p * (*pMatrix) : p; }

// Writes one pass of the path, limited to the depth, in one write.
void PutPass(CFile& file, const std::vector<tagSTEPPOINT>& path, std::vector<tagSTEPPOINT>& pass, int nLimit,
             int bBackward)
{
    const size_t n = path.size();
    pass.resize(n);
    for (size_t k = 0; k < n; ++k) {
        tagSTEPPOINT p = path[bBackward ? n - 1 - k : k];
        // Only points deeper than the limit are changed: depths 5, 20 and 40 under a limit of 25
        // go out as 5, 20 and 25.
        p.z = p.z < nLimit ? p.z : nLimit;
        pass[k] = p;
    }
    PutInt(file, static_cast<int>(n));
    if (n > 0)
        file.Write(pass.data(), static_cast<UINT>(n * sizeof(tagSTEPPOINT)));
}

void Write3DPaths(CFile& file, CMatric* pMatrix, const int res[3], tagGRAVEDATA* pData, int nRegion,
                  const std::vector<double>& limits)
{
    // The number of passes stands before the passes, so the region's paths are counted first: 3
    // paths with 2 limits announce 6. A region without paths writes nothing, not even a zero.
    int nPaths = 0;
    for (INT_PTR k = 0; k < pData->PathCounts.GetSize(); ++k)
        nPaths += pData->RegionNumbers[k] == nRegion;
    if (nPaths == 0)
        return;
    PutInt(file, nPaths * static_cast<int>(limits.size()));
    std::vector<tagSTEPPOINT> path;
    std::vector<tagSTEPPOINT> pass;
    INT_PTR at = 0;
    // The offset must move on by the count of path k before k changes, and it does so for skipped
    // paths too; otherwise later paths would read points of another region.
    for (INT_PTR k = 0; k < pData->PathCounts.GetSize(); at += pData->PathCounts[k], ++k) {
        if (pData->RegionNumbers[k] != nRegion)
            continue;
        path.resize(pData->PathCounts[k]);
        for (size_t i = 0; i < path.size(); ++i) {
            const C3DDPoint& p = pData->PathPoints[at + i];
            const CDPoint q = OnOutput(pMatrix, CDPoint(p.x, p.y));
            path[i] = {ToSteps(q.x, res[0]), ToSteps(q.y, res[1]), ToSteps(p.z, res[2])};
        }
        int u = 0;
        for (double c : limits) {
            // An open path alternates its direction, so each pass starts where the last one ended.
            // A closed path starts again at its first point and runs forward each time. Closure is
            // judged in whole steps and includes z.
            if (!path.empty() && SamePoint(path.front(), path.back()))
                u = 0;
            PutPass(file, path, pass, ToSteps(c, res[2]), u % 2);
            ++u;
        }
    }
}

void WriteRings(CFile& file, CMatric* pMatrix, const int res[3], tagGRAVEDATA* pData, int nRegion, double dDepth,
                double dStep)
{
    const int nRings = pData->Rings.GetRingNumbers();
    int nCount = 0;
    for (int i = 0; i < nRings; ++i)
        nCount += pData->RegionNumbers[i] == nRegion;
    if (nCount == 0)
        return;
    PutInt(file, nCount);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CDrawOutput output;
    output.SetDrawStatus(DRAW_DEVICE_STEPS);
    output.SetClientOrg(CDPoint(0, 0));
    output.SetCutterResolutionDPI(res[0], res[1]);
    const int D = ToSteps(dDepth, res[2]);
    // A pass thinner than one step cuts the depth in one pass.
    const int S = ToSteps(dStep, res[2]) > 0 ? ToSteps(dStep, res[2]) : D;
    // A bridge height that is not below the depth is replaced by the full depth, so B does not
    // exceed D.
    const int B = pData->Style.bridgeHeight < dDepth ? ToSteps(pData->Style.bridgeHeight, res[2]) : D;
    CFigureArray run;
    for (int i = 0; i < nRings; ++i) {
        if (pData->RegionNumbers[i] != nRegion)
            continue;
        int bLeadIn = 0;
        int bLeadOut = 0;
        GetRingLeadRun(run, pData, i, bLeadIn, bLeadOut);
        // Each ring goes out alone, because the two lead flags belong to this ring's run only.
        CRingArray one;
        one.AddNewRing(run);
        if (pMatrix != nullptr)
            one.Change2Dimision(pMatrix);
        // The clip rectangle is measured after the matrix has been applied, so it fits the ring
        // where it is really put out.
        CDRect clip = one.GetOutRect();
        clip.InflateRect(2.0, 2.0);
        output.GraveOut(file, &dc, clip, D, S, B, one, pData->Style, bLeadIn, bLeadOut);
    }
}

// Takes the points in pairs, a start and an end for each run. Each run has the layout of a PutPass
// path: the count 2, then two points with z 0. A last point without a partner is dropped, so 5
// points give 2 runs.
void PutRunGroup(CFile& file, const CArray<CDPoint, CDPoint>& points)
{
    const int nRuns = static_cast<int>(points.GetSize() / 2);
    PutInt(file, nRuns);
    for (int r = 0; r < nRuns; ++r) {
        const int run[7] = {2, static_cast<int>(points[2 * r].x), static_cast<int>(points[2 * r].y), 0,
                            static_cast<int>(points[2 * r + 1].x), static_cast<int>(points[2 * r + 1].y), 0};
        file.Write(run, sizeof(run));
    }
}

} // namespace gravejobbody

// Adds pointers to the records themselves, not copies, in the order of eleIDs. A kind of 0 accepts
// every kind. With bSetEle the element number is stored in the record, which the pairing in
// WriteGraveToMachineFile relies on.
void CGraveManager::CollectRecords(CPtrArray& records, CWordArray& eleIDs, int nKind, int bSetEle)
{
    CObArray filed;
    for (INT_PTR e = 0; e < eleIDs.GetSize(); ++e) {
        filed.RemoveAll();
        GetGraveData(eleIDs[e], filed);
        for (INT_PTR r = 0; r < filed.GetSize(); ++r) {
            tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(filed[r]);
            if ((nKind != 0 && pData->nKind != nKind) || !IsGraveRecordSound(pData))
                continue;
            if (bSetEle)
                pData->nEleID = eleIDs[e];
            records.Add(pData);
        }
    }
}

void CGraveManager::RefreshPictureRect(tagGRAVEDATA* pData)
{
    if (m_pItemPool != nullptr)
        pData->rcPicture = m_pItemPool->GetEleRectOut(pData->nEleID);
}

int CGraveManager::WriteGraveToMachineFile(CFile& target, CMatric* pMatrix, tagCUTTERPARA& device,
                                           CWordArray& eleIDs, int nUnused)
{
    using namespace gravejobbody;
    CGraveWriteFile file(target);
    CPtrArray records;
    CollectRecords(records, eleIDs, BODY_KIND_ENGRAVE, 1);
    // Each knife is listed once, in the order of first use; this order fixes both the table and
    // the sequence of the knife blocks.
    std::vector<int> knives;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        const int nKnife = static_cast<tagGRAVEDATA*>(records[r])->nKnife;
        bool bSeen = false;
        for (int k : knives)
            bSeen = bSeen || k == nKnife;
        if (!bSeen)
            knives.push_back(nKnife);
    }
    std::vector<tagGRAVEKNIFEPARA> table(knives.size());
    for (size_t k = 0; k < knives.size(); ++k) {
        GetKnifePara(table[k], knives[k]);
        table[k].nUseCount = 0;
    }
    // The table goes out twice. This first copy holds the place, since the block offsets are not
    // known until the blocks are written; the second, at the same position, must have the same
    // size.
    PutInt(file, static_cast<int>(knives.size()));
    const DWORD dwTable = file.GetLength();
    if (!table.empty())
        file.Write(table.data(), static_cast<UINT>(table.size() * sizeof(tagGRAVEKNIFEPARA)));
    for (size_t k = 0; k < knives.size(); ++k) {
        // In the file, nUseCount carries the offset at which this knife's block starts.
        table[k].nUseCount = static_cast<int>(file.GetLength());
        std::vector<tagGRAVEDATA*> own;
        for (INT_PTR r = 0; r < records.GetSize(); ++r) {
            tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[r]);
            if (pData->nKnife == knives[k])
                own.push_back(pData);
        }
        for (size_t i = 0; i < own.size();) {
            // Two neighbouring records of one element under the same knife are written as a pair,
            // unless nPartFill of the first is 1. Neighbours are judged within the knife's own
            // list, so records of other knives do not separate them.
            tagGRAVEDATA* pPartner = i + 1 < own.size() && own[i + 1]->nEleID == own[i]->nEleID &&
                                             own[i]->nPartFill != 1
                                         ? own[i + 1]
                                         : nullptr;
            int m = GetMaxRegionNumber(own[i]->RegionNumbers);
            if (pPartner != nullptr && GetMaxRegionNumber(pPartner->RegionNumbers) > m)
                m = GetMaxRegionNumber(pPartner->RegionNumbers);
            // The pair takes turns region by region: with 3 and 2 regions the order is 1 and 1, 2
            // and 2, then 3. For paths and rings, a region that one record lacks writes nothing.
            for (int j = 1; j <= m; ++j) {
                WriteGraveToFile(file, pMatrix, device, own[i], j, nUnused, 0);
                if (pPartner != nullptr)
                    WriteGraveToFile(file, pMatrix, device, pPartner, j, nUnused, 0);
            }
            i += pPartner != nullptr ? 2 : 1;
        }
        PutInt(file, BODY_END);
    }
    file.Seek(static_cast<LONG>(dwTable), CFile::begin);
    if (!table.empty())
        file.Write(table.data(), static_cast<UINT>(table.size() * sizeof(tagGRAVEKNIFEPARA)));
    return file.IsWhole();
}

int CGraveManager::WriteGraveBeamfeedFile(CFile& target, CMatric* pMatrix, tagCUTTERPARA& device,
                                          CWordArray& eleIDs, int nUnused)
{
    using namespace gravejobbody;
    CGraveWriteFile file(target);
    CPtrArray records;
    CollectRecords(records, eleIDs, BODY_KIND_LASER, 0);
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[r]);
        const INT_PTR nRegions = pData->RegionNumbers.GetSize();
        // The last entry is taken as the highest region number, so the numbers must be stored in
        // rising order. A record without any, such as one holding only a picture, still gets one
        // round.
        const int nLast = nRegions > 0 ? pData->RegionNumbers[nRegions - 1] : 1;
        for (int j = 1; j <= nLast; ++j)
            WriteGraveToFile(file, pMatrix, device, pData, j, nUnused, 1);
    }
    PutInt(file, BODY_END);
    return file.IsWhole();
}

void CGraveManager::WriteGraveToFile(CFile& file, CMatric* pMatrix, tagCUTTERPARA& device, tagGRAVEDATA* pData,
                                     int nRegion, int nUnused, int bLaser)
{
    using namespace gravejobbody;
    // A laser region is framed by two integers in front and BODY_END behind, and the frame is
    // written even when the region holds no paths. The value read from dTotalDepth serves as both
    // depth and step.
    if (bLaser) {
        const int nValue = IntOf(pData->dTotalDepth);
        PutInt(file, pData->bLayered ? IntOf(pData->dPassDepth) : 1);
        PutInt(file, nValue);
        WriteGraveToFile(file, pMatrix, device, pData, nRegion, nUnused, nValue, nValue);
        PutInt(file, BODY_END);
        return;
    }
    double dDepth = 0.0, dStep = 0.0;
    GravePassDepths(pData, dDepth, dStep);
    WriteGraveToFile(file, pMatrix, device, pData, nRegion, nUnused, dDepth, dStep);
}

// Exactly one kind of content is written: paths come before rings, and rings before the picture. A
// record that has both paths and rings therefore sends only its paths.
void CGraveManager::WriteGraveToFile(CFile& file, CMatric* pMatrix, tagCUTTERPARA& device, tagGRAVEDATA* pData,
                                     int nRegion, int, double dDepth, double dStep)
{
    using namespace gravejobbody;
    if (!IsGraveRecordSound(pData))
        return;
    // A device without a Z resolution of its own uses the X resolution for depths.
    const int res[3] = {device.nResolutionX, device.nResolutionY,
                        device.nResolutionZ != 0 ? device.nResolutionZ : device.nResolutionX};
    if (pData->PathCounts.GetSize() > 0) {
        std::vector<double> limits;
        GetGravePassLimits(limits, dDepth, dStep);
        Write3DPaths(file, pMatrix, res, pData, nRegion, limits);
    } else if (pData->Rings.GetRingNumbers() > 0) {
        WriteRings(file, pMatrix, res, pData, nRegion, dDepth, dStep);
    } else if (pData->hPicture != nullptr) {
        RefreshPictureRect(pData);
        GraveImageDataFile(file, pMatrix, pData->hPicture, pData->rcPicture, pData->Style);
    }
}

// Scales by the style's laser resolution, not by the device's: 25.4 mm at 500 gives step 500. The
// region number does not reach this method, so the picture goes out whole on every call. A line
// without points writes no group at all.
void CGraveManager::GraveImageDataFile(CFile& file, CMatric* pMatrix, HDIB hDIB, CDRect& rect,
                                       tagGRAVEKNIFESTYLE& style)
{
    using namespace gravejobbody;
    const int d = style.laserResolution;
    ForEachPictureLine(hDIB, rect, style, [&](CArray<CDPoint, CDPoint>& points) {
        if (points.GetSize() == 0)
            return;
        for (INT_PTR k = 0; k < points.GetSize(); ++k) {
            const CDPoint q = OnOutput(pMatrix, points[k]);
            points[k] = CDPoint(static_cast<int>(d * q.x / 25.4 + 0.5), static_cast<int>(d * q.y / 25.4 + 0.5));
        }
        PutRunGroup(file, points);
    });
}
