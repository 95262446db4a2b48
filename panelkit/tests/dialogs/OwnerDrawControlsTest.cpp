// The owner-drawn controls: line-style segments on a recording device context, the items of
// the colour, line-style, axis and tool lists on memory bitmaps, the colour list's tool tips,
// and the engraving tool lists read from the tool file.
#include <panelkit/AxisControls.h>
#include <panelkit/ColorControls.h>
#include <panelkit/DlgKnifeSet.h>
#include <panelkit/KnifeControls.h>
#include <panelkit/KnifeFile.h>
#include <panelkit/LineStyleControls.h>
#include <panelkit/SplitCopyDialogs.h>

#include <itempool/SettingsFile.h>

#include "DialogTestKit.h"
#include "PanelkitRes.h"

#include <testkit/DibCanvas.h>
#include <testkit/GoldenBytes.h>
#include <testkit/RecordingDC.h>

#include <cstring>
#include <utility>

namespace ownerdrawcontrolstest {

using namespace dialogtest;

// Canvas pixels are 0xRRGGBB, while a COLORREF has red in its low byte: RGB(255, 0, 0) is
// 0x0000FF. These constants are for comparing pixels, not for passing to GDI.
const DWORD RED = 0xFF0000;
const DWORD BLUE = 0x0000FF;
const DWORD WHITE = 0xFFFFFF;
const DWORD BLACK = 0x000000;

using Segments = std::vector<std::pair<int, int>>;

// One call of DrawLineStyle and the segments it must draw.
struct LineStyleCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    RECT rect;
    int nStyle;
    double dDash;
    double dDot;
    double dGap;
    // Start and end x of each segment, in drawing order.
    Segments want;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the type.
// PrintToStringParamName builds the test names from it.
void PrintTo(const LineStyleCase& c, std::ostream* os)
{
    *os << c.name;
}

// A segment is drawn whole if it starts at or before the right edge: in "dash_dot" the dash from
// 100 to 120 starts exactly on it. The position loses its fraction after every step. With a dash
// of 2.5 and a gap of 1.5 it runs 0, 2, 3, 5, 6, 8, 9, 11; a position kept as a fraction would
// start the second dash at 4.
const LineStyleCase LINE_STYLE_CASES[] = {
    {"solid_spans_the_rectangle", {5, 0, 105, 18}, LINESTYLE_SOLID, 0, 0, 0, {{5, 105}}},
    {"dashes_and_the_last_one_passes_the_edge", {0, 0, 100, 18}, LINESTYLE_DASH, 20, 0, 10,
     {{0, 20}, {30, 50}, {60, 80}, {90, 110}}},
    {"dash_dot", {0, 0, 100, 18}, LINESTYLE_DASHDOT, 20, 10, 10, {{0, 20}, {30, 40}, {50, 70}, {80, 90}, {100, 120}}},
    {"dash_dot_dot", {0, 0, 100, 18}, LINESTYLE_DASHDOTDOT, 14, 7, 7,
     {{0, 14}, {21, 28}, {35, 42}, {49, 63}, {70, 77}, {84, 91}, {98, 112}}},
    {"dash_dot_dot_dot", {0, 0, 60, 18}, LINESTYLE_DASHDOTDOTDOT, 9, 3, 3,
     {{0, 9}, {12, 15}, {18, 21}, {24, 27}, {30, 39}, {42, 45}, {48, 51}, {54, 57}, {60, 69}}},
    {"fractions_are_cut", {0, 0, 10, 18}, LINESTYLE_DASH, 2.5, 0, 1.5, {{0, 2}, {3, 5}, {6, 8}, {9, 11}}},
    // Segments that cannot advance end the sample instead of drawing for ever.
    {"nothing_to_advance_ends_at_once", {0, 0, 4, 18}, LINESTYLE_DASHDOT, 0, 0, 0, {{0, 0}}},
};

class LineStyleSample : public ::testing::TestWithParam<LineStyleCase> {};

TEST_P(LineStyleSample, DrawsItsSegmentsAlongTheMiddle)
{
    const LineStyleCase& c = GetParam();
    // Records the line calls instead of drawing, so ends beyond the rectangle can be checked too.
    testkit::RecordingDC dc;
    DrawLineStyle(&dc, c.rect, c.nStyle, c.dDash, c.dDot, c.dGap);
    Segments drawn;
    for (const testkit::LineCall& line : dc.m_Lines) {
        // The middle of a rectangle 18 high.
        EXPECT_EQ(line.from.y, 9);
        EXPECT_EQ(line.to.y, 9);
        drawn.emplace_back(line.from.x, line.to.x);
    }
    // Comparing the whole list also catches missing, extra and misplaced segments.
    EXPECT_EQ(drawn, c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineStyleSample, ::testing::ValuesIn(LINE_STYLE_CASES),
                         ::testing::PrintToStringParamName());

// Builds the structure Windows would pass with WM_DRAWITEM, for both combo and list boxes. There
// is no window handle in it, and the device context belongs to the canvas, which must outlive the
// item.
DRAWITEMSTRUCT ItemOn(testkit::DibCanvas& canvas, UINT nItem, UINT nState, RECT rect, DWORD_PTR data = 0)
{
    return {ODT_COMBOBOX, 1, nItem, ODA_DRAWENTIRE, nState, nullptr, canvas.DC().GetSafeHdc(), rect, data};
}

TEST(LineStyleCombo, ItemsAreRedSamplesInAFrameThatShowsTheChoice)
{
    CCmbLineStyle combo;
    testkit::DibCanvas canvas(110, 18);
    // The item's index is the line style itself. The combo has no window here; drawing works from
    // the structure alone.
    DRAWITEMSTRUCT item = ItemOn(canvas, LINESTYLE_DASH, 0, {0, 0, 110, 18});
    // The dashes cover 0 to 20 and 30 to 50, so x = 10 and x = 35 are red and x = 25 lies in a
    // gap. The white corner shows that an item not selected has no blue frame.
    combo.DrawItem(&item);
    // w = 110: dashes of 20 with gaps of 10.
    EXPECT_EQ(std::vector<DWORD>({canvas.Pixel(10, 9), canvas.Pixel(25, 9), canvas.Pixel(35, 9), canvas.Pixel(0, 0)}),
              std::vector<DWORD>({RED, WHITE, RED, WHITE}));
    canvas.Clear();
    item = ItemOn(canvas, LINESTYLE_SOLID, ODS_SELECTED, {0, 0, 110, 18});
    combo.DrawItem(&item);
    // This x fell in a gap of the dashed sample; the solid line covers it.
    EXPECT_EQ(canvas.Pixel(25, 9), RED);
    EXPECT_EQ(canvas.Pixel(50, 0), BLUE);
    canvas.Clear();
    // One past the last style: no sample is drawn, but the frame of the selection still is.
    item = ItemOn(canvas, LINESTYLE_COUNT, ODS_SELECTED, {0, 0, 110, 18});
    combo.DrawItem(&item);
    EXPECT_EQ(canvas.Count(RED), 0);
    // A frame one pixel thick: 220 + 36 counts each corner twice, so 4 come off and 252 remain.
    EXPECT_EQ(canvas.Count(BLUE), 2 * 110 + 2 * 18 - 4);
}

// A parent window for controls that need one of their own.
class ControlHost {
public:
    // Tests declare the host before the control, so the control is destroyed first, while its
    // parent window still exists.
    ControlHost()
    {
        m_Frame.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr);
    }
    ~ControlHost() { m_Frame.DestroyWindow(); }
    // The destructor destroys the window, so a host must have a single owner.
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;
    CWnd* Frame() { return &m_Frame; }

private:
    CWnd m_Frame;
};

void AddColours(CColorListBox& list)
{
    const std::pair<const char*, COLORREF> colours[] = {
        {"红", RGB(255, 0, 0)}, {"绿", RGB(0, 255, 0)}, {"蓝", RGB(0, 0, 255)}};
    // AddString returns the index the name was given, and the colour is stored at that index. The
    // lists here are created without sorting, so red, green and blue are items 0, 1 and 2, which
    // the tests count on.
    for (const auto& colour : colours)
        list.SetItemData(list.AddString(colour.first), colour.second);
}

TEST(ColorListBox, WithoutATipTheNameSitsBesideTheSwatch)
{
    ControlHost host;
    CColorListBox list;
    // LBS_HASSTRINGS makes the list keep the names. Without it an owner-drawn list stores the
    // string pointer as the item data, which the colour would then overwrite.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 80), host.Frame(), 7));
    AddColours(list);
    // The tip test derives its item centres from this height.
    EXPECT_EQ(list.GetItemHeight(0), 18);
    testkit::DibCanvas canvas(48, 18);
    // The colour is handed over as item data, as Windows does for a real item.
    DRAWITEMSTRUCT item = ItemOn(canvas, 1, 0, {0, 0, 48, 18}, RGB(0, 255, 0));
    list.DrawItem(&item);
    // The swatch ends 26 pixels before the right edge; the name is written blue after it.
    EXPECT_EQ(canvas.Pixel(10, 9), 0x00FF00u);
    // 48 - 26 = 22, so x = 10 lies in the swatch and x = 24 just beyond it.
    EXPECT_EQ(canvas.Pixel(24, 9), WHITE);
    EXPECT_EQ(canvas.Pixel(0, 0), WHITE);
    // Counts only between the swatch and the border, so neither can pass for text. Which pixels a
    // glyph covers depends on the font, hence the check for more than none.
    int nBlueText = 0;
    for (int y = 1; y < 17; ++y) {
        for (int x = 28; x < 47; ++x)
            nBlueText += canvas.Pixel(x, y) == BLUE;
    }
    EXPECT_GT(nBlueText, 0);
    canvas.Clear();
    item = ItemOn(canvas, 1, ODS_SELECTED, {0, 0, 48, 18}, RGB(0, 255, 0));
    list.DrawItem(&item);
    // Selection turns the corner from white to black and brings in red, which the green swatch
    // cannot supply.
    EXPECT_EQ(canvas.Pixel(0, 0), BLACK);
    EXPECT_GT(canvas.Count(RED), 0);
}

TEST(ColorListBox, WithATipTheSwatchFillsTheItemAndTheTipNamesTheNearestItem)
{
    ControlHost host;
    CColorListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 80), host.Frame(), 7));
    TOOLINFOA info = {};
    // Before there are items and a tip the answer is -1, MFC's value for no tool at this point.
    EXPECT_EQ(list.OnToolHitTest(CPoint(5, 5), &info), -1);
    AddColours(list);
    // From here on DrawItem leaves out the name and widens the swatch: x = 40, in the name's area
    // before, is now blue. Only the border stays white.
    list.CreateTopTipCtrl();
    testkit::DibCanvas canvas(48, 18);
    DRAWITEMSTRUCT item = ItemOn(canvas, 2, 0, {0, 0, 48, 18}, RGB(0, 0, 255));
    list.DrawItem(&item);
    EXPECT_EQ(canvas.Pixel(40, 9), BLUE);
    EXPECT_EQ(canvas.Pixel(47, 9), WHITE);

    // Item centres at 9, 27 and 45: a point at 30 is nearest the second; one below the list
    // the last, with the tool rectangle 8 pixels around its item.
    struct Hit {
        int y;
        UINT_PTR uItem;
    };
    // For y = 30 the distances to the centres are 21, 3 and 15, so item 1 wins; for y = 19 they
    // are 10, 8 and 26. The pair with y = 0 must stay last, because the rectangle checks after the
    // loop use what it left in info.
    for (const Hit& hit : {Hit{30, 1}, Hit{19, 1}, Hit{70, 2}, Hit{0, 0}}) {
        // Cleared for each point, so a value from the pass before cannot satisfy a check.
        info = {};
        EXPECT_EQ(list.OnToolHitTest(CPoint(5, hit.y), &info), 1);
        EXPECT_EQ(info.uId, hit.uItem) << hit.y;
        EXPECT_EQ(info.hwnd, list.m_hWnd);
        // The callback value makes the tip ask for its text when it is shown, which the second
        // half of the test imitates.
        EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKA);
        EXPECT_EQ(info.uFlags & TTF_CENTERTIP, static_cast<UINT>(TTF_CENTERTIP));
    }
    // Item 0 spans 0 to 18; 8 pixels more on both sides give -8 and 26.
    EXPECT_EQ(info.rect.top, -8);
    EXPECT_EQ(info.rect.bottom, 26);

    // The tip asks the list for its text by the item's index.
    auto tipText = [&](UINT_PTR uId, UINT uFlags) {
        NMTTDISPINFOA request = {};
        request.hdr = {nullptr, uId, TTN_NEEDTEXTA};
        request.uFlags = uFlags;
        // A marker: if it is still there afterwards, the list supplied no text.
        std::strcpy(request.szText, "-");
        list.SendMessage(WM_NOTIFY, uId, reinterpret_cast<LPARAM>(&request));
        return std::string(request.szText);
    };
    EXPECT_EQ(tipText(1, 0), "绿");
    // Beyond the three items, so the request is left alone.
    EXPECT_EQ(tipText(5, 0), "-");
    // With TTF_IDISHWND the id is a window handle, so 1 must not be taken for an item index.
    EXPECT_EQ(tipText(1, TTF_IDISHWND), "-");
}

