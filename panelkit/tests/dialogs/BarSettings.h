#pragma once
// The settings files and the language table that the font bar and the font dialogs read,
// written beside the test program for one test and put back afterwards, and small own font
// files in a folder of their own.
#include "../../../itempool/tests/ProgramSettings.h"
#include "../../../itempool/tests/TextTestFiles.h"

#include <itempool/LanguageInfo.h>

#include <memory>
#include <string>
#include <vector>

namespace barsettings {

tagLANGUAGEINFO Language(int nID, short nLangID, int nCharSet, const char* name);

// The main settings file, "dialog.ini" and "language.dat" of one test.
class Settings {
public:
    Settings(const std::string& mainIni, const std::string& dialogIni, const std::vector<tagLANGUAGEINFO>& languages);

private:
    std::unique_ptr<ProgramSettingsFile> m_main;
    std::unique_ptr<ProgramSettingsFile> m_dialog;
    std::unique_ptr<ProgramSettingsFile> m_languages;
};

// An own font file of single-byte glyphs at the path, each a box half as wide as the grid.
void WriteLetterFont(const std::string& path, const std::string& letters, int nWidth, int nHeight);
// An own font file without glyphs.
void WriteEmptyWordFont(const std::string& path, const std::string& name);

// Own font groups whose names are longer than the font bar's name box is at its narrowest: the
// main settings file of "长名组" (entry 2 of the lists, its first name the default Chinese font),
// then "短名组", whose one name is short; and "dialog.ini" naming the two system groups.
extern const char LONG_NAMES[];
extern const char SYSTEM_GROUPS[];

// The font settings of the font tests. "FONT TYPE" lists three own font groups after the two
// system groups of the lists: entry 2 "宋体组" (kind 2) offers "宋体" and "缺失" (whose file is
// missing) and sets "黑体" aside; entry 3 "英文组" (kind 1) offers "Letters", a font of
// single-byte glyphs (attribute 2); entry 4 "空组" (kind 3) offers nothing and sets "Aside"
// aside. "FONTHEIGHT" lists 5 and 10 millimetres. The language table holds "Russian"
// (id 0, character set 204) and "Francais" (id 1, character set 0).
class FontSettings {
public:
    FontSettings();
    const std::string& Folder() const { return m_folder.Path(); }

private:
    texttest::TempFolder m_folder;
    std::unique_ptr<Settings> m_settings;
};

} // namespace barsettings
