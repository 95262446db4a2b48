// Node commands that change the kind of segments and the corners at knots, and the rule for
// dragged control points.
#include <panelkit/KnotEditOperator.h>

#include <cmath>

void CKnotEditOperator::GetSelectedRecords(CArray<tagKNOTPOINT, tagKNOTPOINT&>& records)
{
    records.RemoveAll();
    CDWordArray indices;
    for (int r = 0; r < m_RingArray.GetRingNumbers(); ++r) {
        GetRingRecords(r, indices);
        for (INT_PTR i = 0; i < indices.GetSize(); ++i) {
            tagKNOTPOINT knot = slctKnots[static_cast<int>(indices[i])];
            if (IsValidRecord(knot))
                records.Add(knot);
        }
    }
}

int CKnotEditOperator::HasSelectedSegment(short nType)
{
    CArray<tagKNOTPOINT, tagKNOTPOINT&> records;
    GetSelectedRecords(records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        if (Fig(records[i].ring, records[i].fig).nType == nType)
            return 1;
    }
    return 0;
}

int CKnotEditOperator::CanbeLine()
{
    return HasSelectedSegment(FIGURE_BEZIER);
}

int CKnotEditOperator::CanbeCurve()
{
    return HasSelectedSegment(FIGURE_LINE);
}

int CKnotEditOperator::CanbeSharp()
{
    return smoothStatus != SMOOTH_SHARP ? 1 : 0;
}

int CKnotEditOperator::CanbeSmooth()
{
    return smoothStatus != SMOOTH_SMOOTH ? 1 : 0;
}

int CKnotEditOperator::CanbeSymmetry()
{
    return smoothStatus != SMOOTH_SYMMETRY ? 1 : 0;
}

void CKnotEditOperator::SetSmoothStatus(int nStatus)
{
    smoothStatus = nStatus < SMOOTH_SHARP ? SMOOTH_SHARP : nStatus > SMOOTH_SYMMETRY ? SMOOTH_SYMMETRY : nStatus;
}

void CKnotEditOperator::ChangeSegmentType(short nFrom, void (*change)(tagFIGURE& figure))
{
    AddUndo();
    CArray<tagKNOTPOINT, tagKNOTPOINT&> records;
    GetSelectedRecords(records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        tagFIGURE f = Fig(records[i].ring, records[i].fig);
        if (f.nType != nFrom)
            continue;
        change(f);
        SetFig(records[i].ring, records[i].fig, f);
    }
    SendRefresh(1);
    SetDocModified();
}

// Only the type changes: a line keeps the control points it ignores.
void CKnotEditOperator::ChangeToLine()
{
    ChangeSegmentType(FIGURE_BEZIER, [](tagFIGURE& f) { f.nType = FIGURE_LINE; });
}

// Control points at the thirds of the chord keep the straight shape.
void CKnotEditOperator::ChangeToCurve()
{
    ChangeSegmentType(FIGURE_LINE, [](tagFIGURE& f) {
        f.nType = FIGURE_BEZIER;
        f.p1 = (f.p0 * 2.0 + f.p3) / 3.0;
        f.p2 = (f.p0 + f.p3 * 2.0) / 3.0;
    });
}

// Squares up the corner at the start of each selected segment: the incoming line becomes
// vertical and the outgoing one horizontal when the incoming one is at least as tall as
// it is wide, and the other way round otherwise.
void CKnotEditOperator::ChangeToHVLine()
{
    AddUndo();
    CArray<tagKNOTPOINT, tagKNOTPOINT&> records;
    GetSelectedRecords(records);
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const int r = records[i].ring;
        const int k = records[i].fig;
        const int n = m_RingArray.GetRingFigureNumber(r);
        if (k == 0 && !IsRingClosed(r))
            continue;
        const int g = k == 0 ? n - 1 : k - 1;
        tagFIGURE in = Fig(r, g);
        if (in.nType != FIGURE_LINE || Fig(r, k).nType != FIGURE_LINE)
            continue;
        const tagFIGURE out = Fig(r, k);
        const double dx = std::fabs(in.p0.x - in.p3.x);
        const double dy = std::fabs(in.p0.y - in.p3.y);
        const CDPoint corner = dy >= dx ? CDPoint(in.p0.x, out.p3.y) : CDPoint(out.p3.x, in.p0.y);
        in.p3 = corner;
        SetFig(r, g, in);
        tagFIGURE f = Fig(r, k);
        f.p0 = corner;
        SetFig(r, k, f);
    }
    SendRefresh(1);
    SetDocModified();
}
