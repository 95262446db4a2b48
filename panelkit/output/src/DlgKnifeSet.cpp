#include <panelkit/DlgKnifeSet.h>

#include <panelkit/KnifeFile.h>

#include "PanelkitRes.h"

BEGIN_MESSAGE_MAP(CDlgKnifeSet, CDialog)
    ON_BN_CLICKED(IDC_KNIFE_POINTED, OnRadioType)
    ON_BN_CLICKED(IDC_KNIFE_FLAT, OnRadioType)
    ON_BN_CLICKED(IDC_KNIFE_STRAIGHT, OnRadioType)
    ON_BN_CLICKED(IDC_KNIFE_BALL, OnRadioType)
    ON_LBN_SELCHANGE(IDC_KNIFE_LIST, OnSelchangeKnifeList)
END_MESSAGE_MAP()

CDlgKnifeSet::CDlgKnifeSet(CWnd* pParent) : CDialog(IDD_KNIFE_SET, pParent), m_nType(KNIFE_POINTED), m_nKnifeID(-1) {}

void CDlgKnifeSet::SetKnifePara(tagGRAVEKNIFEPARA& tool)
{
    m_nType = tool.nType >= KNIFE_POINTED && tool.nType <= KNIFE_BALL ? tool.nType : KNIFE_POINTED;
    m_strName = CString(tool.szName, static_cast<int>(strnlen(tool.szName, sizeof(tool.szName))));
}

void CDlgKnifeSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KNIFE_LIST, m_KnifeList);
    DDX_Radio(pDX, IDC_KNIFE_POINTED, m_nType);
}

BOOL CDlgKnifeSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetKnifeTypeFromLib();
    return TRUE;
}

void CDlgKnifeSet::GetKnifeTypeFromLib()
{
    CStringArray names;
    CWordArray ids;
    GetAllKnifeName(names, ids);
    m_KnifeList.ResetContent();
    for (INT_PTR i = 0; i < names.GetSize() && i < ids.GetSize(); ++i) {
        tagGRAVEKNIFEPARA tool = {};
        tool.nType = -1;
        GetGraveKnifePara(ids[i], tool);
        if (tool.nType != m_nType)
            continue;
        const int nItem = m_KnifeList.AddString(names[i]);
        m_KnifeList.SetItemData(nItem, ids[i]);
    }
    if (m_KnifeList.GetCount() == 0)
        return;
    int nChosen = 0;
    for (int i = m_KnifeList.GetCount() - 1; i >= 0; --i) {
        CString name;
        m_KnifeList.GetText(i, name);
        if (name == m_strName)
            nChosen = i;
    }
    m_KnifeList.SetCurSel(nChosen);
    OnSelchangeKnifeList();
}

void CDlgKnifeSet::OnSelchangeKnifeList()
{
    const int nItem = m_KnifeList.GetCurSel();
    if (nItem >= 0)
        m_KnifeList.GetText(nItem, m_strName);
}

void CDlgKnifeSet::OnRadioType()
{
    if (!UpdateData(TRUE))
        return;
    GetKnifeTypeFromLib();
}

void CDlgKnifeSet::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int nItem = m_KnifeList.GetCurSel();
    if (nItem < 0)
        return;
    m_KnifeList.GetText(nItem, m_strName);
    m_nKnifeID = static_cast<int>(m_KnifeList.GetItemData(nItem));
    EndDialog(IDOK);
}
