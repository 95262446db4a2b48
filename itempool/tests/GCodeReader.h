#pragma once
// A G-code file read back as a standard interpreter (LinuxCNC's) reads it:
// each line's words checked against the words and modal groups it knows,
// the modal state (units, distance mode, feed mode and rate, spindle) kept
// from line to line and taken in its order of execution, straight moves and
// arcs in the XY plane with their centre given from the start (I, J), and
// the end of the program. What that interpreter refuses is reported as an
// error, and so is what this reader does not run.
#include <geomath/DPoint.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace gcodereader {

// The modal state a move runs under; a mode no word has set yet is 0.
struct Modes {
    int nUnits = 0;     // 20 inches, 21 millimetres
    int nDistance = 0;  // 90 absolute, 91 incremental
    int nFeedMode = 94; // 93 inverse time, 94 units a minute, 95 units a revolution
    double dFeed = 0.0;
    int nSpindle = 5;   // 3 clockwise, 4 counter-clockwise, 5 stopped
    double dSpeed = 0.0;
};

struct Move {
    int nMotion;  // 0 rapid, 1 feed, 2 clockwise arc, 3 counter-clockwise arc
    C3DDPoint from;
    C3DDPoint to;
    CDPoint centre;
    Modes modes;
};

struct Program {
    std::vector<Move> moves;
    std::string error;  // empty when the interpreter runs the file to its end
    bool bEnded = false;
    int nEnd = 0;       // the end word, M2 or M30
    Modes atEnd;        // the state the end word finds
};

// A start and an end whose distances from the centre differ by more than
// this are refused, as a standard interpreter refuses such an arc.
const double ARC_RADIUS_MISMATCH = 0.002;

