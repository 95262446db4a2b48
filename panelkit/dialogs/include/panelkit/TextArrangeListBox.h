#pragma once
// Where on a page border a text runs: along an arc of a round frame, along a side of a diamond
// or triangle, straight through the centre, or, in a square frame of three or four characters,
// in one of six seal-like layouts. The owner-drawn list offers these as pictures for the
// border type; the free functions turn the border type and the chosen item into the text's
// advance direction, its curve layout kind and the character size that fits the border.
#include <panelkit/PanelkitApi.h>

#include <classlib/Controls.h>

#include <geomstore/BorderRing.h>

class PANELKIT_API CTextArrangeListBox : public CListBox {
    DECLARE_DYNAMIC(CTextArrangeListBox)
public:
    CTextArrangeListBox();

    // The owner refills the list after each of these.
    void SetBorderType(int nType);
    void SetArrangeText(CString& strText);
    void SetCapMode(int nMode);

    int GetItemNumbers();
    // 1 when the owner offers the choice of the large character.
    int IsShowCapSlct();
    // Whether the owner shows the distance field, its caption and the mode of the other fields:
    // 0 angle and height, 1 the fill checks, 2 neither.
    int GetShowTitle(CString& strTitle, int& nMode);

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The picture of an item in a cell of any device context.
    void DrawArrangeItem(CDC* pDC, const CRect& cell, int nItem, BOOL bSelected);

    int m_nBorderType;
    CString m_strArrangeText;
    // 0 the first character large, 1 the last.
    int m_nCapMode;
};

// Characters of a GBK text, a double-byte character counted once; the second form also gives
// the double-byte and the single-byte counts.
PANELKIT_API int GetTextNumber(CString& strText);
PANELKIT_API int GetTextNumber(CString& strText, int& nDoubleByte, int& nSingleByte);
// The text block's advance-direction flags for the chosen item.
PANELKIT_API int GetTextAdvDrct(int nBorderType, int nItem, CString& strText);
// The kind of the text's curve layout for the chosen item.
PANELKIT_API int GetCurveSpreadStyle(int nBorderType, int nItem);
PANELKIT_API int GetCurveRotateStyle(int nBorderType, int nUnused);
// The character width and height that fit the border.
PANELKIT_API void GetTextSize(double& dWidth, double& dHeight, tagBORDERPARA& border, int nAdvFlags, int nItem,
                              int bSetWidth, int bSetHeight, CString& strText);
