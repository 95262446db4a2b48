/*
 * Stores language records, each followed by its change table, in language.dat in the program
 * folder. Every access goes through a TableFile that lives for one call and works out how many
 * records can be reached. A record's position is its id, so records are never shifted: removal
 * only writes a negative id over the old one, and a later AddLangInfo fills that slot again.
 * Lookups by name read the heads in turn, while lookups by id seek straight to the record.
 */
#include <itempool/LanguageTable.h>

#include <itempool/SettingsFile.h>

#include <classlib/File.h>

#include <windows.h>

#include <cstring>

namespace languagetable {

const int kVersion = 101;
const LONG kHeaderBytes = 8;
const LONG kRecordBytes = static_cast<LONG>(sizeof(tagLANGUAGEINFO) + sizeof(tagWEICHANGETABLE));
static_assert(kRecordBytes == 1010, "a language record and its table take 1010 bytes");

// The file opened for the call, with the number of records that lie wholly in it.
class TableFile {
public:
    // The object counts as open only after the whole header was read, so callers need just IsOpen
    // to cover a missing file, a refused open and a short header.
    explicit TableFile(bool bWrite)
    {
        CString path;
        GetLangFileName(path);
        const UINT mode = (bWrite ? CFile::modeReadWrite : CFile::modeRead) | CFile::typeBinary;
        if (!m_file.Open(path, mode))
            return;
        int header[2] = {};
        if (m_file.Read(header, sizeof(header)) != sizeof(header))
            return;
        // The header's count is not taken on its own. With 2500 bytes, (2500 - 8) / 1010 gives 2
        // whole records, so a header that says 3 is cut to 2 and a negative one becomes 0.
        const LONG whole = (static_cast<LONG>(m_file.GetLength()) - kHeaderBytes) / kRecordBytes;
        m_nCount = header[1] < 0 ? 0 : (header[1] < whole ? header[1] : whole);
        m_bOpen = true;
    }

    bool IsOpen() const { return m_bOpen; }
    int Count() const { return m_nCount; }
    bool HasRecord(int nID) const { return nID >= 0 && nID < m_nCount; }

    bool ReadHead(int nID, tagLANGUAGEINFO& info)
    {
        return SeekTo(nID, 0) && m_file.Read(&info, sizeof(info)) == sizeof(info);
    }

    // The caller's table changes only when the whole table was read.
    bool ReadTable(int nID, tagWEICHANGETABLE* pTable)
    {
        tagWEICHANGETABLE table;
        if (!SeekTo(nID, sizeof(tagLANGUAGEINFO)) || m_file.Read(&table, sizeof(table)) != sizeof(table))
            return false;
        *pTable = table;
        return true;
    }

    // Without a table zeros are written, so that a record always fills its 1010 bytes and the next
    // one starts where SeekTo expects it.
    bool Write(int nID, const tagLANGUAGEINFO& info, const tagWEICHANGETABLE* pTable)
    {
        tagWEICHANGETABLE zeros;
        memset(&zeros, 0, sizeof(zeros));
        return SeekTo(nID, 0) && m_file.Write(&info, sizeof(info)) &&
               m_file.Write(pTable != nullptr ? pTable : &zeros, sizeof(zeros));
    }

    // Overwrites only the first int of the record, so the id has to stay the first field of
    // tagLANGUAGEINFO; name and table remain in the file.
    bool WriteID(int nID, int nValue)
    {
        return SeekTo(nID, 0) && m_file.Write(&nValue, sizeof(nValue));
    }

    // The count is the second int of the header, behind the version, hence offset 4.
    bool WriteCount(int nCount)
    {
        return m_file.Seek(4, CFile::begin) == 4 && m_file.Write(&nCount, sizeof(nCount));
    }

private:
    bool SeekTo(int nID, LONG lOffset)
    {
        // The table of record 2 starts at 8 + 2 * 1010 + sizeof(tagLANGUAGEINFO).
        const LONG at = kHeaderBytes + nID * kRecordBytes + lOffset;
        return m_file.Seek(at, CFile::begin) == at;
    }

