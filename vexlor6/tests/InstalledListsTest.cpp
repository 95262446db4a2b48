// The lists a new installation comes with, as its dialogs and a new document use them: the
// settings files as they ship (vexlor6/install/files) are put beside the test program for each
// test's life.
#include "DialogSteps.h"
#include "DlgDrawingAids.h"
#include "DlgPageSize.h"
#include "DlgRegLanguage.h"
#include "ShellHost.h"

#include "../../itempool/tests/ProgramSettings.h"
#include "../../panelkit/res/TextGraphRes.h"

#include <itempool/LanguageTable.h>
#include <itempool/TextSet.h>
#include <testkit/DialogDriver.h>
#include <testkit/DialogLayout.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

using shellhost::ShellHost;

namespace installedlists {

// Room for every key of a section, far beyond what the dialogs give their lists.
const int SECTION_BYTES = 32768;

// The keys of a section with their values, in file order.
std::vector<std::pair<std::string, std::string>> SectionEntries(const char* pszSection, const std::string& path)
{
    // The buffer starts as zeros, so a section that is missing or empty gives an empty first key
    // and the loop below ends at once.
    std::vector<char> keys(SECTION_BYTES, '\0');
    // With a null key name Windows returns the section's key names instead of a value, each ended
    // by a zero byte and the list by one more.
    GetPrivateProfileStringA(pszSection, nullptr, "", keys.data(), SECTION_BYTES, path.c_str());
    std::vector<std::pair<std::string, std::string>> entries;
    // Each step skips a name and its zero byte. For "A3", "A4" the buffer holds A3\0A4\0\0: the
    // walk goes from offset 0 to 3 to 6, where the extra zero stops it.
    for (const char* pKey = keys.data(); *pKey != '\0'; pKey += std::strlen(pKey) + 1) {
        // A value longer than 255 bytes would arrive cut off.
        char value[256] = {};
        GetPrivateProfileStringA(pszSection, pKey, "", value, sizeof(value), path.c_str());
        entries.emplace_back(pKey, value);
    }
    return entries;
}

// Reads the texts of a combo box in list order. A control that doesn't exist or an empty list
// yields an empty vector, so callers compare sizes or contents rather than expect an error.
std::vector<std::string> Entries(HWND hDialog, int nID)
{
    std::vector<std::string> entries;
    const int nCount = static_cast<int>(SendDlgItemMessageA(hDialog, nID, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        // CB_GETLBTEXT isn't told the size of the buffer, so a list read here must keep its
        // entries below 256 bytes.
        char text[256] = {};
        SendDlgItemMessageA(hDialog, nID, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    return entries;
}

// Chooses the entry of that text as a user does; false when the list has none.
bool ChooseNamed(HWND hDialog, int nID, const char* pszText)
{
    // Starting at -1 searches the list from its top. The whole text has to match, apart from upper
    // and lower case, so "A4" doesn't find a longer name that begins with it.
    const LRESULT nItem =
        SendDlgItemMessageA(hDialog, nID, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszText));
    if (nItem == CB_ERR)
        return false;
    dialogsteps::ChooseItem(hDialog, nID, static_cast<int>(nItem));
    return true;
}

// A field that is empty or doesn't start with a number reads as 0, which the paper test relies on
// to notice a size that wasn't filled in.
double Number(HWND hDialog, int nID)
{
    return std::atof(dialogtest::Text(hDialog, nID).c_str());
}

} // namespace installedlists

using namespace installedlists;

// Works in two passes: one dialog steps through the whole list and is cancelled, then a new dialog
// for each case takes a paper with OK and its resulting members are checked.
TEST(InstalledPapers, TheWelcomeDialogOffersEveryPaperUprightAndTakesTheOneChosen)
{
    ProgramSettingsFile settings("vexlor6.ini", ShippedFileText("vexlor6.ini"));
    // The list opens with the fixed entry for a size of the user's own, which isn't in the
    // settings file; the section's papers follow in file order.
    std::vector<std::string> papers = {"[用户自定义]"};
    for (const auto& entry : SectionEntries("Paper Size", settings.Path()))
        papers.push_back(entry.first);
    // Guards the comparisons below: with a section that couldn't be read, they would run over next
    // to nothing.
    ASSERT_GT(papers.size(), 15u);
    // Every paper is offered, none lost to the dialog's room for names, and stands upright.
    std::vector<std::string> offered, notUpright;
    CDlgWelcome all;
    all.m_fWidth = 210;
    all.m_fHeight = 297;
    dialogtest::RunDialog(all, {[&](HWND hDialog) {
                              offered = Entries(hDialog, IDC_PAPER_LIST);
                              // Counting starts at 1 because entry 0 is the user's own size, which
                              // has no fixed width and height to judge.
                              for (size_t i = 1; i < offered.size(); ++i) {
                                  dialogsteps::ChooseItem(hDialog, IDC_PAPER_LIST, static_cast<int>(i));
                                  const double w = Number(hDialog, IDC_PAPER_WIDTH), h = Number(hDialog, IDC_PAPER_HEIGHT);
                                  // The condition is the negation of a good size, so a width read
                                  // as 0 is caught too. 210 x 297 passes, 297 x 210 is noted.
                                  // Names are gathered, not asserted, so one run reports each bad
                                  // paper.
                                  if (!(w > 0.0 && w <= h))
                                      notUpright.push_back(offered[i]);
                              }
                              testkit::ClickButton(hDialog, IDCANCEL);
                          }});
    EXPECT_EQ(offered, papers);
    EXPECT_EQ(notUpright, std::vector<std::string>()) << "width and height the wrong way round, or unread";

    // Sizes are those expected after OK, so a lying paper has them swapped: A3 is 297 x 420
    // upright and 420 x 297 lying.
    const struct {
        const char* paper;
        bool bLandscape;
        float fWidth, fHeight;
    } cases[] = {{"A3", false, 297, 420},           {"A3", true, 420, 297},        {"A4", false, 210, 297},
                 {"B5", false, 176, 250},           {"Letter信纸", false, 216, 279}, {"展板600x900", true, 900, 600},
                 {"板材1220x2440", false, 1220, 2440}};
    for (const auto& c : cases) {
        CDlgWelcome dialog;
        // No case expects a side of 100, so a dialog that left its starting size alone would fail.
        dialog.m_fWidth = 100;
        dialog.m_fHeight = 100;
        // Both flags start at the failing value, so a script that didn't reach its steps can't
        // pass.
        bool bFound = false, bEditable = true;
        dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                                  // Landscape is set before the paper is chosen, so the choice has
                                  // to respect a direction already picked.
                                  if (c.bLandscape)
                                      testkit::ClickButton(hDialog, IDC_WELCOME_LANDSCAPE);
                                  bFound = ChooseNamed(hDialog, IDC_PAPER_LIST, c.paper);
                                  // Read while the dialog is still open, because its controls are
                                  // gone after OK.
                                  bEditable = dialogtest::Enabled(hDialog, IDC_PAPER_WIDTH) ||
                                              dialogtest::Enabled(hDialog, IDC_PAPER_HEIGHT);
                                  testkit::ClickButton(hDialog, IDOK);
                              }});
        ASSERT_TRUE(bFound) << c.paper;
        EXPECT_FALSE(bEditable) << c.paper << ": a named paper's sizes are not typed";
        EXPECT_FLOAT_EQ(dialog.m_fWidth, c.fWidth) << c.paper << (c.bLandscape ? " lying" : "");
        EXPECT_FLOAT_EQ(dialog.m_fHeight, c.fHeight) << c.paper << (c.bLandscape ? " lying" : "");
    }
}

