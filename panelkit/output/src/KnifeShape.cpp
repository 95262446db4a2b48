// The free functions that belong with tools: the greatest depth, the tool picture, the mode
// sample and the plain tool combo.
#include <panelkit/DlgKnifeSet.h>

#include <panelkit/KnifeFile.h>

#include "GraveOutDrawing.h"
#include "KnifeRecord.h"

#include <geomstore/GraveRingArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace knifeshape {

using graveoutdrawing::SelectedPen;
using kniferecord::ConeDepth;
using kniferecord::KNIFE_TINY;

const COLORREF SHAPE_RED = RGB(255, 0, 0);
const COLORREF SHAPE_BLUE = RGB(0, 0, 255);
const int SHAPE_CLEAR_PEN = 3;
const int DIM_TICK = 9;
const int DIM_OFFSET = 5;
const int DIM_GAP = 12;
// The larger part of the item that the tool may take. The rest, a sixth at each side in the
// tighter direction, leaves room for the ticks and labels outside the outline.
const double SHAPE_FILL = 2.0 / 3.0;
const int SAMPLE_MARGIN = 10;
// The black border lies 2 pixels inside the item and the sample 10, so a figure grown by
// SAMPLE_GROWTH still ends 5 pixels from the item's edge, inside the border.
const int SAMPLE_INSET = 2;
const int SAMPLE_GROWTH = 5;
const int SAMPLE_RING_STEP = 2;
const double SAMPLE_SWEEP = 4.0;

// The tool drawn in the item: its box in pixels and the scale from millimetres.
struct ShapeFrame {
    // Pixels per millimetre, one factor for both axes, so angles on the screen equal those of the
    // tool.
    double dScale;
    // Screen coordinates grow downwards, so dTop is the smaller number and heights above the tip
    // are subtracted from dBottom.
    double dTop;
    double dBottom;
    double dCentre;
};

// Positions stay double until they reach the device context, so rounding errors do not add up.
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int Px(double d)
{
    return static_cast<int>(std::lround(d));
}

// LineTo leaves out the end pixel itself; in a joined outline the next line, starting there, sets
// it.
void Line(CDC* pDC, double x0, double y0, double x1, double y1)
{
    pDC->MoveTo(Px(x0), Px(y0));
    pDC->LineTo(Px(x1), Px(y1));
}

// Centres the text on the point by taking off half its extent. This counts on the default text
// alignment, where TextOut takes the top left corner.
void Label(CDC* pDC, const char* pszText, double x, double y)
{
    const CSize size = pDC->GetTextExtent(pszText, static_cast<int>(std::strlen(pszText)));
    pDC->TextOut(Px(x) - size.cx / 2, Px(y) - size.cy / 2, pszText, static_cast<int>(std::strlen(pszText)));
}

// The measure of a horizontal span above (dOut < 0) or below (dOut > 0) the line y: ticks at
// both ends and a line with a gap for its label.
void HorizontalMeasure(CDC* pDC, double x0, double x1, double y, double dOut, const char* pszLabel)
{
    // The sign of dOut turns both the ticks and the line: with y = 40 and dOut = -1 the ticks end
    // at 31 and the line lies at 35.
    Line(pDC, x0, y, x0, y + dOut * DIM_TICK);
    Line(pDC, x1, y, x1, y + dOut * DIM_TICK);
    const double yLine = y + dOut * DIM_OFFSET;
    const double xMiddle = (x0 + x1) / 2;
    // The gap is split evenly round the middle: a span from 100 to 160 gets pieces from 100 to 124
    // and from 136 to 160, with the label centred at 130.
    Line(pDC, x0, yLine, xMiddle - DIM_GAP / 2.0, yLine);
    Line(pDC, xMiddle + DIM_GAP / 2.0, yLine, x1, yLine);
    Label(pDC, pszLabel, xMiddle, yLine);
}

