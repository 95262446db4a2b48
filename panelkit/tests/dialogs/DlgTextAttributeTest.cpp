// The text attribute dialogs: the values they show and hand back, their spins, ranges and
// enabling, and the alignment and format records that the font detail dialog applies at once.
#include "BarSettings.h"
#include "DialogDrive.h"
#include "DialogTestKit.h"

#include <panelkit/BarMessages.h>
#include <panelkit/DlgTextAttribute.h>
#include <panelkit/DlgTextBlock.h>

#include "PanelkitRes.h"

#include <testkit/MessageBoxRecorder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace dlgtextattributetest {

using dialogtest::Enabled;
using dialogdrive::ItemText;
using dialogdrive::PressSpin;
using dialogdrive::RunDialog;

// googletest builds a new fixture for each test, so no test sees the alignment, values or sent
// messages of another. The members are destroyed in reverse order: the dialog goes first, then the
// host, then the settings.
class FontDetail : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four names, Prop0 to Prop3, to match the entries 0 to 3 that the alignment test chooses.
        m_settings.reset(new barsettings::Settings(
            "", "[TEXTALIGN]\r\nProp0=左齐\r\nProp1=居中\r\nProp2=右齐\r\nProp3=两端\r\n", {}));
    }

    std::unique_ptr<barsettings::Settings> m_settings;
    barhost::BarHost m_host;
    CDlgFontDtail m_dialog;
};

TEST_F(FontDetail, AnAlignmentIsAppliedAsItsBit)
{
    m_dialog.m_nAlign = 1;
    std::vector<std::string> shown;
    // -1 is no valid entry, so the check below fails if the selection was never read.
    int nSelected = -1;
    RunDialog(m_dialog, [&](HWND dialog) {
        nSelected = static_cast<int>(SendDlgItemMessageA(dialog, IDC_FONTDTL_ALIGN, CB_GETCURSEL, 0, 0));
        // The order of these ids has to match the expected texts after the run: word space 2,
        // rotation 0, row space 2, slant 0, base offset 0.
        for (int nID :
            {IDC_FONTDTL_WORDSPACE, IDC_FONTDTL_ROTATE, IDC_FONTDTL_ROWSPACE, IDC_FONTDTL_SLANT, IDC_FONTDTL_BASE})
            shown.push_back(ItemText(dialog, nID));
        // The list opens on entry 1 and each choice differs from the one before it, so each is a
        // real change. Entry 1 comes last, so the dialog closes with the value it opened with.
        for (int nEntry : {3, 0, 2, 1})
            barhost::ChooseIn(dialog, IDC_FONTDTL_ALIGN, nEntry);
        testkit::ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(nSelected, 1);
    EXPECT_EQ(shown, (std::vector<std::string> {"2", "0", "2", "0", "0"}));
    const std::vector<barhost::Sent> sent = m_host.Frame().Received(MM_SETALIGNBITS);
    // This has to be an ASSERT: with more than four messages the loop would read past the end of
    // bits.
    ASSERT_EQ(sent.size(), 4u);
    // Entry 0 is sent as 0 and entry n above it as 1 << (n - 1): the choices 3, 0, 2, 1 give 4, 0,
    // 2, 1.
    const WPARAM bits[] = {4, 0, 2, 1};
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].wParam, bits[i]);
        EXPECT_EQ(sent[i].lParam, 0);
    }
    // The member holds the list index of the last choice, which was entry 1.
    EXPECT_EQ(m_dialog.m_nAlign, 1);
}

