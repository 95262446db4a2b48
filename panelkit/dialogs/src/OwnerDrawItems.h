#pragma once
// What the owner-drawn controls of the dialogs share.
#include <windows.h>

// The combo boxes of colours, tools and line styles: items 18 pixels high.
void MeasureComboItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

// Selected or checked: the item is drawn as the chosen one.
inline bool IsChosenItem(const DRAWITEMSTRUCT* lpDrawItemStruct)
{
    return (lpDrawItemStruct->itemState & (ODS_SELECTED | ODS_CHECKED)) != 0;
}
