#pragma once
// The 3D polylines of a DXF file's entities read back as their vertices, in
// the order the file gives them: group codes and values two lines at a time,
// each VERTEX adding its point (codes 10, 20, 30) to the POLYLINE it follows.
#include <geomath/DPoint.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace dxfreader {

typedef std::vector<C3DDPoint> Polyline;

inline std::vector<Polyline> Polylines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    std::vector<Polyline> polylines;
    std::string entity;
    C3DDPoint vertex;
    auto endEntity = [&] {
        if (entity == "VERTEX" && !polylines.empty())
            polylines.back().push_back(vertex);
    };
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::atoi(lines[i].c_str());
        const double value = std::atof(lines[i + 1].c_str());
        if (code == 0) {
            endEntity();
            entity = lines[i + 1];
            if (entity == "POLYLINE")
                polylines.emplace_back();
        } else if (code == 10) {
            vertex.x = value;
        } else if (code == 20) {
            vertex.y = value;
        } else if (code == 30) {
            vertex.z = value;
        }
    }
    return polylines;
}

} // namespace dxfreader
