#pragma once
// Files on Win32 handles. Nothing here throws: Open returns FALSE and, when given a
// CFileException, says why; Read returns the bytes actually read; Write returns FALSE when
// not every byte went out.
#include <classlib/ClasslibApi.h>
#include <classlib/String.h>

#include <windows.h>

class CLASSLIB_API CFileException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException(int cause = none, LONG lOsError = -1) : m_cause(cause), m_lOsError(lOsError) {}

    // The cause that fits a GetLastError() code.
    static int OsErrorToException(LONG lOsError);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CLASSLIB_API CFile {
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static const HANDLE hFileNull;

    CFile();
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Closes any file open before. shareCompat opens the file exclusively.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();
    BOOL IsOpen() const { return m_hFile != hFileNull; }

    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual BOOL Write(const void* lpBuf, UINT nCount);
    // The new position from the start, or -1 when the move failed (the position is then unchanged).
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    // Cuts or extends the file; the position moves to the new end.
    virtual BOOL SetLength(DWORD dwNewLen);
    virtual BOOL Flush();

    CString GetFilePath() const { return m_strFilePath; }
    CString GetFileName() const;

    HANDLE m_hFile;

protected:
    CString m_strFilePath;
};

// A file in memory: what is written goes into a buffer that grows as needed and can be read
// back, seeked in and taken out. Nothing is ever on disk.
class CLASSLIB_API CMemFile : public CFile {
public:
    CMemFile();
    // Reading bytes already there: they are copied in, the position at their start.
    CMemFile(const void* pData, UINT nSize);
    ~CMemFile() override;

    void Close() override;
    UINT Read(void* lpBuf, UINT nCount) override;
    BOOL Write(const void* lpBuf, UINT nCount) override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    DWORD GetPosition() const override;
    DWORD GetLength() const override;
    BOOL SetLength(DWORD dwNewLen) override;
    BOOL Flush() override;

    // The bytes of the file, GetLength() of them; valid until the next change.
    const BYTE* GetData() const { return m_pData; }

private:
    BOOL Reserve(DWORD dwSize);

    BYTE* m_pData;
    DWORD m_dwLength;
    DWORD m_dwCapacity;
    DWORD m_dwPosition;
};

// A text file: lines end in CR LF on disk and in '\n' in memory unless opened with typeBinary.
class CLASSLIB_API CStdioFile : public CFile {
public:
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // Reads at most nMax - 1 characters up to and including the '\n'; NULL at the end of the file.
    // A double-byte character that does not fit whole is left for the next call.
    LPSTR ReadString(LPSTR lpsz, UINT nMax);
    // Reads a whole line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& rString);
    // In text mode a '\n' not already preceded by '\r' is written as CR LF.
    BOOL WriteString(LPCSTR lpsz);

private:
    // The next line up to and including its '\n', of at most nMaxOut characters after the
    // line-end translation; the file is left just behind what was taken.
    BOOL ReadLine(CString& out, int nMaxOut);

    BOOL m_bText = TRUE;
};

// Walks the entries of a folder that match a pattern. FindNextFile moves to the next entry
// and must be called before the first one is read; it returns FALSE for the last entry.
class CLASSLIB_API CFileFind {
public:
    CFileFind();
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    BOOL FindFile(LPCSTR pstrName = nullptr);
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;

private:
    HANDLE m_hFind;
    WIN32_FIND_DATAA m_found;
    WIN32_FIND_DATAA m_next;
    BOOL m_bHasFound;
    BOOL m_bHasNext;
    CString m_strRoot;
};