TEST_F(FontDetail, EachSpinStepIsAppliedAsOneFormatRecord)
{
    // One row for each spin button. Spacings start at 2 and the other fields at 0, so a single
    // press gives 3 or 1 for a spacing and 1 or -1 for the rest.
    const struct {
        int nSpinID;
        int nFieldID;
        WORD nCode;
        bool bUp;
        // Slant and rotation are shown in degrees but sent in radians: a field reading "1" goes
        // out as 3.14159265 / 180, about 0.01745. The spacings and the base offset are sent as
        // shown.
        double dSent;
        const char* shown;
    } steps[] = {
        {IDC_FONTDTL_WORDSPACESPIN, IDC_FONTDTL_WORDSPACE, WORD_WORDSPACE, true, 3.0, "3"},
        {IDC_FONTDTL_ROWSPACESPIN, IDC_FONTDTL_ROWSPACE, WORD_ROWSPACE, false, 1.0, "1"},
        {IDC_FONTDTL_SLANTSPIN, IDC_FONTDTL_SLANT, WORD_SLANT, true, 3.14159265 / 180, "1"},
        {IDC_FONTDTL_ROTATESPIN, IDC_FONTDTL_ROTATE, WORD_ROTATE, false, -3.14159265 / 180, "-1"},
        {IDC_FONTDTL_BASESPIN, IDC_FONTDTL_BASE, WORD_BASEOFFSET, true, 1.0, "1"},
    };
    std::vector<std::string> shown;
    RunDialog(m_dialog, [&](HWND dialog) {
        // Steps, shown texts and sent records share one index, so the field must be read right
        // after its own press.
        for (const auto& step : steps) {
            PressSpin(dialog, step.nSpinID, step.bUp);
            shown.push_back(ItemText(dialog, step.nFieldID));
        }
        // Closing with Cancel shows that the records do not wait for OK: they have gone out with
        // the presses.
        testkit::ClickButton(dialog, IDCANCEL);
    });
    const std::vector<barhost::Sent> sent = m_host.Frame().Received(MM_SETTEXTFORMAT);
    // Exactly one message for each press, and none added by Cancel. The loop relies on this count
    // when it indexes steps and shown.
    ASSERT_EQ(sent.size(), 5u);
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].wParam, 1u);
        tagWORDINFO record;
        // The payload is raw bytes kept by the host, so it can still be read after the dialog has
        // closed. Copying it into a record avoids reading a tagWORDINFO through a byte pointer.
        std::memcpy(&record, sent[i].payload.data(), sizeof(record));
        EXPECT_EQ(record.nCode, steps[i].nCode);
        // The comparison allows only a few units in the last place, so the dialog's value of pi
        // must be 3.14159265 as well; one with more digits would fail here.
        EXPECT_DOUBLE_EQ(record.dValue, steps[i].dSent);
        EXPECT_EQ(shown[i], steps[i].shown);
    }
}

TEST_F(FontDetail, RoundsHalfAHundredthAwayFromZero)
{
    // -1.235 is -123.5 hundredths and has to become -124. Adding a half and rounding down would
    // give -123, so the negative value is the one that tells the two ways of rounding apart.
    m_dialog.m_dRotate = -1.235;
    m_dialog.m_dSlant = 1.235;
    RunDialog(m_dialog, [&](HWND dialog) {
        EXPECT_EQ(ItemText(dialog, IDC_FONTDTL_ROTATE), "-1.24");
        EXPECT_EQ(ItemText(dialog, IDC_FONTDTL_SLANT), "1.24");
        // -0.125 is exact in binary, so this is a true half: -12.5 hundredths become -13. It takes
        // the other path, from typed text to the member on OK.
        testkit::SetItemText(dialog, IDC_FONTDTL_BASE, "-0.125");
        testkit::ClickButton(dialog, IDOK);
    });
    EXPECT_DOUBLE_EQ(m_dialog.m_dBaseOffset, -0.13);
}

// Small dialogs: what a hand does in them and the members they hand back after OK.
struct ValueCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Returns a new dialog that the caller owns.
    std::function<CDialog*()> make;
    // Runs while the dialog is open. It must not close it, since the test itself clicks OK
    // afterwards.
    std::function<void(HWND)> drive;
    // Runs once the dialog has closed, so it can look at members only, not at controls.
    std::function<void(CDialog&)> check;
};

// googletest finds this by the type's namespace and uses its output as the case's name. Without it
// the name would be built from a dump of the object's bytes.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

