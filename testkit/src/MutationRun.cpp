#include <testkit/Faults.h>
#include <testkit/MutationRun.h>
#include <testkit/ProcessTime.h>

#include "MemoryLayer.h"
#include "Mutator.h"

#include <gtest/gtest-spi.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <sstream>

namespace testkit {

namespace mutationrun {

const int kDefaultCases = 2000;
const uint64_t kDefaultSeed = 1;
const DWORD kDefaultTimeout = 10000;
const size_t kDefaultAllowedBytes = size_t(1) << 20;
const size_t kDefaultAllowedPerByte = 64;
const size_t kServedCeiling = size_t(256) << 20;
const SIZE_T kFeedStack = SIZE_T(16) << 20;
const size_t kHexShown = 256;
const size_t kPage = 4096;
const DWORD kAborted = 0xE0000001;
// Room kept on the feed thread's stack for the fault handler.
const ULONG kStackGuarantee = 64 * 1024;
// How often a waiting run looks at what the feed's thread does.
const DWORD kAliveCheck = 100;

// The feed thread's state. One run at a time, so one of each.
std::atomic<DWORD> g_feedThread(0);
DWORD64 g_escapeStack = 0;

struct CaughtFault {
    DWORD code;
    DWORD64 place;
    ULONG_PTR access;
    ULONG_PTR address;
};
CaughtFault g_caught;

[[noreturn]] void LeaveFeed()
{
    ExitThread(1);
}

// A fault on the feed thread is written down and the thread leaves: the run
// stops there, so nothing it held is needed again. The handler may run on
// what is left of an overflowed stack, so it only keeps numbers.
LONG CALLBACK CatchFault(EXCEPTION_POINTERS* info)
{
    if (GetCurrentThreadId() != g_feedThread)
        return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD& record = *info->ExceptionRecord;
    if (!FaultName(record.ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    g_caught.code = record.ExceptionCode;
    g_caught.place = info->ContextRecord->Rip;
    g_caught.access = record.NumberParameters >= 2 ? record.ExceptionInformation[0] : 0;
    g_caught.address = record.NumberParameters >= 2 ? record.ExceptionInformation[1] : 0;
    info->ContextRecord->Rip = reinterpret_cast<DWORD64>(&LeaveFeed);
    info->ContextRecord->Rsp = g_escapeStack;
    return EXCEPTION_CONTINUE_EXECUTION;
}

void OnAbort(int)
{
    if (GetCurrentThreadId() != g_feedThread)
        return;
    g_caught.code = kAborted;
    LeaveFeed();
}

// The pages each input is put on, so that it ends against an inaccessible page.
class InputPages {
public:
    explicit InputPages(size_t capacity) : m_bytes((capacity + kPage - 1) / kPage * kPage)
    {
        m_base = static_cast<uint8_t*>(VirtualAlloc(nullptr, m_bytes + kPage, MEM_RESERVE, PAGE_NOACCESS));
        VirtualAlloc(m_base, m_bytes, MEM_COMMIT, PAGE_READWRITE);
    }
    ~InputPages() { VirtualFree(m_base, 0, MEM_RELEASE); }
    InputPages(const InputPages&) = delete;
    InputPages& operator=(const InputPages&) = delete;

    void Place(const Bytes& input)
    {
        m_size = input.size();
        m_data = m_base + m_bytes - m_size;
        if (m_size)
            std::memcpy(m_data, input.data(), m_size);
    }
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

    // What the address is to the input or the layer, after a colon; empty
    // when neither knows it.
    std::string WhatIsAt(const void* address) const
    {
        const uint8_t* p = static_cast<const uint8_t*>(address);
        char what[256] = {};
        if (p >= m_base && p < m_data)
            std::snprintf(what, sizeof what, "%td bytes before the input", m_data - p);
        else if (p >= m_data + m_size && p < m_base + m_bytes + kPage)
            std::snprintf(what, sizeof what, "byte %td past the end of the input", p - (m_data + m_size));
        else
            memorylayer::Describe(address, what, sizeof what);
        return what[0] ? std::string(": ") + what : std::string();
    }

private:
    size_t m_bytes;
    uint8_t* m_base;
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

// The thread the feed runs on, one input at a time. Failed expectations of
// the feed are caught on it and told with the case. The hand-over goes
// through a condition variable: the system's events cost a round trip to
// the Wine server each.
class FeedThread {
public:
    explicit FeedThread(const MutationFeed& feed) : m_feed(feed)
    {
        static PVOID handler = AddVectoredExceptionHandler(1, &CatchFault);
        (void)handler;
        m_thread = CreateThread(nullptr, kFeedStack, &Main, this, STACK_SIZE_PARAM_IS_A_RESERVATION, &m_id);
        g_feedThread = m_id;
        m_oldAbort = std::signal(SIGABRT, &OnAbort);
    }
    ~FeedThread()
    {
        std::signal(SIGABRT, m_oldAbort);
        if (m_thread) {
            Hand([this] { m_stop = true; });
            WaitForSingleObject(m_thread, INFINITE);
            CloseHandle(m_thread);
        }
        g_feedThread = 0;
    }
    FeedThread(const FeedThread&) = delete;
    FeedThread& operator=(const FeedThread&) = delete;

    // Empty when the feed returned as it should; otherwise what went wrong.
    // A fault ends the feed's thread. A hang is told by what the thread
    // did, never by the clock alone, which a loaded machine runs down for a
    // reader that is only slow: the thread ran for the budget of processor
    // time without returning, or it waited as long without running at all
    // while this thread kept its time. A look held up well past its time
    // says that the machine or the wineserver is too busy to tell a wait
    // from a delay, and the wait counts again from there.
    std::string Run(const InputPages& input, DWORD budget)
    {
        g_caught = CaughtFault{};
        Hand([&] {
            m_input = &input;
            m_problem.clear();
            ++m_given;
        });
        const ULONGLONG begun = ThreadProcessorMilliseconds(m_thread);
        ULONGLONG seen = begun;
        DWORD lastRan = GetTickCount(), lastLook = lastRan;
        std::string hang;
        AcquireSRWLockExclusive(&m_lock);
        while (m_done != m_given && hang.empty()) {
            SleepConditionVariableSRW(&m_changed, &m_lock, kAliveCheck, 0);
            if (m_done == m_given || WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0)
                break;
            const ULONGLONG used = ThreadProcessorMilliseconds(m_thread);
            const DWORD now = GetTickCount();
            if (used != seen || now - lastLook > 2 * kAliveCheck) {
                seen = used;
                lastRan = now;
            }
            lastLook = now;
            if (used - begun >= budget)
                hang = "did not finish within " + std::to_string(budget) + " ms of processor time";
            else if (now - lastRan >= budget)
                hang = "waited " + std::to_string(budget) + " ms without running";
        }
        const bool returned = m_done == m_given;
        ReleaseSRWLockExclusive(&m_lock);
        if (returned)
            return m_problem;
        if (WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0) {
            Forget();
            return Caught();
        }
        return Stop(hang);
    }

private:
    template <class Change>
    void Hand(Change change)
    {
        AcquireSRWLockExclusive(&m_lock);
        change();
        ReleaseSRWLockExclusive(&m_lock);
        WakeAllConditionVariable(&m_changed);
    }

    static DWORD WINAPI Main(void* self)
    {
        volatile char anchor[64] = {};
        // A fault leaves through here, near the stack's top, 16-byte aligned
        // as at a function's entry.
        g_escapeStack = ((reinterpret_cast<DWORD64>(anchor) - 512) & ~DWORD64(15)) - 8;
        ULONG guarantee = kStackGuarantee;
        SetThreadStackGuarantee(&guarantee);
        static_cast<FeedThread*>(self)->Loop();
        return 0;
    }

    void Loop()
    {
        ::testing::TestPartResultArray results;
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        int told = 0;
        for (;;) {
            AcquireSRWLockExclusive(&m_lock);
            while (m_done == m_given && !m_stop)
                SleepConditionVariableSRW(&m_changed, &m_lock, INFINITE, 0);
            ReleaseSRWLockExclusive(&m_lock);
            if (m_stop)
                return;
            std::string problem = Call();
            for (; told < results.size(); ++told) {
                const ::testing::TestPartResult& part = results.GetTestPartResult(told);
                if (part.failed())
                    problem += std::string(problem.empty() ? "" : "\n") + "a failed expectation of the feed: " + part.message();
            }
            Hand([&] {
                m_problem = problem;
                m_done = m_given;
            });
        }
    }

    std::string Call()
    {
        try {
            m_feed(m_input->Data(), m_input->Size());
        } catch (const std::exception& e) {
            return std::string("the reader threw a C++ exception: ") + e.what();
        } catch (...) {
            return "the reader threw a C++ exception";
        }
        return std::string();
    }

    // A hung feed is stopped where it is, and the place named.
    std::string Stop(const std::string& hang)
    {
        SuspendThread(m_thread);
        CONTEXT context = {};
        context.ContextFlags = CONTEXT_CONTROL;
        char place[MAX_PATH + 32] = "?";
        if (GetThreadContext(m_thread, &context))
            CodePlace(context.Rip, place, sizeof place);
        TerminateThread(m_thread, 2);
        WaitForSingleObject(m_thread, INFINITE);
        Forget();
        return "the reader " + hang + " (stopped in " + place + ")";
    }

    // The fault the thread left by, in words.
    std::string Caught() const
    {
        if (g_caught.code == kAborted)
            return "the reader aborted the program";
        if (!FaultName(g_caught.code))
            return "the feed's thread ended without returning";
        char place[MAX_PATH + 32];
        CodePlace(g_caught.place, place, sizeof place);
        std::string fault = std::string(FaultName(g_caught.code));
        if (g_caught.code != EXCEPTION_ACCESS_VIOLATION)
            return fault + " in " + place;
        const void* address = reinterpret_cast<const void*>(g_caught.address);
        char at[32];
        std::snprintf(at, sizeof at, " %s %p", g_caught.access == 1 ? "writing" : "reading", address);
        return fault + at + " in " + place + m_input->WhatIsAt(address);
    }

    void Forget()
    {
        CloseHandle(m_thread);
        m_thread = nullptr;
        g_feedThread = 0;
    }

    const MutationFeed& m_feed;
    HANDLE m_thread = nullptr;
    DWORD m_id = 0;
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
    uint64_t m_given = 0;
    uint64_t m_done = 0;
    bool m_stop = false;
    const InputPages* m_input = nullptr;
    std::string m_problem;
    void (*m_oldAbort)(int) = nullptr;
};

bool NumberFromEnvironment(const char* name, uint64_t* value)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return false;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (*end)
        return false;
    *value = v;
    return true;
}

uint64_t RunSeed()
{
    const char* text = std::getenv("VX_MUTATION_SEED");
    if (text && std::strcmp(text, "random") == 0) {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return (uint64_t(now.QuadPart) ^ GetCurrentProcessId()) % 1000000000;
    }
    uint64_t seed = kDefaultSeed;
    NumberFromEnvironment("VX_MUTATION_SEED", &seed);
    return seed;
}

std::string HexLines(const Bytes& bytes)
{
    std::ostringstream out;
    char cell[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%02x", bytes[i]);
        out << (i % 32 == 0 ? "\n    " : " ") << cell;
    }
    return out.str();
}

// Where a failing input is kept: the build's test folder when the runner
// names it, the temporary folder otherwise.
std::string KeepFolder()
{
    if (const char* build = std::getenv("VX_BUILD_DIR")) {
        std::string folder = std::string("Z:") + build + "\\tests\\mutations";
        CreateDirectoryA(folder.c_str(), nullptr);
        return folder;
    }
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    return temp;
}

std::string FileNamePart(const std::string& name)
{
    std::string part;
    for (char c : name)
        part += (std::isalnum(static_cast<unsigned char>(c)) ? c : '-');
    return part;
}

// The cases of a run: all of them from 0, or the one VX_MUTATION_CASE names.
struct CaseRange {
    uint64_t first;
    uint64_t count;
};

CaseRange CasesToRun(uint64_t count)
{
    NumberFromEnvironment("VX_MUTATION_COUNT", &count);
    uint64_t one = 0;
    if (NumberFromEnvironment("VX_MUTATION_CASE", &one))
        return CaseRange{one, 1};
    return CaseRange{0, count};
}

// The largest request of a run against the size of its input.
class RequestRecord {
public:
    void Note(size_t asked, size_t inputSize)
    {
        if (asked > m_largest) {
            m_largest = asked;
            m_input = inputSize;
        }
        const double ratio = double(asked) / double(inputSize ? inputSize : 1);
        if (ratio > m_worstRatio)
            m_worstRatio = ratio;
    }
    std::string Summary() const
    {
        char text[160];
        std::snprintf(text, sizeof text,
                      "largest request %zu bytes (for an input of %zu bytes), at most %.1f bytes per input byte",
                      m_largest, m_input, m_worstRatio);
        return text;
    }

private:
    size_t m_largest = 0;
    size_t m_input = 0;
    double m_worstRatio = 0.0;
};

} // namespace mutationrun

MutationRun::MutationRun(std::string name)
    : m_name(std::move(name)), m_cases(mutationrun::kDefaultCases), m_timeout(mutationrun::kDefaultTimeout)
{
    AllowRequests(mutationrun::kDefaultAllowedBytes, mutationrun::kDefaultAllowedPerByte);
}

MutationRun& MutationRun::Seed(std::string name, Bytes bytes)
{
    m_seeds.push_back({std::move(name), std::move(bytes)});
    return *this;
}

MutationRun& MutationRun::Library(std::string moduleName)
{
    m_libraries.push_back(std::move(moduleName));
    return *this;
}

MutationRun& MutationRun::Cases(int count)
{
    m_cases = count;
    return *this;
}

MutationRun& MutationRun::AllowRequests(size_t bytes, size_t perInputByte)
{
    return AllowRequests([bytes, perInputByte](const uint8_t*, size_t size) { return bytes + perInputByte * size; });
}

MutationRun& MutationRun::AllowRequests(std::function<size_t(const uint8_t* data, size_t size)> allowance)
{
    m_allowance = std::move(allowance);
    return *this;
}

MutationRun& MutationRun::Timeout(DWORD milliseconds)
{
    m_timeout = milliseconds;
    return *this;
}

Bytes MutationRun::MutatedCase(uint64_t seed, uint64_t caseNumber, std::string* description, size_t* seedIndex) const
{
    mutator::Random random(seed, caseNumber);
    *seedIndex = random.Below(m_seeds.size());
    Bytes bytes = m_seeds[*seedIndex].bytes;
    mutator::Mutate(bytes, random, description);
    return bytes;
}

::testing::AssertionResult MutationRun::Failure(const std::string& what, uint64_t seed, uint64_t caseNumber) const
{
    std::string description;
    size_t seedIndex = 0;
    const Bytes input = MutatedCase(seed, caseNumber, &description, &seedIndex);
    const std::string path = mutationrun::KeepFolder() + "\\mutation-" + mutationrun::FileNamePart(m_name) + "-" +
                             std::to_string(seed) + "-" + std::to_string(caseNumber) + ".bin";
    WriteFileBytes(path, input);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << m_name << ": case " << caseNumber << " of seed " << seed << ": " << what << "\n  input: "
            << input.size() << " bytes, seed input \"" << m_seeds[seedIndex].name << "\" with " << description
            << "\n  kept in " << path << "\n  rerun: VX_MUTATION_SEED=" << seed << " VX_MUTATION_CASE=" << caseNumber;
    if (input.size() <= mutationrun::kHexShown)
        failure << "\n  bytes:" << mutationrun::HexLines(input);
    return failure;
}

::testing::AssertionResult MutationRun::Feed(const MutationFeed& feed)
{
    using namespace mutationrun;
    if (m_seeds.empty())
        return ::testing::AssertionFailure() << m_name << ": no seed inputs";
    for (const std::string& library : m_libraries) {
        if (!memorylayer::Attach(library.c_str()))
            return ::testing::AssertionFailure() << m_name << ": " << library << " is not loaded or asks for no memory";
    }
    const uint64_t seed = RunSeed();
    const CaseRange cases = CasesToRun(uint64_t(m_cases));
    size_t largestSeed = 0;
    for (const NamedSeed& s : m_seeds)
        largestSeed = s.bytes.size() > largestSeed ? s.bytes.size() : largestSeed;
    InputPages pages(mutator::MutatedSizeLimit(largestSeed));
    FeedThread thread(feed);
    memorylayer::TakeMisuse();
    RequestRecord record;
    const DWORD started = GetTickCount();
    for (uint64_t k = cases.first; k < cases.first + cases.count; ++k) {
        size_t seedIndex = 0;
        pages.Place(MutatedCase(seed, k, nullptr, &seedIndex));
        const std::string problem = RunCase(thread, pages, &record);
        if (!problem.empty())
            return Failure(problem, seed, k);
    }
    std::printf("[ mutation ] %s: %llu case%s of seed %llu in %.1f s; %s\n", m_name.c_str(),
                (unsigned long long)cases.count, cases.count == 1 ? "" : "s", (unsigned long long)seed,
                (GetTickCount() - started) / 1000.0, record.Summary().c_str());
    std::fflush(stdout);
    return ::testing::AssertionSuccess();
}

std::string MutationRun::RunCase(mutationrun::FeedThread& thread, const mutationrun::InputPages& input,
                                 mutationrun::RequestRecord* record) const
{
    const size_t allowed = m_allowance(input.Data(), input.Size());
    memorylayer::ResetCounts();
    if (!m_libraries.empty())
        memorylayer::BeginGuarding(allowed < mutationrun::kServedCeiling ? allowed : mutationrun::kServedCeiling);
    const std::string problem = thread.Run(input, m_timeout);
    memorylayer::EndGuarding();
    // An oversized request comes first: what went wrong after it may be no
    // more than the reader meeting the refusal.
    const size_t asked = memorylayer::Largest();
    if (asked > allowed)
        return "asked for " + std::to_string(asked) + " bytes at once for an input of " + std::to_string(input.Size()) +
               " bytes (allowed " + std::to_string(allowed) + ")" + (problem.empty() ? "" : "; then " + problem);
    if (!problem.empty())
        return problem;
    record->Note(asked, input.Size());
    return memorylayer::TakeMisuse();
}

GuardedBuffer::GuardedBuffer(size_t size)
    : m_data(static_cast<char*>(memorylayer::AllocateExact(size))), m_size(size)
{
}

GuardedBuffer::~GuardedBuffer()
{
    memorylayer::ReleaseExact(m_data);
}

} // namespace testkit
