/*
 * Checks that the process runs under code page 936 and that narrow literals hold GBK bytes.
 */
#include <windows.h>
#include <gtest/gtest.h>

#include <testkit/GoldenBytes.h>

#include <cstring>

TEST(Encoding, AnsiCodePageIsGbk)
{
    EXPECT_EQ(GetACP(), 936u);
}

TEST(Encoding, NarrowLiteralHoldsGbkBytes)
{
    const char* text = "中文字库";
    EXPECT_TRUE(testkit::BytesEqual(text, std::strlen(text), testkit::Hex("d6d0 cec4 d7d6 bfe2")));
}
