#pragma once
// Reading texts and files with the importers, with what each left out.
#include <itempool/GraveRecords.h>
#include <itempool/ImportFiles.h>

#include <testkit/GoldenBytes.h>
#include <testkit/ScratchFile.h>

#include <cstdio>
#include <string>
#include <vector>

namespace importreads {

// "KIND count" for each kind left out, in the order the reader tells them.
inline std::vector<std::string> LeftOut(const tagIMPORTSKIPPED& skipped)
{
    std::vector<std::string> lines;
    for (INT_PTR i = 0; i < skipped.kinds.GetSize() && i < skipped.counts.GetSize(); ++i)
        lines.push_back(std::string(skipped.kinds[i]) + " " + std::to_string(skipped.counts[i]));
    return lines;
}

// The points as "(x,y,z)" one after another.
inline std::string PointsText(const std::vector<C3DDPoint>& points)
{
    std::string text;
    for (const C3DDPoint& p : points) {
        char one[96];
        snprintf(one, sizeof(one), "(%g,%g,%g)", p.x, p.y, p.z);
        text += one;
    }
    return text;
}

struct Paths {
    int result = 0;
    std::vector<int> counts;
    std::vector<C3DDPoint> points;
    std::vector<std::string> skipped;
};

// The tool paths that the reader makes of the file, and what it left out.
template <class READ>
Paths ReadToolPathFile(const std::string& file, READ read)
{
    tagGRAVEDATA data;
    CString path(file.c_str());
    tagIMPORTSKIPPED skipped;
    Paths paths;
    paths.result = read(&data, path, skipped);
    for (INT_PTR i = 0; i < data.PathCounts.GetSize(); ++i)
        paths.counts.push_back(data.PathCounts[i]);
    for (INT_PTR i = 0; i < data.PathPoints.GetSize(); ++i)
        paths.points.push_back(data.PathPoints[i]);
    paths.skipped = LeftOut(skipped);
    return paths;
}

template <class READ>
Paths ReadToolPathText(const std::string& text, READ read)
{
    testkit::TempFile file;
    testkit::WriteFileBytes(file.Path(), testkit::Bytes(text.begin(), text.end()));
    return ReadToolPathFile(file.Path(), read);
}

inline Paths ReadGCodeFile(const std::string& file, int millimetres = 1)
{
    return ReadToolPathFile(file, [&](tagGRAVEDATA* pData, CString& path, tagIMPORTSKIPPED& skipped) {
        return Get3DGCode(pData, path, millimetres, skipped);
    });
}

inline Paths ReadGCodeText(const std::string& text, int millimetres = 1)
{
    return ReadToolPathText(text, [&](tagGRAVEDATA* pData, CString& path, tagIMPORTSKIPPED& skipped) {
        return Get3DGCode(pData, path, millimetres, skipped);
    });
}

inline Paths Read3DPltText(const std::string& text)
{
    return ReadToolPathText(text, [](tagGRAVEDATA* pData, CString& path, tagIMPORTSKIPPED& skipped) {
        return Get3DPlt(pData, path, skipped);
    });
}

} // namespace importreads
