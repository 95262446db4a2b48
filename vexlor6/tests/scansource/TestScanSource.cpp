// An image source of the tests' own, driven through the platform's TWAIN source manager as a
// scanner's would be. It serves the BMP files that the tests name in the registry, one image per
// file ("*" stands for an image whose transfer the user cancels), by native and by memory
// transfer, and tells the manager when they are ready: at once, or when the Scan button of its
// own window is pressed.
#include "TwainTypes.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const SETTINGS_KEY = "Software\\Vexlor6 Tests\\Scan Source";
const char* const WINDOW_CLASS = "VexlorTestScanSource";
// Posted by UserInterface to the hidden wake window; SourceWindowProc turns it into the manager's
// transfer-ready message.
const UINT WM_WAKE = WM_APP + 1;
const int ID_SCAN = 1;
const int ID_STOP = 2;

// State of the open source, shared by the handlers below. Opening fills it, enabling leads to the
// ready message, transfers read the current picture, and PendingTransfers moves on to the next
// one.
struct Source {
    TW_IDENTITY self;
    TW_IDENTITY app;
    DSMENTRYPROC manager;
    std::vector<std::string> pictures;
    // Index of the current picture. It equals pictures.size() once none are left, and stays on the
    // same picture until MSG_ENDXFER or MSG_RESET.
    size_t next;
    // First row, counted from the top, that the next memory strip will carry.
    size_t nextRow;
    int bShowUI;
    // The visible window with its two buttons, or null while none is shown.
    HWND hWindow;
    HWND hWake;
    // Reason for the last failure, kept by Fail until the application fetches it with DAT_STATUS.
    TW_UINT16 condition;
    // Black and white, grey or colour, as the application last set it.
    TW_UINT16 pixelType;
};

Source g_Source;
HINSTANCE g_hInstance;

void FillIdentity(TW_IDENTITY& identity)
{
    // The Id is carried across the memset because the source manager assigns it, and later calls
    // to the manager must present the same one.
    const TW_UINT32 id = identity.Id;
    std::memset(&identity, 0, sizeof identity);
    identity.Id = id;
    identity.Version.MajorNum = 1;
    identity.Version.Language = TWLG_USA;
    identity.Version.Country = TWCY_USA;
    std::strcpy(identity.Version.Info, "1.0");
    identity.ProtocolMajor = TWON_PROTOCOLMAJOR;
    identity.ProtocolMinor = TWON_PROTOCOLMINOR;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strcpy(identity.Manufacturer, "Vexlor6 tests");
    std::strcpy(identity.ProductFamily, "Test sources");
    std::strcpy(identity.ProductName, "Test Scan Source");
}

// A value that does not exist leaves the zeroed buffer alone and so reads as an empty string,
// which SplitPictures turns into an empty list.
std::string SettingText(const char* pszName)
{
    char text[4096] = {};
    DWORD nSize = sizeof text - 1;
    RegGetValueA(HKEY_CURRENT_USER, SETTINGS_KEY, pszName, RRF_RT_REG_SZ, nullptr, text, &nSize);
    return text;
}

// A missing value reads as 0, so without a ShowUI entry the source runs without its window.
DWORD SettingNumber(const char* pszName)
{
    DWORD value = 0;
    DWORD nSize = sizeof value;
    RegGetValueA(HKEY_CURRENT_USER, SETTINGS_KEY, pszName, RRF_RT_REG_DWORD, nullptr, &value, &nSize);
    return value;
}

// Cuts the list at each bar: "a.bmp|*|b.bmp" gives three entries, the middle one being the
// cancelled image. An empty text gives no entries, and a bar at the very end adds none.
std::vector<std::string> SplitPictures(const std::string& text)
{
    std::vector<std::string> pictures;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('|', start);
        pictures.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pictures;
}