// Where the arrow heads of one axis code must be; false means the opposite end of that axis.
struct AxisCase {
    int nCode;
    bool bXAtRight;
    bool bYAtTop;
};

TEST(UserCorTypeListBox, EachCodeDrawsItsArrowHeads)
{
    // Neither measuring nor drawing needs a window, so the list is never created.
    CUserCorTypeListBox list;
    MEASUREITEMSTRUCT measure = {ODT_LISTBOX, 1, 0, 0, 0, 0};
    list.MeasureItem(&measure);
    EXPECT_EQ(measure.itemWidth, 64u);
    EXPECT_EQ(measure.itemHeight, 64u);
    testkit::DibCanvas canvas(64, 64);
    // The axes run inside the item shrunk by 4, crossing at (32, 32); a head's strokes end
    // 12 pixels in from the tip and 4 to the side of the axis.
    for (const AxisCase& c : {AxisCase{0, true, true}, AxisCase{1, true, false}, AxisCase{2, false, true},
                              AxisCase{3, false, false}}) {
        canvas.Clear();
        DRAWITEMSTRUCT item = ItemOn(canvas, static_cast<UINT>(c.nCode), 0, {0, 0, 64, 64});
        list.DrawItem(&item);
        // The shrunk item runs from 4 to 60. The right head's strokes end at x = 60 - 12 = 48 and
        // y = 32 - 4 = 28, the left one's at x = 4 + 12 = 16; the sampled points lie within a
        // pixel of these. Checking both ends shows that a head is present at one and absent from
        // the other.
        EXPECT_EQ(ColourNear(canvas, 49, 28, BLUE), c.bXAtRight) << c.nCode;
        EXPECT_EQ(ColourNear(canvas, 15, 28, BLUE), !c.bXAtRight) << c.nCode;
        EXPECT_EQ(ColourNear(canvas, 29, 15, BLUE), c.bYAtTop) << c.nCode;
        EXPECT_EQ(ColourNear(canvas, 29, 49, BLUE), !c.bYAtTop) << c.nCode;
        // Outside the shrunk area, so this pixel does not come from the axes.
        EXPECT_EQ(canvas.Pixel(2, 2), BLUE);
    }
    canvas.Clear();
    DRAWITEMSTRUCT item = ItemOn(canvas, 0, ODS_SELECTED, {0, 0, 64, 64});
    list.DrawItem(&item);
    EXPECT_EQ(canvas.Pixel(2, 2), RED);
    // Selection recolours the axes as well as the border: no blue is left.
    EXPECT_EQ(canvas.Count(BLUE), 0);
}