// The cast is not checked at run time, so a case's check has to name the same class that its make
// creates.
template <class Dialog>
Dialog& As(CDialog& dialog)
{
    return static_cast<Dialog&>(dialog);
}

const ValueCase VALUE_CASES[] = {
    {"rotation_is_rounded", [] { return new CDlgFontRotate; },
        [](HWND d) { testkit::SetItemText(d, IDC_ROTATE_ANGLE, "12.346"); },
        [](CDialog& d) {
            // 12.346 is 1234.6 hundredths, which round to 1235.
            EXPECT_DOUBLE_EQ(As<CDlgFontRotate>(d).m_dAngle, 12.35);
        }},
    {"negative_slope_rounds_as_a_positive_one", [] { return new CDLgSetSlop; },
        [](HWND d) { testkit::SetItemText(d, IDC_SLOPE_ANGLE, "-1.235"); },
        [](CDialog& d) {
            // Typed text rounds away from zero here too: -123.5 hundredths become -124, not -123.
            EXPECT_DOUBLE_EQ(As<CDLgSetSlop>(d).m_dSlop, -1.24);
        }},
    {"font_size_with_its_mode", [] { return new CDlgSetFontSize; },
        [](HWND d) {
            testkit::SetItemText(d, IDC_FONTSIZE_HEIGHT, "5");
            testkit::SetItemText(d, IDC_FONTSIZE_WIDTH, "6.5");
            testkit::ClickButton(d, IDC_FONTSIZE_HORZ);
        },
        [](CDialog& d) {
            EXPECT_DOUBLE_EQ(As<CDlgSetFontSize>(d).m_dHeight, 5.0);
            EXPECT_DOUBLE_EQ(As<CDlgSetFontSize>(d).m_dWidth, 6.5);
            EXPECT_EQ(As<CDlgSetFontSize>(d).m_nSizeMode, 3);
        }},
    {"a_negative_value_keeps_its_hundredths", [] { return new CDlgSetBasePos; },
        [](HWND d) {
            // One step down from the initial 0 goes below zero, so this field has no lower stop at
            // 0.
            PressSpin(d, IDC_BASEPOS_SPIN, false);
            EXPECT_EQ(ItemText(d, IDC_BASEPOS_VALUE), "-1");
        },
        [](CDialog& d) {
            EXPECT_DOUBLE_EQ(As<CDlgSetBasePos>(d).m_dBasePos, -1.0);
        }},
    {"spacings", [] { return new CDlgFontDist; },
        [](HWND d) {
            // The text goes in before the press, so the step starts from the typed 3 and ends at
            // 4. The word spacing is only typed, and its 1.254 is cut to 1.25 on OK.
            testkit::SetItemText(d, IDC_FONTDIST_ROW, "3");
            testkit::SetItemText(d, IDC_FONTDIST_WORD, "1.254");
            PressSpin(d, IDC_FONTDIST_ROWSPIN, true);
        },
        [](CDialog& d) {
            EXPECT_DOUBLE_EQ(As<CDlgFontDist>(d).m_dRowSpace, 4.0);
            EXPECT_DOUBLE_EQ(As<CDlgFontDist>(d).m_dWordSpace, 1.25);
        }},
    {"underline_steps_by_a_tenth_and_is_not_rounded", [] { return new CDlgTextAddBttmLine; },
        [](HWND d) {
            testkit::SetItemText(d, IDC_UNDERLINE_WIDTH, "1.234");
            PressSpin(d, IDC_UNDERLINE_DISTSPIN, true);
            PressSpin(d, IDC_UNDERLINE_DISTSPIN, true);
        },
        [](CDialog& d) {
            // Two steps of 0.1 are added up in binary, hence a tolerance instead of an exact
            // match. The width of 1.234 keeps its third decimal, where rounding to hundredths
            // would give 1.23.
            EXPECT_NEAR(As<CDlgTextAddBttmLine>(d).m_dDistance, 0.2, 1e-12);
            EXPECT_DOUBLE_EQ(As<CDlgTextAddBttmLine>(d).m_dWidth, 1.234);
        }},
    {"gradual_sizes_in_whole_millimetres", [] { return new CDlgTextGradual; },
        [](HWND d) {
            EXPECT_EQ(ItemText(d, IDC_GRADUAL_ENDHEIGHT), "100");
            EXPECT_EQ(ItemText(d, IDC_GRADUAL_STARTWIDTH), "40");
            PressSpin(d, IDC_GRADUAL_STARTHEIGHTSPIN, true);
            // Both directions start switched on, so this click turns the horizontal one off and
            // leaves the vertical one at 1.
            testkit::ClickButton(d, IDC_GRADUAL_HORZ);
        },
        [](CDialog& d) {
            EXPECT_EQ(As<CDlgTextGradual>(d).m_nStartHeight, 41);
            EXPECT_EQ(As<CDlgTextGradual>(d).m_nHorizontal, 0);
            EXPECT_EQ(As<CDlgTextGradual>(d).m_nVertical, 1);
        }},
    {"split_per_character", [] { return new CDlgSpltTextBlock; },
        [](HWND d) { testkit::ClickButton(d, IDC_SPLITTEXT_CHAR); },
        [](CDialog& d) {
            EXPECT_EQ(As<CDlgSpltTextBlock>(d).m_nSplitMode, 2);
        }},
    {"text_to_shapes_starts_with_each_character_whole", [] { return new CDlgTextToGraphStyle; },
        [](HWND d) { EXPECT_EQ(IsDlgButtonChecked(d, IDC_TOGRAPH_CHARS), BST_CHECKED); },
        [](CDialog& d) {
            EXPECT_EQ(As<CDlgTextToGraphStyle>(d).m_nStyle, 1);
        }},
    {"punctuation", [] { return new CDlgFlagSet; },
        [](HWND d) {
            // Each field gets a different text, so fields that were mixed up would show in the
            // check.
            testkit::SetItemText(d, IDC_PUNCT_TAIL, "，。");
            testkit::SetItemText(d, IDC_PUNCT_HEAD, "（");
            testkit::SetItemText(d, IDC_PUNCT_ROTATE, "—");
        },
        [](CDialog& d) {
            EXPECT_STREQ(As<CDlgFlagSet>(d).m_strTail, "，。");
            EXPECT_STREQ(As<CDlgFlagSet>(d).m_strHead, "（");
            EXPECT_STREQ(As<CDlgFlagSet>(d).m_strRotate, "—");
        }},
    {"quick_input_keeps_its_lines", [] { return new CDlgQuickInput; },
        [](HWND d) {
            // No caption was set, so this is the dialog's default title; QuickInput below covers a
            // given one.
            char title[64] = {};
            GetWindowTextA(d, title, sizeof(title));
            EXPECT_STREQ(title, "文字快速录入");
            testkit::SetItemText(d, IDC_QUICKINPUT_TEXT, "第一行\r\n第二行");
        },
        [](CDialog& d) {
            EXPECT_STREQ(As<CDlgQuickInput>(d).m_strText, "第一行\r\n第二行");
        }},
};

