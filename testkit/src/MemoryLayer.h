#pragma once
// The memory layer under a library's tests. Once a library is attached, the
// memory functions of every program module go through the layer for the rest
// of the process: the library's own requests are counted and, while guarding
// is on, served on guard pages; the other modules hand blocks of the layer
// back to it (free, GlobalFree, GlobalLock, ...) and pass the rest through.
//
// A guarded block ends against an inaccessible page (its start rounded down
// to 16 bytes; the bytes around it are checked when it is freed), a movable
// block's handle points into inaccessible memory, and a freed block stays
// inaccessible until about a thousand later ones have been freed. Files read
// into a block (ReadFile, fread) are checked against its end as well.
#include <windows.h>

#include <cstddef>
#include <string>

namespace testkit {
namespace memorylayer {

// False when the module isn't loaded or imports no memory function.
bool Attach(const char* moduleName);

// Every calloc of the library fails from now on, as when memory has run
// out, until EndRefusing; the library is attached first. False when it isn't
// loaded or doesn't import calloc.
bool Refuse(const char* moduleName);
void EndRefusing(const char* moduleName);

// Counting of the attached libraries' requests, from zero again.
void ResetCounts();
size_t Requests();
size_t Largest();

// While guarding, the attached libraries' blocks go on guard pages and a
// request above the ceiling is refused (and still counted).
void BeginGuarding(size_t ceiling);
void EndGuarding();

// A misuse the layer met since the last call (a block freed twice, bytes
// written beside a block, a freed handle used, a read into a block past its
// end); empty when there was none.
std::string TakeMisuse();

// What the address is to the layer ("byte 12 past the end of a block of 40
// bytes") into out; empty for memory it doesn't know. Allocates nothing, so
// that an exception handler may call it.
void Describe(const void* address, char* out, size_t n);

// A block of exactly size bytes ending against an inaccessible page, for
// inputs and output buffers; freed with ReleaseExact.
void* AllocateExact(size_t size);
void ReleaseExact(void* data);

} // namespace memorylayer
} // namespace testkit
