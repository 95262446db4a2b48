#pragma once
// A library of readers that go wrong in the ways the mutation tester must
// catch, each when its input's first byte differs from 0.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#ifdef FAULTY_READER_EXPORTS
#define FAULTY_API extern "C" __declspec(dllexport)
#else
#define FAULTY_API extern "C" __declspec(dllimport)
#endif

// Copies the input into a block of 16 bytes.
FAULTY_API int CopyIntoSixteen(const uint8_t* data, size_t size);
// Reads a movable block after freeing it.
FAULTY_API int ReadAfterGlobalFree(const uint8_t* data, size_t size);
// Keeps writing through the pointer of a block it has grown.
FAULTY_API int WriteAfterGlobalReAlloc(const uint8_t* data, size_t size);
// Reads one byte past its input.
FAULTY_API int ReadPastInput(const uint8_t* data, size_t size);
// Frees its block twice.
FAULTY_API int FreeTwice(const uint8_t* data, size_t size);
// Asks for a gigabyte.
FAULTY_API int AskForAGigabyte(const uint8_t* data, size_t size);
// Loops for ever.
FAULTY_API int Spin(const uint8_t* data, size_t size);
// Waits for ever for what never comes.
FAULTY_API int WaitForever(const uint8_t* data, size_t size);
// Whatever its input, runs for a hundredth of a second of processor time and
// rests for 40 ms, 18 times over: a reader as a loaded machine runs it, long
// on the clock and short on the processor.
FAULTY_API int RunSlowly(const uint8_t* data, size_t size);
// Recurses without end.
FAULTY_API int Recurse(const uint8_t* data, size_t size);
// Aborts the program.
FAULTY_API int Abort(const uint8_t* data, size_t size);
// Reads more of a file than its block holds.
FAULTY_API int ReadFileIntoSixteen(const char* path);
// Sums the input in blocks of every kind the layer serves and frees them
// as it should; 1 when a movable block kept its handle through growing.
FAULTY_API int SumSoundly(const uint8_t* data, size_t size, unsigned* sum);