// The measure of a vertical span right of the line x.
void VerticalMeasure(CDC* pDC, double x, double y0, double y1, const char* pszLabel)
{
    Line(pDC, x, y0, x + DIM_TICK, y0);
    Line(pDC, x, y1, x + DIM_TICK, y1);
    const double xLine = x + DIM_OFFSET;
    const double yMiddle = (y0 + y1) / 2;
    Line(pDC, xLine, y0, xLine, yMiddle - DIM_GAP / 2.0);
    Line(pDC, xLine, yMiddle + DIM_GAP / 2.0, xLine, y1);
    Label(pDC, pszLabel, xLine, yMiddle);
}

// A ball's tip may be wider than its shank, so the wider of the two sets the scale; for the other
// types W1 is taken as the full width.
double BoxWidth(int nType, double dW1, double dW2)
{
    return nType == KNIFE_BALL ? std::max(dW1, dW2) : dW1;
}

// Gives the tool's whole height in millimetres. dAorH1 is read as an angle for the two cone types
// and as a height for the others. 0 comes back for an unknown type or an impossible cone angle,
// and DrawKnifeShape then draws no outline.
double BoxHeight(int nType, double dW1, double dAorH1, double dW2, double dH2)
{
    switch (nType) {
    case KNIFE_POINTED:
        return ConeDepth(dW1, dAorH1);
    case KNIFE_FLAT_POINTED:
        // Cutting the tip off flat leaves the slope of the sides alone, so the depth is that of a
        // whole cone as wide as what W1 has over W2: for W1 = 6 and W2 = 2, a cone 4 wide.
        return ConeDepth(dW1 - dW2, dAorH1);
    case KNIFE_STRAIGHT:
        return dAorH1;
    case KNIFE_BALL:
        return dAorH1 + dH2;
    default:
        return 0.0;
    }
}

// The round tip: the arc of the circle through the chord's ends whose lowest point is the tip.
void BallTip(CDC* pDC, const ShapeFrame& f, double dW2, double dH1)
{
    // The radius below divides by H1, so a flat tip has to leave before it.
    if (dW2 <= KNIFE_TINY || dH1 <= KNIFE_TINY)
        return;
    // Radius of the circle from its chord W2 and the arc's height H1: W2 = 6 and H1 = 1 give 36 /
    // 8 + 0.5 = 5, while H1 = 3 gives 1.5 + 1.5 = 3, a half circle.
    const double dRadius = (dW2 * dW2 / (8 * dH1) + dH1 / 2) * f.dScale;
    const double yCentre = f.dBottom - dRadius;
    const double yChord = f.dBottom - dH1 * f.dScale;
    const double dHalf = dW2 * f.dScale / 2;
    const RECT circle = {Px(f.dCentre - dRadius), Px(yCentre - dRadius), Px(f.dCentre + dRadius),
                         Px(yCentre + dRadius)};
    // Counter-clockwise on the screen from the left end runs down through the tip.
    pDC->Arc(&circle, {Px(f.dCentre - dHalf), Px(yChord)}, {Px(f.dCentre + dHalf), Px(yChord)});
}

// Needs a frame scaled from the same dimensions. H2 is not passed because the ball's shank fills
// whatever the frame leaves above the chord.
void Outline(CDC* pDC, const ShapeFrame& f, int nType, double dW1, double dAorH1, double dW2)
{
    const double dHalf1 = dW1 * f.dScale / 2;
    const double dHalf2 = dW2 * f.dScale / 2;
    const double xLeft = f.dCentre - dHalf1;
    const double xRight = f.dCentre + dHalf1;
    switch (nType) {
    case KNIFE_POINTED:
        Line(pDC, xLeft, f.dTop, f.dCentre, f.dBottom);
        Line(pDC, f.dCentre, f.dBottom, xRight, f.dTop);
        break;
    case KNIFE_FLAT_POINTED:
    case KNIFE_STRAIGHT: {
        // A straight tool is drawn as the flat cone with equal ends; its W2 is ignored.
        const double dBottomHalf = nType == KNIFE_STRAIGHT ? dHalf1 : dHalf2;
        Line(pDC, xLeft, f.dTop, xRight, f.dTop);
        Line(pDC, xRight, f.dTop, f.dCentre + dBottomHalf, f.dBottom);
        Line(pDC, f.dCentre + dBottomHalf, f.dBottom, f.dCentre - dBottomHalf, f.dBottom);
        Line(pDC, f.dCentre - dBottomHalf, f.dBottom, xLeft, f.dTop);
        break;
    }
    case KNIFE_BALL: {
        // H1 of a ball is measured up from the tip: with a scale of 10, top at 20, H1 = 2 and H2 =
        // 5, the bottom is at 90 and the chord at 70, which leaves 50 pixels for H2.
        const double yChord = f.dBottom - dAorH1 * f.dScale;
        Line(pDC, xLeft, f.dTop, f.dCentre - dHalf2, yChord);
        Line(pDC, xRight, f.dTop, f.dCentre + dHalf2, yChord);
        Line(pDC, f.dCentre - dHalf2, yChord, f.dCentre + dHalf2, yChord);
        BallTip(pDC, f, dW2, dAorH1);
        break;
    }
    default:
        break;
    }
}

