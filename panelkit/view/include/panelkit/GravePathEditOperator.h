#pragma once
// The engraving path editor: the node editor on the machining paths that the engraving
// preparation computed for one element. A click picks a group (the paths of one region of one
// record); the group's paths become the editor's rings, where a closed path's start can move,
// paths can be reversed, cut with a gap and put in another order, knot by knot as in the node
// editor, with its undo. The paths go back into the record when the group is saved or the
// tool ends, and only when they were changed. The records belong to the engraving manager.
#include <panelkit/KnotEditOperator.h>

#include <classlib/Array.h>
#include <classlib/Object.h>
#include <geomath/DPoint.h>

struct tagGRAVEDATA;

class PANELKIT_API CGravePathEditOperator : public CKnotEditOperator {
public:
    CGravePathEditOperator();
    CGravePathEditOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~CGravePathEditOperator() override;

    // The element's records, in order; they stay the engraving manager's.
    void SetInitGravePathData(CObArray& records);

    void OnLButtonDown(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnMouseMove(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnLButtonUp(CShowView* pView, UINT nFlags, CDPoint point) override;
    void OnPaint(CDC* pDC, CDRect clip) override;
    void EndOperator(int nFromOutside) override;

    void SelectPath() override;
    void DefineStart() override;
    void Reverse() override;
    void SplitPath(double dLength) override;
    void SortPath() override;
    void SavePath() override;
    int CanbeSlctPath() override;
    int CanbeDefineStart() override;
    int CanbeGravePathEdit() override;
    int CanbeSave() override;

    // The distance from the point to the nearest path of the record, with that path's group;
    // a record without a path to measure is infinitely far.
    double GetNearGravePath(CDPoint point, tagGRAVEDATA* pData, int& nGroup);
    // Loads the paths of one group of one record into the editor.
    void SetCurrPathEdit(int nRecord, int nGroup);
    // Writes the edited paths back into the record in place of the group's paths.
    void ResetGraveData(tagGRAVEDATA* pData);
    // Trims the path by half the gap at either end; a path not longer than the gap empties.
    static void MinusLength(CFigureArray& path, double dGap);

    int GetCurrRecord() const { return m_nCurrRecord; }
    int GetCurrGroup() const { return m_nCurrGroup; }

protected:
    // The order the path order dialog gives for n paths; 0 when the user cancelled.
    virtual int AskPathOrder(int nPaths, CWordArray& order);

    CObArray m_GraveDatas;
    int m_nCurrRecord;
    int m_nCurrGroup;

private:
    int IsEditing() const { return m_RingArray.GetRingNumbers() > 0 ? 1 : 0; }
    tagGRAVEDATA* CurrentRecord() const;
    // After every change: no selection, no command in progress, the view refreshed.
    void ResetAfterChange();
    // Writes the current group back when its paths differ from what was loaded; 1 when it did.
    int WriteBackChanges();
    void ResetRingData(tagGRAVEDATA* pData);
    void ResetPathData(tagGRAVEDATA* pData);
    // The depth of a point of an edited 3D path: where it lies on a path of the group as
    // loaded, the depth there; elsewhere the record's depth. nNear carries the last segment
    // found, so that a path that crosses another keeps to its own.
    double DepthAt(const CDPoint& point, double dDefault, INT_PTR& nNear) const;

    // The group's paths as they were loaded, to tell whether anything changed.
    CRingArray m_LoadedRings;
    // The 3D paths of the group that became rings, as loaded, and the indexes of those paths.
    CArray<C3DDPoint, const C3DDPoint&> m_GroupPoints;
    CWordArray m_GroupCounts;
    CDWordArray m_LoadedPaths;
};
