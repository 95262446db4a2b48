#pragma once
// The view history of one design view: a ring of the recent show scales and client
// origins, stepped back and forth by the previous-view and next-view commands.
#include <panelkit/PanelkitApi.h>

#include <geomath/DPoint.h>

#include <windows.h>

class PANELKIT_API CUndoViewSize {
public:
    CUndoViewSize();
    ~CUndoViewSize();
    CUndoViewSize(const CUndoViewSize&) = delete;
    CUndoViewSize& operator=(const CUndoViewSize&) = delete;

    // Stores the view after the current one; the entries after it are given up.
    void AddANewViewSize(double dScale, CDPoint origin);
    // Step back or forward; the caller's values are overwritten only by an entry whose
    // scale is above 0.00001.
    void DoUndo(double& dScale, CDPoint& origin);
    void DoRedo(double& dScale, CDPoint& origin);
    int CanUndo() const;
    int CanRedo() const;

private:
    int OldestIndex() const;
    void WriteEntry(int nIndex, double& dScale, CDPoint& origin) const;

    int m_nCapacity;
    double* m_pScales;
    CDPoint* m_pOrigins;
    int m_nNewest;
    int m_nOldest;
    int m_nCurrent;
    HGLOBAL m_hOrigins;
};
