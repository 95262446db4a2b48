// The ruler in a real window: its ticks and numbers against the view's scale, its position
// mark, and guide lines dragged out of it into real views.
#include "ViewHost.h"

#include <panelkit/RulerWnd.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using viewhost::ViewHost;

namespace rulerwndtest {

const DWORD RULER_GREY = 0xC0C0C0;
const DWORD BLACK = 0x000000;
const int RULER_LENGTH = 400;

double ScreenPixelsPerMM()
{
    HDC hScreen = GetDC(nullptr);
    const double ratio = static_cast<double>(GetDeviceCaps(hScreen, HORZRES)) / GetDeviceCaps(hScreen, HORZSIZE);
    ReleaseDC(nullptr, hScreen);
    return ratio;
}

// The band of rulers and scroll bars the child frame gives them: 4 mm of the screen.
int RulerThickness()
{
    return static_cast<int>(std::trunc(4.0 * ScreenPixelsPerMM() + 0.5));
}

// A ruler on its own on the screen, as the child frame places one beside a view.
class RulerHost {
public:
    RulerHost(int nStyle, CPoint at) : m_nStyle(nStyle)
    {
        m_Ruler.SetStyle(nStyle);
        const int w = nStyle == RULER_VERT ? RulerThickness() : RULER_LENGTH;
        const int h = nStyle == RULER_VERT ? RULER_LENGTH : RulerThickness();
        m_Ruler.CreateEx(WS_EX_TOOLWINDOW, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(at.x, at.y, at.x + w, at.y + h),
                         nullptr, 0);
        m_Ruler.UpdateWindow();
    }
    ~RulerHost() { m_Ruler.DestroyWindow(); }

    CRulerWnd& Ruler() { return m_Ruler; }
    testkit::Pixels Pixels() { return testkit::ClientPixels(m_Ruler.m_hWnd); }
    int Style() const { return m_nStyle; }

private:
    CRulerWnd m_Ruler;
    int m_nStyle;
};

// What a ruler shows: its scale, the user coordinate at its start and its direction.
struct RulerView {
    double dScale;
    double dOrigin;
    int nDirect;
};

// The pixel along the ruler where a user coordinate lies.
int PixelOf(const RulerView& v, double dUser, double dPixelsPerMM)
{
    const double e = v.nDirect == 1 ? dUser - v.dOrigin : v.dOrigin - dUser;
    return static_cast<int>(std::trunc(e * v.dScale * dPixelsPerMM + 0.5));
}

// The ruler's pixel at a place along it and across it.
DWORD At(const testkit::Pixels& pixels, int nStyle, int nAlong, int nAcross)
{
    return nStyle == RULER_VERT ? pixels.At(nAcross, nAlong) : pixels.At(nAlong, nAcross);
}

// Pixels touching one another (also corner to corner) that are not the ruler's grey: ticks and
// the digits of numbers.
struct Ink {
    int nAlongMin = INT_MAX;
    int nAlongMax = INT_MIN;
    int nAcrossMin = INT_MAX;
    int nAcrossMax = INT_MIN;

