#pragma once
// What a face itself draws for a GBK character, asked of the platform's Unicode interface: the
// truth the lettering of a line of double-byte characters is measured against, wherever the
// line's outlines are read back (the document, its file, the engraving, an EPS).
#include <geomath/DPoint.h>

#include <vector>

class CRingArray;

namespace faceglyphs {

// The ink of the face's own glyph for the Unicode code page 936 gives the GBK character (two
// bytes): its width and height in units of the face's em.
CDSize UnicodeInk(const char* pszFace, const char* gbk);

// The ink of each character of a row of double-byte characters whose ems stand side by side from
// x = dLeft, each dEm wide: the extremes of the outlines whose middle lies in that em.
struct Ink {
    double left = 1e300, right = -1e300, low = 1e300, high = -1e300;
    void Add(double x, double y);
    double Width() const { return right - left; }
    double Height() const { return high - low; }
};
class Row {
public:
    Row(double dLeft, double dEm, int nCharacters);
    // An outline's extremes, given to the character whose em its middle lies in.
    void Add(const Ink& outline);
    void Add(CRingArray& rings);
    const std::vector<Ink>& Characters() const { return m_characters; }

private:
    double m_dLeft;
    double m_dEm;
    std::vector<Ink> m_characters;
};

} // namespace faceglyphs
