// The guide-line dialog: positions listed per kind, added, edited in place, deleted and
// sorted through the list and the buttons; Enter in the list edits instead of closing.
#include <panelkit/DlgHelpLine.h>

#include "DialogTestKit.h"
#include "PanelkitRes.h"

namespace helplinedialogtest {

using namespace dialogtest;

// Drives the guide-line dialog through its list view and buttons and compares both the texts it
// shows and the position arrays it leaves behind. The helpers read the rows, select one and type
// into the label editor; the tests hand RunDialog a series of steps that run while the dialog is
// open. Keys are posted, so their effect is looked at in a later step than the one that posts
// them. List texts are collected inside the steps, whereas the arrays are members of the dialog
// object and are checked after it closes.
std::vector<std::string> ListTexts(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_HELPLINE_LIST);
    std::vector<std::string> texts;
    const int nCount = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char text[64] = {};
        LVITEMA item = {};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        texts.emplace_back(text);
    }
    return texts;
}

// Sets the focus item together with the selection, so that commands working on either one find the
// same row. The mask limits the change to these two states.
void SelectLine(HWND dialog, int nItem)
{
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendDlgItemMessageA(dialog, IDC_HELPLINE_LIST, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem),
                        reinterpret_cast<LPARAM>(&item));
}

// The list view returns null when no label is being edited, which lets a test ask whether an edit
// has begun.
HWND LabelEditor(HWND dialog)
{
    return reinterpret_cast<HWND>(SendDlgItemMessageA(dialog, IDC_HELPLINE_LIST, LVM_GETEDITCONTROL, 0, 0));
}

// Types into the label being edited and presses Enter there, through the dialog's loop.
void FinishLabel(HWND dialog, const char* text)
{
    // The editor exists only during an edit, so an edit must be open here. The text goes in before
    // the key is posted; the edit is still open when this function returns.
    HWND editor = LabelEditor(dialog);
    SetWindowTextA(editor, text);
    PostMessageA(editor, WM_KEYDOWN, VK_RETURN, 0);
}

// Copies the array into a vector, which the test macros can compare and print as a whole.
std::vector<double> Values(const CArray<double, double>& positions)
{
    std::vector<double> values;
    for (int i = 0; i < positions.GetSize(); ++i)
        values.push_back(positions[i]);
    return values;
}

using Lines = std::vector<std::string>;

