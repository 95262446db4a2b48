// Machining paths of the selected elements or of a page: each command asks its style dialog,
// then the element set computes the engraving records while a progress window reports. A page
// with a page border is machined as one plate.
#include "Vexlor6View.h"

#include "DlgSettings.h"
#include "MainFrame.h"
#include "ShellMessages.h"
#include "Vexlor6Doc.h"
#include "Vexlor6Res.h"

#include <classlib/MessageBox.h>
#include <classlib/WinApp.h>
#include <geomath/GeoConst.h>
#include <geomstore/SinglePath.h>
#include <geomstore/ToolReach.h>
#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/GraveManager.h>
#include <itempool/ImageSet.h>
#include <itempool/UndoRedo.h>
#include <panelkit/DlgProgress.h>
#include <panelkit/KnifeFile.h>
#include <panelkit/SplitCopyDialogs.h>
#include <panelkit/ValueExchange.h>
#include <rastview/DibColor.h>

#include <cmath>

namespace {

// The plate mode that cuts the plate's flat bottom to the style's depth.
const int PLATE_FLAT_MODE = 11;
// Laser modes below this sweep; a sweep may cover the whole page.
const int LASER_SWEEP_MODES = 4;
// The style of a badge's cutting lines: cut along the line, as an intaglio.
const int BADGE_LINE_MODE = 7;

// Under the heading, one line for each part: the character of a text that
// holds the part, or a graph, and where; empty when there is no part.
CString PartsText(CItemPool& pool, const CArray<tagGRAVELEFTOUT, const tagGRAVELEFTOUT&>& parts, UINT nHeading)
{
    // An empty list gives no heading either, so PathsLeftOutText can tell from an empty text that
    // there is nothing to report.
    if (parts.GetSize() == 0)
        return CString();
    CString text, line, word;
    text.LoadString(nHeading);
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        const tagGRAVELEFTOUT& part = parts[i];
        // The character is looked up at the middle of the part's box, while the message prints
        // part.at, the place where the trouble lies. A box from 10 to 30 across and 40 to 60 down
        // is looked up at (20, 50).
        const CDPoint middle((part.box.left + part.box.right) / 2, (part.box.top + part.box.bottom) / 2);
        // The two resource strings must keep their arguments in this order: the word and then the
        // two coordinates for a text, the two coordinates alone for a graph. A translated string
        // with other placeholders would make Format read the wrong arguments.
        if (pool.GetEleWordAt(part.nEleID, middle, word))
            line.Format(AfxLoadString(IDS_PATHS_LEFT_OUT_WORD), static_cast<LPCSTR>(word), part.at.x, part.at.y);
        else
            line.Format(AfxLoadString(IDS_PATHS_LEFT_OUT_GRAPH), part.at.x, part.at.y);
        text += "\n" + line;
    }
    return text;
}

// The parts whose paths were left out, where their paths first broke the
// tool's reach; then the parts no path reaches.
CString PathsLeftOutText(CItemPool& pool)
{
    CString text = PartsText(pool, pool.m_GraveManager.GetLeftOutParts(), IDS_PATHS_LEFT_OUT);
    const CString unreached = PartsText(pool, pool.m_GraveManager.GetUnreachedParts(), IDS_PATHS_UNREACHED);
    // The blank line goes in only between two lists that both have text, so a single list has no
    // stray gap before or after it.
    if (!text.IsEmpty() && !unreached.IsEmpty())
        text += "\n\n";
    return text + unreached;
}

} // namespace

