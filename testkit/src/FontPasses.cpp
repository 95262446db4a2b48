/*
 * Decides whether a test that needs a certain face can run here. FaceRunsHere first asks
 * FaceSkipReason, which excuses a face outside the fixed list unless the environment asks for all
 * fonts. An excused face is skipped with a printed note, but one that should be present and is not
 * fails the test.
 */
#include <testkit/FontPasses.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace testkit {

namespace {

// The families of fonts-wqy-zenhei, fonts-wqy-microhei, fonts-liberation2
// and fonts-dejavu-core, under their Latin and their GBK names.
const char* const kSetUpFamilies[] = {
    "WenQuanYi Zen Hei", "WenQuanYi Zen Hei Mono", "WenQuanYi Zen Hei Sharp", "WenQuanYi Micro Hei",
    "WenQuanYi Micro Hei Mono", "文泉驿正黑", "文泉驿等宽正黑", "文泉驿点阵正黑", "文泉驿微米黑", "文泉驿等宽微米黑",
    "Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif",
};

int CALLBACK CollectFamily(const LOGFONTA* pFont, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    reinterpret_cast<std::set<std::string>*>(lParam)->insert(pFont->lfFaceName);
    // Nonzero carries on the enumeration. A family may be reported several times, and the set
    // keeps it once.
    return 1;
}

} // namespace

bool SeesEveryFont()
{
    // The value must be exactly "all"; anything else counts as unset.
    const char* set = std::getenv("VX_FONTS");
    return set && std::strcmp(set, "all") == 0;
}

bool IsSetUpFace(const std::string& face)
{
    // A vertical face is listed under its family's name behind an @.
    const std::string family = !face.empty() && face[0] == '@' ? face.substr(1) : face;
    return std::find(std::begin(kSetUpFamilies), std::end(kSetUpFamilies), family) != std::end(kSetUpFamilies);
}

// GDI replaces a font it lacks with another, so creating one proves nothing. The name of the face
// really selected is compared instead, case included.
bool FaceIsInstalled(const std::string& face)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, 0, 0, 0, face.c_str());
    HGDIOBJ old = SelectObject(dc, font);
    char selected[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, selected);
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return face == selected;
}

std::vector<std::string> PlatformFamilies()
{
    std::set<std::string> families;
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA all = {};
    // This character set, with the face name left empty, lists the families of every character
    // set.
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &all, CollectFamily, reinterpret_cast<LPARAM>(&families), 0);
    DeleteDC(dc);
    return std::vector<std::string>(families.begin(), families.end());
}

std::string FaceSkipReason(const std::string& face)
{
    if (SeesEveryFont() || IsSetUpFace(face))
        return std::string();
    return face + " comes with the fonts that `scripts/test.sh --other-fonts` installs: its cases run in that pass";
}

bool FaceRunsHere(const std::string& face)
{
    const std::string reason = FaceSkipReason(face);
    if (!reason.empty()) {
        std::printf("  %s\n", reason.c_str());
        return false;
    }
    if (FaceIsInstalled(face))
        return true;
    // ADD_FAILURE does not end the test, so the caller has to stop on false.
    ADD_FAILURE() << face << " is not installed";
    return false;
}

} // namespace testkit