    void Add(int nAlong, int nAcross)
    {
        nAlongMin = std::min(nAlongMin, nAlong);
        nAlongMax = std::max(nAlongMax, nAlong);
        nAcrossMin = std::min(nAcrossMin, nAcross);
        nAcrossMax = std::max(nAcrossMax, nAcross);
    }
    void Add(const Ink& other)
    {
        Add(other.nAlongMin, other.nAcrossMin);
        Add(other.nAlongMax, other.nAcrossMax);
    }
};

std::vector<Ink> InkPieces(const testkit::Pixels& pixels, int nStyle)
{
    const int nLength = nStyle == RULER_VERT ? pixels.height : pixels.width;
    const int nThickness = nStyle == RULER_VERT ? pixels.width : pixels.height;
    std::vector<char> seen(static_cast<size_t>(nLength) * nThickness, 0);
    std::vector<Ink> pieces;
    for (int along = 0; along < nLength; ++along) {
        for (int across = 0; across < nThickness; ++across) {
            if (seen[along * nThickness + across] || At(pixels, nStyle, along, across) == RULER_GREY)
                continue;
            Ink piece;
            std::vector<std::pair<int, int>> open = {{along, across}};
            seen[along * nThickness + across] = 1;
            while (!open.empty()) {
                const auto [a, c] = open.back();
                open.pop_back();
                piece.Add(a, c);
                for (int da = -1; da <= 1; ++da) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int na = a + da, nc = c + dc;
                        if (na < 0 || na >= nLength || nc < 0 || nc >= nThickness || seen[na * nThickness + nc] ||
                            At(pixels, nStyle, na, nc) == RULER_GREY)
                            continue;
                        seen[na * nThickness + nc] = 1;
                        open.emplace_back(na, nc);
                    }
                }
            }
            pieces.push_back(piece);
        }
    }
    return pieces;
}

// A tick is a line one pixel wide that reaches the ruler's inner side.
bool IsTick(const Ink& piece, int nThickness)
{
    return piece.nAlongMin == piece.nAlongMax && piece.nAcrossMax == nThickness - 3;
}

// The digits' pieces, joined into one box per number.
std::vector<Ink> Numbers(const std::vector<Ink>& pieces, int nThickness)
{
    std::vector<Ink> digits;
    for (const Ink& piece : pieces) {
        if (!IsTick(piece, nThickness))
            digits.push_back(piece);
    }
    std::sort(digits.begin(), digits.end(), [](const Ink& a, const Ink& b) { return a.nAlongMin < b.nAlongMin; });
    std::vector<Ink> numbers;
    for (const Ink& digit : digits) {
        if (!numbers.empty() && digit.nAlongMin <= numbers.back().nAlongMax + 4)
            numbers.back().Add(digit);
        else
            numbers.push_back(digit);
    }
    return numbers;
}

// The number as the ruler's font writes it, turned as the vertical ruler turns it, on the
// ruler's grey: its pixels and the box of its ink.
struct Written {
    testkit::Pixels pixels;
    Ink box;
};

Written WrittenAlone(const std::string& text, int nStyle)
{
    const int nRoom = 200;
    const int w = nStyle == RULER_VERT ? 40 : nRoom;
    const int h = nStyle == RULER_VERT ? nRoom : 40;
    HDC hScreen = GetDC(nullptr);
    HDC hDC = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, w, h);
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOldBitmap = SelectObject(hDC, hBitmap);
    HBRUSH grey = CreateSolidBrush(RULER_GREY);
    RECT all = {0, 0, w, h};
    FillRect(hDC, &all, grey);
    DeleteObject(grey);
    const int nTurned = nStyle == RULER_VERT ? 900 : 0;
    HFONT font = CreateFontA(-11, 0, nTurned, nTurned, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEVICE_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    HGDIOBJ hOldFont = SelectObject(hDC, font);
    SetBkMode(hDC, TRANSPARENT);
    TextOutA(hDC, 10, nStyle == RULER_VERT ? nRoom - 10 : 10, text.c_str(), static_cast<int>(text.size()));
    SelectObject(hDC, hOldFont);
    DeleteObject(font);
    SelectObject(hDC, hOldBitmap);
    DeleteDC(hDC);
    Written written = {testkit::BitmapPixels(hBitmap), Ink()};
    DeleteObject(hBitmap);
    for (const Ink& piece : InkPieces(written.pixels, nStyle))
        written.box.Add(piece);
    return written;
}

