// Each engraving style dialog run for its machining command, its values taken over after OK.
#include "EngraveStyleAsk.h"

#include <panelkit/CutLetterDialogs.h>
#include <panelkit/DlgEngraveImage.h>
#include <panelkit/DlgFillEngravePara.h>
#include <panelkit/DrillDialogs.h>
#include <panelkit/EngraveDialogs.h>
#include <panelkit/LaserDialogs.h>

namespace {

// What the outline dialogs (2D, 3D, cut letters) say besides the style.
template <class Dialog>
void TakeOutlineChoices(const Dialog& dialog, tagSTYLECHOICE& choice)
{
    // Filled in only after OK. A dialog type passed here must have these three members, which the
    // template binds to at compile time.
    choice.nDirection = dialog.m_nDirection;
    choice.bCheckErrors = dialog.m_bCheckErrors;
    choice.bSplitSelfCrossing = dialog.m_bSplitCrossing;
}

// A dialog that hands over its style with its two tools.
template <class Dialog>
int AskStyleAndTools(Dialog& dialog, tagSTYLECHOICE& choice)
{
    // Cancelling returns before the choice is written, so the values the caller put there survive.
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    // Needs a dialog whose GetGraveStyle takes the style and both tools in one call; the functions
    // that copy tools from members use the form with the style alone.
    dialog.GetGraveStyle(choice.style, choice.first, choice.second);
    return IDOK;
}

// A dialog whose values the command does not take from it.
template <class Dialog>
int AskOnly(CWnd* pParent)
{
    // Any result but IDOK, including the -1 of a dialog that could not be created, comes back as
    // IDCANCEL.
    Dialog dialog(pParent);
    return dialog.DoModal() == IDOK ? IDOK : IDCANCEL;
}

} // namespace

int AskEngrave2D(CWnd* pParent, int bPlate, tagSTYLECHOICE& choice)
{
    Cdlg2DEngrave dialog(pParent);
    // Has to be set before DoModal to have an effect on the dialog while it runs; any non-zero
    // flag becomes 1.
    dialog.m_bPlateMode = bPlate ? 1 : 0;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    dialog.GetGraveStyle(choice.style);
    choice.first = dialog.m_MainKnife;
    choice.second = dialog.m_SecondKnife;
    TakeOutlineChoices(dialog, choice);
    return IDOK;
}

int AskEngrave3D(CWnd* pParent, tagSTYLECHOICE& choice)
{
    CDlg3DEngrave dialog(pParent);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    dialog.GetGraveStyle(choice.style);
    // The fine tool goes first and the rough one second, an order the reader of the choice depends
    // on.
    choice.first = dialog.m_FineKnife;
    choice.second = dialog.m_RoughKnife;
    TakeOutlineChoices(dialog, choice);
    return IDOK;
}

int AskLaser(CWnd* pParent, int bHasSelection, tagSTYLECHOICE& choice)
{
    CdlgLaserEngrave dialog(pParent);
    // An input to the dialog, so it is set before DoModal, whereas the members read below are
    // results.
    dialog.m_bHasSelection = bHasSelection ? 1 : 0;
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    dialog.GetGraveStyle(choice.style);
    choice.first = dialog.m_Knife1;
    choice.second = dialog.m_Knife2;
    choice.bSweepWholePage = dialog.m_bWholePage;
    choice.bSelectionBounds = dialog.m_bAreaBorder;
    return IDOK;
}

int AskLaserPicture(CWnd* pParent, tagSTYLECHOICE& choice)
{
    CDlgLaserImageStyle dialog(pParent);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    // Both tools keep what the caller had in them, so they must be set beforehand if the command
    // needs them.
    dialog.GetGraveStyle(choice.style);
    return IDOK;
}

int AskCutLetter(CWnd* pParent, tagSTYLECHOICE& choice)
{
    CDlgSplitEngrave dialog(pParent);
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    dialog.GetGraveStyle(choice.style);
    // The one tool fills both places, so code that reads either gets the same tool and no stale
    // second one remains.
    choice.first = dialog.m_Knife;
    choice.second = dialog.m_Knife;
    TakeOutlineChoices(dialog, choice);
    return IDOK;
}

int AskDrillPoint(CWnd* pParent, tagSTYLECHOICE& choice)
{
    CDlgDrillPoint dialog(pParent);
    if (AskStyleAndTools(dialog, choice) != IDOK)
        return IDCANCEL;
    // The position is copied whether or not the manual switch is on; the caller has to look at
    // bManualPos first.
    choice.bManualPos = dialog.m_bManualPos;
    choice.dPosX = dialog.m_dPosX;
    choice.dPosY = dialog.m_dPosY;
    return IDOK;
}

int AskDrillContour(CWnd* pParent, tagSTYLECHOICE& choice)
{
    CdlgDrillCounter dialog(pParent);
    return AskStyleAndTools(dialog, choice);
}

int AskDrillArea(CWnd* pParent, tagSTYLECHOICE& choice)
{
    CDlgDrillMatrix dialog(pParent);
    return AskStyleAndTools(dialog, choice);
}

int AskRouter(CWnd* pParent)
{
    return AskOnly<CDlgRounterPara>(pParent);
}

int AskMill(CWnd* pParent)
{
    return AskOnly<CDlgFillEngravePara>(pParent);
}

int AskEngravePicture(CWnd* pParent, const tagPICTUREPRESET& preset, tagSTYLECHOICE& choice)
{
    CDlgEngraveImage dialog(pParent);
    // The picture's values go in before the dialog runs. The preset itself is not changed, and
    // only the style and tools come back.
    dialog.m_dPicWidth = preset.dWidth;
    dialog.m_dPicHeight = preset.dHeight;
    dialog.m_nBrightest = preset.nBrightest;
    dialog.m_nDarkest = preset.nDarkest;
    return AskStyleAndTools(dialog, choice);
}
