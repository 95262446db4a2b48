/*
 * Measures a dialog's controls as they are laid out and reports those that overlap or whose text
 * needs more width than they have. Overlaps come from comparing window rectangles in pairs;
 * cut-off texts come from setting the text's width in the control's own font against the room that
 * the control offers. RoomOf finds that room for list and combo boxes, and ItemTexts fetches what
 * they hold. An empty result means that nothing was found.
 */
#include <testkit/DialogLayout.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace testkit {

namespace {

struct LaidControl {
    int nID;
    RECT rect;
};

// The button type is a number in the low style bits, not a set of flags, so it is masked out and
// compared whole.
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
        // Group boxes are left out because they surround other controls and would overlap them by
        // design.
        if (!IsWindowVisible(child) || IsGroupBox(child))
            continue;
        LaidControl control = {GetDlgCtrlID(child), {}};
        // Screen coordinates, so the rectangles can be compared directly.
        GetWindowRect(child, &control.rect);
        controls.push_back(control);
    }
    return controls;
}

// The width of a text in the control's own font.
int TextWidth(HWND control, const std::string& text)
{
    HDC hDC = GetDC(control);
    // A control that uses the system font answers null; the selection then changes nothing, and
    // the default font of the device context, also the system font, is measured.
    HGDIOBJ old = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(hDC, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(hDC, old);
    ReleaseDC(control, hDC);
    return size.cx;
}

int CaptionWidth(HWND control)
{
    char text[256] = {};
    GetWindowTextA(control, text, sizeof(text));
    return TextWidth(control, text);
}

bool IsComboBox(HWND control)
{
    char name[16] = {};
    GetClassNameA(control, name, sizeof(name));
    return lstrcmpiA(name, "ComboBox") == 0;
}

std::vector<std::string> ItemTexts(HWND control, bool bCombo)
{
    const UINT nCountMessage = bCombo ? CB_GETCOUNT : LB_GETCOUNT;
    const UINT nLengthMessage = bCombo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const UINT nTextMessage = bCombo ? CB_GETLBTEXT : LB_GETTEXT;
    std::vector<std::string> texts;
    const int nCount = static_cast<int>(SendMessageA(control, nCountMessage, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        const LRESULT nLength = SendMessageA(control, nLengthMessage, static_cast<WPARAM>(i), 0);
        // One more than the length, for the NUL that the list writes. An error or an empty item
        // still gets one byte.
        std::string text(nLength > 0 ? static_cast<size_t>(nLength) + 1 : 1, '\0');
        SendMessageA(control, nTextMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
        // The reported length may exceed the real one, so the text is cut at its NUL.
        text.resize(std::strlen(text.c_str()));
        texts.push_back(text);
    }
    return texts;
}

// Where a list shows its items: the width of the list box itself (of one column where it has
// several), of the list a combo box drops (measured dropped, as the user sees it, with its
// scroll bar), and of a drop-down list's face.
struct ListRoom {
    int nList;
    int nFace;
};

ListRoom RoomOf(HWND control, bool bCombo)
{
    RECT client = {};
    if (!bCombo) {
        GetClientRect(control, &client);
        int nList = client.right;
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        RECT column = {};
        // A list 300 wide with columns of 90 has room for 90. A list that scrolls sideways counts
        // its scrollable extent instead, if that is wider: 250 for a client width of 100.
        if ((style & LBS_MULTICOLUMN) != 0 &&
            SendMessageA(control, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&column)) != LB_ERR)
            nList = std::min(nList, static_cast<int>(column.right - column.left));
        else if ((style & WS_HSCROLL) != 0)
            nList = std::max(nList, static_cast<int>(SendMessageA(control, LB_GETHORIZONTALEXTENT, 0, 0)));
        // INT_MAX stands for no limit: a list box has no face, so the smaller of the two values is
        // the list's.
        return {nList, INT_MAX};
    }
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    GetComboBoxInfo(control, &info);
    SendMessageA(control, CB_SHOWDROPDOWN, TRUE, 0);
    GetClientRect(info.hwndList, &client);
    SendMessageA(control, CB_SHOWDROPDOWN, FALSE, 0);
    // The low two style bits hold the combo box type. Only the drop-down list type has its face
    // measured.
    const bool bListOnly = (GetWindowLongA(control, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
    // The face draws the chosen item in its item rectangle less a pixel all round.
    const int nFaceInset = 2;
    // An item rectangle 100 wide leaves 98 for the face.
    return {client.right, bListOnly ? info.rcItem.right - info.rcItem.left - nFaceInset : INT_MAX};
}

// The items that need more than the room, as "text (needed/room)".
std::vector<std::string> ItemsWiderThan(HWND control, bool bCombo, int nTextLeft, int nRoom)
{
    std::vector<std::string> cutOff;
    for (const std::string& text : ItemTexts(control, bCombo)) {
        // Text 97 wide starting at 2 needs 99 and is reported for a room of 98 as "(99/98)"; an
        // exact fit passes.
        const int nNeeded = nTextLeft + TextWidth(control, text);
        if (nNeeded > nRoom)
            cutOff.push_back(text + " (" + std::to_string(nNeeded) + "/" + std::to_string(nRoom) + ")");
    }
    return cutOff;
}

} // namespace

std::vector<std::string> OverlappingControls(HWND dialog)
{
    const std::vector<LaidControl> controls = VisibleControls(dialog);
    std::vector<std::string> overlaps;
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT common = {};
            // Rectangles that only share an edge do not intersect: one ending at x = 50 and one
            // starting there pass. The inner loop starts at i + 1, so each pair is reported once.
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
        // Compared with the client width, since the box and caption are drawn inside it.
        if (nBoxRoom + CaptionWidth(child) > rect.right - rect.left)
            cutOff.push_back(GetDlgCtrlID(child));
    }
    return cutOff;
}

std::vector<std::string> CutOffItems(HWND control, int nTextLeft)
{
    const bool bCombo = IsComboBox(control);
    const ListRoom room = RoomOf(control, bCombo);
    // An item must fit both the dropped list and the face, so the narrower one decides.
    return ItemsWiderThan(control, bCombo, nTextLeft, std::min(room.nList, room.nFace));
}

// The names are added to the control and stay there, and items it already held are checked along
// with them.
std::vector<std::string> CutOffNames(HWND control, const std::vector<std::string>& names, int nTextLeft)
{
    const UINT nAdd = IsComboBox(control) ? CB_ADDSTRING : LB_ADDSTRING;
    for (const std::string& name : names)
        SendMessageA(control, nAdd, 0, reinterpret_cast<LPARAM>(name.c_str()));
    return CutOffItems(control, nTextLeft);
}

} // namespace testkit
