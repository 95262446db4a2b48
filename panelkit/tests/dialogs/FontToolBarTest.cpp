// The font tool bar in a real frame: its controls over the slots of its button resource, the
// lists it fills from the settings, and the records and messages that choosing a language, a
// group, a font and a size sends to the main window.
#include "BarHost.h"
#include "BarSettings.h"
#include "DialogTestKit.h"

#include <panelkit/ArrangeToolBar.h>
#include <panelkit/BarMessages.h>
#include <panelkit/DlgSlctFont.h>
#include <panelkit/FontToolBar.h>
#include <panelkit/GraphParaToolBar.h>
#include <panelkit/PathEditToolBars.h>

#include "PanelkitRes.h"

#include <testkit/DialogDriver.h>
#include <testkit/DialogLayout.h>
#include <testkit/GoldenBytes.h>
#include <testkit/MessageBoxRecorder.h>
#include <testkit/PrivateFace.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fontbartest {

using barhost::Entries;
using barhost::FieldOf;
using barhost::TextOf;

const UINT FONT_BAR_ID = 32780;

class FontBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.reset(new barhost::BarHost);
        ASSERT_TRUE(m_host->CreateBar(m_bar, IDR_FONTBAR, FONT_BAR_ID));
        m_host->Frame().m_Sent.clear();
    }

    std::vector<barhost::Sent> Sent(UINT message) const { return m_host->Frame().Received(message); }
    void Choose(CComboBox& list, const std::string& text)
    {
        const int nEntry = list.FindStringExact(-1, text.c_str());
        ASSERT_GE(nEntry, 0) << text;
        barhost::Choose(list, nEntry);
    }

    barsettings::FontSettings m_settings;
    std::unique_ptr<barhost::BarHost> m_host;
    CFontToolBar m_bar;
};

FONTSTRUCT Font(const char* name, int nGroup, int nInUse)
{
    FONTSTRUCT font;
    std::strncpy(font.szFaceName, name, sizeof(font.szFaceName) - 1);
    font.nFontKind = nGroup;
    font.nLangFlag = nInUse;
    return font;
}

testkit::Bytes BytesOf(const std::vector<FONTSTRUCT>& fonts)
{
    const auto* p = reinterpret_cast<const uint8_t*>(fonts.data());
    return testkit::Bytes(p, p + fonts.size() * sizeof(FONTSTRUCT));
}

// The logical size of a face as the platform enumerates it for a character set.
DWORD FaceSize(const char* face, BYTE nCharSet)
{
    LOGFONTA query = {};
    query.lfCharSet = nCharSet;
    std::strcpy(query.lfFaceName, face);
    DWORD size = 0;
    HDC hDC = GetDC(nullptr);
    EnumFontFamiliesExA(
        hDC, &query,
        [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM out) {
            *reinterpret_cast<DWORD*>(out) = (static_cast<DWORD>(lf->lfWidth & 0xFFFF) << 16) | (lf->lfHeight & 0xFFFF);
            return 0;
        },
        reinterpret_cast<LPARAM>(&size), 0);
    ReleaseDC(nullptr, hDC);
    return size;
}

TEST_F(FontBar, PlacesItsControlsOverTheSlotsOfItsButtonResource)
{
    // The name box is at least 112 pixels wide: as wide as the widest name it shows.
    const struct {
        int nSlot;
        CWnd* pControl;
        int nWidth;
    } slots[] = {{0, &m_bar.m_cmbLangID, 80},   {2, &m_bar.m_cmbFontGroup, 112}, {4, &m_bar.m_cmbFontName, 112},
                 {8, &m_bar.m_stcHeight, 16},   {9, &m_bar.m_cmbFontHeight, 96}, {11, &m_bar.m_stcWidth, 16},
                 {12, &m_bar.m_cmbFontWidth, 96}};
    ASSERT_EQ(m_bar.GetCount(), 13);
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.nSlot);
        EXPECT_EQ(m_bar.GetButtonStyle(slot.nSlot) & TBBS_SEPARATOR, static_cast<UINT>(TBBS_SEPARATOR));
        EXPECT_EQ(m_bar.GetItemID(slot.nSlot), static_cast<UINT>(slot.pControl->GetDlgCtrlID()));
        CRect item;
        m_bar.GetItemRect(slot.nSlot, &item);
        CRect control;
        slot.pControl->GetWindowRect(&control);
        m_bar.ScreenToClient(&control);
        if (slot.pControl == &m_bar.m_cmbFontName) {
            EXPECT_GE(item.Width(), slot.nWidth);
        } else {
            EXPECT_EQ(item.Width(), slot.nWidth);
        }
        EXPECT_EQ(item.Width(), control.Width());
        EXPECT_EQ(control.left, item.left);
        EXPECT_EQ(control.top, item.top + (item.Height() - control.Height()) / 2);
        EXPECT_TRUE(slot.pControl->IsWindowVisible());
    }
    EXPECT_EQ(m_bar.GetItemID(6), static_cast<UINT>(ID_FONTBAR_FONTTYPE));
    EXPECT_EQ(m_bar.GetButtonStyle(6) & TBBS_SEPARATOR, 0u);
    EXPECT_EQ(TextOf(m_bar.m_stcHeight.m_hWnd), "高");
    EXPECT_EQ(TextOf(m_bar.m_stcWidth.m_hWnd), "宽");
}

