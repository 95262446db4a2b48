/*
 * Builds the settings a cut dialog test runs on: a cutter file with two records is written first,
 * then its bytes are read back, patched with the active port, the baud rate and the active cutter,
 * and written over the same path.
 */
#include "CutOutFixture.h"

#include <testkit/CutJobFiles.h>

#include <cstring>

namespace cutouttest {

tagCUTTERPARA HpglCutter(const char* pszName, int bInstalled)
{
    tagCUTTERPARA rec = testkit::HpglHead().cutter;
    // Clearing the field and copying one byte less than it holds keeps the name zero-terminated; a
    // longer name is cut off.
    std::memset(rec.szName, 0, sizeof rec.szName);
    std::strncpy(rec.szName, pszName, sizeof rec.szName - 1);
    rec.bInstalled = bInstalled;
    return rec;
}

CutOutSettings::CutOutSettings(const std::string& mainIni)
{
    m_cutters = std::make_unique<panelkittest::ConfigFile>(
        "cutter.cfg", std::vector<tagCUTTERPARA>{HpglCutter("Spare", 0), HpglCutter("HP-GL 600", 1)});
    // COM1 at 9600 baud, 8 data bits, no parity, one stop bit, the active port; the second
    // cutter the active one.
    testkit::Bytes bytes = m_cutters->Bytes();
    const int nActivePort = 0;
    std::memcpy(bytes.data() + 60, &nActivePort, 4);
    const WORD nBaud = 9600;
    std::memcpy(bytes.data() + 64 + 6, &nBaud, 2);
    // Counted from zero: 1 picks the installed "HP-GL 600", not "Spare".
    const int nActiveCutter = 1;
    std::memcpy(bytes.data() + 132, &nActiveCutter, 4);
    testkit::WriteFileBytes(m_cutters->Path(), bytes);
    m_dialogIni = std::make_unique<ProgramSettingsFile>(
        "dialog.ini", "[PORT]\r\nP0=COM1\r\nP1=COM2\r\nP2=LPT1\r\nP3=LPT2\r\n"
                      "[SAVEPAPER]\r\nS0=节省材料\r\nS1=原点\r\n[USEDEFINE]\r\nU0=自定义\r\n");
    m_mainIni = std::make_unique<ProgramSettingsFile>("vexlor6.ini", mainIni);
}

} // namespace cutouttest