// Returns 0 only when the user answers No, and the caller must then compute nothing. With a page
// border or a selection the answer is 1 and bWholePage stays 0, because ComputePaths then takes
// the plate or the selected elements. The question comes up only when neither exists.
int CVexlor6View::AskWholePage(int& bWholePage)
{
    bWholePage = 0;
    if (HasPageBorder() || HasSelection())
        return 1;
    if (AfxMessageBox(IDS_PATHS_WHOLE_PAGE, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return 0;
    bWholePage = 1;
    return 1;
}

// The outlines are checked first when the dialog asked for it.
int CVexlor6View::StartRegionPaths(tagSTYLECHOICE& choice, int& bWholePage)
{
    if (choice.bCheckErrors)
        CheckErrors(choice.bSplitSelfCrossing);
    return AskWholePage(bWholePage);
}

// The window is on the heap because it outlives this method. Each caller must hand it to
// HidePathProgress once on every way out, or the window and the raised wait-cursor count both stay
// behind.
CDlgProgress* CVexlor6View::ShowPathProgress()
{
    AfxGetApp()->DoWaitCursor(1);
    auto* pProgress = new CDlgProgress(this);
    ShowProgress(*pProgress);
    return pProgress;
}

// Undoes ShowPathProgress: the window is destroyed before its object is deleted, and the -1
// balances the +1 given to DoWaitCursor there. The pointer is dead afterwards.
void CVexlor6View::HidePathProgress(CDlgProgress* pProgress)
{
    pProgress->DestroyWindow();
    delete pProgress;
    AfxGetApp()->DoWaitCursor(-1);
}

// The border is tested first, so a plate is computed as one piece even when elements are selected.
// Next comes the whole page if the user agreed to it, and last the selection. dFlatHeight reaches
// the plate branch alone; the other two take no notice of it.
void CVexlor6View::ComputePaths(CDlgProgress* pProgress, tagSTYLECHOICE& choice, int bWholePage, double dFlatHeight)
{
    CItemPool& pool = Pool();
    const int nBorder = pool.GetBorderID();
    if (nBorder >= 0)
        pool.PrepareChapterGraveData(pProgress, nBorder, choice.style, choice.first, choice.second, choice.nDirection,
                                     m_nCurrPage, dFlatHeight);
    else if (bWholePage)
        pool.PrepareAllGraveData(pProgress, choice.style, choice.first, choice.second, choice.nDirection,
                                 m_nCurrPage);
    else
        pool.PrepareSelGraveData(pProgress, choice.style, choice.first, choice.second, choice.nDirection, 0);
}

// The user is told what was left out, once, when the paths are on the page.
void CVexlor6View::FinishPaths()
{
    // The steps depend on their order. The text is read from the grave manager before
    // ClearLeftOutParts empties it, and the clearing keeps the next command from reporting the
    // same parts again. The view is refreshed before the message box, which holds this method up
    // until the user closes it.
    GetDocument()->SetModifiedFlag(TRUE);
    Refresh(2);
    const CString leftOut = PathsLeftOutText(Pool());
    Pool().m_GraveManager.ClearLeftOutParts();
    if (!leftOut.IsEmpty())
        AfxMessageBox(leftOut, MB_ICONWARNING);
}

// On Cancel dHeight is left as it was and 0 tells the caller to stop. On OK without the height box
// the result is 0.0, which means no compensation, and the answer is still 1.
int CVexlor6View::AskFlatBottom(double& dHeight)
{
    CDlgFlatBottomComp dialog;
    dialog.m_dHeight = dHeight;
    if (dialog.DoModal() != IDOK)
        return 0;
    dHeight = dialog.m_bUseHeight ? dialog.m_dHeight : 0.0;
    return 1;
}

// 2D asks for the flat-bottom compensation of a plate once it has a height; 3D also for a
// height below 0. The time the 3D computation took goes to the status bar, in milliseconds.
void CVexlor6View::EngraveRegionPaths(tagSTYLECHOICE& choice, int b3D)
{
    int bWholePage = 0;
    if (!StartRegionPaths(choice, bWholePage))
        return;
    CDlgProgress* pProgress = ShowPathProgress();
    const DWORD dwStart = GetTickCount();
    // This is a reference into the document, so the style's depth and the height answered in
    // AskFlatBottom are both stored there and offered again for the next plate. With a stored
    // height of -2 the 3D command asks and the 2D command does not; with 0 neither asks.
    double& dFlatHeight = GetDocument()->m_dBorderEngraveValue;
    if (HasPageBorder()) {
        if (!b3D && choice.style.mainMode == PLATE_FLAT_MODE)
            dFlatHeight = choice.style.depth;
        const int bAsk = b3D ? dFlatHeight != 0.0 : dFlatHeight > 0.0;
        if (bAsk && !AskFlatBottom(dFlatHeight)) {
            // This early way out has to take the progress window down itself. FinishPaths is
            // passed over, as no paths were computed.
            HidePathProgress(pProgress);
            return;
        }
    }
    ComputePaths(pProgress, choice, bWholePage, dFlatHeight);
    // The status text needs the main frame, so with no frame the time is simply not shown and the
    // paths are finished as usual.
    if (b3D && Frame() != nullptr) {
        CString elapsed;
        elapsed.Format(AfxLoadString(IDS_PATHS_TIME), static_cast<int>(GetTickCount() - dwStart));
        Frame()->SetStatusText(elapsed);
    }
    // The progress window goes before FinishPaths, which may open a message box of its own.
    HidePathProgress(pProgress);
    FinishPaths();
}

void CVexlor6View::Engrave2D(tagSTYLECHOICE& choice)
{
    EngraveRegionPaths(choice, 0);
}

void CVexlor6View::Engrave3D(tagSTYLECHOICE& choice)
{
    EngraveRegionPaths(choice, 1);
}

void CVexlor6View::On2DGravePath()
{
    tagSTYLECHOICE choice;
    // The 2D dialog is told whether the page has a border, as a plate offers its own choice of
    // modes; the 3D dialog takes no such argument.
    if (AskEngrave2D(this, HasPageBorder(), choice) == IDOK)
        Engrave2D(choice);
}

void CVexlor6View::On3DGravePath()
{
    tagSTYLECHOICE choice;
    if (AskEngrave3D(this, choice) == IDOK)
        Engrave3D(choice);
}

// A picture is swept by its own laser style, never the whole page; a vector sweep may cover
// the page rectangle, and the selected outlines may bound the engraved area.
void CVexlor6View::LaserPaths(tagSTYLECHOICE& choice, int bPicture)
{
    // For a picture the question is never asked, so bWholePage stays 0 and, off a plate, the
    // selection branch below is taken. A sweep of the whole page skips the question too, since it
    // covers the page rectangle and needs no selection.
    int bWholePage = 0;
    if (bPicture)
        choice.bSweepWholePage = 0;
    else if (!choice.bSweepWholePage && !AskWholePage(bWholePage))
        return;
    CItemPool& pool = Pool();
    CDlgProgress* pProgress = ShowPathProgress();
    const int nBorder = pool.GetBorderID();
    if (nBorder >= 0) {
        // A plate comes before the sweep here as well. Laser paths pass 0 for the direction and
        // 0.0 for the flat height, so the values from choice play no part in them.
        pool.PrepareChapterGraveData(pProgress, nBorder, choice.style, choice.first, choice.second, 0, m_nCurrPage,
                                     0.0);
    } else if (choice.bSweepWholePage && choice.style.mainMode < LASER_SWEEP_MODES) {
        CDRect page;
        GetDocument()->GetPageRect(&page);
        pool.PrepareSwapAllGraveData(pProgress, choice.style, page, m_nCurrPage);
    } else if (bWholePage) {
        pool.PrepareAllGraveData(pProgress, choice.style, choice.first, choice.second, 0, m_nCurrPage);
    } else {
        // Only this branch passes bSelectionBounds on; the other commands that compute a selection
        // give 0 in its place.
        pool.PrepareSelGraveData(pProgress, choice.style, choice.first, choice.second, 0, choice.bSelectionBounds);
    }
    HidePathProgress(pProgress);
    FinishPaths();
}

// The count is tested first, so GetSelEleID(0) is asked for only when exactly one element is
// selected. Two pictures, or a picture with a text, give 0. An element whose set cannot be found
// gives 0 as well.
int CVexlor6View::IsOnePictureSelected() const
{
    CItemPool& pool = Pool();
    if (pool.GetSelEleNumbers() != 1)
        return 0;
    CBaseSet* pSet = pool.GetRelBaseSet(pool.GetSelEleID(0));
    return pSet != nullptr && pSet->GetSetType() == SETTYPE_IMAGE;
}

void CVexlor6View::OnLaserPath()
{
    tagSTYLECHOICE choice;
    // The selection is judged once, before the dialog, and the answer is used for both the dialog
    // and the computation, so that the two cannot disagree about whether this is a picture.
    const int bPicture = IsOnePictureSelected();
    const int nResult = bPicture ? AskLaserPicture(this, choice) : AskLaser(this, HasSelection(), choice);
    if (nResult == IDOK)
        LaserPaths(choice, bPicture);
}

void CVexlor6View::CutLetterPaths(tagSTYLECHOICE& choice)
{
    int bWholePage = 0;
    if (!StartRegionPaths(choice, bWholePage))
        return;
    CDlgProgress* pProgress = ShowPathProgress();
    // Cut letters share the region computation but have no flat-bottom step, so a plate gets a
    // flat height of 0.0 and the document's own value is neither read nor changed.
    ComputePaths(pProgress, choice, bWholePage, 0.0);
    HidePathProgress(pProgress);
    FinishPaths();
}

void CVexlor6View::OnCutLetterPath()
{
    tagSTYLECHOICE choice;
    if (AskCutLetter(this, choice) == IDOK)
        CutLetterPaths(choice);
}

// Sawing has no style dialog and does not ask about the whole page: it works from the current page
// and the document's user origin, whatever is selected.
void CVexlor6View::OnSawPath()
{
    CDlgProgress* pProgress = ShowPathProgress();
    Pool().PrepareLineSplitData(pProgress, m_nCurrPage, GetDocument()->m_UserOrg);
    HidePathProgress(pProgress);
    FinishPaths();
}

// A hole typed in becomes a circle of the hole's radius, added as one undo step with its
// paths; else the drill-point tool places the holes where the user clicks.
void CVexlor6View::DrillPoint(tagSTYLECHOICE& choice)
{
    if (!choice.bManualPos) {
        // SendMessage returns only after the frame has handled the message. Both pointers lead
        // into the choice that lives in OnDrillPoint and are dead once that handler ends, so the
        // receiver has to copy what it wants to keep.
        Frame()->SendMessage(MM_DRILLPOINT, reinterpret_cast<WPARAM>(&choice.style),
                             reinterpret_cast<LPARAM>(&choice.first));
        return;
    }
    tagELEATTRIBUTE attribute = GetCurEleAttribute();
    CItemPool& pool = Pool();
    CDPoint centre(choice.dPosX, choice.dPosY);
    // The one step value serves as both half-axes, which makes the ellipse a circle; a value of 3
    // gives a hole 6 across.
    const int nIndex =
        pool.GetGraphSet()->AddEllipse(m_nCurrPage, centre, choice.style.mainStep, choice.style.mainStep, 0.0, &attribute);
    // The way out on failure comes before StartUndoStep, so a circle that could not be added
    // leaves no undo step open.
    if (nIndex < 0)
        return;
    const int nBefore = StartUndoStep();
    const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, m_nCurrPage);
    Undo().AddUndo(1, 0, nID, m_nCurrPage);
    // The paths are computed for the selection. The old selection has to go first, or its elements
    // would be given drilling records along with the new hole.
    pool.ClearSelElements();
    pool.AppendNewSelEleID(nID);
    CDlgProgress* pProgress = ShowPathProgress();
    pool.PrepareSelGraveData(pProgress, choice.style, choice.first, choice.second, 0, 0);
    HidePathProgress(pProgress);
    EndUndoStep(nBefore);
    Refresh(2);
}

void CVexlor6View::OnDrillPoint()
{
    tagSTYLECHOICE choice;
    if (AskDrillPoint(this, choice) == IDOK)
        DrillPoint(choice);
}

// Drilling and milling compute nothing on a plate.
void CVexlor6View::PrepareDrilling(tagSTYLECHOICE& choice)
{
    // On a plate AskWholePage answers 1 without a question and neither branch below runs.
    // Elsewhere the two calls get a null progress pointer, so there is no window to take down
    // here.
    int bWholePage = 0;
    if (!AskWholePage(bWholePage))
        return;
    CItemPool& pool = Pool();
    if (!HasPageBorder() && bWholePage)
        pool.PrepareAllGraveData(nullptr, choice.style, choice.first, choice.second, 0, m_nCurrPage);
    else if (!HasPageBorder())
        pool.PrepareSelGraveData(nullptr, choice.style, choice.first, choice.second, 0, 0);
    FinishPaths();
}

void CVexlor6View::OnDrillContour()
{
    tagSTYLECHOICE choice;
    if (AskDrillContour(this, choice) == IDOK)
        PrepareDrilling(choice);
}

void CVexlor6View::OnDrillArea()
{
    tagSTYLECHOICE choice;
    if (AskDrillArea(this, choice) == IDOK)
        PrepareDrilling(choice);
}

void CVexlor6View::OnMillPath()
{
    if (AskMill(this) != IDOK)
        return;
    tagSTYLECHOICE choice;
    CString path;
    // AskMill is given no choice to fill in. The style and both tools are read from the milling
    // file instead, and only after the dialog was accepted, so that they are the values it left
    // there.
    GetRounterGraveFile(path);
    GetGraveKnifeStyle(path, choice.style, choice.first, choice.second);
    PrepareDrilling(choice);
}

void CVexlor6View::OnEngravePath()
{
    // The result of the router dialog is not used, and this handler computes no paths.
    AskRouter(this);
}

// Needs a selected picture, because the image set is used without a null test; OnImageEngrave
// checks IsOnePictureSelected first. The sizes come from the element's box on the page, rounded to
// hundredths, and the brightness range from a temporary grey copy.
tagPICTUREPRESET CVexlor6View::PicturePreset()
{
    CItemPool& pool = Pool();
    const int nID = pool.GetSelEleID(0);
    const CDRect rect = pool.GetEleRectOut(nID);
    HDIB hPicture = pool.GetRelImageSet(nID)->GetEleHDIB(pool.GetEleTypeID(nID));
    tagPICTUREPRESET preset;
    preset.dWidth = valueexchange::RoundHundredths(rect.Width());
    preset.dHeight = valueexchange::RoundHundredths(rect.Height());
    // The picture is locked just long enough to read its header and unlocked before the
    // conversion, which takes the handle. If the lock fails, the preset goes back with its sizes
    // and its starting brightness values.
    auto* pDIB = static_cast<LPSTR>(GlobalLock(hPicture));
    if (pDIB == nullptr)
        return preset;
    const int nColors = DIBNumColors(pDIB);
    const int nWidth = DIBWidth(pDIB);
    GlobalUnlock(hPicture);
    // A DIB with no colour table holds direct colours and is converted from RGB; one with a table,
    // such as 256 colours, goes through its indices.
    HDIB hGrey = nColors == 0 ? ChangeRGBto256(0, hPicture, nWidth, 0) : ChangeColrIndextoGray(0, hPicture);
    auto* pGrey = hGrey != nullptr ? static_cast<LPSTR>(GlobalLock(hGrey)) : nullptr;
    if (pGrey != nullptr) {
        DIBBrightDim(pGrey, &preset.nBrightest, &preset.nDarkest);
        GlobalUnlock(hGrey);
    }
    // The grey copy belongs to this method and is freed even when it could not be locked. hPicture
    // stays with the image set and must not be freed here.
    if (hGrey != nullptr)
        GlobalFree(hGrey);
    return preset;
}

void CVexlor6View::EngravePicture(tagSTYLECHOICE& choice)
{
    // The progress window lives on the stack here and the wait cursor is not touched, so
    // HidePathProgress must not be used on it. It is destroyed by hand before FinishPaths, as
    // otherwise it would still stand there behind the message box.
    CDlgProgress progress(this);
    ShowProgress(progress);
    Pool().PrepareSelGraveData(&progress, choice.style, choice.first, choice.second, 0, 0);
    progress.DestroyWindow();
    FinishPaths();
}

void CVexlor6View::OnImageEngrave()
{
    if (!IsOnePictureSelected())
        return;
    tagSTYLECHOICE choice;
    if (AskEngravePicture(this, PicturePreset(), choice) == IDOK)
        EngravePicture(choice);
}

void CVexlor6View::OnUpdateImageEngrave(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsOnePictureSelected());
}