// ---------------------------------------------------------------------------------------

tagGRAVEKNIFEPARA Tool(int nID, const char* pszName, int nType, COLORREF colour)
{
    tagGRAVEKNIFEPARA tool;
    // Records are written to the file as raw bytes, so the unset fields and the padding need a
    // defined value too. The zeros also end a name that strncpy has cut.
    std::memset(&tool, 0, sizeof tool);
    tool.nID = nID;
    std::strncpy(tool.szName, pszName, sizeof tool.szName - 1);
    tool.nType = nType;
    tool.nColor = static_cast<int>(colour);
    tool.dA = 30.0;
    // Gives each tool a width of its own: tool 2 gets 5.0.
    tool.dW1 = 3.0 + nID;
    return tool;
}

// The tool file beside the program: slot 1 is deleted; slots 2 and 4 are flat-tipped tools.
class KnifeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Tools = {Tool(0, "V30", KNIFE_POINTED, RGB(255, 0, 0)), Tool(-1, "gone", KNIFE_FLAT_POINTED, 0),
                   Tool(2, "Flat", KNIFE_FLAT_POINTED, RGB(0, 255, 0)), Tool(3, "Ball", KNIFE_BALL, RGB(0, 0, 255)),
                   Tool(4, "Flat2", KNIFE_FLAT_POINTED, RGB(0, 128, 128))};
        // The file is a header of 316 bytes followed by the records. The test fills two integers
        // of the header, at 196 and 312, and leaves the rest zero.
        testkit::Bytes bytes(316 + m_Tools.size() * sizeof(tagGRAVEKNIFEPARA), 0);
        const int nActive = -1;
        std::memcpy(bytes.data() + 196, &nActive, 4);
        // The count covers all slots, the deleted one included: 5, though 4 tools are in use.
        const int nCount = static_cast<int>(m_Tools.size());
        std::memcpy(bytes.data() + 312, &nCount, 4);
        std::memcpy(bytes.data() + 316, m_Tools.data(), m_Tools.size() * sizeof(tagGRAVEKNIFEPARA));
        // Asks the library for the path, so the file lies exactly where the code under test will
        // read it.
        GetKnifeConfigFile(m_Path);
        testkit::WriteFileBytes(std::string(m_Path), bytes);
    }
    // Where a test has already deleted the file this call merely fails, and its result is ignored.
    void TearDown() override { DeleteFileA(m_Path); }

    std::vector<tagGRAVEKNIFEPARA> m_Tools;
    CString m_Path;
};

