// The 3D preview's window: its rendering context, camera, lights, material, rotation and
// commands.
#include <panelkit/Show3DView.h>

#include <panelkit/Light.h>

#include "PanelkitRes.h"

#include <classlib/MessageBox.h>
#include <classlib/PropertySheet.h>
#include <classlib/WinApp.h>

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

const UINT_PTR ROTATE_TIMER = 1;
const UINT ROTATE_PERIOD_MS = 20;
const double START_DISTANCE = 40.0;
const double NEAR_PLANE = 0.5;
// A step of the camera is this part of its distance.
const double DISTANCE_STEPS = 50.0;
const float FULL_TURN = 360.0f;

const COLORREF WHITE_LIGHT = RGB(255, 255, 255);

// Colour bytes of a COLORREF as OpenGL takes them.
void ColorToGL(COLORREF c, float out[4])
{
    // A COLORREF keeps red in its lowest byte, then green, then blue. Dividing by 256 keeps each
    // part just below one: 255 becomes 0.996.
    out[0] = static_cast<float>(c & 0xFF) / 256.0f;
    out[1] = static_cast<float>((c >> 8) & 0xFF) / 256.0f;
    out[2] = static_cast<float>((c >> 16) & 0xFF) / 256.0f;
    out[3] = 1.0f;
}

void ReflectanceToGL(const float in[3], float out[4])
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = 1.0f;
}

// The last member, bDirectional, is 0, so x, y and z are a place in the scene and not a direction.
tagLIGHT3D MakeLight(int bOff, int x, int y, int z)
{
    return {bOff, WHITE_LIGHT, WHITE_LIGHT, WHITE_LIGHT, x, y, z, 0};
}

const UINT LIGHT_PAGE_CAPTIONS[4] = {IDS_LIGHT_PAGE1, IDS_LIGHT_PAGE2, IDS_LIGHT_PAGE3, IDS_LIGHT_PAGE4};

} // namespace

tagMATERIAL3D DefaultMaterial3D()
{
    return {{0.8f, 0.8f, 0.8f}, {0.8f, 0.0f, 0.8f}, {1.0f, 1.0f, 1.0f}, 50.0f};
}

CDlgMaterial::CDlgMaterial(CWnd* pParent) : CDialog(IDD_MATERIAL, pParent), m_Material(DefaultMaterial3D()) {}

void CDlgMaterial::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    const struct {
        int nID;
        float* pValue;
    } reflectances[] = {
        {IDC_MATERIAL_AMBIENT_R, &m_Material.fAmbient[0]},   {IDC_MATERIAL_AMBIENT_G, &m_Material.fAmbient[1]},
        {IDC_MATERIAL_AMBIENT_B, &m_Material.fAmbient[2]},   {IDC_MATERIAL_DIFFUSE_R, &m_Material.fDiffuse[0]},
        {IDC_MATERIAL_DIFFUSE_G, &m_Material.fDiffuse[1]},   {IDC_MATERIAL_DIFFUSE_B, &m_Material.fDiffuse[2]},
        {IDC_MATERIAL_SPECULAR_R, &m_Material.fSpecular[0]}, {IDC_MATERIAL_SPECULAR_G, &m_Material.fSpecular[1]},
        {IDC_MATERIAL_SPECULAR_B, &m_Material.fSpecular[2]}};
    // Each DDV check has to come straight after the DDX_Text of the same control, because a failed
    // check puts the focus back on the control exchanged last.
    for (const auto& r : reflectances) {
        DDX_Text(pDX, r.nID, *r.pValue);
        DDV_MinMaxFloat(pDX, *r.pValue, 0.0f, 1.0f);
    }
    DDX_Text(pDX, IDC_MATERIAL_SHININESS, m_Material.fShininess);
    DDV_MinMaxFloat(pDX, m_Material.fShininess, 0.0f, 1000.0f);
}

