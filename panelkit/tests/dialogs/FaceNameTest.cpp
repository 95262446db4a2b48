// Faces whose names a font record does not hold whole, or GBK cannot write, lettered by the names
// the font lists, a document and the settings bring: a record keeps 29 bytes of a name (a
// document's font chunk 31), and the platform letters a name none of its faces has in a face of
// its own choosing. Each face is made up for the test, its H and 回 standing at a place of their
// own, so that the letters show which face lettered them.
#include "BarHost.h"
#include "BarSettings.h"

#include <panelkit/BarMessages.h>
#include <panelkit/FontToolBar.h>

#include "PanelkitRes.h"

#include "../../../itempool/tests/ArchiveBytes.h"

#include <itempool/FontMetricCollect.h>

#include <classlib/Gdi.h>
#include <testkit/FontFile.h>
#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace facenametest {

const UINT FONT_BAR_ID = 32780;
const unsigned GBK_HUI = 0xBBD8; // 回

// The faces' glyphs: H from x = left to 600 and 0 to 700 units, 回 from x = left to 900 and
// -100 to 800, in an em of 1000 units that is also the cell (880 above the base line, 120 below).
int LeftOf(size_t nFace)
{
    return 60 + 20 * static_cast<int>(nFace);
}

// A face of the names given that claims Latin 1 and GB2312, so that the system's Chinese fonts
// list it whatever its name.
testkit::FaceSpec NamedFace(const std::vector<testkit::FaceName>& names, size_t nFace)
{
    testkit::FaceSpec face;
    face.codePages = (1u << 0) | (1u << 18);
    face.names = names;
    const int left = LeftOf(nFace);
    face.glyphs = {testkit::FaceGlyph(), testkit::BoxGlyph(left, 0, 600, 700, 700),
                   testkit::BoxGlyph(left, -100, 900, 800, 1000)};
    face.maps.push_back({1, {{'H', 1}, {0x56DE, 2}}});
    return face;
}

// The ink of H and of 回, 10 mm high and wide, in the font a table gives the index of.
struct Ink {
    CDRect h, hui;
};

Ink Lettered(CFontMetricCollect& table, int nFont)
{
    EDITINFO e;
    e.nFontIndex[0] = e.nFontIndex[1] = e.nFontIndex[2] = nFont;
    e.dWidth = e.dHeight = 10.0;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CDPoint base(0, 0);
    CRingArray rings;
    Ink ink;
    e.nWord = e.nShowWord = 'H' + 256;
    ink.h = table.GetEnglishRing(&dc, rings, &e, 'H', base, 1, nullptr);
    e.nWord = e.nShowWord = GBK_HUI;
    ink.hui = table.GetChineseRing(&dc, rings, &e, GBK_HUI, base, 1, nullptr);
    return ink;
}

// Whether the letters are those of the face's own outlines: at 10 mm an em unit is 0.01 mm, and
// the top of the em (880 units up) lies at 0.
bool OwnOutlines(const Ink& ink, size_t nFace)
{
    const double left = LeftOf(nFace) / 100.0;
    const auto close = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
    return close(ink.h.left, left) && close(ink.h.right, 6.0) && close(ink.h.Height(), 7.0) &&
           close(ink.hui.left, left) && close(ink.hui.right, 9.0) && close(ink.hui.top, 0.8) &&
           close(ink.hui.bottom, 9.8);
}

// What lettering by a name gives, and what the user is told.
enum Told { SILENT, MISSING, SEVERAL };

struct FaceCase {
    const char* what;
    std::vector<testkit::FaceName> names; // of the face; the first is the one lettered by
    std::wstring listed;                   // the name the lists show it under; empty: left out
    Told told;                             // lettering by its first name cut to a record
    std::vector<size_t> lettered;          // the faces of the table that may letter it; none: a stand-in
};

