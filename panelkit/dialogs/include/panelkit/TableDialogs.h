#pragma once
// The parameters of the table commands (creating a table, splitting cells, changing the
// width of table lines) and the one question asked before the outline check. Sizes in
// millimetres.
#include <panelkit/PanelkitApi.h>

#include <panelkit/ValueDialog.h>

#include <classlib/Dialog.h>

class PANELKIT_API CDlgTableCreate : public CValueDialog {
public:
    explicit CDlgTableCreate(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // With a predefined cell size the table is columns x cell width by rows x cell height;
    // otherwise the user draws it.
    int m_nPredefined;
    double m_dCellHeight;
    double m_dCellWidth;
    double m_dLineWidth;
    int m_nRows;
    int m_nColumns;

protected:
    afx_msg void OnCheckPredefined();
    DECLARE_MESSAGE_MAP()

private:
    void EnableCellSize();
};

class PANELKIT_API CDlgTableSplit : public CValueDialog {
public:
    explicit CDlgTableSplit(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    int m_nRows;
    int m_nColumns;
};

// Which table lines, from the list of the dialog list file's section "TABLELINEPOS", and
// their new width.
class PANELKIT_API CDlgChangeTableLine : public CValueDialog {
public:
    explicit CDlgChangeTableLine(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // -1 when the list is empty.
    int m_nPosition;
    double m_dLineWidth;
};

class PANELKIT_API CDlgCheckErr : public CDialog {
public:
    explicit CDlgCheckErr(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    // Remove superfluous rings while checking.
    int m_nRemoveRings;
};
