# Outside libraries, each found once; every layer links the ones it calls.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The X client library SDL itself runs on, for what SDL's window calls cannot say.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# The X screen-saver extension: how long the desktop has had no input, and whether it saves.
pkg_check_modules(XSS REQUIRED IMPORTED_TARGET xscrnsaver)
# Image files through libpng, libjpeg and zlib; JPEG 2000 through OpenJPEG.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
# Ogg Vorbis sound effects through the integer decoder.
pkg_check_modules(TREMOR REQUIRED IMPORTED_TARGET vorbisidec)
# Music: MP3 streams through libmpg123, module music through libopenmpt.
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
