#pragma once
// A fresh installation for a test: a copy of the build's installation (the programs, their
// libraries and the files a new installation comes with, subfolders and all) in a new folder of
// the tests' own, removed with everything written into it when the copy goes. The tests run the
// programs from such copies, never from the folder the user runs: what a run writes beside its
// program (settings, device and tool files, job lists) stays in the copy.
#include <string>

namespace testkit {

class Installation {
public:
    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // False when the copy could not be made whole.
    bool Ready() const { return m_bReady; }
    const std::string& Folder() const { return m_folder; }
    // A file of the copy by its name in the installation ("Vexlor6.exe", "Library\\Basic.tku").
    std::string Path(const char* pszName) const;

private:
    std::string m_folder;
    bool m_bReady;
};

} // namespace testkit
