/*
 * Reads and changes a clip-art library file, whose head holds the record count and the position of
 * the record table. Adding or replacing a drawing appends its data at the end and then commits a
 * table that points there; the bytes of the old drawing are not reused. PackTukuFile gets rid of
 * such leftovers by copying the drawings still in the table into a new file. Changes are prepared
 * in a copy of the caller's table, and no file stays open between calls.
 */
#include <panelkit/TukuFile.h>

#include <classlib/Archive.h>
#include <geomstore/RingArray.h>

namespace {

const int TUKU_ARCHIVE_BUFFER = 4096;

int OpenTuku(CFile& file, CString& path, UINT nMode)
{
    return EnsureLibraryFile(path) && file.Open(path, nMode | CFile::shareDenyNone);
}

// Appends the rings' clip-art record at the end of the file.
int AppendTukuRecord(CFile& file, CRingArray& rings, tagTUKUMANAGE& record)
{
    const DWORD nPos = SeekLibraryEnd(file);
    CArchive ar(&file, CArchive::store, TUKU_ARCHIVE_BUFFER);
    rings.SaveTuKu(ar);
    // The archive holds back up to a buffer of data. Without the flush, the file length below
    // would miss it and a failed write would go unnoticed.
    ar.Flush();
    if (ar.IsFailed())
        return 0;
    // The length is what the file has grown by: from 1000 to 1450 bytes gives position 1000 and
    // length 450.
    record.nDataPos = static_cast<int>(nPos);
    record.nDataLen = static_cast<int>(file.GetLength() - nPos);
    return 1;
}

int CommitTukuTable(CFile& file, CTukuManageArray& changed, CTukuManageArray& table, tagTUKUHEAD& head)
{
    return CommitLibraryChange(file, changed, table, head.nCount, head.nTablePos);
}

// The head is read from the file again, so a change starts from the count and table position
// stored there and not from what the caller last saw.
int OpenTukuForChange(CFile& file, CString& path, tagTUKUHEAD& head)
{
    return OpenTuku(file, path, CFile::modeReadWrite) && ReadLibraryHead(file, head.nCount, head.nTablePos);
}

// The packed copy is made beside the library: its name up to the extension, then ".tmp".
CString PackTempPath(const CString& path)
{
    const int nDot = path.ReverseFind('.');
    const int nSlash = path.ReverseFind('\\');
    // A dot counts only behind the last backslash: "C:\\lib.v2\\roses" becomes
    // "C:\\lib.v2\\roses.tmp". With neither in the path both are -1 and the whole path is kept.
    return (nDot > nSlash ? path.Left(nDot) : path) + ".tmp";
}

int WritePackedTuku(CString& tempPath, CTukuManageArray& packed, CString& path)
{
    CFile out;
    if (!CreateLibraryFile(tempPath) || !out.Open(tempPath, CFile::modeReadWrite))
        return 0;
    for (int i = 0; i < static_cast<int>(packed.GetSize()); ++i) {
        CRingArray rings;
        // Must come before the append: packed[i] still holds the position in the old file here,
        // and AppendTukuRecord replaces it with the one in the new file.
        GetTukuData(rings, packed[i], path);
        if (!AppendTukuRecord(out, rings, packed[i]))
            return 0;
    }
    int nTablePos = 0;
    return CommitLibraryTable(out, packed, nTablePos);
}

} // namespace

int ReadTukuHead(tagTUKUHEAD& head, CString& path)
{
    CFile file;
    return OpenTuku(file, path, CFile::modeRead) && ReadLibraryHead(file, head.nCount, head.nTablePos);
}

int ReadTukuManage(CTukuManageArray& table, tagTUKUHEAD& head, CString& path)
{
    CFile file;
    if (!OpenTuku(file, path, CFile::modeRead) || !ReadLibraryHead(file, head.nCount, head.nTablePos))
        return 0;
    return ReadLibraryTable(file, head.nCount, head.nTablePos, table);
}

