// The files a new installation comes with: made again from their sources, they are the files
// committed beside them, so what the sources say is what a user gets.
#include "InstallData.h"

#include "../../itempool/tests/TextTestFiles.h"

#include <testkit/GoldenBytes.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// VX_SOURCE_DIR has to come from the build as a string literal, since the rest of the path is
// appended to it. The committed files lie in the folder "files" below the one returned here.
const std::string InstallSources()
{
    return std::string(VX_SOURCE_DIR) + "\\vexlor6\\install";
}

} // namespace

TEST(Installation, TheCommittedFilesAreTheOnesTheirSourcesMake)
{
    // The installation is made in a temporary folder, so a run leaves the committed files as they
    // are.
    texttest::TempFolder made;
    std::string error;
    // A failed making ends the test here with the maker's own message, because comparing a
    // half-filled folder would only bury the cause.
    ASSERT_TRUE(installdata::MakeInstallation(InstallSources(), made.Path(), error)) << error;
    const std::string committed = InstallSources() + "\\files";
    const std::vector<std::string> names = installdata::FilesIn(made.Path());
    // Comparing the lists of names catches what the loop below can't: it walks the made names, so
    // a committed file that no source makes any more shows up just here.
    EXPECT_EQ(installdata::FilesIn(committed), names) << "run scripts/assets/make_installation.sh";
    // The contents are compared byte for byte, so even a changed line ending counts as a
    // difference.
    for (const std::string& name : names)
        EXPECT_EQ(testkit::ReadFileBytes(committed + "\\" + name), testkit::ReadFileBytes(made.File(name)))
            << name << ": run scripts/assets/make_installation.sh";
}

struct FaultySource {
    // The name has two uses: the text is written under it, and it selects which maker runs.
    const char* pszFile;
    std::string text;
    // The whole message is compared, so a change of wording in a maker has to be repeated here.
    const char* pszError;
};

// A source with a fault is refused with a message that names the source, the line and the
// field, and nothing is taken for made.
TEST(Installation, TheMakerRefusesAFaultySourceNamingItsLineAndField)
{
    const char* const DEVICE = "[file grave.cfg]\n[device]\nname = E\norigin = top-left\nfeed_axis = x\n";
    const std::vector<FaultySource> cases = {
        {"devices.txt", "[file cutter.cfg]\nactive_port = COM1\ncolour = red\n",
         "devices.txt:3: field \"colour\": unknown in a block of kind \"file\""},
        {"devices.txt",
         "[file cutter.cfg]\n[port COM1]\nbaud = 9601\ndata_bits = 8\nparity = none\nstop_bits = 1\n"
         "flow_control = none\n",
         "devices.txt:2: baud 9601 is none of the rates the port page offers"},
        {"devices.txt", "[file cutter.cfg]\n[port COM2]\nbaud = 9600\n", "devices.txt:2: a port needs its data_bits"},
        {"devices.txt", "[file cutter.cfg]\nactive_port = COM5\n",
         "devices.txt:2: field \"active_port\": \"COM5\" is none of COM1, COM2, LPT1, LPT2"},
        {"devices.txt", std::string(DEVICE) + "delay_ms = 301\n",
         "devices.txt:6: field \"delay_ms\": 301 is out of range 0 to 300"},
        // An engraver's name leaves its last 12 bytes to the speed texts.
        {"devices.txt", "[file grave.cfg]\n[device]\nname = 123456789012345678901234567890123456789012345678\n"
         "origin = top-left\nfeed_axis = x\n",
         "devices.txt:3: field \"name\": text of 48 bytes is too long for its field of 47 bytes"},
        {"devices.txt", std::string(DEVICE) + "pen_up = \\1b\\1bPU;\\r\\n\n",
         "devices.txt:6: field \"pen_up\": command of 7 bytes is too long for its field of 5 bytes"},
        {"devices.txt", std::string(DEVICE) + "[device]\nname = E\norigin = top-left\nfeed_axis = x\n",
         "devices.txt:6: device name \"E\" is given twice in grave.cfg"},
        {"devices.txt", "[file cutter.cfg]\nactive_port = COM1\nactive_port = COM2\n",
         "devices.txt:3: field \"active_port\" is given twice in the block"},
        {"tools.txt", "[tool]\nname = V\ntype = pointed\nangle_deg = 90\nw1_mm = 6\n",
         "tools.txt:1: a pointed tool's angle_deg, between axis and edge, lies between 0 and 90"},
        {"tools.txt", "[tool]\nname = M\ntype = straight\nh1_mm = 3\nw1_mm = 1\n[tool]\nname = M\ntype = straight\n"
                      "h1_mm = 3\nw1_mm = 2\n",
         "tools.txt:6: tool name \"M\" is given twice"},
        {"tools.txt", "[style Grave3Dset.cfg]\nfine_tool = none\n",
         "tools.txt:1: fine_tool \"none\" is no tool of the library"},
        {"formats.txt", "[format]\nname = G\nfile_kind = gcode\ndecimals = 12\n",
         "formats.txt:4: field \"decimals\": 12 is out of range 0 to 9"},
        {"formats.txt", "[format]\nname = G\nfile_kind = nc\n",
         "formats.txt:3: field \"file_kind\": \"nc\" is none of gcode-numbered, hpgl, gcode, hpgl-3d, dxf, "
         "hpgl-3d-absolute"},
    };
    for (const FaultySource& c : cases) {
        // Many cases share a source file, so a failure is told apart by printing the faulty text.
        SCOPED_TRACE(c.text);
        // Fresh folders for each case keep one case's source from being read by the next.
        texttest::TempFolder sources;
        texttest::TempFolder made;
        testkit::WriteFileBytes(sources.File(c.pszFile), testkit::Bytes(c.text.begin(), c.text.end()));
        std::string error;
        const std::string name = c.pszFile;
        // Any name other than devices.txt and tools.txt goes to the format maker, so a case for a
        // further source file needs its own branch here.
        const bool bMade = name == "devices.txt"  ? installdata::MakeDeviceFiles(sources.Path(), made.Path(), error)
                           : name == "tools.txt" ? installdata::MakeToolFiles(sources.Path(), made.Path(), error)
                                                 : installdata::MakeFormatFiles(sources.Path(), made.Path(), error);
        EXPECT_FALSE(bMade);
        EXPECT_EQ(error, c.pszError);
    }
}
