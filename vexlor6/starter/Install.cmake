# Puts the starter libraries beside the program: each file that is not there yet, and the
# settings that list them when the program's settings list no library types yet. The user's
# own libraries and settings are never replaced.
#   cmake -DSTARTER=<starter/files> -DBIN=<the program's folder> -P Install.cmake
file(GLOB_RECURSE starter_files RELATIVE ${STARTER} ${STARTER}/*)
list(REMOVE_ITEM starter_files starter.ini)
foreach(name ${starter_files})
  if(NOT EXISTS ${BIN}/${name})
    get_filename_component(folder ${BIN}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY ${STARTER}/${name} DESTINATION ${folder})
  endif()
endforeach()

set(settings ${BIN}/vexlor6.ini)
set(present "")
if(EXISTS ${settings})
  file(READ ${settings} present)
endif()
string(FIND "${present}" "[MAP LIB TYPE]" listed)
if(listed EQUAL -1)
  # The program reads its settings through Wine: the folder as a Windows path.
  string(REPLACE "/" "\\" library "Z:${BIN}/Library")
  file(READ ${STARTER}/starter.ini sections)
  string(REPLACE "@LIBRARY_FOLDER@" "${library}" sections "${sections}")
  if(NOT present STREQUAL "" AND NOT present MATCHES "\n$")
    set(sections "\r\n${sections}")
  endif()
  file(APPEND ${settings} "${sections}")
endif()
