#include <itempool/GraveManager.h>
#include <itempool/GraveOutput.h>

#include "GravePathLists.h"

#include <gtest/gtest.h>
#include <testkit/ScratchFile.h>

#include <cstring>
#include <vector>

namespace gravejobbodytest {

tagCUTTERPARA Device()
{
    tagCUTTERPARA device;
    memset(&device, 0, sizeof(device));
    device.nResolutionX = 1000;
    device.nResolutionY = 1000;
    return device;
}

// The body's 32-bit words from the given byte on.
std::vector<int> Words(testkit::ScratchFile& file, size_t from)
{
    file.Flush();
    const testkit::Bytes bytes = testkit::ReadFileBytes(file.Path());
    std::vector<int> words((bytes.size() - from) / 4);
    memcpy(words.data(), bytes.data() + from, words.size() * 4);
    return words;
}

// A record of one 3D path filed under element 1.
tagGRAVEDATA* PathRecord(CGraveManager& manager, const std::vector<C3DDPoint>& path, double dDepth, double dPass)
{
    tagGRAVEDATA* pData = new tagGRAVEDATA;
    pData->nKind = 1;
    pData->Style.kind = 1;
    pData->dTotalDepth = dDepth;
    pData->bLayered = 1;
    pData->dPassDepth = dPass;
    for (const C3DDPoint& p : path)
        pData->PathPoints.Add(p);
    pData->PathCounts.Add(static_cast<WORD>(path.size()));
    pData->RegionNumbers.Add(1);
    tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
    pData->nKnife = manager.AddKnife(tool);
    manager.AddAnGraveData(1, pData);
    return pData;
}

// The body of element 1, engraving or laser, from the given byte on.
std::vector<int> WriteBody(CGraveManager& manager, bool bLaser, size_t from = 0)
{
    testkit::ScratchFile file;
    CMatric matrix;
    tagCUTTERPARA device = Device();
    CWordArray ids;
    ids.Add(1);
    const int nDone = bLaser ? manager.WriteGraveBeamfeedFile(file, &matrix, device, ids, 0)
                             : manager.WriteGraveToMachineFile(file, &matrix, device, ids, 0);
    EXPECT_EQ(nDone, 1);
    return Words(file, from);
}

} // namespace gravejobbodytest

TEST(GraveJobBody, SquareWithHoleBody)
{
    CGraveManager manager;
    ASSERT_EQ(gravepathlists::PrepareSquareWithHole(manager), 1);
    testkit::ScratchFile file;
    CMatric matrix;
    tagCUTTERPARA device = gravejobbodytest::Device();
    CWordArray ids;
    ids.Add(1);
    ASSERT_EQ(manager.WriteGraveToMachineFile(file, &matrix, device, ids, 0), 1);
    EXPECT_EQ(file.GetPosition(), 4u + 116u);
    const std::vector<int> words = gravejobbodytest::Words(file, 0);
    ASSERT_GT(words.size(), 30u);
    EXPECT_EQ(words[0], 1);
    tagGRAVEKNIFEPARA written;
    memcpy(&written, reinterpret_cast<const char*>(words.data()) + 4, sizeof(written));
    EXPECT_STREQ(written.szName, "V30");
    EXPECT_EQ(written.nUseCount, 120);
    // One group of the two rings, the hole first, each one closed pass at 0.5 mm.
    const std::vector<int> body(words.begin() + 30, words.end());
    EXPECT_EQ(body, (std::vector<int>{2, 5, 118, 118, 20, 276, 118, 20, 276, 276, 20, 118, 276, 20, 118, 118, 20,
                                      5, 0, 0, 20, 0, 394, 20, 394, 394, 20, 394, 0, 20, 0, 0, 20, -1}));
}

