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
// Every use of the name asks the thread's storage for the object, which under mingw's emulated
// thread storage is a call that takes a lock: in a loop, use a plain reference bound once.
#define VX_THREAD_SCRATCH(name, ...) thread_local __VA_ARGS__& name = *new __VA_ARGS__

#include <windows.h>

#include <memory>
#include <vector>

// The calling thread's own object of type T for one use (TAG tells uses of one type apart), made
// on its first use and never destroyed, as above. Read through the system's thread slots, a
// plain read of the thread's block, where the emulated storage takes a lock each time: for
// objects asked for on every call of a hot path. Where the system has no slot left, the emulated
// storage serves. The thread's last error is kept: reading a slot clears it.
template <class T, class TAG = T>
T& ThreadObject()
{
    static const DWORD slot = TlsAlloc();
    if (slot == TLS_OUT_OF_INDEXES) {
        VX_THREAD_SCRATCH(object, T);
        return object;
    }
    const DWORD error = GetLastError();
    T* object = static_cast<T*>(TlsGetValue(slot));
    if (object == nullptr) {
        object = new T;
        TlsSetValue(slot, object);
    }
    SetLastError(error);
    return *object;
}

// Working objects the calling thread lends out and takes back, for tables that calls fill anew
// each time and that may be in use by several calls at once, one calling another: a borrower gets
// an object as the last one left it, with the room its lists grew to, and must set it up itself.
// Objects are never destroyed (see above); one given back on another thread joins that thread's.
template <class T>
class CScratchPool {
public:
    static T* Take()
    {
        std::vector<T*>& idle = Idle();
        if (idle.empty())
            return new T;
        T* p = idle.back();
        idle.pop_back();
        return p;
    }
    static void Give(T* p)
    {
        if (p != nullptr)
            Idle().push_back(p);
    }

private:
    static std::vector<T*>& Idle() { return ThreadObject<std::vector<T*>, CScratchPool<T>>(); }
};

// Holds a borrowed object and gives it back: T may be incomplete where the holder is declared.
template <class T>
struct CScratchGive {
    void operator()(T* p) const { CScratchPool<T>::Give(p); }
};
template <class T>
using CScratchPtr = std::unique_ptr<T, CScratchGive<T>>;

// An object borrowed for a scope.
template <class T>
class CScratchLease {
public:
    CScratchLease() : m_p(CScratchPool<T>::Take()) {}
    ~CScratchLease() { CScratchPool<T>::Give(m_p); }
    CScratchLease(const CScratchLease&) = delete;
    CScratchLease& operator=(const CScratchLease&) = delete;
    T& operator*() const { return *m_p; }
    T* operator->() const { return m_p; }

private:
    T* m_p;
};
