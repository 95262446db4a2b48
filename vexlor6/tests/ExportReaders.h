#pragma once
// Files the program writes for other programs, read back by the field's own readers: Ghostscript
// for EPS, hp2xx for HPGL and a plain group-code reader for DXF. Each gives the points it draws,
// in millimetres with y upward.
#include <geomath/DPoint.h>

#include <string>
#include <vector>

namespace exportreaders {

struct Drawn {
    std::vector<CDPoint> points;
    // Why the reader gave nothing; empty when it read the file.
    std::string error;
};

// The points of every subpath Ghostscript paints.
Drawn GhostscriptPoints(const std::string& path);
// The points hp2xx draws, from the drawing's own lower-left corner.
Drawn Hp2xxPoints(const std::string& path);
// The vertices of the file's polylines; an error when the file is not a whole DXF file.
Drawn DxfVertexPoints(const std::string& path);

// Whether one of the points lies within the tolerance of the point looked for.
bool HasPoint(const std::vector<CDPoint>& points, CDPoint wanted, double dTolerance);

} // namespace exportreaders
