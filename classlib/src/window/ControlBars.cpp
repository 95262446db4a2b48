/*
 * Provides the bars a frame window carries: a tool bar, a status bar and a bar built from a dialog
 * template, over a shared base that attaches them to the frame and forwards their commands and
 * notifications to it. At idle time the base calls OnUpdateCmdUI, and each bar makes a small
 * CCmdUI object per button, pane or control, whose DoUpdate lets the frame's handlers set that
 * item's state. The frame can ask for sizes through CalcFixedLayout. A bar's window must be
 * created before its buttons or panes are set, because they are sent to the control as messages.
 */
#include <classlib/ControlBars.h>
#include <classlib/WinApp.h>

#include <cstdlib>
#include <vector>

namespace {

#pragma pack(push, 1)
// The head of a tool-bar resource; the button ids follow, 0 for a separator.
struct ToolBarResource {
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    // Counts separators as well as buttons; this many WORD ids follow the head directly.
    WORD wItemCount;
};
#pragma pack(pop)
// LoadToolBar reads the ids from just behind the head, so any padding here would shift them all.
static_assert(sizeof(ToolBarResource) == 8, "tool-bar resource head");

const LPCSTR kToolBarType = MAKEINTRESOURCEA(241);

// Splits the state half out of a combined TBBS style. Enabled is the starting point because the
// style records the opposite: TBBS_CHECKED with TBBS_DISABLED gives TBSTATE_CHECKED alone.
BYTE StateOf(UINT nStyle)
{
    BYTE state = TBSTATE_ENABLED;
    if (nStyle & TBBS_CHECKED)
        state |= TBSTATE_CHECKED;
    if (nStyle & TBBS_PRESSED)
        state |= TBSTATE_PRESSED;
    if (nStyle & TBBS_DISABLED)
        state &= static_cast<BYTE>(~TBSTATE_ENABLED);
    if (nStyle & TBBS_HIDDEN)
        state |= TBSTATE_HIDDEN;
    if (nStyle & TBBS_INDETERMINATE)
        state |= TBSTATE_INDETERMINATE;
    if (nStyle & TBBS_WRAPPED)
        state |= TBSTATE_WRAP;
    return state;
}

// The reverse of StateOf, with the button's kind added from fsStyle. A zeroed button comes out as
// TBBS_DISABLED, since its enabled bit is missing.
UINT StyleOf(const TBBUTTON& button)
{
    UINT style = button.fsStyle & (TBBS_SEPARATOR | TBBS_CHECKBOX | TBBS_GROUP);
    if (button.fsState & TBSTATE_CHECKED)
        style |= TBBS_CHECKED;
    if (button.fsState & TBSTATE_PRESSED)
        style |= TBBS_PRESSED;
    if (!(button.fsState & TBSTATE_ENABLED))
        style |= TBBS_DISABLED;
    if (button.fsState & TBSTATE_HIDDEN)
        style |= TBBS_HIDDEN;
    if (button.fsState & TBSTATE_INDETERMINATE)
        style |= TBBS_INDETERMINATE;
    if (button.fsState & TBSTATE_WRAP)
        style |= TBBS_WRAPPED;
    return style;
}

// Updates one tool-bar button from the update handlers.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        m_pOther->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELONG(bOn ? TRUE : FALSE, 0));
    }
    // A check of 2 means undetermined and sets both states; 0 clears both. SetRadio in the base
    // class ends up here too, with 0 or 1.
    void SetCheck(int nCheck) override
    {
        m_pOther->SendMessage(TB_CHECKBUTTON, m_nID, MAKELONG(nCheck ? TRUE : FALSE, 0));
        m_pOther->SendMessage(TB_INDETERMINATE, m_nID, MAKELONG(nCheck == 2 ? TRUE : FALSE, 0));
    }
    void SetText(LPCSTR) override {}
};