TEST(InstalledColours, AFirstDocumentStartsOnA4InTheShippedColours)
{
    ProgramSettingsFile settings("vexlor6.ini", ShippedFileText("vexlor6.ini"));
    const auto colours = SectionEntries("COLOR", settings.Path());
    ShellHost host(false);
    std::string offeredWidth, offeredHeight;
    // The new document's dialog is modal: the first function opens it through the application's
    // own command, and the second acts as its user. The 0 returned is there just because a
    // script's opener must give a value, and OnFileNew gives none.
    testkit::RunDialogScript(
        [] {
            AfxGetApp()->OnFileNew();
            return static_cast<INT_PTR>(0);
        },
                             {[&](HWND hDialog) {
                                 // The offered size is taken before OK, so the test can tell a
                                 // wrong proposal in the dialog from a wrong page in the document.
                                 offeredWidth = dialogtest::Text(hDialog, IDC_PAPER_WIDTH);
                                 offeredHeight = dialogtest::Text(hDialog, IDC_PAPER_HEIGHT);
                                 testkit::ClickButton(hDialog, IDOK);
                             }});
    host.Pump();
    // The rest of the test reads through this pointer, so it must stop here without a document.
    ASSERT_NE(host.Doc(), nullptr);
    EXPECT_EQ(std::atof(offeredWidth.c_str()), 210.0);
    EXPECT_EQ(std::atof(offeredHeight.c_str()), 297.0);
    EXPECT_EQ(host.Doc()->m_PageRect.Width(), 210.0);
    EXPECT_EQ(host.Doc()->m_PageRect.Height(), 297.0);

    // The document holds the palette, each colour under its name.
    const CItemPool& pool = host.Pool();
    // The loop below uses one index for both the pool and the file's entries, so the counts must
    // agree before it starts.
    ASSERT_EQ(pool.GetRGBColorNumbers(), static_cast<int>(colours.size()));
    ASSERT_GE(colours.size(), 20u);
    // Sets drop repeats, so a set as large as the palette proves that no name or value occurs
    // twice.
    std::set<std::string> names;
    std::set<COLORREF> values;
    for (int i = 0; i < pool.GetRGBColorNumbers(); ++i) {
        // A colour is written as three decimal numbers for red, green and blue, such as "255 0 0";
        // sscanf must fill all three.
        int r = -1, g = -1, b = -1;
        ASSERT_EQ(std::sscanf(colours[i].second.c_str(), "%d %d %d", &r, &g, &b), 3) << colours[i].first;
        EXPECT_EQ(std::string(pool.GetRGBName(i)), colours[i].first);
        EXPECT_EQ(pool.GetRGBColor(i), RGB(r, g, b)) << colours[i].first;
        names.insert(colours[i].first);
        values.insert(pool.GetRGBColor(i));
    }
    EXPECT_EQ(names.size(), colours.size()) << "a name twice";
    EXPECT_EQ(values.size(), colours.size()) << "a colour twice";
    EXPECT_EQ(pool.GetRGBColor(0), RGB(0, 0, 0)) << "new shapes and text are black";
    EXPECT_EQ(values.count(RGB(255, 255, 255)), 1u) << "white vinyl";
    // The background grid takes a light colour that still shows on the white page.
    const COLORREF grid = static_cast<COLORREF>(host.Doc()->m_BackGrid.nColor);
    // The grid keeps both a colour and its place in the palette, and the two have to agree.
    EXPECT_EQ(grid, pool.GetRGBColor(host.Doc()->m_BackGrid.nColorIndex));
    // The shifts 0, 8 and 16 pick red, green and blue out of the COLORREF. Each must lie from 160
    // to 239: 192, 192, 192 would pass, while white fails with 255.
    for (int shift : {0, 8, 16})
        EXPECT_TRUE(((grid >> shift) & 0xFF) >= 160 && ((grid >> shift) & 0xFF) < 240) << std::hex << grid;
}

