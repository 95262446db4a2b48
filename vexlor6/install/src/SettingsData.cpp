// The settings lists of the installation: written as UTF-8 text in the repository, read by the
// program as GBK profile files with CR LF line ends.
#include "InstallData.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace installdata {

namespace {

// Code page 936 is GBK on Windows; naming it outright keeps the result independent of the code
// page set on the machine.
const UINT SETTINGS_CODE_PAGE = 936;

bool IsProfile(const std::string& name)
{
    // The name must be longer than the suffix and the case must match, so "A.INI" keeps its "#"
    // lines.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".ini") == 0;
}

// Lines end with CR LF; in a profile file the lines of the sources' notes (those that begin with
// "#") are left out, so that the installation holds the settings alone.
std::string InstalledText(const std::string& text, bool bProfile)
{
    std::string result;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline cuts at LF alone; a CR left from a CR LF source would come out as CR CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (bProfile && !line.empty() && line[0] == '#')
            continue;
        // A last line without a line end gets one too.
        result += line + "\r\n";
    }
    return result;
}

} // namespace

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((folder + "\\*").c_str(), &found);
    // A missing folder gives the same empty list as one without files; MakeSettingsFiles fails on
    // both.
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
    // The order of FindNextFileA depends on the file system; sorting makes it the same on each
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

bool ToGbk(const std::string& utf8, std::string& gbk)
{
    gbk.clear();
    // MultiByteToWideChar fails on a length of 0, so empty text is answered before it.
    if (utf8.empty())
        return true;
    const int nUtf8 = static_cast<int>(utf8.size());
    // This call only measures; with MB_ERR_INVALID_CHARS it returns 0 for bytes that are not valid
    // UTF-8.
    const int nWide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), nUtf8, nullptr, 0);
    if (nWide <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(nWide), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), nUtf8, &wide[0], nWide);
    BOOL bLost = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a character that GBK lacks could become a similar one with
    // bLost still FALSE.
    const int nBytes =
        WideCharToMultiByte(SETTINGS_CODE_PAGE, WC_NO_BEST_FIT_CHARS, wide.data(), nWide, nullptr, 0, nullptr, &bLost);
    if (nBytes <= 0 || bLost)
        return false;
    gbk.assign(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(SETTINGS_CODE_PAGE, WC_NO_BEST_FIT_CHARS, wide.data(), nWide, &gbk[0], nBytes, nullptr,
                        nullptr);
    return true;
}

bool MakeSettingsFiles(const std::string& settingsFolder, const std::string& outputFolder, std::string& error)
{
    const std::vector<std::string> names = FilesIn(settingsFolder);
    if (names.empty()) {
        error = settingsFolder + ": no settings files";
        return false;
    }
    for (const std::string& name : names) {
        std::string text;
        std::string gbk;
        if (!ReadText(settingsFolder + "\\" + name, text)) {
            error = name + ": cannot be read";
            return false;
        }
        if (!ToGbk(InstalledText(text, IsProfile(name)), gbk)) {
            error = name + ": not UTF-8, or a character that GBK has not";
            return false;
        }
        // Binary mode, since text mode would turn each CR LF into CR CR LF.
        std::ofstream out(outputFolder + "\\" + name, std::ios::binary);
        out << gbk;
        if (!out) {
            error = name + ": cannot be written";
            return false;
        }
    }
    return true;
}

} // namespace installdata
