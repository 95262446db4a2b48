#include <panelkit/DeviceSetSheet.h>

#include <panelkit/DeviceConfig.h>
#include <panelkit/DevicePages.h>
#include <panelkit/DlgMakerName.h>

#include "ConfigFileAccess.h"
#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <classlib/MessageBox.h>

namespace devicesetsheet {

// Engraver records keep their speed texts in the tail of the name field.
const size_t ENGRAVER_NAME_SIZE = 48;

size_t NameSize(int nFamily)
{
    return nFamily == DEVICE_CUTTER ? sizeof(tagCUTTERPARA::szName) : ENGRAVER_NAME_SIZE;
}

BOOL AskModifyCutter()
{
    return AfxMessageBox(IDS_ASK_MODIFY_CUTTER, MB_YESNO | MB_ICONWARNING) == IDYES;
}

// Asks for the maker and name; FALSE when the user cancelled. The record takes them after OK.
BOOL AskMakerAndName(CWnd* pCaller, tagCUTTERPARA& rec, int nFamily, const CString& path)
{
    CDlgMakerName names(pCaller);
    names.m_strMaker = configfile::FieldText(rec.szMaker);
    names.m_strName = configfile::FieldText(rec.szName, NameSize(nFamily));
    names.m_strPath = nFamily == DEVICE_CUTTER ? CString() : path;
    names.m_nKind = 0;
    if (names.DoModal() != IDOK)
        return FALSE;
    outputdialogs::CopyTextField(rec.szMaker, sizeof rec.szMaker, names.m_strMaker);
    outputdialogs::CopyTextField(rec.szName, NameSize(nFamily), names.m_strName);
    return TRUE;
}

// The outcome when the record was written to its family's file; otherwise the user learns that
// nothing was stored.
int StoredOutcome(BOOL bWritten, int nFamily, const CString& path, int nOutcome)
{
    if (bWritten)
        return nOutcome;
    CString file = path;
    if (nFamily == DEVICE_CUTTER)
        GetCutterConfigFile(file);
    outputdialogs::TellAboutFile(IDS_CONFIG_FILE_NOT_WRITTEN, file);
    return DEVICESETUP_NOTHING;
}

// Stores the record over its own id in its family's file; a cutter only after the user agreed.
int StoreOverDevice(tagCUTTERPARA& rec, int nFamily, CString path, int nOutcome)
{
    if (nFamily != DEVICE_CUTTER)
        return StoredOutcome(SetGravePara(rec.nID, rec, path), nFamily, path, nOutcome);
    if (!AskModifyCutter())
        return DEVICESETUP_NOTHING;
    return StoredOutcome(SetCutterPara(rec.nID, rec), nFamily, path, nOutcome);
}

int AppendDevice(tagCUTTERPARA& rec, int nFamily, CString path)
{
    const int bAdded = nFamily == DEVICE_CUTTER ? AddCutterPara(rec) : AddGravePara(rec, path);
    return StoredOutcome(bAdded, nFamily, path, DEVICESETUP_ADDED);
}

BOOL HasPressAndSpeed(const tagCUTTERPARA& rec)
{
    return rec.szPressCmd[0] != '\0' && rec.szSpeedCmd[0] != '\0';
}

// Every page of a device record, those the sheet shows and those it only carries along.
struct DevicePages {
    CPageKnifePress knife;
    CPageComSetup port;
    CPageCommpenSet compensation;
    CPageCutSize size;
    CPageCommSet commands;
    CPageCmdType engraver;
    CDlgGraveSpeedSet speed;
    CPageLaserCmdType laser;

    void SetPara(tagCUTTERPARA& rec)
    {
        knife.SetPara(rec);
        compensation.SetPara(rec);
        size.SetPara(rec);
        commands.SetPara(rec);
        engraver.SetPara(rec);
        speed.SetPara(rec);
        laser.SetPara(rec);
    }

    void AddTo(CDeviceSetSheet& sheet, int nFamily, BOOL bKnife, BOOL bPort)
    {
        if (nFamily == DEVICE_CUTTER) {
            if (bKnife)
                sheet.AddPage(&knife);
            if (bPort)
                sheet.AddPage(&port);
            sheet.AddPage(&compensation);
        } else {
            if (bPort)
                sheet.AddPage(&port);
            if (nFamily == DEVICE_LASER) {
                sheet.AddPage(&laser);
            } else if (nFamily == DEVICE_SAW) {
                sheet.AddPage(&compensation);
            } else {
                sheet.AddPage(&engraver);
                sheet.AddPage(&speed);
            }
        }
        sheet.AddPage(&size);
        sheet.AddPage(&commands);
    }

    // In this order, so that the tool speed page's texts, and then a laser's command, win over
    // the command page's for the bytes they share.
    void GetPara(tagCUTTERPARA& rec, int nFamily)
    {
        const BOOL bCutter = nFamily == DEVICE_CUTTER;
        if (bCutter && rec.bSendPressSpeed == 1)
            knife.GetPara(rec);
        if (!bCutter)
            engraver.GetPara(rec);
        commands.GetPara(rec);
        size.GetPara(rec);
        compensation.GetPara(rec);
        if (!bCutter)
            speed.GetPara(rec);
        if (nFamily == DEVICE_LASER)
            laser.GetPara(rec);
        if (bCutter)
            rec.bSendPressSpeed = HasPressAndSpeed(rec) ? 1 : 0;
    }
};

} // namespace devicesetsheet

