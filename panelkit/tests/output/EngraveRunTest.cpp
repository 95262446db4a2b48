// An engraving run with a style set through a dialog: the paths the engraving model computes
// from what the dialog hands over are the paths it computes from the record written out by
// hand, and a tool the user did not tick for use cuts nothing.
#include "EngraveStyleFixtures.h"

#include <panelkit/DlgFillEngravePara.h>
#include <panelkit/EngraveDialogs.h>
#include <panelkit/LaserDialogs.h>

#include <itempool/GraveManager.h>

#include "../dialogs/DialogTestKit.h"
#include "PanelkitRes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace engraveruntest {

using namespace dialogtest;
using namespace engravestylefixtures;

const int ELEMENT = 1;

// A 30 mm square with a 10 mm square hole.
void Shapes(CRingArray& rings)
{
    rings.AddRectangle(CDPoint(0, 0), CDPoint(30, 30), 0.0);
    rings.AddRectangle(CDPoint(10, 10), CDPoint(20, 20), 0.0);
}

void Append(std::string& text, const char* pszFormat, double a, double b = 0.0, double c = 0.0)
{
    char line[96];
    std::snprintf(line, sizeof line, pszFormat, a, b, c);
    text += line;
}

// Every record's mode, tool, paths and rings as text, in the order they were filed.
std::string EngravedPaths(tagGRAVEKNIFESTYLE style, tagGRAVEKNIFEPARA first, tagGRAVEKNIFEPARA second, int nDirection)
{
    CGraveManager manager;
    CRingArray rings;
    Shapes(rings);
    manager.PrepareGraveData(nullptr, rings, ELEMENT, style, first, second, nDirection, 0.0, 1);
    CObArray records;
    manager.GetGraveData(ELEMENT, records);
    std::string text;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[i]);
        tagGRAVEKNIFEPARA tool = ZeroTool();
        manager.GetKnifePara(tool, pData->nKnife);
        text += "record mode " + std::to_string(pData->nMode) + " tool " + tool.szName + "\n";
        for (INT_PTR j = 0; j < pData->PathCounts.GetSize(); ++j)
            Append(text, "path %.0f\n", pData->PathCounts[j]);
        for (INT_PTR j = 0; j < pData->PathPoints.GetSize(); ++j)
            Append(text, "%.9f %.9f %.9f\n", pData->PathPoints[j].x, pData->PathPoints[j].y, pData->PathPoints[j].z);
        for (int r = 0; r < pData->Rings.GetRingNumbers(); ++r) {
            CFigureArray ring;
            pData->Rings.GetRing(ring, r);
            const CDRect box = ring.GetOutRect();
            Append(text, "ring %.9f %.9f", box.left, box.top);
            Append(text, " %.9f %.9f\n", box.right, box.bottom);
        }
    }
    return text;
}

class Engrave2DRun : public EngraveStyleTest {
protected:
    Engrave2DRun() : EngraveStyleTest(Get2DGraveFile) {}
};

TEST_F(Engrave2DRun, TheDialogsStyleGivesThePathsOfItsRecord)
{
    Cdlg2DEngrave dialog;
    ASSERT_EQ(RunInputs(dialog, {TypeIn(IDC_ENGRAVE_DEPTH, "1"), ChooseEntry(IDC_ENGRAVE_MAIN_MODE, 1),
                                 TypeIn(IDC_ENGRAVE_MAIN_OVERLAP, "40"), Click(IDC_ENGRAVE_SECOND_ON),
                                 ChooseEntry(IDC_ENGRAVE_SECOND_MODE, 4), ChooseEntry(IDC_ENGRAVE_SECOND_TOOL, 2),
                                 Click(IDC_ENGRAVE_CW)}),
              IDOK);
    tagGRAVEKNIFESTYLE style;
    dialog.GetGraveStyle(style);
    const std::string fromDialog = EngravedPaths(style, dialog.m_MainKnife, dialog.m_SecondKnife, dialog.m_nDirection);

    // Sweeps at 90 degrees 40 % apart, then a contour with the straight tool.
    tagGRAVEKNIFESTYLE record = ZeroStyle();
    record.depth = 1.0;
    record.female = 1;
    record.mainMode = 1;
    record.secondMode = 4;
    record.mainStep = 0.4;
    record.secondStep = 0.6;
    record.passDepth = 0.2;
    record.kind = 1;
    record.contourDirection = 1;
    record.bridgeLength = 0.1f;
    const std::string fromRecord = EngravedPaths(record, V30(), Straight(), 1);
    EXPECT_NE(fromRecord.find("record mode 1 tool V30"), std::string::npos);
    EXPECT_NE(fromRecord.find("record mode 4 tool Straight"), std::string::npos);
    EXPECT_EQ(fromDialog, fromRecord);
}