void Dimensions(CDC* pDC, const ShapeFrame& f, int nType, double dW1, double dAorH1, double dW2)
{
    const double xLeft = f.dCentre - dW1 * f.dScale / 2;
    const double xRight = f.dCentre + dW1 * f.dScale / 2;
    // The ball's vertical measures stand right of the widest part, so a tip wider than the shank
    // does not run through them.
    const double xOuter = f.dCentre + BoxWidth(nType, dW1, dW2) * f.dScale / 2;
    HorizontalMeasure(pDC, xLeft, xRight, f.dTop, -1.0, "W1");
    if (nType == KNIFE_BALL) {
        const double yChord = f.dBottom - dAorH1 * f.dScale;
        HorizontalMeasure(pDC, f.dCentre - dW2 * f.dScale / 2, f.dCentre + dW2 * f.dScale / 2, yChord, 1.0, "W2");
        VerticalMeasure(pDC, xOuter, f.dTop, yChord, "H2");
        VerticalMeasure(pDC, xOuter, yChord, f.dBottom, "H1");
        return;
    }
    // For a cone this H1 is the depth worked out from the angle, since dAorH1 holds the angle
    // itself; the measure therefore uses the frame's ends and not that value.
    VerticalMeasure(pDC, xRight, f.dTop, f.dBottom, "H1");
    if (nType == KNIFE_FLAT_POINTED)
        HorizontalMeasure(pDC, f.dCentre - dW2 * f.dScale / 2, f.dCentre + dW2 * f.dScale / 2, f.dBottom, 1.0, "W2");
    if (nType == KNIFE_STRAIGHT)
        return;
    // The angle between the axis and the right side, a quarter of the drawn height round the
    // corner where the side meets the tip.
    const double xCorner = f.dCentre + (nType == KNIFE_FLAT_POINTED ? dW2 * f.dScale / 2 : 0.0);
    const double dRadius = (f.dBottom - f.dTop) / 4;
    // Measured from the vertical axis, hence the horizontal distance comes first: 30 pixels across
    // and 30 up give 45 degrees.
    const double dSlope = std::atan2(xRight - xCorner, f.dBottom - f.dTop);
    const RECT circle = {Px(xCorner - dRadius), Px(f.dBottom - dRadius), Px(xCorner + dRadius),
                         Px(f.dBottom + dRadius)};
    const POINT onSide = {Px(xCorner + dRadius * std::sin(dSlope)), Px(f.dBottom - dRadius * std::cos(dSlope))};
    const POINT onAxis = {Px(xCorner), Px(f.dBottom - dRadius)};
    // Arc runs counter-clockwise by default, from the right side up to the axis. With the two
    // points swapped it would draw the rest of the circle.
    pDC->Arc(&circle, onSide, onAxis);
    Label(pDC, "A", xCorner + dRadius * std::sin(dSlope / 2), f.dBottom - dRadius * 1.5);
}

void GrowRect(CDC* pDC, RECT rect, int nBy)
{
    pDC->Rectangle(rect.left - nBy, rect.top - nBy, rect.right + nBy, rect.bottom + nBy);
}

