#pragma once
// The dialog through which an engraving, laser or saw job leaves the system for its sender
// program: the material (the page, optionally turned a quarter, mirrored or tilted by 45
// degrees), a preview of the job on it with the device's axes, the device and port, the page
// and the tool lift height. Its output button stores the material size, fills the job block
// and hands the job over; the derived dialogs draw the preview and write the job files.
// Also the placement of a job on the material that the preview, the job files and the
// machine files share.
#include <panelkit/PanelkitApi.h>

#include <geomstore/CutOutPara.h>
#include <geomstore/DeviceRecords.h>

#include <classlib/Array.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <classlib/File.h>
#include <classlib/String.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomath/Matric.h>

#include <functional>

class CDrawOutput;

// The job on the material, from the reference rectangle (the page, or the material for a
// picture engraving): mirrored at its vertical centre line, then turned a quarter clockwise and
// shifted right by its height, then tilted by 45 degrees and shifted right by half the diagonal
// of the square that holds it.
PANELKIT_API CMatric GetGraveOutMatric(const CDRect& reference, int bMirrored, int bTurned, int bTilted);

class PANELKIT_API CDlgBaseGraveOut : public CDialog {
public:
    explicit CDlgBaseGraveOut(CWnd* pParent = nullptr);

    // Draws the job into the preview item's rectangle; here nothing.
    virtual void DrawEngravePrevView(CDC* pDC, CRect rect);
    // Writes the job files, tells the sender (when given) of the part and leaves the files'
    // paths in the array; here nothing.
    virtual void GraveToFile(CWnd* pSender, CStringArray& names);

    // Fills the job block from the members and the lift height into the device record.
    void GetGravePara();
    // Hands the job over to the kind's sender.
    void GraveOut();
    // The axes of a device orientation code, labelled "x" and "y".
    void DrawCoordinate(CDC* pDC, CRect rect, int nCode);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CComboBox m_cmbOutputOrder;
    CComboBox m_cmbPort;
    CComboBox m_cmbDevice;
    int m_nCopies;
    double m_dOffsetX;
    double m_dGapX;
    double m_dOffsetY;
    double m_dGapY;
    double m_dMaterialHeight;
    double m_dMaterialWidth;
    int m_nPort;
    int m_nMaterialHeight;
    int m_nMaterialWidth;
    // Lays out copies in rows and columns; no control sets it.
    int m_nAutoCopy;
    // From 1.
    int m_nPage;
    double m_dLiftHeight;
    int m_nSelectedOnly;
    int m_nOutputOrder;
    // 1: the material as the page; 0: turned a quarter.
    int m_nNotTurned;
    int m_nMirror;
    CDRect m_MaterialRect;
    // The page point at the preview's client origin, written by the preview.
    CDPoint m_PreviewOrg;
    int m_nLaser;
    int m_nTilt;
    int m_nSaw;
    // 1: the output button stores the settings and fills the job block but hands nothing over.
    int m_nNoOutput;
    CToolTipCtrl m_ToolTip;
    CString m_strConfigFile;
    tagCUTTERPARA m_Device;
    tagCOMMPARA m_Port;
    // The document's page in mm; set by the caller.
    CDRect m_PageRect;
    // Laid out as a cut job's block: what the sender needs of the material and the copies.
    tagCUTOUTPARA m_JobPara;

protected:
    afx_msg void OnBttnDeviceList();
    afx_msg void OnSelchangeDevice();
    afx_msg void OnSelchangePort();
    afx_msg void OnBttnSetup();
    afx_msg void OnBttnMirror();
    afx_msg void OnBttnRotate();
    afx_msg void OnBttnTilt();
    afx_msg void OnBttnRefresh();
    afx_msg void OnSpinPage(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The device family and sender of the dialog's kind.
    int DeviceFamily() const;
    int SenderKind() const;
    // Fills the device list from the configuration file and chooses the active device, else
    // the first; FALSE when the file lists no device.
    BOOL FillDeviceList();
    // Loads the record of the chosen device (the first without a choice) and makes it active.
    void LoadChosenDevice();
    // The material as the page, turned or tilted, from the page rectangle and the toggles.
    void SetMaterialSize(double dWidth, double dHeight);
    void RefreshPreview();
    // The output on the preview item: the material centred in it with about 5 mm of screen
    // margin on the tighter side; returns the scale and sets the preview origin.
    double FitPreview(CDrawOutput& output, const CRect& item);
    // The material rectangle drawn white in the current pen.
    void DrawMaterial(CDC* pDC, CDrawOutput& output);
    // The output matrix of the job with this reference rectangle and the dialog's toggles.
    CMatric OutputMatric(const CDRect& reference) const;
    // Writes one job file: the header (the port record, the job block, the device record) and
    // the body, with the sender told of the part; the file's path goes into the names. A file
    // that cannot be made or written whole is told to the user and left out.
    void WriteJobFile(CWnd* pSender, CStringArray& names, const std::function<void(CFile& file)>& writeBody);
};