// ---------------------------------------------------------------------------------------

// With a second interval the lines come in pairs, the first interval apart and the second
// between the pairs; the start and end boxes add the lines at either end.
void CVexlor6View::BadgeSplitPositions(int nCount, double dInterval1, int bInterval2, double dInterval2,
                                       int bFromStart, int bToEnd, double dLimit, std::vector<double>& positions)
{
    // The caller uses one vector for both directions, so old positions must go first. With pairs,
    // a count of 2, intervals 10 and 5, no start line and an end line, the result is 10, 15, 25.
    // With the single interval, a count of 3, interval 20, a start line and a limit of 50, it is
    // 0, 20, 40, because 60 lies past the limit.
    positions.clear();
    double v = 0.0;
    if (bInterval2 && std::fabs(dInterval2) > GEO_EPS) {
        for (int i = 0; i < nCount; ++i) {
            if (i > 0 || bFromStart)
                positions.push_back(v);
            v += dInterval1;
            // GEO_EPS lets a line that falls on the page edge through despite rounding in the
            // repeated additions.
            if (v > dLimit + GEO_EPS)
                return;
            if (i < nCount - 1 || bToEnd)
                positions.push_back(v);
            v += dInterval2;
            if (v > dLimit + GEO_EPS)
                return;
        }
        return;
    }
    for (int i = 0; i <= nCount; ++i) {
        if (i > 0 || bFromStart)
            positions.push_back(v);
        v += dInterval1;
        if (v > dLimit + GEO_EPS)
            return;
    }
}

