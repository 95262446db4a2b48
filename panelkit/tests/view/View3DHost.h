#pragma once
// The realistic 3D view in a real window over an element document, as the child frame shows
// it, and what its tests and the preview benchmark share: V-carved letters filed as engraving
// records of elements, and the rendered picture read back from OpenGL.
#include <panelkit/Show3DView.h>
#include <panelkit/SingleEleDoc.h>

#include <classlib/Frame.h>
#include <geomstore/ElementRecords.h>
#include <classlib/WinApp.h>
#include <itempool/GraveManager.h>
#include <testkit/WindowPixels.h>

#include "../../../geomstore/tests/GlyphText.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <vector>

namespace view3dhost {

inline tagGRAVEKNIFEPARA VBit()
{
    tagGRAVEKNIFEPARA knife;
    std::memset(&knife, 0, sizeof(knife));
    knife.nID = 1;
    knife.dA = 30.0;
    knife.dW1 = 6.0;
    return knife;
}

// V-carving to the full width of strokes up to 2 * depth * tan 30 degrees.
inline tagGRAVEKNIFESTYLE VCarveStyle(double dDepth)
{
    tagGRAVEKNIFESTYLE style;
    std::memset(&style, 0, sizeof(style));
    style.depth = dDepth;
    style.female = 1;
    style.mainMode = 6;
    style.secondMode = -1;
    style.mainStep = 0.4;
    style.kind = 1;
    return style;
}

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
    View3DHost(int nClientWidth, int nClientHeight) : m_App("View3DHost"), m_pDoc(new CSingleEleDoc)
    {
        m_pDoc->m_bAutoDelete = FALSE;
        m_pDoc->SetInitMaybeCenter();
        RECT frame = {0, 0, nClientWidth, nClientHeight};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        m_pFrame = new CFrameWnd;
        m_pFrame->Create(nullptr, "View3DHost", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                         CRect(0, 0, frame.right - frame.left, frame.bottom - frame.top));
        m_App.m_pMainWnd = m_pFrame;
        m_pView = static_cast<CRealShowView*>(RUNTIME_CLASS(CRealShowView)->CreateObject());
        CCreateContext context;
        context.m_pCurrentDoc = m_pDoc;
        m_pView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, nClientWidth, nClientHeight), m_pFrame,
                        AFX_IDW_PANE_FIRST, &context);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->UpdateWindow();
        Pump();
    }
    ~View3DHost()
    {
        m_App.m_pMainWnd = nullptr;
        m_pDoc->RemoveView(m_pView);
        m_pFrame->DestroyWindow();
        Pump();
        delete m_pDoc;
    }
    View3DHost(const View3DHost&) = delete;
    View3DHost& operator=(const View3DHost&) = delete;

    CSingleEleDoc& Doc() { return *m_pDoc; }
    CRealShowView& View() { return *m_pView; }

    void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // The rings as one element of the first page, V-carved: its records are filed.
    int AddCarved(CRingArray& rings, double dDepth)
    {
        tagELEATTRIBUTE attribute = {};
        const int nID = m_pDoc->AddResultRing(rings, attribute, 0);
        tagGRAVEKNIFEPARA knife = VBit();
        tagGRAVEKNIFESTYLE style = VCarveStyle(dDepth);
        m_pDoc->m_ItemPool.GetGraveManager()->PrepareGraveData(nullptr, rings, nID, style, knife, knife, 0, 0.0, 1);
        return nID;
    }

    // Looks straight down on the page: no rotation, no axes, the centre on the page's middle.
    void LookDown(float fViewAngle)
    {
        m_pView->SetRotation(0, 0, 0, 0);
        m_pView->SetShowAxes(0);
        m_pView->SendMessage(V3M_RECENTRE);
        m_pView->SendMessage(V3M_VIEWANGLE, reinterpret_cast<WPARAM>(&fViewAngle));
    }

    // What the last scene drew, row by row from the top. Wine keeps a child window's OpenGL
    // picture out of the window's own bitmap, and the software renderer keeps the scene in the
    // back buffer after the swap: the picture is read from there.
    testkit::Pixels Shown()
    {
        testkit::Pixels pixels;
        if (!m_pView->MakeCurrent())
            return pixels;
        RECT rc;
        m_pView->GetClientRect(&rc);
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
    CWinApp m_App;
    CSingleEleDoc* m_pDoc;
    CFrameWnd* m_pFrame;
    CRealShowView* m_pView;
};

} // namespace view3dhost
