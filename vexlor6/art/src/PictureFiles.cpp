/*
 * Turns pictures into the bytes of bitmap and icon files, and reads the list that says which files
 * to make. ReadArt must run first: it walks outputs.txt from the top, feeds the sources into the
 * PictureSet and collects the other lines as ArtOutput records. MakeArtFile then checks one
 * record's picture names and picks the builder for its kind. The builders draw with RenderPicture,
 * lay the pixels out with PixelRows and put packed headers in front; writing to disk is left to
 * the caller.
 */
#include "PictureFiles.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace art {
namespace {

#pragma pack(push, 1)
// The headers go out as raw memory, so their layout is the file format. Without the packing, size
// would move from byte 2 to byte 4 and the record would grow to 16 bytes.
struct ArtFileHeader {
    char magic[2];
    std::uint32_t size;
    std::uint32_t reserved;
    std::uint32_t offset;
};
struct ArtInfoHeader {
    std::uint32_t size;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::uint32_t imageSize;
    std::int32_t xPixelsPerMetre;
    std::int32_t yPixelsPerMetre;
    std::uint32_t coloursUsed;
    std::uint32_t coloursImportant;
};
struct ArtIconDir {
    std::uint16_t reserved;
    std::uint16_t type;
    std::uint16_t count;
};
struct ArtIconEntry {
    std::uint8_t width;
    std::uint8_t height;
    std::uint8_t colours;
    std::uint8_t reserved;
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t bytes;
    std::uint32_t offset;
};
#pragma pack(pop)
static_assert(sizeof(ArtFileHeader) == 14, "file header as stored");
static_assert(sizeof(ArtInfoHeader) == 40, "information header as stored");
static_assert(sizeof(ArtIconDir) == 6, "icon directory as stored");
static_assert(sizeof(ArtIconEntry) == 16, "icon entry as stored");

// About 96 dots per inch, as a screen shows them.
const std::int32_t ART_PIXELS_PER_METRE = 3780;

// Copies the record's memory as it stands, so T must be a packed plain struct and the machine
// little-endian, as both formats are.
template <typename T>
void Append(Bytes& bytes, const T& record)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

std::uint32_t RowBytes(int width, int bits)
{
    // Rounds a row up to whole 32-bit units, as bitmaps require. Three pixels of 24 bits are 72
    // bits: (72 + 31) / 32 = 3 units, so 12 bytes, of which 9 hold colour.
    return ((std::uint32_t(width) * bits + 31) / 32) * 4;
}

ArtInfoHeader InfoHeader(int width, int height, int bits, std::uint32_t imageSize)
{
    return {sizeof(ArtInfoHeader), width, height, 1, std::uint16_t(bits), 0, imageSize, ART_PIXELS_PER_METRE,
            ART_PIXELS_PER_METRE, 0, 0};
}

// Rows bottom first, as a bitmap stores them; 32 bits keep the alpha, 24 drop it.
Bytes PixelRows(const std::vector<Rgba>& pixels, int width, int height, int bits)
{
    const std::uint32_t rowBytes = RowBytes(width, bits);
    Bytes rows(size_t(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y) {
        // The top row goes to the end of the buffer: with height 15, y = 0 lands in stored row 14.
        // Bytes past the last pixel keep the zero they started with.
        std::uint8_t* row = &rows[size_t(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            const Rgba& c = pixels[size_t(y) * width + x];
            std::uint8_t* out = row + x * (bits / 8);
            out[0] = c.b;
            out[1] = c.g;
            out[2] = c.r;
            if (bits == 32)
                out[3] = c.a;
        }
    }
    return rows;
}

Bytes BitmapFile(const std::vector<Rgba>& pixels, int width, int height, int bits)
{
    const Bytes rows = PixelRows(pixels, width, height, bits);
    const std::uint32_t offset = sizeof(ArtFileHeader) + sizeof(ArtInfoHeader);
    Bytes bytes;
    Append(bytes, ArtFileHeader{{'B', 'M'}, std::uint32_t(offset + rows.size()), 0, offset});
    Append(bytes, InfoHeader(width, height, bits, std::uint32_t(rows.size())));
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    return bytes;
}

Bytes StripFile(const PictureSet& set, const ArtOutput& output)
{
    // The first picture sets the button size; a later one of another size is scaled to it by
    // RenderPicture.
    const Picture& first = set.pictures.at(output.pictures[0]);
    const int w = first.width, h = first.height, count = int(output.pictures.size());
    std::vector<Rgba> strip(size_t(w) * count * h, Rgba{0, 0, 0, 0});
    for (int n = 0; n < count; ++n) {
        const std::vector<Rgba> one = RenderPicture(set.pictures.at(output.pictures[n]), w, h);
        // A button's rows lie apart in the strip, one per strip row. For w = 16, three buttons, y
        // = 2 and n = 1 the copy starts at pixel 2 * 48 + 16 = 112.
        for (int y = 0; y < h; ++y)
            std::memcpy(&strip[size_t(y) * w * count + size_t(n) * w], &one[size_t(y) * w], w * sizeof(Rgba));
    }
    return BitmapFile(strip, w * count, h, 32);
}

// An icon image: the colour rows with alpha, then the mask rows (set where nothing is drawn).
Bytes IconImage(const Picture& picture, int size)
{
    const std::vector<Rgba> pixels = RenderPicture(picture, size, size);
    const Bytes colour = PixelRows(pixels, size, size, 32);
    const std::uint32_t maskRow = RowBytes(size, 1);
    Bytes mask(size_t(maskRow) * size, 0);
    // Mask rows are bottom first too, with the leftmost pixel in the highest bit: x = 10 sets 0x80
    // >> 2 = 0x20 in byte 1.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (pixels[size_t(y) * size + x].a == 0)
                mask[size_t(size - 1 - y) * maskRow + x / 8] |= std::uint8_t(0x80 >> (x % 8));
    Bytes image;
    // The icon format counts colour and mask rows together, hence the doubled height. Size 16
    // takes 40 + 1024 + 64 = 1128 bytes.
    Append(image, InfoHeader(size, size * 2, 32, std::uint32_t(colour.size() + mask.size())));
    image.insert(image.end(), colour.begin(), colour.end());
    image.insert(image.end(), mask.begin(), mask.end());
    return image;
}

Bytes IconFile(const Picture& picture, const std::vector<int>& sizes)
{
    Bytes bytes;
    Append(bytes, ArtIconDir{0, 1, std::uint16_t(sizes.size())});
    std::vector<Bytes> images;
    // Images start after the whole directory. Two sizes give 6 + 2 * 16 = 38, and a first image of
    // 1128 bytes puts the second at 1166.
    std::uint32_t offset = std::uint32_t(sizeof(ArtIconDir) + sizes.size() * sizeof(ArtIconEntry));
    for (int size : sizes) {
        images.push_back(IconImage(picture, size));
        // A size of 256 becomes 0 in the one-byte fields, which is how the icon format writes 256.
        Append(bytes, ArtIconEntry{std::uint8_t(size), std::uint8_t(size), 0, 0, 1, 32,
                                   std::uint32_t(images.back().size()), offset});
        offset += std::uint32_t(images.back().size());
    }
    for (const Bytes& image : images)
        bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool ReadOutputLine(const std::vector<std::string>& w, ArtOutput& output)
{
    output.kind = w[0];
    output.file = w.size() > 1 ? w[1] : "";
    if (w[0] == "strip" && w.size() > 2) {
        output.pictures.assign(w.begin() + 2, w.end());
        return true;
    }
    if ((w[0] != "icon" && w[0] != "bitmap") || w.size() < 4)
        return false;
    output.pictures = {w[2]};
    for (size_t i = 3; i < w.size(); ++i)
        output.sizes.push_back(std::atoi(w[i].c_str()));
    // The word count above leaves an icon at least one size; a bitmap needs exactly its width and
    // height.
    return w[0] == "icon" || output.sizes.size() == 2;
}

} // namespace

bool ReadArt(const std::string& artFolder, PictureSet& set, std::vector<ArtOutput>& outputs, std::string& error)
{
    std::string list;
    if (!ReadText(artFolder + "\\outputs.txt", list)) {
        error = "cannot read " + artFolder + "\\outputs.txt";
        return false;
    }
    std::istringstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty())
            continue;
        // Sources are read where the list names them, so one that uses another's pictures or
        // colours must come after it.
        if (w[0] == "source") {
            std::string text;
            if (w.size() != 2 || !ReadText(artFolder + "\\" + w[1], text)) {
                error = "cannot read the source " + line;
                return false;
            }
            if (!ReadPictureSource(set, text, w[1], error))
                return false;
            continue;
        }
        ArtOutput output;
        if (!ReadOutputLine(w, output)) {
            error = "outputs.txt: cannot read " + line;
            return false;
        }
        outputs.push_back(output);
    }
    return true;
}

Bytes MakeArtFile(const PictureSet& set, const ArtOutput& output)
{
    // Must come before the builders, whose at() would throw on an unknown name.
    for (const std::string& name : output.pictures)
        if (set.pictures.count(name) == 0)
            return {};
    if (output.kind == "strip")
        return StripFile(set, output);
    const Picture& picture = set.pictures.at(output.pictures[0]);
    if (output.kind == "icon")
        return IconFile(picture, output.sizes);
    // With 24 bits the alpha is lost, so pixels no shape touched come out black.
    return BitmapFile(RenderPicture(picture, output.sizes[0], output.sizes[1]), output.sizes[0], output.sizes[1], 24);
}

} // namespace art