// Updates one status-bar pane, found by m_nIndex. m_pOther must point to a CStatusBar, as the
// casts are unchecked.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        auto* pBar = static_cast<CStatusBar*>(m_pOther);
        UINT nID;
        UINT nStyle;
        int cxWidth;
        pBar->GetPaneInfo(static_cast<int>(m_nIndex), nID, nStyle, cxWidth);
        // Just the disabled bit is changed and the other pane settings are written back as read.
        // SetPaneInfo ignores values that are unchanged, so idle updates do not redraw the bar
        // each time.
        nStyle = bOn ? (nStyle & ~static_cast<UINT>(SBPS_DISABLED)) : (nStyle | SBPS_DISABLED);
        pBar->SetPaneInfo(static_cast<int>(m_nIndex), nID, nStyle, cxWidth);
    }
    void SetCheck(int) override {}
    void SetText(LPCSTR lpszText) override { static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};

// Updates one control in a dialog bar through its own window, so no index is needed.
class CDialogControlCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        m_pOther->EnableWindow(bOn);
    }
    void SetCheck(int nCheck) override { m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
    void SetText(LPCSTR lpszText) override { m_pOther->SetWindowText(lpszText); }
};

} // namespace

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() : m_dwStyle(0), m_dwDockStyle(0), m_pDockSite(nullptr), m_pFloatFrame(nullptr), m_nCount(0)
{
}

// The frame is told first, so its list does not keep a pointer to a dying bar. The bar owns its
// floating frame, which is destroyed last, after the bar's own window.
CControlBar::~CControlBar()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    if (m_hWnd)
        DestroyWindow();
    if (m_pFloatFrame) {
        m_pFloatFrame->DestroyWindow();
        delete m_pFloatFrame;
    }
}

BOOL CControlBar::AttachToFrame(CWnd* pParentWnd, DWORD dwStyle)
{
    // Only layout and appearance bits are kept in m_dwStyle; window styles such as WS_VISIBLE are
    // dealt with when the window is created.
    m_dwStyle = dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_RIGHT |
                           CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC |
                           CBRS_SIZE_FIXED);
    // With a parent that is not a frame the bar is still created, but no frame lays it out.
    if (pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        static_cast<CFrameWnd*>(pParentWnd)->AddControlBar(this);
    return TRUE;
}

// The fallback for bars without a layout of their own: whatever size the window has now.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    CRect rect;
    GetWindowRect(&rect);
    return rect.Size();
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
}

// Tests the bar's own style bit, so a docked bar counts as visible even while the main window is
// hidden. A floating bar also needs its floating frame to be visible.
BOOL CControlBar::IsVisible() const
{
    return (GetStyle() & WS_VISIBLE) != 0 && (!m_pFloatFrame || m_pFloatFrame->IsWindowVisible());
}

int CControlBar::GetCount() const
{
    return m_nCount;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Hidden bars skip the update work and catch up at the first idle update after they are shown.
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    // The dock site comes first because a floating bar's parent is not the frame that handles its
    // commands. wParam carries the flag that disables items without a handler.
    CFrameWnd* pTarget = m_pDockSite ? m_pDockSite : GetParentFrame();
    if (pTarget)
        OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // The bar's own buttons and controls command the frame it belongs to.
    CWnd* pOwner = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetParent();
    // The comma drops the owner's result and yields TRUE, so a command that reaches an owner
    // window counts as handled.
    return pOwner && pOwner->m_hWnd && (pOwner->SendMessage(WM_COMMAND, wParam, lParam), TRUE);
}

// Works like OnCommand, but the owner's answer is passed back in pResult, since some notifications
// depend on the returned value.
BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnNotify(wParam, lParam, pResult))
        return TRUE;
    CWnd* pOwner = m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : GetParent();
    if (!pOwner || !pOwner->m_hWnd)
        return FALSE;
    *pResult = pOwner->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}

// ---------------------------------------------------------------------------------------