TEST_F(KnifeFileTest, ListsTheToolsInUseAfterWhatTheListsHeld)
{
    CStringArray names;
    CWordArray ids;
    names.Add("before");
    ids.Add(77);
    // The result is the length of the lists, not the number added: 1 entry from before plus 4
    // tools. The deleted slot 1 is skipped.
    EXPECT_EQ(GetAllKnifeName(names, ids), 5);
    ASSERT_EQ(ids.GetSize(), 5);
    const std::vector<WORD> wantIds = {77, 0, 2, 3, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ids[i], wantIds[static_cast<size_t>(i)]);
    // Names and ids run in parallel: index 2 is "Flat" in one and id 2 in the other.
    EXPECT_STREQ(names[2], "Flat");
}

TEST_F(KnifeFileTest, ReadsASlotByTheSizeOfTheIdAndTheLastBeyondTheCount)
{
    struct Read {
        int nIndex;
        const char* pszName;
    };
    // -2 reads slot 2, and 7 is past the 5 slots, so it gives the last, "Flat2". -1 reads slot 1,
    // whose record is returned although it is deleted.
    for (const Read& read : {Read{3, "Ball"}, Read{-2, "Flat"}, Read{7, "Flat2"}, Read{-1, "gone"}}) {
        // Starts from a name found nowhere in the file, so a read that fills in nothing is
        // noticed.
        tagGRAVEKNIFEPARA tool = Tool(99, "kept", 0, 0);
        GetGraveKnifePara(read.nIndex, tool);
        EXPECT_STREQ(tool.szName, read.pszName) << read.nIndex;
    }
    // Without the file the caller's tool stays as it was, and the listing adds nothing.
    DeleteFileA(m_Path);
    tagGRAVEKNIFEPARA tool = Tool(99, "kept", 0, 0);
    GetGraveKnifePara(0, tool);
    EXPECT_STREQ(tool.szName, "kept");
    CStringArray names;
    CWordArray ids;
    EXPECT_EQ(GetAllKnifeName(names, ids), 0);
}

