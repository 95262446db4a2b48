#pragma once
// A memory device context with WenQuanYi Zen Hei, or the face named,
// selected, for the tests that take letter outlines from the font engine.
#include <classlib/Gdi.h>

#include <geomstore/GlyphOutline.h>

#include <cstring>
#include <random>

class CLetterFontDC {
public:
    explicit CLetterFontDC(int height = 100, const char* face = "WenQuanYi Zen Hei")
    {
        m_bReady = m_dc.CreateCompatibleDC(nullptr) &&
                   m_font.CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0,
                                     0, face);
        if (m_bReady)
            m_hOldFont = m_dc.SelectObject(&m_font);
    }
    ~CLetterFontDC()
    {
        if (m_hOldFont)
            m_dc.SelectObject(m_hOldFont);
    }
    CLetterFontDC(const CLetterFontDC&) = delete;
    CLetterFontDC& operator=(const CLetterFontDC&) = delete;

    bool IsReady() const { return m_bReady; }
    CDC* DC() { return &m_dc; }

private:
    CDC m_dc;
    CFont m_font;
    HFONT m_hOldFont = nullptr;
    bool m_bReady = false;
};

// A face and letters of it, each charBytes long (2 for a Chinese letter).
struct LetterFace {
    const char* name;
    const char* letters;
    int charBytes;

    int Count() const { return static_cast<int>(std::strlen(letters)) / charBytes; }
};

// The letter's outline as the font engine gives it at the origin, 40 units
// high; false when the face is not installed under its name (a face Wine
// picks in its place would letter other outlines) or gives none.
inline bool LetterOutline(CRingArray& out, const LetterFace& face, int nLetter)
{
    CLetterFontDC font(40, face.name);
    char selected[LF_FACESIZE] = {};
    if (!font.IsReady() || GetTextFaceA(*font.DC(), LF_FACESIZE, selected) == 0 ||
        std::strcmp(selected, face.name) != 0)
        return false;
    const char* letter = face.letters + nLetter * face.charBytes;
    return face.charBytes == 2
               ? GetTTFTextBorder(out, font.DC(), POINT{0, 0}, reinterpret_cast<const unsigned char*>(letter), 2) != 0
               : GetEnglishTTFTextBorder(out, font.DC(), POINT{0, 0}, letter, 1) != 0;
}

// A letter of the face drawn at random into out: its index, or -1 when the
// face gives no outline (as LetterOutline).
inline int RandomLetter(CRingArray& out, const LetterFace& face, std::mt19937& gen)
{
    const int pick = std::uniform_int_distribution<int>(0, face.Count() - 1)(gen);
    return LetterOutline(out, face, pick) ? pick : -1;
}
