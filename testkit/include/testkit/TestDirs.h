#pragma once
// The folders a test program reads its fixtures from, as Wine paths: VX_SOURCE_DIR is the
// repository, VX_TEST_DIR the folder of the library under test, VX_INSTALLATION_DIR the build's
// fresh installation, which the tests copy and never write. The build defines them in a small
// source of each test program's own, so that no absolute path reaches the compile line of the
// tests and the compiler cache serves every clone alike. The build includes this header in
// every source of a test program.
extern "C" const char vxSourceDir[];
extern "C" const char vxTestDir[];
extern "C" const char vxInstallationDir[];

#define VX_SOURCE_DIR vxSourceDir
#define VX_TEST_DIR vxTestDir
#define VX_INSTALLATION_DIR vxInstallationDir
