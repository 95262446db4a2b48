// The style dialogs are not in the program yet: every question is answered Cancel, and the
// commands that would ask them are disabled by StyleDialogsReady.
#include "EngraveStyleAsk.h"

#include <windows.h>

int StyleDialogsReady()
{
    return FALSE;
}

int AskEngrave2D(CWnd*, int, tagSTYLECHOICE&)
{
    return IDCANCEL;
}

int AskEngrave3D(CWnd*, tagSTYLECHOICE&)
{
    return IDCANCEL;
}

int AskLaser(CWnd*, int, tagSTYLECHOICE&)
{
    return IDCANCEL;
}

int AskLaserPicture(CWnd*, tagSTYLECHOICE&)
{
    return IDCANCEL;
}

int AskCutLetter(CWnd*, tagSTYLECHOICE&)
{
    return IDCANCEL;
}

int AskDrillPoint(CWnd*, tagSTYLECHOICE&)
{
    return IDCANCEL;
}

int AskDrillContour(CWnd*, tagSTYLECHOICE&)
{
    return IDCANCEL;
}

int AskDrillArea(CWnd*, tagSTYLECHOICE&)
{
    return IDCANCEL;
}

int AskRouter(CWnd*)
{
    return IDCANCEL;
}

int AskMill(CWnd*)
{
    return IDCANCEL;
}

int AskEngravePicture(CWnd*, const tagPICTUREPRESET&, tagSTYLECHOICE&)
{
    return IDCANCEL;
}
