/*
 * Tests MutationRun against a library of readers whose faults are known. The parameterised suite
 * feeds each faulty reader mutations of a seed and checks that the report names the case, the
 * fault and the way to run it again. The other tests cover a slow reader, a failed expectation
 * inside the feed, a file read past its block, equal inputs for equal seeds, and the rerun of a
 * single case. The settings live in environment variables, which the fixture clears before each
 * test.
 */
#include "faulty/FaultyReader.h"

#include <testkit/AllocationWatch.h>
#include <testkit/MutationRun.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Runs of the tests here use the tester's own defaults, whatever a person
// running them by hand has set.
class MutationRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty value after the equals sign removes the variable. This also clears what a test
        // before has set, so the tests do not depend on their order.
        for (const char* name : {"VX_MUTATION_COUNT=", "VX_MUTATION_SEED=", "VX_MUTATION_CASE="})
            _putenv(name);
    }
};

// One seed of zeros: every mutation that touches the first byte sets off the fault.
testkit::MutationRun RunOver(const char* name)
{
    testkit::MutationRun run(name);
    // The numbers return in the expected messages: the 1000 ms limit in those of hang and wait,
    // the 24 bytes of the seed in that of the refused file read.
    run.Seed("zeros", testkit::Bytes(24, 0)).Library("FaultyReader.dll").Cases(400).Timeout(1000);
    return run;
}

using Reader = int (*)(const uint8_t*, size_t);

// One row of the suite: name labels both the run and the test, and reported is a piece of text the
// failure message must contain.
struct FaultCase {
    const char* name;
    Reader reader;
    const char* reported;
};

// Deriving from the fixture gives each parameter the same cleared settings.
class FaultReported : public MutationRunTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultReported, WithTheSeedAndTheCase)
{
    const FaultCase& c = GetParam();
    ::testing::AssertionResult result = RunOver(c.name).Feed([&](const uint8_t* data, size_t size) { c.reader(data, size); });
    // The run is expected to fail. Stopping here if it passed avoids searching a message that
    // holds no report.
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find(std::string(c.name) + ": case "), std::string::npos) << message;
    EXPECT_NE(message.find(" of seed 1: "), std::string::npos) << message;
    EXPECT_NE(message.find(c.reported), std::string::npos) << message;
    // Both variables must be named, as a case number picks out an input only together with its
    // seed.
    EXPECT_NE(message.find("rerun: VX_MUTATION_SEED=1 VX_MUTATION_CASE="), std::string::npos) << message;
}

// Two rows share CopyIntoSixteen: one checks the kind of access, the other the place relative to
// the block.
INSTANTIATE_TEST_SUITE_P(Faults, FaultReported, ::testing::Values(
    FaultCase{"overrun", CopyIntoSixteen, "access violation writing"},
    FaultCase{"overrun-place", CopyIntoSixteen, "byte 0 past the end of a block of 16 bytes"},
    FaultCase{"use-after-free", ReadAfterGlobalFree, "byte 10 of a block of 64 bytes freed before"},
    FaultCase{"stale-pointer", WriteAfterGlobalReAlloc, "byte 0 of a block of 64 bytes freed before"},
    FaultCase{"input-overrun", ReadPastInput, "byte 0 past the end of the input"},
    FaultCase{"double-free", FreeTwice, "free of a block of 32 bytes freed before"},
    FaultCase{"huge-request", AskForAGigabyte, "asked for 1073741824 bytes at once for an input of"},
    FaultCase{"hang", Spin, "did not finish within 1000 ms of processor time (stopped in FaultyReader.dll+"},
    FaultCase{"wait", WaitForever, "waited 1000 ms without running (stopped in "},
    FaultCase{"recursion", Recurse, "stack overflow in FaultyReader.dll+"},
    FaultCase{"abort", Abort, "the reader aborted the program"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // use-after-free becomes use_after_free.
        std::string name = info.param.name;
        for (char& ch : name)
            ch = ch == '-' ? '_' : ch;
        return name;
    });

// A loaded machine gives a reader a small share of the processor: one that takes the clock
// more than twice its time, but the processor less, is slow and no hang.
TEST_F(MutationRunTest, ReaderThatGetsLittleOfTheProcessorIsNoHang)
{
    testkit::MutationRun run("slow");
    run.Seed("zeros", testkit::Bytes(24, 0)).Library("FaultyReader.dll").Cases(1).Timeout(300);
    EXPECT_TRUE(run.Feed([](const uint8_t* data, size_t size) { RunSlowly(data, size); }));
}

// The expectation inside the feed is meant to fail for some mutation. It has to come back as the
// run's result, with its text and the streamed words, and not count against this test.
TEST_F(MutationRunTest, FailedExpectationOfTheFeedIsToldWithTheCase)
{
    ::testing::AssertionResult result = RunOver("expectation").Feed([](const uint8_t* data, size_t size) {
        // The size is tested first because a mutation may leave no byte to look at.
        EXPECT_TRUE(size == 0 || data[0] == 0) << "first byte";
    });
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("a failed expectation of the feed: Value of: size == 0"),
              std::string::npos) << result.message();
    EXPECT_NE(std::string(result.message()).find("first byte"), std::string::npos);
}

