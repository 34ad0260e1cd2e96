# Outside libraries, each found once and attached to the layer that calls it.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Frame captures of the surface stand-in (platform/ddraw).
find_package(PNG REQUIRED)

function(sunvale_layer_dependencies_platform target)
  target_link_libraries(${target} PUBLIC Threads::Threads PRIVATE PkgConfig::SDL2 PNG::PNG ${CMAKE_DL_LIBS})
  # Crash diagnostics: export the programs' function names so that a call stack can name them.
  target_link_options(${target} INTERFACE -rdynamic)
endfunction()
