#pragma once
// Two small tool bars with one field for a length in millimetres: the engraving path editor's
// bar (its field holds the length at which a path is split) and the open-ring tool's bar (its
// field holds the width of a cut). Their buttons command the main frame as usual.
#include <panelkit/PanelkitApi.h>

#include <classlib/ControlBars.h>
#include <classlib/Controls.h>

class PANELKIT_API CLengthEditToolBar : public CToolBar {
public:
    // Makes the field's slot a separator, places the field there and shows the initial length.
    void SetItemRect();
    // The field's length; 0.01 for a result below 0.00001 (zero, negative, or not a number).
    double GetSplitDist();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CEdit m_edtLength;
    CFont m_Font;

protected:
    // nEnterCommand: the command Enter sends to the main window, 0 for none.
    CLengthEditToolBar(UINT nFieldID, double dInitialLength, UINT nEnterCommand);

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    UINT m_nFieldID;
    double m_dInitialLength;
    UINT m_nEnterCommand;
};

// Tool-bar resource 1008: define the start point, reverse, split, the length, order, save.
class PANELKIT_API CGravePathEditToolBar : public CLengthEditToolBar {
public:
    CGravePathEditToolBar();
};

// Tool-bar resource 1033: cut with a horizontal, vertical or oblique rectangle, the width,
// break the outline; Enter in the field cuts again.
class PANELKIT_API COpenRingEditToolBar : public CLengthEditToolBar {
public:
    COpenRingEditToolBar();
};