// The caller must have an undo step open, because the line is recorded in it. The line also joins
// the selection, and that is how OnBadgeSplit hands its lines to the path computation. A line that
// could not be added is passed over.
void CVexlor6View::AddSplitLine(CDPoint start, CDPoint end)
{
    tagELEATTRIBUTE attribute = GetCurEleAttribute();
    attribute.dLineWidth = 0.0;
    CItemPool& pool = Pool();
    const int nIndex = pool.GetGraphSet()->AddLine(m_nCurrPage, start, end, &attribute);
    if (nIndex < 0)
        return;
    const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, m_nCurrPage);
    pool.AppendNewSelEleID(nID);
    Undo().AddUndo(1, 0, nID, m_nCurrPage);
}

void CVexlor6View::OnBadgeSplit()
{
    CDlgSplitLine dialog;
    if (dialog.DoModal() == IDCANCEL)
        return;
    CDRect page;
    GetDocument()->GetPageRect(&page);
    CItemPool& pool = Pool();
    // The selection must hold nothing but the cutting lines when PrepareSelGraveData runs below,
    // so it is emptied before the first line is added.
    pool.ClearSelElements();
    const int nBefore = StartUndoStep();
    std::vector<double> positions;
    if (dialog.m_nHorzOn) {
        BadgeSplitPositions(dialog.m_nHorzCount, dialog.m_dHorzInterval1, dialog.m_nHorzInterval2On,
                            dialog.m_dHorzInterval2, dialog.m_nFromTop, dialog.m_nToBottom, page.bottom, positions);
        for (double y : positions)
            AddSplitLine(CDPoint(page.left, y), CDPoint(page.right, y));
    }
    if (dialog.m_nVertOn) {
        BadgeSplitPositions(dialog.m_nVertCount, dialog.m_dVertInterval1, dialog.m_nVertInterval2On,
                            dialog.m_dVertInterval2, dialog.m_nFromLeft, dialog.m_nToRight, page.right, positions);
        for (double x : positions)
            AddSplitLine(CDPoint(x, page.top), CDPoint(x, page.bottom));
    }
    // Everything not set here stays zero. The one knife from the dialog is passed as both first
    // and second tool, and the step is closed after the paths, so lines and paths are undone
    // together.
    tagGRAVEKNIFESTYLE style = {};
    style.depth = dialog.m_dDepth;
    style.female = 1;
    style.mainMode = BADGE_LINE_MODE;
    style.kind = 1;
    tagGRAVEKNIFEPARA tool;
    GetGraveKnifePara(dialog.m_nKnifeID, tool);
    pool.PrepareSelGraveData(nullptr, style, tool, tool, 0, 0);
    EndUndoStep(nBefore);
    Refresh(2);
}

