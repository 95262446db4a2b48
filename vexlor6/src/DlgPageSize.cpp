/*
 * Lets the user pick a page size by name or type it, through a shared base dialog and two dialogs
 * derived from it. ReadPapers fills the list and m_Papers in step: list item k is m_Papers[k - 1],
 * and item 0 is the size being typed. A choice in the list runs OnPaperChosen, which calls
 * TakePaper for a named paper, locks or frees the size boxes, shows the members and then calls
 * SizesShown. The welcome dialog overrides those two hooks to turn the paper to the chosen
 * orientation and to repaint its picture of the page.
 */
#include "DlgPageSize.h"

#include "ShellDialogItems.h"

#include "Vexlor6Res.h"

#include <classlib/CommonDialogs.h>
#include <classlib/Gdi.h>
#include <itempool/SettingsFile.h>
#include <panelkit/ValueExchange.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

const char PAPER_SECTION[] = "Paper Size";
const char NOT_FOUND[] = "NOT FOUND";
const int PAPER_BUFFER = 400;
const int PAPER_NAME_CHARS = 79;
const int PREVIEW_MARGIN = 8;
const COLORREF PREVIEW_FRAME = RGB(0, 0, 255);
const COLORREF PREVIEW_GROUND = RGB(192, 192, 192);

