/*
 * Puts a fault into words: one function names its exception code, the other gives its address as
 * module name and offset, which stays the same wherever the module is loaded.
 */
#include <testkit/Faults.h>

#include <cstdio>
#include <cstring>

namespace testkit {

const char* FaultName(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
        return "access violation";
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        return "array bounds exceeded";
    case EXCEPTION_DATATYPE_MISALIGNMENT:
        return "misaligned data";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
        return "illegal instruction";
    case EXCEPTION_IN_PAGE_ERROR:
        return "page error";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        return "integer division by zero";
    case EXCEPTION_INT_OVERFLOW:
        return "integer overflow";
    case EXCEPTION_PRIV_INSTRUCTION:
        return "privileged instruction";
    case EXCEPTION_STACK_OVERFLOW:
        return "stack overflow";
    case 0xC0000374:
        return "heap corruption";
    case 0xC0000409:
        return "stack buffer overrun";
    // A code not listed gives null, so a caller must check before printing.
    default:
        return nullptr;
    }
}

void CodePlace(DWORD64 address, char* out, size_t n)
{
    HMODULE module = nullptr;
    char path[MAX_PATH] = "?";
    // The lookup takes no reference, so there is no handle to release. For an address in no
    // module, module stays null and path stays "?": 0x1234 is printed as ?+0x1234.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(address), &module))
        GetModuleFileNameA(module, path, MAX_PATH);
    const char* name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    std::snprintf(out, n, "%s+0x%llx", name,
                  (unsigned long long)(address - reinterpret_cast<DWORD64>(module)));
}

} // namespace testkit
