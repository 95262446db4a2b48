cmake_minimum_required(VERSION 3.21)
# Puts an installation beside the program: the files a new installation comes with (DATA, the
# folders made by scripts/assets: install/files and starter/files) in the program's folder BIN.
#   cmake -DDATA=<folder>|<folder> -DBIN=<program folder> [-DPROGRAMS=<file>|<file>...] -P Install.cmake
# A folder in use keeps what its user changed: the device, tool and format files and the
# libraries are put there only when missing, and the settings file only gains the sections it
# lacks ("starter.ini" holds sections of it too). The lists the program reads but never writes
# are the installation's own: a changed copy replaces them.
# With PROGRAMS the folder is made anew with those programs and libraries: a fresh installation.
string(REPLACE "|" ";" data_folders "${DATA}")
string(REPLACE "|" ";" programs "${PROGRAMS}")
set(read_only_lists dialog.ini language.ini FileHead.txt FileTail.txt)
set(settings ${BIN}/vexlor6.ini)

# Appends to the settings file each section of the shipped profile text whose name it does not
# hold yet (names compared in capitals, as the profile functions compare them). A section runs
# from its "[NAME]" line to the next line that starts with "[". Reading text drops the carriage
# returns, which the sections get back: the shipped files end their lines with CR LF.
function(add_missing_sections shipped)
  if(NOT EXISTS ${settings})
    file(COPY_FILE ${shipped} ${settings})
    return()
  endif()
  file(READ ${settings} present)
  string(TOUPPER "\n${present}" present_names)
  file(READ ${shipped} rest)
  set(added "")
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n[" next)
    if(next EQUAL -1)
      set(section "${rest}")
      set(rest "")
    else()
      math(EXPR cut "${next} + 1")
      string(SUBSTRING "${rest}" 0 ${cut} section)
      string(SUBSTRING "${rest}" ${cut} -1 rest)
    endif()
    string(REGEX MATCH "^\\[[^\r\n]*\\]" header "${section}")
    if(header STREQUAL "")
      continue()
    endif()
    string(TOUPPER "${header}" name)
    string(FIND "${present_names}" "\n${name}" found)
    if(found EQUAL -1)
      string(APPEND added "${section}")
    endif()
  endwhile()
  if(added STREQUAL "")
    return()
  endif()
  if(NOT present STREQUAL "" AND NOT present MATCHES "\n$")
    set(added "\n${added}")
  endif()
  string(REPLACE "\n" "\r\n" added "${added}")
  file(APPEND ${settings} "${added}")
endfunction()

if(programs)
  file(REMOVE_RECURSE ${BIN})
endif()
file(MAKE_DIRECTORY ${BIN})
if(programs)
  file(COPY ${programs} DESTINATION ${BIN})
endif()

foreach(folder ${data_folders})
  file(GLOB_RECURSE names RELATIVE ${folder} ${folder}/*)
  foreach(name ${names})
    if(name STREQUAL "vexlor6.ini" OR name STREQUAL "starter.ini")
      add_missing_sections(${folder}/${name})
    elseif(name IN_LIST read_only_lists)
      file(COPY_FILE ${folder}/${name} ${BIN}/${name} ONLY_IF_DIFFERENT)
    elseif(NOT EXISTS ${BIN}/${name})
      get_filename_component(target_folder ${BIN}/${name} DIRECTORY)
      file(MAKE_DIRECTORY ${target_folder})
      file(COPY ${folder}/${name} DESTINATION ${target_folder})
    endif()
  endforeach()
endforeach()
