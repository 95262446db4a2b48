#pragma once
// Files the text tests make: small font files of the own glyph format in a
// folder of their own.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace texttest {

// A font file of the own glyph format: the head's metrics and glyphs in the
// second code, scrambled for the file name it will have.
class Vx6FontWriter {
public:
    Vx6FontWriter(int height, int ascent, int descent, int maxWidth);
    void AddGlyph(unsigned short code, const std::vector<uint8_t>& data);
    // Writes the file into the folder under the name; returns its path.
    std::string Save(const std::string& folder, const std::string& name) const;

private:
    int m_head[5];
    std::map<int, std::vector<uint8_t>> m_glyphs;
};

// A glyph of the second code: one closed box from (x0, y0) to (x1, y1), drawn
// with long-form lines.
std::vector<uint8_t> Vx6Box(int x0, int y0, int x1, int y1);
// A glyph of the first code: the same box.
std::vector<uint8_t> QzBox(int x0, int y0, int x1, int y1);

// A fresh empty folder under the temporary folder, removed with its files.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

} // namespace texttest
