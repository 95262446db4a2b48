#pragma once
// The realistic 3D view in a real window over an element document, as the child frame shows
// it, and what its tests and the preview benchmark share: V-carved letters filed as engraving
// records of elements, and the rendered picture read back from OpenGL.
#include "ViewHost.h"

#include <panelkit/Show3DView.h>

#include <geomstore/ElementRecords.h>
#include <itempool/GraveManager.h>
#include <testkit/WindowPixels.h>

#include "../../../geomstore/tests/GlyphText.h"
#include "../../../itempool/tests/GravePathLists.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

namespace view3dhost {

// The outlines of the text in the face at the em size, moved so that their box is centred
// on the point.
inline bool TextRings(CRingArray& rings, const char* face, const char* text, double em, CDPoint centre)
{
    glyphtext::FontDC font(face);
    if (!font.IsOpen() || !font.AddText(rings, text, 0, 0, em))
        return false;
    const CDRect box = rings.GetOutRect();
    rings.MoveGraph(centre.x - (box.left + box.right) / 2, centre.y - (box.top + box.bottom) / 2, 0);
    return true;
}

class View3DHost {
public:
    View3DHost(int nClientWidth, int nClientHeight) : m_Host(nClientWidth, nClientHeight, RUNTIME_CLASS(CRealShowView))
    {
    }

    CSingleEleDoc& Doc() { return m_Host.Doc(); }
    CRealShowView& View() { return static_cast<CRealShowView&>(m_Host.AnyView()); }
    void Pump() { m_Host.Pump(); }

    // The rings as one element of the first page, V-carved: its records are filed.
    int AddCarved(CRingArray& rings, double dDepth)
    {
        tagELEATTRIBUTE attribute = {};
        const int nID = Doc().AddResultRing(rings, attribute, 0);
        tagGRAVEKNIFEPARA knife = gravepathlists::PointedTool();
        tagGRAVEKNIFESTYLE style = gravepathlists::VCarveStyle(dDepth);
        Doc().m_ItemPool.GetGraveManager()->PrepareGraveData(nullptr, rings, nID, style, knife, knife, 0, 0.0, 1);
        return nID;
    }

    // Looks straight down on the page: no rotation, no axes, the centre on the page's middle.
    void LookDown(float fViewAngle)
    {
        View().SetRotation(0, 0, 0, 0);
        View().SetShowAxes(0);
        View().SendMessage(V3M_RECENTRE);
        View().SendMessage(V3M_VIEWANGLE, reinterpret_cast<WPARAM>(&fViewAngle));
    }

    // What the last scene drew, row by row from the top. Wine keeps a child window's OpenGL
    // picture out of the window's own bitmap, and the software renderer keeps the scene in the
    // back buffer after the swap: the picture is read from there.
    testkit::Pixels Shown()
    {
        testkit::Pixels pixels;
        if (!View().MakeCurrent())
            return pixels;
        RECT rc;
        View().GetClientRect(&rc);
        pixels.width = rc.right;
        pixels.height = rc.bottom;
        std::vector<unsigned char> rgba(static_cast<size_t>(pixels.width) * pixels.height * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        pixels.rgb.resize(static_cast<size_t>(pixels.width) * pixels.height);
        for (int y = 0; y < pixels.height; ++y) {
            const unsigned char* row = rgba.data() + static_cast<size_t>(pixels.height - 1 - y) * pixels.width * 4;
            for (int x = 0; x < pixels.width; ++x) {
                const unsigned char* p = row + x * 4;
                pixels.rgb[static_cast<size_t>(y) * pixels.width + x] = (p[0] << 16) | (p[1] << 8) | p[2];
            }
        }
        return pixels;
    }

private:
    viewhost::ViewHost m_Host;
};

} // namespace view3dhost
