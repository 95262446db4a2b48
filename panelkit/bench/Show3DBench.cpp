// Frames per second of the realistic 3D view over a V-carve job of 91 characters (Liberation
// Sans, '!' to '{', 13 to a line, 20 mm to the em), carved to the full width of the strokes,
// drawn on the platform's OpenGL in an 800 x 600 window, turned a degree a frame as the
// automatic rotation does. Prints the job's size, the time to carve it and the frame rate.
#include "../tests/view/View3DHost.h"

#include <testkit/ProcessTime.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

const double EM_MM = 20.0;
const int PER_LINE = 13;
const int FRAMES = 120;

bool AddJobText(CRingArray& rings)
{
    glyphtext::FontDC font("Liberation Sans");
    if (!font.IsOpen())
        return false;
    int nLine = 0;
    for (int c = '!'; c <= '{'; c += PER_LINE, ++nLine) {
        std::string line;
        for (int k = c; k < c + PER_LINE && k <= '{'; ++k)
            line += static_cast<char>(k);
        if (!font.AddText(rings, line.c_str(), 0, nLine * 120, EM_MM))
            return false;
    }
    rings.MoveGraph(20, 20, 0);
    return true;
}

} // namespace

int main()
{
    using Clock = std::chrono::steady_clock;
    view3dhost::View3DHost host(800, 600);
    if (host.View().GetRenderingContext() == nullptr) {
        std::printf("no OpenGL rendering context\n");
        return 1;
    }
    host.Doc().ChangePageSize(400.0, 400.0);
    CRingArray rings;
    if (!AddJobText(rings)) {
        std::printf("no font\n");
        return 1;
    }
    const auto carveStart = Clock::now();
    const int nID = host.AddCarved(rings, 20.0);
    const double carve = std::chrono::duration<double>(Clock::now() - carveStart).count();
    CObArray records;
    host.Doc().m_ItemPool.GetGraveManager()->GetGraveData(nID, records);
    INT_PTR nSurfaces = 0;
    INT_PTR nPoints = 0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[i]);
        nSurfaces += pData->Surfaces.GetSize();
        nPoints += pData->SecondPoints.GetSize();
    }
    host.View().SendMessage(V3M_RECENTRE);
    CRealShowView& view = host.View();
    view.DrawScene();
    const double cpu0 = ProcessSeconds();
    const auto start = Clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        view.SetRotation(1, 200.0f + i, 225.0f, 175.0f);
        view.DrawScene();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = ProcessSeconds() - cpu0;
    std::printf("91 characters: %d rings, %d surface records, %d surface points; carved in %.0f ms\n",
                rings.GetRingNumbers(), static_cast<int>(nSurfaces), static_cast<int>(nPoints), 1000 * carve);
    std::printf("%d frames of 800 x 600: %.1f frames per second (%.1f ms wall, %.1f ms cpu a frame)\n", FRAMES,
                FRAMES / wall, 1000 * wall / FRAMES, 1000 * cpu / FRAMES);
    return 0;
}
