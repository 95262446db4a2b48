#pragma once
// The scanning tests' image source: the test source of the test programs' folder installed as
// the prefix's scanner source, serving the pictures a test names, and pictures to serve.
#include "ShellHost.h"

#include <functional>
#include <string>
#include <vector>

namespace scansource {

class TestScanner {
public:
    // Each picture path is one image; "*" an image whose transfer the user cancels. With the
    // source's window shown the images come when its Scan button is pressed, else at once.
    TestScanner(const std::vector<std::string>& pictures, bool bShowWindow);
    ~TestScanner();
    TestScanner(const TestScanner&) = delete;
    TestScanner& operator=(const TestScanner&) = delete;

    bool Installed() const { return m_bInstalled; }

private:
    bool m_bInstalled;
};

// Runs the program's message loop as the application does, the open source seeing every
// message first, until the condition holds; false after the time-out.
bool PumpUntil(shellhost::ShellHost& host, const std::function<bool()>& done, DWORD timeoutMs = 5000);

// The source's own window while it is shown, or null.
HWND FindSourceWindow();

} // namespace scansource
