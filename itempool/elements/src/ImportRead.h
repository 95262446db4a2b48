#pragma once
// What the importers share: the whole file as bytes or its commands block by
// block, and its numbers.
#include "ImportGate.h"

#include <itempool/ImportFiles.h>

#include <classlib/File.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace importread {

// The file opened for reading, and its length; false when it cannot be
// opened or is too long to read.
inline bool OpenForReading(CFile& file, const char* path, size_t& length)
{
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    const DWORD bytes = file.GetLength();
    length = bytes;
    return bytes <= 0x7fffffffu;
}

// False when the file cannot be opened or read whole.
inline bool ReadWholeFile(const char* path, std::string& bytes)
{
    CFile file;
    size_t length = 0;
    if (!OpenForReading(file, path, length))
        return false;
    bytes.resize(length);
    return length == 0 || file.Read(&bytes[0], static_cast<UINT>(length)) == length;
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

// Every letter of buffer[nAt, nEnd) starts a command, handed to the reader
// with the buffer, its position and the end; other characters are passed
// over. False when a reader answers 0, nAt then at its letter.
template <class COMMAND>
bool WalkCommands(char* buffer, int& nAt, int nEnd, COMMAND& command)
{
    while (nAt < nEnd) {
        if (!IsLetter(buffer[nAt])) {
            ++nAt;
            continue;
        }
        if (!command(buffer, nAt, nEnd))
            return false;
    }
    return true;
}

// The commands of the text; a reader answering 0 ends the walk.
template <class COMMAND>
void ForEachCommand(std::string& text, COMMAND command)
{
    int at = 0;
    WalkCommands(&text[0], at, static_cast<int>(text.size()), command);
}

// A file read block by block for a walk over its commands: the bytes of an
// unfinished command stay at the front of the buffer and more of the file
// comes behind them, and after the file the text given. The buffer grows
// only for a command longer than it.
class CommandBlocks {
public:
    // False when the file cannot be opened.
    bool Open(const char* path)
    {
        if (!OpenForReading(m_file, path, m_nLeft))
            return false;
        m_buffer.resize(std::min(kBlock, m_nLeft + 1));
        return true;
    }

    char* Data() { return m_buffer.data(); }
    int Filled() const { return static_cast<int>(m_nFill); }
    bool Ended() const { return m_bEnded; }

    // Keeps the bytes from nFrom on and puts the next block behind them, or
    // the text given once the file has all come; false when it cannot be read.
    bool Next(size_t nFrom, const char* pszAfter)
    {
        m_nFill -= nFrom;
        std::memmove(m_buffer.data(), m_buffer.data() + nFrom, m_nFill);
        if (m_nLeft == 0)
            return Append(pszAfter, std::strlen(pszAfter));
        if (m_nFill == m_buffer.size())
            m_buffer.resize(m_buffer.size() * 2);
        const size_t nRead = std::min(m_nLeft, m_buffer.size() - m_nFill);
        if (m_file.Read(m_buffer.data() + m_nFill, static_cast<UINT>(nRead)) != nRead)
            return false;
        m_nFill += nRead;
        m_nLeft -= nRead;
        return true;
    }

private:
    static constexpr size_t kBlock = 65536;

    bool Append(const char* pszText, size_t nBytes)
    {
        m_buffer.resize(std::max(m_buffer.size(), m_nFill + nBytes));
        std::memcpy(m_buffer.data() + m_nFill, pszText, nBytes);
        m_nFill += nBytes;
        m_bEnded = true;
        return true;
    }

    CFile m_file;
    size_t m_nLeft = 0;
    std::vector<char> m_buffer;
    size_t m_nFill = 0;
    bool m_bEnded = false;
};

// The commands of the file followed by the text given, walked as
// ForEachCommand walks them without holding the whole file: a command that
// runs past what has come of it is begun again once more has (a reader
// answering 0 has changed nothing). False when the file cannot be opened or
// read whole.
template <class COMMAND>
bool ForEachCommandInFile(const char* path, const char* pszAfter, COMMAND command)
{
    CommandBlocks blocks;
    if (!blocks.Open(path))
        return false;
    for (;;) {
        int at = 0;
        const bool bWalked = WalkCommands(blocks.Data(), at, blocks.Filled(), command);
        if (blocks.Ended())
            return true;
        if (!blocks.Next(static_cast<size_t>(bWalked ? blocks.Filled() : at), pszAfter))
            return false;
    }
}

// A decimal number read digit by digit: its first 18 significant digits
// whole, the power of ten they are scaled by, and whether the point has come.
// Digits past the 18th only scale it, so that a number of hundreds of digits
// is the number written (a long fraction 1.000...01 is 1, not infinity over
// infinity); one beyond the doubles is infinite, never a number that is none.
class DecimalNumber {
public:
    // False for a second point, which ends the number.
    bool Point()
    {
        if (m_bFraction)
            return false;
        m_bFraction = true;
        return true;
    }
    void Digit(char c)
    {
        if (m_nMantissa < kKeptBelow) {
            m_nMantissa = m_nMantissa * 10 + (c - '0');
            if (m_bFraction && m_nExponent > -kFarthest)
                --m_nExponent;
        } else if (!m_bFraction && m_nExponent < kFarthest) {
            ++m_nExponent;
        }
    }
    double Value() const
    {
        const double mantissa = static_cast<double>(m_nMantissa);
        if (m_nExponent == 0)
            return mantissa;
        return m_nExponent > 0 ? mantissa * PowerOfTen(m_nExponent) : mantissa / PowerOfTen(-m_nExponent);
    }

private:
    static constexpr long long kKeptBelow = 100000000000000000ll;
    // Past this power of ten every number is 0 or infinite.
    static constexpr int kFarthest = 400;

    // Exact up to 10^22, as the scale of a short fraction must be.
    static double PowerOfTen(int n)
    {
        static const double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const int nExact = static_cast<int>(sizeof(kExact) / sizeof(kExact[0])) - 1;
        double power = kExact[n < nExact ? n : nExact];
        for (int i = nExact; i < n; ++i)
            power *= 10.0;
        return power;
    }

    long long m_nMantissa = 0;
    int m_nExponent = 0;
    bool m_bFraction = false;
};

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
            DecimalNumber number;
            for (; nPos < nEnd && (IsDigit(buffer[nPos]) || (buffer[nPos] == '.' && number.Point())); ++nPos) {
                if (IsDigit(buffer[nPos]))
                    number.Digit(buffer[nPos]);
            }
            if (nPos >= nEnd)
                return false;
            numbers.push_back(negative ? -number.Value() : number.Value());
            continue;
        }
        if (!negative)
            ++nPos;
    }
    return false;
}