namespace {

// A disabled picture keeps its shape and shading in light greys, fainter than the enabled one.
RGBQUAD ToolBarGreyed(BYTE r, BYTE g, BYTE b)
{
    // Brightness as the eye weighs it; the weights add up to 100, so lum stays within 0 to 255.
    const int lum = (r * 30 + g * 59 + b * 11) / 100;
    // Squeezes brightness into 112 to 232, so black turns mid-grey and white stays light. Pure red
    // has lum 76 and gives 112 + 35 = 147.
    const BYTE grey = static_cast<BYTE>(112 + lum * 120 / 255);
    return {grey, grey, grey, 0};
}

// The strip of 32-bit pictures laid on the button face: one image per picture, masked where a
// picture draws nothing.
HIMAGELIST ToolBarImagesFromAlpha(const BITMAP& strip, CSize sizeImage, bool bGreyed)
{
    const int width = strip.bmWidth, height = std::abs(strip.bmHeight);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    BITMAPINFO info = {};
    // The negative height makes the new bitmap top-down, so row y starts at y * width in the
    // output. At 32 bits a pixel the rows need no padding.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    // CreateBitmap expects rows padded to whole 16-bit words: a width of 16 takes 2 bytes and a
    // width of 20 takes 4.
    const int maskRow = ((width + 15) / 16) * 2;
    std::vector<BYTE> maskBits(static_cast<size_t>(maskRow) * height, 0);
    if (!colour)
        return nullptr;
    auto* out = static_cast<RGBQUAD*>(pBits);
    for (int y = 0; y < height; ++y) {
        // A positive height means the source is stored bottom-up, so in a strip 15 high output row
        // 0 reads source row 14.
        const int sourceRow = strip.bmHeight > 0 ? height - 1 - y : y;
        const auto* in = reinterpret_cast<const RGBQUAD*>(static_cast<const BYTE*>(strip.bmBits) + sourceRow * strip.bmWidthBytes);
        for (int x = 0; x < width; ++x) {
            const RGBQUAD p = bGreyed ? ToolBarGreyed(in[x].rgbRed, in[x].rgbGreen, in[x].rgbBlue) : in[x];
            // Greyed pictures are also made more transparent: an opaque 255 becomes 191, so some
            // of the bar's face shows through.
            const int a = bGreyed ? in[x].rgbReserved * 3 / 4 : in[x].rgbReserved;
            RGBQUAD& q = out[static_cast<size_t>(y) * width + x];
            // Ordinary alpha blending with the face colour, using colours not yet multiplied by
            // alpha. For a black pixel with alpha 128 on a face value of 240 this gives 240 * 127
            // / 255 = 119.
            q.rgbRed = static_cast<BYTE>((p.rgbRed * a + GetRValue(face) * (255 - a)) / 255);
            q.rgbGreen = static_cast<BYTE>((p.rgbGreen * a + GetGValue(face) * (255 - a)) / 255);
            q.rgbBlue = static_cast<BYTE>((p.rgbBlue * a + GetBValue(face) * (255 - a)) / 255);
            q.rgbReserved = 0;
            // A set mask bit means transparent, and the leftmost pixel is the highest bit: x = 10
            // sets 0x20 in byte 1 of the row. Half-transparent pixels stay unmasked, as they are
            // already blended.
            if (in[x].rgbReserved == 0)
                maskBits[static_cast<size_t>(y) * maskRow + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    HBITMAP mask = CreateBitmap(width, height, 1, 1, maskBits.data());
    HIMAGELIST images = ImageList_Create(sizeImage.cx, sizeImage.cy, ILC_COLOR24 | ILC_MASK, 0, 4);
    // The image list cuts the strip into pictures by its image width and copies the bits, so both
    // bitmaps can be deleted straight afterwards.
    const int nFirst = images && mask ? ImageList_Add(images, colour, mask) : -1;
    DeleteObject(colour);
    if (mask)
        DeleteObject(mask);
    if (nFirst < 0 && images) {
        ImageList_Destroy(images);
        return nullptr;
    }
    return images;
}

} // namespace

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

CToolBar::CToolBar() : m_sizeButton(23, 22), m_sizeImage(16, 15), m_hImages(nullptr), m_hDisabledImages(nullptr) {}

// The control does not free image lists it was given, so the bar must.
CToolBar::~CToolBar()
{
    if (m_hImages)
        ImageList_Destroy(m_hImages);
    if (m_hDisabledImages)
        ImageList_Destroy(m_hDisabledImages);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    InitCommonControls();
    // The CCS flags stop the control from moving or sizing itself, leaving its place to the
    // frame's layout.
    DWORD windowStyle = (dwStyle & (WS_CHILD | WS_VISIBLE)) | WS_CHILD | WS_CLIPCHILDREN | CCS_NOPARENTALIGN |
                        CCS_NORESIZE | CCS_NODIVIDER | dwCtrlStyle;
    if (dwStyle & CBRS_TOOLTIPS)
        windowStyle |= TBSTYLE_TOOLTIPS;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // The control must learn the size of TBBUTTON before the first button is added, as it uses
    // that size to tell which version of the structure it gets.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(pParentWnd->m_hWnd));
    return AttachToFrame(pParentWnd, dwStyle);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    LPCSTR name = MAKEINTRESOURCEA(nIDResource);
    HINSTANCE module = AfxFindResourceHandle(name, kToolBarType);
    HRSRC resource = module ? FindResourceA(module, name, kToolBarType) : nullptr;
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    auto* head = loaded ? static_cast<const ToolBarResource*>(LockResource(loaded)) : nullptr;
    // The size is checked twice, for the head before its fields are read and for the ids before
    // they are copied. Five items need 8 + 5 * 2 = 18 bytes.
    DWORD size = resource ? SizeofResource(module, resource) : 0;
    if (!head || size < sizeof(ToolBarResource) || head->wVersion != 1)
        return FALSE;
    DWORD needed = sizeof(ToolBarResource) + head->wItemCount * sizeof(WORD);
    if (size < needed)
        return FALSE;
    auto* ids = reinterpret_cast<const WORD*>(head + 1);
    std::vector<UINT> buttons(ids, ids + head->wItemCount);
    // Must come before LoadBitmap, which cuts the strip by m_sizeImage. The button is 7 pixels
    // larger each way than its picture: 16 by 15 gives 23 by 22, the same as the constructor's
    // defaults.
    SetSizes(CSize(head->wWidth + 7, head->wHeight + 7), CSize(head->wWidth, head->wHeight));
    if (!LoadBitmap(nIDResource))
        return FALSE;
    return SetButtons(buttons.data(), static_cast<int>(buttons.size()));
}

// The pictures' light grey is their background: masked out, the bar's face shows through it,
// and a disabled button is drawn as the embossed shape of its picture instead of a grey square.
// Pictures with an alpha channel are laid on the face colour instead, and get greyed twins of
// their own for disabled buttons.
BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    LPCSTR name = MAKEINTRESOURCEA(nIDResource);
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEA(2));
    HBITMAP bitmap = module ? static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
                            : nullptr;
    if (!bitmap)
        return FALSE;
    DIBSECTION section = {};
    // LoadImageA was asked for a DIB section, so GetObjectA can return the full structure with a
    // pointer to the pixels. Strips that are not 32-bit take the light-grey mask route.
    const bool bAlpha = GetObjectA(bitmap, sizeof(section), &section) == sizeof(section) &&
                        section.dsBm.bmBitsPixel == 32 && section.dsBm.bmBits != nullptr;
    HIMAGELIST disabled = nullptr;
    HIMAGELIST images = bAlpha ? ToolBarImagesFromAlpha(section.dsBm, m_sizeImage, false)
                               : ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, 0, 4);
    if (bAlpha)
        disabled = ToolBarImagesFromAlpha(section.dsBm, m_sizeImage, true);
    const bool bAdded = bAlpha ? disabled != nullptr
                               : images && ImageList_AddMasked(images, bitmap, RGB(192, 192, 192)) >= 0;
    DeleteObject(bitmap);
    // Either list failing fails the load. Nothing has been sent to the control yet, so the old
    // pictures stay in use.
    if (!images || !bAdded) {
        if (images)
            ImageList_Destroy(images);
        if (disabled)
            ImageList_Destroy(disabled);
        return FALSE;
    }
    // The new lists are set before the old ones are destroyed, so the control does not hold a dead
    // handle in between. A null disabled list clears the one from an earlier alpha strip.
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
    if (m_hImages)
        ImageList_Destroy(m_hImages);
    if (m_hDisabledImages)
        ImageList_Destroy(m_hDisabledImages);
    m_hImages = images;
    m_hDisabledImages = disabled;
    return TRUE;
}

