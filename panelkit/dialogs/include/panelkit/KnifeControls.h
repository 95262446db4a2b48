#pragma once
// Choosing an engraving tool: a combo box of the tool library's tools (item text the tool's
// name, item data its id, drawn with the tool's preview colour), and the tool library dialog
// opened on one tool.
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>

class PANELKIT_API CCmbKnifeSet : public CComboBox {
    DECLARE_DYNCREATE(CCmbKnifeSet)
public:
    CCmbKnifeSet();
    ~CCmbKnifeSet() override;

    // Lists every tool of the library in file order and selects the first.
    void SetInitData();
    // Selects the entry whose item data is the tool id; FALSE when there is none.
    BOOL SelectKnife(int nKnifeID);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
};

// Runs the tool library dialog on the tool of that id; the id chosen there after OK, -1
// after Cancel.
PANELKIT_API int DoSlctGraveKnife(int nKnifeID);
