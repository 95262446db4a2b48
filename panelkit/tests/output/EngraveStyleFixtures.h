#pragma once
// What the tests of the engraving style dialogs share: the dialog settings file with their mode
// lists, a tool library of four tools, and a per-style file beside the test program that a test
// writes before a dialog opens and reads back after it closed.
#include "GraveOutFixtures.h"

#include "../dialogs/DialogTestKit.h"

#include <panelkit/DlgKnifeSet.h>
#include <panelkit/KnifeFile.h>

#include "../../../itempool/tests/ProgramSettings.h"

#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace engravestylefixtures {

using graveoutfixtures::Tool;

// The mode lists of the dialogs, one entry per code position.
inline std::string DialogIniText()
{
    return "[GRAVE2D1]\r\nP0=sweep 0\r\nP1=sweep 90\r\nP2=sweep 45\r\nP3=sweep 135\r\nP4=contour\r\nP5=rings\r\n"
           "P6=plate\r\nP7=plate 2\r\n"
           "[GRAVE2D2]\r\nP0=sweep 0\r\nP1=sweep 90\r\nP2=sweep 45\r\nP3=sweep 135\r\nP4=contour\r\nP5=rings\r\n"
           "[GRAVE3D1]\r\nP0=sweep 0\r\nP1=sweep 90\r\nP2=sweep 45\r\nP3=sweep 135\r\nP4=rings\r\n"
           "[GRAVE3D2]\r\nP0=sweep 0\r\nP1=sweep 90\r\nP2=sweep 45\r\nP3=sweep 135\r\nP4=rings\r\n"
           "[LASERSTYLE]\r\nP0=sweep 0\r\nP1=sweep 90\r\nP2=sweep 45\r\nP3=sweep 135\r\nP4=contour\r\nP5=rings\r\n"
           "P6=outlines\r\nP7=outer contour\r\n"
           "[IMAGECHANGE]\r\nP0=screen\r\nP1=dither\r\nP2=grey\r\n"
           "[IMAGESTYLE]\r\nP0=lines\r\nP1=dots\r\nP2=relief\r\n";
}

// Tools 0 to 3 of the library: a cone reaching 2.598 mm, a flat-tipped cone, a straight tool
// of 5 mm and a ball.
inline tagGRAVEKNIFEPARA V30()
{
    return Tool(0, "V30", KNIFE_POINTED, 30.0, 3.0);
}

inline tagGRAVEKNIFEPARA Flat()
{
    return Tool(1, "Flat", KNIFE_FLAT_POINTED, 15.0, 6.0, 0.2);
}

inline tagGRAVEKNIFEPARA Straight()
{
    return Tool(2, "Straight", KNIFE_STRAIGHT, 5.0, 2.0);
}

inline tagGRAVEKNIFEPARA Ball()
{
    return Tool(3, "Ball", KNIFE_BALL, 1.0, 2.0, 4.0, 4.0);
}

inline tagGRAVEKNIFESTYLE ZeroStyle()
{
    tagGRAVEKNIFESTYLE style;
    std::memset(static_cast<void*>(&style), 0, sizeof style);
    return style;
}

inline tagGRAVEKNIFEPARA ZeroTool()
{
    tagGRAVEKNIFEPARA tool;
    std::memset(&tool, 0, sizeof tool);
    return tool;
}

// Bridges by count and lead-ins, as a style loaded into a dialog carries them.
inline tagGRAVEKNIFESTYLE WithBridgeAndLead(tagGRAVEKNIFESTYLE style)
{
    style.bridgeMode = 1;
    style.bridgeCountOrInterval.count = 3;
    style.bridgeLength = 1.0f;
    style.leadInKind = 1;
    style.leadOutKind = 2;
    style.leadOutAngle = 15;
    return style;
}

// A double field that holds an int32 in its first four bytes, as laser records keep some.
inline double Int32Field(int nValue)
{
    double field = 0.0;
    std::memcpy(&field, &nValue, sizeof nValue);
    return field;
}

