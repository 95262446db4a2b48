#pragma once
// The cut output dialog: the cutter and its port, the material, the part of the page (page,
// region between split lines), ratio, colours, mirror and rotation, frames, copies and the start
// position on the material. It previews the page with the chosen region and the material with
// the job and its copies (the job can be dragged to another start), and hands the job to the
// cutter sender; it stays open for further cuts.
#include <panelkit/PanelkitApi.h>

#include <panelkit/ColorControls.h>

#include <geomstore/CutOutPara.h>
#include <geomstore/DeviceRecords.h>
#include <geomstore/DrawOutput.h>

#include <classlib/Array.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <classlib/Gdi.h>
#include <geomath/DRect.h>

class CCutGraphSet;
class CShowView;
class CSingleEleDoc;

// The largest copy count the job's parameters hold.
const int CUTOUT_MAX_COPIES = 65535;

class PANELKIT_API CDlgCutOut : public CDialog {
public:
    explicit CDlgCutOut(CWnd* pParent = nullptr);
    ~CDlgCutOut() override;

    // The colours offered, with their RGB values.
    void SetOutputColorIndex(CStringArray& names, CDWordArray& colors);
    // Reads the controls and fills bytes 0 to 135 of the cut parameters.
    void SetCutOutPara(tagCUTOUTPARA& para);
    // Builds the cut job again from the controls.
    void PrepareCutData();
    // 1 when the material fits the cutter; else cuts it down to the cutter's size and returns 0.
    int CheckPaperSize();
    // 1 when the rotate toggle may change; may force the rotation the job needs.
    int CanbeRotate();
    // The material (from 0, 0) that one copy of the job uses: width across, height along.
    CDRect GetRealOutPageSize();
    // How many copies fit across and down; fewer places than copies cut the copies down.
    void GetCopyHorzVertNumber(int& nAcross, int& nDown);
    // Draws the job into the cut preview's bitmap.
    void SetInitOutBmp();
    // The regions of a page (from 0) between its split lines.
    void ResetPageInfo(int nPage);
    // The rectangle of region i with the seam.
    CDRect GetRegionInfo(int nRegion);
    // Takes the chosen region and shows its size.
    void ResetRegionInfo();
    // Puts the number typed in an editable list in the list, formatted with the string, and
    // chooses it; returns the number.
    int ResetCombox(int nID, UINT nFormatID);

    BOOL OnInitDialog() override;
    // Enter takes a typed seam or ratio and goes to the next control; the dialog stays.
    void OnOK() override;
    // Remembers the material size and closes.
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Set by the caller before the dialog runs.
    CShowView* m_pView;
    CSingleEleDoc* m_pDoc;

    tagCUTTERPARA m_CutterPara;
    tagCOMMPARA m_CommPara;
    tagCUTOUTPARA m_CutOutPara;

