#pragma once
// The engraving tool library: the stored tools of one tool type, the chosen tool's outline
// with its dimensions, adding, deleting and changing tools, and on OK the chosen tool (after
// asking whether changed values make a new tool or replace the chosen one). Every change is
// written to the tool file at once. Also the free functions that belong with tools: the
// greatest depth a tool cuts, the tool picture, the sample picture of an engraving mode, and
// a plain combo box of all tools.
#include <panelkit/PanelkitApi.h>

#include <itempool/GraveRecords.h>

#include <classlib/Array.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <classlib/Gdi.h>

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

    // Before the dialog opens: the tool's type chooses the list and its values fill the
    // fields; the list entry chosen first is the tool's own (a tool of the library, id 0 or
    // more), else the first entry of its name, else the first entry.
    void SetKnifePara(tagGRAVEKNIFEPARA& tool);
    // The shown tool as a record with id 0 for the caller to set.
    void GetKnifePara(tagGRAVEKNIFEPARA& tool);
    // 1 when the record's type or a dimension the shown type uses differs from the shown one.
    int IsKnifeParaChange(tagGRAVEKNIFEPARA& tool);
    // The default name of the shown tool.
    CString GetKnifeName();
    // Lists the stored tools of the shown type and loads the entry to choose.
    void GetKnifeTypeFromLib();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nType;
    double m_dA;   // degrees, types 0 and 1
    double m_dH1;  // mm; computed and shown for types 0 and 1
    double m_dH2;
    double m_dW1;
    double m_dW2;
    COLORREF m_Color;
    CString m_strName;
    // The chosen tool once the dialog closed with OK.
    int m_nKnifeID;

protected:
    afx_msg void OnRadioType();
    afx_msg void OnSelchangeKnifeList();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnBttnChooseColor();
    afx_msg void OnBttnPreview();
    afx_msg void OnBttnAdd();
    afx_msg void OnBttnDelete();
    afx_msg void OnBttnModify();
    afx_msg void OnSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The id of the chosen entry, -1 without one.
    int ChosenID() const;
    // Takes the values from the controls; a cone's angle must lie between 0 and 90 degrees.
    BOOL ReadShownTool();
    // The angle spin: one degree a step, never onto 0 or 90; a cone's height follows.
    BOOL StepConeAngle(const NMHDR* pNMHDR);
    // Fills the fields from the chosen entry's stored tool.
    void LoadChosenEntry();
    void EnableFields();
    void RedrawPictures();
    // Asks for a name, proposing the default one, and adds the shown tool under it as a new
    // list entry that is then chosen; FALSE when the user cancels.
    BOOL AddShownTool();
    // The shown values and the name under the id, over the stored tool.
    void StoreShownTool(int nID, const CString& name);

    CListBox m_KnifeList;
    // The library tool the list chooses first, -1 to choose by name.
    int m_nFirstID;
};

// The question after OK when the shown values differ from the chosen tool: a new tool, or
// the chosen one replaced, under the name typed.
class PANELKIT_API CDlgKnifeChange : public CDialog {
public:
    explicit CDlgKnifeChange(CWnd* pParent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    enum { NEW_TOOL = 0, REPLACE_TOOL = 1 };
    int m_nChoice;
    CString m_strName;
};

// The greatest depth in mm the tool cuts. A pointed tool (types 0 and 1) cuts only with an
// angle between 0 and 90 degrees; with any other its depth is 0, as for a type outside 0 to 3.
PANELKIT_API double GetMaxHeight(tagGRAVEKNIFEPARA& tool);

// The tool picture in the item's rectangle: its outline in red and, on the dialog's picture,
// its dimensions in blue. AorH1 is the angle for types 0 and 1 and H1 for types 2 and 3.
PANELKIT_API void DrawKnifeShape(DRAWITEMSTRUCT* lpDrawItemStruct, int nType, double dW1, double dAorH1, double dW2,
                                 double dH2);
PANELKIT_API void DrawKnifeShape(CDC* pDC, const RECT& item, int nType, double dW1, double dAorH1, double dW2,
                                 double dH2, BOOL bDimensions);
// The small picture of an engraving mode in a framed item.
PANELKIT_API void DrawGraveSample(DRAWITEMSTRUCT* lpDrawItemStruct, int nMode);
PANELKIT_API void DrawGraveSample(CDC* pDC, const RECT& item, int nMode);
// Every stored tool in the combo (item data its preview colour) and its id in the list; the
// entry of the id is chosen, else the first.
PANELKIT_API void ResetknifeSet(CComboBox& combo, CWordArray& ids, int nKnifeID);
