// The main window's scanner commands and the identity the program shows the TWAIN source
// manager and the sources.
#include "MainFrame.h"
#include "TwainAcquire.h"

#include <cstring>

namespace {

// The text in the program's code page, cut to the identity's 33 characters.
void CopyIdentityText(TW_STR32& field, const wchar_t* pszText)
{
    std::memset(field, 0, sizeof field);
    // The parameter is a reference to the array, so sizeof gives the array's own size and not a
    // pointer's. One byte is held back from the conversion: a text too long for the field may be
    // left without a terminator, and the next line supplies it.
    WideCharToMultiByte(CP_ACP, 0, pszText, -1, field, sizeof field - 1, nullptr, nullptr);
    field[sizeof field - 1] = '\0';
}

TW_IDENTITY ProgramIdentity()
{
    TW_IDENTITY identity;
    std::memset(&identity, 0, sizeof identity);
    identity.Version.MajorNum = 1;
    identity.Version.MinorNum = 0;
    identity.Version.Language = TWLG_USA;
    identity.Version.Country = TWCY_USA;
    std::strcpy(identity.Version.Info, "V10");
    identity.ProtocolMajor = TWON_PROTOCOLMAJOR;
    identity.ProtocolMinor = TWON_PROTOCOLMINOR;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    // The Chinese names are used only under a code page that can hold them, since CopyIdentityText
    // converts with the same active code page: 936 takes the simplified text, 950 the traditional
    // one, anything else the English.
    const UINT nCodePage = GetACP();
    if (nCodePage == 936) {
        CopyIdentityText(identity.Manufacturer, L"多尔万软件");
        CopyIdentityText(identity.ProductFamily, L"朗岱刻绘");
    } else if (nCodePage == 950) {
        CopyIdentityText(identity.Manufacturer, L"多爾萬軟體");
        CopyIdentityText(identity.ProductFamily, L"朗岱刻繪");
    } else {
        CopyIdentityText(identity.Manufacturer, L"Dorvan Software");
        CopyIdentityText(identity.ProductFamily, L"Vexlor6");
    }
    std::strcpy(identity.ProductName, "Vexlor6");
    return identity;
}

} // namespace

void CMainFrame::InitScanner()
{
    const TW_IDENTITY identity = ProgramIdentity();
    SetTwainAppIdentity(&identity, m_hWnd);
}

void CMainFrame::OnSelectScanner()
{
    // Only a result of 1 goes on, so the close below pairs with a successful open.
    if (OpenTwainManager() != 1)
        return;
    SelectTwainSource();
    CloseTwainManager();
}

void CMainFrame::OnScan()
{
    AcquireTwainImage();
}

void CMainFrame::OnUpdateScanner(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsTwainSourceEnabled());
}
