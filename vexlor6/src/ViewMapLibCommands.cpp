// The design view as the drop target of the clip-art picker: the drag rectangle, a symbol
// dropped at the pointer, or with Ctrl the whole library as a numbered catalogue; and the
// commands that add the selected outline to a user symbol library and manage those libraries.
#include "Vexlor6View.h"

#include "ChildFrame.h"
#include "MainFrame.h"
#include "ShellMessages.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <classlib/MessageBox.h>
#include <geomath/GeoConst.h>
#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <itempool/OwnFont.h>
#include <itempool/SettingsFile.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>
#include <panelkit/MapLibDialogs.h>
#include <panelkit/UserLibFile.h>

#include <algorithm>

namespace {

// A COLORREF holds blue in its high byte, so this is blue. In the inverting mode it shows as blue
// on white and as other colours elsewhere.
const COLORREF DROP_FEEDBACK_COLOUR = 0xFF0000;

// The catalogue's page layout in millimetres: margins, and 6 columns of 7 rows.
const double CATALOGUE_LEFT = 20.0;
const double CATALOGUE_RIGHT = 20.0;
const double CATALOGUE_TOP = 40.0;
const double CATALOGUE_BOTTOM = 20.0;
const int CATALOGUE_COLUMNS = 6;
const int CATALOGUE_ROWS = 7;
const double CATALOGUE_HEAD_Y = 20.0;
const double CATALOGUE_RULE_Y = 27.0;
// Measured up from the page's bottom edge, unlike the head and the rule, which are measured from
// the top.
const double CATALOGUE_FOOT_UP = 8.0;
// Measured down from the top of the cell and not scaled with it: in a row starting at 40 the label
// stands at 58 for any cell size.
const double CATALOGUE_LABEL_DOWN = 18.0;

// A symbol of a library: own-font symbols with their grid's larger side, user symbols with
// their box's. 0 when there is nothing to place.
double ReadSymbol(tagMAPLIBDROP& drop, int n, CRingArray& rings)
{
    // A font symbol is measured by its grid and not by its outline, so that a small mark in a
    // large grid stays small beside its neighbours. A grid of 32 by 48 returns 48, and a catalogue
    // cell of 24 then scales the symbol by 0.5.
    if (drop.nKind == MAPLIB_KIND_FONT_UP || drop.nKind == MAPLIB_KIND_FONT_DOWN) {
        unsigned short width = 0;
        unsigned short height = 0;
        GetQZPSSymbol(rings, drop.strPath, static_cast<unsigned int>(n), drop.nKind, width, height);
        return std::max(width, height);
    }
    GetUserLib(drop.strPath, n, rings);
    const CDRect box = rings.GetOutRect();
    // The box is trusted for a size only when there are rings; a symbol that could not be read
    // gives 0.0, which the catalogue skips.
    return rings.GetRingNumbers() > 0 ? std::max(box.Width(), box.Height()) : 0.0;
}

} // namespace

LRESULT CVexlor6View::OnMsgDropQuery(WPARAM, LPARAM)
{
    return 1;
}

// Drawn in the inverting mode: the same rectangle sent again erases it.
LRESULT CVexlor6View::OnMsgDragFeedback(WPARAM, LPARAM lParam)
{
    const CDRect* pGhost = reinterpret_cast<const CDRect*>(lParam);
    if (pGhost == nullptr)
        return 0;
    // The rectangle mixes two units: left and top are screen pixels and go through ScreenToClient
    // and PagePoint, while width and height are already page sizes and are added unchanged.
    CPoint corner(static_cast<int>(pGhost->left), static_cast<int>(pGhost->top));
    ScreenToClient(&corner);
    const CDPoint page = PagePoint(corner);
    const CDRect box(page.x, page.y, page.x + pGhost->Width(), page.y + pGhost->Height());
    CRect client;
    GetClientRect(&client);
    const CDRect clip = m_DrawOutput.CPtoPP(client);
    CClientDC dc(this);
    const int nOldMode = dc.SetROP2(R2_NOTXORPEN);
    CPen pen(PS_DASHDOT, 1, DROP_FEEDBACK_COLOUR);
    HPEN hOldPen = dc.SelectObject(&pen);
    m_DrawOutput.DrawRectangle(&dc, clip, box);
    // The old pen must go back before the method ends, because a pen still selected into a device
    // context cannot be deleted.
    dc.SelectObject(hOldPen);
    dc.SetROP2(nOldMode);
    CDPoint user = page;
    PPtoUP(user);
    if (CMainFrame* pFrame = Frame())
        pFrame->ShowCursorPos(user);
    if (CChildFrame* pChild = ChildFrame())
        pChild->SetRulerPos(user);
    return 1;
}