TEST_F(FontBar, FillsItsListsFromTheSettingsAndTheLanguageTable)
{
    EXPECT_EQ(Entries(m_bar.m_cmbLangID), (std::vector<std::string>{"系统语言", "Russian", "Francais"}));
    EXPECT_EQ(m_bar.m_cmbLangID.GetItemData(2), 1u);
    EXPECT_EQ(Entries(m_bar.m_cmbFontGroup),
              (std::vector<std::string>{"系统中文字体", "系统英文字体", "宋体组", "英文组", "空组"}));
    const DWORD_PTR kinds[] = {0, 1, 2, 1, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_bar.m_cmbFontGroup.GetItemData(i), kinds[i]);
    // The first own group is chosen, its offered fonts listed.
    EXPECT_EQ(m_bar.m_cmbFontGroup.GetCurSel(), 2);
    EXPECT_EQ(Entries(m_bar.m_cmbFontName), (std::vector<std::string>{"宋体", "缺失", "其它字体..."}));
    // The sizes of the bar (40 mm) come first; item data in hundredths.
    EXPECT_EQ(Entries(m_bar.m_cmbFontHeight), (std::vector<std::string>{"40.00毫米", "5毫米", "10.00毫米"}));
    EXPECT_EQ(m_bar.m_cmbFontHeight.GetItemData(1), 500u);
    EXPECT_EQ(TextOf(FieldOf(m_bar.m_cmbFontWidth)), "40.00毫米");
    const std::vector<FONTSTRUCT> records = {Font("宋体", 1, 0), Font("Letters", 2, 0), FONTSTRUCT(), FONTSTRUCT()};
    EXPECT_TRUE(testkit::BytesEqual(m_bar.m_FontStruct, sizeof(m_bar.m_FontStruct), BytesOf(records)));
}

// The faces the platform enumerates for every character set, the vertical variants left out:
// whether each is a bitmap face and whether it has the Chinese character set.
struct PlatformFace {
    bool bBitmap = false;
    bool bChinese = false;
};

std::map<std::string, PlatformFace> PlatformFaces()
{
    std::map<std::string, PlatformFace> faces;
    LOGFONTA query = {};
    query.lfCharSet = DEFAULT_CHARSET;
    HDC hDC = GetDC(nullptr);
    EnumFontFamiliesExA(
        hDC, &query,
        [](const LOGFONTA* lf, const TEXTMETRICA*, DWORD nType, LPARAM out) {
            if (lf->lfFaceName[0] != '@') {
                PlatformFace& face = (*reinterpret_cast<std::map<std::string, PlatformFace>*>(out))[lf->lfFaceName];
                face.bBitmap = face.bBitmap || (nType & RASTER_FONTTYPE) != 0;
                face.bChinese = face.bChinese || lf->lfCharSet == GB2312_CHARSET;
            }
            return 1;
        },
        reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, hDC);
    return faces;
}

// A face of a font file of the tests' data given to this process while it lives: Wine's bitmap
// Courier, or a face with PostScript outlines that letters Chinese under a Latin name, as Noto
// CJK does ("CFF Sample Face", an "O" and a 招 made with fontTools, code pages Latin 1 and
// GB2312).
testkit::PrivateFace DataFace(const char* pszFile)
{
    return testkit::PrivateFace(std::string(VX_TEST_DIR) + "/tests/data/" + pszFile);
}

bool Lists(const std::vector<std::string>& list, const std::string& face)
{
    return std::find(list.begin(), list.end(), face) != list.end();
}

