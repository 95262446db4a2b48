/*
 * Chooses mouse cursors in two ways. GetOperatorStrName and LoadOperatorCursor look a tool's ID up
 * in a table of cursor resource names, while SetCurrCursorStatus turns a kind number into a
 * numbered cursor and shows it at once. The two paths share no state and fail differently: an
 * unknown tool gives no cursor, an unknown kind the system cross.
 */
#include <panelkit/Operator.h>

#include <classlib/WinApp.h>

#include "PanelkitRes.h"

// Panelkit's own module: its table cursors share numbers with the main program's cursors.
HINSTANCE PanelkitModule();

namespace {

struct ToolCursor {
    UINT nOperator;
    const char* pszName;
};

// Several tools share a cursor; the search stops at the first match, so a tool ID needs only one
// row.
const ToolCursor TOOL_CURSORS[] = {
    {ID_TOOL_LINE, "CURLINE"},        {ID_TOOL_SPLITLINE, "CURLINE"},     {ID_TOOL_CONTINUOUS, "CURLINE"},
    {ID_TOOL_POLYLINE, "CURPOLYLINE"}, {ID_TOOL_BEZIER, "CURBEZIER"},      {ID_TOOL_RECT, "CURRECT"},
    {ID_TOOL_SPLITRECT, "CURRECT"},    {ID_TOOL_RDRECT, "CURRDRECT"},      {ID_TOOL_INVRDRECT, "CURRDRECT"},
    {ID_TOOL_ELLIPSE, "CUROVAL"},      {ID_TOOL_SPLITELLIPSE, "CUROVAL"},  {ID_TOOL_ARC, "CURARC"},
    {ID_TOOL_SECTOR, "CURPIE"},        {ID_TOOL_SEGMENT, "CURCHORD"},      {ID_TOOL_POLYGON, "CURPOLYGON"},
    {ID_TOOL_REGPOLYGON, "CURPOLYGON"}, {ID_TOOL_STAR, "CURPOLYGON"},      {ID_TOOL_ORIGIN, "ZOOMMOVE"},
    {ID_TOOL_ZOOMMOVE, "ZOOMMOVE"},    {ID_TOOL_TEXTCURVE, "CURDOTEDIT"},  {ID_TOOL_KNOTEDIT, "CURDOTEDIT"},
    {ID_TOOL_PERSPECTIVE, "CURDOTEDIT"}, {ID_TOOL_ZOOMIN2, "ZOOMMULTI2"},  {ID_TOOL_ZOOMOUT2, "ZOOMDIVIDE2"},
    {ID_TOOL_ZOOMRECT, "ZOOMRECT"},    {ID_TOOL_RULER, "CURRULER"},        {ID_TOOL_PARTFILL, "PARTFILL"},
};

// The class library's tracker cursors, found through the resource chain by number.
enum : UINT {
    TRACK_NWSE = 30983,
    TRACK_NESW = 30984,
    TRACK_NS = 30985,
    TRACK_WE = 30986,
    TRACK_MOVE = 30988
};

// A result of 0 stands for a kind without a cursor here, and the caller then falls back to the
// cross.
UINT CursorOfKind(int nKind)
{
    switch (nKind) {
    case 1: case 14: case 5: case 9: case 11: case 13:
        return TRACK_MOVE;
    case 2: case 8:
        return TRACK_NWSE;
    case 4: case 6:
        return TRACK_NESW;
    case 3: case 7:
        return TRACK_WE;
    case 10: case 12:
        return TRACK_NS;
    case 20:
        return IDC_TABLE_ROW;
    case 21:
        return IDC_TABLE_COLUMN;
    case 22:
        return IDC_TABLE_CELL;
    default:
        return 0;
    }
}

} // namespace

void GetOperatorStrName(UINT nOperator, CString& name)
{
    name.Empty();
    for (const ToolCursor& entry : TOOL_CURSORS) {
        if (entry.nOperator == nOperator) {
            name = entry.pszName;
            return;
        }
    }
}

HCURSOR LoadOperatorCursor(UINT nOperator)
{
    CString name;
    GetOperatorStrName(nOperator, name);
    return name.IsEmpty() ? nullptr : AfxLoadCursor(name);
}

void SetCurrCursorStatus(int nKind)
{
    const UINT nCursor = CursorOfKind(nKind);
    HCURSOR hCursor = nullptr;
    // These three must be loaded from Panelkit's own module, or the main program's cursor of the
    // same number could be found instead. Kind 2, for example, goes the other way: TRACK_NWSE
    // through AfxLoadCursor.
    if (nKind >= 20 && nKind <= 22)
        hCursor = LoadCursorA(PanelkitModule(), MAKEINTRESOURCEA(nCursor));
    else if (nCursor != 0)
        hCursor = AfxLoadCursor(MAKEINTRESOURCEA(nCursor));
    // Also covers a resource that fails to load; SetCursor with null would remove the pointer from
    // the screen.
    if (hCursor == nullptr)
        hCursor = LoadCursorA(nullptr, IDC_CROSS);
    SetCursor(hCursor);
}