// The next run of decimal digits from the position on, 0 when there is none.
int NextNumber(const char*& p)
{
    // The position is left just after the digits, so repeated calls walk through the text: "210 x
    // 297" gives 210, then 297, then 0. Only digits count, so the point in "210.5" ends the first
    // number.
    while (*p != '\0' && !std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    int nValue = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        nValue = nValue * 10 + (*p - '0');
    return nValue;
}

float Hundredths(float fValue)
{
    return static_cast<float>(valueexchange::RoundHundredths(fValue));
}

// The number typed in the box, or the value kept when the box holds none.
float TypedNumber(CWnd& dialog, int nID, float fKept)
{
    CString text;
    dialog.GetDlgItemText(nID, text);
    const char* pText = text;
    char* pEnd = nullptr;
    const double dValue = std::strtod(pText, &pEnd);
    // strtod reads as far as the text makes sense, so "210mm" gives 210. When it reads nothing,
    // pEnd stays at the start and the kept value is used.
    return pEnd != pText ? static_cast<float>(dValue) : fKept;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgPaperSize, CDialog)
    ON_CBN_SELCHANGE(IDC_PAPER_LIST, OnPaperChosen)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgPaperSize::CDlgPaperSize(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_fHeight(210.0f), m_fWidth(297.0f)
{
}

void CDlgPaperSize::DoDataExchange(CDataExchange* pDX)
{
    // Rounding comes before the exchange, so it shapes what the boxes show; when the exchange
    // reads the boxes, the typed numbers replace these values.
    m_fHeight = Hundredths(m_fHeight);
    m_fWidth = Hundredths(m_fWidth);
    CDialog::DoDataExchange(pDX);
    // This attaches m_PaperList to its window, so the list can only be used once the first
    // exchange has run.
    DDX_Control(pDX, IDC_PAPER_LIST, m_PaperList);
    DDX_Text(pDX, IDC_PAPER_HEIGHT, m_fHeight);
    DDX_Text(pDX, IDC_PAPER_WIDTH, m_fWidth);
}

// Papers the settings file names, each with its two numbers; nothing at all when the file has
// no such section.
void CDlgPaperSize::ReadPapers()
{
    CString path;
    GetINIFileName(path);
    char names[PAPER_BUFFER] = {};
    // A null key name asks for the names of all keys in the section, returned one after another,
    // each ended by a zero, with an extra zero after the last. The loop below therefore stops at
    // an empty name.
    GetPrivateProfileStringA(PAPER_SECTION, nullptr, NOT_FOUND, names, sizeof(names), path);
    if (std::strcmp(names, NOT_FOUND) == 0)
        return;
    for (const char* pName = names; *pName != '\0'; pName += std::strlen(pName) + 1) {
        CString name(pName);
        m_PaperList.AddString(name.Left(PAPER_NAME_CHARS));
        char value[PAPER_BUFFER] = {};
        // The value is looked up under the full name, though the list shows at most
        // PAPER_NAME_CHARS characters of it.
        GetPrivateProfileStringA(PAPER_SECTION, pName, NOT_FOUND, value, sizeof(value), path);
        const char* p = value;
        // The first number is read in a statement of its own because both calls move p, and the
        // order in which arguments are evaluated is not fixed.
        const int nFirst = NextNumber(p);
        m_Papers.emplace_back(nFirst, NextNumber(p));
    }
    CString userDefined;
    userDefined.LoadString(IDS_PAPER_USERDEF);
    // Inserting this item at the front moves the papers to 1 and up, which gives the offset of one
    // between the list and m_Papers.
    m_PaperList.InsertString(0, userDefined);
    m_PaperList.SetCurSel(0);
}

BOOL CDlgPaperSize::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base call has to come first, as it attaches the list that is filled here.
    ReadPapers();
    ShowPaperOfSizes();
    // A named paper's sizes take no typing: the paper list has the focus then.
    CWnd* pHeight = GetDlgItem(IDC_PAPER_HEIGHT);
    (pHeight->IsWindowEnabled() ? pHeight : &m_PaperList)->SetFocus();
    // FALSE tells the dialog manager that the focus is already set and must stay where it is.
    return FALSE;
}

int CDlgPaperSize::PaperOfSizes() const
{
    for (size_t i = 0; i < m_Papers.size(); ++i) {
        const float fFirst = static_cast<float>(m_Papers[i].first);
        const float fSecond = static_cast<float>(m_Papers[i].second);
        // Exact comparison works because the papers are whole millimetres and the shown sizes are
        // rounded: 297 by 210 finds a paper stored as 210 and 297, while 210.01 finds none. The
        // first match wins.
        if ((m_fWidth == fFirst && m_fHeight == fSecond) || (m_fWidth == fSecond && m_fHeight == fFirst))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

void CDlgPaperSize::ShowPaperOfSizes()
{
    // Without papers the list has no items to select, and the boxes stay open for typing.
    if (m_Papers.empty())
        return;
    const int nItem = PaperOfSizes();
    m_PaperList.SetCurSel(nItem);
    EnableDialogItems(*this, {IDC_PAPER_WIDTH, IDC_PAPER_HEIGHT}, nItem == 0);
}

void CDlgPaperSize::TakePaper(int nItem)
{
    // The item must be from 1 to the number of papers; both callers check this first. A paper
    // stored as 210 and 297 becomes 210 wide and 297 high.
    m_fWidth = static_cast<float>(m_Papers[nItem - 1].first);
    m_fHeight = static_cast<float>(m_Papers[nItem - 1].second);
}

void CDlgPaperSize::OnPaperChosen()
{
    const int nItem = m_PaperList.GetCurSel();
    // No selection (-1) is treated like item 0: the members keep their sizes, which become the
    // starting point for typing.
    const BOOL bNamed = nItem >= 1 && nItem <= static_cast<int>(m_Papers.size());
    if (bNamed)
        TakePaper(nItem);
    EnableDialogItems(*this, {IDC_PAPER_WIDTH, IDC_PAPER_HEIGHT}, !bNamed);
    UpdateData(FALSE);
    SizesShown();
}

void CDlgPaperSize::SizesShown() {}

void CDlgPaperSize::OnDestroy()
{
    // The sizes go with the list window, so that showing the same dialog object again does not
    // append a second set and upset the match between list items and papers.
    m_Papers.clear();
    CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(CDlgPageSize, CDlgPaperSize)
    ON_CBN_SELCHANGE(IDC_OLD_POSITION, OnPositionChosen)
END_MESSAGE_MAP()

CDlgPageSize::CDlgPageSize(CWnd* pParent) : CDlgPaperSize(IDD_PAGE_SIZE, pParent), m_nPosition(OLDPAGE_CENTRE) {}

// The first value of the section names the user's own grid centre; the others are the places.
BOOL CDlgPageSize::OnInitDialog()
{
    CDlgPaperSize::OnInitDialog();
    // The position starts at the centre each time the dialog opens, whatever the caller left in
    // it, to agree with the selection made below.
    m_nPosition = OLDPAGE_CENTRE;
    CStringArray places;
    GetDialogININameString("BACKGRID", places);
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_OLD_POSITION));
    // Skipping the first value makes places[1] item 0, so the item number can serve directly as an
    // OLDPAGE_ value. This relies on the settings listing the places in the order of that enum.
    for (INT_PTR i = 1; i < places.GetSize(); ++i)
        pList->AddString(places[i]);
    pList->SetCurSel(0);
    return TRUE;
}

void CDlgPageSize::OnPositionChosen()
{
    const int nItem = static_cast<CComboBox*>(GetDlgItem(IDC_OLD_POSITION))->GetCurSel();
    m_nPosition = nItem >= 0 ? nItem : OLDPAGE_CENTRE;
}

BEGIN_MESSAGE_MAP(CDlgWelcome, CDlgPaperSize)
    ON_BN_CLICKED(IDC_WELCOME_PORTRAIT, OnOrientation)
    ON_BN_CLICKED(IDC_WELCOME_LANDSCAPE, OnOrientation)
    ON_BN_CLICKED(IDC_WELCOME_OPEN, OnOpenOldFile)
    ON_EN_CHANGE(IDC_PAPER_WIDTH, RepaintPreview)
    ON_EN_CHANGE(IDC_PAPER_HEIGHT, RepaintPreview)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgWelcome::CDlgWelcome(CWnd* pParent) : CDlgPaperSize(IDD_WELCOME, pParent), m_nOrientation(0) {}

// A page offered lying down opens lying down.
BOOL CDlgWelcome::OnInitDialog()
{
    // Set before the base call, whose exchange checks the matching radio button. A square page
    // counts as portrait.
    m_nOrientation = m_fWidth > m_fHeight ? 1 : 0;
    return CDlgPaperSize::OnInitDialog();
}

void CDlgWelcome::DoDataExchange(CDataExchange* pDX)
{
    CDlgPaperSize::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_WELCOME_PORTRAIT, m_nOrientation);
}

// A named paper stands upright or lies on its side as the orientation says.
void CDlgWelcome::TakePaper(int nItem)
{
    CDlgPaperSize::TakePaper(nItem);
    // Landscape turns 210 by 297 into 297 by 210; the result lies down only if the settings give
    // the shorter number first.
    if (m_nOrientation == 1)
        std::swap(m_fWidth, m_fHeight);
}

void CDlgWelcome::SizesShown()
{
    RepaintPreview();
}

// A named paper is taken again the new way round; the user's own size is turned when it lies
// the other way.
void CDlgWelcome::OnOrientation()
{
    // The new orientation must be in its member before TakePaper reads it. If a size box holds no
    // valid number, nothing is turned.
    if (!UpdateData(TRUE))
        return;
    const int nItem = m_PaperList.GetCurSel();
    // For a typed size, choosing portrait turns 300 by 200 into 200 by 300, and leaves a size that
    // already stands upright, or is square, as it is.
    const bool bPortrait = m_nOrientation == 0;
    if (nItem >= 1 && nItem <= static_cast<int>(m_Papers.size()))
        TakePaper(nItem);
    else if (bPortrait ? m_fHeight < m_fWidth : m_fHeight > m_fWidth)
        std::swap(m_fWidth, m_fHeight);
    UpdateData(FALSE);
    RepaintPreview();
}

// Enter in a size box shows the page and goes on to the next box: only the button itself
// creates the document.
void CDlgWelcome::OnOK()
{
    CWnd* pFocus = GetFocus();
    const int nFocus = pFocus != nullptr ? pFocus->GetDlgCtrlID() : 0;
    // Clicking the button gives it the focus, so a click passes this test, while Enter pressed in
    // another control does not.
    if (nFocus == IDOK) {
        CDlgPaperSize::OnOK();
        return;
    }
    if (nFocus == IDC_PAPER_WIDTH || nFocus == IDC_PAPER_HEIGHT)
        RepaintPreview();
    NextDlgCtrl();
}

void CDlgWelcome::OnOpenOldFile()
{
    CString filter;
    filter.LoadString(IDS_FILTER_DOCUMENT);
    CFileDialog dialog(TRUE, "vx6", "vexlor6.vx6", OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, filter, this);
    if (dialog.DoModal() != IDOK)
        return;
    m_strFileName = dialog.GetPathName();
    // The base version is called directly because the one in this class would find the focus away
    // from IDOK and keep the dialog open.
    CDlgPaperSize::OnOK();
}

void CDlgWelcome::RepaintPreview()
{
    if (CWnd* pPreview = GetDlgItem(IDC_WELCOME_PREVIEW))
        pPreview->Invalidate();
}

// The page's shape, as large as the button allows, centred on a grey ground.
void CDlgWelcome::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != IDC_WELCOME_PREVIEW) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    // The text is read straight from the boxes, since the picture is repainted on every keystroke,
    // when the members still hold older sizes and the text may be half typed.
    const double dWidth = TypedNumber(*this, IDC_PAPER_WIDTH, m_fWidth);
    const double dHeight = TypedNumber(*this, IDC_PAPER_HEIGHT, m_fHeight);
    CDC dc;
    dc.Attach(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    CPen pen(PS_SOLID, 1, PREVIEW_FRAME);
    CBrush ground(PREVIEW_GROUND);
    HPEN hOldPen = dc.SelectObject(&pen);
    HBRUSH hOldBrush = dc.SelectObject(&ground);
    dc.Rectangle(&rect);
    rect.DeflateRect(PREVIEW_MARGIN, PREVIEW_MARGIN);
    // A zero or negative side leaves only the ground, and keeps the divisions below from dividing
    // by zero.
    if (dWidth > 0.0 && dHeight > 0.0) {
        const double w = rect.Width(), h = rect.Height();
        // The smaller ratio lets the page fit both ways: for 210 by 297 in a space of 100 by 100
        // the ratios are about 0.476 and 0.337, and the page is drawn about 70 by 100.
        const double s = std::min(w / dWidth, h / dHeight);
        const int left = static_cast<int>(4 + (w - dWidth * s) / 2);
        const int top = static_cast<int>(4 + (h - dHeight * s) / 2);
        dc.SelectStockObject(WHITE_BRUSH);
        dc.Rectangle(left, top, left + static_cast<int>(dWidth * s), top + static_cast<int>(dHeight * s));
    }
    // The original brush and pen go back before the local ones are destroyed, and the borrowed
    // device context is detached last.
    dc.SelectObject(hOldBrush);
    dc.SelectObject(hOldPen);
    dc.Detach();
}
