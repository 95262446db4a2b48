#pragma once
// The kind set of pictures (kind 3): bitmaps placed in frame rectangles on
// pages. Each picture keeps the bitmap as added or read (what the document
// stores) and the bitmap that is drawn and engraved: the same one, or a
// black-and-white screen of it made for engraving.
#include <itempool/BaseSet.h>

#include <geomstore/StructCollect.h>
#include <geomstore/TypedCollects.h>

#include <rastview/Dib.h>

struct tagIMAGEITEM {
    HDIB hCurrent;
    HDIB hSource; // null in a removed record
    int nFrame;   // index of the frame in the set's rectangle collection
    int nPage;
};

class CImageCollect : public CTypedCollect<tagIMAGEITEM> {
public:
    using CTypedCollect<tagIMAGEITEM>::CTypedCollect;
};

class ITEMPOOL_API CImageSet : public CBaseSet {
public:
    explicit CImageSet(CItemPool* pOwner);
    ~CImageSet() override;

    int GetSetType() override;
    void DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, int nIndex) override;
    CDRect GetEleRectOut(int nIndex) override;
    // Pictures are never rotated or mirrored.
    int Trans2DimSelected(int nIndex, CMatric* pMatrix) override;
    // The copy keeps the picture as added and its screen, each in a block of its own.
    int CopyEleToDest(CItemPool* pDest, int nIndex, int nPage, int nPlace) override;
    // A damaged payload (a size beyond the bytes left, a block that holds no
    // whole bitmap, a negative page) adds nothing and gives index -1.
    DWORD ReadEle(CArchive& ar, int& nIndex) override;
    DWORD WriteEle(CArchive& ar, int nIndex) override;
    void MoveEle(int nIndex, CDPoint offset) override;
    // The frame is scaled; the bitmap is not resampled.
    void StretchEle(int nIndex, CDPoint fixed, double sx, double sy) override;
    void StretchEle(int nIndex, CDRect& from, CDRect& to, int nOption) override;
    int RemoveEle(int nIndex) override;
    void ClearMyself() override;
    virtual HDIB GetEleHDIB(int nIndex);
    // The picture as added, also while a screen of it is drawn.
    HDIB GetSourceHDIB(int nIndex) const { return IsValidIndex(nIndex) ? m_ImageCollect[nIndex].hSource : nullptr; }

    // Takes ownership of the bitmap; returns the picture's index in set.
    int AddAnImage(HDIB hDIB, CDRect frame, int nPage);
    // Screens the picture to black and white for engraving and draws it so
    // from now on; returns the screen, or null (the picture as added is drawn
    // again) when no screen could be made.
    HDIB PrepareBWImage(int nIndex, int nScreen, int nDpi, int nLevelsSide, int nDivisor, int nMode);
    int IsValidIndex(int nIndex) const;

    CImageCollect m_ImageCollect;

private:
    void FreeBitmaps(tagIMAGEITEM& item);
    void SetFrame(tagIMAGEITEM& item, const CDRect& frame);
};
