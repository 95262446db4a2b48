#pragma once
// The stored form of own font files: index entries of word files and glyph
// records are scrambled byte by byte, each byte with a key pair derived from
// the glyph index (or character code) and the name key (or the fixed key byte
// of sequence files). The font writer uses the same derivation, so every
// constant of the stored form lives here.
#include <cstdint>

namespace glyphscramble {

// Key byte of sequence files, which are not keyed by their name.
constexpr int kSequenceKeyByte = 0x5D;

constexpr uint32_t kIndexEntrySalt = 0x6A09E667u;
constexpr uint32_t kGlyphRecordSalt = 0xBB67AE85u;
constexpr uint32_t kSequenceRecordSalt = 0x3C6EF372u;

struct ByteKey {
    uint8_t mask;
    uint8_t shift;
};

inline ByteKey DeriveKey(uint32_t salt, int slot, int key)
{
    uint32_t h = salt ^ (static_cast<uint32_t>(slot) * 0x9E3779B1u);
    h += static_cast<uint32_t>(key) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0xC2B2AE3Du;
    h ^= h >> 13;
    return {static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)};
}

inline uint8_t RestoreByte(uint8_t stored, ByteKey k)
{
    return static_cast<uint8_t>(static_cast<uint8_t>(stored - k.shift) ^ k.mask);
}

inline uint8_t ScrambleByte(uint8_t plain, ByteKey k)
{
    return static_cast<uint8_t>((plain ^ k.mask) + k.shift);
}

} // namespace glyphscramble
