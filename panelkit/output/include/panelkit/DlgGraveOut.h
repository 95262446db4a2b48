#pragma once
// The two engraving output dialogs: the prepared engraving paths of a document page, drawn on
// the material and written by the document's element set; and one set of 3D paths of one tool,
// such as a picture engraving, whose job body the dialog writes itself.
#include <panelkit/DlgBaseGraveOut.h>

#include <itempool/GraveRecords.h>

class CShowView;
class CBaseDoc;

class PANELKIT_API CDlgGraveOut : public CDlgBaseGraveOut {
public:
    explicit CDlgGraveOut(CWnd* pParent = nullptr);

    void DrawEngravePrevView(CDC* pDC, CRect rect) override;
    void GraveToFile(CWnd* pSender, CStringArray& names) override;

    // Set by the caller: the document's design view (it draws the engraving page) and the
    // document (its page and its job writer).
    CShowView* m_pView;
    CBaseDoc* m_pDoc;
};

class PANELKIT_API CDlgImageGraveOut : public CDlgBaseGraveOut {
public:
    explicit CDlgImageGraveOut(CWnd* pParent = nullptr);

    void DrawEngravePrevView(CDC* pDC, CRect rect) override;
    void GraveToFile(CWnd* pSender, CStringArray& names) override;

    // Set by the caller, who keeps them: the job's one tool, all path points back to back (x
    // and y in page mm, z in mm) and the number of points of each path.
    tagGRAVEKNIFEPARA* m_pKnife;
    CGravePointArray* m_pPoints;
    CWordArray* m_pCounts;
};

// The body of a job of one tool behind the job file's header: the tool count 1, the tool with
// the offset of what follows it in its last four bytes, the path count (only with paths), each
// path's point count and points in device steps through the matrix, then -1. FALSE when a
// write failed.
PANELKIT_API BOOL WriteImageGraveBody(CFile& file, const tagGRAVEKNIFEPARA& knife, const CGravePointArray& points,
                                      const CWordArray& counts, const CMatric& matrix, const tagCUTTERPARA& device);