// Adds the record's drawing to what rings already holds; when the file cannot be opened or the
// position is out of range, rings stays unchanged.
void GetTukuData(CRingArray& rings, tagTUKUMANAGE& record, CString& path)
{
    CFile file;
    if (!OpenTuku(file, path, CFile::modeRead))
        return;
    // The position must lie within the data area and before the end: in a file of 1000 bytes, 1000
    // is already refused.
    if (record.nDataPos < LIBRARY_DATA_POS || static_cast<DWORD>(record.nDataPos) >= file.GetLength() ||
        file.Seek(record.nDataPos, CFile::begin) != record.nDataPos)
        return;
    // The reader scales everything in its set, so the item is read on its own first.
    CRingArray item;
    CArchive ar(&file, CArchive::load, TUKU_ARCHIVE_BUFFER);
    item.LoadTuKu(ar, record.dHeight, record.dWidth);
    rings.Add(item);
}

int InsertNewTuku(CTukuManageArray& table, tagTUKUMANAGE& record, tagTUKUHEAD& head, CString& path, CRingArray& rings)
{
    CFile file;
    if (!OpenTukuForChange(file, path, head))
        return 0;
    CutLibraryText(record.szName, sizeof(record.szName));
    // The drawing is written before the table, so a table in the file does not point to data that
    // was never stored.
    if (!AppendTukuRecord(file, rings, record))
        return 0;
    CTukuManageArray changed;
    changed.Copy(table);
    InsertLibraryRecord(changed, record);
    return CommitTukuTable(file, changed, table, head);
}

int ChangeTuku(CTukuManageArray& table, tagTUKUMANAGE& record, CString& path, CRingArray& rings, int nIndex)
{
    // A group's drawing cannot be replaced. The index is checked here because it is used on the
    // copied table below.
    if (record.nGroup != 0 || nIndex < 0 || nIndex >= table.GetSize())
        return 0;
    CFile file;
    // Serves this change alone. The caller's head keeps its old table position, which does no harm
    // to later changes, as they read the head again.
    tagTUKUHEAD head = {};
    if (!OpenTukuForChange(file, path, head) || !AppendTukuRecord(file, rings, record))
        return 0;
    CTukuManageArray changed;
    changed.Copy(table);
    changed[nIndex] = record;
    return CommitTukuTable(file, changed, table, head);
}

int DeleteTuku(CTukuManageArray& table, tagTUKUHEAD& head, int nIndex, CString& path, int bWithContents)
{
    if (nIndex < 0 || nIndex >= table.GetSize())
        return 0;
    CTukuManageArray changed;
    changed.Copy(table);
    // Without bWithContents a group goes through RemoveLibraryRecord like a single item.
    if (bWithContents && changed[nIndex].nGroup)
        RemoveLibraryBranch(changed, nIndex);
    else
        RemoveLibraryRecord(changed, nIndex);
    if (!WriteTukuManage(changed, head, path))
        return 0;
    // The caller's table follows only once the file has been written.
    table.Copy(changed);
    return 1;
}

int WriteTukuManage(CTukuManageArray& table, tagTUKUHEAD& head, CString& path)
{
    CFile file;
    if (!OpenTukuForChange(file, path, head))
        return 0;
    // The commit takes the new table and the caller's table as two arrays, so even an unchanged
    // table is passed as a copy.
    CTukuManageArray same;
    same.Copy(table);
    return CommitTukuTable(file, same, table, head);
}

int PackTukuFile(CTukuManageArray& table, tagTUKUHEAD& head, CString& path)
{
    CString tempPath = PackTempPath(path);
    CTukuManageArray packed;
    packed.Copy(table);
    // The new file is complete and closed when WritePackedTuku returns, as its file object ends
    // there. Until the move succeeds the old library stays in place, and a failure removes just
    // the copy.
    if (!WritePackedTuku(tempPath, packed, path) || !MoveFileExA(tempPath, path, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(tempPath);
        return 0;
    }
    CFile file;
    // WritePackedTuku does not hand back the new table position, so the head is read from the
    // finished file.
    if (file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        ReadLibraryHead(file, head.nCount, head.nTablePos);
    // The positions in the old table belong to the replaced file and must not be used any more.
    table.Copy(packed);
    return 1;
}
