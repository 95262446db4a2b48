#pragma once
// The About box with the program's picture and revision date, and the splash window that
// shows a picture file for a while at start-up.
#include <classlib/Dialog.h>
#include <classlib/File.h>
#include <classlib/Gdi.h>
#include <rastview/Dib.h>

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    CAboutDlg(UINT nIDTemplate, CWnd* pParent);
    ~CAboutDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strContact;
    CString m_strProduct;
    int m_nNoShow;
    CString m_strRevision;
    HDIB m_hPicture;
    CPalette* m_pPalette;

protected:
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    static LRESULT CALLBACK FilterProc(int nCode, WPARAM wParam, LPARAM lParam);
    static HHOOK s_hHook;
    static HWND s_hDialog;
    static int s_nSequence;
};

// The path of a start picture: a name without a folder is the installation's own picture beside
// the settings file, wherever the program was started from; a path stays as it is.
CString StartPicturePath(const char* pszName);

// Builds the palette of a picture; a picture whose size reads negative is freed. Null without one.
CPalette* MakePicturePalette(HDIB& hPicture);

class CSplashWnd : public CWnd {
public:
    // Reads the picture from the open file; the window shows it for nMilliseconds.
    CSplashWnd(CFile& file, int nMilliseconds);
    ~CSplashWnd() override;

    void PostNcDestroy() override;

    HDIB m_hPicture;
    CPalette* m_pPalette;
    int m_nShowTime;
    int m_nElapsed;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