namespace reading {

// The modal groups of the G and M words read, by the interpreter's numbers;
// a G word's code is its number times ten (G90.1 is 901).
const int GROUP_NONMODAL = 0;
const int GROUP_MOTION = 1;
const int GROUP_DISTANCE = 3;
const int GROUP_ARC_DISTANCE = 4;
const int GROUP_FEED_MODE = 5;
const int GROUP_UNITS = 6;
const int GROUP_STOPPING = 4;
const int GROUP_TOOL_CHANGE = 6;
const int GROUP_SPINDLE = 7;
const int GROUP_COOLANT = 8;
const int GROUP_OVERRIDES = 9;

struct ModalWord {
    int nCode;
    int nGroup;
};

const ModalWord G_WORDS[] = {
    {0, GROUP_MOTION},        {10, GROUP_MOTION},       {20, GROUP_MOTION},       {30, GROUP_MOTION},
    {800, GROUP_MOTION},      {40, GROUP_NONMODAL},     {170, 2},                 {180, 2},
    {190, 2},                 {200, GROUP_UNITS},       {210, GROUP_UNITS},       {400, 7},
    {490, 8},                 {540, 12},                {550, 12},                {560, 12},
    {570, 12},                {580, 12},                {590, 12},                {610, 13},
    {611, 13},                {640, 13},                {900, GROUP_DISTANCE},    {910, GROUP_DISTANCE},
    {901, GROUP_ARC_DISTANCE}, {911, GROUP_ARC_DISTANCE}, {930, GROUP_FEED_MODE},  {940, GROUP_FEED_MODE},
    {950, GROUP_FEED_MODE},   {960, 14},                {970, 14},                {980, 10},
    {990, 10},
};

const ModalWord M_WORDS[] = {
    {0, GROUP_STOPPING},  {1, GROUP_STOPPING},  {2, GROUP_STOPPING},  {30, GROUP_STOPPING},
    {3, GROUP_SPINDLE},   {4, GROUP_SPINDLE},   {5, GROUP_SPINDLE},   {6, GROUP_TOOL_CHANGE},
    {7, GROUP_COOLANT},   {8, GROUP_COOLANT},   {9, GROUP_COOLANT},   {48, GROUP_OVERRIDES},
    {49, GROUP_OVERRIDES},
};

// The letters of the words that take a number; O words (subroutines) and E
// words are not read.
const char VALUE_LETTERS[] = "ABCDFHIJKLNPQRSTUVWXYZ";

// One line's words: its G and M words by their modal group, the others by
// their letter.
struct Line {
    std::map<int, int> gByGroup;
    std::map<int, int> mByGroup;
    std::map<char, double> values;
};

template <size_t N>
int GroupOf(const ModalWord (&words)[N], int nCode)
{
    for (const ModalWord& word : words) {
        if (word.nCode == nCode)
            return word.nGroup;
    }
    return -1;
}

// The line without its comments: "(...)" and what follows ";".
inline std::string WithoutComments(const std::string& line, std::string& error)
{
    std::string text;
    bool bInComment = false;
    for (char c : line) {
        if (bInComment) {
            bInComment = c != ')';
            continue;
        }
        if (c == ';')
            break;
        if (c == '(')
            bInComment = true;
        else
            text += c;
    }
    if (bInComment)
        error = "a comment left open";
    return text;
}

inline std::string WordName(char letter, double value)
{
    char name[32];
    snprintf(name, sizeof name, "%c%g", letter, value);
    return name;
}

// Takes one word into the line; false with the error when the interpreter
// refuses it.
inline bool TakeWord(Line& line, char letter, double value, std::string& error)
{
    if (letter == 'G' || letter == 'M') {
        const int nCode = letter == 'G' ? static_cast<int>(std::lround(value * 10)) : static_cast<int>(std::lround(value));
        const int nGroup = letter == 'G' ? GroupOf(G_WORDS, nCode) : GroupOf(M_WORDS, nCode);
        std::map<int, int>& byGroup = letter == 'G' ? line.gByGroup : line.mByGroup;
        if (nGroup < 0)
            error = "unknown word " + WordName(letter, value);
        else if (byGroup.count(nGroup))
            error = std::string("two ") + letter + " words of one modal group";
        byGroup[nGroup] = nCode;
        return error.empty();
    }
    if (std::string(VALUE_LETTERS).find(letter) == std::string::npos)
        error = "unknown word " + WordName(letter, value);
    else if (line.values.count(letter))
        error = std::string("two ") + letter + " words on one line";
    line.values[letter] = value;
    return error.empty();
}

// The line's words; false with the error when a word is refused or a
// character is no part of a word.
inline bool ReadWords(const std::string& text, Line& line, std::string& error)
{
    for (size_t i = 0; i < text.size() && error.empty();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c) || (c == '%' && text.find_first_not_of(" \t\r%") == std::string::npos)) {
            ++i;
            continue;
        }
        if (!std::isalpha(c)) {
            error = std::string("bad character ") + text[i];
            break;
        }
        char* pEnd = nullptr;
        const double value = std::strtod(text.c_str() + i + 1, &pEnd);
        if (pEnd == text.c_str() + i + 1) {
            error = std::string("a word without a value: ") + static_cast<char>(std::toupper(c));
            break;
        }
        i = static_cast<size_t>(pEnd - text.c_str());
        TakeWord(line, static_cast<char>(std::toupper(c)), value, error);
    }
    return error.empty();
}

// The code of the line's word of the group, the current one when it has none.
inline int Code(const std::map<int, int>& byGroup, int nGroup, int nCurrent)
{
    const auto found = byGroup.find(nGroup);
    return found != byGroup.end() ? found->second : nCurrent;
}

// The mode the line's G word of the group sets (G94 sets 94), the current
// one when it has none.
inline int GMode(const Line& line, int nGroup, int nCurrent)
{
    const auto found = line.gByGroup.find(nGroup);
    return found != line.gByGroup.end() ? found->second / 10 : nCurrent;
}

} // namespace reading