// The packed bitmap of a BMP file: everything behind its file header.
std::vector<char> ReadPicture(const std::string& path)
{
    std::vector<char> bytes;
    HANDLE hFile = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return bytes;
    const DWORD nSize = GetFileSize(hFile, nullptr);
    // The file must be larger than its two headers, 14 + 40 = 54 bytes; a smaller one gives an
    // empty result, just like a file that does not open or cannot be read whole.
    if (nSize > sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) {
        bytes.resize(nSize);
        DWORD nRead = 0;
        if (!ReadFile(hFile, bytes.data(), nSize, &nRead, nullptr) || nRead != nSize)
            bytes.clear();
        else
            bytes.erase(bytes.begin(), bytes.begin() + sizeof(BITMAPFILEHEADER));
    }
    CloseHandle(hFile);
    return bytes;
}

// The pointer refers into the vector's own memory, so the picture must outlive it and must not be
// resized meanwhile.
const BITMAPINFOHEADER* Header(const std::vector<char>& picture)
{
    return reinterpret_cast<const BITMAPINFOHEADER*>(picture.data());
}

size_t RowBytes(const BITMAPINFOHEADER* pHeader)
{
    // BMP rows are padded to whole groups of 32 bits. Ten pixels of 24 bits are 240 bits, (240 +
    // 31) / 32 = 8 groups, hence 32 bytes.
    return ((static_cast<size_t>(pHeader->biWidth) * pHeader->biBitCount + 31) / 32) * 4;
}

size_t BitsOffset(const BITMAPINFOHEADER* pHeader)
{
    // A colour count of 0 means the full palette for depths up to 8 bits and no palette above. An
    // 8-bit picture with a 40-byte header therefore has its pixels at 40 + 256 * 4 = 1064.
    const DWORD nColors = pHeader->biClrUsed != 0 ? pHeader->biClrUsed
                          : pHeader->biBitCount <= 8 ? (1u << pHeader->biBitCount)
                                                     : 0;
    return pHeader->biSize + nColors * sizeof(RGBQUAD);
}

// Reads the file afresh on each call. False covers three cases: no picture left, a "*" entry, and
// a file that could not be read; callers that must tell the first from the others compare next
// with the list's size.
bool CurrentPicture(std::vector<char>& picture)
{
    if (g_Source.next >= g_Source.pictures.size() || g_Source.pictures[g_Source.next] == "*")
        return false;
    picture = ReadPicture(g_Source.pictures[g_Source.next]);
    return !picture.empty();
}

void Notify(TW_UINT16 nMessage)
{
    // The manager pointer is null before opening and after CloseSource, and then the message is
    // dropped.
    if (g_Source.manager != nullptr)
        g_Source.manager(&g_Source.self, &g_Source.app, DG_CONTROL, DAT_NULL, nMessage, nullptr);
}

LRESULT CALLBACK SourceWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_WAKE:
        Notify(MSG_XFERREADY);
        return 0;
    case WM_COMMAND:
        // Any command other than the Scan button's counts as a request to close.
        Notify(LOWORD(wParam) == ID_SCAN ? MSG_XFERREADY : MSG_CLOSEDSREQ);
        return 0;
    case WM_CLOSE:
        // The window is not destroyed here. The application is asked to close the source, and the
        // window goes when MSG_DISABLEDS or MSG_CLOSEDS arrives.
        Notify(MSG_CLOSEDSREQ);
        return 0;
    default:
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

void RegisterWindowClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SourceWindowProc;
    wc.hInstance = g_hInstance;
    // Windows expects a system colour used as a class brush to be given as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = WINDOW_CLASS;
    RegisterClassA(&wc);
}

HWND ShowSourceWindow(HWND hParent)
{
    HWND hWnd = CreateWindowA(WINDOW_CLASS, "Test Scan Source", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100,
                              100, 240, 110, hParent, nullptr, g_hInstance, nullptr);
    // For a child window the menu parameter carries the control's identifier, which comes back in
    // the low word of WM_COMMAND's wParam.
    CreateWindowA("BUTTON", "Scan", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 20, 30, 80, 26, hWnd,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_SCAN)), g_hInstance, nullptr);
    CreateWindowA("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE, 120, 30, 80, 26, hWnd,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_STOP)), g_hInstance, nullptr);
    return hWnd;
}

