/*
 * Moves a set of elements between running instances of the program by way of the system clipboard.
 * PutElements writes the pool into a memory stream, sets a header in front of it and hands the
 * block over together with the plain text. TakeElements checks that header before it touches the
 * caller's pool, then loads the stream and selects what lies on the noted page. The two sides
 * agree through the header layout, the magic and the registered format name, so these must change
 * together.
 */
#include "ElementClipboard.h"

#include <classlib/Archive.h>
#include <classlib/Array.h>
#include <classlib/File.h>
#include <itempool/ItemPool.h>

#include <cstring>
#include <vector>

namespace elementclipboard {

namespace {

// What precedes the element set's stream on the clipboard.
#pragma pack(push, 1)
struct tagCLIPHEADER {
    char szMagic[8];
    DWORD nProcess;   // the process that put the elements there
    int nPage;        // the page the elements lie on
    DWORD nStreamBytes;
};
#pragma pack(pop)
static_assert(sizeof(tagCLIPHEADER) == 20, "the clipboard header is 20 bytes");

const char CLIP_MAGIC[8] = {'V', 'X', '6', 'E', 'L', 'E', 'M', 'S'};

UINT ElementsFormat()
{
    // Windows returns the same number for this name in each process, which is what lets two
    // instances find each other's data.
    static const UINT nFormat = RegisterClipboardFormatA("Vexlor6 Elements");
    return nFormat;
}

void SetClipboardBytes(UINT nFormat, const void* pData, size_t nBytes)
{
    HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (hData == nullptr)
        return;
    void* pTarget = GlobalLock(hData);
    if (pTarget == nullptr) {
        GlobalFree(hData);
        return;
    }
    std::memcpy(pTarget, pData, nBytes);
    GlobalUnlock(hData);
    // After success the system owns the memory and it must not be freed here; only a refused block
    // is still ours.
    if (SetClipboardData(nFormat, hData) == nullptr)
        GlobalFree(hData);
}

std::vector<BYTE> ClipboardBytes(HWND hOwner, UINT nFormat)
{
    std::vector<BYTE> bytes;
    if (!OpenClipboard(hOwner))
        return bytes;
    HGLOBAL hData = GetClipboardData(nFormat);
    const void* pData = hData != nullptr ? GlobalLock(hData) : nullptr;
    if (pData != nullptr) {
        const BYTE* pFirst = static_cast<const BYTE*>(pData);
        // GlobalSize may report more than was asked for at allocation, so the bytes can run past
        // the real end of the data.
        bytes.assign(pFirst, pFirst + GlobalSize(hData));
        GlobalUnlock(hData);
    }
    CloseClipboard();
    return bytes;
}

} // namespace

void PutElements(HWND hOwner, CItemPool& pool, int nPage, const CString& text)
{
    CMemFile stream;
    {
        // The inner block ends the archive, and with it its buffering, before the stream's length
        // and data are read below.
        CArchive ar(&stream, CArchive::store);
        pool.WriteToFile(ar);
    }
    tagCLIPHEADER header = {};
    std::memcpy(header.szMagic, CLIP_MAGIC, sizeof(header.szMagic));
    header.nProcess = GetCurrentProcessId();
    header.nPage = nPage;
    header.nStreamBytes = stream.GetLength();
    std::vector<BYTE> data(sizeof(header) + stream.GetLength());
    std::memcpy(data.data(), &header, sizeof(header));
    std::memcpy(data.data() + sizeof(header), stream.GetData(), stream.GetLength());
    if (!OpenClipboard(hOwner))
        return;
    // Clears the old formats and makes the owner window the clipboard's owner; both formats must
    // be set after it.
    EmptyClipboard();
    SetClipboardBytes(ElementsFormat(), data.data(), data.size());
    // The extra byte is the terminating zero that CF_TEXT requires.
    if (!text.IsEmpty())
        SetClipboardBytes(CF_TEXT, static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()) + 1);
    CloseClipboard();
}

int TakeElements(HWND hOwner, CItemPool& pool)
{
    if (!HasElements())
        return 0;
    const std::vector<BYTE> data = ClipboardBytes(hOwner, ElementsFormat());
    tagCLIPHEADER header = {};
    if (data.size() < sizeof(header))
        return 0;
    std::memcpy(&header, data.data(), sizeof(header));
    // The subtraction cannot wrap, as shorter data was turned away above: a block of 100 bytes
    // leaves at most 80 for the stream. Longer data is accepted because of the rounding of
    // GlobalSize.
    if (std::memcmp(header.szMagic, CLIP_MAGIC, sizeof(CLIP_MAGIC)) != 0 || header.nProcess == GetCurrentProcessId() ||
        header.nStreamBytes > data.size() - sizeof(header))
        return 0;
    CMemFile stream(data.data() + sizeof(header), header.nStreamBytes);
    CArchive ar(&stream, CArchive::load);
    // Up to here a refusal leaves the pool as it was; from here its old content is gone, and a
    // failed load leaves it cleared.
    pool.ClearMyself();
    pool.ClearSelElements();
    if (!pool.LoadFromFile(ar)) {
        pool.ClearMyself();
        return 0;
    }
    CWordArray ids;
    pool.GetAllEleID(ids, header.nPage);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        pool.AppendNewSelEleID(ids[i]);
    return ids.GetSize() > 0;
}

int HasElements()
{
    return IsClipboardFormatAvailable(ElementsFormat());
}

} // namespace elementclipboard
