#pragma once
// Tools that place something where the button is let go: a picture, a table of a size set
// beforehand or of a dragged size, the user origin, drill points and the colour fill of a
// region. Each stays the current tool for further placements.
#include <panelkit/LineOperators.h>
#include <panelkit/RectOperators.h>

#include <geomath/DRect.h>
#include <geomstore/GraveKnifeStyle.h>
#include <itempool/GraveRecords.h>
#include <rastview/Dib.h>

#include <deque>
#include <utility>

// A placing tool whose marker (a frame or a cross) follows the pointer while the button is
// held, moved from one pointer position to the next.
class PANELKIT_API CPlaceMarkOperator : public CPointPlaceOperator {
public:
    using CPointPlaceOperator::CPointPlaceOperator;

    void OnDraw(CDC* pDC) override;
    void OnPaint(CDC* pDC, CDRect clip) override;

protected:
    // The marker at the current point, in the pen selected.
    virtual void DrawMarker(CDC* pDC, const CDRect& clip) = 0;
};

// Places the picture with the origin of its rectangle at the release point; the creator sets
// both members. The tool owns the picture until it is placed, and frees it if it never is.
// Pictures that arrive while one waits to be placed queue behind it and are placed in turn.
class PANELKIT_API CImageDefPosOperator : public CPlaceMarkOperator {
public:
    CImageDefPosOperator();
    CImageDefPosOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);
    ~CImageDefPosOperator() override;
    CImageDefPosOperator(const CImageDefPosOperator&) = delete;
    CImageDefPosOperator& operator=(const CImageDefPosOperator&) = delete;

    void EndOperator(int nFromOutside) override;

    // Takes the picture: it is the one to place now when none waits, else it queues.
    void QueueImage(HDIB hImage, const CDRect& rect);
    // The pictures still to be placed, the current one included.
    int GetWaitingImages() const;

    // The picture's frame relative to the pointer, page millimetres.
    CDRect m_ImageRect;
    HDIB m_hImage;

protected:
    void DrawMarker(CDC* pDC, const CDRect& clip) override;

    std::deque<std::pair<HDIB, CDRect>> m_Queued;
};

// Places a table of fixed cells with the origin of its rectangle at the release point; the
// creator sets the members.
class PANELKIT_API CTableDefPosOperator : public CPlaceMarkOperator {
public:
    CTableDefPosOperator();
    CTableDefPosOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void EndOperator(int nFromOutside) override;

    CDRect m_TableRect;
    int m_nRows;
    int m_nCols;
    double m_dCellWidth;
    double m_dCellHeight;
    double m_dLineWidth;

protected:
    void DrawMarker(CDC* pDC, const CDRect& clip) override;
};

// A table filling a dragged box, its cells dividing the box evenly; the creator sets the
// counts and the line width.
class PANELKIT_API CTableDefSizeOperator : public CRectOperator {
public:
    CTableDefSizeOperator();
    CTableDefSizeOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void EndOperator(int nFromOutside) override;

    int m_nRows;
    int m_nCols;
    double m_dLineWidth;
};

// Sets the user origin at a click, snapped to the nearest of the page's candidate points
// when the user answers Yes.
class PANELKIT_API CDefPosOperator : public CPlaceMarkOperator {
public:
    CDefPosOperator();
    CDefPosOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void EndOperator(int nFromOutside) override;
    void SetViewAndDoc(CShowView* pView, CSingleEleDoc* pDoc) override;

protected:
    void DrawMarker(CDC* pDC, const CDRect& clip) override;

    // A square of 20 pixels either side of the point, in page millimetres at the view's scale.
    CDRect m_MarkRect;
};

// Places a circle of the drilling style's radius at each click and gives it the style's
// engraving data; the creator copies the style and the drilling tool into the members.
class PANELKIT_API CDefDrillPointOperator : public CPlaceMarkOperator {
public:
    CDefDrillPointOperator();
    CDefDrillPointOperator(CShowView* pView, CSingleEleDoc* pDoc, UINT nOperator);

    void EndOperator(int nFromOutside) override;
    void SetViewAndDoc(CShowView* pView, CSingleEleDoc* pDoc) override;

    tagGRAVEKNIFESTYLE m_Style;
    tagGRAVEKNIFEPARA m_Knife;

protected:
    void DrawMarker(CDC* pDC, const CDRect& clip) override;

    CDRect m_MarkRect;
};

// Fills the region of a graph under a click with the current palette colour.
class PANELKIT_API CPartFillOperator : public CPointPlaceOperator {
public:
    using CPointPlaceOperator::CPointPlaceOperator;

    void EndOperator(int nFromOutside) override;
};
