/*
 * Checks that Geomstore.dll loads, as testkit::ModuleLoads reports it.
 */
#include <testkit/ModuleLoad.h>

TEST(GeomstoreModule, LoadsUnderTheRunner)
{
    EXPECT_TRUE(testkit::ModuleLoads("Geomstore.dll"));
}
