/*
 * Holds a single-page document whose elements live in an item pool tied to an undo store, and
 * imports an older file format. Adding content first stores the data in its own set, then
 * registers it with the pool, which gives it an element id; picture and table insertions are
 * wrapped in one undo step, and all views are told afterwards. Importing starts with the signature
 * check, continues with the page set-up from the same file position and then reads the element
 * blocks.
 */
#include <panelkit/SingleEleDoc.h>

#include <classlib/File.h>
#include <classlib/WinApp.h>
#include <geomstore/RingArray.h>
#include <itempool/GraphSet.h>
#include <itempool/ImageSet.h>
#include <itempool/TableSet.h>
#include <itempool/TextSet.h>

#include "PanelkitRes.h"

#include <cstddef>
#include <cstring>

namespace {

#pragma pack(push, 1)
// The page set-up of an older document, from byte 8 (after the signature) to the first tag.
struct tagVX5PAGESETUP {
    // The fields mirror the file byte for byte, so their order, types and packing must not change.
    // The two asserts below catch a shift in the total size or in the last field.
    int nUnused;
    double dLeft;
    double dTop;
    double dRight;
    double dBottom;
    short nGridColorIndex;
    double dHorzLineDist;
    double dVertLineDist;
    short nCenterKind;
    double dOriginX;
    double dOriginY;
    unsigned char nGridFollowZoom;
    unsigned char cUnused[2];
    double dSnapDist;
    unsigned char nShowGrid;
};
#pragma pack(pop)
static_assert(sizeof(tagVX5PAGESETUP) == 84, "the older page set-up runs from byte 8 to byte 92");
static_assert(offsetof(tagVX5PAGESETUP, nShowGrid) == 83, "show-grid byte at file offset 91");

const int VX5_TAG_SIZE = 3;

enum { TAG_CUT = -2, TAG_END = -1, TAG_OTHER = 0, TAG_FOUND = 1 };

// Whether the next three bytes are the tag, another one, or the file ended there or inside them.
int ReadTag(CFile& file, const char* tag)
{
    char text[VX5_TAG_SIZE] = {};
    const UINT n = file.Read(text, VX5_TAG_SIZE);
    if (n == 0)
        return TAG_END;
    // One or two bytes mean the file broke off inside a tag, which the caller treats as damage,
    // unlike a clean end.
    if (n != VX5_TAG_SIZE)
        return TAG_CUT;
    return std::memcmp(text, tag, VX5_TAG_SIZE) == 0 ? TAG_FOUND : TAG_OTHER;
}

void UseOldPageSetup(CSingleEleDoc& doc, const tagVX5PAGESETUP& setup)
{
    doc.m_PageRect = CDRect(setup.dLeft, setup.dTop, setup.dRight, setup.dBottom);
    // Reset to defaults first, so that grid fields the older set-up does not carry keep nothing
    // from the previous page.
    doc.m_BackGrid = tagBACKGRID();
    doc.m_BackGrid.nColorIndex = setup.nGridColorIndex;
    doc.m_BackGrid.dHorzLineDist = setup.dHorzLineDist;
    doc.m_BackGrid.dVertLineDist = setup.dVertLineDist;
    doc.m_BackGrid.nCenterKind = setup.nCenterKind;
    doc.m_BackGrid.ptOrigin = CDPoint(setup.dOriginX, setup.dOriginY);
    doc.m_nGridFollowZoom = setup.nGridFollowZoom;
    doc.m_nKeyPointSnap = 0;
    doc.m_nGridSnap = 0;
    doc.m_dMinSnapDist = setup.dSnapDist;
    doc.m_nShowGrid = setup.nShowGrid;
}

// Reads the graph block and then the text block, in that fixed order. A file ending cleanly before
// either tag is accepted, one cut inside a tag is refused, and a block whose own reader fails
// makes the whole import fail.
int ReadOldDocumentBlocks(CItemPool& pool, CFile& file)
{
    const int graphTag = ReadTag(file, "GRH");
    if (graphTag == TAG_END)
        return 1;
    if (graphTag == TAG_CUT)
        return 0;
    if (graphTag == TAG_FOUND && !pool.GetGraphSet()->ReadVX5Graph(file))
        return 0;
    const int textTag = ReadTag(file, "TXT");
    if (textTag == TAG_FOUND)
        return pool.GetTextSet()->ReadVX5Txt(file) ? 1 : 0;
    return textTag == TAG_CUT ? 0 : 1;
}

} // namespace

IMPLEMENT_DYNCREATE(CSingleEleDoc, CBaseDoc)

BEGIN_MESSAGE_MAP(CSingleEleDoc, CBaseDoc)
END_MESSAGE_MAP()

CSingleEleDoc::CSingleEleDoc()
{
    // Pool and undo store refer to each other. Both are members of the document, so the pointers
    // hold as long as it does.
    m_ItemPool.SetUndoRedo(&m_UndoRedo);
    m_UndoRedo.SetItemPool(&m_ItemPool);
}

CSingleEleDoc::~CSingleEleDoc() = default;

BOOL CSingleEleDoc::OnNewDocument()
{
    return CBaseDoc::OnNewDocument() ? 1 : 0;
}

void CSingleEleDoc::Serialize(CArchive&) {}

void CSingleEleDoc::DeleteContents()
{
    m_UndoRedo.ClearUndoInfo();
    m_ItemPool.ClearMyself();
    // The two calls cover both directions: 0 for lines kept by x, 1 for lines kept by y.
    m_HintLineSet.ClearAllHintLine(0);
    m_HintLineSet.ClearAllHintLine(1);
}