TEST(InstalledPlaces, TheGridAndPageDialogsNameThePlacesTheyTake)
{
    ProgramSettingsFile dialogs("dialog.ini", ShippedFileText("dialog.ini"));
    // The nine candidate origins of a page 200 x 100, rows top, middle, bottom.
    std::vector<CDPoint> candidates;
    // Points are added row by row, x = 0, 100, 200 and y = 0, 50, 100, so the centre (100, 50) is
    // the fifth and y grows downwards.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            candidates.emplace_back(100.0 * column, 50.0 * row);
    // One table serves both dialogs. The grid dialog is expected to list exactly these places, so
    // its number of entries is checked against the number of rows, and a place added to the
    // shipped list needs a row here.
    const struct {
        const char* place;
        bool bTyped;
        int x, y;
        int nOldPage;  // where the page-size dialog puts the old contents; -1 not offered there
    } cases[] = {{"自定义", true, 7, 8, -1},
                 {"中心", false, 100, 50, OLDPAGE_CENTRE},
                 {"左上角", false, 0, 0, OLDPAGE_TOPLEFT},
                 {"左下角", false, 0, 100, OLDPAGE_BOTTOMLEFT},
                 {"右上角", false, 200, 0, OLDPAGE_TOPRIGHT},
                 {"右下角", false, 200, 100, OLDPAGE_BOTTOMRIGHT}};
    for (const auto& c : cases) {
        CDlgBackGrid grid;
        for (CDPoint point : candidates)
            grid.m_Candidates.Add(point);
        // (7, 8) is none of the candidates: the custom place must keep it, and each named place
        // must replace it.
        grid.m_nCenterX = 7;
        grid.m_nCenterY = 8;
        bool bFound = false, bTyped = false;
        size_t nPlaces = 0;
        dialogtest::RunDialog(grid, {[&](HWND hDialog) {
                                  nPlaces = Entries(hDialog, IDC_GRID_CENTER).size();
                                  bFound = ChooseNamed(hDialog, IDC_GRID_CENTER, c.place);
                                  // The coordinate field is open for typing just at the custom
                                  // place.
                                  bTyped = dialogtest::Enabled(hDialog, IDC_GRID_X);
                                  testkit::ClickButton(hDialog, IDOK);
                              }});
        EXPECT_EQ(nPlaces, sizeof(cases) / sizeof(cases[0]));
        ASSERT_TRUE(bFound) << c.place;
        EXPECT_EQ(bTyped, c.bTyped) << c.place;
        EXPECT_EQ(grid.m_nCenterX, c.x) << c.place;
        EXPECT_EQ(grid.m_nCenterY, c.y) << c.place;

        CDlgPageSize page;
        page.m_fWidth = 100;
        page.m_fHeight = 100;
        dialogtest::RunDialog(page, {[&](HWND hDialog) {
                                  // The flag is set anew for the second dialog, where not finding
                                  // the place is the right outcome for the custom row.
                                  bFound = ChooseNamed(hDialog, IDC_OLD_POSITION, c.place);
                                  testkit::ClickButton(hDialog, IDOK);
                              }});
        EXPECT_EQ(bFound, c.nOldPage >= 0) << c.place;
        // A place that isn't offered leaves no choice to check, so the position is compared only
        // after a find.
        if (bFound) {
            EXPECT_EQ(page.m_nPosition, c.nOldPage) << c.place;
        }
    }
}

