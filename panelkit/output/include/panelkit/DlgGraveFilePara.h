#pragma once
// Saving the prepared engraving paths of a document as a machine text file (G-code, HPGL, DXF
// and the other formats of the machine-file configurations) instead of handing them to a
// sender: the configuration, the file name, the lift distance, the output order, mirror,
// quarter turn and tilt, the selected elements only, and all tools in one file or one file per
// tool. The derived dialog writes the file on OK and then runs the configuration's external
// program on it.
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveFileRecord.h>
#include <itempool/GraveRecords.h>

#include <classlib/Array.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <classlib/String.h>
#include <geomath/DRect.h>

class CItemPool;
class CBaseDoc;

class PANELKIT_API CDlgBaseGraveFilePara : public CDialog {
public:
    explicit CDlgBaseGraveFilePara(CWnd* pParent = nullptr);

    // The chosen configuration with this output's order, lift distance, area and file name.
    void GetGraveFilePara(tagGRAVEFILEPARA& rec);
    // Lists the installed configurations and reads the active one (else the first); FALSE
    // when there is none to list.
    BOOL ResetInitCfgFile();

    BOOL OnInitDialog() override;
    // Closes with the chosen tool; stays open without one.
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Set by the caller: the tools of the job (the caller keeps them) and the page area.
    int m_nKnifeNum;
    tagGRAVEKNIFEPARA* m_pKnifes;
    CDRect m_OutRect;
    // The tool chosen when OK was accepted.
    int m_nSlctKnife;
    // Non-zero: the derived OK does nothing.
    int m_nSkip;
    // 1: as the page; 0: turned a quarter.
    int m_nNotTurned;
    int m_nMirror;
    int m_nTilt;
    tagGRAVEFILEPARA m_Config;
    CComboBox m_cmbConfig;
    CComboBox m_cmbOrder;
    CString m_strFileName;
    double m_dLift;
    CComboBox m_cmbKnife;
    int m_nPerTool;
    int m_nSelectedOnly;
    int m_nOrder;

protected:
    afx_msg void OnSelchangeConfig();
    afx_msg void OnBttnConfigList();
    afx_msg void OnBttnSetup();
    afx_msg void OnBttnBrowse();
    afx_msg void OnBttnMirror();
    afx_msg void OnBttnRotate();
    afx_msg void OnBttnTilt();
    afx_msg void OnBttnToolDetail();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

    // The chosen tool's index, -1 without one.
    int ChosenTool() const;
    void DrawToolItem(const DRAWITEMSTRUCT* lpDrawItemStruct);
};

class PANELKIT_API CDlgGraveFilePara : public CDlgBaseGraveFilePara {
public:
    explicit CDlgGraveFilePara(CWnd* pParent = nullptr);

    void OnOK() override;

    // Set by the caller: the element set that writes the file and the document of the page.
    CItemPool* m_pItemPool;
    CBaseDoc* m_pDoc;

protected:
    // Writes the paths of one tool (-1 for all) into the file name; FALSE, after telling the
    // user, when the file could not be written whole.
    BOOL WriteMachineFile(const tagGRAVEFILEPARA& rec, int nKnife);
    // TRUE when the file of the tool (all tools for -1) would cut anything; else FALSE, after
    // telling the user, naming the tool.
    BOOL HasCuts(int nKnife);
    // Marks the chosen tool (written, or with nothing to cut) and chooses the first one not
    // yet written; FALSE when there is none left.
    BOOL ChooseNextTool(DWORD_PTR state);

    // The files written in this run, one per tool.
    CStringArray m_WrittenFiles;
};
