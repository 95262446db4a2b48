/*
 * Composes the settings texts, the language table and the small font files that the font tests run
 * on. FontSettings puts the path of its temporary folder into the main settings text, hands that
 * text to Settings, which holds the three settings files, and then writes the fonts into the same
 * folder. The font names in the text and the file names written must therefore be changed
 * together.
 */
#include "BarSettings.h"

#include "../../../warpkit/tests/OwnFontWriter.h"

#include <testkit/GoldenBytes.h>

#include <cstring>

namespace barsettings {

// The coding and letter form are derived from the id, so language 1 gets 101 and 201 and a mix-up
// of fields or languages shows. The record is zeroed first and at most one byte less than the
// name's size is copied, so a long name is cut but still ends in a zero.
tagLANGUAGEINFO Language(int nID, short nLangID, int nCharSet, const char* name)
{
    tagLANGUAGEINFO info = {};
    info.nID = nID;
    info.nLangID = nLangID;
    info.nCoding = 100 + nID;
    info.nLetterForm = 200 + nID;
    info.nCharSet = nCharSet;
    std::strncpy(info.szName, name, sizeof(info.szName) - 1);
    return info;
}

namespace {

// Layout of the table: two ints, the second being the number of languages, then for each language
// its record followed by a zeroed tagWEICHANGETABLE. The records are written as they lie in
// memory, so the table follows any change to these structures.
std::string LanguageTable(const std::vector<tagLANGUAGEINFO>& languages)
{
    const int head[2] = {1, static_cast<int>(languages.size())};
    std::string bytes(reinterpret_cast<const char*>(head), sizeof(head));
    for (const tagLANGUAGEINFO& info : languages) {
        bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
        bytes.append(sizeof(tagWEICHANGETABLE), '\0');
    }
    return bytes;
}

} // namespace

Settings::Settings(const std::string& mainIni, const std::string& dialogIni,
                   const std::vector<tagLANGUAGEINFO>& languages)
    : m_main(new ProgramSettingsFile("vexlor6.ini", mainIni)),
      m_dialog(new ProgramSettingsFile("dialog.ini", dialogIni)),
      m_languages(new ProgramSettingsFile("language.dat", LanguageTable(languages)))
{
}

// Unlike the groups of FontSettings, these have no PATH line.
const char LONG_NAMES[] = "[FONT TYPE]\r\n长名组=VXLONG,2\r\n短名组=VXSHORT,2\r\n"
                          "[VXLONG]\r\n文鼎PL细上海宋Uni繁体中文=UMING.QZP,2,1\r\n"
                          "AR PL UMing TW MBE Light Wide=UMINGL.QZP,2,1\r\n"
                          "[VXSHORT]\r\n宋体=SONG.QZP,2,1\r\n"
                          "[OPTION]\r\nDEFCHNFONT=文鼎PL细上海宋Uni繁体中文\r\n";
const char SYSTEM_GROUPS[] = "[SYSTEM FONT]\r\nProp0=系统中文字体\r\nProp1=系统英文字体\r\n";

FontSettings::FontSettings()
{
    const std::string& folder = m_folder.Path();
    // Built at run time because each PATH is the temporary folder. Of the files named here, SONG,
    // ASIDE and LETTER are written below; HEI and GONE are not.
    const std::string mainIni = "[FONT TYPE]\r\n宋体组=VXSONG,2\r\n英文组=VXLATIN,1\r\n空组=VXEMPTY,3\r\n"
                                "[VXSONG]\r\nPATH=" + folder + "\r\n宋体=SONG.QZP,2,1\r\n黑体=HEI.QZP,1,1\r\n"
                                "缺失=GONE.QZP,2,1\r\n"
                                "[VXLATIN]\r\nPATH=" + folder + "\r\nLetters=LETTER.QZS,2,2\r\n"
                                "[VXEMPTY]\r\nPATH=" + folder + "\r\nAside=ASIDE.QZP,1,1,Marks\r\n"
                                "[FONTHEIGHT]\r\n5毫米=50\r\n10.00毫米=100\r\n"
                                "[OPTION]\r\nDEFCHNFONT=宋体\r\nDEFENGFONT=Letters\r\n";
    m_settings.reset(new Settings(mainIni, SYSTEM_GROUPS,
                                  {Language(0, 0x19, RUSSIAN_CHARSET, "Russian"), Language(1, 4, ANSI_CHARSET, "Francais")}));
    WriteEmptyWordFont(m_folder.File("SONG.QZP"), "SONG.QZP");
    WriteEmptyWordFont(m_folder.File("ASIDE.QZP"), "ASIDE.QZP");
    WriteLetterFont(m_folder.File("LETTER.QZS"), "Vexlor6", 500, 600);
}

void WriteLetterFont(const std::string& path, const std::string& letters, int nWidth, int nHeight)
{
    ownfont::OwnFontWriter font(ownfont::FontKind::WideSequence, static_cast<uint16_t>(nWidth),
                                static_cast<uint16_t>(nHeight));
    // A grid of 500 by 600 gives a box of 250 by 590, so nHeight has to be above 10. The cast
    // keeps letter codes from 0x80 up positive.
    for (char letter : letters)
        font.AddGlyph(static_cast<unsigned char>(letter), texttest::QzBox(0, 0, nWidth / 2, nHeight - 10));
    testkit::WriteFileBytes(path, font.Build());
}

void WriteEmptyWordFont(const std::string& path, const std::string& name)
{
    ownfont::OwnFontWriter font(ownfont::FontKind::Word, 1024, 960, name);
    testkit::WriteFileBytes(path, font.Build());
}

} // namespace barsettings