// Clearing the handle lets this run again without harm, as it does when the source is disabled and
// then closed.
void DestroySourceWindow()
{
    if (g_Source.hWindow != nullptr)
        DestroyWindow(g_Source.hWindow);
    g_Source.hWindow = nullptr;
}

// Lets a handler record the condition and return the failure code in one statement.
TW_UINT16 Fail(TW_UINT16 nCondition)
{
    g_Source.condition = nCondition;
    return TWRC_FAILURE;
}

TW_UINT16 OpenSource(TW_IDENTITY* pOrigin, TW_IDENTITY* pSelf)
{
    FillIdentity(*pSelf);
    // Copied after FillIdentity, so that Notify presents the complete identity together with the
    // manager's Id.
    g_Source.self = *pSelf;
    g_Source.app = *pOrigin;
    // Finds the manager already loaded in this process and takes no reference to it. If it is not
    // there, the source still opens but Notify stays silent.
    HMODULE hManager = GetModuleHandleA("twain_32.dll");
    g_Source.manager =
        hManager != nullptr ? reinterpret_cast<DSMENTRYPROC>(reinterpret_cast<void*>(GetProcAddress(hManager, "DSM_Entry"))) : nullptr;
    // The settings are read at opening, so a test must write them before that; later changes count
    // from the next opening.
    g_Source.pictures = SplitPictures(SettingText("Pictures"));
    g_Source.bShowUI = SettingNumber("ShowUI") != 0;
    g_Source.next = 0;
    g_Source.nextRow = 0;
    g_Source.pixelType = TWPT_BW;
    RegisterWindowClass();
    // A message-only window: it is not visible and exists to receive WM_WAKE. It needs the window
    // class registered just before.
    g_Source.hWake = CreateWindowA(WINDOW_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, g_hInstance, nullptr);
    return TWRC_SUCCESS;
}

TW_UINT16 CloseSource()
{
    DestroySourceWindow();
    if (g_Source.hWake != nullptr)
        DestroyWindow(g_Source.hWake);
    g_Source.hWake = nullptr;
    g_Source.manager = nullptr;
    return TWRC_SUCCESS;
}

TW_UINT16 Identity(TW_IDENTITY* pOrigin, TW_UINT16 nMessage, TW_IDENTITY* pData)
{
    switch (nMessage) {
    case MSG_GET:
        FillIdentity(*pData);
        return TWRC_SUCCESS;
    case MSG_OPENDS:
        return OpenSource(pOrigin, pData);
    case MSG_CLOSEDS:
        return CloseSource();
    default:
        return Fail(TWCC_BADPROTOCOL);
    }
}

TW_UINT16 UserInterface(TW_UINT16 nMessage, TW_USERINTERFACE* pUI)
{
    if (nMessage == MSG_DISABLEDS) {
        DestroySourceWindow();
        return TWRC_SUCCESS;
    }
    if (nMessage != MSG_ENABLEDS)
        return Fail(TWCC_BADPROTOCOL);
    // The window appears when both the test's setting and the application ask for it; otherwise
    // the images are ready at once.
    if (g_Source.bShowUI && pUI->ShowUI)
        g_Source.hWindow = ShowSourceWindow(static_cast<HWND>(pUI->hParent));
    else
        PostMessageA(g_Source.hWake, WM_WAKE, 0, 0);
    return TWRC_SUCCESS;
}

TW_UINT16 PendingTransfers(TW_UINT16 nMessage, TW_PENDINGXFERS* pPending)
{
    // Ending a transfer moves on by one picture and stops at the end of the list; a reset drops
    // all that remain. Other messages just report the count. With three pictures, the first
    // MSG_ENDXFER leaves a count of 2.
    if (nMessage == MSG_ENDXFER && g_Source.next < g_Source.pictures.size())
        ++g_Source.next;
    else if (nMessage == MSG_RESET)
        g_Source.next = g_Source.pictures.size();
    // The next memory transfer begins at the top row again, whatever the message was.
    g_Source.nextRow = 0;
    pPending->Count = static_cast<TW_UINT16>(g_Source.pictures.size() - g_Source.next);
    pPending->EOJ = 0;
    return TWRC_SUCCESS;
}

