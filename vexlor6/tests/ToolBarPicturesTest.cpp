// The program's pictures: the committed files are what their shape lists (vexlor6/art) make,
// the shapes land on whole pixels, and every bar of the main window shows a coloured picture of
// its own per command, greyed when the command is disabled.
#include "AboutDlg.h"
#include "ShellHost.h"

#include "../../itempool/tests/ProgramSettings.h"

#include <PictureFiles.h>
#include <testkit/DialogDriver.h>
#include <testkit/GoldenBytes.h>
#include <testkit/WindowPixels.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using shellhost::ShellHost;

namespace toolbarpictures {

// ImageOnFace draws into a bitmap of exactly this size, so a larger image in a list would be cut
// off at the right and bottom, and a smaller one would leave face colour around it.
const int PICTURE_WIDTH = 16;
const int PICTURE_HEIGHT = 15;

// One button's command with its two pictures. The disabled one stays a default-made Pixels when
// the bar has no disabled image list, which the button test catches by its width.
struct ButtonPicture {
    UINT nID;
    testkit::Pixels enabled;
    testkit::Pixels disabled;
};

// EnumChildWindows goes down through grandchildren too, so bars sitting inside docking bars are
// found as well as direct children of the frame.
std::vector<HWND> ToolBarsOf(HWND hFrame)
{
    std::vector<HWND> bars;
    EnumChildWindows(
        hFrame,
        [](HWND hWnd, LPARAM lParam) {
            char name[64] = {};
            GetClassNameA(hWnd, name, sizeof(name));
            // Window class names ignore case, so the comparison does too.
            if (lstrcmpiA(name, TOOLBARCLASSNAMEA) == 0)
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
            // TRUE keeps the enumeration going; FALSE would stop it at the first window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&bars));
    return bars;
}

// One image of the list as a button shows it: drawn through its mask on the face colour.
testkit::Pixels ImageOnFace(HIMAGELIST hImages, int nImage)
{
    HDC hScreen = GetDC(nullptr);
    HDC hDC = CreateCompatibleDC(hScreen);
    // The bitmap is made compatible with the screen and not with hDC: a new memory DC holds a
    // monochrome bitmap, and one made to match it would lose the colours.
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, PICTURE_WIDTH, PICTURE_HEIGHT);
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    RECT all = {0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};
    // The face colour goes down first because drawing through the mask leaves the transparent
    // pixels as they were. Those pixels then equal FaceColour(), which is how the tests tell
    // background from picture.
    FillRect(hDC, &all, GetSysColorBrush(COLOR_BTNFACE));
    ImageList_Draw(hImages, nImage, hDC, 0, 0, ILD_NORMAL);
    // The bitmap has to leave the DC before DeleteObject can free it, and GDI also wants it
    // deselected before its bits are read.
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    testkit::Pixels pixels = testkit::BitmapPixels(hBitmap);
    DeleteObject(hBitmap);
    return pixels;
}

std::vector<ButtonPicture> ButtonPictures(HWND hBar)
{
    std::vector<ButtonPicture> pictures;
    auto hImages = reinterpret_cast<HIMAGELIST>(SendMessageA(hBar, TB_GETIMAGELIST, 0, 0));
    // The answer is null when the bar was given no disabled list, so it is tested before an image
    // is drawn from it.
    auto hDisabled = reinterpret_cast<HIMAGELIST>(SendMessageA(hBar, TB_GETDISABLEDIMAGELIST, 0, 0));
    const int nCount = static_cast<int>(SendMessageA(hBar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        TBBUTTON button = {};
        SendMessageA(hBar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        // A separator has no picture: its iBitmap holds a width, which would be taken for an image
        // index below.
        if (button.fsStyle & TBSTYLE_SEP)
            continue;
        // The same iBitmap indexes both lists, so the disabled list has to keep its images in the
        // order of the normal one.
        pictures.push_back({static_cast<UINT>(button.idCommand), ImageOnFace(hImages, button.iBitmap),
                            hDisabled ? ImageOnFace(hDisabled, button.iBitmap) : testkit::Pixels()});
    }
    return pictures;
}

DWORD FaceColour()
{
    // A COLORREF keeps red in its low byte, while Pixels keeps red at bit 16, so the channels are
    // swapped here. For example, RGB(10, 20, 30) is 0x1E140A as a COLORREF and comes back as
    // 0x0A141E.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return (DWORD(GetRValue(face)) << 16) | (DWORD(GetGValue(face)) << 8) | GetBValue(face);
}

int Channel(DWORD rgb, int shift)
{
    // Shift 16 gives red, 8 green and 0 blue. The result is signed so that callers can subtract
    // channels; DWORD differences would wrap round below zero.
    return static_cast<int>((rgb >> shift) & 0xFF);
}

// Pixels that are not a shade between the face and the picture's darkest colour: a single
// character drawn in one colour has none.
int PixelsOffTheInkShades(const testkit::Pixels& pixels, DWORD face)
{
    // The ink is the pixel with the smallest sum of channels. Starting from the face means that a
    // picture with nothing darker keeps the face as its ink, and its lighter colours then count as
    // off the shades.
    DWORD ink = face;
    for (DWORD p : pixels.rgb)
        if (Channel(p, 16) + Channel(p, 8) + Channel(p, 0) < Channel(ink, 16) + Channel(ink, 8) + Channel(ink, 0))
            ink = p;
    int off = 0;
    for (DWORD p : pixels.rgb) {
        double best = 1e9;
        // The line from face to ink is tried at 33 points and the nearest one kept. With face
        // (240, 240, 240) and black ink, a smoothed edge of (120, 120, 120) falls exactly on step
        // 16, while a red of (200, 0, 0) stays about 163 away from the nearest shade and is
        // counted.
        for (int step = 0; step <= 32; ++step) {
            double distance = 0;
            for (int shift : {16, 8, 0}) {
                const double shade = Channel(face, shift) + (Channel(ink, shift) - Channel(face, shift)) * step / 32.0;
                distance += (Channel(p, shift) - shade) * (Channel(p, shift) - shade);
            }
            best = std::min(best, distance);
        }
        // The distances are squared, so the limit of 40 is squared as well and no root is needed.
        off += best > 40 * 40 ? 1 : 0;
    }
    return off;
}

bool IsGrey(const testkit::Pixels& pixels)
{
    // Neighbouring channels may differ by up to 6, so red and blue may be 12 apart: (100, 106,
    // 112) still passes. An empty picture passes too, so callers check the size first.
    return std::all_of(pixels.rgb.begin(), pixels.rgb.end(), [](DWORD p) {
        return std::abs(Channel(p, 16) - Channel(p, 8)) <= 6 && std::abs(Channel(p, 8) - Channel(p, 0)) <= 6;
    });
}

// The pictures of every bar in rows, enabled above disabled, twice their size, for a person.
void WriteSheet(const std::vector<std::vector<ButtonPicture>>& bars, const char* pszName)
{
    // Each cell leaves a margin of one unscaled pixel on every side of its picture: (16 + 2) * 2 =
    // 36 wide and (15 + 2) * 2 = 34 high.
    const int scale = 2, cell = (PICTURE_WIDTH + 2) * scale, row = (PICTURE_HEIGHT + 2) * scale;
    size_t widest = 0;
    for (const auto& bar : bars)
        widest = std::max(widest, bar.size());
    testkit::Pixels sheet;
    sheet.width = static_cast<int>(widest) * cell;
    sheet.height = static_cast<int>(bars.size()) * row * 2;
    // The sheet starts in the face colour, so the margins and the unused ends of shorter bars look
    // like toolbar background.
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height, FaceColour());
    for (size_t b = 0; b < bars.size(); ++b)
        for (size_t n = 0; n < bars[b].size(); ++n)
            for (int half = 0; half < 2; ++half) {
                const testkit::Pixels& p = half == 0 ? bars[b][n].enabled : bars[b][n].disabled;
                // Each source pixel becomes a block of scale by scale. The disabled picture of
                // button 2 on bar 1, both counted from 0, starts at x = 2 * 36 + 2 = 74 and y = 68
                // + 34 + 2 = 104.
                for (int y = 0; y < p.height * scale; ++y)
                    for (int x = 0; x < p.width * scale; ++x)
                        sheet.rgb[static_cast<size_t>(static_cast<int>(b) * row * 2 + half * row + scale + y) * sheet.width +
                                  static_cast<int>(n) * cell + scale + x] = p.At(x / scale, y / scale);
            }
    testkit::WritePng(testkit::TestOutputPath(pszName), sheet);
}

} // namespace toolbarpictures

using namespace toolbarpictures;

TEST(ArtFiles, TheCommittedPicturesAreWhatTheShapeListsMake)
{
    art::PictureSet set;
    std::vector<art::ArtOutput> outputs;
    std::string error;
    ASSERT_TRUE(art::ReadArt(std::string(VX_SOURCE_DIR) + "\\vexlor6\\art", set, outputs, error)) << error;
    // Without a lower limit, an empty or shortened list would let the loop below pass with little
    // or nothing compared.
    ASSERT_GE(outputs.size(), 16u);
    for (const art::ArtOutput& output : outputs) {
        // The comparison is byte for byte over the whole file, so a picture that looks the same
        // but is encoded differently fails as well.
        const testkit::Bytes committed = testkit::ReadFileBytes(std::string(VX_SOURCE_DIR) + "\\" + output.file);
        EXPECT_TRUE(art::MakeArtFile(set, output) == committed)
            << output.file << " is not what its shapes make: run scripts/assets/make_pictures.sh";
    }
}

TEST(ArtFiles, ALineThatCannotBeReadIsNamedWithItsReason)
{
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"picture a 16 15\nrect 1 2 3 fill=ink\n", "t:2: rect needs 4 numbers"},
        {"rect 1 2 3 4 fill=ink\n", "t:1: a shape before the first picture"},
        {"picture a 16 15\nrect 1 2 3 4 fill=mauve\n", "unknown colour mauve"},
        {"picture a 16 15\nrect 1 2 3 4\n", "needs fill= or stroke="},
        {"picture a 16 15\nuse b\n", "use needs a picture defined before it"},
        {"picture a 16 15\n\npicture a 16 15\n", "t:3: picture a is defined twice"},
        {"picture a 16 15\ncurve 0 0 1 1 2 2 fill=ink\n", "curve needs"},
        {"picture a 16 15\nline 1 x 3 4 stroke=ink\n", "line takes numbers"},
        {"picture a 16 15\nsquiggle 1 2 stroke=ink\n", "unknown keyword squiggle"},
    };
    // A fresh set for each case keeps a picture defined by one text from counting as defined in
    // the next; ink is the one colour given in advance.
    for (const auto& c : cases) {
        art::PictureSet set;
        set.colours["ink"] = {0, 0, 0, 255};
        std::string error;
        EXPECT_FALSE(art::ReadPictureSource(set, c.text, "t", error)) << c.text;
        // The reason may be just a part of the message. Where it carries a line number, lines
        // count from 1 and blank ones are included, as the "t:3" case shows.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave " << error;
    }
}

