#pragma once
// What the library tests share: user symbol libraries of square symbols in a folder of their
// own, and the settings that list them for the picker and the library dialogs.
#include "../../../itempool/tests/ProgramSettings.h"
#include "../../../itempool/tests/TextTestFiles.h"

#include <panelkit/UserLibFile.h>

#include <geomstore/RingArray.h>

#include <memory>
#include <string>
#include <vector>

namespace libraryfixtures {

// A square of the side with its corner at (x, y).
inline void AddSquare(CRingArray& rings, double dSide, double x = 5.0, double y = 7.0)
{
    rings.AddRectangle(CDPoint(x, y), CDPoint(x + dSide, y + dSide), 0.0);
}

// Makes the library file in the folder with one square symbol per side.
inline std::string MakeUserLib(const texttest::TempFolder& folder, const char* name, const std::vector<double>& sides)
{
    CString path = folder.File(name).c_str();
    CreateNullUserLib(path);
    for (double dSide : sides) {
        CRingArray rings;
        AddSquare(rings, dSide);
        AddUserLib(path, rings);
    }
    return std::string(path);
}

// The main settings file beside the test program, put back afterwards.
class Settings {
public:
    explicit Settings(const std::string& text) : m_file(new ProgramSettingsFile("vexlor6.ini", text)) {}
    std::string Text() const { return m_file->Text(); }
    std::string Value(const char* section, const char* key) const
    {
        char buffer[256] = {};
        GetPrivateProfileStringA(section, key, "", buffer, sizeof(buffer), m_file->Path().c_str());
        return buffer;
    }

private:
    std::unique_ptr<ProgramSettingsFile> m_file;
};

// Two types: own-font symbols (a file that is not there) and the user libraries, last, with
// "图库一" (three symbols of sides 10, 20, 30) and "图库二" (one of side 5) in the folder.
class UserLibraries {
public:
    UserLibraries()
    {
        first = MakeUserLib(folder, "vx61111.ulb", {10.0, 20.0, 30.0});
        second = MakeUserLib(folder, "vx62222.ulb", {5.0});
        settings.reset(new Settings("[MAP LIB TYPE]\r\n字库符号=SYMBOLS\r\n用户图库=USER DEF MAPLIB\r\n"
                                    "[SYMBOLS]\r\nPATH=" + folder.Path() + "\r\n花边=FLOWER.QZS,4,0\r\n"
                                    "[USER DEF MAPLIB]\r\nPATH=" + folder.Path() + "\r\n"
                                    "图库一=vx61111.ulb,3,2\r\n图库二=vx62222.ulb,1,2\r\n"));
    }

    texttest::TempFolder folder;
    std::string first;
    std::string second;
    std::unique_ptr<Settings> settings;
};

} // namespace libraryfixtures
