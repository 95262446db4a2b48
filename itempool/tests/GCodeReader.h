#pragma once
// A G-code file read back as an interpreter reads it: modal motion and
// position, straight moves and arcs in the XY plane with their centre given
// from the start (I, J), the feed rate, and the end of the program. What a
// standard interpreter refuses is reported as an error.
#include <geomath/DPoint.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace gcodereader {

struct Move {
    int nMotion;  // 0 rapid, 1 feed, 2 clockwise arc, 3 counter-clockwise arc
    C3DDPoint from;
    C3DDPoint to;
    CDPoint centre;
};

struct Program {
    std::vector<Move> moves;
    std::string error;  // empty when the interpreter runs the file to its end
    bool bEnded = false;
};

// A start and an end whose distances from the centre differ by more than
// this are refused, as a standard interpreter refuses such an arc.
const double ARC_RADIUS_MISMATCH = 0.002;

inline Program Read(const std::string& text)
{
    Program program;
    C3DDPoint at(0, 0, 0);
    int nMotion = -1;
    double feed = 0.0;
    size_t pos = 0;
    while (pos < text.size() && program.error.empty()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (program.bEnded) {
            if (line.find_first_not_of(" \r\t") != std::string::npos)
                program.error = "text after the end of the program";
            continue;
        }
        std::map<char, double> words;
        int nLineMotion = -1;
        for (size_t i = 0; i < line.size();) {
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
            if (!std::isalpha(static_cast<unsigned char>(letter))) {
                ++i;
                continue;
            }
            char* pEnd = nullptr;
            const double value = std::strtod(line.c_str() + i + 1, &pEnd);
            i = static_cast<size_t>(pEnd - line.c_str());
            if (letter == 'G')
                nLineMotion = static_cast<int>(value);
            else if (letter == 'M' && (value == 2 || value == 30))
                program.bEnded = true;
            else
                words[letter] = value;
        }
        if (words.count('F'))
            feed = words['F'];
        if (nLineMotion >= 0)
            nMotion = nLineMotion;
        if (!words.count('X') && !words.count('Y') && !words.count('Z'))
            continue;
        if (nMotion < 0) {
            program.error = "a move without a motion mode";
            break;
        }
        Move move = {nMotion, at, at, CDPoint()};
        move.to.x = words.count('X') ? words['X'] : at.x;
        move.to.y = words.count('Y') ? words['Y'] : at.y;
        move.to.z = words.count('Z') ? words['Z'] : at.z;
        if (nMotion != 0 && feed <= 0) {
            program.error = "G" + std::to_string(nMotion) + " with zero feed rate";
            break;
        }
        if (nMotion == 2 || nMotion == 3) {
            move.centre = CDPoint(at.x + words['I'], at.y + words['J']);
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
