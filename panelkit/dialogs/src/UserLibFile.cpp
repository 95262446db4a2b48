/*
 * Keeps symbols in one file: a header with the scrambled signature and the count, a table of
 * offsets with a fixed size, and the drawings behind it. The functions that work on an existing
 * library go through OpenUserLib, which checks the header and gives the count or a negative
 * result. The count decides which table entries are valid, so adding and removing write the header
 * last. Removing a symbol takes it out of the table but leaves its bytes in the file.
 */
#include <panelkit/UserLibFile.h>

#include <classlib/File.h>
#include <geomstore/RingArray.h>

#include <cstring>
#include <ctime>

namespace {

const unsigned short USERLIB_VERSION = 101;
// Eleven characters and the zero.
const char USERLIB_SIGNATURE[12] = "VX6-SYMBOLS";

// The byte the signature is combined with: the seconds of the local time of creation.
BYTE SignatureKey(int nTime)
{
    // Time zones in use today differ by whole minutes, so the seconds are the same on a machine
    // set to another zone. A time that cannot be converted gives 0, which leaves the signature as
    // it is.
    const time_t t = static_cast<time_t>(nTime);
    const tm* pLocal = localtime(&t);
    return static_cast<BYTE>(pLocal != nullptr ? pLocal->tm_sec : 0);
}

// Applying the same XOR twice restores the text, so this both hides and reveals: with key 30, 'V'
// (0x56) becomes 0x48 and then 0x56 again. nTime must be set before the first call and stay
// unchanged afterwards. The closing zero is scrambled too.
void ScrambleSignature(tagUSERLIBHEADER& header)
{
    const BYTE key = SignatureKey(header.nTime);
    for (char& c : header.szSignature)
        c = static_cast<char>(static_cast<BYTE>(c) ^ key);
}

int ReadUserLibHeader(CFile& file, tagUSERLIBHEADER& header)
{
    return file.Seek(0, CFile::begin) == 0 && file.Read(&header, sizeof(header)) == sizeof(header);
}

int WriteUserLibHeader(CFile& file, tagUSERLIBHEADER& header)
{
    return file.Seek(0, CFile::begin) == 0 && file.Write(&header, sizeof(header));
}

// The check of an open file: the count, or a negative result.
int CheckUserLib(CFile& file, tagUSERLIBHEADER& header)
{
    if (!ReadUserLibHeader(file, header))
        return USERLIB_BAD;
    // Just a copy is unscrambled; the caller's header keeps the bytes of the file, so it can be
    // written back with a new count and nothing else to do.
    tagUSERLIBHEADER plain = header;
    ScrambleSignature(plain);
    // Whatever the file held, the comparison now stops within the field.
    plain.szSignature[sizeof(plain.szSignature) - 1] = '\0';
    if (std::strcmp(plain.szSignature, USERLIB_SIGNATURE) != 0 || header.nCount < 0)
        return USERLIB_BAD;
    return header.nCount >= USERLIB_TABLE_ENTRIES ? USERLIB_FULL : header.nCount;
}

int OpenUserLib(CFile& file, CString& path, UINT nMode, tagUSERLIBHEADER& header)
{
    if (!file.Open(path, nMode | CFile::shareDenyNone))
        return USERLIB_BAD;
    return CheckUserLib(file, header);
}

int TableEntryPos(int n)
{
    // Entries are ints of four bytes, so entry 3 starts 12 bytes behind the header.
    return USERLIB_HEADER_SIZE + 4 * n;
}

// Writes through another file's handle and remembers whether a write failed: the ring
// writer reports nothing itself.
class CCheckedWrites : public CFile {
public:
    // Borrows the handle, so both objects share one file pointer: record data starts wherever the
    // other file was last positioned.
    explicit CCheckedWrites(CFile& file) : m_bFailed(FALSE) { m_hFile = file.m_hFile; }
    // The handle is given up before the base destructor runs, which would otherwise close it while
    // the other file still needs it.
    ~CCheckedWrites() override { m_hFile = hFileNull; }
    BOOL Write(const void* lpBuf, UINT nCount) override
    {
        if (!CFile::Write(lpBuf, nCount))
            m_bFailed = TRUE;
        // Stays FALSE after the first failure, even if a later write succeeds.
        return !m_bFailed;
    }
    BOOL m_bFailed;
};

} // namespace