// Every face whose outlines the lettering reads is listed once, TrueType or not (the OpenType
// faces with PostScript outlines of a Chinese desktop, Noto CJK and the URW faces, which the
// platform does not call TrueType), under the groups that letter with it: the system's Chinese
// fonts take the faces with a Chinese name or the Chinese character set, the Latin fonts the
// faces with a Latin name. A bitmap face has no outlines and stays out. The other-fonts dialog
// lists the same faces for the two groups.
TEST_F(FontBar, SystemGroupsListEveryFaceWithOutlinesOnce)
{
    const testkit::PrivateFace bitmap = DataFace("wine-courier.fon");
    const testkit::PrivateFace postScript = DataFace("cff-sample-face.otf");
    ASSERT_TRUE(bitmap.Added() && postScript.Added());
    std::vector<std::string> lists[2];
    for (int nGroup : {0, 1}) {
        barhost::Choose(m_bar.m_cmbFontGroup, nGroup);
        lists[nGroup] = Entries(m_bar.m_cmbFontName);
        EXPECT_EQ(m_bar.m_cmbFontName.GetCurSel(), -1);
        std::vector<std::string> sorted = lists[nGroup];
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    }
    const std::map<std::string, PlatformFace> faces = PlatformFaces();
    ASSERT_TRUE(faces.count("Courier") && faces.at("Courier").bBitmap);
    ASSERT_TRUE(faces.count("CFF Sample Face") && faces.at("CFF Sample Face").bChinese);
    for (const auto& [name, face] : faces) {
        const bool bChineseName = static_cast<unsigned char>(name[0]) >= 0x80;
        EXPECT_EQ(Lists(lists[0], name), !face.bBitmap && (bChineseName || face.bChinese)) << name;
        EXPECT_EQ(Lists(lists[1], name), !face.bBitmap && !bChineseName) << name;
    }
    for (const std::vector<std::string>& list : lists) {
        for (const std::string& name : list)
            EXPECT_TRUE(faces.count(name)) << name << " is not a face of the platform";
    }
    EXPECT_TRUE(Lists(lists[0], "文泉驿正黑"));
    EXPECT_TRUE(Lists(lists[1], "Liberation Sans"));
    EXPECT_TRUE(Lists(lists[0], "CFF Sample Face") && Lists(lists[1], "CFF Sample Face"));

    std::vector<std::string> dialogLists[2];
    CDlgSlctFont dialog;
    dialog.m_nGroupIndex = 0;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                              dialogLists[0] = Entries(dialog.m_lstFonts);
                              barhost::ChooseIn(hDialog, IDC_SLCTFONT_GROUP, 1);
                              dialogLists[1] = Entries(dialog.m_lstFonts);
                              testkit::ClickButton(hDialog, IDCANCEL);
                          }});
    for (int nGroup : {0, 1}) {
        std::sort(lists[nGroup].begin(), lists[nGroup].end());
        std::sort(dialogLists[nGroup].begin(), dialogLists[nGroup].end());
        EXPECT_EQ(dialogLists[nGroup], lists[nGroup]) << nGroup;
    }
}

struct ChoiceCase {
    const char* name;
    const char* group;
    const char* face;
    std::vector<FONTSTRUCT> records;
};

void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class FontChoice : public FontBar, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(FontChoice, SendsTheFourRecordsAsTheGroupKindSays)
{
    const ChoiceCase& c = GetParam();
    Choose(m_bar.m_cmbFontGroup, c.group);
    Choose(m_bar.m_cmbFontName, c.face);
    const std::vector<barhost::Sent> sent = Sent(MM_SETFONTS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, 0u);
    EXPECT_TRUE(testkit::BytesEqual(sent[0].payload, BytesOf(c.records)));
}

const ChoiceCase CHOICE_CASES[] = {
    {"own_group_of_kind_2_sets_both_records", "宋体组", "宋体",
     {Font("宋体", 1, 1), Font("宋体", 1, 1), FONTSTRUCT(), FONTSTRUCT()}},
    {"own_group_of_kind_1_sets_the_single_byte_record", "英文组", "Letters",
     {Font("宋体", 1, 0), Font("Letters", 2, 1), FONTSTRUCT(), FONTSTRUCT()}},
    {"system_double_byte_fonts_set_record_0_and_leave_record_1_without_a_group", "系统中文字体", "文泉驿正黑",
     {Font("文泉驿正黑", 0, 1), Font("文泉驿正黑", -1, 0), FONTSTRUCT(), FONTSTRUCT()}},
    {"system_single_byte_fonts_set_record_1", "系统英文字体", "Liberation Sans",
     {Font("宋体", 1, 0), Font("Liberation Sans", 0, 1), FONTSTRUCT(), FONTSTRUCT()}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FontChoice, ::testing::ValuesIn(CHOICE_CASES), ::testing::PrintToStringParamName());

TEST_F(FontBar, AMissingOwnFontFileIsReportedAndNothingIsSent)
{
    testkit::MessageBoxRecorder boxes;
    Choose(m_bar.m_cmbFontName, "缺失");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "字库不存在!");
    EXPECT_TRUE(Sent(MM_SETFONTS).empty());
}

