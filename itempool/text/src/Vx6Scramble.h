#pragma once
// The stored form of own glyph format files: every index entry and every
// glyph data byte is exclusive-ored with one byte derived from the glyph
// index and the key of the file's name. Whatever writes such files uses the
// same derivation.
#include <cstdint>

namespace vx6scramble {

const uint32_t kNameSeed = 0x811C9DC5u;
const uint32_t kNamePrime = 0x01000193u;
const uint32_t kIndexSpread = 0x9E3779B1u;

// FNV-1a of the name without its folder, ASCII letters taken as capitals.
inline int FileKey(const char* name)
{
    uint32_t h = kNameSeed;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        const unsigned char c = (*p >= 'a' && *p <= 'z') ? static_cast<unsigned char>(*p - 'a' + 'A') : *p;
        h = (h ^ c) * kNamePrime;
    }
    return static_cast<int>(h);
}

inline uint8_t GlyphMask(int glyphIndex, int key)
{
    uint32_t h = static_cast<uint32_t>(key) ^ (static_cast<uint32_t>(glyphIndex) * kIndexSpread);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return static_cast<uint8_t>(h ^ (h >> 8));
}

} // namespace vx6scramble
