#pragma once
// A font file of a test's data given to the test program alone while the
// object lives. The damaged and made-up faces the tests letter with are added
// for this process only, never installed: neither the machine nor any Wine
// prefix carries them, and no other program sees them.
#include <windows.h>

#include <string>
#include <utility>

namespace testkit {

class PrivateFace {
public:
    explicit PrivateFace(std::string path) : m_path(std::move(path))
    {
        m_nAdded = AddFontResourceExA(m_path.c_str(), FR_PRIVATE, nullptr);
    }
    ~PrivateFace()
    {
        if (m_nAdded > 0)
            RemoveFontResourceExA(m_path.c_str(), FR_PRIVATE, nullptr);
    }
    PrivateFace(const PrivateFace&) = delete;
    PrivateFace& operator=(const PrivateFace&) = delete;

    bool Added() const { return m_nAdded > 0; }

private:
    std::string m_path;
    int m_nAdded;
};

} // namespace testkit
