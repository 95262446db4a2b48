/*
 * Moves values between dialog controls and program variables, and checks them when they come back
 * from the controls. One CDataExchange object serves a pass in one direction: m_bSaveAndValidate
 * false fills the controls, true reads them. Each DDX_ transfer that goes through PrepareCtrl or
 * PrepareEditCtrl records its control, and a DDV_ check that follows relies on that record, so a
 * check has to come straight after the transfer of the same value. The first failure shows a
 * message, puts the focus on the recorded control and sets m_bFail, which turns the remaining
 * transfers and range checks into no-ops.
 */
#include <classlib/ClasslibRes.h>
#include <classlib/DataExchange.h>
#include <classlib/MessageBox.h>
#include <classlib/WinApp.h>
#include <classlib/Wnd.h>

#include <commctrl.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>

namespace {

CString WindowText(HWND hWnd)
{
    CString text;
    // The reported length can exceed the real one, so it only sizes the buffer, with one more for
    // the terminator; the count from GetWindowTextA sets the final length.
    int length = GetWindowTextLengthA(hWnd);
    LPSTR buffer = text.GetBuffer(length + 1);
    int got = GetWindowTextA(hWnd, buffer, length + 1);
    text.ReleaseBuffer(got);
    return text;
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// A whole signed integer, spaces around it allowed, nothing else.
bool ParseInteger(LPCSTR text, long long minVal, long long maxVal, long long& value)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // otherwise reject a good number.
    errno = 0;
    long long parsed = strtoll(text, &end, 10);
    // No digits at all, as in an empty field, leaves end at the start of the text and counts as a
    // failure.
    if (end == text || errno == ERANGE)
        return false;
    while (IsBlank(*end))
        ++end;
    // With the limits 0 and 255, "12 " gives 12, while "12a" stops at the letter and "300" exceeds
    // the maximum. On failure the caller's value stays untouched.
    if (*end != '\0' || parsed < minVal || parsed > maxVal)
        return false;
    value = parsed;
    return true;
}

// Follows the same steps as ParseInteger but leaves the range to the caller.
bool ParseReal(LPCSTR text, double& value)
{
    char* end = nullptr;
    errno = 0;
    double parsed = strtod(text, &end);
    if (end == text || errno == ERANGE)
        return false;
    while (IsBlank(*end))
        ++end;
    if (*end != '\0')
        return false;
    value = parsed;
    return true;
}

// Shared by the integer overloads of DDX_Text. Working in long long lets one parser cover them,
// since even the largest DWORD, 4294967295, fits; the limits passed in must lie within T, or the
// final cast would lose bits.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long minVal, long long maxVal, bool bSigned)
{
    if (pDX->m_bFail)
        return;
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        if (bSigned)
            text.Format("%lld", static_cast<long long>(value));
        else
            text.Format("%llu", static_cast<unsigned long long>(value));
        SetWindowTextA(hWnd, text);
        return;
    }
    long long parsed = 0;
    CString text = WindowText(hWnd);
    // The variable is written only after a successful parse, so bad input leaves its old value in
    // place.
    if (!ParseInteger(text, minVal, maxVal, parsed)) {
        pDX->FailWithMessage(AfxLoadString(AFX_IDP_PARSE_INT));
        return;
    }
    value = static_cast<T>(parsed);
}

// nDigits sets the significant digits shown, and limit bounds the magnitude in both directions:
// with FLT_MAX as the limit, "1e39" parses as a double but is refused.
void ExchangeReal(CDataExchange* pDX, int nIDC, double& value, int nDigits, double limit)
{
    if (pDX->m_bFail)
        return;
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%.*g", nDigits, value);
        SetWindowTextA(hWnd, text);
        return;
    }
    double parsed = 0;
    CString text = WindowText(hWnd);
    if (!ParseReal(text, parsed) || parsed > limit || parsed < -limit) {
        pDX->FailWithMessage(AfxLoadString(AFX_IDP_PARSE_REAL));
        return;
    }
    value = parsed;
}

void FailRange(CDataExchange* pDX, UINT nFormatID, const CString& minText, const CString& maxText)
{
    CString message;
    // Format takes variable arguments, so the strings are cast to plain pointers first. The
    // minimum comes before the maximum, and the message resource must use them in that order.
    message.Format(AfxLoadString(nFormatID), static_cast<LPCSTR>(minText), static_cast<LPCSTR>(maxText));
    pDX->FailWithMessage(message);
}

void CheckIntegerRange(CDataExchange* pDX, long long value, long long minVal, long long maxVal)
{
    // Both limits are inclusive: with 1 to 10, the values 1 and 10 pass and 11 fails. After an
    // earlier failure the value may not have been read, so it isn't judged.
    if (!pDX->m_bSaveAndValidate || pDX->m_bFail || (value >= minVal && value <= maxVal))
        return;
    CString minText;
    CString maxText;
    minText.Format("%lld", minVal);
    maxText.Format("%lld", maxVal);
    FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, minText, maxText);
}

void CheckRealRange(CDataExchange* pDX, double value, double minVal, double maxVal, int nDigits)
{
    if (!pDX->m_bSaveAndValidate || pDX->m_bFail || (value >= minVal && value <= maxVal))
        return;
    CString minText;
    CString maxText;
    // The limits are printed with the precision of the field itself, so a float limit of 0.1 reads
    // "0.1" and not the longer digits of its widened double.
    minText.Format("%.*g", nDigits, minVal);
    maxText.Format("%.*g", nDigits, maxVal);
    FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, minText, maxText);
}

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr), m_bEditLastControl(FALSE),
      m_bFail(FALSE)
{
}

