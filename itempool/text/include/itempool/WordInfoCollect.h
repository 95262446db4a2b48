#pragma once
// The character store of a text set: every text block owns one chain of store
// blocks, a doubly linked run of fixed-size blocks of tagWORDINFO records in
// movable global memory, kept locked while the store lives. Record 0 of a
// block is its head (the previous block, -1 for a chain's first); its used
// records follow, the last being the chain's end record or a link to the next
// block. A block is never filled beyond block size - 1 used records; blocks
// no longer needed go on a free list, never back to the system while the
// store lives.
//
// A position (store block, record index) names one record; index 0 is always
// the head, so text starts at index 1. Format records state their value from
// that record on; a chain starts with all 15 formats, so every attribute is
// defined everywhere, and changes come in pairs (value before, new value ...
// new value, value after).
#include <itempool/BitmapBuff.h>
#include <itempool/FontMetricCollect.h>
#include <itempool/ItemPoolApi.h>
#include <itempool/TextRecords.h>
#include <itempool/WeiWordChange.h>

#include <geomstore/CutOutPara.h>
#include <geomstore/ElementRecords.h>
#include <geomstore/FigureArray.h>

#include <classlib/Array.h>
#include <classlib/File.h>
#include <classlib/String.h>

class CCutGraphSet;

class CArchive;
class CDrawOutput;
class CGraphSet;
class CItemPool;
class CUndoRedo;
class CWnd;
struct tagROWSTOP;
struct tagROWPLACE;

// One character as the layout placed it in a row or column.
struct tagLAYOUTWORD {
    int nBlock;
    int nIndex;
    double dPos;        // along the row or column
    double dAcross;     // the stored y of a row's character, the stored x of a column's
    double dAdvance;
    double dWordSpace;
    double dRowSpace;   // in force at the character
    double dAscent;     // ascent plus baseline offset
    double dDescent;    // descent less baseline offset
    double dFrame;      // character frame in force
    int nAlign;         // in force at the character
    int bCounted;       // spreading separates it
    int bForbidHead;
    int bForbidTail;
};

class ITEMPOOL_API CWordInfoCollect {
public:
    enum { DEFAULT_BLOCK_SIZE = 256, MAX_BLOCKS = 0x7FFF };

    // Blocks of 256 records; reads the forbid-head and forbid-tail lists.
    CWordInfoCollect();
    explicit CWordInfoCollect(unsigned int nBlockSize);
    ~CWordInfoCollect();
    CWordInfoCollect(const CWordInfoCollect&) = delete;
    CWordInfoCollect& operator=(const CWordInfoCollect&) = delete;

    // Gives back every block and empties the font table.
    void RemoveAll();
    void SetRelativeClass(CItemPool* pItemPool);
    CItemPool* GetRelativeClass() const { return m_pItemPool; }
    CFontMetricCollect* GetFontMetric() { return &m_FontMetric; }
    CWeiWordChange* GetWeiWordChange() { return &m_WeiWordChange; }
    int GetBlockRecords() const { return m_nBlockSize; }

    // Blocks and chains. Each returns the new block, -1 when none can be had.
    // A chain of one block holding only its end record.
    int AddNewTextBlock();
    // A chain holding the 15 formats of the record twice; the record's store
    // position is set between the two copies.
    int AddNewTextBlock(EDITINFO* pInfo);
    // A block after the given one in its chain.
    int AppendTextBlock(int nBlock);
    // Gives back the block and every block after it in its chain.
    void RemoveTextBlock(int nBlock);
    int GetPrevBlock(int nBlock);
    int GetNextBlock(int nBlock) const;
    // Records used, from the head through the first end or link record; -1 out of range.
    int GetCurrBlockUsed(int nBlock) const;
    tagWORDINFO* GetTextBlockInfo(int nBlock) const;
    // The first block of the chain holding the block.
    int GetFirstBlock(int nBlock) const;

    // Inserting and removing records.
    // Inserts before the record at the position and moves the position past
    // them, splitting a full block; returns the number inserted.
    int InsertNewWordInfo(int& nBlock, int& nIndex, const tagWORDINFO* pRecords, int nCount);
    void RemoveWordInfo(int& nBlock, int& nIndex, int nCount);
    // Removes the records from the first position through the second and puts
    // back the format records among them; 0 when the chain ends first.
    int RemoveWord(int& b1, int& i1, int& b2, int& i2);
    // Removes a selection widened to whole characters, keeping the formats.
    int RemoveSelWord(int& b1, int& i1, int& b2, int& i2);

