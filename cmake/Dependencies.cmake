# Outside libraries, each found once and attached to the layer that calls it.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Image files through libpng, libjpeg and zlib; JPEG 2000 through OpenJPEG.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)

function(sunvale_layer_dependencies_platform target)
  # PNG: frame captures of the surface stand-in; OpenJPEG: the JPEG 2000 codec stand-in.
  target_link_libraries(${target} PUBLIC Threads::Threads
                        PRIVATE PkgConfig::SDL2 PNG::PNG PkgConfig::OPENJP2 ${CMAKE_DL_LIBS})
  # Crash diagnostics: export the programs' function names so that a call stack can name them.
  target_link_options(${target} INTERFACE -rdynamic)
endfunction()

function(sunvale_layer_dependencies_zest target)
  target_link_libraries(${target} PRIVATE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
  # The wide row kernels; the code picks them at run time only on processors that have AVX2.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    set_source_files_properties(${PROJECT_SOURCE_DIR}/framework/graphics/PixelRowsAvx2.cpp
                                PROPERTIES COMPILE_OPTIONS -mavx2)
    # The 32-bit straight-alpha blend, likewise picked at run time.
    set_source_files_properties(${PROJECT_SOURCE_DIR}/framework/blit/BlendPairedAvx2.cpp
                                PROPERTIES COMPILE_OPTIONS -mavx2)
  endif()
endfunction()
