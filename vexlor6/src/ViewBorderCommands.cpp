// The page border's commands: choosing and sizing the border, a text laid along it or fitted
// inside it, a band under a text that runs along it, a scaled copy of it, and an emblem from
// the emblem library placed on the page.
#include "Vexlor6View.h"

#include "Vexlor6Doc.h"

#include <geomath/GeoConst.h>
#include <geomstore/BorderRing.h>
#include <geomstore/FigureOffset.h>
#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <itempool/TextBlock.h>
#include <itempool/TextRecords.h>
#include <itempool/TextSet.h>
#include <itempool/UndoRedo.h>
#include <panelkit/BorderDialogs.h>
#include <panelkit/DlgTextAttribute.h>
#include <panelkit/DlgTextBlock.h>
#include <panelkit/MapLibDialogs.h>
#include <panelkit/TextArrangeListBox.h>
#include <panelkit/UserLibFile.h>

#include <utility>

namespace {

const double BORDER_DIALOG_LIMIT = 200.0;
const int TEXT_ALONG_CURVE = 5;
// A value of the curve layout's nStyle, not of nAdvStyle. A text laid this way gets no band from
// OnAddBottomLine.
const int CURVE_ALONG_GRAPH = 1;
// Bit in the flags from GetTextAdvDrct. When set, OnArrangeAlongBorder lays the text on the
// border's curve; when clear, the text goes through FitTextInBorder.
const int BORDER_ALONG_FLAG = 0x10;
const int TEXT_VERTICAL_FLAG = 1;
const WORD FORMAT_ROTATION = 9;

// The kinds whose text keeps its characters upright along the border.
bool IsPointedBorder(int nKind)
{
    return nKind == BORDER_DIAMOND || nKind == BORDER_TRIANGLE_UP || nKind == BORDER_TRIANGLE_DOWN;
}

// The figure run the other way.
tagFIGURE Reversed(tagFIGURE figure)
{
    std::swap(figure.p0, figure.p3);
    // A Bezier also has to swap its control points, so that p0, p1, p2, p3 is read as p3, p2, p1,
    // p0 and the shape stays the same. Other kinds only change ends and direction flag.
    if (figure.nType == FIGURE_BEZIER)
        std::swap(figure.p1, figure.p2);
    figure.nDirect = !figure.nDirect;
    return figure;
}

tagFIGURE LineBetween(const CDPoint& from, const CDPoint& to)
{
    // Zeroed first, so the control points and direction flag that a line does not set hold no
    // stray values.
    tagFIGURE line = {};
    line.nType = FIGURE_LINE;
    line.p0 = from;
    line.p3 = to;
    return line;
}

// The record of a text laid along the border by the dialog's choices.
tagCURVELAYOUTPARA BorderLayout(CDlgTextArrBorder& dialog, int nBorderKind, int nStyle)
{
    tagCURVELAYOUTPARA para = {};
    // A given angle wins over a given height, so at most one of the two is taken from the dialog.
    // With neither chosen, both stay 0 from the initialiser.
    if (dialog.m_nGiveAngle)
        para.dArcAngle = dialog.m_dAngle;
    else if (dialog.m_nGiveHeight)
        para.dArcDepth = dialog.m_dHeight;
    para.dDistance = dialog.m_dDistance;
    para.dWordSpace = dialog.m_dWordDistance;
    para.nDirectMode = IsPointedBorder(nBorderKind) ? 0 : 1;
    para.nWordMode = 0;
    para.nBaseLine = 0;
    para.nEndAlign = 1;
    para.bFitPath = dialog.m_nAutoSize;
    // This has to follow the choice above, because it replaces whatever depth that put there: a
    // height of 12 becomes 1.0 for a diamond or triangle.
    if (IsPointedBorder(nBorderKind))
        para.dArcDepth = 1.0;
    para.nStyle = GetCurveSpreadStyle(nBorderKind, nStyle);
    return para;
}

} // namespace

