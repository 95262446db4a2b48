/*
 * Reads and changes template library files through the shared library functions, with a file open
 * only for the length of one call. Reading goes from the head to the directory, then from an
 * entry's positions to its info text or element stream. A change appends its new blocks at the end
 * of the file and commits the directory last, so that the directory does not name a block before
 * it is written.
 */
#include "TemplateFile.h"

#include "LibraryRes.h"

#include <classlib/Archive.h>
#include <itempool/ItemPool.h>
#include <itempool/SettingsFile.h>

namespace {

const int TEMPLATE_ARCHIVE_BUFFER = 4096;

struct TemplateKind {
    const char* pszFile;
    UINT nName;
};

// Indexed by kind, so the rows must stand in the order of the TEMPLATE_ constants.
const TemplateKind TEMPLATE_KIND_FILES[TEMPLATE_KINDS] = {
    {"Seal.tpl", IDS_TEMPLATE_SEAL},
    {"BstCard.tpl", IDS_TEMPLATE_BADGE},
    {"NameCard.tpl", IDS_TEMPLATE_NAMECARD},
    {"OfficeCd.tpl", IDS_TEMPLATE_OFFICECARD},
};

int OpenTemplates(CFile& file, CString& path, UINT nMode)
{
    return file.Open(path, nMode | CFile::shareDenyNone);
}

// Reads the head again into head, so that a change builds on the count and list position now in
// the file, not on what the caller last saw.
int OpenTemplatesForChange(CFile& file, CString& path, tagTEMPLATEHEAD& head)
{
    return OpenTemplates(file, path, CFile::modeReadWrite) && ReadLibraryHead(file, head.nCount, head.nListPos);
}

// Appends the info block: the text's length and the text.
int AppendInfoBlock(CFile& file, CString& info, int& nPos, int& nLength)
{
    nPos = static_cast<int>(SeekLibraryEnd(file));
    const int nText = info.GetLength();
    if (!file.Write(&nText, sizeof(nText)) || (nText > 0 && !file.Write(static_cast<LPCSTR>(info), nText)))
        return 0;
    // The length word counts too: a text of 5 bytes gives 9.
    nLength = nText + static_cast<int>(sizeof(nText));
    return 1;
}

int AppendElementStream(CFile& file, CItemPool& pool, tagTEMPLATEENTRY& entry)
{
    entry.nStreamPos = static_cast<int>(SeekLibraryEnd(file));
    CArchive ar(&file, CArchive::store, TEMPLATE_ARCHIVE_BUFFER);
    pool.WriteToFile(ar);
    // The archive may still hold bytes in its buffer; without the flush the file length taken
    // below would miss them and nStreamLen would come out short.
    ar.Flush();
    if (ar.IsFailed())
        return 0;
    entry.nStreamLen = static_cast<int>(file.GetLength()) - entry.nStreamPos;
    return 1;
}

int CommitTemplates(CFile& file, CTemplateArray& changed, CTemplateArray& list, tagTEMPLATEHEAD& head)
{
    return CommitLibraryChange(file, changed, list, head.nCount, head.nListPos);
}

// On success the file stands at nPos, and the callers read on from there without another seek.
int IsWithinFile(CFile& file, int nPos)
{
    return nPos >= LIBRARY_DATA_POS && static_cast<DWORD>(nPos) < file.GetLength() &&
           file.Seek(nPos, CFile::begin) == nPos;
}

} // namespace

UINT GetTemplateKindName(int nKind)
{
    return nKind >= 0 && nKind < TEMPLATE_KINDS ? TEMPLATE_KIND_FILES[nKind].nName : 0;
}

const char* GetTemplateFileName(int nKind)
{
    return nKind >= 0 && nKind < TEMPLATE_KINDS ? TEMPLATE_KIND_FILES[nKind].pszFile : nullptr;
}

