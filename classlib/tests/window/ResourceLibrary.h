#pragma once
// Loads the test resource library for a test's lifetime; it joins the resource chain
// from its DllMain and leaves it when unloaded.
#include <windows.h>

class ResourceLibrary {
public:
    ResourceLibrary() : m_module(LoadLibraryA("ClasslibTestRes.dll")) {}
    ~ResourceLibrary()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;
    HMODULE Module() const { return m_module; }

private:
    HMODULE m_module;
};