class LaserRun : public EngraveStyleTest {
protected:
    LaserRun() : EngraveStyleTest(GetLaserGraveFile) {}
};

TEST_F(LaserRun, TheDialogsStyleGivesThePathsOfItsRecord)
{
    CdlgLaserEngrave dialog;
    ASSERT_EQ(RunInputs(dialog, {ChooseEntry(IDC_LASER_MODE, 4), Click(IDC_LASER_NARROW),
                                 TypeIn(IDC_LASER_NARROW_WIDTH, "2"), TypeIn(IDC_LASER_INTERVAL, "3")}),
              IDOK);
    tagGRAVEKNIFESTYLE style;
    dialog.GetGraveStyle(style);
    const std::string fromDialog = EngravedPaths(style, dialog.m_Knife1, dialog.m_Knife2, 0);

    // Contours, and the regions narrower than 2 mm swept 3 lines apart at 300 lines per inch.
    tagGRAVEKNIFESTYLE record = ZeroStyle();
    record.kind = 2;
    record.depth = Int32Field(2);
    record.female = 1;
    record.mainMode = 4;
    record.secondMode = 25;
    record.cornerDistance = 2.0;
    record.mainStep = 25.4 * 3 / 300;
    record.secondStep = 0.2;
    record.passDepth = Int32Field(2);
    record.laserResolution = 300;
    record.idleTravelLimit.option = 1;
    record.bridgeLength = 0.1f;
    const std::string fromRecord = EngravedPaths(record, ZeroTool(), ZeroTool(), 0);
    EXPECT_NE(fromRecord.find("record mode 25"), std::string::npos);
    EXPECT_EQ(fromDialog, fromRecord);
}

class FillRun : public EngraveStyleTest {
protected:
    FillRun() : EngraveStyleTest(GetRounterGraveFile) {}

    // The milling command's run: the style and tools it reads back from the dialog's file.
    std::string RunStored() { return EngravedPaths(m_File.Style(), m_File.Rough(), m_File.Fine(), 0); }
};

// The library's first tool has the id 0: not ticked, it must not cut.
TEST_F(FillRun, AToolNotTickedCutsNothingAndATickedOneCutsAsItsRecordSays)
{
    CDlgFillEngravePara unticked;
    ASSERT_EQ(RunInputs(unticked, {}), IDOK);
    EXPECT_EQ(RunStored(), "");

    CDlgFillEngravePara ticked;
    ASSERT_EQ(RunInputs(ticked, {Click(IDC_FILL_ROUGH_ON), TypeIn(IDC_FILL_HEIGHT, "1")}), IDOK);
    tagGRAVEKNIFESTYLE record = ZeroStyle();
    record.kind = 1;
    record.female = 1;
    record.toolCompensation = 1;
    record.mainMode = 18;
    record.secondMode = 19;
    record.depth = 1.0;
    record.mainStep = 0.5;
    record.passDepth = 0.5;
    record.cornerDistance = 0.1;
    record.extraOption = 1;
    tagGRAVEKNIFEPARA unused = V30();
    unused.nID = CDlgFillEngravePara::KNIFE_ZERO_UNUSED;
    const std::string fromRecord = EngravedPaths(record, V30(), unused, 0);
    EXPECT_NE(fromRecord.find("record mode 18 tool V30"), std::string::npos);
    EXPECT_EQ(RunStored(), fromRecord);
}

} // namespace engraveruntest