TEST_F(FontBar, ALanguageChoosesItsGroupFacesAndRecord)
{
    Choose(m_bar.m_cmbLangID, "Russian");
    // A language of its own character set: the double-byte group, every face of that set.
    EXPECT_EQ(m_bar.m_cmbFontGroup.GetCurSel(), 0);
    EXPECT_GE(m_bar.m_cmbFontName.FindStringExact(-1, "文泉驿正黑"), 0);
    EXPECT_GE(m_bar.m_cmbFontName.FindStringExact(-1, "Liberation Sans"), 0);
    EXPECT_EQ(m_bar.m_cmbFontName.GetCurSel(), -1);
    Choose(m_bar.m_cmbFontName, "Liberation Sans");
    const std::vector<barhost::Sent> sent = Sent(MM_SETFONTS);
    ASSERT_EQ(sent.size(), 1u);
    FONTSTRUCT russian = Font("Liberation Sans", 0, 1);
    russian.nCharSet = RUSSIAN_CHARSET;
    russian.nLangID = 0x19;
    russian.nCoding = 100;
    russian.nLetterForm = 200;
    const DWORD size = FaceSize("Liberation Sans", RUSSIAN_CHARSET);
    ASSERT_NE(size, 0u);
    russian.nGlyphHeight = LOWORD(size);
    russian.nGlyphWidth = HIWORD(size);
    std::strcpy(russian.szLangName, "Russian");
    const std::vector<FONTSTRUCT> records = {russian, Font("Liberation Sans", -1, 0), FONTSTRUCT(), FONTSTRUCT()};
    EXPECT_TRUE(testkit::BytesEqual(sent[0].payload, BytesOf(records)));

    // A Western language takes the single-byte group and record 1.
    Choose(m_bar.m_cmbLangID, "Francais");
    EXPECT_EQ(m_bar.m_cmbFontGroup.GetCurSel(), 1);
    EXPECT_LT(m_bar.m_cmbFontName.FindStringExact(-1, "文泉驿正黑"), 0);
    EXPECT_GE(m_bar.m_cmbFontName.FindStringExact(-1, "Liberation Serif"), 0);
    EXPECT_EQ(m_bar.m_FontStruct[1].nCharSet, ANSI_CHARSET);
    EXPECT_EQ(m_bar.m_FontStruct[1].nLangID, 4);
    EXPECT_EQ(m_bar.m_FontStruct[1].nCoding, 101);
    EXPECT_STREQ(m_bar.m_FontStruct[1].szLangName, "Francais");

    Choose(m_bar.m_cmbLangID, "系统语言");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_bar.m_FontStruct[i].nCharSet, 1);
        EXPECT_EQ(m_bar.m_FontStruct[i].nLangID, 0);
        EXPECT_EQ(m_bar.m_FontStruct[i].nCoding, 0);
        EXPECT_EQ(m_bar.m_FontStruct[i].nLetterForm, 0);
    }
}

TEST_F(FontBar, AnOwnGroupTakesTheLanguageBackAndGivesTheViewTheFocus)
{
    Choose(m_bar.m_cmbLangID, "Russian");
    m_bar.m_cmbLangID.SetFocus();
    Choose(m_bar.m_cmbFontGroup, "英文组");
    EXPECT_EQ(m_bar.m_cmbLangID.GetCurSel(), 0);
    EXPECT_EQ(Entries(m_bar.m_cmbFontName), (std::vector<std::string>{"Letters", "其它字体..."}));
    EXPECT_EQ(m_bar.m_cmbFontName.GetCurSel(), -1);
    EXPECT_EQ(GetFocus(), m_host->View().m_hWnd);
}

TEST_F(FontBar, OtherFontsOpensTheFontDialogAndSendsItsKind)
{
    Choose(m_bar.m_cmbFontGroup, "空组");
    ASSERT_EQ(Entries(m_bar.m_cmbFontName), (std::vector<std::string>{"其它字体..."}));
    for (const INT_PTR close : {IDCANCEL, IDOK}) {
        std::string listed;
        const testkit::DialogRun run = testkit::RunDialogScript(
            [&] {
                barhost::Choose(m_bar.m_cmbFontName, 0);
                return INT_PTR(0);
            },
            {[&](HWND dialog) {
                 listed = TextOf(GetDlgItem(dialog, IDC_SLCTFONT_LIST));
                 barhost::ChooseIn(dialog, IDC_SLCTFONT_LIST, 0);
                 testkit::ClickButton(dialog, static_cast<int>(close));
             }});
        EXPECT_EQ(run.stepsRun, 1u);
    }
    // The set-aside font of the group is offered by the dialog.
    const std::vector<barhost::Sent> sent = Sent(MM_SETFONTS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].wParam, 3u);
    const std::vector<FONTSTRUCT> records = {Font("宋体", 1, 0), Font("Letters", 2, 0), FONTSTRUCT(),
                                             Font("Aside", 3, 1)};
    EXPECT_TRUE(testkit::BytesEqual(sent[0].payload, BytesOf(records)));
    EXPECT_EQ(m_bar.m_cmbFontGroup.GetCurSel(), 4);
    EXPECT_EQ(m_bar.m_strLastFontName, "Aside");
}

