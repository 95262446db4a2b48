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

#include <vector>

// Working objects of the calling thread lent out one at a time, for kinds of which a few may be in
// use at once: one is made when none is free, given back when its user is done with it, and kept,
// like a VX_THREAD_SCRATCH object, for the rest of the thread's life. A user finds it as the last
// one left it.
template <class T>
class CThreadScratchPool {
public:
    static T& Borrow()
    {
        std::vector<T*>& free = Free();
        if (free.empty())
            return *new T;
        T* item = free.back();
        free.pop_back();
        return *item;
    }

    static void GiveBack(T& item) { Free().push_back(&item); }

private:
    static std::vector<T*>& Free()
    {
        VX_THREAD_SCRATCH(free, std::vector<T*>);
        return free;
    }
};
