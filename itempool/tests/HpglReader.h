#pragma once
// An HPGL file read back as a plotter or an engraver with the three-axis
// extension reads it: two-letter instructions ended by ";" or the next
// letter, the pen's state and the absolute or relative mode kept from one
// instruction to the next, and every point given to PU, PD, PA or PR a move
// from where the tool stands, in plotter units. After ZZ1 a point has three
// numbers, x, y and z. What such a reader does not know is reported as an
// error.
#include <geomath/DPoint.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace hpglreader {

struct Move {
    bool bPenDown;
    C3DDPoint from;
    C3DDPoint to;
};

struct Plot {
    std::vector<Move> moves;
    std::string error;  // empty when the whole file was read
};

namespace reading {

// The instructions that move or set up the pen; the others a file may hold
// set what this reader does not follow (pens, widths, speeds).
const char* const SET_UP[] = {"SP", "SF", "VS", "LT", "WU", "PW"};

struct State {
    C3DDPoint at;
    bool bPenDown = false;
    bool bRelative = false;
    int nAxes = 2;
};

// The numbers after the instruction, up to its end; false when something
// else stands there.
inline bool ReadNumbers(const std::string& text, size_t& i, std::vector<double>& numbers)
{
    while (i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i])) && text[i] != ';') {
        const char c = text[i];
        if (c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t') {
            ++i;
            continue;
        }
        char* pEnd = nullptr;
        numbers.push_back(std::strtod(text.c_str() + i, &pEnd));
        if (pEnd == text.c_str() + i)
            return false;
        i = static_cast<size_t>(pEnd - text.c_str());
    }
    return true;
}

// Moves through the points the numbers give; false when they do not make whole points.
inline bool MoveThrough(State& state, const std::vector<double>& numbers, std::vector<Move>& moves)
{
    if (numbers.size() % state.nAxes != 0)
        return false;
    for (size_t k = 0; k < numbers.size(); k += state.nAxes) {
        C3DDPoint to(numbers[k], numbers[k + 1], state.nAxes == 3 ? numbers[k + 2] : 0.0);
        if (state.bRelative)
            to = state.at + to;
        else if (state.nAxes == 2)
            to.z = state.at.z;
        moves.push_back({state.bPenDown, state.at, to});
        state.at = to;
    }
    return true;
}

} // namespace reading

// The file read from the point where the tool stands.
inline Plot Read(const std::string& text, const C3DDPoint& start)
{
    using namespace reading;
    Plot plot;
    State state;
    state.at = start;
    for (size_t i = 0; i < text.size() && plot.error.empty();) {
        if (!std::isalpha(static_cast<unsigned char>(text[i]))) {
            if (text[i] != ';' && !std::isspace(static_cast<unsigned char>(text[i])))
                plot.error = std::string("bad character ") + text[i];
            ++i;
            continue;
        }
        if (i + 1 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
            plot.error = "an instruction cut short";
            break;
        }
        const std::string name = {static_cast<char>(std::toupper(text[i])), static_cast<char>(std::toupper(text[i + 1]))};
        i += 2;
        std::vector<double> numbers;
        if (!ReadNumbers(text, i, numbers)) {
            plot.error = name + " with a bad number";
            break;
        }
        bool bKnown = true;
        if (name == "IN") {
            state.bPenDown = false;
            state.bRelative = false;
            state.nAxes = 2;
        } else if (name == "ZZ") {
            state.nAxes = !numbers.empty() && numbers[0] == 1 ? 3 : 2;
        } else if (name == "PU" || name == "PD" || name == "PA" || name == "PR") {
            if (name == "PU" || name == "PD")
                state.bPenDown = name == "PD";
            else
                state.bRelative = name == "PR";
            if (!MoveThrough(state, numbers, plot.moves))
                plot.error = name + " without whole points";
        } else {
            bKnown = false;
            for (const char* pszName : SET_UP)
                bKnown = bKnown || name == pszName;
        }
        if (!bKnown)
            plot.error = "unknown instruction " + name;
    }
    return plot;
}

} // namespace hpglreader
