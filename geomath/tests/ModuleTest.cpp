/*
 * Passes when testkit::ModuleLoads reports that Geomath.dll loads under the test runner.
 */
#include <testkit/ModuleLoad.h>

TEST(GeomathModule, LoadsUnderTheRunner)
{
    EXPECT_TRUE(testkit::ModuleLoads("Geomath.dll"));
}
