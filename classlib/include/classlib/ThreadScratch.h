#pragma once
// A working object of the calling thread, made on its first use and kept, never destroyed, for
// the rest of the thread's life:
//
//     VX_THREAD_SCRATCH(ring, CFigureArray);
//
// A thread-local object with a destructor is not safe in these libraries: when a thread ends,
// the compiler's emulated thread storage may be freed before the object's destructor runs, and
// the destructor then frees memory that is no longer the object's, corrupting the heap of every
// thread. A reference to an object made with new has no destructor to run.
#define VX_THREAD_SCRATCH(name, ...) thread_local __VA_ARGS__& name = *new __VA_ARGS__
