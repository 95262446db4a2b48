#pragma once
// The kind set of texts (kind 2): one text set holds all text blocks of a
// document; a text element's index in set is its block id. Blocks are divided
// into column sub-blocks, and each sub-block into the rows its layout made.
#include <itempool/BaseSet.h>
#include <itempool/TextBlock.h>
#include <itempool/TextRecords.h>
#include <itempool/WordInfoCollect.h>

#include <geomstore/CorrespondingCollect.h>
#include <geomstore/TypedCollects.h>

#include <geomath/DPoint.h>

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
    EDITINFO* GetCurrEditInfo() { return &m_CaretInfo; }
    CWordInfoCollect* GetWordInfoCollect() { return &m_WordInfo; }
    CFontMetricCollect* GetFontmetric() { return m_WordInfo.GetFontMetric(); }

    // The baseline of the block's n-th row, counted over its sub-blocks in
    // order; 0 when the block has fewer rows.
    double GetRowBasePos(int nBlock, int n);

    // Cut jobs: every sub-block of the text, row by row, into the cut set.
    void PrepareCutData(CWnd* pProgress, int nIndex, CCutGraphSet* pCutSet, tagCUTOUTPARA& para) override;
    // The rows of one sub-block: per block, per row or per character as the
    // job groups text paths, and the block's box when one is asked for.
    void PrepareSubBlockData(CWnd* pProgress, CDC* pDC, CCutGraphSet* pCutSet, int nBlock, int nBlockFlags,
                             tagCUTOUTPARA para);
    void PrepareRowData(CWnd* pProgress, CDC* pDC, CCutGraphSet* pCutSet, tagROWINFO* pRow, int nBlockFlags,
                        CMatric* pMatrix, tagCUTOUTPARA& para);
    void PrepareRowData(CWnd* pProgress, CDC* pDC, CRingArray& rings, tagROWINFO* pRow, int nBlockFlags,
                        CMatric* pMatrix, tagCUTOUTPARA& para);

    int m_bCaretShown;
    int m_nUnread;
    EDITINFO m_SelStart;
    EDITINFO m_SelEnd;
    int m_bSelected;
    EDITINFO m_CaretInfo;
    int m_bActive;
    char* m_pInputBuffer;
    int m_bLeadPending;
    BYTE m_byPendingLead;
    int m_nBuffered;
    int m_nBufferSize;
    int m_nInputMode;
    int m_bButtonDown;
    int m_bNewBlockPending;
    CDPoint m_NewBlockPoint;
    CTextBlockCollect m_BlockCollect;
    CWordInfoCollect m_WordInfo;
    CRowInfoCollect m_RowCollect;
    CCurveLayoutParaCollect m_CurveLayouts;
    // Block id to its sub-blocks' ids in order; sub-block id to its rows' ids in layout order.
    CCorrespondingCollect m_SonBlocks;
    CCorrespondingCollect m_BlockRows;
};
