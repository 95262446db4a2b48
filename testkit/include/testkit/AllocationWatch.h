#pragma once
// Watching how much memory a loaded library asks for, for tests that must show
// that a reader's requests stay in proportion to its input.
#include <cstddef>

namespace testkit {

// Counts the memory requests a loaded library makes from now on: the run-time
// library's malloc, calloc and realloc and the system's GlobalAlloc,
// GlobalReAlloc, LocalAlloc, HeapAlloc and VirtualAlloc, as far as the library
// imports them. One watch at a time.
class AllocationWatch {
public:
    explicit AllocationWatch(const char* moduleName);
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // False when the library isn't loaded or imports none of them.
    bool Watching() const { return m_watching; }
    size_t Requests() const;
    // The largest single request in bytes.
    size_t Largest() const;

private:
    bool m_watching;
};

} // namespace testkit
