// The outline of the first selected element bent into a new shape: one of the preset art shapes,
// or a cylinder, frustum, ball or ring envelope. The result is a new graph that replaces the
// source unless the dialog keeps it.
#include "Vexlor6View.h"

#include "Vexlor6Doc.h"

#include <geomstore/FigureEnvelope.h>
#include <geomstore/RingArray.h>
#include <panelkit/DlgArcTrans.h>
#include <panelkit/EnvelopeDialogs.h>

#include <algorithm>

namespace {

// The dialog's preview: its source rings mapped with its present values.
void PreviewEnvelope(CDlgTransCyliner& dialog)
{
    tagTRANSCOMPLEXPARA para = {};
    dialog.GetDstTransComplexPara(para);
    dialog.m_DstRings.RemoveAll();
    dialog.m_DstRings.Add(dialog.m_SrcRings);
    dialog.m_DstRings.ChangeComplex(&para);
}

} // namespace

void CVexlor6View::ReplaceByTransformed(int nID, int bKeepSource, CRingArray& result, const CDRect& source)
{
    const int nBefore = StartUndoStep();
    if (!bKeepSource)
        RemoveRecorded(nID);
    AddRecordedGraph(result, nullptr);
    EndUndoStep(nBefore);
    CDRect area;
    area.UnionRect(source, result.GetOutRect());
    Refresh(2, &area);
}

void CVexlor6View::RunEnvelope(CDlgTransCyliner& dialog, const std::function<void(double, double)>& preset)
{
    if (!HasSelection())
        return;
    const int nID = Pool().GetSelEleID(0);
    Pool().GetRealPureGraphRing(dialog.m_SrcRings, nID);
    const CDRect source = dialog.m_SrcRings.GetOutRect();
    preset(source.right - source.left, source.bottom - source.top);
    PreviewEnvelope(dialog);
    if (dialog.DoModal() == IDCANCEL)
        return;
    PreviewEnvelope(dialog);
    ReplaceByTransformed(nID, dialog.m_nKeepSource, dialog.m_DstRings, source);
}

void CVexlor6View::OnArtTrans()
{
    if (!HasSelection())
        return;
    CDlgArcTrans dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    const int nID = Pool().GetSelEleID(0);
    CRingArray rings;
    Pool().GetRealPureGraphRing(rings, nID);
    CRingArray result;
    rings.ChangeArt(result, dialog.m_nType - 1, dialog.m_dRatio, dialog.m_dAmplitude);
    ReplaceByTransformed(nID, dialog.m_nKeepSource, result, rings.GetOutRect());
}

void CVexlor6View::OnTransCylinder()
{
    CDlgTransCyliner dialog(this);
    RunEnvelope(dialog, [&](double w, double h) {
        dialog.m_dFirst = w / 2.0;
        dialog.m_dSecond = h;
        dialog.m_dThird = 90.0;
    });
}

void CVexlor6View::OnTransFrustum()
{
    CDlgTransYT dialog(this);
    RunEnvelope(dialog, [&](double, double h) {
        dialog.m_dFirst = h;
        dialog.m_dSecond = h;
        dialog.m_dThird = 180.0;
        dialog.m_dFourth = 60.0;
    });
}

void CVexlor6View::OnTransBall()
{
    CDlgTransBall dialog(this);
    RunEnvelope(dialog, [&](double, double h) {
        dialog.m_dFirst = h;
        dialog.m_dSecond = 90.0;
        dialog.m_dThird = 90.0;
    });
}

void CVexlor6View::OnTransRing()
{
    CDlgTransRing dialog(this);
    RunEnvelope(dialog, [&](double w, double h) {
        dialog.m_dFirst = 0.0;
        dialog.m_dSecond = -180.0;
        dialog.m_dThird = std::min(w, h);
        dialog.m_dFourth = std::max(w, h);
        dialog.m_nCounterClock = 1;
    });
}

// The perspective transform has no dialog here: it is a tool of the main window.
void CVexlor6View::OnTransPerspective()
{
}