TEST(ArtFiles, OutlinesRunThroughPixelCentresSoOnePixelLinesStayCrisp)
{
    art::PictureSet set;
    std::string error;
    ASSERT_TRUE(art::ReadPictureSource(set, "colour ink 10 20 30\npicture a 16 15\nrect 2 1 13 12 stroke=ink\n"
                                            "ellipse 7.5 6.5 3 3 fill=ink\n", "t", error)) << error;
    const std::vector<art::Rgba> pixels = art::RenderPicture(set.pictures.at("a"), 16, 15);
    // Pixels are stored row by row, 16 to a row.
    const auto alpha = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 16 + x].a; };
    // The outline with corners 2,1 and 13,12 fills columns 2 and 13 and rows 1 and 12 completely.
    // The neighbouring columns 1, 3 and 14 must stay empty, since a line lying between pixels
    // would spread half-covered over two of them.
    EXPECT_EQ(alpha(2, 5), 255);
    EXPECT_EQ(alpha(13, 5), 255);
    EXPECT_EQ(alpha(7, 1), 255);
    EXPECT_EQ(alpha(7, 12), 255);
    EXPECT_EQ(alpha(1, 5), 0);
    EXPECT_EQ(alpha(3, 5), 0);
    EXPECT_EQ(alpha(14, 5), 0);
    EXPECT_EQ(alpha(7, 6), 255);
    EXPECT_GT(alpha(4, 6), 0) << "a round edge is shaded";
    EXPECT_LT(alpha(4, 6), 255);
    EXPECT_EQ(pixels[static_cast<size_t>(5) * 16 + 2].r, 10);
}

