/*
 * Implements a string that owns a growable byte buffer and reads its text as GBK, where a
 * character takes one or two bytes. Lengths and indexes count bytes, but searches and replacements
 * walk from the front with CharSize, so a trail byte is not mistaken for a character. Insertions,
 * deletions and appends run through Splice and copies through Assign; both grow the buffer with
 * Reserve and finish in SetLength, which writes the closing NUL. A capacity of 0 marks the shared
 * g_empty buffer, which must not be freed or written.
 */
#include <classlib/String.h>

#include <locale.h>
#include <stdio.h>

#include <cstdlib>
#include <cstring>

namespace {

char g_empty[1] = {0};
HINSTANCE g_resourceHandle = nullptr;

int SafeLength(LPCSTR psz) { return psz ? static_cast<int>(std::strlen(psz)) : 0; }

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Byte length of the character at text[i] within nLength bytes.
int CharSize(LPCSTR text, int i, int nLength)
{
    // A lead byte at the very end has no partner and counts as one byte, so loops that add this
    // size never step past nLength.
    return GbkIsLeadByte(static_cast<BYTE>(text[i])) && i + 1 < nLength ? 2 : 1;
}

// The first character boundary at or after nStart.
int BoundaryAtOrAfter(LPCSTR text, int nLength, int nStart)
{
    int i = 0;
    // With a two-byte character at 0, nStart 1 falls inside it and the result is 2. A negative
    // nStart gives 0.
    while (i < nStart && i < nLength)
        i += CharSize(text, i, nLength);
    return i;
}

bool IsSingleByteChar(LPCSTR text, int i, int nLength, char ch)
{
    return CharSize(text, i, nLength) == 1 && text[i] == ch;
}

// True when the character of cb bytes at pch is one of the characters of the set.
bool SetHoldsChar(LPCSTR pszSet, LPCSTR pch, int cb)
{
    int setLength = SafeLength(pszSet);
    for (int i = 0; i < setLength; i += CharSize(pszSet, i, setLength)) {
        // Sizes must agree as well as bytes, so a single byte never matches half of a two-byte
        // character in the set.
        if (CharSize(pszSet, i, setLength) == cb && std::memcmp(pszSet + i, pch, static_cast<size_t>(cb)) == 0)
            return true;
    }
    return false;
}

bool IsSpace(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

char FoldAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

int CompareBytes(LPCSTR a, int na, LPCSTR b, int nb)
{
    int n = na < nb ? na : nb;
    // Bytes compare as unsigned values, so GBK lead bytes sort after ASCII. If the shared part is
    // equal the shorter string is less: "ab" against "abc" gives -1.
    int cmp = std::memcmp(a, b, static_cast<size_t>(n));
    if (cmp != 0)
        return cmp;
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

// Both lengths count, so strings holding NUL bytes compare whole.
int CompareStrings(const CString& a, const CString& b)
{
    return CompareBytes(a, a.GetLength(), b, b.GetLength());
}

// Created once and reused, so formatted numbers keep a '.' as decimal point whatever locale the
// program sets.
_locale_t ClassicLocale()
{
    static _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}

} // namespace

int GbkCharCount(LPCSTR text, int nLength)
{
    if (!text)
        return 0;
    // A negative length means the text is NUL-terminated and is measured here.
    if (nLength < 0)
        nLength = SafeLength(text);
    int count = 0;
    for (int i = 0; i < nLength; i += CharSize(text, i, nLength))
        ++count;
    return count;
}

HINSTANCE AfxGetResourceHandle() { return g_resourceHandle ? g_resourceHandle : GetModuleHandleA(nullptr); }

void AfxSetResourceHandle(HINSTANCE hInstance) { g_resourceHandle = hInstance; }

CString::CString() : m_pchData(g_empty), m_nLength(0), m_nCapacity(0) {}

// Delegating to the default constructor first gives Assign a valid empty state to work on.
CString::CString(const CString& src) : CString() { Assign(src.m_pchData, src.m_nLength); }

CString::CString(CString&& src) noexcept : m_pchData(src.m_pchData), m_nLength(src.m_nLength), m_nCapacity(src.m_nCapacity)
{
    // Leaves the source a valid empty string whose destructor frees nothing, since the buffer now
    // has a new owner.
    src.m_pchData = g_empty;
    src.m_nLength = 0;
    src.m_nCapacity = 0;
}

CString::CString(LPCSTR psz) : CString() { Assign(psz, SafeLength(psz)); }

// The text needs no terminator and may contain NUL bytes; a null pointer or negative length gives
// an empty string.
CString::CString(LPCSTR pch, int nLength) : CString() { Assign(pch, pch ? (nLength > 0 ? nLength : 0) : 0); }

CString::CString(char ch, int nRepeat) : CString()
{
    if (nRepeat <= 0)
        return;
    SetLength(nRepeat);
    std::memset(m_pchData, ch, static_cast<size_t>(nRepeat));
}

CString::~CString()
{
    if (m_nCapacity > 0)
        std::free(m_pchData);
}

CString& CString::operator=(const CString& src)
{
    if (&src != this)
        Assign(src.m_pchData, src.m_nLength);
    return *this;
}

CString& CString::operator=(CString&& src) noexcept
{
    if (&src == this)
        return *this;
    if (m_nCapacity > 0)
        std::free(m_pchData);
    m_pchData = src.m_pchData;
    m_nLength = src.m_nLength;
    m_nCapacity = src.m_nCapacity;
    src.m_pchData = g_empty;
    src.m_nLength = 0;
    src.m_nCapacity = 0;
    return *this;
}

CString& CString::operator=(LPCSTR psz)
{
    Assign(psz, SafeLength(psz));
    return *this;
}

CString& CString::operator=(char ch)
{
    Assign(&ch, 1);
    return *this;
}

// Keeps the allocated buffer for reuse.
void CString::Empty() { SetLength(0); }

CString& CString::operator+=(const CString& str)
{
    Append(str.m_pchData, str.m_nLength);
    return *this;
}

CString& CString::operator+=(LPCSTR psz)
{
    Append(psz, SafeLength(psz));
    return *this;
}

CString& CString::operator+=(char ch)
{
    Append(&ch, 1);
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, LPCSTR b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(LPCSTR a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, char b)
{
    CString result(a);
    result += b;
    return result;
}

CString operator+(char a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

// The length of psz ends at its first NUL while m_nLength counts every byte, so a string with a
// NUL inside is not equal to its visible prefix.
int CString::Compare(LPCSTR psz) const { return CompareBytes(m_pchData, m_nLength, psz ? psz : "", SafeLength(psz)); }

int CString::CompareNoCase(LPCSTR psz) const
{
    LPCSTR other = psz ? psz : "";
    int otherLength = SafeLength(psz);
    int i = 0;
    while (i < m_nLength && i < otherLength) {
        int cb = CharSize(m_pchData, i, m_nLength);
        // If either side has a two-byte character, raw bytes decide and no case folding applies. A
        // zero result implies equal sizes, so one index serves both strings.
        if (cb == 2 || CharSize(other, i, otherLength) == 2) {
            int cmp = CompareBytes(m_pchData + i, cb, other + i, CharSize(other, i, otherLength));
            if (cmp != 0)
                return cmp;
            i += cb;
            continue;
        }
        // The cast to BYTE keeps values above 0x7F from comparing as negative.
        BYTE x = static_cast<BYTE>(FoldAscii(m_pchData[i]));
        BYTE y = static_cast<BYTE>(FoldAscii(other[i]));
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
    }
    return m_nLength - i > 0 ? 1 : (otherLength - i > 0 ? -1 : 0);
}

// nCount is in bytes, so the caller picks a cut that falls between characters.
CString CString::Left(int nCount) const { return CString(m_pchData, Clamp(nCount, 0, m_nLength)); }

CString CString::Mid(int nFirst) const { return Mid(nFirst, m_nLength); }

CString CString::Mid(int nFirst, int nCount) const
{
    int first = Clamp(nFirst, 0, m_nLength);
    // Clamping to what remains keeps the copy inside the buffer: with length 5, Mid(3, 10) takes 2
    // bytes.
    return CString(m_pchData + first, Clamp(nCount, 0, m_nLength - first));
}

CString CString::Right(int nCount) const
{
    int count = Clamp(nCount, 0, m_nLength);
    return CString(m_pchData + m_nLength - count, count);
}

int CString::Find(char ch, int nStart) const
{
    for (int i = BoundaryAtOrAfter(m_pchData, m_nLength, nStart); i < m_nLength; i += CharSize(m_pchData, i, m_nLength)) {
        if (IsSingleByteChar(m_pchData, i, m_nLength, ch))
            return i;
    }
    return -1;
}

int CString::Find(LPCSTR pszSub, int nStart) const
{
    LPCSTR sub = pszSub ? pszSub : "";
    int subLength = SafeLength(sub);
    // Needed for an empty pszSub, which matches wherever the scan begins; the boundary search
    // stops at the end and would otherwise report a match there.
    if (nStart > m_nLength)
        return -1;
    // Tests character boundaries only. In bytes B0 A1 B1 A2, the pair A1 B1 is not found because
    // it straddles two characters.
    for (int i = BoundaryAtOrAfter(m_pchData, m_nLength, nStart); i + subLength <= m_nLength;
         i += CharSize(m_pchData, i, m_nLength)) {
        if (std::memcmp(m_pchData + i, sub, static_cast<size_t>(subLength)) == 0)
            return i;
    }
    return -1;
}

int CString::ReverseFind(char ch) const
{
    // Scans forward and keeps the last hit, because from the end a trail byte cannot be told from
    // a single character. A trail byte can equal '\\', which matters when splitting paths.
    int found = -1;
    for (int i = 0; i < m_nLength; i += CharSize(m_pchData, i, m_nLength)) {
        if (IsSingleByteChar(m_pchData, i, m_nLength, ch))
            found = i;
    }
    return found;
}

int CString::FindOneOf(LPCSTR pszCharSet) const
{
    for (int i = 0; i < m_nLength; i += CharSize(m_pchData, i, m_nLength)) {
        if (SetHoldsChar(pszCharSet, m_pchData + i, CharSize(m_pchData, i, m_nLength)))
            return i;
    }
    return -1;
}

void CString::MakeUpper()
{
    for (int i = 0; i < m_nLength; i += CharSize(m_pchData, i, m_nLength)) {
        char ch = m_pchData[i];
        // Lead bytes lie outside 'a' to 'z', and the loop steps over trail bytes, which may fall
        // inside that range and must stay unchanged.
        if (ch >= 'a' && ch <= 'z')
            m_pchData[i] = static_cast<char>(ch - 'a' + 'A');
    }
}

void CString::MakeLower()
{
    for (int i = 0; i < m_nLength; i += CharSize(m_pchData, i, m_nLength)) {
        char ch = m_pchData[i];
        if (ch >= 'A' && ch <= 'Z')
            m_pchData[i] = static_cast<char>(ch - 'A' + 'a');
    }
}

void CString::TrimLeft()
{
    int i = 0;
    while (i < m_nLength && IsSpace(m_pchData[i]))
        ++i;
    Delete(0, i);
}

void CString::TrimLeft(char chTarget)
{
    // A target of 0 makes the set empty, so nothing is trimmed.
    char set[2] = {chTarget, 0};
    TrimLeft(set);
}

void CString::TrimLeft(LPCSTR pszTargets)
{
    int i = 0;
    while (i < m_nLength && SetHoldsChar(pszTargets, m_pchData + i, CharSize(m_pchData, i, m_nLength)))
        i += CharSize(m_pchData, i, m_nLength);
    Delete(0, i);
}

void CString::TrimRight()
{
    // White space lies below every trail byte, so the scan from the end cannot split a character.
    int end = m_nLength;
    while (end > 0 && IsSpace(m_pchData[end - 1]))
        --end;
    SetLength(end);
}

void CString::TrimRight(char chTarget)
{
    char set[2] = {chTarget, 0};
    TrimRight(set);
}

void CString::TrimRight(LPCSTR pszTargets)
{
    // Holds the end of the last character outside the set. For "abaa" and the set "a" it moves to
    // 2 after 'b' and stays there, leaving "ab".
    int keep = 0;
    for (int i = 0; i < m_nLength;) {
        int cb = CharSize(m_pchData, i, m_nLength);
        i += cb;
        if (!SetHoldsChar(pszTargets, m_pchData + i - cb, cb))
            keep = i;
    }
    SetLength(keep);
}

int CString::Replace(char chOld, char chNew)
{
    int count = 0;
    for (int i = 0; i < m_nLength; i += CharSize(m_pchData, i, m_nLength)) {
        if (IsSingleByteChar(m_pchData, i, m_nLength, chOld)) {
            m_pchData[i] = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCSTR pszOld, LPCSTR pszNew)
{
    int oldLength = SafeLength(pszOld);
    // An empty search text would match without advancing and the loop would never end.
    if (oldLength == 0)
        return 0;
    CString result;
    int count = 0;
    int i = 0;
    while (i < m_nLength) {
        if (i + oldLength <= m_nLength && std::memcmp(m_pchData + i, pszOld, static_cast<size_t>(oldLength)) == 0) {
            // Output goes to a separate string, so inserted text is not searched again and both
            // arguments may point into this string. A null pszNew just drops the matches.
            result += pszNew;
            i += oldLength;
            ++count;
            continue;
        }
        int cb = CharSize(m_pchData, i, m_nLength);
        result.Append(m_pchData + i, cb);
        i += cb;
    }
    if (count > 0)
        *this = std::move(result);
    return count;
}

int CString::Remove(char ch)
{
    // Compacts in place: out never passes i, so unread bytes are not overwritten. Removing 'a'
    // from "abab" moves the two 'b' bytes to 0 and 1.
    int out = 0;
    int count = 0;
    for (int i = 0; i < m_nLength;) {
        int cb = CharSize(m_pchData, i, m_nLength);
        if (cb == 1 && m_pchData[i] == ch) {
            ++count;
        } else {
            std::memmove(m_pchData + out, m_pchData + i, static_cast<size_t>(cb));
            out += cb;
        }
        i += cb;
    }
    SetLength(out);
    return count;
}

int CString::Insert(int nIndex, char ch)
{
    // A negative index inserts at the front and one past the end appends.
    Splice(Clamp(nIndex, 0, m_nLength), 0, &ch, 1);
    return m_nLength;
}

int CString::Insert(int nIndex, LPCSTR psz)
{
    Splice(Clamp(nIndex, 0, m_nLength), 0, psz, SafeLength(psz));
    return m_nLength;
}

int CString::Delete(int nIndex, int nCount)
{
    int index = Clamp(nIndex, 0, m_nLength);
    // The count is cut to what follows the index, so the tail length in Splice cannot become
    // negative.
    Splice(index, Clamp(nCount, 0, m_nLength - index), nullptr, 0);
    return m_nLength;
}

void CString::Format(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCSTR pszFormat, va_list args)
{
    if (!pszFormat) {
        Empty();
        return;
    }
    // A va_list can be walked only once, so measuring uses a copy and args stays fresh for the
    // real output.
    va_list sizing;
    va_copy(sizing, args);
    int needed = _vscprintf_l(pszFormat, ClassicLocale(), sizing);
    va_end(sizing);
    if (needed < 0) {
        Empty();
        return;
    }
    // Formatting into a separate string keeps this one intact until the end, so it may itself be
    // an argument, as in s.Format("%s!", s).
    CString result;
    // needed excludes the NUL; the extra byte exists because Reserve allocates one more than the
    // capacity.
    _vsnprintf_l(result.GetBuffer(needed), static_cast<size_t>(needed) + 1, pszFormat, ClassicLocale(), args);
    result.ReleaseBuffer(needed);
    *this = std::move(result);
}

BOOL CString::LoadString(UINT nID)
{
    // The table holds UTF-16; asked for no buffer, LoadStringW points into the table itself, so
    // a string of any length converts whole into the ANSI code page, which is GBK.
    LPCWSTR text = nullptr;
    HINSTANCE module = AfxFindStringResourceHandle(nID);
    int wideLength = module ? ::LoadStringW(module, nID, reinterpret_cast<LPWSTR>(&text), 0) : 0;
    if (wideLength <= 0 || !text) {
        Empty();
        return FALSE;
    }
    int length = WideCharToMultiByte(CP_ACP, 0, text, wideLength, nullptr, 0, nullptr, nullptr);
    LPSTR buffer = GetBufferSetLength(length);
    // With an explicit input length no NUL is written here; GetBufferSetLength has already placed
    // it. The first call supplied the size in bytes, which can exceed wideLength.
    WideCharToMultiByte(CP_ACP, 0, text, wideLength, buffer, length, nullptr, nullptr);
    return TRUE;
}

// The text stays in place and the pointer holds until the next change that reallocates. After
// writing, call ReleaseBuffer so that m_nLength matches the contents.
LPSTR CString::GetBuffer(int nMinBufLength)
{
    // Always a buffer of our own, even for an empty request, so the caller never writes to the shared empty string.
    int capacity = nMinBufLength > m_nLength ? nMinBufLength : m_nLength;
    Reserve(capacity > 0 ? capacity : 1);
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (m_nCapacity == 0)
        return;
    // A negative length means the caller wrote a terminated string; the search for its NUL is
    // bounded by the capacity.
    int length = nNewLength < 0 ? static_cast<int>(strnlen(m_pchData, static_cast<size_t>(m_nCapacity))) : nNewLength;
    SetLength(Clamp(length, 0, m_nCapacity));
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    SetLength(nNewLength > 0 ? nNewLength : 0);
    return m_pchData;
}

void CString::Assign(LPCSTR pch, int nLength)
{
    if (nLength <= 0) {
        SetLength(0);
        return;
    }
    // The source lies in this buffer, so it already fits. memmove handles the overlap, and
    // skipping Reserve avoids freeing the bytes being copied.
    if (m_nCapacity > 0 && pch >= m_pchData && pch < m_pchData + m_nCapacity) {
        std::memmove(m_pchData, pch, static_cast<size_t>(nLength));
        SetLength(nLength);
        return;
    }
    Reserve(nLength);
    std::memcpy(m_pchData, pch, static_cast<size_t>(nLength));
    SetLength(nLength);
}

void CString::Append(LPCSTR pch, int nLength)
{
    Splice(m_nLength, 0, pch, nLength);
}

void CString::Reserve(int nCapacity)
{
    if (nCapacity <= m_nCapacity)
        return;
    // Growing by half makes repeated appends cheap: from 100, a request for 101 gives 150, while a
    // request for 200 gives 200.
    int capacity = m_nCapacity + m_nCapacity / 2;
    if (capacity < nCapacity)
        capacity = nCapacity;
    char* data = static_cast<char*>(std::malloc(static_cast<size_t>(capacity) + 1));
    // Copies the text and its NUL before the old buffer is freed; this also works from g_empty,
    // where only the NUL is copied.
    std::memcpy(data, m_pchData, static_cast<size_t>(m_nLength) + 1);
    if (m_nCapacity > 0)
        std::free(m_pchData);
    m_pchData = data;
    m_nCapacity = capacity;
}

void CString::SetLength(int nLength)
{
    // Avoids allocating for an empty string and leaves the shared buffer unwritten.
    if (nLength == 0 && m_nCapacity == 0)
        return;
    Reserve(nLength);
    m_nLength = nLength;
    m_pchData[nLength] = 0;
}

// Replaces nRemove bytes at nIndex by nInsert bytes from pch (which may lie inside this string).
void CString::Splice(int nIndex, int nRemove, LPCSTR pch, int nInsert)
{
    if (nRemove == 0 && nInsert <= 0)
        return;
    // Copies the new bytes first, because Reserve may free the buffer that pch points into and the
    // moves below may overwrite it.
    CString inserted(pch, nInsert);
    int tail = m_nLength - nIndex - nRemove;
    int newLength = m_nLength - nRemove + inserted.m_nLength;
    Reserve(newLength);
    // The tail moves before the new bytes land on its old place. Replacing 2 bytes at 1 in "abcd"
    // by "XYZ" has tail 1 and new length 5, giving "aXYZd".
    std::memmove(m_pchData + nIndex + inserted.m_nLength, m_pchData + nIndex + nRemove, static_cast<size_t>(tail));
    std::memcpy(m_pchData + nIndex, inserted.m_pchData, static_cast<size_t>(inserted.m_nLength));
    SetLength(newLength);
}

bool operator==(const CString& a, const CString& b) { return CompareStrings(a, b) == 0; }
bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return CompareStrings(a, b) != 0; }
bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
bool operator!=(LPCSTR a, const CString& b) { return b.Compare(a) != 0; }
bool operator<(const CString& a, const CString& b) { return CompareStrings(a, b) < 0; }
bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
// With the plain pointer on the left the operands swap, so the test on the sign is mirrored: a < b
// is asked as b > a.
bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return CompareStrings(a, b) > 0; }
bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return CompareStrings(a, b) <= 0; }
bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
bool operator<=(LPCSTR a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return CompareStrings(a, b) >= 0; }
bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
bool operator>=(LPCSTR a, const CString& b) { return b.Compare(a) <= 0; }
