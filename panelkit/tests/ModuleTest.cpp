#include <testkit/ModuleLoad.h>

TEST(PanelkitModule, LoadsUnderTheRunner)
{
    EXPECT_TRUE(testkit::ModuleLoads("Panelkit.dll"));
}
