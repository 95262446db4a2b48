#pragma once
// Asks for the maker and the product name under which a device record or a machine-file format
// is stored, offering the makers and names already in its file and taking new ones typed in.
#include <panelkit/PanelkitApi.h>

#include <classlib/Dialog.h>
#include <classlib/String.h>

class PANELKIT_API CDlgMakerName : public CDialog {
public:
    explicit CDlgMakerName(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strMaker;
    CString m_strName;
    // The engraver-family file; empty for cutters.
    CString m_strPath;
    // 1 for machine-file formats, 0 for devices.
    int m_nKind;

protected:
    afx_msg void OnSelchangeMaker();
    DECLARE_MESSAGE_MAP()

private:
    void FillNames(const CString& maker);
};