TW_UINT16 ImageInfo(TW_UINT16 nMessage, TW_IMAGEINFO* pInfo)
{
    std::vector<char> picture;
    if (nMessage != MSG_GET)
        return Fail(TWCC_BADPROTOCOL);
    std::memset(pInfo, 0, sizeof *pInfo);
    // A cancelled or unreadable image still succeeds here, with an all-zero record; the
    // cancellation shows at the transfer itself.
    if (!CurrentPicture(picture))
        return TWRC_SUCCESS;
    const BITMAPINFOHEADER* pHeader = Header(picture);
    // Pixels per metre times 0.0254, in whole numbers and rounded down: 11812 gives 300 and 11811
    // gives 299. The horizontal value serves for both directions.
    const int nDotsPerInch = static_cast<int>(pHeader->biXPelsPerMeter * 254 / 10000);
    pInfo->XResolution.Whole = static_cast<TW_INT16>(nDotsPerInch);
    pInfo->YResolution.Whole = static_cast<TW_INT16>(nDotsPerInch);
    pInfo->ImageWidth = pHeader->biWidth;
    pInfo->ImageLength = pHeader->biHeight;
    pInfo->SamplesPerPixel = pHeader->biBitCount == 24 ? 3 : 1;
    pInfo->BitsPerSample[0] = static_cast<TW_INT16>(pHeader->biBitCount == 24 ? 8 : pHeader->biBitCount);
    pInfo->BitsPerPixel = static_cast<TW_INT16>(pHeader->biBitCount);
    // The type follows the file's depth, not the type the application set. Depths other than 1 and
    // 24 bits are reported as grey.
    pInfo->PixelType = pHeader->biBitCount == 1 ? TWPT_BW : pHeader->biBitCount == 24 ? TWPT_RGB : TWPT_GRAY;
    pInfo->Compression = TWCP_NONE;
    return TWRC_SUCCESS;
}

TW_UINT16 NativeTransfer(TW_HANDLE* pHandle)
{
    // Checked before the picture is read, so that running past the list is a sequence error while
    // a "*" or unreadable entry is a cancel.
    if (g_Source.next >= g_Source.pictures.size())
        return Fail(TWCC_SEQERROR);
    std::vector<char> picture;
    if (!CurrentPicture(picture))
        return TWRC_CANCEL;
    // The block holds header, palette and pixels as one packed bitmap. By TWAIN's rules it belongs
    // to the application after the transfer, which is why it is not freed here.
    HGLOBAL hPicture = GlobalAlloc(GMEM_MOVEABLE, picture.size());
    if (hPicture == nullptr)
        return Fail(TWCC_LOWMEMORY);
    std::memcpy(GlobalLock(hPicture), picture.data(), picture.size());
    GlobalUnlock(hPicture);
    *pHandle = hPicture;
    return TWRC_XFERDONE;
}

TW_UINT16 SetupMemoryTransfer(TW_SETUPMEMXFER* pSetup)
{
    std::vector<char> picture;
    // Without a readable picture a row of 4 bytes stands in, so the sizes offered are not zero and
    // the application can go on to meet the cancel.
    const size_t nRow = CurrentPicture(picture) ? RowBytes(Header(picture)) : 4;
    pSetup->MinBufSize = static_cast<TW_UINT32>(nRow);
    pSetup->MaxBufSize = static_cast<TW_UINT32>(nRow * 64);
    pSetup->Preferred = static_cast<TW_UINT32>(nRow * 16);
    return TWRC_SUCCESS;
}

