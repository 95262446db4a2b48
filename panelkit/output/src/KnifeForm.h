#pragma once
// What the two attribute dialogs that edit a tool in place share: both keep the tool file's
// style and active tool, list the library's tools in a plain combo, show one tool's shape and
// sizes in fields with the same control numbers, and add, replace and delete tools there.
#include <panelkit/KnifeFile.h>

#include <itempool/GraveRecords.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <classlib/Gdi.h>

#include <cstring>
#include <functional>

namespace knifeform {

// The style the tool file starts with when it has none.
tagGRAVEKNIFESTYLE DefaultStyle();

// The tool file's style, written there first when the file has none.
tagGRAVEKNIFESTYLE StoredStyle();

// Fills the shape list with the four tool types.
void FillShapes(CComboBox& shapes);

// Lists every tool of the library (item data its id), chooses the active tool's entry and
// returns the active tool (id -1 when the file has none).
tagGRAVEKNIFEPARA ListKnives(CComboBox& knives);

// The id of the chosen entry, -1 without one.
int ChosenID(const CComboBox& knives);

// A tool's shape (an unknown one as the first) and sizes into the dialog's fields.
template <class Dialog>
void TakeTool(Dialog& dialog, const tagGRAVEKNIFEPARA& tool)
{
    dialog.m_nShape = tool.nType < 0 ? 0 : tool.nType;
    dialog.m_dAorH1 = tool.dA;
    dialog.m_dW1 = tool.dW1;
    dialog.m_dW2 = tool.dW2;
    dialog.m_dH2 = tool.dH2;
}

// The chosen entry's stored tool shown in the dialog's fields; nothing without a chosen entry
// or when the dialog holds a value it refuses.
template <class Dialog>
void ShowChosenTool(Dialog& dialog, const CComboBox& knives)
{
    const int nID = ChosenID(knives);
    if (nID < 0 || !dialog.UpdateData(TRUE))
        return;
    tagGRAVEKNIFEPARA tool;
    std::memset(&tool, 0, sizeof tool);
    GetGraveKnifePara(nID, tool);
    TakeTool(dialog, tool);
    dialog.UpdateData(FALSE);
    dialog.ResetKnifeTitle();
}

// Labels the size fields by the shape, enables those the shape uses and redraws the picture.
void ShowShapeFields(CDialog& dialog, int nShape);

// Asks for a name; after OK and a successful read of the shown tool, the record is the shown
// tool with id -1 and the name typed. FALSE after Cancel or a refused value.
BOOL PromptedTool(CDialog& dialog, const std::function<BOOL(tagGRAVEKNIFEPARA&)>& readShown,
                  tagGRAVEKNIFEPARA& tool);

// The prompt's tool over the chosen entry's tool, and its name in the list; nothing without a
// chosen entry. A tool file that cannot be written is told and the list stays.
void ReplaceChosen(CComboBox& knives, tagGRAVEKNIFEPARA& tool);
// The prompt's tool added to the library and listed and chosen at the end; a tool file that
// cannot take it is told.
void AddAndChoose(CComboBox& knives, tagGRAVEKNIFEPARA& tool);

// Asks whether the chosen entry's tool is to go and deletes it from the library on Yes; FALSE
// without a chosen entry or on No.
BOOL DeleteChosen(const CComboBox& knives);

// The chosen tool deleted after the question, then the dialog loaded and shown again.
template <class Dialog>
void DeleteChosenAndReload(Dialog& dialog, const CComboBox& knives)
{
    if (!DeleteChosen(knives))
        return;
    dialog.SetInitKnifeParas();
    dialog.UpdateData(FALSE);
    dialog.ResetKnifeTitle();
}

// The shown shape and sizes under the chosen entry's id and stored name (-1 and no name
// without one), as the active tool of the tool file.
void StoreActive(const CComboBox& knives, tagGRAVEKNIFEPARA shown);

// The tool picture of the dialog in its frame.
void DrawShapePicture(const DRAWITEMSTRUCT* lpDrawItemStruct, const tagGRAVEKNIFEPARA& shown, BOOL bDimensions);

} // namespace knifeform
