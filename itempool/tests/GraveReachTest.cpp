// Engraving paths held to their tool's reach: lettering in the installed
// Chinese faces V-carved with the shipped 60-degree tool, every move judged
// against the outline the glyph's winding bounds; paths damaged on their way
// made again, or left out and told with the character they belong to.
#include <itempool/FontMetricCollect.h>
#include <itempool/GraveManager.h>
#include <itempool/ItemPool.h>
#include <itempool/TextSet.h>

#include "../../geomstore/tests/ToolPathDamage.h"
#include "../../geomstore/tests/VCarveCheck.h"
#include "GravePathLists.h"

#include <classlib/Gdi.h>

#include <gtest/gtest.h>
#include <testkit/FontPasses.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace gravereachtest {

const double EM = 30.0;
const double HALF_ANGLE = 30.0;
// No move more than 0.05 mm deeper than the law allows.
const double LAW_TOLERANCE = 0.05 * 0.57735;
const int GB2312_CHARACTERS = 6763;
const int SAMPLE_PER_FACE = 4;

// Character k of GB2312 levels 1 and 2, in code order.
unsigned int Gb2312Code(int k)
{
    const int lead = 0xB0 + k / 94;
    return static_cast<unsigned int>(lead << 8 | (0xA1 + k % 94));
}

struct FaceSample {
    const char* face;
    // The letters, with the depth they were carved to.
    std::vector<std::pair<unsigned int, double>> letters;
    unsigned seed;
};

// The letters found cut past their outline (等 备 督 to 5 and 100 mm in UKai,
// 擦 in Noto Serif); those whose paths broke the reach even when carved again
// from the region made simple, where a merged corner or a crack stands a hair
// past a side (绚 in UKai, 逯 in UMing, 蓄 瀛 in WenQuanYi); and a seeded sample
// of GB2312 in every face.
std::vector<FaceSample> FaceSamples()
{
    return {
        {"AR PL UKai CN", {{0xB5C8, 100.0}, {0xB5C8, 5.0}, {0xB1B8, 5.0}, {0xB6BD, 5.0}, {0xD1A4, 5.0}}, 9301},
        {"AR PL UMing CN", {{0xE5D6, 5.0}}, 9302},
        {"Noto Serif CJK SC", {{0xB2C1, 5.0}}, 9303},
        {"Noto Sans CJK SC", {}, 9304},
        {"WenQuanYi Zen Hei", {{0xD0EE, 5.0}, {0xE5AD, 5.0}}, 9305},
    };
}

// The deepest any move of the records cuts past the law, in plan millimetres.
double WorstPastTheLaw(CGraveManager& manager, int nEle, const CRingArray& outline)
{
    CObArray records;
    manager.GetGraveData(nEle, records);
    const outlinegeometry::PolySet rings = outlinegeometry::FlattenAll(outline, 64);
    double worst = 0;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[r]);
        CArray<C3DDPoint> points;
        points.Append(pData->PathPoints);
        EXPECT_GT(points.GetSize(), 0);
        worst = std::max(worst,
                         vcarvecheck::WorstMoveBeyondWinding(points, pData->PathCounts, rings, HALF_ANGLE, 0.01));
    }
    return worst;
}

TEST(GraveReach, LetteringIsVCarvedByTheLawInTheInstalledFaces)
{
    CFontMetricCollect table;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    int lettered = 0;
    for (const FaceSample& sample : FaceSamples()) {
        if (!testkit::FaceRunsHere(sample.face))
            continue;
        CString name(sample.face);
        tagLANGUAGEINFO lang = {};
        const int index = table.GetFontIndex(name, 0, lang);
        ASSERT_GE(index, 0) << sample.face;
        std::vector<std::pair<unsigned int, double>> letters = sample.letters;
        std::mt19937 rng(sample.seed);
        for (int k = 0; k < SAMPLE_PER_FACE; ++k)
            letters.push_back({Gb2312Code(static_cast<int>(rng() % GB2312_CHARACTERS)), 5.0});
        for (const auto& letter : letters) {
            SCOPED_TRACE(std::string(sample.face) + " " + std::to_string(letter.first) + " to " +
                         std::to_string(letter.second) + " mm");
            EDITINFO e;
            e.nFontIndex[0] = e.nFontIndex[1] = index;
            e.dHeight = e.dWidth = EM;
            e.nWord = e.nShowWord = static_cast<int>(letter.first);
            CDPoint base(0, 0);
            CRingArray rings;
            table.GetChineseRing(&dc, rings, &e, letter.first, base, 1, nullptr);
            ASSERT_GT(rings.GetRingNumbers(), 0);
            CRingArray outline;
            outline.Add(rings);
            CGraveManager manager;
            tagGRAVEKNIFESTYLE style = gravepathlists::ShippedVCarveStyle(letter.second);
            tagGRAVEKNIFEPARA tool = gravepathlists::ShippedVTool();
            {
                const toolpathdamage::KeptFirings firings;
                ASSERT_EQ(manager.PrepareGraveData(nullptr, rings, 1, style, tool, tool, 0, 0.0, 1), 1);
                for (const std::string& firing : firings.Firings())
                    EXPECT_NE(firing.find("made again"), std::string::npos) << firing;
            }
            EXPECT_EQ(manager.GetLeftOutParts().GetSize(), 0);
            EXPECT_LT(WorstPastTheLaw(manager, 1, outline), LAW_TOLERANCE);
            ++lettered;
        }
    }
    EXPECT_GE(lettered, SAMPLE_PER_FACE) << "the set-up installs WenQuanYi Zen Hei";
}

