// The ruler in a real window: its ticks and numbers against the view's scale, its position
// mark, and guide lines dragged out of it into real views.
#include "ViewHost.h"

#include <panelkit/RulerWnd.h>

#include <gtest/gtest.h>
#include <testkit/WindowPixels.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using viewhost::ViewHost;

namespace rulerwndtest {

const DWORD RULER_GREY = 0xC0C0C0;
const DWORD BLACK = 0x000000;
const int RULER_THICKNESS = 24;
const int RULER_LENGTH = 400;

// A ruler on its own on the screen, as the child frame places one beside a view.
class RulerHost {
public:
    RulerHost(int nStyle, CPoint at)
    {
        m_Ruler.SetStyle(nStyle);
        const int w = nStyle == RULER_VERT ? RULER_THICKNESS : RULER_LENGTH;
        const int h = nStyle == RULER_VERT ? RULER_LENGTH : RULER_THICKNESS;
        m_Ruler.CreateEx(WS_EX_TOOLWINDOW, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(at.x, at.y, at.x + w, at.y + h),
                         nullptr, 0);
        m_Ruler.UpdateWindow();
    }
    ~RulerHost() { m_Ruler.DestroyWindow(); }

    CRulerWnd& Ruler() { return m_Ruler; }
    testkit::Pixels Pixels() { return testkit::ClientPixels(m_Ruler.m_hWnd); }

private:
    CRulerWnd m_Ruler;
};

double ScreenPixelsPerMM()
{
    HDC hScreen = GetDC(nullptr);
    const double ratio = static_cast<double>(GetDeviceCaps(hScreen, HORZRES)) / GetDeviceCaps(hScreen, HORZSIZE);
    ReleaseDC(nullptr, hScreen);
    return ratio;
}

struct Label {
    double dUser;
    const char* text;
};

struct ScaleCase {
    const char* name;
    int nStyle;
    double dScale;
    double dOrigin;
    int nDirect;
    double dStep;
    std::vector<Label> labels;
};

void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.name;
}

const ScaleCase SCALE_CASES[] = {
    {"actual_size_ticks_every_millimetre", RULER_HORZ, 1.0, 0.0, 1, 1.0, {{10, "10"}, {50, "50"}}},
    {"zoomed_out_by_ten_the_numbers_count_centimetres", RULER_HORZ, 0.1, 0.0, 1, 10.0, {{100, "10"}, {500, "50"}}},
    {"zoomed_in_by_ten_ticks_every_tenth", RULER_HORZ, 10.0, 0.0, 1, 0.1, {{1, "10"}, {5, "50"}}},
    {"direction_0_numbers_grow_toward_the_start", RULER_HORZ, 1.0, 50.0, 0, 1.0, {{40, "40"}, {10, "10"}}},
    {"vertical_ruler_from_a_negative_origin", RULER_VERT, 1.0, -20.0, 1, 1.0, {{-10, "10"}, {50, "50"}}},
};

// The pixel along the ruler where a user coordinate lies.
int PixelOf(const ScaleCase& c, double dUser, double dPixelsPerMM)
{
    const double e = c.nDirect == 1 ? dUser - c.dOrigin : c.dOrigin - dUser;
    return static_cast<int>(std::trunc(e * c.dScale * dPixelsPerMM + 0.5));
}

// The ruler's pixel at a place along it and across it.
DWORD At(const testkit::Pixels& pixels, int nStyle, int nAlong, int nAcross)
{
    return nStyle == RULER_VERT ? pixels.At(nAcross, nAlong) : pixels.At(nAlong, nAcross);
}

