/*
 * Keeps the tool library in knifeset.cfg: a head with the style, the active tool and the slot
 * count, then slots of equal size whose position is the tool's id. Deleting marks a slot by a
 * negative id and moves nothing, so the other tools keep their ids; adding reuses the first marked
 * slot before it extends the file. The functions that take a path work on separate style files,
 * which hold a style, a rough tool and a fine tool in that order. The structs are written as raw
 * bytes, so a change to their layout changes the file format.
 */
#include <panelkit/KnifeFile.h>

#include "ConfigFileAccess.h"
#include "ConfigFileState.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

using configfile::ConfigFilePath;
using configfile::OpenConfig;
using configfile::ReadConfigValue;
using configfile::SeekConfig;
using configfile::WriteConfigValue;

const LONG KNIFEFILE_ACTIVE_AT = offsetof(tagKNIFEFILEHEAD, Active);
const LONG KNIFEFILE_COUNT_AT = offsetof(tagKNIFEFILEHEAD, nCount);
const LONGLONG KNIFEFILE_SLOTS_AT = sizeof(tagKNIFEFILEHEAD);
// A deleted slot holds minus its number; slot 0, which has no negative number of its own,
// holds this instead.
const int KNIFEFILE_DELETED_FIRST = INT_MIN;

// A new file's head: the style, an active tool of id -1 and no slot.
tagKNIFEFILEHEAD NewKnifeFileHead(const tagGRAVEKNIFESTYLE& style)
{
    tagKNIFEFILEHEAD head;
    std::memset(static_cast<void*>(&head), 0, sizeof head);
    head.Style = style;
    head.Active.nID = -1;
    return head;
}

CString KnifeFile()
{
    return ConfigFilePath("knifeset.cfg");
}

// The result is 1 whether or not the file exists; callers learn that when they open it.
int StylePath(CString& path, const char* pszName)
{
    path = ConfigFilePath(pszName);
    return 1;
}

LONGLONG SlotOffset(LONGLONG nSlot)
{
    return KNIFEFILE_SLOTS_AT + static_cast<LONGLONG>(sizeof(tagGRAVEKNIFEPARA)) * nSlot;
}

template <typename T>
void ClearRecord(T& record)
{
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// Takes the next record of the file only when all its bytes are there.
template <typename T>
void ReadWholeRecord(CFile& file, T& record)
{
    // Reading into a local first keeps a short read from leaving the caller's record half
    // overwritten.
    T read;
    if (file.Read(&read, sizeof read) == sizeof read)
        record = read;
}

// The slot count; -1 when the file cannot be read.
int SlotCount(const CString& path)
{
    int nCount = -1;
    if (!ReadConfigValue(path, KNIFEFILE_COUNT_AT, nCount) || nCount < 0)
        return -1;
    return nCount;
}

// The slot an index names: its magnitude, the last slot when beyond the count; -1 without
// slots.
LONGLONG ClampedSlot(int nIndex, int nCount)
{
    // With 10 slots, index 3 and index -3 both name slot 3, and index 12 names slot 9.
    // DeleteGraveKnifePara goes through here too, so an index beyond the count marks the last
    // slot.
    if (nCount <= 0)
        return -1;
    // Widened before the magnitude is taken, because that of INT_MIN does not fit an int.
    const LONGLONG nSlot = std::llabs(static_cast<LONGLONG>(nIndex));
    return nSlot < nCount ? nSlot : nCount - 1;
}

// The first slot whose tool was deleted, or the count when none was; -1 when the file cannot
// be read.
int FreeSlot(const CString& path)
{
    CFile file;
    int nCount = 0;
    if (!OpenConfig(file, path, FALSE) || !SeekConfig(file, KNIFEFILE_COUNT_AT)
        || file.Read(&nCount, sizeof nCount) != sizeof nCount || nCount < 0)
        return -1;
    tagGRAVEKNIFEPARA tool;
    // Reads on from where the count ended, without a seek to KNIFEFILE_SLOTS_AT. This needs nCount
    // to be the last thing in the head, with no padding behind it; GetAllKnifeName relies on the
    // same.
    for (int i = 0; i < nCount && file.Read(&tool, sizeof tool) == sizeof tool; ++i) {
        if (tool.nID < 0)
            return i;
    }
    return nCount;
}

} // namespace

