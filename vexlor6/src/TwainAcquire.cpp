/*
 * Drives a scanner through the TWAIN manager, with one process-wide state that records how far
 * things have been opened: manager, then source, then the source's window. Requests pass through
 * CallManager, and those meant for the open source go through CallSource first. AcquireTwainImage
 * only starts a scan and returns; the images come later, when the program's message loop hands its
 * messages to ProcessTwainMessage. Closing runs in the reverse order of opening, and the open
 * flags are cleared only when the manager has agreed.
 */
#include "TwainAcquire.h"

#include "TwainContainers.h"

#include "ShellMessages.h"
#include "ScanRes.h"

#include <classlib/String.h>

#include <cstring>

namespace {

struct TwainState {
    TW_IDENTITY app;
    TW_IDENTITY source;
    HWND hOwner;
    int bManagerOpen;
    HMODULE hLibrary;
    DSMENTRYPROC pEntry;
    int bSourceOpen;
    int bSourceEnabled;
};

// Zero at program start, which reads as no library, no manager and no source.
TwainState g_Twain;

// A null destination addresses the manager itself and not a source. Without an entry point the
// answer is TWRC_FAILURE, so callers need no test of their own for a library that isn't loaded.
TW_UINT16 CallManager(TW_IDENTITY* pDest, TW_UINT32 nGroup, TW_UINT16 nData, TW_UINT16 nMessage, TW_MEMREF pData)
{
    if (g_Twain.pEntry == nullptr)
        return TWRC_FAILURE;
    return g_Twain.pEntry(&g_Twain.app, pDest, nGroup, nData, nMessage, pData);
}

TW_UINT16 CallSource(TW_UINT32 nGroup, TW_UINT16 nData, TW_UINT16 nMessage, TW_MEMREF pData)
{
    return CallManager(&g_Twain.source, nGroup, nData, nMessage, pData);
}

CString FolderFile(UINT (WINAPI* pFolder)(LPSTR, UINT), const CString& name)
{
    char folder[MAX_PATH] = {};
    const UINT nLength = pFolder(folder, sizeof folder);
    // The folder functions return 0 on failure and the size they need when the buffer is too
    // small, so 300 against a buffer of 260 is no path. The empty string that results counts as a
    // missing file in FileExists.
    if (nLength == 0 || nLength >= sizeof folder)
        return CString();
    return CString(folder) + "\\" + name;
}

BOOL FileExists(const CString& path)
{
    return !path.IsEmpty() && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// The manager of a 32-bit program lives in the Windows folder; a 64-bit program's, of the
// same name, in the system folder. Loaded by its full path only, never by a search.
CString ManagerPath()
{
    CString name;
    name.LoadString(IDS_TWAIN_MANAGER);
    const CString inWindows = FolderFile(GetWindowsDirectoryA, name);
    if (FileExists(inWindows))
        return inWindows;
    const CString inSystem = FolderFile(GetSystemDirectoryA, name);
    return FileExists(inSystem) ? inSystem : CString();
}

// The entry point lies inside the library, so both are cleared together and CallManager can't jump
// into unloaded code.
void FreeManager()
{
    if (g_Twain.hLibrary != nullptr)
        FreeLibrary(g_Twain.hLibrary);
    g_Twain.hLibrary = nullptr;
    g_Twain.pEntry = nullptr;
}

} // namespace

// Copies the identity, so the caller's structure may go away afterwards. It has to run before
// OpenTwainManager, which passes both the identity and the owner window to the manager.
void SetTwainAppIdentity(const TW_IDENTITY* pIdentity, HWND hOwner)
{
    std::memcpy(&g_Twain.app, pIdentity, sizeof g_Twain.app);
    g_Twain.hOwner = hOwner;
}

int OpenTwainManager()
{
    if (g_Twain.bManagerOpen)
        return 1;
    const CString path = ManagerPath();
    if (path.IsEmpty())
        return 0;
    g_Twain.hLibrary = LoadLibraryA(path);
    if (g_Twain.hLibrary == nullptr)
        return 0;
    // A library without this function leaves the entry null. CallManager then fails, and the
    // library is freed in the same branch as when the manager refuses to open.
    g_Twain.pEntry = reinterpret_cast<DSMENTRYPROC>(reinterpret_cast<void*>(GetProcAddress(g_Twain.hLibrary, "DSM_Entry")));
    if (CallManager(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &g_Twain.hOwner) == TWRC_SUCCESS)
        g_Twain.bManagerOpen = 1;
    else
        FreeManager();
    return g_Twain.bManagerOpen;
}

// If the manager refuses to close, the library stays loaded and the flag stays 1, so the call can
// be repeated. The result is 0 when it is closed.
int CloseTwainManager()
{
    if (g_Twain.bManagerOpen &&
        CallManager(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &g_Twain.hOwner) == TWRC_SUCCESS) {
        g_Twain.bManagerOpen = 0;
        FreeManager();
    }
    return g_Twain.bManagerOpen;
}

int SelectTwainSource()
{
    TW_IDENTITY chosen;
    std::memset(&chosen, 0, sizeof chosen);
    // Gives the selection dialog the current default to start from. The answer isn't needed, as
    // the identity is zeroed beforehand. The manager has to be open already.
    CallManager(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &chosen);
    const TW_UINT16 nResult = CallManager(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen);
    // A cancelled choice leaves the stored source alone. OpenTwainSource clears this identity and
    // relies on the manager to remember the choice.
    if (nResult == TWRC_SUCCESS)
        g_Twain.source = chosen;
    return nResult;
}

// An empty identity opens the source the user chose last. The source is asked for black and
// white at 300 dots per inch; it may keep its own settings.
int OpenTwainSource()
{
    if (g_Twain.bSourceOpen)
        return 1;
    std::memset(&g_Twain.source, 0, sizeof g_Twain.source);
    TW_IMAGEINFO info;
    std::memset(&info, 0, sizeof info);
    info.XResolution.Whole = 300;
    info.YResolution.Whole = 300;
    info.SamplesPerPixel = 1;
    info.BitsPerSample[0] = 1;
    info.BitsPerPixel = 1;
    if (CallManager(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &g_Twain.source) == TWRC_SUCCESS) {
        CallSource(DG_IMAGE, DAT_IMAGEINFO, MSG_SET, &info);
        g_Twain.bSourceOpen = 1;
    }
    return g_Twain.bSourceOpen;
}

int EnableTwainSource()
{
    if (!g_Twain.bSourceOpen)
        return 0;
    // Set before the request and left set if it fails; AcquireTwainImage then closes the source,
    // which clears it.
    g_Twain.bSourceEnabled = 1;
    TW_USERINTERFACE ui;
    std::memset(&ui, 0, sizeof ui);
    ui.ShowUI = TRUE;
    ui.ModalUI = FALSE;
    ui.hParent = g_Twain.hOwner;
    return CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) == TWRC_SUCCESS ? 1 : 0;
}

