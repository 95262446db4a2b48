// The graph parameter message of the graph bar and the graph detail dialog: a graph built,
// changed, resized or deleted from a parameter record in user coordinates. Each change of the
// document is one undo step and marks the document modified.
#include "Vexlor6View.h"

#include "Angles.h"
#include "MainFrame.h"
#include "Vexlor6Doc.h"

#include <geomath/GeoConst.h>
#include <geomstore/RingArray.h>
#include <itempool/BaseSet.h>
#include <itempool/GraphSet.h>
#include <itempool/TextSet.h>
#include <panelkit/BarMessages.h>

#include <cmath>

namespace {

// Record kinds (the graph kind less one) as the record carries them.
enum {
    PARA_LINE = 0,
    PARA_POLYLINE = 1,
    PARA_RECTANGLE = 2,
    PARA_ROUNDRECT = 3,
    PARA_INVROUNDRECT = 4,
    PARA_ELLIPSE = 5,
    PARA_ARC = 6,
    PARA_SECTOR = 7,
    PARA_SEGMENT = 8,
    PARA_POLYGON = 9,
    PARA_REGPOLYGON = 10,
    PARA_STAR = 11,
    PARA_COMPLEX = 13
};



// A factor that maps one extent onto another; an extent of nothing keeps its size.
double ExtentRatio(double dTo, double dFrom)
{
    return std::fabs(dFrom) < GEO_EPS ? 1.0 : dTo / dFrom;
}

// The two radii with the larger first; the angle turns a quarter when they are swapped.
void OrderRadii(const tagGRAPHPARA& para, double& a, double& b, double& dAngle)
{
    a = para.dValue[2];
    b = para.dValue[3];
    dAngle = Radians(para.dValue[4]);
    if (b > a) {
        std::swap(a, b);
        dAngle += GEO_HALF_PI;
    }
}

// A point of the ellipse at the parameter angle, turned by the ellipse's angle.
CDPoint EllipsePoint(const CDPoint& centre, double a, double b, double dAngle, double dDegrees)
{
    const double s = Radians(dDegrees);
    return CDPoint(std::cos(s) * a, std::sin(s) * b).GetRotate(dAngle) + centre;
}

} // namespace

// A graph of the graph set on the current page made from a record in page coordinates; -1 when
// the record's kind makes none. The rings of kinds 1, 9 and 13 come from the selected graph g.
int CVexlor6View::BuildGraphFromPara(const tagGRAPHPARA& para, int nKind, int nGraph)
{
    CGraphSet* pGraphs = Pool().GetGraphSet();
    tagELEATTRIBUTE attribute = {};
    attribute.nColorIndex = GetCurEleAttribute().nColorIndex;
    attribute.dLineWidth = para.dWidth;
    CDPoint centre(para.dValue[0], para.dValue[1]);
    CDPoint corner(para.dValue[0] + para.dValue[2], para.dValue[1] + para.dValue[3]);
    double a = 0.0, b = 0.0, dAngle = 0.0;
    switch (nKind) {
    case PARA_LINE: {
        CDPoint end(para.dValue[2], para.dValue[3]);
        return pGraphs->AddLine(m_nCurrPage, centre, end, &attribute);
    }
    case PARA_POLYLINE:
    case PARA_POLYGON:
    case PARA_COMPLEX:
        return nGraph < 0 ? -1 : ResizedGraphRings(nGraph, para.dValue[0], para.dValue[1]);
    case PARA_RECTANGLE:
        return pGraphs->AddRectangle(m_nCurrPage, centre, corner, Radians(para.dValue[4]), &attribute);
    case PARA_ROUNDRECT:
    case PARA_INVROUNDRECT:
        return pGraphs->AddRdRect(m_nCurrPage, centre, corner, para.dValue[5], Radians(para.dValue[4]), &attribute,
                                  para.nFlag);
    case PARA_ELLIPSE:
        OrderRadii(para, a, b, dAngle);
        return pGraphs->AddEllipse(m_nCurrPage, centre, a, b, dAngle, &attribute);
    case PARA_ARC:
    case PARA_SECTOR:
    case PARA_SEGMENT: {
        OrderRadii(para, a, b, dAngle);
        CDPoint start = EllipsePoint(centre, a, b, dAngle, para.dValue[5]);
        CDPoint end = EllipsePoint(centre, a, b, dAngle, para.dValue[6]);
        return pGraphs->AddArc(m_nCurrPage, centre, a, b, dAngle, start, end, nKind + 1, para.nFlag, &attribute);
    }
    case PARA_REGPOLYGON:
    case PARA_STAR: {
        const double v = Radians(para.dValue[3]);
        CDPoint vertex = centre + CDPoint(std::cos(v) * para.dValue[2], std::sin(v) * para.dValue[2]);
        if (nKind == PARA_REGPOLYGON)
            return pGraphs->AddRegularPolygon(m_nCurrPage, centre, vertex, para.nCount, &attribute);
        return pGraphs->AddStar(m_nCurrPage, centre, vertex, para.nCount, &attribute, para.dValue[4]);
    }
    default:
        return -1;
    }
}