double RecordValue(const barhost::Sent& sent, int nRecord, WORD nCode)
{
    tagWORDINFO record;
    std::memcpy(&record, sent.payload.data() + nRecord * sizeof(tagWORDINFO), sizeof(record));
    EXPECT_EQ(record.nCode, nCode);
    return record.dValue;
}

double SizeValue(const barhost::Sent& sent)
{
    double value = 0;
    std::memcpy(&value, sent.payload.data(), sizeof(value));
    return value;
}

TEST_F(FontBar, AHeightSetsBothSizesAndAWidthOnlyTheWidth)
{
    Choose(m_bar.m_cmbFontHeight, "5毫米");
    std::vector<barhost::Sent> formats = Sent(MM_SETTEXTFORMAT);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].wParam, 2u);
    EXPECT_DOUBLE_EQ(RecordValue(formats[0], 0, WORD_WIDTH), 5.0);
    EXPECT_DOUBLE_EQ(RecordValue(formats[0], 1, WORD_HEIGHT), 5.0);
    EXPECT_EQ(TextOf(FieldOf(m_bar.m_cmbFontWidth)), "5.00毫米");
    EXPECT_EQ(m_bar.m_cmbFontWidth.FindStringExact(-1, "5.00毫米"), 0);

    // A typed height is shown rounded in both fields and sent as its list entry holds it.
    barhost::Type(*m_host, FieldOf(m_bar.m_cmbFontHeight), "12.345");
    barhost::PressEnter(*m_host, FieldOf(m_bar.m_cmbFontHeight));
    formats = Sent(MM_SETTEXTFORMAT);
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_DOUBLE_EQ(RecordValue(formats[1], 0, WORD_WIDTH), 12.35);
    EXPECT_DOUBLE_EQ(RecordValue(formats[1], 1, WORD_HEIGHT), 12.35);
    EXPECT_EQ(TextOf(FieldOf(m_bar.m_cmbFontHeight)), "12.35毫米");
    EXPECT_EQ(TextOf(FieldOf(m_bar.m_cmbFontWidth)), "12.35毫米");
    EXPECT_TRUE(Sent(MM_SETTEXTSIZE).empty());

    // A typed width is sent as typed.
    barhost::Type(*m_host, FieldOf(m_bar.m_cmbFontWidth), "12.345");
    barhost::PressEnter(*m_host, FieldOf(m_bar.m_cmbFontWidth));
    std::vector<barhost::Sent> sizes = Sent(MM_SETTEXTSIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].wParam, static_cast<WPARAM>(TEXTSIZE_WIDTH));
    EXPECT_DOUBLE_EQ(SizeValue(sizes[0]), 12.345);
    EXPECT_EQ(TextOf(FieldOf(m_bar.m_cmbFontWidth)), "12.35毫米");

    Choose(m_bar.m_cmbFontWidth, "10.00毫米");
    sizes = Sent(MM_SETTEXTSIZE);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_DOUBLE_EQ(SizeValue(sizes[1]), 10.0);
    EXPECT_EQ(Sent(MM_SETTEXTFORMAT).size(), 2u);
}

struct CaretCase {
    const char* name;
    int nCode;
    int nSecondIndex;
    std::vector<FONTSTRUCT> records;
    int nGroupEntry;
    const char* face;
};