// Each case adds one language through the dialog, reads it back from the language table at index 0
// and removes it again.
TEST(InstalledLanguages, ALanguageIsRegisteredWithTheIdAndCharacterSetChosenByName)
{
    ProgramSettingsFile languages("language.ini", ShippedFileText("language.ini"));
    CString table;
    GetLangFileName(table);
    // Entries left by an earlier run would take index 0, where the test expects its own language,
    // so the table is deleted first.
    DeleteFileA(table);
    // The first two rows expect the same values: what the dialog opens on must equal picking that
    // language and character set by name.
    const struct {
        const char* language;  // nullptr: the entries the dialog opens on
        const char* charSet;
        short nLangID;
        int nCharSet;
    } cases[] = {{nullptr, nullptr, 128, ARABIC_CHARSET},      {"维吾尔语", "阿拉伯文", 128, ARABIC_CHARSET},
                 {"哈萨克语", "阿拉伯文", 63, ARABIC_CHARSET},  {"俄语", "西里尔文", 25, RUSSIAN_CHARSET},
                 {"英语", "西文", 9, ANSI_CHARSET},             {"朝鲜语", "韩文", 18, HANGUL_CHARSET}};
    for (const auto& c : cases) {
        CDlgRegLanguage dialog;
        // Starts true because the opening case chooses nothing and so has nothing to find.
        bool bFound = true;
        dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                                  testkit::SetItemText(hDialog, IDC_LANG_NAME, "Test");
                                  if (c.language != nullptr)
                                      bFound = ChooseNamed(hDialog, IDC_LANG_ID, c.language) &&
                                               ChooseNamed(hDialog, IDC_LANG_CHARSET, c.charSet);
                                  // The language is added first and the dialog then closed with
                                  // OK; the order matters, since the add button is gone once the
                                  // dialog has closed.
                                  testkit::ClickButton(hDialog, IDC_LANG_ADD);
                                  testkit::ClickButton(hDialog, IDOK);
                              }});
        const char* name = c.language != nullptr ? c.language : "(opening)";
        ASSERT_TRUE(bFound) << name;
        tagLANGUAGEINFO info = {};
        ASSERT_EQ(GetLangInfobyLanguageID(info, 0), 0) << name;
        EXPECT_EQ(info.nLangID, c.nLangID) << name;
        EXPECT_EQ(info.nCharSet, c.nCharSet) << name;
        // Emptying index 0 lets the next case's language land there again.
        RemoveLangInfo(0);
    }
    // Removes the table so that later tests don't find a trace of this one.
    DeleteFileA(table);
}