// The point in the middle of the new paths moved out of the region to x = -0.3.
void PushOut(CArray<C3DDPoint>& points, INT_PTR nFirst)
{
    points[(nFirst + points.GetSize()) / 2].x = -0.3;
}

// A 20 mm square with a 10 mm hole hatched with the tool compensated and
// filled with contours: damaged in the first attempt, the paths are made
// again inside the square; damaged in every attempt, the square gets no
// paths and is noted under its element, where the first attempt broke the
// reach.
TEST(GraveReach, DamagedHatchAndContoursAreMadeAgainOrLeftOut)
{
    for (int nMode : {0, 5}) {
        for (int nUpTo : {0, toolpathdamage::EVERY_ATTEMPT}) {
            SCOPED_TRACE(std::string(nMode == 0 ? "hatch" : "contours") + (nUpTo == 0 ? ", first" : ", every"));
            CGraveManager manager;
            tagGRAVEKNIFEPARA tool = gravepathlists::PointedTool();
            tagGRAVEKNIFESTYLE style = gravepathlists::OutlineStyle();
            style.mainMode = nMode;
            style.mainStep = 0.4;
            style.toolCompensation = 1;
            CRingArray rings;
            gravepathlists::AddSquare(rings, 0, 0, 20);
            gravepathlists::AddSquare(rings, 5, 5, 10);
            {
                const toolpathdamage::DamagedPaths damaged(&PushOut, nUpTo);
                ASSERT_EQ(manager.PrepareGraveData(nullptr, rings, 3, style, tool, tool, 0, 0.0, 1), 1);
                ASSERT_EQ(damaged.Firings().size(), 1u);
                EXPECT_NE(damaged.Firings()[0].find(nUpTo == 0 ? "made again" : "left out"), std::string::npos)
                    << damaged.Firings()[0];
            }
            CObArray records;
            manager.GetGraveData(3, records);
            ASSERT_EQ(records.GetSize(), 1);
            const tagGRAVEDATA* pData = static_cast<const tagGRAVEDATA*>(records[0]);
            const int nPaths = static_cast<int>(pData->PathCounts.GetSize()) + pData->Rings.GetRingNumbers();
            if (nUpTo == 0) {
                EXPECT_GT(nPaths, 0);
                EXPECT_EQ(manager.GetLeftOutParts().GetSize(), 0);
                for (INT_PTR i = 0; i < pData->PathPoints.GetSize(); ++i)
                    EXPECT_GT(pData->PathPoints[i].x, 0.2);
                if (nMode == 5) {
                    EXPECT_GT(pData->Rings.GetOutRect().left, 0.2);
                }
                continue;
            }
            EXPECT_EQ(nPaths, 0);
            ASSERT_EQ(manager.GetLeftOutParts().GetSize(), 1);
            const tagGRAVELEFTOUT& part = manager.GetLeftOutParts()[0];
            EXPECT_EQ(part.nEleID, 3);
            EXPECT_NEAR(part.at.x, -0.3, 0.05);
            EXPECT_NEAR(part.box.right, 20, 1e-3);
        }
    }
}

// A line of two characters V-carved with every attempt damaged: nothing of
// it is cut, and each part left out is told with the character it lies in.
TEST(GraveReach, PartsLeftOutAreToldWithTheirCharacters)
{
    VX_REQUIRE_FACE("WenQuanYi Zen Hei");
    CItemPool pool;
    CTextSet* texts = pool.GetTextSet();
    CString face("WenQuanYi Zen Hei"), text("\xB5\xC8\xB1\xB8");  // 等备
    tagLANGUAGEINFO lang = {};
    EDITINFO e;
    e.nFontIndex[0] = e.nFontIndex[1] = texts->GetFontmetric()->GetFontIndex(face, 0, lang);
    e.dWidth = e.dHeight = 20.0;
    CDRect frame(10.0, 10.0, 100.0, 40.0);
    const int nText = pool.AddAnEle(pool.GetTextSetIndex(), texts->InsertString(text, frame, 0, &e, 0, 0), 0);
    pool.ClearSelElements();
    pool.AppendNewSelEleID(nText);
    tagGRAVEKNIFESTYLE style = gravepathlists::ShippedVCarveStyle(5.0);
    tagGRAVEKNIFEPARA tool = gravepathlists::ShippedVTool();
    {
        const toolpathdamage::DamagedPaths damaged(&PushOut, toolpathdamage::EVERY_ATTEMPT);
        pool.PrepareSelGraveData(nullptr, style, tool, tool, 0, 0);
        EXPECT_FALSE(damaged.Firings().empty());
    }
    const auto& parts = pool.m_GraveManager.GetLeftOutParts();
    ASSERT_GT(parts.GetSize(), 0);
    std::set<std::string> words;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        EXPECT_EQ(parts[i].nEleID, nText);
        const CDPoint middle((parts[i].box.left + parts[i].box.right) / 2, (parts[i].box.top + parts[i].box.bottom) / 2);
        CString word;
        ASSERT_EQ(pool.GetEleWordAt(nText, middle, word), 1);
        words.insert(std::string(word));
    }
    EXPECT_EQ(words, (std::set<std::string>{"\xB5\xC8", "\xB1\xB8"}));
    CObArray records;
    pool.m_GraveManager.GetGraveData(nText, records);
    for (INT_PTR r = 0; r < records.GetSize(); ++r)
        EXPECT_EQ(static_cast<tagGRAVEDATA*>(records[r])->PathPoints.GetSize(), 0);
}

} // namespace gravereachtest