// Leaves bSourceEnabled as it is; CloseTwainSource clears it once the source has agreed to close.
void DisableTwainSource()
{
    if (!g_Twain.bSourceOpen)
        return;
    TW_USERINTERFACE ui;
    std::memset(&ui, 0, sizeof ui);
    ui.ShowUI = FALSE;
    ui.hParent = g_Twain.hOwner;
    CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
}

void CloseTwainSource()
{
    if (!g_Twain.bSourceOpen)
        return;
    if (CallManager(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &g_Twain.source) != TWRC_SUCCESS)
        return;
    g_Twain.bSourceOpen = 0;
    g_Twain.bSourceEnabled = 0;
}

void AcquireTwainImage()
{
    if (OpenTwainManager() != 1)
        return;
    // When the source can't be enabled, only the source is closed. The manager stays open, and the
    // next scan uses it without loading it again.
    if (OpenTwainSource() == 1 && EnableTwainSource() == 0)
        CloseTwainSource();
}

BOOL ProcessTwainMessage(MSG* pMsg, HWND hReceiver)
{
    if (!g_Twain.bManagerOpen || !g_Twain.bSourceOpen)
        return FALSE;
    TW_EVENT event;
    event.pEvent = pMsg;
    // Preset so that a source that leaves the field alone isn't taken to announce a transfer or a
    // close.
    event.TWMessage = MSG_NULL;
    const TW_UINT16 nResult = CallSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    // The transfer runs inside this call and closes the source and the manager at its end, so the
    // source may be gone when the message loop continues.
    if (event.TWMessage == MSG_XFERREADY)
        TransferTwainImages(hReceiver);
    else if (event.TWMessage == MSG_CLOSEDSREQ)
        CloseTwainAll();
    // TRUE means that the source has used the message, and the loop should not dispatch it again.
    return nResult == TWRC_DSEVENT;
}

