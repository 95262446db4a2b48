#pragma once
// What a printed PostScript file puts on each sheet, as Ghostscript's bounding-box device
// reads it. Ghostscript is a native program: Wine starts it from its Unix path, gives no
// handle to wait on, and the answer comes back through a file.
#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

// The marked area of one sheet in PostScript points, from the sheet's bottom-left corner;
// all zero for a blank sheet.
struct SheetBox {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;

    bool Blank() const { return right <= left || top <= bottom; }
};

struct PostScriptSheets {
    std::vector<SheetBox> sheets;
    // Why the file could not be read; empty when it was.
    std::string error;
};

// Reads a PostScript file given by its Windows path.
PostScriptSheets ReadPostScriptSheets(const std::string& path, DWORD timeoutMs = 20000);

} // namespace testkit
