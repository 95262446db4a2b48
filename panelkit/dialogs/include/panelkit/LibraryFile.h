#pragma once
// The frame that the clip-art libraries and the template libraries share: the value 100 and
// a 32-byte maker text, then at byte 36 the number of table records and the table's file
// position, data blocks, and a table of fixed-size records whose parents come before their
// members.
//
// A change never writes over what the head points at: new data and the new table are
// appended, and the head is written last. A write that fails half-way leaves the head on
// the old table, so the library reads as it was; the space of the old table stays dead
// until the library is packed.
#include <panelkit/PanelkitApi.h>

#include <classlib/Array.h>
#include <classlib/File.h>

enum {
    LIBRARY_HEAD_POS = 36,
    LIBRARY_DATA_POS = 44
};

// Creates the file as an empty library when it does not exist; 0 when it cannot be created.
PANELKIT_API int EnsureLibraryFile(LPCSTR lpszPath);
// Creates (or empties) the file as an empty library: 44 bytes.
PANELKIT_API int CreateLibraryFile(LPCSTR lpszPath);
// The record count and table position at byte 36; 0 when fewer than 8 bytes are there.
PANELKIT_API int ReadLibraryHead(CFile& file, int& nCount, int& nTablePos);
// 1 when the count is 0 or more and the table lies within the file.
PANELKIT_API int CheckLibraryTable(CFile& file, int nCount, int nTablePos, UINT nRecordSize);
// The table's bytes, once the check passes.
PANELKIT_API int ReadLibraryTable(CFile& file, int nCount, int nTablePos, UINT nRecordSize, void* pRecords);
// Appends the records at the end of the file, then writes the head; nTablePos receives
// the new table position. 0, with the head untouched, when a write fails.
PANELKIT_API int CommitLibraryTable(CFile& file, const void* pRecords, int nCount, UINT nRecordSize, int& nTablePos);
// The file position of the next block appended; data blocks go at the end.
PANELKIT_API DWORD SeekLibraryEnd(CFile& file);
// Cuts a text to its field of nSize bytes: the zero always fits, and a double-byte
// character is never cut in half.
PANELKIT_API void CutLibraryText(char* pszText, int nSize);

// The table readers behind the typed tables of both formats.
template <class RECORD>
int ReadLibraryTable(CFile& file, int nCount, int nTablePos, CArray<RECORD, RECORD&>& table)
{
    if (!CheckLibraryTable(file, nCount, nTablePos, sizeof(RECORD)))
        return 0;
    CArray<RECORD, RECORD&> read;
    read.SetSize(nCount);
    if (!ReadLibraryTable(file, nCount, nTablePos, sizeof(RECORD), read.GetData()))
        return 0;
    table.Append(read);
    return 1;
}

template <class RECORD>
int CommitLibraryTable(CFile& file, CArray<RECORD, RECORD&>& table, int& nTablePos)
{
    return CommitLibraryTable(file, table.GetData(), static_cast<int>(table.GetSize()), sizeof(RECORD), nTablePos);
}

// Writes the changed table and takes it over, with the head's values, only once the head
// points at it: the caller's table keeps mirroring the file when a write fails.
template <class RECORD>
int CommitLibraryChange(CFile& file, CArray<RECORD, RECORD&>& changed, CArray<RECORD, RECORD&>& table, int& nCount,
                        int& nTablePos)
{
    int nPos = 0;
    if (!CommitLibraryTable(file, changed, nPos))
        return 0;
    table.Copy(changed);
    nCount = static_cast<int>(table.GetSize());
    nTablePos = nPos;
    return 1;
}

// Where a new record goes among its parent's members: behind the members that directly follow
// the parent, and, for a group, before the first member that is not a group.
template <class RECORD>
int FindLibraryInsertPos(CArray<RECORD, RECORD&>& table, const RECORD& record)
{
    const int nSize = static_cast<int>(table.GetSize());
    const int nParent = record.nParentIndex;
    int nPos = nParent + 1 > 0 ? nParent + 1 : 0;
    while (nPos < nSize && table[nPos].nParentIndex == nParent && (!record.nGroup || table[nPos].nGroup))
        ++nPos;
    return nPos < nSize ? nPos : nSize;
}

// Puts the record into its place; its own index becomes that position and the indices of
// the records behind it move up. Returns the position.
template <class RECORD>
int InsertLibraryRecord(CArray<RECORD, RECORD&>& table, RECORD& record)
{
    const int nPos = table.GetSize() == 0 ? 0 : FindLibraryInsertPos(table, record);
    record.nOwnIndex = nPos;
    table.InsertAt(nPos, record);
    for (int i = nPos + 1; i < static_cast<int>(table.GetSize()); ++i) {
        RECORD& behind = table[i];
        if (behind.nOwnIndex >= nPos)
            ++behind.nOwnIndex;
        if (behind.nParentIndex >= nPos)
            ++behind.nParentIndex;
    }
    return nPos;
}

// Removes one record; the direct members of a removed group move up to the group's parent.
template <class RECORD>
void RemoveLibraryRecord(CArray<RECORD, RECORD&>& table, int nIndex)
{
    const int nParent = table[nIndex].nParentIndex;
    table.RemoveAt(nIndex);
    for (int i = nIndex; i < static_cast<int>(table.GetSize()); ++i) {
        RECORD& behind = table[i];
        if (behind.nOwnIndex > nIndex)
            --behind.nOwnIndex;
        if (behind.nParentIndex == nIndex)
            behind.nParentIndex = nParent;
        else if (behind.nParentIndex > nIndex)
            --behind.nParentIndex;
    }
}

// Removes a record and every record below it at any depth; the others are renumbered so
// that own indices are positions and parents name their parents' new positions. Parents
// come before their members, so one pass finds the whole branch.
template <class RECORD>
void RemoveLibraryBranch(CArray<RECORD, RECORD&>& table, int nIndex)
{
    const int nSize = static_cast<int>(table.GetSize());
    CArray<int, int> newPos;
    newPos.SetSize(nSize);
    int nKept = 0;
    for (int i = 0; i < nSize; ++i) {
        const int nParent = table[i].nParentIndex;
        const bool bBelow = i == nIndex || (nParent >= 0 && nParent < i && newPos[nParent] < 0);
        newPos[i] = bBelow ? -1 : nKept++;
    }
    for (int i = nSize - 1; i >= 0; --i) {
        if (newPos[i] < 0) {
            table.RemoveAt(i);
            continue;
        }
        RECORD& kept = table[i];
        const int nParent = kept.nParentIndex;
        kept.nOwnIndex = newPos[i];
        kept.nParentIndex = nParent >= 0 && nParent < nSize ? newPos[nParent] : -1;
    }
}
