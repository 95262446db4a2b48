#pragma once
// A file that a mutation feed rewrites for each input: readers take it as a
// class library file, read from its start, or open it again by its path.
// Link the test with Classlib.
#include <testkit/GoldenBytes.h>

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

} // namespace testkit
