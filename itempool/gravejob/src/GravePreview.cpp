// The preview of engraving results over the outlines: 3D and drilling paths
// in green, 2D rings red or blue by their sense, with their leads.
#include <itempool/GraveManager.h>
#include <itempool/ItemPool.h>

#include <geomstore/DrawOutput.h>
#include <geomstore/RingArray.h>

#include <classlib/Gdi.h>

#include <vector>

namespace gravepreview {

// Draws a page's elements and their engraving results on a device context. Control runs from
// DrawGravePage through DrawSingleEle, which finds an element's records, to DrawGraveResult, which
// owns the pens and calls the path and ring drawing in turn. The optional matrix is applied to
// copies of the geometry, so the records keep their own coordinates.
const COLORREF GRAVE_PATH_PEN = RGB(0, 255, 0);
const COLORREF GRAVE_OPEN_OR_ADVANCE_PEN = RGB(255, 0, 0);
const COLORREF GRAVE_RETREAT_PEN = RGB(0, 0, 255);

bool IsDrillMode(int nMode)
{
    return nMode == 14 || nMode == 15 || nMode == 16;
}

// Open rings, and closed ones running the advancing way, take the red pen.
bool TakesRedPen(CFigureArray& ring)
{
    // This test also protects the next one, which would index the figure before the first in an
    // empty ring.
    if (ring.GetSizes() == 0)
        return true;
    if (!(ring[ring.GetSizes() - 1].p3 == ring[0].p0))
        return true;
    return ring.GetAdvDirection() == 1;
}

// Leads run parallel to the rings: ring nRing has its lead at the same index, and an index past
// the end means it has none.
void DrawLead(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CFigureArray& leads, int nRing, CMatric* pMatrix)
{
    if (nRing >= leads.GetSizes())
        return;
    // A copy, so the matrix does not change the stored lead.
    tagFIGURE figure = leads[nRing];
    if (pMatrix != nullptr) {
        figure.p0 *= *pMatrix;
        figure.p1 *= *pMatrix;
        figure.p2 *= *pMatrix;
        figure.p3 *= *pMatrix;
    }
    // A lead whose ends coincide has no length to draw.
    if (figure.p0 == figure.p3)
        return;
    pOutput->DrawFigure(pDC, clip, figure);
}

} // namespace gravepreview

// m_EleRecords maps an element to one or more record numbers, and each number is looked up by a
// scan through m_Records. Position 0 ends the walk.
void CGraveManager::DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nEleID, CMatric* pMatrix)
{
    for (int pos = m_EleRecords.GetFirstKeyPos(nEleID); pos != 0; pos = m_EleRecords.GetNextKeyPos(pos)) {
        const int id = m_EleRecords.GetNextKey(pos);
        for (INT_PTR i = 0; i < m_Records.GetSize(); ++i) {
            tagGRAVEDATA* pData = static_cast<tagGRAVEDATA*>(m_Records[i]);
            if (pData->nRecordID == id)
                DrawGraveResult(pDC, pOutput, clip, pData, pMatrix);
        }
    }
}

// PathPoints holds all paths end to end and PathCounts their lengths: counts 3 and 2 mean points 0
// to 2, then 3 to 4.
void CGraveManager::DrawGravePaths(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagGRAVEDATA* pData,
                                   CMatric* pMatrix)
{
    std::vector<CDPoint> points;
    int first = 0;
    for (INT_PTR k = 0; k < pData->PathCounts.GetSize(); ++k) {
        const int count = pData->PathCounts[k];
        // Stops instead of skipping, because each later path's start depends on the counts before
        // it. A count above zero also guarantees the points[0] used below.
        if (count <= 0 || first + count > pData->PathPoints.GetSize())
            break;
        points.resize(static_cast<size_t>(count));
        for (int j = 0; j < count; ++j) {
            const C3DDPoint& p = pData->PathPoints[first + j];
            points[j] = CDPoint(p.x, p.y);
            if (pMatrix != nullptr)
                points[j] *= *pMatrix;
        }
        // For modes 9 and 14 to 16 the last point's z sizes the mark. With z = 6, mode 9 passes 3
        // for both ellipse axes, and a drill cross reaches 6 to each side of the start.
        const double z = pData->PathPoints[first + count - 1].z;
        first += count;
        const CDPoint start = points[0];
        if (pData->nMode == 9) {
            pOutput->DrawEllipse(pDC, clip, start, z / 2, z / 2, 0.0);
        } else {
            if (gravepreview::IsDrillMode(pData->nMode)) {
                pOutput->DrawLine(pDC, clip, CDPoint(start.x - z, start.y), CDPoint(start.x + z, start.y));
                pOutput->DrawLine(pDC, clip, CDPoint(start.x, start.y - z), CDPoint(start.x, start.y + z));
            }
            pOutput->DrawPolyline(pDC, points.data(), count, clip);
        }
        pOutput->DrawArrowOut(pDC);
        pOutput->DrawOut(pDC);
    }
}