    CFile m_file;
    bool m_bOpen = false;
    int m_nCount = 0;
};

// A name field holds at most 15 characters and its terminating zero.
CString NameOf(const tagLANGUAGEINFO& info)
{
    return CString(info.szName, static_cast<int>(strnlen(info.szName, sizeof(info.szName))));
}

// Fills info as it goes: on a match it holds the found record, otherwise whatever head was read
// last. Removed records keep their name, so the id is tested as well.
int FindByName(TableFile& file, tagLANGUAGEINFO& info, const CString& name)
{
    for (int i = 0; i < file.Count(); ++i) {
        if (!file.ReadHead(i, info))
            return -1;
        if (info.nID >= 0 && NameOf(info) == name)
            return info.nID;
    }
    return -1;
}

} // namespace languagetable

// Creates the file with an empty header when it is absent. TableFile calls this before opening, so
// even a read leaves a file behind.
void GetLangFileName(CString& path)
{
    CString folder = GetProgramFolder();
    CombinePathFileName(path, folder, "language.dat");
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return;
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return;
    const int header[2] = {languagetable::kVersion, 0};
    file.Write(header, sizeof(header));
}

int ReadAllLanguageInfo(CStringArray& names, CWordArray& ids)
{
    languagetable::TableFile file(false);
    if (!file.IsOpen())
        return -1;
    tagLANGUAGEINFO info;
    for (int i = 0; i < file.Count() && file.ReadHead(i, info); ++i) {
        if (info.nID < 0)
            continue;
        names.Add(languagetable::NameOf(info));
        ids.Add(static_cast<WORD>(info.nID));
    }
    // Removed records are counted too, so the result can be larger than the number of names added.
    return file.Count();
}

int GetLangInfobyLanguageName(tagLANGUAGEINFO& info, CString& name)
{
    languagetable::TableFile file(false);
    if (!file.IsOpen())
        return -1;
    return languagetable::FindByName(file, info, name);
}

int GetLangInfobyLanguageID(tagLANGUAGEINFO& info, int nID)
{
    languagetable::TableFile file(false);
    if (!file.IsOpen() || !file.HasRecord(nID) || !file.ReadHead(nID, info))
        return -1;
    return nID;
}

int AddLangInfo(tagLANGUAGEINFO& info, tagWEICHANGETABLE* pTable)
{
    languagetable::TableFile file(true);
    if (!file.IsOpen())
        return -1;
    int at = 0;
    tagLANGUAGEINFO head;
    // Looks for the first removed slot. With ids 0, -1, 2 the new record goes to 1 and the count
    // stays 3; with no gap it goes to 3, behind the last one.
    while (at < file.Count() && file.ReadHead(at, head) && head.nID >= 0)
        ++at;
    info.nID = at;
    if (!file.Write(at, info, pTable))
        return -1;
    // The count is raised only after the record is written, so a failed write never leaves the
    // header counting a record that was not stored.
    if (at == file.Count() && !file.WriteCount(at + 1))
        return -1;
    return at;
}

int ChangLangInfo(int nID, tagLANGUAGEINFO& info, tagWEICHANGETABLE* pTable)
{
    languagetable::TableFile file(true);
    if (!file.IsOpen() || !file.HasRecord(nID))
        return -1;
    info.nID = nID;
    return file.Write(nID, info, pTable) ? nID : -1;
}

int RemoveLangInfo(int nID)
{
    languagetable::TableFile file(true);
    if (!file.IsOpen() || !file.HasRecord(nID) || !file.WriteID(nID, -1))
        return -1;
    return nID;
}

int GetChangeTable(CString& name, tagWEICHANGETABLE* pTable)
{
    languagetable::TableFile file(false);
    if (!file.IsOpen())
        return -1;
    tagLANGUAGEINFO info;
    const int id = languagetable::FindByName(file, info, name);
    // A name that was not found gives -1, which HasRecord refuses.
    if (!file.HasRecord(id) || !file.ReadTable(id, pTable))
        return -1;
    return id;
}

int GetChangeTable(int nID, tagWEICHANGETABLE* pTable)
{
    languagetable::TableFile file(false);
    if (!file.IsOpen() || !file.HasRecord(nID) || !file.ReadTable(nID, pTable))
        return -1;
    return nID;
}