// The graph's rings scaled about their top-left corner to the new width and height, as a new
// graph without a line width.
int CVexlor6View::ResizedGraphRings(int nGraph, double dWidth, double dHeight)
{
    CGraphSet* pGraphs = Pool().GetGraphSet();
    CRingArray rings;
    pGraphs->GetGraphRing(rings, nGraph);
    const CDRect box = rings.GetOutRect();
    rings.Stretch(CDPoint(box.left, box.top), ExtentRatio(dWidth, box.Width()), ExtentRatio(dHeight, box.Height()));
    CDRect rect = rings.GetOutRect();
    tagELEATTRIBUTE attribute = {};
    attribute.nColorIndex = GetCurEleAttribute().nColorIndex;
    return pGraphs->AddRingArray(m_nCurrPage, rings, rect, &attribute, 1);
}

LRESULT CVexlor6View::OnMsgGraphPara(WPARAM wParam, LPARAM lParam)
{
    const auto* pReceived = reinterpret_cast<const tagGRAPHPARA*>(lParam);
    CItemPool& pool = Pool();
    if (pReceived == nullptr || pool.GetSelEleNumbers() == 0)
        return 0;
    tagGRAPHPARA para = *pReceived;
    const int nKind = para.nType;
    para.nType += 1;
    UPtoPP(para);
    const int nID = pool.GetSelEleID(0);
    CBaseSet* pSet = pool.GetRelBaseSet(nID);
    const int nGraph = pSet != nullptr && pSet->GetSetType() == SETTYPE_GRAPH ? pool.GetEleTypeID(nID) : -1;
    switch (wParam) {
    case GRAPHACTION_ADD:
        return AddGraphFromPara(para, nKind, nID, nGraph);
    case GRAPHACTION_CHANGE:
        if (nGraph >= 0)
            ChangeGraphToPara(para, nKind, nID, nGraph);
        break;
    case GRAPHACTION_RESIZE:
        if (nGraph >= 0)
            ResizeGraphToRect(nID, para.rect);
        break;
    case GRAPHACTION_DELETE:
        StartEdit();
        Undo().AddUndo(2, 0, nID, m_nCurrPage);
        pool.RemoveEle(nID);
        pool.ClearSelElements();
        EndEdit();
        break;
    case GRAPHACTION_BUILD:
        return BuildGraphFromPara(para, nKind, nGraph);
    default:
        break;
    }
    OnMsgRefresh(2, 0);
    return 1;
}

// The new element is left unselected, so the unselected picture is made again where it lies
// as well as over the selected element.
LRESULT CVexlor6View::AddGraphFromPara(const tagGRAPHPARA& para, int nKind, int nSelected, int nGraph)
{
    const int nIndex = BuildGraphFromPara(para, nKind, nGraph);
    if (nIndex < 0)
        return 1;
    CItemPool& pool = Pool();
    StartEdit();
    const int nNew = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, m_nCurrPage);
    Undo().AddUndo(1, 0, nNew, m_nCurrPage);
    EndEdit();
    CDRect rect = pool.GetEleRectOut(nSelected);
    rect.UnionRect(rect, pool.GetEleRectOut(nNew));
    OnMsgRefresh(2, reinterpret_cast<LPARAM>(&rect));
    return nNew;
}

// The element keeps its id and takes the new graph; the texts laid along the old graph follow.
void CVexlor6View::ChangeGraphToPara(const tagGRAPHPARA& para, int nKind, int nID, int nGraph)
{
    CItemPool& pool = Pool();
    CWordArray texts;
    if (pool.GetRelTextID(nID) >= 0)
        pool.GetSelTextIDArray(nID, texts);
    const int nNew = BuildGraphFromPara(para, nKind, nGraph);
    if (nNew < 0)
        return;
    StartEdit();
    Undo().AddUndo(2, 0, nID, m_nCurrPage);
    CGraphSet* pGraphs = pool.GetGraphSet();
    pGraphs->ChangeAnGraphToNewGraph(nGraph, nNew);
    pGraphs->AddSelTextIDArray(nNew, texts);
    CTextSet* pText = texts.GetSize() > 0 ? pool.GetTextSet() : nullptr;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        pText->SetBlockDirty(texts[i]);
        pText->RecalcBlock(texts[i]);
    }
    pool.ChangeAnEle(nID, pool.GetGraphSetIndex(), nNew, m_nCurrPage);
    Undo().AddUndo(1, 0, nID, m_nCurrPage);
    EndEdit();
}

// A side of nothing cannot be scaled to a size: it keeps its own.
void CVexlor6View::ResizeGraphToRect(int nID, const CDRect& target)
{
    CItemPool& pool = Pool();
    const CDRect rect = pool.GetEleRectOut(nID);
    const CDPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const double sx = ExtentRatio(target.Width(), rect.Width());
    const double sy = ExtentRatio(target.Height(), rect.Height());
    StartEdit();
    Undo().AddStretchUndo(nID, centre, sx, sy);
    pool.StretchEle(nID, centre, sx, sy);
    EndEdit();
}