// Whether the number's box on the ruler holds exactly the text's ink.
bool WrittenWhole(const testkit::Pixels& ruler, int nStyle, const Ink& number, const std::string& text)
{
    const Written alone = WrittenAlone(text, nStyle);
    if (alone.box.nAlongMax - alone.box.nAlongMin != number.nAlongMax - number.nAlongMin ||
        alone.box.nAcrossMax - alone.box.nAcrossMin != number.nAcrossMax - number.nAcrossMin)
        return false;
    for (int a = 0; a <= number.nAlongMax - number.nAlongMin; ++a) {
        for (int c = 0; c <= number.nAcrossMax - number.nAcrossMin; ++c) {
            if (At(ruler, nStyle, number.nAlongMin + a, number.nAcrossMin + c) !=
                At(alone.pixels, nStyle, alone.box.nAlongMin + a, alone.box.nAcrossMin + c))
                return false;
        }
    }
    return true;
}

// The ticks the ruler shows, by their pixel along it: those from its start on.
std::map<int, long long> TickPixels(const RulerView& v, double dStep, double dPixelsPerMM)
{
    std::map<int, long long> ticks;
    const double dLength = RULER_LENGTH / dPixelsPerMM / v.dScale;
    const long long kStart = static_cast<long long>(std::floor((v.nDirect == 1 ? v.dOrigin : v.dOrigin - dLength) / dStep));
    for (long long k = kStart - 1; k <= kStart + static_cast<long long>(dLength / dStep) + 2; ++k) {
        const double e = v.nDirect == 1 ? k * dStep - v.dOrigin : v.dOrigin - k * dStep;
        const int f = PixelOf(v, k * dStep, dPixelsPerMM);
        if (e >= 0.0 && f < RULER_LENGTH)
            ticks[f] = k;
    }
    return ticks;
}

// Everything wrong with the numbers and ticks of one ruler, one line each.
std::vector<std::string> RulerFaults(RulerHost& host, const RulerView& v, int* pNumbers)
{
    host.Ruler().SetOrgInfo(v.dScale, v.dOrigin, v.nDirect);
    const testkit::Pixels pixels = host.Pixels();
    const int nStyle = host.Style();
    const int nThickness = RulerThickness();
    const std::map<int, long long> ticks = TickPixels(v, host.Ruler().GetTickStep(), ScreenPixelsPerMM());
    const std::vector<Ink> pieces = InkPieces(pixels, nStyle);
    const std::vector<Ink> numbers = Numbers(pieces, nThickness);
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what, int nAlong) { faults.push_back(what + " at " + std::to_string(nAlong)); };
    for (const Ink& number : numbers) {
        // The number stands right after its tick, one of every tenth; other ticks may pass
        // under it.
        auto tick = ticks.lower_bound(number.nAlongMin);
        while (tick != ticks.begin() && (--tick)->second % 10 != 0 && tick->first > number.nAlongMin - 6) {
        }
        if (tick == ticks.end() || tick->first >= number.nAlongMin || tick->first < number.nAlongMin - 6 ||
            tick->second % 10 != 0) {
            fault("a number without its tick", number.nAlongMin);
            continue;
        }
        const std::string text = std::to_string(std::llabs(tick->second));
        if (number.nAcrossMin < 1 || number.nAcrossMax >= nThickness - 3 || number.nAlongMax >= RULER_LENGTH - 1)
            fault("\"" + text + "\" not inside the ruler or run into by a tick", number.nAlongMin);
        else if (!WrittenWhole(pixels, nStyle, number, text))
            fault("\"" + text + "\" not whole", number.nAlongMin);
        for (const Ink& piece : pieces) {
            if (IsTick(piece, nThickness) && piece.nAlongMin >= number.nAlongMin - 1 &&
                piece.nAlongMin <= number.nAlongMax + 1 && piece.nAcrossMin <= number.nAcrossMax + 1)
                fault("a tick through \"" + text + "\"", piece.nAlongMin);
        }
    }
    // Each tick is where the scale puts it, as long as it is, but shorter under a number.
    for (const auto& [f, k] : ticks) {
        // A tick on the ruler's start may lie there or just before it.
        if (f == 0 || f >= RULER_LENGTH - 1)
            continue;
        const auto piece = std::find_if(pieces.begin(), pieces.end(), [&, f = f](const Ink& p) {
            return IsTick(p, nThickness) && p.nAlongMin == f;
        });
        if (piece == pieces.end()) {
            fault("tick " + std::to_string(k) + " missing", f);
            continue;
        }
        // The room of a number reaches a little beyond its ink.
        const bool bUnderNumber = std::any_of(numbers.begin(), numbers.end(), [&, f = f](const Ink& n) {
            return f >= n.nAlongMin - 3 && f <= n.nAlongMax + 3;
        });
        const int nFrom = k % 10 == 0 ? 0 : k % 5 == 0 ? nThickness / 3 : 2 * nThickness / 3;
        if (!bUnderNumber && piece->nAcrossMin != nFrom)
            fault("tick " + std::to_string(k) + " of the wrong length", f);
    }
    *pNumbers += static_cast<int>(numbers.size());
    return faults;
}

