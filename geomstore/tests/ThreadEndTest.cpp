#include <geomstore/GraphSpace.h>
#include <geomstore/LineRing.h>

#include "GlyphText.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

namespace threadendtest {

// Lettering outlined, grown, spaced and cut into line rings: the working lists the glyph
// outlines, offsets, crossing searches and line rings keep for their thread.
DWORD WINAPI LetterOnItsOwnThread(void* pRings)
{
    CRingArray& rings = *static_cast<CRingArray*>(pRings);
    glyphtext::ZenHeiDC dc;
    if (!dc.IsOpen() || !dc.AddText(rings, "\xD3\xC0\xBC\xD2 Sign", 0, 0, 10.0))
        return 1;
    CRingArray bold;
    ChangeGraphBold(bold, rings, 0.6, 0, 0, 1);
    CRingArray lines;
    CWordArray sources;
    GetLineRing(lines, sources, bold, 0.01);
    return bold.GetRingNumbers() > 0 && lines.GetRingNumbers() > 0 ? 0 : 2;
}

} // namespace threadendtest

// A thread that used the geometry ends, and the working lists it kept go with it without
// touching any heap of the program: the thread ends, and every heap stays sound.
TEST(ThreadEnd, AThreadThatLetteredAndGrewOutlinesEndsLeavingEveryHeapSound)
{
    CRingArray rings;
    HANDLE hThread = CreateThread(nullptr, 0, &threadendtest::LetterOnItsOwnThread, &rings, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    ASSERT_EQ(WaitForSingleObject(hThread, 60000), WAIT_OBJECT_0) << "the thread did not end";
    DWORD code = 99;
    GetExitCodeThread(hThread, &code);
    CloseHandle(hThread);
    EXPECT_EQ(code, 0u);
    HANDLE heaps[256];
    const DWORD nHeaps = GetProcessHeaps(256, heaps);
    ASSERT_GT(nHeaps, 0u);
    for (DWORD i = 0; i < nHeaps && i < 256; ++i)
        EXPECT_TRUE(HeapValidate(heaps[i], 0, nullptr)) << "heap " << i;
    // The heaps still serve and take back blocks of every size class.
    for (size_t size = 16; size <= (size_t(1) << 20); size *= 4) {
        void* block = std::malloc(size);
        ASSERT_NE(block, nullptr);
        std::free(block);
    }
}
