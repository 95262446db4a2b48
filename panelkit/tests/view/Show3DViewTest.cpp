// The realistic 3D view drawing through OpenGL: a V-carved letter rendered and read back,
// the camera's limits, the commands that move and turn the scene, and records whose counts
// do not fit their arrays.
#include "View3DHost.h"

#include "PanelkitRes.h"

#include <geomstore/LinePointArray.h>
#include <gtest/gtest.h>
#include <testkit/DialogDriver.h>

#include <algorithm>
#include <cmath>

namespace show3dviewtest {

using view3dhost::View3DHost;

const int CLIENT = 320;
// The background of the scene. Any pixel that differs from it counts as drawn.
const DWORD BLACK = 0x000000;
const CDPoint PAGE_MIDDLE(30, 30);

// The page point under a window pixel on the material's top, by the matrices of the last scene.
struct TopPlane {
    GLdouble model[16];
    GLdouble projection[16];
    GLint viewport[4];
    double dTopZ;
    C3DDPoint centre;
    // Page units per scene unit. A page of 60 gives 12, so the page spans 5 units in the scene.
    double g;

    TopPlane(CRealShowView& view, double dPage)
    {
        // The glGet calls read whichever context is current, so the view's own must be selected
        // first. The matrices are those the last draw left behind, so construct this after
        // DrawScene.
        view.MakeCurrent();
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        centre = view.GetCentre();
        g = dPage / 5.0;
        // The material's top is page depth 0. It is taken relative to the view's centre, scaled to
        // the scene and given the sign of the depth direction, so it follows a switch between
        // front and back.
        dTopZ = view.GetDepthDirection() * (0.0 - centre.z) / g;
    }

    // Unprojects the pixel at the near and the far depth, which gives two points on its line of
    // sight, then cuts that line with the plane z = dTopZ. The line must not run parallel to the
    // plane, or the division for t has a zero divisor.
    CDPoint PageAt(int x, int y) const
    {
        // OpenGL counts window rows from the bottom and the pixel's middle is wanted: row 0 of a
        // viewport 320 high becomes 319.5.
        const double wy = viewport[3] - 1 - y + 0.5;
        GLdouble a[3];
        GLdouble b[3];
        gluUnProject(x + 0.5, wy, 0.0, model, projection, viewport, &a[0], &a[1], &a[2]);
        gluUnProject(x + 0.5, wy, 1.0, model, projection, viewport, &b[0], &b[1], &b[2]);
        const double t = (dTopZ - a[2]) / (b[2] - a[2]);
        const double sx = a[0] + t * (b[0] - a[0]);
        const double sy = a[1] + t * (b[1] - a[1]);
        // Undoes the scene's scaling, shift and flipped y. With g = 12 and the centre at (30, 30),
        // the scene point (1, 1) is the page point (42, 18).
        return CDPoint(sx * g + centre.x, -sy * g + centre.y);
    }
};

// The letter's outline as polygons, for inside tests and distances.
class Outline {
public:
    // Flattens the figures of each ring into a list of points and keeps one polygon per ring, so
    // holes stay separate polygons.
    explicit Outline(CRingArray& rings)
    {
        CFigureArray figs;
        for (int r = 0; r < rings.GetRingNumbers(); ++r) {
            rings.GetRing(figs, r);
            CArray<CDPoint, CDPoint> points;
            GetLinePointArray(points, figs, 0.01, 0);
            m_Polys.emplace_back(points.GetData(), points.GetData() + points.GetSize());
        }
    }
    // Even-odd test: counts the edges crossed by a line from p to the right, over all rings
    // together. A point in a hole crosses an even number and so comes out as outside.
    bool Inside(const CDPoint& p) const
    {
        bool in = false;
        for (const auto& poly : m_Polys) {
            // j trails i and starts at the last point, so the closing edge is tested too. For an
            // empty polygon the start value of j wraps round, but the loop body does not run.
            for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                // The edge's ends must lie on different sides of p.y. This counts a shared vertex
                // once and skips horizontal edges, whose zero height would otherwise be the
                // divisor below.
                if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
                    p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
                    in = !in;
            }
        }
        return in;
    }
    double Distance(const CDPoint& p) const
    {
        // Stays the result when there is no segment to measure.
        double best = 1e300;
        for (const auto& poly : m_Polys) {
            for (size_t i = 1; i < poly.size(); ++i) {
                const CDPoint d = poly[i] - poly[i - 1];
                const double len2 = d.x * d.x + d.y * d.y;
                // The fraction along the segment at which p projects onto it. Repeated points give
                // a segment of no length, for which 0 avoids the division.
                double u = len2 > 0 ? ((p.x - poly[i - 1].x) * d.x + (p.y - poly[i - 1].y) * d.y) / len2 : 0;
                // Beyond the ends the nearest point is the end itself. For the segment (0, 0) to
                // (10, 0) and p = (13, 4), u is 1.3, becomes 1, and the distance is 5.
                u = u < 0 ? 0 : (u > 1 ? 1 : u);
                const CDPoint q(poly[i - 1].x + u * d.x, poly[i - 1].y + u * d.y);
                best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
            }
        }
        return best;
    }

private:
    std::vector<std::vector<CDPoint>> m_Polys;
};

