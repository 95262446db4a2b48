// A firing of the geometry results' bounds check fails these tests.
#include <testkit/ResultBoundsHook.h>

static ::testing::Environment* const g_pResultBounds = ::testing::AddGlobalTestEnvironment(new CResultBoundsFailure);
