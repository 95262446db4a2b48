#pragma once
// The questions that the design view's settings commands put to the user through the main
// program's own dialogs (background grid, snapping, capture distance, locks, no-layout area,
// replace copy, languages and templates), as records the command fills before it asks and reads
// after IDOK. Each question returns IDOK or IDCANCEL.
#include <classlib/Array.h>
#include <classlib/String.h>
#include <classlib/Wnd.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>
#include <geomstore/ElementRecords.h>

class CItemPool;

// The background grid in whole millimetres, its centre in user coordinates.
struct tagGRIDCHOICE {
    int nColorIndex = 0;
    int nHorzSpace = 0;
    int nVertSpace = 0;
    int nCentreKind = 0;
    int nCentreX = 0;
    int nCentreY = 0;
    int nFollowZoom = 0;
    CArray<unsigned long, unsigned long> colors;
    CStringArray names;
    CDRect page;
    // The page's nine candidate centres in user coordinates.
    CArray<CDPoint, CDPoint> candidates;
};

// The snap marker and the kinds of points snapped to.
struct tagCAPTURECHOICE {
    int nColorIndex = 0;
    int nPixels = 0;
    DWORD dwKinds = 0;
    CArray<unsigned long, unsigned long> colors;
    CStringArray names;
};

// 0 locks, 1 unlocks: the guide lines, and the selected elements (unlocking frees every
// element of the page).
struct tagLOCKCHOICE {
    int nGuideLines = 0;
    int nObjects = 1;
};

// Copies of the page in a grid, the texts of each copy read from a data file: its first line
// the number of copies, then per copy one line per selected text.
struct tagREPLACECOPYCHOICE {
    CStringArray texts;
    double dGapX = 0.0;
    double dGapY = 0.0;
    int nRows = 3;
    int nColumns = 3;
    // 1: the number of columns is given, 0: the number of rows.
    int nByColumns = 1;
    CString dataPath;
};

int AskBackGrid(CWnd* pParent, tagGRIDCHOICE& choice);
int AskCaptureChoice(CWnd* pParent, tagCAPTURECHOICE& choice);
int AskCaptureDistance(CWnd* pParent, int& nMillimetres);
int AskLockChoice(CWnd* pParent, tagLOCKCHOICE& choice);
int AskForbidArea(CWnd* pParent, tagFORBIDPARA& para);
// On IDOK the data file exists and its path is in the record.
int AskReplaceCopy(CWnd* pParent, tagREPLACECOPYCHOICE& choice);
void RunRegLanguage(CWnd* pParent);
void RunTemplateManager(CWnd* pParent, CItemPool& pool, const CDRect& page);
