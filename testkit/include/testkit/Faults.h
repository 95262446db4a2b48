#pragma once
// Faults raised in a test program, in words.
#include <windows.h>

#include <cstddef>

namespace testkit {

// The name of a fault a program does not raise on purpose ("access violation",
// "heap corruption", ...); NULL for any other exception.
const char* FaultName(DWORD code);

// Where a code address lies, as "Rastview.dll+0x1a2b".
void CodePlace(DWORD64 address, char* out, size_t n);

} // namespace testkit
