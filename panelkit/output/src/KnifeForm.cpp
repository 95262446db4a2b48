/*
 * Connects the tool combo and size fields of a dialog with the library in the tool file.
 * ListKnives fills the combo and stores each tool's id as item data; the other functions get the
 * id back through ChosenID and pass it to the KnifeFile functions. PromptedTool builds the record
 * that ReplaceChosen or AddAndChoose then stores, and these two change the combo only after the
 * file has taken the tool.
 */
#include "KnifeForm.h"

#include <panelkit/DlgKnifeSet.h>
#include <panelkit/KnifeFile.h>
#include <panelkit/StringInputKnifeName.h>

#include "../../dialogs/src/DialogValues.h"
#include "GraveOutDrawing.h"
#include "KnifeRecord.h"
#include "PanelkitRes.h"

#include <classlib/MessageBox.h>

#include <cstring>

namespace knifeform {

namespace {

const int FORM_SHAPES = 4;

// The labels of the size fields for one shape, and whether its second width and second height can
// be edited. The table below has one row for each shape number.
struct ShapeTitles {
    UINT nFirst;
    UINT nSecond;
    UINT nThird;  // 0: unchanged
    BOOL bW2;
    BOOL bH2;
};

const ShapeTitles SHAPE_TITLES[FORM_SHAPES] = {
    {IDS_LABEL_ANGLE_A, IDS_LABEL_EDGE_W1, 0, FALSE, FALSE},
    {IDS_LABEL_ANGLE_A, IDS_LABEL_EDGE_W1, 0, TRUE, FALSE},
    {IDS_LABEL_HEIGHT_H1, IDS_LABEL_EDGE_W1, IDS_LABEL_EDGE_W2, FALSE, FALSE},
    {IDS_LABEL_BALL_H1, IDS_LABEL_BALL_W1, IDS_LABEL_BALL_W2, TRUE, TRUE},
};

} // namespace

tagGRAVEKNIFESTYLE DefaultStyle()
{
    tagGRAVEKNIFESTYLE style = tagGRAVEKNIFESTYLE();
    style.depth = 3.0;
    style.female = 1;
    style.mainMode = 6;
    style.secondMode = 0;
    style.mainStep = 0.2;
    style.toolCompensation = 0;
    return style;
}

// Reading can therefore create the tool file: when there is none, SetGraveKnifeStyle makes it with
// a complete head.
tagGRAVEKNIFESTYLE StoredStyle()
{
    tagGRAVEKNIFESTYLE style = DefaultStyle();
    if (!GetGraveKnifeStyle(style))
        SetGraveKnifeStyle(style);
    return style;
}

void FillShapes(CComboBox& shapes)
{
    // The string ids of the shapes must be consecutive and in the order of SHAPE_TITLES. Entries
    // are added to those already there, so a second call would list the shapes twice.
    for (int i = 0; i < FORM_SHAPES; ++i)
        shapes.AddString(AfxLoadString(IDS_KNIFE_SHAPE_FIRST + static_cast<UINT>(i)));
}

tagGRAVEKNIFEPARA ListKnives(CComboBox& knives)
{
    CStringArray names;
    CWordArray ids;
    GetAllKnifeName(names, ids);
    tagGRAVEKNIFEPARA active;
    std::memset(&active, 0, sizeof active);
    // Set before the read so that a file without an active tool chooses no entry: the listed ids
    // are unsigned 16-bit values and cannot equal -1.
    active.nID = -1;
    GetActiveGraveKnifePara(active);
    knives.ResetContent();
    for (INT_PTR i = 0; i < names.GetSize() && i < ids.GetSize(); ++i) {
        const int nItem = knives.AddString(names[i]);
        // Entry numbers and ids differ once a tool has been deleted: with tools 0, 2 and 3 left,
        // the second entry carries id 2.
        knives.SetItemData(nItem, ids[i]);
        if (static_cast<int>(ids[i]) == active.nID)
            knives.SetCurSel(nItem);
    }
    return active;
}

int ChosenID(const CComboBox& knives)
{
    const int nItem = knives.GetCurSel();
    return nItem < 0 ? -1 : static_cast<int>(knives.GetItemData(nItem));
}

void ShowShapeFields(CDialog& dialog, int nShape)
{
    // Clamped because the number indexes the table: -1 is shown as shape 0 and 7 as shape 3.
    const int nKnown = nShape < 0 ? 0 : (nShape >= FORM_SHAPES ? FORM_SHAPES - 1 : nShape);
    const ShapeTitles& titles = SHAPE_TITLES[nKnown];
    dialog.SetDlgItemText(IDC_SPLITATTR_A_LABEL, AfxLoadString(titles.nFirst));
    dialog.SetDlgItemText(IDC_SPLITATTR_W1_LABEL, AfxLoadString(titles.nSecond));
    if (titles.nThird != 0)
        dialog.SetDlgItemText(IDC_SPLITATTR_W2_LABEL, AfxLoadString(titles.nThird));
    barcontrols::EnableItems(dialog, {IDC_SPLITATTR_W2, IDC_SPLITATTR_W2_SPIN}, titles.bW2);
    barcontrols::EnableItems(dialog, {IDC_SPLITATTR_H2, IDC_SPLITATTR_H2_SPIN}, titles.bH2);
    if (CWnd* pPicture = dialog.GetDlgItem(IDC_SPLITATTR_PICTURE))
        pPicture->Invalidate();
}

BOOL PromptedTool(CDialog& dialog, const std::function<BOOL(tagGRAVEKNIFEPARA&)>& readShown,
                  tagGRAVEKNIFEPARA& tool)
{
    CStringInputKnifeName prompt(&dialog);
    if (prompt.DoModal() != IDOK || !readShown(tool))
        return FALSE;
    // The id and name are set after readShown, which fills the record from the fields. The real id
    // is given when the tool is stored.
    tool.nID = -1;
    kniferecord::PutKnifeName(tool, prompt.m_strKnifeName);
    return TRUE;
}

void ReplaceChosen(CComboBox& knives, tagGRAVEKNIFEPARA& tool)
{
    const int nItem = knives.GetCurSel();
    if (nItem < 0)
        return;
    // Taken before the entry is deleted, since its item data goes with it. The combo has no call
    // to change an entry's text, so the entry is removed and inserted again at the same place,
    // then given back its id and the selection.
    const int nID = ChosenID(knives);
    if (!SetGraveKnifePara(nID, tool)) {
        kniferecord::TellKnifeNotWritten();
        return;
    }
    knives.DeleteString(static_cast<UINT>(nItem));
    knives.InsertString(nItem, kniferecord::KnifeName(tool));
    knives.SetItemData(nItem, static_cast<DWORD_PTR>(nID));
    knives.SetCurSel(nItem);
}

void AddAndChoose(CComboBox& knives, tagGRAVEKNIFEPARA& tool)
{
    const int nID = AddGraveKnifePara(tool);
    if (nID < 0) {
        kniferecord::TellKnifeNotWritten();
        return;
    }
    // The id may be that of a reused slot and so lower than those listed above it. ListKnives
    // lists by slot, so the tool can stand elsewhere after a reload.
    const int nItem = knives.AddString(kniferecord::KnifeName(tool));
    knives.SetItemData(nItem, static_cast<DWORD_PTR>(nID));
    knives.SetCurSel(nItem);
}

// Without a chosen entry the question is not asked. The combo is left as it was; the caller has to
// list the tools again after TRUE.
BOOL DeleteChosen(const CComboBox& knives)
{
    const int nID = ChosenID(knives);
    if (nID < 0 || AfxMessageBox(AfxLoadString(IDS_KNIFE_DELETE_ASK), MB_YESNO | MB_ICONWARNING) != IDYES)
        return FALSE;
    DeleteGraveKnifePara(nID);
    return TRUE;
}

// Takes the tool by value, so the caller's record keeps its id and name. The name comes from the
// library, and stays empty if the stored tool cannot be read.
void StoreActive(const CComboBox& knives, tagGRAVEKNIFEPARA shown)
{
    shown.nID = ChosenID(knives);
    std::memset(shown.szName, 0, sizeof shown.szName);
    if (shown.nID >= 0) {
        tagGRAVEKNIFEPARA stored;
        std::memset(&stored, 0, sizeof stored);
        GetGraveKnifePara(shown.nID, stored);
        std::memcpy(shown.szName, stored.szName, sizeof shown.szName);
    }
    SetActiveGraveKnifePara(shown);
}

void DrawShapePicture(const DRAWITEMSTRUCT* lpDrawItemStruct, const tagGRAVEKNIFEPARA& shown, BOOL bDimensions)
{
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    graveoutdrawing::DrawRaisedFrame(dc, lpDrawItemStruct->rcItem);
    // The first width is passed before the angle here, the reverse of the field order in TakeTool.
    DrawKnifeShape(&dc, lpDrawItemStruct->rcItem, shown.nType, shown.dW1, shown.dA, shown.dW2, shown.dH2,
                   bDimensions);
}

} // namespace knifeform