BEGIN_MESSAGE_MAP(CDeviceSetSheet, CPropertySheet)
    ON_BN_CLICKED(IDC_DEVICESHEET_MODIFY, OnModify)
    ON_BN_CLICKED(IDC_DEVICESHEET_ADD, OnAdd)
    ON_BN_CLICKED(IDOK, OnOKButton)
END_MESSAGE_MAP()

CDeviceSetSheet::CDeviceSetSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_nResult(DEVICESHEET_OK), m_bEnding(FALSE)
{
}

// OK and Cancel move one place to the left; "修改" takes Cancel's place and Apply becomes
// "增加".
BOOL CDeviceSetSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    CWnd* pOK = GetDlgItem(IDOK);
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    CWnd* pApply = GetDlgItem(ID_APPLY_NOW);
    if (!pOK || !pCancel || !pApply)
        return TRUE;
    CRect ok, cancel;
    pOK->GetWindowRect(&ok);
    pCancel->GetWindowRect(&cancel);
    ScreenToClient(&ok);
    ScreenToClient(&cancel);
    const int dx = cancel.left - ok.left;
    pOK->MoveWindow(ok.left - dx, ok.top, ok.Width(), ok.Height());
    pCancel->MoveWindow(cancel.left - dx, cancel.top, cancel.Width(), cancel.Height());
    ::SetWindowLongPtrA(pApply->m_hWnd, GWLP_ID, IDC_DEVICESHEET_ADD);
    pApply->SetWindowText(AfxLoadString(IDS_DEVICESHEET_ADD));
    pApply->EnableWindow(TRUE);
    m_ModifyButton.Create(AfxLoadString(IDS_DEVICESHEET_MODIFY), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                          cancel, this, IDC_DEVICESHEET_MODIFY);
    ::SendMessageA(m_ModifyButton.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pApply->GetFontHandle()), TRUE);
    return TRUE;
}

// Pressing OK lets every page take its values; a page that refuses one keeps the sheet open.
void CDeviceSetSheet::EndWith(int nResult)
{
    m_nResult = nResult;
    m_bEnding = TRUE;
    PressButton(PSBTN_OK);
    m_bEnding = FALSE;
}

void CDeviceSetSheet::OnModify()
{
    EndWith(DEVICESHEET_MODIFY);
}

void CDeviceSetSheet::OnAdd()
{
    EndWith(DEVICESHEET_ADD);
}

void CDeviceSetSheet::OnOKButton()
{
    if (!m_bEnding)
        m_nResult = DEVICESHEET_OK;
    Default();
}

int SetUpDeviceRecord(CWnd* pCaller, tagCUTTERPARA& rec, int nFamily, const CString& path, tagCOMMPARA* pPort,
                      int* pSheetResult)
{
    using namespace devicesetsheet;
    const BOOL bCutter = nFamily == DEVICE_CUTTER;
    CDeviceSetSheet sheet(bCutter ? IDS_CUTTER_SETUP : IDS_ENGRAVER_SETUP, pCaller);
    DevicePages pages;
    const BOOL bKnife = bCutter && HasPressAndSpeed(rec);
    if (bKnife)
        rec.bSendPressSpeed = 1;
    pages.AddTo(sheet, nFamily, bKnife, pPort != nullptr);
    pages.SetPara(rec);
    if (pPort) {
        pages.port.SetPara(*pPort);
        pages.port.m_strConfigFile = bCutter ? CString() : path;
    }
    const BOOL bOK = sheet.DoModal() == IDOK;
    if (pSheetResult)
        *pSheetResult = bOK ? sheet.m_nResult : -1;
    if (!bOK)
        return DEVICESETUP_NOTHING;
    if (pCaller && pCaller->m_hWnd)
        pCaller->UpdateData(TRUE);
    pages.GetPara(rec, nFamily);
    if (pPort) {
        const BYTE nGiven = pPort->nPort;
        pages.port.GetPara(*pPort);
        pPort->nPort = pages.port.m_nPortIndex >= 0 ? static_cast<BYTE>(pages.port.m_nPortIndex) : nGiven;
    }
    if (sheet.m_nResult == DEVICESHEET_OK)
        return StoreOverDevice(rec, nFamily, path, DEVICESETUP_STORED);
    const BOOL bNamed = AskMakerAndName(pCaller, rec, nFamily, path);
    if (sheet.m_nResult == DEVICESHEET_ADD)
        return bNamed ? AppendDevice(rec, nFamily, path) : DEVICESETUP_NOTHING;
    // An engraver is stored as modified whether or not the name was confirmed.
    if (!bNamed && bCutter)
        return DEVICESETUP_NOTHING;
    return StoreOverDevice(rec, nFamily, path, DEVICESETUP_MODIFIED);
}
