# Unity builds: the C++ sources of a library or test program are compiled a few at a time,
# each batch as one translation unit that includes its sources, so the Windows, standard
# and GoogleTest headers are parsed once per batch instead of once per file.
#
# The batch files include their sources by paths relative to themselves (CMake's own unity
# files use absolute ones), so their text, the compiler's line markers and __FILE__ are the
# same in every clone, and the compiler cache hits from a clone in another folder.
#
# Files of one target share translation units: two of them must not define file-local
# functions, constants or types of the same name, and a .cpp must not leave macros defined.
# A clash shows as a redefinition error "In file included from .../unity_N.cpp"; name the
# file-local things after the file's topic or put them in a namespace named after the file.
# A source that must stay alone gets the property SKIP_UNITY_BUILD_INCLUSION.
# -DVX_UNITY_BATCH_SIZE=1000 checks every source against all its neighbours at once;
# -DVX_UNITY_BUILD=OFF compiles every file on its own.

option(VX_UNITY_BUILD "Compile each target's C++ sources in batches" ON)
set(VX_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity translation unit")

# Batches are made when the directory that created the target is done, so sources added
# with target_sources after vx_add_library / vx_add_test are included too.
function(vx_unity_build target)
  if(VX_UNITY_BUILD)
    # A deferred call reads its arguments when it runs: the name is put in literally now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _vx_unity_make_batches [[${target}]])")
  endif()
endfunction()

function(_vx_unity_make_batches target)
  get_target_property(sources ${target} SOURCES)
  set(members "")
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(path MATCHES "\\.cpp$" AND NOT skip)
      list(APPEND members ${path})
    endif()
  endforeach()
  list(SORT members)
  list(LENGTH members count)
  if(count LESS 2)
    return()
  endif()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(batch 0)
  set(text "")
  set(inBatch 0)
  foreach(path IN LISTS members)
    file(RELATIVE_PATH relative ${dir} ${path})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR inBatch "${inBatch} + 1")
    if(inBatch EQUAL VX_UNITY_BATCH_SIZE)
      _vx_unity_write_batch(${target} ${dir} ${batch} "${text}")
      math(EXPR batch "${batch} + 1")
      set(text "")
      set(inBatch 0)
    endif()
  endforeach()
  if(inBatch GREATER 0)
    _vx_unity_write_batch(${target} ${dir} ${batch} "${text}")
  endif()
  set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
  # GCC takes an included source for a header and warns about its test fixtures in
  # anonymous namespaces; within a batch that is no fault. A large batch can hold more
  # sections than a plain COFF object can number.
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage> $<$<COMPILE_LANGUAGE:CXX>:-Wa,-mbig-obj>)
endfunction()

# Writes a batch only when its text changes, so reconfiguring rebuilds nothing.
function(_vx_unity_write_batch target dir batch text)
  set(file ${dir}/unity_${batch}.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
  target_sources(${target} PRIVATE ${file})
endfunction()