int CShow3DView::s_bDrawing = 0;
// One set of angles for all 3D views. ApplyRotation advances it in automatic mode and overwrites
// it in hand mode, so an automatic rotation starts from the angles last drawn by hand, even those
// of another view.
float CShow3DView::s_fSharedRotate[3] = {1.0f, 10.0f, 5.0f};

IMPLEMENT_DYNCREATE(CShow3DView, CView)

BEGIN_MESSAGE_MAP(CShow3DView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_COMMAND(ID_VIEW3D_AUTOROTATE, OnAutoRotate)
    ON_UPDATE_COMMAND_UI(ID_VIEW3D_AUTOROTATE, OnUpdateAutoRotate)
    ON_COMMAND(ID_VIEW3D_HANDROTATE, OnHandRotate)
    ON_UPDATE_COMMAND_UI(ID_VIEW3D_HANDROTATE, OnUpdateHandRotate)
    ON_COMMAND(ID_VIEW3D_MATERIAL, OnMaterial)
    ON_COMMAND(ID_VIEW3D_LIGHTS, OnLightDefine)
    ON_COMMAND(ID_VIEW3D_VIEWANGLE, OnViewAngle)
    ON_COMMAND(ID_VIEW3D_MOVELEFT, OnMoveLeft)
    ON_COMMAND(ID_VIEW3D_MOVERIGHT, OnMoveRight)
    ON_COMMAND(ID_VIEW3D_MOVEUP, OnMoveUp)
    ON_COMMAND(ID_VIEW3D_MOVEDOWN, OnMoveDown)
    ON_COMMAND(ID_VIEW3D_NEARER, OnNearer)
    ON_COMMAND(ID_VIEW3D_FARTHER, OnFarther)
    ON_COMMAND(ID_VIEW3D_FRONT, OnFront)
    ON_COMMAND(ID_VIEW3D_BACK, OnBack)
    ON_COMMAND(ID_VIEW3D_AXES, OnAxes)
    ON_UPDATE_COMMAND_UI(ID_VIEW3D_AXES, OnUpdateAxes)
    ON_COMMAND(ID_VIEW3D_LIGHTPOS, OnLightPositions)
    ON_UPDATE_COMMAND_UI(ID_VIEW3D_LIGHTPOS, OnUpdateLightPositions)
    ON_MESSAGE(V3M_ROTATE, OnMsgRotate)
    ON_MESSAGE(V3M_VIEWANGLE, OnMsgViewAngle)
END_MESSAGE_MAP()

CShow3DView::CShow3DView()
    : m_Material(DefaultMaterial3D()),
      m_rcClient(),
      m_dDistance(START_DISTANCE),
      m_ptCenter(0, 0, 0),
      m_pDC(nullptr),
      m_nDepthDirect(-1),
      m_bAutoRotate(0),
      m_bHandRotate(1),
      m_bShowAxis(1),
      m_bShowLightPos(0),
      m_fRotate{200.0f, 225.0f, 175.0f},
      m_dViewAngle(45.0),
      m_fLightAmbient(),
      m_fLightDiffuse(),
      m_fLightSpecular(),
      m_fLightPosition(),
      m_fMatAmbient(),
      m_fMatDiffuse(),
      m_fMatSpecular(),
      m_fMatShininess(0),
      m_hRC(nullptr)
{
    // Only the first light starts switched on; the other three share one position and wait to be
    // enabled in the light sheet.
    m_Lights[0] = MakeLight(0, -5, 5, 20);
    for (int i = 1; i < 4; ++i)
        m_Lights[i] = MakeLight(1, 5, 5, 20);
    // Both conversions only fill member arrays and make no OpenGL call, so they can run here
    // before a context exists.
    exchangelight();
    exchangematerial();
}

CShow3DView::~CShow3DView() = default;

// The window keeps one device context for its whole life: it holds the pixel format.
BOOL CShow3DView::PreCreateWindow(CREATESTRUCTA& cs)
{
    // OpenGL needs both clipping styles on a window that is given a pixel format.
    cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AfxRegisterWndClass(CS_OWNDC | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW));
    return CView::PreCreateWindow(cs);
}