// The file read from the point where the tool stands.
inline Program Read(const std::string& text, const C3DDPoint& start = C3DDPoint(0, 0, 0))
{
    using namespace reading;
    Program program;
    C3DDPoint at = start;
    Modes modes;
    int nMotion = -1;
    bool bCentreAbsolute = false;
    size_t pos = 0;
    while (pos < text.size() && program.error.empty()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string rawLine = text.substr(pos, end - pos);
        pos = end + 1;
        if (program.bEnded) {
            if (rawLine.find_first_not_of(" \r\t%") != std::string::npos)
                program.error = "text after the end of the program";
            continue;
        }
        Line line;
        const std::string words = WithoutComments(rawLine, program.error);
        if (!program.error.empty() || !ReadWords(words, line, program.error))
            break;
        // The interpreter's order of execution: feed mode, feed, speed,
        // spindle, units, distance modes, motion, stop.
        modes.nFeedMode = GMode(line, GROUP_FEED_MODE, modes.nFeedMode);
        if (line.values.count('F'))
            modes.dFeed = line.values['F'];
        if (line.values.count('S'))
            modes.dSpeed = line.values['S'];
        modes.nSpindle = Code(line.mByGroup, GROUP_SPINDLE, modes.nSpindle);
        modes.nUnits = GMode(line, GROUP_UNITS, modes.nUnits);
        modes.nDistance = GMode(line, GROUP_DISTANCE, modes.nDistance);
        bCentreAbsolute = Code(line.gByGroup, GROUP_ARC_DISTANCE, bCentreAbsolute ? 901 : 911) == 901;
        nMotion = GMode(line, GROUP_MOTION, nMotion);
        const int nStop = Code(line.mByGroup, GROUP_STOPPING, -1);
        if (nStop == 2 || nStop == 30) {
            program.bEnded = true;
            program.nEnd = nStop;
            program.atEnd = modes;
        }
        std::map<char, double>& w = line.values;
        if (!w.count('X') && !w.count('Y') && !w.count('Z'))
            continue;
        if (nMotion < 0 || nMotion == 80) {
            program.error = "a move without a motion mode";
            break;
        }
        Move move = {nMotion, at, at, CDPoint(), modes};
        const bool bIncremental = modes.nDistance == 91;
        move.to.x = w.count('X') ? w['X'] + (bIncremental ? at.x : 0.0) : at.x;
        move.to.y = w.count('Y') ? w['Y'] + (bIncremental ? at.y : 0.0) : at.y;
        move.to.z = w.count('Z') ? w['Z'] + (bIncremental ? at.z : 0.0) : at.z;
        if (nMotion != 0 && modes.nFeedMode == 93 && !w.count('F')) {
            program.error = "G" + std::to_string(nMotion) + " in inverse time without an F word";
            break;
        }
        if (nMotion != 0 && modes.nFeedMode != 93 && modes.dFeed <= 0) {
            program.error = "G" + std::to_string(nMotion) + " with zero feed rate";
            break;
        }
        if (nMotion == 2 || nMotion == 3) {
            move.centre = bCentreAbsolute ? CDPoint(w['I'], w['J']) : CDPoint(at.x + w['I'], at.y + w['J']);
            const double r0 = std::hypot(at.x - move.centre.x, at.y - move.centre.y);
            const double r1 = std::hypot(move.to.x - move.centre.x, move.to.y - move.centre.y);
            if (std::fabs(r0 - r1) > ARC_RADIUS_MISMATCH) {
                program.error = "arc radius mismatch";
                break;
            }
        }
        program.moves.push_back(move);
        at = move.to;
    }
    if (program.error.empty() && !program.bEnded)
        program.error = "no program end";
    return program;
}

// The tool's way along the feed moves, arcs in steps of about 0.01 of their
// radius, each path from where the tool comes down to where it goes up.
inline std::vector<std::vector<C3DDPoint>> FeedPaths(const Program& program, double scale)
{
    std::vector<std::vector<C3DDPoint>> paths;
    bool bFeeding = false;
    for (const Move& m : program.moves) {
        if (m.nMotion == 0) {
            bFeeding = false;
            continue;
        }
        if (!bFeeding)
            paths.push_back({m.from * scale});
        bFeeding = true;
        if (m.nMotion == 1) {
            paths.back().push_back(m.to * scale);
            continue;
        }
        const double a0 = std::atan2(m.from.y - m.centre.y, m.from.x - m.centre.x);
        double sweep = std::atan2(m.to.y - m.centre.y, m.to.x - m.centre.x) - a0;
        const double turn = 8 * std::atan(1.0);
        while (m.nMotion == 3 && sweep <= 0)
            sweep += turn;
        while (m.nMotion == 2 && sweep >= 0)
            sweep -= turn;
        const double r = std::hypot(m.from.x - m.centre.x, m.from.y - m.centre.y);
        const int steps = static_cast<int>(std::fabs(sweep) / 0.01) + 1;
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const double a = a0 + sweep * t;
            const C3DDPoint p(m.centre.x + r * std::cos(a), m.centre.y + r * std::sin(a),
                              m.from.z + (m.to.z - m.from.z) * t);
            paths.back().push_back(p * scale);
        }
    }
    return paths;
}

} // namespace gcodereader
