/*
 * Holds the steps that engraving style dialogs share: limits for values, upkeep of the tool record
 * behind a tool combo, and loading and saving of a style with its rough and fine tools. The combo
 * helpers read the selection through ShownKnifeID, so an empty combo reaches them as -1 and the
 * caller's record or id then stays as it was. ShowKnife selects first and reads the record
 * afterwards, because the combo decides which tool counts.
 */
#include "EngraveStyleCommon.h"

#include <panelkit/DlgKnifeSet.h>
#include <panelkit/DlgRectExtend.h>
#include <panelkit/KnifeFile.h>

#include "ConfigFileState.h"
#include "PanelkitRes.h"

#include <classlib/MessageBox.h>

#include <cmath>
#include <cstring>

namespace engravestyle {

namespace {

const double OVERLAP_LOWEST = 1.0;
const double OVERLAP_HIGHEST = 99.0;

} // namespace

double NotNegative(double dValue)
{
    return dValue < 0.0 ? 0.0 : dValue;
}

double OverlapLimit(double dValue)
{
    // Values between 0 and 1 pass unchanged: 0.4 stays 0.4, while 0 becomes 1 and 120 becomes 99.
    if (dValue <= 0.0)
        return OVERLAP_LOWEST;
    return dValue > OVERLAP_HIGHEST ? OVERLAP_HIGHEST : dValue;
}

double CutToHundredths(double dValue)
{
    // Truncation goes towards zero: 2.679 becomes 267.9, then 267, then 2.67.
    return std::trunc(dValue * PERCENT) / PERCENT;
}

tagGRAVEKNIFESTYLE ZeroStyle()
{
    tagGRAVEKNIFESTYLE style;
    std::memset(static_cast<void*>(&style), 0, sizeof style);
    return style;
}

tagGRAVEKNIFEPARA ZeroKnife()
{
    tagGRAVEKNIFEPARA tool;
    std::memset(&tool, 0, sizeof tool);
    return tool;
}

int ShownKnifeID(const CCmbKnifeSet& combo)
{
    const int nItem = combo.GetCurSel();
    return nItem < 0 ? -1 : static_cast<int>(combo.GetItemData(nItem));
}

BOOL ReadShownKnife(const CCmbKnifeSet& combo, tagGRAVEKNIFEPARA& tool)
{
    const int nID = ShownKnifeID(combo);
    if (nID < 0)
        return FALSE;
    GetGraveKnifePara(nID, tool);
    return TRUE;
}

void ShowKnife(CCmbKnifeSet& combo, tagGRAVEKNIFEPARA& tool)
{
    combo.SelectKnife(tool.nID);
    ReadShownKnife(combo, tool);
}

void ShowKnifeID(CCmbKnifeSet& combo, int& nKnifeID)
{
    combo.SelectKnife(nKnifeID);
    const int nShown = ShownKnifeID(combo);
    if (nShown >= 0)
        nKnifeID = nShown;
}

int ChooseInLibrary(CCmbKnifeSet& combo)
{
    const int nChosen = DoSlctGraveKnife(ShownKnifeID(combo));
    if (nChosen < 0)
        return -1;
    // The list is refilled before selecting, since the chosen tool may be new to it. A record the
    // dialog keeps is not touched here, so the caller has to read it again.
    combo.SetInitData();
    combo.SelectKnife(nChosen);
    return nChosen;
}

void TellWhenNoKnife(const CCmbKnifeSet& combo)
{
    CString path;
    GetKnifeConfigFile(path);
    if (outputdialogs::TellFileState(configfilestate::KnifeFileState(), path, IDS_KNIFE_FILE_MISSING,
                                     IDS_KNIFE_FILE_DAMAGED))
        return;
    if (combo.GetCount() <= 0)
        AfxMessageBox(AfxLoadString(IDS_KNIFE_LIBRARY_EMPTY), MB_OK | MB_ICONINFORMATION);
}

BOOL ConfirmShownKnife(CDialog& dialog, CCmbKnifeSet& combo)
{
    if (ShownKnifeID(combo) >= 0)
        return TRUE;
    AfxMessageBox(AfxLoadString(IDS_ENGRAVE_NO_TOOL), MB_OK | MB_ICONEXCLAMATION);
    dialog.GotoDlgCtrl(&combo);
    return FALSE;
}

BOOL KeepDepthWithinTool(tagGRAVEKNIFEPARA& tool, double& dDepth)
{
    const double dMaxDepth = GetMaxHeight(tool);
    if (dMaxDepth >= dDepth)
        return TRUE;
    // With a greatest depth of 3.456 a wanted 5 becomes 3.45; rounding would give 3.46, which the
    // tool cannot reach.
    dDepth = CutToHundredths(dMaxDepth);
    return FALSE;
}

BOOL EditMargins(CWnd* pParent, CDRect& margins)
{
    CDlgRectExtend dialog(pParent);
    dialog.m_dLeft = margins.left;
    dialog.m_dRight = margins.right;
    dialog.m_dTop = margins.top;
    dialog.m_dBottom = margins.bottom;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    margins.left = dialog.m_dLeft;
    margins.right = dialog.m_dRight;
    margins.top = dialog.m_dTop;
    margins.bottom = dialog.m_dBottom;
    return TRUE;
}

BOOL ReadStyleFile(StyleFilePath pathOf, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough,
                   tagGRAVEKNIFEPARA& fine)
{
    CString path;
    pathOf(path);
    return GetGraveKnifeStyle(path, style, rough, fine) != 0;
}

void WriteStyleFile(StyleFilePath pathOf, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough,
                    tagGRAVEKNIFEPARA& fine)
{
    CString path;
    pathOf(path);
    SetGraveKnifeStyle(path, style, rough, fine);
}

void PutInt32(double& field, int nValue)
{
    // The int covers just part of the double, so the rest has to be cleared or old bytes would
    // stay in the record.
    std::memset(&field, 0, sizeof field);
    std::memcpy(&field, &nValue, sizeof nValue);
}

int Int32In(const double& field)
{
    int nValue = 0;
    std::memcpy(&nValue, &field, sizeof nValue);
    return nValue;
}

} // namespace engravestyle
