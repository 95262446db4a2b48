/*
 * Puts recorders in front of five GDI text functions, in the imports of the program's modules.
 * Each recorder notes its function, the face selected in the device context and the text or code,
 * then hands the arguments on unchanged and returns the platform's result. The constructor
 * redirects the imports, the destructor puts them back, and Asking searches the calls noted
 * between. One global pointer leads to the recording object, so two of them must not overlap in
 * time.
 */
#include <testkit/FontEngineCalls.h>

#include <testkit/FontFile.h>

#include "ImportTable.h"

namespace testkit {

namespace {

FontEngineCalls* g_pRecorder = nullptr;

// The platform's own functions, reached by their addresses: the test
// program's imports of them lead back to the recorders.
template <class F>
F Platform(const char* function)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("gdi32.dll"), function)));
}

std::string FaceOf(HDC hDC)
{
    char name[LF_FACESIZE] = {};
    ::GetTextFaceA(hDC, LF_FACESIZE, name);
    return name;
}

void Record(const char* function, HDC hDC, std::string text, UINT code, UINT format)
{
    // With no recording object the call is simply passed on unrecorded.
    if (g_pRecorder)
        g_pRecorder->Record({function, FaceOf(hDC), std::move(text), code, format});
}

DWORD WINAPI RecordGlyphOutlineA(HDC hDC, UINT code, UINT format, LPGLYPHMETRICS metrics, DWORD bytes, LPVOID buffer,
                                 const MAT2* matrix)
{
    Record("GetGlyphOutlineA", hDC, std::string(), code, format);
    // The address is looked up on the first call and kept for later ones.
    static const auto platform = Platform<decltype(&::GetGlyphOutlineA)>("GetGlyphOutlineA");
    return platform(hDC, code, format, metrics, bytes, buffer, matrix);
}

DWORD WINAPI RecordGlyphOutlineW(HDC hDC, UINT code, UINT format, LPGLYPHMETRICS metrics, DWORD bytes, LPVOID buffer,
                                 const MAT2* matrix)
{
    Record("GetGlyphOutlineW", hDC, std::string(), code, format);
    static const auto platform = Platform<decltype(&::GetGlyphOutlineW)>("GetGlyphOutlineW");
    return platform(hDC, code, format, metrics, bytes, buffer, matrix);
}

BOOL WINAPI RecordTextExtentA(HDC hDC, LPCSTR text, int n, LPSIZE size)
{
    // A negative count becomes an empty text; cast directly to size_t it would be a huge length.
    Record("GetTextExtentPoint32A", hDC, std::string(text, n > 0 ? static_cast<size_t>(n) : 0), 0, 0);
    static const auto platform = Platform<decltype(&::GetTextExtentPoint32A)>("GetTextExtentPoint32A");
    return platform(hDC, text, n, size);
}

BOOL WINAPI RecordTextExtentW(HDC hDC, LPCWSTR text, int n, LPSIZE size)
{
    // Wide text is kept as code page 936 bytes, so Asking can search it like the text of the A
    // functions.
    Record("GetTextExtentPoint32W", hDC, Gbk(std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0)), 0, 0);
    static const auto platform = Platform<decltype(&::GetTextExtentPoint32W)>("GetTextExtentPoint32W");
    return platform(hDC, text, n, size);
}

DWORD WINAPI RecordCharacterPlacementA(HDC hDC, LPCSTR text, int n, int extent, LPGCP_RESULTSA results, DWORD flags)
{
    Record("GetCharacterPlacementA", hDC, std::string(text, n > 0 ? static_cast<size_t>(n) : 0), 0, 0);
    static const auto platform = Platform<decltype(&::GetCharacterPlacementA)>("GetCharacterPlacementA");
    return platform(hDC, text, n, extent, results, flags);
}

const struct {
    const char* function;
    void* replacement;
} kRecorders[] = {
    {"GetGlyphOutlineA", reinterpret_cast<void*>(&RecordGlyphOutlineA)},
    {"GetGlyphOutlineW", reinterpret_cast<void*>(&RecordGlyphOutlineW)},
    {"GetTextExtentPoint32A", reinterpret_cast<void*>(&RecordTextExtentA)},
    {"GetTextExtentPoint32W", reinterpret_cast<void*>(&RecordTextExtentW)},
    {"GetCharacterPlacementA", reinterpret_cast<void*>(&RecordCharacterPlacementA)},
};

} // namespace

FontEngineCalls::FontEngineCalls()
{
    // Set before the first import changes, so that a call through a fresh redirection is already
    // recorded.
    g_pRecorder = this;
    for (HMODULE module : ProgramModules()) {
        for (const auto& recorder : kRecorders) {
            // A null result leaves nothing to undo, so the destructor's list holds just the
            // imports that had an original.
            if (void* original = RedirectImport(module, recorder.function, recorder.replacement))
                m_redirects.push_back({module, recorder.function, original});
        }
    }
}

FontEngineCalls::~FontEngineCalls()
{
    for (const Redirect& redirect : m_redirects)
        RedirectImport(redirect.module, redirect.function, redirect.original);
    g_pRecorder = nullptr;
}

std::vector<FontEngineCall> FontEngineCalls::Asking(const std::string& face, char character, UINT glyph) const
{
    std::vector<FontEngineCall> asking;
    for (const FontEngineCall& call : m_calls) {
        const bool byIndex = (call.format & GGO_GLYPH_INDEX) != 0;
        // A call with text must contain the character's byte; one without must carry its code, or
        // the glyph's index if the format says so. For 'A' at glyph 36, that is code 65 without
        // the flag and 36 with it. The cast keeps a byte such as 0xC4 at 196 where char is signed.
        const bool asks = call.text.find(character) != std::string::npos ||
                          (call.text.empty() && call.code == (byIndex ? glyph : static_cast<unsigned char>(character)));
        if (call.face == face && asks)
            asking.push_back(call);
    }
    return asking;
}

} // namespace testkit
