#pragma once
// What the cut output dialog reads beside the program, written for one test: a cutter file
// with one installed HP-GL cutter on COM1, the dialog lists and the main settings file.
#include "ConfigFiles.h"

#include "../../itempool/tests/ProgramSettings.h"

#include <memory>
#include <string>

namespace cutouttest {

// The HP-GL cutter of the test jobs: 1016 steps per inch, 600 by 5000 mm, no compensation.
tagCUTTERPARA HpglCutter(const char* pszName, int bInstalled);

class CutOutSettings {
public:
    // mainIni: the text of "vexlor6.ini".
    explicit CutOutSettings(const std::string& mainIni = std::string());

private:
    std::unique_ptr<panelkittest::ConfigFile> m_cutters;
    std::unique_ptr<ProgramSettingsFile> m_dialogIni;
    std::unique_ptr<ProgramSettingsFile> m_mainIni;
};

} // namespace cutouttest