int CShow3DView::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A failed set-up does not stop the window from being created: without a context MakeCurrent
    // returns 0, and the code that asks it first leaves OpenGL alone.
    SetupOpenGL();
    // The timer runs for the whole life of the window; OnTimer draws only while m_bAutoRotate is
    // set.
    SetTimer(ROTATE_TIMER, ROTATE_PERIOD_MS);
    return 0;
}

// The order is fixed: the pixel format must be set on the device context before wglCreateContext,
// and the context must be current before the first gl call. Returns 0 as soon as a step fails, 1
// when all is ready.
int CShow3DView::SetupOpenGL()
{
    // Owned by the view and kept until OnDestroy, since MakeCurrent needs it each time.
    m_pDC = new CClientDC(this);
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int nFormat = ChoosePixelFormat(m_pDC->m_hDC, &pfd);
    if (nFormat == 0) {
        AfxMessageBox(IDS_PIXELFORMAT_CHOOSE_FAILED);
        return 0;
    }
    if (!SetPixelFormat(m_pDC->m_hDC, nFormat, &pfd)) {
        AfxMessageBox(IDS_PIXELFORMAT_SET_FAILED);
        return 0;
    }
    m_hRC = wglCreateContext(m_pDC->m_hDC);
    if (!MakeCurrent())
        return 0;
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // The four lights of the view are GL_LIGHT1 to GL_LIGHT4, set in ApplyLights; GL_LIGHT0 stays
    // unused.
    glDisable(GL_LIGHT0);
    // From here on glColor sets the ambient reflectance of both faces, while diffuse and specular
    // keep their material values. The mode is chosen before the enabling, or the current colour
    // would first go into the default mode's properties.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT);
    glEnable(GL_COLOR_MATERIAL);
    // Each face is lit on the side the camera sees.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    m_dDistance = START_DISTANCE;
    GetClientRect(&m_rcClient);
    SetProjection();
    exchangelight();
    exchangematerial();
    return 1;
}

// Every 3D view has its own context: the one to draw into is made current each time.
int CShow3DView::MakeCurrent()
{
    // Covers the time before SetupOpenGL has succeeded and the time after OnDestroy, which sets
    // both members to null.
    if (m_hRC == nullptr || m_pDC == nullptr)
        return 0;
    return wglMakeCurrent(m_pDC->m_hDC, m_hRC) ? 1 : 0;
}

// Needs the view's context to be current. It has to run again after each change of m_rcClient or
// m_dViewAngle, as OnSize and OnMsgViewAngle do.
void CShow3DView::SetProjection()
{
    const int w = m_rcClient.right - m_rcClient.left;
    const int h = m_rcClient.bottom - m_rcClient.top;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect ratio is width over height, so 800 by 400 gives 2.0; a height of 0 takes 1.0
    // instead of dividing by zero.
    gluPerspective(m_dViewAngle, h == 0 ? 1.0 : static_cast<double>(w) / h, NEAR_PLANE, VIEW3D_FARTHEST);
    // Leaves the model-view matrix selected, so that later rotations do not end up in the
    // projection.
    glMatrixMode(GL_MODELVIEW);
}

// Turns m_Lights into the float arrays that ApplyLights passes to OpenGL. After a change to
// m_Lights the old colours and positions stay in use until this runs; only bOff is read directly.
void CShow3DView::exchangelight()
{
    for (int i = 0; i < 4; ++i) {
        const tagLIGHT3D& light = m_Lights[i];
        ColorToGL(light.crAmbient, m_fLightAmbient[i]);
        ColorToGL(light.crDiffuse, m_fLightDiffuse[i]);
        ColorToGL(light.crSpecular, m_fLightSpecular[i]);
        m_fLightPosition[i][0] = static_cast<float>(light.nX);
        m_fLightPosition[i][1] = static_cast<float>(light.nY);
        m_fLightPosition[i][2] = static_cast<float>(light.nZ);
        // A fourth coordinate of 0 makes OpenGL treat the light as infinitely far away in that
        // direction; 1 makes it a point in the scene.
        m_fLightPosition[i][3] = light.bDirectional ? 0.0f : 1.0f;
    }
}