    // Formats.
    // The 15 format records of the record, in the order 4, 3, 5, 6, 7, 8, 10,
    // 11, 9, 12, 17, 14, 15, 16, 13; returns 15.
    int SetWordInfo(EDITINFO* pInfo, tagWORDINFO* pRecords);
    void SetOldWordFlag(tagWORDINFO* pRecord, EDITINFO* pInfo, int nCode);
    // A pair per attribute that differs; returns the number of pairs.
    int SetDiffWordInfo(tagWORDINFO* pBefore, tagWORDINFO* pAfter, EDITINFO* pInForce, EDITINFO* pWanted);
    int GetEditInfo(EDITINFO* pInfo, const tagWORDINFO* pRecords, int nCount);
    // The first occurrence of each format code of a chain into first, the last
    // occurrence of each code met again into last; returns the count in first.
    // Both take 15 records.
    int GetFormatInfo(int nFirstBlock, tagWORDINFO* pFirst, tagWORDINFO* pLast, int* pLastCount = nullptr);
    // The 15 attributes in force at a position: 1 all found, 0 when the chain's
    // start came first, -1 for an empty store or a negative block.
    int GetCurrentEditInfo(EDITINFO* pInfo, int nBlock, int nIndex);
    // Maps the font indices of the code-5 records of a range from one font
    // table to another.
    void ChangeFontID(int b1, int i1, int b2, int i2, CFontMetricCollect* pTarget, CFontMetricCollect* pSource);
    // Sets one attribute over a range, recording the change in the undo store
    // when one is given.
    int ReplaceWordAttriute(int& b1, int& i1, int& b2, int& i2, unsigned char nCode, tagWORDINFO record,
                            CUndoRedo* pUndo, int nTextBlock, int nFirstBlock);

    // Walking. The formats met are applied to the record.
    int GetNextRealWord(int& nBlock, int& nIndex, EDITINFO* pInfo, int bSkipCurrent);
    int GetPrevRealWord(int& nBlock, int& nIndex, EDITINFO* pInfo, int bSkipCurrent);
    int MoveNext(int& nBlock, int& nIndex) const;
    int MovePrev(int& nBlock, int& nIndex) const;
    // -1, 0 or 1 as the first position lies before, at or after the second.
    int ComparePosition(int b1, int i1, int b2, int i2) const;
    int GetParaFinishPos(int& nBlock, int& nIndex) const;
    void SelectAllBlock(EDITINFO* pStart, EDITINFO* pEnd, int nBlock);
    // The position of the n-th record of a chain, counted from index 1 of its first block.
    int GetWordStartPos(int nFirstBlock, int n, int& nBlock, int& nIndex) const;
    // Records from the first position to the second (the second included
    // unless it is an end or link record).
    int GetBlockSize(int b1, int i1, int b2, int i2) const;
    double GetMaxFontWidth(int nFirstBlock) const;
    // The record offset of a position from index 1 of the chain's first block.
    int GetStoreOffset(int nFirstBlock, int nBlock, int nIndex) const;

    // Copying and text.
    // A new chain holding the records of the range, both ends included.
    int CopyToNewBlock(int b1, int i1, int b2, int i2);
    // Inserts the records of the range into another store at a position, which
    // moves past them; returns the block the position had before.
    int CopyTo(CWordInfoCollect* pTarget, int& nBlock, int& nIndex, int b1, int i1, int b2, int i2);
    // Appends the GBK text of records to a buffer from pos while pos + 2 is
    // below size; returns the new pos.
    int CopyToString(char* pBuffer, int nPos, int nSize, const tagWORDINFO* pRecords, int nCount);
    // The text from the first position up to the second, zero-terminated;
    // returns its length in bytes.
    int CopyToString(int b1, int i1, int b2, int i2, char* pBuffer, int nSize);
    // Inserts text with the attributes of the record; mode 1 takes every byte
    // as a single-byte character, mode 2 every byte below 0x80 as a letter of
    // the joined script. Returns the number of characters inserted.
    int InsertString(int& nBlock, int& nIndex, EDITINFO* pWanted, const char* pText, int nMode);
    // Overwrites the codes of the characters from the position on; returns the
    // text's length in bytes.
    int ReplaceTextContent(int nBlock, int nIndex, CString& text);