// Replaces all buttons. A null array gives nIDCount separators, since the id then defaults to 0.
// If adding fails, the buttons added so far remain and m_nCount is not updated.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON button = {};
        button.idCommand = static_cast<int>(lpIDArray ? lpIDArray[i] : 0);
        button.fsState = TBSTATE_ENABLED;
        if (button.idCommand == ID_SEPARATOR) {
            button.fsStyle = TBSTYLE_SEP;
        } else {
            button.fsStyle = TBSTYLE_BUTTON;
            // Separators use up no picture, so the strip holds pictures for real buttons alone:
            // ids 101, 0, 102 take pictures 0 and 1.
            button.iBitmap = image++;
        }
        if (!SendMessage(TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button)))
            return FALSE;
    }
    m_nCount = nIDCount;
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(sizeButton.cx, sizeButton.cy));
}

// The structure is cleared first, so after a failed call the caller sees zeros instead of leftover
// stack contents.
BOOL CToolBar::GetButton(int nIndex, TBBUTTON& button) const
{
    button = TBBUTTON();
    return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button)));
}

// Replaces the button by deleting and inserting at the same index, which leaves the positions of
// the others as they were. The local copy gives the message a pointer that is not const.
void CToolBar::SetButton(int nIndex, const TBBUTTON& button)
{
    TBBUTTON copy = button;
    SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex));
    SendMessage(TB_INSERTBUTTONA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&copy));
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind));
}