const std::vector<FaceCase>& Cases()
{
    static const std::vector<FaceCase> cases = {
        {"a Latin name of 29 bytes", {{0x409, L"VxLatinFamilyNameOf29BytesLon"}},
         L"VxLatinFamilyNameOf29BytesLon", SILENT, {0}},
        {"a Latin name of 30 bytes", {{0x409, L"VxLatinFamilyNameOf30BytesLong"}},
         L"VxLatinFamilyNameOf30BytesLon", SILENT, {1}},
        {"a Latin name of 31 bytes", {{0x409, L"VxLatinFamilyNameOf31BytesLongX"}},
         L"VxLatinFamilyNameOf31BytesLon", SILENT, {2}},
        {"a Latin name of 35 bytes", {{0x409, L"VxLatinFamilyNameOf35BytesLongXXXXX"}},
         L"VxLatinFamilyNameOf35BytesLon", SILENT, {3}},
        {"a Latin name of 40 bytes", {{0x409, L"VxLatinFamilyNameOf40BytesLongXXXXXXXXXX"}},
         L"VxLatinFamilyNameOf40BytesLon", SILENT, {4}},
        {"14 Chinese letters", {{0x804, L"甲乙丙丁戊己庚辛壬癸子丑寅卯"}}, L"甲乙丙丁戊己庚辛壬癸子丑寅卯", SILENT, {5}},
        {"15 Chinese letters", {{0x804, L"一二三四五六七八九十百千万亿兆"}}, L"一二三四五六七八九十百千万亿", SILENT, {6}},
        {"20 Chinese letters", {{0x804, L"金木水火土日月星辰山川河海湖江风云雷电雨"}},
         L"金木水火土日月星辰山川河海湖", SILENT, {7}},
        {"15 Chinese letters and an English name", {{0x804, L"赤橙黄绿青蓝紫黑白灰红粉棕银铜"}, {0x409, L"VxColours"}},
         L"VxColours", SILENT, {8}},
        {"16 Chinese letters and an English name",
         {{0x804, L"春夏秋冬东南西北上下左右前后中外"}, {0x409, L"VxSeasons"}}, L"VxSeasons", SILENT, {9}},
        // Both names cut alike: the Chinese one with the next face's, the English one with none.
        {"15 Chinese letters and one more, and 31 Latin",
         {{0x804, L"长名字体甲乙丙丁戊己庚辛壬癸子A"}, {0x409, L"VxLongChinese31BytesOfLatinName"}},
         L"VxLongChinese31BytesOfLatinNa", SEVERAL, {10, 11}},
        {"15 Chinese letters the face before begins with", {{0x804, L"长名字体甲乙丙丁戊己庚辛壬癸子"}}, L"",
         SEVERAL, {10, 11}},
        {"a Latin name of 30 bytes and its twin", {{0x409, L"VxTwinFamilyNameOf30BytesLongA"}}, L"", SEVERAL,
         {12, 13}},
        {"the twin", {{0x409, L"VxTwinFamilyNameOf30BytesLongB"}}, L"", SEVERAL, {12, 13}},
        {"a name GBK cannot write", {{0x409, L"VxFz0060가나다"}}, L"", MISSING, {}},
        {"a name GBK cannot write and an English one", {{0x804, L"VxFz0061가나다"}, {0x409, L"VxFz0061Latin"}},
         L"VxFz0061Latin", MISSING, {}},
        {"a name GBK cannot write and a Macintosh one", {{0x804, L"VxFz0062가나다"}, {0, L"VxFz0062Mac", 1}},
         L"VxFz0062Mac", MISSING, {}},
    };
    return cases;
}

// The name a font record holds of the case's first name, as the lists of the past and the
// settings wrote it: GBK, with a question mark for each letter GBK cannot write.
std::string RecordName(const FaceCase& c)
{
    const std::string gbk = testkit::Gbk(c.names.front().family);
    char name[FACE_RECORD_BYTES];
    CutFaceName(name, sizeof(name), gbk.c_str());
    return name;
}

class FaceNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (size_t k = 0; k < Cases().size(); ++k) {
            m_faces.push_back(std::make_unique<testkit::WrittenFace>(NamedFace(Cases()[k].names, k)));
            ASSERT_TRUE(m_faces.back()->Added()) << Cases()[k].what;
        }
    }

    // The letters are the face's own, or, where several faces fit, one of theirs; a face none
    // fits is lettered in the platform's stand-in, which is none of the test's faces.
    static void ExpectLettered(const FaceCase& c, const Ink& ink)
    {
        size_t nOwn = Cases().size();
        for (size_t k = 0; k < Cases().size(); ++k) {
            if (OwnOutlines(ink, k))
                nOwn = k;
        }
        if (c.lettered.empty()) {
            EXPECT_EQ(nOwn, Cases().size()) << "a face of the test stands in";
        } else {
            EXPECT_NE(std::find(c.lettered.begin(), c.lettered.end(), nOwn), c.lettered.end())
                << "lettered in face " << nOwn;
        }
    }

    static void ExpectTold(const FaceCase& c, const testkit::MessageBoxRecorder& boxes)
    {
        const char* marks[] = {nullptr, "本机没有字体", "本机有几种字体与它相符"};
        if (c.told == SILENT) {
            EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;
            return;
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u) << "said once";
        EXPECT_NE(boxes.Boxes().front().text.find(marks[c.told]), std::string::npos) << boxes.Boxes().front().text;
    }

    std::vector<std::unique_ptr<testkit::WrittenFace>> m_faces;
};

