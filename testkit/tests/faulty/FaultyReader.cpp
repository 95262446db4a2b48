/*
 * Small readers for a tester to run, most of which let the input's first byte choose between an
 * ordinary path and the misbehaviour the reader is there to show. Damaged makes that choice, so
 * one function can serve both as a quiet case and as a case to catch. RunSlowly ignores its input,
 * ReadFileIntoSixteen goes by a file instead, and SumSoundly behaves the same for any first byte.
 * The globals are volatile so that the loops and heap requests really happen.
 */
#include "FaultyReader.h"

#include <testkit/ProcessTime.h>

#include <cstdlib>
#include <cstring>

namespace {

// Empty input counts as undamaged, and the size is tested first so that data[0] is read only when
// it exists.
bool Damaged(const uint8_t* data, size_t size)
{
    return size > 0 && data[0] != 0;
}

volatile int g_sink;
// Blocks kept here escape the compiler's view, so their requests stay.
void* volatile g_block;

} // namespace

int CopyIntoSixteen(const uint8_t* data, size_t size)
{
    char* block = static_cast<char*>(std::malloc(16));
    // Input shorter than the count is filled up with zeros: 3 bytes starting with 0 give 3 copied
    // and 13 zero.
    const size_t n = Damaged(data, size) ? 17 : 16;
    for (size_t i = 0; i < n; ++i)
        block[i] = char(i < size ? data[i] : 0);
    const int first = block[0];
    std::free(block);
    return first;
}

int ReadAfterGlobalFree(const uint8_t* data, size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 64);
    char* p = static_cast<char*>(GlobalLock(h));
    std::memset(p, 1, 64);
    GlobalUnlock(h);
    if (Damaged(data, size))
        GlobalFree(h);
    // Exactly one of the two conditions around this read holds, so the block is freed once, either
    // before it or after it.
    const int value = p[10];
    if (!Damaged(data, size))
        GlobalFree(h);
    return value;
}

int WriteAfterGlobalReAlloc(const uint8_t* data, size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 64);
    char* p = static_cast<char*>(GlobalLock(h));
    GlobalUnlock(h);
    HGLOBAL grown = GlobalReAlloc(h, 128, GMEM_MOVEABLE);
    // Growing a movable block may move it, so the ordinary path locks it again for its new
    // address; the other keeps the old one.
    if (!Damaged(data, size))
        p = static_cast<char*>(GlobalLock(grown));
    p[0] = 2;
    GlobalUnlock(grown);
    GlobalFree(grown);
    return 0;
}

int ReadPastInput(const uint8_t* data, size_t size)
{
    return Damaged(data, size) ? data[size] : 0;
}

int FreeTwice(const uint8_t* data, size_t size)
{
    g_block = std::malloc(32);
    std::free(g_block);
    if (Damaged(data, size))
        std::free(g_block);
    return 0;
}

int AskForAGigabyte(const uint8_t* data, size_t size)
{
    // The shift gives 1073741824 bytes, against 64 on the ordinary path.
    g_block = std::malloc(Damaged(data, size) ? size_t(1) << 30 : 64);
    std::free(g_block);
    return 0;
}

int Spin(const uint8_t* data, size_t size)
{
    // The input does not change in the loop, so it runs either not at all or without end.
    while (Damaged(data, size))
        g_sink = g_sink + 1;
    return 0;
}

int WaitForever(const uint8_t* data, size_t size)
{
    // The event starts unset and has no name, and its handle is not kept, so nothing can set it.
    if (Damaged(data, size))
        WaitForSingleObject(CreateEventA(nullptr, TRUE, FALSE, nullptr), INFINITE);
    return 0;
}

int RunSlowly(const uint8_t*, size_t)
{
    for (int i = 0; i < 18; ++i) {
        const unsigned long long start = ThreadProcessorMilliseconds(GetCurrentThread());
        // Spins until the thread's processor time moves on by one step of its clock; the 18 rests
        // alone then add about 720 ms of elapsed time.
        while (ThreadProcessorMilliseconds(GetCurrentThread()) == start)
            g_sink = g_sink + 1;
        Sleep(40);
    }
    return 0;
}

int Recurse(const uint8_t* data, size_t size)
{
    volatile char frame[256];
    frame[0] = char(size);
    if (!Damaged(data, size))
        return frame[0];
    // Adding after the call keeps this frame in use until the inner call returns, so the recursion
    // cannot simply become a loop.
    return Recurse(data, size) + frame[0];
}

int Abort(const uint8_t* data, size_t size)
{
    if (Damaged(data, size))
        std::abort();
    return 0;
}

int ReadFileIntoSixteen(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char* block = static_cast<char*>(std::malloc(16));
    DWORD got = 0;
    const BOOL read = ReadFile(file, block, GetFileSize(file, nullptr), &got, nullptr);
    CloseHandle(file);
    std::free(block);
    return read;
}

int SumSoundly(const uint8_t* data, size_t size, unsigned* sum)
{
    uint8_t* copy = static_cast<uint8_t*>(std::calloc(size + 1, 1));
    std::memcpy(copy, data, size);
    copy = static_cast<uint8_t*>(std::realloc(copy, size + 100));
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 1);
    std::memcpy(GlobalLock(h), copy, size);
    GlobalUnlock(h);
    // The added bytes come zeroed, so summing the whole grown block still gives the input's sum:
    // bytes 0, 3, 4 give 7 over 4003 bytes.
    HGLOBAL grown = GlobalReAlloc(h, size + 4000, GMEM_MOVEABLE | GMEM_ZEROINIT);
    const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(grown));
    *sum = 0;
    for (size_t i = 0; i < size + 4000; ++i)
        *sum += p[i];
    // Besides an unchanged handle, this needs the pointer to lead back to it and the size to be
    // exactly the one asked for.
    const int kept = grown == h && GlobalHandle(p) == h && GlobalSize(h) == size + 4000;
    GlobalUnlock(grown);
    GlobalFree(grown);
    std::free(copy);
    return kept;
}
