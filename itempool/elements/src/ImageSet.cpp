/*
 * Keeps a pool's images as global memory blocks, with their frames in a separate collection that
 * each entry points into by index. An entry holds two handles: the source bitmap, and the current
 * one that is drawn, which is the same handle until PrepareBWImage makes a screened version.
 * Copying, saving and screening start from the source, so a screen can be remade without loss. The
 * set owns both blocks, and they are freed through FreeBitmaps or when a new screen replaces the
 * old one. Bitmaps read from an archive are checked for wholeness before they enter the set.
 */
#include <itempool/ImageSet.h>
#include <itempool/ItemPool.h>

#include <geomstore/DrawOutput.h>

#include <rastview/DibMono.h>
#include <rastview/DibTransform.h>

#include <classlib/Archive.h>

#include <cmath>
#include <cstring>

namespace imageset {

// Bytes of the payload before the bitmap: page, size and the frame.
const DWORD PAYLOAD_HEAD = 40;
// Pieces in which a stored bitmap is read.
const UINT READ_PIECE = 4096;

// The colour table a header declares stays within what its depth can index,
// so that painting reads no entry past the table that was checked.
int HasSoundColourCount(HDIB hDIB)
{
    const BITMAPINFOHEADER* bi = static_cast<const BITMAPINFOHEADER*>(GlobalLock(hDIB));
    int sound = 1;
    // A 1-bit image may declare up to 2 colours and an 8-bit one 256; deeper images are held to
    // 256 as well. Headers of another size carry no biClrUsed at this place and pass on to
    // DIBIsWhole.
    if (bi->biSize == sizeof(BITMAPINFOHEADER))
        sound = bi->biClrUsed <= (bi->biBitCount <= 8 ? 1u << bi->biBitCount : 256u);
    GlobalUnlock(hDIB);
    return sound;
}

int HoldsWholeBitmap(HDIB hDIB)
{
    // The size test must come first, because HasSoundColourCount reads header fields without
    // checking the block's length.
    if (GlobalSize(hDIB) < sizeof(BITMAPINFOHEADER) || !HasSoundColourCount(hDIB))
        return 0;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        if (DIBIsWhole(hDIB, bits))
            return 1;
    }
    return 0;
}

// Reads size bytes into a new movable block; null when they are not all there.
HDIB ReadBitmap(CArchive& ar, DWORD size)
{
    // The size comes from the archive, so it is tested before that much memory is asked for.
    if (!ar.CheckCount(size, 1))
        return nullptr;
    HDIB hDIB = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (hDIB == nullptr)
        return nullptr;
    BYTE* pBits = static_cast<BYTE*>(GlobalLock(hDIB));
    DWORD done = 0;
    while (done < size) {
        // The last piece takes the remainder: 10000 bytes are read as 4096, 4096 and 1808.
        const UINT piece = size - done < READ_PIECE ? size - done : READ_PIECE;
        if (ar.Read(pBits + done, piece) != piece)
            break;
        done += piece;
    }
    GlobalUnlock(hDIB);
    if (done == size)
        return hDIB;
    GlobalFree(hDIB);
    return nullptr;
}

int CeilDiv(int value, int divisor)
{
    // Rounds up for a value of 0 or more and a positive divisor: 100 by 6 gives 105 / 6 = 17, and
    // 0 stays 0.
    return (value + divisor - 1) / divisor;
}

} // namespace imageset

CImageSet::CImageSet(CItemPool* pOwner) : CBaseSet(pOwner) {}

CImageSet::~CImageSet()
{
    ClearMyself();
}

int CImageSet::GetSetType()
{
    return SETTYPE_IMAGE;
}

int CImageSet::IsValidIndex(int nIndex) const
{
    // An index in range is not enough: a null source marks an entry whose bitmaps were freed.
    return nIndex >= 0 && nIndex < m_ImageCollect.GetSizes() && m_ImageCollect[nIndex].hSource != nullptr;
}

// The set takes over hDIB, so the caller must not free it afterwards. Equal handles in the new
// entry mean that no screen has been made yet.
int CImageSet::AddAnImage(HDIB hDIB, CDRect frame, int nPage)
{
    tagIMAGEITEM item;
    item.hCurrent = hDIB;
    item.hSource = hDIB;
    item.nFrame = m_RectCollect.Add(frame);
    item.nPage = nPage;
    const int index = m_ImageCollect.Add(item);
    m_PageRelation.AddAnKey(nPage, index);
    return index;
}

void CImageSet::DrawSingleEle(CDC* pDC, CDrawOutput* pOutput, CDRect&, int nIndex)
{
    if (!IsValidIndex(nIndex))
        return;
    const tagIMAGEITEM item = m_ImageCollect[nIndex];
    pOutput->DrawImage(pDC, m_RectCollect[item.nFrame], item.hCurrent);
}

