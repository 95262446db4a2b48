#pragma once
// A serial line whose far end the test holds: a native relay makes a
// pseudo-terminal pair, points a DOS device of the Wine prefix ("com1",
// "lpt2") at one end and records everything that arrives at the other. The
// program under test opens the device with the Win32 communications API as it
// would a real port. Set-up needs no root: the prefix belongs to the build.
#include <testkit/GoldenBytes.h>

#include <windows.h>

#include <string>

namespace testkit {

struct PtyLineOptions {
    // Bytes per second the far end takes at most, as a line of that rate
    // would carry them; 0 takes them as fast as they come.
    double lineRate = 0;
    // Bytes per second the far end sends back, as a device that answers all
    // the time does; 0 sends nothing.
    double answerRate = 0;
};

class PtyLine {
public:
    explicit PtyLine(const std::string& dosDevice, PtyLineOptions options = {});
    // Stops the relay, which removes the DOS device again.
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    // False when the relay could not be started or did not come up.
    bool Ready() const { return m_ready; }
    Bytes Received() const;
    // Waits until at least count bytes have arrived; false after the time-out.
    bool WaitForBytes(size_t count, DWORD timeoutMs) const;
    // Waits until no byte has arrived for quietMs; returns what arrived.
    Bytes WaitUntilQuiet(DWORD quietMs, DWORD timeoutMs) const;
    // Stops the relay and returns how many bytes the far end sent back that
    // the near end took; -1 when the relay did not report.
    long long Stop();

private:
    std::string m_out; // Windows path of the relay's output file
    bool m_ready = false;
    bool m_stopped = false;
    long long m_answered = -1;
};

} // namespace testkit
