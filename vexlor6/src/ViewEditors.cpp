// The editing tools that the design view starts for the main window: the node editor, the
// engraving path editor and the gap-cutting editor on the first selected element (0x43A), and
// the tool that follows a click on an element's centre with the handle tool (0x44F).
#include "Vexlor6View.h"

#include "MainFrame.h"
#include "ShellMessages.h"
#include "Vexlor6Doc.h"

#include "Vexlor6Res.h"

#include <geomstore/RingArray.h>
#include <itempool/TextSet.h>
#include <itempool/GraveManager.h>
#include <panelkit/GravePathEditOperator.h>
#include <panelkit/KnotEditOperator.h>
#include <panelkit/OpenRingEditOperator.h>
#include <panelkit/TextArcEditOperator.h>
#include <panelkit/Trans2DOperator.h>
#include <panelkit/ViewMessages.h>

namespace {

enum {
    KNOTEDIT_NODES = 0,
    KNOTEDIT_GRAVEPATH = 1,
    KNOTEDIT_OPENRING = 2
};

// The advance flag of a text laid along an arc.
const int ADVANCE_ALONG_ARC = 0x10;
// Records of this path kind are not edited as paths.
const short PATH_KIND_NOT_EDITABLE = 6;

// The element's engraving records that the path editor takes; 0 when there is none.
int GetEditableGraveData(CItemPool& pool, int nID, CObArray& records)
{
    CObArray all;
    pool.GetGraveManager()->GetGraveData(nID, all);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        if (static_cast<tagGRAVEDATA*>(all[i])->nMode != PATH_KIND_NOT_EDITABLE)
            records.Add(all[i]);
    }
    return records.GetSize() > 0 ? 1 : 0;
}

} // namespace

// Takes the element out of the document into the rings, recorded in the open undo step.
void CVexlor6View::TakeOutForEditing(int nID, CRingArray& rings)
{
    if (nID < 0)
        return;
    CItemPool& pool = Pool();
    pool.GetRealPureGraphRing(rings, nID);
    Undo().AddUndo(2, 0, nID, m_nCurrPage);
    pool.RemoveEle(nID);
    pool.ClearSelElements();
}

int CVexlor6View::InstallTool(UINT nCommand, COperator* pTool)
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr) {
        delete pTool;
        return 0;
    }
    return static_cast<int>(pFrame->SendMessage(MM_INSTALLTOOL, nCommand, reinterpret_cast<LPARAM>(pTool)));
}

// The undo step opened here stays open while the editor works; the editor closes it when it
// ends and puts the edited outline back.
LRESULT CVexlor6View::OnMsgStartKnotEdit(WPARAM wParam, LPARAM)
{
    m_DrawOutput.SetFillOut(0);
    CItemPool& pool = Pool();
    const int nID = pool.GetSelEleNumbers() > 0 ? pool.GetSelEleID(0) : -1;
    m_nKnotEditElement = nID;
    if (wParam == KNOTEDIT_GRAVEPATH) {
        CObArray records;
        if (nID < 0 || !GetEditableGraveData(pool, nID, records))
            return 0;
        pool.ClearSelElements();
        OnMsgRefresh(1, 0);
        auto* pPathTool = new CGravePathEditOperator(this, GetDocument(), ID_MODE_KNOTEDIT);
        pPathTool->SetInitGravePathData(records);
        return InstallTool(ID_MODE_KNOTEDIT, pPathTool);
    }
    if (wParam == KNOTEDIT_OPENRING && nID < 0)
        return 0;
    if (wParam != KNOTEDIT_NODES && wParam != KNOTEDIT_OPENRING)
        return 0;
    StartEdit();
    CRingArray rings;
    TakeOutForEditing(nID, rings);
    CBaseEditOperator* pTool = nullptr;
    if (wParam == KNOTEDIT_OPENRING) {
        m_bOpenRingEdit = 1;
        pTool = new COpenRingEditOperator(this, GetDocument(), ID_MODE_KNOTEDIT);
    } else {
        pTool = new CKnotEditOperator(this, GetDocument(), ID_MODE_KNOTEDIT);
    }
    pTool->SetInitRingArray(rings);
    const int nInstalled = InstallTool(ID_MODE_KNOTEDIT, pTool);
    // The outline leaves the page's pictures and shows again as the editor's, with its nodes.
    OnRedrawAll();
    return nInstalled;
}

// A text laid along an arc gets its arc editor; any other element the rotate and slant handles.
LRESULT CVexlor6View::OnMsgHandleToolEnd(WPARAM wParam, LPARAM)
{
    CItemPool& pool = Pool();
    if (pool.GetSelEleNumbers() == 0)
        return 0;
    const int nID = static_cast<int>(wParam);
    const int nText = pool.GetRelTextID(nID);
    if (nText >= 0 && (pool.GetTextSet()->GetBlockAdvDrct(nText) & ADVANCE_ALONG_ARC) != 0) {
        auto* pTool = new CTextArcEditOperator(this, GetDocument(), ID_MODE_KNOTEDIT);
        pTool->SetInitTextID(nID, nText);
        InstallTool(ID_TEXT_ALONGLINE, pTool);
    } else {
        CDRect rect = pool.GetEleRectOut(nID);
        auto* pTool = new CTrans2DOperator(this, GetDocument(), ID_TRANS_ROTATE);
        pTool->SetInitIDAndRect(nID, rect);
        InstallTool(ID_TRANS_ROTATE, pTool);
    }
    OnMsgRefresh(2, 0);
    pool.ClearSelElements();
    return 0;
}
