/*
 * Builds a TrueType font from a description, so that tests can load faces with outlines, mappings,
 * names and metrics of their choosing. WriteFace walks the glyphs once, filling the outline,
 * location and metrics tables while GlyphFacts supplies the boxes and maxima that the header
 * tables need. SfntFile then joins the tables behind a directory and fills in the checksums, and
 * WrittenFace saves the result to its file before opening it as a private face. Composite parts
 * must name existing glyphs and must not lead back to themselves.
 */
#include <testkit/FontFile.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>

namespace testkit {

namespace {

// Big-endian fields appended to a table.
class TableBytes {
public:
    // Keeps the low 8 bits only, which lets U16 pass its value unmasked: 0x1234 goes out as 0x12,
    // 0x34.
    TableBytes& U8(unsigned v)
    {
        m_bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    TableBytes& U16(unsigned v) { return U8(v >> 8).U8(v); }
    TableBytes& S16(int v) { return U16(static_cast<uint16_t>(static_cast<int16_t>(v))); }
    TableBytes& U32(uint32_t v) { return U16(v >> 16).U16(v & 0xFFFF); }
    TableBytes& Zeros(size_t n)
    {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    TableBytes& Append(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Pads to whole words of 4 bytes, as tables and glyphs are laid out.
    TableBytes& Pad()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
        return *this;
    }
    size_t Size() const { return m_bytes.size(); }
    const Bytes& Data() const { return m_bytes; }
    Bytes& Data() { return m_bytes; }

private:
    Bytes m_bytes;
};

// Bounds of a set of points. The empty flag tells a box without points from one that holds just
// the origin.
struct Box {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool empty = true;

    void Add(int x, int y)
    {
        // The first point sets all four edges. Merged with the initial zeros instead, a glyph
        // starting at x = 100 would get a box reaching back to 0.
        if (empty) {
            left = right = x;
            bottom = top = y;
            empty = false;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    void Add(const Box& other, int dx, int dy)
    {
        // An empty part, such as a space, would otherwise add the point (dx, dy) to the box.
        if (other.empty)
            return;
        Add(other.left + dx, other.bottom + dy);
        Add(other.right + dx, other.top + dy);
    }
};

// What the header tables say of all glyphs: each composite's box, points
// and depth worked out once, however often its parts repeat.
class GlyphFacts {
public:
    explicit GlyphFacts(const std::vector<FaceGlyph>& glyphs) : m_glyphs(glyphs) {}

    // Works down through the components and stores the box once it is complete, so a cycle of
    // components would recurse without end. An unknown index makes at() throw. The returned
    // reference stays good while more boxes are added, since a std::map does not move its
    // elements.
    const Box& BoxOf(uint16_t glyph)
    {
        const auto found = m_boxes.find(glyph);
        if (found != m_boxes.end())
            return found->second;
        Box box;
        const FaceGlyph& g = m_glyphs.at(glyph);
        for (const auto& contour : g.contours) {
            for (const FacePoint& p : contour)
                box.Add(p.x, p.y);
        }
        for (const FaceComponent& c : g.components)
            box.Add(BoxOf(c.glyph), c.dx, c.dy);
        return m_boxes[glyph] = box;
    }

    // Points and contours of the glyph with its composites followed down.
    std::pair<uint64_t, uint64_t> Size(uint16_t glyph)
    {
        const auto found = m_sizes.find(glyph);
        if (found != m_sizes.end())
            return found->second;
        const FaceGlyph& g = m_glyphs.at(glyph);
        std::pair<uint64_t, uint64_t> size(0, g.contours.size());
        for (const auto& contour : g.contours)
            size.first += contour.size();
        for (const FaceComponent& c : g.components) {
            const auto part = Size(c.glyph);
            // Composites that each use the one below twice double the count per level, and 64 such
            // levels would overflow even 64 bits. The cap keeps a huge count from wrapping round
            // to a small one.
            size.first = std::min<uint64_t>(size.first + part.first, UINT32_MAX);
            size.second = std::min<uint64_t>(size.second + part.second, UINT32_MAX);
        }
        return m_sizes[glyph] = size;
    }

    // A simple glyph has depth 0 and a composite one more than its deepest part, so a composite of
    // composites of simple glyphs has 2.
    int Depth(uint16_t glyph)
    {
        const auto found = m_depths.find(glyph);
        if (found != m_depths.end())
            return found->second;
        int depth = 0;
        for (const FaceComponent& c : m_glyphs.at(glyph).components)
            depth = std::max(depth, 1 + Depth(c.glyph));
        return m_depths[glyph] = depth;
    }

private:
    // A reference, not a copy: the glyphs must outlive this object and stay unchanged, or the
    // stored results go stale.
    const std::vector<FaceGlyph>& m_glyphs;
    std::map<uint16_t, Box> m_boxes;
    std::map<uint16_t, std::pair<uint64_t, uint64_t>> m_sizes;
    std::map<uint16_t, int> m_depths;
};

// Saturates where a plain cast would wrap: 65536 points are written as 65535, not 0.
uint16_t Clamp16(uint64_t value)
{
    return static_cast<uint16_t>(std::min<uint64_t>(value, 0xFFFF));
}

// Every point's x and y as a word each, no flag repeated: the plainest form.
Bytes SimpleGlyph(const FaceGlyph& g, const Box& box)
{
    TableBytes t;
    t.S16(static_cast<int>(g.contours.size())).S16(box.left).S16(box.bottom).S16(box.right).S16(box.top);
    size_t end = 0;
    for (const auto& contour : g.contours) {
        end += contour.size();
        // The format wants the index of each contour's last point, counted through the whole
        // glyph: contours of 4 and 3 points give 3 and 6.
        t.U16(static_cast<unsigned>(end - 1));
    }
    t.U16(0); // no instructions
    for (const auto& contour : g.contours) {
        for (const FacePoint& p : contour)
            t.U8(p.on ? 1 : 0);
    }
    // All x values come before the y values. Each is the difference from the point before, carried
    // on across contours and starting from 0 on each axis: x at 100, 300, 300 is written as 100,
    // 200, 0.
    for (int axis = 0; axis < 2; ++axis) {
        int last = 0;
        for (const auto& contour : g.contours) {
            for (const FacePoint& p : contour) {
                const int v = axis == 0 ? p.x : p.y;
                t.S16(v - last);
                last = v;
            }
        }
    }
    return t.Data();
}

Bytes CompositeGlyph(const FaceGlyph& g, const Box& box)
{
    enum { ARGS_ARE_WORDS = 0x0001, ARGS_ARE_XY = 0x0002, MORE_COMPONENTS = 0x0020 };
    TableBytes t;
    // A contour count of -1 is what marks the glyph as a composite.
    t.S16(-1).S16(box.left).S16(box.bottom).S16(box.right).S16(box.top);
    for (size_t n = 0; n < g.components.size(); ++n) {
        const FaceComponent& c = g.components[n];
        // A reader goes on to another component as long as this flag is set, so the last one must
        // lack it.
        const bool more = n + 1 < g.components.size();
        t.U16(ARGS_ARE_WORDS | ARGS_ARE_XY | (more ? MORE_COMPONENTS : 0)).U16(c.glyph).S16(c.dx).S16(c.dy);
    }
    return t.Data();
}

// One segment a code, each mapping by its delta, and the closing segment.
Bytes SegmentMap(std::vector<std::pair<uint16_t, uint16_t>> codes)
{
    // Readers search the segments by end code, so they must ascend. 0xFFFF is dropped because the
    // closing segment takes that code.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::remove_if(codes.begin(), codes.end(), [](const auto& c) { return c.first == 0xFFFF; }),
                codes.end());
    const unsigned segments = static_cast<unsigned>(codes.size()) + 1;
    // Finds the largest power of two not above the segment count, for the header's search fields:
    // 5 segments give power 4 and selector 2, written as 8, 2 and a remainder of 2.
    unsigned power = 1, selector = 0;
    while (power * 2 <= segments) {
        power *= 2;
        ++selector;
    }
    TableBytes t;
    // The length is 16 fixed bytes, which include the padding word after the end codes, plus four
    // words for each segment.
    t.U16(4).U16(16 + 8 * segments).U16(0).U16(2 * segments).U16(2 * power).U16(selector).U16(2 * segments - 2 * power);
    for (const auto& c : codes)
        t.U16(c.first);
    t.U16(0xFFFF).U16(0);
    for (const auto& c : codes)
        t.U16(c.first);
    t.U16(0xFFFF);
    // Readers add the delta modulo 65536, so it may wrap: code 0x4E00 for glyph 5 stores 0xB205,
    // and the sum comes back to 5.
    for (const auto& c : codes)
        t.U16(static_cast<uint16_t>(c.second - c.first));
    // A delta of 1 takes the closing code 0xFFFF to glyph 0, the missing glyph.
    t.U16(1);
    // Zero range offsets tell the reader to map by the deltas alone.
    t.Zeros(2 * segments);
    return t.Data();
}

Bytes CharacterMaps(const std::vector<FaceCharacterMap>& maps)
{
    TableBytes t;
    t.U16(0).U16(static_cast<unsigned>(maps.size()));
    std::vector<Bytes> subtables;
    // Offsets count from the start of this table, past 4 header bytes and 8 for each record: with
    // two maps the first subtable is at 20.
    uint32_t offset = 4 + 8 * static_cast<uint32_t>(maps.size());
    for (const FaceCharacterMap& map : maps) {
        subtables.push_back(SegmentMap(map.codes));
        t.U16(3).U16(map.encoding).U32(offset);
        offset += static_cast<uint32_t>(subtables.back().size());
    }
    for (const Bytes& subtable : subtables)
        t.Append(subtable);
    return t.Data();
}

// Each platform's encoding: Macintosh Roman, Unicode 2.0 BMP, Windows Unicode BMP.
uint16_t NameEncoding(uint16_t platform)
{
    return platform == 1 ? 0 : platform == 0 ? 3 : 1;
}

// Family, subfamily and full name of every name given, in the order of
// platform, language and name the table's records keep.
Bytes Names(std::vector<FaceName> names)
{
    // Sorting by platform and language is enough, because the ids 1, 2 and 4 are added below in
    // rising order for each name.
    std::stable_sort(names.begin(), names.end(), [](const FaceName& a, const FaceName& b) {
        return a.platform != b.platform ? a.platform < b.platform : a.language < b.language;
    });
    struct Record {
        uint16_t platform, language, id;
        std::wstring text;
    };
    std::vector<Record> records;
    for (const FaceName& name : names) {
        records.push_back({name.platform, name.language, 1, name.family});
        records.push_back({name.platform, name.language, 2, L"Regular"});
        records.push_back({name.platform, name.language, 4, name.family});
    }
    TableBytes t, strings;
    // The strings start after 6 header bytes and 12 for each record: one name makes three records,
    // so at 42.
    t.U16(0).U16(static_cast<unsigned>(records.size())).U16(6 + 12 * static_cast<unsigned>(records.size()));
    for (const Record& r : records) {
        // Platform 1 takes one byte a character, so anything above 255 loses its high part; the
        // others take two bytes, high byte first.
        const bool bBytes = r.platform == 1;
        const unsigned length = static_cast<unsigned>(r.text.size()) * (bBytes ? 1 : 2);
        t.U16(r.platform).U16(NameEncoding(r.platform)).U16(r.language).U16(r.id).U16(length)
            .U16(static_cast<unsigned>(strings.Size()));
        for (wchar_t c : r.text) {
            if (bBytes)
                strings.U8(static_cast<uint8_t>(c));
            else
                strings.U16(static_cast<uint16_t>(c));
        }
    }
    return t.Append(strings.Data()).Data();
}

// Adds big-endian words modulo 2^32, filling a short last word with zeros: 01 02 03 04 05 gives
// 0x01020304 + 0x05000000 = 0x06020304.
uint32_t CheckSum(const Bytes& bytes, size_t from, size_t length)
{
    uint32_t sum = 0;
    for (size_t at = 0; at < length; at += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = word << 8 | (at + k < length ? bytes[from + at + k] : 0);
        sum += word;
    }
    return sum;
}

// The tables in the order of their tags, each at a word boundary; a table's
// length is what its directory record says, which a cut table's bytes end at.
Bytes SfntFile(const std::map<std::string, Bytes>& tables)
{
    const unsigned count = static_cast<unsigned>(tables.size());
    unsigned power = 1, selector = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++selector;
    }
    TableBytes file;
    file.U32(0x00010000).U16(count).U16(16 * power).U16(selector).U16(16 * count - 16 * power);
    const size_t directory = file.Size();
    // Room for the directory is set aside first, since a table's offset is known only when its
    // turn comes.
    file.Zeros(16 * count);
    size_t record = directory, headAt = 0;
    // The map yields the tags in byte order, capitals first, as the directory needs. Each tag must
    // have four characters.
    for (const auto& [tag, bytes] : tables) {
        const size_t at = file.Size();
        file.Append(bytes).Pad();
        Bytes& data = file.Data();
        for (size_t k = 0; k < 4; ++k)
            data[record + k] = static_cast<uint8_t>(tag[k]);
        // The padding is zeros, so summing the uncut words would give the same result.
        PutBig32(data, record + 4, CheckSum(data, at, bytes.size()));
        PutBig32(data, record + 8, static_cast<uint32_t>(at));
        PutBig32(data, record + 12, static_cast<uint32_t>(bytes.size()));
        if (tag == "head")
            headAt = at;
        record += 16;
    }
    Bytes& data = file.Data();
    // Makes the whole file sum to 0xB1B0AFBA. The word being filled must still be 0 while summing,
    // and a head table must be present: with headAt left at 0, this would write into the file's
    // own header.
    PutBig32(data, headAt + 8, 0xB1B0AFBAu - CheckSum(data, 0, data.size()));
    return data;
}

} // namespace

FaceGlyph BoxGlyph(int left, int bottom, int right, int top, int advance)
{
    FaceGlyph glyph;
    glyph.contours.push_back({{left, bottom}, {right, bottom}, {right, top}, {left, top}});
    glyph.advance = advance;
    return glyph;
}

std::string Gbk(const std::wstring& text)
{
    // Code page 936 needs at most two bytes for each UTF-16 unit, so one call suffices without
    // asking for the size first. Empty text and a failed conversion both end as an empty string.
    std::string out(2 * text.size(), '\0');
    const int bytes = ::WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), &out[0],
                                            static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(bytes > 0 ? static_cast<size_t>(bytes) : 0);
    return out;
}

Bytes WriteFace(const FaceSpec& spec)
{
    GlyphFacts facts(spec.glyphs);
    const uint16_t count = static_cast<uint16_t>(spec.glyphs.size());
    TableBytes glyf, loca, hmtx;
    Box all;
    uint64_t maxPoints = 0, maxContours = 0, maxCompositePoints = 0, maxCompositeContours = 0;
    unsigned maxComponents = 0, maxDepth = 0, maxAdvance = 0;
    for (uint16_t n = 0; n < count; ++n) {
        const FaceGlyph& g = spec.glyphs[n];
        const Box& box = facts.BoxOf(n);
        all.Add(box, 0, 0);
        // Taken before the glyph is appended. A glyph without points or parts adds no bytes, so
        // its start equals the next one's, which readers take as no outline.
        loca.U32(static_cast<uint32_t>(glyf.Size()));
        if (!box.empty || !g.components.empty())
            glyf.Append(g.components.empty() ? SimpleGlyph(g, box) : CompositeGlyph(g, box)).Pad();
        hmtx.U16(static_cast<unsigned>(g.advance)).S16(box.empty ? 0 : box.left);
        maxAdvance = std::max(maxAdvance, static_cast<unsigned>(g.advance));
        const auto size = facts.Size(n);
        // The maxp table keeps the limits of simple glyphs and composites apart, so each glyph
        // counts towards one pair.
        if (g.components.empty()) {
            maxPoints = std::max(maxPoints, size.first);
            maxContours = std::max(maxContours, size.second);
        } else {
            maxCompositePoints = std::max(maxCompositePoints, size.first);
            maxCompositeContours = std::max(maxCompositeContours, size.second);
            maxComponents = std::max(maxComponents, static_cast<unsigned>(g.components.size()));
            maxDepth = std::max(maxDepth, static_cast<unsigned>(facts.Depth(n)));
        }
    }
    // One entry more than there are glyphs, so that the last glyph's length can be worked out too.
    loca.U32(static_cast<uint32_t>(glyf.Size()));
    Bytes metrics = hmtx.Data();
    // Can cut the metrics short but never lengthen them. A glyph takes 4 bytes, so a limit of 6
    // leaves one whole record and the second glyph's advance, while hhea still announces the full
    // count.
    metrics.resize(std::min(metrics.size(), spec.hmtxBytes));

    std::map<std::string, Bytes> tables;
    // The third word is the checksum adjustment, left at 0 for SfntFile to fill. The 1 near the
    // end declares 32-bit glyph locations and must agree with the U32 entries of loca.
    tables["head"] = TableBytes()
                         .U32(0x00010000).U32(0x00010000).U32(0).U32(0x5F0F3CF5).U16(0x000B)
                         .U16(static_cast<unsigned>(spec.unitsPerEm)).Zeros(16)
                         .S16(all.left).S16(all.bottom).S16(all.right).S16(all.top)
                         .U16(0).U16(8).S16(2).S16(1).S16(0)
                         .Data();
    tables["hhea"] = TableBytes()
                         .U32(0x00010000).S16(spec.ascender).S16(spec.descender).S16(0).U16(maxAdvance)
                         .S16(0).S16(0).S16(all.right).S16(1).S16(0).S16(0).Zeros(8).S16(0).U16(count)
                         .Data();
    tables["maxp"] = TableBytes()
                         .U32(0x00010000).U16(count).U16(Clamp16(maxPoints)).U16(Clamp16(maxContours))
                         .U16(Clamp16(maxCompositePoints)).U16(Clamp16(maxCompositeContours)).U16(2).Zeros(12)
                         .U16(maxComponents).U16(maxDepth)
                         .Data();
    // The descender is written twice, as it stands and negated for the Windows descent, which
    // counts downwards: -200 also gives 200.
    tables["OS/2"] = TableBytes()
                         .U16(4).S16(static_cast<int>(maxAdvance / 2)).U16(400).U16(5).U16(0).Zeros(20).S16(0)
                         .Zeros(10).U32(1).Zeros(12).U8('V').U8('x').U8(' ').U8(' ').U16(0x0040).U16(0x20)
                         .U16(0xFFFF).S16(spec.ascender).S16(spec.descender).S16(0).U16(spec.ascender)
                         .U16(static_cast<unsigned>(-spec.descender)).U32(spec.codePages).U32(0).Zeros(4)
                         .U16(0).U16(32).U16(0)
                         .Data();
    tables["hmtx"] = metrics;
    tables["loca"] = loca.Data();
    tables["glyf"] = glyf.Data();
    tables["cmap"] = CharacterMaps(spec.maps);
    tables["name"] = Names(spec.names);
    tables["post"] = TableBytes().U32(0x00030000).U32(0).S16(-100).S16(50).Zeros(20).Data();
    return SfntFile(tables);
}

WrittenFace::WrittenFace(const FaceSpec& spec)
{
    WriteFileBytes(m_file.Path(), WriteFace(spec));
    m_face = std::make_unique<PrivateFace>(m_file.Path());
}

} // namespace testkit