CDRect CSingleEleDoc::GetAllOutRect(int nPage)
{
    return m_ItemPool.GetAllOutRect(nPage);
}

int CSingleEleDoc::GetMaxPageNumber()
{
    return 1;
}

void CSingleEleDoc::WriteGraveFile(CFile& file, CMatric* pMatrix, tagCUTTERPARA& device, int n1, int n2, int n3,
                                   int n4, int n5)
{
    m_ItemPool.WriteGraveFile(file, pMatrix, m_PageRect, device, n1, n2, n3, n4, n5);
}

void CSingleEleDoc::ResetFirstSel(int nID)
{
    m_ItemPool.ResetFirstSel(nID);
}

// The document owns the picture handed in: with no element id free it is
// given back to the system and the document stays as it was. Placed, it is
// one undo step.
int CSingleEleDoc::AddImage(HDIB hDIB, CDRect& rect, int nPage)
{
    // Tested before anything is touched, so a refusal leaves neither a modified flag nor an empty
    // undo step.
    if (!m_ItemPool.ReserveEleIDs(1)) {
        ::GlobalFree(hDIB);
        return -1;
    }
    SetModifiedFlag(TRUE);
    CDPoint origin = m_UndoRedo.GetViewOrg();
    m_UndoRedo.StartANewUndo(origin, m_UndoRedo.GetViewScale());
    const int nIndex = m_ItemPool.GetImageSet()->AddAnImage(hDIB, rect, nPage);
    // nIndex counts within the image set only; the pool combines it with the set's own index into
    // an id for the whole document, and that id is what undo and the caller get.
    const int nID = m_ItemPool.AddAnEle(m_ItemPool.GetImageSetIndex(), nIndex, nPage);
    m_UndoRedo.AddUndo(UNDO_ADDED, 0, nID, nPage);
    m_UndoRedo.EndANewUndo();
    UpdateAllViews(nullptr, 2, nullptr);
    return nID;
}

// Unlike the picture and table insertions it opens no undo step, so a caller wanting one has to
// provide it around the call.
int CSingleEleDoc::AddResultRing(CRingArray& rings, tagELEATTRIBUTE& attribute, int nPage)
{
    SetModifiedFlag(TRUE);
    CDRect rect = rings.GetOutRect();
    const int nIndex = m_ItemPool.GetGraphSet()->AddRingArray(nPage, rings, rect, &attribute, 1);
    const int nID = m_ItemPool.AddAnEle(m_ItemPool.GetGraphSetIndex(), nIndex, nPage);
    UpdateAllViews(nullptr, 2, nullptr);
    return nID;
}

int CSingleEleDoc::SplitSlctEle(CRingArray& rings, CDPoint& clientOrg, double dScale, int nPage)
{
    // Checked first, so that an empty selection does not mark the document as modified or add an
    // undo step.
    if (m_ItemPool.GetSelEleNumbers() == 0)
        return 0;
    BeginWaitCursor();
    SetModifiedFlag(TRUE);
    m_UndoRedo.StartANewUndo(clientOrg, dScale);
    m_ItemPool.SplitSlctEle(nPage, rings);
    m_UndoRedo.EndANewUndo();
    UpdateAllViews(nullptr, 2, nullptr);
    EndWaitCursor();
    return 1;
}

void CSingleEleDoc::AddNewTable(CDPoint& position, CDSize& size, int nRows, int nCols, double dLineWidth,
                                CDPoint clientOrg, double dScale, int nPage)
{
    const int nIndex = m_ItemPool.GetTableSet()->AddAnTable(position, size, nRows, nCols, dLineWidth, nPage);
    SetModifiedFlag(TRUE);
    m_UndoRedo.StartANewUndo(clientOrg, dScale);
    const int nID = m_ItemPool.AddAnEle(m_ItemPool.GetTableSetIndex(), nIndex, nPage);
    m_UndoRedo.AddUndo(1, 0, nID, nPage);
    m_UndoRedo.EndANewUndo();
    UpdateAllViews(nullptr, 2, nullptr);
}

// Compares the next bytes of the file with the signature and leaves the file position behind them,
// which is where ReadOldVx5 has to start.
int CSingleEleDoc::IsVX5File(CFile& file)
{
    CString signature;
    AfxLoadString(IDS_VX5_SIGNATURE, signature);
    const int nLength = signature.GetLength();
    // An empty signature would otherwise equal the zero bytes read and accept any file.
    if (nLength == 0)
        return 0;
    CString text;
    char* pBuffer = text.GetBuffer(nLength);
    const UINT nRead = file.Read(pBuffer, static_cast<UINT>(nLength));
    // The length is set to what was really read, so a file shorter than the signature compares as
    // different.
    text.ReleaseBuffer(static_cast<int>(nRead));
    return text == signature ? 1 : 0;
}

// Expects the file just past the signature. Returns 0 if the set-up is cut short or the pool
// refuses the blocks. It neither sets the modified flag nor updates the views, which is left to
// the caller.
int CSingleEleDoc::ReadOldVx5(CFile& file)
{
    tagVX5PAGESETUP setup;
    if (file.Read(&setup, sizeof(setup)) != sizeof(setup))
        return 0;
    // The set-up is the document's only once its elements came in: a refused
    // file leaves the page as the user had it.
    if (!m_ItemPool.ReadOldBlocks([&] { return ReadOldDocumentBlocks(m_ItemPool, file); }))
        return 0;
    UseOldPageSetup(*this, setup);
    return 1;
}