// Adds the rings as one graph element of the page, recorded in the open undo step.
int CVexlor6View::AddBorderGraph(CRingArray& rings, int nPage, tagELEATTRIBUTE* pAttribute)
{
    CItemPool& pool = Pool();
    CDRect rect = rings.GetOutRect();
    const int nIndex = pool.GetGraphSet()->AddRingArray(nPage, rings, rect, pAttribute, GRAPHFLAG_PLAIN);
    // AddRingArray gives the index inside the graph set. AddAnEle turns it into an element of the
    // page and gives the ID that undo and callers work with.
    const int nID = pool.AddAnEle(pool.GetGraphSetIndex(), nIndex, nPage);
    // Callers must have called StartEdit and must call EndEdit afterwards. The record is made last
    // because it needs the new element's ID.
    Undo().AddUndo(1, 0, nID, m_nCurrPage);
    return nID;
}

// Works on the first selected text only. The dialog opens with the text's present layout, then the
// flags for this border, style and text decide between a curve layout and a fit inside the border.
// The text and the undo record are not touched until the dialog is confirmed.
void CVexlor6View::OnArrangeAlongBorder()
{
    CItemPool& pool = Pool();
    tagBORDERPARA border = pool.GetBorderPara();
    CWordArray texts;
    if (pool.GetSelTextIDArray(texts) <= 0 || border.nKind <= 0)
        return;
    const int nBlock = texts[0];
    const int nElement = pool.GetTextRelEleID(nBlock);
    CTextSet* pText = pool.GetTextSet();
    CString text;
    pText->GetTextPara(nBlock, text);
    tagSTRINGINPUT input;
    pText->GetTextPara(nBlock, input);
    EDITINFO info;
    pText->GetTextAttribute(&info, nBlock);

    CDlgTextArrBorder dialog(this);
    dialog.m_lstStyle.SetBorderType(border.nKind);
    dialog.m_lstStyle.SetArrangeText(text);
    if (input.nAdvStyle == TEXT_ALONG_CURVE) {
        dialog.m_dDistance = input.curvePara.dDistance;
        dialog.m_dWordDistance = input.curvePara.dWordSpace;
        // An angle or depth of practically zero counts as not given. The angle is tested first, as
        // in BorderLayout, so a stored angle of 30 with a depth of 5 reopens the dialog with only
        // the angle chosen.
        dialog.m_nGiveAngle = input.curvePara.dArcAngle > GEO_EPS;
        dialog.m_nGiveHeight = !dialog.m_nGiveAngle && input.curvePara.dArcDepth > GEO_EPS;
        if (dialog.m_nGiveAngle)
            dialog.m_dAngle = input.curvePara.dArcAngle;
        if (dialog.m_nGiveHeight)
            dialog.m_dHeight = input.curvePara.dArcDepth;
    } else {
        // A text that does not yet follow a curve has no curve layout to read, so its own word
        // spacing is the starting value.
        dialog.m_dWordDistance = info.dWordSpace;
    }
    if (dialog.DoModal() != IDOK)
        return;

    StartEdit();
    // The element is recorded with 2 before the change and with 1 after it, both between StartEdit
    // and EndEdit. Any further change to the text belongs between these two records.
    Undo().AddUndo(2, 0, nElement, m_nCurrPage);
    const int nStyle = dialog.m_nStyle;
    const int nFlags = GetTextAdvDrct(border.nKind, nStyle, text);
    if (nFlags & BORDER_ALONG_FLAG) {
        tagCURVELAYOUTPARA para = BorderLayout(dialog, border.nKind, nStyle);
        pText->SetBlockAdvToBorder(nElement, nBlock, para);
    } else {
        FitTextInBorder(dialog, nElement, nBlock, nFlags, text, info);
    }
    Undo().AddUndo(1, 0, nElement, m_nCurrPage);
    EndEdit();
    pool.ClearSelElements();
    OnMsgRefresh(2, 0);
}