LRESULT CVexlor6View::OnMsgDropSymbol(WPARAM wParam, LPARAM lParam)
{
    tagMAPLIBDROP* pDrop = reinterpret_cast<tagMAPLIBDROP*>(lParam);
    if (pDrop == nullptr)
        return 0;
    // With Ctrl held the same drop structure is read differently: wParam is the number of symbols,
    // nWidth the cell size and nHeight the first page number. Without it nWidth and nHeight are
    // the wanted size of the one symbol and wParam is not used.
    if (GetKeyState(VK_CONTROL) & 0x8000) {
        AddSymbolCatalogue(static_cast<int>(wParam), *pDrop);
        return 1;
    }
    CRingArray rings;
    // The returned size is not needed here. A dropped symbol is scaled by its own outline, so that
    // it fills the wanted size even when its grid is larger.
    ReadSymbol(*pDrop, pDrop->nIndex, rings);
    const CDRect symbol = rings.GetOutRect();
    rings.MoveGraph(-symbol.left, -symbol.top, 0);
    // An empty symbol, or one with no width or height such as a straight level line, is refused.
    // This keeps dLarger above zero for the divisions below and returns before an edit is started.
    if (rings.GetRingNumbers() == 0 || symbol.Width() < GEO_EPS || symbol.Height() < GEO_EPS)
        return 0;
    CPoint client(pDrop->x, pDrop->y);
    ScreenToClient(&client);
    const CDPoint at = PagePoint(client);
    const double dLarger = std::max(symbol.Width(), symbol.Height());
    // Both factors divide by the larger side. A symbol of 40 by 20 dropped with 80 by 40 gets
    // factors 2 and 1; with equal scaling both become 1, the smaller one.
    double sx = pDrop->nWidth / dLarger;
    double sy = pDrop->nHeight / dLarger;
    if (pDrop->nEqual)
        sx = sy = std::min(sx, sy);
    rings.ChangeCor(at, 1, sx, sy);

    StartEdit();
    tagELEATTRIBUTE attribute = GetCurEleAttribute();
    attribute.dLineWidth = 0.0;
    CItemPool& pool = Pool();
    CDRect rect = rings.GetOutRect();
    const int nIndex = pool.GetGraphSet()->AddRingArray(m_nCurrPage, rings, rect, &attribute, GRAPHFLAG_PLAIN);
    const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, m_nCurrPage);
    // A pointer to a local rectangle is enough: AddPendingWork copies it, so a refresh put off
    // because keys wait does not come back to it.
    OnMsgRefresh(2, reinterpret_cast<LPARAM>(&rect));
    Undo().AddUndo(1, 0, nID, m_nCurrPage);
    EndEdit();
    return 1;
}