TEST_F(KnifeFileTest, TheToolComboListsEveryToolInItsPreviewColour)
{
    ControlHost host;
    CCmbKnifeSet combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(0, 0, 150, 120), host.Frame(), 8));
    combo.SetInitData();
    ASSERT_EQ(combo.GetCount(), 4);
    EXPECT_EQ(combo.GetCurSel(), 0);
    // The item data is the tool's id, not its position: the deleted slot makes item 3 hold id 4.
    EXPECT_EQ(combo.GetItemData(3), 4u);
    // Looks for an id: 3 is found at item 2, while the deleted 1 is not found and gives false.
    EXPECT_TRUE(combo.SelectKnife(3));
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_FALSE(combo.SelectKnife(1));
    testkit::DibCanvas canvas(100, 18);
    // Item 1 is "Flat" with id 2. Its data holds that id, yet the preview must come out in the
    // tool's green.
    DRAWITEMSTRUCT item = ItemOn(canvas, 1, 0, {0, 0, 100, 18}, combo.GetItemData(1));
    combo.DrawItem(&item);
    EXPECT_EQ(canvas.Pixel(10, 9), 0x00FF00u);
}

// One run of the tool library: open on a tool, apply the inputs, perhaps pick an item, then close.
struct KnifeChoiceCase {
    const char* name;
    int nOpenOn;
    std::vector<Input> inputs;
    // Position in the list of the type shown; -1 leaves the selection as the dialog made it.
    int nPickItem;
    bool bCancel;
    // The id handed back, or -1 after a cancel.
    int nWant;
};

