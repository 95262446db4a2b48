// The tests' HPGL reader stands in for a plotter or an engraver: it must move the tool where
// such a machine moves it, with the pen as the instructions leave it, or a machine file that
// drags the tool through the work passes the tests.
#include "HpglReader.h"

#include <gtest/gtest.h>

TEST(HpglReader, MovesWithThePenAsTheInstructionsLeaveIt)
{
    const hpglreader::Plot plot = hpglreader::Read(
        ";IN;PU;ZZ1;PA;SP1;\r\nPR;PU0,0,200;PA;\r\nPU40,80,200;PD;PA40,80,-20,120,80,-20;PU120,80,200;PR0,0,-220;"
        "PD1,2,3;SP0;",
        C3DDPoint(7, 9, 0));
    ASSERT_EQ(plot.error, "");
    const struct {
        bool bPenDown;
        double x, y, z;
    } expected[] = {{false, 7, 9, 200},    {false, 40, 80, 200}, {true, 40, 80, -20}, {true, 120, 80, -20},
                    {false, 120, 80, 200}, {false, 120, 80, -20}, {true, 121, 82, -17}};
    ASSERT_EQ(plot.moves.size(), sizeof expected / sizeof expected[0]);
    C3DDPoint at(7, 9, 0);
    for (size_t i = 0; i < plot.moves.size(); ++i) {
        const hpglreader::Move& m = plot.moves[i];
        EXPECT_EQ(m.bPenDown, expected[i].bPenDown) << i;
        EXPECT_TRUE(m.from == at) << i;
        EXPECT_TRUE(m.to == C3DDPoint(expected[i].x, expected[i].y, expected[i].z)) << i;
        at = m.to;
    }
    // Without ZZ1 a point has two numbers and the height stays.
    const hpglreader::Plot flat = hpglreader::Read("IN;PU10,20;PD30,40;", C3DDPoint(0, 0, 5));
    ASSERT_EQ(flat.moves.size(), 2u);
    EXPECT_TRUE(flat.moves[1].to == C3DDPoint(30, 40, 5));
}

TEST(HpglReader, RefusesWhatItCannotFollow)
{
    const struct {
        const char* what;
        const char* text;
        const char* error;
    } cases[] = {
        {"an unknown instruction", "IN;XY1;", "unknown instruction XY"},
        {"a point cut short", "IN;ZZ1;PU1,2;", "PU without whole points"},
        {"a bad number", "IN;PA1,*;", "PA with a bad number"},
        {"a lone letter", "IN;P", "an instruction cut short"},
        {"a character between instructions", "IN;#PU;", "bad character #"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hpglreader::Read(c.text, C3DDPoint(0, 0, 0)).error, c.error) << c.what;
}