// The number as the ruler writes it, on a grey ruler of its own.
testkit::Pixels ReferenceLabel(const char* text, int nStyle, int f)
{
    const int w = nStyle == RULER_VERT ? RULER_THICKNESS : RULER_LENGTH;
    const int h = nStyle == RULER_VERT ? RULER_LENGTH : RULER_THICKNESS;
    HDC hScreen = GetDC(nullptr);
    HDC hDC = CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, w, h);
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOldBitmap = SelectObject(hDC, hBitmap);
    HBRUSH grey = CreateSolidBrush(RULER_GREY);
    RECT all = {0, 0, w, h};
    FillRect(hDC, &all, grey);
    DeleteObject(grey);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEVICE_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    HGDIOBJ hOldFont = SelectObject(hDC, font);
    SetBkMode(hDC, TRANSPARENT);
    if (nStyle == RULER_VERT)
        TextOutA(hDC, 0, f - 1, text, static_cast<int>(std::strlen(text)));
    else
        TextOutA(hDC, f + 1, 0, text, static_cast<int>(std::strlen(text)));
    SelectObject(hDC, hOldFont);
    DeleteObject(font);
    SelectObject(hDC, hOldBitmap);
    DeleteDC(hDC);
    testkit::Pixels pixels = testkit::BitmapPixels(hBitmap);
    DeleteObject(hBitmap);
    return pixels;
}

// Pixels of the label's place that differ from the reference: where the number stands,
// clear of its own tick (a horizontal ruler's text stays above a third of its height,
// where only the long ticks reach; a vertical ruler's next ticks start a third in).
int LabelDifferences(const testkit::Pixels& got, const testkit::Pixels& want, int nStyle, int f)
{
    int n = 0;
    for (int along = f - 1; along < f + 16; ++along) {
        for (int across = 0; across < RULER_THICKNESS / 3; ++across) {
            if (along < 0 || along >= RULER_LENGTH || along == f || (nStyle == RULER_HORZ && along < f))
                continue;
            n += At(got, nStyle, along, across) != At(want, nStyle, along, across);
        }
    }
    return n;
}

class RulerScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RulerScale, TicksAndNumbersFollowTheScale)
{
    const ScaleCase& c = GetParam();
    RulerHost host(c.nStyle, CPoint(700, 40));
    host.Ruler().SetOrgInfo(c.dScale, c.dOrigin, c.nDirect);
    EXPECT_DOUBLE_EQ(host.Ruler().GetTickStep(), c.dStep);
    const testkit::Pixels pixels = host.Pixels();
    const double ratio = ScreenPixelsPerMM();

    const int nAllTicks = RULER_THICKNESS - 3;
    const int nFifthTicks = RULER_THICKNESS / 2;
    const int nTenthTicks = RULER_THICKNESS / 3 - 1;
    int nTicks = 0;
    for (long long k = -1000; k <= 1000; ++k) {
        const int f = PixelOf(c, k * c.dStep, ratio);
        // The ticks start after the ruler's first pixel.
        if (f < 1 || f + 1 >= RULER_LENGTH)
            continue;
        ++nTicks;
        EXPECT_EQ(At(pixels, c.nStyle, f, nAllTicks), BLACK) << "tick " << k;
        EXPECT_EQ(At(pixels, c.nStyle, f + 1, nAllTicks), RULER_GREY) << "between ticks after " << k;
        EXPECT_EQ(At(pixels, c.nStyle, f, nFifthTicks) == BLACK, k % 5 == 0) << "tick " << k;
        if (k % 10 == 0) {
            EXPECT_EQ(At(pixels, c.nStyle, f, nTenthTicks), BLACK) << "tick " << k;
        }
    }
    EXPECT_GT(nTicks, 50);
    for (const Label& label : c.labels) {
        const int f = PixelOf(c, label.dUser, ratio);
        EXPECT_EQ(LabelDifferences(pixels, ReferenceLabel(label.text, c.nStyle, f), c.nStyle, f), 0)
            << "\"" << label.text << "\" at " << label.dUser << " mm";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RulerScale, ::testing::ValuesIn(SCALE_CASES),
                         ::testing::PrintToStringParamName());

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
