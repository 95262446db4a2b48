#include <panelkit/KnifeFile.h>

#include "ConfigFileAccess.h"

#include <cstdlib>

namespace {

const LONG KNIFEFILE_COUNT_AT = 312;
const LONGLONG KNIFEFILE_SLOTS_AT = 316;

CString KnifeFile()
{
    return configfile::ConfigFilePath("knifeset.cfg");
}

LONGLONG SlotOffset(LONGLONG nSlot)
{
    return KNIFEFILE_SLOTS_AT + static_cast<LONGLONG>(sizeof(tagGRAVEKNIFEPARA)) * nSlot;
}

} // namespace

int GetKnifeConfigFile(CString& path)
{
    path = KnifeFile();
    return 1;
}

int GetAllKnifeName(CStringArray& names, CWordArray& ids)
{
    CFile file;
    int nCount = 0;
    if (!configfile::OpenConfig(file, KnifeFile(), FALSE))
        return 0;
    if (!configfile::SeekConfig(file, KNIFEFILE_COUNT_AT) || file.Read(&nCount, sizeof nCount) != sizeof nCount)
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
    int nCount = 0;
    if (!configfile::ReadConfigValue(path, KNIFEFILE_COUNT_AT, nCount) || nCount <= 0)
        return;
    LONGLONG nSlot = std::llabs(static_cast<LONGLONG>(nIndex));
    if (nSlot >= nCount)
        nSlot = nCount - 1;
    configfile::ReadConfigValue(path, SlotOffset(nSlot), tool);
}
