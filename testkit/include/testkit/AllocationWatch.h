#pragma once
// Watching how much memory a loaded library asks for, for tests that must show
// that a reader's requests stay in proportion to its input, and refusing its
// requests, for tests of what it does when memory runs out.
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

// While it lives, every zero-filled block a loaded library asks for (calloc)
// is refused, as when memory has run out: the record stores take their
// blocks so. The library's run-time asks for its own small blocks (a lock on
// first use, an exception being thrown) with malloc, and those go on as
// before, as do frees and the other libraries' requests. One library at a time.
class MemoryRefusal {
public:
    explicit MemoryRefusal(const char* moduleName);
    ~MemoryRefusal();
    MemoryRefusal(const MemoryRefusal&) = delete;
    MemoryRefusal& operator=(const MemoryRefusal&) = delete;

    // False when the library isn't loaded or imports none of them.
    bool Refusing() const { return m_refusing; }

private:
    const char* m_moduleName;
    bool m_refusing;
};

} // namespace testkit
