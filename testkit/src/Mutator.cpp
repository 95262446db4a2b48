/*
 * Damages a byte buffer in place, in a way that a seed and a case number repeat exactly. Mutate
 * draws how many mutations to apply and where in the kMutations table to start, and a mutation
 * that cannot work on the current bytes returns false and leaves them alone. The draws come from
 * one Random in sequence, so adding, dropping or reordering a draw changes what later draws do and
 * which input a known case number stands for.
 */
#include "Mutator.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace testkit {
namespace mutator {

namespace {

// A mutated input grows at most this much beyond its seed.
const size_t kGrowthSlack = 4096;

void Record(std::string* description, const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

// A null description skips only the text and no draw depends on it, so a run can mutate without
// one and rebuild the same bytes with one after a failure. Entries are joined with "; ", each cut
// to 159 characters.
void Record(std::string* description, const char* format, ...)
{
    if (!description)
        return;
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (!description->empty())
        *description += "; ";
    *description += text;
}

// The caller keeps at + width within the input. Bits of value above the width are dropped: 0x1234
// stored in two bytes gives 34 12.
void StoreLittleEndian(Bytes& bytes, size_t at, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

uint64_t LoadLittleEndian(const Bytes& bytes, size_t at, size_t width)
{
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= uint64_t(bytes[at + i]) << (8 * i);
    return value;
}

uint64_t MaxOfWidth(size_t width)
{
    // Width 8 stands apart because shifting a 64-bit value by 64 is undefined. Width 2 gives
    // 0x10000 - 1 = 0xFFFF.
    return width == 8 ? UINT64_MAX : (uint64_t(1) << (8 * width)) - 1;
}

// A length in [lowest, n] whose size class (a power-of-two band) is drawn
// first, so that short and long lengths come up alike.
size_t LengthOfAnyClass(Random& random, size_t lowest, size_t n)
{
    // No number is drawn here: cutting a one-byte input asks for (0, 0) and gets 0, a chunk of it
    // asks for (1, 1) and gets 1.
    if (n <= lowest)
        return n;
    int bands = 0;
    while ((size_t(1) << bands) <= n)
        ++bands;
    const int band = int(random.Below(size_t(bands)));
    size_t lo = band == 0 ? 0 : size_t(1) << (band - 1);
    size_t hi = (size_t(1) << band) < n ? size_t(1) << band : n + 1;
    // With lowest 1, band 0 becomes the empty range from 1 to 1, and the check below then returns
    // 1.
    if (lo < lowest)
        lo = lowest;
    if (hi <= lo)
        return lo;
    return lo + random.Below(hi - lo);
}

bool FlipBits(Bytes& bytes, Random& random, std::string* description)
{
    if (bytes.empty())
        return false;
    const size_t flips = 1 + random.Below(4);
    for (size_t k = 0; k < flips; ++k) {
        // One number picks byte and bit together: 13 is bit 5 of byte 1. The same bit can be drawn
        // twice, which flips it back.
        const size_t bit = random.Below(bytes.size() * 8);
        bytes[bit / 8] ^= uint8_t(1u << (bit % 8));
        Record(description, "bit %zu of byte %zu flipped", bit % 8, bit / 8);
    }
    return true;
}

bool SetRun(Bytes& bytes, Random& random, std::string* description)
{
    static const uint8_t kValues[] = {0x00, 0xFF, 0x7F};
    if (bytes.empty())
        return false;
    const uint8_t value = kValues[random.Below(3)];
    const size_t length = 1 + random.Below(bytes.size() < 32 ? bytes.size() : 32);
    // The + 1 lets the run end on the last byte, and a run as long as the input has 0 as its only
    // start.
    const size_t at = random.Below(bytes.size() - length + 1);
    std::memset(bytes.data() + at, value, length);
    Record(description, "bytes %zu to %zu set to 0x%02X", at, at + length - 1, value);
    return true;
}

uint64_t ExtremeOfWidth(Random& random, size_t width)
{
    static const uint64_t kByte[] = {0, 1, 0x7F, 0x80, 0xFF};
    static const uint64_t kShort[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0xFFFE};
    static const uint64_t kLong[] = {0, 1, 0x7FFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    static const double kDouble[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(), 1e308, -1e308,
                                     std::numeric_limits<double>::denorm_min(), 2147483648.0};
    switch (width) {
    case 1:
        return kByte[random.Below(sizeof kByte / sizeof *kByte)];
    case 2:
        return kShort[random.Below(sizeof kShort / sizeof *kShort)];
    case 4:
        return kLong[random.Below(sizeof kLong / sizeof *kLong)];
    // Width 8 takes doubles rather than integers. The bits are copied with memcpy so that the
    // store writes the exact image, NaN included; 2147483648.0 is one more than a signed 32-bit
    // integer holds.
    default: {
        uint64_t image;
        const double value = kDouble[random.Below(sizeof kDouble / sizeof *kDouble)];
        std::memcpy(&image, &value, sizeof image);
        return image;
    }
    }
}

bool SetExtreme(Bytes& bytes, Random& random, std::string* description)
{
    static const size_t kWidths[] = {1, 2, 4, 8};
    if (bytes.empty())
        return false;
    size_t width = kWidths[random.Below(4)];
    // A width of 8 drawn for a 3-byte input goes to 4 and then 2. It stops at 1 at the latest, as
    // the input is not empty.
    while (width > bytes.size())
        width /= 2;
    size_t at = random.Below(bytes.size() - width + 1);
    // Half of the draws are moved down to a multiple of the width, where fields often lie: byte 13
    // becomes 12 for width 4. Moving down keeps the value inside the input.
    if (random.Below(2))
        at -= at % width;
    const uint64_t value = ExtremeOfWidth(random, width);
    StoreLittleEndian(bytes, at, value, width);
    Record(description, "%zu-byte value at byte %zu set to 0x%llX", width, at, (unsigned long long)value);
    return true;
}

bool Truncate(Bytes& bytes, Random& random, std::string* description)
{
    if (bytes.empty())
        return false;
    // The bound of size - 1 makes each cut take off at least one byte.
    const size_t length = LengthOfAnyClass(random, 0, bytes.size() - 1);
    bytes.resize(length);
    Record(description, "cut to %zu bytes", length);
    return true;
}

// A run of bytes of a length of any size class, somewhere in the input.
struct Chunk {
    size_t from;
    size_t length;
};

// Needs a non-empty input, which both callers check first. The start is drawn after the length so
// that the chunk ends within the input.
Chunk AnyChunk(const Bytes& bytes, Random& random)
{
    const size_t length = LengthOfAnyClass(random, 1, bytes.size());
    return Chunk{random.Below(bytes.size() - length + 1), length};
}

bool DuplicateChunk(Bytes& bytes, Random& random, std::string* description)
{
    if (bytes.empty())
        return false;
    const Chunk chunk = AnyChunk(bytes, random);
    const size_t to = random.Below(bytes.size() + 1);
    // The chunk is copied out first, since the insertion can move the very bytes it would be
    // reading. A target equal to the size appends.
    const Bytes copy(bytes.begin() + chunk.from, bytes.begin() + chunk.from + chunk.length);
    bytes.insert(bytes.begin() + to, copy.begin(), copy.end());
    Record(description, "bytes %zu to %zu repeated at byte %zu", chunk.from, chunk.from + chunk.length - 1, to);
    return true;
}

bool DropChunk(Bytes& bytes, Random& random, std::string* description)
{
    if (bytes.empty())
        return false;
    const Chunk chunk = AnyChunk(bytes, random);
    bytes.erase(bytes.begin() + chunk.from, bytes.begin() + chunk.from + chunk.length);
    Record(description, "bytes %zu to %zu dropped", chunk.from, chunk.from + chunk.length - 1);
    return true;
}

// A 16- or 32-bit number from 1 to the input's size is likely a count, a
// length or an offset; one of them, drawn evenly, is made to reach past the end.
bool PointPastEnd(Bytes& bytes, Random& random, std::string* description)
{
    size_t found = 0, at = 0, width = 0;
    for (size_t w = 2; w <= 4; w += 2) {
        for (size_t p = 0; p + w <= bytes.size(); ++p) {
            const uint64_t v = LoadLittleEndian(bytes, p, w);
            if (v == 0 || v > bytes.size())
                continue;
            // Picks evenly in one pass without a list: candidate k replaces the choice with chance
            // 1/k. Of three, the first is taken, then survives with 1/2 and 2/3, which makes 1/3.
            if (random.Below(++found) == 0) {
                at = p;
                width = w;
            }
        }
    }
    if (found == 0)
        return false;
    const uint64_t v = LoadLittleEndian(bytes, at, width);
    const uint64_t size = bytes.size();
    // For v = 5 at byte 4 of a 20-byte input and width 2, these are 6, 20, 21, 11, 17, 0x7FFF and
    // 0xFFFF. The 17 is a length that, counted from the number's own place, ends one byte past the
    // input.
    const uint64_t choices[] = {v + 1, size, size + 1, 2 * v + 1, size - at + 1, MaxOfWidth(width) >> 1, MaxOfWidth(width)};
    uint64_t value = choices[random.Below(sizeof choices / sizeof *choices)];
    // Without the cap the store would drop high bits: 70000 in two bytes would become 4464, a
    // small number again.
    if (value > MaxOfWidth(width))
        value = MaxOfWidth(width);
    StoreLittleEndian(bytes, at, value, width);
    Record(description, "%zu-byte number %llu at byte %zu set to %llu", width, (unsigned long long)v, at,
             (unsigned long long)value);
    return true;
}

using Mutation = bool (*)(Bytes&, Random&, std::string*);

// The position in this table is what gets drawn, so reordering or adding entries changes the input
// of existing case numbers.
const Mutation kMutations[] = {FlipBits, SetRun, SetExtreme, Truncate, DuplicateChunk, DropChunk, PointPastEnd};

} // namespace

Random::Random(uint64_t seed, uint64_t caseNumber) : m_state(seed * 0x9E3779B97F4A7C15ull ^ (caseNumber + 1) * 0xD1B54A32D192ED03ull)
{
}

// SplitMix64: small, fast and the same on every platform.
uint64_t Random::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

size_t Random::Below(size_t n)
{
    // Zero returns before Next, so the state does not advance and no division by zero happens.
    return n == 0 ? 0 : size_t(Next() % n);
}

// The run sizes its input pages with this limit for its largest seed, and placing an input there
// checks no bounds. So Mutate must cut to the same limit, and a larger seed must never give a
// smaller one. A 100-byte seed gives 4496.
size_t MutatedSizeLimit(size_t seedSize)
{
    return seedSize * 4 + kGrowthSlack;
}

void Mutate(Bytes& bytes, Random& random, std::string* description)
{
    // Taken before the first mutation, so the limit follows the seed and not what earlier
    // mutations made of it.
    const size_t limit = MutatedSizeLimit(bytes.size());
    const size_t roll = random.Below(10);
    // Rolls 0 to 4 give one mutation, 5 to 7 two, and 8 or 9 three.
    const size_t count = roll < 5 ? 1 : roll < 8 ? 2 : 3;
    for (size_t k = 0; k < count; ++k) {
        const size_t first = random.Below(sizeof kMutations / sizeof *kMutations);
        // An input too small for the mutation drawn takes the next that fits.
        for (size_t tried = 0; tried < sizeof kMutations / sizeof *kMutations; ++tried) {
            // The search wraps round the table. Each entry refuses an empty input, so once
            // everything is cut away the remaining rounds change nothing.
            if (kMutations[(first + tried) % (sizeof kMutations / sizeof *kMutations)](bytes, random, description))
                break;
        }
        // Duplicated chunks can nearly double the input each round, so the cut comes after each
        // mutation. It is not recorded in the description.
        if (bytes.size() > limit)
            bytes.resize(limit);
    }
}

} // namespace mutator
} // namespace testkit
