/*
 * Reads and writes device settings files that share one layout: a tagDEVICEFILEHEAD with the
 * active port, the port settings, the record count and the active device id, followed by
 * tagCUTTERPARA records placed by index. The helpers in the unnamed namespace take a path and turn
 * an index into a file offset, so the exported functions differ mainly in the file they name and
 * in how they filter records. The cutter functions work on cutter.cfg, while the Grave ones work
 * on the path their caller passes. Nothing is cached here, so a value set by one call is read from
 * the file again by the next.
 */
#include <panelkit/DeviceConfig.h>

#include "ConfigFileAccess.h"
#include "ConfigFileState.h"

#include <cstddef>
#include <cstring>
#include <functional>

namespace {

using configfile::ConfigFilePath;
using configfile::FieldText;
using configfile::HasString;
using configfile::OpenConfig;
using configfile::ReadConfigInt;
using configfile::ReadConfigValue;
using configfile::SeekConfig;
using configfile::WriteConfigValue;

// Offsets into the head let a single value be read or replaced in place, without rewriting the
// rest of the file. They follow the struct layout, so a changed tagDEVICEFILEHEAD would no longer
// fit existing files.
const LONG DEVICECFG_ACTIVE_PORT_AT = offsetof(tagDEVICEFILEHEAD, nActivePort);
const LONG DEVICECFG_PORTS_AT = offsetof(tagDEVICEFILEHEAD, Ports);
const LONG DEVICECFG_COUNT_AT = offsetof(tagDEVICEFILEHEAD, nCount);
const LONG DEVICECFG_ACTIVE_ID_AT = offsetof(tagDEVICEFILEHEAD, nActiveID);
const LONGLONG DEVICECFG_RECORDS_AT = sizeof(tagDEVICEFILEHEAD);
const WORD DEVICECFG_NEW_BAUD = 9600;
const BYTE DEVICECFG_NEW_DATA_BITS = 8;

// The head of a new file: no device, COM1 active, each port at 9600 baud, 8 data bits, no parity,
// one stop bit and no flow control.
tagDEVICEFILEHEAD NewDeviceFileHead()
{
    tagDEVICEFILEHEAD head;
    // Clearing the whole struct also supplies the zero codes for parity, stop bits and flow
    // control, which the loop does not set.
    std::memset(&head, 0, sizeof head);
    for (int i = 0; i < DEVICEFILE_PORTS; ++i) {
        head.Ports[i].nPort = static_cast<BYTE>(i);
        head.Ports[i].nDataBits = DEVICECFG_NEW_DATA_BITS;
        head.Ports[i].nBaudRate = DEVICECFG_NEW_BAUD;
    }
    return head;
}

CString CutterFile()
{
    return ConfigFilePath("cutter.cfg");
}

// A negative id addresses record 0; there is no upper check against the record count. Id 3 lies
// three record sizes past the end of the head, and the cast keeps the product in 64 bits.
LONGLONG RecordOffset(int nID)
{
    return DEVICECFG_RECORDS_AT + static_cast<LONGLONG>(sizeof(tagCUTTERPARA)) * (nID < 0 ? 0 : nID);
}

BOOL ForEachDeviceRecord(const CString& path, const std::function<void(int nIndex, const tagCUTTERPARA&)>& visit)
{
    return configfile::ForEachConfigRecord<tagCUTTERPARA>(path, FALSE, DEVICECFG_COUNT_AT, DEVICECFG_RECORDS_AT, visit);
}

// Appends each maker once, in record order. The array is not emptied first, so names already in it
// suppress duplicates and count in the result, which is the size of the whole array.
int GetMakerNames(CStringArray& makers, const CString& path, BOOL bWithEmpty)
{
    ForEachDeviceRecord(path, [&](int, const tagCUTTERPARA& rec) {
        const CString maker = FieldText(rec.szMaker);
        if ((bWithEmpty || !maker.IsEmpty()) && !HasString(makers, maker))
            makers.Add(maker);
    });
    return static_cast<int>(makers.GetSize());
}

// Appends name and id of the records that pass; returns the number appended.
int ListDevices(const CString& path, CStringArray& names, CWordArray& ids,
                const std::function<BOOL(const tagCUTTERPARA&)>& pass, BOOL bStoredID)
{
    int nAdded = 0;
    ForEachDeviceRecord(path, [&](int nIndex, const tagCUTTERPARA& rec) {
        if (!pass(rec))
            return;
        // Both arrays grow together, so names and ids match by position as long as the caller
        // passes them in equal length. The id is narrowed to a 16-bit WORD.
        names.Add(FieldText(rec.szName));
        ids.Add(static_cast<WORD>(bStoredID ? rec.nID : nIndex));
        ++nAdded;
    });
    return nAdded;
}

void ReadDeviceRecord(int nID, tagCUTTERPARA& rec, const CString& path)
{
    ReadConfigValue(path, RecordOffset(nID), rec);
}

// The caller's rec is changed too. A negative id is stored as 0, to agree with the place
// RecordOffset picks for it.
BOOL WriteDeviceRecord(int nID, tagCUTTERPARA& rec, const CString& path)
{
    // The id field holds the index the record is written at.
    rec.nID = nID < 0 ? 0 : nID;
    return WriteConfigValue(path, RecordOffset(nID), rec);
}

// Counts one more record and writes rec as it, making a missing file; bAtEnd puts it at the end
// of the file, otherwise right after the counted records.
BOOL AppendDeviceRecord(tagCUTTERPARA& rec, const CString& path, BOOL bAtEnd)
{
    CFile file;
    int nCount = 0;
    const tagDEVICEFILEHEAD head = NewDeviceFileHead();
    // A count that cannot be read in full stops the append, and so does INT_MAX, because nCount +
    // 1 would overflow.
    if (!configfile::OpenForAdding(file, path, DEVICECFG_COUNT_AT, DEVICECFG_RECORDS_AT, sizeof(tagCUTTERPARA), &head,
                                   sizeof head)
        || !SeekConfig(file, DEVICECFG_COUNT_AT) || file.Read(&nCount, sizeof nCount) != sizeof nCount
        || nCount == INT_MAX)
        return FALSE;
    // With 4 records counted, the new one gets id 4 and the count becomes 5. The id is set before
    // the write, so the caller's rec is changed even when the write fails.
    rec.nID = nCount;
    const int nNewCount = nCount + 1;
    const BOOL bPlaced = bAtEnd ? file.Seek(0, CFile::end) >= 0 : SeekConfig(file, RecordOffset(nCount));
    if (!bPlaced || !file.Write(&rec, sizeof rec))
        return FALSE;
    // Counted only once it is there.
    return SeekConfig(file, DEVICECFG_COUNT_AT) && file.Write(&nNewCount, sizeof nNewCount);
}

// The index is not checked here. Callers go through IsPortIndex first, since an index past the
// table would point at whatever follows the ports.
LONGLONG PortOffset(int nIndex)
{
    return DEVICECFG_PORTS_AT + static_cast<LONGLONG>(sizeof(tagCOMMPARA)) * nIndex;
}

BOOL IsPortIndex(int nIndex)
{
    return nIndex >= 0 && nIndex < DEVICEFILE_PORTS;
}

BOOL IsInstalled(const tagCUTTERPARA& rec)
{
    return rec.bInstalled != 0;
}

} // namespace

