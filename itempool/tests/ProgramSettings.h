#pragma once
// The settings files next to the test program, written for one test and put
// back as they were afterwards (the element set reads its default colours there).
#include <itempool/SettingsFile.h>

#include <testkit/GoldenBytes.h>

#include <windows.h>

#include <string>

// A file the installation ships, as it ships (vexlor6/install/files): a test that puts it beside
// the test program checks what users get.
inline std::string ShippedFileText(const char* name)
{
    const testkit::Bytes bytes =
        testkit::ReadFileBytes(std::string(VX_SOURCE_DIR) + "\\vexlor6\\install\\files\\" + name);
    return std::string(bytes.begin(), bytes.end());
}

class ProgramSettingsFile {
public:
    // name is "vexlor6.ini" or "dialog.ini"; text is written as it is.
    ProgramSettingsFile(const char* name, const std::string& text)
        : m_path(std::string(GetProgramFolder()) + "\\" + name)
    {
        m_hadFile = GetFileAttributesA(m_path.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (m_hadFile)
            m_old = testkit::ReadFileBytes(m_path);
        testkit::WriteFileBytes(m_path, testkit::Bytes(text.begin(), text.end()));
    }
    ~ProgramSettingsFile()
    {
        if (m_hadFile)
            testkit::WriteFileBytes(m_path, m_old);
        else
            DeleteFileA(m_path.c_str());
    }
    ProgramSettingsFile(const ProgramSettingsFile&) = delete;
    ProgramSettingsFile& operator=(const ProgramSettingsFile&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Text() const
    {
        testkit::Bytes bytes = testkit::ReadFileBytes(m_path);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    std::string m_path;
    bool m_hadFile = false;
    testkit::Bytes m_old;
};