// Lets CGraveRingArray fill the sample rectangle in the given mode and draws the lines it returns,
// in pixel coordinates throughout.
void SweepSample(CDC* pDC, const RECT& sample, int nMode)
{
    CGraveRingArray rings;
    rings.SetGraveStyle(nMode);
    CRingArray source;
    CDRect rect(static_cast<double>(sample.left), static_cast<double>(sample.top), static_cast<double>(sample.right),
                static_cast<double>(sample.bottom));
    source.Add(rect, nullptr);
    rings.Add(source);
    CDPointArray points;
    CWordArray counts;
    rings.GetDrawLines(nullptr, points, counts, SAMPLE_SWEEP, SAMPLE_SWEEP, 1, 2);
    INT_PTR nFirst = 0;
    // The points of all lines lie in one list and counts tells how many belong to each: counts of
    // 2 and 3 mean points 0 to 1, then 2 to 4. The inner loop also checks the list's end, so
    // counts that add up to more cannot read past it.
    for (INT_PTR i = 0; i < counts.GetSize(); ++i) {
        const INT_PTR n = counts[i];
        for (INT_PTR k = 0; k < n && nFirst + k < points.GetSize(); ++k) {
            const CDPoint& p = points[nFirst + k];
            if (k == 0)
                pDC->MoveTo(Px(p.x), Px(p.y));
            else
                pDC->LineTo(Px(p.x), Px(p.y));
        }
        nFirst += n;
    }
}

void ShrinkingRings(CDC* pDC, RECT rect)
{
    InflateRect(&rect, SAMPLE_GROWTH, SAMPLE_GROWTH);
    // Each pass takes 4 pixels off the width and the height, so the loop ends: a sample 40 pixels
    // square starts at 50 and draws 13 rings, the last 2 wide.
    while (rect.right - rect.left > 1 && rect.bottom - rect.top > 1) {
        pDC->Rectangle(&rect);
        InflateRect(&rect, -SAMPLE_RING_STEP, -SAMPLE_RING_STEP);
    }
}

void CornerStrokes(CDC* pDC, RECT rect)
{
    // Shrinking by the same amount as the strokes are long makes them end on the corners of the
    // sample as passed in.
    InflateRect(&rect, -SAMPLE_GROWTH, -SAMPLE_GROWTH);
    pDC->Rectangle(&rect);
    Line(pDC, rect.left, rect.top, rect.left - SAMPLE_GROWTH, rect.top - SAMPLE_GROWTH);
    Line(pDC, rect.right, rect.top, rect.right + SAMPLE_GROWTH, rect.top - SAMPLE_GROWTH);
    Line(pDC, rect.right, rect.bottom, rect.right + SAMPLE_GROWTH, rect.bottom + SAMPLE_GROWTH);
    Line(pDC, rect.left, rect.bottom, rect.left - SAMPLE_GROWTH, rect.bottom + SAMPLE_GROWTH);
}

} // namespace knifeshape

// The field dA serves both meanings, angle or H1, and BoxHeight chooses by the type. The tool is
// not changed, though it is taken by a plain reference.
double GetMaxHeight(tagGRAVEKNIFEPARA& tool)
{
    return knifeshape::BoxHeight(tool.nType, tool.dW1, tool.dA, tool.dW2, tool.dH2);
}

void DrawKnifeShape(CDC* pDC, const RECT& item, int nType, double dW1, double dAorH1, double dW2, double dH2,
                    BOOL bDimensions)
{
    using namespace knifeshape;
    {
        // Clearing comes before the size test, so a tool without a size leaves a blank item and
        // not the previous picture.
        SelectedPen clear(*pDC, PS_SOLID, SHAPE_CLEAR_PEN, RGB(255, 255, 255));
        pDC->Rectangle(&item);
    }
    pDC->SetBkMode(TRANSPARENT);
    const double dBoxWidth = BoxWidth(nType, dW1, dW2);
    // The test that follows is written as "not greater", which also stops a size that is not a
    // number, before the divisions by width and height.
    const double dBoxHeight = BoxHeight(nType, dW1, dAorH1, dW2, dH2);
    // A tool without a size has no picture.
    if (!(dBoxWidth > KNIFE_TINY) || !(dBoxHeight > KNIFE_TINY))
        return;
    const double dItemWidth = item.right - item.left;
    const double dItemHeight = item.bottom - item.top;
    ShapeFrame frame;
    // The tighter direction decides: a box of 6 by 3 in an item of 120 by 90 allows 20 and 30, so
    // the scale is 13.33 and the tool becomes 80 by 40 pixels, from 25 to 65 in height.
    frame.dScale = SHAPE_FILL * std::min(dItemWidth / dBoxWidth, dItemHeight / dBoxHeight);
    frame.dCentre = item.left + dItemWidth / 2;
    frame.dTop = item.top + (dItemHeight - dBoxHeight * frame.dScale) / 2;
    frame.dBottom = frame.dTop + dBoxHeight * frame.dScale;
    {
        SelectedPen red(*pDC, PS_SOLID, 1, SHAPE_RED);
        Outline(pDC, frame, nType, dW1, dAorH1, dW2);
    }
    if (!bDimensions)
        return;
    SelectedPen blue(*pDC, PS_SOLID, 1, SHAPE_BLUE);
    Dimensions(pDC, frame, nType, dW1, dAorH1, dW2);
}