// ---------------------------------------------------------------------------------------

void CVexlor6View::SingleLinePaths(double dMinWidth)
{
    CDlgProgress* pProgress = ShowPathProgress();
    CItemPool& pool = Pool();
    CWordArray ids;
    // The IDs are copied before any graph is added, so the loop runs over the elements selected at
    // the start, whatever the additions do to the selection.
    pool.GetRealSelEleArray(ids);
    const int nBefore = StartUndoStep();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CRingArray outline;
        pool.GetRealPureGraphRing(outline, ids[i]);
        CRingArray paths;
        CLeftOutPieces leftOut;
        GetSinglePath(pProgress, paths, outline, dMinWidth);
        for (int k = 0; k < leftOut.GetCount(); ++k)
            pool.m_GraveManager.AddLeftOutPart({ids[i], leftOut.Get(k).box, leftOut.Get(k).at});
        for (int k = 0; k < leftOut.GetUnreachedCount(); ++k)
            pool.m_GraveManager.AddUnreachedPart({ids[i], leftOut.GetUnreached(k).box, leftOut.GetUnreached(k).at});
        AddRecordedGraph(paths, nullptr);
    }
    EndUndoStep(nBefore);
    HidePathProgress(pProgress);
    FinishPaths();
}

void CVexlor6View::OnSingleLine()
{
    CDlgLineWidth dialog;
    if (dialog.DoModal() != IDCANCEL)
        SingleLinePaths(dialog.m_dMinWidth);
}

