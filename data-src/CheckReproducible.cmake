# Generates the data set twice, below ROOT_A and ROOT_B, and fails unless both runs give
# archives of the same bytes. Takes the arguments of GenerateData.cmake besides the roots.
foreach(ROOT ${ROOT_A} ${ROOT_B})
  include(${CMAKE_CURRENT_LIST_DIR}/GenerateData.cmake)
endforeach()
foreach(archive main.pak xml.pak)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ROOT_A}/${archive} ${ROOT_B}/${archive}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "two generations gave different ${archive}")
  endif()
  message(STATUS "${archive}: both generations alike")
endforeach()
