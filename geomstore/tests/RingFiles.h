/*
 * Runs callbacks over short-lived temporary files and hands results back in memory. Text and
 * archive variants are built on StoreToFile and LoadFromFile, which create the temporary file and
 * open it around the callback.
 */
#pragma once
// Files and archives for the tests of stored and exported ring sets: what a
// writer puts into a fresh file, and readers run over given bytes.
#include <geomstore/RingArray.h>

#include <classlib/Archive.h>
#include <classlib/File.h>
#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ringfiles {

inline bool OpenFile(CFile& file, const testkit::TempFile& temp, UINT nMode)
{
    return file.Open(temp.Path().c_str(), nMode | CFile::typeBinary | CFile::shareDenyNone);
}

inline testkit::Bytes StoreToFile(const std::function<void(CFile&)>& write)
{
    testkit::TempFile temp;
    {
        // The inner block closes the file before its bytes are read back.
        CFile file;
        // Not an assertion, since those can only return from functions without a result.
        EXPECT_TRUE(OpenFile(file, temp, CFile::modeCreate | CFile::modeWrite));
        write(file);
    }
    return testkit::ReadFileBytes(temp.Path());
}

inline std::string StoreText(const std::function<void(CFile&)>& write)
{
    testkit::Bytes bytes = StoreToFile(write);
    return std::string(bytes.begin(), bytes.end());
}

inline testkit::Bytes StoreToArchive(const std::function<void(CArchive&)>& write)
{
    return StoreToFile([&](CFile& file) {
        // The archive ends with this lambda, while the file beneath it is still open.
        CArchive ar(&file, CArchive::store);
        write(ar);
    });
}

inline void LoadFromFile(const testkit::Bytes& bytes, const std::function<void(CFile&)>& read)
{
    testkit::TempFile temp;
    testkit::WriteFileBytes(temp.Path(), bytes);
    CFile file;
    // On failure this returns before read can run on an unopened file.
    ASSERT_TRUE(OpenFile(file, temp, CFile::modeRead));
    read(file);
}

inline void LoadFromArchive(const testkit::Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    LoadFromFile(bytes, [&](CFile& file) {
        CArchive ar(&file, CArchive::load);
        read(ar);
    });
}

// An empty list still adds a ring, one without figures.
inline void AddRing(CRingArray& set, const std::vector<tagFIGURE>& figures)
{
    CFigureArray path;
    for (const tagFIGURE& f : figures)
        path.Add(f);
    set.AddNewRing(path);
}

} // namespace ringfiles
