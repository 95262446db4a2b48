#pragma once
// The three kinds of characters the font table outlines: double-byte
// characters, single-byte characters with joined-script letter forms, and
// glyphs chosen by shaping.
namespace charfamily {

enum { FAMILY_CHINESE = 0, FAMILY_ENGLISH = 1, FAMILY_ARAB = 2 };

} // namespace charfamily
