/*
 * Gives tests their tools for bytes: comparing output with what is expected, parsing hex text,
 * reading and writing whole files and taking numbers out of a buffer. BytesEqual stops at the
 * first difference and lets HexAround show its surroundings on both sides. Reading functions
 * report no errors but return empty or zero results, so a test that cares must check for them.
 */
#include "testkit/GoldenBytes.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testkit {

namespace {

std::string HexAround(const uint8_t* p, size_t n, size_t at)
{
    std::ostringstream out;
    // Shows up to 8 bytes before the position and 7 after. Testing first keeps at - 8 from
    // wrapping below zero: position 3 of 20 shows bytes 0 to 10.
    size_t from = at > 8 ? at - 8 : 0;
    size_t to = at + 8 < n ? at + 8 : n;
    char buf[4];
    for (size_t i = from; i < to; ++i) {
        std::snprintf(buf, sizeof buf, i == at ? "[%02x" : " %02x", p[i]);
        out << buf;
        if (i == at)
            out << ']';
    }
    return out.str();
}

} // namespace

::testing::AssertionResult BytesEqual(const void* actual, size_t n, const Bytes& golden)
{
    const uint8_t* a = static_cast<const uint8_t*>(actual);
    // The shared length is compared first, so a size mismatch is reported only when one side is
    // the beginning of the other.
    size_t common = n < golden.size() ? n : golden.size();
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != golden[i])
            return ::testing::AssertionFailure() << "first difference at byte " << i << "\n  actual:" << HexAround(a, n, i)
                                                 << "\n  golden:" << HexAround(golden.data(), golden.size(), i);
    }
    if (n != golden.size())
        return ::testing::AssertionFailure() << "size " << n << " differs from golden size " << golden.size();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult BytesEqual(const Bytes& actual, const Bytes& golden)
{
    return BytesEqual(actual.data(), actual.size(), golden);
}

Bytes Hex(const std::string& text)
{
    Bytes out;
    // Holds the first digit of a pair, or -1 between pairs. Other characters are skipped even
    // inside a pair, and a lone last digit is dropped: "4a 6" gives one byte, 0x4A. A 0x prefix
    // would count its 0 as a digit.
    int high = -1;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            continue;
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return out;
}

// A file that cannot be opened gives the same empty result as an empty one.
Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// True for a directory as well.
bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

template <typename T>
T ValueAt(const Bytes& bytes, size_t offset)
{
    T value = 0;
    // Subtracting from the size, after checking the offset, cannot overflow as offset + sizeof
    // could. An int at offset 4 of 6 bytes does not fit and reads as 0.
    if (offset <= bytes.size() && sizeof value <= bytes.size() - offset)
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

} // namespace

int IntAt(const Bytes& bytes, size_t offset)
{
    return ValueAt<int>(bytes, offset);
}

double DoubleAt(const Bytes& bytes, size_t offset)
{
    return ValueAt<double>(bytes, offset);
}

TempFile::TempFile()
{
    char dir[MAX_PATH];
    char name[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // With 0 as its number, Windows picks an unused name and creates the file, so it exists,
    // empty, from here until the destructor.
    GetTempFileNameA(dir, "vxt", 0, name);
    m_path = name;
}

TempFile::~TempFile()
{
    DeleteFileA(m_path.c_str());
}

} // namespace testkit
