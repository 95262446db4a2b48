// The realistic view: the V-carved surfaces of the first page's engraving records, lit.
#include <panelkit/Show3DView.h>

#include <panelkit/SingleEleDoc.h>

#include <geomstore/EdgeSurface.h>
#include <itempool/GraveManager.h>
#include <itempool/ItemPool.h>

#include <GL/gl.h>

#include <cmath>

namespace {

// The scene's unit is this part of the page's larger side.
const double SCENE_UNITS_PER_PAGE = 5.0;
// A step of the centre is this part of the page.
const double CENTRE_STEPS = 50.0;
const int FIRST_PAGE = 0;

// The lower bound is tested first, and a value already inside the range comes back unchanged.
double ClampTo(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// The engraving records of the first page's elements, in layer order, that have surfaces.
template <class Visit>
void ForEachSurfaceRecord(CItemPool& pool, Visit visit)
{
    CWordArray ids;
    pool.GetAllEleID(ids, FIRST_PAGE);
    CGraveManager* pManager = pool.GetGraveManager();
    CObArray records;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        // One array serves the elements in turn, so it is emptied first to keep one element's
        // records from being visited again under the next. CObArray does not delete what it points
        // to, so this drops pointers and leaves the records alive.
        records.RemoveAll();
        pManager->GetGraveData(ids[i], records);
        for (INT_PTR k = 0; k < records.GetSize(); ++k) {
            // The cast is unchecked and relies on GetGraveData putting nothing but tagGRAVEDATA
            // into the array.
            tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(records[k]);
            if (pData->Surfaces.GetSize() > 0)
                visit(*pData);
        }
    }
}

} // namespace

IMPLEMENT_DYNCREATE(CRealShowView, CShow3DView)

BEGIN_MESSAGE_MAP(CRealShowView, CShow3DView)
    ON_MESSAGE(V3M_RECENTRE, OnMsgRecentre)
END_MESSAGE_MAP()

CRealShowView::CRealShowView() : m_ptDrawCentre(0, 0, 0), m_dDrawUnit(1.0) {}

// Gives null both without a document and with one of another class, so callers test the result
// before touching the item pool.
CSingleEleDoc* CRealShowView::GetEleDoc() const
{
    CDocument* pDoc = GetDocument();
    return pDoc != nullptr && pDoc->IsKindOf(RUNTIME_CLASS(CSingleEleDoc)) ? static_cast<CSingleEleDoc*>(pDoc)
                                                                           : nullptr;
}

// Shown, the view looks at the middle of the page: nothing else would set the centre.
void CRealShowView::OnInitialUpdate()
{
    // The centre is set before the base class runs, so whatever it draws during its own initial
    // update already uses it.
    RecomputeCentre();
    CShow3DView::OnInitialUpdate();
}

// Steps made by MoveCenterPos are lost here, and no repaint is requested.
LRESULT CRealShowView::OnMsgRecentre(WPARAM, LPARAM)
{
    RecomputeCentre();
    return 1;
}

// A page 200 by 100 whose highest second point has z 6 gets the centre (100, 50, 3). Without a
// suitable document the old centre stays.
void CRealShowView::RecomputeCentre()
{
    CSingleEleDoc* pDoc = GetEleDoc();
    if (pDoc == nullptr)
        return;
    CDRect page;
    pDoc->GetPageRect(&page);
    // Starting from 0 means that negative z values never count and that a page without records
    // gets depth 0.
    double z = 0.0;
    ForEachSurfaceRecord(pDoc->m_ItemPool, [&z](tagGRAVEDATA& data) {
        for (INT_PTR i = 0; i < data.SecondPoints.GetSize(); ++i) {
            if (data.SecondPoints[i].z > z)
                z = data.SecondPoints[i].z;
        }
    });
    m_ptCenter = C3DDPoint(page.Width() / 2, page.Height() / 2, z / 2);
}

// Axis 0 is x and any other value is y. On a page from 0 to 200 a step is 4, so a step of 1 from
// 198 would reach 202 and is held at 200.
void CRealShowView::MoveCenterPos(int nAxis, int nDirection)
{
    CSingleEleDoc* pDoc = GetEleDoc();
    if (pDoc == nullptr)
        return;
    CDRect page;
    pDoc->GetPageRect(&page);
    if (nAxis == 0)
        m_ptCenter.x = ClampTo(m_ptCenter.x + nDirection * page.Width() / CENTRE_STEPS, page.left, page.right);
    else
        m_ptCenter.y = ClampTo(m_ptCenter.y + nDirection * page.Height() / CENTRE_STEPS, page.top, page.bottom);
}

void CRealShowView::DrawScene()
{
    // The flag turns away a call that arrives while a scene is still being drawn. It is cleared
    // only at the end, so a return added in between would block later drawing.
    if (s_bDrawing || !MakeCurrent())
        return;
    s_bDrawing = 1;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    // Multiplied in before the rotation, this makes the scene turn about its own origin, where
    // Transform puts the centre, and not about the eye.
    glTranslated(0.0, 0.0, -m_dDistance);
    CSingleEleDoc* pDoc = GetEleDoc();
    CDRect page;
    if (pDoc != nullptr)
        pDoc->GetPageRect(&page);
    // Page units per scene unit: a page 200 by 100 gives 40, so it spans 5 by 2.5 in the scene.
    // Transform divides by this value, hence the test for g > 0 below.
    const double g = (page.Width() > page.Height() ? page.Width() : page.Height()) / SCENE_UNITS_PER_PAGE;
    glPushMatrix();
    // Clockwise triangles are the front ones, which agrees with the direction of the normals from
    // AddTriangle.
    glFrontFace(GL_CW);
    glEnable(GL_LIGHTING);
    ApplyRotation();
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_fMatAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_fMatDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_fMatSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m_fMatShininess);
    if (pDoc != nullptr && g > 0) {
        ForEachSurfaceRecord(pDoc->m_ItemPool, [this, g](tagGRAVEDATA& data) {
            DrawGLSurface(data.Surfaces, data.SecondPoints, m_ptCenter, g);
        });
    }
    glDisable(GL_LIGHTING);
    if (m_bShowAxis)
        DrawAxes();
    glEnable(GL_LIGHTING);
    ApplyLights();
    glDisable(GL_LIGHTING);
    if (m_bShowLightPos)
        DrawLightPositions();
    glEnable(GL_LIGHTING);
    glPopMatrix();
    glFinish();
    SwapBuffers(m_pDC->m_hDC);
    s_bDrawing = 0;
}

