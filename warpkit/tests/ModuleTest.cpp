/*
 * Checks that ModuleLoads reports success for Warpkit.dll.
 */
#include <testkit/ModuleLoad.h>

TEST(WarpkitModule, LoadsUnderTheRunner)
{
    EXPECT_TRUE(testkit::ModuleLoads("Warpkit.dll"));
}
