#pragma once
// The node editor: reshapes the outlines of one element knot by knot. It holds a copy of
// the outlines, a selection of knots and segments, the state of the mouse gesture and a
// ring of undo snapshots of its own; nothing reaches the document until the tool ends,
// when the outlines come back as one new element in the undo step the starter opened.
// The main program enables each node command by its Canbe test, passes the command id to
// SetCurrOperatorID and then calls the command. The engraving path editor derives from it
// and fills the path operations that are empty here.
#include <panelkit/BaseEditOperator.h>
#include <panelkit/KnotPoint.h>

#include <classlib/Array.h>
#include <geomstore/CorrespondingCollect.h>

#include <functional>

// Node commands.
enum : UINT {
    ID_KNOT_AUTOCLOSE = 32798,
    ID_KNOT_EXTEND = 32800,
    ID_KNOT_ADD = 32842,
    ID_KNOT_DELETE = 32843,
    ID_KNOT_JOIN = 32844,
    ID_KNOT_SPLIT = 32845,
    ID_KNOT_TOLINE = 32846,
    ID_KNOT_TOCURVE = 32847,
    ID_KNOT_SMOOTH = 32848,
    ID_KNOT_SHARP = 32849,
    ID_KNOT_SYMMETRY = 32850,
    ID_KNOT_AUTODELETE = 32984,
    ID_KNOT_SUBPATH = 32985,
    ID_KNOT_ZOOM = 32986,
    ID_KNOT_ROTATE = 32987,
    ID_KNOT_ALIGN = 32988,
    ID_KNOT_JOINBYLINE = 32989,
    ID_KNOT_HVLINE = 33099,
    ID_KNOT_ROUNDANGLE = 33114,
    ID_KNOT_ACUTEANGLE = 33115,
    ID_KNOT_MINUSPT = 33161,
    ID_KNOT_CUT = 33162,
    ID_KNOT_AUTOSMOOTH = 33175,
    ID_PATH_SELECT = 34000,
    ID_PATH_DEFINESTART = 34001,
    ID_PATH_REVERSE = 34002,
    ID_PATH_SPLIT = 34003,
    ID_PATH_SORT = 34004,
    ID_PATH_SAVE = 34005,
    ID_KNOT_FREEHAND = 34026,
    ID_KNOT_SELECTMODE = 34027
};

// Rules for the opposite control point when a control point is dragged.
enum { SMOOTH_SHARP = 0, SMOOTH_SMOOTH = 1, SMOOTH_SYMMETRY = 2 };
// Modes of the editor.
enum { KNOTDRAW_SELECT = 0, KNOTDRAW_FREEHAND = 1 };
// How the radius of a rounded corner is given.
enum { ROUND_ABSOLUTE = 0, ROUND_PERCENT = 1, ROUND_ERROR = 2 };

class PANELKIT_API CKnotEditOperator : public CBaseEditOperator {
public:
    CKnotEditOperator();
    CKnotEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~CKnotEditOperator() override;

    // The tool base's slots.
    void OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnMouseMove(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnLButtonUp(CShowView* pView, UINT nFlags, CDPoint point) override;
    int OnRButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnKeyDown(CShowView* pView, UINT nChar, UINT nFlags) override;
    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    int CanbeChangeView() override;
    void EndOperator(int nFromOutside) override;

    // The editor's own slots, in this order.
    virtual void DrawUnSelEnd(CDC* pDC, CDRect& clip, CDPoint point);
    virtual void DrawSelPoint(CDC* pDC, CDRect& clip, CDPoint point, double dSize);
    virtual void DrawKnotPoint(CDC* pDC, CDRect& clip);
    virtual void DrawFirstPartCtrlFig(CDC* pDC, CDRect& clip, tagFIGURE& figure);
    virtual void DrawLastPartCtrlFig(CDC* pDC, CDRect& clip, tagFIGURE& figure);
    // Appends the knot numbers of the ring's selected knots in selection order; returns 1.
    virtual int GetSelEndIndex(int nRing, CWordArray& list);
    virtual int IsSelEnd(int nKnot, CWordArray& list);
    // Engraving path operations: empty here.
    virtual void SelectPath();
    virtual void DefineStart();
    virtual void Reverse();
    virtual void SplitPath(double dLength);
    virtual void SortPath();
    virtual void SavePath();
    virtual int CanbeSlctPath();
    virtual int CanbeDefineStart();
    virtual int CanbeGravePathEdit();
    virtual int CanbeSave();

    // The first snapshot is taken here; without rings the editor starts drawing freehand.
    void SetInitRingArray(CRingArray& rings) override;
    void ChangeDrawStatus(int nStatus) { drawStatus = nStatus; }
    int GetDrawStatus() const { return drawStatus; }

    // Hit test of a page point: the point kind, with the ring, the figure and the point hit.
    int GetPointRealPos(CDPoint point, int& nRing, int& nFig, CDPoint& out);
    int GetPrevFig(tagKNOTPOINT knot);
    int GetNextFig(tagKNOTPOINT knot);
    // Selection by a rubber band and by a click; the flags are the mouse message's.
    void ResetSlctKnots(CDRect& rect, int nFlags);
    void ResetSlctKnots(tagKNOTPOINT knot, int nFlags);

    // Drawing on a client DC of the view; drawn twice, each leaves the screen as it was.
    void DrawFig(CDC* pDC, CDRect& clip, int nRing, int nFig);
    void DrawRelativeFigs(int nRing, int nPrev, int nFig, int nNext, int nMode);
    void DrawSlctRect(CDPoint from, CDPoint to);

    // Moves the selected knots, or a selected segment, by the offset (the arrow keys).
    void MoveKnot(CDPoint& offset);
    // Makes the figure a Bezier through the point at the curve parameter.
    static void MoveFigToPassPoint(tagFIGURE& figure, CDPoint& point, double dPara);

    // Adding, deleting, splitting and joining.
    int CanbeAddKnot();
    int CanbeSplit();
    int CanbeDeleteKnot();
    int CanbeJoin();
    int CanbeJoinByAddLine();
    void AddKnot();
    void DeleteKnot();
    void Split();
    void Join();
    void JoinByAddLine();
    int GetSelPartKnot(int nRing, tagKNOTPOINT& knot, int& nIndex);
    static void QuitSortIntArray(CWordArray& list);

    // Segment kinds and knot kinds.
    int CanbeLine();
    int CanbeCurve();
    int CanbeSharp();
    int CanbeSmooth();
    int CanbeSymmetry();
    void SetSmoothStatus(int nStatus);
    int GetSmoothStatus() const { return smoothStatus; }
    void ChangeToLine();
    void ChangeToCurve();
    void ChangeToHVLine();

    // Extending, cutting and point reduction: started by a command, completed by a click.
    int CanbeExtend();
    int CanbeCut();
    int CanbeMinusPt();
    void Extend();
    void Cut();
    void MinusPt();
    void DoExtendPt(tagKNOTPOINT& clicked);
    void DoCutPt(tagKNOTPOINT& clicked);
    void DoMinusPt(tagKNOTPOINT& clicked);
    void DoAllMinus();

    // Alignment, corners, closing and smoothing.
    int CanbeZoom();
    int CanbeAlign();
    int CanbeRotate();
    int CanbeAutoClose();
    int CanbeAutoSmooth();
    void Align();
    void RoundAngle();
    void AcuteAngle();
    void AutoClose();
    void AutoSmooth();
    void Zoom();
    void Rotate();
    int CanbeAutoDelete();
    int CanbeGetSubPath();
    void AutoDelete();
    void GetSubPath();

    // The parameters of the commands that ask for them, with the dialogs' defaults; the
    // Ask... step of each command is where its dialog runs.
    int m_nAlignDirect;
    int m_nRoundMode;
    double m_dRoundRadius;
    double m_dRoundPercent;
    double m_dRoundError;
    double m_dReduceError;
    double m_dSmoothAngle;
    double m_dSmoothError;

protected:
    CKnotEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator, int nUndoSize);