// Returns 0 for a bad index and for a separator alike.
UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON button;
    return GetButton(nIndex, button) ? static_cast<UINT>(button.idCommand) : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    SetRectEmpty(lpRect);
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON button;
    return GetButton(nIndex, button) ? StyleOf(button) : 0;
}

// Reads the button first so that its id and picture survive; SetButtonInfo, by contrast, builds
// the button anew.
void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTON button;
    if (!GetButton(nIndex, button))
        return;
    button.fsStyle = static_cast<BYTE>(nStyle & (TBBS_SEPARATOR | TBBS_CHECKBOX | TBBS_GROUP));
    button.fsState = StateOf(nStyle);
    SetButton(nIndex, button);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON button;
    // The result is not tested: a bad index yields id 0, picture 0 and a style of TBBS_DISABLED
    // from the cleared button.
    GetButton(nIndex, button);
    nID = static_cast<UINT>(button.idCommand);
    nStyle = StyleOf(button);
    iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    TBBUTTON button = {};
    button.idCommand = static_cast<int>(nID);
    button.fsStyle = static_cast<BYTE>(nStyle & (TBBS_SEPARATOR | TBBS_CHECKBOX | TBBS_GROUP));
    button.fsState = StateOf(nStyle);
    button.iBitmap = iImage;
    SetButton(nIndex, button);
}

// Measures the buttons as the control has placed them, so wrapped rows are counted. If they reach
// right 200 and bottom 22, a horizontal bar is 204 by 26.
CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    CRect extent(0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        CRect item;
        if (SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)) && !item.IsRectEmpty())
            extent.UnionRect(&extent, &item);
    }
    int thickness = bHorz ? extent.bottom : extent.right;
    // A bar without measurable buttons still gets the thickness of one button, so it does not
    // collapse to a sliver.
    if (thickness <= 0)
        thickness = bHorz ? m_sizeButton.cy : m_sizeButton.cx;
    thickness += 4;
    CSize size = bHorz ? CSize(extent.right + 4, thickness) : CSize(thickness, extent.bottom + 4);
    // Stretching replaces the length along the frame and leaves the thickness as computed.
    if (bStretch && m_pDockSite) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        if (bHorz)
            size.cx = client.Width();
        else
            size.cy = client.Height();
    }
    return size;
}

