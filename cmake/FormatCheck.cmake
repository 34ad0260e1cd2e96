# Fails, naming the files, when a source differs from what the repository's .clang-format makes
# of it. cmake -DCLANG_FORMAT=program -DROOT=repository -P FormatCheck.cmake
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "format check: clang-format not found (scripts/test.sh installs it)")
endif()

set(files "")
foreach(folder platform zest tavok lumo sunvale tests bench fuzz tools)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${ROOT}
       ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.c ${ROOT}/${folder}/*.cpp
       ${ROOT}/${folder}/*.inl)
  list(APPEND files ${found})
endforeach()
# Fixtures and fuzz seeds are data, kept byte for byte.
list(FILTER files EXCLUDE REGEX "^(tests/data|fuzz/seeds)/")
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "format check: no sources found below ${ROOT}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE report OUTPUT_QUIET)
if(result EQUAL 0)
  message(STATUS "format check: ${count} files formatted")
  return()
endif()

string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" faults "${report}")
set(named "")
foreach(fault IN LISTS faults)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: error:.*" "" file "${fault}")
  list(APPEND named ${file})
endforeach()
list(REMOVE_DUPLICATES named)
if(NOT named)
  message(FATAL_ERROR "format check: ${CLANG_FORMAT} failed:\n${report}")
endif()
list(JOIN named "\n  " listed)
message(FATAL_ERROR "format check: not formatted as .clang-format says (run clang-format -i on them):\n  ${listed}")
