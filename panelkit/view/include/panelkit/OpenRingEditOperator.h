#pragma once
// The gap-cutting tool: cut lines drawn across the outline of one element become gap
// rectangles of the current width; gaps can be selected, moved, deleted and widened, and
// OpenRing cuts them all out of the outline at once. The tool keeps an undo ring of its
// own; when it ends the outline goes back into the document as a new element, in the undo
// step the starter opened. The gap tool bar's commands set the sub-command (the mode).
#include <panelkit/BaseEditOperator.h>

#include <classlib/Array.h>

// Gap commands.
enum : UINT {
    ID_OPENRING_HORZ = 34020,
    ID_OPENRING_VERT = 34021,
    ID_OPENRING_SLANT = 34022,
    ID_OPENRING_WIDTH = 34023,
    ID_OPENRING_OPEN = 34024,
    ID_OPENRING_SELECT = 34025
};

// Modes (the sub-command); any other value is no mode.
enum { OPENRING_NONE = 0, OPENRING_HORZ = 1, OPENRING_VERT = 2, OPENRING_SLANT = 3, OPENRING_SELECT = 4 };

#pragma pack(push, 1)
struct tagOPENRINGGAP {
    CDPoint start;
    CDPoint end;
    double dWidth;
    int bSelected;
};
#pragma pack(pop)
static_assert(sizeof(tagOPENRINGGAP) == 44, "tagOPENRINGGAP is 44 bytes");

class PANELKIT_API COpenRingEditOperator : public CBaseEditOperator {
public:
    COpenRingEditOperator();
    COpenRingEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~COpenRingEditOperator() override;

    void OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnMouseMove(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnLButtonUp(CShowView* pView, UINT nFlags, CDPoint point) override;
    int OnRButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnKeyDown(CShowView* pView, UINT nChar, UINT nFlags) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    int CanbeChangeView() override;
    void EndOperator(int nFromOutside) override;

    // The first snapshot is taken here.
    void SetInitRingArray(CRingArray& rings) override;
    void SetSplitWidth(double dWidth) { m_dGapWidth = dWidth; }
    // Also gives every selected gap the width, and repaints.
    void ResetSplitWidth(double dWidth);
    void MoveSlct(UINT nChar);
    // Cuts every gap out of the outline and forgets the gaps.
    void OpenRing();

    // The gap's outline: a rectangle of its full width centred on its cut line.
    static void GetGapOutline(const tagOPENRINGGAP& gap, CRingArray& outline);
    int GetGapNumber() const { return static_cast<int>(m_Gaps.GetSize()); }
    tagOPENRINGGAP GetGap(int nIndex) const { return m_Gaps[nIndex]; }

protected:
    void DrawAllRect(CDC* pDC, CDRect& clip);
    void DrawCurrStatus(CDC* pDC, CDRect& clip);
    void Repaint();

    CArray<tagOPENRINGGAP, tagOPENRINGGAP&> m_Gaps;
    CDPoint m_StartPoint;
    CDPoint m_CurrPoint;
    int m_nHitGap;
    double m_dGapWidth;
};