    // Letter shaping.
    // The form (0 to 3) of the joined-script letter at the record's store
    // position: 0 joins neither neighbour, 1 only the letter after it, 2 both,
    // 3 only the letter before it.
    int GetWeiWordStatus(EDITINFO* pInfo);
    // The byte of a joined-script letter's form at the record's position.
    unsigned char GetLetterForm(EDITINFO* pInfo, unsigned int code);
    // Resets the shown code of every character of the chain holding the block
    // and shapes its runs of single-byte characters in fonts that ask for
    // glyph shaping; returns 1.
    int SetRealShowWord(int nBlock);
    // Shapes one run: the shown codes become the glyphs the system places for
    // it, and their advances go into the font's shaped-width table. 0 for an
    // empty run.
    int ResetWordGlyph(CDC* pDC, CString& face, int nCharSet, CString& run, CWordArray& blocks, CWordArray& indices,
                       tagFontMetric& font);

    // Row and column layout. The row's start position and indents are set;
    // frame is the free rectangle, and receives the row's box. Returns 1 when
    // the text ended in this row, 0 when text follows.
    int LayoutHorzRowInfo(tagROWINFO* pRow, CDRect& frame, int bLeftToRight, int bSeveralPages, int bBreakRules,
                          int bSpreadRows);
    int LayoutVertColInfo(tagROWINFO* pCol, CDRect& frame, int bFromLeft, int bSeveralPages, int bBreakRules,
                          int bSpreadRows);
    // 1 when the character at the position, or the last one before it, lies
    // within the row's start and end.
    int WordInThisRow(tagROWINFO* pRow, int nBlock, int nIndex);
    int IsForbidHead(unsigned int code) const;
    int IsForbidTail(unsigned int code) const;
    void ResetFlags(CStringArray& head, CStringArray& tail);
    // The advance of a character with the attributes in force (the record's
    // store position on it), with its ascent and descent; in vertical text a
    // double-byte character advances by its height and is as thick as it is
    // wide. The byte measured (a joined-script letter's form) goes to pMeasured.
    double MeasureWord(EDITINFO* pInfo, unsigned int code, int bVertical, double& dAscent, double& dDescent,
                       unsigned char* pMeasured = nullptr);

    // Caret placement in a row. Direction flags: 1 vertical text, 2 right to
    // left, 16 along a path. The caret point lies on a character's near side
    // (where the text comes from) or its far side.
    int SetCaretPos(EDITINFO* pCaret, int nDirection, int bAfter);
    // The caret at the character of the range nearest a page point.
    int SetCurrCaretPos(EDITINFO* pCaret, tagROWINFO* pRow, CDPoint point, int nStartBlock, int nStartIndex,
                        int nEndBlock, int nEndIndex, int nDirection);
    int MoveRowHome(EDITINFO* pCaret, tagROWINFO* pRow);
    int MoveRowEnd(EDITINFO* pCaret, tagROWINFO* pRow, int nDirection);
    int MovePrevWord(EDITINFO* pCaret, tagROWINFO* pRow);
    int MoveNextWord(EDITINFO* pCaret, tagROWINFO* pRow, int nDirection);
    // Moving up or down into a row (left or right into a column): the caret
    // goes to the character nearest its current coordinate.
    int SetRowHorzPos(EDITINFO* pCaret, tagROWINFO* pRow, int nDirection);
    int SetRowVertPos(EDITINFO* pCaret, tagROWINFO* pRow);

