#pragma once
// A file that a mutation feed rewrites for each input: readers take it as a
// class library file, read from its start, or open it again by its path.
// Link the test with Classlib.
#include <testkit/GoldenBytes.h>

#include <classlib/Archive.h>
#include <classlib/File.h>

namespace testkit {

class ScratchFile : public CFile {
public:
    ScratchFile() { Open(m_temp.Path().c_str(), modeReadWrite | shareDenyNone); }
    ~ScratchFile() override { Close(); }

    void Rewrite(const void* data, size_t size)
    {
        SeekToBegin();
        Write(data, static_cast<UINT>(size));
        SetLength(static_cast<DWORD>(size));
        SeekToBegin();
    }
    const char* Path() const { return m_temp.Path().c_str(); }

private:
    TempFile m_temp;
};

// The bytes write(CArchive&) stores, as a class library file holds them.
template <class WRITE>
Bytes ArchivedBytes(WRITE write)
{
    TempFile temp;
    {
        CFile out;
        out.Open(temp.Path().c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        write(ar);
    }
    return ReadFileBytes(temp.Path());
}

// What read(CArchive&) returns reading the bytes from a class library file.
template <class READ>
auto ReadArchived(const Bytes& bytes, READ read)
{
    TempFile temp;
    WriteFileBytes(temp.Path(), bytes);
    CFile in;
    in.Open(temp.Path().c_str(), CFile::modeRead);
    CArchive ar(&in, CArchive::load);
    return read(ar);
}

} // namespace testkit
