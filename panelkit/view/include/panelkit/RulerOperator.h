#pragma once
// Measuring: the user drags a line as with the line tool while a small yellow window beside
// the cursor shows its width, height and length. Nothing is added to the document.
#include <panelkit/LineOperators.h>

#include <classlib/String.h>
#include <classlib/Wnd.h>

// A borderless yellow popup that shows one line of text and never takes the focus.
class PANELKIT_API CHintWnd : public CWnd {
public:
    CHintWnd();

    // Created hidden, owned by the parent's window.
    BOOL OwnCreate(CWnd* pParent);
    // The window takes the size the text needs.
    void SetNewHintString(CString& text);
    // Shows the window at the screen point without activating it.
    void MoveWindow(int x, int y);

    const CString& GetHintString() const { return m_Text; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    CString m_Text;
    int m_nWidth;
    int m_nHeight;
};

class PANELKIT_API CRulerOperator : public CLineOperator {
public:
    CRulerOperator();
    CRulerOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~CRulerOperator() override;
    CRulerOperator(const CRulerOperator&) = delete;
    CRulerOperator& operator=(const CRulerOperator&) = delete;

    void SaveUpData(CDPoint point) override;
    void SaveMoveData(CDPoint point) override;
    void EndOperator(int nFromOutside) override;

    CHintWnd& GetHintWnd() { return m_HintWnd; }

protected:
    CHintWnd m_HintWnd;
};