TEST(Show3DView, VCarvedLetterIsLitWhereItIsEngravedAndNowhereElse)
{
    View3DHost host(CLIENT, CLIENT);
    // Without a rendering context there is no picture to judge, so the test stops here.
    ASSERT_NE(host.View().GetRenderingContext(), nullptr);
    host.Doc().ChangePageSize(60.0, 60.0);
    CRingArray letter;
    ASSERT_TRUE(view3dhost::TextRings(letter, "Liberation Sans", "R", 40.0, PAGE_MIDDLE));
    host.AddCarved(letter, 10.0);
    host.LookDown(7.0f);
    host.View().DrawScene();
    const testkit::Pixels shown = host.Shown();
    testkit::WritePng(testkit::TestOutputPath("show3d_vcarved_letter.png"), shown);

    // Must follow DrawScene, whose matrices it reads.
    const TopPlane top(host.View(), 60.0);
    const Outline outline(letter);
    // Page millimetres per pixel on the top plane, for a band of two pixels along the outline.
    const double band = 2.0 * (top.PageAt(1, 0).x - top.PageAt(0, 0).x);
    int litInside = 0, inside = 0, litOutside = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const CDPoint p = top.PageAt(x, y);
            // Pixels on the outline may fall to either side, so a narrow band along it is left out
            // of both counts.
            if (outline.Distance(p) < band)
                continue;
            const bool lit = shown.At(x, y) != BLACK;
            if (outline.Inside(p)) {
                ++inside;
                litInside += lit;
            } else {
                litOutside += lit;
            }
        }
    }
    // Keeps the next check from passing on an empty set of pixels. Outside the letter no pixel may
    // be lit at all, so an axis line showing there would fail the test as well.
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(litInside, inside);
    EXPECT_EQ(litOutside, 0);
}

// Counts of the pixels by colour: black, the three axis colours, anything else.
struct AxisPixels {
    int black = 0;
    int axes[3] = {0, 0, 0};
    int other = 0;
};

AxisPixels CountAxisPixels(const testkit::Pixels& shown)
{
    AxisPixels count;
    // Only these exact values count as axes. A shaded or blended pixel, even one unit off, goes
    // into other.
    const DWORD axisColours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (DWORD p : shown.rgb) {
        if (p == BLACK) {
            ++count.black;
            continue;
        }
        bool bAxis = false;
        for (int i = 0; i < 3; ++i) {
            if (p == axisColours[i]) {
                ++count.axes[i];
                bAxis = true;
            }
        }
        count.other += !bAxis;
    }
    return count;
}

