#pragma once
// What the importers share: the whole file as bytes, and its numbers.
#include <classlib/File.h>

#include <string>

namespace importread {

// False when the file cannot be opened or read whole.
inline bool ReadWholeFile(const char* path, std::string& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    const DWORD length = file.GetLength();
    if (length > 0x7fffffffu)
        return false;
    bytes.resize(static_cast<size_t>(length));
    return length == 0 || file.Read(&bytes[0], static_cast<UINT>(length)) == static_cast<UINT>(length);
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace importread