// Passes of 3D paths: a closed path runs forward every pass, an open one
// turns at each end; the group header counts the polylines that follow.
TEST(GraveJobBody, PassesOfThreeDPaths)
{
    const struct {
        double dDepth;
        double dPass;
        bool bClosed;
        std::vector<int> limits;  // z limit of each pass, in steps of 0.0254 mm
        std::vector<int> firstX;  // x of each pass's first point
    } cases[] = {
        {2.54 * 2.5, 2.54, true, {100, 200, 250}, {0, 0, 0}},
        {2.54 * 2.5, 2.54, false, {100, 200, 250}, {0, 100, 0}},
        {2.54 * 0.3, 2.54 * 0.1, false, {10, 20, 30}, {0, 100, 0}},
        {0.254, 0.0, false, {4, 8, 10}, {0, 100, 0}},
    };
    for (const auto& c : cases) {
        CGraveManager manager;
        const double z = c.dDepth;
        std::vector<C3DDPoint> path = {C3DDPoint(0, 0, z), C3DDPoint(2.54, 0, z)};
        if (c.bClosed)
            path.push_back(C3DDPoint(0, 0, z));
        gravejobbodytest::PathRecord(manager, path, c.dDepth, c.dPass);
        const std::vector<int> words = gravejobbodytest::WriteBody(manager, false, 120);
        const size_t n = path.size();
        ASSERT_EQ(words.size(), 1 + c.limits.size() * (1 + 3 * n) + 1) << c.dDepth << " " << c.dPass;
        EXPECT_EQ(words[0], static_cast<int>(c.limits.size()));
        for (size_t pass = 0; pass < c.limits.size(); ++pass) {
            const int* pLine = &words[1 + pass * (1 + 3 * n)];
            EXPECT_EQ(pLine[0], static_cast<int>(n));
            EXPECT_EQ(pLine[1], c.firstX[pass]) << "pass " << pass;
            EXPECT_EQ(pLine[3], c.limits[pass]) << "pass " << pass;
        }
        EXPECT_EQ(words.back(), -1);
    }
}

TEST(GraveJobBody, LaserBlocksCarryRepeatCountAndValue)
{
    CGraveManager manager;
    tagGRAVEDATA* pData = gravejobbodytest::PathRecord(manager, {C3DDPoint(0, 0, 0), C3DDPoint(2.54, 0, 0)}, 0, 0);
    pData->nKind = 2;
    const int nValue = 40;
    const int nRepeat = 3;
    memcpy(&pData->dTotalDepth, &nValue, sizeof(nValue));
    memcpy(&pData->dPassDepth, &nRepeat, sizeof(nRepeat));
    EXPECT_EQ(gravejobbodytest::WriteBody(manager, true), (std::vector<int>{3, 40, 1, 2, 0, 0, 0, 100, 0, 0, -1, -1}));
}

TEST(GraveJobBody, DarkRunsOfPictureLines)
{
    const struct {
        std::vector<BYTE> row;  // bits, 1 light
        int nWidth;
        std::vector<double> runs;
    } cases[] = {
        {{0x48}, 5, {0, 1, 2, 4}},          // dark, light, dark, dark, light: a lone dot is a pixel long
        {{0xff, 0x00}, 12, {8, 12}},        // a run up to the end of the line
        {{0x00}, 8, {0, 8}},
        {{0xff}, 8, {}},
    };
    for (const auto& c : cases) {
        CArray<CDPoint, CDPoint> runs;
        std::vector<BYTE> bits = c.row;
        bits.resize(4, 0xff);
        GetImageRowRuns(runs, bits.data(), c.nWidth, 1, 0, 4);
        std::vector<double> xs;
        for (INT_PTR i = 0; i < runs.GetSize(); ++i)
            xs.push_back(runs[i].x);
        EXPECT_EQ(xs, c.runs);
        // The column form walks the same pixels placed one per row.
        std::vector<BYTE> column(4 * c.nWidth, 0xff);
        for (int i = 0; i < c.nWidth; ++i)
            column[4 * i] = (c.row[i / 8] & (0x80 >> (i % 8))) ? 0xff : 0x7f;
        CArray<CDPoint, CDPoint> down;
        GetImageColumnRuns(down, column.data(), 1, c.nWidth, 0, 4);
        std::vector<double> ys;
        for (INT_PTR i = 0; i < down.GetSize(); ++i)
            ys.push_back(down[i].y);
        EXPECT_EQ(ys, c.runs);
    }
}

// A damaged document can bring records whose lists disagree: the writers pass over them.
TEST(GraveJobBody, RecordsWithDisagreeingListsAreLeftOut)
{
    CGraveManager manager;
    tagGRAVEDATA* pShort = gravejobbodytest::PathRecord(manager, {C3DDPoint(0, 0, 1), C3DDPoint(1, 0, 1)}, 1, 1);
    pShort->PathCounts[0] = 900;
    tagGRAVEDATA* pNoRegions = gravejobbodytest::PathRecord(manager, {C3DDPoint(0, 0, 1), C3DDPoint(1, 0, 1)}, 1, 1);
    pNoRegions->PathCounts.Add(0);
    EXPECT_FALSE(IsGraveRecordSound(pShort));
    EXPECT_FALSE(IsGraveRecordSound(pNoRegions));
    EXPECT_EQ(gravejobbodytest::WriteBody(manager, false), std::vector<int>{0});
}