namespace installedlists {

// The names the list shows that do not fit, as "control: text (needed/room)"; owner-drawn
// colour lists draw each name after a swatch twice as wide as their 18-pixel items.
std::vector<std::string> CutOffEntries(HWND hDialog, int nID)
{
    HWND list = GetDlgItem(hDialog, nID);
    // The list's own style decides how its names are measured, so callers needn't know which lists
    // draw their items themselves.
    const bool bOwnerDrawn = (GetWindowLongA(list, GWL_STYLE) & CBS_OWNERDRAWFIXED) != 0;
    std::vector<std::string> cutOff;
    // An owner-drawn list loses 2 * 18 + 4 = 40 pixels to the swatch and a gap before the name
    // begins; an ordinary list is given a margin of 1.
    for (const std::string& item : testkit::CutOffItems(list, bOwnerDrawn ? 2 * 18 + 4 : 1))
        cutOff.push_back(std::to_string(nID) + ": " + item);
    return cutOff;
}

// Runs the dialog once and checks several of its lists while it is open. The call inside passes a
// window handle and one id, so it picks the function above and not this template again.
template <class Dialog>
std::vector<std::string> CutOffEntries(Dialog& dialog, std::initializer_list<int> lists)
{
    std::vector<std::string> cutOff;
    dialogtest::RunDialog(dialog, {[&](HWND hDialog) {
                              for (int nID : lists) {
                                  // A list that wasn't filled has no name to cut off and would
                                  // pass unnoticed, so more than one entry is demanded.
                                  EXPECT_GT(Entries(hDialog, nID).size(), 1u) << nID;
                                  const std::vector<std::string> more = CutOffEntries(hDialog, nID);
                                  cutOff.insert(cutOff.end(), more.begin(), more.end());
                              }
                              testkit::ClickButton(hDialog, IDCANCEL);
                          }});
    return cutOff;
}

} // namespace installedlists

TEST(InstalledNames, EveryListShowsEveryShippedNameWhole)
{
    // The dialogs below draw their lists from different settings files, so the three files are put
    // in place together before the first dialog opens.
    ProgramSettingsFile settings("vexlor6.ini", ShippedFileText("vexlor6.ini"));
    ProgramSettingsFile dialogs("dialog.ini", ShippedFileText("dialog.ini"));
    ProgramSettingsFile languages("language.ini", ShippedFileText("language.ini"));
    CDlgWelcome welcome;
    EXPECT_EQ(CutOffEntries(welcome, {IDC_PAPER_LIST}), std::vector<std::string>());
    CDlgPageSize page;
    EXPECT_EQ(CutOffEntries(page, {IDC_PAPER_LIST, IDC_OLD_POSITION}), std::vector<std::string>());
    CDlgBackGrid grid;
    // The grid dialog gets its colours from its caller, not from the file, so they are handed over
    // here. Names and colours go in pairs; the value 0 will do, since just the width of the names
    // is measured.
    for (const auto& colour : SectionEntries("COLOR", settings.Path())) {
        grid.m_ColorNames.Add(colour.first.c_str());
        grid.m_Colors.Add(0);
    }
    EXPECT_EQ(CutOffEntries(grid, {IDC_GRID_CENTER, IDC_GRID_COLOR}), std::vector<std::string>());
    CDlgRegLanguage language;
    EXPECT_EQ(CutOffEntries(language, {IDC_LANG_ID, IDC_LANG_CHARSET}), std::vector<std::string>());
}

