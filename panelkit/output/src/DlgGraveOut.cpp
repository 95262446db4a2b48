/*
 * Draws the preview and writes the job file for two engraving dialogs, one fed by a document and
 * its view, the other by a tool record, a point array and path counts. Both previews fit the
 * output to the given rectangle, draw the material and then put the placed content over it. Both
 * file methods pass WriteJobFile a callback that writes the body into the file it is given.
 * Preview and file take their placement from OutputMatric, so a change there moves both.
 */
#include <panelkit/DlgGraveOut.h>

#include <panelkit/BaseDoc.h>
#include <panelkit/ShowView.h>

#include "GraveOutDrawing.h"

#include <itempool/GraveOutput.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/File.h>

#include <cstring>

namespace dlggraveout {

const int IMAGE_BODY_END = -1;
// The tool record keeps the offset of what follows it in its last four bytes.
static_assert(offsetof(tagGRAVEKNIFEPARA, nUseCount) == 112, "the tool's last four bytes at 112");

// The resolution counts steps per inch, hence the 25.4. Adding 0.5 before the cast rounds positive
// lengths to the nearest step: 10 mm at 1000 gives 393.7, then 394.2, then 394.
int Steps(double dMillimetres, int nResolution)
{
    return static_cast<int>(nResolution * dMillimetres / 25.4 + 0.5);
}

// The visible page rectangle of the preview: the dialog's client area through the output.
CDRect VisibleRect(const CWnd& dialog, CDrawOutput& output)
{
    CRect client;
    dialog.GetClientRect(&client);
    return output.CPtoPP(client);
}

} // namespace dlggraveout

// Writes the tool count, the tool record, the path count, then for each path its point count and
// x, y, z step triples, and last the end mark. The result is what the writer reports once all of
// this is out.
BOOL WriteImageGraveBody(CFile& file, const tagGRAVEKNIFEPARA& knife, const CGravePointArray& points,
                         const CWordArray& counts, const CMatric& matrix, const tagCUTTERPARA& device)
{
    using dlggraveout::Steps;
    CGraveWriteFile out(file);
    const int nTools = 1;
    tagGRAVEKNIFEPARA tool = knife;
    // Must be worked out before the first Write, while GetLength still gives the start of the
    // body. Starting at 100 with a 116-byte record, it is 100 + 4 + 116 = 220.
    tool.nUseCount = static_cast<int>(out.GetLength() + sizeof nTools + sizeof tool);
    out.Write(&nTools, sizeof nTools);
    out.Write(&tool, sizeof tool);
    const int nPaths = static_cast<int>(counts.GetSize());
    // Without paths no zero count is written; the end mark follows the tool record directly.
    if (nPaths > 0)
        out.Write(&nPaths, sizeof nPaths);
    INT_PTR nNext = 0;
    for (int k = 0; k < nPaths; ++k) {
        // A path never reads beyond the points there are.
        const INT_PTR nLeft = points.GetSize() - nNext;
        // With 5 points and counts of 3 and 4, the paths get 3 and 2 points; a further path would
        // be written with a count of 0.
        const int n = static_cast<int>(counts[k] < nLeft ? counts[k] : nLeft);
        out.Write(&n, sizeof n);
        for (int i = 0; i < n; ++i, ++nNext) {
            const C3DDPoint& p = points[nNext];
            const CDPoint placed = CDPoint(p.x, p.y) * matrix;
            const int xyz[3] = {Steps(placed.x, device.nResolutionX), Steps(placed.y, device.nResolutionY),
                                Steps(p.z, device.nResolutionZ)};
            out.Write(xyz, sizeof xyz);
        }
    }
    const int nEnd = dlggraveout::IMAGE_BODY_END;
    out.Write(&nEnd, sizeof nEnd);
    return out.IsWhole();
}

// ---------------------------------------------------------------------------------------

CDlgGraveOut::CDlgGraveOut(CWnd* pParent) : CDlgBaseGraveOut(pParent), m_pView(nullptr), m_pDoc(nullptr) {}

void CDlgGraveOut::DrawEngravePrevView(CDC* pDC, CRect rect)
{
    CDrawOutput output;
    FitPreview(output, rect);
    CDRect visible = dlggraveout::VisibleRect(*this, output);
    DrawMaterial(pDC, output);
    if (!m_pView || !m_pDoc)
        return;
    CDRect page;
    m_pDoc->GetPageRect(&page);
    CMatric matrix = OutputMatric(page);
    graveoutdrawing::SelectedPen white(*pDC, PS_SOLID, 0, RGB(255, 255, 255));
    const CDRect region(&m_JobPara.rcRegion);
    int nDrawn = 0;
    for (int r = 0; r < m_JobPara.nCopiesY; ++r) {
        for (int c = 0; c < m_JobPara.nCopiesX; ++c) {
            // nCopyMode caps the copies across the rows: 3 columns, 2 rows and a cap of 4 draw the
            // first row and one copy of the second.
            if (nDrawn >= m_JobPara.nCopyMode)
                return;
            // A region 50 wide with a gap of 5 and an origin offset of 10 puts the columns at 10,
            // 65 and 120.
            const CDPoint offset((region.Width() + m_JobPara.dCopyGapX) * c + m_JobPara.dOriginOffsetX,
                                 (region.Height() + m_JobPara.dCopyGapY) * r + m_JobPara.dOriginOffsetY);
            // Set from m_PreviewOrg afresh for each copy, so the offsets do not add up.
            output.SetClientOrg(m_PreviewOrg - offset);
            m_pView->DrawGravePage(pDC, &output, visible, m_JobPara.nPage - 1, &matrix, m_nSelectedOnly);
            ++nDrawn;
        }
    }
}

void CDlgGraveOut::GraveToFile(CWnd* pSender, CStringArray& names)
{
    WriteJobFile(pSender, names, [this](CFile& file) {
        if (!m_pDoc)
            return;
        CDRect page;
        m_pDoc->GetPageRect(&page);
        CMatric matrix = OutputMatric(page);
        // The page is counted from 1 in the job and from 0 by the document, as in the preview.
        m_pDoc->WriteGraveFile(file, &matrix, m_Device, m_JobPara.nPage - 1, m_Device.nPressStep, m_nLaser,
                               m_nSelectedOnly, m_nOutputOrder);
    });
}

// ---------------------------------------------------------------------------------------

CDlgImageGraveOut::CDlgImageGraveOut(CWnd* pParent)
    : CDlgBaseGraveOut(pParent), m_pKnife(nullptr), m_pPoints(nullptr), m_pCounts(nullptr)
{
}

void CDlgImageGraveOut::DrawEngravePrevView(CDC* pDC, CRect rect)
{
    CDrawOutput output;
    FitPreview(output, rect);
    const CDRect visible = dlggraveout::VisibleRect(*this, output);
    DrawMaterial(pDC, output);
    CMatric matrix = OutputMatric(m_MaterialRect);
    CRingArray material;
    CDRect placed = m_MaterialRect;
    // The preview shows the placed outline of the material rectangle, not the engraving points.
    material.Add(placed, &matrix);
    graveoutdrawing::SelectedPen white(*pDC, PS_SOLID, 0, RGB(255, 255, 255));
    output.DrawRing(pDC, visible, material);
}

void CDlgImageGraveOut::GraveToFile(CWnd* pSender, CStringArray& names)
{
    WriteJobFile(pSender, names, [this](CFile& file) {
        if (m_pKnife && m_pPoints && m_pCounts)
            WriteImageGraveBody(file, *m_pKnife, *m_pPoints, *m_pCounts, OutputMatric(m_MaterialRect), m_Device);
    });
}