// The path comes back through the parameter. The result is 1 in every case, so it does not tell
// whether the file exists.
int GetCutterConfigFile(CString& path)
{
    path = ConfigFilePath("cutter.cfg");
    return 1;
}

int GetGraveConfigFile(CString& path)
{
    path = ConfigFilePath("grave.cfg");
    return 1;
}

int GetLaserConfigFile(CString& path)
{
    path = ConfigFilePath("laser.cfg");
    return 1;
}

int GetSawConfigFile(CString& path)
{
    path = ConfigFilePath("sawer.cfg");
    return 1;
}

int GetActiveComID()
{
    return ReadConfigInt(CutterFile(), DEVICECFG_ACTIVE_PORT_AT);
}

void SetActiveComID(int nIndex)
{
    WriteConfigValue(CutterFile(), DEVICECFG_ACTIVE_PORT_AT, nIndex);
}

// An index outside the port table reads entry 0 instead of failing, so -1 from a list without a
// selection yields the first port.
void GetCommPara(int nIndex, tagCOMMPARA& port)
{
    ReadConfigValue(CutterFile(), PortOffset(IsPortIndex(nIndex) ? nIndex : 0), port);
}

// Unlike the read, an index outside the table does nothing, so entry 0 is not overwritten in its
// place.
void SetCommPara(int nIndex, tagCOMMPARA& port)
{
    if (IsPortIndex(nIndex))
        WriteConfigValue(CutterFile(), PortOffset(nIndex), port);
}

int GetActiveCutterID()
{
    return ReadConfigInt(CutterFile(), DEVICECFG_ACTIVE_ID_AT);
}

void SetActiveCutterID(int nID)
{
    WriteConfigValue(CutterFile(), DEVICECFG_ACTIVE_ID_AT, nID);
}

void GetCutterPara(int nID, tagCUTTERPARA& rec)
{
    if (!ReadConfigValue(CutterFile(), RecordOffset(nID), rec))
        return;
    // A record without its own Y or Z resolution takes over X: with X 1016 and Y 0, Y becomes
    // 1016. This changes only the caller's copy, not the file.
    if (rec.nResolutionY < 1)
        rec.nResolutionY = rec.nResolutionX;
    if (rec.nResolutionZ < 1)
        rec.nResolutionZ = rec.nResolutionX;
}