TEST(ToolBarPictures, EveryButtonShowsAColouredPictureOfItsOwnAndAGreyOneWhenDisabled)
{
    ShellHost host;
    const DWORD face = FaceColour();
    std::vector<std::vector<ButtonPicture>> bars;
    // Holds the first picture met for each command, for comparing repeats and, at the end,
    // different commands.
    std::map<UINT, testkit::Pixels> byCommand;
    for (HWND hBar : ToolBarsOf(host.Frame().m_hWnd)) {
        bars.push_back(ButtonPictures(hBar));
        for (const ButtonPicture& button : bars.back()) {
            SCOPED_TRACE(::testing::Message() << "command " << button.nID);
            // More than 30 of the 16 * 15 = 240 pixels have to differ from the background.
            EXPECT_GT(button.enabled.rgb.size() - button.enabled.Count(face), 30u) << "blank";
            EXPECT_GE(PixelsOffTheInkShades(button.enabled, face), 4) << "one colour, as a character";
            // Later checks compare the two pictures, so a missing one ends the test here, before
            // the sheet is written.
            ASSERT_EQ(button.disabled.width, PICTURE_WIDTH) << "no disabled picture";
            EXPECT_GT(button.disabled.Differences(button.enabled), 20);
            EXPECT_TRUE(IsGrey(button.disabled));
            // emplace leaves an existing entry alone and returns it, so a command found on a
            // second bar is compared with its first picture; a new command is compared with itself
            // and gives 0.
            const auto seen = byCommand.emplace(button.nID, button.enabled);
            EXPECT_EQ(seen.first->second.Differences(button.enabled), 0) << "one command, two pictures";
        }
    }
    WriteSheet(bars, "toolbar_pictures.png");
    EXPECT_EQ(bars.size(), 14u);
    // The loop above checks just the buttons it finds, so a button that vanished from its bar
    // shows up here.
    for (const UINT nID : {57600u, 57643u, 32851u, 32789u, 32962u, 32817u, 32857u, 32862u, 32865u, 34001u, 34024u})
        EXPECT_EQ(byCommand.count(nID), 1u) << nID;
    // Starting b after a compares each pair of commands once and no command with itself.
    for (auto a = byCommand.begin(); a != byCommand.end(); ++a)
        for (auto b = std::next(a); b != byCommand.end(); ++b)
            EXPECT_GT(a->second.Differences(b->second), 8) << a->first << " and " << b->first << " look alike";
}

