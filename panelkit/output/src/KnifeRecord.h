#pragma once
// What the tool dialogs do alike with tool records: the name field and the dimensions by type.
#include <itempool/GraveRecords.h>

#include <classlib/Dialog.h>
#include <classlib/String.h>

namespace kniferecord {

const double KNIFE_TINY = 0.00001;

// The name up to its terminating zero, or the whole field when it has none.
CString KnifeName(const tagGRAVEKNIFEPARA& tool);
// The name into the field with its terminating zero: a longer one is cut before the
// character that would not fit, never inside a double-byte character.
void PutKnifeName(tagGRAVEKNIFEPARA& tool, const CString& name);

// Types 0 and 1 are cones whose angle A is kept where the others keep their height H1.
bool IsConeType(int nType);
// A cone cuts only with an angle above 0 and below 90 degrees.
bool IsValidConeAngle(double dAngle);
// The depth below a top of that width of a cone of the angle: 0 for an angle it cannot have.
double ConeDepth(double dWidth, double dAngle);

// TRUE when the type is no cone or its angle is one a cone can have; otherwise tells the user
// and puts the focus on the dialog's angle field.
BOOL ConfirmConeAngle(CDialog& dialog, int nType, double dAngle, int nAngleField);

// Tells the user that the tool file could not be written, so the tool was not stored.
void TellKnifeNotWritten();

} // namespace kniferecord