// Runs inside the undo step that OnArrangeAlongBorder has opened, and records nothing itself. It
// sets the direction and block first, then the character size, and moves the element only when its
// final extent is known.
void CVexlor6View::FitTextInBorder(CDlgTextArrBorder& dialog, int nElement, int nBlock, int nFlags, CString& text,
                                   EDITINFO& info)
{
    CItemPool& pool = Pool();
    CTextSet* pText = pool.GetTextSet();
    tagBORDERPARA border = pool.GetBorderPara();
    const int nStyle = dialog.m_nStyle;
    pText->SetBlockAdvDrct(nElement, nBlock, nFlags);
    // The band takes its width from both sides: a border 100 wide with a band of 3 leaves a block
    // 94 wide.
    pText->SetBlockSize(nBlock, border.dWidth - 2 * border.dBandWidth, border.dHeight - 2 * border.dBandWidth);
    // The sizes start as the text's own. Whatever GetTextSize leaves in them is used for the
    // characters and, in a square, for the block.
    double dWidth = info.dWidth;
    double dHeight = info.dHeight;
    GetTextSize(dWidth, dHeight, border, nFlags, nStyle, dialog.m_nFillHorz, dialog.m_nFillVert, text);
    pText->TextAbsChange(this, nBlock, 0, dWidth, dHeight);
    tagWORDINFO rotation = {};
    rotation.nCode = FORMAT_ROTATION;
    rotation.dValue = 0.0;
    pText->ChangeFontInfo(this, nBlock, &rotation, 1);
    pText->ChangeAlignStyle(this, nBlock, 0);
    // The target is the centre of the material, not of the border: material of 120 by 80 gives
    // (60, 40).
    CDPoint target(border.dMaterialWidth / 2, border.dMaterialHeight / 2);
    const bool bVertical = (nFlags & TEXT_VERTICAL_FLAG) != 0;
    if (border.nKind == BORDER_SQUARE) {
        const int nCharacters = GetTextNumber(text);
        // Up to four characters go into a block of two by two cells: characters of 20 by 30 get a
        // block of 40 by 60. This must come before the doubling below, which changes the same two
        // variables.
        if (nCharacters <= 4 && nStyle < 4)
            pText->SetBlockSize(nBlock, 2 * dWidth, 2 * dHeight);
        // Three characters would leave one of the four cells empty, so one of them is made two
        // cells long. From 20 by 30 it becomes 20 by 60 in vertical text and 40 by 30 in
        // horizontal text. The cap mode picks index 0 or index 2 for it.
        if (nCharacters == 3 && nStyle < 4) {
            if (bVertical)
                dHeight *= 2;
            else
                dWidth *= 2;
            pText->ChangeSingleTextSize(nBlock, dWidth, dHeight, dialog.m_nCapMode == 0 ? 0 : 2);
        }
    } else if (bVertical) {
        // Outside the square, the dialog's distance shifts the text off the centre, along x for
        // vertical text and along y for horizontal text. A square ignores the distance.
        target.x += dialog.m_dDistance;
    } else {
        target.y += dialog.m_dDistance;
    }
    // Measured only now, since every step above can change the extent. The move is the gap between
    // centres: an element centred at (50, 40) with its target at (60, 40) moves by (10, 0).
    const CDRect rect = pool.GetEleRectOut(nElement);
    pool.MoveEle(nElement, CDPoint(target.x - (rect.left + rect.right) / 2, target.y - (rect.top + rect.bottom) / 2));
}

void CVexlor6View::OnUpdateArrangeAlongBorder(CCmdUI* pCmdUI)
{
    CWordArray texts;
    pCmdUI->Enable(Pool().GetSelTextIDArray(texts) > 0 && Pool().GetBorderPara().nKind >= 0);
}

