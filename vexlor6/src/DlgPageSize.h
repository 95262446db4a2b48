#pragma once
// The page size of a document in millimetres, chosen from the named paper sizes of the settings
// file or typed: for a page that is resized (with where the old contents go) and for a new
// document (with the orientation, a picture of the page and a way to open a file instead).
#include <classlib/Controls.h>
#include <classlib/Dialog.h>

#include <utility>
#include <vector>

class CDlgPaperSize : public CDialog {
public:
    CDlgPaperSize(UINT nIDTemplate, CWnd* pParent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    float m_fHeight;
    float m_fWidth;

protected:
    // The two numbers of each named paper, in the order of the list after its first item.
    std::vector<std::pair<int, int>> m_Papers;
    CComboBox m_PaperList;

    // The paper of list item k from 1, or the user's own size for item 0.
    virtual void TakePaper(int nItem);
    // Called after a paper was chosen and its sizes shown.
    virtual void SizesShown();
    void ReadPapers();
    // The list item of the paper the sizes are, either way round; 0, the user's own, when no
    // paper has them.
    int PaperOfSizes() const;
    // Names the paper of the sizes, whose boxes then take no typing.
    void ShowPaperOfSizes();

    afx_msg void OnPaperChosen();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// Where the old contents go on the resized page.
enum {
    OLDPAGE_CENTRE = 0,
    OLDPAGE_TOPLEFT = 1,
    OLDPAGE_BOTTOMLEFT = 2,
    OLDPAGE_TOPRIGHT = 3,
    OLDPAGE_BOTTOMRIGHT = 4
};

class CDlgPageSize : public CDlgPaperSize {
public:
    explicit CDlgPageSize(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    int m_nPosition;

protected:
    afx_msg void OnPositionChosen();
    DECLARE_MESSAGE_MAP()
};

class CDlgWelcome : public CDlgPaperSize {
public:
    explicit CDlgWelcome(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // 0 portrait, 1 landscape.
    int m_nOrientation;
    CString m_strFileName;

protected:
    void TakePaper(int nItem) override;
    void SizesShown() override;
    void RepaintPreview();

    afx_msg void OnOrientation();
    afx_msg void OnOpenOldFile();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()
};