TEST(ProgramIcon, TheProgramCarriesItsIconInThreeSizesAndTheMainWindowShowsIt)
{
    HRSRC hGroup = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME), MAKEINTRESOURCEA(14));
    ASSERT_NE(hGroup, nullptr);
    const auto* pGroup = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, hGroup)));
    const DWORD nBytes = SizeofResource(nullptr, hGroup);
    // The group begins with a header of 6 bytes whose count is at offset 4, so the size is checked
    // before the count is read.
    ASSERT_GE(nBytes, 6u);
    const WORD nCount = *reinterpret_cast<const WORD*>(pGroup + 4);
    // Checked before the loop reads the entries: three of them need 6 + 3 * 14 = 48 bytes.
    ASSERT_GE(nBytes, 6u + nCount * 14u) << "an icon entry is 14 bytes";
    std::vector<int> sizes;
    // The first byte of an entry is the icon's width, so the widths are read at offsets 6, 20 and
    // 34, and their order in the group counts too.
    for (WORD i = 0; i < nCount; ++i)
        sizes.push_back(pGroup[6 + i * 14]);
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
    ShellHost host(false);
    const HICON hShown = reinterpret_cast<HICON>(GetClassLongPtrA(host.Frame().m_hWnd, GCLP_HICON));
    // LR_SHARED hands out the same handle for the same resource, which lets the handles be
    // compared below; a private copy would differ even with the same picture. A shared icon must
    // not be destroyed.
    const HICON hIcon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON,
                                                      0, 0, LR_DEFAULTSIZE | LR_SHARED));
    EXPECT_NE(hShown, nullptr);
    EXPECT_EQ(hShown, hIcon);
}

TEST(ToolBarPictures, TheMainWindowShowsItsBarsWithPictures)
{
    ShellHost host;
    host.Frame().ShowWindow(SW_SHOWMAXIMIZED);
    host.Frame().RecalcLayout();
    // Layout and painting are let through before the window is captured.
    host.Pump();
    const testkit::Pixels window = testkit::WindowPixels(host.Frame().m_hWnd);
    ASSERT_GT(window.width, 0);
    // The test asserts a non-empty capture and a written file; how the bars look is left to a
    // person.
    EXPECT_TRUE(testkit::WritePng(testkit::TestOutputPath("main_window_bars.png"), window));
}