TEST_F(MutationRunTest, ReadOfAFilePastItsBlockIsRefused)
{
    testkit::TempFile file;
    testkit::AllocationWatch watch("FaultyReader.dll");
    ::testing::AssertionResult result = RunOver("file-overrun").Feed([&](const uint8_t* data, size_t size) {
        // The reader takes a path, so each input goes through the file, replacing the one before.
        testkit::WriteFileBytes(file.Path(), testkit::Bytes(data, data + size));
        // Success is expected just for inputs that fit the 16-byte block. An unshortened input has
        // 24 bytes, which is the size the message below names.
        EXPECT_EQ(ReadFileIntoSixteen(file.Path().c_str()), size <= 16);
    });
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("ReadFile of 24 bytes at byte 0 of a block of 16 bytes"),
              std::string::npos) << result.message();
}

TEST_F(MutationRunTest, SoundReaderPassesAndSeesTheSameInputsForTheSameSeed)
{
    // Runs the sound reader and keeps a copy of each input in seen, so that whole runs can be
    // compared afterwards.
    auto inputs = [](testkit::MutationRun run, std::vector<testkit::Bytes>* seen) {
        return run.Feed([seen](const uint8_t* data, size_t size) {
            unsigned sum = 0;
            EXPECT_EQ(SumSoundly(data, size, &sum), 1);
            unsigned expected = 0;
            // The sum is worked out again here in the same unsigned type, so both sides would wrap
            // alike.
            for (size_t i = 0; i < size; ++i)
                expected += data[i];
            EXPECT_EQ(sum, expected);
            seen->emplace_back(data, data + size);
        });
    };
    std::vector<testkit::Bytes> first, second, other;
    testkit::Bytes seed = testkit::Hex("42 4d 36 00 00 00 00 00 00 00 36 00 00 00 28 00 00 00 02 00 00 00 01 00");
    EXPECT_TRUE(inputs(testkit::MutationRun("sound").Seed("s", seed).Library("FaultyReader.dll").Cases(300), &first));
    EXPECT_TRUE(inputs(testkit::MutationRun("sound").Seed("s", seed).Library("FaultyReader.dll").Cases(300), &second));
    // Set after the first two runs, so that only the third draws from another seed.
    _putenv("VX_MUTATION_SEED=2");
    EXPECT_TRUE(inputs(testkit::MutationRun("sound").Seed("s", seed).Library("FaultyReader.dll").Cases(300), &other));
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // Each comparison adds 0 or 1. Both counts must be above zero, which shows that mutations
    // change the length of the 24-byte seed in both directions.
    size_t shorter = 0, longer = 0;
    for (const testkit::Bytes& input : first) {
        shorter += input.size() < seed.size();
        longer += input.size() > seed.size();
    }
    EXPECT_GT(shorter, 0u);
    EXPECT_GT(longer, 0u);
}

TEST_F(MutationRunTest, OneCaseIsRerunByItsNumber)
{
    std::vector<testkit::Bytes> all, one;
    auto collect = [](std::vector<testkit::Bytes>* seen) {
        // The returned function holds only a pointer, so the vector must live until Feed has
        // returned.
        return [seen](const uint8_t* data, size_t size) { seen->emplace_back(data, data + size); };
    };
    testkit::Bytes seed(40, 7);
    EXPECT_TRUE(testkit::MutationRun("all").Seed("s", seed).Cases(20).Feed(collect(&all)));
    // Cases are numbered from 0, so number 13 is the fourteenth input and must equal all[13]. The
    // seed and the case count stay the same as in the full run.
    _putenv("VX_MUTATION_CASE=13");
    EXPECT_TRUE(testkit::MutationRun("one").Seed("s", seed).Cases(20).Feed(collect(&one)));
    // Stops the test if there is no single input, since the next line reads one[0].
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], all[13]);
}

} // namespace
