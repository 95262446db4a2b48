#pragma once
// Seeded damage to valid inputs, the same for the same seed and case.
#include <testkit/GoldenBytes.h>

#include <cstdint>
#include <string>

namespace testkit {
namespace mutator {

class Random {
public:
    Random(uint64_t seed, uint64_t caseNumber);
    uint64_t Next();
    // Uniform in [0, n); 0 when n is 0.
    size_t Below(size_t n);

private:
    uint64_t m_state;
};

// Applies one to three mutations: bit flips, byte runs set to 0x00, 0xFF or
// 0x7F, integers at their extremes, a cut to a length of any size class,
// duplicated and dropped chunks, and numbers that look like counts or
// offsets pointed past the end. Appends what it did to description when given.
void Mutate(Bytes& bytes, Random& random, std::string* description);

// The largest input Mutate makes of a seed of this size.
size_t MutatedSizeLimit(size_t seedSize);

} // namespace mutator
} // namespace testkit
