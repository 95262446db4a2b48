#pragma once
// The 3D preview of engraving results: an OpenGL scene with a camera, four lights, one
// material and rotation, lit by the fixed-function pipeline on the window's own rendering
// context. CShow3DView owns the context and the view commands; CRealShowView draws the
// V-carved surfaces of the first page's elements into it.
#include <panelkit/PanelkitApi.h>
#include <panelkit/View3DDialogs.h>

#include <classlib/Array.h>
#include <classlib/DocView.h>
#include <classlib/Wnd.h>
#include <geomath/DPoint.h>
#include <geomstore/SurfacePara.h>

#include <vector>

class CSingleEleDoc;

// Commands of the 3D preview.
enum : UINT {
    ID_VIEW3D_AUTOROTATE = 33190,
    ID_VIEW3D_AXES = 33191,
    ID_VIEW3D_LIGHTS = 33192,
    ID_VIEW3D_MATERIAL = 33193,
    ID_VIEW3D_HANDROTATE = 33194,
    ID_VIEW3D_NEARER = 33195,
    ID_VIEW3D_FARTHER = 33196,
    ID_VIEW3D_LIGHTPOS = 33197,
    ID_VIEW3D_MOVELEFT = 33198,
    ID_VIEW3D_MOVERIGHT = 33199,
    ID_VIEW3D_MOVEUP = 33200,
    ID_VIEW3D_FRONT = 33202,
    ID_VIEW3D_BACK = 33203,
    ID_VIEW3D_VIEWANGLE = 33204,
    ID_VIEW3D_MOVEDOWN = 34012
};

// The camera's distance stays between these.
const double VIEW3D_NEAREST = 2.0;
const double VIEW3D_FARTHEST = 200.0;
const double VIEW3D_FARTHER_STOP = 190.0;

// One light source as the light page edits it.
struct tagLIGHT3D {
    int bOff;
    COLORREF crAmbient;
    COLORREF crDiffuse;
    COLORREF crSpecular;
    int nX;
    int nY;
    int nZ;
    int bDirectional;
};

// The material: ambient, diffuse and specular reflectances (red, green, blue) and the shininess.
struct tagMATERIAL3D {
    float fAmbient[3];
    float fDiffuse[3];
    float fSpecular[3];
    float fShininess;
};

// The material dialog: every reflectance from 0 to 1, the shininess from 0 to 1000.
class PANELKIT_API CDlgMaterial : public CDialog {
public:
    explicit CDlgMaterial(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    tagMATERIAL3D m_Material;
};

// The material the preview starts with and the dialog's defaults.
PANELKIT_API tagMATERIAL3D DefaultMaterial3D();

class PANELKIT_API CShow3DView : public CView {
    DECLARE_DYNCREATE(CShow3DView)
public:
    CShow3DView();
    ~CShow3DView() override;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnDraw(CDC* pDC) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    virtual void DrawScene();
    // Axis 0 moves the centre in x, 1 in y; direction 1 or -1.
    virtual void MoveCenterPos(int nAxis, int nDirection);

    // Each light's colours and position, and the material, into OpenGL's form.
    void exchangelight();
    void exchangematerial();

    // 0 when the window has no rendering context (its pixel format was refused).
    HGLRC GetRenderingContext() const { return m_hRC; }
    // Makes the view's context current on its device context; 0 without a context.
    int MakeCurrent();

    double GetCameraDistance() const { return m_dDistance; }
    C3DDPoint GetCentre() const { return m_ptCenter; }
    int GetDepthDirection() const { return m_nDepthDirect; }
    int IsAutoRotate() const { return m_bAutoRotate; }
    int IsHandRotate() const { return m_bHandRotate; }
    float GetRotation(int nAxis) const { return m_fRotate[nAxis]; }
    // What the scene shows besides the surfaces and how it is turned.
    void SetShowAxes(int bShow) { m_bShowAxis = bShow; }
    void SetRotation(int bHand, float x, float y, float z);

