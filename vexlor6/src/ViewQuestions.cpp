// The settings questions of the design view's commands, each put through the main program's
// own dialog: the record the command filled goes into the dialog, and what the user chose comes
// back into the record on OK.
#include "ViewQuestions.h"

#include "DlgDrawingAids.h"
#include "DlgRegLanguage.h"
#include "DlgReplaceCopy.h"
#include "DlgSettings.h"
#include "TemplateManage.h"

#include <panelkit/BaseDoc.h>

#include <windows.h>

namespace {

// Ties one bit of the record's dwKinds to the dialog member that shows it as a check box.
struct SnapCheck {
    DWORD dwKind;
    int CDlgCapturePara::*pMember;
};

// AskCaptureChoice walks this table in both directions, so a kind of point needs one row here to
// be both shown and read back.
const SnapCheck SNAP_CHECKS[] = {
    {SNAP_HINTLINE, &CDlgCapturePara::m_bHintLines},  {SNAP_HINTCROSS, &CDlgCapturePara::m_bHintCrossings},
    {SNAP_CENTRE, &CDlgCapturePara::m_bCentres},      {SNAP_ENDPOINT, &CDlgCapturePara::m_bEndPoints},
    {SNAP_MIDPOINT, &CDlgCapturePara::m_bMidPoints},  {SNAP_ARCEXTREME, &CDlgCapturePara::m_bArcExtremes},
};

void CopyColours(const CArray<unsigned long, unsigned long>& colours, CDWordArray& into)
{
    // The size is set first because the loop assigns by index, which needs the elements to exist;
    // it also drops what the target held beyond the new count.
    into.SetSize(colours.GetSize());
    for (INT_PTR i = 0; i < colours.GetSize(); ++i)
        into[i] = colours[i];
}

} // namespace

// The colours, names and candidate centres only go in; the seven numbers come back. Cancel returns
// before the first of them is copied, so the record stays as the command filled it.
int AskBackGrid(CWnd* pParent, tagGRIDCHOICE& choice)
{
    CDlgBackGrid dialog(pParent);
    dialog.m_bFollowZoom = choice.nFollowZoom;
    dialog.m_nCenterKind = choice.nCentreKind;
    dialog.m_nCenterX = choice.nCentreX;
    dialog.m_nCenterY = choice.nCentreY;
    dialog.m_nHorzSpace = choice.nHorzSpace;
    dialog.m_nVertSpace = choice.nVertSpace;
    dialog.m_nColorIndex = choice.nColorIndex;
    dialog.m_ColorNames.Copy(choice.names);
    CopyColours(choice.colors, dialog.m_Colors);
    dialog.m_Candidates.Copy(choice.candidates);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    choice.nFollowZoom = dialog.m_bFollowZoom;
    choice.nCentreKind = dialog.m_nCenterKind;
    choice.nCentreX = dialog.m_nCenterX;
    choice.nCentreY = dialog.m_nCenterY;
    choice.nHorzSpace = dialog.m_nHorzSpace;
    choice.nVertSpace = dialog.m_nVertSpace;
    choice.nColorIndex = dialog.m_nColorIndex;
    return IDOK;
}

int AskCaptureChoice(CWnd* pParent, tagCAPTURECHOICE& choice)
{
    CDlgCapturePara dialog(pParent);
    dialog.m_nDistance = choice.nPixels;
    dialog.m_nColorIndex = choice.nColorIndex;
    dialog.m_ColorNames.Copy(choice.names);
    CopyColours(choice.colors, dialog.m_Colors);
    // With SNAP_CENTRE and SNAP_MIDPOINT set in dwKinds, m_bCentres and m_bMidPoints become 1 and
    // the other four members 0.
    for (const SnapCheck& check : SNAP_CHECKS)
        dialog.*check.pMember = (choice.dwKinds & check.dwKind) != 0 ? 1 : 0;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    choice.nPixels = dialog.m_nDistance;
    choice.nColorIndex = dialog.m_nColorIndex;
    // The mask is built anew from zero, since the loop below only adds bits and a cleared check
    // box would otherwise keep its old one. A bit without a row in the table does not survive OK.
    choice.dwKinds = 0;
    for (const SnapCheck& check : SNAP_CHECKS) {
        if (dialog.*check.pMember != 0)
            choice.dwKinds |= check.dwKind;
    }
    return IDOK;
}

int AskCaptureDistance(CWnd* pParent, int& nMillimetres)
{
    CDlgCaptureDist dialog(pParent);
    dialog.m_nDistance = nMillimetres;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    // The caller's number is overwritten only on OK, so it can hold the current setting when the
    // question is asked.
    nMillimetres = dialog.m_nDistance;
    return IDOK;
}

int AskLockChoice(CWnd* pParent, tagLOCKCHOICE& choice)
{
    CDlgLockEle dialog(pParent);
    dialog.m_nHintLines = choice.nGuideLines;
    dialog.m_nObjects = choice.nObjects;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    // Both values use the coding of tagLOCKCHOICE in each direction; nothing is locked or unlocked
    // here, that is left to the command.
    choice.nGuideLines = dialog.m_nHintLines;
    choice.nObjects = dialog.m_nObjects;
    return IDOK;
}

int AskForbidArea(CWnd* pParent, tagFORBIDPARA& para)
{
    CDlgForbidArea dialog(pParent);
    // The whole record goes in at once, but the result is fetched through GetForbidPara and not
    // from m_Para.
    dialog.m_Para = para;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    dialog.GetForbidPara(para);
    return IDOK;
}

// The dialog deletes its data file when it goes; on OK the file is handed to the command, which
// deletes it once read.
int AskReplaceCopy(CWnd* pParent, tagREPLACECOPYCHOICE& choice)
{
    CDlgReplaceCopy dialog(pParent);
    dialog.m_Grid.m_HeaderTexts.Copy(choice.texts);
    dialog.m_dHGap = choice.dGapX;
    dialog.m_dVGap = choice.dGapY;
    dialog.m_nRows = static_cast<UINT>(choice.nRows);
    dialog.m_nCols = static_cast<UINT>(choice.nColumns);
    // Any non-zero value selects the columns; on the way back the field becomes exactly 1 or 0.
    dialog.m_nArrange = choice.nByColumns != 0 ? REPLACE_BY_COLUMNS : REPLACE_BY_ROWS;
    // On Cancel the path stays in the dialog, so a data file it has made goes with it and the
    // record is left unchanged.
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    choice.dGapX = dialog.m_dHGap;
    choice.dGapY = dialog.m_dVGap;
    choice.nRows = static_cast<int>(dialog.m_nRows);
    choice.nColumns = static_cast<int>(dialog.m_nCols);
    choice.nByColumns = dialog.m_nArrange == REPLACE_BY_COLUMNS ? 1 : 0;
    choice.dataPath = dialog.m_strDataPath;
    // The path must be copied to the record first and emptied second. Left filled, it would make
    // the dialog delete the file on return, and the command would hold a path to nothing.
    dialog.m_strDataPath.Empty();
    return IDOK;
}

void RunRegLanguage(CWnd* pParent)
{
    // There is no record and no result: the caller does not learn how the dialog was closed.
    CDlgRegLanguage dialog(pParent);
    dialog.DoModal();
}

void RunTemplateManager(CWnd* pParent, CItemPool& pool, const CDRect& page)
{
    // The pool is handed on by reference, so the sheet works on the caller's own pool and not on a
    // copy.
    RunTemplateSheet(pParent, pool, page);
}