struct StepCase {
    const char* name;
    int nStyle;
    RulerView view;
    double dStep;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

const StepCase STEP_CASES[] = {
    {"actual_size_ticks_every_millimetre", RULER_HORZ, {1.0, 0.0, 1}, 1.0},
    {"zoomed_out_by_ten_the_numbers_count_centimetres", RULER_HORZ, {0.1, 0.0, 1}, 10.0},
    {"zoomed_in_by_ten_ticks_every_tenth", RULER_HORZ, {10.0, 0.0, 1}, 0.1},
    {"direction_0_numbers_grow_toward_the_start", RULER_HORZ, {1.0, 50.0, 0}, 1.0},
    {"vertical_ruler_from_a_negative_origin", RULER_VERT, {1.0, -20.0, 1}, 1.0},
};

class RulerScale : public ::testing::TestWithParam<StepCase> {};

TEST_P(RulerScale, TicksAndNumbersFollowTheScale)
{
    const StepCase& c = GetParam();
    RulerHost host(c.nStyle, CPoint(700, 40));
    int nNumbers = 0;
    EXPECT_EQ(RulerFaults(host, c.view, &nNumbers), std::vector<std::string>());
    EXPECT_DOUBLE_EQ(host.Ruler().GetTickStep(), c.dStep);
    EXPECT_GE(nNumbers, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, RulerScale, ::testing::ValuesIn(STEP_CASES), ::testing::PrintToStringParamName());

// The picture three times as large, for a person to look at.
testkit::Pixels Enlarged(const testkit::Pixels& pixels)
{
    testkit::Pixels large;
    large.width = pixels.width * 3;
    large.height = pixels.height * 3;
    large.rgb.resize(static_cast<size_t>(large.width) * large.height);
    for (int y = 0; y < large.height; ++y) {
        for (int x = 0; x < large.width; ++x)
            large.rgb[static_cast<size_t>(y) * large.width + x] = pixels.At(x / 3, y / 3);
    }
    return large;
}

// Every zoom step of the view, from the largest to the smallest scale, the named steps of the
// zoom menu among them; on a page's start, around 100 mm and far along a roll of vinyl, both
// ways.
TEST(RulerNumbers, WholeInsideTheRulerAndClearOfTheTicksAtEveryZoomStep)
{
    std::vector<double> scales = {0.5, 0.75, 1.0, 1.2, 1.5};
    for (double dScale = 512.0; dScale >= 1.0 / 256; dScale /= 2)
        scales.push_back(dScale);
    int nNumbers = 0;
    for (int nStyle : {RULER_HORZ, RULER_VERT}) {
        RulerHost host(nStyle, CPoint(700, 40));
        for (double dScale : scales) {
            for (double dOrigin : {-12.5, 95.0, 49950.0}) {
                for (int nDirect : {1, 0}) {
                    const RulerView view = {dScale, dOrigin, nDirect};
                    EXPECT_EQ(RulerFaults(host, view, &nNumbers), std::vector<std::string>())
                        << (nStyle == RULER_VERT ? "vertical" : "horizontal") << " ruler, scale " << dScale
                        << ", from " << dOrigin << (nDirect ? " on" : " back");
                }
            }
        }
        // At full size, 95 mm from the start: 100 to 130 mm, as a person sees them.
        host.Ruler().SetOrgInfo(1.0, 95.0, 1);
        testkit::WritePng(testkit::TestOutputPath(nStyle == RULER_VERT ? "ruler_vertical_100mm.png"
                                                                       : "ruler_horizontal_100mm.png"),
                          Enlarged(host.Pixels()));
    }
    EXPECT_GT(nNumbers, 500);
}

// Columns (rows on a vertical ruler) of the stem of the mark: the pixels that changed in
// the ruler's first line across.
std::vector<int> MarkStem(const testkit::Pixels& before, const testkit::Pixels& after, int nStyle)
{
    std::vector<int> stem;
    for (int along = 0; along < RULER_LENGTH; ++along) {
        if (At(before, nStyle, along, 1) != At(after, nStyle, along, 1))
            stem.push_back(along);
    }
    return stem;
}

TEST(RulerMark, DrawnTwiceTheMarkLeavesTheRulerAsItWas)
{
    RulerHost host(RULER_HORZ, CPoint(700, 40));
    host.Ruler().SetOrgInfo(1.0, 0.0, 1);
    const testkit::Pixels clean = host.Pixels();
    {
        CClientDC dc(&host.Ruler());
        host.Ruler().DrawPosFlag(&dc, 30.0);
        EXPECT_GT(host.Pixels().Differences(clean), 0);
        host.Ruler().DrawPosFlag(&dc, 30.0);
    }
    EXPECT_EQ(host.Pixels().Differences(clean), 0);

    host.Ruler().SetCurPos(30.0);
    const testkit::Pixels once = host.Pixels();
    host.Ruler().SetCurPos(30.0);
    EXPECT_EQ(host.Pixels().Differences(once), 0);
    EXPECT_EQ(MarkStem(clean, once, RULER_HORZ).size(), 1u);
}

TEST(RulerMark, FollowsThePositionInTheRulersDirection)
{
    const double ratio = ScreenPixelsPerMM();
    const struct {
        int nDirect;
        double dOrigin;
    } cases[] = {{1, 0.0}, {0, 100.0}};
    for (const auto& c : cases) {
        RulerHost host(RULER_HORZ, CPoint(700, 40));
        host.Ruler().SetOrgInfo(1.0, c.dOrigin, c.nDirect);
        const testkit::Pixels clean = host.Pixels();
        std::vector<int> stems;
        for (double position : {20.0, 40.0}) {
            host.Ruler().SetCurPos(position);
            const std::vector<int> stem = MarkStem(clean, host.Pixels(), RULER_HORZ);
            ASSERT_EQ(stem.size(), 1u) << "direction " << c.nDirect << " at " << position;
            EXPECT_EQ(stem[0], static_cast<int>(std::trunc(std::fabs(position - c.dOrigin) * ratio)));
            stems.push_back(stem[0]);
        }
        EXPECT_EQ(stems[1] > stems[0], c.nDirect == 1) << "direction " << c.nDirect;
        // A repaint keeps the mark where it is.
        const testkit::Pixels marked = host.Pixels();
        host.Ruler().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(host.Pixels().Differences(marked), 0);
    }
}

enum Place { IN_A, IN_B, OUTSIDE };

struct DragCase {
    const char* name;
    std::vector<Place> moves;
    Place release;
    size_t nLinesA;
    size_t nLinesB;
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name;
}

const DragCase DRAG_CASES[] = {
    {"released_in_a_view_adds_the_line_there", {IN_A, IN_A}, IN_A, 1, 0},
    {"released_outside_every_view_adds_none_and_leaves_no_line", {IN_A, OUTSIDE}, OUTSIDE, 0, 0},
    {"moving_on_to_another_view_takes_the_preview_along", {IN_A, IN_B}, IN_B, 0, 1},
    {"through_two_views_and_out_leaves_no_line_in_either", {IN_A, IN_B, OUTSIDE}, OUTSIDE, 0, 0},
};

// Client points of the two views, and a place on the screen that no view covers.
const CPoint POINT_IN_A(120, 200);
const CPoint POINT_IN_B(80, 150);
const CPoint SCREEN_OUTSIDE(1000, 900);

size_t HorizontalLines(ViewHost& host)
{
    CArray<double, double> lines;
    host.Doc().m_HintLineSet.GetHintLinePos(lines, 1);
    return static_cast<size_t>(lines.GetSize());
}

class RulerDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(RulerDrag, DraggingAGuideLineOutOfTheRuler)
{
    const DragCase& c = GetParam();
    ViewHost a(640, 480);
    ViewHost b(400, 300);
    b.Frame().SetWindowPos(nullptr, 700, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    b.Pump();
    RulerHost ruler(RULER_HORZ, CPoint(700, 600));
    ruler.Ruler().SetOrgInfo(1.0, 0.0, 1);
    const testkit::Pixels cleanA = testkit::ClientPixels(a.ViewWnd());
    const testkit::Pixels cleanB = testkit::ClientPixels(b.ViewWnd());

    // Where the mouse is, in the ruler's client coordinates (the ruler holds the capture).
    auto rulerPoint = [&](Place place) {
        CPoint screen = SCREEN_OUTSIDE;
        if (place != OUTSIDE) {
            screen = place == IN_A ? POINT_IN_A : POINT_IN_B;
            ::ClientToScreen(place == IN_A ? a.ViewWnd() : b.ViewWnd(), &screen);
        }
        ruler.Ruler().ScreenToClient(&screen);
        return MAKELPARAM(screen.x, screen.y);
    };
    HWND hRuler = ruler.Ruler().m_hWnd;
    SendMessageA(hRuler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    for (Place place : c.moves)
        SendMessageA(hRuler, WM_MOUSEMOVE, MK_LBUTTON, rulerPoint(place));
    SendMessageA(hRuler, WM_LBUTTONUP, 0, rulerPoint(c.release));
    a.Pump();

    EXPECT_EQ(HorizontalLines(a), c.nLinesA);
    EXPECT_EQ(HorizontalLines(b), c.nLinesB);
    EXPECT_EQ(a.Doc().IsModified() != 0, c.nLinesA > 0) << "a guide line added is a change to the document";
    EXPECT_EQ(b.Doc().IsModified() != 0, c.nLinesB > 0) << "a guide line added is a change to the document";
    EXPECT_EQ(GetCapture(), nullptr);
    if (c.nLinesA == 0) {
        EXPECT_EQ(testkit::ClientPixels(a.ViewWnd()).Differences(cleanA), 0) << "a stray line in view A";
    }
    if (c.nLinesB == 0) {
        EXPECT_EQ(testkit::ClientPixels(b.ViewWnd()).Differences(cleanB), 0) << "a stray line in view B";
    }
    for (ViewHost* host : {&a, &b}) {
        if (HorizontalLines(*host) == 0)
            continue;
        const CPoint at = host == &a ? POINT_IN_A : POINT_IN_B;
        const CDPoint page = host->View().GetDrawOutput()->CPtoPP(at);
        EXPECT_NEAR(host->Doc().m_HintLineSet.GetHintLinePos(0, 1), page.y, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RulerDrag, ::testing::ValuesIn(DRAG_CASES),
                         ::testing::PrintToStringParamName());

} // namespace rulerwndtest
