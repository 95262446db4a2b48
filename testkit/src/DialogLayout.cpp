#include <testkit/DialogLayout.h>

namespace testkit {

namespace {

struct LaidControl {
    int nID;
    RECT rect;
};

bool IsGroupBox(HWND control)
{
    char name[16] = {};
    GetClassNameA(control, name, sizeof(name));
    return lstrcmpiA(name, "Button") == 0 &&
           (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsCheckOrRadio(HWND control)
{
    char name[16] = {};
    GetClassNameA(control, name, sizeof(name));
    if (lstrcmpiA(name, "Button") != 0)
        return false;
    switch (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return true;
    default:
        return false;
    }
}

std::vector<LaidControl> VisibleControls(HWND dialog)
{
    std::vector<LaidControl> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || IsGroupBox(child))
            continue;
        LaidControl control = {GetDlgCtrlID(child), {}};
        GetWindowRect(child, &control.rect);
        controls.push_back(control);
    }
    return controls;
}

int CaptionWidth(HWND control)
{
    char text[256] = {};
    GetWindowTextA(control, text, sizeof(text));
    HDC hDC = GetDC(control);
    HGDIOBJ old = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(hDC, text, lstrlenA(text), &size);
    SelectObject(hDC, old);
    ReleaseDC(control, hDC);
    return size.cx;
}

} // namespace

std::vector<std::string> OverlappingControls(HWND dialog)
{
    const std::vector<LaidControl> controls = VisibleControls(dialog);
    std::vector<std::string> overlaps;
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT common = {};
            if (IntersectRect(&common, &controls[i].rect, &controls[j].rect))
                overlaps.push_back(std::to_string(controls[i].nID) + "/" + std::to_string(controls[j].nID));
        }
    }
    return overlaps;
}

std::vector<int> CutOffButtonCaptions(HWND dialog)
{
    // The box and the gap between it and the caption.
    const int nBoxRoom = GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE) * 2;
    std::vector<int> cutOff;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || !IsCheckOrRadio(child))
            continue;
        RECT rect = {};
        GetClientRect(child, &rect);
        if (nBoxRoom + CaptionWidth(child) > rect.right - rect.left)
            cutOff.push_back(GetDlgCtrlID(child));
    }
    return cutOff;
}

} // namespace testkit