// As many whole rows, from the top down, as the application's buffer holds.
TW_UINT16 MemoryTransfer(TW_IMAGEMEMXFER* pStrip)
{
    std::vector<char> picture;
    if (!CurrentPicture(picture))
        return g_Source.next < g_Source.pictures.size() ? TWRC_CANCEL : Fail(TWCC_SEQERROR);
    if ((pStrip->Memory.Flags & TWMF_POINTER) == 0)
        return Fail(TWCC_BADPROTOCOL);
    const BITMAPINFOHEADER* pHeader = Header(picture);
    const size_t nRow = RowBytes(pHeader);
    const size_t nRows = static_cast<size_t>(pHeader->biHeight);
    // Only whole rows are sent. A picture of 100 rows of 32 bytes and a buffer of 1024 bytes make
    // strips of 32, 32, 32 and 4 rows, at offsets 0, 32, 64 and 96.
    const size_t nFit = pStrip->Memory.Length / nRow;
    if (nFit == 0)
        return Fail(TWCC_BADPROTOCOL);
    const size_t nFirst = g_Source.nextRow;
    const size_t nCount = nRows - nFirst < nFit ? nRows - nFirst : nFit;
    const char* pBits = picture.data() + BitsOffset(pHeader);
    char* pOut = static_cast<char*>(pStrip->Memory.TheMem);
    // The file stores its bottom row first, so strip row i comes from file row nRows - 1 - nFirst
    // - i. This relies on a positive biHeight.
    for (size_t i = 0; i < nCount; ++i)
        std::memcpy(pOut + i * nRow, pBits + (nRows - 1 - nFirst - i) * nRow, nRow);
    pStrip->Compression = TWCP_NONE;
    pStrip->BytesPerRow = static_cast<TW_UINT32>(nRow);
    pStrip->Columns = static_cast<TW_UINT32>(pHeader->biWidth);
    pStrip->Rows = static_cast<TW_UINT32>(nCount);
    pStrip->XOffset = 0;
    pStrip->YOffset = static_cast<TW_UINT32>(nFirst);
    pStrip->BytesWritten = static_cast<TW_UINT32>(nCount * nRow);
    g_Source.nextRow = nFirst + nCount;
    // The strip that reaches the last row reports the end. The picture stays current until the
    // application sends MSG_ENDXFER.
    return g_Source.nextRow == nRows ? TWRC_XFERDONE : TWRC_SUCCESS;
}

// The pixel types offered, as an enumeration laid out byte by byte: item type, count, current
// and default index, then the 16-bit items, colour first so that no index equals its item.
HGLOBAL PixelTypeEnumeration()
{
    const TW_UINT16 items[] = {static_cast<TW_UINT16>(TWPT_RGB), static_cast<TW_UINT16>(TWPT_BW),
                               static_cast<TW_UINT16>(TWPT_GRAY)};
    TW_UINT32 nCurrent = 0;
    // The search ends because pixelType is one of the three items: OpenSource sets black and
    // white, and SetPixelType refuses anything above TWPT_RGB.
    while (items[nCurrent] != g_Source.pixelType)
        ++nCurrent;
    // Count 3, the index found, and default index 1, which is black and white, the type set at
    // opening.
    const TW_UINT32 head[] = {3, nCurrent, 1};
    // Two bytes of item type and twelve of head put the items at 14. The count at offset 2 is not
    // aligned to four bytes, hence the copying. The application frees the container.
    HGLOBAL hContainer = GlobalAlloc(GHND, 14 + sizeof items);
    auto* pBlock = static_cast<char*>(GlobalLock(hContainer));
    const TW_UINT16 nItemType = TWTY_UINT16;
    std::memcpy(pBlock, &nItemType, 2);
    std::memcpy(pBlock + 2, head, sizeof head);
    std::memcpy(pBlock + 14, items, sizeof items);
    GlobalUnlock(hContainer);
    return hContainer;
}

// Only a 16-bit one value of a type offered is taken.
TW_UINT16 SetPixelType(HGLOBAL hContainer)
{
    const auto* pBlock = static_cast<const char*>(GlobalLock(hContainer));
    TW_UINT16 nItemType = 0;
    TW_UINT16 nValue = 0;
    std::memcpy(&nItemType, pBlock, 2);
    // The value follows the 2-byte item type directly, and its low 16 bits are enough for a pixel
    // type.
    std::memcpy(&nValue, pBlock + 2, 2);
    GlobalUnlock(hContainer);
    if (nItemType != TWTY_UINT16 || nValue > TWPT_RGB)
        return Fail(TWCC_BADPROTOCOL);
    // Kept to be reported back as the current value; the pictures served keep their own depth.
    g_Source.pixelType = nValue;
    return TWRC_SUCCESS;
}

