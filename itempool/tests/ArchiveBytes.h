#pragma once
// What a writer puts into an archive, as bytes, and an archive that reads
// given bytes back, both through a real file.
#include <classlib/Archive.h>
#include <testkit/GoldenBytes.h>
#include <testkit/ScratchFile.h>

#include <functional>

namespace archivebytes {

inline testkit::Bytes Stored(const std::function<void(CArchive&)>& write)
{
    testkit::ScratchFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
    }
    return testkit::ReadFileBytes(file.Path());
}

// Calls read with an archive loading the bytes; returns whether the archive
// stayed sound.
inline bool Loaded(testkit::ScratchFile& file, const void* data, size_t size, const std::function<void(CArchive&)>& read)
{
    file.Rewrite(data, size);
    CArchive ar(&file, CArchive::load);
    read(ar);
    return !ar.IsFailed();
}

inline bool Loaded(const testkit::Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    testkit::ScratchFile file;
    return Loaded(file, bytes.data(), bytes.size(), read);
}

} // namespace archivebytes
