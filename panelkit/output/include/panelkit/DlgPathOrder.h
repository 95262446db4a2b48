#pragma once
// The order of the engraving paths being edited: the paths listed by number, moved to the
// front, up, down or to the end; OK hands back the new order.
#include <panelkit/PanelkitApi.h>

#include <classlib/Array.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>

class PANELKIT_API CDlgPathOrder : public CDialog {
public:
    explicit CDlgPathOrder(CWnd* pParent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void SetPathNumber(int nCount) { m_nPathNumber = nCount; }
    // Element i is the zero-based number of the path that is to come i-th.
    void GetPathOrder(CWordArray& order);

    CListBox m_lstPath;

protected:
    afx_msg void OnMoveFirst();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnMoveLast();
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    // Takes the entry out and puts it back at the index, selected.
    void MoveEntry(int nFrom, int nTo);

    int m_nPathNumber;
    CWordArray m_Order;
};
