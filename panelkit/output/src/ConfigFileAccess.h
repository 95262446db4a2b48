#pragma once
// Reading and writing the fixed-layout configuration files beside the program: each call
// opens the file, does one thing and closes it. Only the adding functions make a missing file.
#include <itempool/SettingsFile.h>

#include <classlib/Array.h>
#include <classlib/File.h>
#include <classlib/String.h>

#include <climits>
#include <functional>

namespace configfile {

inline CString ConfigFilePath(const char* pszName)
{
    CString path;
    CString folder = GetProgramFolder();
    CombinePathFileName(path, folder, pszName);
    return path;
}

inline BOOL OpenConfig(CFile& file, const CString& path, BOOL bWrite)
{
    return file.Open(path, (bWrite ? CFile::modeReadWrite : CFile::modeRead) | CFile::shareDenyNone);
}

inline BOOL SeekConfig(CFile& file, LONGLONG nOffset)
{
    if (nOffset < 0 || nOffset > LONG_MAX)
        return FALSE;
    const LONG target = static_cast<LONG>(nOffset);
    return file.Seek(target, CFile::begin) == target;
}

// Reads size bytes at offset into a scratch copy and hands them over only
// when all of them were there (opened for writing too when bWrite).
template <typename T>
BOOL ReadConfigValue(const CString& path, LONGLONG nOffset, T& value, BOOL bWrite = FALSE)
{
    CFile file;
    T read;
    if (!OpenConfig(file, path, bWrite) || !SeekConfig(file, nOffset) || file.Read(&read, sizeof read) != sizeof read)
        return FALSE;
    value = read;
    return TRUE;
}

// Writes the value at offset; nothing when the file cannot be opened for writing.
template <typename T>
BOOL WriteConfigValue(const CString& path, LONGLONG nOffset, const T& value)
{
    CFile file;
    return OpenConfig(file, path, TRUE) && SeekConfig(file, nOffset) && file.Write(&value, sizeof value);
}

// The int32 at offset; 0 when it cannot be read.
inline int ReadConfigInt(const CString& path, LONGLONG nOffset)
{
    int value = 0;
    ReadConfigValue(path, nOffset, value);
    return value;
}

// Calls visit for each whole record in file order, up to the int32 count at nCountAt, the
// records starting at nRecordsAt; stops at the end of the file. FALSE when the file cannot
// be read (opened for writing too when bWrite).
template <typename Record>
BOOL ForEachConfigRecord(const CString& path, BOOL bWrite, LONGLONG nCountAt, LONGLONG nRecordsAt,
                         const std::function<void(int nIndex, const Record&)>& visit)
{
    CFile file;
    int nCount = 0;
    if (!OpenConfig(file, path, bWrite) || !SeekConfig(file, nCountAt)
        || file.Read(&nCount, sizeof nCount) != sizeof nCount || !SeekConfig(file, nRecordsAt))
        return FALSE;
    Record record;
    for (int i = 0; i < nCount && file.Read(&record, sizeof record) == sizeof record; ++i)
        visit(i, record);
    return TRUE;
}

// What a configuration file is to its readers and writers.
enum ConfigFileState { CONFIGFILE_SOUND, CONFIGFILE_MISSING, CONFIGFILE_DAMAGED };

// The state of a file of a header, an int32 record count at nCountAt and records of
// nRecordSize bytes from nRecordsAt on: damaged when it cannot be read, is shorter than its
// header, counts fewer than no records or more than it holds, or does not end on a whole
// record.
inline int RecordFileState(const CString& path, LONGLONG nCountAt, LONGLONG nRecordsAt, LONGLONG nRecordSize)
{
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return CONFIGFILE_MISSING;
    CFile file;
    int nCount = 0;
    if (!OpenConfig(file, path, FALSE) || !SeekConfig(file, nCountAt)
        || file.Read(&nCount, sizeof nCount) != sizeof nCount || nCount < 0)
        return CONFIGFILE_DAMAGED;
    const LONGLONG nLength = file.GetLength();
    const LONGLONG nRecordBytes = nLength - nRecordsAt;
    if (nRecordBytes < 0 || nRecordBytes % nRecordSize != 0 || nRecordBytes / nRecordSize < nCount)
        return CONFIGFILE_DAMAGED;
    return CONFIGFILE_SOUND;
}

inline BOOL IsEmptyFile(const CString& path)
{
    CFile file;
    return OpenConfig(file, path, FALSE) && file.GetLength() == 0;
}

// Opens a file for an addition: as it is, or, when it is missing or empty, made anew with the
// header. FALSE when it can be neither opened nor made, or is damaged.
inline BOOL OpenForAdding(CFile& file, const CString& path, LONGLONG nCountAt, LONGLONG nRecordsAt,
                          LONGLONG nRecordSize, const void* pHeader, UINT nHeaderSize)
{
    const int nState = RecordFileState(path, nCountAt, nRecordsAt, nRecordSize);
    if (nState == CONFIGFILE_SOUND)
        return OpenConfig(file, path, TRUE);
    if (nState == CONFIGFILE_DAMAGED && !IsEmptyFile(path))
        return FALSE;
    if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyNone))
        return FALSE;
    if (file.Write(pHeader, nHeaderSize))
        return TRUE;
    // A header cut short would make a damaged file of what was missing.
    file.Close();
    ::DeleteFileA(path);
    return FALSE;
}

inline BOOL HasString(const CStringArray& list, const CString& text)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i] == text)
            return TRUE;
    }
    return FALSE;
}

// A text field of nSize bytes up to its first zero, or whole when it has none.
inline CString FieldText(const void* pField, size_t nSize)
{
    const char* pText = static_cast<const char*>(pField);
    size_t n = 0;
    while (n < nSize && pText[n])
        ++n;
    return CString(pText, static_cast<int>(n));
}

template <size_t N>
CString FieldText(const char (&field)[N])
{
    return FieldText(field, N);
}

} // namespace configfile