// The band runs along the first figure of the curve the text follows, on the side the text's
// layout kind names.
void CVexlor6View::OnAddBottomLine()
{
    CItemPool& pool = Pool();
    CWordArray texts;
    if (pool.GetSelTextIDArray(texts) <= 0)
        return;
    const int nBlock = texts[0];
    CTextSet* pText = pool.GetTextSet();
    tagSTRINGINPUT input;
    pText->GetTextPara(nBlock, input);
    if (input.nAdvStyle != TEXT_ALONG_CURVE || input.curvePara.nStyle == CURVE_ALONG_GRAPH)
        return;
    CDlgTextAddBttmLine dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CFigureArray curve;
    double dAscent = 0.0;
    double dDescent = 0.0;
    pText->GetCurveBorder(nBlock, curve, dAscent, dDescent);
    if (curve.GetSizes() == 0)
        return;
    const double dBand = pool.GetBorderPara().dBandWidth;
    double dOffset = 0.0;
    double dSide = 0.0;
    // Layout 3 puts the band beyond the ascent, with a negative offset. Layouts 2, 4 and 5 put it
    // beyond the descent, with a positive one. Any other layout gets no band.
    switch (input.curvePara.nStyle) {
    case 3:
        dOffset = dAscent + dialog.m_dDistance + dBand;
        dSide = -1.0;
        break;
    case 2:
    case 4:
    case 5:
        dOffset = dDescent + dialog.m_dDistance + dBand;
        dSide = 1.0;
        break;
    default:
        return;
    }
    tagFIGURE inner;
    tagFIGURE outer;
    const tagFIGURE first = curve.GetAt(0);
    // Both edges are offsets of the same figure. With an ascent of 10, a distance of 2, a border
    // band of 3 and a width of 4, layout 3 gives offsets of -15 and -19. If either offset fails,
    // nothing is added.
    if (!GetFigOffset(inner, first, dSide * dOffset) || !GetFigOffset(outer, first, dSide * (dOffset + dialog.m_dWidth)))
        return;
    const tagFIGURE back = Reversed(outer);
    CFigureArray band;
    // The four figures must form a closed ring, each starting where the one before ends: along the
    // inner edge, across to the outer edge, back along it, and across to the start. That is why
    // the outer edge is reversed.
    band.Add(inner);
    band.Add(LineBetween(inner.p3, outer.p3));
    band.Add(back);
    band.Add(LineBetween(back.p3, inner.p0));
    CRingArray rings;
    rings.AddNewRing(band);
    StartEdit();
    tagELEATTRIBUTE attribute = {1, 0, 0.0};
    AddBorderGraph(rings, 0, &attribute);
    EndEdit();
    OnMsgRefresh(2, 0);
}

void CVexlor6View::OnUpdateAddBottomLine(CCmdUI* pCmdUI)
{
    CWordArray texts;
    if (Pool().GetSelTextIDArray(texts) <= 0) {
        pCmdUI->Enable(FALSE);
        return;
    }
    tagSTRINGINPUT input;
    Pool().GetTextSet()->GetTextPara(texts[0], input);
    if (input.nAdvStyle == TEXT_ALONG_CURVE)
        pCmdUI->Enable(input.curvePara.nStyle != CURVE_ALONG_GRAPH);
}

// The drawing stays centred on the page as the border's material resizes it.
void CVexlor6View::OnModifyBorder()
{
    CItemPool& pool = Pool();
    CVexlor6Doc* pDoc = GetDocument();
    CDRect page;
    // Read before ChangePageSize, because the shift further down needs the old page size.
    pDoc->GetPageRect(&page);
    tagBORDERPARA border = pool.GetBorderPara();
    CDlgSlctBorder dialog(this);
    dialog.m_dMaxWidth = BORDER_DIALOG_LIMIT;
    dialog.m_dMaxHeight = BORDER_DIALOG_LIMIT;
    // Without a border yet, the dialog proposes the size of the page; otherwise it shows the
    // present border's values.
    if (border.nKind < 1) {
        dialog.m_dWidth = page.Width();
        dialog.m_dHeight = page.Height();
    } else {
        dialog.m_nType = border.nKind;
        dialog.m_dWidth = border.dWidth;
        dialog.m_dHeight = border.dHeight;
        dialog.m_dLineWidth = border.dBandWidth;
        dialog.m_dParaA = border.dShape;
    }
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetBorderPara(border);
    pool.SetNewBorder(border);
    // Height comes before width in this call.
    pDoc->ChangePageSize(border.dMaterialHeight, border.dMaterialWidth);
    // Half the growth on each axis: a page of 100 by 80 that becomes 140 by 100 shifts the drawing
    // by (20, 10). A smaller material gives a negative shift.
    const CDPoint offset((border.dMaterialWidth - page.right) / 2, (border.dMaterialHeight - page.bottom) / 2);
    CWordArray ids;
    pool.GetAllEleID(ids, 0);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        // The border is an element of the pool too, but SetNewBorder has just dealt with it, so
        // only the drawing is shifted.
        if (ids[i] != pool.GetBorderID())
            pool.MoveEle(ids[i], offset);
    }
    pDoc->SetModifiedFlag(TRUE);
}