int SetCutterPara(int nID, tagCUTTERPARA& rec)
{
    return WriteDeviceRecord(nID, rec, CutterFile()) ? 1 : 0;
}

int AddCutterPara(tagCUTTERPARA& rec)
{
    return AppendDeviceRecord(rec, CutterFile(), TRUE) ? 1 : 0;
}

int GetAllMakerName(CStringArray& makers)
{
    return GetMakerNames(makers, CutterFile(), FALSE);
}

int GetAllCutterName(CStringArray& names, CWordArray& ids)
{
    return ListDevices(CutterFile(), names, ids, [](const tagCUTTERPARA&) { return TRUE; }, TRUE);
}

int GetUserCutterName(CStringArray& names, CWordArray& ids)
{
    return ListDevices(CutterFile(), names, ids, IsInstalled, TRUE);
}

// The ids returned here are record positions, where GetAllCutterName returns the stored nID. The
// two agree as long as each record carries its own index.
int GetPartCutterName(CString& maker, CStringArray& names, CWordArray& ids)
{
    return ListDevices(
        CutterFile(), names, ids, [&](const tagCUTTERPARA& rec) { return FieldText(rec.szMaker) == maker; }, FALSE);
}

int GetGraveActiveComID(CString& path)
{
    return ReadConfigInt(path, DEVICECFG_ACTIVE_PORT_AT);
}

void SetGraveActiveComID(int nIndex, CString& path)
{
    WriteConfigValue(path, DEVICECFG_ACTIVE_PORT_AT, nIndex);
}

void GetGraveCommPara(int nIndex, tagCOMMPARA& port, CString& path)
{
    ReadConfigValue(path, PortOffset(IsPortIndex(nIndex) ? nIndex : 0), port);
}

// An index outside the table writes entry 0, where SetCommPara writes nothing.
void SetGraveCommPara(int nIndex, tagCOMMPARA& port, CString& path)
{
    WriteConfigValue(path, PortOffset(IsPortIndex(nIndex) ? nIndex : 0), port);
}

int GetActiveGraveID(CString& path)
{
    return ReadConfigInt(path, DEVICECFG_ACTIVE_ID_AT);
}

void SetActiveGraveID(int nID, CString& path)
{
    WriteConfigValue(path, DEVICECFG_ACTIVE_ID_AT, nID);
}

// The record comes back as stored; the resolution fallback of GetCutterPara is not applied here.
void GetGravePara(int nID, tagCUTTERPARA& rec, CString& path)
{
    ReadDeviceRecord(nID, rec, path);
}

int SetGravePara(int nID, tagCUTTERPARA& rec, CString& path)
{
    return WriteDeviceRecord(nID, rec, path) ? 1 : 0;
}

int AddGravePara(tagCUTTERPARA& rec, CString& path)
{
    return AppendDeviceRecord(rec, path, FALSE) ? 1 : 0;
}

// Records without a maker add one empty name to the list, which GetAllMakerName leaves out.
int GetAllGraveMakerName(CStringArray& makers, CString& path)
{
    return GetMakerNames(makers, path, TRUE);
}

int GetAllGraveName(CStringArray& names, CWordArray& ids, CString& path)
{
    return ListDevices(path, names, ids, [](const tagCUTTERPARA&) { return TRUE; }, TRUE);
}

// If the file cannot be opened, the result is 0 and both arrays keep their old contents. Otherwise
// they are emptied before filling, while GetUserCutterName appends to what is there.
int GetUserEngraverName(CStringArray& names, CWordArray& ids, CString& path)
{
    CFile probe;
    if (!OpenConfig(probe, path, FALSE))
        return 0;
    // The probe only tests that the file opens; it is closed before ListDevices goes through the
    // same file by its path.
    probe.Close();
    names.RemoveAll();
    ids.RemoveAll();
    ListDevices(path, names, ids, IsInstalled, TRUE);
    return static_cast<int>(names.GetSize());
}

int GetPartGraveName(CString& maker, CStringArray& names, CWordArray& ids, CString& path)
{
    // Choosing this one maker also lists the records stored under a second name. Any other maker
    // matches only itself.
    const BOOL bWithMimaki = maker == "岭骏";
    return ListDevices(
        path, names, ids,
        [&](const tagCUTTERPARA& rec) {
            const CString recMaker = FieldText(rec.szMaker);
            return recMaker == maker || (bWithMimaki && recMaker == "MIMAKI");
        },
        TRUE);
}

int configfilestate::DeviceFileState(const CString& path)
{
    return configfile::RecordFileState(path, DEVICECFG_COUNT_AT, DEVICECFG_RECORDS_AT, sizeof(tagCUTTERPARA));
}
