// The page drawn on the screen in one walk must show the same pixels as its elements drawn
// one by one: outlines of one colour reach the device together, and every other drawing
// (texts, pictures, tables, guides, rings of their own colours, cached
// pictures) must still come between them in page order.
#include "ProgramSettings.h"
#include "TestPictures.h"

#include <itempool/GraphSet.h>
#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>
#include <itempool/LanguageInfo.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/Gdi.h>
#include <gtest/gtest.h>
#include <testkit/DibCanvas.h>

#include <string>

namespace pagedrawpixels {

const int kSide = 240;

class PageDrawPixels : public ::testing::Test {
protected:
    PageDrawPixels()
        : m_ini("vexlor6.ini", "[COLOR]\r\nBlack=0 0 0\r\nRed=255 0 0\r\nBlue=0 0 255\r\nGreen=0 160 0\r\n"),
          m_batched(kSide, kSide), m_single(kSide, kSide)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_batched.IsValid() && m_single.IsValid());
        m_out.SetDeviceRes(320, 1280);
        m_out.SetClientOrg(CDPoint(0, 0));
        m_graphs = m_pool.GetGraphSet();
        FillPage();
    }

    int AddGraph(int index) { return m_pool.AddAnEle(m_pool.GetGraphSetIndex(), index, 0); }

    // Overlapping elements of three colours, so that any drawing out of page order shows;
    // texts, pictures and tables come right after plain outlines.
    void FillPage()
    {
        tagELEATTRIBUTE black = {0, 0, 0.0}, red = {1, 0, 0.0}, blue = {2, 0, 0.0};
        for (int i = 0; i < 6; ++i) {
            CDPoint a(4 + i * 6.0, 4 + i * 3.0), b(a.x + 30, a.y + 20), centre(a.x + 14, a.y + 9);
            AddGraph(m_graphs->AddRectangle(0, a, b, 0.0, i % 2 ? &red : &black));
            AddGraph(m_graphs->AddEllipse(0, centre, 12, 8, 0.3, i % 3 ? &blue : &red));
            AddGraph(m_graphs->AddStar(0, centre, a, 5, &black, 4.0));
            AddNonGraph(i, a);
        }
        AddOwnColourRings(blue);
        CDPoint from(2, 30), to(90, 36);
        AddGraph(m_graphs->AddCutLine(0, from, to, &blue));
        for (int i = 0; i < 4; ++i) {
            CDPoint a(36 + i * 5.0, 18 + i * 4.0), b(a.x + 25, a.y + 12);
            m_selected = AddGraph(m_graphs->AddRectangle(0, a, b, 0.0, i % 2 ? &blue : &red));
        }
        m_pool.AppendNewSelEleID(m_selected);
    }

    void AddNonGraph(int nWhich, CDPoint at)
    {
        if (nWhich == 1) {
            AddText("Sign", CDRect(at.x, at.y + 4, at.x + 60, at.y + 22));
        } else if (nWhich == 3) {
            CImageSet* images = m_pool.GetImageSet();
            const int picture = images->AddAnImage(testpictures::GreyPicture(2, 1, {40, 220}),
                                                   CDRect(at.x + 10, at.y + 4, at.x + 30, at.y + 12), 0);
            m_pool.AddAnEle(m_pool.GetImageSetIndex(), picture, 0);
        } else if (nWhich == 4) {
            CTableSet* tables = m_pool.GetTableSet();
            const int table = tables->AddAnTable(CDPoint(at.x + 2, at.y + 2), CDSize(30, 16), 2, 3, 0.5, 0);
            m_pool.AddAnEle(m_pool.GetTableSetIndex(), table, 0);
        }
    }

    // Two rings, the second in a colour of its own.
    void AddOwnColourRings(const tagELEATTRIBUTE& attr)
    {
        CRingArray rings;
        CDRect outer(14, 8, 44, 38), inner(20, 14, 38, 32);
        rings.Add(outer, nullptr);
        rings.Add(inner, nullptr);
        rings.SetInitRingAttr(0);
        rings.SetRingAttr(1, 3);
        tagELEATTRIBUTE own = attr;
        AddGraph(m_graphs->AddRingArray(0, rings, outer, &own, GRAPHFLAG_PLAIN));
    }

    void AddText(const char* text, CDRect frame)
    {
        CTextSet* texts = m_pool.GetTextSet();
        CString latin("Liberation Sans"), word(text);
        tagLANGUAGEINFO lang = {};
        EDITINFO e;
        e.nFontIndex[0] = e.nFontIndex[1] = texts->GetFontmetric()->GetFontIndex(latin, 0, lang);
        e.dWidth = e.dHeight = 12.0;
        e.nColorIndex = 3;
        m_pool.AddAnEle(m_pool.GetTextSetIndex(), texts->InsertString(word, frame, 0, &e, 0, 0), 0);
    }

    // The page as the view draws it, and its unselected elements drawn one by one.
    void DrawBoth(CDRect clip)
    {
        m_pool.DrawUnSlctPage(&m_batched.DC(), &m_out, clip, 0);
        CWordArray ids;
        m_pool.GetAllEleID(ids, 0);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            if (ids[i] != m_selected)
                m_pool.DrawSingleEle(&m_single.DC(), &m_out, clip, ids[i]);
        }
    }

    int Differences()
    {
        int n = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x)
                n += m_batched.Pixel(x, y) != m_single.Pixel(x, y);
        }
        return n;
    }

    ProgramSettingsFile m_ini;
    testkit::DibCanvas m_batched;
    testkit::DibCanvas m_single;
    CDrawOutput m_out;
    CItemPool m_pool;
    CGraphSet* m_graphs = nullptr;
    int m_selected = -1;
};

TEST_F(PageDrawPixels, TheWholePageDrawsAsItsElementsOneByOne)
{
    struct Case {
        double dScale;
        CDPoint org;
        CDRect clip;
    };
    const Case cases[] = {
        {0.5, CDPoint(0, 0), CDRect(0, 0, 120, 120)}, // 2 pixels a millimetre, the whole page
        {0.25, CDPoint(10, 5), CDRect(10, 5, 70, 65)}, // zoomed in, elements cut at the edges
        {1.0, CDPoint(0, 0), CDRect(0, 0, 240, 240)},  // zoomed out to a pixel a millimetre
        {0.4, CDPoint(3, 7), CDRect(20, 20, 60, 50)},  // a part of the view drawn again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.dScale));
        m_out.SetShowScale(c.dScale);
        m_out.SetClientOrg(c.org);
        m_batched.Clear();
        m_single.Clear();
        DrawBoth(c.clip);
        EXPECT_LT(m_batched.Count(0xFFFFFF), kSide * kSide) << "the page shows something";
        EXPECT_EQ(Differences(), 0);
    }
}

} // namespace pagedrawpixels