// A label runs to this character until the file sets another.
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

// The two letters of the plotter command at nPos, as the left-out message names it.
inline std::string PlotCommandName(const char* buffer, int nPos)
{
    return std::string{Upper(buffer[nPos]), Upper(buffer[nPos + 1])};
}

// What ReadPlotCommand found at its position.
enum PlotRead {
    kPlotMoreData = 0,   // the data ends inside the command
    kPlotPassedOver = 1, // a command that draws nothing, passed over
    kPlotPen = 2,        // PU, PD, PA or PR
    kPlotArc = 3,        // CI, AA or AR
    kPlotDrawing = 4,    // a command that draws, which neither importer reads
};

// CI, AA or AR: the circles and arcs the outline importer draws.
inline bool IsPlotArc(char first, char second)
{
    return (first == 'C' && second == 'I') || (first == 'A' && (second == 'A' || second == 'R'));
}

// The commands that draw which the importers pass over: three-point arcs,
// rectangles and wedges edged or filled, Bezier curves, labels and encoded
// polylines.
inline bool DrawsUnread(char first, char second)
{
    static const char* const kNames[] = {"AT", "RT", "EA", "ER", "RA", "RR", "EW", "WG", "BZ", "BR", "LB", "PE"};
    for (const char* name : kNames) {
        if (name[0] == first && name[1] == second)
            return true;
    }
    return false;
}

