#pragma once
// Rings kept as text fixtures in tests/data/outline (or another folder of
// tests/data): "R n" starts a ring of n figures, each line a figure (type,
// p0 to p3 as x y pairs, flag), in millimetres.
#include <geomstore/RingArray.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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

} // namespace outlinefixtures
