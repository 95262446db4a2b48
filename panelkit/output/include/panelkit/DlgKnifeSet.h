#pragma once
// The engraving tool library dialog as the tool combos open it: the stored tools of one tool
// type, the one named by the given tool chosen first; OK hands back the chosen tool's id.
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>

// Tool types, in the order of the type radio group.
enum {
    KNIFE_POINTED = 0,
    KNIFE_FLAT_POINTED = 1,
    KNIFE_STRAIGHT = 2,
    KNIFE_BALL = 3
};

class PANELKIT_API CDlgKnifeSet : public CDialog {
public:
    explicit CDlgKnifeSet(CWnd* pParent = nullptr);

    // Before the dialog opens: the tool's type chooses the list, its name the entry.
    void SetKnifePara(tagGRAVEKNIFEPARA& tool);
    // Lists the stored tools of the current type and chooses the entry of the current name,
    // else the first.
    void GetKnifeTypeFromLib();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nType;
    CString m_strName;
    // The chosen tool once the dialog closed with OK.
    int m_nKnifeID;

protected:
    afx_msg void OnRadioType();
    afx_msg void OnSelchangeKnifeList();
    DECLARE_MESSAGE_MAP()

    CListBox m_KnifeList;
};
