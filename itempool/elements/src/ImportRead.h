#pragma once
// What the importers share: the whole file as bytes, and its numbers.
#include <classlib/File.h>

#include <cstring>
#include <string>
#include <vector>

namespace importread {

// False when the file cannot be opened or read whole. The text to append
// after the file's bytes goes into the same allocation.
inline bool ReadWholeFile(const char* path, std::string& bytes, const char* pszAfter = "")
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    const DWORD length = file.GetLength();
    if (length > 0x7fffffffu)
        return false;
    const size_t nAfter = std::strlen(pszAfter);
    bytes.resize(static_cast<size_t>(length) + nAfter);
    std::memcpy(&bytes[length], pszAfter, nAfter);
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

// Every letter of the text starts a command, handed to the reader with the
// text, its position and its end; other characters are passed over. A
// reader answering 0 ends the walk.
template <class COMMAND>
void ForEachCommand(std::string& text, COMMAND command)
{
    const int end = static_cast<int>(text.size());
    for (int at = 0; at < end;) {
        if (!IsLetter(text[at])) {
            ++at;
            continue;
        }
        if (!command(&text[0], at, end))
            return;
    }
}

// The numbers of one command up to its end: the next letter or ";". False
// when the data ends first.
inline bool ReadPlotNumbers(const char* buffer, int& nPos, int nEnd, std::vector<double>& numbers)
{
    while (nPos < nEnd) {
        const char c = buffer[nPos];
        if (IsLetter(c) || c == ';')
            return true;
        const bool negative = c == '-';
        if (negative || c == '+')
            ++nPos;
        if (nPos < nEnd && (IsDigit(buffer[nPos]) || buffer[nPos] == '.')) {
            double value = 0.0, scale = 0.0;
            for (; nPos < nEnd && (IsDigit(buffer[nPos]) || (buffer[nPos] == '.' && scale == 0.0));
                 ++nPos) {
                if (buffer[nPos] == '.') {
                    scale = 1.0;
                    continue;
                }
                value = value * 10.0 + (buffer[nPos] - '0');
                if (scale != 0.0)
                    scale *= 10.0;
            }
            if (nPos >= nEnd)
                return false;
            numbers.push_back((negative ? -value : value) / (scale != 0.0 ? scale : 1.0));
            continue;
        }
        if (!negative)
            ++nPos;
    }
    return false;
}

// A label runs to this character.
const char kLabelEnd = 3;
// Encoded polyline data runs to this one: its letters are the digits of its
// numbers, not commands.
const char kEncodedEnd = ';';

// Passes over the command at nPos up to and with its terminator; false when
// the data ends first.
inline bool SkipPastTerminator(const char* buffer, int& nPos, int nEnd, char terminator)
{
    const void* stop = std::memchr(buffer + nPos, terminator, static_cast<size_t>(nEnd - nPos));
    if (stop == nullptr)
        return false;
    nPos = static_cast<int>(static_cast<const char*>(stop) - buffer) + 1;
    return true;
}

// One plotter command at nPos, as both plotter importers read it: PU, PD,
// PA and PR set the pen and the coordinate mode and leave their numbers in
// numbers (answer 2); a label and encoded polyline data are passed over to
// their ends and any other command to its next letter (answer 1); 0 when the
// data ends inside the command.
inline int ReadPlotCommand(const char* buffer, int& nPos, int nEnd, std::vector<double>& numbers, int& bRelative,
                           int& bPenDown, int& bFirstPoint)
{
    if (nEnd - nPos < 2)
        return 0;
    const char first = Upper(buffer[nPos]);
    const char second = Upper(buffer[nPos + 1]);
    if (first == 'L' && second == 'B')
        return SkipPastTerminator(buffer, nPos, nEnd, kLabelEnd) ? 1 : 0;
    if (first == 'P' && second == 'E')
        return SkipPastTerminator(buffer, nPos, nEnd, kEncodedEnd) ? 1 : 0;
    if (first != 'P' || (second != 'U' && second != 'D' && second != 'A' && second != 'R')) {
        nPos += first == 'P' ? 2 : 1;
        return 1;
    }
    int at = nPos + 2;
    if (!ReadPlotNumbers(buffer, at, nEnd, numbers))
        return 0;
    nPos = at;
    if (second == 'U') {
        bPenDown = 0;
        bFirstPoint = 1;
    } else if (second == 'D') {
        bPenDown = 1;
    } else {
        bRelative = second == 'R';
    }
    return 2;
}

} // namespace importread