// A file already at this path is emptied.
int CreateNullUserLib(CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return 0;
    tagUSERLIBHEADER header = {};
    header.nVersion = USERLIB_VERSION;
    std::memcpy(header.szSignature, USERLIB_SIGNATURE, sizeof(header.szSignature));
    header.nTime = static_cast<int>(time(nullptr));
    header.nCount = 0;
    ScrambleSignature(header);
    // The table is written at full size at once, so the drawings behind it never have to move when
    // entries are added.
    const int table[USERLIB_TABLE_ENTRIES] = {};
    return file.Write(&header, sizeof(header)) && file.Write(table, sizeof(table)) ? 1 : 0;
}

int GetUserLibNumbers(CString& path)
{
    CFile file;
    tagUSERLIBHEADER header;
    return OpenUserLib(file, path, CFile::modeRead, header);
}

// The record goes in first and the head last, so that a write that fails leaves the
// library as it was.
int AddUserLib(CString& path, CRingArray& rings)
{
    CFile file;
    tagUSERLIBHEADER header;
    const int nCount = OpenUserLib(file, path, CFile::modeReadWrite, header);
    if (nCount < 0)
        return nCount;
    // One entry stays unused. With a table of, say, 100 entries the count can reach 99, the
    // highest that CheckUserLib still accepts.
    if (nCount + 1 >= USERLIB_TABLE_ENTRIES)
        return USERLIB_FULL;
    const DWORD nPos = file.SeekToEnd();
    CCheckedWrites record(file);
    rings.SaveTo(record);
    const int nOffset = static_cast<int>(nPos);
    // This entry lies just past the current count, so it has no effect until the header below
    // counts it.
    if (record.m_bFailed || file.Seek(TableEntryPos(nCount), CFile::begin) != TableEntryPos(nCount) ||
        !file.Write(&nOffset, sizeof(nOffset)))
        return USERLIB_BAD;
    header.nCount = nCount + 1;
    return WriteUserLibHeader(file, header) ? header.nCount : USERLIB_BAD;
}

int RemoveUserLib(CString& path, int n)
{
    CFile file;
    tagUSERLIBHEADER header;
    const int nCount = OpenUserLib(file, path, CFile::modeReadWrite, header);
    if (nCount < 0 || n < 0 || n >= nCount)
        return 0;
    // The entries behind the removed one move down: with 5 symbols, removing 1 reads entries 2 to
    // 4, 12 bytes, and writes them over 1 to 3. For the last symbol the smaller count is enough.
    if (n < nCount - 1) {
        int behind[USERLIB_TABLE_ENTRIES] = {};
        const UINT nBytes = static_cast<UINT>(nCount - 1 - n) * 4;
        if (file.Seek(TableEntryPos(n + 1), CFile::begin) != TableEntryPos(n + 1) || file.Read(behind, nBytes) != nBytes ||
            file.Seek(TableEntryPos(n), CFile::begin) != TableEntryPos(n) || !file.Write(behind, nBytes))
            return 0;
    }
    header.nCount = nCount - 1;
    return WriteUserLibHeader(file, header);
}

int GetUserLib(CString& path, int n, CRingArray& rings)
{
    CFile file;
    tagUSERLIBHEADER header;
    const int nCount = OpenUserLib(file, path, CFile::modeRead, header);
    int nOffset = 0;
    if (nCount < 0 || n < 0 || n >= nCount || file.Seek(TableEntryPos(n), CFile::begin) != TableEntryPos(n) ||
        file.Read(&nOffset, sizeof(nOffset)) != sizeof(nOffset))
        return 0;
    // An offset that points into the header or table, or past the end, is refused before anything
    // is read.
    if (nOffset < USERLIB_DATA_POS || static_cast<DWORD>(nOffset) >= file.GetLength() ||
        file.Seek(nOffset, CFile::begin) != nOffset)
        return 0;
    // Read into a set of its own, because the move below shifts everything in the set and must not
    // touch what the caller already has.
    CRingArray symbol;
    symbol.LoadFrom(file);
    const CDRect box = symbol.GetOutRect();
    // Brings the corner of the box to zero: a symbol with left 20 and top 50 is moved by -20 and
    // -50.
    symbol.MoveGraph(-box.left, -box.top, 0);
    rings.Add(symbol);
    return 1;
}