// Gives the same path as KnifeFile. The name is spelled out in both, so a change to one must be
// made in the other.
int GetKnifeConfigFile(CString& path)
{
    return StylePath(path, "knifeset.cfg");
}

int Get2DGraveFile(CString& path)
{
    return StylePath(path, "Grave2Dset.cfg");
}

int Get3DGraveFile(CString& path)
{
    return StylePath(path, "Grave3Dset.cfg");
}

int GetLaserGraveFile(CString& path)
{
    return StylePath(path, "GrvLaser.cfg");
}

int GetImageLaserFile(CString& path)
{
    return StylePath(path, "ImgLaser.cfg");
}

int GetImageGraveFile(CString& path)
{
    return StylePath(path, "ImageEngrave.cfg");
}

int GetDrillPtGraveFile(CString& path)
{
    return StylePath(path, "DrillPt.cfg");
}

int GetDrillContourGraveFile(CString& path)
{
    return StylePath(path, "DrillContour.cfg");
}

int GetDrillMatrixGraveFile(CString& path)
{
    return StylePath(path, "DrillMatrix.cfg");
}

int GetRounterGraveFile(CString& path)
{
    return StylePath(path, "rounter.cfg");
}

int GetSpltGraveFile(CString& path)
{
    return StylePath(path, "GraveSpltset.cfg");
}

int GetEngraveGraveFile(CString& path)
{
    return StylePath(path, "engrave.cfg");
}

// The records are cleared first, so one that the file is too short for comes back as zeros. The
// result is still 1 then; 0 means the file could not be opened.
int GetGraveKnifeStyle(CString& path, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA& rough, tagGRAVEKNIFEPARA& fine)
{
    ClearRecord(style);
    ClearRecord(rough);
    ClearRecord(fine);
    CFile file;
    if (!OpenConfig(file, path, FALSE))
        return 0;
    ReadWholeRecord(file, style);
    ReadWholeRecord(file, rough);
    ReadWholeRecord(file, fine);
    return 1;
}

void SetGraveKnifeStyle(CString& path, tagGRAVEKNIFESTYLE& style, tagGRAVEKNIFEPARA rough, tagGRAVEKNIFEPARA fine)
{
    CFile file;
    // Creating a file truncates it, so that is tried only after opening the existing one for
    // writing has failed.
    if (!OpenConfig(file, path, TRUE) && !file.Open(path, CFile::modeCreate | CFile::modeReadWrite))
        return;
    if (file.Write(&style, sizeof style) && file.Write(&rough, sizeof rough))
        file.Write(&fine, sizeof fine);
}

// The style is read at offset 0, so it must remain the first member of tagKNIFEFILEHEAD.
int GetGraveKnifeStyle(tagGRAVEKNIFESTYLE& style)
{
    return ReadConfigValue(KnifeFile(), 0, style) ? 1 : 0;
}

void SetGraveKnifeStyle(tagGRAVEKNIFESTYLE& style)
{
    const CString path = KnifeFile();
    CFile file;
    // An existing file gets its style bytes replaced and keeps its active tool, count and slots. A
    // new one needs the whole head, or there would be no count for the other functions to read.
    if (OpenConfig(file, path, TRUE)) {
        file.Write(&style, sizeof style);
        return;
    }
    const tagKNIFEFILEHEAD head = NewKnifeFileHead(style);
    if (file.Open(path, CFile::modeCreate | CFile::modeReadWrite))
        file.Write(&head, sizeof head);
}

// A failed read is not reported, so the caller should preset the tool with values it can
// recognise, as ListKnives does with id -1.
void GetActiveGraveKnifePara(tagGRAVEKNIFEPARA& tool)
{
    ReadConfigValue(KnifeFile(), KNIFEFILE_ACTIVE_AT, tool);
}

void SetActiveGraveKnifePara(tagGRAVEKNIFEPARA& tool)
{
    WriteConfigValue(KnifeFile(), KNIFEFILE_ACTIVE_AT, tool);
}

