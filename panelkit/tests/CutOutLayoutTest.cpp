// The cut output dialog's reckoning of a job on the material: the rotation it needs, the
// material one copy takes, how many copies fit, the regions between a page's split lines and
// the cut parameters it hands on.
#include "CutOutFixture.h"
#include "view/ViewHost.h"

#include <panelkit/DlgCutOut.h>

#include <itempool/GraphSet.h>

#include <gtest/gtest.h>

#include <cstring>

namespace cutoutlayouttest {

// The jobs are a rectangle of the size; the job's extent lies a hair outside it, and any part of
// a millimetre counts whole.
struct LayoutCase {
    const char* name;
    double dJobWidth;
    double dJobHeight;
    int nMaterialWidth;
    int nMaterialLength;
    // 1 keeps the job upright, 0 turns it by a quarter; nAxisSwap in the cut parameters runs the
    // other way and is 1 for a turned job.
    int nRotate;
    int nCopies;
    int nGap;
    double dStart;
    // What the dialog makes of it.
    int nCanRotate;
    // Differs from nRotate where only the other way fits: 350 by 100 on 400 by 300 goes back to 1,
    // since turned it would need 350 of the 300 mm length.
    int nRotateAfter;
    // Whole millimetres across and along the material. Strips count end to end: 500 by 250 on a
    // 200 mm width needs three strips, so 200 by 3 x 250 = 750. A strip longer than the material
    // counts in whole tiles: 700 on 300 takes 3 x 300 = 900, and three such strips 2700.
    double dRealWidth;
    double dRealLength;
    // Stays at 1 even when the job overruns the material. With gap 20 and start 30, two 100 mm
    // copies need 30 + 100 + 20 + 100 = 250, just the 250 mm width; three down would need 370 of
    // 350.
    int nAcross;
    int nDown;
    // A request above nAcross times nDown is lowered to that product, 10 to 2 x 3 = 6; a smaller
    // one stays, as 1 does on 2 by 4 places.
    int nCopiesAfter;
};

// GoogleTest finds this by its namespace, and PrintToStringParamName turns the output into the
// test's name, so each case name must be unique and hold only letters, digits and underscores.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// The half millimetres leave room for the hair around the job: 99.5 still rounds up to 100, where
// an even 100 would become 101.
const LayoutCase LAYOUT_CASES[] = {
    {"fits_either_way", 99.5, 49.5, 297, 210, 1, 1, 0, 0, 1, 1, 100, 50, 2, 4, 1},
    {"fits_only_unrotated_is_forced_unrotated", 349.5, 99.5, 400, 300, 0, 1, 0, 0, 0, 1, 350, 100, 1, 3, 1},
    {"fits_only_turned_is_forced_turned", 299.5, 99.5, 200, 1000, 1, 1, 0, 0, 1, 0, 100, 300, 2, 3, 1},
    {"ten_copies_on_two_by_three_places_become_six", 99.5, 99.5, 250, 350, 1, 10, 0, 0, 1, 1, 100, 100, 2, 3, 6},
    {"gaps_and_start_take_their_room", 99.5, 99.5, 250, 350, 1, 10, 20, 30, 1, 1, 100, 100, 2, 2, 4},
    {"a_job_wider_than_the_material_is_tiled_in_strips", 499.5, 249.5, 200, 300, 1, 1, 0, 0, 1, 1, 200, 750, 1, 1, 1},
    {"strips_of_tiles", 499.5, 699.5, 200, 300, 1, 1, 0, 0, 1, 1, 200, 2700, 1, 1, 1},
    {"a_part_of_a_millimetre_counts_whole", 99.2, 9.5, 297, 210, 1, 1, 0, 0, 1, 1, 100, 10, 2, 21, 1},
};

class CutOutLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CutOutLayout, RotationRealSizeAndCopies)
{
    const LayoutCase& c = GetParam();
    viewhost::ViewHost host;
    host.AddRectangle(CDPoint(10, 10), CDPoint(10 + c.dJobWidth, 10 + c.dJobHeight));
    CDlgCutOut dialog;
    dialog.m_pDoc = &host.Doc();
    dialog.m_pView = &host.View();
    dialog.m_CutterPara = cutouttest::HpglCutter("HP-GL", 1);
    // Far above the largest material in the table, 400 wide and 1000 long, so the cutter's own
    // limits do not shape the results.
    dialog.m_CutterPara.nMaxWidth = 10000;
    dialog.m_CutterPara.nMaxLength = 10000;
    // The region is the page: the job must lie inside it.
    CDRect page(0.0, 0.0, 1000.0, 1000.0);
    // The longest job starts at 10 and ends at 709.5, well within these 1000 mm.
    host.Doc().SetPageRect(&page);
    dialog.ResetPageInfo(0);
    dialog.m_nMaterialWidth = c.nMaterialWidth;
    dialog.m_nMaterialLength = c.nMaterialLength;
    dialog.m_nRotate = c.nRotate;
    dialog.m_nCopies = c.nCopies;
    dialog.m_nHorzGap = dialog.m_nVertGap = c.nGap;
    dialog.m_dStartX = dialog.m_dStartY = c.dStart;
    // All inputs must be set by now. Rotation and copies are checked below in the same members
    // that held the request, because the preparation corrects them in place.
    dialog.PrepareCutData();
    EXPECT_EQ(dialog.CanbeRotate(), c.nCanRotate);
    EXPECT_EQ(dialog.m_nRotate, c.nRotateAfter);
    const CDRect real = dialog.GetRealOutPageSize();
    EXPECT_DOUBLE_EQ(real.Width(), c.dRealWidth);
    EXPECT_DOUBLE_EQ(real.Height(), c.dRealLength);
    int nAcross = 0, nDown = 0;
    dialog.GetCopyHorzVertNumber(nAcross, nDown);
    EXPECT_EQ(nAcross, c.nAcross);
    EXPECT_EQ(nDown, c.nDown);
    EXPECT_EQ(dialog.m_nCopies, c.nCopiesAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutOutLayout, ::testing::ValuesIn(LAYOUT_CASES), ::testing::PrintToStringParamName());

TEST(CutOutMaterial, AMaterialLargerThanTheCutterIsCutDownAndAnUnknownSizeSetsNoLimit)
{
    CDlgCutOut dialog;
    dialog.m_CutterPara = cutouttest::HpglCutter("HP-GL", 1);
    dialog.m_nMaterialWidth = 2100;
    dialog.m_nMaterialLength = 2970;
    // 0 reports that a side had to be cut down, here the width from 2100 to 600; the length of
    // 2970 is under the cutter's 5000 and stays. The second call finds nothing left to cut and
    // gives 1.
    EXPECT_EQ(dialog.CheckPaperSize(), 0);
    EXPECT_EQ(dialog.m_nMaterialWidth, 600);
    EXPECT_EQ(dialog.m_nMaterialLength, 2970);
    EXPECT_EQ(dialog.CheckPaperSize(), 1);
    // A limit of 0 means the cutter's width is unknown, so 900 passes although it is above the
    // former 600.
    dialog.m_CutterPara.nMaxWidth = 0;
    dialog.m_nMaterialWidth = 900;
    EXPECT_EQ(dialog.CheckPaperSize(), 1);
    EXPECT_EQ(dialog.m_nMaterialWidth, 900);
}

TEST(CutOutRegions, SplitLinesCutThePageIntoRegionsRowByRowWithTheSeamOnEachInnerEdge)
{
    viewhost::ViewHost host;
    CDRect page(0.0, 0.0, 300.0, 200.0);
    host.Doc().SetPageRect(&page);
    tagELEATTRIBUTE attr = {0, 0, 0.0};
    CGraphSet& graphs = *host.Pool().GetGraphSet();
    // Added right to left, yet region 0 must end at 70: regions are numbered by position, not by
    // the order of the lines. Three columns and two rows give 0 to 5, so 4 is the middle of the
    // second row.
    const double xs[] = {140, 70};
    for (double x : xs) {
        CDPoint top(x, 0), bottom(x, 200);
        host.Pool().AddAnEle(host.Pool().GetGraphSetIndex(), graphs.AddCutLine(0, top, bottom, &attr), 0);
    }
    CDPoint left(0, 120), right(300, 120);
    host.Pool().AddAnEle(host.Pool().GetGraphSetIndex(), graphs.AddCutLine(0, left, right, &attr), 0);
    CDlgCutOut dialog;
    dialog.m_pDoc = &host.Doc();
    dialog.ResetPageInfo(0);
    const struct {
        int nRegion;
        int nSeam;
        CDRect want;
    } regions[] = {{0, 0, CDRect(0.0, 0.0, 70.0, 120.0)},     {4, 0, CDRect(70.0, 120.0, 140.0, 200.0)},
                   {5, 0, CDRect(140.0, 120.0, 300.0, 200.0)}, {4, 3, CDRect(67.0, 117.0, 143.0, 200.0)},
                   {2, 3, CDRect(137.0, 0.0, 300.0, 123.0)}};
    for (const auto& r : regions) {
        // Changed without another ResetPageInfo, so GetRegionInfo has to apply the seam itself.
        // Region 4 with seam 3 grows from 70..140 to 67..143 and its top from 120 to 117, but its
        // bottom stays at the page edge, 200.
        dialog.m_nSeam = r.nSeam;
        const CDRect got = dialog.GetRegionInfo(r.nRegion);
        EXPECT_EQ(got.left, r.want.left) << r.nRegion << "/" << r.nSeam;
        EXPECT_EQ(got.right, r.want.right) << r.nRegion << "/" << r.nSeam;
        EXPECT_EQ(got.top, r.want.top) << r.nRegion << "/" << r.nSeam;
        EXPECT_EQ(got.bottom, r.want.bottom) << r.nRegion << "/" << r.nSeam;
    }
}

TEST(CutOutParameters, TheDialogFillsTheJobsParametersByteForByte)
{
    CDlgCutOut dialog;
    dialog.m_nPageNumber = 3;
    dialog.m_nMaterialWidth = 610;
    dialog.m_nMaterialLength = 4000;
    dialog.ResetRegionInfo();
    dialog.m_bSequential = 0;
    dialog.m_bPageFrame = 1;
    dialog.m_bLetterFrame = 1;
    dialog.m_bBlockFrame = 0;
    dialog.m_bMirror = 1;
    dialog.m_nRatio = 150;
    dialog.m_nRotate = 0;
    dialog.m_bAllColors = 0;
    dialog.m_nColorIndex = 4;
    dialog.m_nSavePaper = 1;
    dialog.m_dStartX = 12;
    dialog.m_dStartY = 30;
    dialog.m_bFill = 1;
    // Too large for the 16 bits of nCopyMode: plain truncation would leave 70000 - 65536 = 4464.
    dialog.m_nCopies = 70000;
    dialog.m_nHorzGap = 5;
    dialog.m_nVertGap = 7;
    dialog.m_nCopiesAcross = 3;
    dialog.m_nCopiesDown = 4;
    tagCUTOUTPARA para;
    // Filled with a non-zero pattern so that a byte SetCutOutPara leaves unwritten, padding
    // included, shows up in the comparison with the zeroed want.
    std::memset(static_cast<void*>(&para), 0xCC, sizeof para);
    dialog.SetCutOutPara(para);

    tagCUTOUTPARA want;
    std::memset(static_cast<void*>(&want), 0, sizeof want);
    // Pages count from 1 in the dialog and from 0 in the job.
    want.nPage = 2;
    want.nMediaSize1 = 610;
    want.nMediaSize2 = 4000;
    want.nAddPageFrame = 1;
    want.nCharFrame = 1;
    want.nMirror = 1;
    want.dScale = 1.5;
    want.nAxisSwap = 1;
    want.nColor = 4;
    want.nOriginMode = 1;
    want.nTextGroup = 2;
    want.dOriginOffsetX = 12;
    want.dOriginOffsetY = 30;
    want.nHatchFill = 1;
    // More copies than the field holds stay at its largest.
    want.nCopyMode = static_cast<short>(65535);
    want.dCopyGapX = 5;
    want.dCopyGapY = 7;
    want.nCopiesX = 3;
    want.nCopiesY = 4;
    EXPECT_EQ(std::memcmp(&para, &want, sizeof para), 0);

    // All colours overrides the index of 4 still held in m_nColorIndex.
    dialog.m_bAllColors = 1;
    dialog.SetCutOutPara(para);
    EXPECT_EQ(para.nColor, -1);
}

} // namespace cutoutlayouttest
