/*
 * Buffers binary data between objects and a CFile, in one direction per archive, and defines the
 * stored form of counts, strings and string arrays. Loading refills the buffer from the file;
 * storing collects bytes until the buffer must be written out. Errors are not thrown: they set
 * m_bFailed, which this code does not clear, so a caller can run a whole sequence and check once.
 * Call Close or Flush before using the file directly, because its position otherwise differs from
 * the archive's.
 */
#include <classlib/Archive.h>

#include <cstdlib>
#include <cstring>

namespace {

const BYTE kShortLengthMark = 0xFF;
const WORD kWideStringMark = 0xFFFE;
const WORD kLongLengthMark = 0xFFFF;

} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_nMode(nMode), m_bFailed(FALSE), m_bFailureTold(FALSE), m_lpBuf(nullptr),
      m_nBufSize(static_cast<UINT>(nBufSize > 0 ? nBufSize : 4096)), m_nCur(0), m_nEnd(0)
{
    m_lpBuf = static_cast<BYTE*>(std::malloc(m_nBufSize));
}

CArchive::~CArchive()
{
    // With bNoFlushOnDelete, bytes still in the buffer are dropped. Neither path closes the CFile
    // itself.
    if (!(m_nMode & bNoFlushOnDelete))
        Close();
    std::free(m_lpBuf);
}

CFile* CArchive::GetFile()
{
    Flush();
    return m_pFile;
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        FlushStored();
        return;
    }
    // The file is ahead of the reader by the unread bytes. After filling 4096 and using 100, it is
    // moved back by 3996.
    if (m_nEnd > m_nCur)
        m_pFile->Seek(-static_cast<LONG>(m_nEnd - m_nCur), CFile::current);
    m_nCur = m_nEnd = 0;
}

void CArchive::Close()
{
    Flush();
    m_pFile = nullptr;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!IsLoading() || !m_pFile) {
        m_bFailed = TRUE;
        return 0;
    }
    BYTE* out = static_cast<BYTE*>(lpBuf);
    UINT total = 0;
    while (total < nMax) {
        // With an empty buffer and a large request, the data goes straight to the caller, saving a
        // copy.
        if (m_nCur == m_nEnd && nMax - total >= m_nBufSize) {
            UINT got = m_pFile->Read(out + total, nMax - total);
            total += got;
            break;
        }
        if (m_nCur == m_nEnd && FillBuffer() == 0)
            break;
        UINT take = m_nEnd - m_nCur < nMax - total ? m_nEnd - m_nCur : nMax - total;
        std::memcpy(out + total, m_lpBuf + m_nCur, take);
        m_nCur += take;
        total += take;
    }
    if (total < nMax)
        m_bFailed = TRUE;
    return total;
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (!IsStoring() || !m_pFile) {
        m_bFailed = TRUE;
        return;
    }
    if (nMax > m_nBufSize - m_nEnd && !FlushStored())
        return;
    // The buffer is empty by now, because anything pending was flushed above, so writing directly
    // keeps the bytes in order.
    if (nMax >= m_nBufSize) {
        if (!m_pFile->Write(lpBuf, nMax))
            m_bFailed = TRUE;
        return;
    }
    std::memcpy(m_lpBuf + m_nEnd, lpBuf, nMax);
    m_nEnd += nMax;
}

DWORD CArchive::ReadCount()
{
    WORD count = 0;
    *this >> count;
    if (count != kLongLengthMark)
        return count;
    DWORD longCount = 0;
    *this >> longCount;
    return longCount;
}

void CArchive::WriteCount(DWORD dwCount)
{
    // 65534 still fits in a WORD; 65535 is the mark itself, so it is stored as the mark followed
    // by a DWORD.
    if (dwCount < kLongLengthMark) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    *this << kLongLengthMark << dwCount;
}

// What the buffer still holds answers most checks without asking the file.
BOOL CArchive::CheckCount(DWORD nCount, UINT nElementSize)
{
    // Computed in 64 bits, so a large count cannot wrap round to a small product and pass.
    const ULONGLONG needed = static_cast<ULONGLONG>(nCount) * nElementSize;
    if (IsLoading() && m_pFile && needed <= m_nEnd - m_nCur)
        return TRUE;
    if (needed <= BytesLeft())
        return TRUE;
    m_bFailed = TRUE;
    return FALSE;
}

CArchive& CArchive::operator<<(const CString& str)
{
    DWORD length = static_cast<DWORD>(str.GetLength());
    // Length 254 takes one byte, 300 takes 0xFF and a WORD. From 65534 on, the DWORD form is used,
    // since 0xFFFE is reserved as the wide-string mark.
    if (length < kShortLengthMark) {
        *this << static_cast<BYTE>(length);
    } else if (length < kWideStringMark) {
        *this << kShortLengthMark << static_cast<WORD>(length);
    } else {
        *this << kShortLengthMark << kLongLengthMark << length;
    }
    Write(static_cast<LPCSTR>(str), length);
    return *this;
}

CArchive& CArchive::operator>>(CString& str)
{
    str.Empty();
    BYTE shortLength = 0;
    *this >> shortLength;
    DWORD length = shortLength;
    if (shortLength == kShortLengthMark) {
        WORD wordLength = 0;
        *this >> wordLength;
        length = wordLength;
        if (wordLength == kLongLengthMark)
            *this >> length;
        // Wide strings are not part of this system's files.
        if (wordLength == kWideStringMark)
            m_bFailed = TRUE;
    }
    if (m_bFailed || !CheckCount(length, 1) || length == 0)
        return *this;
    UINT got = Read(str.GetBufferSetLength(static_cast<int>(length)), length);
    // Cuts the string to what was really read if the file ended early.
    str.ReleaseBuffer(static_cast<int>(got));
    return *this;
}

UINT CArchive::FillBuffer()
{
    m_nCur = 0;
    m_nEnd = m_pFile->Read(m_lpBuf, m_nBufSize);
    return m_nEnd;
}

BOOL CArchive::FlushStored()
{
    UINT pending = m_nEnd;
    m_nEnd = 0;
    if (pending == 0 || m_pFile->Write(m_lpBuf, pending))
        return TRUE;
    m_bFailed = TRUE;
    return FALSE;
}

ULONGLONG CArchive::BytesLeft() const
{
    if (!m_pFile || !IsLoading())
        return 0;
    DWORD length = m_pFile->GetLength();
    DWORD position = m_pFile->GetPosition();
    ULONGLONG inFile = length > position ? length - position : 0;
    // The file position is already past the buffered bytes, so the unread ones are added back.
    return inFile + (m_nEnd - m_nCur);
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ar << ElementAt(i);
        return;
    }
    RemoveAll();
    DWORD count = ar.ReadCount();
    // Every stored string takes at least its one-byte length.
    if (!ar.CheckCount(count, 1))
        return;
    // Reached only after the count was checked against the remaining data, so a damaged count
    // cannot cause a huge allocation.
    SetSize(count);
    for (DWORD i = 0; i < count && !ar.IsFailed(); ++i)
        ar >> ElementAt(i);
}
