# Shared target settings and the one-library-per-layer helper.

set(SUNVALE_WARNINGS -Wall -Wextra)
set(SUNVALE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)

if(SUNVALE_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "the fuzz build needs clang (use the fuzz preset)")
  endif()
  # Instrument every library for coverage; the harnesses add the fuzzer main. Undefined
  # behaviour halts, as in the test build, so that the fuzzer keeps the input that showed it.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(SUNVALE_SANITIZE)
  add_compile_options(${SUNVALE_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# Libraries and test programs compile their sources in batches, one translation unit a batch: the
# headers each source includes are then parsed once a batch, not once a source. Sources whose
# file-scope names clash with a neighbour's compile alone (cmake/UnitySolo.cmake).
option(SUNVALE_UNITY "Compile libraries and test programs in batches of sources" ON)
set(SUNVALE_UNITY_BATCH 16 CACHE STRING "Sources compiled together in one batch")
include(${CMAKE_CURRENT_LIST_DIR}/UnitySolo.cmake)

function(sunvale_unity target)
  if(NOT SUNVALE_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SUNVALE_UNITY_BATCH})
  get_target_property(dir ${target} SOURCE_DIR)
  set(solo ${SUNVALE_UNITY_SOLO})
  list(TRANSFORM solo PREPEND ${PROJECT_SOURCE_DIR}/)
  set_source_files_properties(${solo} DIRECTORY ${dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

function(sunvale_target_options target)
  target_compile_options(${target} PRIVATE ${SUNVALE_WARNINGS})
  if(SUNVALE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# sunvale_layer(name [DEPENDS lib ...])
# The library of the layer whose folder is the current one; the folder's CMakeLists.txt adds
# its areas, each listing its sources. The layer's include root holds only its own folder, and
# the layers it depends on bring theirs, so an include that points up a layer does not compile.
function(sunvale_layer name)
  cmake_parse_arguments(L "" "" "DEPENDS" ${ARGN})
  add_library(${name} STATIC)
  sunvale_target_options(${name})
  sunvale_unity(${name})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${root})
  if(L_DEPENDS)
    target_link_libraries(${name} PUBLIC ${L_DEPENDS})
  endif()
  # Deferred arguments are read when the call runs: bake the name in now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL sunvale_layer_close ${name})")
endfunction()

# A layer that has no classes yet still links: give it an empty unit.
function(sunvale_layer_close name)
  get_target_property(sources ${name} SOURCES)
  if(NOT sources)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "")
    target_sources(${name} PRIVATE ${empty})
  endif()
endfunction()