// Reacts only when the bar turns between horizontal and vertical; moving from left to right leaves
// the buttons alone. Wrapping after each button stacks them in a column, and clearing the bit
// returns them to a row.
void CToolBar::OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle)
{
    const DWORD dwSides = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
    const BOOL bVert = (dwNewStyle & dwSides) != 0;
    if (bVert == ((dwOldStyle & dwSides) != 0))
        return;
    const int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button;
        if (!GetButton(i, button))
            continue;
        // By index: the separators share command id 0.
        TBBUTTONINFOA info = {};
        info.cbSize = sizeof(info);
        // Only the state is written, so ids, pictures and styles are untouched.
        info.dwMask = TBIF_BYINDEX | TBIF_STATE;
        info.fsState = bVert ? static_cast<BYTE>(button.fsState | TBSTATE_WRAP)
                             : static_cast<BYTE>(button.fsState & ~TBSTATE_WRAP);
        SendMessage(TB_SETBUTTONINFOA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
    }
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button;
        // Separators have no command to ask about, so they are passed over.
        if (!GetButton(i, button) || (button.fsStyle & TBSTYLE_SEP) || button.idCommand == 0)
            continue;
        CToolCmdUI state;
        state.m_pOther = this;
        state.m_nID = static_cast<UINT>(button.idCommand);
        state.m_nIndex = static_cast<UINT>(i);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CStatusBar::CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    InitCommonControls();
    DWORD windowStyle = (dwStyle & WS_VISIBLE) | WS_CHILD | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (!CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // The control would draw in a status font of its own, which the panes'
    // widths are not measured in.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
    return AttachToFrame(pParentWnd, dwStyle);
}

// Builds the panes from string resources, each pane's width coming from its own text. A separator
// in first place becomes the stretching message pane; a later one keeps width 0 and empty text
// until SetPaneInfo and SetPaneText fill it. Existing panes are discarded.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane = { lpIDArray[i], SBPS_NORMAL, 0, CString() };
        if (pane.nID != ID_SEPARATOR) {
            AfxLoadString(pane.nID, pane.text);
            pane.cxWidth = CalcPaneWidth(pane.text);
        } else if (i == 0) {
            // The message pane reads the idle message until there is something to say.
            pane.nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
            AfxLoadString(AFX_IDS_IDLEMESSAGE, pane.text);
        }
        m_panes.push_back(pane);
    }
    m_nCount = nIDCount;
    UpdateParts();
    return TRUE;
}

// The text is measured in the font the bar draws with: its own, else the
// one it was given at creation.
int CStatusBar::CalcPaneWidth(LPCSTR lpszText) const
{
    CClientDC dc(const_cast<CStatusBar*>(this));
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, GetFontHandle() ? GetFontHandle() : GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent = {};
    ::GetTextExtentPoint32A(dc.m_hDC, lpszText, lstrlenA(lpszText), &extent);
    ::SelectObject(dc.m_hDC, oldFont);
    // The 8 extra pixels are room around the text, so it does not touch the pane's edges.
    return extent.cx + 8;
}

// Sends the whole pane layout and then every text. It must run after a change of pane widths,
// styles or bar size.
void CStatusBar::UpdateParts()
{
    // An empty list has no last element, so rights.back() below would be invalid.
    if (m_panes.empty())
        return;
    CRect client;
    GetClientRect(&client);
    int fixed = 0;
    for (const Pane& pane : m_panes)
        fixed += (pane.nStyle & SBPS_STRETCH) ? 0 : pane.cxWidth;
    std::vector<int> rights;
    int x = 0;
    for (const Pane& pane : m_panes) {
        // The control wants right edges, not widths. In a client 400 wide with a stretching pane
        // and fixed panes of 50 and 60, the first gets 400 - 110 - 20 = 270, so the edges are 270,
        // 320 and 380.
        int width = (pane.nStyle & SBPS_STRETCH) ? client.Width() - fixed - 20 : pane.cxWidth;
        // In a narrow window the remainder can go negative; counting it as 0 keeps the edges from
        // running backwards.
        x += width > 0 ? width : 0;
        rights.push_back(x);
    }
    // An edge of -1 makes the last pane reach the right end of the bar, replacing its computed
    // edge.
    rights.back() = -1;
    SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& pane = m_panes[i];
        // A disabled pane is shown blank, but its text stays stored and returns when the pane is
        // enabled.
        LPCSTR text = (pane.nStyle & SBPS_DISABLED) ? "" : LPCSTR(pane.text);
        // The pane index sits in the low byte and the border flags above it, so the two can be
        // joined with an OR.
        SendMessage(SB_SETTEXTA, i | (pane.nStyle & (SBT_NOBORDERS | SBT_POPOUT)), reinterpret_cast<LPARAM>(text));
    }
}

void CStatusBar::OnSize(UINT, int, int)
{
    // The control adjusts itself to the new size first; the panes are then fitted to it.
    Default();
    UpdateParts();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size()))
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    CString text(lpszNewText ? lpszNewText : "");
    // Handlers may set the same text at every idle pass; returning here spares the bar a redraw.
    if (pane.text == text)
        return TRUE;
    pane.text = text;
    // Text stored without an update, or for a disabled pane, appears when UpdateParts next sends
    // the texts.
    if (bUpdate && !(pane.nStyle & SBPS_DISABLED))
        SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nIndex) | (pane.nStyle & (SBT_NOBORDERS | SBT_POPOUT)),
                    reinterpret_cast<LPARAM>(LPCSTR(pane.text)));
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size()))
        return CString();
    return m_panes[static_cast<size_t>(nIndex)].text;
}

