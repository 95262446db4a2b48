#pragma once
// Data exchange between a dialog's members and its controls. Loading fills the controls;
// saving reads and checks them. The first value that cannot be read or lies outside its range
// shows the standard message, puts the focus on the control and stops the exchange: every
// exchange after it is skipped and UpdateData answers FALSE, so the dialog stays open.
#include <classlib/ClasslibApi.h>
#include <classlib/String.h>

#include <windows.h>

class CWnd;

class CLASSLIB_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control's window, remembered as the one a following range check refers to.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Shows nothing itself: marks the exchange failed and gives the last control the focus.
    void Fail();
    // Shows the message once, then fails.
    void FailWithMessage(LPCSTR lpszMessage);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;
    BOOL m_bFail;
};

CLASSLIB_API void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
CLASSLIB_API void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
CLASSLIB_API void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
CLASSLIB_API void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
CLASSLIB_API void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
CLASSLIB_API void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
CLASSLIB_API void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
CLASSLIB_API void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
CLASSLIB_API void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// 0 unchecked, 1 checked, 2 indeterminate.
CLASSLIB_API void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The group of radio buttons that starts at nIDC: the index of the checked one, -1 for none.
CLASSLIB_API void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
CLASSLIB_API void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
CLASSLIB_API void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
CLASSLIB_API void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
CLASSLIB_API void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
CLASSLIB_API void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
// Binds the control object to the dialog's control on the first exchange.
CLASSLIB_API void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

CLASSLIB_API void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
CLASSLIB_API void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
CLASSLIB_API void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
CLASSLIB_API void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
CLASSLIB_API void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
CLASSLIB_API void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
CLASSLIB_API void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
CLASSLIB_API void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
CLASSLIB_API void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);
