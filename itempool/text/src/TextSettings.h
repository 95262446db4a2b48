#pragma once
// The settings-file helpers in the forms the text subsystem calls them:
// constant arguments and values returned.
#include <classlib/String.h>

namespace textsettings {

// The folder of the running program, without a trailing backslash.
CString ProgramFolder();
// Every key of the section with its value (at most 79 characters), in file order.
void ReadList(const char* section, CStringArray& values, CStringArray& keys);
// One value, at most 126 characters; empty when missing.
CString ReadValue(const char* section, const char* key);
// Field n of a comma-separated text, from 0; the last field for n beyond it.
CString Field(const CString& text, int n);
// folder + "\" + name, or name alone for an empty folder.
CString JoinPath(const CString& folder, const char* name);

} // namespace textsettings
