# vx_add_library(<Name> MACRO <PREFIX> SOURCES ... [LINKS ...] [INCLUDES ...])
# A DLL of the system. <PREFIX>_EXPORTS is defined while it is built, so its
# <PREFIX>_API macro exports whole classes; users of the DLL import them.
# LINKS are linked privately, so that every binary imports exactly the libraries
# it names; their headers still reach the users of this one.
function(vx_add_library name)
  cmake_parse_arguments(ARG "" "MACRO" "SOURCES;LINKS;INCLUDES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_compile_definitions(${name} PRIVATE ${ARG_MACRO}_EXPORTS)
  set(includes ${ARG_INCLUDES})
  if(NOT includes)
    set(includes ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  target_include_directories(${name} PUBLIC ${includes})
  vx_link_private(${name} ${ARG_LINKS})
  set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
  vx_unity_build(${name})
endfunction()

function(vx_link_private name)
  target_link_libraries(${name} PRIVATE ${ARGN})
  foreach(dep ${ARGN})
    target_include_directories(${name} PUBLIC $<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()

# vx_add_bench(<name> [FIGURE] SOURCES ... LINKS ...)
# A benchmark program: it prints its figures and is not run by the tests. The benchmarks live in
# bench/, not beside the programs the user runs: what they write beside themselves (the settings
# of the program's windows they host) stays theirs. Run them as the tests run, with VX_WINEPATH
# naming bin/.
# FIGURE runs it with the tests too, in a Wine prefix of its own, only for its figures: it is
# given "--figures FILE" and writes them to tests/figures/<name>.txt, which scripts/test.sh
# prints at the end; it fails only when it could not measure.
function(vx_add_bench name)
  cmake_parse_arguments(ARG "FIGURE" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vx_link_private(${name} ${ARG_LINKS})
  target_link_libraries(${name} PRIVATE benchkit)
  vx_test_dirs(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(ARG_FIGURE)
    file(MAKE_DIRECTORY ${VX_TEST_OUTPUT_DIRECTORY}/figures)
    add_test(NAME ${name} COMMAND ${name} --figures Z:${VX_TEST_OUTPUT_DIRECTORY}/figures/${name}.txt)
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT
      "VX_WINEPATH=${CMAKE_BINARY_DIR}/bin;VX_BUILD_DIR=${CMAKE_BINARY_DIR};VX_OWN_PREFIX=${name}")
  endif()
endfunction()

# vx_add_test(<name> [OWN_PREFIX] SOURCES ... LINKS ...)
# One GoogleTest program per library. ctest starts it once under the runner;
# its results go to tests/results/<name>.xml for the summary line.
# OWN_PREFIX runs it in a Wine prefix of its own, made anew for each run (scripts/winrun), so
# that nothing the other tests leave in theirs reaches it.
function(vx_add_test name)
  cmake_parse_arguments(ARG "OWN_PREFIX" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} testkit GTest::gmock GTest::gtest_main)
  vx_watch_faults(${name})
  vx_test_dirs(${name})
  vx_unity_build(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VX_TEST_OUTPUT_DIRECTORY})
  add_test(NAME ${name}
    COMMAND ${name} --gtest_output=xml:Z:${VX_TEST_OUTPUT_DIRECTORY}/results/${name}.xml)
  set(environment "VX_WINEPATH=${CMAKE_BINARY_DIR}/bin;VX_BUILD_DIR=${CMAKE_BINARY_DIR}")
  if(ARG_OWN_PREFIX)
    list(APPEND environment "VX_OWN_PREFIX=${name}")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 1200)
endfunction()

# Every test program fails a test during which a fault was raised, even one something went on
# past (testkit/watch/FaultWatch.cpp).
function(vx_watch_faults name)
  set(file ${CMAKE_SOURCE_DIR}/testkit/watch/FaultWatch.cpp)
  set_source_files_properties(${file} TARGET_DIRECTORY ${name} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${name} PRIVATE ${file})
endfunction()

# The fixture folders and the build's fresh installation of a test program (testkit/TestDirs.h)
# live in a source of its own: only that file changes from one clone to the next.
function(vx_test_dirs name)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_dirs.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT
"extern \"C\" const char vxSourceDir[] = \"Z:${CMAKE_SOURCE_DIR}\";
extern \"C\" const char vxTestDir[] = \"Z:${CMAKE_CURRENT_SOURCE_DIR}\";
extern \"C\" const char vxInstallationDir[] = \"Z:${CMAKE_BINARY_DIR}/installation\";
" @ONLY)
  set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${name} PRIVATE ${file})
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-include testkit/TestDirs.h>)
endfunction()