    int m_nMaterialWidth;
    int m_nMaterialLength;
    int m_nShowWidth;
    int m_nShowHeight;
    int m_nPageNumber;
    int m_nRegion;
    int m_nCopies;
    int m_nHorzGap;
    int m_nVertGap;
    double m_dStartX;
    double m_dStartY;
    int m_bAllColors;
    int m_bSequential;
    int m_bAutoCopy;
    int m_bHalfCut;
    int m_bFill;
    int m_nSavePaper;
    int m_nPortIndex;
    int m_nRatio;
    int m_nSeam;
    int m_nColorIndex;
    int m_bMirror;
    // 1 not rotated, 0 rotated.
    int m_nRotate;
    int m_bPageFrame;
    int m_bLetterFrame;
    int m_bBlockFrame;
    int m_nCopiesAcross;
    int m_nCopiesDown;

protected:
    afx_msg void OnSelchangeDevicenamecmb();
    afx_msg void OnSelchangeCmbcomslct();
    afx_msg void OnSelchangeCmbdefmaterialsize();
    afx_msg void OnMaterialWidthTyped();
    afx_msg void OnMaterialLengthTyped();
    afx_msg void OnSelchangeCmboutcolor();
    afx_msg void OnCheckoutcolorall();
    afx_msg void OnSelchangeCmbshowratio();
    afx_msg void OnSelchangeCMBSpace();
    afx_msg void OnSelchangeCmboutrgn();
    afx_msg void OnBttnmirror();
    afx_msg void OnBttnrotate();
    afx_msg void OnBttnpageaddborder();
    afx_msg void OnBttnwordaddborder();
    afx_msg void OnBttnwordblockaddborder();
    afx_msg void OnCheckautocopy();
    afx_msg void OnDeltaposSpincopynumber(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpinhorzdist(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpinvertdist(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeltaposSpinpagenumber(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBttnresultprevview();
    afx_msg void OnBttnsetdevice();
    afx_msg void OnBttnAddDevice();
    afx_msg void OnBttnCutOut();
    afx_msg void OnBttncuttest();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void SetInitMaterialSize();
    // The preset list names the material when a preset has its sizes, else says it is the
    // user's own.
    void ShowMaterialPreset();
    void FillSettingsList(int nID, const char* pszSection);
    // Fills the device list with the user's cutters and loads the chosen one; FALSE when the
    // user has none.
    BOOL FillDeviceList(int nSelectID);
    void LoadDevice(int nID);
    // Prepares the job again (which may cut the material down to the cutter), names the
    // material and redraws the cut preview.
    void PrepareAgain();
    // The preview follows a size typed into its box once the box is left (each step of the
    // typing would turn the job for a material it is not meant for); a box without a number
    // changes nothing.
    void TakeTypedMaterial(int nID, int& nSize);
    void ToggleAndPrepare(int& bFlag, int nID);
    void StepSpin(NMHDR* pNMHDR, int& nValue, int nMax);
    void EnableCopyControls();
    // The cut preview's scale: screen millimetres per millimetre of material.
    double CutPreviewScale();
    void DrawToggle(LPDRAWITEMSTRUCT lpDrawItemStruct);
    void DrawPagePreview(LPDRAWITEMSTRUCT lpDrawItemStruct);
    void DrawCutPreview(LPDRAWITEMSTRUCT lpDrawItemStruct);
    void MakePagePreview();
    CRect ControlRect(int nID);
    CRect JobImageRect();
    // The page point under a point of the page preview.
    CDPoint PagePreviewPoint(CPoint point);
    void ChooseRegionAt(CPoint point);
    void ShowStartPosition(int nAlong, int nAcross);
    // The drag as far as the material lets the job move: not across (or along) when the job
    // fills the material that way.
    CPoint AllowedDrag(CPoint delta);
    int CutPreviewScrollPos();
    // Hands a job to the sender of nKind; bTest cuts the test figure at once.
    void HandOver(int nKind, CCutGraphSet& job, BOOL bTest);

    CCutGraphSet* m_pCutSet;
    CArray<POINT, POINT> m_MaterialPresets;
    CArray<double, double> m_SplitX;
    CArray<double, double> m_SplitY;
    CDRect m_PageRect;
    CDRect m_RegionRect;
    CStringArray m_ColorNames;
    CDWordArray m_ColorValues;
    CColorCmbBox m_ColorList;
    CToolTipCtrl m_ToolTips;
    CBitmap m_PageBitmap;
    CSize m_PageBitmapSize;
    CBitmap m_CutBitmap;
    CSize m_CutBitmapSize;
    CDrawOutput m_PageOutput;
    // The page preview: pixels per millimetre and the page's top-left corner in the control.
    double m_dPagePreviewScale;
    CPoint m_PagePreviewOrigin;
    // The job's place in the cut preview, pixels: along the material's length and across it.
    int m_nOffsetAlong;
    int m_nOffsetAcross;
    CPoint m_DragStart;
    // While the job is dragged: how far, right along the length and up across the material.
    CPoint m_DragDelta;
    BOOL m_bDragging;
};