// Adds to what the arrays already hold and returns the full size of names, but 0 when the file
// cannot be opened. Ids are cut to 16 bits.
int GetAllKnifeName(CStringArray& names, CWordArray& ids)
{
    CFile file;
    int nCount = 0;
    if (!OpenConfig(file, KnifeFile(), FALSE))
        return 0;
    if (!SeekConfig(file, KNIFEFILE_COUNT_AT) || file.Read(&nCount, sizeof nCount) != sizeof nCount)
        return static_cast<int>(names.GetSize());
    tagGRAVEKNIFEPARA tool;
    for (int i = 0; i < nCount && file.Read(&tool, sizeof tool) == sizeof tool; ++i) {
        if (tool.nID < 0)
            continue;
        names.Add(configfile::FieldText(tool.szName));
        ids.Add(static_cast<WORD>(tool.nID));
    }
    return static_cast<int>(names.GetSize());
}

void GetGraveKnifePara(int nIndex, tagGRAVEKNIFEPARA& tool)
{
    const CString path = KnifeFile();
    const LONGLONG nSlot = ClampedSlot(nIndex, SlotCount(path));
    if (nSlot >= 0)
        ReadConfigValue(path, SlotOffset(nSlot), tool);
}

// The index is neither clamped nor compared with the count: a record written beyond the count is
// not listed until the count covers it. Writing to a deleted slot brings it back to use, as its id
// becomes nIndex again.
int SetGraveKnifePara(int nIndex, tagGRAVEKNIFEPARA& tool)
{
    tool.nID = nIndex;
    if (nIndex < 0)
        return 0;
    return WriteConfigValue(KnifeFile(), SlotOffset(nIndex), tool) ? 1 : 0;
}

int AddGraveKnifePara(tagGRAVEKNIFEPARA& tool)
{
    const CString path = KnifeFile();
    tagGRAVEKNIFESTYLE cleared;
    ClearRecord(cleared);
    const tagKNIFEFILEHEAD head = NewKnifeFileHead(cleared);
    CFile made;
    if (!configfile::OpenForAdding(made, path, KNIFEFILE_COUNT_AT, KNIFEFILE_SLOTS_AT, sizeof(tagGRAVEKNIFEPARA), &head,
                                   sizeof head))
        return -1;
    // Closed here because the helpers below open the file again by its path.
    made.Close();
    const int nCount = SlotCount(path);
    const int nSlot = FreeSlot(path);
    if (nCount < 0 || nCount == INT_MAX || nSlot < 0)
        return -1;
    tool.nID = nSlot;
    if (!WriteConfigValue(path, SlotOffset(nSlot), tool))
        return -1;
    // The count grows only when no deleted slot was free. With 5 slots and slot 2 deleted, the
    // tool gets id 2 and the count stays 5; with none deleted it gets id 5 and the count becomes
    // 6. The tool is written first, so the count does not cover a slot that failed to be written.
    if (nSlot == nCount && !WriteConfigValue(path, KNIFEFILE_COUNT_AT, nCount + 1))
        return -1;
    return nSlot;
}

void DeleteGraveKnifePara(int nIndex)
{
    const CString path = KnifeFile();
    const LONGLONG nSlot = ClampedSlot(nIndex, SlotCount(path));
    tagGRAVEKNIFEPARA tool;
    if (nSlot < 0 || !ReadConfigValue(path, SlotOffset(nSlot), tool))
        return;
    // Slot 7 gets id -7. Slot 0 would get 0 again and still look like a tool in use, hence its own
    // marker; the tests for a negative id catch both.
    tool.nID = nSlot == 0 ? KNIFEFILE_DELETED_FIRST : static_cast<int>(-nSlot);
    WriteConfigValue(path, SlotOffset(nSlot), tool);
}

int configfilestate::KnifeFileState()
{
    return configfile::RecordFileState(KnifeFile(), KNIFEFILE_COUNT_AT, KNIFEFILE_SLOTS_AT, sizeof(tagGRAVEKNIFEPARA));
}