void PrintTo(const CaretCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaretFont : public FontBar, public ::testing::WithParamInterface<CaretCase> {};

TEST_P(CaretFont, ShowsTheGroupAndFaceOfTheCharacterAtTheCaret)
{
    const CaretCase& c = GetParam();
    EDITINFO info;
    info.nWord = c.nCode;
    info.nFontIndex[1] = c.nSecondIndex;
    info.dHeight = 7.5;
    info.dWidth = 6.0;
    info.nAlign = 2;
    for (int i = 0; i < 4; ++i)
        info.FontStruct[i] = c.records[static_cast<size_t>(i)];
    m_bar.ChangeFontInfo(&info);
    EXPECT_EQ(m_bar.m_cmbFontGroup.GetCurSel(), c.nGroupEntry);
    const int nFace = m_bar.m_cmbFontName.GetCurSel();
    ASSERT_GE(nFace, 0);
    CString face;
    m_bar.m_cmbFontName.GetLBText(nFace, face);
    EXPECT_STREQ(face, c.face);
    EXPECT_EQ(m_bar.m_cmbLangID.GetCurSel(), 0);
    EXPECT_EQ(TextOf(FieldOf(m_bar.m_cmbFontHeight)), "7.50毫米");
    EXPECT_EQ(TextOf(FieldOf(m_bar.m_cmbFontWidth)), "6.00毫米");
    EXPECT_EQ(m_bar.m_nAlign, 2);
}

const CaretCase CARET_CASES[] = {
    {"double_byte_character_with_a_system_font", 0xB0A1, 0,
     {Font("文泉驿正黑", 0, 1), Font("Letters", 2, 1), FONTSTRUCT(), FONTSTRUCT()}, 0, "文泉驿正黑"},
    {"latin_letter_with_an_own_font", 'A' + 256, 0,
     {Font("宋体", 1, 1), Font("Letters", 2, 1), FONTSTRUCT(), FONTSTRUCT()}, 3, "Letters"},
    {"latin_letter_without_a_second_font_shows_the_first", 'A' + 256, -1,
     {Font("宋体", 1, 1), Font("Letters", 2, 1), FONTSTRUCT(), FONTSTRUCT()}, 2, "宋体"},
    {"latin_letter_with_a_system_font", 'A' + 256, 0,
     {Font("宋体", 1, 1), Font("Liberation Sans", 0, 1), FONTSTRUCT(), FONTSTRUCT()}, 1, "Liberation Sans"},
    {"character_stored_without_its_top_bit_takes_the_third_font", 0x5A40, 0,
     {Font("宋体", 1, 1), Font("Letters", 2, 1), Font("宋体", 1, 1), FONTSTRUCT()}, 2, "宋体"},
    {"character_stored_without_its_top_bit_and_no_third_font_shows_the_first", 0x7D88, 0,
     {Font("文泉驿正黑", 0, 1), Font("Liberation Sans", 0, 1), FONTSTRUCT(), FONTSTRUCT()}, 0, "文泉驿正黑"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CaretFont, ::testing::ValuesIn(CARET_CASES), ::testing::PrintToStringParamName());

// A document from another machine: the face of the character at the caret is not installed
// here. The list shows none rather than the face the caret came from.
TEST_F(FontBar, AFaceAtTheCaretThatTheListLacksShowsAsNone)
{
    EDITINFO info;
    info.nWord = 0xB0A1;
    for (const char* face : {"文泉驿正黑", "没有的字体"}) {
        info.FontStruct[0] = Font(face, 0, 1);
        m_bar.ChangeFontInfo(&info);
        EXPECT_EQ(m_bar.m_cmbFontGroup.GetCurSel(), 0);
        EXPECT_EQ(m_bar.m_cmbFontName.GetCurSel(), m_bar.m_cmbFontName.FindStringExact(-1, face)) << face;
    }
    EXPECT_EQ(m_bar.m_cmbFontName.GetCurSel(), -1);
}

TEST_F(FontBar, ShowsTheLanguageOfTheCaretsFontByItsName)
{
    EDITINFO info;
    info.nWord = 0xB0A1;
    info.FontStruct[0] = Font("文泉驿正黑", 0, 1);
    info.FontStruct[0].nLangID = 0x19;
    std::strcpy(info.FontStruct[0].szLangName, "Russian");
    m_bar.ChangeFontInfo(&info);
    EXPECT_EQ(m_bar.m_cmbLangID.GetCurSel(), 1);
}

TEST_F(FontBar, FillsAnAttributeRecordFromItsFields)
{
    barhost::Type(*m_host, FieldOf(m_bar.m_cmbFontHeight), "8.25");
    barhost::Type(*m_host, FieldOf(m_bar.m_cmbFontWidth), "0.000001");
    m_bar.m_nAlign = 3;
    EDITINFO info;
    info.nFontIndex[2] = 5;
    info.dFrame = 2.0;
    m_bar.GetFontInfo(&info);
    for (int index : info.nFontIndex)
        EXPECT_EQ(index, -1);
    EXPECT_DOUBLE_EQ(info.dHeight, 8.25);
    // A size too small to be typed on purpose keeps the bar's size.
    EXPECT_DOUBLE_EQ(info.dWidth, 40.0);
    EXPECT_DOUBLE_EQ(info.dFrame, -10000.0);
    EXPECT_EQ(info.nAlign, 3);
    EXPECT_TRUE(testkit::BytesEqual(info.FontStruct, sizeof(info.FontStruct),
                                    BytesOf({m_bar.m_FontStruct, m_bar.m_FontStruct + 4})));
    EXPECT_STREQ(info.FontStruct[0].szFaceName, "宋体");
}

TEST_F(FontBar, TheSampleWindowFollowsTheOpenNameList)
{
    CShowFontStyleWnd& sample = m_bar.m_wndFontStyle;
    EXPECT_FALSE(sample.IsWindowVisible());
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONTBAR_NAME, CBN_DROPDOWN),
                      reinterpret_cast<LPARAM>(m_bar.m_cmbFontName.m_hWnd));
    EXPECT_TRUE(sample.IsWindowVisible());
    CRect list, shown;
    m_bar.m_cmbFontName.GetWindowRect(&list);
    sample.GetWindowRect(&shown);
    EXPECT_EQ(shown.TopLeft(), CPoint(list.right + 1, list.bottom));
    EXPECT_EQ(shown.Width(), 160);
    // The size boxes beside the list stay in sight while the sample shows.
    for (CWnd* pBox : {static_cast<CWnd*>(&m_bar.m_stcHeight), static_cast<CWnd*>(&m_bar.m_cmbFontHeight),
                       static_cast<CWnd*>(&m_bar.m_stcWidth), static_cast<CWnd*>(&m_bar.m_cmbFontWidth)}) {
        CRect box, overlap;
        pBox->GetWindowRect(&box);
        EXPECT_FALSE(overlap.IntersectRect(&box, &shown));
    }
    EXPECT_STREQ(sample.m_strFontName, "宋体");
    EXPECT_EQ(sample.m_nGroupIndex, 2);
    EXPECT_EQ(sample.m_nGroupKind, 2);
    m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FONTBAR_NAME, CBN_CLOSEUP),
                      reinterpret_cast<LPARAM>(m_bar.m_cmbFontName.m_hWnd));
    EXPECT_FALSE(sample.IsWindowVisible());
}