// DT at nPos: the character right after it ends labels from now on, ";"
// there bringing back the first one; its mode flag is passed over.
inline PlotRead ReadLabelEnd(const char* buffer, int& nPos, int nEnd, std::vector<double>& numbers,
                             char& labelEnd)
{
    if (nEnd - nPos < 3)
        return kPlotMoreData;
    const char terminator = buffer[nPos + 2];
    int at = nPos + 3;
    if (terminator != ';' && !ReadPlotNumbers(buffer, at, nEnd, numbers))
        return kPlotMoreData;
    labelEnd = terminator == ';' ? kLabelEnd : terminator;
    nPos = at;
    return kPlotPassedOver;
}

// One plotter command at nPos, as both plotter importers read it: PU, PD,
// PA and PR set the pen and the coordinate mode and leave their numbers in
// numbers, as CI, AA and AR leave theirs, and the other commands that draw
// theirs; a label and encoded polyline data are passed over to their ends,
// DT sets where labels end, and any other command is passed over by its two
// letters.
inline PlotRead ReadPlotCommand(const char* buffer, int& nPos, int nEnd, std::vector<double>& numbers, int& bRelative,
                                int& bPenDown, int& bFirstPoint, char& labelEnd)
{
    if (nEnd - nPos < 2)
        return kPlotMoreData;
    const char first = Upper(buffer[nPos]);
    const char second = Upper(buffer[nPos + 1]);
    if (first == 'L' && second == 'B')
        return SkipPastTerminator(buffer, nPos, nEnd, labelEnd) ? kPlotDrawing : kPlotMoreData;
    if (first == 'P' && second == 'E')
        return SkipPastTerminator(buffer, nPos, nEnd, kEncodedEnd) ? kPlotDrawing : kPlotMoreData;
    if (first == 'D' && second == 'T')
        return ReadLabelEnd(buffer, nPos, nEnd, numbers, labelEnd);
    const bool bPen = first == 'P' && (second == 'U' || second == 'D' || second == 'A' || second == 'R');
    const bool bArc = IsPlotArc(first, second);
    const bool bDrawing = DrawsUnread(first, second);
    if (!bPen && !bArc && !bDrawing) {
        nPos += IsLetter(second) ? 2 : 1;
        return kPlotPassedOver;
    }
    int at = nPos + 2;
    if (!ReadPlotNumbers(buffer, at, nEnd, numbers))
        return kPlotMoreData;
    nPos = at;
    if (bArc)
        return kPlotArc;
    if (bDrawing)
        return kPlotDrawing;
    if (second == 'U') {
        bPenDown = 0;
        bFirstPoint = 1;
    } else if (second == 'D') {
        bPenDown = 1;
    } else {
        bRelative = second == 'R';
    }
    return kPlotPen;
}

// Whether a command of those the importers pass over takes the pen elsewhere.
inline bool MovesPen(const std::string& name)
{
    return name == "AT" || name == "RT" || name == "BZ" || name == "BR" || name == "LB" || name == "PE";
}

// A walk of a plotter file that stopped inside a command stopped in a label
// without its terminator, which runs to the file's end: it is counted.
inline void CountUnendedLabel(importgate::Gate& gate, bool bUnended)
{
    if (bUnended)
        gate.LeaveOut("LB");
}

// Names the commands the reader takes when it passed over one that draws.
inline void TellPlotReads(tagIMPORTSKIPPED& skipped, const char* pszReads, bool bArcsRead)
{
    for (INT_PTR i = 0; i < skipped.kinds.GetSize(); ++i) {
        const CString& kind = skipped.kinds[i];
        if (kind.GetLength() != 2)
            continue;
        const char first = kind[0], second = kind[1];
        if (DrawsUnread(first, second) || (IsPlotArc(first, second) && !bArcsRead)) {
            skipped.readsOnly = pszReads;
            return;
        }
    }
}

} // namespace importread