TW_UINT16 Capability(TW_UINT16 nMessage, TW_CAPABILITY* pCapability)
{
    if (pCapability->Cap != ICAP_PIXELTYPE)
        return Fail(TWCC_BADPROTOCOL);
    if (nMessage == MSG_GET) {
        pCapability->ConType = TWON_ENUMERATION;
        pCapability->hContainer = PixelTypeEnumeration();
        return TWRC_SUCCESS;
    }
    if (nMessage == MSG_SET && pCapability->ConType == TWON_ONEVALUE)
        return SetPixelType(pCapability->hContainer);
    return Fail(TWCC_BADPROTOCOL);
}

TW_UINT16 Control(TW_IDENTITY* pOrigin, TW_UINT16 nData, TW_UINT16 nMessage, TW_MEMREF pData)
{
    switch (nData) {
    case DAT_IDENTITY:
        return Identity(pOrigin, nMessage, static_cast<TW_IDENTITY*>(pData));
    case DAT_USERINTERFACE:
        return UserInterface(nMessage, static_cast<TW_USERINTERFACE*>(pData));
    case DAT_EVENT:
        // No window message is claimed, so the application dispatches them all itself, and that is
        // how the buttons and WM_WAKE reach SourceWindowProc. Readiness is reported through Notify
        // instead.
        static_cast<TW_EVENT*>(pData)->TWMessage = MSG_NULL;
        return TWRC_NOTDSEVENT;
    case DAT_PENDINGXFERS:
        return PendingTransfers(nMessage, static_cast<TW_PENDINGXFERS*>(pData));
    case DAT_SETUPMEMXFER:
        return SetupMemoryTransfer(static_cast<TW_SETUPMEMXFER*>(pData));
    case DAT_CAPABILITY:
        return Capability(nMessage, static_cast<TW_CAPABILITY*>(pData));
    case DAT_STATUS:
        static_cast<TW_STATUS*>(pData)->ConditionCode = g_Source.condition;
        // Reading the condition clears it, so a second query reports success.
        g_Source.condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    default:
        return Fail(TWCC_BADPROTOCOL);
    }
}

TW_UINT16 Image(TW_UINT16 nData, TW_UINT16 nMessage, TW_MEMREF pData)
{
    switch (nData) {
    case DAT_IMAGEINFO:
        return ImageInfo(nMessage, static_cast<TW_IMAGEINFO*>(pData));
    case DAT_IMAGENATIVEXFER:
        return NativeTransfer(static_cast<TW_HANDLE*>(pData));
    case DAT_IMAGEMEMXFER:
        return MemoryTransfer(static_cast<TW_IMAGEMEMXFER*>(pData));
    default:
        return Fail(TWCC_BADPROTOCOL);
    }
}

} // namespace

extern "C" __declspec(dllexport) TW_UINT16 WINAPI DS_Entry(TW_IDENTITY* pOrigin, TW_UINT32 nGroup, TW_UINT16 nData,
                                                           TW_UINT16 nMessage, TW_MEMREF pData)
{
    // The handlers use pData without testing it, so null is refused here for everything but
    // DAT_NULL, which Control then refuses as an unknown kind of data.
    if (pData == nullptr && nData != DAT_NULL)
        return Fail(TWCC_BADPROTOCOL);
    if (nGroup == DG_CONTROL)
        return Control(pOrigin, nData, nMessage, pData);
    if (nGroup == DG_IMAGE)
        return Image(nData, nMessage, pData);
    return Fail(TWCC_BADPROTOCOL);
}

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD nReason, LPVOID)
{
    // Kept because the window class and the windows are created under this module's instance.
    if (nReason == DLL_PROCESS_ATTACH)
        g_hInstance = hInstance;
    return TRUE;
}
