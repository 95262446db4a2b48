#pragma once
// CObject and run-time class information: each class that declares itself dynamic gets one
// static CRuntimeClass naming it and linking to its base, so that IsKindOf can walk the chain
// and dynamically creatable classes can be made from their CRuntimeClass.
#include <classlib/Array.h>
#include <classlib/ClasslibApi.h>

#include <windows.h>

class CArchive;
class CObject;

struct CLASSLIB_API CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    // A new object of this class, or NULL when the class is not dynamically creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

class CLASSLIB_API CObject {
public:
    virtual ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    // Classes that store themselves override this; the base stores nothing.
    virtual void Serialize(CArchive& ar);

    static CRuntimeClass classCObject;

protected:
    CObject();
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                 \
public:                                             \
    static CRuntimeClass class##class_name;         \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define CLASSLIB_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                                 \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, \
                                                   pfnNew, RUNTIME_CLASS(base_class_name)};                  \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    CLASSLIB_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)              \
    CObject* class_name::CreateObject() { return new class_name; } \
    CLASSLIB_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)

// An array of object pointers. It does not own the objects: removing an element or
// destroying the array leaves the objects alive.
class CLASSLIB_API CObArray : public CArray<CObject*, CObject*> {
public:
    // Addresses mean nothing in a file.
    void Serialize(CArchive& ar) = delete;
};
