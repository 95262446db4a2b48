#pragma once
// CArchive: a buffered binary stream over a CFile, loading or storing. Scalars go out as
// their little-endian memory images; strings carry the class library's length prefix
// (one byte below 0xFF; else 0xFF and a 16-bit length below 0xFFFF; else 0xFF, 0xFFFF and a
// 32-bit length). Counts of arrays are 16-bit, or 0xFFFF followed by a 32-bit count.
//
// Nothing throws. Reading past the end of the data, a count larger than the bytes left, or
// a write that did not go out whole sets the archive's failed flag (IsFailed); a value that
// could not be read comes back as zero or empty, and Read returns the bytes it really got.
#include <classlib/Array.h>
#include <classlib/ClasslibApi.h>
#include <classlib/File.h>
#include <classlib/String.h>

#include <windows.h>

#include <type_traits>

class CLASSLIB_API CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    // Flushes, unless made with bNoFlushOnDelete.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsFailed() const { return m_bFailed; }
    // For readers that find the bytes there but their content impossible: the
    // stream is then treated as damaged, like one that ends early.
    void SetFailed() { m_bFailed = TRUE; }
    // For a reader that has told the user why it refused the data: the stream is damaged, and
    // whoever opened it tells him nothing more.
    void SetFailedAndTold()
    {
        m_bFailed = TRUE;
        m_bFailureTold = TRUE;
    }
    BOOL IsFailureTold() const { return m_bFailureTold; }

    // The file positioned where the archive has got to: buffered data is flushed first.
    CFile* GetFile();
    // Stored data goes to the file; when loading, the file is moved back to what has been read.
    void Flush();
    void Close();

    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    DWORD ReadCount();
    void WriteCount(DWORD dwCount);
    // FALSE, and the archive failed, when nCount elements of nElementSize bytes cannot be
    // left in the data still to read.
    BOOL CheckCount(DWORD nCount, UINT nElementSize);

    CArchive& operator<<(BYTE by) { return Put(by); }
    CArchive& operator<<(WORD w) { return Put(w); }
    CArchive& operator<<(short n) { return Put(n); }
    CArchive& operator<<(int i) { return Put(i); }
    CArchive& operator<<(UINT u) { return Put(u); }
    CArchive& operator<<(LONG l) { return Put(l); }
    CArchive& operator<<(DWORD dw) { return Put(dw); }
    CArchive& operator<<(float f) { return Put(f); }
    CArchive& operator<<(double d) { return Put(d); }
    CArchive& operator<<(const CString& str);

    CArchive& operator>>(BYTE& by) { return Get(by); }
    CArchive& operator>>(WORD& w) { return Get(w); }
    CArchive& operator>>(short& n) { return Get(n); }
    CArchive& operator>>(int& i) { return Get(i); }
    CArchive& operator>>(UINT& u) { return Get(u); }
    CArchive& operator>>(LONG& l) { return Get(l); }
    CArchive& operator>>(DWORD& dw) { return Get(dw); }
    CArchive& operator>>(float& f) { return Get(f); }
    CArchive& operator>>(double& d) { return Get(d); }
    CArchive& operator>>(CString& str);

private:
    template <class T>
    CArchive& Put(T value)
    {
        Write(&value, sizeof(value));
        return *this;
    }
    template <class T>
    CArchive& Get(T& value)
    {
        if (Read(&value, sizeof(value)) != sizeof(value))
            value = T();
        return *this;
    }
    UINT FillBuffer();
    BOOL FlushStored();
    ULONGLONG BytesLeft() const;

    CFile* m_pFile;
    UINT m_nMode;
    BOOL m_bFailed;
    BOOL m_bFailureTold;
    BYTE* m_lpBuf;
    UINT m_nBufSize;
    UINT m_nCur;
    UINT m_nEnd;
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    static_assert(std::is_trivially_copyable<TYPE>::value, "only plain elements are stored as raw images");
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        ar.Write(GetData(), static_cast<UINT>(GetSize() * sizeof(TYPE)));
        return;
    }
    DWORD count = ar.ReadCount();
    if (!ar.CheckCount(count, sizeof(TYPE))) {
        RemoveAll();
        return;
    }
    SetSize(count);
    if (count > 0)
        ar.Read(GetData(), static_cast<UINT>(count * sizeof(TYPE)));
}