void CShow3DView::exchangematerial()
{
    ReflectanceToGL(m_Material.fAmbient, m_fMatAmbient);
    ReflectanceToGL(m_Material.fDiffuse, m_fMatDiffuse);
    ReflectanceToGL(m_Material.fSpecular, m_fMatSpecular);
    m_fMatShininess = m_Material.fShininess;
}

// Takes angles in degrees and does not redraw. With bHand 0 they are stored, but ApplyRotation
// does not use them.
void CShow3DView::SetRotation(int bHand, float x, float y, float z)
{
    m_bHandRotate = bHand;
    m_fRotate[0] = x;
    m_fRotate[1] = y;
    m_fRotate[2] = z;
}

void CShow3DView::OnSize(UINT nType, int cx, int cy)
{
    // A minimised window reports a height of 0; the last viewport and projection are then kept.
    if (cy > 0 && MakeCurrent()) {
        glViewport(0, 0, cx, cy);
        m_rcClient = {0, 0, cx, cy};
        SetProjection();
    }
    CView::OnSize(nType, cx, cy);
}

// Ticks that queued up while a scene was drawn are dropped: the rotation never runs behind.
void CShow3DView::OnTimer(UINT_PTR nIDEvent)
{
    if (m_bAutoRotate) {
        DrawScene();
        CView::OnTimer(nIDEvent);
    }
    MSG msg;
    // The filter is on the message and not on the timer's id, so another timer set on this window
    // would lose its waiting ticks here too.
    while (PeekMessageA(&msg, m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
}

void CShow3DView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // Automatic rotation stops both when the view gains activation and when it loses it.
    m_bAutoRotate = 0;
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CShow3DView::OnDestroy()
{
    KillTimer(ROTATE_TIMER);
    CView::OnDestroy();
    // The context is released before it is deleted, and the device context it was made for goes
    // last. Setting both members to null makes any later MakeCurrent return 0.
    wglMakeCurrent(nullptr, nullptr);
    if (m_hRC != nullptr)
        wglDeleteContext(m_hRC);
    m_hRC = nullptr;
    delete m_pDC;
    m_pDC = nullptr;
}

void CShow3DView::OnDraw(CDC*)
{
    DrawScene();
}

void CShow3DView::DrawScene() {}

void CShow3DView::MoveCenterPos(int, int) {}

// Multiplies the rotation onto the current matrix, so a context must be current and the scene
// drawn afterwards. Automatic mode wins over hand mode; with both off nothing is rotated and the
// shared angles stay as they are. Since OpenGL applies the last call first, points turn about z,
// then y, then x.
void CShow3DView::ApplyRotation()
{
    if (m_bAutoRotate) {
        // Copying the shared angles into the view lets hand mode go on from the last automatic
        // position once the rotation is switched off.
        for (int i = 0; i < 3; ++i)
            m_fRotate[i] = s_fSharedRotate[i];
        glRotatef(m_fRotate[0], 1.0f, 0.0f, 0.0f);
        glRotatef(m_fRotate[1], 0.0f, 1.0f, 0.0f);
        glRotatef(m_fRotate[2], 0.0f, 0.0f, 1.0f);
        for (float& angle : s_fSharedRotate) {
            // One degree per drawing: 359 becomes 360 and wraps to 0. At one drawing per 20 ms
            // tick a full turn takes at least 7.2 seconds.
            angle += 1.0f;
            if (angle >= FULL_TURN)
                angle -= FULL_TURN;
        }
        return;
    }
    if (!m_bHandRotate)
        return;
    glRotatef(m_fRotate[0], 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotate[1], 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotate[2], 0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        s_fSharedRotate[i] = m_fRotate[i];
}

// Toward the points at infinity of the three axes.
void CShow3DView::DrawAxes()
{
    const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glBegin(GL_LINES);
    for (const auto& axis : axes) {
        // The axis direction serves as its colour as well: x is red, y green and z blue.
        glColor3f(axis[0], axis[1], axis[2]);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glVertex4f(axis[0], axis[1], axis[2], 0.0f);
    }
    glEnd();
}

void CShow3DView::ApplyLights()
{
    for (int i = 0; i < 4; ++i) {
        const GLenum light = GL_LIGHT1 + static_cast<GLenum>(i);
        // OpenGL transforms the position by the model-view matrix of this moment, so calling this
        // before or after ApplyRotation decides whether the lights stand still or turn with the
        // scene.
        glLightfv(light, GL_POSITION, m_fLightPosition[i]);
        glLightfv(light, GL_AMBIENT, m_fLightAmbient[i]);
        glLightfv(light, GL_DIFFUSE, m_fLightDiffuse[i]);
        glLightfv(light, GL_SPECULAR, m_fLightSpecular[i]);
        if (m_Lights[i].bOff)
            glDisable(light);
        else
            glEnable(light);
    }
}

void CShow3DView::DrawLightPositions()
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i) {
        if (m_Lights[i].bOff)
            continue;
        glVertex3f(0.0f, 0.0f, 0.0f);
        // Only x, y and z are read here, so a directional light is shown as a line to a finite
        // point along its direction.
        glVertex3fv(m_fLightPosition[i]);
    }
    glEnd();
}

void CShow3DView::OnAutoRotate()
{
    // Nothing is drawn here; the next timer tick shows the change.
    m_bAutoRotate = !m_bAutoRotate;
}

void CShow3DView::OnUpdateAutoRotate(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bAutoRotate);
}