TEST_F(FontBar, WritesTheTextOfItsControlsInDarkGreen)
{
    HDC hDC = CreateCompatibleDC(nullptr);
    m_bar.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                      reinterpret_cast<LPARAM>(m_bar.m_stcHeight.m_hWnd));
    EXPECT_EQ(GetTextColor(hDC), RGB(0, 128, 0));
    DeleteDC(hDC);
}

// The five bars in one frame, as a person sees them (a picture goes to the test output folder).
TEST_F(FontBar, StacksWithTheOtherTextAndGraphBars)
{
    CArrangeToolBar arrangeBar;
    CGraphParaToolBar graphBar;
    CGravePathEditToolBar pathBar;
    COpenRingEditToolBar ringBar;
    ASSERT_TRUE(m_host->CreateBar(arrangeBar, IDR_ARRANGEBAR, 33074));
    ASSERT_TRUE(m_host->CreateBar(graphBar, IDR_GRAPHBAR, 33077));
    ASSERT_TRUE(m_host->CreateBar(pathBar, IDR_PATHEDITBAR, FONT_BAR_ID));
    ASSERT_TRUE(m_host->CreateBar(ringBar, IDR_OPENRINGBAR, FONT_BAR_ID));
    m_host->Frame().UpdateWindow();
    CToolBar* bars[] = {&m_bar, &arrangeBar, &graphBar, &pathBar, &ringBar};
    LONG previousBottom = 0;
    for (CToolBar* pBar : bars) {
        CRect window;
        pBar->GetWindowRect(&window);
        m_host->Frame().ScreenToClient(&window);
        EXPECT_GE(window.top, previousBottom);
        EXPECT_GE(window.Height(), 22);
        previousBottom = window.bottom;
    }
    EXPECT_TRUE(testkit::WritePng(testkit::TestOutputPath("text_and_graph_bars.png"),
                                  testkit::WindowPixels(m_host->Frame().m_hWnd)));
}