int CreateTemplateFiles(int nKind, CString& path)
{
    const char* pszFile = GetTemplateFileName(nKind);
    if (pszFile == nullptr)
        return 0;
    const CString folder = GetProgramFolder() + "\\Template";
    if (GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(folder, nullptr);
    path = folder + "\\" + pszFile;
    return EnsureLibraryFile(path);
}

int ReadTemplateHeader(tagTEMPLATEHEAD& head, CString& path)
{
    CFile file;
    return OpenTemplates(file, path, CFile::modeRead) && ReadLibraryHead(file, head.nCount, head.nListPos);
}

int ReadTemplateList(CTemplateArray& list, tagTEMPLATEHEAD& head, CString& path)
{
    CFile file;
    if (!OpenTemplates(file, path, CFile::modeRead) || !ReadLibraryHead(file, head.nCount, head.nListPos))
        return 0;
    return ReadLibraryTable(file, head.nCount, head.nListPos, list);
}

int ReadTemplate(CItemPool* pPool, tagTEMPLATEENTRY& entry, CString& path)
{
    CFile file;
    if (pPool == nullptr || entry.nGroup || entry.nStreamLen <= 0 || !OpenTemplates(file, path, CFile::modeRead) ||
        !IsWithinFile(file, entry.nStreamPos))
        return 0;
    CArchive ar(&file, CArchive::load, TEMPLATE_ARCHIVE_BUFFER);
    return pPool->LoadFromFile(ar);
}

int ReadTemplateInfo(CString& info, tagTEMPLATEENTRY& entry, CString& path)
{
    // Emptied first, so that a library that cannot be opened leaves no text of an earlier entry
    // behind.
    info.Empty();
    CFile file;
    int nText = 0;
    if (!OpenTemplates(file, path, CFile::modeRead) || !IsWithinFile(file, entry.nInfoPos) ||
        file.Read(&nText, sizeof(nText)) != sizeof(nText))
        return 0;
    // A damaged length is refused before it sizes the buffer: with 100 bytes left in the file, 101
    // fails.
    if (nText < 0 || static_cast<ULONGLONG>(nText) > file.GetLength() - file.GetPosition())
        return 0;
    const UINT nRead = file.Read(info.GetBuffer(nText + 1), static_cast<UINT>(nText));
    info.ReleaseBuffer(static_cast<int>(nRead));
    return nRead == static_cast<UINT>(nText);
}

int WriteTemplate(CTemplateArray& list, tagTEMPLATEENTRY& entry, tagTEMPLATEHEAD& head, CString& path,
                  CString& info, CItemPool* pPool)
{
    CFile file;
    if (!OpenTemplatesForChange(file, path, head))
        return 0;
    CutLibraryText(entry.szName, sizeof(entry.szName));
    CutLibraryText(entry.szCreator, sizeof(entry.szCreator));
    if (!AppendInfoBlock(file, info, entry.nInfoPos, entry.nInfoLen))
        return 0;
    // A group has no stream but still gets a position, just past its info block: a block at 1000
    // with 5 bytes of text puts it at 1009.
    entry.nStreamPos = entry.nInfoPos + entry.nInfoLen;
    entry.nStreamLen = 0;
    if (!entry.nGroup && pPool != nullptr && !AppendElementStream(file, *pPool, entry))
        return 0;
    // The record goes into a copy, so a failure up to here leaves the caller's list as it was.
    CTemplateArray changed;
    changed.Copy(list);
    InsertLibraryRecord(changed, entry);
    return CommitTemplates(file, changed, list, head);
}

int DeleteTemplateEntry(CTemplateArray& list, tagTEMPLATEHEAD& head, int nIndex, CString& path, int)
{
    if (nIndex < 0 || nIndex >= list.GetSize())
        return 0;
    CTemplateArray changed;
    changed.Copy(list);
    RemoveLibraryRecord(changed, nIndex);
    if (!WriteTemplateList(changed, head, path))
        return 0;
    // The caller's list loses the entry only after the write has succeeded, so its indices stay
    // valid when it fails.
    list.Copy(changed);
    return 1;
}

int WriteTemplateList(CTemplateArray& list, tagTEMPLATEHEAD& head, CString& path)
{
    CFile file;
    if (!OpenTemplatesForChange(file, path, head))
        return 0;
    CTemplateArray same;
    same.Copy(list);
    return CommitTemplates(file, same, list, head);
}

int WriteTemplateInfo(CTemplateArray& list, int nIndex, tagTEMPLATEHEAD& head, CString& path, CString& info)
{
    CFile file;
    if (nIndex < 0 || nIndex >= list.GetSize() || !OpenTemplatesForChange(file, path, head))
        return 0;
    CTemplateArray changed;
    changed.Copy(list);
    // Refers to the copy, so a failed append leaves the old info position in list.
    tagTEMPLATEENTRY& entry = changed[nIndex];
    CutLibraryText(entry.szCreator, sizeof(entry.szCreator));
    if (!AppendInfoBlock(file, info, entry.nInfoPos, entry.nInfoLen))
        return 0;
    return CommitTemplates(file, changed, list, head);
}
