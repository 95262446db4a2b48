#pragma once
// What the engraving style dialogs do alike: spins that move a member and show it, the tool
// combos, the depth a tool reaches, the relief border margins and the int32 that laser records
// keep in the first bytes of a double.
//
// A tool combo always says which tool is used: the record a dialog keeps for a combo is the
// stored record of the entry the combo shows, read again whenever the shown entry changes.
#include "OutputDialogs.h"

#include <panelkit/KnifeControls.h>

#include <itempool/GraveRecords.h>

#include <classlib/Dialog.h>
#include <geomath/DRect.h>

#include <tuple>

namespace engravestyle {

const double STYLE_TINY = 0.00001;
// Dialogs take angles in degrees; records keep percentages as fractions.
const double PERCENT = 100.0;

// Reads the dialog, moves the value by minus the spin's change times the step, keeps it by the
// limit and shows the result; nothing when the dialog holds a value it refuses.
template <class T, class Limit>
void Spin(CWnd& dialog, const NMHDR* pNMHDR, T& value, double dStep, Limit limit)
{
    if (StepSpinValue(dialog, pNMHDR, value, dStep, limit))
        dialog.UpdateData(FALSE);
}

// The depth spins: a depth below 0.01 becomes 0.1.
const BelowBecomes DEPTH_LIMIT = {0.01, 0.1};

// The pass depth spins: never deeper than the depth, never nothing.
struct PassDepthLimit {
    double dDepth;
    double operator()(double dValue) const
    {
        if (dValue > dDepth)
            return dDepth;
        return dValue < STYLE_TINY ? 0.1 : dValue;
    }
};

// Below 0 becomes 0.
double NotNegative(double dValue);

// A percentage the overlap spins give: 0 or below becomes 1, above 99 becomes 99.
double OverlapLimit(double dValue);
// Cut (not rounded) to hundredths, so that a depth never exceeds what it was cut from.
double CutToHundredths(double dValue);

tagGRAVEKNIFESTYLE ZeroStyle();
tagGRAVEKNIFEPARA ZeroKnife();

// The id of the entry the combo shows, -1 without one.
int ShownKnifeID(const CCmbKnifeSet& combo);
// Shows the entry of the tool's id when the library lists it (else the combo keeps its entry),
// then makes the record the shown tool's. An empty combo leaves the record.
void ShowKnife(CCmbKnifeSet& combo, tagGRAVEKNIFEPARA& tool);
// The same for a dialog that keeps only the tool's id.
void ShowKnifeID(CCmbKnifeSet& combo, int& nKnifeID);
// The shown tool's stored record; FALSE, with the record left, when nothing is shown.
BOOL ReadShownKnife(const CCmbKnifeSet& combo, tagGRAVEKNIFEPARA& tool);
// Opens the tool library on the shown tool (on none with an empty combo). After its OK the
// combo lists the library anew and shows the tool chosen there; returns that id, or -1 after
// Cancel with the combo unchanged.
int ChooseInLibrary(CCmbKnifeSet& combo);
// Tells the user, when the dialog opens, why its tool combo offers no tool: a missing or
// damaged tool file, or a library without tools; and that tools come from the tool library.
void TellWhenNoKnife(const CCmbKnifeSet& combo);
// TRUE when the combo shows a tool; otherwise says that one must be chosen and gives the
// combo the focus.
BOOL ConfirmShownKnife(CDialog& dialog, CCmbKnifeSet& combo);

// TRUE when the tool reaches the depth; otherwise the depth becomes the tool's greatest depth
// cut to hundredths.
BOOL KeepDepthWithinTool(tagGRAVEKNIFEPARA& tool, double& dDepth);

// Runs the expand-to-rectangle dialog on the margins; TRUE, with the margins taken back, after
// its OK.
BOOL EditMargins(CWnd* pParent, CDRect& margins);

// Runs the dialog modally on its values; after anything but OK they are those held before.
template <class... Values>
INT_PTR DoModalKeepingOnCancel(CDialog& dialog, Values&... values)
{
    const std::tuple<Values...> kept(values...);
    const INT_PTR nResult = dialog.CDialog::DoModal();
    if (nResult != IDOK)
        std::tie(values...) = kept;
    return nResult;
}

// A dialog's per-style file, named by its path function: read (FALSE when it cannot be) and
// written whole.
typedef int (*StyleFilePath)(CString& path);
BOOL ReadStyleFile(StyleFilePath pathOf, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough,
                   tagGRAVEKNIFEPARA& fine);
void WriteStyleFile(StyleFilePath pathOf, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough,
                    tagGRAVEKNIFEPARA& fine);

// OK of a dialog whose values were taken and whose GetGraveStyle also gives its two tools: the
// result shown (GetGraveStyle raises some values in the dialog too), stored in the dialog's file,
// and the dialog closed.
template <class Dialog>
void StoreStyleAndClose(Dialog& dialog, StyleFilePath pathOf)
{
    tagGRAVEKNIFESTYLE style;
    tagGRAVEKNIFEPARA rough;
    tagGRAVEKNIFEPARA fine;
    dialog.GetGraveStyle(style, rough, fine);
    dialog.UpdateData(FALSE);
    WriteStyleFile(pathOf, style, rough, fine);
    dialog.EndDialog(IDOK);
}

// Laser records keep an int32 in the first four bytes of a double field, the other four 0.
void PutInt32(double& field, int nValue);
int Int32In(const double& field);

} // namespace engravestyle
