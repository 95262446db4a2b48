#include <testkit/AllocationWatch.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>

namespace testkit {

namespace {

// The import-address slot of a function in a loaded module, or NULL.
void** FindImportSlot(HMODULE module, const char* function)
{
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0)
        return nullptr;
    const IMAGE_IMPORT_DESCRIPTOR* imports = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
    for (; imports->Name != 0; ++imports) {
        DWORD names = imports->OriginalFirstThunk ? imports->OriginalFirstThunk : imports->FirstThunk;
        const IMAGE_THUNK_DATA* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + names);
        IMAGE_THUNK_DATA* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imports->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slot->u1.Function);
        }
    }
    return nullptr;
}

void WriteSlot(void** slot, void* value)
{
    DWORD old;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, old, &old);
}

std::atomic<size_t> g_requests(0);
std::atomic<size_t> g_largest(0);

void NoteRequest(size_t bytes)
{
    ++g_requests;
    size_t seen = g_largest.load();
    while (bytes > seen && !g_largest.compare_exchange_weak(seen, bytes)) {
    }
}

// A product that wraps counts as the largest request there is.
size_t RequestOf(size_t count, size_t size)
{
    return size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size;
}

// The functions the watched module called before the watch, by hook. On
// x64 there is one calling convention, so the system's functions fit these
// plain pointer types.
void* (*g_malloc)(size_t);
void* (*g_calloc)(size_t, size_t);
void* (*g_realloc)(void*, size_t);
HGLOBAL (*g_globalAlloc)(UINT, SIZE_T);
HGLOBAL (*g_globalReAlloc)(HGLOBAL, SIZE_T, UINT);
HLOCAL (*g_localAlloc)(UINT, SIZE_T);
LPVOID (*g_heapAlloc)(HANDLE, DWORD, SIZE_T);
LPVOID (*g_virtualAlloc)(LPVOID, SIZE_T, DWORD, DWORD);

// A request function that notes its size argument (number sizeAt) and
// passes the call on to the original.
template <class R, class... Args>
struct Watched {
    template <R (**original)(Args...), size_t sizeAt>
    static R Call(Args... args)
    {
        NoteRequest(size_t(std::get<sizeAt>(std::make_tuple(args...))));
        return (*original)(args...);
    }
};

void* WatchedCalloc(size_t count, size_t size)
{
    NoteRequest(RequestOf(count, size));
    return g_calloc(count, size);
}

struct Hook {
    const char* function;
    void* replacement;
    void** original;
};

template <class Fn>
Hook HookOf(const char* function, Fn replacement, Fn* original)
{
    return Hook{function, reinterpret_cast<void*>(replacement), reinterpret_cast<void**>(original)};
}

} // namespace

ImportPatch::ImportPatch(HMODULE module, const char* function, void* replacement)
    : m_slot(module ? FindImportSlot(module, function) : nullptr), m_original(nullptr)
{
    if (!m_slot)
        return;
    m_original = *m_slot;
    WriteSlot(m_slot, replacement);
}

ImportPatch::~ImportPatch()
{
    if (m_slot)
        WriteSlot(m_slot, m_original);
}

AllocationWatch::AllocationWatch(const char* moduleName)
{
    g_requests = 0;
    g_largest = 0;
    HMODULE module = GetModuleHandleA(moduleName);
    const Hook hooks[] = {
        HookOf("malloc", &Watched<void*, size_t>::Call<&g_malloc, 0>, &g_malloc),
        HookOf("calloc", &WatchedCalloc, &g_calloc),
        HookOf("realloc", &Watched<void*, void*, size_t>::Call<&g_realloc, 1>, &g_realloc),
        HookOf("GlobalAlloc", &Watched<HGLOBAL, UINT, SIZE_T>::Call<&g_globalAlloc, 1>, &g_globalAlloc),
        HookOf("GlobalReAlloc", &Watched<HGLOBAL, HGLOBAL, SIZE_T, UINT>::Call<&g_globalReAlloc, 1>, &g_globalReAlloc),
        HookOf("LocalAlloc", &Watched<HLOCAL, UINT, SIZE_T>::Call<&g_localAlloc, 1>, &g_localAlloc),
        HookOf("HeapAlloc", &Watched<LPVOID, HANDLE, DWORD, SIZE_T>::Call<&g_heapAlloc, 2>, &g_heapAlloc),
        HookOf("VirtualAlloc", &Watched<LPVOID, LPVOID, SIZE_T, DWORD, DWORD>::Call<&g_virtualAlloc, 1>, &g_virtualAlloc),
    };
    for (const Hook& h : hooks) {
        std::unique_ptr<ImportPatch> patch(new ImportPatch(module, h.function, h.replacement));
        if (!patch->Applied())
            continue;
        *h.original = patch->Original();
        m_patches.push_back(std::move(patch));
    }
}

AllocationWatch::~AllocationWatch() = default;

bool AllocationWatch::Watching() const
{
    return !m_patches.empty();
}

size_t AllocationWatch::Requests() const
{
    return g_requests;
}

size_t AllocationWatch::Largest() const
{
    return g_largest;
}

} // namespace testkit
