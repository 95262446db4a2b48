#pragma once
// Merging the colours of a palette picture by hand before it is traced: every colour the
// picture uses is a numbered swatch; merging several gives them the number of the first one,
// and OK rewrites the picture so that each merged group becomes that one's colour.
#include <panelkit/PanelkitApi.h>

#include <panelkit/ColorControls.h>

#include <classlib/Array.h>
#include <classlib/Dialog.h>
#include <rastview/Dib.h>

class PANELKIT_API CDlghandCongress : public CDialog {
public:
    explicit CDlghandCongress(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // A picture of 1, 2, 4 or 8 bits per pixel, changed in place on OK.
    HDIB m_hDIB;

protected:
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg void OnBttncongress();
    DECLARE_MESSAGE_MAP()

    CColorListBox m_ColorList;
    // Per listed colour: its index in the picture's colour table, and the list index of the
    // colour that stands for its group.
    CWordArray m_UsedIndex;
    CWordArray m_Class;
};