// A per-style file: gone before the test and after it.
class StyleFile {
public:
    explicit StyleFile(int (*pathOf)(CString&))
    {
        CString path;
        pathOf(path);
        m_path = std::string(path);
        DeleteFileA(m_path.c_str());
    }
    ~StyleFile() { DeleteFileA(m_path.c_str()); }
    StyleFile(const StyleFile&) = delete;
    StyleFile& operator=(const StyleFile&) = delete;

    void Write(const tagGRAVEKNIFESTYLE& style, const tagGRAVEKNIFEPARA& rough, const tagGRAVEKNIFEPARA& fine) const
    {
        testkit::Bytes bytes;
        graveoutfixtures::AppendBytes(bytes, style);
        graveoutfixtures::AppendBytes(bytes, rough);
        graveoutfixtures::AppendBytes(bytes, fine);
        testkit::WriteFileBytes(m_path, bytes);
    }
    bool Exists() const { return GetFileAttributesA(m_path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    testkit::Bytes Bytes() const { return testkit::ReadFileBytes(m_path); }
    tagGRAVEKNIFESTYLE Style() const { return At<tagGRAVEKNIFESTYLE>(0); }
    tagGRAVEKNIFEPARA Rough() const { return At<tagGRAVEKNIFEPARA>(196); }
    tagGRAVEKNIFEPARA Fine() const { return At<tagGRAVEKNIFEPARA>(312); }

private:
    template <typename T>
    T At(size_t nOffset) const
    {
        T value;
        std::memset(static_cast<void*>(&value), 0, sizeof value);
        const testkit::Bytes bytes = Bytes();
        if (bytes.size() >= nOffset + sizeof(T))
            std::memcpy(static_cast<void*>(&value), bytes.data() + nOffset, sizeof(T));
        return value;
    }

    std::string m_path;
};

// The settings file, the four tools and the dialog's style file.
class EngraveStyleTest : public ::testing::Test {
protected:
    explicit EngraveStyleTest(int (*pathOf)(CString&))
        : m_DialogIni("dialog.ini", DialogIniText()), m_Tools({V30(), Flat(), Straight(), Ball()}), m_File(pathOf)
    {
    }

    ProgramSettingsFile m_DialogIni;
    graveoutfixtures::KnifeFile m_Tools;
    StyleFile m_File;
};

// Equal records, byte for byte; a difference names the offsets where the two part.
template <typename T>
::testing::AssertionResult SameBytes(const T& got, const T& want)
{
    const auto* pGot = reinterpret_cast<const unsigned char*>(&got);
    const auto* pWant = reinterpret_cast<const unsigned char*>(&want);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool bSame = true;
    std::string offsets;
    for (size_t i = 0; i < sizeof(T); ++i) {
        if (pGot[i] != pWant[i]) {
            bSame = false;
            offsets += " " + std::to_string(i);
        }
    }
    if (bSame)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bytes differ at" << offsets;
}

// Values a dialog refuses: typed, and OK pressed.
struct RefusedCase {
    const char* name;
    std::vector<dialogtest::Input> inputs;
};

inline void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

// OK shows one message and the dialog stays open; Cancel then leaves the style file unwritten.
template <class Dialog>
void ExpectRefused(const RefusedCase& c, const StyleFile& file)
{
    testkit::MessageBoxRecorder boxes;
    Dialog dialog;
    EXPECT_EQ(dialogtest::RunDialog(dialog, {[&](HWND d) {
                                         dialogtest::Apply(d, c.inputs);
                                         dialogtest::PressRefusedOK(d, boxes);
                                         testkit::ClickButton(d, IDCANCEL);
                                     }}),
              IDCANCEL);
    EXPECT_FALSE(file.Exists());
}

// The combo's chosen entry's text.
inline std::string ShownEntry(HWND dialog, int nID)
{
    HWND combo = GetDlgItem(dialog, nID);
    const LRESULT nItem = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (nItem < 0)
        return "";
    char text[128] = {};
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(text));
    return text;
}

} // namespace engravestylefixtures