CDRect CImageSet::GetEleRectOut(int nIndex)
{
    if (!IsValidIndex(nIndex))
        return CDRect(0, 0, 0, 0);
    return m_RectCollect[m_ImageCollect[nIndex].nFrame];
}

HDIB CImageSet::GetEleHDIB(int nIndex)
{
    return IsValidIndex(nIndex) ? m_ImageCollect[nIndex].hCurrent : nullptr;
}

// The frame's index may change here, so item must be a reference to the stored entry; with a copy,
// the entry would go on naming the removed frame.
void CImageSet::SetFrame(tagIMAGEITEM& item, const CDRect& frame)
{
    m_RectCollect.RemoveAt(item.nFrame);
    item.nFrame = m_RectCollect.Add(frame);
}

void CImageSet::MoveEle(int nIndex, CDPoint offset)
{
    if (!IsValidIndex(nIndex))
        return;
    tagIMAGEITEM& item = m_ImageCollect.ElementAt(nIndex);
    CDRect frame = m_RectCollect[item.nFrame];
    frame.OffsetRect(offset.x, offset.y);
    SetFrame(item, frame);
}

void CImageSet::StretchEle(int nIndex, CDPoint fixed, double sx, double sy)
{
    if (!IsValidIndex(nIndex))
        return;
    tagIMAGEITEM& item = m_ImageCollect.ElementAt(nIndex);
    const CDRect old = m_RectCollect[item.nFrame];
    // Each edge keeps its scaled distance from the fixed point: with fixed.x 10 and sx 2, a left
    // edge at 30 moves to 10 + 20 * 2 = 50.
    const CDRect frame(fixed.x + (old.left - fixed.x) * sx, fixed.y + (old.top - fixed.y) * sy,
                       fixed.x + (old.right - fixed.x) * sx, fixed.y + (old.bottom - fixed.y) * sy);
    SetFrame(item, frame);
}

void CImageSet::StretchEle(int nIndex, CDRect&, CDRect& to, int)
{
    if (!IsValidIndex(nIndex))
        return;
    SetFrame(m_ImageCollect.ElementAt(nIndex), to);
}

int CImageSet::Trans2DimSelected(int nIndex, CMatric*)
{
    return nIndex;
}

void CImageSet::FreeBitmaps(tagIMAGEITEM& item)
{
    // When both handles are equal there is only one block, which must be freed once.
    if (item.hCurrent != nullptr && item.hCurrent != item.hSource)
        GlobalFree(item.hCurrent);
    if (item.hSource != nullptr)
        GlobalFree(item.hSource);
    item.hCurrent = nullptr;
    item.hSource = nullptr;
}

int CImageSet::RemoveEle(int nIndex)
{
    if (!IsValidIndex(nIndex))
        return 0;
    tagIMAGEITEM& item = m_ImageCollect.ElementAt(nIndex);
    FreeBitmaps(item);
    m_RectCollect.RemoveAt(item.nFrame);
    m_PageRelation.RemoveAnKey(item.nPage, nIndex);
    // The entry goes last, since item refers to it and its frame and page are needed for the two
    // removals above.
    m_ImageCollect.RemoveAt(nIndex);
    return 1;
}

void CImageSet::ClearMyself()
{
    // The handles must be freed before the entries are dropped, as nothing else keeps them.
    for (int i = 0; i < m_ImageCollect.GetSizes(); ++i)
        FreeBitmaps(m_ImageCollect.ElementAt(i));
    m_ImageCollect.RemoveAll();
    m_RectCollect.RemoveAll();
    CBaseSet::ClearMyself();
}

int CImageSet::CopyEleToDest(CItemPool* pDest, int nIndex, int nPage, int nPlace)
{
    if (!IsValidIndex(nIndex))
        return -1;
    // Taken by value, so that adding to this same set, when pDest is its own pool, cannot disturb
    // it.
    const tagIMAGEITEM item = m_ImageCollect[nIndex];
    HDIB hSource = CopyHandle(item.hSource);
    if (hSource == nullptr)
        return -1;
    CImageSet* pImages = pDest->GetImageSet();
    const int index = pImages->AddAnImage(hSource, m_RectCollect[item.nFrame], nPage);
    if (item.hCurrent != item.hSource) {
        // If the screen cannot be copied, the new image still stands and shows its source.
        HDIB hScreen = CopyHandle(item.hCurrent);
        if (hScreen != nullptr)
            pImages->m_ImageCollect.ElementAt(index).hCurrent = hScreen;
    }
    const int setIndex = pDest->GetImageSetIndex();
    return nPlace != 0 ? pDest->AddAnEle(setIndex, index, nPage) : pDest->AddAnSingleEle(setIndex, index);
}