// A catalogue is no undo step, but it changes the document like any other addition.
void CVexlor6View::AddSymbolCatalogue(int nCount, tagMAPLIBDROP& drop)
{
    CDRect page;
    GetDocument()->GetPageRect(&page);
    const double dCell = drop.nWidth;
    // The room left between the margins is shared among the gaps between cells. On a page 210 wide
    // with cells of 20 that is (210 - 40 - 120) / 5 = 10, so columns start at 20, 50, 80 and on to
    // 170, and the last ends at the right margin. Cells too large for the page make the gap
    // negative and overlap.
    const double dGapX = (page.Width() - CATALOGUE_LEFT - CATALOGUE_RIGHT - CATALOGUE_COLUMNS * dCell) / (CATALOGUE_COLUMNS - 1);
    const double dGapY = (page.Height() - CATALOGUE_TOP - CATALOGUE_BOTTOM - CATALOGUE_ROWS * dCell) / (CATALOGUE_ROWS - 1);
    CItemPool& pool = Pool();
    CTextSet* pText = pool.GetTextSet();
    CGraphSet* pGraphs = pool.GetGraphSet();
    const tagELEATTRIBUTE symbolAttribute = GetCurEleAttribute();
    // The text comes by value because AddNewTextBlock wants a writable buffer; ReleaseBuffer gives
    // the string back its length afterwards.
    auto addText = [&](int nPage, CDPoint at, CString text) {
        pText->AddNewTextBlock(this, &m_DrawOutput, nPage, at, text.GetBuffer(0));
        text.ReleaseBuffer();
    };
    int i = 0;
    int j = 0;
    int nNumber = drop.nHeight;
    for (int k = 0; k < nCount; ++k) {
        // The printed number and the document page move together but may start apart. Starting at
        // number 5 on page 2, the symbol after the first 42 placed is on page 3, numbered 6.
        const int nPage = m_nCurrPage + (nNumber - drop.nHeight);
        // Even and odd pages mirror each other, as in a bound book. At a width of 210 an even page
        // has the brand at 160, the titles at 20 and the foot at 40; an odd page has them at 20,
        // 90 and 160.
        const bool bEven = nNumber % 2 == 0;
        const bool bFirstCell = i == 0 && j == 0;
        if (bFirstCell) {
            CString titles;
            titles.Format("%s  %s", static_cast<LPCSTR>(drop.strType), static_cast<LPCSTR>(drop.strName));
            const double dBrandX = bEven ? page.right - CATALOGUE_RIGHT - 30.0 : CATALOGUE_LEFT;
            const double dTitlesX = bEven ? CATALOGUE_LEFT : page.right - CATALOGUE_RIGHT - 100.0;
            addText(nPage, CDPoint(dBrandX, CATALOGUE_HEAD_Y), "朗岱刻绘 图库");
            addText(nPage, CDPoint(dTitlesX, CATALOGUE_HEAD_Y), titles);
            tagELEATTRIBUTE rule = {0, 0, 1.0};
            CDPoint from(CATALOGUE_LEFT, CATALOGUE_RULE_Y);
            CDPoint to(page.right - CATALOGUE_RIGHT, CATALOGUE_RULE_Y);
            pool.AddAnEle(pool.GetGraphSetIndex(), pGraphs->AddLine(nPage, from, to, &rule), nPage);
        }
        CRingArray rings;
        const double dGrid = ReadSymbol(drop, k, rings);
        // An empty symbol takes no cell, but the numbering keeps its place, because the label is k
        // + 1. If the third is empty, neighbouring cells read 1, 2, 4, and the labels still match
        // the library.
        if (dGrid < GEO_EPS)
            continue;
        const CDPoint cell(CATALOGUE_LEFT + i * (dCell + dGapX), CATALOGUE_TOP + j * (dCell + dGapY));
        CString label;
        label.Format("%d", k + 1);
        addText(nPage, CDPoint(cell.x + (drop.nWidth - 10) / 2, cell.y + CATALOGUE_LABEL_DOWN), label);
        const double dScale = dCell / dGrid;
        rings.ChangeCor(cell, 1, dScale, dScale);
        CDRect rect = rings.GetOutRect();
        // AddRingArray takes a pointer it may write through, so each symbol gets a fresh copy of
        // the current attribute.
        tagELEATTRIBUTE attribute = symbolAttribute;
        pool.AddAnEle(pool.GetGraphSetIndex(), pGraphs->AddRingArray(nPage, rings, rect, &attribute, GRAPHFLAG_PLAIN),
                      nPage);
        if (bFirstCell) {
            CString foot;
            foot.Format("第 %d 页", nNumber);
            const double dFootX = bEven ? 40.0 : page.right - CATALOGUE_RIGHT - 30.0;
            addText(nPage, CDPoint(dFootX, page.bottom - CATALOGUE_FOOT_UP), foot);
        }
        // Cells fill across a row and then down. After the last cell of the last row both counters
        // are back at 0, which makes the next symbol open a new page with its heading and foot.
        if (++i == CATALOGUE_COLUMNS) {
            i = 0;
            if (++j == CATALOGUE_ROWS) {
                j = 0;
                ++nNumber;
            }
        }
    }
    GetDocument()->SetModifiedFlag(TRUE);
    OnMsgRefresh(2, 0);
}

void CVexlor6View::OnAddToUserLib()
{
    CItemPool& pool = Pool();
    // The outline is read from the first selected element, so the command needs a selection and
    // does nothing in the other edit modes.
    if (EditMode() != EDITMODE_SELECT || !HasSelection())
        return;
    CStringArray values;
    CStringArray keys;
    GetININameString(USERLIB_SECTION, values, keys);
    if (keys.GetSize() < 2) {
        AfxMessageBox(IDS_NO_USERLIB, MB_ICONWARNING);
        return;
    }
    CDlgAddToUserLib dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CRingArray rings;
    // Only the first selected element goes into the library; the rest of a larger selection is not
    // added.
    pool.GetRealPureGraphRing(rings, pool.GetSelEleID(0));
    // The settings take the count the library has now, whatever the addition answered.
    AddUserLib(dialog.m_strPath, rings);
    dialog.StoreCount(GetUserLibNumbers(dialog.m_strPath));
    // The main window is told which library changed by its index, after the new count is stored,
    // so that whoever reads the settings on this message finds the new count.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(MM_USERLIB, static_cast<WPARAM>(dialog.m_nIndex));
}

void CVexlor6View::OnMapLibManage()
{
    CDlgMaplibManager dialog(this);
    dialog.DoModal();
}