// Any real change lays out the whole bar again, because one pane's width moves the edges of those
// after it. A bad index is ignored.
void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size()))
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    if (pane.nID == nID && pane.nStyle == nStyle && pane.cxWidth == cxWidth)
        return;
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxWidth = cxWidth;
    UpdateParts();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    // The outputs are cleared first, so a bad index gives zeros instead of unset values.
    nID = 0;
    nStyle = 0;
    cxWidth = 0;
    if (nIndex < 0 || nIndex >= static_cast<int>(m_panes.size()))
        return;
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxWidth;
}

// Returns the first pane with the id, or -1. Looking for ID_SEPARATOR therefore finds the first
// separator.
int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].nID == nIDFind)
            return static_cast<int>(i);
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_panes.size()) ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    SetRectEmpty(lpRect);
    SendMessage(SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

// The height follows the font: a text height of 13 gives a bar of 21. The width is the frame's
// client width, or 0 while the bar has no dock site.
CSize CStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    CClientDC dc(this);
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, GetFontHandle() ? GetFontHandle() : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc.m_hDC, &metrics);
    ::SelectObject(dc.m_hDC, oldFont);
    CRect client(0, 0, 0, 0);
    if (m_pDockSite)
        m_pDockSite->GetClientRect(&client);
    return CSize(client.Width(), metrics.tmHeight + 8);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (size_t i = 0; i < m_panes.size(); ++i) {
        // Separator panes, the message pane included, have no command id and are left to whoever
        // sets their text directly.
        if (m_panes[i].nID == ID_SEPARATOR)
            continue;
        CStatusCmdUI state;
        state.m_pOther = this;
        state.m_nID = m_panes[i].nID;
        state.m_nIndex = static_cast<UINT>(i);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// ---------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    return Create(pParentWnd, MAKEINTRESOURCEA(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA lpTemplate = AfxLoadDialogTemplate(lpszTemplateName, &hInst);
    // Refuses a second creation, since the bar already stands for a window.
    if (!lpTemplate || m_hWnd)
        return FALSE;
    HWND hWnd;
    {
        // Ties the window being created to this object, so messages sent during creation already
        // reach it. The scope ends the binding as soon as the call returns.
        CWndBinding binding(this);
        hWnd = CreateDialogIndirectParamA(hInst, lpTemplate, pParentWnd->m_hWnd, nullptr, 0);
    }
    // Also fails when a window was made but did not become this object's window.
    if (!hWnd || m_hWnd != hWnd)
        return FALSE;
    // A bar is a child of its frame whatever the template says.
    ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME, WS_CHILD);
    ::SetParent(m_hWnd, pParentWnd->m_hWnd);
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
    CRect rect;
    GetWindowRect(&rect);
    // The template's size is remembered here because the frame may resize the window later;
    // CalcFixedLayout starts from this value.
    m_sizeDefault = rect.Size();
    // Shown only now, when it is already a child of the frame, and without taking the focus.
    if (nStyle & WS_VISIBLE)
        ShowWindow(SW_SHOWNOACTIVATE);
    return AttachToFrame(pParentWnd, nStyle);
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = m_sizeDefault;
    if (bStretch && m_pDockSite) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        if (bHorz)
            size.cx = client.Width();
        else
            size.cy = client.Height();
    }
    return size;
}

// Walks the direct child controls and updates each through the frame's handlers.
void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        UINT nID = static_cast<UINT>(::GetDlgCtrlID(child));
        // These ids mark labels and other controls without a command; 0xFFFF is the 16-bit form of
        // -1.
        if (nID == 0 || nID == static_cast<UINT>(-1) || nID == 0xFFFF)
            continue;
        BOOL isButton = (::SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0;
        CDialogControlCmdUI state;
        state.m_pOther = FromHandle(child);
        state.m_nID = nID;
        // Only buttons are greyed for want of a handler. An edit or list box stays usable, though
        // an update handler for its id can still disable it.
        state.DoUpdate(pTarget, bDisableIfNoHndler && isButton);
    }
}
