#pragma once
// The files made from the pictures: tool bar strips, icons and plain pictures, as the list
// "outputs.txt" of the art folder names them:
//   source FILE                          a source text to read (in this order)
//   strip FILE PICTURE...                one 32-bit picture with alpha per button, side by side
//   icon FILE PICTURE SIZE...            an icon with one image per size
//   bitmap FILE PICTURE WIDTH HEIGHT     a 24-bit picture
// FILE is relative to the repository's root.
#include "Picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct ArtOutput {
    std::string kind;                   // "strip", "icon" or "bitmap"
    std::string file;
    std::vector<std::string> pictures;  // a strip's buttons; one picture otherwise
    std::vector<int> sizes;             // an icon's sizes; a bitmap's width and height
};

using Bytes = std::vector<std::uint8_t>;

// Reads the art folder's list and every source it names. False with a reason in error.
bool ReadArt(const std::string& artFolder, PictureSet& set, std::vector<ArtOutput>& outputs, std::string& error);

// The bytes of one output file. Empty when the output names a picture that does not exist.
Bytes MakeArtFile(const PictureSet& set, const ArtOutput& output);

} // namespace art
