/*
 * Implements file access over Win32 handles, line-based text reading and writing, directory
 * searches, and a file kept in memory. Failures come back as return values; Open can also fill a
 * CFileException with the translated system error. CStdioFile builds on the raw reads and seeks of
 * CFile: it reads ahead in chunks and moves the file pointer back to just after the line, so it
 * holds no buffer between calls. CMemFile follows the same position and length rules on a growing
 * heap block.
 */
#include <classlib/File.h>

#include <climits>
#include <new>
#include <cstring>

namespace {

// The low two bits hold the access mode as a value, not as separate flags, so they are compared
// whole. Anything other than write or read-write opens for reading.
DWORD AccessOf(UINT nOpenFlags)
{
    switch (nOpenFlags & 3) {
    case CFile::modeWrite:
        return GENERIC_WRITE;
    case CFile::modeReadWrite:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

DWORD ShareOf(UINT nOpenFlags)
{
    switch (nOpenFlags & 0x70) {
    case CFile::shareDenyWrite:
        return FILE_SHARE_READ;
    case CFile::shareDenyRead:
        return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    // No sharing flag, or an exclusive one, gives 0: other opens of the file fail until this
    // handle is closed.
    default:
        return 0;
    }
}

DWORD CreationOf(UINT nOpenFlags)
{
    if (!(nOpenFlags & CFile::modeCreate))
        return OPEN_EXISTING;
    // modeNoTruncate matters only together with modeCreate: an existing file then keeps its
    // contents instead of being emptied.
    return (nOpenFlags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

CString FullPathOf(LPCSTR lpszFileName)
{
    char buffer[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(lpszFileName, sizeof(buffer), buffer, nullptr);
    // On success the length excludes the terminating null; if the buffer is too small, it is the
    // size required. Both that case and failure fall back to the name as given.
    if (length == 0 || length >= sizeof(buffer))
        return CString(lpszFileName);
    return CString(buffer, static_cast<int>(length));
}

int LastSeparator(const CString& path)
{
    int slash = path.ReverseFind('\\');
    int forward = path.ReverseFind('/');
    // ReverseFind gives -1 when nothing is found, so a path without separators yields -1, and
    // GetFileName, which adds 1, returns the whole string.
    return slash > forward ? slash : forward;
}

} // namespace

// Folds many system codes into few causes. The original code is not lost: Open stores it in
// m_lOsError next to the cause.
int CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
        return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return genericException;
    }
}

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE) {}

CFile::~CFile() { Close(); }

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // An object can be reopened: the previous file is closed first, even if the new open then
    // fails.
    Close();
    if (!lpszFileName || !*lpszFileName) {
        if (pError)
            *pError = CFileException(CFileException::badPath, ERROR_INVALID_NAME);
        return FALSE;
    }
    // Child processes can inherit the handle unless modeNoInherit is given.
    SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
    HANDLE hFile = CreateFileA(lpszFileName, AccessOf(nOpenFlags), ShareOf(nOpenFlags), &security,
                               CreationOf(nOpenFlags), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        // Read at once, before another system call can replace the thread's last error.
        LONG osError = static_cast<LONG>(GetLastError());
        if (pError) {
            pError->m_cause = CFileException::OsErrorToException(osError);
            pError->m_lOsError = osError;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = hFile;
    m_strFilePath = FullPathOf(lpszFileName);
    return TRUE;
}

void CFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_strFilePath.Empty();
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    UINT total = 0;
    while (total < nCount) {
        DWORD got = 0;
        // Repeats until the request is filled, so a short count means end of file or a read error;
        // the two are not told apart.
        if (!ReadFile(m_hFile, static_cast<BYTE*>(lpBuf) + total, nCount - total, &got, nullptr) || got == 0)
            break;
        total += got;
    }
    return total;
}

BOOL CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return TRUE;
    DWORD written = 0;
    return WriteFile(m_hFile, lpBuf, nCount, &written, nullptr) && written == nCount;
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    // Indexed directly by nFrom, so the order must match the values of begin, current and end.
    static const DWORD kMethods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    if (nFrom > end)
        return -1;
    LARGE_INTEGER distance;
    distance.QuadPart = lOff;
    LARGE_INTEGER position;
    if (!SetFilePointerEx(m_hFile, distance, &position, kMethods[nFrom]))
        return -1;
    return position.QuadPart > LONG_MAX ? -1 : static_cast<LONG>(position.QuadPart);
}

DWORD CFile::GetPosition() const
{
    LARGE_INTEGER zero = {};
    LARGE_INTEGER position = {};
    SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT);
    return static_cast<DWORD>(position.QuadPart);
}

DWORD CFile::GetLength() const
{
    LARGE_INTEGER size = {};
    GetFileSizeEx(m_hFile, &size);
    return static_cast<DWORD>(size.QuadPart);
}

BOOL CFile::SetLength(DWORD dwNewLen)
{
    LARGE_INTEGER distance;
    distance.QuadPart = dwNewLen;
    // The end of the file is set at the file pointer, so the pointer is moved first and stays at
    // the new end.
    return SetFilePointerEx(m_hFile, distance, nullptr, FILE_BEGIN) && SetEndOfFile(m_hFile);
}