class ValueDialogs : public ::testing::TestWithParam<ValueCase> { };

TEST_P(ValueDialogs, HandBackWhatWasEntered)
{
    const ValueCase& c = GetParam();
    // Declared before the dialog, so the host is there while the dialog runs and outlives it.
    barhost::BarHost host;
    std::unique_ptr<CDialog> dialog(c.make());
    const testkit::DialogRun run = RunDialog(*dialog, [&](HWND hDialog) {
        c.drive(hDialog);
        testkit::ClickButton(hDialog, IDOK);
    });
    // The members are worth checking only if the dialog really closed with OK, so stop here
    // otherwise.
    ASSERT_EQ(run.result, IDOK);
    c.check(*dialog);
    // Unlike the font detail dialog, these send nothing to the frame: their values reach the
    // caller through members alone.
    EXPECT_TRUE(host.Frame().m_Sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueDialogs, ::testing::ValuesIn(VALUE_CASES), ::testing::PrintToStringParamName());

TEST(QuickInput, TakesItsCaptionWhenGivenOne)
{
    barhost::BarHost host;
    CDlgQuickInput dialog;
    dialog.m_strCaption = "录入标题";
    std::string title;
    RunDialog(dialog, [&](HWND hDialog) {
        title = barhost::TextOf(hDialog);
        testkit::ClickButton(hDialog, IDCANCEL);
    });
    EXPECT_EQ(title, "录入标题");
}

TEST(CharacterBorder, RefusesAnAdjustmentOutOfRangeAndClampsItsSteps)
{
    barhost::BarHost host;
    CDlgFontAddBorder dialog;
    // One step up from 999.5 would be 1000.5; the spin stops at the upper limit, 1000.
    dialog.m_fAdjust = 999.5f;
    // Created before the dialog runs, so the box raised by the refused OK is there to be counted.
    testkit::MessageBoxRecorder boxes;
    bool bStillOpen = false;
    bool bFieldsOff = false;
    const testkit::DialogRun run = RunDialog(dialog, [&](HWND hDialog) {
        PressSpin(hDialog, IDC_CHARBORDER_SIZESPIN, true);
        EXPECT_EQ(ItemText(hDialog, IDC_CHARBORDER_SIZE), "1000");
        testkit::SetItemText(hDialog, IDC_CHARBORDER_SIZE, "1500");
        testkit::ClickButton(hDialog, IDOK);
        // Must be read inside the run: a window that is still visible after OK means 1500 was
        // refused.
        bStillOpen = IsWindowVisible(hDialog) != FALSE;
        // The border starts switched on, so this click turns it off and disables the size and its
        // spin.
        testkit::ClickButton(hDialog, IDC_CHARBORDER_ON);
        bFieldsOff = !Enabled(hDialog, IDC_CHARBORDER_SIZE) && !Enabled(hDialog, IDC_CHARBORDER_SIZESPIN);
        // The disabled field is still read on OK, so the value comes back although the border is
        // off. -2.125 is exact in a float.
        testkit::SetItemText(hDialog, IDC_CHARBORDER_SIZE, "-2.125");
        testkit::ClickButton(hDialog, IDOK);
    });
    EXPECT_TRUE(bStillOpen);
    // Only 1500 raised a box; the second OK, with -2.125, was accepted without one.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(bFieldsOff);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_EQ(dialog.m_nAddBorder, 0);
    EXPECT_FLOAT_EQ(dialog.m_fAdjust, -2.125f);
}

TEST(TextGradual, EachCheckEnablesItsSizes)
{
    barhost::BarHost host;
    CDlgTextGradual dialog;
    // Only the vertical check is cleared, so heights start disabled and widths enabled. The two
    // clicks below then reverse both.
    dialog.m_nVertical = 0;
    RunDialog(dialog, [&](HWND hDialog) {
        for (int nID :
            {IDC_GRADUAL_STARTHEIGHT, IDC_GRADUAL_ENDHEIGHT, IDC_GRADUAL_STARTHEIGHTSPIN, IDC_GRADUAL_ENDHEIGHTSPIN})
            EXPECT_FALSE(Enabled(hDialog, nID)) << nID;
        for (int nID : {IDC_GRADUAL_STARTWIDTH, IDC_GRADUAL_ENDWIDTH})
            EXPECT_TRUE(Enabled(hDialog, nID)) << nID;
        testkit::ClickButton(hDialog, IDC_GRADUAL_VERT);
        testkit::ClickButton(hDialog, IDC_GRADUAL_HORZ);
        EXPECT_TRUE(Enabled(hDialog, IDC_GRADUAL_ENDHEIGHT));
        EXPECT_FALSE(Enabled(hDialog, IDC_GRADUAL_ENDWIDTHSPIN));
        testkit::ClickButton(hDialog, IDCANCEL);
    });
}

} // namespace dlgtextattributetest
