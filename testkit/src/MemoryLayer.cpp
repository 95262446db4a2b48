/*
 * Takes over the memory calls of the program's modules through their import slots and, while
 * guarding is on, serves an attached library's malloc, calloc, realloc and GlobalAlloc from blocks
 * that end against an inaccessible page. The Library functions count a request and may create a
 * block; the Shared functions look an address or handle up among the blocks and pass unknown ones
 * to the real functions held in Originals. A block goes from NewBlock through Quarantine to
 * Forget, after which its reservation may return through the pool. One lock covers the bookkeeping
 * in Layer, while the counters and the guarding switch are atomics.
 */
#include "MemoryLayer.h"

#include "ImportTable.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <new>
#include <set>
#include <vector>

namespace testkit {
namespace memorylayer {

namespace {

const size_t kPage = 4096;
const size_t kAlignment = 16;
// The bytes around a block, checked when it is freed.
const BYTE kBesideByte = 0xFD;
// A new small block that asks for no zeroing holds these, so that a reader
// that counts on zeroed memory doesn't pass by chance.
const BYTE kFreshByte = 0xBE;
const size_t kQuarantineBlocks = 1024;
const size_t kQuarantineBytes = size_t(64) << 20;
// Blocks of up to this many bytes of pages keep them when freed, only made
// inaccessible, and their reservations are used again once out of the
// quarantine: under Wine, the page faults of fresh pages and giving touched
// pages back cost several times more than changing their protection.
const size_t kPooledPageBytes = size_t(64) << 10;
// The limit holds for each page size separately: 0, 4096 and so on up to 65536 bytes, each with
// its own list in the pool.
const size_t kPooledPerSize = 1024;
const size_t kHandleArenaBytes = size_t(64) << 20;
const size_t kHandleStep = 16;

// The functions the modules called before the layer: one run-time library
// and one system, so one address each. The layer calls them itself, so that
// its own memory is never counted when the test program is watched.
struct Originals {
    void* (*malloc)(size_t);
    void* (*calloc)(size_t, size_t);
    void* (*realloc)(void*, size_t);
    void (*free)(void*);
    size_t (*fread)(void*, size_t, size_t, FILE*);
    HGLOBAL (*GlobalAlloc)(UINT, SIZE_T);
    HGLOBAL (*GlobalReAlloc)(HGLOBAL, SIZE_T, UINT);
    HGLOBAL (*GlobalFree)(HGLOBAL);
    LPVOID (*GlobalLock)(HGLOBAL);
    BOOL (*GlobalUnlock)(HGLOBAL);
    SIZE_T (*GlobalSize)(HGLOBAL);
    HGLOBAL (*GlobalHandle)(LPCVOID);
    HLOCAL (*LocalAlloc)(UINT, SIZE_T);
    LPVOID (*HeapAlloc)(HANDLE, DWORD, SIZE_T);
    LPVOID (*VirtualAlloc)(LPVOID, SIZE_T, DWORD, DWORD);
    BOOL (*ReadFile)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
};

// GetProcAddress reads the library's exports, not an import slot, so the result is the real
// function even when slots are already redirected.
template <class Fn>
void Take(HMODULE library, const char* name, Fn& slot)
{
    slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const Originals& Original()
{
    static const Originals originals = [] {
        Originals o;
        HMODULE crt = GetModuleHandleA("msvcrt.dll");
        HMODULE kernel = GetModuleHandleA("kernel32.dll");
        Take(crt, "malloc", o.malloc);
        Take(crt, "calloc", o.calloc);
        Take(crt, "realloc", o.realloc);
        Take(crt, "free", o.free);
        Take(crt, "fread", o.fread);
        Take(kernel, "GlobalAlloc", o.GlobalAlloc);
        Take(kernel, "GlobalReAlloc", o.GlobalReAlloc);
        Take(kernel, "GlobalFree", o.GlobalFree);
        Take(kernel, "GlobalLock", o.GlobalLock);
        Take(kernel, "GlobalUnlock", o.GlobalUnlock);
        Take(kernel, "GlobalSize", o.GlobalSize);
        Take(kernel, "GlobalHandle", o.GlobalHandle);
        Take(kernel, "LocalAlloc", o.LocalAlloc);
        Take(kernel, "HeapAlloc", o.HeapAlloc);
        Take(kernel, "VirtualAlloc", o.VirtualAlloc);
        Take(kernel, "ReadFile", o.ReadFile);
        return o;
    }();
    return originals;
}

// The layer's bookkeeping lives on a heap of its own, so that it never passes
// through the functions the layer stands in for.
HANDLE LayerHeap()
{
    // Zero options and a zero maximum make a heap that grows and does its own locking.
    static HANDLE heap = HeapCreate(0, 0, 0);
    return heap;
}

template <class T>
struct LayerAllocator {
    using value_type = T;
    LayerAllocator() = default;
    template <class U>
    LayerAllocator(const LayerAllocator<U>&)
    {
    }
    T* allocate(size_t n)
    {
        void* p = Original().HeapAlloc(LayerHeap(), 0, n * sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { HeapFree(LayerHeap(), 0, p); }
    template <class U>
    bool operator==(const LayerAllocator<U>&) const
    {
        // Every instance draws on the same heap, so memory taken through one may be given back
        // through another.
        return true;
    }
    template <class U>
    bool operator!=(const LayerAllocator<U>&) const
    {
        return false;
    }
};

// The kind decides how a block is found and which function may free it: Movable by its handle,
// Fixed by its address, which is also its handle, Malloc and Exact by address. Exact also skips
// the rounding to 16 bytes.
enum class Kind { Malloc, Fixed, Movable, Exact };

// A freed block keeps its record, with freed set, until it leaves the quarantine. That is how a
// second free or a late access is still recognised, and why lookups return freed blocks too.
struct Block {
    BYTE* base;  // the reservation: an inaccessible page, the data pages, the guard page
    size_t reserved;
    BYTE* pages;
    size_t pageBytes;
    BYTE* data;
    size_t size;
    size_t span;  // size rounded up to the alignment; the data ends the pages
    Kind kind;
    HGLOBAL handle;  // of a movable block
    // Counted for movable blocks only; a fixed block has no lock count.
    int locks;
    bool freed;
};

template <class K, class V>
using LayerMap = std::map<K, V, std::less<K>, LayerAllocator<std::pair<const K, V>>>;

// Both maps hold quarantined blocks as well as live ones. Except for the lock itself, the fields
// may be touched only while the lock is held.
struct Layer {
    Layer() { InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    LayerMap<const BYTE*, Block*> blocks;  // by reservation
    LayerMap<HGLOBAL, Block*> handles;
    // Oldest block at the front; quarantineBytes is the sum of pageBytes over this queue.
    std::deque<Block*, LayerAllocator<Block*>> quarantine;
    size_t quarantineBytes = 0;
    // Reservations with their pages committed and inaccessible, by page bytes.
    LayerMap<size_t, std::vector<BYTE*, LayerAllocator<BYTE*>>> pool;
    // Modules whose shared slots have been redirected already.
    std::set<HMODULE, std::less<HMODULE>, LayerAllocator<HMODULE>> routed;
    // Reserved once and never committed, so using a handle as a pointer faults.
    BYTE* handleArena = nullptr;
    size_t nextHandle = 0;
    char misuse[512] = {};
};

Layer& TheLayer()
{
    // Never destroyed, so that blocks freed by destructors at process exit still find the
    // bookkeeping.
    static Layer* layer = new (Original().HeapAlloc(LayerHeap(), 0, sizeof(Layer))) Layer();
    return *layer;
}

// A critical section can be entered again by the thread that holds it, so a redirected call made
// under the lock, such as a free during Attach, doesn't block itself.
class Locked {
public:
    Locked() { EnterCriticalSection(&TheLayer().lock); }
    ~Locked() { LeaveCriticalSection(&TheLayer().lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

std::atomic<size_t> g_requests(0);
std::atomic<size_t> g_largest(0);
std::atomic<bool> g_guarding(false);
std::atomic<size_t> g_ceiling(SIZE_MAX);

void NoteRequest(size_t bytes)
{
    ++g_requests;
    size_t seen = g_largest.load();
    // A failed exchange reloads seen, so the loop ends as soon as this thread stores its value or
    // another has stored one at least as large.
    while (bytes > seen && !g_largest.compare_exchange_weak(seen, bytes)) {
    }
}

// A product that wraps counts as the largest request there is.
size_t RequestOf(size_t count, size_t size)
{
    // Dividing avoids the overflow it looks for, and the test for zero avoids dividing by it. With
    // a 32-bit size_t, 65536 times 65536 would wrap to 0, but 65536 is more than SIZE_MAX / 65536
    // = 65535, so SIZE_MAX is returned.
    return size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size;
}

size_t RoundUp(size_t n, size_t step)
{
    // 40 in steps of 16 gives 55 / 16 * 16 = 48, and 0 stays 0. For a size near SIZE_MAX the sum
    // wraps and the result is smaller than n, which NewBlock tests for.
    return (n + step - 1) / step * step;
}

void NoteMisuse(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

// Keeps the first misuse until it is taken.
void NoteMisuse(const char* format, ...)
{
    Layer& layer = TheLayer();
    if (layer.misuse[0])
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(layer.misuse, sizeof layer.misuse, format, args);
    va_end(args);
}

// Bookkeeping of blocks; every function below expects the lock held.

HGLOBAL NewHandle()
{
    Layer& layer = TheLayer();
    if (!layer.handleArena)
        layer.handleArena = static_cast<BYTE*>(Original().VirtualAlloc(nullptr, kHandleArenaBytes, MEM_RESERVE, PAGE_NOACCESS));
    for (;;) {
        // Handles come out at offsets 8, 24, 40 and so on, starting over at the end of the arena.
        HGLOBAL h = reinterpret_cast<HGLOBAL>(layer.handleArena + layer.nextHandle + 8);
        layer.nextHandle = (layer.nextHandle + kHandleStep) % kHandleArenaBytes;
        // A freed block's handle stays in the map until Forget, so it isn't given out again while
        // a late use of it can still be reported.
        if (!layer.handles.count(h))
            return h;
    }
}

bool IsPooled(size_t pageBytes)
{
    return pageBytes <= kPooledPageBytes;
}

// A reservation of an inaccessible page, the data pages made accessible and
// the guard page; NULL when there is no room.
BYTE* Reserve(size_t pageBytes)
{
    auto& pooled = TheLayer().pool[pageBytes];
    DWORD old;
    // Zero page bytes leave nothing to unprotect. When the protection can't be changed, the pooled
    // reservation stays where it is and a new one is made. A reused one still holds its old bytes,
    // which NewBlock overwrites.
    if (!pooled.empty() && (pageBytes == 0 || VirtualProtect(pooled.back() + kPage, pageBytes, PAGE_READWRITE, &old))) {
        BYTE* base = pooled.back();
        pooled.pop_back();
        return base;
    }
    BYTE* base = static_cast<BYTE*>(Original().VirtualAlloc(nullptr, pageBytes + 2 * kPage, MEM_RESERVE, PAGE_NOACCESS));
    // Only the middle is committed; the first and last page stay reserved, so touching them
    // faults. If committing fails, the whole reservation is given back.
    if (base && pageBytes && !Original().VirtualAlloc(base + kPage, pageBytes, MEM_COMMIT, PAGE_READWRITE)) {
        VirtualFree(base, 0, MEM_RELEASE);
        return nullptr;
    }
    return base;
}

// Builds a block whose span ends exactly at the guard page, fills the bytes around the data for
// CheckBeside and enters it in the maps. NULL when the size is too large or no memory is left. A
// size of 0 gets no data pages: its address is the guard page itself, unique but unusable.
Block* NewBlock(size_t size, Kind kind, bool zero)
{
    const size_t span = kind == Kind::Exact ? size : RoundUp(size, kAlignment);
    // The first test catches a rounding that wrapped. The second leaves room for up to 4095 bytes
    // of page rounding and the two extra pages, so the sums below can't wrap.
    if (span < size || span > SIZE_MAX - 3 * kPage)
        return nullptr;
    const size_t pageBytes = RoundUp(span, kPage);
    const size_t reserved = pageBytes + 2 * kPage;
    BYTE* base = Reserve(pageBytes);
    if (!base)
        return nullptr;
    BYTE* pages = base + kPage;
    // For 40 bytes from malloc, span is 48 and pageBytes 4096, so the data starts at byte 4048 of
    // the page. The 4048 bytes before it and the 8 after it get the check byte, and byte 48 would
    // already be on the guard page.
    BYTE* data = pages + pageBytes - span;
    std::memset(pages, kBesideByte, size_t(data - pages));
    // Fresh pages are zero already, and touching every page of a large block
    // costs more than what it could show.
    if (IsPooled(pageBytes))
        std::memset(data, zero ? 0 : kFreshByte, size);
    std::memset(data + size, kBesideByte, span - size);
    Block* block = static_cast<Block*>(Original().HeapAlloc(LayerHeap(), 0, sizeof(Block)));
    *block = Block{base, reserved, pages, pageBytes, data, size, span, kind, nullptr, 0, false};
    Layer& layer = TheLayer();
    if (kind == Kind::Movable) {
        block->handle = NewHandle();
        layer.handles[block->handle] = block;
    }
    layer.blocks[base] = block;
    return block;
}

// The block whose reservation holds the address, freed or not.
Block* Containing(const void* address)
{
    Layer& layer = TheLayer();
    const BYTE* p = static_cast<const BYTE*>(address);
    // upper_bound gives the first reservation that starts above p, so only the one before it can
    // hold p. Reservations don't overlap, and one comparison with its end settles it.
    auto it = layer.blocks.upper_bound(p);
    if (it == layer.blocks.begin())
        return nullptr;
    --it;
    Block* block = it->second;
    return p < block->base + block->reserved ? block : nullptr;
}

// Only the exact start of the data counts, not an address inside it. The block may be freed
// already, so callers test that themselves.
Block* AtData(const void* data)
{
    Block* block = data ? Containing(data) : nullptr;
    return block && block->data == data ? block : nullptr;
}

// A movable block by its handle, a fixed block by its address.
Block* ByHandle(HGLOBAL h)
{
    Layer& layer = TheLayer();
    auto it = layer.handles.find(h);
    if (it != layer.handles.end())
        return it->second;
    Block* block = AtData(h);
    return block && block->kind == Kind::Fixed ? block : nullptr;
}

// Must run while the pages are still readable, thus before CloseOff. It stops at the first changed
// byte; in front of the data that is the one farthest from it, so the distance reported covers the
// whole overwritten stretch.
void CheckBeside(const Block& block)
{
    for (const BYTE* p = block.pages; p < block.data; ++p) {
        if (*p != kBesideByte) {
            NoteMisuse("%td bytes before a block of %zu bytes were overwritten", block.data - p, block.size);
            return;
        }
    }
    for (const BYTE* p = block.data + block.size; p < block.data + block.span; ++p) {
        if (*p != kBesideByte) {
            NoteMisuse("byte %td past the end of a block of %zu bytes was overwritten", p - (block.data + block.size),
                       block.size);
            return;
        }
    }
}

// The last step of a block: its pages must be inaccessible by now, since a pooled reservation is
// expected to be closed. Afterwards the address and the handle are unknown to the layer, and block
// is gone.
void Forget(Block* block)
{
    Layer& layer = TheLayer();
    layer.blocks.erase(block->base);
    if (block->handle)
        layer.handles.erase(block->handle);
    auto& pooled = layer.pool[block->pageBytes];
    if (IsPooled(block->pageBytes) && pooled.size() < kPooledPerSize)
        pooled.push_back(block->base);
    else
        VirtualFree(block->base, 0, MEM_RELEASE);
    HeapFree(LayerHeap(), 0, block);
}

// Makes a freed block's pages inaccessible: pooled ones keep their memory.
void CloseOff(const Block& block)
{
    // Without data pages, block.pages is already the guard page.
    if (block.pageBytes == 0)
        return;
    DWORD old;
    if (IsPooled(block.pageBytes))
        VirtualProtect(block.pages, block.pageBytes, PAGE_NOACCESS, &old);
    else
        VirtualFree(block.pages, block.pageBytes, MEM_DECOMMIT);
}

void Quarantine(Block* block)
{
    CheckBeside(*block);
    CloseOff(*block);
    block->freed = true;
    Layer& layer = TheLayer();
    layer.quarantine.push_back(block);
    layer.quarantineBytes += block->pageBytes;
    // Either limit pushes out the oldest blocks. A block with more than 64 MiB of pages exceeds
    // the byte limit alone, so it empties the whole queue, itself included.
    while (layer.quarantine.size() > kQuarantineBlocks || layer.quarantineBytes > kQuarantineBytes) {
        Block* oldest = layer.quarantine.front();
        layer.quarantine.pop_front();
        layer.quarantineBytes -= oldest->pageBytes;
        Forget(oldest);
    }
}

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Malloc:
        return "malloc";
    case Kind::Fixed:
    case Kind::Movable:
        return "GlobalAlloc";
    default:
        return "the test";
    }
}

// Frees a block through a function meant for its kind; false for a misuse.
bool Release(Block* block, const char* through, bool global)
{
    if (block->freed) {
        NoteMisuse("%s of a block of %zu bytes freed before", through, block->size);
        return false;
    }
    // global is true for GlobalFree, which takes only blocks made by GlobalAlloc, and false for
    // free. After a mismatch the block stays allocated and usable.
    if (global != (block->kind == Kind::Fixed || block->kind == Kind::Movable)) {
        NoteMisuse("%s of a block of %zu bytes from %s", through, block->size, KindName(block->kind));
        return false;
    }
    Quarantine(block);
    return true;
}

bool Guarding(size_t size, bool* refused)
{
    if (!g_guarding)
        return false;
    *refused = size > g_ceiling;
    return true;
}

void* GuardedData(size_t size, Kind kind, bool zero)
{
    Locked locked;
    Block* block = NewBlock(size, kind, zero);
    return block ? block->data : nullptr;
}

// A copy of the block in a new one of another size; the old one is freed.
Block* Move(Block* block, size_t size, bool zero)
{
    Block* moved = NewBlock(size, block->kind, zero);
    // Nothing has been changed yet, so the caller's block stays valid.
    if (!moved)
        return nullptr;
    std::memcpy(moved->data, block->data, size < block->size ? size : block->size);
    if (block->kind == Kind::Movable) {
        // NewBlock gave the copy a handle of its own. It is dropped for the old one, so the handle
        // the caller holds now leads to the new data with the same lock count.
        TheLayer().handles.erase(moved->handle);
        moved->handle = block->handle;
        moved->locks = block->locks;
        // Without this, Forget would later erase the map entry that now belongs to the copy.
        block->handle = nullptr;
        TheLayer().handles[moved->handle] = moved;
    }
    Quarantine(block);
    return moved;
}

// realloc of a block of the layer's: NULL, with the block kept, when the
// size is refused.
void* ReallocOwn(Block* block, size_t size)
{
    if (block->freed || block->kind != Kind::Malloc) {
        NoteMisuse("realloc of a block of %zu bytes %s", block->size, block->freed ? "freed before" : "from GlobalAlloc");
        return nullptr;
    }
    // As in the C run-time library, realloc to 0 bytes frees the block and returns NULL.
    if (size == 0) {
        Quarantine(block);
        return nullptr;
    }
    if (g_guarding && size > g_ceiling)
        return nullptr;
    Block* moved = Move(block, size, false);
    return moved ? moved->data : nullptr;
}

// A block of the layer's stays with the layer, even after guarding has ended. A new one is made
// only for a NULL pointer from an attached library while guarding; any other pointer goes to the
// real realloc, which alone knows its size.
void* Realloc(void* p, size_t size, bool fromLibrary)
{
    {
        // The lock ends with this scope, so the real realloc runs without it.
        Locked locked;
        if (Block* block = AtData(p))
            return ReallocOwn(block, size);
    }
    bool refused = false;
    if (!p && fromLibrary && Guarding(size, &refused))
        return refused ? nullptr : GuardedData(size, Kind::Malloc, false);
    return Original().realloc(p, size);
}

// A movable block keeps its handle while its data moves. A fixed block's handle is its address, so
// the caller has to go on with the returned one.
HGLOBAL GlobalReAllocOwn(Block* block, SIZE_T size, UINT flags)
{
    HGLOBAL handle = block->kind == Kind::Movable ? block->handle : static_cast<HGLOBAL>(block->data);
    // With GMEM_MODIFY the call changes attributes, not the size, so the block is left as it is.
    if (flags & GMEM_MODIFY)
        return handle;
    if (g_guarding && size > g_ceiling)
        return nullptr;
    Block* moved = Move(block, size, (flags & GMEM_ZEROINIT) != 0);
    if (!moved)
        return nullptr;
    return moved->kind == Kind::Movable ? moved->handle : static_cast<HGLOBAL>(moved->data);
}



// A read of n bytes into dest is refused when it would run past a block.
bool DestinationFits(const void* dest, size_t n, const char* through)
{
    Locked locked;
    Block* block = Containing(dest);
    // Memory the layer doesn't know can't be checked and counts as fitting.
    if (!block)
        return true;
    const BYTE* p = static_cast<const BYTE*>(dest);
    if (block->freed) {
        NoteMisuse("%s into a block of %zu bytes freed before", through, block->size);
        return false;
    }
    // In a block of 40 bytes, a read of 16 bytes at byte 30 has room for only 10 and is refused,
    // while one of 10 bytes fits.
    if (p < block->data || n > size_t(block->data + block->size - p)) {
        NoteMisuse("%s of %zu bytes at byte %td of a block of %zu bytes", through, n, p - block->data, block->size);
        return false;
    }
    return true;
}

// What the attached libraries call instead of the memory functions.

void* LibraryMalloc(size_t size)
{
    NoteRequest(size);
    bool refused = false;
    if (Guarding(size, &refused))
        return refused ? nullptr : GuardedData(size, Kind::Malloc, false);
    return Original().malloc(size);
}

void* LibraryCalloc(size_t count, size_t size)
{
    const size_t bytes = RequestOf(count, size);
    NoteRequest(bytes);
    bool refused = false;
    if (Guarding(bytes, &refused))
        return refused || bytes == SIZE_MAX ? nullptr : GuardedData(bytes, Kind::Malloc, true);
    return Original().calloc(count, size);
}

void* LibraryRealloc(void* p, size_t size)
{
    NoteRequest(size);
    return Realloc(p, size, true);
}

HGLOBAL LibraryGlobalAlloc(UINT flags, SIZE_T size)
{
    NoteRequest(size);
    bool refused = false;
    if (!Guarding(size, &refused))
        return Original().GlobalAlloc(flags, size);
    if (refused)
        return nullptr;
    Locked locked;
    // Without GMEM_MOVEABLE the block is fixed, and what the caller gets is the data address
    // instead of a handle.
    Block* block = NewBlock(size, (flags & GMEM_MOVEABLE) ? Kind::Movable : Kind::Fixed, (flags & GMEM_ZEROINIT) != 0);
    if (!block)
        return nullptr;
    return block->kind == Kind::Movable ? block->handle : static_cast<HGLOBAL>(block->data);
}



// This request and those of HeapAlloc and VirtualAlloc are only counted: the memory comes from the
// system even while guarding.
HLOCAL LibraryLocalAlloc(UINT flags, SIZE_T size)
{
    NoteRequest(size);
    return Original().LocalAlloc(flags, size);
}

LPVOID LibraryHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size)
{
    NoteRequest(size);
    return Original().HeapAlloc(heap, flags, size);
}

LPVOID LibraryVirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protect)
{
    NoteRequest(size);
    return Original().VirtualAlloc(address, size, type, protect);
}

// What every program module calls instead: blocks of the layer's are served
// here, the rest passes through.

void SharedFree(void* p)
{
    {
        // Held only for the lookup and the release; the real free runs without it. A NULL pointer
        // matches no block and goes there as well.
        Locked locked;
        if (Block* block = AtData(p)) {
            Release(block, "free", false);
            return;
        }
    }
    Original().free(p);
}

// Not counted, and a NULL pointer never starts a guarded block here: those are for attached
// libraries alone.
void* SharedRealloc(void* p, size_t size)
{
    return Realloc(p, size, false);
}


HGLOBAL SharedGlobalFree(HGLOBAL h)
{
    {
        Locked locked;
        // GlobalFree returns NULL on success and the handle itself on failure, so a misuse looks
        // like a failed call to the caller.
        if (Block* block = ByHandle(h))
            return Release(block, "GlobalFree", true) ? nullptr : h;
    }
    return Original().GlobalFree(h);
}

// A call on a handle: served with the layer's block when the handle is one
// of its own (a freed one is a misuse and gives failed), else passed on.
template <class R, class OWN, class PASS>
R OnHandle(HGLOBAL h, const char* through, R failed, OWN own, PASS pass)
{
    {
        // own runs under the lock because it reads or changes the block; pass runs after the lock
        // is released.
        Locked locked;
        if (Block* block = ByHandle(h)) {
            if (!block->freed)
                return own(*block);
            NoteMisuse("%s of a handle freed before", through);
            return failed;
        }
    }
    return pass();
}

HGLOBAL SharedGlobalReAlloc(HGLOBAL h, SIZE_T size, UINT flags)
{
    return OnHandle<HGLOBAL>(
        h, "GlobalReAlloc", nullptr, [=](Block& block) { return GlobalReAllocOwn(&block, size, flags); },
        [=] { return Original().GlobalReAlloc(h, size, flags); });
}

HGLOBAL LibraryGlobalReAlloc(HGLOBAL h, SIZE_T size, UINT flags)
{
    NoteRequest(size);
    return SharedGlobalReAlloc(h, size, flags);
}

LPVOID SharedGlobalLock(HGLOBAL h)
{
    return OnHandle<LPVOID>(
        h, "GlobalLock", nullptr,
        [](Block& block) {
            // Each lock of a movable block needs its own unlock. The address stays the same until
            // the block is reallocated.
            if (block.kind == Kind::Movable)
                ++block.locks;
            return static_cast<LPVOID>(block.data);
        },
        [h] { return Original().GlobalLock(h); });
}

BOOL SharedGlobalUnlock(HGLOBAL h)
{
    return OnHandle<BOOL>(
        h, "GlobalUnlock", FALSE,
        [](Block& block) -> BOOL {
            if (block.kind == Kind::Fixed)
                return TRUE;
            // After two locks, the first unlock returns TRUE as one lock is left, the second
            // returns FALSE with NO_ERROR, and a third returns FALSE with ERROR_NOT_LOCKED.
            // Callers tell the last two apart by the error code.
            if (block.locks == 0) {
                SetLastError(ERROR_NOT_LOCKED);
                return FALSE;
            }
            SetLastError(NO_ERROR);
            return --block.locks > 0;
        },
        [h] { return Original().GlobalUnlock(h); });
}

// For a block of the layer's this is the size asked for, not rounded up.
SIZE_T SharedGlobalSize(HGLOBAL h)
{
    return OnHandle<SIZE_T>(
        h, "GlobalSize", 0, [](Block& block) { return block.size; }, [h] { return Original().GlobalSize(h); });
}

HGLOBAL SharedGlobalHandle(LPCVOID p)
{
    {
        Locked locked;
        if (Block* block = AtData(p)) {
            if (block->freed) {
                NoteMisuse("GlobalHandle of a block freed before");
                return nullptr;
            }
            return block->kind == Kind::Movable ? block->handle : static_cast<HGLOBAL>(block->data);
        }
    }
    return Original().GlobalHandle(p);
}

BOOL SharedReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped)
{
    // A refused read fails before the file is touched, so its position doesn't move, and the
    // caller sees zero bytes read.
    if (!DestinationFits(buffer, count, "ReadFile")) {
        if (read)
            *read = 0;
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    return Original().ReadFile(file, buffer, count, read, overlapped);
}

size_t SharedFread(void* buffer, size_t size, size_t count, FILE* stream)
{
    // A product that wraps becomes SIZE_MAX, so it isn't mistaken for a small read. Returning 0
    // means no item was read.
    if (!DestinationFits(buffer, RequestOf(size, count), "fread"))
        return 0;
    return Original().fread(buffer, size, count, stream);
}

// The former pointer serves only to tell whether the module imports the function; the real ones
// come from Original.
template <class Fn>
int Route(HMODULE module, const char* function, Fn replacement)
{
    return RedirectImport(module, function, reinterpret_cast<void*>(replacement)) ? 1 : 0;
}

void RouteShared(HMODULE module)
{
    Route(module, "free", &SharedFree);
    Route(module, "realloc", &SharedRealloc);
    Route(module, "fread", &SharedFread);
    Route(module, "GlobalReAlloc", &SharedGlobalReAlloc);
    Route(module, "GlobalFree", &SharedGlobalFree);
    Route(module, "GlobalLock", &SharedGlobalLock);
    Route(module, "GlobalUnlock", &SharedGlobalUnlock);
    Route(module, "GlobalSize", &SharedGlobalSize);
    Route(module, "GlobalHandle", &SharedGlobalHandle);
    Route(module, "ReadFile", &SharedReadFile);
}

// The number of memory request functions the library imports.
int RouteLibrary(HMODULE module)
{
    // This replaces the shared versions of realloc and GlobalReAlloc with counting ones, so it has
    // to run after RouteShared for the same module.
    return Route(module, "malloc", &LibraryMalloc) + Route(module, "calloc", &LibraryCalloc) +
           Route(module, "realloc", &LibraryRealloc) + Route(module, "GlobalAlloc", &LibraryGlobalAlloc) +
           Route(module, "GlobalReAlloc", &LibraryGlobalReAlloc) + Route(module, "LocalAlloc", &LibraryLocalAlloc) +
           Route(module, "HeapAlloc", &LibraryHeapAlloc) + Route(module, "VirtualAlloc", &LibraryVirtualAlloc);
}

// What a library whose zero-filled block requests are refused calls instead.
void* RefusedCalloc(size_t count, size_t size)
{
    NoteRequest(RequestOf(count, size));
    return nullptr;
}

} // namespace

bool Attach(const char* moduleName)
{
    HMODULE library = GetModuleHandleA(moduleName);
    if (!library)
        return false;
    // The real functions are looked up before a slot changes, so each replacement finds them
    // ready.
    Original();
    Locked locked;
    Layer& layer = TheLayer();
    for (HMODULE module : ProgramModules()) {
        // A module gets the shared versions once only. Otherwise attaching a second library would
        // put them back over the counting realloc and GlobalReAlloc of the first.
        if (layer.routed.insert(module).second)
            RouteShared(module);
    }
    return RouteLibrary(library) > 0;
}

bool Refuse(const char* moduleName)
{
    if (!Attach(moduleName))
        return false;
    Locked locked;
    // Has to follow Attach, which itself points calloc at LibraryCalloc.
    return Route(GetModuleHandleA(moduleName), "calloc", &RefusedCalloc) > 0;
}

void EndRefusing(const char* moduleName)
{
    HMODULE library = GetModuleHandleA(moduleName);
    if (!library)
        return;
    Locked locked;
    // Back to the layer's version, not the real calloc, so that requests go on being counted and
    // guarded.
    Route(library, "calloc", &LibraryCalloc);
}

void ResetCounts()
{
    g_requests = 0;
    g_largest = 0;
}

size_t Requests()
{
    return g_requests;
}

size_t Largest()
{
    return g_largest;
}

void BeginGuarding(size_t ceiling)
{
    // The ceiling is set before the switch, so a thread that sees guarding on also sees the new
    // ceiling. EndGuarding goes the other way round.
    g_ceiling = ceiling;
    g_guarding = true;
}

void EndGuarding()
{
    // Blocks handed out so far stay with the layer and can still be freed or reallocated through
    // it.
    g_guarding = false;
    g_ceiling = SIZE_MAX;
}

std::string TakeMisuse()
{
    Locked locked;
    Layer& layer = TheLayer();
    std::string misuse = layer.misuse;
    // An empty text lets NoteMisuse record the next one.
    layer.misuse[0] = 0;
    return misuse;
}

void Describe(const void* address, char* out, size_t n)
{
    // n must be at least 1, as the terminator is written in any case.
    out[0] = 0;
    Locked locked;
    Layer& layer = TheLayer();
    const BYTE* p = static_cast<const BYTE*>(address);
    // Tested first, because the handle arena isn't a block and Containing wouldn't find it.
    if (layer.handleArena && p >= layer.handleArena && p < layer.handleArena + kHandleArenaBytes) {
        std::snprintf(out, n, "a memory handle used as an address");
        return;
    }
    const Block* block = Containing(address);
    if (!block)
        return;
    const BYTE* end = block->data + block->size;
    if (block->freed)
        std::snprintf(out, n, "byte %td of a block of %zu bytes freed before", p - block->data, block->size);
    else if (p >= end)
        std::snprintf(out, n, "byte %td past the end of a block of %zu bytes", p - end, block->size);
    else if (p < block->data)
        std::snprintf(out, n, "%td bytes before a block of %zu bytes", block->data - p, block->size);
    else
        std::snprintf(out, n, "byte %td of a block of %zu bytes", p - block->data, block->size);
}

// Works without an attached library and regardless of guarding and its ceiling. The data is zeroed
// but may start unaligned: 10 bytes start at byte 4086 of their page. NULL when there is no room.
void* AllocateExact(size_t size)
{
    return GuardedData(size, Kind::Exact, true);
}

void ReleaseExact(void* data)
{
    Locked locked;
    // NULL and addresses that don't start a block are ignored.
    if (Block* block = AtData(data))
        Quarantine(block);
}

} // namespace memorylayer
} // namespace testkit
