// The first pass of the tests sees the faces of the set-up's font packages
// and no other, whatever the machine carries besides: a test that letters
// with a face of a Chinese desktop fails there as it would on a fresh
// machine, instead of passing on a machine where an earlier second pass left
// the fonts installed.
#include <testkit/FontPasses.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// What Wine lists of its own beside the machine's fonts: Marlett, which the
// runner puts into every prefix for the caption buttons.
const char* const kWineFamilies[] = {"Marlett"};

bool IsWineFamily(const std::string& face)
{
    for (const char* own : kWineFamilies) {
        if (face == own)
            return true;
    }
    return false;
}

} // namespace

TEST(FontPasses, TheFirstPassListsExactlyTheSetUpFaces)
{
    if (testkit::SeesEveryFont())
        GTEST_SKIP() << "this run sees every font of the machine (the second pass)";
    std::set<std::string> listed;
    for (const std::string& face : testkit::PlatformFamilies()) {
        const std::string family = face[0] == '@' ? face.substr(1) : face;
        EXPECT_TRUE(testkit::IsSetUpFace(family) || IsWineFamily(family)) << family << " is listed";
        listed.insert(family);
    }
    // Under the Chinese code page the WenQuanYi faces are listed by their
    // Chinese names, and made by either.
    for (const char* face : {"文泉驿正黑", "文泉驿微米黑", "Liberation Sans", "Liberation Serif", "Liberation Mono",
                             "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}) {
        EXPECT_TRUE(listed.count(face)) << face << " is not listed";
        EXPECT_TRUE(testkit::FaceIsInstalled(face)) << face;
    }
    EXPECT_TRUE(testkit::FaceIsInstalled("WenQuanYi Zen Hei"));
    EXPECT_TRUE(testkit::FaceIsInstalled("WenQuanYi Micro Hei"));
}

// The faces of the second pass's packages cannot be made in the first.
TEST(FontPasses, TheFirstPassMakesNoFaceOfTheOtherFonts)
{
    if (testkit::SeesEveryFont())
        GTEST_SKIP() << "this run sees every font of the machine (the second pass)";
    for (const char* face : {"AR PL UKai CN", "AR PL UMing CN", "Noto Sans CJK SC", "Noto Serif CJK SC",
                             "Nimbus Sans", "DejaVu Sans Condensed", "DejaVu Serif Condensed"}) {
        EXPECT_FALSE(testkit::FaceIsInstalled(face)) << face;
        EXPECT_FALSE(testkit::FaceSkipReason(face).empty()) << face;
    }
}