void PrintTo(const KnifeChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

// Tools 2 and 4 share a type, so opening on 4 lists both, and item 0 is tool 2. The last row
// chooses another type first, to show that a cancel discards it.
const KnifeChoiceCase KNIFE_CHOICE_CASES[] = {
    {"the_given_tool_is_chosen_first", 4, {}, -1, false, 4},
    {"another_tool_of_its_type", 4, {}, 0, false, 2},
    {"another_type", 2, {Click(IDC_KNIFE_BALL)}, -1, false, 3},
    {"cancel_gives_minus_one", 2, {Click(IDC_KNIFE_BALL)}, -1, true, -1},
};

// Joins the tool file's set-up with the table's parameters; TEST_P needs both bases.
class KnifeChoice : public KnifeFileTest, public ::testing::WithParamInterface<KnifeChoiceCase> {};

TEST_P(KnifeChoice, TheLibraryDialogHandsBackTheChosenTool)
{
    const KnifeChoiceCase& c = GetParam();
    // Neither an id nor the -1 of a cancel, so a dialog that never returned shows up in the
    // result.
    int nResult = -2;
    const testkit::DialogRun run = testkit::RunDialogScript([&] { return nResult = DoSlctGraveKnife(c.nOpenOn); },
                                                            {[&](HWND d) {
                                                                Apply(d, c.inputs);
                                                                if (c.nPickItem >= 0)
                                                                    ClickListItem(d, IDC_KNIFE_LIST, c.nPickItem);
                                                                testkit::ClickButton(d, c.bCancel ? IDCANCEL : IDOK);
                                                            }});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(nResult, c.nWant);
}

INSTANTIATE_TEST_SUITE_P(Cases, KnifeChoice, ::testing::ValuesIn(KNIFE_CHOICE_CASES),
                         ::testing::PrintToStringParamName());

// OK without a chosen tool adds the shown one: cancelling the name prompt keeps the library open.
TEST_F(KnifeFileTest, ATypeWithoutToolsAsksForANewToolOnOK)
{
    CDlgKnifeSet dialog;
    int nListed = -1;
    std::string proposed;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     testkit::ClickButton(d, IDC_KNIFE_STRAIGHT);
                                     nListed = static_cast<int>(SendDlgItemMessageA(d, IDC_KNIFE_LIST, LB_GETCOUNT, 0, 0));
                                     // Posted, because OK opens the name prompt: a sent click
                                     // would not return until the prompt had closed, and the next
                                     // step could not work on it.
                                     PostClick(d, IDOK);
                                 },
                                 [&](HWND prompt) {
                                     proposed = Text(prompt, IDC_KNIFENAME_EDIT);
                                     testkit::ClickButton(prompt, IDCANCEL);
                                 },
                                 [](HWND d) { testkit::ClickButton(d, IDCANCEL); }}),
              IDCANCEL);
    EXPECT_EQ(nListed, 0);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the name open.
    EXPECT_EQ(proposed.rfind("直刀:", 0), 0u) << proposed;
    CStringArray names;
    CWordArray ids;
    // The cancelled prompt has added nothing to the file: still the 4 tools.
    EXPECT_EQ(GetAllKnifeName(names, ids), 4);
}