TEST(Show3DView, ADocumentWithoutEngravingShowsTheAxesOnBlackOnly)
{
    View3DHost host(CLIENT, CLIENT);
    host.Doc().ChangePageSize(60.0, 60.0);
    host.View().DrawScene();
    const AxisPixels shown = CountAxisPixels(host.Shown());
    EXPECT_EQ(shown.other, 0);
    for (int axis : shown.axes)
        EXPECT_GT(axis, 10);
    // The command hides the axes, after which all 320 * 320 = 102400 pixels must be black.
    host.View().SendMessage(WM_COMMAND, ID_VIEW3D_AXES);
    EXPECT_EQ(CountAxisPixels(host.Shown()).black, CLIENT * CLIENT);
}

// The camera's steps and limits, the centre's steps within the page, the depth direction.
TEST(Show3DView, CameraAndCentreStayWithinTheirLimits)
{
    View3DHost host(CLIENT, CLIENT);
    // The centre is expected at x = 30 and y = 20 further down, so the first argument is the
    // page's extent along y and the second the one along x.
    host.Doc().ChangePageSize(40.0, 60.0);
    CRealShowView& view = host.View();
    EXPECT_DOUBLE_EQ(view.GetCameraDistance(), 40.0);
    // Each step adds a fiftieth: 40, 40.8, 41.616 and so on. A step that would reach 200 sets 190
    // instead, and from there 193.8 and 197.676 lead back to 190, so 200 rounds pass the limit
    // many times.
    for (int i = 0; i < 200; ++i) {
        const double before = view.GetCameraDistance();
        view.SendMessage(WM_COMMAND, ID_VIEW3D_FARTHER);
        const double step = before + before / 50;
        ASSERT_DOUBLE_EQ(view.GetCameraDistance(), step >= 200.0 ? 190.0 : step) << i;
    }
    // Enough steps to reach the lower limit from any distance the loop above can leave; there the
    // distance stays at 2.
    for (int i = 0; i < 300; ++i)
        view.SendMessage(WM_COMMAND, ID_VIEW3D_NEARER);
    EXPECT_DOUBLE_EQ(view.GetCameraDistance(), 2.0);

    view.SendMessage(V3M_RECENTRE);
    EXPECT_DOUBLE_EQ(view.GetCentre().x, 30.0);
    EXPECT_DOUBLE_EQ(view.GetCentre().y, 20.0);
    // Moving the scene left moves the centre right, by a fiftieth of the page width: 60 / 50 =
    // 1.2.
    view.SendMessage(WM_COMMAND, ID_VIEW3D_MOVELEFT);
    EXPECT_DOUBLE_EQ(view.GetCentre().x, 31.2);
    // Thirty more steps would lead to 67.2, so the centre must stop at the page edge, 60.
    for (int i = 0; i < 30; ++i)
        view.SendMessage(WM_COMMAND, ID_VIEW3D_MOVELEFT);
    EXPECT_DOUBLE_EQ(view.GetCentre().x, 60.0);
    // The vertical step is 40 / 50 = 0.8. Thirty of them would take 24 from a centre at 20, so it
    // stops at 0, and one step up then gives 0.8.
    for (int i = 0; i < 30; ++i)
        view.SendMessage(WM_COMMAND, ID_VIEW3D_MOVEDOWN);
    EXPECT_DOUBLE_EQ(view.GetCentre().y, 0.0);
    view.SendMessage(WM_COMMAND, ID_VIEW3D_MOVEUP);
    EXPECT_DOUBLE_EQ(view.GetCentre().y, 0.8);

    view.SendMessage(WM_COMMAND, ID_VIEW3D_BACK);
    EXPECT_EQ(view.GetDepthDirection(), 1);
    view.SendMessage(WM_COMMAND, ID_VIEW3D_FRONT);
    EXPECT_EQ(view.GetDepthDirection(), -1);
}