int TransferTwainImages(HWND hReceiver)
{
    TW_IMAGEINFO info;
    std::memset(&info, 0, sizeof info);
    const TW_UINT16 nResult = CallSource(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info);
    if (nResult != TWRC_SUCCESS)
        return nResult;
    TW_PENDINGXFERS pending;
    // At least one image is fetched, and MSG_ENDXFER after each one reports how many are left:
    // three sheets give 2, 1 and 0, so three sends. A failed report counts as 0, which keeps the
    // loop from running on without end.
    do {
        SendTwainImage(hReceiver);
        std::memset(&pending, 0, sizeof pending);
        if (CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS)
            pending.Count = 0;
    } while (pending.Count != 0);
    CloseTwainAll();
    return nResult;
}

void SendTwainImage(HWND hReceiver)
{
    TW_HANDLE hImage = nullptr;
    const TW_UINT16 nResult = CallSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &hImage);
    const WPARAM wImage = nResult == TWRC_XFERDONE ? reinterpret_cast<WPARAM>(hImage) : 0;
    SendMessageA(hReceiver, MM_PLACEPICTURE, wImage, 0);
}

// The source's window goes first, then the source, then the manager, since each depends on the
// next one being open.
int CloseTwainAll()
{
    DisableTwainSource();
    CloseTwainSource();
    return CloseTwainManager();
}

int IsTwainManagerOpen()
{
    return g_Twain.bManagerOpen;
}

int IsTwainSourceOpen()
{
    return g_Twain.bSourceOpen;
}

int IsTwainSourceEnabled()
{
    return g_Twain.bSourceEnabled;
}

// Changes only the flag, stored as 0 or 1; the source isn't told.
void SetTwainSourceEnabled(int bEnabled)
{
    g_Twain.bSourceEnabled = bEnabled != 0 ? 1 : 0;
}

// The source hands its container over to the application, which frees it.
int GetTwainPixelType()
{
    if (!g_Twain.bSourceOpen)
        return -1;
    TW_CAPABILITY capability;
    std::memset(&capability, 0, sizeof capability);
    capability.Cap = ICAP_PIXELTYPE;
    if (CallSource(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &capability) != TWRC_SUCCESS || capability.hContainer == nullptr)
        return -1;
    TW_UINT32 nType = 0;
    TW_UINT32 nCurrent = 0;
    BOOL bRead = FALSE;
    // An enumeration holds the position of its current item, so two reads are needed: with the
    // items 0 and 2 and the position 1, the type is 2.
    if (capability.ConType == TWON_ENUMERATION)
        bRead = ReadTwainEnumerationCurrent(capability.hContainer, nCurrent) &&
                ReadTwainEnumerationItem(capability.hContainer, nCurrent, nType);
    else if (capability.ConType == TWON_ONEVALUE)
        bRead = ReadTwainOneValue(capability.hContainer, nType);
    // The value has been copied into nType by now, and the container is freed whether or not it
    // could be read.
    GlobalFree(capability.hContainer);
    return bRead ? static_cast<int>(nType) : -1;
}

// Answers with TWAIN codes, where TWRC_SUCCESS is 0, unlike the opening functions here, where 1
// means success.
int SetTwainPixelType(int nItemType, int nValue)
{
    if (!g_Twain.bSourceOpen)
        return TWRC_FAILURE;
    TW_CAPABILITY capability;
    std::memset(&capability, 0, sizeof capability);
    capability.Cap = ICAP_PIXELTYPE;
    capability.ConType = TWON_ONEVALUE;
    capability.hContainer = BuildTwainOneValue(static_cast<TW_UINT16>(nItemType), static_cast<TW_UINT32>(nValue));
    if (capability.hContainer == nullptr)
        return TWRC_FAILURE;
    const TW_UINT16 nResult = CallSource(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
    // The container stays the application's after a MSG_SET, so it is freed whatever the source
    // answered.
    GlobalFree(capability.hContainer);
    return nResult;
}
