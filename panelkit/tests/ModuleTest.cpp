/*
 * Loads Panelkit.dll by name and checks that a resource lookup through the module chain then
 * answers with its handle.
 */
#include <classlib/String.h>

#include <testkit/ModuleLoad.h>

TEST(PanelkitModule, LoadsUnderTheRunner)
{
    EXPECT_TRUE(testkit::ModuleLoads("Panelkit.dll"));
}

TEST(PanelkitModule, ItsResourcesJoinTheChainWhenItLoads)
{
    HMODULE panelkit = LoadLibraryA("Panelkit.dll");
    ASSERT_NE(panelkit, nullptr);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)), panelkit);
    FreeLibrary(panelkit);
}