// Seen from the back the relief comes toward the camera: the picture of the letter changes,
// its outline does not.
TEST(Show3DView, FromTheBackTheReliefIsMirroredInDepth)
{
    View3DHost host(CLIENT, CLIENT);
    host.Doc().ChangePageSize(60.0, 60.0);
    CRingArray letter;
    ASSERT_TRUE(view3dhost::TextRings(letter, "Liberation Sans", "O", 40.0, PAGE_MIDDLE));
    host.AddCarved(letter, 10.0);
    host.LookDown(7.0f);
    host.View().DrawScene();
    const testkit::Pixels front = host.Shown();
    host.View().SendMessage(WM_COMMAND, ID_VIEW3D_BACK);
    const testkit::Pixels back = host.Shown();
    testkit::WritePng(testkit::TestOutputPath("show3d_from_the_back.png"), back);
    // The shading has to change in many pixels, while the number of lit pixels further down may
    // differ by a twentieth at most.
    EXPECT_GT(front.Differences(back), 1000);
    int litFront = 0, litBack = 0;
    for (size_t i = 0; i < front.rgb.size(); ++i) {
        litFront += front.rgb[i] != BLACK;
        litBack += back.rgb[i] != BLACK;
    }
    EXPECT_NEAR(litBack, litFront, litFront / 20);
}

TEST(Show3DView, TheCentreGoesToHalfTheDeepestSurfacePoint)
{
    View3DHost host(CLIENT, CLIENT);
    host.Doc().ChangePageSize(40.0, 60.0);
    EXPECT_DOUBLE_EQ(host.View().GetCentre().z, 0.0);
    CRingArray square;
    // A square of side 10 has an inscribed radius of 5, which makes the expected depth easy to
    // compute.
    square.AddRectangle(CDPoint(10, 10), CDPoint(20, 20), 0.0);
    const int nID = host.AddCarved(square, 20.0);
    CObArray records;
    host.Doc().m_ItemPool.GetGraveManager()->GetGraveData(nID, records);
    double deepest = 0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[i]);
        // Looks for the largest z among the second points of the records, the value that the
        // recentring must halve.
        for (INT_PTR k = 0; k < pData->SecondPoints.GetSize(); ++k)
            deepest = std::max(deepest, pData->SecondPoints[k].z);
    }
    // The inscribed radius over the tangent of 30 degrees.
    EXPECT_NEAR(deepest, 5.0 / std::tan(30.0 * 3.14159265 / 180), 0.01);
    // The deepest point is at about 8.66, so the centre goes to a z of about 4.33. The message is
    // sent after the carving, because the centre is derived from the surface data of that moment.
    host.View().SendMessage(V3M_RECENTRE);
    EXPECT_EQ(host.View().GetCentre(), C3DDPoint(30, 20, deepest / 2));
}

