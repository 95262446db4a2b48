/*
 * Reads the picture language into a PictureSet, one line at a time. ReadPictureSource splits a
 * line into words and options, sends colour and picture lines to ReadHeading and the rest to
 * ReadShape, which adds to the picture last begun. ShapeGeometry turns a shape into plain points,
 * with curves cut into short straight pieces, so the renderer needs to know outlines alone. Names
 * are looked up as lines are read, so colours and used pictures must be defined earlier. Reading
 * stops at the first line that fails, with its reason.
 */
#include "Picture.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace art {
namespace {

const double SOURCE_PI = 3.14159265358979323846;
// Enough pieces that a curve looks round at the largest size a picture is drawn.
const int SOURCE_ELLIPSE_PIECES = 72;
const int SOURCE_CURVE_PIECES = 16;

struct SourceLine {
    std::vector<std::string> words;                 // keyword and plain arguments
    std::map<std::string, std::string> options;     // fill=, stroke=, width=, radius=
};

SourceLine SplitSourceLine(const std::string& line)
{
    SourceLine parsed;
    std::istringstream in(line.substr(0, line.find('#')));
    std::string word;
    while (in >> word) {
        // A word with an equals sign is an option wherever it stands, and a repeated option keeps
        // its last value. "rect 2 1 13 13 fill=red" gives five words and one option.
        const size_t equals = word.find('=');
        if (equals == std::string::npos)
            parsed.words.push_back(word);
        else
            parsed.options[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return parsed;
}

bool ReadNumbers(const std::vector<std::string>& words, size_t first, std::vector<double>& numbers)
{
    for (size_t i = first; i < words.size(); ++i) {
        char* end = nullptr;
        numbers.push_back(std::strtod(words[i].c_str(), &end));
        // The whole word must be a number: "12x" stops at the x and fails, and a word without a
        // number leaves end at its start.
        if (end == words[i].c_str() || *end != '\0')
            return false;
    }
    return true;
}

// Adds pieces + 1 points, both ends included. The sine is subtracted because screen rows grow
// downwards: centre (8, 8), radii 4 and 90 degrees give (8, 4), above the centre. When from is
// greater than to, the points run clockwise.
void AddEllipse(std::vector<Point>& points, double cx, double cy, double rx, double ry, double from, double to, int pieces)
{
    for (int i = 0; i <= pieces; ++i) {
        const double a = (from + (to - from) * i / pieces) * SOURCE_PI / 180.0;
        points.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
}

std::vector<Point> RoundedBox(double l, double t, double r, double b, double radius)
{
    std::vector<Point> points;
    if (radius <= 0)
        return {{l, t}, {r, t}, {r, b}, {l, b}};
    // Four arcs of 18 pieces, 5 degrees each, run clockwise from the right end of the top edge.
    // The straight sides appear where one arc's end joins the next one's start.
    const int quarter = SOURCE_ELLIPSE_PIECES / 4;
    AddEllipse(points, r - radius, t + radius, radius, radius, 90, 0, quarter);
    AddEllipse(points, r - radius, b - radius, radius, radius, 0, -90, quarter);
    AddEllipse(points, l + radius, b - radius, radius, radius, -90, -180, quarter);
    AddEllipse(points, l + radius, t + radius, radius, radius, 180, 90, quarter);
    return points;
}

std::vector<Point> Pairs(const std::vector<double>& n)
{
    std::vector<Point> points;
    for (size_t i = 0; i + 1 < n.size(); i += 2)
        points.push_back({n[i], n[i + 1]});
    return points;
}

// Cubic Bézier pieces share their end points, so i moves on by three. k starts at 1 because the
// piece before already ended at t = 0: 4 points give 17, 7 give 33. p must not be empty.
std::vector<Point> FlattenCurve(const std::vector<Point>& p)
{
    std::vector<Point> points = {p[0]};
    for (size_t i = 0; i + 3 < p.size(); i += 3) {
        for (int k = 1; k <= SOURCE_CURVE_PIECES; ++k) {
            const double t = double(k) / SOURCE_CURVE_PIECES, u = 1 - t;
            points.push_back({u * u * u * p[i].x + 3 * u * u * t * p[i + 1].x + 3 * u * t * t * p[i + 2].x + t * t * t * p[i + 3].x,
                              u * u * u * p[i].y + 3 * u * u * t * p[i + 1].y + 3 * u * t * t * p[i + 2].y + t * t * t * p[i + 3].y});
        }
    }
    return points;
}

// The outline a shape keyword names, in the picture's units, and whether its pen line closes.
bool ShapeGeometry(const std::string& kind, const std::vector<double>& n, Shape& shape, std::string& error)
{
    const auto need = [&](size_t count, bool bPairs) {
        if (n.size() < count || (bPairs && n.size() % 2 != 0)) {
            error = kind + " needs " + (bPairs ? "pairs of numbers" : std::to_string(count) + " numbers");
            return false;
        }
        return true;
    };
    if (kind == "rect" || kind == "band") {
        if (!need(4, false))
            return false;
        // ReadShape puts the radius= option after the four box numbers, which makes it n[4].
        const double radius = n.size() > 4 ? n[4] : 0;
        // The fill reaches half a pixel beyond the outline's centre line so that it covers the
        // border pixels whole: "rect 2 1 13 13" fills 1.5..13.5 by 0.5..13.5. A rounded corner's
        // radius grows by the same half, so fill and outline curve about one centre.
        shape.fill = {RoundedBox(n[0] - 0.5, n[1] - 0.5, n[2] + 0.5, n[3] + 0.5, radius > 0 ? radius + 0.5 : 0)};
        shape.stroke = RoundedBox(n[0], n[1], n[2], n[3], radius);
        shape.bClosedStroke = true;
    } else if (kind == "ellipse") {
        if (!need(4, false))
            return false;
        std::vector<Point> outer;
        AddEllipse(outer, n[0], n[1], n[2] + 0.5, n[3] + 0.5, 0, 360, SOURCE_ELLIPSE_PIECES);
        shape.fill = {outer};
        AddEllipse(shape.stroke, n[0], n[1], n[2], n[3], 0, 360, SOURCE_ELLIPSE_PIECES);
        shape.bClosedStroke = true;
    } else if (kind == "poly" || kind == "line") {
        if (!need(4, true))
            return false;
        shape.stroke = Pairs(n);
        shape.fill = {shape.stroke};
        shape.bClosedStroke = kind == "poly";
    } else if (kind == "curve") {
        // The points are a start plus threes: 8 numbers are 4 points and pass, 12 are 6 points and
        // fail, as 5 % 3 = 2. The message below replaces the one need set.
        if (!need(8, true) || (n.size() / 2 - 1) % 3 != 0) {
            error = "curve needs a start point and three points per piece";
            return false;
        }
        shape.stroke = FlattenCurve(Pairs(n));
        shape.fill = {shape.stroke};
    } else if (kind == "arc" || kind == "pie") {
        if (!need(6, false))
            return false;
        // Starting at the centre lets the closed pen line draw both straight edges of the pie; an
        // arc stays open.
        if (kind == "pie")
            shape.stroke.push_back({n[0], n[1]});
        AddEllipse(shape.stroke, n[0], n[1], n[2], n[3], n[4], n[5], SOURCE_ELLIPSE_PIECES / 2);
        shape.fill = {shape.stroke};
        shape.bClosedStroke = kind == "pie";
    } else {
        error = "unknown keyword " + kind;
        return false;
    }
    return true;
}

bool ReadColour(const PictureSet& set, const std::string& name, Rgba& colour, std::string& error)
{
    const auto found = set.colours.find(name);
    if (found == set.colours.end()) {
        error = "unknown colour " + name;
        return false;
    }
    // The shape gets a copy, so defining the colour anew later leaves earlier shapes as they were.
    colour = found->second;
    return true;
}

bool ReadPaint(const PictureSet& set, const SourceLine& line, Shape& shape, std::string& error)
{
    for (const auto& option : line.options) {
        if (option.first == "fill" && !ReadColour(set, option.second, shape.fillColour, error))
            return false;
        if (option.first == "stroke" && !ReadColour(set, option.second, shape.strokeColour, error))
            return false;
        if (option.first == "width")
            shape.width = std::atof(option.second.c_str());
        // radius is let through here because ReadShape reads it itself.
        if (option.first != "fill" && option.first != "stroke" && option.first != "width" && option.first != "radius") {
            error = "unknown option " + option.first;
            return false;
        }
    }
    // Alpha 0 stands for "not given", since ReadHeading stores colours with alpha 255.
    if (shape.fillColour.a == 0 && shape.strokeColour.a == 0) {
        error = "a shape needs fill= or stroke=";
        return false;
    }
    return true;
}

bool ReadUse(const PictureSet& set, const SourceLine& line, Picture& picture, std::string& error)
{
    const auto found = set.pictures.find(line.words.size() > 1 ? line.words[1] : "");
    std::vector<double> n;
    if (found == set.pictures.end() || !ReadNumbers(line.words, 2, n) || (n.size() != 0 && n.size() != 2)) {
        error = "use needs a picture defined before it and an optional shift";
        return false;
    }
    // The shift is in the units of the picture being read. The used picture's own width and height
    // play no part, so its points are moved but not scaled.
    const double dx = n.empty() ? 0 : n[0], dy = n.empty() ? 0 : n[1];
    for (Shape shape : found->second.shapes) {
        for (Outline& outline : shape.fill)
            for (Point& p : outline)
                p = {p.x + dx, p.y + dy};
        for (Point& p : shape.stroke)
            p = {p.x + dx, p.y + dy};
        picture.shapes.push_back(shape);
    }
    return true;
}

bool ReadShape(const PictureSet& set, const SourceLine& line, Picture& picture, std::string& error)
{
    const std::string& kind = line.words[0];
    if (kind == "use")
        return ReadUse(set, line, picture, error);
    Shape shape;
    std::vector<std::string> words = line.words;
    if (kind == "band") {
        if (words.size() != 7 || !ReadColour(set, words[5], shape.fillColour, error) ||
            !ReadColour(set, words[6], shape.bandTo, error)) {
            // A wrong word count leaves error empty, while ReadColour has already written its own
            // reason. This relies on error being empty on entry, as ReadPictureSource passes it.
            error = error.empty() ? "band needs a box and two colours" : error;
            return false;
        }
        shape.bBand = true;
        // Drops the two colour names, so ReadNumbers below meets the box alone.
        words.resize(5);
    } else if (!ReadPaint(set, line, shape, error)) {
        return false;
    }
    std::vector<double> n;
    if (!ReadNumbers(words, 1, n)) {
        error = kind + " takes numbers";
        return false;
    }
    const auto radius = line.options.find("radius");
    if (radius != line.options.end())
        n.push_back(std::atof(radius->second.c_str()));
    if (!ShapeGeometry(kind, n, shape, error))
        return false;
    picture.shapes.push_back(shape);
    return true;
}

bool ReadHeading(PictureSet& set, const SourceLine& line, Picture*& current, std::string& error)
{
    const std::vector<std::string>& w = line.words;
    std::vector<double> n;
    // A colour line leaves current alone, so it may stand between the shapes of one picture.
    if (w[0] == "colour") {
        if (w.size() != 5 || !ReadNumbers(w, 2, n)) {
            error = "colour needs a name and red, green, blue";
            return false;
        }
        set.colours[w[1]] = {std::uint8_t(n[0]), std::uint8_t(n[1]), std::uint8_t(n[2]), 255};
        return true;
    }
    // RenderPicture divides by both sizes, so neither may be below 1.
    if (w.size() != 4 || !ReadNumbers(w, 2, n) || n[0] < 1 || n[1] < 1) {
        error = "picture needs a name, a width and a height";
        return false;
    }
    // Must come before the [] below, which would return the existing picture and let new shapes
    // join the old ones.
    if (set.pictures.count(w[1]) != 0) {
        error = "picture " + w[1] + " is defined twice";
        return false;
    }
    // A std::map keeps its elements in place, so this pointer stays valid while more pictures are
    // added.
    current = &set.pictures[w[1]];
    current->name = w[1];
    current->width = int(n[0]);
    current->height = int(n[1]);
    set.order.push_back(w[1]);
    return true;
}

} // namespace

bool ReadPictureSource(PictureSet& set, const std::string& text, const std::string& sourceName, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    // Starts as null for each source text, so shapes cannot continue a picture from the source
    // before.
    Picture* current = nullptr;
    for (int number = 1; std::getline(in, line); ++number) {
        const SourceLine parsed = SplitSourceLine(line);
        if (parsed.words.empty())
            continue;
        // Fresh for each line; ReadShape tells by its being empty whether a reason was already
        // given.
        std::string reason;
        const bool bHeading = parsed.words[0] == "colour" || parsed.words[0] == "picture";
        // A line goes to the heading reader, to the current picture or, when there is none yet, to
        // the comma expression, which sets the reason and yields false.
        if (bHeading ? ReadHeading(set, parsed, current, reason)
                     : current != nullptr ? ReadShape(set, parsed, *current, reason)
                                          : (reason = "a shape before the first picture", false))
            continue;
        error = sourceName + ":" + std::to_string(number) + ": " + reason;
        return false;
    }
    return true;
}

} // namespace art