// With the centre at (100, 50, 3) and a unit of 40, the point (140, 30, 3) becomes (1, 0.5, 0).
// The y axis is turned over, and m_nDepthDirect sets the direction and scale of depth.
// DrawGLSurface must have set the centre and a unit other than zero.
void CRealShowView::Transform(const C3DDPoint& p, float out[3]) const
{
    out[0] = static_cast<float>((p.x - m_ptDrawCentre.x) / m_dDrawUnit);
    out[1] = static_cast<float>(-(p.y - m_ptDrawCentre.y) / m_dDrawUnit);
    out[2] = static_cast<float>(m_nDepthDirect * (p.z - m_ptDrawCentre.z) / m_dDrawUnit);
}

// The normal follows the winding: the lighting takes it for the side the camera sees.
void CRealShowView::AddTriangle(const C3DDPoint& a, const C3DDPoint& b, const C3DDPoint& c)
{
    float v[3][3];
    Transform(a, v[0]);
    Transform(b, v[1]);
    Transform(c, v[2]);
    const float e1[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const float e2[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    // The second edge crossed with the first: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,-1).
    // Swapping two corners in a caller turns the normal round.
    float n[3] = {e2[1] * e1[2] - e2[2] * e1[1], e2[2] * e1[0] - e2[0] * e1[2], e2[0] * e1[1] - e2[1] * e1[0]};
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A triangle without area keeps a zero normal instead of dividing by zero.
    if (len > 0) {
        for (float& c3 : n)
            c3 /= len;
    }
    // The three corners share one normal, so each facet is shaded flat, and both arrays must grow
    // together because they are read by the same index.
    for (const auto& vertex : v) {
        m_Vertices.insert(m_Vertices.end(), vertex, vertex + 3);
        m_Normals.insert(m_Normals.end(), n, n + 3);
    }
}

void CRealShowView::FlushTriangles()
{
    if (!m_Vertices.empty()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_Vertices.data());
        glNormalPointer(GL_FLOAT, 0, m_Normals.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Vertices.size() / 3));
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    // glDrawArrays has read the arrays by now. Left filled, they would be drawn again with the
    // next record.
    m_Vertices.clear();
    m_Normals.clear();
}

void CRealShowView::DrawGLSurface(const CArray<tagSURFACEPARA, const tagSURFACEPARA&>& surfaces,
                                  const CArray<C3DDPoint, const C3DDPoint&>& points, C3DDPoint centre, double g)
{
    DrawGLSurface(surfaces.GetData(), surfaces.GetSize(), points.GetData(), points.GetSize(), centre, g);
}

// The surfaces share one run of points, each taking the next nPoints of it: counts of 4 and 3 use
// points 0 to 3 and 4 to 6.
void CRealShowView::DrawGLSurface(const tagSURFACEPARA* pSurfaces, INT_PTR nSurfaces, const C3DDPoint* pPoints,
                                  INT_PTR nPoints, C3DDPoint centre, double g)
{
    m_ptDrawCentre = centre;
    m_dDrawUnit = g;
    glColor3f(0.0f, 0.0f, 1.0f);
    INT_PTR at = 0;
    for (INT_PTR i = 0; i < nSurfaces; ++i) {
        const tagSURFACEPARA& s = pSurfaces[i];
        const INT_PTR n = s.nPoints;
        // A bad count ends the loop, since the start of every later surface depends on it.
        // Triangles gathered so far are still drawn.
        if (n < 0 || n > nPoints - at)
            break;
        const C3DDPoint* q = pPoints + at;
        // Advanced before the type is looked at, so a surface that draws nothing still uses up its
        // points.
        at += n;
        // A plane strip runs from the top edge's start down to the points and back up to its
        // end; a strip needs at least one point.
        if (s.nType == SURFACE_PLANE && n >= 1) {
            // A strip of n points makes 2n triangles: one at each end and two for each step
            // between, so 3 points give 6.
            C3DDPoint rPrev = GetProjectPt(q[0], s.ptTop1, s.ptTop2);
            AddTriangle(s.ptTop1, q[0], rPrev);
            for (INT_PTR k = 1; k < n; ++k) {
                const C3DDPoint r = GetProjectPt(q[k], s.ptTop1, s.ptTop2);
                AddTriangle(rPrev, q[k - 1], q[k]);
                AddTriangle(rPrev, q[k], r);
                rPrev = r;
            }
            AddTriangle(rPrev, q[n - 1], s.ptTop2);
        } else if (s.nType == SURFACE_CONE) {
            // A fan around ptTop1, with one triangle fewer than points; fewer than two points draw
            // nothing.
            for (INT_PTR k = 1; k < n; ++k)
                AddTriangle(s.ptTop1, q[k - 1], q[k]);
        }
    }
    FlushTriangles();
}