void CShow3DView::OnHandRotate()
{
    // Hand mode is on from the constructor, so the first use of the command switches it off and
    // the next one opens the dialog.
    m_bHandRotate = !m_bHandRotate;
    if (!m_bHandRotate)
        return;
    CDlgRotateAxis dialog(this);
    dialog.m_ptRotate = C3DDPoint(m_fRotate[0], m_fRotate[1], m_fRotate[2]);
    dialog.m_pView = this;
    // Nothing is read back from the dialog; angles sent to the view as V3M_ROTATE arrive in
    // OnMsgRotate.
    dialog.DoModal();
}

void CShow3DView::OnUpdateHandRotate(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bHandRotate);
}

void CShow3DView::OnMaterial()
{
    CDlgMaterial dialog(this);
    // The dialog edits a copy, so cancelling leaves the view's material as it was.
    dialog.m_Material = m_Material;
    if (dialog.DoModal() != IDOK)
        return;
    m_Material = dialog.m_Material;
    exchangematerial();
    Invalidate(FALSE);
}

void CShow3DView::OnLightDefine()
{
    CPropertySheet sheet(IDS_LIGHT_SHEET, this);
    // The sheet keeps pointers to the pages, so they must outlive DoModal.
    CLight pages[4] = {CLight(0, LIGHT_PAGE_CAPTIONS[0]), CLight(1, LIGHT_PAGE_CAPTIONS[1]),
                       CLight(1, LIGHT_PAGE_CAPTIONS[2]), CLight(1, LIGHT_PAGE_CAPTIONS[3])};
    for (int i = 0; i < 4; ++i) {
        const tagLIGHT3D& light = m_Lights[i];
        CLight& page = pages[i];
        page.m_bLightOff = light.bOff;
        page.m_crAmbient = light.crAmbient;
        page.m_crDiffuse = light.crDiffuse;
        page.m_crSpecular = light.crSpecular;
        page.m_nX = light.nX;
        page.m_nY = light.nY;
        page.m_nZ = light.nZ;
        page.m_bInfinity = light.bDirectional;
        sheet.AddPage(&page);
    }
    if (sheet.DoModal() != IDOK)
        return;
    for (int i = 0; i < 4; ++i) {
        const CLight& page = pages[i];
        // The values are matched by position and must follow the member order of tagLIGHT3D.
        m_Lights[i] = {page.m_bLightOff, page.m_crAmbient, page.m_crDiffuse, page.m_crSpecular,
                       page.m_nX,        page.m_nY,        page.m_nZ,        page.m_bInfinity};
    }
    exchangelight();
    Invalidate(TRUE);
}

