#pragma once
// The kind set of texts (kind 2): one text set holds all text blocks of a
// document; a text element's index in set is its block id.
#include <itempool/BaseSet.h>

class ITEMPOOL_API CTextSet : public CBaseSet {
public:
    explicit CTextSet(CItemPool* pOwner);
    ~CTextSet() override;

    int GetSetType() override;
    // Resets the editing state; the blocks and characters stay.
    void ClearMyself() override;

    // A finished input-method string for the caret.
    virtual void OnChar(CView* pView, CDrawOutput* pOutput, char* text, int nArg1, int nArg2);
    using CBaseSet::OnChar;

    int IsSelected() const { return m_bSelected; }
    void SetSelected(int bSelected) { m_bSelected = bSelected; }
    int GetActiveStatus() const { return m_bActive; }
    void SetActive(int bActive) { m_bActive = bActive; }

    int m_bSelected;
    int m_bActive;
};