BOOL CFile::Flush() { return m_hFile != INVALID_HANDLE_VALUE && FlushFileBuffers(m_hFile); }

CString CFile::GetFileName() const { return m_strFilePath.Mid(LastSeparator(m_strFilePath) + 1); }

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    m_bText = (nOpenFlags & typeBinary) ? FALSE : TRUE;
    return CFile::Open(lpszFileName, nOpenFlags, pError);
}

// Reads one line, including its '\n', of at most nMaxOut bytes. It reads 512-byte chunks and seeks
// back over what it did not use: with "ab\\r\\ncd" in text mode, 6 bytes are read, 4 used, out
// holds "ab" and '\n', and the file moves back by 2. A last line without a newline still counts as
// a line.
BOOL CStdioFile::ReadLine(CString& out, int nMaxOut)
{
    out.Empty();
    char chunk[512];
    for (;;) {
        UINT got = CFile::Read(chunk, sizeof(chunk));
        if (got == 0)
            return !out.IsEmpty();
        bool atEnd = got < sizeof(chunk);
        bool done = false;
        UINT used = 0;
        while (used < got) {
            // The limit is checked before the next character, so a newline that no longer fits is
            // left for the next call.
            if (out.GetLength() >= nMaxOut) {
                done = true;
                break;
            }
            char ch = chunk[used];
            bool last = used + 1 == got;
            bool lead = GbkIsLeadByte(static_cast<BYTE>(ch));
            // A CR or a lead byte at the end of the chunk is judged together with the byte after it.
            if (last && !atEnd && (lead || (m_bText && ch == '\r')))
                break;
            if (ch == '\n' || (m_bText && ch == '\r' && !last && chunk[used + 1] == '\n')) {
                out += '\n';
                used += ch == '\n' ? 1 : 2;
                done = true;
                break;
            }
            if (lead && !last && (out.GetLength() + 2 <= nMaxOut || out.IsEmpty())) {
                // Only a buffer too small for any double-byte character splits one.
                int cb = out.GetLength() + 2 <= nMaxOut ? 2 : 1;
                out += CString(chunk + used, cb);
                used += static_cast<UINT>(cb);
                continue;
            }
            // The double-byte character no longer fits: with a limit of 5 and 4 bytes stored, the
            // line ends here and the next call starts with the whole character.
            if (lead && !last) {
                done = true;
                break;
            }
            out += ch;
            ++used;
        }
        if (used < got)
            Seek(-static_cast<LONG>(got - used), current);
        if (done || atEnd)
            return done || !out.IsEmpty();
    }
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax)
{
    if (!lpsz || nMax == 0)
        return nullptr;
    CString line;
    // One byte is kept for the terminating null, which the copy below includes.
    int limit = nMax - 1 > INT_MAX ? INT_MAX : static_cast<int>(nMax - 1);
    if (!ReadLine(line, limit)) {
        lpsz[0] = 0;
        return nullptr;
    }
    std::memcpy(lpsz, static_cast<LPCSTR>(line), static_cast<size_t>(line.GetLength()) + 1);
    return lpsz;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    if (!ReadLine(rString, INT_MAX))
        return FALSE;
    // An empty line arrives as a lone '\n', so it returns TRUE with an empty string; FALSE means
    // the file had nothing left.
    if (rString.GetLength() > 0 && rString[rString.GetLength() - 1] == '\n')
        rString.Delete(rString.GetLength() - 1);
    return TRUE;
}

BOOL CStdioFile::WriteString(LPCSTR lpsz)
{
    CString text(lpsz);
    if (m_bText) {
        CString translated;
        for (int i = 0; i < text.GetLength(); ++i) {
            // Only a newline without a preceding CR gets one, so text that already has CR LF pairs
            // is not doubled.
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
                translated += '\r';
            translated += text[i];
        }
        text = translated;
    }
    return Write(static_cast<LPCSTR>(text), static_cast<UINT>(text.GetLength()));
}

CFileFind::CFileFind() : m_hFind(INVALID_HANDLE_VALUE), m_found(), m_next(), m_bHasFound(FALSE), m_bHasNext(FALSE) {}

CFileFind::~CFileFind() { Close(); }

BOOL CFileFind::FindFile(LPCSTR pstrName)
{
    Close();
    LPCSTR pattern = pstrName && *pstrName ? pstrName : "*.*";
    m_hFind = FindFirstFileA(pattern, &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE)
        return FALSE;
    m_bHasNext = TRUE;
    CString full = FullPathOf(pattern);
    // The search results carry bare names, so the directory is kept for GetFilePath:
    // "C:\\data\\*.txt" leaves "C:\\data".
    m_strRoot = full.Left(LastSeparator(full));
    return TRUE;
}