    // Drawing rows. A row whose size on screen is unchanged is copied from the
    // row-bitmap cache, whose cells are keyed by row id.
    int GetSuitableTextBmp(CRect& cells, CSize size) const { return m_RowBmp.GetSuitableBmpRect(cells, size); }
    int SetSuitableBmp(int nKey, CRect pixels) { return m_RowBmp.SetSuitableBmp(nKey, pixels); }
    void RemoveTextRowBmp(int nKey, CRect pixels) { m_RowBmp.RemoveBuffBmp(nKey, pixels); }
    void ClearAllRowTextBmp() { m_RowBmp.ClearAllBmp(); }
    CBitmap* GetRowTextBmp() const { return m_RowBmp.GetBuffBmp(); }
    // 0 when the row was drawn directly or copied from the cache; 1 when it
    // was drawn into the cache and copied out, or lies outside the clip.
    int DrawOneRow(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagROWINFO* pRow, CMatric* pMatrix, int horizontal);
    // Redraws the row from the character before the record's store position
    // on, over a white background; 1 when the row lies outside the clip.
    int DrawOneRowAfter(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagROWINFO* pRow, CMatric* pMatrix,
                        EDITINFO* pFrom, int horizontal);
    // The node marks of the row's characters; 0 when it holds none.
    int DrawKnotOneRow(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, tagROWINFO* pRow, int horizontal,
                       CMatric* pMatrix);
    // The cell box of the character at a position, at its stored place.
    CDRect GetWordOutRect(int nBlock, int nIndex, EDITINFO* pInfo, CMatric* pMatrix);
    // The box of the character's outline, measured as in horizontal text.
    CDRect GetWordRealOutRect(int nBlock, int nIndex, EDITINFO* pInfo, CMatric* pMatrix);
    // Every character of the row (blanks and breaks excepted) as one graph of
    // the graph set in its colour, added on the page given; the new graphs'
    // indices go to newGraphs. 0 when the row holds no character.
    int ChangeOneRowToGraph(CGraphSet* pGraphs, tagROWINFO* pRow, CMatric* pMatrix, CWordArray& newGraphs,
                            int nSetArgument, int horizontal);
    // The row's character whose outline's box holds the point, as its GBK
    // text; 0 when none does.
    int GetRowWordAt(CDC* pDC, tagROWINFO* pRow, CMatric* pMatrix, int horizontal, const CDPoint& point,
                     CString& word);
    // Appends the outlines of the row's characters (blanks and breaks have none).
    void GetGraphFromRow(CRingArray& rings, CDC* pDC, tagROWINFO* pRow, int horizontal, int nUnused,
                         CMatric* pMatrix);
    // The outline of the character in force at the position; its box, empty
    // for blanks and breaks, which have none.
    CDRect GetWordRing(CDC* pDC, CRingArray& word, EDITINFO* pInForce, int nBlock, int nIndex, int horizontal,
                       CMatric* pMatrix);
    // Cut jobs: each character of the row of the colour to cut, clipped to
    // the cut region, added to the cut set as a graph of its own (with its
    // box as another when boxes are asked for), or appended to the row's
    // rings.
    void PrepareRowData(CWnd* pProgress, CDC* pDC, CCutGraphSet* pCutSet, tagROWINFO* pRow, int horizontal,
                        CMatric* pMatrix, tagCUTOUTPARA& para);
    void PrepareRowData(CWnd* pProgress, CDC* pDC, CRingArray& rings, tagROWINFO* pRow, int horizontal,
                        CMatric* pMatrix, tagCUTOUTPARA& para);

    // The characters of a chain in the document stream: a count, then the
    // records of every store block without its head and its last record.
    // Reading starts a new chain and maps font numbers through the font
    // table's keys; damaged records fail the archive. Both return the bytes.
    unsigned WriteToFile(CArchive& ar, int nFirstBlock);
    unsigned long ReadFromFile(CArchive& ar, int& nFirstBlock);

    // Geometric changes. Adds the offset to the place of every character of the row.
    int Move(tagROWINFO* pRow, CDPoint offset);
    // Scales the size formats of the chain and maps every character's place
    // about the fixed point, then moves it by the offset.
    void Stretch(int nFirstBlock, int nFlags, CDPoint& fixed, CDPoint& offset, double sx, double sy, int bVertical);

    // The characters of a block of the older document format; 0 when the file
    // ends early (the records read so far stay).
    int LoadFrom(CFile& file, int& nFirstBlock);

