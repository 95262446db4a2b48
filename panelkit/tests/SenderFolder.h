#pragma once
// A program folder of the tests' own holding a copy of the cutter sender, so
// that the hand-over starts it, and it reads its job list, there. Job files
// of the hand-over go to the temporary folder as the main program's do.
#include <windows.h>

#include <string>

namespace panelkittest {

class SenderFolder {
public:
    SenderFolder();
    // The sender in a folder that exists already (the program folder of the tests), which
    // stays when the sender and its job list go.
    explicit SenderFolder(const std::string& folder);
    ~SenderFolder();
    SenderFolder(const SenderFolder&) = delete;
    SenderFolder& operator=(const SenderFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string JobList() const;

private:
    std::string m_path;
    bool m_bOwnFolder;
};

// The running sender's window, or null.
HWND FindCutterSender();
// Ends the sender of that window at once, as if it had crashed or been
// closed, and waits until it has gone.
void EndSender(HWND hSender);
// Waits until no sender window is left; false after the time-out.
bool WaitUntilSenderGone(DWORD timeoutMs);
std::string ItemText(HWND hDialog, int nID);

} // namespace panelkittest
