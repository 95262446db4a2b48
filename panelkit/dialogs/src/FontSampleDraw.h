#pragma once
// The outline sample of a font, scaled to fill a rectangle and centred in it, as the font
// sample window and the font selection dialog draw it.
#include <classlib/Gdi.h>
#include <classlib/String.h>
#include <classlib/Types.h>

namespace fontsample {

struct SampleLook {
    // Whether the main window closes its open own font file before the file is read here.
    bool bTellMainWnd;
    // Window: the rectangle painted yellow, red outlines on a null brush. Dialog: outlines in
    // the current pen filled light grey, nothing painted first.
    bool bWindowLook;
};

// nGroupKind: the font-group list's item data; nGroupIndex: its entry (0 and 1 system
// TrueType fonts, 2 and above the own font groups in "FONT TYPE" order).
void DrawSample(CDC* pDC, const CRect& rect, const CString& face, int nGroupKind, int nGroupIndex,
                const SampleLook& look);

} // namespace fontsample