// Leaves red or blue selected on return; the caller owns both pens and puts the old one back.
void CGraveManager::DrawGraveRings(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagGRAVEDATA* pData,
                                   CMatric* pMatrix, CPen& red, CPen& blue)
{
    const bool hasLeads = pData->LeadIn.GetSizes() > 0;
    for (int i = 0; i < pData->Rings.GetRingNumbers(); ++i) {
        CFigureArray ring;
        pData->Rings.GetRing(ring, i);
        // The sense is judged before the matrix is applied, so a mirroring matrix does not swap
        // the colours.
        pDC->SelectObject(gravepreview::TakesRedPen(ring) ? &red : &blue);
        // DrawBridgeRing takes a ring set, and the matrix changes it in place, so each ring is
        // drawn from a set of its own.
        CRingArray single;
        single.AddNewRing(ring);
        if (pMatrix != nullptr)
            single.Change2Dimision(pMatrix);
        pOutput->DrawBridgeRing(pDC, clip, single, pData->Style);
        if (hasLeads) {
            gravepreview::DrawLead(pDC, pOutput, clip, pData->LeadIn, i, pMatrix);
            gravepreview::DrawLead(pDC, pOutput, clip, pData->LeadOut, i, pMatrix);
        }
        pOutput->DrawArrowOut(pDC);
    }
}

void CGraveManager::DrawGraveResult(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagGRAVEDATA* pData,
                                    CMatric* pMatrix)
{
    // Width 0 gives a pen one pixel wide at whatever scale the device context uses.
    CPen green(PS_SOLID, 0, gravepreview::GRAVE_PATH_PEN);
    CPen red(PS_SOLID, 0, gravepreview::GRAVE_OPEN_OR_ADVANCE_PEN);
    CPen blue(PS_SOLID, 0, gravepreview::GRAVE_RETREAT_PEN);
    const HPEN hOldPen = pDC->SelectObject(&green);
    DrawGravePaths(pDC, pOutput, clip, pData, pMatrix);
    DrawGraveRings(pDC, pOutput, clip, pData, pMatrix, red, blue);
    // The old pen has to be back before the three pens are destroyed at the end of the scope,
    // since GDI objects must not be deleted while selected. It also means the next element's
    // outline is not drawn in a result colour.
    pDC->SelectObject(hOldPen);
}

// Outlines are drawn for every element of the page; bSelectedOnly limits only the results laid
// over them.
void CItemPool::DrawGravePage(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nPage, CMatric* pMatrix,
                              int bSelectedOnly)
{
    CWordArray ids;
    GetAllEleID(ids, nPage);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const int id = ids[i];
        CRingArray rings;
        GetRealPureGraphRing(rings, id);
        if (pMatrix != nullptr)
            rings.Change2Dimision(pMatrix);
        pOutput->DrawRing(pDC, clip, rings);
        pOutput->DrawOut(pDC);
        if (!bSelectedOnly || SelectedAt(id) >= 0)
            m_GraveManager.DrawSingleEle(pDC, pOutput, clip, id, pMatrix);
    }
}