    tagLIGHT3D m_Lights[4];
    tagMATERIAL3D m_Material;

protected:
    // The projection for the client size and the view angle.
    void SetProjection();
    // The lights, or the axes and the light positions, as step of a scene.
    void ApplyLights();
    void DrawAxes();
    void DrawLightPositions();
    // Turns the model-view matrix by the view's or the shared angles.
    void ApplyRotation();

    RECT m_rcClient;
    double m_dDistance;
    C3DDPoint m_ptCenter;
    CClientDC* m_pDC;
    int m_nDepthDirect;
    int m_bAutoRotate;
    int m_bHandRotate;
    int m_bShowAxis;
    int m_bShowLightPos;
    float m_fRotate[3];
    double m_dViewAngle;
    float m_fLightAmbient[4][4];
    float m_fLightDiffuse[4][4];
    float m_fLightSpecular[4][4];
    float m_fLightPosition[4][4];
    float m_fMatAmbient[4];
    float m_fMatDiffuse[4];
    float m_fMatSpecular[4];
    float m_fMatShininess;
    HGLRC m_hRC;

    // One scene at a time over all 3D views: a timer tick during drawing draws nothing.
    static int s_bDrawing;
    // The angles auto rotation turns by, shared by all 3D views.
    static float s_fSharedRotate[3];

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnAutoRotate();
    afx_msg void OnUpdateAutoRotate(CCmdUI* pCmdUI);
    afx_msg void OnHandRotate();
    afx_msg void OnUpdateHandRotate(CCmdUI* pCmdUI);
    afx_msg void OnMaterial();
    afx_msg void OnLightDefine();
    afx_msg void OnViewAngle();
    afx_msg void OnMoveLeft();
    afx_msg void OnMoveRight();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnNearer();
    afx_msg void OnFarther();
    afx_msg void OnFront();
    afx_msg void OnBack();
    afx_msg void OnAxes();
    afx_msg void OnUpdateAxes(CCmdUI* pCmdUI);
    afx_msg void OnLightPositions();
    afx_msg void OnUpdateLightPositions(CCmdUI* pCmdUI);
    afx_msg LRESULT OnMsgRotate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMsgViewAngle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int SetupOpenGL();
};

// The realistic view: the V-carve surfaces of the engraving records of the first page.
class PANELKIT_API CRealShowView : public CShow3DView {
    DECLARE_DYNCREATE(CRealShowView)
public:
    CRealShowView();

    void OnInitialUpdate() override;
    void DrawScene() override;
    void MoveCenterPos(int nAxis, int nDirection) override;

    // Sends the surfaces of one record: record i uses the nPoints points after those of the
    // records before it. Kind 1 is a strip between the points and their feet on the top
    // edge, kind 2 a fan from the apex; other kinds draw nothing but keep their points. A
    // record that asks for points the array does not hold ends the drawing there.
    void DrawGLSurface(const CArray<tagSURFACEPARA, const tagSURFACEPARA&>& surfaces,
                       const CArray<C3DDPoint, const C3DDPoint&>& points, C3DDPoint centre, double g);
    void DrawGLSurface(const tagSURFACEPARA* pSurfaces, INT_PTR nSurfaces, const C3DDPoint* pPoints,
                       INT_PTR nPoints, C3DDPoint centre, double g);
    // The centre in the middle of the page, at half the depth of the deepest surface point.
    void RecomputeCentre();

protected:
    CSingleEleDoc* GetEleDoc() const;

    afx_msg LRESULT OnMsgRecentre(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Scene points in OpenGL's space.
    void AddTriangle(const C3DDPoint& a, const C3DDPoint& b, const C3DDPoint& c);
    void Transform(const C3DDPoint& p, float out[3]) const;
    void FlushTriangles();

    C3DDPoint m_ptDrawCentre;
    double m_dDrawUnit;
    // Vertices and their normals of the record being drawn; reused from frame to frame.
    std::vector<float> m_Vertices;
    std::vector<float> m_Normals;
};