// ---------------------------------------------------------------------------------------

namespace {

// The 3D paths seen from above, one open ring per path of two points or more.
void AddPathsFromAbove(const tagGRAVEDATA& data, CRingArray& rings)
{
    // nPoint is not reset between paths, since PathPoints holds the points of all paths end to end
    // and PathCounts the length of each. With counts 3, 1, 4 the paths take points 0 to 2, 3, and
    // 4 to 7; the single point is dropped but still counted past. Counts that add up to more than
    // the array holds stop at its end.
    int nPoint = 0;
    for (INT_PTR nPath = 0; nPath < data.PathCounts.GetSize(); ++nPath) {
        const int nCount = data.PathCounts[nPath];
        CArray<CDPoint, CDPoint> points;
        for (int i = 0; i < nCount && nPoint < data.PathPoints.GetSize(); ++i, ++nPoint)
            points.Add(CDPoint(data.PathPoints[nPoint].x, data.PathPoints[nPoint].y));
        if (points.GetSize() >= 2)
            rings.AddNewRing(points);
    }
}

} // namespace

// The element keeps what it was in the undo step, its engraving records with it, so that undo
// brings the paths back along with removing the graphs made of them.
void CVexlor6View::OnPathToGraph()
{
    if (!HasSelection())
        return;
    CItemPool& pool = Pool();
    CGraveManager* pManager = pool.GetGraveManager();
    const int nBefore = StartUndoStep();
    CWordArray selected;
    GetSelectedIDs(selected);
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
        const int nID = selected[i];
        CObArray records;
        // An element without engraving records is passed over before anything is recorded, so it
        // gets no entry in the undo step.
        if (!pManager->GetGraveData(nID, records))
            continue;
        for (INT_PTR r = 0; r < records.GetSize(); ++r) {
            const auto* pData = static_cast<const tagGRAVEDATA*>(records[r]);
            // Flat paths are taken as the rings they already are. Only a record without rings has
            // its 3D points turned into rings, which loses their depth.
            CRingArray rings;
            if (pData->Rings.GetRingNumbers() > 0)
                rings.Add(const_cast<CRingArray&>(pData->Rings));
            else
                AddPathsFromAbove(*pData, rings);
            AddRecordedGraph(rings, nullptr);
        }
        // The undo entry must come before RemoveGraveData, because it keeps the element together
        // with its records; after the removal there would be none left to keep. The removal comes
        // after the loop above, which still reads through the record pointers.
        Undo().AddTextArrangeChangeUndo(nID, pool.GetEleRecord(nID).nPage);
        pManager->RemoveGraveData(nID);
    }
    EndUndoStep(nBefore);
    Refresh(2);
}

void CVexlor6View::OnUpdatePathToGraph(CCmdUI* pCmdUI)
{
    CItemPool& pool = Pool();
    // One selected element with records is enough to enable the command, as OnPathToGraph passes
    // over the others.
    for (int i = 0; i < pool.GetSelEleNumbers(); i++) {
        CObArray records;
        if (pool.GetGraveManager()->GetGraveData(pool.GetSelEleID(i), records)) {
            pCmdUI->Enable(TRUE);
            return;
        }
    }
    pCmdUI->Enable(FALSE);
}