HDIB CImageSet::PrepareBWImage(int nIndex, int nScreen, int nDpi, int nLevelsSide, int nDivisor, int nMode)
{
    if (!IsValidIndex(nIndex))
        return nullptr;
    tagIMAGEITEM& item = m_ImageCollect.ElementAt(nIndex);
    if (item.hCurrent != item.hSource && item.hCurrent != nullptr)
        GlobalFree(item.hCurrent);
    // Falling back to the source at once means that no later return leaves the entry with the
    // freed screen's handle.
    item.hCurrent = item.hSource;
    if (nDivisor <= 0 || nDpi <= 0)
        return nullptr;

    // Dots along one screen cell: 600 dpi with a divisor of 100 gives 6. A divisor above the
    // resolution gives 0, which is raised to 1 because CeilDiv divides by it.
    int cell = nDpi / nDivisor;
    if (cell < 1)
        cell = 1;
    // With nLevelsSide 3 a cell side has 4 steps and there are 16 levels; 0 means plain two-level
    // output.
    const int levels = nLevelsSide != 0 ? (nLevelsSide + 1) * (nLevelsSide + 1) : 2;
    const int side = nLevelsSide != 0 ? nLevelsSide + 1 : 1;
    const CDRect frame = m_RectCollect[item.nFrame];
    // Frames are in millimetres: 25.4 mm at 600 dpi is 600 dots. The absolute value allows for
    // frames whose edges are swapped.
    const int width = static_cast<int>(std::fabs(frame.Width()) * nDpi / 25.4);
    const int height = static_cast<int>(std::fabs(frame.Height()) * nDpi / 25.4);

    int targetWidth = levels;
    int targetHeight = levels;
    if (nScreen == 0 || nScreen == 1 || nScreen == 5) {
        targetWidth = width;
        targetHeight = height;
    } else if (nScreen == 2) {
        targetWidth = imageset::CeilDiv(width, cell);
        targetHeight = imageset::CeilDiv(height, cell);
    } else if (nScreen == 3 || nScreen == 4) {
        // The cell becomes a multiple of side, at least twice it: with side 4, a cell of 14
        // becomes 12 and one of 7 becomes 8.
        cell = side * (cell / side > 2 ? cell / side : 2);
        targetWidth = imageset::CeilDiv(width, cell);
        targetHeight = imageset::CeilDiv(height, cell);
    }
    // A frame narrower or lower than one dot comes to 0 here and keeps its unscreened source.
    if (targetWidth <= 0 || targetHeight <= 0)
        return nullptr;

    HDIB hResampled = StretchDIB(item.hSource, targetWidth, targetHeight, nMode);
    if (hResampled == nullptr)
        return nullptr;
    HDIB hScreen = ChangeDIBBW(hResampled, width, height, nScreen, cell, levels);
    GlobalFree(hResampled);
    // The entry now owns the screen; the returned handle is the same one and is not the caller's
    // to free.
    if (hScreen != nullptr)
        item.hCurrent = hScreen;
    return hScreen;
}

DWORD CImageSet::WriteEle(CArchive& ar, int nIndex)
{
    if (!IsValidIndex(nIndex))
        return 0;
    const tagIMAGEITEM item = m_ImageCollect[nIndex];
    const DWORD size = static_cast<DWORD>(GlobalSize(item.hSource));
    const CDRect frame = m_RectCollect[item.nFrame];
    // ReadEle takes these fields in the same order; page and size with the four frame edges make
    // up PAYLOAD_HEAD.
    ar << item.nPage << size << frame.left << frame.top << frame.right << frame.bottom;
    ar.Write(GlobalLock(item.hSource), size);
    GlobalUnlock(item.hSource);
    return size + imageset::PAYLOAD_HEAD;
}

DWORD CImageSet::ReadEle(CArchive& ar, int& nIndex)
{
    // Set first, so that each early return reports that no image was added.
    nIndex = -1;
    int page = 0;
    DWORD size = 0;
    CDRect frame;
    ar >> page >> size >> frame.left >> frame.top >> frame.right >> frame.bottom;
    if (size == 0 || ar.IsFailed())
        return imageset::PAYLOAD_HEAD;
    HDIB hDIB = imageset::ReadBitmap(ar, size);
    if (hDIB == nullptr)
        return imageset::PAYLOAD_HEAD;
    if (page < 0 || !imageset::HoldsWholeBitmap(hDIB)) {
        GlobalFree(hDIB);
        // The bitmap's bytes were consumed although it is refused, so they count in the returned
        // length.
        return size + imageset::PAYLOAD_HEAD;
    }
    nIndex = AddAnImage(hDIB, frame, page);
    return size + imageset::PAYLOAD_HEAD;
}
