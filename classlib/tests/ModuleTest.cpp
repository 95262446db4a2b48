/*
 * Checks that the test process is able to load Classlib.dll.
 */
#include <testkit/ModuleLoad.h>

TEST(ClasslibModule, LoadsUnderTheRunner)
{
    EXPECT_TRUE(testkit::ModuleLoads("Classlib.dll"));
}