TEST(HelpLineDialog, SwitchingKindsShowsEachListAndKeepsBoth)
{
    CDlgHelpLine dialog;
    dialog.m_HorzPos.Add(10.0);
    dialog.m_HorzPos.Add(20.5);
    dialog.m_VertPos.Add(3.0);
    std::vector<Lines> shown;
    // The horizontal list is read a second time after the detour through the vertical one, so rows
    // carried over from the other kind, or lost on the way, would show.
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                  shown.push_back(ListTexts(d));
                  testkit::ClickButton(d, IDC_HELPLINE_VERT);
                  shown.push_back(ListTexts(d));
                  testkit::ClickButton(d, IDC_HELPLINE_HORZ);
                  shown.push_back(ListTexts(d));
                  testkit::ClickButton(d, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(shown, (std::vector<Lines>{{"10.00毫米", "20.50毫米"}, {"3.00毫米"}, {"10.00毫米", "20.50毫米"}}));
    EXPECT_EQ(Values(dialog.m_HorzPos), (std::vector<double>{10.0, 20.5}));
    EXPECT_EQ(Values(dialog.m_VertPos), (std::vector<double>{3.0}));
}

// The stored value and the shown text are checked apart because they can differ: 12.346 is kept in
// full but listed as 12.35.
struct EditCase {
    const char* name;
    const char* typed;
    std::vector<double> want;
    Lines shown;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

// A new vertical line added to an empty list is edited at once.
const EditCase EDIT_CASES[] = {
    {"a_number_is_kept_and_shown_in_hundredths", "12.346", {12.346}, {"12.35毫米"}},
    {"the_number_the_text_starts_with", "7.5mm", {7.5}, {"7.50毫米"}},
    {"text_without_a_number_is_zero", "abc", {0.0}, {"0.00毫米"}},
    {"an_empty_text_changes_nothing", "", {0.0}, {"0.00毫米"}},
};

class HelpLineLabel : public ::testing::TestWithParam<EditCase> {};

TEST_P(HelpLineLabel, AnEditedLineTakesItsNumber)
{
    const EditCase& c = GetParam();
    CDlgHelpLine dialog;
    // Kind 1 puts the new line into m_VertPos; the test also checks that m_HorzPos stays empty.
    dialog.m_nKind = 1;
    bool bEditing = false;
    Lines shown;
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     testkit::ClickButton(d, IDC_HELPLINE_ADD);
                                     // Asked before the label is finished, since the editor goes
                                     // away with the edit.
                                     bEditing = LabelEditor(d) != nullptr;
                                     FinishLabel(d, c.typed);
                                 },
                                 [&](HWND d) {
                                     // The Enter posted by the first step has been handled by now,
                                     // so the row shows its final text.
                                     shown = ListTexts(d);
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    EXPECT_TRUE(bEditing);
    EXPECT_EQ(Values(dialog.m_VertPos), c.want);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(dialog.m_HorzPos.GetSize(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpLineLabel, ::testing::ValuesIn(EDIT_CASES), ::testing::PrintToStringParamName());

TEST(HelpLineDialog, AddCopiesTheChosenLineAfterItAndDeleteRemovesTheChosen)
{
    CDlgHelpLine dialog;
    for (double dPos : {5.0, 15.0, 25.0})
        dialog.m_HorzPos.Add(dPos);
    std::vector<Lines> shown;
    // Adding with row 0 chosen puts the new line at index 1, where the typed 9 replaces the copied
    // 5: 5, 9, 15, 25. Row 2 is then 15, and deleting it leaves 5, 9, 25.
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     SelectLine(d, 0);
                                     testkit::ClickButton(d, IDC_HELPLINE_ADD);
                                     FinishLabel(d, "9");
                                 },
                                 [&](HWND d) {
                                     shown.push_back(ListTexts(d));
                                     SelectLine(d, 2);
                                     testkit::ClickButton(d, IDC_HELPLINE_DELETE);
                                     shown.push_back(ListTexts(d));
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    EXPECT_EQ(shown, (std::vector<Lines>{{"5.00毫米", "9.00毫米", "15.00毫米", "25.00毫米"},
                                         {"5.00毫米", "9.00毫米", "25.00毫米"}}));
    EXPECT_EQ(Values(dialog.m_HorzPos), (std::vector<double>{5.0, 9.0, 25.0}));
}

TEST(HelpLineDialog, KeysInTheListAddDeleteAndEditWithoutClosing)
{
    CDlgHelpLine dialog;
    for (double dPos : {30.0, 10.0})
        dialog.m_HorzPos.Add(dPos);
    std::vector<Lines> shown;
    // Filled by the first step and used by the later ones, which post their keys straight to the
    // list.
    HWND list = nullptr;
    // The lines go from 30, 10 to 30, 10, 20 after Down, to 10, 20 after Delete on row 0, and to
    // 12, 20 after Enter and the new text. The dialog has to stay open through all three keys, or
    // the later steps would have no list to work on.
    ASSERT_EQ(RunDialog(dialog, {[&](HWND d) {
                                     list = GetDlgItem(d, IDC_HELPLINE_LIST);
                                     SetFocus(list);
                                     SelectLine(d, 1);
                                     // Down on the last line adds one after it.
                                     PostMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
                                 },
                                 [&](HWND d) { FinishLabel(d, "20"); },
                                 [&](HWND d) {
                                     shown.push_back(ListTexts(d));
                                     // The label editor had the focus during the edit, so the list
                                     // is given it again before the next key.
                                     SetFocus(list);
                                     SelectLine(d, 0);
                                     PostMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
                                 },
                                 [&](HWND d) {
                                     shown.push_back(ListTexts(d));
                                     SetFocus(list);
                                     SelectLine(d, 0);
                                     // Enter in the list edits the chosen line.
                                     PostMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
                                 },
                                 [&](HWND d) { FinishLabel(d, "12"); },
                                 [&](HWND d) {
                                     testkit::ClickButton(d, IDC_HELPLINE_SORT);
                                     shown.push_back(ListTexts(d));
                                     testkit::ClickButton(d, IDOK);
                                 }}),
              IDOK);
    EXPECT_EQ(shown, (std::vector<Lines>{{"30.00毫米", "10.00毫米", "20.00毫米"},
                                         {"10.00毫米", "20.00毫米"},
                                         {"12.00毫米", "20.00毫米"}}));
    // The array follows the rows, with the typed 12 in the place of 10.
    EXPECT_EQ(Values(dialog.m_HorzPos), (std::vector<double>{12.0, 20.0}));
}

} // namespace helplinedialogtest
