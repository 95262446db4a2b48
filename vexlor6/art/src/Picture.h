#pragma once
// The program's pictures (tool bar buttons, icons, the welcome picture) as readable shape lists,
// and their rendering to pixels. A source text holds colours and pictures:
//   colour NAME R G B
//   picture NAME WIDTH HEIGHT
//   rect L T R B [radius=N] | ellipse CX CY RX RY | poly X Y ... | line X Y ... |
//   curve X Y (C1X C1Y C2X C2Y X Y)... | arc CX CY RX RY FROM TO | pie CX CY RX RY FROM TO |
//   band L T R B COLOUR COLOUR | use PICTURE [DX DY]
//   each shape with fill=COLOUR, stroke=COLOUR and width=N as it needs them.
// Points name pixel centres: "rect 2 1 13 13" covers the pixels 2..13 and 1..13, and its outline
// runs through the centres of its border pixels, so one-pixel lines stay crisp. Angles are in
// degrees, counter-clockwise from the right as a person reads them on screen.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace art {

struct Rgba {
    std::uint8_t r, g, b, a;
};

struct Point {
    double x, y;
};

// A closed outline that fills by the non-zero rule.
using Outline = std::vector<Point>;

struct Shape {
    std::vector<Outline> fill;   // in the picture's units, pixel centres at whole numbers
    std::vector<Point> stroke;   // the line that the pen follows
    bool bClosedStroke = false;
    Rgba fillColour = {0, 0, 0, 0};
    Rgba strokeColour = {0, 0, 0, 0};
    Rgba bandTo = {0, 0, 0, 0};  // a band's colour at its bottom
    bool bBand = false;
    double width = 1.0;
};

struct Picture {
    std::string name;
    int width = 16;
    int height = 15;
    std::vector<Shape> shapes;
};

struct PictureSet {
    std::map<std::string, Picture> pictures;
    std::map<std::string, Rgba> colours;
    std::vector<std::string> order;  // pictures in the order their sources define them
};

// Reads one source text into the set; a picture may use the pictures read before it. False with
// the line's number and a reason in error when a line cannot be read.
bool ReadPictureSource(PictureSet& set, const std::string& text, const std::string& sourceName, std::string& error);

// The picture drawn at width x height pixels (its units scaled to fit), rows top first, colours
// not premultiplied; pixels no shape touches are fully transparent.
std::vector<Rgba> RenderPicture(const Picture& picture, int width, int height);

} // namespace art
