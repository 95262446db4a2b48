#pragma once
// A text block: a frame on a page with its layout settings and the chain of
// characters it shows. The same record serves for top blocks, continuation
// blocks and the column sub-blocks a block's frame is divided into.
#include <itempool/TextRecords.h>

#include <geomstore/ElementRecords.h>
#include <geomstore/TypedCollects.h>

#include <classlib/String.h>

#pragma pack(push, 1)
struct tagTEXTBLOCK {
    int nID;            // the record's own index in the block collection
    int nWholeAlign;    // 0 start, 1 centre, 2 end, 4 spread evenly
    int nBreakStyle;    // forbid-head and forbid-tail style of the row layout
    int nPrevBlock;     // -1 first; a block laid along a graph: that graph's index
    int nNextBlock;     // -1 last; a block along a curve or the border: its curve layout
    int nColumns;
    double dColumnGap;  // millimetres
    int bDirty;         // waits to be laid out again
    int nFlags;         // TEXTBLOCK_VERTICAL, TEXTBLOCK_REVERSED, TEXTBLOCK_CURVE
    int nFrame;         // rectangle in the set's rectangle collection
    int nStartBlock;    // first record in the character store
    int nStartIndex;
    int nPage;
    int nMatrix;        // matrix in the set's matrix collection, -1 none
    int nBaseFrame;     // rectangle the sub-blocks are cut from
};
#pragma pack(pop)
static_assert(sizeof(tagTEXTBLOCK) == 64, "tagTEXTBLOCK is 64 bytes");

// Flag bits of a text block.
enum {
    TEXTBLOCK_VERTICAL = 1,
    TEXTBLOCK_REVERSED = 2,
    TEXTBLOCK_CURVE = 16
};

// The text creation and query record of the arrangement tool bar, the text
// commands and the text dialogs: a block's text, arrangement and frame, and
// its layout along a path.
struct tagSTRINGINPUT {
    CString strText;
    int nAdvStyle = 0; // 0 rows, 1 columns, 2 rows reversed, 3 columns reversed, 5 along a path
    double dLeft = 0.0; // frame; of the graph's box for text along a graph, of the arc's for an arc to make
    double dTop = 0.0;
    double dWidth = 0.0;
    double dHeight = 0.0;
    int nAlign = 0;     // 0 to 3: the whole alignments 0, 1, 2 and 4
    int nReserved = 0;
    tagCURVELAYOUTPARA curvePara = {}; // all zero unless nAdvStyle is 5
};

class ITEMPOOL_API CTextBlockCollect : public CTypedCollect<tagTEXTBLOCK> {
public:
    using CTypedCollect<tagTEXTBLOCK>::CTypedCollect;
    ~CTextBlockCollect() override;
};

class ITEMPOOL_API CRowInfoCollect : public CTypedCollect<tagROWINFO> {
public:
    using CTypedCollect<tagROWINFO>::CTypedCollect;
    ~CRowInfoCollect() override;
};