// The badge dialog's tool list: the first tool at the start, a pick with the keyboard, and
// the tool library opened from "..." whose choice the list then shows.
TEST_F(KnifeFileTest, TheBadgeDialogTakesItsToolFromTheListAndTheLibrary)
{
    CDlgSplitLine dialog;
    std::vector<int> ids;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     // Read while the dialog is open, to follow the member through
                                     // each choice and not just at the end.
                                     ids.push_back(dialog.m_nKnifeID);
                                     // One step down goes from id 0 to id 2, since the deleted
                                     // tool is not in the list.
                                     SendDlgItemMessageA(d, IDC_SPLITLINE_TOOL, WM_KEYDOWN, VK_DOWN, 0);
                                     ids.push_back(dialog.m_nKnifeID);
                                     // Posted for the same reason as above: the library runs as a
                                     // dialog of its own, and the next step has to reach it.
                                     PostClick(d, IDC_SPLITLINE_TOOL_LIBRARY);
                                 },
                                 [&](HWND library) {
                                     // The library opened on "Flat": its type lists "Flat" and "Flat2".
                                     ClickListItem(library, IDC_KNIFE_LIST, 1);
                                     testkit::ClickButton(library, IDOK);
                                 },
                                 [&](HWND d) {
                                     ids.push_back(dialog.m_nKnifeID);
                                     ids.push_back(static_cast<int>(SendDlgItemMessageA(d, IDC_SPLITLINE_TOOL, CB_GETCURSEL, 0, 0)));
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    // The first three values are tool ids, the last is a list position: tool 4 stands at item 3.
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 4, 3}));
    EXPECT_EQ(dialog.m_nKnifeID, 4);
}

} // namespace ownerdrawcontrolstest