// The name list shows the face the next text takes from the start: the default Chinese font
// where the list holds it, else the list's first font, which the text then takes; a list
// without fonts shows none. A default font names its own font group only where the settings
// list that group; without own fonts the bar starts on the system's Chinese faces and the
// defaults are system faces.
TEST(FontBarDefaults, TheNameListShowsTheFaceTheNextTextTakes)
{
    const char* const FIRST_ENTRY = nullptr;
    const struct {
        const char* what;
        std::string settings;
        int nGroupShown;
        const char* shown;
        int nChineseGroup, nLatinGroup;
    } cases[] = {
        {"a system face the machine has", "[OPTION]\r\nDEFCHNFONT=文泉驿正黑\r\nDEFENGFONT=Latin\r\n", 0, "文泉驿正黑", 0,
         0},
        {"a face the machine lacks", "[OPTION]\r\nDEFCHNFONT=Chinese\r\nDEFENGFONT=Latin\r\n", 0, FIRST_ENTRY, 0, 0},
        {"no default face", "[OPTION]\r\nDEFENGFONT=Latin\r\n", 0, FIRST_ENTRY, 0, 0},
        {"an own group that offers it second",
         "[FONT TYPE]\r\n宋体组=VXSONG,2\r\n[VXSONG]\r\n宋体=SONG.QZP,2,1\r\n黑体=HEI.QZP,2,1\r\n"
         "[OPTION]\r\nDEFCHNFONT=黑体\r\nDEFENGFONT=Latin\r\n",
         2, "黑体", 1, 0},
        {"an own group that offers no font", "[FONT TYPE]\r\n宋体组=VXSONG,2\r\n[OPTION]\r\nDEFCHNFONT=Chinese\r\nDEFENGFONT=Latin\r\n",
         2, "", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        barsettings::Settings settings(c.settings, "", {});
        barhost::BarHost host;
        CFontToolBar bar;
        ASSERT_TRUE(host.CreateBar(bar, IDR_FONTBAR, FONT_BAR_ID));
        EXPECT_EQ(bar.m_cmbFontGroup.GetCurSel(), c.nGroupShown);
        ASSERT_GT(bar.m_cmbFontName.GetCount(), 0);
        const int nShown = bar.m_cmbFontName.GetCurSel();
        if (c.shown != FIRST_ENTRY && *c.shown == 0) {
            EXPECT_EQ(nShown, -1);
            EXPECT_STREQ(bar.m_FontStruct[0].szFaceName, "Chinese") << "the default stays";
        } else {
            ASSERT_GE(nShown, 0);
            CString shown;
            bar.m_cmbFontName.GetLBText(nShown, shown);
            if (c.shown == FIRST_ENTRY) {
                EXPECT_EQ(nShown, 0);
            } else {
                EXPECT_STREQ(shown, c.shown);
            }
            EXPECT_STREQ(bar.m_FontStruct[0].szFaceName, shown) << "the face the next text takes";
        }
        EXPECT_EQ(bar.m_FontStruct[0].nFontKind, c.nChineseGroup);
        EXPECT_STREQ(bar.m_FontStruct[1].szFaceName, "Latin");
        EXPECT_EQ(bar.m_FontStruct[1].nFontKind, c.nLatinGroup);
        EDITINFO info;
        bar.GetFontInfo(&info);
        EXPECT_STREQ(info.FontStruct[0].szFaceName, bar.m_FontStruct[0].szFaceName);
    }
}

// The name box shows the chosen name whole and drops a list with every name whole, whatever
// faces the machine carries and whichever group or language is chosen: it is as wide as the
// widest of them all, so the bar keeps one layout. The sample of the highlighted font stands
// beside the open list, not over it.
TEST(FontBarNames, TheNameBoxShowsEveryNameWhole)
{
    barsettings::Settings settings(barsettings::LONG_NAMES, "",
                                   {barsettings::Language(0, 0x19, RUSSIAN_CHARSET, "Russian")});
    barhost::BarHost host;
    CFontToolBar bar;
    ASSERT_TRUE(host.CreateBar(bar, IDR_FONTBAR, FONT_BAR_ID));
    CComboBox& names = bar.m_cmbFontName;
    CRect box;
    names.GetWindowRect(&box);
    EXPECT_GE(box.Width(), 112);
    const struct {
        int nLanguage;
        int nGroup;
    } lists[] = {{0, 2}, {0, 3}, {0, 0}, {0, 1}, {1, 0}};
    for (const auto& l : lists) {
        SCOPED_TRACE(testing::Message() << "language " << l.nLanguage << ", group " << l.nGroup);
        barhost::Choose(bar.m_cmbLangID, l.nLanguage);
        barhost::Choose(bar.m_cmbFontGroup, l.nGroup);
        EXPECT_GT(names.GetCount(), 1);
        EXPECT_EQ(testkit::CutOffItems(names.m_hWnd), std::vector<std::string>());
        CRect now;
        names.GetWindowRect(&now);
        EXPECT_EQ(now, box);
    }
    // Widened, it still drops about as far as the size boxes made as high (the platform counts
    // the list from the box's height when it was sized, which its font changes by a few pixels).
    CRect dropped, sizeDropped, slot, heightLabel;
    names.GetDroppedControlRect(&dropped);
    bar.m_cmbFontHeight.GetDroppedControlRect(&sizeDropped);
    EXPECT_GT(dropped.Height(), sizeDropped.Height() * 9 / 10);
    bar.GetItemRect(4, &slot);
    EXPECT_EQ(slot.Width(), box.Width());
    bar.m_stcHeight.GetWindowRect(&heightLabel);
    EXPECT_GT(heightLabel.left, box.right);

    // A person sees the longest own name shown whole (a picture goes to the test output folder).
    barhost::Choose(bar.m_cmbFontGroup, 2);
    names.SetCurSel(names.FindStringExact(-1, "AR PL UMing TW MBE Light Wide"));
    host.Frame().UpdateWindow();
    EXPECT_TRUE(testkit::WritePng(testkit::TestOutputPath("font_bar_names.png"),
                                  testkit::WindowPixels(host.Frame().m_hWnd)));
    names.ShowDropDown(TRUE);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(names.m_hWnd, &info));
    CRect list, sample, overlap;
    GetWindowRect(info.hwndList, &list);
    bar.m_wndFontStyle.GetWindowRect(&sample);
    EXPECT_TRUE(bar.m_wndFontStyle.IsWindowVisible());
    EXPECT_FALSE(overlap.IntersectRect(&list, &sample));
    names.ShowDropDown(FALSE);
}

} // namespace fontbartest
