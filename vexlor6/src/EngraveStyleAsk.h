#pragma once
// The engraving style dialogs as the machining commands ask them: one function per dialog runs
// it and, after OK, hands back the style, its two tools and what the command reads beside them.
// Each returns the dialog's result (IDOK or IDCANCEL).
#include <geomstore/GraveKnifeStyle.h>
#include <itempool/GraveRecords.h>

class CWnd;

struct tagSTYLECHOICE {
    tagGRAVEKNIFESTYLE style = {};
    // 2D: the main and the second tool; 3D: the fine and the rough tool; laser: the vector
    // dialog's two tools; cut letters: the dialog's one tool in both.
    tagGRAVEKNIFEPARA first = {};
    tagGRAVEKNIFEPARA second = {};
    // 0 counter-clockwise, 1 clockwise.
    int nDirection = 0;
    // "自动检查错误" and "自动分解自相交环".
    int bCheckErrors = 0;
    int bSplitSelfCrossing = 0;
    // Laser: "清扫时对整版面有效" and "所选对象为雕刻区域边界".
    int bSweepWholePage = 0;
    int bSelectionBounds = 0;
    // Drill point: a hole position typed in, page millimetres.
    int bManualPos = 0;
    double dPosX = 0.0;
    double dPosY = 0.0;
};

// What the picture engraving dialog is told of the picture: its size in millimetres and its
// lightest and darkest grey levels.
struct tagPICTUREPRESET {
    double dWidth = 0.0;
    double dHeight = 0.0;
    int nBrightest = 255;
    int nDarkest = 0;
};

// With bPlate the page has a page border: the plate modes are offered.
int AskEngrave2D(CWnd* pParent, int bPlate, tagSTYLECHOICE& choice);
int AskEngrave3D(CWnd* pParent, tagSTYLECHOICE& choice);
int AskLaser(CWnd* pParent, int bHasSelection, tagSTYLECHOICE& choice);
// The picture laser dialog fills the style only; the tools stay the choice's.
int AskLaserPicture(CWnd* pParent, tagSTYLECHOICE& choice);
int AskCutLetter(CWnd* pParent, tagSTYLECHOICE& choice);
int AskDrillPoint(CWnd* pParent, tagSTYLECHOICE& choice);
int AskDrillContour(CWnd* pParent, tagSTYLECHOICE& choice);
int AskDrillArea(CWnd* pParent, tagSTYLECHOICE& choice);
// The router dialog's values are not used.
int AskRouter(CWnd* pParent);
// The fill dialog leaves its style and tools in its per-style file, where the command reads them.
int AskMill(CWnd* pParent);
int AskEngravePicture(CWnd* pParent, const tagPICTUREPRESET& preset, tagSTYLECHOICE& choice);
