/*
 * Walks the import directory of a loaded module to swap one function pointer, and lists the
 * process's modules whose path lies outside the Windows folder. RedirectImport finds the slot by
 * name and overwrites it, so only that module's calls through that slot change. The former pointer
 * goes back to the caller.
 */
#include "ImportTable.h"

#include <tlhelp32.h>

#include <cstring>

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
        // The loader fills FirstThunk with addresses, while OriginalFirstThunk keeps the names.
        // The two arrays run in parallel, so entry 3 of one belongs to entry 3 of the other.
        DWORD names = imports->OriginalFirstThunk ? imports->OriginalFirstThunk : imports->FirstThunk;
        const IMAGE_THUNK_DATA* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + names);
        IMAGE_THUNK_DATA* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imports->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++slot) {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal))
                continue;
            const IMAGE_IMPORT_BY_NAME* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slot->u1.Function);
        }
    }
    return nullptr;
}

bool StartsWithFolder(const char* path, const char* folder)
{
    size_t n = std::strlen(folder);
    // An empty folder would be a prefix of every path, so it matches none.
    return n > 0 && _strnicmp(path, folder, n) == 0;
}

} // namespace

void* RedirectImport(HMODULE module, const char* function, void* replacement)
{
    void** slot = module ? FindImportSlot(module, function) : nullptr;
    if (!slot)
        return nullptr;
    void* original = *slot;
    DWORD old;
    // The slot may lie on a read-only page, so it is writable just for the store.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    *slot = replacement;
    VirtualProtect(slot, sizeof *slot, old, &old);
    return original;
}

std::vector<HMODULE> ProgramModules()
{
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    std::vector<HMODULE> modules;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return modules;
    MODULEENTRY32 entry;
    // Module32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry)) {
        if (!StartsWithFolder(entry.szExePath, windows))
            modules.push_back(entry.hModule);
    }
    CloseHandle(snapshot);
    return modules;
}

} // namespace testkit
