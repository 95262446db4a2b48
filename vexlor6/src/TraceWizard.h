#pragma once
// The tracing wizard: a picture turned into outlines colour by colour, or into horizontal
// strips whose width follows its darkness. The sheet shows the picture being worked on beside
// its pages; the last page adds the results to the design view as graph elements in their
// colours, through the view's VM_ADDCOLORRINGS.
#include <classlib/Array.h>
#include <classlib/Controls.h>
#include <classlib/PropertySheet.h>
#include <geomath/DRect.h>
#include <geomstore/RingArray.h>
#include <panelkit/ColorControls.h>
#include <rastview/Dib.h>

class CShowView;

enum : UINT {
    // To the sheet: wParam the picture the preview shows from now on; answers 1.
    TM_SETPREVIEW = WM_USER + 1001,
    // To the sheet: answers the picture the preview shows.
    TM_GETPREVIEW = WM_USER + 1002
};

// An owner-drawn button that shows a picture as large as fits, centred; nothing without one.
class CDibPreviewBtn : public CButton {
public:
    CDibPreviewBtn();
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // Not owned.
    HDIB m_hDIB;
};

class CSheetTrace : public CPropertySheet {
public:
    CSheetTrace(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage = 0);

    BOOL OnInitDialog() override;

    CDibPreviewBtn m_Preview;
    // The picture the wizard starts with; not owned.
    HDIB m_hWorking;

protected:
    CRect PreviewPlace() const;
    afx_msg LRESULT OnSetPreview(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetPreview(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// What the picture is: its colours, its size and its resolution, the size in the chosen unit.
class CPageFirst : public CPropertyPage {
public:
    CPageFirst();

    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nColors;
    double m_dWidth;
    double m_dHeight;
    int m_nResolution;
    // 0 pixels, 1 inches, 2 millimetres.
    int m_nUnits;
    int m_nPixelWidth;
    int m_nPixelHeight;

protected:
    afx_msg void OnUnitChange();
    DECLARE_MESSAGE_MAP()
};

// The page that finishes a wizard on the document: where the picture lies on the page, how
// large a pixel is there, and the view that takes the outlines.
class CTraceResultPage : public CPropertyPage {
public:
    explicit CTraceResultPage(UINT nIDTemplate);

    BOOL OnSetActive() override;

    CDRect m_PicRect;
    double m_dScaleX;
    double m_dScaleY;
    CShowView* m_pView;

protected:
    CRingArray m_Rings;

    // The rings, in pixels of the picture with y up from its bottom edge, onto the page.
    void MoveRingsOnPage(double dScaleX, double dScaleY);
    void SendRings(COLORREF colour);
    HDIB PreviewPicture() const;
};

// Colour by colour: each colour but white is traced and becomes one graph element.
class CPageSecond : public CTraceResultPage {
public:
    CPageSecond();

    BOOL OnWizardFinish() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // 0 high, 1 middle, 2 low.
    int m_nPrecision;
    // 0 strong, 1 normal, 2 low.
    int m_nLineStrength;
    // 0 smoothed first, 1 as it is.
    int m_nSmooth;
};

// Strips of the grey picture as wide as it is dark, at the output width.
class CPageThird : public CTraceResultPage {
public:
    CPageThird();

    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;
    void DoDataExchange(CDataExchange* pDX) override;

    double m_dOutWidth;
    double m_dStripHeight;
    double m_dGap;
    int m_nFrame;
    int m_nInvert;
    // 0 curves, 1 lines.
    int m_nFitting;
    // Not owned.
    HDIB m_hWorking;
};

// Merging the colours of a picture into fewer classes before it is traced.
class CPageForth : public CPropertyPage {
public:
    CPageForth();
    ~CPageForth() override;

    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Lists the picture's colours, numbered from 1.
    void FillClassList(HDIB hDIB);

    // 0 automatic, 1 by hand, 2 automatic down to the number of classes.
    int m_nMode;
    int m_nClasses;
    // Not owned.
    HDIB m_hSource;
    // A copy of the source made by the first merge; owned.
    HDIB m_hClustered;

protected:
    CColorCmbBox m_ClassList;

    afx_msg void OnApplyClasses();
    DECLARE_MESSAGE_MAP()

private:
    void FreeClustered();
};

// Outlines of a black and white picture found pixel by pixel and fitted with curves. The
// page belongs to the wizard's set, but neither tracing command shows it.
class CPageFifth : public CPropertyPage {
public:
    CPageFifth();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Traces the picture into the result rings.
    void TraceImage();

    int m_nPrecision;
    // 0 as smooth as can be ... 3 as it is.
    int m_nSmoothing;
    CString m_strOperation;
    CString m_strProgress;
    // The sheet's preview picture when finishing; not owned.
    HDIB m_hDIB;
    CRingArray m_Rings;

protected:
    afx_msg void OnDeltaposPrecision(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnTraceCount(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowOperation(UINT nID);
};
