#pragma once
// Watching and replacing what a loaded library calls through its import
// table, for tests that must show how much memory a reader asks for.
#include <windows.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace testkit {

// Points one imported function of a loaded module at a replacement until the
// object goes. Applied() is false when the module imports no such function.
class ImportPatch {
public:
    ImportPatch(HMODULE module, const char* function, void* replacement);
    ~ImportPatch();
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    bool Applied() const { return m_slot != nullptr; }
    // The function the module called before the patch.
    void* Original() const { return m_original; }

private:
    void** m_slot;
    void* m_original;
};

// Counts the memory requests a loaded library makes while the watch lives:
// the run-time library's malloc, calloc and realloc and the system's
// GlobalAlloc, GlobalReAlloc, LocalAlloc, HeapAlloc and VirtualAlloc, as
// far as the library imports them. One watch at a time.
class AllocationWatch {
public:
    explicit AllocationWatch(const char* moduleName);
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // False when the library isn't loaded or imports none of them.
    bool Watching() const;
    size_t Requests() const;
    // The largest single request in bytes.
    size_t Largest() const;

private:
    std::vector<std::unique_ptr<ImportPatch>> m_patches;
};

} // namespace testkit