// Every face is listed under a name a record holds whole, GBK writes and that letters in it: its
// own, else another of its family names, else its own cut where the cut fits this face alone;
// a face that has none is left out. Choosing the name letters the face's own outlines, silently,
// and the caret in text of the face shows that name.
TEST_F(FaceNames, TheListsOfferAFaceUnderANameThatLettersInIt)
{
    barsettings::Settings settings("[OPTION]\r\n", "", {});
    barhost::BarHost host;
    CFontToolBar bar;
    ASSERT_TRUE(host.CreateBar(bar, IDR_FONTBAR, FONT_BAR_ID));
    std::vector<std::string> lists[2];
    for (int nGroup : {0, 1}) {
        barhost::Choose(bar.m_cmbFontGroup, nGroup);
        lists[nGroup] = barhost::Entries(bar.m_cmbFontName);
    }
    for (size_t k = 0; k < Cases().size(); ++k) {
        const FaceCase& c = Cases()[k];
        SCOPED_TRACE(c.what);
        std::set<std::string> names;
        for (const testkit::FaceName& name : c.names) {
            const std::string gbk = testkit::Gbk(name.family);
            names.insert(gbk);
            names.insert(RecordName({"", {{0, name.family}}, L"", SILENT, {}}));
        }
        const std::string listed = testkit::Gbk(c.listed);
        for (const std::string& name : names) {
            const bool bListed = std::count(lists[0].begin(), lists[0].end(), name) +
                                 std::count(lists[1].begin(), lists[1].end(), name);
            EXPECT_EQ(bListed, name == listed) << name;
        }
        if (listed.empty())
            continue;
        const int nGroup = static_cast<unsigned char>(listed[0]) >= 0x80 ? 0 : 1;
        barhost::Choose(bar.m_cmbFontGroup, nGroup);
        barhost::Choose(bar.m_cmbFontName, bar.m_cmbFontName.FindStringExact(-1, listed.c_str()));
        const std::vector<barhost::Sent> sent = host.Frame().Received(MM_SETFONTS);
        ASSERT_FALSE(sent.empty());
        // The system's Chinese fonts set the first record, the Latin ones the second.
        const FONTSTRUCT& record = reinterpret_cast<const FONTSTRUCT*>(sent.back().payload.data())[nGroup];
        ASSERT_STREQ(record.szFaceName, listed.c_str());
        testkit::MessageBoxRecorder boxes;
        CFontMetricCollect table;
        CString face(record.szFaceName);
        tagLANGUAGEINFO lang = {};
        const int nFont = table.GetFontIndex(face, 0, lang);
        EXPECT_TRUE(OwnOutlines(Lettered(table, nFont), k));
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    // The caret in a text whose record names the face by its first name, cut as a record cuts
    // it: the bar shows the name the list gives the face.
    for (const FaceCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        if (c.told != SILENT)
            continue;
        const std::string name = RecordName(c);
        const bool bChinese = static_cast<unsigned char>(name[0]) >= 0x80;
        EDITINFO info;
        bar.GetFontInfo(&info);
        FONTSTRUCT& font = info.FontStruct[bChinese ? 0 : 1];
        CutFaceName(font.szFaceName, sizeof(font.szFaceName), name.c_str());
        font.nFontKind = 0;
        info.FontStruct[bChinese ? 1 : 0].nFontKind = 0;
        info.nFontIndex[0] = info.nFontIndex[1] = 0; // fonts of the text's table
        info.nWord = bChinese ? GBK_HUI : 'H' + 256;
        bar.ChangeFontInfo(&info);
        const int nShown = bar.m_cmbFontName.GetCurSel();
        ASSERT_GE(nShown, 0);
        CString shown;
        bar.m_cmbFontName.GetLBText(nShown, shown);
        EXPECT_STREQ(shown, testkit::Gbk(c.listed).c_str());
    }
}

// A document's font chunk holds the name as the font record kept it, cut to 29 bytes: read back,
// it letters in the face it was cut from, or says once that none or several fit. Its 32 bytes
// stay as they were written.
TEST_F(FaceNames, ADocumentLettersAFaceByTheNameItsRecordCut)
{
    for (const FaceCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        const std::string name = RecordName(c);
        testkit::Bytes chunk;
        {
            testkit::MessageBoxRecorder boxes;
            CFontMetricCollect saved;
            CString face(testkit::Gbk(c.names.front().family).c_str());
            tagLANGUAGEINFO lang = {};
            saved.GetFontIndex(face, 0, lang);
            chunk = archivebytes::Stored([&](CArchive& ar) { saved.WriteToFile(ar); });
        }
        ASSERT_EQ(chunk.size(), 4u + 2 * 74u);
        char stored[FACE_CHUNK_BYTES] = {};
        std::memcpy(stored, chunk.data() + 4 + 74 + 4, sizeof(stored));
        ASSERT_STREQ(stored, name.c_str());

        testkit::MessageBoxRecorder boxes;
        CFontMetricCollect table;
        ASSERT_TRUE(archivebytes::Loaded(chunk, [&](CArchive& ar) { table.ReadFromFile(ar, 114); }));
        const int nFont = table.GetKeyFontIndex(1);
        ASSERT_GT(nFont, 0);
        ExpectLettered(c, Lettered(table, nFont));
        // The same name in another character set is another font of the table, told of no more.
        CString face(name.c_str());
        tagLANGUAGEINFO chinese = {};
        chinese.nLangID = 0x804;
        chinese.nCharSet = GB2312_CHARSET;
        EXPECT_NE(table.GetFontIndex(face, 0, chinese), nFont);
        ExpectTold(c, boxes);
        const testkit::Bytes again = archivebytes::Stored([&](CArchive& ar) { table.WriteToFile(ar); });
        EXPECT_TRUE(std::equal(chunk.begin() + 4 + 74, chunk.end(), again.begin() + 4 + 74)) << "the record as read";
    }
}

// A font chunk another program wrote may hold a name of 30 or 31 bytes whole: it letters in the
// face it names, though the table's record keeps 29 bytes of it, the twins' cut alike.
TEST_F(FaceNames, AChunkThatHoldsANameWholeLettersTheFaceItNames)
{
    const size_t twins[] = {12, 13};
    testkit::Bytes chunk(4, 0);
    chunk[0] = 2;
    for (size_t k : twins) {
        testkit::Bytes record(74, 0);
        const std::string name = testkit::Gbk(Cases()[k].names.front().family);
        ASSERT_EQ(name.size(), 30u);
        std::memcpy(record.data() + 4, name.data(), name.size());
        record[40] = 1; // the character set
        chunk.insert(chunk.end(), record.begin(), record.end());
    }
    testkit::MessageBoxRecorder boxes;
    CFontMetricCollect table;
    ASSERT_TRUE(archivebytes::Loaded(chunk, [&](CArchive& ar) { table.ReadFromFile(ar, 114); }));
    for (int nStored : {0, 1}) {
        const int nFont = table.GetKeyFontIndex(nStored);
        EXPECT_STREQ(table.GetAt(nFont).szFaceName, "VxTwinFamilyNameOf30BytesLong");
        EXPECT_TRUE(OwnOutlines(Lettered(table, nFont), twins[nStored])) << nStored;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The default faces of the settings come through the font bar's records, as the next text takes
// them. The default Latin face is the name cut to 29 bytes, lettered as a document's name is. The
// name box shows the default Chinese face under the name the list gives it, and where no face
// fits the name alone, the list's first face, which the text then takes.
TEST_F(FaceNames, TheSettingsLetterTheirDefaultFacesAsTheRecordsNameThem)
{
    for (size_t k = 0; k < Cases().size(); ++k) {
        const FaceCase& c = Cases()[k];
        SCOPED_TRACE(c.what);
        const std::string full = testkit::Gbk(c.names.front().family);
        const bool bChinese = static_cast<unsigned char>(full[0]) >= 0x80 || c.names.front().language == 0x804;
        barsettings::Settings settings(std::string("[OPTION]\r\n") + (bChinese ? "DEFCHNFONT=" : "DEFENGFONT=") +
                                           full + "\r\n",
                                       "", {});
        FONTSTRUCT record;
        std::string first;
        {
            barhost::BarHost host;
            CFontToolBar bar;
            ASSERT_TRUE(host.CreateBar(bar, IDR_FONTBAR, FONT_BAR_ID));
            first = barhost::Entries(bar.m_cmbFontName).at(0);
            EDITINFO info;
            bar.GetFontInfo(&info);
            record = info.FontStruct[bChinese ? 0 : 1];
        }
        testkit::MessageBoxRecorder boxes;
        CFontMetricCollect table;
        CString face(record.szFaceName);
        tagLANGUAGEINFO lang = {};
        SetLangInfo(lang, record);
        const Ink ink = Lettered(table, table.GetFontIndex(face, 0, lang));
        if (!bChinese) {
            EXPECT_STREQ(record.szFaceName, RecordName(c).c_str());
            ExpectLettered(c, ink);
            ExpectTold(c, boxes);
        } else if (c.told == SILENT) {
            EXPECT_STREQ(record.szFaceName, testkit::Gbk(c.listed).c_str());
            EXPECT_TRUE(OwnOutlines(ink, k));
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            EXPECT_STREQ(record.szFaceName, first.c_str());
        }
    }
}

} // namespace facenametest
