#pragma once
// Device configuration files for the tests, laid out as the program ships
// them, in the program folder or anywhere; removed again at the end.
#include <geomstore/DeviceRecords.h>

#include <classlib/Array.h>
#include <classlib/String.h>

#include <testkit/GoldenBytes.h>

#include <string>
#include <vector>

namespace panelkittest {

tagCUTTERPARA Device(const char* maker, const char* name, int bInstalled = 0);

// The bytes of a file: 60 bytes of 0xEE, active port 1, ports with the baud
// rates 1200, 2400, 4800 and 9600, the count, active id 0, the records with
// their index as id.
testkit::Bytes ConfigBytes(const std::vector<tagCUTTERPARA>& devices);

// The lists the store functions fill, as plain values to compare.
std::vector<std::string> Strings(const CStringArray& list);
std::vector<int> Ids(const CWordArray& ids);

class ConfigFile {
public:
    // A file of that name in the program folder, or at that path.
    ConfigFile(const std::string& nameOrPath, const std::vector<tagCUTTERPARA>& devices);
    ~ConfigFile();
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;
    const std::string& Path() const { return m_path; }
    testkit::Bytes Bytes() const { return testkit::ReadFileBytes(m_path); }

private:
    std::string m_path;
};

} // namespace panelkittest