void CVexlor6View::OnCustomBorder() {}

void CVexlor6View::OnConcentricBorder()
{
    // A local copy: the scaling below shapes only the new graph, and the page's own border keeps
    // its values.
    tagBORDERPARA border = Pool().GetBorderPara();
    if (border.nKind <= 0)
        return;
    CDlgSameBorder dialog(this);
    dialog.m_dRefWidth = border.dWidth;
    dialog.m_dRefHeight = border.dHeight;
    if (dialog.DoModal() != IDOK)
        return;
    // The scale is a percentage: 80 gives 0.8, so a border 100 wide becomes 80. The band width is
    // not scaled but taken from the dialog.
    const double dRatio = dialog.m_dScale / 100.0;
    border.dHeight *= dRatio;
    border.dWidth *= dRatio;
    border.dShape *= dRatio;
    border.dBandWidth = dialog.m_dLineWidth;
    CRingArray rings;
    GetBorderRing(rings, border);
    // The material size in the copy was left unscaled, so this is the margin on each side:
    // material 120 wide and a border of 80 give a shift of 20.
    rings.MoveGraph((border.dMaterialWidth - border.dWidth) / 2, (border.dMaterialHeight - border.dHeight) / 2, 0);
    StartEdit();
    AddBorderGraph(rings, m_nCurrPage, nullptr);
    EndEdit();
    OnMsgRefresh(2, 0);
}

void CVexlor6View::OnUpdateConcentricBorder(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(Pool().GetBorderPara().nKind > 0);
}

void CVexlor6View::OnBadge()
{
    CItemPool& pool = Pool();
    CDlgFlagManage dialog(this);
    // The outline of the first selected element is handed to the dialog, with leave to add it to
    // the library.
    if (pool.GetSelEleNumbers() > 0) {
        pool.GetRealPureGraphRing(dialog.m_Rings, pool.GetSelEleID(0));
        dialog.m_bCanAdd = 1;
    }
    if (dialog.DoModal() != IDOK || dialog.m_nIndex < 0)
        return;
    CRingArray rings;
    if (!GetUserLib(dialog.m_strPath, dialog.m_nIndex, rings))
        return;
    const CDRect box = rings.GetOutRect();
    const CDPoint centre((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    // One ratio serves both axes, so the emblem keeps its proportions and the chosen size is its
    // width: a box 50 wide with a size of 20 scales by 0.4. The test also prevents a division by
    // zero.
    if (box.Width() > GEO_EPS)
        rings.Stretch(centre, dialog.m_dSize / box.Width(), dialog.m_dSize / box.Width());
    CDRect page;
    GetDocument()->GetPageRect(&page);
    // The centre worked out before the stretch still holds, because the stretch was made about
    // that point.
    rings.MoveGraph(page.right / 2 - centre.x, page.bottom / 2 - centre.y, 0);
    StartEdit();
    tagELEATTRIBUTE attribute = {1, 0, 0.0};
    AddBorderGraph(rings, 0, &attribute);
    EndEdit();
    OnMsgRefresh(2, 0);
}
