# Sources are UTF-8; narrow literals become GBK bytes, the program's ANSI code page.
add_compile_options(
  $<$<COMPILE_LANGUAGE:C,CXX>:-finput-charset=UTF-8>
  $<$<COMPILE_LANGUAGE:C,CXX>:-fexec-charset=GBK>
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wall>
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wextra>
  $<$<COMPILE_LANGUAGE:C,CXX>:-Wno-unused-parameter>
)
add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 STRICT)

# Resource scripts are UTF-8 too; windres stores their strings as UTF-16.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

# The bin folder must run on a bare Windows: no MinGW run-time DLLs beside it.
set(VX_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} ${VX_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} ${VX_STATIC_RUNTIME}")
