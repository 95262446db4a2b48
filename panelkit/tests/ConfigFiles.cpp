/*
 * Builds device configuration files for tests and turns the class library's lists into vectors
 * that can be compared. A test makes its records with Device and hands them to a ConfigFile, which
 * writes the bytes laid out by ConfigBytes and deletes the file in its destructor.
 */
#include "ConfigFiles.h"

#include <itempool/SettingsFile.h>

#include <cstring>

namespace panelkittest {

tagCUTTERPARA Device(const char* maker, const char* name, int bInstalled)
{
    tagCUTTERPARA rec;
    std::memset(&rec, 0, sizeof rec);
    // One byte less than the field is copied, so the zeros set above always end the text.
    std::strncpy(rec.szMaker, maker, sizeof rec.szMaker - 1);
    std::strncpy(rec.szName, name, sizeof rec.szName - 1);
    rec.nResolutionX = 1016;
    rec.bInstalled = bInstalled;
    return rec;
}

testkit::Bytes ConfigBytes(const std::vector<tagCUTTERPARA>& devices)
{
    // The records start at 136: filler up to 60, the active port at 60, four ports of 16 bytes
    // from 64, the count at 128. The bytes from 132 on keep their zeros.
    testkit::Bytes bytes(136 + devices.size() * sizeof(tagCUTTERPARA), 0);
    std::memset(bytes.data(), 0xEE, 60);
    const int nActivePort = 1;
    std::memcpy(bytes.data() + 60, &nActivePort, 4);
    const WORD bauds[4] = {1200, 2400, 4800, 9600};
    for (int i = 0; i < 4; ++i) {
        tagCOMMPARA port = {};
        port.nPort = static_cast<BYTE>(i);
        port.nDataBits = 8;
        port.nBaudRate = bauds[i];
        std::memcpy(bytes.data() + 64 + 16 * i, &port, sizeof port);
    }
    const int nCount = static_cast<int>(devices.size());
    std::memcpy(bytes.data() + 128, &nCount, 4);
    for (size_t i = 0; i < devices.size(); ++i) {
        tagCUTTERPARA rec = devices[i];
        rec.nID = static_cast<int>(i);
        std::memcpy(bytes.data() + 136 + i * sizeof rec, &rec, sizeof rec);
    }
    return bytes;
}

std::vector<std::string> Strings(const CStringArray& list)
{
    std::vector<std::string> result;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        result.emplace_back(list[i]);
    return result;
}

std::vector<int> Ids(const CWordArray& ids)
{
    std::vector<int> result;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        result.push_back(ids[i]);
    return result;
}

ConfigFile::ConfigFile(const std::string& nameOrPath, const std::vector<tagCUTTERPARA>& devices)
{
    // A backslash marks a path; a bare name such as "cutter.cfg" lands in the program folder.
    m_path = nameOrPath.find('\\') == std::string::npos
                 ? std::string(GetProgramFolder()) + "\\" + nameOrPath
                 : nameOrPath;
    testkit::WriteFileBytes(m_path, ConfigBytes(devices));
}

ConfigFile::~ConfigFile()
{
    DeleteFileA(m_path.c_str());
}

} // namespace panelkittest