// Looks the control up and makes it the target for Fail. The edit flag is reset here, so that a
// preceding edit field doesn't cause a selection message to go to a control of another kind.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    m_hWndLastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_bEditLastControl = FALSE;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWnd = PrepareCtrl(nIDC);
    // Must follow PrepareCtrl, which clears this flag.
    m_bEditLastControl = TRUE;
    return hWnd;
}

// Marks the pass as failed without throwing: control returns to the caller, and later transfers
// test m_bFail for themselves. With no recorded control, only the flag is set.
void CDataExchange::Fail()
{
    m_bFail = TRUE;
    if (!m_hWndLastControl)
        return;
    ::SetFocus(m_hWndLastControl);
    // The range 0 to -1 selects the whole text, so that typing replaces the rejected entry.
    if (m_bEditLastControl)
        ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
}

void CDataExchange::FailWithMessage(LPCSTR lpszMessage)
{
    if (m_bFail)
        return;
    // The box takes the focus while it is open, so Fail moves the focus only after it has closed.
    AfxMessageBox(lpszMessage, MB_ICONEXCLAMATION);
    Fail();
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, true);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    // The minimum of 0 makes the signed parser refuse negative entries.
    ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, false);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX, true);
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, 0xFFFFFFFFLL, false);
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    ExchangeInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, true);
}

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, 255, false);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    // The detour through double is harmless when nothing is read: wide then still holds the
    // widened original, and casting it back gives the same float.
    double wide = value;
    ExchangeReal(pDX, nIDC, wide, FLT_DIG, FLT_MAX);
    value = static_cast<float>(wide);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeReal(pDX, nIDC, value, DBL_DIG, DBL_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    if (pDX->m_bFail)
        return;
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWnd);
    else
        SetWindowTextA(hWnd, value);
}

// The values 0, 1 and 2 are the unchecked, checked and indeterminate states. When filling the
// control, a value outside them, such as -1 or 5, shows as unchecked.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    if (pDX->m_bFail)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hWnd, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(hWnd, BM_SETCHECK, static_cast<WPARAM>(value >= 0 && value <= 2 ? value : 0), 0);
}

// Maps a group of radio buttons to a zero-based index. nIDC must name the first button; the walk
// follows the window order and ends before the next control with WS_GROUP.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    if (pDX->m_bFail)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    // Stays -1 if no button is checked; filling the controls with -1 likewise clears the whole
    // group.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND button = hWnd; button; button = ::GetWindow(button, GW_HWNDNEXT)) {
        if (button != hWnd && (::GetWindowLongA(button, GWL_STYLE) & WS_GROUP))
            break;
        // Other controls inside the group are skipped without using up an index: for a radio
        // button, a label and a second radio button, the second button is index 1.
        if (!(::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessageA(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// The index is -1 for no selection in both directions, since CB_GETCURSEL then returns CB_ERR and
// CB_SETCURSEL with -1 clears the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    if (pDX->m_bFail)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWnd, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    if (pDX->m_bFail)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = WindowText(hWnd);
        return;
    }
    // The start index -1 searches the list from its top. If no item begins with the text, it goes
    // into the edit field instead, so a value outside the list can still be shown.
    LRESULT found = ::SendMessageA(hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(LPCSTR(value)));
    if (found == CB_ERR)
        SetWindowTextA(hWnd, value);
}

// Meant for single-selection list boxes, to which LB_SETCURSEL applies; -1 stands for no
// selection.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    if (pDX->m_bFail)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// The slider's range must be set before it is filled, because the control clamps the position to
// its current range.
void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    if (pDX->m_bFail)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hWnd, TBM_GETPOS, 0, 0));
    else
        ::SendMessageA(hWnd, TBM_SETPOS, TRUE, value);
}

// As with the slider, the scroll range has to be in place first.
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    if (pDX->m_bFail)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ::GetScrollPos(hWnd, SB_CTL);
    else
        ::SetScrollPos(hWnd, SB_CTL, value, TRUE);
}

// Attaches rControl once; later passes find its handle set and return. It neither looks at m_bFail
// nor changes the recorded control.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    // Widening to long long keeps large unsigned values positive, so 4000000000 compares
    // correctly.
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    CheckIntegerRange(pDX, value, minVal, maxVal);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal)
{
    // Value and limits widen from float to double exactly, so a value equal to a limit still
    // passes.
    CheckRealRange(pDX, value, minVal, maxVal, FLT_DIG);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    CheckRealRange(pDX, value, minVal, maxVal, DBL_DIG);
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    // While filling, the limit goes to the recorded edit control and restrains typing only. Longer
    // text set by the program stays, which is why the length is checked again when saving.
    if (pDX->m_hWndLastControl && !pDX->m_bSaveAndValidate) {
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    if (!pDX->m_bSaveAndValidate || pDX->m_bFail || value.GetLength() <= nChars)
        return;
    CString message;
    message.Format(AfxLoadString(AFX_IDP_PARSE_STRING_SIZE), nChars);
    pDX->FailWithMessage(message);
}
