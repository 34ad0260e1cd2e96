# Outside libraries, each found once and attached to the layer that calls it.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)

# Graphics core: image files through libpng, libjpeg and zlib; JPEG 2000 through OpenJPEG.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)

function(sunvale_layer_dependencies_platform target)
  target_link_libraries(${target} PUBLIC Threads::Threads PRIVATE PkgConfig::SDL2 ${CMAKE_DL_LIBS})
  # Graphics core: the JPEG 2000 codec stand-in.
  target_link_libraries(${target} PRIVATE PkgConfig::OPENJP2)
  # Frame captures of the surface stand-in (platform/ddraw).
  target_link_libraries(${target} PRIVATE PNG::PNG)
endfunction()

function(sunvale_layer_dependencies_zest target)
  target_link_libraries(${target} PRIVATE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
endfunction()
