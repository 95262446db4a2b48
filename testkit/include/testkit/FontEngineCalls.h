#pragma once
// The calls the program's modules make on the font engine for a glyph or the
// extent of a text, recorded while the object lives, each with the face it
// asked: a test shows that a glyph was never handed to the engine. One
// recorder at a time.
#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

struct FontEngineCall {
    std::string function;
    std::string face;
    std::string text; // the text measured or placed, in GBK
    UINT code = 0;    // the character or glyph an outline was asked for
    UINT format = 0;
};

class FontEngineCalls {
public:
    FontEngineCalls();
    ~FontEngineCalls();
    FontEngineCalls(const FontEngineCalls&) = delete;
    FontEngineCalls& operator=(const FontEngineCalls&) = delete;

    const std::vector<FontEngineCall>& Calls() const { return m_calls; }
    // The calls that asked the face for the character (a single byte), or
    // for the glyph by its index.
    std::vector<FontEngineCall> Asking(const std::string& face, char character, UINT glyph) const;

    void Record(FontEngineCall call) { m_calls.push_back(std::move(call)); }

private:
    struct Redirect {
        HMODULE module;
        const char* function;
        void* original;
    };
    std::vector<Redirect> m_redirects;
    std::vector<FontEngineCall> m_calls;
};

} // namespace testkit