namespace installedlists {

// The font bar's control of the id, a child of one of the main window's bars.
HWND BarControl(CWnd& frame, int nID)
{
    // GetDlgItem finds direct children only, and the control sits one level deeper, inside a bar,
    // so each child of the frame is asked in turn.
    for (HWND hChild = GetWindow(frame.m_hWnd, GW_CHILD); hChild != nullptr; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (HWND hFound = GetDlgItem(hChild, nID))
            return hFound;
    }
    // Null means that no bar has the control; the caller has to check before sending it messages.
    return nullptr;
}

std::string TextOf(HWND hWnd)
{
    // Longer texts are cut at 63 bytes, ample for the face names compared here.
    char text[64] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

// The faces of the double-byte characters of the text the element shows, in order.
std::vector<std::string> CharacterFaces(CItemPool& pool, int nID)
{
    CTextSet& texts = *pool.GetTextSet();
    // The path from element to characters: the element's text id leads to the head of its block
    // chain, and that block says where its words start in the store.
    const tagTEXTBLOCK& block = texts.GetBlock(texts.GetChainHead(pool.GetRelTextID(nID)));
    CWordInfoCollect* store = texts.GetWordInfoCollect();
    std::vector<std::string> faces;
    EDITINFO walk;
    int b = block.nStartBlock, i = block.nStartIndex;
    // The first call passes 0 to begin at the starting place, later ones pass 1 to go on from b
    // and i. The walk ends when a call returns 0.
    for (int more = store->GetNextRealWord(b, i, &walk, 0); more; more = store->GetNextRealWord(b, i, &walk, 1)) {
        EDITINFO info;
        // Words that aren't double-byte, and those whose edit info can't be read, are left out, so
        // the result can be shorter than the text. The font index is then looked up in the font
        // table for the face name.
        if (IsDoubleByteCode(walk.nWord) && store->GetCurrentEditInfo(&info, b, i) >= 0)
            faces.emplace_back(texts.GetFontmetric()->GetAt(info.nFontIndex[0]).szFaceName);
    }
    return faces;
}

// A Chinese character typed through the input method.
void Type(ShellHost& host, WPARAM nCharacter)
{
    // The character travels as a double-byte code in wParam, and GCS_RESULTSTR marks it as the
    // finished result of a composition.
    host.View()->SendMessage(WM_IME_COMPOSITION, nCharacter, GCS_RESULTSTR);
    host.View()->SendMessage(VM_REFRESH, 0, 0);
}

// The same after a click on the page in text mode, which starts a text there.
void TypeAt(ShellHost& host, CDPoint at, WPARAM nCharacter)
{
    // A press and a release at the same point make a plain click, not a drag.
    host.SendMouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
    host.SendMouse(WM_LBUTTONUP, at);
    Type(host, nCharacter);
}

} // namespace installedlists

// The font bar names the face the next text takes: on a new installation before anything is
// typed, and once the user picks another face, for the text being typed and for a new one.
TEST(InstalledFonts, TheFontBarNamesTheFaceTypedTextTakes)
{
    const WPARAM ZHAO = 0xD5D0, PAI = 0xC5C6; // 招, 牌
    ProgramSettingsFile settings("vexlor6.ini", ShippedFileText("vexlor6.ini"));
    ShellHost host;
    host.ShowAt(2, CDPoint(0.0, 0.0));
    HWND hName = BarControl(host.Frame(), IDC_FONTBAR_NAME);
    ASSERT_NE(hName, nullptr);
    // The face is kept as the bar showed it, so the typed text is measured against the bar itself.
    const std::string first = TextOf(hName);
    EXPECT_EQ(first, "文泉驿正黑");
    TypeAt(host, CDPoint(30, 60), ZHAO);
    CWordArray ids;
    // Exactly one element must exist, since ids[0] is used from here on as the text just typed.
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 1);
    EXPECT_EQ(CharacterFaces(host.Pool(), ids[0]), std::vector<std::string>{first});
    EXPECT_EQ(TextOf(hName), first);

    // Another face of the list picked in the bar while the caret stands after 招.
    const int nOther = SendMessageA(hName, CB_GETCURSEL, 0, 0) == 0 ? 1 : 0;
    ASSERT_GT(SendMessageA(hName, CB_GETCOUNT, 0, 0), 1);
    SendMessageA(hName, CB_SETCURSEL, static_cast<WPARAM>(nOther), 0);
    // CB_SETCURSEL tells the parent nothing, so the notification a user's pick would cause is sent
    // by hand. Without it the bar would show the new face while the text kept the old one.
    SendMessageA(GetParent(hName), WM_COMMAND, MAKEWPARAM(IDC_FONTBAR_NAME, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(hName));
    const std::string other = TextOf(hName);
    // Were both faces equal, the checks below would pass without showing that the pick had any
    // effect.
    ASSERT_NE(other, first);
    Type(host, PAI);
    // The face picked goes to the text being typed, which stays selected, and to what follows.
    EXPECT_EQ(CharacterFaces(host.Pool(), ids[0]), (std::vector<std::string>{other, other}));
    EXPECT_EQ(TextOf(hName), other);

    // The click lands 90 units from the first text, so that it starts a new one instead of going
    // on with the old.
    TypeAt(host, CDPoint(30, 150), ZHAO);
    // The ids are gathered afresh, so the count of 2 and the index 1 below refer to this call
    // alone.
    ids.RemoveAll();
    ASSERT_EQ(host.Pool().GetAllEleID(ids, 0), 2);
    EXPECT_EQ(CharacterFaces(host.Pool(), ids[1]), std::vector<std::string>{other});
    EXPECT_EQ(TextOf(hName), other);
}