// Surface records whose counts do not fit the point array: the point array ends against a
// page the process may not read, so one point too far ends the test.
TEST(Show3DView, SurfacesThatAskForMorePointsThanThereAreDrawWhatFits)
{
    View3DHost host(CLIENT, CLIENT);
    host.Doc().ChangePageSize(60.0, 60.0);
    CRealShowView& view = host.View();
    host.LookDown(7.0f);
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // VirtualProtect works on whole pages, so the points and the forbidden area need a page each.
    const size_t page = info.dwPageSize;
    auto* pBase = static_cast<unsigned char*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pBase, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(pBase + page, page, PAGE_NOACCESS, &old));
    const int nPoints = 4;
    // The last point ends exactly at the boundary between the two pages. Reading pPoints[4] would
    // touch the forbidden page and raise an access violation.
    auto* pPoints = reinterpret_cast<C3DDPoint*>(pBase + page - nPoints * sizeof(C3DDPoint));
    pPoints[0] = C3DDPoint(28, 28, 1);
    pPoints[1] = C3DDPoint(32, 28, 1);
    pPoints[2] = C3DDPoint(32, 32, 2);
    pPoints[3] = C3DDPoint(28, 32, 2);
    auto surface = [](int nType, int nCount) {
        tagSURFACEPARA s = {};
        s.nType = nType;
        s.ptTop1 = C3DDPoint(27, 27, 0);
        s.ptTop2 = C3DDPoint(33, 27, 0);
        s.ptBottom1 = C3DDPoint(27, 27, 0);
        s.nPoints = nCount;
        return s;
    };
    // The counts 0 + 2 + 2 use up the four points exactly.
    const tagSURFACEPARA fitting[] = {surface(1, 0), surface(1, 2), surface(2, 2)};
    // The same three records, then one that asks for three points when none is left and one with a
    // negative count. Neither may draw anything or disturb what came before.
    const tagSURFACEPARA damaged[] = {surface(1, 0), surface(1, 2), surface(2, 2), surface(1, 3), surface(2, -1)};
    // Clears colour and depth first so that both pictures start alike, and waits with glFinish
    // until the drawing is complete before the pixels are read.
    auto draw = [&](const tagSURFACEPARA* pSurfaces, int nSurfaces) {
        view.MakeCurrent();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view.DrawGLSurface(pSurfaces, nSurfaces, pPoints, nPoints, view.GetCentre(), 12.0);
        glFinish();
        return host.Shown();
    };
    const testkit::Pixels expected = draw(fitting, 3);
    const testkit::Pixels shown = draw(damaged, 5);
    EXPECT_EQ(shown.Differences(expected), 0);
    // Two blank pictures would also be equal, so some pixels must really have been drawn.
    EXPECT_GT(CLIENT * CLIENT - CountAxisPixels(shown).black, 100);
    // MEM_RELEASE requires a size of 0 and frees the whole reservation, both pages at once.
    VirtualFree(pBase, 0, MEM_RELEASE);
}

TEST(Show3DView, AutoRotationTurnsOnTheTimerUntilTheViewIsActivated)
{
    View3DHost host(CLIENT, CLIENT);
    CRealShowView& view = host.View();
    const float start = view.GetRotation(0);
    view.SendMessage(WM_COMMAND, ID_VIEW3D_AUTOROTATE);
    EXPECT_EQ(view.IsAutoRotate(), 1);
    const DWORD until = GetTickCount() + 200;
    // Timer messages arrive only while messages are being processed, so the loop pumps for 200 ms
    // instead of sleeping through.
    while (GetTickCount() < until) {
        host.Pump();
        Sleep(5);
    }
    EXPECT_NE(view.GetRotation(0), start);
    // The handler is called directly, with the view as both the activated and the deactivated one;
    // the rotation has to stop at once.
    view.OnActivateView(TRUE, &view, &view);
    EXPECT_EQ(view.IsAutoRotate(), 0);
}

TEST(Show3DView, TheFirstHandRotationSwitchesItOffTheSecondAsksForTheAngles)
{
    View3DHost host(CLIENT, CLIENT);
    CRealShowView& view = host.View();
    view.SendMessage(WM_COMMAND, ID_VIEW3D_HANDROTATE);
    EXPECT_EQ(view.IsHandRotate(), 0);
    // The second command opens a dialog and does not return until it closes, so the script has to
    // operate the dialog while the command is still running.
    const testkit::DialogRun run = testkit::RunDialogScript(
        [&] { return static_cast<INT_PTR>(view.SendMessage(WM_COMMAND, ID_VIEW3D_HANDROTATE)); },
        {[](HWND dialog) {
            SendMessageA(dialog, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_ROTATE_X_BAR)));
            // The dialog is left through Cancel, and still hand rotation is expected to be on
            // afterwards.
            testkit::ClickButton(dialog, IDCANCEL);
        }});
    // One completed step proves that the dialog really appeared.
    EXPECT_EQ(run.stepsRun, 1u);
    EXPECT_EQ(view.IsHandRotate(), 1);
    EXPECT_FLOAT_EQ(view.GetRotation(0), 210.0f);
    EXPECT_FLOAT_EQ(view.GetRotation(1), 225.0f);
}

} // namespace show3dviewtest
