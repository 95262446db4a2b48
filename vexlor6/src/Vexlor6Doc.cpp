#include "Vexlor6Doc.h"

#include "DlgPageSize.h"
#include "MainFrame.h"
#include "Vexlor6Res.h"

#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <panelkit/BaseEditOperator.h>

#include <classlib/MessageBox.h>
#include <panelkit/ShowView.h>

#include <cstring>

namespace {

const int MAGIC_LENGTH = 8;

CString Magic()
{
    CString magic;
    magic.LoadString(IDS_VX6_MAGIC);
    return magic;
}

} // namespace

IMPLEMENT_DYNCREATE(CVexlor6Doc, CSingleEleDoc)

BEGIN_MESSAGE_MAP(CVexlor6Doc, CSingleEleDoc)
    // The document's commands.
    ON_COMMAND(ID_DOC_PAGESIZE, OnPageSize)
    ON_COMMAND(ID_DOC_OLDFONTPATH, OnOldFontPath)
    ON_COMMAND(ID_DOC_PUNCTUATION, OnPunctuation)
END_MESSAGE_MAP()

CVexlor6Doc::CVexlor6Doc() : m_dBorderEngraveValue(0.0), m_bHeaderAccepted(1) {}

CVexlor6Doc::~CVexlor6Doc() = default;

// The welcome dialog sets the page, or names a document to open in its place.
BOOL CVexlor6Doc::OnNewDocument()
{
    if (!CSingleEleDoc::OnNewDocument())
        return FALSE;
    CDlgWelcome welcome(AfxGetMainWnd());
    welcome.m_fWidth = static_cast<float>(m_PageRect.Width());
    welcome.m_fHeight = static_cast<float>(m_PageRect.Height());
    if (welcome.DoModal() != IDOK)
        return FALSE;
    m_PageRect = CDRect(0.0, 0.0, welcome.m_fWidth, welcome.m_fHeight);
    SetInitMaybeCenter();
    m_BackGrid.nColor = static_cast<int>(m_ItemPool.GetRGBColor(m_BackGrid.nColorIndex));
    const CString& name = welcome.m_strFileName;
    if (!name.IsEmpty() && GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES && OnOpenDocument(name))
        SetPathName(name, TRUE);
    return TRUE;
}