TEST(WelcomePicture, TheAboutBoxShowsTheShippedPictureAboveItsRevisionDate)
{
    const testkit::Bytes picture =
        testkit::ReadFileBytes(std::string(VX_SOURCE_DIR) + "\\vexlor6\\install\\pictures\\welcome.bmp");
    // This object has to outlive DoModal, as the dialog looks for its picture while it opens.
    ProgramSettingsFile beside("welcome.bmp", std::string(picture.begin(), picture.end()));
    CAboutDlg about;
    testkit::Pixels shown;
    std::string revision;
    // DoModal blocks until the dialog closes, so the step does its captures first and presses OK
    // last.
    const testkit::DialogRun run = testkit::RunDialogScript([&] { return about.DoModal(); },
        {[&](HWND hDialog) {
             shown = testkit::ClientPixels(GetDlgItem(hDialog, IDC_ABOUT_PICTURE));
             const std::vector<char> text = testkit::ItemText(hDialog, IDC_ABOUT_REVISION);
             revision = text.data();
             testkit::WritePng(testkit::TestOutputPath("about_box.png"), testkit::WindowPixels(hDialog));
             testkit::ClickButton(hDialog, IDOK);
         }});
    EXPECT_EQ(run.stepsRun, 1u);
    EXPECT_EQ(revision, "修改日期:2002年11月21日");
    ASSERT_GT(shown.width, 100);
    // The picture fills the area: its navy sky at the top, its pale ground at the bottom.
    const DWORD top = shown.At(shown.width / 2, 2), bottom = shown.At(shown.width / 2, shown.height - 3);
    // Both ends are needed: an unpainted light grey area of (240, 240, 240) sums to 720 and would
    // pass for the ground, but its red of 240 fails as sky.
    EXPECT_LT(Channel(top, 16), 60);
    EXPECT_GT(Channel(top, 0), 100);
    EXPECT_GT(Channel(bottom, 16) + Channel(bottom, 8) + Channel(bottom, 0), 600);
}

TEST(WelcomePicture, AStartPictureNamedWithoutAFolderIsTheOneBesideTheSettings)
{
    CString settings;
    GetINIFileName(settings);
    // The + 1 keeps the backslash, so the file name can be appended directly.
    const std::string folder = static_cast<LPCSTR>(settings.Left(settings.ReverseFind('\\') + 1));
    EXPECT_EQ(std::string(static_cast<LPCSTR>(StartPicturePath("splash.bmp"))), folder + "splash.bmp");
    // An empty name, or one with a backslash, a slash or a drive colon, comes back unchanged.
    for (const char* pszKept : {"", "C:\\pictures\\splash.bmp", "pictures/splash.bmp", "D:splash.bmp"})
        EXPECT_EQ(std::string(static_cast<LPCSTR>(StartPicturePath(pszKept))), pszKept);
}

TEST(WelcomePicture, TheSplashWindowFillsItselfWithTheShippedPictureAndAClickClosesIt)
{
    ShellHost host(false);
    const testkit::Bytes picture =
        testkit::ReadFileBytes(std::string(VX_SOURCE_DIR) + "\\vexlor6\\install\\pictures\\splash.bmp");
    ProgramSettingsFile beside("splash.bmp", std::string(picture.begin(), picture.end()));
    CFile file;
    ASSERT_TRUE(file.Open(StartPicturePath("splash.bmp"), CFile::modeRead));
    auto* pSplash = new CSplashWnd(file, 60000);
    ASSERT_TRUE(pSplash->CreateEx(0, AfxRegisterWndClass(0), "AAA", WS_POPUP | WS_DLGFRAME | WS_VISIBLE, 0, 0, 400, 300,
                                  host.Frame().m_hWnd, nullptr));
    // The handle is kept so that the last check can ask about the window without touching pSplash
    // after the click.
    const HWND hSplash = pSplash->m_hWnd;
    ::UpdateWindow(hSplash);
    host.Pump();
    const testkit::Pixels shown = testkit::ClientPixels(hSplash);
    testkit::WritePng(testkit::TestOutputPath("splash.png"), testkit::WindowPixels(hSplash));
    ASSERT_GT(shown.width, 300);
    const DWORD top = shown.At(shown.width / 2, 2), bottom = shown.At(shown.width / 2, shown.height - 3);
    EXPECT_LT(Channel(top, 16), 60);
    EXPECT_GT(Channel(top, 0), 100);
    EXPECT_GT(Channel(bottom, 16) + Channel(bottom, 8) + Channel(bottom, 0), 600);
    ::SendMessageA(hSplash, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    // SendMessage returns after the click is handled, so the window must be gone already, with no
    // further messages pumped.
    EXPECT_FALSE(::IsWindow(hSplash));
}
