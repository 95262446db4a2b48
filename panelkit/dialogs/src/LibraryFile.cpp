/*
 * Handles the frame shared by library files: a 44-byte header that holds the count and position of
 * a table of fixed-size records. A reader calls ReadLibraryHead and passes the results to
 * ReadLibraryTable, which checks them against the file length. A writer appends a new table and
 * only then redirects the header to it, so the old table stays in force until the last write.
 */
#include <panelkit/LibraryFile.h>

#include <cstring>

namespace {

#pragma pack(push, 1)
struct tagLIBRARYHEADER {
    int nMagic;
    char szMaker[32];
    int nCount;
    int nTablePos;
};
#pragma pack(pop)
// With packing of 1 the fields add up to 4 + 32 + 4 + 4 = 44.
static_assert(sizeof(tagLIBRARYHEADER) == LIBRARY_DATA_POS, "an empty library is 44 bytes");

const int LIBRARY_MAGIC = 100;
const char LIBRARY_MAKER[] = "Veltmar Dorvan S&T Co";

} // namespace

int CreateLibraryFile(LPCSTR lpszPath)
{
    CFile file;
    if (!file.Open(lpszPath, CFile::modeCreate | CFile::modeWrite))
        return 0;
    tagLIBRARYHEADER header = {};
    header.nMagic = LIBRARY_MAGIC;
    std::memcpy(header.szMaker, LIBRARY_MAKER, sizeof(LIBRARY_MAKER));
    header.nCount = 0;
    header.nTablePos = LIBRARY_DATA_POS;
    return file.Write(&header, sizeof(header)) ? 1 : 0;
}

// An existing path counts as success without being opened, so its contents are not checked here.
int EnsureLibraryFile(LPCSTR lpszPath)
{
    if (lpszPath == nullptr || *lpszPath == '\0')
        return 0;
    if (GetFileAttributesA(lpszPath) != INVALID_FILE_ATTRIBUTES)
        return 1;
    return CreateLibraryFile(lpszPath);
}

int ReadLibraryHead(CFile& file, int& nCount, int& nTablePos)
{
    int head[2] = {};
    if (file.Seek(LIBRARY_HEAD_POS, CFile::begin) != LIBRARY_HEAD_POS || file.Read(head, sizeof(head)) != sizeof(head))
        return 0;
    nCount = head[0];
    nTablePos = head[1];
    return 1;
}

int CheckLibraryTable(CFile& file, int nCount, int nTablePos, UINT nRecordSize)
{
    if (nCount < 0 || nTablePos < LIBRARY_DATA_POS)
        return 0;
    // The product is formed in 64 bits because 32 could wrap: 2^30 records of 8 bytes would come
    // out as 0 and pass.
    const ULONGLONG nBytes = static_cast<ULONGLONG>(nCount) * nRecordSize;
    return static_cast<ULONGLONG>(nTablePos) + nBytes <= file.GetLength();
}

int ReadLibraryTable(CFile& file, int nCount, int nTablePos, UINT nRecordSize, void* pRecords)
{
    if (!CheckLibraryTable(file, nCount, nTablePos, nRecordSize))
        return 0;
    const UINT nBytes = static_cast<UINT>(nCount) * nRecordSize;
    // An empty table succeeds without touching pRecords.
    if (nBytes == 0)
        return 1;
    if (file.Seek(nTablePos, CFile::begin) != nTablePos)
        return 0;
    return file.Read(pRecords, static_cast<UINT>(nBytes)) == nBytes ? 1 : 0;
}

DWORD SeekLibraryEnd(CFile& file)
{
    return file.SeekToEnd();
}

int CommitLibraryTable(CFile& file, const void* pRecords, int nCount, UINT nRecordSize, int& nTablePos)
{
    const DWORD nPos = SeekLibraryEnd(file);
    if (nCount > 0 && !file.Write(pRecords, static_cast<UINT>(nCount) * nRecordSize))
        return 0;
    const int head[2] = {nCount, static_cast<int>(nPos)};
    if (file.Seek(LIBRARY_HEAD_POS, CFile::begin) != LIBRARY_HEAD_POS || !file.Write(head, sizeof(head)))
        return 0;
    // The caller's position changes only after both the table and the header have been written.
    nTablePos = head[1];
    return 1;
}

// Shortens text to fit nSize bytes, terminator included, without splitting a double-byte
// character. With nSize 4 and "ab" followed by a two-byte character, i stops at 2 and the result
// is "ab". nSize must be at least 1.
void CutLibraryText(char* pszText, int nSize)
{
    int i = 0;
    while (i < nSize - 1 && pszText[i] != '\0') {
        const int nChar = IsDBCSLeadByte(static_cast<BYTE>(pszText[i])) ? 2 : 1;
        if (i + nChar > nSize - 1 || (nChar == 2 && pszText[i + 1] == '\0'))
            break;
        i += nChar;
    }
    pszText[i] = '\0';
}
