/*
 * Checks that Rastview.dll can be loaded from the test runner.
 */
#include <testkit/ModuleLoad.h>

TEST(RastviewModule, LoadsUnderTheRunner)
{
    EXPECT_TRUE(testkit::ModuleLoads("Rastview.dll"));
}
