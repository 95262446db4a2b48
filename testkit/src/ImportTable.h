#pragma once
// Redirecting what loaded modules call through their import tables.
#include <windows.h>

#include <vector>

namespace testkit {

// Points the module's import of a function at a replacement for the rest of
// the process and returns the function it called before; NULL when the
// module imports no such function.
void* RedirectImport(HMODULE module, const char* function, void* replacement);

// The modules loaded from outside the system's folders: the program and
// the libraries of the build.
std::vector<HMODULE> ProgramModules();

} // namespace testkit