// The search runs one entry ahead. FindFile loads the first match into m_next, and this call makes
// it current and fetches the following one. The result says whether another entry follows, so for
// the last match it is FALSE while the getters still describe a valid file. Callers must use the
// entry before testing the result to end the loop.
BOOL CFileFind::FindNextFile()
{
    if (!m_bHasNext)
        return FALSE;
    m_found = m_next;
    m_bHasFound = TRUE;
    m_bHasNext = ::FindNextFileA(m_hFind, &m_next);
    return m_bHasNext;
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHasFound = FALSE;
    m_bHasNext = FALSE;
    m_strRoot.Empty();
}

CString CFileFind::GetFileName() const { return m_bHasFound ? CString(m_found.cFileName) : CString(); }

CString CFileFind::GetFilePath() const { return m_bHasFound ? m_strRoot + "\\" + m_found.cFileName : CString(); }

BOOL CFileFind::IsDirectory() const
{
    return m_bHasFound && (m_found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

BOOL CFileFind::IsDots() const
{
    return IsDirectory() && (lstrcmpA(m_found.cFileName, ".") == 0 || lstrcmpA(m_found.cFileName, "..") == 0);
}

CMemFile::CMemFile() : m_pData(nullptr), m_dwLength(0), m_dwCapacity(0), m_dwPosition(0) {}

// Copies the data into its own block, then rewinds so that reading starts at the first byte.
CMemFile::CMemFile(const void* pData, UINT nSize) : CMemFile()
{
    Write(pData, nSize);
    m_dwPosition = 0;
}

CMemFile::~CMemFile()
{
    Close();
}

void CMemFile::Close()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_dwLength = m_dwCapacity = m_dwPosition = 0;
}

BOOL CMemFile::Reserve(DWORD dwSize)
{
    if (dwSize <= m_dwCapacity)
        return TRUE;
    // Capacity starts at 4096 and doubles, so repeated small writes rarely copy the block; a
    // request for 10000 gives 16384.
    DWORD dwCapacity = m_dwCapacity < 4096 ? 4096 : m_dwCapacity;
    while (dwCapacity < dwSize) {
        // Doubling a value above 0x7FFFFFFF would wrap to a smaller number and the loop would not
        // end.
        if (dwCapacity > 0x7FFFFFFF)
            return FALSE;
        dwCapacity *= 2;
    }
    // The old block is released only after the new one is filled, so a failed allocation leaves
    // the contents intact.
    BYTE* pData = new (std::nothrow) BYTE[dwCapacity];
    if (pData == nullptr)
        return FALSE;
    if (m_dwLength > 0)
        std::memcpy(pData, m_pData, m_dwLength);
    delete[] m_pData;
    m_pData = pData;
    m_dwCapacity = dwCapacity;
    return TRUE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // A position beyond the end is allowed and leaves nothing to read.
    const DWORD dwLeft = m_dwPosition < m_dwLength ? m_dwLength - m_dwPosition : 0;
    const UINT nRead = nCount < dwLeft ? nCount : static_cast<UINT>(dwLeft);
    if (nRead > 0)
        std::memcpy(lpBuf, m_pData + m_dwPosition, nRead);
    m_dwPosition += nRead;
    return nRead;
}

BOOL CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return TRUE;
    const DWORD dwEnd = m_dwPosition + nCount;
    // A sum smaller than the position means the 32-bit addition wrapped; the write is refused with
    // nothing changed.
    if (dwEnd < m_dwPosition || !Reserve(dwEnd))
        return FALSE;
    // Fills the gap left by seeking past the end: with length 10 and position 20, bytes 10 to 19
    // become zero.
    if (m_dwPosition > m_dwLength)
        std::memset(m_pData + m_dwLength, 0, m_dwPosition - m_dwLength);
    std::memcpy(m_pData + m_dwPosition, lpBuf, nCount);
    m_dwPosition = dwEnd;
    if (dwEnd > m_dwLength)
        m_dwLength = dwEnd;
    return TRUE;
}

LONG CMemFile::Seek(LONG lOff, UINT nFrom)
{
    LONGLONG base = 0;
    if (nFrom == current)
        base = m_dwPosition;
    else if (nFrom == end)
        base = m_dwLength;
    else if (nFrom != begin)
        return -1;
    // Added in 64 bits, so a negative or too large result is detected before the position is
    // changed.
    const LONGLONG position = base + lOff;
    if (position < 0 || position > LONG_MAX)
        return -1;
    m_dwPosition = static_cast<DWORD>(position);
    return static_cast<LONG>(position);
}

DWORD CMemFile::GetPosition() const
{
    return m_dwPosition;
}

DWORD CMemFile::GetLength() const
{
    return m_dwLength;
}

BOOL CMemFile::SetLength(DWORD dwNewLen)
{
    if (!Reserve(dwNewLen))
        return FALSE;
    // Shrinking keeps old bytes in the block, so growing again must clear them. The position ends
    // at the new length, as in CFile::SetLength.
    if (dwNewLen > m_dwLength)
        std::memset(m_pData + m_dwLength, 0, dwNewLen - m_dwLength);
    m_dwLength = dwNewLen;
    m_dwPosition = dwNewLen;
    return TRUE;
}

BOOL CMemFile::Flush()
{
    return TRUE;
}
