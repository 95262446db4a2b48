/*
 * Keeps tagGRAVEFILEPARA records in ngrvfile.cfg: a head with the record count and the active id,
 * then records of equal size found by their index alone. The listing functions walk the records
 * through ForEachFormat, the single-record functions compute a place with ConfigOffset, and
 * AddConfigPara appends a record and makes it the active one. Nothing is held in memory between
 * calls; each goes back to the file by its path.
 */
#include <panelkit/GraveFileConfig.h>

#include "ConfigFileAccess.h"
#include "ConfigFileState.h"

#include <cstddef>

namespace {

using configfile::ConfigFilePath;
using configfile::FieldText;
using configfile::OpenConfig;
using configfile::SeekConfig;

const LONGLONG GRVFILECFG_COUNT_AT = offsetof(tagFORMATFILEHEAD, nCount);
const LONGLONG GRVFILECFG_ACTIVE_AT = offsetof(tagFORMATFILEHEAD, nActiveID);
const LONGLONG GRVFILECFG_RECORDS_AT = sizeof(tagFORMATFILEHEAD);

CString FormatsFile()
{
    return ConfigFilePath("ngrvfile.cfg");
}

// A negative id is taken as record 0. An id beyond the count is not held back, so callers must
// pass an index that the head counts.
LONGLONG ConfigOffset(int nID)
{
    return GRVFILECFG_RECORDS_AT + static_cast<LONGLONG>(sizeof(tagGRAVEFILEPARA)) * (nID < 0 ? 0 : nID);
}

// Every access to the formats file opens it for writing, reads included.
template <typename T>
BOOL ReadFormatsValue(LONGLONG nOffset, T& value)
{
    return configfile::ReadConfigValue(FormatsFile(), nOffset, value, TRUE);
}

BOOL ForEachFormat(const std::function<void(int nIndex, const tagGRAVEFILEPARA&)>& visit)
{
    return configfile::ForEachConfigRecord<tagGRAVEFILEPARA>(FormatsFile(), TRUE, GRVFILECFG_COUNT_AT,
                                                             GRVFILECFG_RECORDS_AT, visit);
}

// The id handed out is the record's position in the file, cut to 16 bits, not its stored nID. The
// arrays are not emptied first, and the result counts this call's additions alone.
int ListFormats(CStringArray& names, CWordArray& ids, const std::function<BOOL(const tagGRAVEFILEPARA&)>& pass)
{
    int nAdded = 0;
    ForEachFormat([&](int nIndex, const tagGRAVEFILEPARA& rec) {
        if (!pass(rec))
            return;
        names.Add(FieldText(rec.szName));
        ids.Add(static_cast<WORD>(nIndex));
        ++nAdded;
    });
    return nAdded;
}

} // namespace

// Names grvfile.cfg, a different file from the one the functions below read and write.
int GetGraveFileConfigFile(CString& path)
{
    path = ConfigFilePath("grvfile.cfg");
    return 1;
}

int GetNewGrave2FileConfigFile(CString& path)
{
    path = FormatsFile();
    return 1;
}

int GetActiveCfgID()
{
    int nID = 0;
    ReadFormatsValue(GRVFILECFG_ACTIVE_AT, nID);
    return nID;
}

int SetActiveCfgID(int nID)
{
    return configfile::WriteConfigValue(FormatsFile(), GRVFILECFG_ACTIVE_AT, nID) ? 1 : 0;
}

int GetAllCfgMakerName(CStringArray& makers)
{
    ForEachFormat([&](int, const tagGRAVEFILEPARA& rec) {
        const CString maker = FieldText(rec.szMaker);
        if (!configfile::HasString(makers, maker))
            makers.Add(maker);
    });
    return static_cast<int>(makers.GetSize());
}

// Returns the size of the whole array, unlike GetPartConfigName: with 2 names already in it and 3
// formats in the file, the result is 5, not 3.
int GetAllConfigName(CStringArray& names, CWordArray& ids)
{
    ListFormats(names, ids, [](const tagGRAVEFILEPARA&) { return TRUE; });
    return static_cast<int>(names.GetSize());
}

int GetUserConfigName(CStringArray& names, CWordArray& ids)
{
    ListFormats(names, ids, [](const tagGRAVEFILEPARA& rec) { return rec.bInstalled != 0; });
    return static_cast<int>(names.GetSize());
}

int GetPartConfigName(CString& maker, CStringArray& names, CWordArray& ids)
{
    return ListFormats(names, ids, [&](const tagGRAVEFILEPARA& rec) { return FieldText(rec.szMaker) == maker; });
}

void GetConfigPara(int nID, tagGRAVEFILEPARA& rec)
{
    ReadFormatsValue(ConfigOffset(nID), rec);
}

int SetConfigPara(int nID, tagGRAVEFILEPARA& rec)
{
    rec.nID = nID < 0 ? 0 : nID;
    return configfile::WriteConfigValue(FormatsFile(), ConfigOffset(nID), rec) ? 1 : 0;
}

// A count of INT_MAX is refused because adding one would overflow. The caller's rec keeps its new
// id and installed mark even when a write fails afterwards.
int AddConfigPara(tagGRAVEFILEPARA& rec)
{
    CFile file;
    int nCount = 0;
    const int noFormats[2] = {0, 0};
    if (!configfile::OpenForAdding(file, FormatsFile(), GRVFILECFG_COUNT_AT, GRVFILECFG_RECORDS_AT,
                                   sizeof(tagGRAVEFILEPARA), noFormats, sizeof noFormats)
        || !SeekConfig(file, GRVFILECFG_COUNT_AT) || file.Read(&nCount, sizeof nCount) != sizeof nCount
        || nCount == INT_MAX)
        return 0;
    rec.nID = nCount;
    rec.bInstalled = 1;
    // With a count of 3 the new record is number 3 and the head becomes {4, 3}. One write covers
    // both values, so nActiveID must directly follow nCount in the head.
    const int header[2] = {nCount + 1, nCount};
    if (!SeekConfig(file, ConfigOffset(nCount)) || !file.Write(&rec, sizeof rec))
        return 0;
    // Counted and made active only once it is there.
    return SeekConfig(file, GRVFILECFG_COUNT_AT) && file.Write(header, sizeof header) ? 1 : 0;
}

int configfilestate::FormatsFileState()
{
    return configfile::RecordFileState(FormatsFile(), GRVFILECFG_COUNT_AT, GRVFILECFG_RECORDS_AT,
                                       sizeof(tagGRAVEFILEPARA));
}