    // Text along a path. The text starts after the head of the store block.
    // Its length: the sum of the widths (a space half the full width, tabs
    // and line breaks nothing), with the largest ascent and descent, the
    // first and last widths, the spacing units (in word mode a run of
    // single-byte letters is one) and the characters counted.
    double GetStringLength(int nStartBlock, double& dAscent, double& dDescent, double& dFirst, double& dLast,
                           int& nUnits, int& nCount, int nWordMode, int nDirectMode);
    // Per character its baseline centre on the path and its direction (a zero
    // vector for upright characters), the free length spread between the units.
    void GetWordPosAndDrct(int nStartBlock, double dFree, CFigureArray& path, tagCURVELAYOUTPARA& para, int nUnits,
                           int nCount, CArray<CDPoint, CDPoint>& positions, CArray<CDPoint, CDPoint>& directions);
    // Writes each character's place and turn from the positions and
    // directions; the row ends at the last character written. Returns the
    // union of the character boxes.
    CDRect ResetWordPosAndDrct(tagROWINFO* pRow, int nStartBlock, CArray<CDPoint, CDPoint>& positions,
                               CArray<CDPoint, CDPoint>& directions);
    // Places and writes in one pass along a given path: without the fixed
    // gap, turning about the centre of the path's box unless a centre is given.
    CDRect ResetWordPosAndDrct(tagROWINFO* pRow, int nStartBlock, double dFree, CFigureArray& path,
                               tagCURVELAYOUTPARA& para, int nUnits, int nCount);
    // Multiplies every width record of the chain by the ratio.
    void ChangeTextWidthRatio(int nStartBlock, double dRatio);

private:
    void Initialize(unsigned int nBlockSize, int nTableGrowBy);
    void FreeBlocks();
    int TakeBlock();
    tagWORDINFO* Block(int nBlock) const;
    int EndIndex(int nBlock) const;
    // More steps than the store has records: a walk that takes it met a cycle.
    long StepLimit() const { return static_cast<long>(m_BlockTable.GetSize() + 1) * m_nBlockSize; }
    void SetHead(int nBlock, int nPrev);
    void SetTerminator(tagWORDINFO& record, int nCode, int nValue);
    void SplitBlock(int& nBlock, int& nIndex);
    void UnlinkEmptyBlock(int& nBlock, int& nIndex);
    int InsertChunked(int& nBlock, int& nIndex, const tagWORDINFO* pRecords, int nCount);
    void ApplyFormat(EDITINFO* pInfo, const tagWORDINFO& record);
    bool Reaches(int b1, int b2) const;
    void WidenToCharacters(int& b1, int& i1, int& b2, int& i2);
    int TextToCodes(const char* pText, int nMode, CArray<WORD, WORD>& codes) const;
    void PlaceAlongPath(int nStartBlock, double dFree, CFigureArray& path, tagCURVELAYOUTPARA& para, int nUnits,
                        int bGivenPath, CArray<CDPoint, CDPoint>& positions, CArray<CDPoint, CDPoint>& directions);
    void SetWordRotation(int& nBlock, int& nIndex, double dRotate);

    int PlaceWords(tagROWINFO* pRow, double dFrom, double dLimit, int bForward, int bVertical, tagROWSTOP& stop);
    void ApplyBreakRules(const tagROWSTOP& stop);
    double EndOfWords(double dFrom, int bForward) const;
    void SetRowEnd(tagROWINFO* pRow);
    void RowExtents(tagROWINFO* pRow, double& dMaxAscent, double& dMaxDescent, double& dRowSpace, int& nAlign);
    void FinishRowBox(tagROWINFO* pRow, CDRect& frame, CDRect box);
    void SetFinalPlaces(tagROWINFO* pRow, const tagROWSTOP& stop, int bVertical, const tagROWPLACE& place);
    CDPoint WordSide(EDITINFO* pInForce, int nBlock, int nIndex, int nDirection, int bFar);
    int WordKind(EDITINFO* pInForce, int nBlock, int nIndex, unsigned int& value);
    int DrawWord(CDC* pDC, CDrawOutput* pOutput, CDRect& clip, EDITINFO* pInForce, int nBlock, int nIndex,
                 int horizontal, CMatric* pMatrix, int bKnots);
    void FlushRow(CDC* pDC, CDrawOutput* pOutput, int bBrush);
    void FollowLetterLanguage(const EDITINFO* pInfo);
    COLORREF GetWordRGB(int nColorIndex) const;
    int CacheCells(tagROWINFO* pRow, const CRect& pixels, CRect& cells);
    void PutCaret(EDITINFO* pCaret, int nBlock, int nIndex, const CDPoint& point);
    int NearestInRow(EDITINFO* pCaret, tagROWINFO* pRow, int nDirection, double dCoordinate, int& nBlock,
                     int& nIndex, CDPoint& point, double& dDistance);

    CBitmapBuff m_RowBmp;
    CStringArray m_ForbidHead;
    CStringArray m_ForbidTail;
    CPtrArray m_BlockTable;
    CWordArray m_FreeBlocks;
    int m_nBlockSize;
    CItemPool* m_pItemPool;
    CWeiWordChange m_WeiWordChange;
    CFontMetricCollect m_FontMetric;
    // The characters of the row being laid out; reused from row to row.
    CArray<tagLAYOUTWORD, const tagLAYOUTWORD&> m_RowWords;
};
