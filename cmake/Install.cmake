# The install of a build, laid out as Debian lays out its games: the launcher in games/, the
# program in lib/games/sunvale/, its archives in share/games/sunvale/, with a desktop entry and
# the generated icon. The program finds the archives relative to its own folder, so the prefix
# can be chosen at install time (cmake --install build/run --prefix DIR).
set(SUNVALE_INSTALL_LAUNCHER_DIR games CACHE STRING "Install folder of the launcher, below the prefix")
set(SUNVALE_INSTALL_PROGRAM_DIR lib/games/sunvale CACHE STRING "Install folder of the program, below the prefix")
set(SUNVALE_INSTALL_DATA_DIR share/games/sunvale CACHE STRING "Install folder of the archives, below the prefix")

file(RELATIVE_PATH data_from_program /${SUNVALE_INSTALL_PROGRAM_DIR} /${SUNVALE_INSTALL_DATA_DIR})
file(RELATIVE_PATH PROGRAM_FROM_LAUNCHER /${SUNVALE_INSTALL_LAUNCHER_DIR} /${SUNVALE_INSTALL_PROGRAM_DIR})
target_compile_definitions(sunvale_exe PRIVATE SUNVALE_INSTALLED_DATA="${data_from_program}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/sunvale.in ${PROJECT_BINARY_DIR}/packaging/sunvale @ONLY)

install(TARGETS sunvale_exe RUNTIME DESTINATION ${SUNVALE_INSTALL_PROGRAM_DIR})
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/sunvale DESTINATION ${SUNVALE_INSTALL_LAUNCHER_DIR})
install(FILES ${PROJECT_BINARY_DIR}/main.pak ${PROJECT_BINARY_DIR}/xml.pak DESTINATION ${SUNVALE_INSTALL_DATA_DIR})
# The desktop entry names the launcher by its full path, which is known once the prefix is chosen:
# menus do not look in games/ below every prefix.
install(CODE "
  set(LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${SUNVALE_INSTALL_LAUNCHER_DIR}/sunvale\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/sunvale.desktop.in\"
                 \"${PROJECT_BINARY_DIR}/packaging/sunvale.desktop\" @ONLY)
  file(INSTALL \"${PROJECT_BINARY_DIR}/packaging/sunvale.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")")
install(FILES ${PROJECT_BINARY_DIR}/data/icon/desktop.png DESTINATION share/icons/hicolor/64x64/apps
        RENAME sunvale.png)
install(FILES ${PROJECT_BINARY_DIR}/data/icon/icon.png DESTINATION share/icons/hicolor/32x32/apps RENAME sunvale.png)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_BINARY_DIR}/data/fonts/dejavu_licence.txt
        DESTINATION share/doc/sunvale)
