#pragma once
// CString: a growable run of 8-bit characters. Text is GBK (code page 936) end to end and is
// never converted; searching, case mapping and trimming step over double-byte characters so
// that a trail byte is never taken for an ASCII character.
#include <classlib/Array.h>
#include <classlib/ClasslibApi.h>

#include <windows.h>

#include <cstdarg>

class CArchive;

// True for the first byte of a GBK double-byte character.
inline bool GbkIsLeadByte(BYTE ch) { return ch >= 0x81 && ch <= 0xFE; }
// True for a byte that can follow a lead byte.
inline bool GbkIsTrailByte(BYTE ch) { return ch >= 0x40 && ch <= 0xFE && ch != 0x7F; }

// Number of characters in the first nLength bytes of text (all of it up to the NUL when
// nLength is negative); a double-byte character counts once, a lone lead byte at the end too.
CLASSLIB_API int GbkCharCount(LPCSTR text, int nLength = -1);

// The program's resource module; the window framework sets it, and until then the program's
// own module is used.
CLASSLIB_API HINSTANCE AfxGetResourceHandle();
CLASSLIB_API void AfxSetResourceHandle(HINSTANCE hInstance);
// The first module of the resource chain that holds the resource, or NULL: the program's
// resource module first, then the extension libraries in the order they joined.
CLASSLIB_API HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
// The first module of the chain that holds the string itself. Strings are stored in blocks of
// sixteen, so a module may hold the block of an id without holding that id.
CLASSLIB_API HINSTANCE AfxFindStringResourceHandle(UINT nID);

class CLASSLIB_API CString {
public:
    CString();
    CString(const CString& src);
    CString(CString&& src) noexcept;
    CString(LPCSTR psz);
    CString(LPCSTR pch, int nLength);
    CString(char ch, int nRepeat = 1);
    ~CString();

    CString& operator=(const CString& src);
    CString& operator=(CString&& src) noexcept;
    CString& operator=(LPCSTR psz);
    CString& operator=(char ch);

    int GetLength() const { return m_nLength; }
    BOOL IsEmpty() const { return m_nLength == 0; }
    void Empty();
    // Characters rather than bytes: a double-byte character counts once.
    int GetCharCount() const { return GbkCharCount(m_pchData, m_nLength); }

    char GetAt(int nIndex) const { return m_pchData[nIndex]; }
    void SetAt(int nIndex, char ch) { m_pchData[nIndex] = ch; }
    char operator[](int nIndex) const { return m_pchData[nIndex]; }
    operator LPCSTR() const { return m_pchData; }

    CString& operator+=(const CString& str);
    CString& operator+=(LPCSTR psz);
    CString& operator+=(char ch);

    friend CLASSLIB_API CString operator+(const CString& a, const CString& b);
    friend CLASSLIB_API CString operator+(const CString& a, LPCSTR b);
    friend CLASSLIB_API CString operator+(LPCSTR a, const CString& b);
    friend CLASSLIB_API CString operator+(const CString& a, char b);
    friend CLASSLIB_API CString operator+(char a, const CString& b);

    // Byte-wise comparison: <0, 0 or >0.
    int Compare(LPCSTR psz) const;
    // Folds ASCII letters only; double-byte characters compare exactly.
    int CompareNoCase(LPCSTR psz) const;

    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;

    // Searches start at the first character boundary at or after nStart; -1 when absent.
    int Find(char ch) const { return Find(ch, 0); }
    int Find(char ch, int nStart) const;
    int Find(LPCSTR pszSub) const { return Find(pszSub, 0); }
    int Find(LPCSTR pszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR pszCharSet) const;

    void MakeUpper();
    void MakeLower();

    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(LPCSTR pszTargets);
    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCSTR pszTargets);

    // Return the number of replacements or removals.
    int Replace(char chOld, char chNew);
    int Replace(LPCSTR pszOld, LPCSTR pszNew);
    int Remove(char ch);
    // Return the new length.
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR psz);
    int Delete(int nIndex, int nCount = 1);

    // printf formatting, always in the "C" locale whatever the process locale is.
    void Format(LPCSTR pszFormat, ...);
    void FormatV(LPCSTR pszFormat, va_list args);

    // Reads string nID from the first module of the resource chain that holds its table block;
    // FALSE and empty when absent.
    BOOL LoadString(UINT nID);

    // Direct access: the buffer holds at least nMinBufLength bytes plus the NUL; ReleaseBuffer
    // takes the length from the NUL when nNewLength is negative.
    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPSTR GetBufferSetLength(int nNewLength);

private:
    void Assign(LPCSTR pch, int nLength);
    void Append(LPCSTR pch, int nLength);
    void Reserve(int nCapacity);
    void SetLength(int nLength);
    void Splice(int nIndex, int nRemove, LPCSTR pch, int nInsert);

    char* m_pchData;
    int m_nLength;
    int m_nCapacity;
};

CLASSLIB_API bool operator==(const CString& a, const CString& b);
CLASSLIB_API bool operator==(const CString& a, LPCSTR b);
CLASSLIB_API bool operator==(LPCSTR a, const CString& b);
CLASSLIB_API bool operator!=(const CString& a, const CString& b);
CLASSLIB_API bool operator!=(const CString& a, LPCSTR b);
CLASSLIB_API bool operator!=(LPCSTR a, const CString& b);
CLASSLIB_API bool operator<(const CString& a, const CString& b);
CLASSLIB_API bool operator<(const CString& a, LPCSTR b);
CLASSLIB_API bool operator<(LPCSTR a, const CString& b);
CLASSLIB_API bool operator>(const CString& a, const CString& b);
CLASSLIB_API bool operator>(const CString& a, LPCSTR b);
CLASSLIB_API bool operator>(LPCSTR a, const CString& b);
CLASSLIB_API bool operator<=(const CString& a, const CString& b);
CLASSLIB_API bool operator<=(const CString& a, LPCSTR b);
CLASSLIB_API bool operator<=(LPCSTR a, const CString& b);
CLASSLIB_API bool operator>=(const CString& a, const CString& b);
CLASSLIB_API bool operator>=(const CString& a, LPCSTR b);
CLASSLIB_API bool operator>=(LPCSTR a, const CString& b);

class CLASSLIB_API CStringArray : public CArray<CString, const CString&> {
public:
    // A count, then each string with the archive's length prefix.
    void Serialize(CArchive& ar);
};
