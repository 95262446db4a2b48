/*
 * Holds the rules for a single tool record: how its name fits the fixed field, which angles a cone
 * may have and how deep a cone cuts for a given width. The two message functions tell the user
 * when an angle is refused or the tool file cannot be written.
 */
#include "KnifeRecord.h"

#include "../../dialogs/src/BarControls.h"
#include "OutputDialogs.h"
#include "PanelkitRes.h"

#include <panelkit/KnifeFile.h>

#include <classlib/MessageBox.h>

#include <cmath>
#include <cstring>

namespace kniferecord {

namespace {

const double KNIFE_PI = 3.14159265;
const double KNIFE_RIGHT_ANGLE = 90.0;

} // namespace

CString KnifeName(const tagGRAVEKNIFEPARA& tool)
{
    return configfile::FieldText(tool.szName);
}

void PutKnifeName(tagGRAVEKNIFEPARA& tool, const CString& name)
{
    const char* pszName = name;
    const size_t nRoom = sizeof tool.szName - 1;
    size_t nKept = 0;
    while (pszName[nKept] != '\0') {
        // A two-byte GBK character is kept whole or dropped. With room for 5 bytes, four letters
        // followed by such a character keep just the four letters.
        const size_t nChar = GbkIsLeadByte(static_cast<BYTE>(pszName[nKept])) && pszName[nKept + 1] ? 2 : 1;
        if (nKept + nChar > nRoom)
            break;
        nKept += nChar;
    }
    // Clearing the whole field ends the name with a zero and removes the rest of a longer old one.
    std::memset(tool.szName, 0, sizeof tool.szName);
    std::memcpy(tool.szName, pszName, nKept);
}

bool IsConeType(int nType)
{
    return nType == 0 || nType == 1;
}

bool IsValidConeAngle(double dAngle)
{
    return dAngle > KNIFE_TINY && dAngle < KNIFE_RIGHT_ANGLE - KNIFE_TINY;
}

double ConeDepth(double dWidth, double dAngle)
{
    if (!IsValidConeAngle(dAngle))
        return 0.0;
    // Half the width over the tangent, so the angle is measured from the cone's axis to its side:
    // width 2 at 45 degrees gives depth 1. The check above keeps the tangent from being zero.
    return dWidth / (2 * std::tan(dAngle * KNIFE_PI / 180.0));
}

BOOL ConfirmConeAngle(CDialog& dialog, int nType, double dAngle, int nAngleField)
{
    // Types other than 0 and 1 pass with any angle, as they are not cones.
    if (!IsConeType(nType) || IsValidConeAngle(dAngle))
        return TRUE;
    AfxMessageBox(AfxLoadString(IDS_KNIFE_ANGLE_RANGE), MB_OK | MB_ICONEXCLAMATION);
    dialog.GotoDlgCtrl(dialog.GetDlgItem(nAngleField));
    return FALSE;
}

void TellKnifeNotWritten()
{
    CString path;
    GetKnifeConfigFile(path);
    outputdialogs::TellAboutFile(IDS_KNIFE_FILE_NOT_WRITTEN, path);
}

} // namespace kniferecord
