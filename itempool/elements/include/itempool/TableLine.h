#pragma once
// The ruling lines of one direction of a table grid. Every line is a chain of
// parts in a pool of part records; a part covers a run of grid cells along
// its line and carries a line style. Invisible parts (type 0) are how merged
// cells and null lines are represented. Positions along a line are grid-cell
// indices from 0; "after pos" means between cell pos and pos + 1, and -1
// before the first cell.
#include <itempool/ItemPoolApi.h>

#include <classlib/Array.h>
#include <classlib/Object.h>
#include <geomath/DPoint.h>
#include <geomath/DRect.h>

class CArchive;
class CDC;
class CDrawOutput;
class CFile;
class CItemPool;
class CMatric;

#pragma pack(push, 1)

class ITEMPOOL_API CLineStyle {
public:
    CLineStyle() : nType(0), nColor(0), dWidth(0.0) {}
    CLineStyle(int type, int color, double width) : nType(type), nColor(color), dWidth(width) {}

    // Equal types and colours and widths within 0.00001.
    bool operator==(const CLineStyle& other) const;
    bool operator!=(const CLineStyle& other) const { return !(*this == other); }
    bool IsVisible() const { return nType != 0; }

    int nType; // 0 no ruling; the system makes type 1
    int nColor;
    double dWidth; // the ruling reaches this far to each side of its line
};

struct tagLinePart {
    int nLength;
    CLineStyle style;
    int nNext; // pool index of the next part of the line; 0 ends it
};

#pragma pack(pop)

static_assert(sizeof(CLineStyle) == 16, "line style record");
static_assert(sizeof(tagLinePart) == 24, "line part record");

enum {
    TABLELINE_HORZ = 1,
    TABLELINE_VERT = 2
};

// Modes of the style changes: only visible parts, every part, only invisible parts.
enum {
    LINESTYLE_VISIBLE = 1,
    LINESTYLE_ALL = 2,
    LINESTYLE_INVISIBLE = 3
};

class ITEMPOOL_API CTableLine : public CObject {
public:
    CTableLine();
    CTableLine(int nType, int nLines, int nLength);
    ~CTableLine() override;

    void SetRelativeClass(CItemPool* pItemPool) { m_pItemPool = pItemPool; }
    void SetLineType(int nType) { m_nLineType = nType; }
    int GetLineType() const { return m_nLineType; }
    int GetLineNumbers() const { return static_cast<int>(m_LineHeads.GetSize()); }
    int GetLineLength() const { return m_nLength; }

    int SetNewSize(int nType, int nLines, int nLength, double dWidth);
    int AddLinesAfter(int nIndex, int nType, int nCount);
    int AddLinesAfter(int nIndex, CLineStyle style, int nCount);
    int CopyLinesAfter(int nIndex, int nCount);
    int DeleteLinesAfter(int nIndex, int nCount);
    int IsThisLineNull(int nLine);
    int CompressLine(int nLine);
    void ChangeLineColor(int nColor);

    // In every line at once; each changes the line length by the count.
    void AddPartsAfter(int nPos, int nType, int nCount);
    void CopyPartsAfter(int nPos, int nCount);
    void DeletePartsAfter(int nPos, int nCount);

    // In one line.
    int AddPartsAfter(int nLine, int nPos, int nType, int nCount);
    int AddPartsAfter(int nLine, int nPos, CLineStyle style, int nCount);
    int CopyPartsAfter(int nLine, int nPos, int nCount);
    int DeletePartsAfter(int nLine, int nPos, int nCount);
    int ChangePartsStyle(int nLine, int nFirst, int nLast, int nType, int nMode);
    int ChangePartsStyle(int nLine, int nFirst, int nLast, CLineStyle style, int nMode);
    int ChangeLinesStyle(int nFirstLine, int nFirstPos, int nLastLine, int nLastPos, int nType, int nMode);
    int ChangeLinesStyle(int nFirstLine, int nFirstPos, int nLastLine, int nLastPos, CLineStyle style, int nMode);
    int ChangeLinesStyle(const RECT& r, int nType, int nMode);
    int ChangeLinesStyle(const RECT& r, CLineStyle style, int nMode);
    int CopyPartsFrom(int nDest, int nSrc, int nFirst, int nLast);

    // Invisible for a line that does not exist or a position past its end.
    CLineStyle GetLinePartStyle(int nLine, int nPos) const;
    int GetLinePartLength(int nLine, int nPos) const;
    int GetLinePartLength(int nPart) const;
    int GetLinePartIndex(int nLine, int nPos, int& nOffset) const;
    int GetMaxVisibleParts(int nLine, int nPos, int& nStart, int& nEnd) const;
    int InsertLinePartAfter(int nLength, int nType, int nAfter);
    int InsertLinePartAfter(int nLength, CLineStyle style, int nAfter);
    int RemoveLinePart(int nLine, int nPart);

    // Thin dash-dot lines over the visible parts: along holds the sizes of the
    // cells along the lines, across the distances from one line to the next.
    void DrawLines(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, CDPoint origin, CArray<double, double>& across,
                   CArray<double, double>& along, CMatric* pMatrix);

    DWORD WriteToFile(CArchive& ar);
    // 0, with the set unchanged, when the stored lines are not sound: counts
    // beyond the bytes, links outside the pool or into another chain, lines
    // of the wrong length.
    DWORD LoadFromFile(CArchive& ar);
    DWORD WriteToFile(CFile* pFile, DWORD dwPos) { return 1; }
    DWORD LoadFromFile(CFile* pFile, DWORD dwPos) { return 1; }

    const tagLinePart& Part(int nPart) const { return m_pParts[nPart]; }

    CWordArray m_LineHeads;
    WORD m_nCapacity;
    WORD m_nHighWater;
    WORD m_nLength;
    tagLinePart* m_pParts;
    CWordArray m_FreeParts;
    int m_nLineType;
    CItemPool* m_pItemPool;

private:
    int IsLine(int nLine) const { return nLine >= 0 && nLine < GetLineNumbers(); }
    int LastPart(int nLine) const;
    int NewLine(CLineStyle style);
    void FreeChain(int nHead);
    void GrowPool();
};
