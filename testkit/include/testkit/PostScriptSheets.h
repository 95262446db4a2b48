#pragma once
// What a PostScript file puts on each sheet, as Ghostscript reads it: the marked area of each
// sheet (its bounding-box device) and the paths it strokes.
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

// One stroked subpath in default user space (points, y upward): its points in order, a curve
// giving its two control points and its end; and points along it as it is painted, every curve
// cut into 32 pieces (where its ink reaches, which its control points do not tell).
struct PostScriptPath {
    std::vector<POINTFLOAT> points;
    std::vector<POINTFLOAT> along;
    bool closed = false;
    // The sheet it is painted on, counted from 0.
    int sheet = 0;
};

struct PostScriptPaths {
    std::vector<PostScriptPath> paths;
    std::string error;
};

// The subpaths that the file strokes, as Ghostscript builds them.
PostScriptPaths ReadPostScriptPaths(const std::string& path, DWORD timeoutMs = 20000);

} // namespace testkit
