// The tests' G-code reader stands in for a standard interpreter: it must refuse what that
// interpreter refuses, or a machine file that would stop a machine passes the tests.
#include "GCodeReader.h"

#include <gtest/gtest.h>

TEST(GCodeReader, RefusesWhatAStandardInterpreterRefuses)
{
    // The rows with a message end in M2, except the one that tests for a missing end, so a refusal
    // cannot come from the program end instead. In the radius row the arc starts at the origin
    // with its centre at (1,0), so the start lies at radius 1 and the end (3,0) at radius 2.
    const struct {
        const char* what;
        const char* text;
        // Compared whole, so the wording and the offending word's name are fixed here too:
        // rewording a message in the reader means changing its row.
        const char* error;
    } cases[] = {
        {"a whole program", "G21 G90 G17\r\nG94 F1000\r\nS18000 M3\r\nG0 X1 Y1 Z5\r\nG1 Z-1\r\nG2 X3 Y1 I1 J0\r\nM5\r\nM30\r\n",
         ""},
        {"comments, line numbers and percent lines", "%\n(the head) G21 ; millimetres\nN10 G0 X1\nN20 M2\n%\n", ""},
        {"a feed move before any feed rate", "G21\nG1 X1\nM2\n", "G1 with zero feed rate"},
        {"an arc before any feed rate", "G2 X2 I1 J0\nM2\n", "G2 with zero feed rate"},
        {"an inverse-time move without its own feed", "G93 G1 X1 F10\nX2\nM2\n", "G1 in inverse time without an F word"},
        {"two motion words on a line", "F100\nG0 G1 X1\nM2\n", "two G words of one modal group"},
        {"two units words on a line", "G20 G21\nM2\n", "two G words of one modal group"},
        {"two spindle words on a line", "M3 M5\nM2\n", "two M words of one modal group"},
        {"an unknown G word", "G6 X1\nM2\n", "unknown word G6"},
        {"an unknown M word", "M10\nM2\n", "unknown word M10"},
        {"a word of an unknown letter", "E5\nM2\n", "unknown word E5"},
        {"a character that starts no word", "G0 X1 *5\nM2\n", "bad character *"},
        {"a letter without a value", "G0 X\nM2\n", "a word without a value: X"},
        {"two X words on a line", "G0 X1 X2\nM2\n", "two X words on one line"},
        {"axis words without a motion mode", "X1\nM2\n", "a move without a motion mode"},
        {"a comment left open", "G0 X1 (no end\nM2\n", "a comment left open"},
        {"an arc whose ends lie at different radii", "F100\nG2 X3 Y0 I1 J0\nM2\n", "arc radius mismatch"},
        {"no program end", "G0 X1\n", "no program end"},
        {"text after the program end", "M2\nG0 X1\n", "text after the end of the program"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gcodereader::Read(c.text).error, c.error) << c.what;
}

// Each move runs under the modes the words before it and on its own line set, in the
// interpreter's order of execution; the end word finds the spindle as the program left it.
TEST(GCodeReader, EachMoveRunsUnderTheModesSetBeforeIt)
{
    // Starting at the origin, G91 X1 Y1 leads to (1,1). G90 then makes X2 absolute, while Y keeps
    // its 1, and the last move adds only Z1, ending at (2,1,1). The values stay as written under
    // G20; they are not converted to millimetres.
    const gcodereader::Program program =
        gcodereader::Read("G20\nG91 G0 X1 Y1\nG90 G94 F30 S1000 M3 G1 X2\nM5\nG0 Z1\nM30\n");
    ASSERT_EQ(program.error, "");
    ASSERT_EQ(program.moves.size(), 3u);
    // The first move has feed 0 because F30 comes a line later, which a G0 may do. The third still
    // has feed 30, since M5 stops the spindle but leaves the feed alone.
    const struct {
        int nMotion;
        double x, y, z;
        int nDistance, nSpindle;
        double dFeed;
    } expected[] = {{0, 1, 1, 0, 91, 5, 0}, {1, 2, 1, 0, 90, 3, 30}, {0, 2, 1, 1, 90, 5, 30}};
    for (size_t i = 0; i < program.moves.size(); ++i) {
        const gcodereader::Move& m = program.moves[i];
        EXPECT_EQ(m.nMotion, expected[i].nMotion) << i;
        EXPECT_EQ(m.to.x, expected[i].x) << i;
        EXPECT_EQ(m.to.y, expected[i].y) << i;
        EXPECT_EQ(m.to.z, expected[i].z) << i;
        EXPECT_EQ(m.modes.nUnits, 20) << i;
        EXPECT_EQ(m.modes.nDistance, expected[i].nDistance) << i;
        EXPECT_EQ(m.modes.nSpindle, expected[i].nSpindle) << i;
        EXPECT_EQ(m.modes.dFeed, expected[i].dFeed) << i;
    }
    EXPECT_EQ(program.moves[1].modes.dSpeed, 1000.0);
    EXPECT_EQ(program.nEnd, 30);
    // M5 came before the last move, so both that move and the end find the spindle stopped.
    EXPECT_EQ(program.atEnd.nSpindle, 5);
}
