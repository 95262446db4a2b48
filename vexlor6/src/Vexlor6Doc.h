#pragma once
// The main program's document: an element document written to and read from ".vx6" files (a
// fixed header of the page and grid values, the element set's stream, the guide lines), the
// start of a new document, and the snapping of a point to guide lines and key points.
#include <panelkit/SingleEleDoc.h>

#include <classlib/Archive.h>

class CShowView;

#pragma pack(push, 1)
// The header of a document file after its 8-byte magic text.
struct tagVX6HEADER {
    unsigned int nTickCount;  // when it was written; not read back
    double dPageLeft;
    double dPageTop;
    double dPageRight;
    double dPageBottom;
    short nGridColorIndex;
    double dHorzLineDist;
    double dVertLineDist;
    short nGridCenterKind;
    double dGridOriginX;
    double dGridOriginY;
    int nGridFollowZoom;
    int nKeyPointSnap;
    int nGridSnap;
    double dMinSnapDist;
    int nShowGrid;
};
#pragma pack(pop)
static_assert(sizeof(tagVX6HEADER) + 8 == 104, "a document file's header is 104 bytes with its magic");

// The version of the element stream from which guide lines follow it.
const int VX6_GUIDELINES_VERSION = 101;

class CVexlor6Doc : public CSingleEleDoc {
    DECLARE_DYNCREATE(CVexlor6Doc)
public:
    CVexlor6Doc();
    ~CVexlor6Doc() override;

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    void Serialize(CArchive& ar) override;

    int WriteFileHeader(CArchive& ar);
    // 0 when the file does not start with the magic text (nothing more is read). The page and
    // grid set-up it holds is the caller's to apply, once the elements after it came in whole.
    int ReadFileHeader(CArchive& ar, tagVX6HEADER& header);
    void ApplyFileHeader(const tagVX6HEADER& header);
    // The point moved onto the nearest guide line or key point within the capture distance.
    BOOL GetNearHintPoint(CShowView* pView, CDPoint& point, int nPage);

    // Kept by the engraving commands between runs for documents with a page border.
    double m_dBorderEngraveValue;

protected:
    // Set while reading: 0 once a file turned out not to be a document of this program.
    int m_bHeaderAccepted;

    // The outline of a running node editor of this document as a temporary element; -1 for none.
    int AddEditedOutline();

    // The document's commands.
    afx_msg void OnPageSize();
    afx_msg void OnOldFontPath();
    afx_msg void OnPunctuation();

    DECLARE_MESSAGE_MAP()
};
