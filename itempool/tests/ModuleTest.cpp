/*
 * Asks the testkit whether ItemPool.dll loads under the test runner.
 */
#include <testkit/ModuleLoad.h>

TEST(ItemPoolModule, LoadsUnderTheRunner)
{
    EXPECT_TRUE(testkit::ModuleLoads("ItemPool.dll"));
}
