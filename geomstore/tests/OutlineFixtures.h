#pragma once
// Rings kept as text fixtures in tests/data/outline (or another folder of
// tests/data): "R n" starts a ring of n figures, each line a figure (type,
// p0 to p3 as x y pairs, flag), in millimetres; and the ring files of
// tests/data/engraving, of points.
#include <geomstore/RingArray.h>

#include "OutlineGeometry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace outlinefixtures {

inline bool LoadRings(CRingArray& rings, const char* name, const char* folder = "outline")
{
    std::ifstream in(std::string(VX_TEST_DIR) + "/tests/data/" + folder + "/" + name);
    if (!in)
        return false;
    std::string line;
    CFigureArray ring;
    int left = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string head;
        fields >> head;
        if (head == "R") {
            fields >> left;
            ring.RemoveAll();
            continue;
        }
        if (left <= 0)
            continue;
        tagFIGURE fig;
        fig.nType = static_cast<short>(std::stoi(head));
        fields >> fig.p0.x >> fig.p0.y >> fig.p1.x >> fig.p1.y >> fig.p2.x >> fig.p2.y >> fig.p3.x >> fig.p3.y >>
            fig.nDirect;
        ring.Add(fig);
        if (--left == 0)
            rings.AddNewRing(ring);
    }
    return rings.GetRingNumbers() > 0;
}

// A ring file of tests/data/engraving: one "x y" point a line, rings apart
// by an empty line, each closed by its first point again.
inline bool LoadPointRings(CRingArray& rings, const char* name)
{
    std::ifstream in(std::string(VX_TEST_DIR) + "/tests/data/engraving/" + name);
    std::vector<CDPoint> ring;
    std::string line;
    const auto close = [&]() {
        if (ring.size() > 3)
            outlinegeometry::AddPoly(rings, std::vector<CDPoint>(ring.begin(), ring.end() - 1));
        ring.clear();
    };
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double x = 0;
        double y = 0;
        if (fields >> x >> y)
            ring.push_back(CDPoint(x, y));
        else
            close();
    }
    close();
    return rings.GetRingNumbers() > 0;
}

} // namespace outlinefixtures