void CShow3DView::OnViewAngle()
{
    CDlgViewAngle dialog(this);
    dialog.m_fViewAngle = static_cast<float>(m_dViewAngle);
    dialog.m_pView = this;
    dialog.DoModal();
}

void CShow3DView::OnMoveLeft()
{
    // The first argument is 0 for left and right and 1 for up and down; the second is the sign, 1
    // for left and up, -1 for right and down.
    MoveCenterPos(0, 1);
    DrawScene();
}

void CShow3DView::OnMoveRight()
{
    MoveCenterPos(0, -1);
    DrawScene();
}

void CShow3DView::OnMoveUp()
{
    MoveCenterPos(1, 1);
    DrawScene();
}

void CShow3DView::OnMoveDown()
{
    MoveCenterPos(1, -1);
    DrawScene();
}

void CShow3DView::OnNearer()
{
    // The step shrinks with the distance, one fiftieth of it: 40 goes to 39.2. A step back from
    // there gives 39.984, so the two commands do not quite cancel out.
    m_dDistance -= m_dDistance / DISTANCE_STEPS;
    if (m_dDistance <= VIEW3D_NEAREST)
        m_dDistance = VIEW3D_NEAREST;
    DrawScene();
}

void CShow3DView::OnFarther()
{
    m_dDistance += m_dDistance / DISTANCE_STEPS;
    // VIEW3D_FARTHEST is also the far plane in SetProjection, so a distance that reaches it is set
    // to a stop value of its own.
    if (m_dDistance >= VIEW3D_FARTHEST)
        m_dDistance = VIEW3D_FARTHER_STOP;
    DrawScene();
}

void CShow3DView::OnFront()
{
    m_nDepthDirect = -1;
    DrawScene();
}

void CShow3DView::OnBack()
{
    m_nDepthDirect = 1;
    DrawScene();
}

void CShow3DView::OnAxes()
{
    m_bShowAxis = !m_bShowAxis;
    DrawScene();
}

void CShow3DView::OnUpdateAxes(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bShowAxis);
}

void CShow3DView::OnLightPositions()
{
    m_bShowLightPos = !m_bShowLightPos;
    DrawScene();
}

void CShow3DView::OnUpdateLightPositions(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bShowLightPos);
}

// wParam carries the address of a C3DDPoint in the sender's memory, so the message must be sent
// and not posted: the point has to exist until the handler returns.
LRESULT CShow3DView::OnMsgRotate(WPARAM wParam, LPARAM)
{
    const C3DDPoint& angles = *reinterpret_cast<const C3DDPoint*>(wParam);
    m_fRotate[0] = static_cast<float>(angles.x);
    m_fRotate[1] = static_cast<float>(angles.y);
    m_fRotate[2] = static_cast<float>(angles.z);
    DrawScene();
    return 1;
}

LRESULT CShow3DView::OnMsgViewAngle(WPARAM wParam, LPARAM)
{
    // wParam must point to a float, although the member is a double; a pointer to a double would
    // be misread.
    m_dViewAngle = *reinterpret_cast<const float*>(wParam);
    GetClientRect(&m_rcClient);
    // The angle takes effect only through the projection, so it is set again before the drawing.
    if (MakeCurrent())
        SetProjection();
    DrawScene();
    return 1;
}
