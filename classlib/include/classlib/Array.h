#pragma once
// Growable arrays of the class library: CArray<TYPE, ARG_TYPE> and the typed arrays
// built on it. Elements are kept contiguously; GetData() stays valid until the size changes.
#include <windows.h>

#include <cstddef>
#include <utility>
#include <vector>

class CArchive;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }

    // nGrowBy only tunes allocation (the least the array grows by); -1 keeps the current step.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nGrowBy > 0)
            m_growBy = nGrowBy;
        if (nNewSize < 0)
            nNewSize = 0;
        Reserve(nNewSize);
        m_data.resize(static_cast<size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    TYPE GetAt(INT_PTR nIndex) const { return m_data[static_cast<size_t>(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[static_cast<size_t>(nIndex)] = newElement; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[static_cast<size_t>(nIndex)]; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[static_cast<size_t>(nIndex)]; }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    const TYPE& operator[](INT_PTR nIndex) const { return ElementAt(nIndex); }

    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        TYPE copy(newElement);
        if (nIndex >= GetSize())
            SetSize(nIndex + 1);
        m_data[static_cast<size_t>(nIndex)] = std::move(copy);
    }

    INT_PTR Add(ARG_TYPE newElement)
    {
        TYPE copy(newElement);
        Reserve(GetSize() + 1);
        m_data.push_back(std::move(copy));
        return GetSize() - 1;
    }

    INT_PTR Append(const CArray& src)
    {
        INT_PTR old = GetSize();
        std::vector<TYPE> copy(src.m_data);
        Reserve(old + static_cast<INT_PTR>(copy.size()));
        m_data.insert(m_data.end(), copy.begin(), copy.end());
        return old;
    }

    void Copy(const CArray& src)
    {
        if (&src != this)
            m_data = src.m_data;
    }

    // Inserting past the end grows the array first, as SetAtGrow does.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nCount <= 0)
            return;
        TYPE copy(newElement);
        if (nIndex > GetSize())
            SetSize(nIndex);
        Reserve(GetSize() + nCount);
        m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), copy);
    }

    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
    {
        if (!pNewArray || pNewArray->IsEmpty())
            return;
        std::vector<TYPE> copy(pNewArray->m_data);
        if (nStartIndex > GetSize())
            SetSize(nStartIndex);
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }

    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount <= 0 || nIndex >= GetSize())
            return;
        INT_PTR last = nIndex + nCount;
        if (last > GetSize())
            last = GetSize();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + last);
    }

    // A count, then the raw images of the elements; defined in <classlib/Archive.h>.
    void Serialize(CArchive& ar);

private:
    void Reserve(INT_PTR nSize)
    {
        if (static_cast<size_t>(nSize) <= m_data.capacity())
            return;
        // The growth step is a floor: growing by half the size at least keeps long runs
        // of Add linear instead of copying the whole array every few elements.
        size_t step = m_data.size() / 2 + 4;
        if (m_growBy > 0 && static_cast<size_t>(m_growBy) > step)
            step = static_cast<size_t>(m_growBy);
        size_t want = m_data.size() + step;
        m_data.reserve(want > static_cast<size_t>(nSize) ? want : static_cast<size_t>(nSize));
    }

    std::vector<TYPE> m_data;
    INT_PTR m_growBy = 0;
};

class CByteArray : public CArray<BYTE, BYTE> {};
// 16-bit elements: values above 65535 wrap, as callers that store ids here rely on.
class CWordArray : public CArray<WORD, WORD> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CPtrArray : public CArray<void*, void*> {
public:
    // Addresses mean nothing in a file.
    void Serialize(CArchive& ar) = delete;
};