    // The outlines.
    int IsRingClosed(int nRing) const;
    tagFIGURE Fig(int nRing, int nFig) const { return m_RingArray.GetFigure(nRing, nFig); }
    void SetFig(int nRing, int nFig, const tagFIGURE& figure) { m_RingArray.SetFigure(nRing, nFig, figure); }
    int IsValidRecord(const tagKNOTPOINT& knot) const;
    // The ring's selected knot numbers that exist, ascending, each once.
    void GetRingKnots(int nRing, CWordArray& list);
    // The ring's selection records, in selection order.
    void GetRingRecords(int nRing, CDWordArray& records);
    // A snapshot, then the new set in place of the outlines.
    void ReplaceRings(CRingArray& rings);

    // The selection. Clearing forgets the records; emptying also forgets the press and hover.
    void ClearSelection();
    void EmptySelection();
    int AddSlctRecord(const tagKNOTPOINT& knot);

    // Every undo and redo step empties the selection.
    void OnUndoStep() override;
    void SendRefresh(WPARAM wKind);
    void SetDocModified();
    // The command's parameters from its dialog; 0 when the user cancels.
    virtual int AskAlignPara();
    virtual int AskRoundPara();
    virtual int AskReducePara();
    virtual int AskSmoothPara();

    // The pieces of a ring cut at its selected knots, or else at its selected point on a
    // segment, each handed to take in order; a closed ring cut once opens by a tolerance at
    // the cut. 0 when the ring has neither, and nothing is handed over.
    int CutRingPieces(int nRing, const std::function<void(CFigureArray& piece)>& take);
    // Join (0) or join by a line (1).
    void JoinEnds(int bByLine);
    // The selected records that name existing segments: rings in order, each ring's
    // records in selection order.
    void GetSelectedRecords(CArray<tagKNOTPOINT, tagKNOTPOINT&>& records);
    int HasSelectedSegment(short nType);
    // How many knot numbers the rings' selections list.
    int CountSelEnds();
    // Each selected segment of the one type made the other by the change.
    void ChangeSegmentType(short nFrom, void (*change)(tagFIGURE& figure));
    // The outlines rebuilt with every ring that has a selection record replaced by what the
    // refit makes of its figures.
    void RefitSelectedRings(CRingArray& result, void (*refit)(CKnotEditOperator& editor, CFigureArray& out,
                                                              CFigureArray& figs, int bClosed));

    // Mouse protocol.
    void DragTo(CDPoint point);
    void FinishStroke();
    void SelectOnRelease(UINT nFlags);
    void HoverAt(CDPoint point);

    CKnotPointCollect slctKnots;
    CCorrespondingCollect slctIndex;
    CDPoint downPoint;
    CDPoint lastPoint;
    int buttonDown;
    tagKNOTPOINT pressKnot;
    tagKNOTPOINT hoverKnot;
    double pressPara;
    int smoothStatus;
    int drawStatus;
    CArray<CDPoint, CDPoint> strokePoints;
};
