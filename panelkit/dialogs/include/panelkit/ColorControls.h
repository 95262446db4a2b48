#pragma once
// Owner-drawn lists of colours: each item's text is the colour's name, its item data the
// RGB colour. Dialogs subclass their template controls (which carry the owner-draw style).
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>

class PANELKIT_API CColorCmbBox : public CComboBox {
    DECLARE_DYNCREATE(CColorCmbBox)
public:
    CColorCmbBox();
    ~CColorCmbBox() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};

// The swatch and name layout of a colour or tool combo item.
PANELKIT_API void DrawColorComboItem(LPDRAWITEMSTRUCT lpDrawItemStruct, COLORREF colour, const CString& name);

// A list of colour swatches. With its tool tip (CreateTopTipCtrl) a swatch fills its item and
// the name shows as a tip over the item nearest the cursor; without one the name is written
// in the last 20 pixels of the item.
class PANELKIT_API CColorListBox : public CListBox {
    DECLARE_DYNCREATE(CColorListBox)
public:
    CColorListBox();
    ~CColorListBox() override;

    // Call once the list box's window exists.
    void CreateTopTipCtrl();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // Fills the tool record for the item whose vertical centre is nearest the point; the
    // tool id is the item's index. -1 when the list is empty.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void ProcessToolTips(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    CToolTipCtrl m_ToolTip;

private:
    // Puts the tip control's one tool over the item under the point.
    void TrackTool(CPoint point);
    INT_PTR m_nTipItem;
};