void DrawKnifeShape(DRAWITEMSTRUCT* lpDrawItemStruct, int nType, double dW1, double dAorH1, double dW2, double dH2)
{
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    DrawKnifeShape(&dc, lpDrawItemStruct->rcItem, nType, dW1, dAorH1, dW2, dH2, TRUE);
}

// Modes 0 to 3 show real sweeps, 4 to 6 fixed figures; another number leaves the bare frame.
void DrawGraveSample(CDC* pDC, const RECT& item, int nMode)
{
    using namespace knifeshape;
    graveoutdrawing::DrawRaisedFrame(*pDC, item);
    pDC->SetBkMode(TRANSPARENT);
    {
        SelectedPen black(*pDC, PS_SOLID, 1, RGB(0, 0, 0));
        pDC->Rectangle(item.left + SAMPLE_INSET, item.top + SAMPLE_INSET, item.right - SAMPLE_INSET,
                       item.bottom - SAMPLE_INSET);
    }
    RECT sample = item;
    InflateRect(&sample, -SAMPLE_MARGIN, -SAMPLE_MARGIN);
    SelectedPen red(*pDC, PS_SOLID, 1, SHAPE_RED);
    // Rectangle fills its inside with the selected brush; the hollow one leaves only red outlines
    // on the background. The old brush is put back before returning.
    const HGDIOBJ hOldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
    if (nMode >= 0 && nMode <= 3) {
        SweepSample(pDC, sample, nMode);
    } else if (nMode == 4) {
        GrowRect(pDC, sample, SAMPLE_GROWTH);
        pDC->Rectangle(&sample);
    } else if (nMode == 5) {
        ShrinkingRings(pDC, sample);
    } else if (nMode == 6) {
        CornerStrokes(pDC, sample);
    }
    pDC->SelectObject(hOldBrush);
}

void DrawGraveSample(DRAWITEMSTRUCT* lpDrawItemStruct, int nMode)
{
    graveoutdrawing::ItemDC dc(lpDrawItemStruct);
    DrawGraveSample(&dc, lpDrawItemStruct->rcItem, nMode);
}

// Refills the combo and ids together, so calling it again does not pile up entries.
void ResetknifeSet(CComboBox& combo, CWordArray& ids, int nKnifeID)
{
    combo.ResetContent();
    ids.RemoveAll();
    CStringArray names;
    GetAllKnifeName(names, ids);
    // An id that is not found selects the first entry. With no tools at all, the selection call
    // fails and nothing is selected.
    int nChosen = 0;
    for (INT_PTR i = 0; i < names.GetSize() && i < ids.GetSize(); ++i) {
        tagGRAVEKNIFEPARA tool = {};
        GetGraveKnifePara(ids[i], tool);
        const int nItem = combo.AddString(names[i]);
        // The item data carries the tool's colour. Going through the unsigned 32-bit COLORREF
        // keeps a negative number from spreading its sign over a 64-bit DWORD_PTR.
        combo.SetItemData(nItem, static_cast<DWORD_PTR>(static_cast<COLORREF>(tool.nColor)));
        if (ids[i] == nKnifeID)
            nChosen = nItem;
    }
    combo.SetCurSel(nChosen);
}
