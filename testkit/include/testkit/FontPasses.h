#pragma once
// The faces the tests letter with come in two passes of the test run. The
// first sees only the fonts of the set-up's own font packages (WenQuanYi,
// Liberation, DejaVu), whatever else the machine carries; the second
// (test.sh --other-fonts) sees every font of the machine, once a Chinese
// desktop's fonts (AR PL, Noto CJK, URW, all of DejaVu) came in besides. A
// case that needs a face of those runs in the second pass and is skipped in
// the first, saying which pass runs it; in the pass that installs it, a face
// that is not there fails the case, as it would on a fresh machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testkit {

// True in the second pass: the runner gives the programs every font of the
// machine (VX_FONTS=all).
bool SeesEveryFont();

// True when the face (a family name as the platform lists it, Latin or GBK)
// comes with the set-up's own font packages.
bool IsSetUpFace(const std::string& face);

// True when the platform letters the face under its own name: a face it
// picks in its place would letter other outlines.
bool FaceIsInstalled(const std::string& face);

// Every family the platform lists for any character set, each once.
std::vector<std::string> PlatformFamilies();

// Why a case of the face does not run in this pass, or empty where it runs.
std::string FaceSkipReason(const std::string& face);

// For a test that goes through several faces: whether the cases of the face
// run in this pass. Where they do not, the test's output says which pass
// runs them; a face of this pass that is not installed fails the test.
bool FaceRunsHere(const std::string& face);

} // namespace testkit

// Skips the test in the first pass where the face comes with the other fonts,
// and fails it where the face should be installed and is not.
#define VX_REQUIRE_FACE(face)                                                                                       \
    do {                                                                                                            \
        const std::string vxRequiredFace(face);                                                                     \
        const std::string vxSkipReason = testkit::FaceSkipReason(vxRequiredFace);                                   \
        if (!vxSkipReason.empty())                                                                                  \
            GTEST_SKIP() << vxSkipReason;                                                                           \
        ASSERT_TRUE(testkit::FaceIsInstalled(vxRequiredFace)) << vxRequiredFace << " is not installed";             \
    } while (0)
