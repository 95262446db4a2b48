#pragma once
// Byte-exact comparisons for records and files against golden images.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

using Bytes = std::vector<uint8_t>;

// Passes when the n bytes at actual equal golden; the failure names the first
// differing offset and shows both sides around it in hex.
::testing::AssertionResult BytesEqual(const void* actual, size_t n, const Bytes& golden);
::testing::AssertionResult BytesEqual(const Bytes& actual, const Bytes& golden);

// Parses "01 02 ff" (white space ignored) into bytes.
Bytes Hex(const std::string& text);

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& bytes);
// Whether a file or folder of that path is there.
bool FileExists(const std::string& path);

// The value a record holds at the offset; 0 where the bytes end before it, so that a short file
// fails the comparison instead of being read past its end.
int IntAt(const Bytes& bytes, size_t offset);
double DoubleAt(const Bytes& bytes, size_t offset);

// A new empty file in the temporary folder, deleted when the object goes.
class TempFile {
public:
    TempFile();
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace testkit