BOOL CVexlor6Doc::OnOpenDocument(LPCSTR lpszPathName)
{
    m_bHeaderAccepted = 1;
    if (!CSingleEleDoc::OnOpenDocument(lpszPathName))
        return FALSE;
    if (m_bHeaderAccepted)
        return TRUE;
    // A file of another kind opens nothing, so that saving cannot overwrite it.
    DeleteContents();
    CString format;
    format.LoadString(IDS_NOT_A_DOCUMENT);
    CString text;
    text.Format(format, lpszPathName);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

int CVexlor6Doc::WriteFileHeader(CArchive& ar)
{
    const CString magic = Magic();
    ar.Write(static_cast<LPCSTR>(magic), static_cast<UINT>(magic.GetLength()));
    tagVX6HEADER header = {};
    header.nTickCount = GetTickCount();
    header.dPageLeft = m_PageRect.left;
    header.dPageTop = m_PageRect.top;
    header.dPageRight = m_PageRect.right;
    header.dPageBottom = m_PageRect.bottom;
    header.nGridColorIndex = m_BackGrid.nColorIndex;
    header.dHorzLineDist = m_BackGrid.dHorzLineDist;
    header.dVertLineDist = m_BackGrid.dVertLineDist;
    header.nGridCenterKind = m_BackGrid.nCenterKind;
    header.dGridOriginX = m_BackGrid.ptOrigin.x;
    header.dGridOriginY = m_BackGrid.ptOrigin.y;
    header.nGridFollowZoom = m_nGridFollowZoom;
    header.nKeyPointSnap = m_nKeyPointSnap;
    header.nGridSnap = m_nGridSnap;
    header.dMinSnapDist = m_dMinSnapDist;
    header.nShowGrid = m_nShowGrid;
    ar.Write(&header, sizeof(header));
    return 1;
}

int CVexlor6Doc::ReadFileHeader(CArchive& ar, tagVX6HEADER& header)
{
    const CString magic = Magic();
    char text[MAGIC_LENGTH] = {};
    const UINT nLength = static_cast<UINT>(magic.GetLength());
    if (nLength > sizeof(text) || ar.Read(text, nLength) != nLength ||
        std::memcmp(text, static_cast<LPCSTR>(magic), nLength) != 0)
        return 0;
    if (ar.Read(&header, sizeof(header)) != sizeof(header)) {
        ar.SetFailed();
        return 0;
    }
    return 1;
}

void CVexlor6Doc::ApplyFileHeader(const tagVX6HEADER& header)
{
    m_PageRect = CDRect(header.dPageLeft, header.dPageTop, header.dPageRight, header.dPageBottom);
    m_BackGrid.nColorIndex = header.nGridColorIndex;
    m_BackGrid.dHorzLineDist = header.dHorzLineDist;
    m_BackGrid.dVertLineDist = header.dVertLineDist;
    m_BackGrid.nCenterKind = header.nGridCenterKind;
    m_BackGrid.ptOrigin = CDPoint(header.dGridOriginX, header.dGridOriginY);
    m_nGridFollowZoom = header.nGridFollowZoom;
    m_nKeyPointSnap = header.nKeyPointSnap;
    m_nGridSnap = header.nGridSnap;
    m_dMinSnapDist = header.dMinSnapDist;
    m_nShowGrid = header.nShowGrid;
}

// An outline being node-edited is out of the element set while the editor runs: it is stored in
// its present shape, but only into the document the editor works on.
int CVexlor6Doc::AddEditedOutline()
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr || pFrame->GetCurToolID() != ID_MODE_KNOTEDIT)
        return -1;
    auto* pEditor = dynamic_cast<CBaseEditOperator*>(pFrame->GetOperator());
    if (pEditor == nullptr || pEditor->GetDocument() != this || pEditor->GetView() == nullptr)
        return -1;
    CRingArray rings;
    pEditor->GetCurrRingArray(rings);
    if (rings.GetRingNumbers() == 0)
        return -1;
    CDRect rect = rings.GetOutRect();
    const int nPage = pEditor->GetView()->GetCurrPage();
    const int nIndex = m_ItemPool.GetGraphSet()->AddRingArray(nPage, rings, rect, nullptr, 1);
    return nIndex < 0 ? -1 : m_ItemPool.AddAnEle(m_ItemPool.GetGraphSetIndex(), nIndex, nPage);
}

// Storing leaves the modified flag to the caller: saving clears it once the file is written
// whole, and a timed backup, which stores through here too, leaves it set.
void CVexlor6Doc::Serialize(CArchive& ar)
{
    ar.Flush();
    if (ar.IsStoring()) {
        const int nEditedID = AddEditedOutline();
        WriteFileHeader(ar);
        m_ItemPool.Serialize(ar);
        if (nEditedID >= 0)
            m_ItemPool.RemoveEle(nEditedID);
        m_HintLineSet.Serialize(ar);
        return;
    }
    // A refused read, into a document of its own or into the page, leaves the page set-up as it was.
    tagVX6HEADER header = {};
    m_bHeaderAccepted = ReadFileHeader(ar, header);
    if (m_bHeaderAccepted) {
        // The element set has told why it refused its stream.
        if (!m_ItemPool.LoadFromFile(ar)) {
            ar.SetFailedAndTold();
        } else {
            ApplyFileHeader(header);
            if (m_ItemPool.GetVersion() > VX6_GUIDELINES_VERSION) {
                m_HintLineSet.Serialize(ar);
                SetInitMaybeCenter();
            }
        }
    }
    m_BackGrid.nColor = static_cast<int>(m_ItemPool.GetRGBColor(m_BackGrid.nColorIndex));
}

BOOL CVexlor6Doc::GetNearHintPoint(CShowView* pView, CDPoint& point, int nPage)
{
    const double dDistance = pView->GetDrawOutput()->CPtoPP(m_nCaptureRadius);
    const int nResult = m_HintLineSet.GetNearHintPoint(point, dDistance, m_dwSnapKinds);
    if (nResult == 3)
        return TRUE;
    return m_ItemPool.GetNearHintPoint(point, dDistance, m_dwSnapKinds, nResult, nPage) > 0;
}
