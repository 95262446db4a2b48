#pragma once
// Small dialogs of the machining commands: the flat-bottom compensation of a plate and the
// smallest line width of single-line paths.
#include <classlib/Dialog.h>

class CDlgFlatBottomComp : public CDialog {
public:
    explicit CDlgFlatBottomComp(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    int m_nUseHeight;
    // Millimetres.
    double m_dHeight;
};

class CDlgLineWidth : public CDialog {
public:
    explicit CDlgLineWidth(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;

    // Millimetres, 0 to 10000.
    double m_dMinWidth;
};
