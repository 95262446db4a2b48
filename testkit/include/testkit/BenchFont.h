#pragma once
// The outline font the text benchmarks measure glyphs with: the system's
// Chinese font at 100 logical units to the em, for a memory device context.
#include <classlib/Gdi.h>

#include <windows.h>

#include <cstdio>

// Makes the memory context and the font; false, after saying so, when either fails.
inline bool CreateBenchFont(CDC& dc, CFont& font)
{
    if (dc.CreateCompatibleDC(nullptr) &&
        font.CreateFont(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, 0,
                        "WenQuanYi Zen Hei"))
        return true;
    std::printf("no font\n");
    return false;
}
