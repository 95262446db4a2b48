#pragma once
// Mutation tests of readers of outside bytes. Valid seed inputs are damaged
// in seeded, reproducible ways and each result is fed to the reader in this
// process, on a thread of its own under a watchdog, with the reader's library
// allocating on guard pages. The watchdog goes by the processor time the
// thread gets, so that what it finds does not hang on the machine's load.
// The first crash, hang, overrun, use after free, C++ exception, failed
// expectation of the feed or request beyond the allowed size ends the run
// with a failure that names the seed and the case, and the input is kept as
// a file. By hand: VX_MUTATION_COUNT=<cases per reader> VX_MUTATION_SEED=<number or "random"> VX_MUTATION_CASE=<one case to rerun>.
#include <testkit/GoldenBytes.h>

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

namespace mutationrun {
class FeedThread;
class InputPages;
class RequestRecord;
} // namespace mutationrun

// Reads one input. The bytes end against an inaccessible page; whatever the
// reader returns must be freed before the feed returns.
using MutationFeed = std::function<void(const uint8_t* data, size_t size)>;

class MutationRun {
public:
    explicit MutationRun(std::string name);

    MutationRun& Seed(std::string name, Bytes bytes);
    // A module whose memory requests are watched and served on guard pages:
    // the reader's library, and the test program itself for a reader made of
    // templates of a header.
    MutationRun& Library(std::string moduleName);
    // The number of cases when VX_MUTATION_COUNT doesn't say.
    MutationRun& Cases(int count);
    // The largest single request allowed: bytes + perInputByte times the input's size.
    MutationRun& AllowRequests(size_t bytes, size_t perInputByte);
    // The same for formats whose header may declare more than the bytes hold
    // (a run-length picture of a blank area): the allowance for each input.
    // Requests above 256 MiB are refused all the same, and the reader must
    // cope with that.
    MutationRun& AllowRequests(std::function<size_t(const uint8_t* data, size_t size)> allowance);
    // How long a reader may take over one input before it is told as hung:
    // the processor time it may run for, and the time it may wait without
    // running at all.
    MutationRun& Timeout(DWORD milliseconds);

    ::testing::AssertionResult Feed(const MutationFeed& feed);

private:
    struct NamedSeed {
        std::string name;
        Bytes bytes;
    };
    Bytes MutatedCase(uint64_t seed, uint64_t caseNumber, std::string* description, size_t* seedIndex) const;
    // Empty when the reader took the input soundly; otherwise what went wrong.
    std::string RunCase(mutationrun::FeedThread& thread, const mutationrun::InputPages& input,
                        mutationrun::RequestRecord* record) const;
    ::testing::AssertionResult Failure(const std::string& what, uint64_t seed, uint64_t caseNumber) const;

    std::string m_name;
    std::vector<NamedSeed> m_seeds;
    std::vector<std::string> m_libraries;
    int m_cases;
    std::function<size_t(const uint8_t*, size_t)> m_allowance;
    DWORD m_timeout;
};

// A buffer of exactly size bytes that ends against an inaccessible page, for
// the output a reader fills.
class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t size);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    char* Data() { return m_data; }
    size_t Size() const { return m_size; }

private:
    char* m_data;
    size_t m_size;
};

} // namespace testkit
